#pragma once
#include <QString>

// Check digits of the numbers an NF-e carries. Each takes the digits without the check digit and
// answers the whole number (base and check digits).
namespace DigitosVerificadores {
// Modulo 11 with weights 2 to 9 repeated from the right; remainders 0 and 1 give 0: the access key
// (43 digits in, 44 out).
int Modulo11(const QString &digitos);
QString ComDigitoModulo11(const QString &digitos);
// CNPJ: 12 digits in, 14 out.
QString CNPJ(const QString &base12);
// CPF: 9 digits in, 11 out.
QString CPF(const QString &base9);
// GTIN (EAN-13, DUN-14 ...): weights 3 and 1 from the right.
QString GTIN(const QString &base);
// True when the last digit of a 44-digit key is the modulo 11 of the other 43.
bool ChaveValida(const QString &chave);
}
