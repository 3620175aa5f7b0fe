/*
 * Tests the message dialog and the UI port that routes TMensagens calls to it. Most tests build
 * TMensagensDialogo directly from a text, a message type, a set of buttons and a help topic, then
 * check its size and button layout, which buttons are the default and the cancel one, each
 * button's name, caption and result, and the colour band and picture for each type. Some tests
 * show the dialog and drive it with keys, clicks or close. The port tests install UiPortDialogos
 * with UiPort::define and set it back to nullptr at the end; headless answering and filter
 * conversion are static calls of the port.
 */
#include <gtest/gtest.h>

#include "ImprimeQt.h"

#include <QApplication>
#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include "core/Mensagens.h"
#include "core/UiPort.h"
#include "app/gui/TMensagensDialogo.h"
#include "app/gui/UiPortDialogos.h"

namespace {

using B = TBotoesMensagem;

// A missing button becomes "(nenhum)", so the case tables can state "no default" or "no cancel" as
// a plain string.
QString nomeDe(const QPushButton *b)
{
    return b ? b->objectName() : QStringLiteral("(nenhum)");
}

TEST(TMensagensDialogo, PerguntaSimNaoTemSimPadraoNaoCancelarECentraliza)
{
    TMensagensDialogo dlg(QStringLiteral("Carregar Lote XML ?"), TTipoMensagem::MsConfirmacao, {B::BtSim, B::BtNao}, 0);
    EXPECT_EQ(nomeDe(dlg.botaoPadrao()), QStringLiteral("Sim"));
    EXPECT_EQ(nomeDe(dlg.botaoCancelar()), QStringLiteral("Nao"));
    // 297×145 is the base size; a short message with two buttons does not grow it.
    EXPECT_EQ(dlg.size(), QSize(297, 145));

    QPushButton *sim = dlg.botao(B::BtSim);
    QPushButton *nao = dlg.botao(B::BtNao);
    ASSERT_TRUE(sim && nao);
    EXPECT_EQ(sim->text(), QStringLiteral("&Sim"));
    EXPECT_EQ(nao->text(), QStringLiteral("&Não"));
    EXPECT_EQ(sim->size(), QSize(75, 25));
    // 79 = 75 pixels of button width + 4 of gap. Two buttons therefore span 79 + 75 = 154 pixels.
    EXPECT_EQ(nao->x() - sim->x(), 79);
    // The row (2 × 79 − 4 = 154 pixels) is centred in the button panel.
    const int panel = sim->parentWidget()->width();
    const int direita = panel - (nao->x() + nao->width());
    // Left and right margins may differ by one pixel, which absorbs an odd leftover when the panel
    // width minus 154 does not split evenly.
    EXPECT_LE(std::abs(sim->x() - direita), 1) << "left " << sim->x() << " right " << direita;
}

TEST(TMensagensDialogo, EscEnterEFecharNuncaContamComoSim)
{
    struct Caso {
        const char *nome;
        std::function<void(TMensagensDialogo &)> age;
        int esperado;
    };
    // Sim is the default here, so Enter answers mrYes. Não is the cancel button, so Esc and
    // closing the window both answer mrNo.
    const Caso casos[] = {
        {"Esc", [](TMensagensDialogo &d) { QTest::keyClick(&d, Qt::Key_Escape); }, ResultadoModal::mrNo},
        {"Enter", [](TMensagensDialogo &d) { QTest::keyClick(d.focusWidget() ? d.focusWidget() : &d, Qt::Key_Return); },
         ResultadoModal::mrYes},
        {"fechar", [](TMensagensDialogo &d) { d.close(); }, ResultadoModal::mrNo},
        {"clique em Não", [](TMensagensDialogo &d) { QTest::mouseClick(d.botao(B::BtNao), Qt::LeftButton); },
         ResultadoModal::mrNo},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nome);
        TMensagensDialogo dlg(QStringLiteral("Carregar Lote XML ?"), TTipoMensagem::MsConfirmacao,
                              {B::BtSim, B::BtNao}, 0);
        dlg.show();
        // Lets the show take effect and focus settle before the key or click is sent.
        QCoreApplication::processEvents();
        c.age(dlg);
        EXPECT_FALSE(dlg.isVisible());
        EXPECT_EQ(dlg.result(), c.esperado);
    }
}

TEST(TMensagensDialogo, FecharSemBotaoDeCancelarNaoDevolveSim)
{
    TMensagensDialogo dlg(QStringLiteral("Tentar de novo?"), TTipoMensagem::MsConfirmacao, {B::BtSim, B::BtRepetir}, 0);
    dlg.show();
    QCoreApplication::processEvents();
    QTest::keyClick(&dlg, Qt::Key_Escape); // no cancel button: Esc does nothing
    EXPECT_TRUE(dlg.isVisible());
    dlg.close();
    EXPECT_FALSE(dlg.isVisible());
    // With no cancel button, a close must still not be read as Sim.
    EXPECT_NE(dlg.result(), ResultadoModal::mrYes);
}

TEST(TMensagensDialogo, BotoesPadraoECancelarPorConjunto)
{
    struct Caso {
        TMsgBotoes botoes;
        const char *padrao;
        const char *cancelar;
    };
    // From these cases: a lone Ok is the default with no cancel; Repetir is the default among
    // abort, retry and ignore; and Não with Tudo Não has no default, while Não still serves as
    // cancel.
    const Caso casos[] = {
        {{B::BtOk}, "Ok", "(nenhum)"},
        {{B::BtOk, B::BtCancelar}, "Ok", "Cancelar"},
        {{B::BtSim, B::BtNao, B::BtCancelar}, "Sim", "Cancelar"},
        {{B::BtAborte, B::BtRepetir, B::BtIgnorar}, "Repetir", "(nenhum)"},
        {{B::BtNao, B::BtTudoNao}, "(nenhum)", "Nao"},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.padrao);
        TMensagensDialogo dlg(QStringLiteral("?"), TTipoMensagem::MsConfirmacao, c.botoes, 0);
        EXPECT_EQ(nomeDe(dlg.botaoPadrao()), QString::fromLatin1(c.padrao));
        EXPECT_EQ(nomeDe(dlg.botaoCancelar()), QString::fromLatin1(c.cancelar));
        // Only checked when a default exists, because botaoPadrao() returns null otherwise.
        if (dlg.botaoPadrao()) {
            EXPECT_TRUE(dlg.botaoPadrao()->isDefault());
        }
    }
}

TEST(TMensagensDialogo, CadaBotaoTemNomeLegendaEResultado)
{
    struct Caso {
        B botao;
        const char *nome;
        const char *legenda;
        int resultado;
    };
    // The & marks each caption's accelerator letter; Tudo Não and Tudo Sim use u and d, so the
    // three captions starting with T get different keys.
    const Caso casos[] = {
        {B::BtSim, "Sim", "&Sim", 6},           {B::BtNao, "Nao", "&Não", 7},
        {B::BtOk, "Ok", "&Ok", 0},              {B::BtCancelar, "Cancelar", "&Cancelar", 2},
        {B::BtAborte, "Abortar", "&Abortar", 3}, {B::BtRepetir, "Repetir", "&Repetir", 4},
        {B::BtIgnorar, "Ignorar", "&Ignorar", 5}, {B::BtTudo, "Todos", "&Todos", 8},
        {B::BtTudoNao, "Tudo_Nao", "T&udo Não", 9}, {B::BtTudoSim, "Tudo_Sim", "Tu&do Sim", 10},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nome);
        TMensagensDialogo dlg(QStringLiteral("x"), TTipoMensagem::MsSimples, {c.botao}, 0);
        QPushButton *b = dlg.botao(c.botao);
        ASSERT_NE(b, nullptr);
        EXPECT_EQ(b->objectName(), QString::fromLatin1(c.nome));
        EXPECT_EQ(b->text(), QString::fromUtf8(c.legenda));
        dlg.show();
        QCoreApplication::processEvents();
        // Clicking the only button closes the dialog with that button's result.
        QTest::mouseClick(b, Qt::LeftButton);
        EXPECT_FALSE(dlg.isVisible());
        EXPECT_EQ(dlg.result(), c.resultado);
    }
}

TEST(TMensagensDialogo, AjudaFicaAEsquerdaForaDaContagem)
{
    TMensagensDialogo dlg(QStringLiteral("x"), TTipoMensagem::MsInformacao, {B::BtOk, B::BtAjuda}, 42);
    QPushButton *ajuda = dlg.botao(B::BtAjuda);
    QPushButton *ok = dlg.botao(B::BtOk);
    ASSERT_TRUE(ajuda && ok);
    EXPECT_EQ(ajuda->geometry().left(), 0);
    EXPECT_EQ(ajuda->width(), 30);
    // The help button sits at the left edge and is not counted in the row, so the lone Ok is
    // centred as (panel width − 75) / 2.
    EXPECT_EQ(ok->x(), (ok->parentWidget()->width() - 75) / 2); // one counted button, centred
    int topico = -1;
    QObject::connect(&dlg, &TMensagensDialogo::ajudaPedida, [&](int t) { topico = t; });
    dlg.show();
    QTest::mouseClick(ajuda, Qt::LeftButton);
    EXPECT_EQ(topico, 42);
    // A help click only emits ajudaPedida with the topic given to the constructor (42 here); the
    // dialog stays open.
    EXPECT_TRUE(dlg.isVisible());
}

TEST(TMensagensDialogo, TamanhoCresceComOExcessoDoTexto)
{
    struct Caso {
        const char *nome;
        QString texto;
    };
    const Caso casos[] = {
        {"uma linha curta", QStringLiteral("Arquivo não encontrado")},
        {"uma linha larga", QString(40, u'W')},
        {"três linhas", QStringLiteral("linha 1\nlinha 2\nlinha 3")},
        {"larga e alta", QString(40, u'W') + QStringLiteral("\n2\n3")},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nome);
        TMensagensDialogo dlg(c.texto, TTipoMensagem::MsAtencao, {B::BtOk}, 0);
        const QSize texto = dlg.findChild<QLabel *>(QStringLiteral("lbMensagem"))->sizeHint();
        // Width grows only when the label's hint exceeds 261, and height only when it exceeds 30.
        // For example, a hint of 300 × 48 gives 300 + 46 = 346 by 48 + 118 = 166; a smaller hint
        // keeps 297 × 145.
        const int largura = texto.width() > 261 ? texto.width() + 297 - 251 : 297;
        const int altura = texto.height() > 30 ? texto.height() + 145 - 27 : 145;
        EXPECT_EQ(dlg.size(), QSize(largura, altura));
    }
    // The cases really cover both branches of each rule.
    TMensagensDialogo curto(casos[0].texto, TTipoMensagem::MsAtencao, {B::BtOk}, 0);
    EXPECT_EQ(curto.size(), QSize(297, 145));
    TMensagensDialogo largo(casos[1].texto, TTipoMensagem::MsAtencao, {B::BtOk}, 0);
    EXPECT_GT(largo.width(), 297);
    TMensagensDialogo alto(casos[2].texto, TTipoMensagem::MsAtencao, {B::BtOk}, 0);
    EXPECT_GT(alto.height(), 145);
}

TEST(TMensagensDialogo, OkFechaComEscEComAltO)
{
    // Esc and the Ok caption's Alt+O both close a dialog whose only button is Ok.
    for (const auto &[nome, tecla, mod] : {std::tuple{"Esc", Qt::Key_Escape, Qt::NoModifier},
                                           std::tuple{"Alt+O", Qt::Key_O, Qt::AltModifier}}) {
        SCOPED_TRACE(nome);
        TMensagensDialogo dlg(QStringLiteral("Atenção"), TTipoMensagem::MsAtencao, {B::BtOk}, 0);
        dlg.show();
        QCoreApplication::processEvents();
        QTest::keyClick(dlg.focusWidget() ? dlg.focusWidget() : &dlg, tecla, mod);
        EXPECT_FALSE(dlg.isVisible());
        EXPECT_EQ(dlg.result(), ResultadoModal::mrNone);
    }
}

TEST(TMensagensDialogo, CorDaFaixaEFiguraPorTipo)
{
    struct Caso {
        TTipoMensagem tipo;
        QColor cor;
        bool figura;
    };
    // MsSimples has no band colour to check (an invalid QColor skips the check) and shows no
    // picture.
    const Caso casos[] = {
        {TTipoMensagem::MsAtencao, QColor(255, 128, 64), true},
        {TTipoMensagem::MsErro, QColor(210, 0, 0), true},
        {TTipoMensagem::MsInformacao, QColor(0, 128, 0), true},
        {TTipoMensagem::MsSimples, QColor(), false},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(int(c.tipo));
        TMensagensDialogo dlg(QStringLiteral("x"), c.tipo, {B::BtOk}, 0);
        if (c.cor.isValid()) {
            EXPECT_EQ(dlg.corFaixa(), c.cor);
        }
        auto *figura = dlg.findChild<QLabel *>(QStringLiteral("imgTipo"));
        // For the types that have one, the picture must be both visible and loaded; for MsSimples
        // it is hidden and empty.
        EXPECT_EQ(!figura->isHidden(), c.figura);
        EXPECT_EQ(!figura->pixmap().isNull(), c.figura);
    }
}

// The class routines reach the real dialog through the port installed by the desktop program.
TEST(TMensagensDialogo, MSG_Conf_GeralPelaPortaDeDialogos)
{
    UiPortDialogos porta;
    UiPort::define(&porta);
    for (const auto &[tecla, esperado] : {std::pair{Qt::Key_Escape, false}, std::pair{Qt::Key_Return, true}}) {
        SCOPED_TRACE(int(tecla));
        // The zero-delay timer fires once MSG_Conf_Geral's modal dialog is running and presses the
        // key on its focused widget. The init-capture copies the structured binding into the
        // lambda.
        QTimer::singleShot(0, [tecla = tecla] {
            QWidget *modal = QApplication::activeModalWidget();
            ASSERT_NE(modal, nullptr);
            QTest::keyClick(modal->focusWidget() ? modal->focusWidget() : modal, tecla);
        });
        // Esc answers false and Enter true, matching the Sim/Não dialog's cancel and default
        // buttons.
        EXPECT_EQ(TMensagens::MSG_Conf_Geral(QStringLiteral("Carregar Lote XML ?")), esperado);
    }
    UiPort::define(nullptr);
}

// Without a screen nobody can click: each box is answered at once by the button Enter would press
// (else Esc's), no dialog is opened, and the texts are kept for the closing message.
TEST(UiPortDialogos, SemTelaRespondePeloBotaoPadraoSemAbrirDialogo)
{
    UiPortDialogos porta;
    UiPort::define(&porta);
    UiPortDialogos::DefineSemTela(true);
    // A dialog left open would fail the test instead of hanging it.
    QTimer vigia;
    vigia.setSingleShot(true);
    QObject::connect(&vigia, &QTimer::timeout, [] {
        if (QWidget *modal = QApplication::activeModalWidget()) {
            ADD_FAILURE() << "um diálogo foi aberto";
            modal->close();
        }
    });
    vigia.start(0);
    TMensagens::MSG_Erro(QStringLiteral("Não foi encontrado o diretório W:\\ especificado no Atalho"));
    EXPECT_TRUE(TMensagens::MSG_Conf_Geral(QStringLiteral("Continuar ?")));
    // With Não and Cancelar, the headless answer is Cancelar's result, mrCancel.
    EXPECT_EQ(TMensagens::Mostra(QStringLiteral("Desistir ?"), TTipoMensagem::MsConfirmacao, {B::BtNao, B::BtCancelar}),
              ResultadoModal::mrCancel);
    // The headless folder chooser returns an empty path and adds nothing to the recorded messages.
    EXPECT_EQ(porta.escolhePasta(QStringLiteral("Pasta"), QString()), QString());
    // Every message box answered headless is kept as its type name, a colon and its text, in call
    // order.
    EXPECT_EQ(UiPortDialogos::MensagensSemTela(),
              (QStringList{QStringLiteral("Erro: Não foi encontrado o diretório W:\\ especificado no Atalho"),
                           QStringLiteral("Confirmação: Continuar ?"), QStringLiteral("Confirmação: Desistir ?")}));
    UiPortDialogos::DefineSemTela(false);
    UiPort::define(nullptr);
}

TEST(UiPortDialogos, FiltroNoFormatoDoQt)
{
    // A description|patterns pair becomes "description (patterns)", patterns split by ';' are
    // joined with spaces, and pairs are separated by ";;". A description that already carries
    // parentheses has them replaced, text with no '|' passes through as it is, and an empty filter
    // stays empty.
    const std::pair<const char *, const char *> casos[] = {
        {"Arquivos XML|*.xml", "Arquivos XML (*.xml)"},
        {"NF-e (*.xml;*.txt)|*.xml;*.txt|Todos|*.*", "NF-e (*.xml *.txt);;Todos (*.*)"},
        {"Arquivos XML (*.xml)", "Arquivos XML (*.xml)"},
        {"", ""},
    };
    for (const auto &[entrada, esperado] : casos) {
        SCOPED_TRACE(entrada);
        EXPECT_EQ(UiPortDialogos::filtroQt(QString::fromUtf8(entrada)), QString::fromUtf8(esperado));
    }
}

} // namespace
