/*
 * Thin wrappers over TDataSetMemoria::AddFieldDef, one per field type. Only the text one passes a
 * size.
 */
#include "data/AdicionaCampo.h"

#include "data/DataSetMemoria.h"

void AdicionaCampoTexto(TDataSetMemoria &ds, const QString &nome, int tamanho)
{
    // AddFieldDef throws ELumexo for an empty name or a data field already defined with that name
    // in any case.
    ds.AddFieldDef(nome, TFieldType::ftString, tamanho);
}

void AdicionaCampoData(TDataSetMemoria &ds, const QString &nome)
{
    ds.AddFieldDef(nome, TFieldType::ftDate);
}

void AdicionaCampoInteiro(TDataSetMemoria &ds, const QString &nome)
{
    ds.AddFieldDef(nome, TFieldType::ftInteger);
}

void AdicionaCampoFloat(TDataSetMemoria &ds, const QString &nome)
{
    ds.AddFieldDef(nome, TFieldType::ftFloat);
}

void AdicionaCampoBoolean(TDataSetMemoria &ds, const QString &nome)
{
    ds.AddFieldDef(nome, TFieldType::ftBoolean);
}
