#pragma once
#include <QVariant>

#include "data/DataSet.h"
#include "erpdb/Catalogo.h"

// How values of each column type are stored in the backend and read back.
// Text is cut to the column width; money is kept at four decimals and reads back exactly;
// dates are stored as ISO text ("2019-05-10"), date-times as "2019-05-10T14:30:00.000".
namespace ConversaoValores {
// The field type of a catalogue column type.
TFieldType tipoCampo(char tipo);
// Declared type used when creating a column ("VARCHAR(20)", "NUMERIC(19,4)", "DATE", ...).
QString tipoDeclarado(const ColunaEsquema &col);
// Catalogue type letter and width from a declared type; tipo 0 when not one of ours.
void deTipoDeclarado(const QString &declarado, char &tipo, int &largura);
// Value to store for the column; null for an empty value. `cortar` cuts text to the width.
// A value that cannot become the column's type throws ELumexo naming the column.
QVariant paraBanco(const ColunaEsquema &col, const QVariant &valor, bool cortar = true);
// Stored value back to the column's type (QString, int, double, Currency, QDate, QDateTime, bool).
QVariant deBanco(const ColunaEsquema &col, const QVariant &bruto);
// A parameter value as the backend binds it (dates as ISO text, money as a number).
QVariant parametro(const QVariant &valor);
}
