#pragma once
#include <QString>
#include <QVariant>

#include "erpdb/Catalogo.h"
#include "migracao/ValorParadox.h"

// A legacy value turned into the value a catalogue column stores.
namespace ConversaoMigracao {
// The value to bind for the column (in the form ConversaoValores::paraBanco gives). When the
// value does not fit (text too long, number out of range or not a whole number where one is
// needed, a type the column cannot hold), `problema` says so in Portuguese and `saida` holds what
// can be written instead: the text cut to the width, or null.
void converte(const ColunaEsquema &coluna, const ValorParadox &valor, QVariant &saida, QString &problema);
}
