// The checks of the consumption-tax reform's values at load: differences are told, never refused; and
// credit and debit notes are recognised as what they are.
#include "nfe/NFe.h"
#include "staging/ReformaTributaria.h"

#include <gtest/gtest.h>

#include <functional>

namespace {

// Builds a Currency from a literal with a dot as the decimal separator, as in R("0.08"); every
// call in this file passes a well-formed literal.
Currency R(const char *texto)
{
    return *Currency::parse(QString::fromLatin1(texto));
}

// Two items whose IBS, CBS and IS add up to the totals, and vNFTot = vNF + IBS + CBS + IS.
TNFe NotaCoerente()
{
    // The numbers agree at each level: per item 0.08 + 0.02 = 0.10 of IBS; over two items IBS is
    // 0.20, CBS 1.80 and IS 2.00; and 200.00 + 0.20 + 1.80 + 2.00 = 204.00.
    TNFe n;
    for (int i = 1; i <= 2; ++i) {
        TDetCollectionItem &d = n.Det.Add();
        d.Prod.nItem = i;
        d.Imposto.IBSCBS.CST = QStringLiteral("000");
        TgIBSCBS &g = d.Imposto.IBSCBS.gIBSCBS;
        g.gIBSUF.vIBSUF = R("0.08");
        g.gIBSMun.vIBSMun = R("0.02");
        g.vIBS = R("0.10");
        g.gCBS.vCBS = R("0.90");
        d.Imposto.IS.CSTIS = QStringLiteral("000");
        d.Imposto.IS.vIS = R("1.00");
    }
    n.Total.ICMSTot.vNF = R("200.00");
    n.Total.IBSCBSTot.gIBS.vIBS = R("0.20");
    n.Total.IBSCBSTot.gCBS.vCBS = R("1.80");
    n.Total.ISTot.vIS = R("2.00");
    n.Total.vNFTot = R("204.00");
    return n;
}

} // namespace

TEST(ReformaTributaria, ConfereTotaisEItens)
{
    const struct {
        const char *nome;
        std::function<void(TNFe &)> muda;
        QStringList trechos; // one per expected line, in order
    } casos[] = {
        {"tudo bate", [](TNFe &) {}, {}},
        {"sem vNFTot nada a comparar", [](TNFe &n) { n.Total.vNFTot = Currency(); }, {}},
        {"IBS do total", [](TNFe &n) { n.Total.IBSCBSTot.gIBS.vIBS = R("0.21"); },
         {"O IBS dos itens não soma o total da nota: R$ 0,20 (itens) e R$ 0,21 (vIBS do total)",
          "vNFTot"}},
        {"CBS do total", [](TNFe &n) { n.Total.IBSCBSTot.gCBS.vCBS = R("1.00"); }, {"A CBS dos itens", "vNFTot"}},
        {"IS do total", [](TNFe &n) { n.Total.ISTot.vIS = R("3.00"); }, {"O IS dos itens", "vNFTot"}},
        {"vNFTot", [](TNFe &n) { n.Total.vNFTot = R("200.00"); },
         {"(vNFTot) difere de vNF + vIBS + vCBS + vIS: R$ 200,00 (vNFTot) e R$ 204,00"}},
        {"IBS do item 2 diferente de suas partes",
         [](TNFe &n) {
             // Item 2's parts now add to 0.08 + 0.05 = 0.13 against its vIBS of 0.10. Its vIBS is
             // unchanged, so the totals and vNFTot still agree and only one line is expected.
             n.Det[1].Imposto.IBSCBS.gIBSCBS.gIBSMun.vIBSMun = R("0.05");
         },
         {"Item 2: o IBS do item difere da soma do IBS estadual e municipal: R$ 0,10 (vIBS) e R$ 0,13"}},
    };
    for (const auto &c : casos) {
        SCOPED_TRACE(c.nome);
        // Each case starts from a fresh note, so changes never carry over from one case to the
        // next.
        TNFe n = NotaCoerente();
        c.muda(n);
        const QStringList linhas = ReformaTributaria::Confere(n);
        // The sizes must match before the loop indexes trechos. On failure, every line produced is
        // printed.
        ASSERT_EQ(linhas.size(), c.trechos.size()) << linhas.join(u'\n').toStdString();
        for (int i = 0; i < linhas.size(); ++i)
            EXPECT_TRUE(linhas[i].contains(c.trechos[i])) << linhas[i].toStdString();
    }
}

// The note has one item and only vNF, with no IBS, CBS or IS values, and it must yield no lines at
// all.
TEST(ReformaTributaria, NotaSemOsGruposNaoEConferida)
{
    TNFe n;
    n.Det.Add().Prod.nItem = 1;
    n.Total.ICMSTot.vNF = R("10.00");
    EXPECT_TRUE(ReformaTributaria::Confere(n).isEmpty());
}

// Normal, return and complementary notes give an empty reason. Credit and debit notes give a
// reason that names their type when tpNFCredito or tpNFDebito is set, and general wording
// otherwise.
TEST(ReformaTributaria, NotasDeCreditoEDebitoNaoSaoVendas)
{
    const struct {
        TpcnFinalidadeNFe finalidade;
        const char *credito, *debito, *trecho; // empty trecho: a sale, nothing to say
    } casos[] = {
        {fnNormal, "", "", ""},
        {fnDevolucao, "", "", ""},
        {fnComplementar, "", "", ""},
        {fnCredito, "01", "", "nota de crédito (tipo 01)"},
        {fnCredito, "", "", "nota de crédito, que ajusta"},
        {fnDebito, "", "03", "nota de débito (tipo 03)"},
    };
    for (const auto &c : casos) {
        SCOPED_TRACE(EnumToStr(c.finalidade).toStdString());
        TNFe n;
        n.Ide.finNFe = c.finalidade;
        n.Ide.tpNFCredito = QString::fromLatin1(c.credito);
        n.Ide.tpNFDebito = QString::fromLatin1(c.debito);
        const QString motivo = ReformaTributaria::MotivoNaoEhVenda(n);
        // An empty trecho is recognised by its first character being the terminator.
        if (*c.trecho == 0)
            EXPECT_TRUE(motivo.isEmpty()) << motivo.toStdString();
        else
            EXPECT_TRUE(motivo.contains(QString::fromUtf8(c.trecho))) << motivo.toStdString();
    }
}
