/*
 * Posting tests of a purchase invoice (stock movement "E") against rows computed by hand. The
 * fixture adds a holiday and builds a 50.00 invoice of one item and three installments. Each test
 * posts it, sometimes twice with esqueceChaves between, and compares snapshots from fotografia()
 * through diferenca(), which groups added and changed rows by table. The tests cover the first
 * posting, a repost that replaces the payables and reverses the cash, and a repost that a settled
 * payable blocks.
 */
#include <QFile>

#include "PostagemTeste.h"
#include "core/Currency.h"

namespace {

const QDate kEmissao(2024, 5, 15); // a Wednesday

QVariant moeda(double v)
{
    return QVariant::fromValue(Currency::fromDouble(v));
}

// An entry of 50.00: 10.00 paid in cash at the emission, a slip due the next day (a holiday worth
// three days of payment delay) and a transfer due on a Sunday.
class CompraTeste : public PostagemTeste {
protected:
    void SetUp() override
    {
        PostagemTeste::SetUp();
        // The holiday on the 16th shifts payables by 3 days, so the slip due that day is to be
        // paid on the 19th.
        insere(dm().Feriados, {{"Data do Feriado", QDate(2024, 5, 16)}, {"Dias a Receber", 1}, {"Dias a Pagar", 3}});
        dm().Feriados.Close();
    }
    void preparaCompra()
    {
        nota(kEmissao, 50.0, {{"Tipo_Movimento_Estoque", "E"}, {"Descricao_da_Destinacao", "COMPRA MERCADORIA"}});
        item(1, {{"Codigo_do_Item", "000001"}, {"Quantidade", 2.0}, {"CFO", "1102"}});
        parcela(1, kEmissao, 10.0, "DI");
        parcela(2, QDate(2024, 5, 16), 20.0, "BO");
        // June 16, 2024 is a Sunday with no holiday row, so its payable date moves two days, to
        // the 18th.
        parcela(3, QDate(2024, 6, 16), 20.0, "TC");
    }
};

} // namespace

TEST_F(CompraTeste, EntradaGravaEstoqueCaixaEContasAPagarComoCalculadoAMao)
{
    preparaCompra();
    const Fotografia antes = fotografia();
    const TResultadoImportacao r = importa();
    ASSERT_EQ(r.situacao, TResultadoImportacao::Situacao::Importado) << r.erros.join(" | ").toStdString();
    const QMap<QString, MudancasTabela> m = diferenca(antes, fotografia());

    ASSERT_EQ(m.value("SDESTQ").alteradas.size(), 1);
    // Starting from 10 units worth 50.00 (the balance the deletion test in this document returns
    // to), 2 units at the 5.00 average give 12 units and 60.00.
    EXPECT_TRUE(TemColunas(m.value("SDESTQ").alteradas[0], {{"Saldo Atual", 12.0}, {"Custo Total Atual", moeda(60)}, {"Ultimo Custo Atual", moeda(5)}}));

    // Only the installment dated on the emission day moves cash: one outgoing movement of 10.00,
    // which the month's SALDCONT row counts as −10.00 of entries.
    ASSERT_EQ(m.value("MOVCONT").adicionadas.size(), 1);
    EXPECT_TRUE(TemColunas(m.value("MOVCONT").adicionadas[0],
                           {{"Numero do Lancamento", "000001"}, {"Codigo da Conta", "0001"}, {"Tipo de Operacao", "06"},
                            {"Descricao Operacao", "PAGTO C/ DINHEIRO"}, {"Tipo Movimento", "S"}, {"Valor", moeda(10)},
                            {"Descricao do Historico", "PAG. NFE 000123 VENCTO COMO ENTRADA"}, {"Tipo", "F"},
                            {"Codigo do Emitdest", "0100"}, {"Nome Fantasia EmitDest", "CLIENTE UM"}, {"Tipo do Lancamento", "A"},
                            {"Descricao do Lancamento", "COMPRAS A VISTA"}, {"Sistema Gerador", "DI"}, {"Codigo Plano_Conta", "2.1.01"},
                            {"Descricao Plano_Conta", "COMPRAS A VISTA"}, {"Data", kEmissao}}));
    ASSERT_EQ(m.value("SALDCONT").adicionadas.size(), 1);
    EXPECT_TRUE(TemColunas(m.value("SALDCONT").adicionadas[0], {{"Entradas", moeda(-10)}}));

    // The other two installments become payables, suffixed /A and /B in installment order. The
    // slip files under plan 2.1.01 and "FORNECEDORES", the transfer under 2.1.02 and "OUTROS
    // PAGAMENTOS", and Sequencia Gerador keeps installment numbers 2 and 3.
    ASSERT_EQ(m.value("TITULOS").adicionadas.size(), 2);
    EXPECT_TRUE(TemColunas(m.value("TITULOS").adicionadas[0],
                           {{"Numero do Lancamento", "000001"}, {"Codigo da Conta", "0001"}, {"Descricao da Conta", "CAIXA GERAL"},
                            {"Codigo da Empresa", "0001"}, {"Nome Fantasia Empresa", "LOJA CENTRO"}, {"Codigo do Documento", "NFE"},
                            {"Tipo do Documento", "NFE"}, {"Serie do Documento", "1"}, {"Numero do Documento", "000123/A"},
                            {"Codigo do Emitente", "0100"}, {"Tipo", "C"}, {"Razao Social", "CLIENTE UM LTDA"},
                            {"Nome Fantasia EmitDest", "CLIENTE UM"}, {"Data de Emissao", kEmissao},
                            {"Data de Vencimento", QDate(2024, 5, 16)}, {"Data a Pagar", QDate(2024, 5, 19)},
                            {"Data Competencia", kEmissao}, {"Valor do Documento", moeda(20)}, {"Saldo do Documento", moeda(20)},
                            {"Observacoes", "NFE/000123 * COMPRA MERCADORIA"}, {"Codigo Plano_Conta", "2.1.01"},
                            {"Descricao Plano_Conta", "COMPRAS A VISTA"}, {"Tipo do Pagamento", "BO"}, {"Descricao Tipo Pagamento", "BOLETO"},
                            {"Tipo do Lancamento", "C"}, {"Descricao do Lancamento", "FORNECEDORES"}, {"Sistema Gerador", "DI"},
                            {"Lancamento Gerador", "000123"}, {"Sequencia Gerador", 2}, {"Documento Referente", "NFE/000123-2"},
                            {"Codigo_Usuario", "9999"}, {"Situacao", ""}, {"Valor do Desconto", QVariant()}}));
    EXPECT_TRUE(TemColunas(m.value("TITULOS").adicionadas[1],
                           {{"Numero do Documento", "000123/B"}, {"Data a Pagar", QDate(2024, 6, 18)}, {"Codigo Plano_Conta", "2.1.02"},
                            {"Tipo do Lancamento", "E"}, {"Descricao do Lancamento", "OUTROS PAGAMENTOS"}, {"Sequencia Gerador", 3}}));
    // A purchase writes no receivables, so none of these tables may appear in the difference.
    for (const char *semMudanca : {"DUPLIC", "DUPC", "DUPI", "DUPNF"})
        EXPECT_FALSE(m.contains(semMudanca)) << semMudanca;
    ASSERT_EQ(m.value("NOTAC").adicionadas.size(), 1);
    EXPECT_TRUE(TemColunas(m.value("NOTAC").adicionadas[0], {{"Exportado_Caixa", "S"}}));
}

TEST_F(CompraTeste, SegundaPostagemTrocaOsTitulosEDevolveOCaixa)
{
    preparaCompra();
    ASSERT_EQ(importa().situacao, TResultadoImportacao::Situacao::Importado);
    // Lets the same invoice be posted again, which an access key already known to the ERP would
    // refuse.
    esqueceChaves();
    preparaCompra();
    ASSERT_EQ(importa().situacao, TResultadoImportacao::Situacao::Importado);
    const QList<Linha> titulos = linhas("N_CTAPAG", "TITULOS");
    // Afterwards there are still two payables numbered 000001 and 000002, one movement, and −10.00
    // in SALDCONT: the repost replaced the first posting's rows instead of adding to them.
    ASSERT_EQ(titulos.size(), 2);
    EXPECT_TRUE(TemColunas(titulos[0], {{"Numero do Lancamento", "000001"}, {"Numero do Documento", "000123/A"}}));
    EXPECT_TRUE(TemColunas(titulos[1], {{"Numero do Lancamento", "000002"}, {"Numero do Documento", "000123/B"}}));
    EXPECT_EQ(linhas("N_CTACOR", "MOVCONT").size(), 1);
    const QList<Linha> saldos = linhas("N_CTACOR", "SALDCONT");
    ASSERT_EQ(saldos.size(), 1);
    EXPECT_TRUE(TemColunas(saldos[0], {{"Entradas", moeda(-10)}}));
}

TEST_F(CompraTeste, TituloJaPagoBloqueiaOEstornoEAvisaQualDocumento)
{
    preparaCompra();
    ASSERT_EQ(importa().situacao, TResultadoImportacao::Situacao::Importado);
    // Zeroing the balance of payable 000002, the /B slip, marks it as settled.
    altera(dm().Titulos, {"000002"}, {{"Saldo do Documento", moeda(0)}});
    dm().Titulos.Close();
    esqueceChaves();
    const Fotografia primeira = fotografia();
    preparaCompra();
    ASSERT_EQ(importa().situacao, TResultadoImportacao::Situacao::Importado);
    const QMap<QString, MudancasTabela> m = diferenca(primeira, fotografia());
    // The settled payable blocks the repost's payables update, so TITULOS is unchanged and the
    // last message names the /B document.
    EXPECT_FALSE(m.contains("TITULOS"));
    ASSERT_FALSE(erp.ui.mensagens().isEmpty());
    EXPECT_EQ(erp.ui.mensagens().last().texto,
              "O estorno ou atualização no Contas a Pagar,\rReferente a este documento: 0001/NFE/000123\rnão foi efetuado, pois já teve "
              "baixa(s) !\rVerificar o documento  0001 / NFE / 000123/B /  no Contas a Pagar!");
}
