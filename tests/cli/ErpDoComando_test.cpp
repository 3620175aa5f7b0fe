#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QThread>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>
#include <thread>

#include "ProcessoLumexo.h"
#include "app/cli/demo/GeradorDemo.h"
#include "DemoPequena.h"
#include "core/PaginaCodigo.h"
#include "tests/erpdb/ErpServidorTeste.h"

// The ERP a command opens is the one its command line names, the command says which, and what an
// administrator meets on a server (a dropped connection, an empty database, a missing grant, an SSL
// mismatch) is said as what it is. The program runs from a folder of its own, with its own INI beside
// it and its own log folder, as it is installed.
inline void PrintTo(const QString &s, std::ostream *os)
{
    *os << '"' << s.toStdString() << '"';
}

namespace {

using Execucao = ProcessoLumexo::Execucao;

class ErpDoComando : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        QDir().mkpath(dir.path() + "/C");
        QDir().mkpath(dir.path() + "/prog");
        programa = dir.path() + "/prog/lumexo";
        ASSERT_TRUE(QFile::copy(ProcessoLumexo::programa(), programa));
        QFile::setPermissions(programa, QFile::permissions(ProcessoLumexo::programa()));
    }

    // The INI beside the program.
    void iniDoPrograma(const QByteArray &conteudo) { grava(dir.path() + "/prog/TarvoLumexoVenda.ini", conteudo); }

    static void grava(const QString &caminho, const QByteArray &conteudo)
    {
        QFile f(caminho);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate)) << caminho.toStdString();
        f.write(conteudo);
    }

    // A demonstration ERP in the folder `nome` (embedded), its NF-e folder and INI.
    void demo(const QString &nome = QStringLiteral("demo"))
    {
        erp = dir.path() + "/" + nome;
        const GeradorDemo::Resultado r = GeraDemoPequena(erp);
        nfe = r.pastaNFe;
        ini = r.ini;
    }

    Execucao roda(const QStringList &args)
    {
        ProcessoLumexo p(args, opcoes());
        return p.termina();
    }

    ProcessoLumexo::Opcoes opcoes() const
    {
        ProcessoLumexo::Opcoes o;
        o.ambiente.insert("LUMEXO_DRIVE_C", dir.path() + "/C");
        o.ambiente.insert("LUMEXO_DRIVE_V", dir.path() + "/sem_v"); // no drive V on this machine
        o.pasta = dir.path();
        o.programa = programa; // the copy in the test's folder, with its own INI and logs
        return o;
    }

    QJsonObject relatorio(const QString &caminho) const
    {
        QFile f(caminho);
        if (!f.open(QIODevice::ReadOnly))
            return {};
        return QJsonDocument::fromJson(f.readAll()).object();
    }

    // Every line of the logs the program saved (its folder's Logs), oldest file first.
    QStringList linhasDoLog() const
    {
        QStringList arquivos;
        QDirIterator it(dir.path() + "/prog/Logs", {"*.txt"}, QDir::Files);
        while (it.hasNext())
            arquivos << it.next();
        arquivos.sort();
        QStringList linhas;
        for (const QString &a : arquivos) {
            QFile f(a);
            if (f.open(QIODevice::ReadOnly))
                for (const QString &l : PaginaCodigo::deAnsi(f.readAll()).split("\r\n"))
                    if (!l.trimmed().isEmpty())
                        linhas << l;
        }
        return linhas;
    }

    QTemporaryDir dir;
    QString programa, erp, nfe, ini;
};

TEST_F(ErpDoComando, ALinhaDeComandoVenceOIniDoPrograma)
{
    demo();
    // A server nobody can reach: a command that opened it would fail, and would name it.
    iniDoPrograma("[ERP]\r\nBANCO=postgresql\r\nCONEXAO=host=/nenhum_servidor_t24 dbname=loja_compartilhada user=lumexo\r\n");
    const Execucao e = roda({"lote", "--drive", erp, "--ini", ini, "--pasta", nfe, "--seco", "--json", dir.path() + "/r.json"});
    EXPECT_NE(e.status, 2) << e.erros.toStdString();
    EXPECT_TRUE(e.erros.contains("ERP: pasta " + QDir::toNativeSeparators(erp))) << e.erros.toStdString();
    EXPECT_FALSE(e.tudo().contains("loja_compartilhada")) << e.tudo().toStdString();
    EXPECT_GT(relatorio(dir.path() + "/r.json")["resumo"].toObject()["preparados"].toInt(), 0);
}

// Without --drive and --conexao, the INI given with --ini names the ERP; --conexao wins over both.
TEST_F(ErpDoComando, IniDadoNomeiaOServidorEConexaoVence)
{
    demo();
    iniDoPrograma("[ERP]\r\nBANCO=sqlite\r\n");
    QByteArray comServidor;
    {
        QFile f(ini);
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        comServidor = f.readAll() + "\r\n[ERP]\r\nBANCO=postgresql\r\nCONEXAO=host=/nenhum_servidor_t24 dbname=banco_do_ini user=lumexo\r\n";
    }
    grava(dir.path() + "/servidor.ini", comServidor);
    const struct {
        const char *nome;
        QStringList args;
        const char *nomeado;
    } casos[] = {
        {"--ini com [ERP]", {"--ini", dir.path() + "/servidor.ini"}, "banco banco_do_ini em /nenhum_servidor_t24"},
        {"--conexao", {"--ini", dir.path() + "/servidor.ini", "--conexao", "host=/nenhum_servidor_t24 dbname=banco_da_linha user=x"},
         "banco banco_da_linha em /nenhum_servidor_t24"},
    };
    for (const auto &c : casos) {
        SCOPED_TRACE(c.nome);
        const QString json = dir.path() + "/" + QString::number(qHash(QString(c.nome))) + ".json";
        const Execucao e = roda(QStringList{"lote", "--pasta", nfe, "--seco", "--json", json} + c.args);
        // The server is not there: the command says which ERP it tried and why it stopped, in the
        // report too, and the log keeps it.
        EXPECT_EQ(e.status, 2) << e.erros.toStdString();
        EXPECT_TRUE(e.erros.contains(QString("ERP: ") + c.nomeado)) << e.erros.toStdString();
        const QJsonObject r = relatorio(json);
        EXPECT_TRUE(r["erro"].toString().contains(c.nomeado)) << QJsonDocument(r).toJson().toStdString();
        EXPECT_TRUE(r["erro"].toString().contains("conectar")) << r["erro"].toString().toStdString();
        EXPECT_TRUE(linhasDoLog().join("\n").contains(c.nomeado)) << linhasDoLog().join("\n").toStdString();
    }
}

// A password typed into a field of the connection string is never printed, wherever it was typed.
TEST_F(ErpDoComando, SegredoDigitadoNumCampoNuncaAparece)
{
    demo();
    const char *conexoes[] = {
        "host=/nenhum_servidor_t24 dbname=loja user=lumexo:Segredo9t24",
        "host=lumexo:Segredo9t24@servidor dbname=loja user=lumexo",
        "host=/nenhum_servidor_t24 dbname=loja:Segredo9t24 user=lumexo",
    };
    for (const char *c : conexoes) {
        SCOPED_TRACE(c);
        const Execucao e = roda({"lote", "--conexao", c, "--pasta", nfe, "--seco", "--json", dir.path() + "/s.json"});
        EXPECT_EQ(e.status, 2);
        EXPECT_TRUE(e.erros.contains("ERP: banco")) << e.erros.toStdString();
        EXPECT_FALSE(e.tudo().contains("Segredo9t24")) << e.tudo().toStdString();
        QFile r(dir.path() + "/s.json");
        ASSERT_TRUE(r.open(QIODevice::ReadOnly));
        EXPECT_FALSE(r.readAll().contains("Segredo9t24"));
        EXPECT_FALSE(linhasDoLog().join("\n").contains("Segredo9t24"));
    }
}

// A folder with no ERP in it is left as it was: nothing is created there.
TEST_F(ErpDoComando, PastaSemErpFicaComoEstava)
{
    demo();
    const QString vazia = dir.path() + "/vazia";
    ASSERT_TRUE(QDir().mkpath(vazia));
    const Execucao e = roda({"lote", "--drive", vazia, "--ini", ini, "--pasta", nfe, "--seco"});
    EXPECT_EQ(e.status, 2);
    EXPECT_TRUE(e.erros.contains("ERP não encontrado")) << e.erros.toStdString();
    EXPECT_EQ(QDir(vazia).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden), QStringList());
}

// A server that answers libpq's SSL request with "no", as a server without TLS does.
class ServidorSemSsl {
public:
    ServidorSemSsl()
    {
        m_socket = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in a{};
        a.sin_family = AF_INET;
        a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t n = sizeof a;
        if (::bind(m_socket, reinterpret_cast<sockaddr *>(&a), sizeof a) != 0 || ::listen(m_socket, 4) != 0
            || ::getsockname(m_socket, reinterpret_cast<sockaddr *>(&a), &n) != 0)
            ADD_FAILURE() << "socket de teste";
        m_porta = ntohs(a.sin_port);
        m_thread = std::thread([this] {
            for (int i = 0; i < 2; ++i) { // libpq may try twice
                const int c = ::accept(m_socket, nullptr, nullptr);
                if (c < 0)
                    return;
                char pedido[8];
                if (::recv(c, pedido, sizeof pedido, MSG_WAITALL) == sizeof pedido)
                    (void)!::send(c, "N", 1, 0);
                QThread::msleep(200);
                ::close(c);
            }
        });
    }
    ~ServidorSemSsl()
    {
        ::shutdown(m_socket, SHUT_RDWR);
        ::close(m_socket);
        m_thread.join();
    }
    int porta() const { return m_porta; }

private:
    int m_socket = -1;
    int m_porta = 0;
    std::thread m_thread;
};

TEST_F(ErpDoComando, SslQueOServidorNaoOfereceEDitoComoTal)
{
    demo();
    ServidorSemSsl servidor;
    const Execucao e = roda({"lote", "--conexao",
                             QString("hostaddr=127.0.0.1 port=%1 dbname=loja user=lumexo sslmode=require connect_timeout=5").arg(servidor.porta()),
                             "--pasta", nfe, "--seco"});
    EXPECT_EQ(e.status, 2);
    EXPECT_TRUE(e.erros.contains("SSL")) << e.erros.toStdString();
    EXPECT_TRUE(e.erros.contains("sslmode=prefer")) << e.erros.toStdString();
}

// ---------------------------------------------------------------------------------------------
// On the test server.

class ErpNoServidor : public ErpDoComando {
protected:
    void SetUp() override
    {
        if (ErpServidorTeste::servidor().isEmpty())
            GTEST_SKIP() << "sem servidor PostgreSQL de teste (LUMEXO_TESTE_PG)";
        ErpDoComando::SetUp();
    }
    void TearDown() override
    {
        for (const QString &c : bancos)
            ErpServidorTeste::apaga(c);
        for (const QString &sql : limpeza)
            ErpServidorTeste::administra(sql);
    }

    // The demonstration ERP copied to a new database of the server; its connection string.
    QString demoNoServidor()
    {
        demo();
        const QString c = ErpServidorTeste::novoErp();
        bancos << c;
        const Execucao copia = roda({"erp", "copiar", erp, c});
        EXPECT_EQ(copia.status, 0) << copia.tudo().toStdString();
        return c;
    }

    // A sample file of the demonstration that posts (a dry run on `conexao` says which).
    QString amostra(const QString &conexao)
    {
        const Execucao seco = roda({"lote", "--conexao", conexao, "--ini", ini, "--pasta", nfe, "--seco", "--json", dir.path() + "/seco.json"});
        for (const QJsonValue &v : relatorio(dir.path() + "/seco.json")["arquivos"].toArray())
            if (v["situacao"].toString() == "preparado")
                return nfe + "/" + v["arquivo"].toString();
        ADD_FAILURE() << "nenhuma amostra preparada: " << seco.tudo().toStdString();
        return {};
    }

    // A connection of the test to `conexao`'s database, named `nome`.
    static QSqlDatabase abre(const QString &conexao, const QString &nome)
    {
        BackendPostgres::abreConexao(ConexaoPostgres::le(conexao), nome, 60000);
        return QSqlDatabase::database(nome, false);
    }

    static int conta(const QString &conexao, const QString &tabela)
    {
        int n = -1;
        {
            QSqlDatabase db = abre(conexao, "t24_conta");
            QSqlQuery q(db);
            if (q.exec("SELECT count(*) FROM " + tabela) && q.next())
                n = q.value(0).toInt();
        }
        QSqlDatabase::removeDatabase("t24_conta");
        return n;
    }

    QStringList bancos, limpeza;
};

// A connection the server ends in the middle of a posting: the invoice is said to be not written,
// nothing of it is in the ERP, the log ends it with that error after its "NotaC gravada", and the
// driver's own warnings never reach the terminal.
TEST_F(ErpNoServidor, ConexaoDerrubadaNoMeioDaPostagem)
{
    const QString c = demoNoServidor();
    const QString arquivo = amostra(c);
    ASSERT_FALSE(arquivo.isEmpty());
    const int notasAntes = conta(c, "n_vendas.\"NOTAC\"");
    {
        // The items wait for this lock; while they wait, the server ends the batch's connection.
        QSqlDatabase trava = abre(c, "t24_trava");
        QSqlDatabase olha = abre(c, "t24_olha");
        QSqlQuery t(trava);
        ASSERT_TRUE(t.exec("BEGIN"));
        ASSERT_TRUE(t.exec("LOCK TABLE n_vendas.\"NOTAI\" IN EXCLUSIVE MODE")) << t.lastError().text().toStdString();
        ProcessoLumexo lote({"lote", "--conexao", c, "--ini", ini, "--json", dir.path() + "/r.json", arquivo}, opcoes());
        bool derrubou = false;
        for (int i = 0; i < 1200 && !derrubou && !lote.esperaFim(0); ++i) {
            QSqlQuery q(olha);
            q.exec("SELECT pg_terminate_backend(pid) FROM pg_stat_activity WHERE datname = current_database() "
                   "AND wait_event_type = 'Lock' AND pid <> pg_backend_pid()");
            derrubou = q.next() && q.value(0).toBool();
            if (!derrubou)
                QThread::msleep(50);
        }
        t.exec("ROLLBACK");
        const Execucao e = lote.termina();
        ASSERT_TRUE(derrubou) << e.tudo().toStdString();

        EXPECT_EQ(e.status, 1) << e.erros.toStdString();
        EXPECT_TRUE(e.erros.contains("Conexão com o servidor perdida: a nota")) << e.erros.toStdString();
        EXPECT_TRUE(e.erros.contains("não foi gravada")) << e.erros.toStdString();
        EXPECT_FALSE(e.tudo().contains("desfazer a transação")) << e.tudo().toStdString();
        EXPECT_FALSE(e.tudo().contains("Unable to free statement")) << e.tudo().toStdString();
        EXPECT_FALSE(e.tudo().contains("QPSQL")) << e.tudo().toStdString();
        const QJsonArray arquivos = relatorio(dir.path() + "/r.json")["arquivos"].toArray();
        ASSERT_EQ(arquivos.size(), 1);
        EXPECT_EQ(arquivos[0]["situacao"].toString(), "erro");

        const QStringList log = linhasDoLog();
        const qsizetype gravada = log.lastIndexOf(QRegularExpression(".*NotaC gravada.*"));
        ASSERT_GE(gravada, 0) << log.join("\n").toStdString();
        const QStringList depois = log.mid(gravada + 1);
        EXPECT_TRUE(depois.join("\n").contains("Conexão com o servidor perdida: a nota")) << log.join("\n").toStdString();
        EXPECT_FALSE(depois.join("\n").contains("com sucesso")) << log.join("\n").toStdString();
    }
    QSqlDatabase::removeDatabase("t24_trava");
    QSqlDatabase::removeDatabase("t24_olha");
    EXPECT_EQ(conta(c, "n_vendas.\"NOTAC\""), notasAntes);
    EXPECT_EQ(conta(c, "n_vendas.\"NOTAI\""), 0);
    EXPECT_TRUE(QFileInfo::exists(arquivo)); // the file stays for the next run
}

// A connection lost while the commit is on its way: nobody can know whether the server kept the
// invoice, and the message says so and how to find out, never that it was saved.
TEST_F(ErpNoServidor, ConexaoDerrubadaNaConfirmacao)
{
    const QString c = demoNoServidor();
    const QString arquivo = amostra(c);
    ASSERT_FALSE(arquivo.isEmpty());
    {
        QSqlDatabase db = abre(c, "t24_gatilho");
        QSqlQuery q(db);
        ASSERT_TRUE(q.exec("CREATE FUNCTION public.t24_derruba() RETURNS trigger LANGUAGE plpgsql AS $$ BEGIN "
                           "PERFORM pg_terminate_backend(pg_backend_pid()); PERFORM pg_sleep(5); RETURN NULL; END $$"))
            << q.lastError().text().toStdString();
        ASSERT_TRUE(q.exec("CREATE CONSTRAINT TRIGGER t24_derruba AFTER INSERT ON n_vendas.\"NOTAC\" DEFERRABLE INITIALLY DEFERRED "
                           "FOR EACH ROW EXECUTE FUNCTION public.t24_derruba()"))
            << q.lastError().text().toStdString();
    }
    QSqlDatabase::removeDatabase("t24_gatilho");
    const int notasAntes = conta(c, "n_vendas.\"NOTAC\"");
    const Execucao e = roda({"lote", "--conexao", c, "--ini", ini, arquivo});
    EXPECT_EQ(e.status, 1) << e.erros.toStdString();
    EXPECT_TRUE(e.erros.contains("não é possível saber se ela foi gravada")) << e.erros.toStdString();
    EXPECT_FALSE(e.tudo().contains("desfazer a transação")) << e.tudo().toStdString();
    EXPECT_FALSE(e.erros.contains(": importado")) << e.erros.toStdString();
    const QStringList log = linhasDoLog();
    const qsizetype gravada = log.lastIndexOf(QRegularExpression(".*NotaC gravada.*"));
    ASSERT_GE(gravada, 0) << log.join("\n").toStdString();
    EXPECT_TRUE(log.mid(gravada + 1).join("\n").contains("não é possível saber")) << log.join("\n").toStdString();
    EXPECT_EQ(conta(c, "n_vendas.\"NOTAC\""), notasAntes); // the server undid it
}

// The three set-up mistakes get a message that says what to do.
TEST_F(ErpNoServidor, MensagensQueApontamOCaminho)
{
    demo();
    const QString papel = QString("t24_sem_direitos_%1").arg(QCoreApplication::applicationPid());
    const QString vazio = QString("t24_vazio_%1").arg(QCoreApplication::applicationPid());
    ASSERT_EQ(ErpServidorTeste::administra("CREATE DATABASE " + vazio), "");
    limpeza << "DROP DATABASE IF EXISTS " + vazio + " WITH (FORCE)";
    const QString erpServidor = ErpServidorTeste::novoErp();
    bancos << erpServidor;
    ASSERT_EQ(ErpServidorTeste::administra("CREATE ROLE " + papel + " LOGIN"), "");
    limpeza << "DROP OWNED BY " + papel << "DROP ROLE IF EXISTS " + papel;
    QString semDireitos = erpServidor;
    semDireitos.replace(QRegularExpression("user=\\S+"), "user=" + papel);

    const struct {
        const char *nome;
        QString conexao;
        QString esperado;
        const char *proibido;
    } casos[] = {
        {"banco vazio", ErpServidorTeste::noBanco(vazio), "crie o ERP com lumexo erp criar --conexao", "LOGNET"},
        {"papel sem GRANT", semDireitos, "papel " + papel, "somente leitura"},
    };
    for (const auto &c : casos) {
        SCOPED_TRACE(c.nome);
        const Execucao e = roda({"lote", "--conexao", c.conexao, "--ini", ini, "--pasta", nfe, "--seco"});
        EXPECT_EQ(e.status, 2);
        EXPECT_TRUE(e.erros.contains(c.esperado)) << e.erros.toStdString();
        EXPECT_FALSE(e.tudo().contains(c.proibido)) << e.erros.toStdString();
        if (QString(c.nome) == "papel sem GRANT") {
            EXPECT_TRUE(e.erros.contains("GRANT USAGE ON SCHEMA")) << e.erros.toStdString();
        }
    }
}

} // namespace
