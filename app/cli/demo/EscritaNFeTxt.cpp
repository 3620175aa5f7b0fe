/*
 * Writes a demonstration NotaDemo as an NF-e TXT file in layout 4.00. Txt holds the output lines;
 * each record names its fields, and Txt puts every field in the slot that the layout row for that
 * record type gives it, leaving unnamed slots empty. Escreve emits the records in layout order:
 * header and identification, issuer, recipient, then per item the product and tax groups, then
 * totals, transport, billing, payment and additional information. An unknown record or field, or a
 * version other than 4.00, throws ELumexo.
 */
#include "app/cli/demo/EscritaNFeTxt.h"

#include <QStringList>
#include <initializer_list>

#include "core/Erro.h"
#include "nfe/LayoutsTXT.h"

namespace EscritaNFeTxt {

namespace {

using Campo = QPair<const char *, QString>;

// Gathers the file's lines; the raw linha is for the two opening lines that are written without a
// layout lookup.
class Txt {
public:
    // Every record is checked against the 4.00 layout, whatever the version of the note.
    Txt() : m_layout(TLayoutTXT::DaVersao(u"4.00")) {}

    void linha(const QString &texto) { m_linhas << texto; }
    // One record: each field goes to its position in the layout's row for the record type.
    void registro(const char *tipo, std::initializer_list<Campo> campos) { registro(tipo, QList<Campo>(campos)); }
    // Fields left out stay empty, so every line has as many "|" separators as the layout row has
    // fields. Unknown records or field names throw, so a misspelt name stops the write instead of
    // being dropped without notice.
    void registro(const char *tipo, const QList<Campo> &campos)
    {
        const QStringList *nomes = m_layout->Campos(QString::fromLatin1(tipo));
        if (!nomes)
            throw ELumexo(QStringLiteral("O leiaute TXT 4.00 não tem o registro %1.").arg(QLatin1String(tipo)));
        // Slot 0 holds the record type; a field's position p therefore counts from 1, and
        // PosicaoEm answering 0 or less means the field is missing.
        QStringList partes(nomes->size() + 1);
        partes[0] = QLatin1String(tipo);
        for (const Campo &c : campos) {
            const int p = TLayoutTXT::PosicaoEm(*nomes, QLatin1String(c.first));
            if (p <= 0)
                throw ELumexo(QStringLiteral("O registro %1 do leiaute TXT 4.00 não tem o campo %2.")
                                  .arg(QLatin1String(tipo), QLatin1String(c.first)));
            partes[p] = c.second;
        }
        // Lines end with a trailing "|" after the last field.
        m_linhas << partes.join(QLatin1Char('|')) + QLatin1Char('|');
    }
    // Lines are joined with CRLF, including one after the last line, and encoded as UTF-8.
    QByteArray bytes() const { return (m_linhas.join(QLatin1String("\r\n")) + QLatin1String("\r\n")).toUtf8(); }

private:
    const TLayoutTXT *m_layout;
    QStringList m_linhas;
};

QString dataHora(const QDate &d, const QTime &h)
{
    // The offset is always -03:00, whatever the date.
    return d.toString(Qt::ISODate) + QLatin1Char('T') + h.toString(QStringLiteral("HH:mm:ss")) + QLatin1String("-03:00");
}

void endereco(Txt &t, const char *tipo, const EnderecoDemo &e)
{
    t.registro(tipo, {{"xLgr", e.xLgr}, {"nro", e.nro}, {"xCpl", e.xCpl}, {"xBairro", e.xBairro},
                      {"cMun", QString::number(e.cMun)}, {"xMun", e.xMun}, {"UF", e.UF}, {"CEP", e.CEP},
                      {"cPais", QStringLiteral("1058")}, {"xPais", QStringLiteral("BRASIL")}, {"fone", e.fone}});
}

// Writes the empty "N" group header first, then the ICMS group that grupoIcms picks for the item,
// under its own record type and fields.
void icms(Txt &t, const ItemDemo &it)
{
    t.registro("N", {});
    const GrupoIcms g = grupoIcms(it);
    t.registro(g.txt, g.campos);
}

} // namespace

QByteArray Escreve(const NotaDemo &n)
{
    // Checked before any line is built, so no partial output is produced for another version.
    if (n.versao != u"4.00")
        throw ELumexo(QStringLiteral("O arquivo TXT de exemplo é escrito só no leiaute 4.00."));
    // The key is computed once: it names the NFe Id and gives cDV as its last digit.
    const QString chave = n.chave();
    Txt t;
    t.linha(QStringLiteral("NOTAFISCAL|1|"));
    t.linha(QStringLiteral("A|4.00|NFe%1|").arg(chave));
    t.registro("B", {{"cUF", QString::number(n.cUF())}, {"cNF", QString::number(n.cNF).rightJustified(8, u'0')},
                     {"natOp", n.natOp}, {"mod", QStringLiteral("55")}, {"serie", QString::number(n.serie)},
                     {"nNF", QString::number(n.nNF)}, {"dhEmi", dataHora(n.dEmi, n.hEmi)},
                     {"dhSaiEnt", n.dSaiEnt.isValid() ? dataHora(n.dSaiEnt, n.hSaiEnt) : QString()},
                     {"tpNF", QString::number(n.tpNF)}, {"idDest", QString::number(n.idDest())},
                     {"cMunFG", QString::number(n.emitente.ender.cMun)}, {"tpImp", QStringLiteral("1")},
                     {"tpEmis", QStringLiteral("1")}, {"cDV", chave.right(1)}, {"tpAmb", QStringLiteral("1")},
                     {"finNFe", QString::number(n.finNFe)}, {"indFinal", QString::number(n.indFinal)},
                     {"indPres", QString::number(n.indPres)}, {"procEmi", QStringLiteral("0")}, {"verProc", n.verProc}});
    for (const QString &ref : n.refNFe)
        t.registro("BA02", {{"refNFe", ref}});
    t.registro("C", {{"xNome", n.emitente.xNome}, {"xFant", n.emitente.xFant}, {"IE", n.emitente.IE}, {"CRT", QString::number(n.emitente.CRT)}});
    t.registro("C02", {{"CNPJ", n.emitente.CNPJ}});
    endereco(t, "C05", n.emitente.ender);
    // The recipient's IE is written only for contributors (indIEDest 1); others leave it empty.
    t.registro("E", {{"xNome", n.destinatario.xNome}, {"indIEDest", QString::number(n.destinatario.indIEDest)},
                     {"IE", n.destinatario.indIEDest == 1 ? n.destinatario.IE : QString()}, {"email", n.destinatario.email}});
    // A recipient with a CNPJ gets E02; otherwise a CPF is written in E03.
    if (!n.destinatario.CNPJ.isEmpty())
        t.registro("E02", {{"CNPJ", n.destinatario.CNPJ}});
    else
        t.registro("E03", {{"CPF", n.destinatario.CPF}});
    endereco(t, "E05", n.destinatario.ender);

    for (int i = 0; i < n.itens.size(); ++i) {
        const ItemDemo &it = n.itens[i];
        // An item without a barcode writes "SEM GTIN", and the same value fills cEANTrib.
        const QString ean = it.cEAN.isEmpty() ? QStringLiteral("SEM GTIN") : it.cEAN;
        t.registro("H", {{"nItem", QString::number(i + 1)}, {"infAdProd", it.infAdProd}});
        // The taxable unit, quantity and price repeat the commercial ones, and freight and
        // discount stay empty when they are zero.
        t.registro("I", {{"cProd", it.cProd}, {"cEAN", ean}, {"xProd", it.xProd}, {"NCM", it.NCM}, {"CEST", it.CEST},
                         {"CFOP", it.CFOP}, {"uCom", it.uCom}, {"qCom", Decimal4(it.qCom, 4)},
                         {"vUnCom", Decimal4(it.vUnCom, 4)}, {"vProd", Centavos(it.vProd)}, {"cEANTrib", ean},
                         {"uTrib", it.uCom}, {"qTrib", Decimal4(it.qCom, 4)}, {"vUnTrib", Decimal4(it.vUnCom, 4)},
                         {"vFrete", it.vFrete ? Centavos(it.vFrete) : QString()},
                         {"vDesc", it.vDesc ? Centavos(it.vDesc) : QString()}, {"indTot", QStringLiteral("1")}});
        t.registro("M", {{"vTotTrib", Centavos(it.vTotTrib)}});
        icms(t, it);
        // Items without IPI skip the whole O group. With a rate, CST is "00" on an entry note
        // (tpNF 0) and "50" on an exit; a zero rate writes CST "53" without values.
        if (it.temIPI) {
            t.registro("O", {{"cEnq", QStringLiteral("999")}});
            if (it.pIPI > 0) {
                t.registro("O07", {{"CST", n.tpNF == 0 ? QStringLiteral("00") : QStringLiteral("50")}, {"vIPI", Centavos(it.vIPI)}});
                t.registro("O10", {{"vBC", Centavos(it.vBCIPI)}, {"pIPI", Decimal4(it.pIPI, 2)}, {"vIPI", Centavos(it.vIPI)}});
            } else {
                t.registro("O08", {{"CST", QStringLiteral("53")}});
            }
        }
        t.registro("Q", {});
        // Normal PIS uses CST "01" with base, rate and value; otherwise CST "49" with zeroed base,
        // rate and value spread over Q05 and Q07. COFINS below follows the same pattern.
        if (it.pisCofinsNormal)
            t.registro("Q02", {{"CST", QStringLiteral("01")}, {"vBC", Centavos(it.vBCPIS)}, {"pPIS", Decimal4(it.pPIS, 4)},
                               {"vPIS", Centavos(it.vPIS)}});
        else {
            t.registro("Q05", {{"CST", QStringLiteral("49")}, {"vPIS", QStringLiteral("0.00")}});
            t.registro("Q07", {{"vBC", QStringLiteral("0.00")}, {"pPIS", QStringLiteral("0.0000")}});
        }
        t.registro("S", {});
        if (it.pisCofinsNormal)
            t.registro("S02", {{"CST", QStringLiteral("01")}, {"vBC", Centavos(it.vBCPIS)}, {"pCOFINS", Decimal4(it.pCOFINS, 4)},
                               {"vCOFINS", Centavos(it.vCOFINS)}});
        else {
            t.registro("S05", {{"CST", QStringLiteral("49")}, {"vCOFINS", QStringLiteral("0.00")}});
            t.registro("S07", {{"vBC", QStringLiteral("0.00")}, {"pCOFINS", QStringLiteral("0.0000")}});
        }
    }

    const TotaisDemo &tot = n.tot;
    const QString zero = QStringLiteral("0.00");
    t.registro("W", {});
    // Totals the note does not track (desonerated ICMS, FCP, II, returned IPI) are written as
    // zero.
    t.registro("W02", {{"vBC", Centavos(tot.vBC)}, {"vICMS", Centavos(tot.vICMS)}, {"vICMSDeson", zero}, {"vFCP", zero},
                       {"vBCST", Centavos(tot.vBCST)}, {"vST", Centavos(tot.vST)}, {"vFCPST", zero}, {"vFCPSTRet", zero},
                       {"vProd", Centavos(tot.vProd)}, {"vFrete", Centavos(tot.vFrete)}, {"vSeg", Centavos(tot.vSeg)},
                       {"vDesc", Centavos(tot.vDesc)}, {"vII", zero}, {"vIPI", Centavos(tot.vIPI)}, {"vIPIDevol", zero},
                       {"vPIS", Centavos(tot.vPIS)}, {"vCOFINS", Centavos(tot.vCOFINS)}, {"vOutro", Centavos(tot.vOutro)},
                       {"vNF", Centavos(tot.vNF)}, {"vTotTrib", Centavos(tot.vTotTrib)}});

    t.registro("X", {{"modFrete", QString::number(n.modFrete)}});
    const TransportadoraDemo &tr = n.transporta;
    // Carrier records are written only when the carrier has a name, and the vehicle record only
    // when idDest() is 1.
    if (!tr.xNome.isEmpty()) {
        t.registro("X03", {{"xNome", tr.xNome}, {"IE", tr.IE}, {"xEnder", tr.xEnder}, {"xMun", tr.xMun}, {"UF", tr.UF}});
        t.registro("X04", {{"CNPJ", tr.CNPJ}});
        if (!tr.placa.isEmpty() && n.idDest() == 1)
            t.registro("X18", {{"placa", tr.placa}, {"UF", tr.UFPlaca}, {"RNTC", tr.RNTC}});
    }
    for (const VolumeDemo &v : n.vol)
        t.registro("X26", {{"qVol", QString::number(v.qVol)}, {"esp", v.esp}, {"marca", v.marca},
                           {"pesoL", Decimal4(v.pesoL, 3)}, {"pesoB", Decimal4(v.pesoB, 3)}});
    // The billing group appears only with duplicates. The invoice number is nNF padded to six
    // digits, and its original and net values both equal the note total, with no discount.
    if (!n.dup.isEmpty()) {
        t.registro("Y", {});
        t.registro("Y02", {{"nFat", QString::number(n.nNF).rightJustified(6, u'0')}, {"vOrig", Centavos(tot.vNF)},
                           {"vDesc", zero}, {"vLiq", Centavos(tot.vNF)}});
        for (const DuplicataDemo &d : n.dup)
            t.registro("Y07", {{"nDup", d.nDup}, {"dVenc", d.dVenc.toString(Qt::ISODate)}, {"vDup", Centavos(d.vDup)}});
    }
    // The card field is "2" for payment types "03" and "04" and empty for the others.
    for (const PagamentoDemo &p : n.pag)
        t.registro("YA", {{"indPag", QString::number(p.indPag)}, {"tPag", p.tPag}, {"vPag", Centavos(p.vPag)},
                          {"card", (p.tPag == u"03" || p.tPag == u"04") ? QStringLiteral("2") : QString()}});
    // The Z record is written when either infCpl or any observation is present, so it can carry an
    // empty infCpl ahead of the Z04 lines.
    if (!n.infCpl.isEmpty() || !n.obsCont.isEmpty()) {
        t.registro("Z", {{"infCpl", n.infCpl}});
        for (const auto &o : n.obsCont)
            t.registro("Z04", {{"xCampo", o.first}, {"xTexto", o.second}});
    }
    return t.bytes();
}

} // namespace EscritaNFeTxt
