/*
 * Builds an in-memory dataset with only the requested fields that the source actually has. The
 * schema is built first and created once. The rows are then copied in source order, one
 * Append/Post per row, and the copy is left on its first row, ready for a grid.
 */
#include "lookup/CopiaDataSet.h"

#include "data/DataSetMemoria.h"

std::unique_ptr<TDataSetMemoria> CopiaDataSet(TDataSet &origem, const QStringList &campos)
{
    auto copia = std::make_unique<TDataSetMemoria>(QStringLiteral("Copia"));
    const QList<TFieldDef> defs = origem.FieldDefs();
    QStringList presentes;
    for (const QString &campo : campos) {
        for (const TFieldDef &d : defs) {
            // Names match case-insensitively, and the first definition found supplies the name,
            // type and size. A field asked for twice, for example "Codigo" and "CODIGO", gives
            // only one column.
            if (d.Name.compare(campo, Qt::CaseInsensitive) != 0
                || presentes.contains(d.Name, Qt::CaseInsensitive))
                continue;
            copia->AddFieldDef(d.Name, d.DataType, d.Size);
            presentes << d.Name;
            break;
        }
    }
    copia->CreateDataSet();
    // A closed source still gives a created, empty copy with the full schema, and the source is
    // never opened here.
    if (!origem.Active())
        return copia;
    // Controls are disabled while the rows are appended, so views bound to the copy are not
    // updated once per row.
    copia->DisableControls();
    for (origem.First(); !origem.Eof(); origem.Next()) {
        copia->Append();
        for (const QString &campo : presentes)
            copia->SetValue(campo, origem.Value(campo));
        copia->Post();
    }
    copia->EnableControls();
    copia->First();
    return copia;
}
