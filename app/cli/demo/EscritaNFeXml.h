#pragma once
#include <QByteArray>

#include "app/cli/demo/NotaDemo.h"

// An NF-e written in the XML layout of its version ("4.00" or "3.10"), UTF-8, on one line as the
// issuing programs send it: the signed NFe alone, or wrapped in nfeProc with its authorisation
// protocol.
namespace EscritaNFeXml {
enum class Forma { SoNFe, ComProtocolo };
QByteArray Escreve(const NotaDemo &nota, Forma forma);
}
