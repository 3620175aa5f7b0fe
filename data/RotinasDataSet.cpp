/*
 * Moves a dataset into edit, insert or posted state only when it is needed, so callers can use
 * these helpers again without a second Edit, Append or Post.
 */
#include "data/RotinasDataSet.h"

namespace {

bool editando(const TDataSet &ds)
{
    return ds.State() == TDataSetState::dsEdit || ds.State() == TDataSetState::dsInsert;
}

} // namespace

void EditaSeNecessario(TDataSet &ds)
{
    if (!editando(ds))
        ds.Edit();
}

void IncluiSeNecessario(TDataSet &ds)
{
    if (!editando(ds))
        ds.Append();
}

void GravaSeNecessario(TDataSet &ds)
{
    if (editando(ds))
        ds.Post();
}
