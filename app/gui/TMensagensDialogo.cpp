/*
 * Builds and runs a frameless modal message box. The constructor sets the kind's colour and
 * picture, sizes the dialog from the label text, creates the requested buttons from kDefinicoes
 * and places the children. paintEvent draws the bands from the same geometry constants that
 * posiciona uses. Every button except help ends the dialog with its ResultadoModal code; help only
 * emits ajudaPedida. Escape and reject fall back to the cancel button's result, and when there is
 * none, to mrNone if Ok exists.
 */
#include "app/gui/TMensagensDialogo.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QLinearGradient>
#include <QPainter>
#include <QPushButton>
#include <QScreen>

#include "app/gui/CoresSistema.h"
#include "app/gui/DesenhosMensagem.h"
#include "app/gui/FonteMonoespacada.h"

namespace {

// Geometry of the dialog (pixels). The fixed parts around the text add up so that a text up to
// 261×30 fits the 297×145 design size.
constexpr int kLarguraInicial = 297;
constexpr int kAlturaInicial = 145;
constexpr int kBorda = 2;
constexpr int kFaixaSuperior = 30;
constexpr int kPainelBotoes = 41;
constexpr int kFaixaInferior = 12;
constexpr int kMargemTexto = 6;
constexpr int kLarguraBotao = 75;
constexpr int kAlturaBotao = 25;
constexpr int kPassoBotao = 79;
constexpr int kLarguraAjuda = 30;
constexpr int kLadoFigura = 24;

// One row per button kind: the caption with its & accelerator, the object name, and the modal
// result passed to done().
struct DefinicaoBotao {
    TBotoesMensagem botao;
    const char *legenda;
    const char *nome;
    int resultado;
};

// In the system's button order, which is also the order they are laid out in.
const DefinicaoBotao kDefinicoes[] = {
    {TBotoesMensagem::BtSim, "&Sim", "Sim", ResultadoModal::mrYes},
    {TBotoesMensagem::BtNao, "&Não", "Nao", ResultadoModal::mrNo},
    {TBotoesMensagem::BtOk, "&Ok", "Ok", ResultadoModal::mrNone},
    {TBotoesMensagem::BtCancelar, "&Cancelar", "Cancelar", ResultadoModal::mrCancel},
    {TBotoesMensagem::BtAborte, "&Abortar", "Abortar", ResultadoModal::mrAbort},
    {TBotoesMensagem::BtRepetir, "&Repetir", "Repetir", ResultadoModal::mrRetry},
    {TBotoesMensagem::BtIgnorar, "&Ignorar", "Ignorar", ResultadoModal::mrIgnore},
    {TBotoesMensagem::BtTudo, "&Todos", "Todos", ResultadoModal::mrAll},
    {TBotoesMensagem::BtTudoNao, "T&udo Não", "Tudo_Nao", ResultadoModal::mrNoToAll},
    {TBotoesMensagem::BtTudoSim, "Tu&do Sim", "Tudo_Sim", ResultadoModal::mrYesToAll},
    {TBotoesMensagem::BtAjuda, "", "Ajuda", ResultadoModal::mrNone},
};

QColor corDoTipo(TTipoMensagem tipo)
{
    switch (tipo) {
    case TTipoMensagem::MsAtencao:
        return QColor(255, 128, 64);
    case TTipoMensagem::MsErro:
        return QColor(210, 0, 0);
    case TTipoMensagem::MsInformacao:
        return QColor(0, 128, 0);
    case TTipoMensagem::MsConfirmacao:
        // Confirmation uses the system background colour. Simple messages, and any value the
        // switch does not list, get the button shadow colour.
        return corQt(clBackground);
    case TTipoMensagem::MsSimples:
        break;
    }
    return corQt(clBtnShadow);
}

void pintaGradiente(QPainter &g, const QRect &r, const QColor &inicio)
{
    // A horizontal gradient: the kind's colour at the left edge fades to white at the right.
    QLinearGradient grad(r.topLeft(), r.topRight());
    grad.setColorAt(0, inicio);
    grad.setColorAt(1, Qt::white);
    g.fillRect(r, grad);
}

} // namespace

TMensagensDialogo::TMensagensDialogo(const QString &texto, TTipoMensagem tipo, const TMsgBotoes &botoes, int ajuda,
                                     QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::FramelessWindowHint), FTextoMensagem(texto), FCaracteristicasDaMensagem(tipo)
{
    setObjectName(QStringLiteral("TMensagens"));
    setModal(true);
    resize(kLarguraInicial, kAlturaInicial);

    FLabel = new QLabel(this);
    FLabel->setObjectName(QStringLiteral("lbMensagem"));
    FLabel->setTextFormat(Qt::PlainText);
    FLabel->setAlignment(Qt::AlignCenter);
    QFont f = fonteCourierNegrito();
    f.setPixelSize(16);
    FLabel->setFont(f);
    FLabel->setText(texto);

    FFigura = new QLabel(this);
    FFigura->setObjectName(QStringLiteral("imgTipo"));
    FPainelBotoes = new QWidget(this);
    FPainelBotoes->setObjectName(QStringLiteral("pnBotoes"));

    // The order matters. The kind must come first, because the button colour derives from
    // FCorFaixa. The size must be fixed before criaBotoes centres the row on width(). posiciona
    // runs last so it uses the final size.
    aplicaTipo(tipo);
    dimensiona();
    FHelpContext = ajuda;
    criaBotoes(botoes);
    posiciona();
}

int TMensagensDialogo::Executa(const QString &texto, TTipoMensagem tipo, const TMsgBotoes &botoes, int ajuda,
                               QWidget *parent)
{
    TMensagensDialogo dlg(texto, tipo, botoes, ajuda, parent);
    // The beep sounds before exec(), which blocks until a button, Escape or reject calls done().
    QApplication::beep();
    return dlg.exec();
}

int TMensagensDialogo::resultadoDe(TBotoesMensagem botao)
{
    // A linear search. Ok and Ajuda map to mrNone, and so does any kind missing from the table.
    for (const DefinicaoBotao &d : kDefinicoes)
        if (d.botao == botao)
            return d.resultado;
    return ResultadoModal::mrNone;
}

void TMensagensDialogo::aplicaTipo(TTipoMensagem tipo)
{
    FCorFaixa = corDoTipo(tipo);
    FFigura->setPixmap(desenhoTipoMensagem(tipo, kLadoFigura));
    // The picture is drawn for every kind but hidden for simple messages.
    FFigura->setVisible(tipo != TTipoMensagem::MsSimples);
}

void TMensagensDialogo::dimensiona()
{
    QSize texto = FLabel->sizeHint();
    // A text wider than the screen is wrapped instead of pushing the buttons off screen.
    if (const QScreen *tela = screen()) {
        // The limit is the usable screen width minus the 46 fixed pixels around the text; on a
        // 1366-pixel screen that gives 1320. Wrapping is applied only when the limit is still
        // wider than the 261-pixel design text.
        const int limite = tela->availableGeometry().width() - (kLarguraInicial - 251);
        if (texto.width() > limite && limite > 261) {
            FLabel->setWordWrap(true);
            texto = QSize(limite, FLabel->heightForWidth(limite));
        }
    }
    // A text taller than 30 pixels adds 118 to its height; a text wider than 261 adds 46 to its
    // width. A 400×50 text therefore gives a 446×168 dialog, while anything up to 261×30 keeps
    // 297×145.
    const int altura = texto.height() > 30 ? texto.height() + kAlturaInicial - 27 : kAlturaInicial;
    const int largura = texto.width() > 261 ? texto.width() + kLarguraInicial - 251 : kLarguraInicial;
    setFixedSize(largura, altura);
}

void TMensagensDialogo::criaBotoes(const TMsgBotoes &botoes)
{
    int quantos = 0;
    for (TBotoesMensagem b : botoes)
        if (b != TBotoesMensagem::BtAjuda)
            ++quantos;
    // Buttons sit 79 pixels apart and are 75 wide, so the gap after the last one is dropped. Two
    // buttons span 154 pixels and start at (297−4−154)/2 = 69. Help is left out because it sits at
    // x 0.
    const int total = quantos * kPassoBotao - 4;
    int esquerda = (width() - 2 * kBorda - total) / 2;

    // When no default or cancel button is given, Repetir and Não are tried. If that button was not
    // requested, nothing matches, and FPadrao or FCancelar stays null.
    const TBotoesMensagem padrao = TMensagens::BotaoPadrao(botoes).value_or(TBotoesMensagem::BtRepetir);
    const TBotoesMensagem cancelar = TMensagens::BotaoCancelar(botoes).value_or(TBotoesMensagem::BtNao);

    const QColor corBotao = tonalidade(FCorFaixa, 80);
    // (41−25)/2 = 8, which centres the 25-pixel buttons vertically in the panel.
    const int topo = (kPainelBotoes - kAlturaBotao) / 2;
    // The loop follows the table, not the requested set, so the buttons always appear in table
    // order and each kind appears at most once.
    for (const DefinicaoBotao &d : kDefinicoes) {
        if (!botoes.contains(d.botao))
            continue;
        auto *b = new QPushButton(iconeBotaoMensagem(d.botao), QString::fromUtf8(d.legenda), FPainelBotoes);
        b->setObjectName(QString::fromLatin1(d.nome));
        QPalette pal = b->palette();
        pal.setColor(QPalette::Button, corBotao);
        b->setPalette(pal);
        FBotoes.insert(d.botao, b);
        if (d.botao == TBotoesMensagem::BtAjuda) {
            b->setGeometry(0, topo, kLarguraAjuda, kAlturaBotao);
            // Help does not close the dialog; it only reports the topic given to the constructor.
            connect(b, &QPushButton::clicked, this, [this] { emit ajudaPedida(FHelpContext); });
            continue;
        }
        b->setGeometry(esquerda, topo, kLarguraBotao, kAlturaBotao);
        esquerda += kPassoBotao;
        if (d.botao == padrao) {
            b->setDefault(true);
            FPadrao = b;
        }
        if (d.botao == cancelar) {
            FCancelar = b;
            // Kept so that reject() can return the same answer as clicking this button.
            FResultadoCancelar = d.resultado;
        }
        const int resultado = d.resultado;
        // Ok closes on press rather than on release, always with mrNone.
        if (d.botao == TBotoesMensagem::BtOk)
            connect(b, &QPushButton::pressed, this, [this] { done(ResultadoModal::mrNone); });
        else
            connect(b, &QPushButton::clicked, this, [this, resultado] { done(resultado); });
    }
}

void TMensagensDialogo::posiciona()
{
    const int w = width(), h = height();
    const int topoCentral = kBorda + kFaixaSuperior + 1;
    // For the 145-pixel height the buttons start at 145−55 = 90 and the text at 33, so the label
    // gets 90−1−33 = 56 pixels. The 24-pixel picture sits at x = w−30, y = 5.
    const int topoBotoes = h - kBorda - kFaixaInferior - kPainelBotoes;
    FFigura->setGeometry(w - kBorda - kLadoFigura - 4, kBorda + (kFaixaSuperior - kLadoFigura) / 2, kLadoFigura,
                         kLadoFigura);
    FLabel->setGeometry(kBorda + kMargemTexto, topoCentral, w - 2 * (kBorda + kMargemTexto),
                        topoBotoes - 1 - topoCentral);
    FPainelBotoes->setGeometry(kBorda, topoBotoes, w - 2 * kBorda, kPainelBotoes);
}

void TMensagensDialogo::paintEvent(QPaintEvent *)
{
    QPainter g(this);
    const int w = width(), h = height();
    // Paint order: the whole body in a light tint, then the top band, then the darker middle
    // between the two separator lines, then the bottom band, and last the outer frame.
    g.fillRect(rect(), tonalidade(FCorFaixa, 10));
    pintaGradiente(g, QRect(kBorda, kBorda, w - 2 * kBorda, kFaixaSuperior), FCorFaixa);
    const int topoCentral = kBorda + kFaixaSuperior + 1;
    const int topoBotoes = h - kBorda - kFaixaInferior - kPainelBotoes;
    g.fillRect(QRect(kBorda, topoCentral, w - 2 * kBorda, topoBotoes - 1 - topoCentral), tonalidade(FCorFaixa, 80));
    g.setPen(FCorFaixa);
    g.drawLine(kBorda, topoCentral - 1, w - kBorda - 1, topoCentral - 1);
    g.drawLine(kBorda, topoBotoes - 1, w - kBorda - 1, topoBotoes - 1);
    pintaGradiente(g, QRect(kBorda, h - kBorda - kFaixaInferior, w - 2 * kBorda, kFaixaInferior), FCorFaixa);
    g.setPen(FCorFaixa.darker(130));
    g.drawRect(rect().adjusted(0, 0, -1, -1));
}

void TMensagensDialogo::resizeEvent(QResizeEvent *e)
{
    QDialog::resizeEvent(e);
    // Runs after the base class so that the children follow every size change.
    posiciona();
}

void TMensagensDialogo::showEvent(QShowEvent *e)
{
    QDialog::showEvent(e);
    // Enter then presses the default button without a click first.
    if (FPadrao)
        FPadrao->setFocus();
}

void TMensagensDialogo::keyPressEvent(QKeyEvent *e)
{
    // Escape without modifiers clicks the cancel button, which closes with that button's result.
    // With no cancel button it closes only when Ok exists. The key is consumed in every case, so
    // the base class never rejects on its own.
    if (e->key() == Qt::Key_Escape && e->modifiers() == Qt::NoModifier) {
        if (FCancelar)
            FCancelar->click();
        else if (FBotoes.contains(TBotoesMensagem::BtOk))
            done(ResultadoModal::mrNone);
        return;
    }
    QDialog::keyPressEvent(e);
}

// Every other way of closing ends here. Without a cancel button the result is mrNone when Ok
// exists and mrCancel otherwise.
void TMensagensDialogo::reject()
{
    // Closed by the window manager or any other way: the cancel button's answer, never "Sim".
    if (FCancelar)
        done(FResultadoCancelar);
    else
        done(FBotoes.contains(TBotoesMensagem::BtOk) ? ResultadoModal::mrNone : ResultadoModal::mrCancel);
}

// Stores the cursor's offset from the window corner; mouseMoveEvent keeps that offset while the
// left button is held.
void TMensagensDialogo::mousePressEvent(QMouseEvent *e)
{
    // Without a title bar the dialog is moved by dragging its body.
    if (e->button() == Qt::LeftButton)
        FArrasto = e->globalPosition().toPoint() - frameGeometry().topLeft();
    QDialog::mousePressEvent(e);
}

void TMensagensDialogo::mouseMoveEvent(QMouseEvent *e)
{
    if (e->buttons() & Qt::LeftButton)
        move(e->globalPosition().toPoint() - FArrasto);
    QDialog::mouseMoveEvent(e);
}
