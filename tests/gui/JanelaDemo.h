#pragma once
// The main window on a demonstration ERP of its own (drive Q, a temporary folder), activated as
// at start-up, with helpers to answer its questions and to read the ERP's tables.
#include <gtest/gtest.h>

#include "Dialogos.h"

#include <QApplication>
#include <QLabel>
#include <QPushButton>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTemporaryDir>
#include <QTest>

#include "app/cli/demo/GeradorDemo.h"
#include "DemoPequena.h"
#include "app/gui/PassosAtivacaoErp.h"
#include "app/gui/TMensagensDialogo.h"
#include "app/gui/TfrmLumexoVenda.h"
#include "core/Log.h"
#include "core/UiPort.h"
#include "erpdb/DM_BDE.h"
#include "staging/Preparacao.h"

class JanelaDemo : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_dir.isValid());
        m_pastaErp = m_dir.path() + QStringLiteral("/erp");
        m_demo = GeraDemoPequena(m_pastaErp);
        m_antigo = qgetenv("LUMEXO_DRIVE_Q");
        qputenv("LUMEXO_DRIVE_Q", m_pastaErp.toUtf8());
        m_dm = std::make_unique<TDM_BDE>(QStringList{QStringLiteral("Q")});

        janela = std::make_unique<TfrmLumexoVenda>(QStringList{QStringLiteral("Q")});
        janela->definePausaFinal(0);
        m_passos = std::make_unique<PassosAtivacaoErp>(janela->Preparacao());
        janela->defineAtivacao(m_passos.get());
        TEstadoUnidade &estado = janela->Preparacao().Estado;
        estado.ArquivoConfiguracao = m_demo.ini;
        estado.PastaBaseLogs = m_dir.path();
        janela->resize(1366, 768);
        janela->show();
        QApplication::setActiveWindow(janela.get());
        ASSERT_TRUE(QTest::qWaitForWindowActive(janela.get()));
        janela->FormActivate();
        ASSERT_FALSE(janela->ErrO()) << log().toStdString();
    }
    void TearDown() override
    {
        janela.reset();
        m_passos.reset();
        m_dm.reset();
        UiPort::define(nullptr);
        qputenv("LUMEXO_DRIVE_Q", m_antigo);
    }

    template <class T>
    T *filho(const char *nome) const
    {
        T *w = janela->findChild<T *>(QString::fromLatin1(nome));
        EXPECT_NE(w, nullptr) << nome;
        return w;
    }
    // Answers the next question box with `botao`, keeping its text.
    void responde(TBotoesMensagem botao)
    {
        roteiro.quandoAbrir<TMensagensDialogo>([this, botao](TMensagensDialogo *d) {
            auto *l = d->findChild<QLabel *>(QStringLiteral("lbMensagem"));
            perguntas << (l ? l->text() : QString());
            d->botao(botao)->click();
        });
    }
    // The first invoice of the folder, staged by the load button in folder mode.
    void carregaPrimeira()
    {
        responde(TBotoesMensagem::BtSim);
        QTest::mouseClick(filho<QWidget>("dxbtnCarregaxml"), Qt::LeftButton);
        ASSERT_EQ(janela->Preparacao().Datasets.NotaC().RecordCount(), 1) << log().toStdString();
        // The offscreen platform does not give the activation back when the question closes.
        QApplication::setActiveWindow(janela.get());
        QTest::qWaitForWindowActive(janela.get());
    }
    QList<QVariantList> consulta(const QString &sql) const
    {
        QSqlQuery q(m_dm->Sessao().bd());
        EXPECT_TRUE(q.exec(sql)) << sql.toStdString();
        QList<QVariantList> linhas;
        while (q.next()) {
            QVariantList l;
            for (int c = 0; c < q.record().count(); ++c)
                l << q.value(c);
            linhas << l;
        }
        return linhas;
    }
    int conta(const QString &sql) const
    {
        const auto l = consulta(sql);
        return l.isEmpty() ? -1 : l[0][0].toInt();
    }
    QString tabela(const char *alias, const char *nome) const
    {
        return m_dm->Sessao().tabelaQualificada(QString::fromLatin1(alias), QString::fromLatin1(nome));
    }
    QString log() const { return Log().LtLog().join(u'\n'); }
    // Folder for pictures of the window, under the build folder.
    static QString pastaCapturas()
    {
        const QString pasta = QStringLiteral(LUMEXO_BINARY_DIR) + QStringLiteral("/capturas");
        QDir().mkpath(pasta);
        return pasta;
    }

    QTemporaryDir m_dir;
    GeradorDemo::Resultado m_demo;
    QString m_pastaErp;
    QByteArray m_antigo;
    std::unique_ptr<TDM_BDE> m_dm;
    std::unique_ptr<PassosAtivacaoErp> m_passos;
    std::unique_ptr<TfrmLumexoVenda> janela;
    RoteiroDialogos roteiro;
    QStringList perguntas;
};
