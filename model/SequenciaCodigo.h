#pragma once
#include <QString>

// The ERP's code order shared by the register codes (width 4) and the launch numbers (width 6):
// all-digit codes from 1 up, then "A" + zeros ... "Z" + nines.
// A code that is neither all digits nor one letter followed by digits raises ELumexo naming it.
namespace SequenciaCodigo {

// True when the first character is a decimal digit.
bool EhNumero(const QString &valor);
// True when the first character is a letter "A" to "Z" or "a" to "z".
bool EhLetra(const QString &valor);

// The code that follows `codigo` at width `largura`; empty after "Z" + nines.
QString Proximo(const QString &codigo, int largura);

// Three-way comparison in the code order: negative, zero or positive.
int Compara(const QString &valor1, const QString &valor2);

} // namespace SequenciaCodigo
