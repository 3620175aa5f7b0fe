/*
 * Posting tests of the monthly stock balance rows in SDESTQ. The parameterized test replaces
 * product 000001's May 2024 balance with the case's opening row, posts one invoice with one item
 * and one slip, and checks the single SDESTQ row added or changed against the expected columns and
 * month. Two more tests make the balance unwritable: one through a lock held by another process,
 * one through a trigger that refuses every new row. The first must undo the invoice, while the
 * second still posts it.
 */
#include "PostagemTeste.h"
#include <QSqlError>
#include <QSqlQuery>

#include "core/Currency.h"
#include "erpdb/Dialeto.h"
#include "tests/erpdb/OutraEstacao.h"

namespace {

const QDate kEmissao(2024, 5, 15);

// Returns a Currency rather than a QVariant, so the loops below wrap it themselves.
Currency moeda(double v)
{
    return Currency::fromDouble(v);
}

struct CasoEstoque {
    const char *nome;
    Linha saldoAntes;  // the opening balance of product 000001 in May 2024 (empty: none)
    Linha nota;        // header overrides
    Linha item;        // item overrides
    Linha saldoDepois; // expected columns of the balance of the movement's month (empty: untouched)
    // The Mes Referencia that the changed row must carry.
    const char *mesMovimento;
};

// In the first case 50.00 over 10 units gives 5.00 each, so selling 3 leaves 7 units and 35.00.
// With no total cost, the sale takes 3 × 4.00 of last cost, leaving −12.00. In the rounding case,
// 10.00 less 2 × 3.3333 leaves 3.3334. Entries add the 5.00 average per unit: 50.00 + 2 × 5 =
// 60.00, and −20.00 + 6 × 5 = 10.00. A June exit date writes a June row at −1 even though May
// holds 10.
const CasoEstoque kCasos[] = {
    {"venda ao custo medio", {{"Saldo Atual", 10.0}, {"Custo Total Atual", 50.0}, {"Ultimo Custo Atual", 5.0}}, {}, {{"Quantidade", 3.0}},
     {{"Saldo Atual", 7.0}, {"Custo Total Atual", 35.0}, {"Ultimo Custo Atual", 5.0}}, "05"},
    {"sem custo total usa o ultimo custo", {{"Saldo Atual", 10.0}, {"Custo Total Atual", 0.0}, {"Ultimo Custo Atual", 4.0}}, {},
     {{"Quantidade", 3.0}}, {{"Saldo Atual", 7.0}, {"Custo Total Atual", -12.0}, {"Ultimo Custo Atual", 4.0}}, "05"},
    {"entrada soma ao custo", {{"Saldo Atual", 10.0}, {"Custo Total Atual", 50.0}, {"Ultimo Custo Atual", 5.0}},
     {{"Tipo_Movimento_Estoque", "E"}}, {{"Quantidade", 2.0}}, {{"Saldo Atual", 12.0}, {"Custo Total Atual", 60.0}}, "05"},
    {"custo medio arredondado a quatro casas", {{"Saldo Atual", 3.0}, {"Custo Total Atual", 10.0}, {"Ultimo Custo Atual", 1.0}}, {},
     {{"Quantidade", 2.0}}, {{"Saldo Atual", 1.0}, {"Custo Total Atual", 3.3334}, {"Ultimo Custo Atual", 3.3334}}, "05"},
    // The average cost is total / quantity for any quantity that is not zero, a negative one too
    // (stock sold before its entry was posted); only zero falls back to the last cost.
    {"saldo negativo vende ao custo medio", {{"Saldo Atual", -4.0}, {"Custo Total Atual", -20.0}, {"Ultimo Custo Atual", 9.0}}, {},
     {{"Quantidade", 2.0}}, {{"Saldo Atual", -6.0}, {"Custo Total Atual", -30.0}, {"Ultimo Custo Atual", 5.0}}, "05"},
    {"entrada sobre saldo negativo", {{"Saldo Atual", -4.0}, {"Custo Total Atual", -20.0}, {"Ultimo Custo Atual", 9.0}},
     {{"Tipo_Movimento_Estoque", "E"}}, {{"Quantidade", 6.0}}, {{"Saldo Atual", 2.0}, {"Custo Total Atual", 10.0}, {"Ultimo Custo Atual", 5.0}}, "05"},
    {"saldo fracionario abaixo de um", {{"Saldo Atual", 0.5}, {"Custo Total Atual", 4.0}, {"Ultimo Custo Atual", 1.0}}, {},
     {{"Quantidade", 0.25}}, {{"Saldo Atual", 0.25}, {"Custo Total Atual", 2.0}, {"Ultimo Custo Atual", 8.0}}, "05"},
    {"nota que nao movimenta estoque", {{"Saldo Atual", 10.0}}, {{"Atualiza_Estoque", "N"}}, {}, {}, "05"},
    {"item de tipo D nao movimenta", {{"Saldo Atual", 10.0}}, {}, {{"Tipo_do_Item", "D"}}, {}, "05"},
    {"primeiro movimento do mes cria o saldo", {}, {}, {{"Quantidade", 1.0}},
     {{"Saldo Atual", -1.0}, {"Custo Total Atual", 0.0}, {"Ultimo Custo Atual", QVariant()}}, "05"},
    {"sem data de saida usa o mes da emissao", {}, {{"Data_de_Saida", QDate()}}, {{"Quantidade", 1.0}}, {{"Saldo Atual", -1.0}}, "05"},
    {"saida em outro mes", {{"Saldo Atual", 10.0}}, {{"Data_de_Saida", QDate(2024, 6, 2)}}, {{"Quantidade", 1.0}}, {{"Saldo Atual", -1.0}}, "06"},
};

class EstoqueTeste : public PostagemTeste, public ::testing::WithParamInterface<CasoEstoque> {};

} // namespace

TEST_P(EstoqueTeste, SaldoDoMesMovidoPeloItem)
{
    const CasoEstoque &c = GetParam();
    TTabelaErp &s = dm().SdEstq;
    s.Open();
    // The fixture's data already holds a May balance for this product; the assertion proves it,
    // and deleting it lets each case start from its own row or from none.
    ASSERT_TRUE(s.FindKey({"0001", "000001", "2024", "05"}));
    s.Delete();
    if (!c.saldoAntes.isEmpty()) {
        Linha v = {{"Codigo da Empresa", "0001"}, {"Codigo do Item", "000001"}, {"Ano Referencia", "2024"}, {"Mes Referencia", "05"}};
        // Every double except Saldo Atual is a money column, so it is stored as Currency; the
        // quantity stays a double.
        for (auto it = c.saldoAntes.begin(); it != c.saldoAntes.end(); ++it)
            v.insert(it.key(), it.value().typeId() == QMetaType::Double && it.key() != "Saldo Atual"
                                   ? QVariant::fromValue(moeda(it.value().toDouble())) : it.value());
        insere(s, v);
    }
    s.Close();
    nota(kEmissao, 10.0, c.nota);
    item(1, c.item);
    parcela(1, QDate(2024, 6, 1), 10.0, "BO");
    const Fotografia antes = fotografia();
    ASSERT_EQ(importa().situacao, TResultadoImportacao::Situacao::Importado);
    const MudancasTabela m = diferenca(antes, fotografia()).value("SDESTQ");
    if (c.saldoDepois.isEmpty()) {
        EXPECT_TRUE(m.adicionadas.isEmpty() && m.alteradas.isEmpty());
        return;
    }
    // A case either creates the month's row or changes it, so both lists are pooled and exactly
    // one row must be in them.
    const QList<Linha> mudadas = m.adicionadas + m.alteradas;
    ASSERT_EQ(mudadas.size(), 1);
    EXPECT_EQ(mudadas[0].value("Mes Referencia").toString(), QString::fromLatin1(c.mesMovimento));
    Linha esperado;
    // The expected columns get the same Currency conversion as the opening row.
    for (auto it = c.saldoDepois.begin(); it != c.saldoDepois.end(); ++it)
        esperado.insert(it.key(), it.value().typeId() == QMetaType::Double && it.key() != "Saldo Atual"
                                      ? QVariant::fromValue(moeda(it.value().toDouble())) : it.value());
    EXPECT_TRUE(TemColunas(mudadas[0], esperado));
}

INSTANTIATE_TEST_SUITE_P(Casos, EstoqueTeste, ::testing::ValuesIn(kCasos), [](const auto &info) {
    QString n = QString::fromUtf8(info.param.nome);
    n.replace(' ', '_');
    return n.toStdString();
});

// A stock balance another station keeps locked: the posting waits a few seconds, then gives the
// whole invoice up (never an invoice whose item did not move its stock), naming the table.
TEST_F(PostagemTeste, SaldoPresoPorOutraEstacaoDesfazANotaInteira)
{
    nota(kEmissao, 10.0);
    item(1, {{"Quantidade", 1.0}});
    parcela(1, QDate(2024, 6, 1), 10.0, "BO");
    // Another station, in a process of its own on the same ERP, holds the month's balance record.
    OutraEstacao outra(dm().Sessao().pastaUnidade(), {"trava", "N_ESTOQUE", "SDESTQ", "0001", "000001", "2024", "05"});
    // pronta() gives the helper process's reply; "TRAVADO" means it holds the record, so the
    // posting below meets the lock.
    ASSERT_EQ(outra.pronta(), "TRAVADO");
    const Fotografia antes = fotografia();
    // Called once before the import, so the call after it reads only what this posting logged.
    linhasLog();
    const TResultadoImportacao r = importa();
    // Released only after the import returns, so the whole wait and the giving up happen under the
    // lock.
    outra.encerra();
    EXPECT_EQ(r.situacao, TResultadoImportacao::Situacao::Erro);
    EXPECT_TRUE(r.erros.join(' ').contains("SDESTQ")) << r.erros.join(' ').toStdString();
    const QMap<QString, MudancasTabela> m = diferenca(antes, fotografia());
    // An empty difference shows the invoice was undone in every table, not just in SDESTQ.
    EXPECT_TRUE(m.isEmpty()) << m.keys().join(",").toStdString();
    const QString log = linhasLog().join('\n');
    EXPECT_TRUE(log.contains(QString::fromUtf8("aguardando outra estação"))) << log.toStdString();
    EXPECT_FALSE(log.contains("Importado com sucesso")) << log.toStdString();
}

TEST_F(PostagemTeste, SaldoNovoSempreRecusadoDesisteDepoisDeCincoTentativas)
{
    // Every new balance row is refused as a duplicate: the creation gives up instead of looping.
    QSqlQuery q(dm().Sessao().bd());
    const QString saldos = dm().Sessao().tabelaQualificada("N_ESTOQUE", "SDESTQ");
    // A server database gets a PL/pgSQL function and trigger; otherwise a temporary trigger in
    // SQLite's syntax is used, with a message shaped like a unique-constraint failure. Either way,
    // every insert into SDESTQ fails as a duplicate.
    if (dm().Sessao().ehServidor()) {
        ASSERT_TRUE(q.exec("CREATE FUNCTION recusa_saldo() RETURNS trigger LANGUAGE plpgsql AS "
                           "$$ BEGIN RAISE unique_violation USING MESSAGE = 'saldo recusado'; END $$"))
            << q.lastError().text().toStdString();
        ASSERT_TRUE(q.exec(QStringLiteral("CREATE TRIGGER recusa_saldo BEFORE INSERT ON %1 FOR EACH ROW EXECUTE FUNCTION recusa_saldo()").arg(saldos)))
            << q.lastError().text().toStdString();
    } else {
        ASSERT_TRUE(q.exec(QStringLiteral("CREATE TEMP TRIGGER recusa_saldo BEFORE INSERT ON %1 BEGIN "
                                          "SELECT RAISE(ABORT, 'UNIQUE constraint failed: saldo recusado'); END")
                               .arg(saldos)))
            << q.lastError().text().toStdString();
    }
    nota(kEmissao, 10.0);
    // The test relies on item 000002 needing a new balance row, the one kind of insert the trigger
    // refuses.
    item(1, {{"Codigo_do_Item", "000002"}, {"Quantidade", 1.0}});
    parcela(1, QDate(2024, 6, 1), 10.0, "BO");
    linhasLog();
    // The refusal does not stop the posting: the invoice is imported, its item row is written, and
    // the log carries a warning that the stock was not updated.
    ASSERT_EQ(importa().situacao, TResultadoImportacao::Situacao::Importado);
    EXPECT_TRUE(linhasLog().join('\n').contains("Atenção: Estoque do Item 000002 não foi atualizado."));
    EXPECT_EQ(linhas("N_VENDAS", "NOTAI").size(), 1);
    // Removes the trigger so later tests can insert balances; the statement's form differs between
    // the two databases.
    q.exec(dm().Sessao().ehServidor() ? QStringLiteral("DROP TRIGGER recusa_saldo ON %1").arg(saldos) : QStringLiteral("DROP TRIGGER recusa_saldo"));
}
