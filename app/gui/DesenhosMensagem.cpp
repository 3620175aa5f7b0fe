/*
 * Draws the pictures of the message dialogs. desenhoTipoMensagem paints one symbol for each
 * message kind on a transparent square of the requested side. iconeBotaoMensagem paints a 16-pixel
 * icon for each dialog button. Both start from telaVazia and build their shapes from the same
 * small helpers: a disc with a symbol, a triangle, a cross and a check mark. Each helper sets pen,
 * brush and font on the caller's painter, so every case sets its own pen before it draws.
 */
#include "app/gui/DesenhosMensagem.h"

#include <QPainter>
#include <QPainterPath>

namespace {

// Filled transparent so the corners outside a round or triangular shape show the dialog behind
// them.
QPixmap telaVazia(int lado)
{
    QPixmap p(lado, lado);
    p.fill(Qt::transparent);
    return p;
}

// A filled disc with a white symbol in it.
void discoComSimbolo(QPainter &g, int lado, const QColor &cor, const QString &simbolo)
{
    // The disc is inset one pixel so its outline is not clipped at the edge. The symbol's pixel
    // size is 68% of the side, e.g. int(32 × 0.68) = 21 on a 32-pixel canvas, and it is centred in
    // the disc's rectangle.
    const QRectF r(1, 1, lado - 2, lado - 2);
    g.setPen(QPen(cor.darker(140), 1));
    g.setBrush(cor);
    g.drawEllipse(r);
    QFont f(QStringLiteral("Sans Serif"));
    f.setBold(true);
    f.setPixelSize(int(lado * 0.68));
    g.setFont(f);
    g.setPen(Qt::white);
    g.drawText(r, Qt::AlignCenter, simbolo);
}

// The apex is at the middle of the top edge and the base runs along the bottom.
void triangulo(QPainter &g, int lado, const QColor &cor)
{
    QPainterPath p;
    p.moveTo(lado / 2.0, 1);
    p.lineTo(lado - 1, lado - 2);
    p.lineTo(1, lado - 2);
    p.closeSubpath();
    g.setPen(QPen(cor.darker(150), 1));
    g.setBrush(cor);
    g.drawPath(p);
    QFont f(QStringLiteral("Sans Serif"));
    f.setBold(true);
    f.setPixelSize(int(lado * 0.6));
    g.setFont(f);
    g.setPen(Qt::black);
    // The "!" is centred in a box that starts a quarter of the way down, so it sits in the wide
    // lower part of the triangle rather than at the narrow apex.
    g.drawText(QRectF(0, lado * 0.25, lado, lado * 0.7), Qt::AlignCenter, QStringLiteral("!"));
}

void xis(QPainter &g, const QRectF &r, const QColor &cor, qreal largura)
{
    g.setPen(QPen(cor, largura, Qt::SolidLine, Qt::RoundCap));
    g.drawLine(r.topLeft(), r.bottomRight());
    g.drawLine(r.topRight(), r.bottomLeft());
}

// The stroke runs from the middle of the left edge down to the bottom at 38% of the width, then up
// to the top-right corner. NoBrush keeps the open path from being filled.
void visto(QPainter &g, const QRectF &r, const QColor &cor, qreal largura)
{
    g.setPen(QPen(cor, largura, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    QPainterPath p;
    p.moveTo(r.left(), r.center().y());
    p.lineTo(r.left() + r.width() * 0.38, r.bottom());
    p.lineTo(r.right(), r.top());
    g.setBrush(Qt::NoBrush);
    g.drawPath(p);
}

} // namespace

QPixmap desenhoTipoMensagem(TTipoMensagem tipo, int lado)
{
    // MsSimples has no picture, so a null pixmap comes back. The MsSimples case in the switch
    // below only keeps the switch complete.
    if (tipo == TTipoMensagem::MsSimples)
        return {};
    QPixmap p = telaVazia(lado);
    QPainter g(&p);
    g.setRenderHint(QPainter::Antialiasing);
    switch (tipo) {
    case TTipoMensagem::MsAtencao:
        triangulo(g, lado, QColor(255, 200, 40));
        break;
    case TTipoMensagem::MsErro:
        g.setPen(QPen(QColor(120, 0, 0), 1));
        g.setBrush(QColor(210, 0, 0));
        g.drawEllipse(QRectF(1, 1, lado - 2, lado - 2));
        // The cross fills the middle 40% of the disc, and its stroke is a ninth of the side, so it
        // thickens as the picture grows.
        xis(g, QRectF(lado * 0.3, lado * 0.3, lado * 0.4, lado * 0.4), Qt::white, lado / 9.0);
        break;
    case TTipoMensagem::MsInformacao:
        discoComSimbolo(g, lado, QColor(0, 128, 0), QStringLiteral("i"));
        break;
    case TTipoMensagem::MsConfirmacao:
        discoComSimbolo(g, lado, QColor(30, 90, 180), QStringLiteral("?"));
        break;
    case TTipoMensagem::MsSimples:
        break;
    }
    return p;
}

QIcon iconeBotaoMensagem(TBotoesMensagem botao)
{
    constexpr int lado = 16;
    QPixmap p = telaVazia(lado);
    QPainter g(&p);
    g.setRenderHint(QPainter::Antialiasing);
    // Every button figure is drawn in the 10×10 area that lies 3 pixels in from each edge of the
    // 16-pixel canvas.
    const QRectF r(3, 3, lado - 6, lado - 6);
    const QColor verde(0, 140, 0), vermelho(200, 0, 0), azul(30, 90, 180);
    switch (botao) {
    case TBotoesMensagem::BtSim:
    case TBotoesMensagem::BtOk:
        visto(g, r, verde, 2.5);
        break;
    case TBotoesMensagem::BtNao:
        xis(g, r, vermelho, 2.5);
        break;
    case TBotoesMensagem::BtCancelar:
        g.setPen(QPen(vermelho, 2));
        g.drawEllipse(r);
        g.drawLine(r.topRight(), r.bottomLeft());
        break;
    case TBotoesMensagem::BtAborte:
        g.setPen(Qt::NoPen);
        g.setBrush(vermelho);
        g.drawRect(r);
        break;
    case TBotoesMensagem::BtRepetir:
        g.setPen(QPen(azul, 2));
        // Qt takes arc angles in sixteenths of a degree. The arc starts at 60° and sweeps 280°,
        // which leaves an 80° gap on the right, and a short vertical stroke is drawn near the
        // top-right corner.
        g.drawArc(r, 60 * 16, 280 * 16);
        g.drawLine(QPointF(r.right() - 1, r.top()), QPointF(r.right() - 1, r.top() + 4));
        break;
    case TBotoesMensagem::BtIgnorar:
        g.setPen(QPen(azul, 2));
        g.drawLine(QPointF(r.left(), r.center().y()), QPointF(r.right(), r.center().y()));
        g.drawLine(QPointF(r.right() - 4, r.top() + 1), QPointF(r.right(), r.center().y()));
        g.drawLine(QPointF(r.right() - 4, r.bottom() - 1), QPointF(r.right(), r.center().y()));
        break;
    case TBotoesMensagem::BtTudo:
    case TBotoesMensagem::BtTudoSim:
        // BtTudo and BtTudoSim both draw a doubled check, shifted 2 pixels to each side, and
        // differ only in colour.
        visto(g, r.translated(-2, 0), botao == TBotoesMensagem::BtTudo ? azul : verde, 2);
        visto(g, r.translated(2, 0), botao == TBotoesMensagem::BtTudo ? azul : verde, 2);
        break;
    case TBotoesMensagem::BtTudoNao:
        xis(g, r.translated(-2, 0), vermelho, 2);
        xis(g, r.translated(2, 0), vermelho, 2);
        break;
    case TBotoesMensagem::BtAjuda:
        discoComSimbolo(g, lado, azul, QStringLiteral("?"));
        break;
    }
    return QIcon(p);
}
