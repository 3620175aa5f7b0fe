/*
 * Checks that NFeParaJson turns a filled TNFe into a single line of valid JSON whose values keep
 * their kinds. Integers come out as numbers and text keeps its quotes, accents, newline and
 * backslash. A set date comes out as ISO text and an unset date as null. Enumerations come out as
 * their constant names, Currency as fixed four-decimal text, doubles as numbers and collections as
 * arrays. Keys follow the model's declaration order.
 */
#include "core/DataHora.h"
#include "nfe/NFeJson.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <gtest/gtest.h>

TEST(NFeJson, FormaDosValores)
{
    TNFe nfe;
    nfe.Ide.nNF = 123;
    nfe.Ide.natOp = QStringLiteral("VENDA \"À VISTA\"\n\\");
    nfe.Ide.dEmi = DataHora::deDataHora(QDateTime(QDate(2019, 5, 2), QTime(10, 20, 30)));
    nfe.Ide.tpNF = tnSaida;
    nfe.infNFe.SetVersao(4.0);
    TDetCollectionItem &item = nfe.Det.Add();
    // fromRaw counts in units of 1/10000: 12345000 must read back as "1234.5000", -5000 as
    // "-0.5000" and 15000 as "1.5000".
    item.Prod.vProd = Currency::fromRaw(12345000);
    item.Prod.vDesc = Currency::fromRaw(-5000);
    item.Prod.vUnCom = 0.1;
    item.Imposto.ICMS.CST = cst60;
    nfe.pag.vTroco = Currency::fromRaw(15000);
    nfe.pag.Add().tPag = fpCartaoCredito;

    const QByteArray json = NFeParaJson(nfe);
    // natOp holds a newline, so its absence from the output shows that string newlines are
    // escaped.
    EXPECT_FALSE(json.contains('\n'));
    QJsonParseError erro;
    const QJsonObject o = QJsonDocument::fromJson(json, &erro).object();
    ASSERT_EQ(erro.error, QJsonParseError::NoError) << json.constData();

    const QJsonObject ide = o["Ide"].toObject();
    EXPECT_EQ(ide["nNF"].toInt(), 123);
    EXPECT_EQ(ide["natOp"].toString(), nfe.Ide.natOp);
    EXPECT_EQ(ide["dEmi"].toString(), QStringLiteral("2019-05-02T10:20:30"));
    // dSaiEnt was never assigned, so an unset date is written as JSON null rather than as a date
    // string.
    EXPECT_TRUE(ide["dSaiEnt"].isNull());
    EXPECT_EQ(ide["tpNF"].toString(), QStringLiteral("tnSaida"));
    // SetVersao(4.0) gives a version string with two decimals, wrapped as an XML-style attribute.
    EXPECT_EQ(o["infNFe"].toObject()["VersaoStr"].toString(), QStringLiteral("versao=\"4.00\""));

    const QJsonObject prod = o["Det"].toArray()[0].toObject()["Prod"].toObject();
    EXPECT_EQ(prod["vProd"].toString(), QStringLiteral("1234.5000"));
    EXPECT_EQ(prod["vDesc"].toString(), QStringLiteral("-0.5000"));
    EXPECT_DOUBLE_EQ(prod["vUnCom"].toDouble(), 0.1);
    EXPECT_EQ(o["Det"].toArray()[0].toObject()["Imposto"].toObject()["ICMS"].toObject()["CST"].toString(),
              QStringLiteral("cst60"));

    const QJsonObject pag = o["pag"].toObject();
    EXPECT_EQ(pag["vTroco"].toString(), QStringLiteral("1.5000"));
    EXPECT_EQ(pag["itens"].toArray()[0].toObject()["tPag"].toString(), QStringLiteral("fpCartaoCredito"));

    // Keys follow the model's declaration order.
    const qsizetype pInf = json.indexOf("\"infNFe\""), pIde = json.indexOf("\"Ide\""), pEmit = json.indexOf("\"Emit\""),
                    pProc = json.indexOf("\"procNFe\"");
    EXPECT_LT(pInf, pIde);
    EXPECT_LT(pIde, pEmit);
    EXPECT_LT(pEmit, pProc);
}
