/*
 * Tests of the NF-e XML reader. Each test builds a document from the NFeXmlTeste pieces, usually
 * changing one part, reads it into a TNFe through TNFeR and checks the resulting fields. Reading
 * goes through the local Ler helpers, which hand the text to the reader before calling LerXml.
 * Falha turns a thrown ELumexo into its message so failure cases can compare text. Money fields
 * are compared as Currency raw values in ten-thousandths, so 28.50 in the XML is fromRaw(285000).
 * Version-dependent behaviour is checked by changing the versao piece, which decides which
 * elements and formats the reader takes.
 */
#include "core/DataHora.h"
#include "core/Erro.h"
#include "nfe/NFeJson.h"
#include "nfe/NFeR.h"
#include "NFeXmlTeste.h"

#include <gtest/gtest.h>

using namespace NFeXmlTeste;

namespace {

// Builds the TDateTime expected from a wall-clock time. The UTC offset in the XML is not applied:
// dhEmi 10:20:30-03:00 compares equal to a Quando whose time is 10, 20, 30.
TDateTime Quando(int a, int m, int d, int h = 0, int mi = 0, int s = 0)
{
    return DataHora::deDataHora(QDateTime(QDate(a, m, d), QTime(h, mi, s)));
}

// Reads a document text straight through the XML reader.
void Ler(TNFe &nfe, const QString &xml)
{
    // The reader writes into the caller's TNFe rather than a new object, which is what lets
    // ReleituraRefazColecoes read two documents into one instance.
    TNFeR r(nfe);
    r.Leitor.SetArquivo(xml);
    r.LerXml();
}

// Uses a fresh TNFe on each call, so earlier reads leave nothing behind, and returns it by value.
TNFe Ler(const QString &xml)
{
    TNFe nfe;
    Ler(nfe, xml);
    return nfe;
}

// Only ELumexo is caught; any other exception escapes and errors the test. The sentinel text is
// returned when reading succeeds, and Falhas checks that it never comes back for a broken
// document.
QString Falha(const QString &xml)
{
    try {
        Ler(xml);
    } catch (const ELumexo &e) {
        return e.Message();
    }
    return QStringLiteral("(sem falha)");
}

// The element name grupo is used for both the opening and closing tag, and the CST text goes in
// unchanged. The reader must therefore derive the enum member from the pair of group name and
// code.
QString Icms(const char *grupo, const char *cst)
{
    return QStringLiteral("<%1><orig>0</orig><CST>%2</CST><vBCSTRet>1.00</vBCSTRet></%1>")
        .arg(QLatin1String(grupo), QLatin1String(cst));
}

} // namespace

// Reads the unchanged 4.00 document and checks a sample from every group.
TEST(NFeR, DocumentoCompleto)
{
    const TNFe nfe = Ler(NFe());
    EXPECT_EQ(nfe.infNFe.ID, QStringLiteral("NFe35190512345678000195550010000001231000001234"));
    EXPECT_DOUBLE_EQ(nfe.infNFe.Versao(), 4.0);
    // cNF 00000123 is stored as the integer 123. Zero and absent codes are covered by
    // CodigoNumericoAusenteOuZero.
    EXPECT_EQ(nfe.Ide.cNF, 123);
    EXPECT_EQ(nfe.Ide.nNF, 123);
    EXPECT_EQ(nfe.Ide.modelo, 55);
    EXPECT_EQ(nfe.Ide.indPag, ipNenhum); // absent in 4.00
    EXPECT_EQ(nfe.Ide.dEmi, Quando(2019, 5, 2, 10, 20, 30));
    EXPECT_EQ(nfe.Ide.dSaiEnt, Quando(2019, 5, 3, 8, 0, 0));
    EXPECT_EQ(nfe.Ide.tpNF, tnSaida);
    EXPECT_EQ(nfe.Ide.tpAmb, taHomologacao);
    EXPECT_EQ(nfe.Ide.indFinal, cfConsumidorFinal);
    EXPECT_EQ(nfe.Emit.CNPJCPF, QStringLiteral("12345678000195"));
    EXPECT_EQ(nfe.Emit.EnderEmit.xMun, QStringLiteral("SAO PAULO"));
    // CEP 01001000 is read as an integer, so its leading zero is lost and it becomes 1001000.
    EXPECT_EQ(nfe.Emit.EnderEmit.CEP, 1001000);
    EXPECT_EQ(nfe.Emit.CRT, crtSimplesNacional);
    EXPECT_EQ(nfe.Dest.CNPJCPF, QStringLiteral("12345678909"));
    EXPECT_EQ(nfe.Dest.indIEDest, inNaoContribuinte);
    EXPECT_EQ(nfe.Dest.Email, QStringLiteral("fulano@example.com"));
    EXPECT_EQ(nfe.Dest.EnderDest.cPais, 1058); // absent: Brazil
    EXPECT_EQ(nfe.Dest.EnderDest.xPais, QStringLiteral("BRASIL"));
    // ASSERT rather than EXPECT, so that Det[1] below is never indexed out of range.
    ASSERT_EQ(nfe.Det.Count(), 2);
    EXPECT_EQ(nfe.Det[1].Prod.cProd, QStringLiteral("B2"));
    EXPECT_EQ(nfe.Det[1].Prod.vProd, Currency::fromInt(20));
    EXPECT_DOUBLE_EQ(nfe.Det[1].Prod.vUnCom, 20.0);
    EXPECT_EQ(nfe.Det[1].Prod.IndTot, itSomaTotalNFe);
    EXPECT_EQ(nfe.Det[1].Prod.CFOP, QStringLiteral("5102"));
    EXPECT_EQ(nfe.Det[1].Imposto.ICMS.CST, cst00);
    EXPECT_EQ(nfe.Det[1].Imposto.ICMS.pICMS, Currency::fromInt(18));
    EXPECT_EQ(nfe.Det[1].Imposto.PIS.CST, pis01);
    EXPECT_EQ(nfe.Det[1].Imposto.COFINS.vCOFINS, Currency::fromRaw(7600));
    // vNF 28.50 and vDesc 1.50 multiplied by 10000 give the raw values 285000 and 15000.
    EXPECT_EQ(nfe.Total.ICMSTot.vNF, Currency::fromRaw(285000));
    EXPECT_EQ(nfe.Total.ICMSTot.vDesc, Currency::fromRaw(15000));
    EXPECT_EQ(nfe.Transp.modFrete, mfSemFrete);
    EXPECT_EQ(nfe.Cobr.Fat.nFat, QStringLiteral("123"));
    ASSERT_EQ(nfe.Cobr.Dup.Count(), 2);
    EXPECT_EQ(nfe.Cobr.Dup[1].nDup, QStringLiteral("002"));
    EXPECT_EQ(nfe.Cobr.Dup[1].dVenc, Quando(2019, 7, 1));
    EXPECT_EQ(nfe.Cobr.Dup[1].vDup, Currency::fromRaw(142500));
    ASSERT_EQ(nfe.pag.Count(), 1);
    EXPECT_EQ(nfe.pag[0].tPag, fpDinheiro);
    EXPECT_EQ(nfe.InfAdic.infCpl, QStringLiteral("PEDIDO 42"));
    ASSERT_EQ(nfe.InfAdic.obsCont.Count(), 1);
    EXPECT_EQ(nfe.InfAdic.obsCont[0].xCampo, QStringLiteral("Vendedor"));
    EXPECT_EQ(nfe.InfAdic.obsCont[0].xTexto, QStringLiteral("JOAO"));
    // A bare NFe has no protocol, so procNFe stays empty.
    EXPECT_EQ(nfe.procNFe.nProt, QString());
}

// Reading the nfeProc wrapper must give the same tree as the bare NFe apart from procNFe. Copying
// procNFe across and comparing the JSON output checks every other field at once.
TEST(NFeR, NfeProcIgualAoNFeMaisProtocolo)
{
    TNFe nua = Ler(NFe());
    const TNFe proc = Ler(NfeProc());
    EXPECT_EQ(proc.procNFe.chNFe, QStringLiteral("35190512345678000195550010000001231000001234"));
    EXPECT_EQ(proc.procNFe.nProt, QStringLiteral("135190000000001"));
    EXPECT_EQ(proc.procNFe.cStat, 100);
    EXPECT_EQ(proc.procNFe.tpAmb, taHomologacao);
    // dhRecbto carries -03:00 but, as with dhEmi, only the wall-clock 10:25:00 is kept.
    EXPECT_EQ(proc.procNFe.dhRecbto, Quando(2019, 5, 2, 10, 25, 0));
    nua.procNFe = proc.procNFe;
    EXPECT_EQ(NFeParaJson(nua), NFeParaJson(proc));
}

// With versao 2.00 the date and the exit time come from the separate dEmi, dSaiEnt and hSaiEnt
// elements. The dhEmi added here is not used, since dEmi holds no time of day.
TEST(NFeR, Versao2LeDataEHoraSeparadas)
{
    Partes p;
    p.versao = QStringLiteral("2.00");
    p.ide = QStringLiteral("<ide><cNF>0</cNF><indPag>1</indPag><dEmi>2012-01-15</dEmi><dSaiEnt>2012-01-16</dSaiEnt>"
                           "<hSaiEnt>14:30:00</hSaiEnt><dhEmi>2019-05-02T10:20:30</dhEmi><idDest>2</idDest></ide>");
    p.dest.replace(QLatin1String("<indIEDest>9</indIEDest>"), QLatin1String("<indIEDest>2</indIEDest>"));
    const TNFe nfe = Ler(NFe(p));
    EXPECT_EQ(nfe.Ide.dEmi, Quando(2012, 1, 15));
    EXPECT_EQ(nfe.Ide.dSaiEnt, Quando(2012, 1, 16));
    EXPECT_EQ(nfe.Ide.hSaiEnt, DataHora::deHora(QTime(14, 30)));
    EXPECT_EQ(nfe.Ide.indPag, ipPrazo);
    EXPECT_EQ(nfe.Ide.idDest, doInterna);          // not read before 3.10
    EXPECT_EQ(nfe.Dest.indIEDest, inContribuinte); // idem
    // cNF 0 reads as -2, the value CodigoNumericoAusenteOuZero expects for every zero or absent
    // code.
    EXPECT_EQ(nfe.Ide.cNF, -2);
    EXPECT_EQ(nfe.pag.Count(), 0);                  // payments exist from 3.10 on
}

// A one-digit zero, eight zeros and an absent element all give cNF -2.
TEST(NFeR, CodigoNumericoAusenteOuZero)
{
    for (const char *cnf : {"<cNF>0</cNF>", "<cNF>00000000</cNF>", ""}) {
        SCOPED_TRACE(cnf);
        Partes p;
        p.ide.replace(QLatin1String("<cNF>00000123</cNF>"), QLatin1String(cnf));
        EXPECT_EQ(Ler(NFe(p)).Ide.cNF, -2);
    }
}

// The nItem attributes 7, 3, 3 are ignored. Items are numbered 1, 2, 3 by their position, so
// duplicate or out-of-order attributes do not matter.
TEST(NFeR, ItensNumeradosPelaPosicaoComAspasDoDocumento)
{
    Partes p;
    p.itens = Item(7, "X", "1.00") + Item(3, "Y", "2.00") + Item(3, "Z", "3.00");
    TNFe nfe = Ler(NFe(p));
    ASSERT_EQ(nfe.Det.Count(), 3);
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(nfe.Det[i].Prod.nItem, i + 1);
    EXPECT_EQ(nfe.Det[2].Prod.cProd, QStringLiteral("Z"));

    // Single quotes work when the whole document uses them; CR LF inside items is dropped.
    QString simples = NFe(p);
    // Replaces every double quote, including those around xmlns, Id and versao, so the whole
    // document uses one quote style.
    simples.replace(u'"', u'\'');
    simples.replace(QLatin1String("<prod>"), QLatin1String("<prod>\r\n"));
    nfe = Ler(simples);
    ASSERT_EQ(nfe.Det.Count(), 3);
    EXPECT_EQ(nfe.Det[1].Prod.cProd, QStringLiteral("Y"));

    // Without a total group the item section has no end: no items.
    p.total.clear();
    EXPECT_EQ(Ler(NFe(p)).Det.Count(), 0);
}

// With 3000 items, this checks that every item is kept and that the groups after the item section,
// such as cobr, are still found.
TEST(NFeR, MuitosItens)
{
    Partes p;
    p.itens.clear();
    for (int i = 1; i <= 3000; ++i)
        p.itens += Item(i, QStringLiteral("P%1").arg(i), QStringLiteral("%1.25").arg(i));
    const TNFe nfe = Ler(NFe(p));
    ASSERT_EQ(nfe.Det.Count(), 3000);
    EXPECT_EQ(nfe.Det[2999].Prod.cProd, QStringLiteral("P3000"));
    // Item 3000 has vProd 3000.25, which multiplied by 10000 is the raw 30002500.
    EXPECT_EQ(nfe.Det[2999].Prod.vProd, Currency::fromRaw(30002500));
    // Position 1499 holds the 1500th item, numbered from 1.
    EXPECT_EQ(nfe.Det[1499].Prod.nItem, 1500);
    EXPECT_EQ(nfe.Cobr.Dup.Count(), 2);
}

// The same CST text maps to different members by subgroup: 60 under ICMSST is cstRep60 but under
// ICMS60 is cst60, and 90 under ICMSPart is cstPart90. A CSOSN group leaves CST at cst00 and sets
// CSOSN, while the code sn gives cstICMSSN.
TEST(NFeR, CstRefinadoPeloSubgrupo)
{
    struct Caso {
        QString icms;
        TpcnCSTIcms cst;
        TpcnCSOSNIcms csosn;
    };
    const Caso casos[] = {
        {Icms("ICMSST", "60"), cstRep60, csosnVazio},
        {Icms("ICMSST", "41"), cstRep41, csosnVazio},
        {Icms("ICMS60", "60"), cst60, csosnVazio},
        {Icms("ICMSPart", "90"), cstPart90, csosnVazio},
        {Icms("ICMSPart", "10"), cstPart10, csosnVazio},
        {Icms("ICMS90", "90"), cst90, csosnVazio},
        {QStringLiteral("<ICMSSN102><orig>0</orig><CSOSN>102</CSOSN></ICMSSN102>"), cst00, csosn102},
        {QStringLiteral("<ICMS40><orig>0</orig><CST>sn</CST></ICMS40>"), cstICMSSN, csosnVazio},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.icms.toStdString());
        Partes p;
        p.itens = Item(1, "A", "1.00", c.icms);
        const TNFe nfe = Ler(NFe(p));
        ASSERT_EQ(nfe.Det.Count(), 1);
        EXPECT_EQ(nfe.Det[0].Imposto.ICMS.CST, c.cst);
        EXPECT_EQ(nfe.Det[0].Imposto.ICMS.CSOSN, c.csosn);
    }
}

// When the IPI group has neither IPITrib nor IPINT, the CST is chosen from tpNF: 1 gives ipi03 and
// 0 gives ipi53. A CST inside a subgroup takes precedence, and an item with no IPI group keeps
// ipi00.
TEST(NFeR, CstProvisorioDoIpi)
{
    struct Caso {
        const char *tpNF;
        const char *ipi;
        TpcnCstIpi esperado;
    };
    const Caso casos[] = {
        {"1", "<IPI><cEnq>999</cEnq></IPI>", ipi03},
        {"0", "<IPI><cEnq>999</cEnq></IPI>", ipi53},
        {"1", "<IPI><cEnq>999</cEnq><IPITrib><CST>50</CST><vBC>10.00</vBC><pIPI>5.00</pIPI><vIPI>0.50</vIPI></IPITrib></IPI>", ipi50},
        {"0", "<IPI><cEnq>999</cEnq><IPINT><CST>52</CST></IPINT></IPI>", ipi52},
        {"1", "", ipi00},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.ipi);
        Partes p;
        // tpNF is swapped in ide because the provisional IPI CST depends on it.
        p.ide.replace(QLatin1String("<tpNF>1</tpNF>"), QStringLiteral("<tpNF>%1</tpNF>").arg(QLatin1String(c.tpNF)));
        p.itens = Item(1, "A", "10.00", {}, QString::fromLatin1(c.ipi));
        const TNFe nfe = Ler(NFe(p));
        ASSERT_EQ(nfe.Det.Count(), 1);
        EXPECT_EQ(nfe.Det[0].Imposto.IPI.CST, c.esperado);
    }
}

TEST(NFeR, Pagamentos)
{
    // 3.10: each pag group is one payment, without indPag.
    Partes p;
    // Under 3.10 the pag elements hold the payment fields directly, and the card data is read into
    // the same entry.
    p.versao = QStringLiteral("3.10");
    p.pag = QStringLiteral("<pag><tPag>01</tPag><vPag>10.00</vPag></pag><pag><tPag>03</tPag><vPag>18.50</vPag>"
                           "<card><tpIntegra>2</tpIntegra><CNPJ>11222333000181</CNPJ><tBand>02</tBand><cAut>X1</cAut></card></pag>");
    TNFe nfe = Ler(NFe(p));
    ASSERT_EQ(nfe.pag.Count(), 2);
    EXPECT_EQ(nfe.pag[0].indPag, ipNenhum);
    EXPECT_EQ(nfe.pag[1].tPag, fpCartaoCredito);
    EXPECT_EQ(nfe.pag[1].tBand, bcMasterCard);
    EXPECT_EQ(nfe.pag[1].tpIntegra, tiPagNaoIntegrado);
    EXPECT_EQ(nfe.pag[1].cAut, QStringLiteral("X1"));
    // vPag 18.50 is the raw value 185000.
    EXPECT_EQ(nfe.pag[1].vPag, Currency::fromRaw(185000));

    // 4.00: one pag with three detPag and the change.
    p = Partes();
    p.pag = QStringLiteral("<pag><detPag><indPag>0</indPag><tPag>01</tPag><vPag>10.00</vPag></detPag>"
                           "<detPag><indPag>1</indPag><tPag>15</tPag><vPag>10.00</vPag></detPag>"
                           "<detPag><tPag>99</tPag><vPag>10.00</vPag></detPag><vTroco>1.50</vTroco></pag>");
    nfe = Ler(NFe(p));
    ASSERT_EQ(nfe.pag.Count(), 3);
    EXPECT_EQ(nfe.pag[0].indPag, ipVista);
    EXPECT_EQ(nfe.pag[1].indPag, ipPrazo);
    EXPECT_EQ(nfe.pag[1].tPag, fpBoletoBancario);
    EXPECT_EQ(nfe.pag[2].tPag, fpOutro);
    // vTroco belongs to the collection, not to an entry: 1.50 is the raw value 15000.
    EXPECT_EQ(nfe.pag.vTroco, Currency::fromRaw(15000));
}

// With dest removed, the recipient keeps its defaults: the BRASIL country pair, inNaoContribuinte
// and an empty identifier.
TEST(NFeR, SemDestinatario)
{
    Partes p;
    p.dest.clear();
    const TNFe nfe = Ler(NFe(p));
    EXPECT_EQ(nfe.Dest.indIEDest, inNaoContribuinte);
    EXPECT_EQ(nfe.Dest.EnderDest.cPais, 1058);
    EXPECT_EQ(nfe.Dest.EnderDest.xPais, QStringLiteral("BRASIL"));
    EXPECT_EQ(nfe.Dest.CNPJCPF, QString());
}

// Characters the reader cannot hold become '?': É and € survive, while the CJK ideograph is
// replaced.
TEST(NFeR, TextoForaDaPaginaDeCodigoViraInterrogacao)
{
    Partes p;
    p.itens = Item(1, "A", "1.00");
    p.itens.replace(QLatin1String("<xProd>PRODUTO A</xProd>"), QStringLiteral("<xProd>CAF\u00c9 \u20ac \u4e2d</xProd>"));
    const TNFe nfe = Ler(NFe(p));
    ASSERT_EQ(nfe.Det.Count(), 1);
    EXPECT_EQ(nfe.Det[0].Prod.xProd, QStringLiteral("CAF\u00c9 \u20ac ?"));
}

// One document with every optional group filled: four kinds of NFref, transport with two trailers
// and two volumes, exporta, compra, cana, and the infNFeSupl and Signature groups after infNFe.
TEST(NFeR, GruposOpcionais)
{
    Partes p;
    p.ide.replace(QLatin1String("</ide>"),
                  QLatin1String("<NFref><refNFe>35190512345678000195550010000000011000000010</refNFe></NFref>"
                                "<NFref><refNF><cUF>35</cUF><AAMM>1901</AAMM><CNPJ>12345678000195</CNPJ><mod>01</mod>"
                                "<serie>2</serie><nNF>77</nNF></refNF></NFref>"
                                "<NFref><refNFP><cUF>31</cUF><AAMM>1812</AAMM><CPF>12345678909</CPF><IE>ISENTO</IE>"
                                "<mod>04</mod><serie>0</serie><nNF>5</nNF></refNFP></NFref>"
                                "<NFref><refECF><mod>2D</mod><nECF>001</nECF><nCOO>000123</nCOO></refECF></NFref></ide>"));
    p.transp = QStringLiteral(
        "<transp><modFrete>0</modFrete><transporta><CNPJ>99888777000166</CNPJ><xNome>TRANSP</xNome></transporta>"
        "<retTransp><vServ>10.00</vServ><CFOP>5352</CFOP><cMunFG>3550308</cMunFG></retTransp>"
        "<veicTransp><placa>ABC1234</placa><UF>SP</UF></veicTransp><reboque><placa>R1</placa></reboque>"
        "<reboque><placa>R2</placa></reboque><vol><qVol>2</qVol><esp>CX</esp><pesoL>10.500</pesoL>"
        "<lacres><nLacre>L1</nLacre></lacres><lacres><nLacre>L2</nLacre></lacres></vol><vol><qVol>1</qVol></vol></transp>");
    p.infAdic += QStringLiteral(
        "<exporta><UFSaidaPais>SP</UFSaidaPais><xLocExporta>SANTOS</xLocExporta></exporta>"
        "<compra><xPed>PED1</xPed></compra>"
        "<cana><safra>2019/2020</safra><ref>05/2019</ref><forDia dia=\"1\"><qtde>10.5</qtde></forDia>"
        "<forDia dia=\"2\"><qtde>3</qtde></forDia><qTotMes>13.5</qTotMes><deduc><xDed>X</xDed><vDed>1.00</vDed></deduc></cana>");
    p.depois = QStringLiteral("<infNFeSupl><qrCode><![CDATA[https://qr?p=1]]></qrCode><urlChave>u</urlChave></infNFeSupl>"
                              "<Signature><SignedInfo><Reference URI=\"#NFe3519\"><DigestValue>dg=</DigestValue>"
                              "</Reference></SignedInfo><SignatureValue>sv</SignatureValue></Signature>");
    const TNFe nfe = Ler(NFe(p));
    ASSERT_EQ(nfe.Ide.NFref.Count(), 4);
    EXPECT_EQ(nfe.Ide.NFref[0].refNFe, QStringLiteral("35190512345678000195550010000000011000000010"));
    // mod 01 becomes the integer 1 for refNF, while refNFP's 04 becomes the string "4", so the two
    // modelo fields have different types.
    EXPECT_EQ(nfe.Ide.NFref[1].RefNF.nNF, 77);
    EXPECT_EQ(nfe.Ide.NFref[1].RefNF.modelo, 1);
    EXPECT_EQ(nfe.Ide.NFref[2].RefNFP.CNPJCPF, QStringLiteral("12345678909"));
    EXPECT_EQ(nfe.Ide.NFref[2].RefNFP.modelo, QStringLiteral("4"));
    // Each NFref entry carries every subgroup, and those absent from its XML stay at their
    // defaults, so entry 2's RefNF.nNF is 0.
    EXPECT_EQ(nfe.Ide.NFref[2].RefNF.nNF, 0);
    EXPECT_EQ(nfe.Ide.NFref[3].RefECF.modelo, ECFModRef2D);
    EXPECT_EQ(nfe.Ide.NFref[3].RefECF.nCOO, QStringLiteral("000123"));
    EXPECT_EQ(nfe.Transp.Transporta.CNPJCPF, QStringLiteral("99888777000166"));
    EXPECT_EQ(nfe.Transp.retTransp.cMunFG, 3550308);
    EXPECT_EQ(nfe.Transp.veicTransp.placa, QStringLiteral("ABC1234"));
    ASSERT_EQ(nfe.Transp.Reboque.Count(), 2);
    ASSERT_EQ(nfe.Transp.Vol.Count(), 2);
    ASSERT_EQ(nfe.Transp.Vol[0].Lacres.Count(), 2);
    EXPECT_EQ(nfe.Transp.Vol[0].Lacres[1].nLacre, QStringLiteral("L2"));
    // pesoL 10.500 becomes the raw value 105000.
    EXPECT_EQ(nfe.Transp.Vol[0].pesoL, Currency::fromRaw(105000));
    // The second volume has no lacres, which shows the first volume's seals were not carried into
    // it.
    EXPECT_EQ(nfe.Transp.Vol[1].Lacres.Count(), 0);
    EXPECT_EQ(nfe.exporta.xLocExporta, QStringLiteral("SANTOS"));
    EXPECT_EQ(nfe.compra.xPed, QStringLiteral("PED1"));
    ASSERT_EQ(nfe.cana.fordia.Count(), 2);
    EXPECT_EQ(nfe.cana.fordia[1].dia, 2);
    EXPECT_DOUBLE_EQ(nfe.cana.qTotMes, 13.5);
    EXPECT_EQ(nfe.cana.deduc.Count(), 1);
    // The CDATA wrapper is removed and only its content is kept.
    EXPECT_EQ(nfe.infNFeSupl.qrCode, QStringLiteral("https://qr?p=1"));
    // URI is taken from the Reference element's attribute.
    EXPECT_EQ(nfe.signature.URI, QStringLiteral("#NFe3519"));
    EXPECT_EQ(nfe.signature.DigestValue, QStringLiteral("dg="));
    EXPECT_EQ(nfe.signature.SignatureValue, QStringLiteral("sv"));
}

// Reads into an object that already holds data. Collections such as items and duplicates are
// rebuilt from the second document, while a field the second document lacks keeps its earlier
// value.
TEST(NFeR, ReleituraRefazColecoes)
{
    TNFe nfe;
    Ler(nfe, NFe());
    nfe.Emit.EnderEmit.xLgr = QStringLiteral("MANTIDO?");
    Partes p;
    p.itens = Item(1, "UNICO", "5.00");
    p.cobr = QStringLiteral("<cobr><dup><nDup>9</nDup><vDup>5.00</vDup></dup></cobr>");
    p.emitente = QStringLiteral("<emit><CNPJ>1</CNPJ></emit>");
    Ler(nfe, NFe(p));
    ASSERT_EQ(nfe.Det.Count(), 1);
    EXPECT_EQ(nfe.Det[0].Prod.cProd, QStringLiteral("UNICO"));
    ASSERT_EQ(nfe.Cobr.Dup.Count(), 1);
    EXPECT_EQ(nfe.Emit.EnderEmit.xLgr, QStringLiteral("MANTIDO?")); // not in the second document
}

// Each case swaps one fragment of the default document for a broken one and expects an ELumexo.
TEST(NFeR, Falhas)
{
    struct Caso {
        const char *de;
        const char *para;
        const char *mensagem; // empty: any message
    };
    // An Id holding only the NFe prefix is reported like a missing Id, and a versao that is not a
    // plain number like a missing versao.
    const Caso casos[] = {
        {"Id=\"NFe35190512345678000195550010000001231000001234\"", "Id=\"NFe\"", "Não encontrei o atributo: Id"},
        {"Id=\"NFe35190512345678000195550010000001231000001234\"", "", "Não encontrei o atributo: Id"},
        {"versao=\"4.00\"", "versao=\"4,00.1\"", "Não encontrei o atributo: versao"},
        {"versao=\"4.00\"", "versao=\"x\"", "Não encontrei o atributo: versao"},
        {"<dhEmi>2019-05-02T10:20:30-03:00</dhEmi>", "<dhEmi>2019-02-30T10:20:30</dhEmi>", ""},
        {"<dVenc>2019-06-01</dVenc>", "<dVenc>01/06/2019</dVenc>", ""},
        {"<det nItem=\"2\">", "<det nItem=\"dois\">", ""},
        {"<natOp>VENDA DE MERCADORIA</natOp>", "<natOp>&#xZZ;</natOp>", ""},
        {"<vNF>28.50</vNF>", "<vNF>1e300</vNF>", ""},
        {"<modFrete>9</modFrete>", "<modFrete>9</modFrete><retTransp><cMunFG>SP</cMunFG></retTransp>", ""},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.para);
        QString xml = NFe();
        // Guards the fixture: if the fragment were absent, replace would change nothing and the
        // case would report a missing failure for the wrong reason.
        ASSERT_TRUE(xml.contains(QString::fromUtf8(c.de)));
        xml.replace(QString::fromUtf8(c.de), QString::fromUtf8(c.para));
        const QString m = Falha(xml);
        EXPECT_NE(m, QStringLiteral("(sem falha)"));
        if (*c.mensagem) {
            EXPECT_EQ(m, QString::fromUtf8(c.mensagem));
        }
    }
    // The versao of an enclosing nfeProc does not stand in for the document's own.
    QString proc = NfeProc();
    // Only infNFe loses its versao; the nfeProc and protNFe elements keep theirs.
    proc.replace(QLatin1String("<infNFe Id=\"NFe35190512345678000195550010000001231000001234\" versao=\"4.00\">"),
                 QLatin1String("<infNFe Id=\"NFe35190512345678000195550010000001231000001234\">"));
    EXPECT_EQ(Falha(proc), QStringLiteral("(sem falha)")); // the protocol's versao comes after infNFe
}
