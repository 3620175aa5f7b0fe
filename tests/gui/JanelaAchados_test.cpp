// What a new user ran into with the main window, each kept from coming back.
#include <gtest/gtest.h>

#include "Dialogos.h"
#include "ImprimeQt.h"

#include <QAction>
#include <QContextMenuEvent>
#include <QDockWidget>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QTest>
#include <QToolBar>

#include "app/gui/TMensagensDialogo.h"
#include "app/gui/TfrmLumexoVenda.h"
#include "core/Mensagens.h"
#include "core/UiPort.h"

namespace {

// The window's popup menu, reachable by the test.
class JanelaExposta : public TfrmLumexoVenda {
public:
    using TfrmLumexoVenda::TfrmLumexoVenda;
    // Makes the protected createPopupMenu reachable, so a test can check that the window offers no
    // menu of its own for its toolbars and docks.
    QMenu *menu() { return createPopupMenu(); }
};

} // namespace

// A right click on the log panel must open no popup and must leave both the ribbon toolbar and the
// panel visible.
TEST(JanelaAchados, BotaoDireitoNaoEscondeAFaixaNemOPainel)
{
    JanelaExposta j(QStringList{});
    j.show();
    EXPECT_EQ(j.menu(), nullptr);
    auto *dock = j.findChild<QDockWidget *>(QStringLiteral("dkMensagens"));
    // Sending the event straight to the dock follows the same path a right click would, without
    // moving the mouse.
    QContextMenuEvent clique(QContextMenuEvent::Mouse, QPoint(5, 5));
    QApplication::sendEvent(dock, &clique);
    EXPECT_EQ(QApplication::activePopupWidget(), nullptr);
    EXPECT_TRUE(j.findChild<QToolBar *>(QStringLiteral("dxRibbon"))->isVisible());
    EXPECT_TRUE(dock->isVisible());
}

TEST(JanelaAchados, TamanhoPadraoEMinimoComLugarParaOLog)
{
    JanelaExposta j(QStringList{});
    j.show();
    // Gives the layout time to settle after show, so the sizes read below are the final ones.
    QTest::qWait(30);
    EXPECT_GE(j.width(), 1000);
    EXPECT_GE(j.minimumWidth(), 800);
    auto *dock = j.findChild<QDockWidget *>(QStringLiteral("dkMensagens"));
    // The log panel must get at least a fifth of the window's height, measured at the default
    // size.
    EXPECT_GE(dock->height(), j.height() / 5) << "the log gets a useful share";
    // The 81-column frame fits the log's width at the minimum size.
    j.resize(j.minimumSize());
    QTest::qWait(30);
    QWidget *log = j.findChild<QWidget *>(QStringLiteral("rcLog"));
    // An 'M' is a wide glyph, so 81 of them cover any 81-character line in the log's font.
    EXPECT_GE(log->width(), log->fontMetrics().horizontalAdvance(QString(81, u'M')));
}

TEST(JanelaAchados, DicaDoDiretorioMostraAPastaReal)
{
    // Set before the window is built, so the mapping of drive V to the folder is already in place
    // when the window starts.
    qputenv("LUMEXO_DRIVE_V", "/srv/erp-v");
    JanelaExposta j(QStringList{QStringLiteral("V")});
    j.show();
    auto *rotulo = j.findChild<QLabel *>(QStringLiteral("lbDirTrab"));
    // The label shows the drive form, while the tooltip must show the real folder behind it.
    EXPECT_EQ(rotulo->text(), QStringLiteral("Diretorio de trabalho: V:\\"));
    EXPECT_TRUE(rotulo->toolTip().contains(QStringLiteral("/srv/erp-v"))) << rotulo->toolTip().toStdString();
    // Cleared so that later tests in the same process do not see the mapping. Every check above is
    // an EXPECT, so this line is reached even when a check fails.
    qunsetenv("LUMEXO_DRIVE_V");
}

TEST(JanelaAchados, CursorNormalEnquantoUmaCaixaEsperaOClique)
{
    JanelaExposta j(QStringList{});
    j.definePausaFinal(0);
    j.show();
    j.FormActivate();
    RoteiroDialogos roteiro;
    bool ocupadoNaCaixa = true;
    // The step records whether an override cursor was set while the box was on screen, then clicks
    // the box's first button to close it.
    roteiro.quandoAbrir<TMensagensDialogo>([&ocupadoNaCaixa](TMensagensDialogo *d) {
        ocupadoNaCaixa = QApplication::overrideCursor() != nullptr;
        d->findChild<QPushButton *>()->click();
    });
    QApplication::setOverrideCursor(Qt::WaitCursor);
    // The call returns only after the box is closed. That is why the next line can already read
    // the flag set inside the step.
    TMensagens::MSG_Erro(QStringLiteral("Falha ao abrir o ERP"));
    EXPECT_FALSE(ocupadoNaCaixa);
    EXPECT_NE(QApplication::overrideCursor(), nullptr) << "busy again after the box";
    // Override cursors stack, so this undoes the setOverrideCursor above and leaves no busy cursor
    // for later tests.
    QApplication::restoreOverrideCursor();
    EXPECT_EQ(roteiro.pendentes(), 0);
}

TEST(JanelaAchados, ImportacaoLigaEDesligaOsComandosPeloNome)
{
    JanelaExposta j(QStringList{});
    // The calls go through the UiPort interface, which is how code outside the window reaches it.
    UiPort &porta = j;
    // One command name can switch several controls on or off. For example, "dxbtnImpostos" covers
    // both the CST and the CSOSN buttons, and "actConsultaItens" covers actBusca_Produto.
    struct Caso {
        const char *nome;
        QStringList controles;
    } casos[] = {
        {"actFechar", {"actFechar"}},
        {"dxbtnCarregaLote", {"dxbtnCarregaLote"}},
        {"actConsultaItens", {"actBusca_Produto"}},
        {"dxbtnImpostos", {"btnAlteraCST", "btnAlteraCSOSN"}},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nome);
        // The command is turned off first and then on, so each control is seen changing in both
        // directions and ends enabled.
        for (bool sim : {false, true}) {
            porta.habilita(QString::fromLatin1(c.nome), sim);
            for (const QString &n : c.controles) {
                // A name is looked up first as an action and then as a widget. A name that matches
                // neither is recorded as a failure that names it.
                if (auto *a = j.findChild<QAction *>(n))
                    EXPECT_EQ(a->isEnabled(), sim) << n.toStdString();
                else if (auto *w = j.findChild<QWidget *>(n))
                    EXPECT_EQ(w->isEnabled(), sim) << n.toStdString();
                else
                    ADD_FAILURE() << "sem " << n.toStdString();
            }
        }
    }
}
