/*
 * Checks the check-digit helpers used by the demo generator. Published numbers must get their
 * final digits back from their base, altered access keys must be refused, and the modulo-11 rule
 * is traced on small bases.
 */
#include <gtest/gtest.h>

#include "app/cli/demo/DigitosVerificadores.h"

namespace DV = DigitosVerificadores;

namespace {
// Latin-1 is enough, since every string passed here is ASCII digits.
QString q(const char *s) { return QString::fromLatin1(s); }
}

// Numbers written by others (public NF-e files and the classic examples of each rule): the last
// digits must come out of the base.
TEST(DigitosVerificadores, NumerosConhecidos)
{
    struct Caso {
        const char *tipo;
        const char *numero;
    };
    const Caso casos[] = {
        {"chave", "43180906929383000163550010000000261000010301"},
        {"chave", "35170358716523000119550010000000301000000300"},
        {"chave", "26180875335849000115550010000016871192213331"},
        {"chave", "35180834128745000152550010000474281920007498"},
        {"chave", "41170706117473000150550010000463202612756525"},
        {"cnpj", "06929383000163"},
        {"cnpj", "58716523000119"},
        {"cnpj", "34128745000152"},
        {"cnpj", "11222333000181"},
        {"cpf", "11144477735"},
        {"cpf", "52998224725"},
        {"gtin", "7897112913525"},
        {"gtin", "7897112903557"},
        {"gtin", "97899072659522"},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.numero);
        const QString n = q(c.numero);
        const QString tipo = q(c.tipo);
        // The base is the number without its check digits: 43 of a key's 44 digits, 12 of a CNPJ's
        // 14, 9 of a CPF's 11, and all but the last digit of a GTIN of 13 or 14 digits.
        if (tipo == u"chave") {
            EXPECT_EQ(DV::ComDigitoModulo11(n.left(43)), n);
            EXPECT_TRUE(DV::ChaveValida(n));
        } else if (tipo == u"cnpj") {
            EXPECT_EQ(DV::CNPJ(n.left(12)), n);
        } else if (tipo == u"cpf") {
            EXPECT_EQ(DV::CPF(n.left(9)), n);
        } else {
            EXPECT_EQ(DV::GTIN(n.left(n.size() - 1)), n);
        }
    }
}

TEST(DigitosVerificadores, ChaveRecusada)
{
    const QString boa = q("43180906929383000163550010000000261000010301");
    QString digitoErrado = boa;
    // Index 43 is the key's last digit; writing 2 where the good key has 1 must be caught.
    digitoErrado[43] = u'2';
    QString trocados = boa; // two neighbouring digits swapped: "96" for "69"
    std::swap(trocados[7], trocados[8]);
    EXPECT_FALSE(DV::ChaveValida(digitoErrado));
    EXPECT_FALSE(DV::ChaveValida(trocados));
    // A key one digit short, or one with a letter for its check digit, is refused too.
    EXPECT_FALSE(DV::ChaveValida(boa.left(43)));
    EXPECT_FALSE(DV::ChaveValida(boa.left(43) + u'X'));
}

// The weighted sum's remainder r gives 11 - r, except remainders 0 and 1, which give 0.
TEST(DigitosVerificadores, RestoDaDivisaoPorOnze)
{
    struct Caso {
        const char *base;
        int digito;
    };
    const Caso casos[] = {
        {"0", 0},           // remainder 0
        {"6", 0},           // 6 × 2 = 12, remainder 1
        {"5", 1},           // 10, remainder 10
        {"1", 9},           // 2, remainder 2
        {"11111111111", 2}, // weights 2..9 then 2, 3, 4 again: 53, remainder 9
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.base);
        // Modulo11 gives only the digit, while ComDigitoModulo11 returns the base with the digit
        // appended.
        EXPECT_EQ(DV::Modulo11(q(c.base)), c.digito);
    }
}
