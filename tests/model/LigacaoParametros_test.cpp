/*
 * Checks the rules that turn dataset fields, object properties and filter values into bound
 * command parameters. Field and property cases go through one shared checker, which expects one of
 * three results: a bound value, a typed null, or a parameter left unbound. These cases cover
 * upper-casing of text, empty and zero values becoming typed nulls, and the list of parameter
 * names whose missing or zero amounts bind as null. Filter values are converted by a type code,
 * and a value that cannot be converted must raise an error that names the column.
 */
#include <gtest/gtest.h>

#include "core/Erro.h"

#include "core/Currency.h"
#include "core/DataHora.h"
#include "model/LigacaoParametros.h"

namespace {

// The three outcomes a case can expect: a bound non-null value, a bound null of a given type, or a
// parameter that is not bound at all.
enum class Esperado { Valor, Nulo, Solto };

struct Caso {
    const char *descricao;
    // The result of the function under test; confere reads only its ligar and valor members.
    ValorParametro obtido;
    Esperado esperado;
    QVariant valor; // for Esperado::Valor; the type of the null for Esperado::Nulo
};

// SCOPED_TRACE tags any failure with the case description. For Nulo the result must be null and
// also carry the same meta type as c.valor, so an untyped null QVariant would fail.
void confere(const Caso &c)
{
    SCOPED_TRACE(c.descricao);
    switch (c.esperado) {
    case Esperado::Solto:
        EXPECT_FALSE(c.obtido.ligar);
        break;
    case Esperado::Nulo:
        // ASSERT returns from confere at once, so an unbound result is never inspected for a
        // value.
        ASSERT_TRUE(c.obtido.ligar);
        EXPECT_TRUE(c.obtido.valor.isNull());
        EXPECT_EQ(c.obtido.valor.metaType(), c.valor.metaType());
        break;
    case Esperado::Valor:
        ASSERT_TRUE(c.obtido.ligar);
        EXPECT_FALSE(c.obtido.valor.isNull());
        EXPECT_EQ(c.obtido.valor, c.valor);
        break;
    }
}

// Null QVariants that carry only a type, used as the expected type of a Nulo result: isNull is
// true but metaType is set.
const QVariant kTexto{QMetaType::fromType<QString>()};
const QVariant kInteiro{QMetaType::fromType<int>()};
const QVariant kReal{QMetaType::fromType<double>()};
const QVariant kDataHora{QMetaType::fromType<QDateTime>()};

} // namespace

TEST(LigacaoParametros, ListaDeColunasComNulo)
{
    EXPECT_TRUE(ParametroRecebeNulo("aPreco_Unitario"));
    EXPECT_TRUE(ParametroRecebeNulo("aVALOR_SUBSTITUICAO_ICMS"));
    EXPECT_TRUE(ParametroRecebeNulo("aMVA"));
    EXPECT_FALSE(ParametroRecebeNulo("aValor_Frete_Cotado"));
    EXPECT_FALSE(ParametroRecebeNulo("Preco_Unitario")); // the name carries the "a" of the parameter
    // Matching is on the whole name, so a name that only starts with a listed one is not in the
    // list.
    EXPECT_FALSE(ParametroRecebeNulo("aPreco_Unitario_X"));
}

TEST(LigacaoParametros, DoCampoDoDataset)
{
    const QDate dia(2024, 3, 5);
    // The float cases show when the list matters. A zero float is null for any name, but a missing
    // float is null only for a listed name and binds 0.0 otherwise. Currency::fromRaw(12345)
    // binding as 1.2345 means the raw amount carries four decimal places.
    const Caso casos[] = {
        {"texto minusculo vai em maiusculas", ValorDoCampo(TFieldType::ftString, "abc ç", "aNome"), Esperado::Valor, "ABC Ç"},
        {"texto vazio e nulo", ValorDoCampo(TFieldType::ftString, "", "aNome"), Esperado::Nulo, kTexto},
        {"texto nulo", ValorDoCampo(TFieldType::ftMemo, QVariant(), "aNome"), Esperado::Nulo, kTexto},
        {"inteiro 0 e nulo", ValorDoCampo(TFieldType::ftInteger, 0, "aSequencia"), Esperado::Nulo, kInteiro},
        {"inteiro", ValorDoCampo(TFieldType::ftSmallint, 7, "aSequencia"), Esperado::Valor, 7},
        {"real 0 da lista e nulo", ValorDoCampo(TFieldType::ftFloat, 0.0, "aPreco_Unitario"), Esperado::Nulo, kReal},
        {"real 0 fora da lista tambem e nulo", ValorDoCampo(TFieldType::ftFloat, 0.0, "aValor_Frete_Cotado"), Esperado::Nulo, kReal},
        {"real ausente fora da lista e 0.0", ValorDoCampo(TFieldType::ftFloat, QVariant(), "aValor_Frete_Cotado"), Esperado::Valor, 0.0},
        {"real ausente da lista e nulo", ValorDoCampo(TFieldType::ftFloat, QVariant(), "aPreco_Unitario"), Esperado::Nulo, kReal},
        {"moeda", ValorDoCampo(TFieldType::ftCurrency, QVariant::fromValue(Currency::fromRaw(12345)), "aX"), Esperado::Valor, 1.2345},
        {"data 0 e nula", ValorDoCampo(TFieldType::ftDate, 0.0, "aData"), Esperado::Nulo, kDataHora},
        {"data ausente e nula", ValorDoCampo(TFieldType::ftDate, QVariant(), "aData"), Esperado::Nulo, kDataHora},
        {"data", ValorDoCampo(TFieldType::ftDate, dia, "aData"), Esperado::Valor, QDateTime(dia, QTime(0, 0))},
        {"booleano fica solto", ValorDoCampo(TFieldType::ftBoolean, true, "aAtivo"), Esperado::Solto, {}},
    };
    for (const Caso &c : casos)
        confere(c);
}

TEST(LigacaoParametros, DaPropriedadeDoObjeto)
{
    const QDate dia(2024, 3, 5);
    // Here the property's type name picks the conversion, and the list decides a zero Currency:
    // null for aPreco_Unitario, 0.0 for aValor_Frete_Cotado. fromRaw(-5000) gives -0.5, again four
    // decimal places.
    const Caso casos[] = {
        {"string", ValorDaPropriedade("string", "abc", "aNome"), Esperado::Valor, "ABC"},
        {"string vazia", ValorDaPropriedade("string", "", "aNome"), Esperado::Nulo, kTexto},
        {"moeda 0 fora da lista e 0.0", ValorDaPropriedade("Currency", QVariant::fromValue(Currency()), "aValor_Frete_Cotado"), Esperado::Valor, 0.0},
        {"moeda 0 da lista e nula", ValorDaPropriedade("Currency", QVariant::fromValue(Currency()), "aPreco_Unitario"), Esperado::Nulo, kReal},
        {"moeda", ValorDaPropriedade("Currency", QVariant::fromValue(Currency::fromRaw(-5000)), "aPreco_Unitario"), Esperado::Valor, -0.5},
        {"inteiro 0", ValorDaPropriedade("Integer", 0, "aSeq"), Esperado::Nulo, kInteiro},
        {"inteiro", ValorDaPropriedade("Integer", 3, "aSeq"), Esperado::Valor, 3},
        {"data 0", ValorDaPropriedade("TDateTime", 0.0, "aData"), Esperado::Nulo, kDataHora},
        {"data", ValorDaPropriedade("TDateTime", DataHora::deData(dia), "aData"), Esperado::Valor, QDateTime(dia, QTime(0, 0))},
        {"booleano solto", ValorDaPropriedade("Boolean", true, "aAtivo"), Esperado::Solto, {}},
    };
    for (const Caso &c : casos)
        confere(c);
}

// The codes I, F, S and D pick integer, real, string and date. The lowercase s(6) behaves like
// S(6), turning the number 7 into the text "7".
TEST(LigacaoParametros, FiltroPeloCodigoDoTipo)
{
    EXPECT_EQ(ValorDoFiltro("I", "41"), QVariant(41));
    EXPECT_EQ(ValorDoFiltro("F", 2.5), QVariant(2.5));
    EXPECT_EQ(ValorDoFiltro("F", "1,5"), QVariant(1.5)); // the decimal comma of the program's texts
    EXPECT_EQ(ValorDoFiltro("S(6)", "abc"), QVariant("abc")); // case unchanged
    EXPECT_EQ(ValorDoFiltro("s(6)", 7), QVariant("7"));
    // A date filter is the day alone, whatever time part the value carries.
    EXPECT_EQ(ValorDoFiltro("D", QDate(2024, 1, 2)), QVariant(QDate(2024, 1, 2)));
    EXPECT_EQ(ValorDoFiltro("D", QDateTime(QDate(2024, 3, 5), QTime(18, 0))), QVariant(QDate(2024, 3, 5)));
    EXPECT_EQ(ValorDoFiltro("D", "2024-03-05"), QVariant(QDate(2024, 3, 5)));
}

// A filter bound as 0 or null would select other rows (Excluir({"Sequencia"}, {"x"}) deleted the
// row whose Sequencia is 0): a value that is not of the column's kind is an error naming the column.
TEST(LigacaoParametros, FiltroQueNaoConverteEhErro)
{
    // Each pair is a type code with a value that must not convert: decimal or empty text for an
    // integer, plain text for a real, and dates that are not in the yyyy-MM-dd form accepted
    // above.
    const struct {
        const char *codigo;
        QVariant valor;
    } casos[] = {{"I", "x"}, {"I", "1,5"}, {"I", "1.5"}, {"I", ""}, {"F", "abc"}, {"D", "05/03/2024"}, {"D", "ontem"}};
    for (const auto &c : casos) {
        SCOPED_TRACE(std::string(c.codigo) + " " + c.valor.toString().toStdString());
        try {
            // The third argument is the column name that the error message must contain.
            ValorDoFiltro(QLatin1String(c.codigo), c.valor, QStringLiteral("Sequencia"));
            // This line runs only when no exception was thrown, which is a failure here.
            ADD_FAILURE() << "accepted";
        } catch (const ELumexo &e) {
            EXPECT_TRUE(e.Message().contains(QStringLiteral("Sequencia"))) << e.what();
        }
    }
}
