#pragma once
#include <QStringList>
#include <memory>

class TDataSet;
class TDataSetMemoria;

// An in-memory copy of the listed fields of every row of a dataset, in its order, with the
// fields' types; the dataset is walked from its first row and left on its last. Fields the
// dataset lacks are left out. Used to show ERP tables and query results in grids without
// reading the ERP again while the grid scrolls.
std::unique_ptr<TDataSetMemoria> CopiaDataSet(TDataSet &origem, const QStringList &campos);
