#include <gtest/gtest.h>

#include "ImprimeQt.h"

#include <QSqlQuery>
#include <QTemporaryDir>

#include "core/Log.h"
#include "core/UiPortRoteirizada.h"
#include "app/gui/PassosAtivacaoErp.h"
#include "app/gui/TfrmLumexoVenda.h"
#include "data/DataSetMemoria.h"
#include "staging/Preparacao.h"
#include "ModeloErp.h"
#include "erpdb/DM_BDE.h"
#include "erpdb/Sys.h"

// The first activation of the window on a real ERP store: the eleven staging controllers are
// built from the installed tables and the installation code is read from the system table.
namespace {

class AtivacaoErp : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_dir.isValid());
        m_antigo = qgetenv("LUMEXO_DRIVE_Q");
        qputenv("LUMEXO_DRIVE_Q", m_dir.path().toUtf8());
        UiPort::define(&m_ui);
        Sys.Codigo_do_Cliente.clear();
    }
    void TearDown() override
    {
        UiPort::define(nullptr);
        qputenv("LUMEXO_DRIVE_Q", m_antigo);
    }

    QStringList ativa(PassosAtivacaoErp &passos)
    {
        TfrmLumexoVenda janela({QStringLiteral("Q")});
        janela.definePausaFinal(0);
        janela.defineAtivacao(&passos);
        janela.FormActivate();
        m_erro = janela.ErrO();
        return Log().LtLog();
    }

    QTemporaryDir m_dir;
    QByteArray m_antigo;
    UiPortRoteirizada m_ui;
    bool m_erro = false;
};

TEST_F(AtivacaoErp, ConstroiOsOnzeControladoresELeOCodigoDoCliente)
{
    ModeloErp::copiaPara(m_dir.path());
    {
        TDM_BDE dm({QStringLiteral("Q")});
        QSqlQuery q(dm.Sessao().bd());
        ASSERT_TRUE(q.exec(QStringLiteral("INSERT INTO %1 (\"Codigo do Cliente\") VALUES ('xx0042')")
                               .arg(dm.Sessao().tabelaQualificada(QStringLiteral("N_CADASTRO"), QStringLiteral("SYSTABLE")))));
    }
    TDM_BDE dm({QStringLiteral("Q")});
    TPreparacao preparacao;
    PassosAtivacaoErp passos(preparacao);
    const QStringList log = ativa(passos);

    EXPECT_FALSE(m_erro) << log.join(u'\n').toStdString();
    EXPECT_TRUE(log.filter(QStringLiteral("11/11 NotaV Carregado")).size() == 1) << log.join(u'\n').toStdString();
    EXPECT_EQ(log.filter(QStringLiteral("Dados carregados com sucesso")).size(), 1);
    EXPECT_EQ(Sys.Codigo_do_Cliente, QStringLiteral("xx0042"));
    for (const char *t : {"NotaC", "NotaCC", "NotaI", "NotaIAD", "NotaIC", "NotaICM", "NotaIDD", "NotaIDV", "NotaIG",
                          "NotaR", "NotaV"})
        EXPECT_NE(passos.Controlador(QString::fromLatin1(t)), nullptr) << t;
    // The items carry what the document says of each item besides the ERP's columns.
    EXPECT_TRUE(preparacao.Datasets.NotaI().HasField(QStringLiteral("CD_Barras_Item_Nota")));
}

TEST_F(AtivacaoErp, SemOBancoDoErpOPrimeiroPassoFalhaEOsComandosFicamDesligados)
{
    // The drive folder exists but holds no ERP: the start-up already said so in a box.
    TDM_BDE dm({QStringLiteral("Q")});
    TPreparacao preparacao;
    PassosAtivacaoErp passos(preparacao);
    const QStringList log = ativa(passos);

    EXPECT_TRUE(m_erro);
    EXPECT_EQ(log.filter(QStringLiteral("Erro   : Programa não Inicializado")).size(), 1) << log.join(u'\n').toStdString();
    EXPECT_EQ(log.filter(QStringLiteral("|1/11 Não Carregado")).size(), 1) << log.join(u'\n').toStdString();
    EXPECT_EQ(passos.Controlador(QStringLiteral("NotaC")), nullptr);
}

} // namespace
