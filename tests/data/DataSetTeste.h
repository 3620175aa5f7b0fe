#pragma once
#include "data/DataSetMemoria.h"

#include <memory>

// A small product list: Codigo T4, Nome T10, Qtde integer, Preco currency, Data date, Ativo Boolean.
inline std::unique_ptr<TDataSetMemoria> novoDataSetProdutos(const QString &nome = QStringLiteral("Produtos"))
{
    auto ds = std::make_unique<TDataSetMemoria>(nome);
    ds->AddFieldDef("Codigo", TFieldType::ftString, 4);
    ds->AddFieldDef("Nome", TFieldType::ftString, 10);
    ds->AddFieldDef("Qtde", TFieldType::ftInteger);
    ds->AddFieldDef("Preco", TFieldType::ftCurrency);
    ds->AddFieldDef("Data", TFieldType::ftDate);
    ds->AddFieldDef("Ativo", TFieldType::ftBoolean);
    ds->CreateDataSet();
    return ds;
}

// Appends and posts one row with a code and a name.
inline void incluiProduto(TDataSetMemoria &ds, const QString &codigo, const QString &nome, int qtde = 0)
{
    ds.Append();
    ds.SetValue("Codigo", codigo);
    ds.SetValue("Nome", nome);
    ds.SetValue("Qtde", qtde);
    ds.Post();
}

// Codes of every row, first to last, read without moving.
inline QStringList codigos(const TDataSetMemoria &ds)
{
    QStringList lista;
    for (int i = 0; i < ds.RecordCount(); ++i)
        lista << ds.ValorNaLinha(i, ds.FieldIndex("Codigo")).toString();
    return lista;
}
