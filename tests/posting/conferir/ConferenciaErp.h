#pragma once
#include <QByteArray>
#include <QMap>
#include <QString>
#include <QStringList>
#include <QVariantMap>

class TSessaoErp;

// Checks of an ERP after batches of postings that may have been killed or run side by side.
// The expected invoices come from a dry run's JSON report (`lumexo lote --seco --json`), which
// holds every file's staged header, items, referenced documents and installments.
namespace ConferenciaErp {

// Every row of a table (alias, table) in key order, column → value, read through the layer.
QList<QVariantMap> Linhas(TSessaoErp &sessao, const QString &alias, const QString &tabela);

// The opening balances that the postings move: stock per company, item and month, and "Entradas"
// per account and month (JSON text).
QByteArray Foto(TSessaoErp &sessao);

// The invariants, each failure a line in Portuguese (empty: all hold):
// - every NOTAC header is one of the report's invoices and has exactly its NOTAI, NOTAR and NOTAV rows;
// - every stock balance equals its opening balance moved by exactly the posted items;
// - every account month's "Entradas" equals its opening value plus the sum of its cash movements;
// - no MOVCONT, DUPLIC or TITULOS row of the posting without its invoice header;
// - launch numbers of MOVCONT, DUPLIC and TITULOS run from 000001 without a gap;
// - the data store passes its integrity check.
// With `todasPostadas`, every invoice of the report must have been posted.
QStringList Confere(TSessaoErp &sessao, const QByteArray &foto, const QByteArray &relatorioSeco, bool todasPostadas);

}
