// Pictures of the window's pages with a staged invoice, written to <build>/capturas for a person
// to look at: at 1024×768 and 1920×1080, and (in a child run of this same program with
// QT_SCALE_FACTOR=2) at twice the scale. They assert only what a picture cannot hide: no page
// needs more room than the window gives it.
#include <gtest/gtest.h>

#include "NotaPreparada.h"

#include <QCoreApplication>
#include <QDir>
#include <QProcess>
#include <QTabWidget>
#include <QTest>

#include "app/gui/TfrmLumexoVenda.h"
#include "app/gui/TraduzRecursos.h"
#include "core/Log.h"
#include "lookup/TfrmConsultaPadrao.h"

namespace {

QString pastaCapturas()
{
    const QString pasta = QStringLiteral(LUMEXO_BINARY_DIR) + QStringLiteral("/capturas");
    QDir().mkpath(pasta);
    return pasta;
}

void capturaPaginas(const QSize &tamanho, const QString &sufixo)
{
    TraduzRecursos();
    NotaPreparada nota;
    TfrmLumexoVenda janela(QStringList{QStringLiteral("V")});
    UiPort::define(&nota.erp.ui);
    TLog::DefineInstancia(&nota.erp.log);
    janela.resize(tamanho);
    janela.show();
    janela.VinculaDados(&nota.NotaC(), &nota.NotaI(), &nota.NotaR(), &nota.NotaV());
    janela.mostraPagina(QStringLiteral("Panel1"), true);
    janela.mostraPagina(QStringLiteral("pcItens"), true);
    janela.MostraAbasDetalhe(true);
    Log().Texto().Ok(QStringLiteral("Dados carregados"));
    auto *pc = janela.findChild<QTabWidget *>(QStringLiteral("pcItens"));
    auto *detalhe = janela.findChild<QTabWidget *>(QStringLiteral("pcDetalheItem"));
    struct Pagina {
        const char *arquivo;
        int aba;
        int abaDetalhe;
    } paginas[] = {{"dados", 0, -1},    {"produtos", 1, 0}, {"impostos", 1, 1}, {"totais", 2, -1},
                   {"cobranca", 3, -1}, {"infadic", 4, -1}, {"docref", 5, -1}};
    for (const Pagina &p : paginas) {
        SCOPED_TRACE(p.arquivo);
        pc->setCurrentIndex(p.aba);
        if (p.abaDetalhe >= 0)
            detalhe->setCurrentIndex(p.abaDetalhe);
        QTest::qWait(20);
        QWidget *pagina = pc->currentWidget();
        EXPECT_LE(pagina->minimumSizeHint().width(), pagina->width()) << "page wider than the window";
        EXPECT_LE(pagina->minimumSizeHint().height(), pagina->height()) << "page taller than the window";
        EXPECT_TRUE(janela.grab().save(QStringLiteral("%1/%2-%3.png").arg(pastaCapturas(), QString::fromLatin1(p.arquivo), sufixo)));
    }
    // A lookup dialog as it opens over the window.
    TfrmConsultaPadrao consulta(&janela);
    consulta.SetTipoInformacao(TTipoInformacao::tpiCST_ICMSTN);
    consulta.show();
    QTest::qWait(20);
    EXPECT_TRUE(consulta.grab().save(QStringLiteral("%1/consulta-%2.png").arg(pastaCapturas(), sufixo)));
}

} // namespace

TEST(Capturas, PaginasDaNotaEmDoisTamanhos)
{
    const QString filho = qEnvironmentVariable("LUMEXO_CAPTURA_FILHO");
    if (!filho.isEmpty()) {
        capturaPaginas(QSize(1024, 768), filho);
        return;
    }
    capturaPaginas(QSize(1024, 768), QStringLiteral("1024x768"));
    capturaPaginas(QSize(1920, 1080), QStringLiteral("1920x1080"));

    // Twice the scale needs a program started with it.
    QProcess p;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("QT_SCALE_FACTOR"), QStringLiteral("2"));
    env.insert(QStringLiteral("LUMEXO_CAPTURA_FILHO"), QStringLiteral("1024x768-2x"));
    p.setProcessEnvironment(env);
    p.start(QCoreApplication::applicationFilePath(), {QStringLiteral("--gtest_filter=Capturas.*")});
    ASSERT_TRUE(p.waitForFinished(120000));
    EXPECT_EQ(p.exitCode(), 0) << p.readAllStandardOutput().toStdString();
}
