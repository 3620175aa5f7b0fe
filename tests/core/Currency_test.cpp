/*
 * Checks the fixed-point money type: text parsing rounded to four decimals, rounding of products
 * and quotients, and that each operation tried past the 64-bit raw range throws instead of
 * wrapping into another amount.
 */
#include <gtest/gtest.h>

#include "core/Currency.h"
#include "core/Erro.h"

#include <functional>
#include <limits>

TEST(Currency, ParseRoundsToFourDecimals)
{
    struct Caso { const char *texto; const char *esperado; };
    const Caso casos[] = {
        {"1234.5", "1234.5000"}, {"-0.5", "-0.5000"}, {"0.00005", "0.0001"}, {"10", "10.0000"},
        {".5", "0.5000"}, {"+3.14159", "3.1416"},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.texto);
        const auto v = Currency::parse(QString::fromLatin1(c.texto));
        ASSERT_TRUE(v.has_value());
        EXPECT_EQ(v->toString(), QString::fromLatin1(c.esperado));
    }
}

TEST(Currency, ParseRefusesWhatIsNotADecimal)
{
    // The sign and the leading dot are accepted, but a leading blank, a comma and an exponent are
    // not.
    for (const char *t : {"", "-", "1,5", "1e3", "abc", "1.2.3", " 1"}) {
        SCOPED_TRACE(t);
        EXPECT_FALSE(Currency::parse(QString::fromLatin1(t)).has_value());
    }
}

TEST(Currency, ProductAndQuotientRound)
{
    // 2.5 × 0.3333 is 0.83325, a half, which rounds to 0.8333. 10 / 3 keeps four decimals.
    // Dividing by a zero Currency gives zero instead of throwing.
    EXPECT_EQ((Currency::parse(u"2.5").value() * Currency::parse(u"0.3333").value()).toString(), u"0.8333");
    EXPECT_EQ((Currency::fromInt(10) / Currency::fromInt(3)).toString(), u"3.3333");
    EXPECT_EQ((Currency::fromInt(10) / Currency()).toString(), u"0.0000");
}

// Beyond the fixed point's range a value is refused, never wrapped into another amount.
TEST(Currency, ForaDaFaixaEhErroNuncaOutroValor)
{
    // fromRaw takes the raw scaled integer.
    const Currency maximo = Currency::fromRaw(INT64_MAX);
    const Currency minimo = Currency::fromRaw(INT64_MIN);
    const struct {
        const char *nome;
        std::function<Currency()> conta;
    } casos[] = {
        {"preco 1e300", [] { return Currency::fromDouble(1e300); }},
        {"infinito", [] { return Currency::fromDouble(std::numeric_limits<double>::infinity()); }},
        {"nan", [] { return Currency::fromDouble(std::numeric_limits<double>::quiet_NaN()); }},
        {"negativo enorme", [] { return Currency::fromDouble(-1e15); }},
        {"inteiro enorme", [] { return Currency::fromInt(INT64_MAX / 1000); }},
        {"soma", [&] { return maximo + Currency::fromRaw(1); }},
        {"subtracao", [&] { return minimo - Currency::fromRaw(1); }},
        {"negacao do minimo", [&] { return -minimo; }},
        {"acumulada", [&] { Currency c = maximo; c += Currency::fromInt(1); return c; }},
        {"produto", [] { return Currency::fromInt(100000000) * Currency::fromInt(100000000); }},
        {"quociente", [&] { return maximo / Currency::fromRaw(1); }},
    };
    for (const auto &c : casos) {
        SCOPED_TRACE(c.nome);
        EXPECT_THROW(c.conta(), ELumexo);
    }
    // The edges themselves still work.
    EXPECT_EQ((maximo - Currency::fromRaw(1) + Currency::fromRaw(1)).raw(), INT64_MAX);
    // INT64_MAX / 10000 is 922337203685477.5807, so the largest whole amount still converts.
    EXPECT_EQ(Currency::fromDouble(922337203685477.0).toString(0), u"922337203685477");
    EXPECT_EQ(Currency::fromDouble(-0.00005).toString(), u"-0.0001");
}
