#include <gtest/gtest.h>

#include "core/Currency.h"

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
    for (const char *t : {"", "-", "1,5", "1e3", "abc", "1.2.3", " 1"}) {
        SCOPED_TRACE(t);
        EXPECT_FALSE(Currency::parse(QString::fromLatin1(t)).has_value());
    }
}

TEST(Currency, ProductAndQuotientRound)
{
    EXPECT_EQ((Currency::parse(u"2.5").value() * Currency::parse(u"0.3333").value()).toString(), u"0.8333");
    EXPECT_EQ((Currency::fromInt(10) / Currency::fromInt(3)).toString(), u"3.3333");
    EXPECT_EQ((Currency::fromInt(10) / Currency()).toString(), u"0.0000");
}
