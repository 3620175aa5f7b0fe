#pragma once
#include <QList>
#include <QPair>
#include <QString>

#include "app/cli/demo/OpcoesDemo.h"

class TSessaoErp;

// The demonstration registers, written through the ERP layer in one transaction: companies and
// their billing, receivables and payables parameters, states, cities, the country, destinations,
// payment conditions and types, the carrier, price tables, accounts and the chart of accounts,
// holidays, document and launch types, products with bar codes, stock parameters and opening
// balances, representatives and customers.
namespace CadastrosDemo {
// Rows written per table ("N_ESTOQUE:ITENS", count), in the order written.
using Resumo = QList<QPair<QString, int>>;
// Throws EDBEngineError or ELumexo; nothing stays written when it does.
Resumo Grava(TSessaoErp &sessao, const OpcoesDemo &opcoes);

// The code of the n-th ordinary customer (from 0) and of the special rows before them.
QString codigoCliente(int indice);
// Codes of the configuration the demonstration's INI files name.
inline const char *const kDestinoVenda = "001";
inline const char *const kDestinoCompra = "002";
inline const char *const kRepresentante = "0001";
inline const char *const kTabelaPreco = "00001";
inline const char *const kTransportadora = "0001";
inline const char *const kCondicaoPadrao = "10";
}
