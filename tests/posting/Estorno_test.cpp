#include "PostagemTeste.h"
#include "core/Currency.h"
#include "posting/ExclusaoNota.h"

// A posting that replaces an earlier one of the same invoice, and the deletion of a posted
// invoice: afterwards stock, cash, receivables and payables reflect exactly one posting, or none.
namespace {

const QDate kEmissao(2024, 5, 15); // a Wednesday

QVariant moeda(double v)
{
    return QVariant::fromValue(Currency::fromDouble(v));
}

// Columns stamped with the clock: they differ between two postings of the same invoice.
const char *const kColunasDoRelogio[] = {"Data_Inclusao", "Hora_Inclusao", "Numero_Controle_Dia", "Data de Entrada"};

class EstornoTeste : public PostagemTeste {
protected:
    // A sale of 50.00: 10.00 in cash at the emission and two slips; two items, 2 and 1 units.
    void venda(double quantidade1 = 2.0, const QDate &emissao = kEmissao)
    {
        nota(emissao, 50.0);
        item(1, {{"Codigo_do_Item", "000001"}, {"Quantidade", quantidade1}, {"Preco_Total", 20.0}});
        item(2, {{"Codigo_do_Item", "000002"}, {"Quantidade", 1.0}, {"Preco_Total", 30.0}});
        parcela(1, emissao, 10.0, "DI");
        parcela(2, emissao.addMonths(1), 20.0, "BO");
        parcela(3, emissao.addMonths(2), 20.0, "BO");
    }
    // A purchase of 50.00: 10.00 paid in cash, two payables.
    void compra(double quantidade = 2.0)
    {
        nota(kEmissao, 50.0, {{"Tipo_Movimento_Estoque", "E"}, {"Descricao_da_Destinacao", "COMPRA MERCADORIA"}});
        item(1, {{"Codigo_do_Item", "000001"}, {"Quantidade", quantidade}, {"CFO", "1102"}});
        parcela(1, kEmissao, 10.0, "DI");
        parcela(2, QDate(2024, 6, 17), 20.0, "BO");
        parcela(3, QDate(2024, 7, 15), 20.0, "BO");
    }
    void posta()
    {
        const TResultadoImportacao r = importa();
        ASSERT_EQ(r.situacao, TResultadoImportacao::Situacao::Importado) << r.erros.join(" | ").toStdString();
    }
    // Posts again over the header in place. An invoice whose access key is already in the ERP is
    // refused (it must be deleted first); a header without key, as one typed into the ERP, is replaced.
    void repostaNoLugar()
    {
        esqueceChaves();
        posta();
    }
    // The picture without the clock's columns.
    Fotografia foto()
    {
        Fotografia f = fotografia();
        for (auto t = f.begin(); t != f.end(); ++t)
            for (auto l = t->begin(); l != t->end(); ++l)
                for (const char *c : kColunasDoRelogio)
                    l->remove(QString::fromLatin1(c));
        return f;
    }
    Linha saldo(const char *item, const char *mes = "05")
    {
        for (const Linha &l : linhas("N_ESTOQUE", "SDESTQ"))
            if (l.value("Codigo do Item").toString() == item && l.value("Mes Referencia").toString() == mes)
                return l;
        return {};
    }
    Currency entradas(const char *mes)
    {
        for (const Linha &l : linhas("N_CTACOR", "SALDCONT"))
            if (l.value("Mes Referencia").toString() == mes)
                return l.value("Entradas").value<Currency>();
        return {};
    }
    static QString resumo(const QMap<QString, MudancasTabela> &m)
    {
        QStringList l;
        for (auto it = m.begin(); it != m.end(); ++it)
            l << QStringLiteral("%1 +%2 -%3 ~%4").arg(it.key()).arg(it->adicionadas.size()).arg(it->removidas.size()).arg(it->alteradas.size());
        return l.join(QStringLiteral(", "));
    }
};

} // namespace

// Posting the same invoice again, or again with other quantities, or after its header alone was
// deleted, or with fewer items, leaves the stock of one posting: the one of the last file.
struct CasoRepostagem {
    const char *nome;
    double quantidade; // of item 1 in the second posting
    bool semCabecalho; // the header row deleted by hand before it
    bool semItem2;     // the second posting has only item 1
    double saldo1, saldo2; // stock of items 1 and 2 afterwards
};
class Repostagem : public EstornoTeste, public ::testing::WithParamInterface<CasoRepostagem> {};

TEST_P(Repostagem, MoveOEstoqueUmaVez)
{
    const CasoRepostagem &c = GetParam();
    venda();
    posta();
    if (c.semCabecalho) {
        TTabelaErp &n = dm().NotaC;
        n.Open();
        ASSERT_TRUE(n.FindKey({"0001", "000123", "1"}));
        n.Delete();
        n.Close();
    }
    nota(kEmissao, 50.0);
    item(1, {{"Codigo_do_Item", "000001"}, {"Quantidade", c.quantidade}, {"Preco_Total", 20.0}});
    if (!c.semItem2)
        item(2, {{"Codigo_do_Item", "000002"}, {"Quantidade", 1.0}, {"Preco_Total", 30.0}});
    parcela(1, kEmissao, 10.0, "DI");
    parcela(2, kEmissao.addMonths(1), 20.0, "BO");
    parcela(3, kEmissao.addMonths(2), 20.0, "BO");
    if (c.semCabecalho)
        posta();
    else
        repostaNoLugar();
    EXPECT_TRUE(TemColunas(saldo("000001"), {{"Saldo Atual", c.saldo1}, {"Custo Total Atual", moeda(5 * c.saldo1)}}));
    EXPECT_TRUE(TemColunas(saldo("000002"), {{"Saldo Atual", c.saldo2}}));
    EXPECT_EQ(linhas("N_VENDAS", "NOTAI").size(), c.semItem2 ? 1 : 2);
    EXPECT_EQ(linhas("N_CTACOR", "MOVCONT").size(), 1);
    EXPECT_EQ(entradas("05"), Currency::fromInt(10));
    EXPECT_EQ(linhas("N_CTAREC", "DUPLIC").size(), 2);
}

INSTANTIATE_TEST_SUITE_P(Casos, Repostagem,
                         ::testing::Values(CasoRepostagem{"mesma_nota", 2.0, false, false, 8.0, -1.0},
                                           CasoRepostagem{"quantidade_dobrada", 4.0, false, false, 6.0, -1.0},
                                           CasoRepostagem{"cabecalho_excluido_a_mao", 4.0, true, false, 6.0, -1.0},
                                           CasoRepostagem{"um_item_a_menos", 2.0, false, true, 8.0, 0.0}),
                         [](const auto &info) { return std::string(info.param.nome); });

TEST_F(EstornoTeste, RepostagemDeCompraEntraNoEstoqueEPagaUmaVez)
{
    compra();
    posta();
    const Fotografia primeira = foto();
    compra();
    repostaNoLugar();
    const QMap<QString, MudancasTabela> m = diferenca(primeira, foto());
    EXPECT_TRUE(m.isEmpty()) << resumo(m).toStdString();
    EXPECT_TRUE(TemColunas(saldo("000001"), {{"Saldo Atual", 12.0}, {"Custo Total Atual", moeda(60)}}));
    EXPECT_EQ(linhas("N_CTAPAG", "TITULOS").size(), 2);
    EXPECT_EQ(entradas("05"), Currency::fromInt(-10));
}

// The cash reversal puts each movement back in the month it went into, not the month of the
// date the invoice is posted again with.
TEST_F(EstornoTeste, RepostagemComOutroMesDeEmissaoTiraOCaixaDoMesAntigo)
{
    venda();
    posta();
    ASSERT_EQ(entradas("05"), Currency::fromInt(10));
    venda(2.0, QDate(2024, 6, 12));
    repostaNoLugar();
    EXPECT_EQ(entradas("05"), Currency());
    EXPECT_EQ(entradas("06"), Currency::fromInt(10));
    const QList<Linha> movimentos = linhas("N_CTACOR", "MOVCONT");
    ASSERT_EQ(movimentos.size(), 1);
    EXPECT_TRUE(TemColunas(movimentos[0], {{"Data", QDate(2024, 6, 12)}, {"Valor", moeda(10)}}));
    // The stock too went back to May and out of June.
    EXPECT_TRUE(TemColunas(saldo("000001", "05"), {{"Saldo Atual", 10.0}}));
    EXPECT_TRUE(TemColunas(saldo("000001", "06"), {{"Saldo Atual", -2.0}}));
}

// A movement carries the cash account's company; an account without one still has its movements
// found, so a re-post does not leave two.
TEST_F(EstornoTeste, ContaSemEmpresaNaoDobraOMovimento)
{
    altera(dm().Conta, {"0001"}, {{"Codigo da Empresa", ""}});
    dm().Conta.Close();
    for (int vez = 1; vez <= 2; ++vez) {
        SCOPED_TRACE(vez);
        venda();
        if (vez == 1)
            posta();
        else
            repostaNoLugar();
        const QList<Linha> movimentos = linhas("N_CTACOR", "MOVCONT");
        ASSERT_EQ(movimentos.size(), 1);
        EXPECT_TRUE(TemColunas(movimentos[0], {{"Codigo da Empresa", ""}, {"Empresa Gerador", "0001"}}));
        EXPECT_EQ(entradas("05"), Currency::fromInt(10));
    }
}

// Each case for a sale and for a purchase.
class PorLado : public EstornoTeste, public ::testing::WithParamInterface<bool> {};

// From the tenth installment on, the suffixes of receivables and payables follow the installments'
// numbers ("Sequencia" is text in the key: "1", "10", "11", "12", "2", ...).
TEST_P(PorLado, DozeParcelasEmOrdemNumerica)
{
    const bool entrada = GetParam();
    nota(kEmissao, 120.0, entrada ? Linha{{"Tipo_Movimento_Estoque", "E"}} : Linha{});
    item(1, {{"Quantidade", 1.0}});
    for (int k = 1; k <= 12; ++k)
        parcela(k, kEmissao.addMonths(k), 10.0, "BO");
    posta();
    const QList<Linha> contas = entrada ? linhas("N_CTAPAG", "TITULOS") : linhas("N_CTAREC", "DUPLIC");
    ASSERT_EQ(contas.size(), 12);
    for (const Linha &l : contas) {
        const int sequencia = l.value("Sequencia Gerador").toInt();
        SCOPED_TRACE(sequencia);
        EXPECT_EQ(l.value("Numero do Documento").toString(), QStringLiteral("000123/") + QChar(u'A' + sequencia - 1));
        EXPECT_EQ(l.value("Data de Vencimento").toDate(), kEmissao.addMonths(sequencia));
    }
}

// Deleting a posted sale or purchase takes out everything the posting wrote; the registers'
// rows that only hold balances stay with the balance before the posting.
TEST_P(PorLado, ExcluirNotaDesfazAPostagem)
{
    const bool entrada = GetParam();
    const Fotografia antes = foto();
    entrada ? compra() : venda();
    posta();
    const TResultadoExclusao r = TExclusaoNota(dm()).PorNumero("1", "123", "1", false);
    ASSERT_EQ(r.situacao, TResultadoExclusao::Situacao::Excluida) << r.motivo.toStdString();
    QMap<QString, MudancasTabela> m = diferenca(antes, foto());
    // Kept: the customer's purchase record, the stock parameter and the month rows now at zero.
    m.remove("FICHACLI");
    m.remove("ESTQPRM");
    for (const Linha &l : m.value("SDESTQ").adicionadas)
        EXPECT_TRUE(TemColunas(l, {{"Saldo Atual", 0.0}, {"Custo Total Atual", moeda(0)}}));
    m.remove("SDESTQ");
    ASSERT_EQ(m.value("SALDCONT").adicionadas.size(), 1);
    EXPECT_TRUE(TemColunas(m.value("SALDCONT").adicionadas[0], {{"Entradas", moeda(0)}}));
    m.remove("SALDCONT");
    EXPECT_TRUE(m.isEmpty()) << resumo(m).toStdString();
    EXPECT_TRUE(TemColunas(saldo("000001"), {{"Saldo Atual", 10.0}, {"Custo Total Atual", moeda(50)}}));
}

TEST_F(EstornoTeste, ExcluirPelaChaveOuASecoERepostarDaOMesmo)
{
    venda();
    posta();
    const Fotografia primeira = foto();

    TExclusaoNota exclusao(dm());
    int chamadas = 0;
    exclusao.AntesDeConfirmar = [&] { ++chamadas; };
    EXPECT_EQ(exclusao.PorChave("35240511222333000181550010000001231000001230", true).situacao, TResultadoExclusao::Situacao::Simulada);
    EXPECT_EQ(chamadas, 1);
    EXPECT_TRUE(diferenca(primeira, foto()).isEmpty()) << "a seco nada fica";

    const TResultadoExclusao r = exclusao.PorChave("35240511222333000181550010000001231000001230", false);
    ASSERT_EQ(r.situacao, TResultadoExclusao::Situacao::Excluida) << r.motivo.toStdString();
    EXPECT_EQ(r.numero, "000123");
    EXPECT_TRUE(linhas("N_VENDAS", "NOTAC").isEmpty());
    EXPECT_EQ(exclusao.PorChave("35240511222333000181550010000001231000001230", false).situacao,
              TResultadoExclusao::Situacao::NaoEncontrada);

    venda();
    posta();
    const QMap<QString, MudancasTabela> m = diferenca(primeira, foto());
    EXPECT_TRUE(m.isEmpty()) << resumo(m).toStdString();
}

// A receivable or payable already settled refuses the deletion with the posting's own text, and
// nothing at all is changed.
TEST_P(PorLado, ExcluirRecusaContaBaixada)
{
    const bool entrada = GetParam();
    entrada ? compra() : venda();
    posta();
    if (entrada)
        altera(dm().Titulos, {"000002"}, {{"Saldo do Documento", moeda(5)}});
    else
        altera(dm().Duplic, {"000002"}, {{"Saldo do Documento", moeda(5)}});
    dm().Titulos.Close();
    dm().Duplic.Close();
    const Fotografia antes = foto();
    linhasLog();
    const TResultadoExclusao r = TExclusaoNota(dm()).PorNumero("0001", "000123", "1", false);
    EXPECT_EQ(r.situacao, TResultadoExclusao::Situacao::Recusada);
    EXPECT_TRUE(r.motivo.contains(entrada ? "Contas a Pagar" : "Contas a Receber")) << r.motivo.toStdString();
    const QMap<QString, MudancasTabela> m = diferenca(antes, foto());
    EXPECT_TRUE(m.isEmpty()) << resumo(m).toStdString();
    if (entrada) {
        ASSERT_FALSE(erp.ui.mensagens().isEmpty());
        EXPECT_TRUE(erp.ui.mensagens().last().texto.contains("não foi efetuado, pois já teve baixa(s) !"));
    } else {
        EXPECT_TRUE(linhasLog().join('\n').contains("não foi efetuado, pois já teve baixa(s) ! Verificar o documento  0001 / DUP / 000123/B"));
    }
}

INSTANTIATE_TEST_SUITE_P(Lados, PorLado, ::testing::Bool(), [](const auto &info) { return std::string(info.param ? "compra" : "venda"); });
