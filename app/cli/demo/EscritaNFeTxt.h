#pragma once
#include <QByteArray>

#include "app/cli/demo/NotaDemo.h"

// An NF-e written in the pipe-separated TXT layout 4.00 (UTF-8, CRLF), each record's fields placed
// by the same layout table the TXT reader uses. The TXT layout carries no protocol.
namespace EscritaNFeTxt {
QByteArray Escreve(const NotaDemo &nota);
}
