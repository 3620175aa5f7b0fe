#pragma once
#include <QString>

class TDataSetMemoria;

// Field-definition routines for in-memory datasets: each adds one definition; the caller
// re-creates the dataset (CreateDataSet) for the field to exist.

// Text of `tamanho` characters; longer values are cut on store.
void AdicionaCampoTexto(TDataSetMemoria &ds, const QString &nome, int tamanho);
void AdicionaCampoData(TDataSetMemoria &ds, const QString &nome);
void AdicionaCampoInteiro(TDataSetMemoria &ds, const QString &nome);
void AdicionaCampoFloat(TDataSetMemoria &ds, const QString &nome);
void AdicionaCampoBoolean(TDataSetMemoria &ds, const QString &nome);
