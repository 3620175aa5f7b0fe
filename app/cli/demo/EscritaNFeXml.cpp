/*
 * Builds the NF-e XML as one string with no whitespace between tags, using a small writer class
 * that appends opening tags, escaped fields and closing tags in exactly the order they are called.
 * Escreve first writes the infNFe block through the helper functions: ide, emitter, recipient,
 * items, totals, transport, billing, payments and additional information. It then wraps that block
 * in NFe together with a signature block derived from the same infNFe text, and for ComProtocolo
 * also wraps it in nfeProc with a protNFe block. The version string switches a few fields between
 * the 3.10 and 4.00 layouts.
 */
#include "app/cli/demo/EscritaNFeXml.h"

#include <QCryptographicHash>

namespace EscritaNFeXml {

namespace {

const char *const kNamespace = "http://www.portalfiscal.inf.br/nfe";

// An append-only text buffer that checks no nesting. Each abre must be closed by a fecha in
// reverse order. Attribute text must arrive already escaped, which atributo provides.
class Xml {
public:
    void reserva(qsizetype n) { m_t.reserve(n); }
    // atributos is appended raw after the tag name, so it must begin with a space and already be
    // escaped. Fragments from atributo can be concatenated to pass several attributes.
    void abre(const char *tag, const QString &atributos = {})
    {
        m_t += u'<';
        m_t += QLatin1String(tag);
        m_t += atributos;
        m_t += u'>';
    }
    void fecha(const char *tag)
    {
        m_t += QLatin1String("</");
        m_t += QLatin1String(tag);
        m_t += u'>';
    }
    // Writes an element with text content. An empty valor still yields an open and close pair, so
    // cEAN with no code becomes an empty cEAN element.
    void campo(const char *tag, const QString &valor)
    {
        abre(tag);
        anexaEscapado(m_t, valor);
        fecha(tag);
    }
    // Optional elements are left out when empty.
    void opcional(const char *tag, const QString &valor)
    {
        if (!valor.isEmpty())
            campo(tag, valor);
    }
    // Appends text exactly as given, with no escaping. It is used for fixed markup and for
    // inserting a block that is already built.
    void bruto(const QString &texto) { m_t += texto; }
    const QString &texto() const { return m_t; }

    // Returns a fragment of the form space, nome, equals sign and quoted valor, with valor
    // escaped. The result is ready to be the atributos of abre.
    static QString atributo(const char *nome, const QString &valor)
    {
        QString r = QLatin1Char(' ') + QLatin1String(nome) + QLatin1String("=\"");
        anexaEscapado(r, valor);
        return r + QLatin1Char('"');
    }

private:
    // The text with the characters XML reserves written as references.
    static void anexaEscapado(QString &destino, const QString &s)
    {
        // Copies unchanged runs in one piece. inicio marks where the pending run starts; the run
        // is flushed before each reference and once more at the end. For s = "a&b" the function
        // appends "a", then "&amp;", then "b".
        qsizetype inicio = 0;
        for (qsizetype i = 0; i < s.size(); ++i) {
            const char16_t c = s[i].unicode();
            const char *ref = c == u'&' ? "&amp;" : c == u'<' ? "&lt;" : c == u'>' ? "&gt;" : c == u'"' ? "&quot;" : nullptr;
            if (!ref)
                continue;
            destino += QStringView(s).mid(inicio, i - inicio);
            destino += QLatin1String(ref);
            inicio = i + 1;
        }
        destino += QStringView(s).mid(inicio);
    }

    QString m_t;
};

// Writes the date in ISO form, then 'T', then HH:mm:ss, then a fixed -03:00 offset whatever the
// time zone of the machine. For a time of 14:05:09 the tail is T14:05:09-03:00.
QString dataHora(const QDate &d, const QTime &h)
{
    return d.toString(Qt::ISODate) + QLatin1Char('T') + h.toString(QStringLiteral("HH:mm:ss")) + QLatin1String("-03:00");
}

// Base64 of bytes that depend only on the text: the same company gets the same certificate.
QString base64Deterministico(const QByteArray &semente, int bytes)
{
    // Chains SHA-256: the first block hashes the seed, and each later block hashes the previous
    // one, giving 32 bytes per round until enough bytes exist. The result is then cut to the
    // requested count. For 256 bytes that is 8 rounds; for 600 it is 19 rounds (608 bytes) trimmed
    // to 600.
    QByteArray dados;
    QByteArray bloco = semente;
    while (dados.size() < bytes) {
        bloco = QCryptographicHash::hash(bloco, QCryptographicHash::Sha256);
        dados += bloco;
    }
    return QString::fromLatin1(dados.left(bytes).toBase64());
}

// Writes an address under the given group tag (enderEmit or enderDest). The country code and name
// are constants, and xCpl and fone are left out when empty.
void endereco(Xml &x, const char *grupo, const EnderecoDemo &e)
{
    x.abre(grupo);
    x.campo("xLgr", e.xLgr);
    x.campo("nro", e.nro);
    x.opcional("xCpl", e.xCpl);
    x.campo("xBairro", e.xBairro);
    x.campo("cMun", QString::number(e.cMun));
    x.campo("xMun", e.xMun);
    x.campo("UF", e.UF);
    x.campo("CEP", e.CEP);
    x.campo("cPais", QStringLiteral("1058"));
    x.campo("xPais", QStringLiteral("BRASIL"));
    x.opcional("fone", e.fone);
    x.fecha(grupo);
}

// CNPJ wins when it is present. Otherwise CPF is written, even if it is empty as well.
void documento(Xml &x, const ParticipanteDemo &p)
{
    if (!p.CNPJ.isEmpty())
        x.campo("CNPJ", p.CNPJ);
    else
        x.campo("CPF", p.CPF);
}

// The caller computes the key once, and its last character is written as cDV, so the key and ide
// always agree.
void ide(Xml &x, const NotaDemo &n, const QString &chave, bool v4)
{
    x.abre("ide");
    x.campo("cUF", QString::number(n.cUF()));
    // cNF is padded to 8 digits, the same width chave() uses inside the key.
    x.campo("cNF", QString::number(n.cNF).rightJustified(8, u'0'));
    x.campo("natOp", n.natOp);
    // Only the older layout carries indPag here: "1" when the invoice has installments, "0"
    // otherwise. In 4.00 indPag moves into each detPag in pagamentos.
    if (!v4)
        x.campo("indPag", n.dup.isEmpty() ? QStringLiteral("0") : QStringLiteral("1"));
    x.campo("mod", QStringLiteral("55"));
    x.campo("serie", QString::number(n.serie));
    x.campo("nNF", QString::number(n.nNF));
    x.campo("dhEmi", dataHora(n.dEmi, n.hEmi));
    // The exit date and time are written only when the exit date is valid.
    if (n.dSaiEnt.isValid())
        x.campo("dhSaiEnt", dataHora(n.dSaiEnt, n.hSaiEnt));
    x.campo("tpNF", QString::number(n.tpNF));
    x.campo("idDest", QString::number(n.idDest()));
    x.campo("cMunFG", QString::number(n.emitente.ender.cMun));
    x.campo("tpImp", QStringLiteral("1"));
    x.campo("tpEmis", QStringLiteral("1"));
    x.campo("cDV", chave.right(1));
    x.campo("tpAmb", QStringLiteral("1"));
    x.campo("finNFe", QString::number(n.finNFe));
    x.campo("indFinal", QString::number(n.indFinal));
    x.campo("indPres", QString::number(n.indPres));
    x.campo("procEmi", QStringLiteral("0"));
    x.campo("verProc", n.verProc);
    // Writes one NFref group per referenced key, in list order.
    for (const QString &ref : n.refNFe) {
        x.abre("NFref");
        x.campo("refNFe", ref);
        x.fecha("NFref");
    }
    x.fecha("ide");
}

void icms(Xml &x, const ItemDemo &it)
{
    // grupoIcms chooses the element name and the ordered fields for the item's ICMS treatment;
    // this function only wraps them in ICMS.
    const GrupoIcms g = grupoIcms(it);
    x.abre("ICMS");
    x.abre(g.xml);
    for (const auto &c : g.campos)
        x.campo(c.first, c.second);
    x.fecha(g.xml);
    x.fecha("ICMS");
}

void item(Xml &x, const ItemDemo &it, int nItem, const NotaDemo &n, bool v4)
{
    // nItem is the 1-based position the caller passes, written as an attribute of det.
    x.abre("det", Xml::atributo("nItem", QString::number(nItem)));
    x.abre("prod");
    x.campo("cProd", it.cProd);
    // Before 4.00 a product without GTIN left the tag empty.
    const QString ean = it.cEAN.isEmpty() ? (v4 ? QStringLiteral("SEM GTIN") : QString()) : it.cEAN;
    // The same value is repeated in cEANTrib. The taxable unit, quantity and unit price also
    // repeat the commercial ones.
    x.campo("cEAN", ean);
    x.campo("xProd", it.xProd);
    x.campo("NCM", it.NCM);
    x.opcional("CEST", it.CEST);
    x.campo("CFOP", it.CFOP);
    x.campo("uCom", it.uCom);
    // Quantities and unit prices are stored with four decimals and written with four, while vProd
    // is stored in cents.
    x.campo("qCom", Decimal4(it.qCom, 4));
    x.campo("vUnCom", Decimal4(it.vUnCom, 4));
    x.campo("vProd", Centavos(it.vProd));
    x.campo("cEANTrib", ean);
    x.campo("uTrib", it.uCom);
    x.campo("qTrib", Decimal4(it.qCom, 4));
    x.campo("vUnTrib", Decimal4(it.vUnCom, 4));
    // Freight and discount appear only when they are nonzero, so an item without either omits both
    // tags.
    if (it.vFrete)
        x.campo("vFrete", Centavos(it.vFrete));
    if (it.vDesc)
        x.campo("vDesc", Centavos(it.vDesc));
    x.campo("indTot", QStringLiteral("1"));
    x.fecha("prod");

    x.abre("imposto");
    x.campo("vTotTrib", Centavos(it.vTotTrib));
    icms(x, it);
    // A positive IPI rate writes IPITrib, whose CST is 00 when tpNF is 0 and 50 otherwise. A zero
    // or negative rate writes IPINT with CST 53 and no values.
    if (it.temIPI) {
        x.abre("IPI");
        x.campo("cEnq", QStringLiteral("999"));
        if (it.pIPI > 0) {
            x.abre("IPITrib");
            x.campo("CST", n.tpNF == 0 ? QStringLiteral("00") : QStringLiteral("50"));
            x.campo("vBC", Centavos(it.vBCIPI));
            x.campo("pIPI", Decimal4(it.pIPI, 2));
            x.campo("vIPI", Centavos(it.vIPI));
            x.fecha("IPITrib");
        } else {
            x.abre("IPINT");
            x.campo("CST", QStringLiteral("53"));
            x.fecha("IPINT");
        }
        x.fecha("IPI");
    }
    // Writes PIS or COFINS with one shape: either the Aliq group with the item's base, rate and
    // value, or the Outr group with fixed zero amounts. Both taxes share the base vBCPIS.
    const auto pisCofins = [&](const char *grupo, const char *aliq, const char *outr, const char *pTag, const char *vTag,
                               int64_t taxa, int64_t valor) {
        x.abre(grupo);
        if (it.pisCofinsNormal) {
            x.abre(aliq);
            x.campo("CST", QStringLiteral("01"));
            x.campo("vBC", Centavos(it.vBCPIS));
            x.campo(pTag, Decimal4(taxa, 4));
            x.campo(vTag, Centavos(valor));
            x.fecha(aliq);
        } else {
            x.abre(outr);
            x.campo("CST", QStringLiteral("49"));
            x.campo("vBC", QStringLiteral("0.00"));
            x.campo(pTag, QStringLiteral("0.0000"));
            x.campo(vTag, QStringLiteral("0.00"));
            x.fecha(outr);
        }
        x.fecha(grupo);
    };
    pisCofins("PIS", "PISAliq", "PISOutr", "pPIS", "vPIS", it.pPIS, it.vPIS);
    pisCofins("COFINS", "COFINSAliq", "COFINSOutr", "pCOFINS", "vCOFINS", it.pCOFINS, it.vCOFINS);
    x.fecha("imposto");
    x.opcional("infAdProd", it.infAdProd);
    x.fecha("det");
}

// Totals the demonstration never fills are written as 0.00. vFCP, vFCPST, vFCPSTRet and vIPIDevol
// appear only in 4.00, and each is placed at its position in the layout order.
void totais(Xml &x, const TotaisDemo &t, bool v4)
{
    const QString zero = QStringLiteral("0.00");
    x.abre("total");
    x.abre("ICMSTot");
    x.campo("vBC", Centavos(t.vBC));
    x.campo("vICMS", Centavos(t.vICMS));
    x.campo("vICMSDeson", zero);
    if (v4)
        x.campo("vFCP", zero);
    x.campo("vBCST", Centavos(t.vBCST));
    x.campo("vST", Centavos(t.vST));
    if (v4) {
        x.campo("vFCPST", zero);
        x.campo("vFCPSTRet", zero);
    }
    x.campo("vProd", Centavos(t.vProd));
    x.campo("vFrete", Centavos(t.vFrete));
    x.campo("vSeg", Centavos(t.vSeg));
    x.campo("vDesc", Centavos(t.vDesc));
    x.campo("vII", zero);
    x.campo("vIPI", Centavos(t.vIPI));
    if (v4)
        x.campo("vIPIDevol", zero);
    x.campo("vPIS", Centavos(t.vPIS));
    x.campo("vCOFINS", Centavos(t.vCOFINS));
    x.campo("vOutro", Centavos(t.vOutro));
    x.campo("vNF", Centavos(t.vNF));
    x.campo("vTotTrib", Centavos(t.vTotTrib));
    x.fecha("ICMSTot");
    x.fecha("total");
}

// The transporter block is written only when the transporter has a name. Its CNPJ is written as
// is, even when empty.
void transporte(Xml &x, const NotaDemo &n)
{
    x.abre("transp");
    x.campo("modFrete", QString::number(n.modFrete));
    const TransportadoraDemo &t = n.transporta;
    if (!t.xNome.isEmpty()) {
        x.abre("transporta");
        x.campo("CNPJ", t.CNPJ);
        x.campo("xNome", t.xNome);
        x.opcional("IE", t.IE);
        x.opcional("xEnder", t.xEnder);
        x.opcional("xMun", t.xMun);
        x.opcional("UF", t.UF);
        x.fecha("transporta");
        // A vehicle is named only inside the state.
        if (!t.placa.isEmpty() && n.idDest() == 1) {
            x.abre("veicTransp");
            x.campo("placa", t.placa);
            x.campo("UF", t.UFPlaca);
            x.opcional("RNTC", t.RNTC);
            x.fecha("veicTransp");
        }
    }
    // Writes one vol per volume. Weights are stored with four decimals and rounded to three, so a
    // stored 12345 prints 1.235.
    for (const VolumeDemo &v : n.vol) {
        x.abre("vol");
        x.campo("qVol", QString::number(v.qVol));
        x.opcional("esp", v.esp);
        x.opcional("marca", v.marca);
        x.campo("pesoL", Decimal4(v.pesoL, 3));
        x.campo("pesoB", Decimal4(v.pesoB, 3));
        x.fecha("vol");
    }
    x.fecha("transp");
}

void cobranca(Xml &x, const NotaDemo &n)
{
    // Billing exists only when there are installments. The invoice number padded to six digits
    // names the bill, and vOrig and vLiq both equal the invoice total.
    if (n.dup.isEmpty())
        return;
    x.abre("cobr");
    x.abre("fat");
    x.campo("nFat", QString::number(n.nNF).rightJustified(6, u'0'));
    x.campo("vOrig", Centavos(n.tot.vNF));
    x.campo("vDesc", QStringLiteral("0.00"));
    x.campo("vLiq", Centavos(n.tot.vNF));
    x.fecha("fat");
    for (const DuplicataDemo &d : n.dup) {
        x.abre("dup");
        x.campo("nDup", d.nDup);
        x.campo("dVenc", d.dVenc.toString(Qt::ISODate));
        x.campo("vDup", Centavos(d.vDup));
        x.fecha("dup");
    }
    x.fecha("cobr");
}

void pagamentos(Xml &x, const NotaDemo &n, bool v4)
{
    if (n.pag.isEmpty())
        return;
    // Before 4.00 each payment is its own pag element. In 4.00 a single pag holds one detPag per
    // payment, and payment codes 03 and 04 add a card group.
    if (!v4) {
        for (const PagamentoDemo &p : n.pag) {
            x.abre("pag");
            x.campo("tPag", p.tPag);
            x.campo("vPag", Centavos(p.vPag));
            x.fecha("pag");
        }
        return;
    }
    x.abre("pag");
    for (const PagamentoDemo &p : n.pag) {
        x.abre("detPag");
        x.campo("indPag", QString::number(p.indPag));
        x.campo("tPag", p.tPag);
        x.campo("vPag", Centavos(p.vPag));
        if (p.tPag == u"03" || p.tPag == u"04") {
            x.abre("card");
            x.campo("tpIntegra", QStringLiteral("2"));
            x.fecha("card");
        }
        x.fecha("detPag");
    }
    x.fecha("pag");
}

void informacoes(Xml &x, const NotaDemo &n)
{
    // The whole infAdic block is skipped when there is neither complementary text nor any
    // observation.
    if (n.infCpl.isEmpty() && n.obsCont.isEmpty())
        return;
    x.abre("infAdic");
    x.opcional("infCpl", n.infCpl);
    for (const auto &o : n.obsCont) {
        // Each observation puts its field name in the xCampo attribute and its text in xTexto.
        x.abre("obsCont", Xml::atributo("xCampo", o.first));
        x.campo("xTexto", o.second);
        x.fecha("obsCont");
    }
    x.fecha("infAdic");
}

// Builds a Signature element. DigestValue is the Base64 SHA-1 of the infNFe text exactly as
// written. SignatureValue and X509Certificate are deterministic Base64 bytes seeded by the key and
// by the CNPJ plus a fixed suffix, so repeated runs produce identical files.
QString assinatura(const QString &infNFe, const QString &chave, const QString &cnpj)
{
    const QString digest = QString::fromLatin1(QCryptographicHash::hash(infNFe.toUtf8(), QCryptographicHash::Sha1).toBase64());
    Xml x;
    x.abre("Signature", Xml::atributo("xmlns", QStringLiteral("http://www.w3.org/2000/09/xmldsig#")));
    x.abre("SignedInfo");
    x.bruto(QStringLiteral("<CanonicalizationMethod Algorithm=\"http://www.w3.org/TR/2001/REC-xml-c14n-20010315\"/>"
                           "<SignatureMethod Algorithm=\"http://www.w3.org/2000/09/xmldsig#rsa-sha1\"/>"));
    x.abre("Reference", Xml::atributo("URI", QStringLiteral("#NFe") + chave));
    x.bruto(QStringLiteral("<Transforms><Transform Algorithm=\"http://www.w3.org/2000/09/xmldsig#enveloped-signature\"/>"
                           "<Transform Algorithm=\"http://www.w3.org/TR/2001/REC-xml-c14n-20010315\"/></Transforms>"
                           "<DigestMethod Algorithm=\"http://www.w3.org/2000/09/xmldsig#sha1\"/>"));
    x.campo("DigestValue", digest);
    x.fecha("Reference");
    x.fecha("SignedInfo");
    x.campo("SignatureValue", base64Deterministico(chave.toLatin1(), 256));
    x.abre("KeyInfo");
    x.abre("X509Data");
    x.campo("X509Certificate", base64Deterministico(cnpj.toLatin1() + "certificado", 600));
    x.fecha("X509Data");
    x.fecha("KeyInfo");
    x.fecha("Signature");
    return x.texto();
}

} // namespace

// v4 holds only for the exact string "4.00"; any other version takes the older-layout branches.
QByteArray Escreve(const NotaDemo &n, Forma forma)
{
    const bool v4 = n.versao == u"4.00";
    const QString chave = n.chave();

    Xml inf;
    // Reserves space to avoid reallocating while appending: 10 items reserve 4096 + 10 × 1536 =
    // 19456 characters.
    inf.reserva(4096 + n.itens.size() * 1536);
    // Id is "NFe" followed by the key, the same target the signature's Reference URI names after
    // '#'.
    inf.abre("infNFe", Xml::atributo("Id", QStringLiteral("NFe") + chave) + Xml::atributo("versao", n.versao));
    ide(inf, n, chave, v4);

    inf.abre("emit");
    documento(inf, n.emitente);
    inf.campo("xNome", n.emitente.xNome);
    inf.opcional("xFant", n.emitente.xFant);
    endereco(inf, "enderEmit", n.emitente.ender);
    inf.campo("IE", n.emitente.IE);
    inf.campo("CRT", QString::number(n.emitente.CRT));
    inf.fecha("emit");

    inf.abre("dest");
    documento(inf, n.destinatario);
    inf.campo("xNome", n.destinatario.xNome);
    endereco(inf, "enderDest", n.destinatario.ender);
    inf.campo("indIEDest", QString::number(n.destinatario.indIEDest));
    // The recipient's IE is written only when indIEDest is 1.
    if (n.destinatario.indIEDest == 1)
        inf.campo("IE", n.destinatario.IE);
    inf.opcional("email", n.destinatario.email);
    inf.fecha("dest");

    for (int i = 0; i < n.itens.size(); ++i)
        item(inf, n.itens[i], i + 1, n, v4);
    totais(inf, n.tot, v4);
    transporte(inf, n);
    cobranca(inf, n);
    pagamentos(inf, n, v4);
    informacoes(inf, n);
    inf.fecha("infNFe");

    // The namespace attribute goes on NFe and, with a protocol, on nfeProc as well; infNFe
    // inherits it.
    const QString ns = Xml::atributo("xmlns", QLatin1String(kNamespace));
    Xml doc;
    doc.reserva(inf.texto().size() + 4096);
    doc.bruto(QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?>"));
    if (forma == Forma::ComProtocolo)
        doc.abre("nfeProc", ns + Xml::atributo("versao", n.versao));
    doc.abre("NFe", ns);
    // infNFe is built separately so its exact text can be inserted here and hashed for both the
    // signature and digVal. Both hashes see identical bytes.
    doc.bruto(inf.texto());
    doc.bruto(assinatura(inf.texto(), chave, n.emitente.CNPJ));
    doc.fecha("NFe");
    if (forma == Forma::ComProtocolo) {
        // digVal is the same SHA-1 of infNFe as the signature's DigestValue.
        const QString digest = QString::fromLatin1(QCryptographicHash::hash(inf.texto().toUtf8(), QCryptographicHash::Sha1).toBase64());
        doc.abre("protNFe", Xml::atributo("versao", n.versao));
        doc.abre("infProt", Xml::atributo("Id", QStringLiteral("ID") + n.nProt));
        doc.campo("tpAmb", QStringLiteral("1"));
        doc.campo("verAplic", v4 ? QStringLiteral("SVRS202405281017") : QStringLiteral("SVRS201805141509"));
        doc.campo("chNFe", chave);
        doc.campo("dhRecbto", dataHora(n.dRecbto, n.hRecbto));
        doc.campo("nProt", n.nProt);
        doc.campo("digVal", digest);
        doc.campo("cStat", QStringLiteral("100"));
        doc.campo("xMotivo", QStringLiteral("Autorizado o uso da NF-e"));
        doc.fecha("infProt");
        doc.fecha("protNFe");
        doc.fecha("nfeProc");
    }
    // The whole document sits on one line, converted to UTF-8 and followed by a single newline.
    return doc.texto().toUtf8() + '\n';
}

} // namespace EscritaNFeXml
