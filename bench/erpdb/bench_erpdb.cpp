// Speed of the ERP table cursor on a product register of 100,000 rows: key look-up, search on an
// indexed non-key column, and append+post of 10,000 rows in autocommit and in one transaction,
// against plain sqlite3 prepared inserts of the same rows in one transaction.
// Goal: inside a transaction the cursor reaches at least half the plain inserts' rate.
// Insert rates are wall-clock (the disk's syncs are part of the cost).
#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <QCoreApplication>
#include <QRandomGenerator>
#include <QSqlQuery>
#include <QTemporaryDir>

#include "erpdb/BackendPostgres.h"
#include "erpdb/CriaErp.h"
#include "erpdb/SessaoErp.h"
#include "erpdb/TabelaErp.h"
#include "erpdb/DM_BDE.h"
#include "erpdb/TransacaoErp.h"
#include "model/CodLancto.h"

namespace {

// Size of the seeded product register; codes 0 to 99,999 are the rows every look-up benchmark can
// hit.
constexpr int kRegistros = 100000;
// Rows each insert benchmark adds, with codes 100,000 to 109,999, all above the seeded ones.
constexpr int kNovas = 10000;

// Ten-digit, zero-padded codes keep text order equal to numeric order, which the deletes in limpa
// rely on: codigo(42) is "0000000042" and codigo(100000) is "0000100000".
QString codigo(int n) { return QStringLiteral("%1").arg(n, 10, 10, QLatin1Char('0')); }
// The same padding after a 789 prefix: barras(42) is "7890000000042".
QString barras(int n) { return QStringLiteral("789%1").arg(n, 10, 10, QLatin1Char('0')); }

// The embedded test register: a new ERP in a temporary folder, 100,000 products written straight
// into its file, and a session opened on it afterwards. Built once through ambiente() and shared
// by every benchmark that uses it.
struct Ambiente {
    QTemporaryDir dir;
    QString pasta;
    QString arquivoEstoque;
    TSessaoErp sessao;

    Ambiente()
    {
        pasta = dir.path() + QStringLiteral("/V");
        CriaErp::criar(pasta);
        // The ERP's tables live in this one file; the raw sqlite3 reference benchmark opens it
        // too.
        arquivoEstoque = pasta + QStringLiteral("/dados_erp.db");
        sqlite3 *db = nullptr;
        sqlite3_open(arquivoEstoque.toUtf8().constData(), &db);
        // All 100,000 inserts run in one transaction through one prepared statement, so the
        // seeding pays one commit instead of one per row.
        sqlite3_exec(db, "BEGIN", nullptr, nullptr, nullptr);
        sqlite3_stmt *st = nullptr;
        // Inside the file the table is named by its alias and table joined with a dot, quoted as a
        // single identifier.
        sqlite3_prepare_v2(db, "INSERT INTO \"N_ESTOQUE.ITENS\" (\"Codigo do Item\", \"Descricao do Item\", \"Codigo de Barras\", \"Referencia\","
                               " \"Unidade Fiscal\", \"NCM\", \"Inativo\", \"PIS_Aliquota\") VALUES (?,?,?,?,?,?,?,?)",
                           -1, &st, nullptr);
        for (int i = 0; i < kRegistros; ++i)
            insere(st, i);
        sqlite3_finalize(st);
        sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
        sqlite3_close(db);
        // The session is opened only after the raw connection has committed and closed, so it sees
        // all seeded rows.
        sessao.abre(pasta);
    }

    // Binds one row for code i and steps it. The text built here lives in local byte arrays that
    // are gone on return, so it is bound as SQLITE_TRANSIENT and SQLite copies it; the literals
    // stay valid, so SQLITE_STATIC skips the copy. The reset lets the same statement take the next
    // row. The values match incluiPeloCursor, so cursor and raw rates compare like for like.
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
        // Deletes every code from "0000100000" up, which takes exactly the rows the insert
        // benchmarks added and none of the seeded ones, through the session's own connection.
        QSqlQuery q(sessao.bd());
        q.prepare(QStringLiteral("DELETE FROM \"N_ESTOQUE.ITENS\" WHERE \"Codigo do Item\" >= ?"));
        q.addBindValue(codigo(kRegistros));
        q.exec();
    }
};

// A function-local static: built on the first call, so the seeding cost falls outside the timed
// loops, and kept until the program exits.
Ambiente &ambiente()
{
    static Ambiente a;
    return a;
}

// The same 100,000 products on the PostgreSQL server named by LUMEXO_TESTE_PG (a database of its
// own, dropped at the end), over its Unix socket: the second column of the side-by-side report.
struct AmbientePostgres {
    // The process id in the name keeps two runs on one server from sharing a database.
    QString banco = QStringLiteral("lumexo_bench_%1").arg(QCoreApplication::applicationPid());
    QString conexao;
    TSessaoErp sessao;

    // An empty variable means no server, and sessaoDe then skips the PostgreSQL runs.
    static QString servidor() { return qEnvironmentVariable("LUMEXO_TESTE_PG"); }
    // Runs one statement on a short-lived connection named bench_admin, opened from the variable's
    // own parameters rather than the benchmark database. The inner block destroys the query before
    // the connection is closed and removed, since Qt warns when a connection is removed while a
    // query still uses it.
    static void administra(const QString &sql)
    {
        {
            BackendPostgres::abreConexao(ConexaoPostgres::le(servidor()), QStringLiteral("bench_admin"), 60000);
            QSqlQuery q(QSqlDatabase::database(QStringLiteral("bench_admin"), false));
            q.exec(sql);
        }
        QSqlDatabase::database(QStringLiteral("bench_admin"), false).close();
        QSqlDatabase::removeDatabase(QStringLiteral("bench_admin"));
    }
    AmbientePostgres()
    {
        ConexaoPostgres c = ConexaoPostgres::le(servidor());
        // The variable's parameters are copied with dbname replaced, then joined as "key=value "
        // pairs, such as "dbname=lumexo_bench_1234 " plus the others.
        c.parametros.insert(QStringLiteral("dbname"), banco);
        for (auto it = c.parametros.constBegin(); it != c.parametros.constEnd(); ++it)
            conexao += it.key() + u'=' + it.value() + u' ';
        // The database has to exist before the ERP schema can be created in it.
        administra(QStringLiteral("CREATE DATABASE %1").arg(banco));
        CriaErp::criarNoServidor(conexao);
        sessao.abrePostgres(conexao);
        QSqlQuery q(sessao.bd());
        // Generates on the server the same 100,000 rows Ambiente::insere writes, in one statement:
        // lpad to 10 digits matches codigo(i), and generate_series includes both ends, hence
        // kRegistros - 1.
        q.exec(QStringLiteral("INSERT INTO n_estoque.\"ITENS\" (\"Codigo do Item\", \"Descricao do Item\", \"Codigo de Barras\", \"Referencia\","
                              " \"Unidade Fiscal\", \"NCM\", \"Inativo\", \"PIS_Aliquota\")"
                              " SELECT lpad(i::text, 10, '0'), 'PRODUTO ' || i, '789' || lpad(i::text, 10, '0'), 'R' || i, 'UN', '61091000', 'N', 1.65"
                              " FROM generate_series(0, %1) i").arg(kRegistros - 1));
        // Gathers planner statistics for the table just filled, before any timed query runs.
        q.exec(QStringLiteral("ANALYZE"));
    }
    ~AmbientePostgres()
    {
        // The session is closed first; the drop then runs on the separate administrative
        // connection.
        sessao.fecha();
        administra(QStringLiteral("DROP DATABASE IF EXISTS %1 WITH (FORCE)").arg(banco));
    }
    // The same deletion as Ambiente::limpa, on the server's schema-qualified table name.
    void limpa()
    {
        QSqlQuery q(sessao.bd());
        q.prepare(QStringLiteral("DELETE FROM n_estoque.\"ITENS\" WHERE \"Codigo do Item\" >= ?"));
        q.addBindValue(codigo(kRegistros));
        q.exec();
    }
};

// Built on the first run with argument 1 and destroyed after main returns, which drops the
// database.
AmbientePostgres &ambientePostgres()
{
    static AmbientePostgres a;
    return a;
}

// The session of the run: 0 the embedded ERP, 1 the PostgreSQL server (skipped without one).
TSessaoErp *sessaoDe(benchmark::State &state)
{
    // Benchmarks registered with Arg(0) and Arg(1) pick the embedded store or the server here.
    if (state.range(0) == 0)
        return &ambiente().sessao;
    if (AmbientePostgres::servidor().isEmpty()) {
        // Marks the run as skipped; each caller returns at once on nullptr without entering its
        // loop.
        state.SkipWithError("sem servidor PostgreSQL (LUMEXO_TESTE_PG)");
        return nullptr;
    }
    return &ambientePostgres().sessao;
}

// Removes the added rows from whichever store the run's argument chose.
void limpa(benchmark::State &state)
{
    if (state.range(0) == 0)
        ambiente().limpa();
    else
        ambientePostgres().limpa();
}

// Looks up random codes by the table's key; each draw is in [0, 100000), so every FindKey targets
// a seeded row. Formatting the code is inside the timed loop.
void BM_IrParaChave(benchmark::State &state)
{
    TSessaoErp *sessao = sessaoDe(state);
    if (!sessao)
        return;
    TTabelaErp itens(sessao, QStringLiteral("Itens"), QStringLiteral("N_ESTOQUE"), QStringLiteral("ITENS"));
    itens.Open();
    auto *rng = QRandomGenerator::global();
    for (auto _ : state) {
        const bool achou = itens.FindKey({codigo(rng->bounded(kRegistros))});
        // Keeps the result alive so the look-up cannot be dropped as unused.
        benchmark::DoNotOptimize(achou);
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_IrParaChave)->ArgName("postgresql")->Arg(0)->Arg(1);

// The same random look-up, but by bar code, a column outside the key, through Locate.
void BM_LocateCodigoDeBarras(benchmark::State &state)
{
    TSessaoErp *sessao = sessaoDe(state);
    if (!sessao)
        return;
    TTabelaErp itens(sessao, QStringLiteral("Itens"), QStringLiteral("N_ESTOQUE"), QStringLiteral("ITENS"));
    itens.Open();
    auto *rng = QRandomGenerator::global();
    for (auto _ : state) {
        const bool achou = itens.Locate(QStringLiteral("Codigo de Barras"), {barras(rng->bounded(kRegistros))});
        benchmark::DoNotOptimize(achou);
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_LocateCodigoDeBarras)->ArgName("postgresql")->Arg(0)->Arg(1);

// Appends codes 100,000 to 109,999, one Post per row, with the values insere writes, so the rows
// compare with the raw inserts and are removed by limpa.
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

// Embedded store only, and one iteration: with no transaction open around them, each of the 10,000
// posts is committed on its own.
void BM_IncluirAutocommit(benchmark::State &state)
{
    TTabelaErp itens(&ambiente().sessao, QStringLiteral("Itens"), QStringLiteral("N_ESTOQUE"), QStringLiteral("ITENS"));
    itens.Open();
    for (auto _ : state) {
        incluiPeloCursor(itens);
        state.PauseTiming();
        // The cleanup is paused so only the 10,000 posts are timed.
        ambiente().limpa();
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * kNovas);
}
BENCHMARK(BM_IncluirAutocommit)->Iterations(1)->UseRealTime()->Unit(benchmark::kMillisecond);

void BM_IncluirEmTransacao(benchmark::State &state)
{
    TSessaoErp *sessao = sessaoDe(state);
    if (!sessao)
        return;
    TTabelaErp itens(sessao, QStringLiteral("Itens"), QStringLiteral("N_ESTOQUE"), QStringLiteral("ITENS"));
    itens.Open();
    for (auto _ : state) {
        // A new transaction for each iteration; its commit is inside the timed part, so the sync
        // counts.
        TTransacaoErp t(*sessao);
        incluiPeloCursor(itens);
        t.commit();
        state.PauseTiming();
        limpa(state);
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * kNovas);
}
// Five iterations per store; the reported time is their mean wall time.
BENCHMARK(BM_IncluirEmTransacao)->ArgName("postgresql")->Arg(0)->Arg(1)->Iterations(5)->UseRealTime()->Unit(benchmark::kMillisecond);

// The baseline: the same 10,000 rows through one prepared statement and one transaction. Opening
// the connection and preparing the statement are timed as well. It writes into the file the
// embedded session also has open, and the session's limpa removes the rows afterwards.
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

// A posting-shaped transaction: one invoice header, 20 items, 20 stock rows moved, 3 installments
// and 2 cash movements, through the layer's cursors (each record locked, saved, its lock held to
// the commit), committed as one transaction.
constexpr int kNotas = 1000;
// Items per invoice; also the number of stock rows seeded and moved by each posting.
constexpr int kItensNota = 20;

// Holds five cursors on one session and posts invoices through them. The session reference is
// declared first, so it is bound before the cursor initialisers take its address.
struct Postagem {
    TSessaoErp &s;
    TTabelaErp notaC{&s, QStringLiteral("NotaC"), QStringLiteral("N_VENDAS"), QStringLiteral("NOTAC")};
    TTabelaErp notaI{&s, QStringLiteral("NotaI"), QStringLiteral("N_VENDAS"), QStringLiteral("NOTAI")};
    TTabelaErp notaV{&s, QStringLiteral("NotaV"), QStringLiteral("N_VENDAS"), QStringLiteral("NOTAV")};
    TTabelaErp sdEstq{&s, QStringLiteral("SdEstq"), QStringLiteral("N_ESTOQUE"), QStringLiteral("SDESTQ")};
    TTabelaErp movCont{&s, QStringLiteral("MovCont"), QStringLiteral("N_CTACOR"), QStringLiteral("MOVCONT")};

    explicit Postagem(TSessaoErp &sessao) : s(sessao)
    {
        // Every cursor is opened once here and reused by all postings.
        for (TTabelaErp *t : {&notaC, &notaI, &notaV, &sdEstq, &movCont})
            t->Open();
        TTransacaoErp t(s);
        // Seeds one balance row for each of items 0 to 19 in the 2024/01 period with 1,000,000
        // units; 1,000 invoices taking 2 units each leave 998,000.
        for (int i = 0; i < kItensNota; ++i) {
            sdEstq.Append();
            sdEstq.SetValue(QStringLiteral("Codigo da Empresa"), QStringLiteral("0001"));
            sdEstq.SetValue(QStringLiteral("Codigo do Item"), codigo(i));
            sdEstq.SetValue(QStringLiteral("Ano Referencia"), QStringLiteral("2024"));
            sdEstq.SetValue(QStringLiteral("Mes Referencia"), QStringLiteral("01"));
            sdEstq.SetValue(QStringLiteral("Saldo Atual"), 1000000);
            sdEstq.Post();
        }
        t.commit();
    }

    // Six-digit padded number: numero(7) is "000007".
    static QString numero(int n) { return QStringLiteral("%1").arg(n, 6, 10, QLatin1Char('0')); }

    // Posts invoice n in one transaction: 1 header, 20 items, 20 balance updates, 3 installments
    // and 2 movements, 46 row writes committed together.
    void posta(int n)
    {
        TTransacaoErp t(s);
        const QString doc = numero(n);
        notaC.Append();
        notaC.SetValue(QStringLiteral("Codigo da Empresa"), QStringLiteral("0001"));
        notaC.SetValue(QStringLiteral("Numero do Documento"), doc);
        notaC.SetValue(QStringLiteral("Serie do Documento"), QStringLiteral("1"));
        notaC.SetValue(QStringLiteral("Razao Social"), QStringLiteral("CLIENTE %1").arg(n));
        notaC.SetValue(QStringLiteral("Valor Nota Fiscal"), 1234.5);
        notaC.Post();
        for (int i = 0; i < kItensNota; ++i) {
            notaI.Append();
            notaI.SetValue(QStringLiteral("Codigo da Empresa"), QStringLiteral("0001"));
            notaI.SetValue(QStringLiteral("Numero do Documento"), doc);
            notaI.SetValue(QStringLiteral("Serie do Documento"), QStringLiteral("1"));
            notaI.SetValue(QStringLiteral("Item do Documento"), i + 1);
            notaI.SetValue(QStringLiteral("Codigo do Item"), codigo(i));
            notaI.SetValue(QStringLiteral("Quantidade"), 2);
            notaI.Post();
            // Positions on the balance row by its four-part key (company, item, year, month)
            // before editing it; the constructor seeded that row.
            sdEstq.FindKey({QStringLiteral("0001"), codigo(i), QStringLiteral("2024"), QStringLiteral("01")});
            sdEstq.Edit();
            // Read, subtract and write through the cursor, where the raw version does the
            // subtraction inside one UPDATE.
            sdEstq.SetValue(QStringLiteral("Saldo Atual"), sdEstq.Value(QStringLiteral("Saldo Atual")).toDouble() - 2);
            sdEstq.Post();
        }
        for (int p = 1; p <= 3; ++p) {
            notaV.Append();
            notaV.SetValue(QStringLiteral("Codigo da Empresa"), QStringLiteral("0001"));
            notaV.SetValue(QStringLiteral("Numero do Documento"), doc);
            notaV.SetValue(QStringLiteral("Serie do Documento"), QStringLiteral("1"));
            notaV.SetValue(QStringLiteral("Sequencia"), p);
            // Three installments of 411.5 add up to the header's 1,234.5.
            notaV.SetValue(QStringLiteral("Valor"), 411.5);
            notaV.Post();
        }
        for (int m = 0; m < 2; ++m) {
            movCont.Append();
            // Invoice n takes launch numbers 2n and 2n+1, so none repeats across invoices: invoice
            // 1 uses "000002" and "000003", invoice 1,000 uses "002000" and "002001". Two
            // movements of 617.25 again make 1,234.5.
            movCont.SetValue(QStringLiteral("Numero do Lancamento"), numero(2 * n + m));
            movCont.SetValue(QStringLiteral("Numero do Documento"), doc);
            movCont.SetValue(QStringLiteral("Valor"), 617.25);
            movCont.Post();
        }
        t.commit();
    }
};

// The same rows with plain prepared statements, one transaction per invoice.
struct PostagemSqlite3 {
    sqlite3 *db = nullptr;
    // Five statements prepared once in the constructor and finalised in the destructor, reused by
    // every posting.
    sqlite3_stmt *nc = nullptr, *ni = nullptr, *se = nullptr, *nv = nullptr, *mc = nullptr;
    explicit PostagemSqlite3(const QString &arquivo)
    {
        sqlite3_open(arquivo.toUtf8().constData(), &db);
        // Waits up to 60 s for a lock held by another connection instead of failing at once.
        sqlite3_busy_timeout(db, 60000);
        sqlite3_prepare_v2(db, "INSERT INTO \"N_VENDAS.NOTAC\" (\"Codigo da Empresa\", \"Numero do Documento\", \"Serie do Documento\","
                               " \"Razao Social\", \"Valor Nota Fiscal\") VALUES ('0001', ?, '1', ?, 1234.5)", -1, &nc, nullptr);
        sqlite3_prepare_v2(db, "INSERT INTO \"N_VENDAS.NOTAI\" (\"Codigo da Empresa\", \"Numero do Documento\", \"Serie do Documento\","
                               " \"Item do Documento\", \"Codigo do Item\", \"Quantidade\") VALUES ('0001', ?, '1', ?, ?, 2)", -1, &ni, nullptr);
        // The balance is decremented inside the UPDATE, with no read first.
        sqlite3_prepare_v2(db, "UPDATE \"N_ESTOQUE.SDESTQ\" SET \"Saldo Atual\" = \"Saldo Atual\" - 2 WHERE \"Codigo da Empresa\" = '0001'"
                               " AND \"Codigo do Item\" = ? AND \"Ano Referencia\" = '2024' AND \"Mes Referencia\" = '01'", -1, &se, nullptr);
        sqlite3_prepare_v2(db, "INSERT INTO \"N_VENDAS.NOTAV\" (\"Codigo da Empresa\", \"Numero do Documento\", \"Serie do Documento\","
                               " \"Sequencia\", \"Valor\") VALUES ('0001', ?, '1', ?, 411.5)", -1, &nv, nullptr);
        sqlite3_prepare_v2(db, "INSERT INTO \"N_CTACOR.MOVCONT\" (\"Numero do Lancamento\", \"Numero do Documento\", \"Valor\")"
                               " VALUES (?, ?, 617.25)", -1, &mc, nullptr);
    }
    ~PostagemSqlite3()
    {
        for (sqlite3_stmt *st : {nc, ni, se, nv, mc})
            sqlite3_finalize(st);
        sqlite3_close(db);
    }
    // Bound as transient because the UTF-8 bytes are gone when this returns.
    static void texto(sqlite3_stmt *st, int i, const QString &v)
    {
        const QByteArray b = v.toUtf8();
        sqlite3_bind_text(st, i, b.constData(), int(b.size()), SQLITE_TRANSIENT);
    }
    // Runs the statement and resets it so it can take the next binding.
    static void passo(sqlite3_stmt *st)
    {
        sqlite3_step(st);
        sqlite3_reset(st);
    }
    void posta(int n)
    {
        const QString doc = Postagem::numero(n);
        // BEGIN IMMEDIATE takes the write lock when the transaction starts rather than at its
        // first write.
        sqlite3_exec(db, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr);
        texto(nc, 1, doc);
        texto(nc, 2, QStringLiteral("CLIENTE %1").arg(n));
        passo(nc);
        for (int i = 0; i < kItensNota; ++i) {
            texto(ni, 1, doc);
            sqlite3_bind_int(ni, 2, i + 1);
            texto(ni, 3, codigo(i));
            passo(ni);
            texto(se, 1, codigo(i));
            passo(se);
        }
        for (int p = 1; p <= 3; ++p) {
            texto(nv, 1, doc);
            sqlite3_bind_int(nv, 2, p);
            passo(nv);
        }
        for (int m = 0; m < 2; ++m) {
            texto(mc, 1, Postagem::numero(2 * n + m));
            texto(mc, 2, doc);
            passo(mc);
        }
        sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
    }
};

// A fresh ERP for each posting benchmark (not timed).
struct ErpVazio {
    QTemporaryDir dir;
    // Declared after dir, so the temporary directory already exists when its path is read.
    QString pasta = dir.path() + QStringLiteral("/V");
    // Creates the ERP schema in a new folder for each use.
    ErpVazio() { CriaErp::criar(pasta); }
};

void BM_PostagemPelaCamada(benchmark::State &state)
{
    // Timing starts after the ERP is created, the session opened and the stock rows seeded; only
    // the 1,000 postings count.
    for (auto _ : state) {
        state.PauseTiming();
        ErpVazio erp;
        TSessaoErp s;
        s.abre(erp.pasta);
        Postagem p(s);
        state.ResumeTiming();
        for (int n = 1; n <= kNotas; ++n)
            p.posta(n);
    }
    state.SetItemsProcessed(state.iterations() * kNotas);
    // kIsRate divides the count by the elapsed time, so this reports postings per second.
    state.counters["transacoes_por_s"] = benchmark::Counter(double(state.iterations() * kNotas), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_PostagemPelaCamada)->Iterations(1)->UseRealTime()->Unit(benchmark::kMillisecond);

void BM_PostagemSqlite3(benchmark::State &state)
{
    for (auto _ : state) {
        state.PauseTiming();
        ErpVazio erp;
        {
            TSessaoErp s;
            s.abre(erp.pasta);
            Postagem semear(s); // the same 20 stock rows
        }
        PostagemSqlite3 p(erp.pasta + QStringLiteral("/dados_erp.db"));
        state.ResumeTiming();
        for (int n = 1; n <= kNotas; ++n)
            p.posta(n);
    }
    state.SetItemsProcessed(state.iterations() * kNotas);
    state.counters["transacoes_por_s"] = benchmark::Counter(double(state.iterations() * kNotas), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_PostagemSqlite3)->Iterations(1)->UseRealTime()->Unit(benchmark::kMillisecond);

// The next launch number of a cash-movement table of 1,000,000 rows: one query through the key.
void BM_ProximoLancamentoEm1M(benchmark::State &state)
{
    // Both statics are initialised once, so the 1,000,000-row table is built on the first run only
    // and reused by every repetition.
    static ErpVazio erp;
    static const bool semeado = [] {
        sqlite3 *db = nullptr;
        sqlite3_open((erp.pasta + QStringLiteral("/dados_erp.db")).toUtf8().constData(), &db);
        // Counts i from 1 to 1,000,000 and writes i - 1 with six digits, so the numbers run from
        // "000000" to "999999", every six-digit number taken.
        sqlite3_exec(db,
                     "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 1000000)"
                     " INSERT INTO \"N_CTACOR.MOVCONT\" (\"Numero do Lancamento\", \"Valor\") SELECT printf('%06d', i - 1), 10.5 FROM n",
                     nullptr, nullptr, nullptr);
        sqlite3_close(db);
        return true;
    }();
    Q_UNUSED(semeado);
    // The variable points at the folder before TSys and TDM_BDE are built.
    qputenv("LUMEXO_DRIVE_V", erp.pasta.toUtf8());
    TSys sys;
    TDM_BDE dm({QStringLiteral("V")}, sys);
    QString proximo;
    for (auto _ : state) {
        proximo = TCodLancto::Proximo_Codigo_Lanc(QStringLiteral("MovCont"));
        benchmark::DoNotOptimize(proximo);
    }
    // After the loop the last result must be "A00000"; otherwise the run is reported as an error.
    if (proximo != QStringLiteral("A00000"))
        state.SkipWithError("próximo número errado");
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_ProximoLancamentoEm1M)->Unit(benchmark::kMicrosecond);

// The record locks of one posted invoice on the embedded store: 26 records (its stock rows, the
// customer's card, the header...) locked inside the posting's transaction, each refused at once
// if another station held it, and all freed with the commit (here an empty one, so only the lock
// table's cost is timed). CPU per invoice; goal: well under 1 ms (a 20-item invoice's budget is 3 ms).
void BM_TravasDeUmaNota(benchmark::State &state)
{
    // The lock table of the embedded session; no row is written here.
    TravasErp &travas = ambiente().sessao.travas();
    const QString alias = QStringLiteral("N_ESTOQUE"), tabela = QStringLiteral("SDESTQ");
    QStringList chaves;
    // 26 keys in the balance table's key form, built before timing; the first is
    // "0001|0000000000|2024|01".
    for (int i = 0; i < 26; ++i)
        chaves << QStringLiteral("0001|%1|2024|01").arg(codigo(i));
    for (auto _ : state) {
        travas.aoIniciarTransacao();
        for (const QString &chave : std::as_const(chaves))
            travas.trava(alias, tabela, chave, 1);
        // An empty commit callback, so each iteration times only starting, taking the 26 locks and
        // releasing them.
        travas.confirmaELibera([] {});
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_TravasDeUmaNota)->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char **argv)
{
    // Qt's SQL connections need a core application instance to exist.
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
