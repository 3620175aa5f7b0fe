// Each layout the generator writes must come back through our own reader exactly as written: every
// value the import uses, with the texts that need escaping, fractions, discount, freight and taxes.
#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>

#include "app/cli/demo/EscritaNFeTxt.h"
#include "app/cli/demo/EscritaNFeXml.h"
#include "core/DataHora.h"
#include "nfe/CarregaArquivoNFe.h"
#include "nfe/NFeRTXT.h"

namespace {

// Turns a UTF-8 literal into a QString so the accented texts below keep their characters; the
// plain ASCII codes use QLatin1String instead.
QString u(const char *s) { return QString::fromUtf8(s); }

ItemDemo item(const char *cProd, const char *ean, int64_t qCom, int64_t vUnCom, TributacaoIcms icms)
{
    ItemDemo it;
    it.cProd = QLatin1String(cProd);
    it.cEAN = QLatin1String(ean);
    it.xProd = u("AÇÚCAR & CAFÉ <ESPECIAL> ") + it.cProd;
    it.NCM = QStringLiteral("73181500");
    it.CFOP = QStringLiteral("5102");
    it.uCom = QStringLiteral("KG");
    it.qCom = qCom;
    it.vUnCom = vUnCom;
    it.icms = icms;
    it.pTotTrib = 314500;
    it.infAdProd = QStringLiteral("LOTE 42");
    return it;
}

// A Simples Nacional retailer selling on terms to a business: credit of ICMS, a product without
// GTIN, a fractional quantity, discount and freight shared over the items.
NotaDemo notaSimples()
{
    NotaDemo n;
    n.natOp = u("VENDA DE MERCADORIA ADQUIRIDA");
    n.serie = 1;
    n.nNF = 123456;
    n.cNF = 87654321;
    n.dEmi = QDate(2025, 5, 30);
    n.hEmi = QTime(16, 45, 12);
    n.dSaiEnt = QDate(2025, 5, 31);
    n.hSaiEnt = QTime(7, 5, 0);
    n.emitente.CNPJ = QStringLiteral("41872305000167");
    n.emitente.xNome = u("ALVES & FILHOS COMÉRCIO LTDA");
    n.emitente.xFant = QStringLiteral("ALVES");
    n.emitente.IE = QStringLiteral("244512398110");
    n.emitente.CRT = 1;
    n.emitente.ender = {u("RUA BARÃO DE JAGUARA"), QStringLiteral("1250"), QStringLiteral("SALA 2"), QStringLiteral("CENTRO"),
                    3509502, QStringLiteral("CAMPINAS"), QStringLiteral("SP"), QStringLiteral("13015001"), QStringLiteral("1932514400")};
    n.destinatario.CNPJ = QStringLiteral("11222333000181");
    n.destinatario.xNome = u("D'ÁVILA \"O BARATÃO\" LTDA");
    n.destinatario.IE = QStringLiteral("110042490114");
    n.destinatario.indIEDest = 1;
    n.destinatario.email = QStringLiteral("compras@davila.com.br");
    n.destinatario.ender = {QStringLiteral("AV. BRASIL"), QStringLiteral("10"), QString(), u("JARDIM AMÉRICA"), 3550308,
                    u("SÃO PAULO"), QStringLiteral("SP"), QStringLiteral("01310200"), QStringLiteral("1133334444")};
    // 25000 and 129900 are 2.5 and 12.99 at that scale; pDesc 50000 is the 5 % discount that
    // TotaisFecham checks as 162 cents.
    ItemDemo a = item("000101", "7891234567895", 25000, 129900, TributacaoIcms::SN101); // 2.5 kg × 12.99
    a.pCredSN = 25600;
    a.pDesc = 50000;
    // The empty bar code exercises the "SEM GTIN" rule checked in the item loop of
    // LidaDeVoltaComoFoiEscrita.
    ItemDemo b = item("10045A", "", 30000, 45678, TributacaoIcms::SN102); // no GTIN: 3 × 4.5678
    ItemDemo c = item("000103", "17891234567892", 10000, 1000000, TributacaoIcms::SN500);
    n.itens = {a, b, c};
    n.modFrete = 0;
    n.vFrete = 1000;
    n.transporta = {QStringLiteral("12984567000150"), QStringLiteral("TRANSPORTES SERRA AZUL LTDA"), QStringLiteral("395126874117"),
                    QStringLiteral("ROD. ANHANGUERA KM 98"), QStringLiteral("CAMPINAS"), QStringLiteral("SP"),
                    QStringLiteral("FZK3B21"), QStringLiteral("SP"), QStringLiteral("45871236")};
    n.vol = {{3, QStringLiteral("CAIXA"), QStringLiteral("ALVES"), 125500, 131000}};
    n.prazos = {30, 60, 90};
    n.pag = {{QStringLiteral("15"), 0, 1}};
    n.infCpl = u("Pedido 88412 & entrega às 8h.");
    n.obsCont = {{QStringLiteral("Vendedor"), QStringLiteral("CARLOS MENDES")}};
    n.dRecbto = n.dEmi;
    n.hRecbto = QTime(16, 45, 40);
    n.nProt = QStringLiteral("135250001234567");
    n.refNFe = {QStringLiteral("35250441872305000167550010001234491876543219")};
    // Fecha is called last here, and again after every change in notaNormal and in the 3.10 case,
    // before the tests read tot, dup and the per-item values.
    n.Fecha();
    return n;
}

// An industry under the normal regime selling to a final consumer in cash: ICMS with and without
// tax substitution, IPI in the ICMS base, PIS and COFINS.
NotaDemo notaNormal()
{
    // Starts from the Simples note, so items, dates, freight and carrier stay the same and only
    // the regime, recipient, taxes and payments change.
    NotaDemo n = notaSimples();
    n.emitente.CRT = 3;
    n.destinatario = ParticipanteDemo();
    n.destinatario.CPF = QStringLiteral("11144477735");
    n.destinatario.xNome = QStringLiteral("MARIA DA SILVA");
    n.destinatario.indIEDest = 9;
    n.destinatario.ender = n.emitente.ender;
    n.indFinal = 1;
    n.refNFe.clear();
    for (ItemDemo &it : n.itens) {
        it.temIPI = true;
        it.pIPI = 50000;
        it.pisCofinsNormal = true;
        it.pPIS = 16500;
        it.pCOFINS = 76000;
        it.pICMS = 180000;
    }
    n.itens[0].icms = TributacaoIcms::CST00;
    n.itens[1].icms = TributacaoIcms::CST10;
    n.itens[1].pMVAST = 400000;
    n.itens[1].pICMSST = 180000;
    n.itens[1].pIPI = 0; // not taxed: IPINT
    n.itens[2].icms = TributacaoIcms::CST20;
    n.itens[2].pRedBC = 333300;
    // Without terms the note is expected to have no installments, which is why TotaisFecham checks
    // installments only when dup is non-empty.
    n.prazos.clear();
    n.pag = {{QStringLiteral("01"), 5000, 0}, {QStringLiteral("03"), 0, 0}};
    n.Fecha();
    return n;
}

// Four layouts: three XML variants, which differ in version and in whether the protocol wraps the
// note, and the TXT form.
enum class Forma { Xml400Protocolo, Xml400SemProtocolo, Xml310Protocolo, Txt400 };

// nome becomes the test name through the lambda passed to INSTANTIATE_TEST_SUITE_P, so it must
// hold only letters, digits and underscores.
struct Caso {
    const char *nome;
    Forma forma;
    bool simples;
};
// The case's name in test listings instead of its bytes.
void PrintTo(const Caso &c, std::ostream *os) { *os << c.nome; }

// Writes the bytes to a temporary file, even for TXT, loads it through the general loader and
// expects exactly one note. EXPECT rather than ASSERT is used because this helper returns a value,
// so a failure is reported and the run goes on.
TNFe le(const QByteArray &bytes, Forma forma)
{
    QTemporaryDir dir;
    const QString caminho = dir.path() + QStringLiteral("/nota.xml");
    QFile f(caminho);
    EXPECT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
    f.close();
    TNotasFiscais notas;
    EXPECT_TRUE(CarregaArquivoNFe(notas, caminho));
    EXPECT_EQ(notas.Count(), 1);
    // This second parse only confirms which layout table recognised the text; its TNFe is thrown
    // away and the loader's note is returned.
    if (forma == Forma::Txt400) {
        // The file is read by the version's own table, not by one of the other ways 4.00 is written.
        TNFe nfe;
        TNFeRTXT txt(nfe);
        txt.CarregarConteudo(bytes);
        EXPECT_TRUE(txt.LerTxt());
        EXPECT_EQ(txt.LayoutArquivoTXT()->Nome(), QStringLiteral("4.00"));
    }
    return notas[0].NFe;
}

// The Currency raw value has two more decimals than cents, so dividing by 100 (truncating) gives
// cents: 324800 becomes 3248.
int64_t centavos(const Currency &c) { return c.raw() / 100; }

// Compares dates as ISO text, which makes a failure message show the whole date and time.
QString dataHora(TDateTime t) { return DataHora::paraDataHora(t).toString(Qt::ISODate); }

} // namespace

// One instance runs per Caso listed in INSTANTIATE_TEST_SUITE_P.
class EscritaNFe : public ::testing::TestWithParam<Caso> {};

TEST_P(EscritaNFe, LidaDeVoltaComoFoiEscrita)
{
    const Caso c = GetParam();
    NotaDemo n = c.simples ? notaSimples() : notaNormal();
    // The version is changed before writing, and Fecha runs again so the note is rebuilt for that
    // version.
    if (c.forma == Forma::Xml310Protocolo) {
        n.versao = QStringLiteral("3.10");
        n.Fecha();
    }
    QByteArray bytes;
    // Both protocol forms use the same XML writer mode; only the version set above tells them
    // apart.
    switch (c.forma) {
    case Forma::Xml400Protocolo:
    case Forma::Xml310Protocolo: bytes = EscritaNFeXml::Escreve(n, EscritaNFeXml::Forma::ComProtocolo); break;
    case Forma::Xml400SemProtocolo: bytes = EscritaNFeXml::Escreve(n, EscritaNFeXml::Forma::SoNFe); break;
    case Forma::Txt400: bytes = EscritaNFeTxt::Escreve(n); break;
    }
    const bool txt = c.forma == Forma::Txt400;
    const bool v310 = c.forma == Forma::Xml310Protocolo;
    // Only the nfeProc forms carry protocol data, so every other form must read back an empty key
    // and protocol number and a cStat of 0.
    const bool protocolo = c.forma == Forma::Xml400Protocolo || c.forma == Forma::Xml310Protocolo;
    const TNFe f = le(bytes, c.forma);

    const QString chave = n.chave();
    EXPECT_EQ(f.infNFe.ID, QStringLiteral("NFe") + chave);
    EXPECT_EQ(f.procNFe.chNFe, protocolo ? chave : QString());
    EXPECT_EQ(f.procNFe.cStat, protocolo ? 100 : 0);
    EXPECT_EQ(f.procNFe.nProt, protocolo ? n.nProt : QString());
    EXPECT_EQ(f.infNFe.Versao(), v310 ? 3.10 : 4.00);

    EXPECT_EQ(f.Ide.cUF, 35);
    EXPECT_EQ(f.Ide.cNF, n.cNF);
    EXPECT_EQ(f.Ide.natOp, n.natOp);
    EXPECT_EQ(f.Ide.serie, n.serie);
    EXPECT_EQ(f.Ide.nNF, n.nNF);
    // The check digit the reader reports must be the last character of the access key.
    EXPECT_EQ(f.Ide.cDV, chave.right(1).toInt());
    EXPECT_EQ(dataHora(f.Ide.dEmi), QStringLiteral("2025-05-30T16:45:12"));
    EXPECT_EQ(dataHora(f.Ide.dSaiEnt), QStringLiteral("2025-05-31T07:05:00"));
    EXPECT_EQ(EnumToStr(f.Ide.tpNF), QStringLiteral("1"));
    EXPECT_EQ(EnumToStr(f.Ide.indFinal), QString::number(n.indFinal));
    EXPECT_EQ(f.Ide.NFref.Count(), n.refNFe.size());
    for (int k = 0; k < n.refNFe.size() && k < f.Ide.NFref.Count(); ++k)
        EXPECT_EQ(f.Ide.NFref[k].refNFe, n.refNFe[k]);

    EXPECT_EQ(f.Emit.CNPJCPF, n.emitente.CNPJ);
    EXPECT_EQ(f.Emit.xNome, n.emitente.xNome);
    EXPECT_EQ(EnumToStr(f.Emit.CRT), QString::number(n.emitente.CRT));
    EXPECT_EQ(f.Emit.EnderEmit.cMun, n.emitente.ender.cMun);
    EXPECT_EQ(f.Dest.CNPJCPF, n.destinatario.documento());
    EXPECT_EQ(f.Dest.xNome, n.destinatario.xNome);
    EXPECT_EQ(f.Dest.IE, n.destinatario.indIEDest == 1 ? n.destinatario.IE : QString());
    EXPECT_EQ(EnumToStr(f.Dest.indIEDest), QString::number(n.destinatario.indIEDest));
    EXPECT_EQ(f.Dest.EnderDest.xMun, n.destinatario.ender.xMun);
    EXPECT_EQ(f.Dest.EnderDest.UF, n.destinatario.ender.UF);
    EXPECT_EQ(f.Dest.EnderDest.cMun, n.destinatario.ender.cMun);
    EXPECT_EQ(f.Dest.EnderDest.CEP, n.destinatario.ender.CEP.toInt());
    EXPECT_EQ(f.Dest.EnderDest.xBairro, n.destinatario.ender.xBairro);

    // ASSERT ends the test on a count mismatch, so the loop never indexes past the items that were
    // read.
    ASSERT_EQ(f.Det.Count(), n.itens.size());
    for (int i = 0; i < n.itens.size(); ++i) {
        // Each failure inside the loop is tagged with the 1-based item number.
        SCOPED_TRACE(i + 1);
        const ItemDemo &e = n.itens[i];
        const TProd &p = f.Det[i].Prod;
        const TImposto &imp = f.Det[i].Imposto;
        EXPECT_EQ(p.cProd, e.cProd);
        // Before 4.00 a product without GTIN has an empty bar code; from 4.00 on, "SEM GTIN".
        EXPECT_EQ(p.cEAN, !e.cEAN.isEmpty() ? e.cEAN : v310 ? QString() : QStringLiteral("SEM GTIN"));
        EXPECT_EQ(p.xProd, e.xProd);
        EXPECT_EQ(p.NCM, e.NCM);
        EXPECT_EQ(p.CFOP, e.CFOP);
        EXPECT_EQ(p.uCom, e.uCom);
        EXPECT_EQ(p.qCom.raw(), e.qCom);
        // Unit price in the item is scaled: 129900 / 10000 gives 12.99.
        EXPECT_DOUBLE_EQ(p.vUnCom, double(e.vUnCom) / 10000);
        EXPECT_EQ(centavos(p.vProd), e.vProd);
        EXPECT_EQ(centavos(p.vDesc), e.vDesc);
        EXPECT_EQ(centavos(p.vFrete), e.vFrete);
        EXPECT_EQ(f.Det[i].infAdProd, e.infAdProd);
        // Simples items carry CSOSN and the SN credit; every other item is checked through CST,
        // the bases and the ST values.
        if (e.simples()) {
            EXPECT_EQ(EnumToStr(imp.ICMS.CSOSN), e.CSOSN());
            EXPECT_EQ(imp.ICMS.pCredSN.raw(), e.pCredSN);
            EXPECT_EQ(centavos(imp.ICMS.vCredICMSSN), e.vCredICMSSN);
        } else {
            EXPECT_EQ(EnumToStr(imp.ICMS.CST), e.CST());
            EXPECT_EQ(centavos(imp.ICMS.vBC), e.vBC);
            // For CST60 the reader is expected to give a zero rate whatever pICMS holds.
            EXPECT_EQ(imp.ICMS.pICMS.raw(), e.icms == TributacaoIcms::CST60 ? 0 : e.pICMS);
            EXPECT_EQ(imp.ICMS.pRedBC.raw(), e.pRedBC);
            EXPECT_EQ(centavos(imp.ICMS.vICMS), e.vICMS);
            EXPECT_EQ(centavos(imp.ICMS.vBCST), e.vBCST);
            EXPECT_EQ(centavos(imp.ICMS.vICMSST), e.vICMSST);
        }
        if (e.temIPI) {
            // Only items with IPI are checked: a positive rate expects CST "50", a zero rate "53".
            EXPECT_EQ(EnumToStr(imp.IPI.CST), e.pIPI > 0 ? QStringLiteral("50") : QStringLiteral("53"));
            EXPECT_EQ(centavos(imp.IPI.vBC), e.vBCIPI);
            EXPECT_EQ(centavos(imp.IPI.vIPI), e.vIPI);
        }
        // PIS and COFINS share the same CST rule: "01" for items with pisCofinsNormal, "49"
        // otherwise.
        EXPECT_EQ(EnumToStr(imp.PIS.CST), e.pisCofinsNormal ? QStringLiteral("01") : QStringLiteral("49"));
        EXPECT_EQ(centavos(imp.PIS.vBC), e.vBCPIS);
        EXPECT_EQ(centavos(imp.PIS.vPIS), e.vPIS);
        EXPECT_EQ(EnumToStr(imp.COFINS.CST), e.pisCofinsNormal ? QStringLiteral("01") : QStringLiteral("49"));
        EXPECT_EQ(centavos(imp.COFINS.vCOFINS), e.vCOFINS);
        EXPECT_EQ(centavos(imp.vTotTrib), e.vTotTrib);
    }

    // Note totals read back must match the totals the generator put in tot.
    const TICMSTot &t = f.Total.ICMSTot;
    const TotaisDemo &e = n.tot;
    EXPECT_EQ(centavos(t.vBC), e.vBC);
    EXPECT_EQ(centavos(t.vICMS), e.vICMS);
    EXPECT_EQ(centavos(t.vBCST), e.vBCST);
    EXPECT_EQ(centavos(t.vST), e.vST);
    EXPECT_EQ(centavos(t.vProd), e.vProd);
    EXPECT_EQ(centavos(t.vFrete), e.vFrete);
    EXPECT_EQ(centavos(t.vDesc), e.vDesc);
    EXPECT_EQ(centavos(t.vIPI), e.vIPI);
    EXPECT_EQ(centavos(t.vPIS), e.vPIS);
    EXPECT_EQ(centavos(t.vCOFINS), e.vCOFINS);
    EXPECT_EQ(centavos(t.vNF), e.vNF);
    EXPECT_EQ(centavos(t.vTotTrib), e.vTotTrib);

    EXPECT_EQ(EnumToStr(f.Transp.modFrete), QString::number(n.modFrete));
    EXPECT_EQ(f.Transp.Transporta.CNPJCPF, n.transporta.CNPJ);
    EXPECT_EQ(f.Transp.Transporta.xNome, n.transporta.xNome);
    ASSERT_EQ(f.Transp.Vol.Count(), n.vol.size());
    EXPECT_EQ(f.Transp.Vol[0].qVol, n.vol[0].qVol);
    EXPECT_EQ(f.Transp.Vol[0].pesoB.raw(), n.vol[0].pesoB);

    ASSERT_EQ(f.Cobr.Dup.Count(), n.dup.size());
    for (int k = 0; k < n.dup.size(); ++k) {
        EXPECT_EQ(f.Cobr.Dup[k].nDup, n.dup[k].nDup);
        EXPECT_EQ(DataHora::paraData(f.Cobr.Dup[k].dVenc), n.dup[k].dVenc);
        EXPECT_EQ(centavos(f.Cobr.Dup[k].vDup), n.dup[k].vDup);
    }
    ASSERT_EQ(f.pag.Count(), n.pag.size());
    for (int k = 0; k < n.pag.size(); ++k) {
        EXPECT_EQ(EnumToStr(f.pag[k].tPag), n.pag[k].tPag);
        EXPECT_EQ(centavos(f.pag[k].vPag), n.pag[k].vPag);
    }
    EXPECT_EQ(f.InfAdic.infCpl, n.infCpl);
    ASSERT_EQ(f.InfAdic.obsCont.Count(), n.obsCont.size());
    EXPECT_EQ(f.InfAdic.obsCont[0].xCampo, n.obsCont[0].first);
    EXPECT_EQ(f.InfAdic.obsCont[0].xTexto, n.obsCont[0].second);
    // Only the TXT writer's output starts with this header, and none of the XML outputs does.
    EXPECT_EQ(txt, bytes.startsWith("NOTAFISCAL|1|"));
}

// Seven cases: four layouts for the Simples note and the three protocol or TXT ones for the normal
// note.
INSTANTIATE_TEST_SUITE_P(
    Leiautes, EscritaNFe,
    ::testing::Values(Caso{"Simples_Xml400_nfeProc", Forma::Xml400Protocolo, true},
                      Caso{"Simples_Xml400_NFe", Forma::Xml400SemProtocolo, true},
                      Caso{"Simples_Xml310_nfeProc", Forma::Xml310Protocolo, true},
                      Caso{"Simples_Txt400", Forma::Txt400, true},
                      Caso{"Normal_Xml400_nfeProc", Forma::Xml400Protocolo, false},
                      Caso{"Normal_Xml310_nfeProc", Forma::Xml310Protocolo, false},
                      Caso{"Normal_Txt400", Forma::Txt400, false}),
    [](const ::testing::TestParamInfo<Caso> &i) { return std::string(i.param.nome); });

// The totals the generator computes are the sums of the items, and the invoice total is the
// sum the layout defines; the installments and the payments add up to it.
TEST(NotaDemo, TotaisFecham)
{
    // Both sample notes must satisfy the same totals rules.
    for (const NotaDemo &n : {notaSimples(), notaNormal()}) {
        int64_t vProd = 0, vDesc = 0, vFrete = 0, vIPI = 0, vST = 0, vICMS = 0;
        for (const ItemDemo &it : n.itens) {
            vProd += it.vProd;
            vDesc += it.vDesc;
            vFrete += it.vFrete;
            vIPI += it.vIPI;
            vST += it.vICMSST;
            vICMS += it.vICMS;
            EXPECT_EQ(it.vProd, ProdutoArredondado(it.qCom, it.vUnCom, 1000000));
        }
        EXPECT_EQ(n.tot.vProd, vProd);
        EXPECT_EQ(n.tot.vFrete, n.vFrete);
        EXPECT_EQ(vFrete, n.vFrete);
        EXPECT_EQ(n.tot.vICMS, vICMS);
        // The invoice total is products minus discount plus ST, freight and IPI, each summed over
        // the items.
        EXPECT_EQ(n.tot.vNF, vProd - vDesc + vST + vFrete + vIPI);
        int64_t parcelas = 0, pago = 0;
        for (const DuplicataDemo &d : n.dup)
            parcelas += d.vDup;
        for (const PagamentoDemo &p : n.pag)
            pago += p.vPag;
        // notaNormal clears the terms, so its empty installment list is not compared with vNF.
        if (!n.dup.isEmpty()) {
            EXPECT_EQ(parcelas, n.tot.vNF);
        }
        EXPECT_EQ(pago, n.tot.vNF);
    }
    // 2.5 kg × 12.99 = 32.475 → 32.48; 5 % off → 1.62; 3 × 4.5678 = 13.7034 → 13.70.
    const NotaDemo s = notaSimples();
    EXPECT_EQ(s.itens[0].vProd, 3248);
    EXPECT_EQ(s.itens[0].vDesc, 162);
    EXPECT_EQ(s.itens[1].vProd, 1370);
    // Freight 10.00 shared by value over 32.48, 13.70 and 100.00.
    EXPECT_EQ(s.itens[0].vFrete + s.itens[1].vFrete + s.itens[2].vFrete, 1000);
    // Freight is shared in proportion to value: 1000 × 3248 / 14618 is about 222.19, so item 0
    // gets 222, and the other shares make up the rest of 1000.
    EXPECT_EQ(s.itens[0].vFrete, 222);
    // Installments of 1/3 each, the last one with what the division leaves.
    ASSERT_EQ(s.dup.size(), 3);
    // Each installment is vNF / 3 truncated and the last takes the remainder; for a vNF of 15457
    // that would be 5152, 5152 and 5153.
    EXPECT_EQ(s.dup[2].vDup, s.tot.vNF - 2 * (s.tot.vNF / 3));
    // The third due date is the third term, 90 days, counted from the emission date.
    EXPECT_EQ(s.dup[2].dVenc, QDate(2025, 8, 28));
}
