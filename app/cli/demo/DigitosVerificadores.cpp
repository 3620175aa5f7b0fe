/*
 * Computes the modulo 11 check digits of access keys, CNPJ and CPF, and the modulo 10 digit of
 * GTINs; each one weights the digits from the right.
 */
#include "app/cli/demo/DigitosVerificadores.h"

namespace DigitosVerificadores {

namespace {

int digito(QChar c) { return c.unicode() - u'0'; }

// Remainder rule of the CPF and CNPJ: 0 or 1 give 0, otherwise 11 - remainder.
int restoParaDigito(int soma)
{
    const int r = soma % 11;
    // A sum of 210 leaves 1, which gives 0; a sum of 255 leaves 2, which gives 9.
    return r < 2 ? 0 : 11 - r;
}

} // namespace

int Modulo11(const QString &digitos)
{
    int soma = 0, peso = 2;
    for (qsizetype i = digitos.size() - 1; i >= 0; --i) {
        soma += digito(digitos[i]) * peso;
        peso = peso == 9 ? 2 : peso + 1;
    }
    return restoParaDigito(soma);
}

QString ComDigitoModulo11(const QString &digitos)
{
    return digitos + QString::number(Modulo11(digitos));
}

QString CNPJ(const QString &base12)
{
    // Both CNPJ digits follow the access key's rule (weights 2 to 9 from the right).
    return ComDigitoModulo11(ComDigitoModulo11(base12));
}

QString CPF(const QString &base9)
{
    QString r = base9;
    for (int vez = 0; vez < 2; ++vez) {
        int soma = 0, peso = 2;
        for (qsizetype i = r.size() - 1; i >= 0; --i)
            soma += digito(r[i]) * peso++;
        r += QString::number(restoParaDigito(soma));
    }
    return r;
}

QString GTIN(const QString &base)
{
    int soma = 0;
    bool tres = true;
    for (qsizetype i = base.size() - 1; i >= 0; --i) {
        soma += digito(base[i]) * (tres ? 3 : 1);
        tres = !tres;
    }
    // The outer % 10 turns a sum that ends in 0 into the digit 0 rather than 10.
    return base + QString::number((10 - soma % 10) % 10);
}

bool ChaveValida(const QString &chave)
{
    if (chave.size() != 44)
        return false;
    for (QChar c : chave)
        if (c < u'0' || c > u'9')
            return false;
    return Modulo11(chave.left(43)) == digito(chave[43]);
}

} // namespace DigitosVerificadores
