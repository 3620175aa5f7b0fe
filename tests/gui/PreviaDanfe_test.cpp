// The DANFE preview of the ribbon: enabled once an invoice is loaded, it shows the loaded file's
// DANFE (a picture goes to <build>/capturas); a file no longer in its folder is told in the log.
#include <gtest/gtest.h>

#include "NotaPreparada.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QPrintPreviewDialog>
#include <QPrintPreviewWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QToolButton>

#include "app/cli/demo/AmostrasDemo.h"
#include "app/gui/TfrmLumexoVenda.h"
#include "app/gui/TraduzRecursos.h"
#include "core/Log.h"
#include "staging/Preparacao.h"

namespace {

// Runs `olha` on the modal dialog once it is open, then closes it.
void QuandoAbrir(const std::function<void(QPrintPreviewDialog &)> &olha)
{
    auto *vigia = new QTimer;
    vigia->setInterval(50);
    QObject::connect(vigia, &QTimer::timeout, [vigia, olha] {
        if (auto *d = qobject_cast<QPrintPreviewDialog *>(QApplication::activeModalWidget())) {
            vigia->stop();
            QTest::qWait(300);
            olha(*d);
            d->reject();
            vigia->deleteLater();
        }
    });
    vigia->start();
}

TEST(PreviaDanfe, AcaoDaFaixaMostraANotaCarregada)
{
    TraduzRecursos();
    NotaPreparada nota;
    TfrmLumexoVenda janela(QStringList{QStringLiteral("V")});
    UiPort::define(&nota.erp.ui);
    TLog::DefineInstancia(&nota.erp.log);
    janela.resize(1024, 768);
    janela.show();

    auto *acao = janela.findChild<QAction *>(QStringLiteral("actVisualizaDanfe"));
    ASSERT_NE(acao, nullptr);
    EXPECT_EQ(acao->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_P));
    EXPECT_NE(janela.findChild<QToolButton *>(QStringLiteral("dxbtnVisualizaDanfe")), nullptr);
    EXPECT_FALSE(acao->isEnabled()) << "nothing loaded yet";

    QTemporaryDir pasta;
    OpcoesDemo o;
    o.notas = 1;
    o.itens = 60; // two sheets
    {
        QFile f(pasta.filePath(QStringLiteral("nota.xml")));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(AmostrasDemo::Gera(o).value(0).conteudo);
    }
    TEstadoUnidade &estado = janela.Preparacao().Estado;
    estado.PastaXML = pasta.path() + u'/';
    estado.ArquivoXML = QStringLiteral("nota.xml");
    janela.Preparacao().Datasets.CriaTodos();
    emit janela.dadosLigados(true); // as a load that staged the file says
    ASSERT_TRUE(acao->isEnabled());

    int paginas = 0;
    QuandoAbrir([&paginas](QPrintPreviewDialog &d) {
        if (auto *w = d.findChild<QPrintPreviewWidget *>())
            paginas = w->pageCount();
        const QString pastaCapturas = QStringLiteral(LUMEXO_BINARY_DIR) + QStringLiteral("/capturas");
        QDir().mkpath(pastaCapturas);
        EXPECT_TRUE(d.grab().save(pastaCapturas + QStringLiteral("/danfe-previa.png")));
    });
    acao->trigger();
    EXPECT_EQ(paginas, 2);

    // The file moved away (imported by another station, say): told, nothing opened.
    nota.erp.log.Clear();
    QFile::remove(pasta.filePath(QStringLiteral("nota.xml")));
    acao->trigger();
    EXPECT_TRUE(nota.erp.log.LtLog().join(u'\n').contains(QStringLiteral("não está mais na pasta")))
        << nota.erp.log.LtLog().join(u'\n').toStdString();
    UiPort::define(nullptr);
    TLog::DefineInstancia(nullptr);
}

} // namespace
