/*
 * Checks the FormatoBR formatting functions against fixed expected strings in Brazilian notation,
 * with a comma for decimals and dots between thousands. The cases cover money and decimals, CNPJ,
 * CPF, CEP, phone numbers, the grouped access key, the invoice number, the date and the time. Each
 * test builds a list of named cases and Confere compares them one by one, so any failure is
 * reported with the name of its case.
 */
#include "danfe/FormatoBR.h"

#include <gtest/gtest.h>

namespace {

// obtido is computed when the list is built, before Confere runs.
struct Caso {
    const char *nome;
    QString obtido;
    const char *esperado;
};

void Confere(std::initializer_list<Caso> casos)
{
    for (const Caso &c : casos) {
        // SCOPED_TRACE attaches the case name to every failure raised in this iteration.
        SCOPED_TRACE(c.nome);
        // The values are compared as std::string so that gtest prints both texts on a mismatch.
        EXPECT_EQ(c.obtido.toStdString(), std::string(c.esperado));
    }
}

TEST(FormatoBR, Valores)
{
    using FormatoBR::Valor;
    // In these cases Currency raw values carry four decimal places. For example, fromRaw(500) is
    // 0.05, and fromRaw(12355) is 1.2355, which rounds to "1,24". The optional second argument
    // sets how many decimals are shown, and 0 shows none.
    Confere({
        {"zero", Valor(Currency()), "0,00"},
        {"centavos", Valor(Currency::fromRaw(500)), "0,05"},
        {"milhar", Valor(Currency::fromRaw(12345600)), "1.234,56"},
        {"milhões", Valor(Currency::fromRaw(12345678901234)), "1.234.567.890,12"},
        {"exatamente mil", Valor(Currency::fromInt(1000)), "1.000,00"},
        {"negativo", Valor(Currency::fromRaw(-12345600)), "-1.234,56"},
        {"arredonda", Valor(Currency::fromRaw(12355)), "1,24"},
        {"quatro casas", Valor(Currency::fromRaw(1234567), 4), "123,4567"},
        {"peso, três casas", Valor(Currency::fromRaw(98765000), 3), "9.876,500"},
        {"sem casas", Valor(Currency::fromInt(999999), 0), "999.999"},
    });
}

TEST(FormatoBR, DecimaisDoValorUnitario)
{
    using FormatoBR::Decimal;
    // Decimal(valor, min, max) always shows at least min decimals and shows more, up to max, only
    // when the value has them. For example, 1.23456789012 with max 4 becomes "1,2346".
    Confere({
        {"mínimo de quatro", Decimal(10.5, 4, 10), "10,5000"},
        {"mais casas quando as tem", Decimal(0.1234567, 4, 10), "0,1234567"},
        {"milhar", Decimal(1234.5, 2, 10), "1.234,50"},
        {"limite de casas", Decimal(1.23456789012, 2, 4), "1,2346"},
        {"negativo", Decimal(-2.5, 2, 4), "-2,50"},
    });
}

TEST(FormatoBR, DocumentosEnderecosEChave)
{
    using namespace FormatoBR;
    // Per these cases, Documento masks 14 characters, letters allowed, as a CNPJ and 11 as a CPF,
    // and returns any other text unchanged. Fone drops a leading 55 country code, formats 10 and
    // 11 digits with the area code and 8 digits without it, and keeps non-numeric text as given.
    // Cep and Data return an empty string for 0, and NumeroNota pads to nine digits in groups of
    // three.
    Confere({
        {"CNPJ", Documento(QStringLiteral("41872305000170")), "41.872.305/0001-70"},
        {"CNPJ alfanumérico", Documento(QStringLiteral("12ABC34501DE35")), "12.ABC.345/01DE-35"},
        {"CPF", Documento(QStringLiteral("22492299538")), "224.922.995-38"},
        {"outro texto fica", Documento(QStringLiteral("EXT-123")), "EXT-123"},
        {"vazio", Documento(QString()), ""},
        {"CEP", Cep(1310100), "01310-100"},
        {"sem CEP", Cep(0), ""},
        {"fone fixo", Fone(QStringLiteral("1932514400")), "(19) 3251-4400"},
        {"celular", Fone(QStringLiteral("11987654321")), "(11) 98765-4321"},
        {"com código do país", Fone(QStringLiteral("551912345678")), "(19) 1234-5678"},
        {"sem DDD", Fone(QStringLiteral("32514400")), "3251-4400"},
        {"fone estranho", Fone(QStringLiteral("0800 ABC")), "0800 ABC"},
        {"chave", ChaveEmGrupos(QStringLiteral("35250541872305000170550010000048211608224658")),
         "3525 0541 8723 0500 0170 5500 1000 0048 2116 0822 4658"},
        {"número", NumeroNota(4821), "000.004.821"},
        {"número máximo", NumeroNota(999999999), "999.999.999"},
        {"data", Data(DataHora::deData(QDate(2025, 5, 2))), "02/05/2025"},
        {"sem data", Data(0), ""},
        {"hora", Hora(DataHora::deDataHora(QDateTime(QDate(2025, 5, 2), QTime(10, 30, 54)))), "10:30:54"},
    });
}

} // namespace
