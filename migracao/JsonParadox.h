#pragma once
#include <QIODevice>
#include <QString>

#include "migracao/TabelaParadox.h"

// A legacy table written out as the migration reads it: the header, then every record as one
// JSON object (text as UTF-8, numbers exact, dates and times ISO, logicals true/false, memos as
// text, blobs and graphics as length and SHA-256, null as null).
namespace JsonParadox {
// One value as JSON text.
QByteArray valor(const ValorParadox &v);
// One record as a JSON object, fields in table order.
QByteArray registro(const CabecalhoParadox &cab, const QList<ValorParadox> &valores);
// The header as a JSON object without the records.
QByteArray cabecalho(const CabecalhoParadox &cab, const QString &arquivo, bool temMemo);
// The whole table as one JSON document, written as it is read; returns the records written.
// Throws EParadoxDanificado (with part of the document already written).
qint64 escreve(TabelaParadox &tabela, QIODevice &saida);
// The header as a few lines for a person.
QString resumo(const TabelaParadox &tabela);
}
