/*
 * Tests the code sequence of a given width. The code counts up in decimal digits and, after all
 * nines, moves on to a leading letter followed by digits. After Z followed by all nines, Proximo
 * returns an empty string. Compara must place every letter code after every all-digit code, and
 * every malformed code must throw.
 */
#include <gtest/gtest.h>

#include "core/Erro.h"
#include "model/SequenciaCodigo.h"

TEST(SequenciaCodigo, ProximoNasDuasLarguras)
{
    struct Caso {
        const char *codigo;
        int largura;
        const char *proximo;
    };
    // For example, 9999 at width 4 becomes A000, A999 becomes B000, Z999 has no successor, and the
    // short code 1 is padded to 0002.
    const Caso casos[] = {
        {"000041", 6, "000042"}, {"0999", 4, "1000"},     {"999999", 6, "A00000"}, {"9999", 4, "A000"},
        {"A000", 4, "A001"},     {"A00998", 6, "A00999"}, {"A99999", 6, "B00000"}, {"A999", 4, "B000"},
        {"Y999", 4, "Z000"},     {"Z99999", 6, ""},       {"Z999", 4, ""},         {"1", 4, "0002"},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.codigo);
        EXPECT_EQ(SequenciaCodigo::Proximo(c.codigo, c.largura), QString::fromLatin1(c.proximo));
    }
}

TEST(SequenciaCodigo, ComparacoesNaOrdemDoErp)
{
    struct Caso {
        const char *a, *b;
        int sinal;
    };
    // 100 and 0100 compare equal, so Compara is not a plain text comparison.
    const Caso casos[] = {
        {"0005", "A000", -1}, {"A000", "9999", 1}, {"0010", "0009", 1}, {"B000", "A999", 1},
        {"A010", "A009", 1},  {"0100", "0100", 0}, {"100", "0100", 0},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(std::string(c.a) + " x " + c.b);
        const int r = SequenciaCodigo::Compara(c.a, c.b);
        // Only the sign of the result is checked, reduced to -1, 0 or 1.
        EXPECT_EQ((r > 0) - (r < 0), c.sinal);
    }
}

TEST(SequenciaCodigo, NumeroELetra)
{
    // These checks judge a code by its first character: 0A counts as a number and a1 as a letter,
    // while an accented letter or a sign counts as neither.
    EXPECT_TRUE(SequenciaCodigo::EhNumero("0A"));
    EXPECT_FALSE(SequenciaCodigo::EhNumero(""));
    EXPECT_FALSE(SequenciaCodigo::EhNumero("A1"));
    EXPECT_TRUE(SequenciaCodigo::EhLetra("a1"));
    EXPECT_TRUE(SequenciaCodigo::EhLetra("Z"));
    EXPECT_FALSE(SequenciaCodigo::EhLetra("É1"));
    EXPECT_FALSE(SequenciaCodigo::EhLetra("-1"));
}

TEST(SequenciaCodigo, CodigoForaDoFormatoDaErroClaro)
{
    // Letters after digits, two leading letters, the empty string, and a leading sign or space
    // must be rejected by both Proximo and Compara.
    const char *ruins[] = {"0A12", "AB12", "", "-001", " 001"};
    for (const char *r : ruins) {
        SCOPED_TRACE(r);
        try {
            SequenciaCodigo::Proximo(r, 4);
            ADD_FAILURE() << "sem erro";
        } catch (const ELumexo &e) {
            EXPECT_TRUE(e.Message().contains(QStringLiteral("não está no formato"))) << e.what();
        }
        EXPECT_THROW(SequenciaCodigo::Compara(r, "0001"), ELumexo);
    }
}
