// Speed of the ERP table cursor on a product register of 100,000 rows: key look-up, search on an
// indexed non-key column, and append+post of 10,000 rows in autocommit and in one transaction,
// against plain sqlite3 prepared inserts of the same rows in one transaction.
// Goal: inside a transaction the cursor reaches at least a third of the plain inserts' rate.
// Insert rates are wall-clock (the disk's syncs are part of the cost).
#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <QCoreApplication>
#include <QRandomGenerator>
#include <QSqlQuery>
#include <QTemporaryDir>

#include "erpdb/CriaErp.h"
#include "erpdb/SessaoErp.h"
#include "erpdb/TabelaErp.h"
#include "erpdb/TransacaoErp.h"

namespace {

constexpr int kRegistros = 100000;
constexpr int kNovas = 10000;

QString codigo(int n) { return QStringLiteral("%1").arg(n, 10, 10, QLatin1Char('0')); }
QString barras(int n) { return QStringLiteral("789%1").arg(n, 10, 10, QLatin1Char('0')); }

struct Ambiente {
    QTemporaryDir dir;
    QString pasta;
    QString arquivoEstoque;
    TSessaoErp sessao;

    Ambiente()
    {
        pasta = dir.path() + QStringLiteral("/V");
        CriaErp::criar(pasta);
        arquivoEstoque = pasta + QStringLiteral("/dados_erp.db");
        sqlite3 *db = nullptr;
        sqlite3_open(arquivoEstoque.toUtf8().constData(), &db);
        sqlite3_exec(db, "BEGIN", nullptr, nullptr, nullptr);
        sqlite3_stmt *st = nullptr;
        sqlite3_prepare_v2(db, "INSERT INTO \"N_ESTOQUE.ITENS\" (\"Codigo do Item\", \"Descricao do Item\", \"Codigo de Barras\", \"Referencia\","
                               " \"Unidade Fiscal\", \"NCM\", \"Inativo\", \"PIS_Aliquota\") VALUES (?,?,?,?,?,?,?,?)",
                           -1, &st, nullptr);
        for (int i = 0; i < kRegistros; ++i)
            insere(st, i);
        sqlite3_finalize(st);
        sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
        sqlite3_close(db);
        sessao.abre(pasta);
    }

    static void insere(sqlite3_stmt *st, int i)
    {
        const QByteArray c = codigo(i).toUtf8(), d = QStringLiteral("PRODUTO %1").arg(i).toUtf8(), b = barras(i).toUtf8(),
                         r = QStringLiteral("R%1").arg(i).toUtf8();
        sqlite3_bind_text(st, 1, c.constData(), int(c.size()), SQLITE_TRANSIENT);
        sqlite3_bind_text(st, 2, d.constData(), int(d.size()), SQLITE_TRANSIENT);
        sqlite3_bind_text(st, 3, b.constData(), int(b.size()), SQLITE_TRANSIENT);
        sqlite3_bind_text(st, 4, r.constData(), int(r.size()), SQLITE_TRANSIENT);
        sqlite3_bind_text(st, 5, "UN", 2, SQLITE_STATIC);
        sqlite3_bind_text(st, 6, "61091000", 8, SQLITE_STATIC);
        sqlite3_bind_text(st, 7, "N", 1, SQLITE_STATIC);
        sqlite3_bind_double(st, 8, 1.65);
        sqlite3_step(st);
        sqlite3_reset(st);
    }

    // Removes the rows an insert benchmark added (not timed).
    void limpa()
    {
        QSqlQuery q(sessao.bd());
        q.prepare(QStringLiteral("DELETE FROM \"N_ESTOQUE.ITENS\" WHERE \"Codigo do Item\" >= ?"));
        q.addBindValue(codigo(kRegistros));
        q.exec();
    }
};

Ambiente &ambiente()
{
    static Ambiente a;
    return a;
}

void BM_IrParaChave(benchmark::State &state)
{
    TTabelaErp itens(&ambiente().sessao, QStringLiteral("Itens"), QStringLiteral("N_ESTOQUE"), QStringLiteral("ITENS"));
    itens.Open();
    auto *rng = QRandomGenerator::global();
    for (auto _ : state) {
        const bool achou = itens.FindKey({codigo(rng->bounded(kRegistros))});
        benchmark::DoNotOptimize(achou);
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_IrParaChave);

void BM_LocateCodigoDeBarras(benchmark::State &state)
{
    TTabelaErp itens(&ambiente().sessao, QStringLiteral("Itens"), QStringLiteral("N_ESTOQUE"), QStringLiteral("ITENS"));
    itens.Open();
    auto *rng = QRandomGenerator::global();
    for (auto _ : state) {
        const bool achou = itens.Locate(QStringLiteral("Codigo de Barras"), {barras(rng->bounded(kRegistros))});
        benchmark::DoNotOptimize(achou);
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_LocateCodigoDeBarras);

void incluiPeloCursor(TTabelaErp &itens)
{
    for (int i = kRegistros; i < kRegistros + kNovas; ++i) {
        itens.Append();
        itens.SetValue(QStringLiteral("Codigo do Item"), codigo(i));
        itens.SetValue(QStringLiteral("Descricao do Item"), QStringLiteral("PRODUTO %1").arg(i));
        itens.SetValue(QStringLiteral("Codigo de Barras"), barras(i));
        itens.SetValue(QStringLiteral("Referencia"), QStringLiteral("R%1").arg(i));
        itens.SetValue(QStringLiteral("Unidade Fiscal"), QStringLiteral("UN"));
        itens.SetValue(QStringLiteral("NCM"), QStringLiteral("61091000"));
        itens.SetValue(QStringLiteral("Inativo"), QStringLiteral("N"));
        itens.SetValue(QStringLiteral("PIS_Aliquota"), 1.65);
        itens.Post();
    }
}

void BM_IncluirAutocommit(benchmark::State &state)
{
    TTabelaErp itens(&ambiente().sessao, QStringLiteral("Itens"), QStringLiteral("N_ESTOQUE"), QStringLiteral("ITENS"));
    itens.Open();
    for (auto _ : state) {
        incluiPeloCursor(itens);
        state.PauseTiming();
        ambiente().limpa();
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * kNovas);
}
BENCHMARK(BM_IncluirAutocommit)->Iterations(1)->UseRealTime()->Unit(benchmark::kMillisecond);

void BM_IncluirEmTransacao(benchmark::State &state)
{
    TTabelaErp itens(&ambiente().sessao, QStringLiteral("Itens"), QStringLiteral("N_ESTOQUE"), QStringLiteral("ITENS"));
    itens.Open();
    for (auto _ : state) {
        TTransacaoErp t(ambiente().sessao);
        incluiPeloCursor(itens);
        t.commit();
        state.PauseTiming();
        ambiente().limpa();
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * kNovas);
}
BENCHMARK(BM_IncluirEmTransacao)->Iterations(5)->UseRealTime()->Unit(benchmark::kMillisecond);

void BM_ReferenciaSqlite3EmTransacao(benchmark::State &state)
{
    Ambiente &a = ambiente();
    for (auto _ : state) {
        sqlite3 *db = nullptr;
        sqlite3_open(a.arquivoEstoque.toUtf8().constData(), &db);
        sqlite3_exec(db, "BEGIN", nullptr, nullptr, nullptr);
        sqlite3_stmt *st = nullptr;
        sqlite3_prepare_v2(db, "INSERT INTO \"N_ESTOQUE.ITENS\" (\"Codigo do Item\", \"Descricao do Item\", \"Codigo de Barras\", \"Referencia\","
                               " \"Unidade Fiscal\", \"NCM\", \"Inativo\", \"PIS_Aliquota\") VALUES (?,?,?,?,?,?,?,?)",
                           -1, &st, nullptr);
        for (int i = kRegistros; i < kRegistros + kNovas; ++i)
            Ambiente::insere(st, i);
        sqlite3_finalize(st);
        sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
        sqlite3_close(db);
        state.PauseTiming();
        a.limpa();
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * kNovas);
}
BENCHMARK(BM_ReferenciaSqlite3EmTransacao)->Iterations(5)->UseRealTime()->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
