/*
 * Tests how a typed PostgreSQL connection text is parsed into parameters and how bad texts are
 * refused, then, against a live server, where a server warning ends up. The live test swaps
 * standard error for a temporary file and installs a Qt message handler. It restores both before
 * asserting anything, so the file shows what libpq wrote directly and the handler's list shows
 * what Qt reported.
 */
#include <gtest/gtest.h>

#include <QFile>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QStringList>
#include <QTemporaryFile>

#include <unistd.h>

#include "ErpServidorTeste.h"
#include "erpdb/BackendPostgres.h"
#include "erpdb/ErroBanco.h"

// The server connection string as a person types it: key=value pairs, quoted values, and refusals
// that say what is wrong without ever repeating a secret.
TEST(ConexaoPostgres, LeParesChaveValor)
{
    // Leading and trailing spaces are dropped, and the quoted user keeps its inner space;
    // descricao() then combines dbname, host, port and user into one line.
    const ConexaoPostgres c = ConexaoPostgres::le(QStringLiteral("  host=db.loja port=5433 dbname=erp user='caixa 2' sslmode=require "));
    EXPECT_EQ(c.parametros.value(QStringLiteral("host")), QStringLiteral("db.loja"));
    EXPECT_EQ(c.parametros.value(QStringLiteral("port")), QStringLiteral("5433"));
    EXPECT_EQ(c.parametros.value(QStringLiteral("dbname")), QStringLiteral("erp"));
    EXPECT_EQ(c.parametros.value(QStringLiteral("user")), QStringLiteral("caixa 2"));
    EXPECT_EQ(c.parametros.value(QStringLiteral("sslmode")), QStringLiteral("require"));
    EXPECT_EQ(c.descricao(), QStringLiteral("banco erp em db.loja:5433 (usuário caixa 2)"));
}

TEST(ConexaoPostgres, RecusaSemRepetirSegredo)
{
    const struct {
        const char *nome;
        const char *texto;
        const char *motivo; // part of the message
    } casos[] = {
        {"senha na cadeia", "host=h dbname=erp password=Segredo42", "PGPASSWORD"},
        {"senha entre aspas", "dbname=erp password='Segredo42 x'", "PGPASSWORD"},
        {"endereço com senha", "postgresql://caixa:Segredo42@h/erp?sslmode=require", "postgresql://"},
        {"endereço postgres:// com senha", "POSTGRES://caixa:Segredo42@h:5432/erp", "postgresql://"},
        {"chave estranha com senha", "dbname=erp caixa:Segredo42@h=1", "parâmetro desconhecido"},
        {"parâmetro desconhecido", "dbname=erp banco=x", "parâmetro \"banco\" desconhecido"},
        {"sem dbname", "host=h user=u", "falta dbname"},
        {"aspas sem fechamento", "dbname='erp", "aspas sem fechamento"},
        {"sem sinal de igual", "dbname=erp Segredo42", "esperado chave=valor"},
    };
    // Each case must throw EDBEngineError; reaching ADD_FAILURE means the text was accepted.
    for (const auto &c : casos) {
        SCOPED_TRACE(c.nome);
        try {
            ConexaoPostgres::le(QString::fromUtf8(c.texto));
            ADD_FAILURE() << "aceitou " << c.texto;
        } catch (const EDBEngineError &e) {
            EXPECT_TRUE(e.Message().startsWith(QString::fromUtf8("Configuração da conexão com o servidor PostgreSQL inválida"))) << e.what();
            EXPECT_TRUE(e.Message().contains(QString::fromUtf8(c.motivo))) << e.what();
            // The check ignores case, so the secret must not appear in any casing, including
            // inside the echoed key of the "chave estranha" case.
            EXPECT_FALSE(e.Message().contains(QStringLiteral("Segredo42"), Qt::CaseInsensitive)) << e.what();
        }
    }
}

namespace {
// Filled by guardaMensagem while it is installed as the Qt handler, and cleared before each use.
QStringList g_mensagensQt;
void guardaMensagem(QtMsgType, const QMessageLogContext &contexto, const QString &texto)
{
    // A message may have a null category, so it is replaced by an empty prefix; the "category:
    // text" form is what lets the test filter on "qt.sql".
    g_mensagensQt << QString::fromLatin1(contexto.category ? contexto.category : "") + QStringLiteral(": ") + texto;
}
} // namespace

// A warning the server sends (a stop of the server says "terminating connection…" this way) reaches
// the program as a driver warning, never libpq's own line on standard error.
TEST(ConexaoPostgres, AvisoDoServidorNaoVaiDiretoAoTerminal)
{
    // Without a configured test server the test is skipped rather than failed.
    if (ErpServidorTeste::servidor().isEmpty())
        GTEST_SKIP() << "sem servidor PostgreSQL de teste (LUMEXO_TESTE_PG)";
    const QString nome = QStringLiteral("teste_aviso_servidor");
    BackendPostgres::abreConexao(ConexaoPostgres::le(ErpServidorTeste::servidor()), nome, 60000);
    QTemporaryFile saida;
    ASSERT_TRUE(saida.open());
    // Flushes before redirecting, so earlier buffered output is not written into the temporary
    // file.
    std::fflush(stderr);
    // Keeps a duplicate of the real standard error so it can be put back after the query.
    const int antigo = dup(STDERR_FILENO);
    ASSERT_GE(dup2(saida.handle(), STDERR_FILENO), 0);
    g_mensagensQt.clear();
    const QtMessageHandler anterior = qInstallMessageHandler(guardaMensagem);
    bool executou = false;
    {
        QSqlQuery q(QSqlDatabase::database(nome));
        executou = q.exec(QStringLiteral("DO $$BEGIN RAISE WARNING 'aviso-de-teste-42'; END$$"));
    }
    // Handler and stderr are restored before the first ASSERT, because a failing ASSERT returns at
    // once and would leave them redirected.
    qInstallMessageHandler(anterior);
    std::fflush(stderr);
    dup2(antigo, STDERR_FILENO);
    close(antigo);
    QSqlDatabase::removeDatabase(nome);
    ASSERT_TRUE(executou);
    QFile lido(saida.fileName());
    ASSERT_TRUE(lido.open(QIODevice::ReadOnly));
    EXPECT_FALSE(lido.readAll().contains("aviso-de-teste-42"));
    // Exactly one captured message must carry both the warning text and the qt.sql category.
    EXPECT_TRUE(g_mensagensQt.filter(QStringLiteral("aviso-de-teste-42")).filter(QStringLiteral("qt.sql")).size() == 1)
        << g_mensagensQt.join(QStringLiteral(" | ")).toStdString();
}
