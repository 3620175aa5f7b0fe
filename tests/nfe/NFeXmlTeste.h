/*
 * Item, Partes and NFe compose an NF-e document from text pieces. Partes holds a default for each
 * group, a test edits one field, and NFe joins them in a fixed order inside the NFe and infNFe
 * elements. Protocolo, NfeProc and NfeProcNumerada wrap that document with an authorisation
 * protocol whose chNFe matches the Id. ComGruposReforma adds tax-reform groups to a document
 * already built. Everything is plain string substitution, so the output is only as well-formed as
 * the pieces a test supplies.
 */
#pragma once
// Small NF-e XML documents for the reader and loader tests, built from pieces so that each test
// states only what it changes.
#include <QByteArray>
#include <QString>
#include <QStringList>

namespace NFeXmlTeste {

// One det element with a product and an ICMS group (already wrapped, e.g. <ICMS00>...</ICMS00>).
inline QString Item(int nItem, const QString &cProd, const QString &vProd, const QString &icms = {},
                    const QString &extraImposto = {}, const QString &aspas = QStringLiteral("\""))
{
    // Without an explicit group, the item gets an ICMS00 whose vBC equals vProd.
    const QString grupoIcms = icms.isEmpty()
        ? QStringLiteral("<ICMS00><orig>0</orig><CST>00</CST><modBC>3</modBC><vBC>%1</vBC><pICMS>18.00</pICMS>"
                         "<vICMS>1.80</vICMS></ICMS00>").arg(vProd)
        : icms;
    // The .arg calls run in order: aspas fills both %1 markers, nItem fills %2, and the last call
    // fills %3 to %6 in one pass, so text containing %n is not substituted again. vProd is reused
    // for vUnCom, vUnTrib and the PIS and COFINS bases, while the PIS and COFINS amounts stay
    // fixed.
    return QStringLiteral("<det nItem=%1%2%1><prod><cProd>%3</cProd><cEAN>SEM GTIN</cEAN><xProd>PRODUTO %3</xProd>"
                          "<NCM>61091000</NCM><CFOP>5102</CFOP><uCom>UN</uCom><qCom>1.0000</qCom>"
                          "<vUnCom>%4</vUnCom><vProd>%4</vProd><cEANTrib>SEM GTIN</cEANTrib><uTrib>UN</uTrib>"
                          "<qTrib>1.0000</qTrib><vUnTrib>%4</vUnTrib><indTot>1</indTot></prod>"
                          "<imposto><vTotTrib>0.50</vTotTrib><ICMS>%5</ICMS>%6"
                          "<PIS><PISAliq><CST>01</CST><vBC>%4</vBC><pPIS>1.65</pPIS><vPIS>0.17</vPIS></PISAliq></PIS>"
                          "<COFINS><COFINSAliq><CST>01</CST><vBC>%4</vBC><pCOFINS>7.60</pCOFINS><vCOFINS>0.76</vCOFINS>"
                          "</COFINSAliq></COFINS></imposto></det>\n")
        .arg(aspas)
        .arg(nItem)
        .arg(cProd, vProd, grupoIcms, extraImposto);
}

// The defaults form a readable 4.00 document. Tests that replace text depend on these exact
// fragments, which Falhas checks with contains before replacing.
struct Partes {
    QString versao = QStringLiteral("4.00");
    QString id = QStringLiteral("NFe35190512345678000195550010000001231000001234");
    QString ide = QStringLiteral(
        "<ide><cUF>35</cUF><cNF>00000123</cNF><natOp>VENDA DE MERCADORIA</natOp><mod>55</mod><serie>1</serie>"
        "<nNF>123</nNF><dhEmi>2019-05-02T10:20:30-03:00</dhEmi><dhSaiEnt>2019-05-03T08:00:00-03:00</dhSaiEnt>"
        "<tpNF>1</tpNF><idDest>1</idDest><cMunFG>3550308</cMunFG><tpImp>1</tpImp><tpEmis>1</tpEmis><cDV>4</cDV>"
        "<tpAmb>2</tpAmb><finNFe>1</finNFe><indFinal>1</indFinal><indPres>1</indPres><procEmi>0</procEmi>"
        "<verProc>1.0</verProc></ide>\n");
    QString emitente = QStringLiteral(
        "<emit><CNPJ>12345678000195</CNPJ><xNome>EMITENTE LTDA</xNome><xFant>EMITENTE</xFant><enderEmit>"
        "<xLgr>RUA A</xLgr><nro>10</nro><xBairro>CENTRO</xBairro><cMun>3550308</cMun><xMun>SAO PAULO</xMun>"
        "<UF>SP</UF><CEP>01001000</CEP><cPais>1058</cPais><xPais>BRASIL</xPais><fone>1133334444</fone></enderEmit>"
        "<IE>111222333444</IE><CRT>1</CRT></emit>\n");
    QString dest = QStringLiteral(
        "<dest><CPF>12345678909</CPF><xNome>FULANO DE TAL</xNome><enderDest><xLgr>RUA B</xLgr><nro>20</nro>"
        "<xBairro>JARDIM</xBairro><cMun>3304557</cMun><xMun>RIO DE JANEIRO</xMun><UF>RJ</UF><CEP>20000000</CEP>"
        "</enderDest><indIEDest>9</indIEDest><email>fulano@example.com</email></dest>\n");
    // Two items of 10.00 and 20.00, whose sum matches vProd 30.00 in total.
    QString itens = Item(1, QStringLiteral("A1"), QStringLiteral("10.00")) + Item(2, QStringLiteral("B2"), QStringLiteral("20.00"));
    // The total group must stay present for items to be read, as
    // ItensNumeradosPelaPosicaoComAspasDoDocumento shows.
    QString total = QStringLiteral(
        "<total><ICMSTot><vBC>30.00</vBC><vICMS>5.40</vICMS><vProd>30.00</vProd><vFrete>0.00</vFrete>"
        "<vDesc>1.50</vDesc><vNF>28.50</vNF><vTotTrib>1.00</vTotTrib></ICMSTot></total>\n");
    QString transp = QStringLiteral("<transp><modFrete>9</modFrete></transp>\n");
    // The two duplicates of 14.25 add up to vLiq 28.50.
    QString cobr = QStringLiteral(
        "<cobr><fat><nFat>123</nFat><vOrig>30.00</vOrig><vDesc>1.50</vDesc><vLiq>28.50</vLiq></fat>"
        "<dup><nDup>001</nDup><dVenc>2019-06-01</dVenc><vDup>14.25</vDup></dup>"
        "<dup><nDup>002</nDup><dVenc>2019-07-01</dVenc><vDup>14.25</vDup></dup></cobr>\n");
    QString pag = QStringLiteral("<pag><detPag><tPag>01</tPag><vPag>28.50</vPag></detPag></pag>\n");
    QString infAdic = QStringLiteral(
        "<infAdic><infCpl>PEDIDO 42</infCpl><obsCont xCampo=\"Vendedor\"><xTexto>JOAO</xTexto></obsCont></infAdic>\n");
    QString depois; // supplementary groups after infNFe (infNFeSupl, Signature)
};

// A bare NFe element.
inline QString NFe(const Partes &p = {})
{
    // p.depois goes after the closing infNFe tag but inside NFe.
    return QStringLiteral("<NFe xmlns=\"http://www.portalfiscal.inf.br/nfe\"><infNFe Id=\"%1\" versao=\"%2\">\n")
               .arg(p.id, p.versao)
        + p.ide + p.emitente + p.dest + p.itens + p.total + p.transp + p.cobr + p.pag + p.infAdic
        + QStringLiteral("</infNFe>") + p.depois + QStringLiteral("</NFe>");
}

// The protocol of an authorised NF-e.
inline QString Protocolo(const QString &chave = QStringLiteral("35190512345678000195550010000001231000001234"),
                         const QString &nProt = QStringLiteral("135190000000001"))
{
    // The default key is the default Partes id without its NFe prefix, so NfeProc() pairs the
    // document with a matching protocol.
    return QStringLiteral("<protNFe versao=\"4.00\"><infProt><tpAmb>2</tpAmb><verAplic>SP_NFE_PL009_V4</verAplic>"
                          "<chNFe>%1</chNFe><dhRecbto>2019-05-02T10:25:00-03:00</dhRecbto><nProt>%2</nProt>"
                          "<digVal>abc=</digVal><cStat>100</cStat><xMotivo>Autorizado o uso da NF-e</xMotivo>"
                          "</infProt></protNFe>")
        .arg(chave, nProt);
}

// An nfeProc wrapping the document with its protocol.
inline QString NfeProc(const Partes &p = {}, const QString &protocolo = Protocolo())
{
    // The wrapper and the protocol carry versao 4.00 whatever p.versao is.
    return QStringLiteral("<nfeProc xmlns=\"http://www.portalfiscal.inf.br/nfe\" versao=\"4.00\">") + NFe(p) + protocolo
        + QStringLiteral("</nfeProc>");
}

// An authorised document like NfeProc() numbered `numero`, with an access key of its own.
inline QString NfeProcNumerada(int numero)
{
    Partes p;
    // The nNF fragment must match the default ide exactly, or the number stays 123.
    p.ide.replace(QStringLiteral("<nNF>123</nNF>"), QStringLiteral("<nNF>%1</nNF>").arg(numero));
    // The key is 28 fixed characters, numero padded to six digits, 9 fixed characters and numero's
    // last digit. That makes 44 characters while numero is below 1000000; the width is a minimum,
    // so larger numbers lengthen the key.
    const QString chave = QStringLiteral("3519051234567800019555001000") + QStringLiteral("%1").arg(numero, 6, 10, QLatin1Char('0'))
        + QStringLiteral("100000123") + QString::number(numero % 10);
    p.id = QStringLiteral("NFe") + chave;
    return NfeProc(p, Protocolo(chave));
}


// The document with the consumption-tax reform's groups in every item (IS 0.10, IBS 0.01, CBS 0.09 on
// a base of 10.00) and their totals, `vNFTot` as given.
inline QByteArray ComGruposReforma(QByteArray xml, const QByteArray &vNFTot)
{
    // This literal replaces each closing imposto tag and restores that tag at its end, so every
    // item gets the groups.
    const QByteArray item =
        "<IS><CSTIS>000</CSTIS><cClassTribIS>000001</cClassTribIS><vBCIS>10.00</vBCIS><pIS>1.0000</pIS><vIS>0.10</vIS></IS>"
        "<IBSCBS><CST>000</CST><cClassTrib>000001</cClassTrib><gIBSCBS><vBC>10.00</vBC>"
        "<gIBSUF><pIBSUF>0.1000</pIBSUF><vIBSUF>0.01</vIBSUF></gIBSUF><gIBSMun><pIBSMun>0.0000</pIBSMun><vIBSMun>0.00</vIBSMun></gIBSMun>"
        "<vIBS>0.01</vIBS><gCBS><pCBS>0.9000</pCBS><vCBS>0.09</vCBS></gCBS></gIBSCBS></IBSCBS></imposto>";
    xml.replace("</imposto>", item);
    // Counts every IBSCBS group in the text, including the ones just added, to scale the totals.
    const qsizetype itens = xml.count("<IBSCBS>");
    // Formats with two decimals, so 0.10 * 3 prints as 0.30.
    const auto v = [](double x) { return QByteArray::number(x, 'f', 2); };
    // For two items the totals are vIS 0.20, vBCIBSCBS 20.00, vIBSUF and vIBS 0.02 and vCBS 0.18.
    // vNFTot is inserted verbatim, and a document without a closing total tag gets no totals.
    xml.replace("</total>", "<ISTot><vIS>" + v(0.10 * itens) + "</vIS></ISTot><IBSCBSTot><vBCIBSCBS>" + v(10.0 * itens)
                                + "</vBCIBSCBS><gIBS><gIBSUF><vIBSUF>" + v(0.01 * itens) + "</vIBSUF></gIBSUF><vIBS>"
                                + v(0.01 * itens) + "</vIBS></gIBS><gCBS><vCBS>" + v(0.09 * itens)
                                + "</vCBS></gCBS></IBSCBSTot><vNFTot>" + vNFTot + "</vNFTot></total>");
    return xml;
}

} // namespace NFeXmlTeste
