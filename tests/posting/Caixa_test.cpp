/*
 * Parameterized posting tests of the cash movement an invoice writes. Each row of kCasos sets the
 * installation code, header overrides and installments, names the one MOVCONT row expected, and
 * may add a step that edits registers first. The test builds an invoice whose total is the sum of
 * its installments, posts it, and checks MOVCONT and SALDCONT. In these cases an installment due
 * after the emission never reaches the cash, and which forms count on the day depends on the case.
 */
#include <functional>

#include "PostagemTeste.h"
#include "core/Currency.h"

namespace {

const QDate kEmissao(2024, 5, 15);

QVariant moeda(double v)
{
    return QVariant::fromValue(Currency::fromDouble(v));
}

struct Parcela {
    QDate data;
    double valor;
    const char *forma;
};

struct CasoCaixa {
    const char *nome;
    const char *instalacao;
    Linha nota;
    QList<Parcela> parcelas;
    Linha movimento; // expected columns of the one MOVCONT row; empty: no movement at all
    // Runs after the installation code is set and before the tables are closed; it receives the
    // fixture as its base class.
    std::function<void(PostagemTeste &)> prepara;
};

// Makes insere public and exposes dm() as modulo(), so the lambdas in kCasos, which only get a
// PostagemTeste, can cast to this class and reach them.
class CaixaTeste : public PostagemTeste, public ::testing::WithParamInterface<CasoCaixa> {
public:
    using PostagemTeste::insere;
    TDM_BDE &modulo() { return dm(); }
};

const CasoCaixa kCasos[] = {
    {"dinheiro na emissao entra no caixa", "0001", {}, {{kEmissao, 10.0, "DI"}, {QDate(2024, 6, 1), 20.0, "BO"}},
     {{"Valor", moeda(10)}, {"Tipo do Lancamento", "I"}, {"Codigo do Emitdest", "0100"}}, {}},
    {"deposito conta so na instalacao 0227", "0227", {}, {{kEmissao, 10.0, "DE"}, {kEmissao, 5.0, "NP"}}, {{"Valor", moeda(10)}}, {}},
    {"deposito fora da instalacao 0227", "0001", {}, {{kEmissao, 10.0, "DE"}}, {}, {}},
    {"tudo a prazo nao movimenta caixa", "0001", {}, {{QDate(2024, 6, 1), 30.0, "DI"}}, {}, {}},
    {"pagamento outros nao movimenta caixa", "0001", {{"Tipo_de_Pagamento", "O"}}, {{kEmissao, 30.0, "DI"}}, {}, {}},
    {"consumidor final leva a razao social", "0001", {{"Nome_Fantasia_EmitDest", "CONSUMIDOR FINAL"}, {"Tipo_de_Pagamento", "V"}},
     {{kEmissao, 30.0, "DI"}},
     {{"Razao Social", "CLIENTE UM LTDA"}, {"Nome Fantasia EmitDest", "CLIENTE UM LTDA"}, {"Descricao do Historico", "REC. NFE 000123"}}, {}},
    {"instalacao 0270 leva a razao social", "0270", {}, {{kEmissao, 30.0, "DI"}},
     {{"Razao Social", "CLIENTE UM LTDA"}, {"Nome Fantasia EmitDest", "CLIENTE UM"}}, {}},
    {"contrapartida da conta contabil de vendas", "0001", {}, {{kEmissao, 30.0, "DI"}},
     {{"Codigo do Emitdest", "0300"}, {"Nome Fantasia EmitDest", "VENDAS BALCAO"}},
     [](PostagemTeste &t) {
         // Every case runs in a CaixaTeste fixture, which is what this cast relies on.
         auto &c = static_cast<CaixaTeste &>(t);
         c.insere(c.modulo().Destinat, {{"Codigo", "0300"}, {"Nome Fantasia EmitDest", "VENDAS BALCAO"}, {"Conta Contabil", "411010001/4000"}});
     }},
    {"cliente desconhecido vira venda a vista", "0001", {{"Codigo", "0999"}}, {{kEmissao, 30.0, "DI"}},
     {{"Codigo do Emitdest", ""}, {"Nome Fantasia EmitDest", "VENDA A VISTA ?"}}, {}},
    {"venda com debito e credito segue como entrada", "0001", {{"Valor_DebitoCredito", 10.0}}, {{kEmissao, 30.0, "CT"}},
     {{"Valor", moeda(30)}, {"Tipo do Lancamento", "A"}, {"Tipo Movimento", "S"}}, {}},
    {"plano do tipo de pagamento tem prioridade", "0001", {{"Forma_de_Pagamento", "DI"}}, {{kEmissao, 30.0, "DI"}},
     {{"Codigo Plano_Conta", "9.9.99"}, {"Descricao Plano_Conta", ""}},
     [](PostagemTeste &t) {
         auto &c = static_cast<CaixaTeste &>(t);
         // Points payment type DI at plan 9.9.99; the expected movement carries this plan with an
         // empty description.
         TTabelaErp &tp = c.modulo().cadTpPagto;
         tp.Open();
         tp.FindKey({"DI"});
         tp.Edit();
         tp.SetValue("Plano de Conta", "9.9.99");
         tp.Post();
     }},
};

} // namespace

TEST_P(CaixaTeste, ValorAVistaEMovimentoDeCaixa)
{
    const CasoCaixa &c = GetParam();
    erp.sys.Codigo_do_Cliente = QString::fromLatin1(c.instalacao);
    if (c.prepara)
        c.prepara(*this);
    // The preparation step can leave tables open, as the DI edit does; closing all of them gives
    // the posting the same start in every case.
    for (TTabelaErp *t : dm().Tabelas())
        t->Close();
    // The header total is the sum of the installments, 10 + 20 = 30 in the first case.
    double total = 0;
    for (const Parcela &p : c.parcelas)
        total += p.valor;
    nota(kEmissao, total, c.nota);
    item(1, {});
    int n = 0;
    for (const Parcela &p : c.parcelas)
        parcela(++n, p.data, p.valor, p.forma);
    ASSERT_EQ(importa().situacao, TResultadoImportacao::Situacao::Importado);
    const QList<Linha> movimentos = linhas("N_CTACOR", "MOVCONT");
    const QList<Linha> saldos = linhas("N_CTACOR", "SALDCONT");
    if (c.movimento.isEmpty()) {
        EXPECT_TRUE(movimentos.isEmpty());
        EXPECT_TRUE(saldos.isEmpty());
        return;
    }
    ASSERT_EQ(movimentos.size(), 1);
    EXPECT_TRUE(TemColunas(movimentos[0], c.movimento));
    ASSERT_EQ(saldos.size(), 1);
    const Currency valor = movimentos[0].value("Valor").value<Currency>();
    // SALDCONT keeps one signed sum: a movement of type "E" adds its value and any other subtracts
    // it, so the debit-and-credit case, with type "S" and 30.00, expects −30.00.
    const bool entrada = movimentos[0].value("Tipo Movimento").toString() == "E";
    EXPECT_EQ(saldos[0].value("Entradas").value<Currency>(), entrada ? valor : -valor);
}

// gtest case names allow only letters, digits and underscores, so the spaces in nome become
// underscores.
INSTANTIATE_TEST_SUITE_P(Casos, CaixaTeste, ::testing::ValuesIn(kCasos), [](const auto &info) {
    QString n = QString::fromUtf8(info.param.nome);
    n.replace(' ', '_');
    return n.toStdString();
});
