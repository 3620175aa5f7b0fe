#include <gtest/gtest.h>

#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTemporaryDir>

#include "core/Log.h"
#include "core/SaidaLogMemoria.h"
#include "core/UiPort.h"
#include "core/UiPortRoteirizada.h"
#include "app/gui/TfrmLumexoVenda.h"
#include "erpdb/DM_BDE.h"
#include "erpdb/QueryErp.h"
#include "tests/erpdb/ErpServidorTeste.h"

// The window of a station whose ERP is on a server: it starts without a drive folder V, says in its
// status bar which ERP it writes to, and outlives the server ending its connections.
namespace {

class JanelaServidor : public ::testing::Test {
protected:
    void SetUp() override
    {
        if (ErpServidorTeste::servidor().isEmpty())
            GTEST_SKIP() << "sem servidor PostgreSQL de teste (LUMEXO_TESTE_PG)";
        ASSERT_TRUE(dir.isValid());
        conexao = ErpServidorTeste::novoErp();
        semV = dir.path() + QStringLiteral("/V_que_nao_existe");
        qputenv("LUMEXO_DRIVE_V", semV.toUtf8());
        qputenv("LUMEXO_ERP_CONEXAO", conexao.toUtf8());
        UiPort::define(&ui);
        TLog::DefineInstancia(&log);
    }
    void TearDown() override
    {
        qunsetenv("LUMEXO_ERP_CONEXAO");
        qunsetenv("LUMEXO_DRIVE_V");
        TLog::DefineInstancia(nullptr);
        UiPort::define(nullptr);
        if (!conexao.isEmpty())
            ErpServidorTeste::apaga(conexao);
    }

    // Ends every server session of the ERP's database but the caller's, as a server restart does.
    void derrubaConexoes()
    {
        const QString banco = ConexaoPostgres::le(conexao).parametros.value(QStringLiteral("dbname"));
        EXPECT_EQ(ErpServidorTeste::administra(QStringLiteral("SELECT pg_terminate_backend(pid) FROM pg_stat_activity "
                                                               "WHERE datname = '%1' AND pid <> pg_backend_pid()")
                                                    .arg(banco)),
                  QString());
    }

    QTemporaryDir dir;
    QString conexao, semV;
    UiPortRoteirizada ui;
    SaidaLogMemoria saida;
    TLog log{&saida};
};

TEST_F(JanelaServidor, AbreSemDriveVENomeiaOErpNaBarra)
{
    TSys sys;
    TDM_BDE dm({}, sys);
    EXPECT_TRUE(dm.Sessao().ativa()) << ui.textosMensagens().join(" | ").toStdString();
    EXPECT_TRUE(dm.Sessao().ehServidor());
    EXPECT_FALSE(sys.Fechar);
    EXPECT_EQ(ui.textosMensagens(), QStringList());
    EXPECT_FALSE(QFileInfo::exists(semV)); // nothing made where no ERP lives

    TfrmLumexoVenda janela({});
    janela.definePausaFinal(0);
    janela.resize(1024, 768);
    janela.show();
    auto *erp = janela.findChild<QLabel *>(QStringLiteral("lbErp"));
    ASSERT_NE(erp, nullptr);
    const QString banco = ConexaoPostgres::le(conexao).parametros.value(QStringLiteral("dbname"));
    EXPECT_EQ(erp->text(), QStringLiteral("ERP: ") + ConexaoPostgres::le(conexao).descricao());
    EXPECT_TRUE(erp->text().contains(banco));
    const QString pasta = QStringLiteral(LUMEXO_BINARY_DIR) + QStringLiteral("/capturas");
    QDir().mkpath(pasta);
    janela.grab().save(pasta + QStringLiteral("/janela_servidor.png"));
    janela.close();
}

// After the server ended the station's connections, the session sees it and connects again.
TEST_F(JanelaServidor, ReconectaDepoisQueOServidorCaiu)
{
    TSys sys;
    TDM_BDE dm({}, sys);
    ASSERT_TRUE(dm.Sessao().ativa());
    EXPECT_FALSE(dm.Sessao().conexaoPerdida());
    derrubaConexoes();
    EXPECT_TRUE(dm.Sessao().conexaoPerdida());
    dm.Sessao().reabre();
    EXPECT_FALSE(dm.Sessao().conexaoPerdida());
    TQueryErp q(&dm.Sessao(), QStringLiteral("N_VENDAS"));
    q.SetSQL(QStringLiteral("select count(*) from \":N_VENDAS:NOTAC\""));
    EXPECT_NO_THROW(q.Open());
    EXPECT_FALSE(q.IsEmpty());
    q.Close();
}

// A server that does not take the station back: the window's next command says so and runs nothing.
TEST_F(JanelaServidor, ComandoSemServidorDizParaReabrir)
{
    TSys sys;
    TDM_BDE dm({}, sys);
    ASSERT_TRUE(dm.Sessao().ativa());
    TfrmLumexoVenda janela({});
    janela.definePausaFinal(0);
    UiPort::define(&ui); // the window put its dialogs in: the test answers them
    const QString banco = ConexaoPostgres::le(conexao).parametros.value(QStringLiteral("dbname"));
    ASSERT_EQ(ErpServidorTeste::administra(QStringLiteral("ALTER DATABASE %1 ALLOW_CONNECTIONS false").arg(banco)), QString());
    derrubaConexoes();
    const qsizetype antes = ui.textosMensagens().size();
    emit janela.carregaXmlPedido();
    const QString mensagens = ui.textosMensagens().mid(antes).join(QStringLiteral(" | "));
    EXPECT_TRUE(mensagens.contains(QStringLiteral("não pôde ser refeita"))) << mensagens.toStdString();
    EXPECT_TRUE(mensagens.contains(QStringLiteral("feche e abra o programa"))) << mensagens.toStdString();
    EXPECT_EQ(ui.textosMensagens().size(), antes + 1) << mensagens.toStdString(); // no dialog of the command itself
    ErpServidorTeste::administra(QStringLiteral("ALTER DATABASE %1 ALLOW_CONNECTIONS true").arg(banco));
}

} // namespace
