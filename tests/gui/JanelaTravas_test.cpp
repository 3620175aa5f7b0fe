// The file and folder dialogs, and the program's own folder work, pointed at the ERP's folder:
// afterwards another process still finds this process's locks on the database files, and
// another station's commits and this process's commits still reach each other.
#include "JanelaDemo.h"

#include <QCoreApplication>
#include <QFileDialog>
#include <QHeaderView>
#include <QTreeView>
#include <QProcess>
#include <QTimer>

#include "../erpdb/OutraEstacao.h"
#include "erpdb/TransacaoErp.h"
#include "model/CodLancto.h"
#include "staging/CarregaArquivos.h"

namespace {

class JanelaTravas : public JanelaDemo {
protected:
    // The ERP's files this process holds a lock on, as another process sees them.
    QStringList travados() const
    {
        QStringList arquivos;
        for (const QFileInfo &f : QDir(m_pastaErp).entryInfoList(QDir::Files | QDir::Hidden))
            arquivos << f.absoluteFilePath();
        for (const QFileInfo &f : QDir(m_pastaErp + QStringLiteral("/controle_rede.sessoes")).entryInfoList(QDir::Files | QDir::Hidden))
            arquivos << f.absoluteFilePath();
        QProcess p;
        p.start(QStringLiteral(GUI_TRAVAS), QStringList{QString::number(QCoreApplication::applicationPid())} + arquivos);
        EXPECT_TRUE(p.waitForFinished(20000));
        const QStringList respostas = QString::fromUtf8(p.readAllStandardOutput()).split(u'\n', Qt::SkipEmptyParts);
        QStringList r;
        for (int i = 0; i < arquivos.size() && i < respostas.size(); ++i)
            if (respostas[i] == u"sim")
                r << arquivos[i].mid(m_pastaErp.size() + 1);
        return r;
    }
    // Shows a file dialog of the program long enough for its folder model to look at every entry
    // (and into the session folder), then cancels it.
    void olhaPasta(bool pasta)
    {
        roteiro.quandoAbrir<QFileDialog>([this, pasta](QFileDialog *d) {
            QTest::qWait(800);
            // Whole invoice names: a 44-digit key and its suffix fit in the name column.
            if (auto *arvore = d->findChild<QTreeView *>(QStringLiteral("treeView")))
                EXPECT_GE(arvore->header()->sectionSize(0),
                          arvore->fontMetrics().horizontalAdvance(QString(44, u'0') + QStringLiteral("-procNFe.xml")));
            d->grab().save(QStringLiteral("%1/dialogo-%2.png").arg(pastaCapturas(), pasta ? QStringLiteral("pasta") : QStringLiteral("arquivo")));
            d->setDirectory(m_pastaErp + QStringLiteral("/controle_rede.sessoes"));
            QTest::qWait(800);
            d->setDirectory(m_pastaErp);
            QTest::qWait(400);
            d->reject();
        });
        if (pasta)
            janela->escolhePasta(QStringLiteral("Pasta"), m_pastaErp);
        else
            janela->escolheArquivo(QStringLiteral("Arquivo"), m_pastaErp, QStringLiteral("Todos|*"));
        EXPECT_EQ(roteiro.pendentes(), 0);
    }
};

TEST_F(JanelaTravas, DialogosEPastasNaoSoltamAsTravasDoErp)
{
    const QStringList antes = travados();
    ASSERT_TRUE(antes.contains(QStringLiteral("dados_erp.db"))) << antes.join(u' ').toStdString();
    ASSERT_TRUE(antes.contains(QStringLiteral("dados_erp.db-shm"))) << antes.join(u' ').toStdString();

    olhaPasta(false);
    olhaPasta(true);
    // The program's own folder work with the ERP's folder as the invoices' folder.
    EXPECT_TRUE(TCarregaArquivos::ArquivosXml(m_pastaErp).isEmpty());
    janela->Preparacao().Estado.GravaConfiguracao(QStringLiteral("CONFIG"), QStringLiteral("DIRETORIONFE"), m_pastaErp);
    responde(TBotoesMensagem::BtOk);
    QTest::mouseClick(filho<QWidget>("dxbtnCarregaLote"), Qt::LeftButton);
    ASSERT_FALSE(perguntas.isEmpty());
    EXPECT_TRUE(perguntas.last().contains(QStringLiteral("XMLs para importar"))) << perguntas.last().toStdString();

    EXPECT_EQ(travados(), antes);

    // Another station posts a cash movement and leaves (the last one out, if it believed itself
    // alone, would fold the log into the database and delete it under this process).
    const auto posta = [](OutraEstacao &e) {
        const auto ok = [&e](const QString &c) { return e.pede(c).startsWith(QStringLiteral("OK")); };
        EXPECT_TRUE(ok(QStringLiteral("inicia")));
        const QString n = e.pede(QStringLiteral("lanc MovCont")).mid(3);
        for (const QString &c : {QStringLiteral("anexa MovCont"), QStringLiteral("poe MovCont Numero do Lancamento=") + n,
                                 QStringLiteral("salva MovCont"), QStringLiteral("confirma")})
            EXPECT_TRUE(ok(c)) << c.toStdString();
        return n.toLongLong();
    };
    qint64 daEstacao = 0;
    {
        OutraEstacao outra(m_pastaErp, {QStringLiteral("roteiro")});
        ASSERT_TRUE(outra.pede(QStringLiteral("abre")).startsWith(QStringLiteral("OK")));
        daEstacao = posta(outra);
        outra.encerra();
    }
    ASSERT_GT(daEstacao, 0);
    // This process sees that posting and posts after it; a new station sees this one.
    qint64 daqui = 0;
    {
        TTransacaoErp t(m_dm->Sessao());
        daqui = TCodLancto::Proximo_Codigo_Lanc(QStringLiteral("MovCont")).toLongLong();
        m_dm->MovCont.Open();
        m_dm->MovCont.Append();
        m_dm->MovCont.SetValue(QStringLiteral("Numero do Lancamento"), QStringLiteral("%1").arg(daqui, 6, 10, QLatin1Char('0')));
        ASSERT_TRUE(m_dm->LockRecord(m_dm->MovCont, TTipoNaveg::tnSalvar, true));
        t.commit();
    }
    EXPECT_EQ(daqui, daEstacao + 1);
    OutraEstacao nova(m_pastaErp, {QStringLiteral("roteiro")});
    ASSERT_TRUE(nova.pede(QStringLiteral("abre")).startsWith(QStringLiteral("OK")));
    EXPECT_EQ(posta(nova), daqui + 1);
    EXPECT_EQ(travados(), antes);
}

} // namespace
