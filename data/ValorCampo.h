#pragma once
#include "data/DataSet.h"
#include <QVariant>
#include <optional>

// Conversion of values to the stored form of a dataset field and back to text.
// Stored forms: QString (text, memo), int (integers), double, Currency, QDate, QDateTime, bool;
// a null QVariant is an empty field. Numbers in text are read with '.' (or a lone ',') as the
// decimal separator, never with the locale.
namespace ValorCampo {

// The value in the stored form of a field of `tipo`; text longer than `tamanho` (> 0) is cut
// when `corta` is set. nullopt when the value cannot be read as that type.
std::optional<QVariant> converte(const QVariant &valor, TFieldType tipo, int tamanho, bool corta);

// Plain text of a stored value: dates as dd/MM/yyyy, numbers with '.', Booleans as True/False.
QString texto(const QVariant &valor);

// Equality of two values already in the stored form of the same field type.
bool iguais(const QVariant &a, const QVariant &b);

// Portuguese name of a field type, for messages ("inteiro", "data", ...).
QString nomeDoTipo(TFieldType tipo);

} // namespace ValorCampo
