/*
 * Runs the built lumexo executable as a separate process and checks its exit status, its printed
 * text and its JSON output for the paradox and erp migrar commands. It also copies a migrated
 * store to the test server and back. lumexo collects each run into an Execucao. conteudo reads an
 * embedded store back as sorted, quoted row strings, so that two stores can be compared table by
 * table. Each test starts from a fresh temporary folder holding the legacy tables made by
 * OrigemLegada. The first two tests run only without the server, the last only with it.
 */
#include <QDir>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include "OrigemLegada.h"
#include "erpdb/CaminhosErp.h"
#include "erpdb/CriaErp.h"
#include "tests/erpdb/ErpServidorTeste.h"

// `lumexo paradox` and `lumexo erp migrar` as a person runs them: exit status, what is printed,
// the JSON documents, and the round trip of a migrated store through the server.
namespace {

struct Execucao {
    int status = -1;
    QByteArray saida, erros;
};

// Starts LUMEXO_EXE with the given arguments, waits up to five minutes, and returns the status,
// standard output and standard error. A crash or any other abnormal end gives status -1, which
// never matches an expected exit code.
Execucao lumexo(const QStringList &args)
{
    QProcess p;
    p.start(QString::fromUtf8(LUMEXO_EXE), args);
    Execucao e;
    EXPECT_TRUE(p.waitForFinished(300000)) << args.join(u' ').toStdString();
    e.status = p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
    e.saida = p.readAllStandardOutput();
    e.erros = p.readAllStandardError();
    return e;
}

// Every table of an embedded store: its rows as the store quotes them, sorted.
QMap<QString, QStringList> conteudo(const QString &pastaErp)
{
    QMap<QString, QStringList> tabelas;
    // A named connection keeps this one apart from the default connection. It is removed before
    // returning.
    const QString nome = QStringLiteral("migracao_%1").arg(qHash(pastaErp));
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), nome);
        db.setDatabaseName(CaminhosErp::arquivoDadosErp(pastaErp));
        // The store is opened read-only, so comparing it never alters it.
        db.setConnectOptions(QStringLiteral("QSQLITE_OPEN_READONLY"));
        EXPECT_TRUE(db.open()) << db.lastError().text().toStdString();
        QSqlQuery lista(db);
        // The sqlite_ prefix excludes SQLite's internal tables.
        EXPECT_TRUE(lista.exec(QStringLiteral("select name from sqlite_master where type = 'table' and name not like 'sqlite_%'")));
        QStringList nomes;
        while (lista.next())
            nomes << lista.value(0).toString();
        for (const QString &t : nomes) {
            // Table names such as N_ESTOQUE.ITENS contain a dot, so they are used double-quoted.
            const QString citada = u'"' + t + u'"';
            QSqlQuery colunas(db);
            EXPECT_TRUE(colunas.exec(QStringLiteral("pragma table_info(%1)").arg(citada)));
            QStringList partes;
            while (colunas.next())
                partes << QStringLiteral("quote(\"%1\")").arg(colunas.value(1).toString());
            QSqlQuery linhas(db);
            EXPECT_TRUE(linhas.exec(QStringLiteral("select %1 from %2").arg(partes.join(QStringLiteral(" || '|' || ")), citada)));
            QStringList &r = tabelas[t];
            while (linhas.next())
                r << linhas.value(0).toString();
            // Sorting makes the comparison independent of row order.
            r.sort();
        }
    }
    QSqlDatabase::removeDatabase(nome);
    return tabelas;
}

class Comandos : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_dir.isValid());
        // Builds the legacy tables under the legado subfolder. The tests use its raiz folder and
        // its duplic and itens tables.
        m_origem = std::make_unique<OrigemLegada>(m_dir.filePath(QStringLiteral("legado")));
    }
    QTemporaryDir m_dir;
    std::unique_ptr<OrigemLegada> m_origem;
};

TEST_F(Comandos, ParadoxMostraATabelaEmJson)
{
    // Runs only in the run without the test server, since this command touches no store.
    if (ErpServidorTeste::ativo())
        GTEST_SKIP() << "não usa o servidor";
    const QString saida = m_dir.filePath(QStringLiteral("duplic.json"));
    const Execucao e = lumexo({QStringLiteral("paradox"), m_origem->duplic, QStringLiteral("--json"), saida});
    ASSERT_EQ(e.status, 0) << e.erros.constData();
    // The header's code page must be reported on standard output.
    EXPECT_TRUE(QString::fromUtf8(e.saida).contains(QStringLiteral("página de código 1252 (cabeçalho)"))) << e.saida.constData();
    QFile f(saida);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    QJsonParseError erro;
    const QJsonObject doc = QJsonDocument::fromJson(f.readAll(), &erro).object();
    ASSERT_EQ(erro.error, QJsonParseError::NoError) << erro.errorString().toStdString();
    EXPECT_EQ(doc.value(QStringLiteral("lidos")).toInt(), 2);
    EXPECT_EQ(doc.value(QStringLiteral("campos")).toArray().size(), 13);
    const QJsonObject primeiro = doc.value(QStringLiteral("registros")).toArray().at(0).toObject();
    EXPECT_EQ(primeiro.value(QStringLiteral("Razao Social")).toString(), QStringLiteral("Ação € Ltda"));
    EXPECT_EQ(primeiro.value(QStringLiteral("Valor do Documento")).toDouble(), -1234.5678);
    EXPECT_EQ(primeiro.value(QStringLiteral("Observacoes")).toString().size(), 150);
    const QJsonObject segundo = doc.value(QStringLiteral("registros")).toArray().at(1).toObject();
    EXPECT_TRUE(segundo.value(QStringLiteral("Data de Emissao")).isNull());
    // toBool(true) defaults to true, so a missing or non-boolean Tipo fails instead of passing as
    // false.
    EXPECT_EQ(segundo.value(QStringLiteral("Tipo")).toBool(true), false);

    // A damaged file: a message naming it, no crash, status 1.
    QFile::resize(m_origem->itens, 1000);
    // Truncated to 1000 bytes, the itens table must be reported as damaged on standard error, with
    // status 1.
    const Execucao dano = lumexo({QStringLiteral("paradox"), m_origem->itens});
    EXPECT_EQ(dano.status, 1);
    EXPECT_TRUE(QString::fromUtf8(dano.erros).contains(QStringLiteral("está danificada"))) << dano.erros.constData();
}

TEST_F(Comandos, MigrarRelataEmJsonEDizQueRecusouLinhas)
{
    if (ErpServidorTeste::ativo())
        GTEST_SKIP() << "não usa o servidor";
    const QString destino = m_dir.filePath(QStringLiteral("destino"));
    // The dry run is given no destination.
    const Execucao seco = lumexo({QStringLiteral("erp"), QStringLiteral("migrar"), m_origem->raiz, QStringLiteral("--seco")});
    EXPECT_EQ(seco.status, 3) << seco.erros.constData(); // rows would be refused
    EXPECT_TRUE(QString::fromUtf8(seco.saida).contains(QStringLiteral("a seco"))) << seco.saida.constData();

    const Execucao e = lumexo({QStringLiteral("erp"), QStringLiteral("migrar"), m_origem->raiz, destino, QStringLiteral("--json")});
    EXPECT_EQ(e.status, 3) << e.erros.constData();
    // Standard error is not a terminal here, so no carriage-return progress line may appear.
    EXPECT_FALSE(e.erros.contains('\r')) << "sem terminal, sem linha de progresso";
    const QJsonObject r = QJsonDocument::fromJson(e.saida).object();
    EXPECT_EQ(r.value(QStringLiteral("escritas")).toInt(), 5) << e.saida.constData();
    EXPECT_EQ(r.value(QStringLiteral("recusadas")).toInt(), 3);
    // The same toBool(true) default applies: a missing completa key fails the check.
    EXPECT_FALSE(r.value(QStringLiteral("completa")).toBool(true));
    bool achou = false;
    for (const QJsonValue &v : r.value(QStringLiteral("tabelas")).toArray()) {
        const QJsonObject t = v.toObject();
        if (t.value(QStringLiteral("tabela")).toString() != u"ITENS")
            continue;
        achou = true;
        EXPECT_EQ(t.value(QStringLiteral("situacao")).toString(), QStringLiteral("migrada"));
        EXPECT_EQ(t.value(QStringLiteral("colunas_ignoradas")).toArray().at(0).toString(), QStringLiteral("Campo Antigo"));
        // The first problem recorded for ITENS must be in legacy record 2, column Descricao do
        // Item.
        const QJsonObject o = t.value(QStringLiteral("ocorrencias")).toArray().at(0).toObject();
        EXPECT_EQ(o.value(QStringLiteral("registro")).toInt(), 2);
        EXPECT_EQ(o.value(QStringLiteral("coluna")).toString(), QStringLiteral("Descricao do Item"));
    }
    EXPECT_TRUE(achou);
    // Two rows of ITENS must reach the destination table.
    EXPECT_EQ(conteudo(destino).value(QStringLiteral("N_ESTOQUE.ITENS")).size(), 2);

    // Again into the same store: refused, status 1, nothing changed.
    const auto antes = conteudo(destino);
    const Execucao de_novo = lumexo({QStringLiteral("erp"), QStringLiteral("migrar"), m_origem->raiz, destino});
    EXPECT_EQ(de_novo.status, 1);
    EXPECT_TRUE(QString::fromUtf8(de_novo.erros).contains(QStringLiteral("não está vazio"))) << de_novo.erros.constData();
    EXPECT_EQ(conteudo(destino), antes);
}

// A migrated store copied to the server and back holds the same rows.
TEST_F(Comandos, MigradoVaiAoServidorEVoltaIgual)
{
    // Needs both the server mode and a server address.
    if (!ErpServidorTeste::ativo() || ErpServidorTeste::servidor().isEmpty())
        GTEST_SKIP() << "só na execução com o servidor PostgreSQL de teste";
    const QString destino = m_dir.filePath(QStringLiteral("destino")), volta = m_dir.filePath(QStringLiteral("volta"));
    const Execucao m = lumexo({QStringLiteral("erp"), QStringLiteral("migrar"), m_origem->raiz, destino});
    // Status 3, as in the other test, since some rows are refused; the migrated store is still
    // written.
    ASSERT_EQ(m.status, 3) << m.erros.constData();
    const QString servidor = ErpServidorTeste::novoErp();
    // Apaga drops the server store in its destructor, so the store is removed even when a later
    // ASSERT returns early.
    struct Apaga {
        QString c;
        ~Apaga() { ErpServidorTeste::apaga(c); }
    } apaga{servidor};
    const Execucao ida = lumexo({QStringLiteral("erp"), QStringLiteral("copiar"), destino, servidor});
    ASSERT_EQ(ida.status, 0) << ida.erros.constData();
    const Execucao vinda = lumexo({QStringLiteral("erp"), QStringLiteral("copiar"), servidor, volta});
    ASSERT_EQ(vinda.status, 0) << vinda.erros.constData();
    const auto original = conteudo(destino), copia = conteudo(volta);
    // Guards against comparing two empty stores: the duplicate table must have rows.
    ASSERT_GT(original.value(QStringLiteral("N_CTAREC.DUPLIC")).size(), 0);
    EXPECT_EQ(copia.keys(), original.keys());
    for (auto it = original.constBegin(); it != original.constEnd(); ++it) {
        SCOPED_TRACE(it.key().toStdString());
        // Whole tables are compared as joined strings, so a mismatch shows both versions under the
        // table name given by SCOPED_TRACE.
        EXPECT_EQ(copia.value(it.key()).join(u'\n').toStdString(), it.value().join(u'\n').toStdString());
    }
}

} // namespace
