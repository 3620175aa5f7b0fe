#pragma once
#include <QString>
#include <QVariant>

#include "data/DataSet.h"

// What a binding rule gives a parameter: a value (a null of the right type included), or nothing,
// in which case the parameter is left unbound.
struct ValorParametro {
    bool ligar = false;
    QVariant valor;
};

// The columns whose empty amount is stored as null rather than 0, by parameter name ("aPreco_Unitario",
// compared as "A" + the upper-cased staged name).
bool ParametroRecebeNulo(const QString &nomeParametro);

// Binding of an "a" parameter from a field of the dataset's current row, by field type:
// text upper-cased or null; integer non-zero or null; float 0 is null, missing is null for the listed
// columns and 0.0 for the others; date greater than 0 or null; Boolean and others unbound.
ValorParametro ValorDoCampo(TFieldType tipo, const QVariant &valor, const QString &nomeParametro);

// Binding of an "a" parameter from a model property, by its type name (compared upper-cased):
// "STRING", "TDATETIME", "CURRENCY" (0 is null only for the listed columns, else 0.0), "INTEGER".
ValorParametro ValorDaPropriedade(const QString &nomeTipo, const QVariant &valor, const QString &nomeParametro);

// Binding of a "p" parameter of a where part by the first letter of the column's type code in the
// structure list ("I", "F", "D", "S"); an unknown code binds the value as given. A value that is not
// of the column's kind ("x" or "1,5" for an integer, "05/03/2024" for a date) raises ELumexo naming
// the column: a filter bound as 0 or null would hit other rows. A date filter is the day alone.
QVariant ValorDoFiltro(const QString &codigoTipo, const QVariant &valor, const QString &coluna = {});

// A bound value shaped as the column stores it, as the table cursor does: a date column gets the
// day alone, a text column of n characters the first n.
QVariant AjustaAColuna(const QString &codigoTipo, const QVariant &valor);

// Day number of a date value (QDate, QDateTime, Currency or a number); 0 for none.
double DiaDoValor(const QVariant &valor);
