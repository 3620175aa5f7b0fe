#pragma once
#include "data/DataSet.h"

// State routines that work on any dataset (in-memory or ERP table cursor).

// Puts the dataset into edit state unless it is already editing or inserting.
void EditaSeNecessario(TDataSet &ds);
// Appends a new row unless the dataset is already editing or inserting.
void IncluiSeNecessario(TDataSet &ds);
// Posts the dataset when it is editing or inserting; otherwise does nothing.
void GravaSeNecessario(TDataSet &ds);

// Keeps a dataset's display notifications suspended for the lifetime of the object, so a
// failure in the middle of a long loop still resumes them.
class ControlesSuspensos {
public:
    explicit ControlesSuspensos(TDataSet &ds) : m_ds(ds) { m_ds.DisableControls(); }
    ~ControlesSuspensos() { m_ds.EnableControls(); }
    ControlesSuspensos(const ControlesSuspensos &) = delete;
    ControlesSuspensos &operator=(const ControlesSuspensos &) = delete;

private:
    TDataSet &m_ds;
};
