#pragma once
#include "nfe/NFe.h"

#include <QByteArray>
#include <QString>

// The whole document tree as one line of JSON (UTF-8), keys in the model's declaration order:
// groups are objects, collections arrays (the pag collection an object {"vTroco", "itens"}), text a
// string, int and real numbers, money a string with four decimals, date-time "yyyy-mm-ddThh:mm:ss"
// or null when empty, enumerations the member's name.
QByteArray NFeParaJson(const TNFe &nfe);

// A JSON string literal (quotes included) for the text.
QByteArray TextoJson(const QString &texto);
