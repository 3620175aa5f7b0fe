/*
 * Builds the fixed-size borderless start-up window. The constructor places every label at fixed
 * pixel positions, draws the product picture once into a pixmap and reads the notice text from the
 * configuration. Each show refreshes the version line with the current year, loads the flag
 * picture only if its file exists under the program folder, and centres the window on its screen.
 * The paint handler draws only the gradient background, the two blue bands and the border; the
 * labels sit on top of it.
 */
#include "app/gui/TfrmSplash.h"

#include <QDate>
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QLabel>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QScreen>

#include "core/Bibliot.h"

namespace {

// Window size in pixels; the flag label is placed from it, at 494-64=430 and 273-56=217.
constexpr int kLargura = 494;
constexpr int kAltura = 273;

// The product picture: a sheet of an invoice with its lines and an arrow going into the ERP.
QPixmap desenhoProduto(int lado)
{
    QPixmap p(lado, lado);
    p.fill(Qt::transparent);
    QPainter g(&p);
    g.setRenderHint(QPainter::Antialiasing);
    // The drawing is laid out on a 100 by 100 grid scaled by u; at lado 150, u is 1.5, so the
    // sheet's right edge at 78 lands at x 117.
    const qreal u = lado / 100.0;
    QPainterPath folha;
    folha.moveTo(18 * u, 6 * u);
    folha.lineTo(62 * u, 6 * u);
    folha.lineTo(78 * u, 22 * u);
    folha.lineTo(78 * u, 94 * u);
    folha.lineTo(18 * u, 94 * u);
    folha.closeSubpath();
    g.setPen(QPen(QColor(0, 80, 140), 2 * u));
    g.setBrush(Qt::white);
    g.drawPath(folha);
    g.setPen(QPen(QColor(0, 128, 192), 3 * u, Qt::SolidLine, Qt::RoundCap));
    for (int i = 0; i < 6; ++i)
        g.drawLine(QPointF(26 * u, (32 + i * 10) * u), QPointF((i % 2 ? 58 : 70) * u, (32 + i * 10) * u));
    g.setPen(Qt::NoPen);
    g.setBrush(QColor(0, 150, 60));
    QPainterPath seta;
    // Arrow shaft from x 56 to 76 between y 64 and 84, head reaching x 96 at y 74, drawn over the
    // sheet's lower right corner.
    seta.moveTo(56 * u, 64 * u);
    seta.lineTo(76 * u, 64 * u);
    seta.lineTo(76 * u, 54 * u);
    seta.lineTo(96 * u, 74 * u);
    seta.lineTo(76 * u, 94 * u);
    seta.lineTo(76 * u, 84 * u);
    seta.lineTo(56 * u, 84 * u);
    seta.closeSubpath();
    g.drawPath(seta);
    return p;
}

// Makes a named child label with a pixel-sized font, bold or not, and its text colour set through
// the WindowText palette role.
QLabel *rotulo(QWidget *pai, const QString &nome, int pixels, bool negrito, const QColor &cor)
{
    auto *l = new QLabel(pai);
    l->setObjectName(nome);
    QFont f = l->font();
    f.setPixelSize(pixels);
    f.setBold(negrito);
    l->setFont(f);
    QPalette pal = l->palette();
    pal.setColor(QPalette::WindowText, cor);
    l->setPalette(pal);
    return l;
}

} // namespace

TfrmSplash::TfrmSplash(QWidget *parent) : QWidget(parent, Qt::SplashScreen | Qt::FramelessWindowHint)
{
    setObjectName(QStringLiteral("frmSplash"));
    setAttribute(Qt::WA_ShowWithoutActivating);
    setFixedSize(kLargura, kAltura);

    imgProduto = new QLabel(this);
    imgProduto->setObjectName(QStringLiteral("imgProduto"));
    imgProduto->setPixmap(desenhoProduto(150));
    imgProduto->setGeometry(24, 40, 150, 150);

    auto *titulo = rotulo(this, QStringLiteral("lbProduto"), 34, true, QColor(0, 80, 140));
    titulo->setText(QStringLiteral("Lumexo Venda"));
    titulo->setGeometry(196, 52, 280, 44);
    auto *subtitulo = rotulo(this, QStringLiteral("lbSubtitulo"), 14, false, QColor(60, 60, 60));
    subtitulo->setText(QStringLiteral("Importação de NF-e para o sistema"));
    subtitulo->setGeometry(198, 98, 280, 20);

    lbWindows = rotulo(this, QStringLiteral("lbWindows"), 16, true, QColor(0, 80, 140));
    lbWindows->setText(QStringLiteral("Windows"));
    lbWindows->setGeometry(198, 134, 200, 22);

    lbAviso = rotulo(this, QStringLiteral("lbAviso"), 10, false, QColor(90, 90, 90));
    lbAviso->setWordWrap(true);
    // Read once at construction, while the version line is rebuilt at every show.
    lbAviso->setText(LeConfiguracao(QStringLiteral("SUPORTE"), QStringLiteral("AVISO"), QString()));
    lbAviso->setGeometry(16, 208, 380, 30);

    lbVersao = rotulo(this, QStringLiteral("lbVersao"), 11, true, QColor(40, 40, 40));
    lbVersao->setGeometry(16, 242, 380, 20);

    imgWindowsFlag = new QLabel(this);
    imgWindowsFlag->setObjectName(QStringLiteral("imgWindowsFlag"));
    imgWindowsFlag->setGeometry(kLargura - 64, kAltura - 56, 48, 40);
    imgWindowsFlag->setScaledContents(true);
}

QString TfrmSplash::TextoVersao(const QString &palavra, int ano, const QString &versao)
{
    const QString resto = QString::number(ano) + QStringLiteral(" Versão: ") + versao;
    return palavra.isEmpty() ? resto : palavra + QLatin1Char(' ') + resto;
}

void TfrmSplash::showEvent(QShowEvent *e)
{
    QWidget::showEvent(e);
    lbVersao->setText(TextoVersao(LeConfiguracao(QStringLiteral("SUPORTE"), QStringLiteral("AVISO_PALAVRA"), QString()),
                                  QDate::currentDate().year(), VersaoPrograma()));
    // If the file is absent, the label stays empty; a loaded picture is stretched to the 48x40
    // label.
    const QString bandeira = QDir(PastaPrograma()).filePath(QStringLiteral("Imagens/Windows Flag.png"));
    if (QFile::exists(bandeira))
        imgWindowsFlag->setPixmap(QPixmap(bandeira));
    // Falls back to the primary screen while the window has none; with neither, the window is not
    // moved.
    if (const QScreen *tela = screen() ? screen() : QGuiApplication::primaryScreen())
        move(tela->availableGeometry().center() - rect().center());
}

void TfrmSplash::paintEvent(QPaintEvent *)
{
    QPainter g(this);
    QLinearGradient fundo(0, 0, 0, height());
    fundo.setColorAt(0, QColor(235, 245, 252));
    fundo.setColorAt(1, Qt::white);
    g.fillRect(rect(), fundo);
    g.fillRect(QRect(0, 0, width(), 8), QColor(0, 128, 192));
    // A 2-pixel rule at y 196, between the product picture (ending at y 190) and the notice
    // (starting at y 208).
    g.fillRect(QRect(0, 196, width(), 2), QColor(0, 128, 192));
    g.setPen(QColor(0, 80, 140));
    // Shrinking by one pixel keeps the right and bottom edges of the border inside the widget.
    g.drawRect(rect().adjusted(0, 0, -1, -1));
}
