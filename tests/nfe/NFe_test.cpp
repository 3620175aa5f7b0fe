/*
 * Tests of the TNFe model and its enum helpers, with no XML involved. They cover the defaults of a
 * new document, version formatting, deep copying through Assign, bounds checks on collections,
 * conversions between enum members and their codes, and the fuel description of a vehicle product.
 * Assign is checked by editing the copy and reading the source, then comparing both through
 * NFeParaJson.
 */
#include "core/Erro.h"
#include "nfe/NFe.h"
#include "nfe/NFeJson.h"

#include <gtest/gtest.h>

TEST(NFeModelo, DocumentoNovoTemVersao2EEnderecosNoBrasil)
{
    TNFe nfe;
    // A new TNFe starts at version 2.00, not at the 4.00 used by the XML fixtures.
    EXPECT_DOUBLE_EQ(nfe.infNFe.Versao(), 2.0);
    EXPECT_EQ(nfe.infNFe.VersaoStr(), QStringLiteral("versao=\"2.00\""));
    EXPECT_EQ(nfe.Emit.EnderEmit.cPais, 1058);
    EXPECT_EQ(nfe.Emit.EnderEmit.xPais, QStringLiteral("BRASIL"));
    EXPECT_EQ(nfe.Dest.EnderDest.cPais, 1058);
    EXPECT_EQ(nfe.Dest.EnderDest.xPais, QStringLiteral("BRASIL"));
    EXPECT_EQ(nfe.Emit.CRT, crtRegimeNormal);
    EXPECT_EQ(nfe.Det.Add().Prod.indEscala, ieNenhum);
    EXPECT_EQ(nfe.pag.vTroco, Currency());
    EXPECT_EQ(nfe.Ide.dEmi, 0.0);

    // VersaoStr always prints two decimals: 3.1 gives 3.10 and 4 gives 4.00.
    nfe.infNFe.SetVersao(3.1);
    EXPECT_EQ(nfe.infNFe.VersaoStr(), QStringLiteral("versao=\"3.10\""));
    nfe.infNFe.SetVersao(4);
    EXPECT_DOUBLE_EQ(nfe.infNFe.Versao(), 4.0);
    EXPECT_EQ(nfe.infNFe.VersaoStr(), QStringLiteral("versao=\"4.00\""));
}

TEST(NFeModelo, AssignFazCopiaProfundaIndependente)
{
    TNFe origem;
    TDetCollectionItem &item = origem.Det.Add();
    item.Prod.cProd = QStringLiteral("A1");
    item.Prod.DI.Add().adi.Add().nDraw = QStringLiteral("D1");
    origem.Transp.Vol.Add().Lacres.Add().nLacre = QStringLiteral("L1");
    origem.pag.vTroco = Currency::fromInt(5);
    origem.pag.Add().vPag = Currency::fromInt(10);

    TNFe copia;
    copia.Det.Add(); // replaced, not appended to
    copia.Assign(origem);
    ASSERT_EQ(copia.Det.Count(), 1);
    copia.Det[0].Prod.cProd = QStringLiteral("MUDOU");
    copia.Det[0].Prod.DI[0].adi[0].nDraw = QStringLiteral("MUDOU");
    copia.Transp.Vol[0].Lacres[0].nLacre = QStringLiteral("MUDOU");
    copia.pag[0].vPag = Currency::fromInt(99);

    EXPECT_EQ(origem.Det[0].Prod.cProd, QStringLiteral("A1"));
    EXPECT_EQ(origem.Det[0].Prod.DI[0].adi[0].nDraw, QStringLiteral("D1"));
    EXPECT_EQ(origem.Transp.Vol[0].Lacres[0].nLacre, QStringLiteral("L1"));
    EXPECT_EQ(origem.pag[0].vPag, Currency::fromInt(10));
    EXPECT_EQ(copia.pag.vTroco, Currency::fromInt(5));

    // Every property travels: the two trees print alike once the changes are undone.
    copia.Det[0].Prod.cProd = QStringLiteral("A1");
    copia.Det[0].Prod.DI[0].adi[0].nDraw = QStringLiteral("D1");
    copia.Transp.Vol[0].Lacres[0].nLacre = QStringLiteral("L1");
    copia.pag[0].vPag = Currency::fromInt(10);
    EXPECT_EQ(NFeParaJson(copia), NFeParaJson(origem));
}

TEST(NFeModelo, ColecaoRecusaIndiceForaDaLista)
{
    TDupCollection dups;
    dups.Add();
    EXPECT_NO_THROW(dups.Items(0));
    // Count is 1, so index 1 and index -1 both throw ELumexo.
    EXPECT_THROW(dups.Items(1), ELumexo);
    EXPECT_THROW(dups.Items(-1), ELumexo);
    dups.Clear();
    EXPECT_EQ(dups.Count(), 0);
}

TEST(NFeTipos, CodigoParaMembro)
{
    struct Caso {
        const char *codigo;
        int esperado;
        bool ok;
    };
    // Letters match in either case (sn and SN). Empty and unknown codes return cst00 with ok set
    // to false.
    const Caso cst[] = {{"00", cst00, true},   {"60", cst60, true},          {"sn", cstICMSSN, true},
                        {"SN", cstICMSSN, true}, {"90PART", cstPart90, true}, {"", cst00, false},
                        {"45", cst00, false},  {"xx", cst00, false}};
    for (const Caso &c : cst) {
        SCOPED_TRACE(c.codigo);
        // ok starts as the opposite of the expected value, so the check proves StrToEnum wrote it.
        bool ok = !c.ok;
        EXPECT_EQ(StrToEnum<TpcnCSTIcms>(ok, QString::fromLatin1(c.codigo)), c.esperado);
        EXPECT_EQ(ok, c.ok);
    }
    // Members with the empty code are what an absent element reads as; others fall back.
    EXPECT_EQ(StrToEnum<TpcnCSOSNIcms>(u""), csosnVazio);
    EXPECT_EQ(StrToEnum<TpcnCSOSNIcms>(u"999"), csosnVazio);
    EXPECT_EQ(StrToEnum<TpcnCRT>(u""), crtRegimeNormal);
    EXPECT_EQ(StrToEnum<TpcnCRT>(u"1"), crtSimplesNacional);
    EXPECT_EQ(StrToEnum<TpcnIndicadorTotal>(u""), itNaoSomaTotalNFe);
    EXPECT_EQ(StrToEnum<TpcnIndicadorTotal>(u"1"), itSomaTotalNFe);
    EXPECT_EQ(StrToEnum<TpcnIndEscala>(u""), ieNenhum);
    EXPECT_EQ(StrToEnum<TpcnIndEscala>(u"n"), ieNaoRelevante);
    EXPECT_EQ(StrToEnum<TpcnIndEscala>(u"X"), ieRelevante);
    EXPECT_EQ(StrToEnum<TpcnIndicadorPagamento>(u""), ipNenhum);
    EXPECT_EQ(StrToEnum<TpcnIndicadorPagamento>(u"7"), ipVista);
    EXPECT_EQ(StrToEnum<TpcnECFModRef>(u"2c"), ECFModRef2C);
    EXPECT_EQ(StrToEnum<TpcnRegTribISSQN>(u"9"), RTISSNenhum);
    EXPECT_EQ(StrToEnum<TpcnindISSRet>(u""), iirSim);
    EXPECT_EQ(StrToEnum<TpcnCstIpi>(u"01"), ipi01);
    EXPECT_EQ(StrToEnum<TpcnFormaPagamento>(u"99"), fpOutro);
    EXPECT_EQ(StrToEnum<TpcnMotivoDesoneracaoICMS>(u"90"), mdiSolicitadoFisco);
    EXPECT_EQ(StrToEnum<TpcnTipoViaTransp>(u"12"), tvHandcarry);
}

TEST(NFeTipos, MembroParaCodigoENome)
{
    EXPECT_EQ(EnumToStr(cstRep60), QStringLiteral("60rep"));
    EXPECT_EQ(EnumToStr(cst45), QString());      // a member without a code
    EXPECT_EQ(EnumToStr(cstVazio), QString());
    EXPECT_EQ(EnumToStr(crtRegimeNormal), QStringLiteral("3"));
    EXPECT_EQ(EnumToStr(ieNenhum), QString());
    EXPECT_EQ(EnumToStr(fpDinheiro), QStringLiteral("01"));
    EXPECT_EQ(EnumToStr(iirNao), QString());
    // NomeEnum returns the member's identifier, not its XML code.
    EXPECT_STREQ(NomeEnum(cst60), "cst60");
    EXPECT_STREQ(NomeEnum(tnSaida), "tnSaida");
    EXPECT_STREQ(NomeEnum(crtRegimeNormal), "crtRegimeNormal");
}

TEST(NFeModelo, CombDescricao)
{
    struct Caso {
        const char *tpComb;
        const char *esperado;
    };
    // Known codes come back zero-padded with a name, so 1 becomes 01 - ALCOOL. 19, 0, GNV and the
    // empty string come back unchanged.
    const Caso casos[] = {{"1", "01 - ALCOOL"},
                          {"02", "02 - GASOLINA"},
                          {"18", "18 - GASOLINA/ELETRICO"},
                          {"19", "19"},
                          {"0", "0"},
                          {"GNV", "GNV"},
                          {"", ""}};
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.tpComb);
        TveicProd v;
        v.tpComb = QString::fromLatin1(c.tpComb);
        EXPECT_EQ(v.CombDescricao(), QString::fromLatin1(c.esperado));
    }
}
