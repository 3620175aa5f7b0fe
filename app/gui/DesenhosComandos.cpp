/*
 * Paints the big command-bar icons on a transparent 32×32 pixmap with antialiasing. iconeComando
 * picks a figure and builds it from two helpers: folha draws a sheet with a folded corner and
 * ruled lines, and seta draws a thick line with a two-stroke arrowhead. The helpers share the
 * caller's painter and leave their pen (and folha its brush) set on it, so each case sets its own
 * pen before drawing anything of its own.
 */
#include "app/gui/DesenhosComandos.h"

#include <QPainter>
#include <QPainterPath>

namespace {

constexpr int kLado = 32;

// The path cuts 6 pixels off the top-right corner to show a fold. Ruled lines start 8 below the
// top and repeat every 4 pixels while they stay more than 3 above the bottom, so a sheet from y=2
// to y=28 gets lines at 10, 14, 18 and 22.
void folha(QPainter &g, const QRectF &r)
{
    QPainterPath p;
    p.moveTo(r.left(), r.top());
    p.lineTo(r.right() - 6, r.top());
    p.lineTo(r.right(), r.top() + 6);
    p.lineTo(r.right(), r.bottom());
    p.lineTo(r.left(), r.bottom());
    p.closeSubpath();
    g.setPen(QPen(QColor(0, 80, 140), 1.5));
    g.setBrush(Qt::white);
    g.drawPath(p);
    g.setPen(QPen(QColor(0, 128, 192), 1.5));
    for (qreal y = r.top() + 8; y < r.bottom() - 3; y += 4)
        g.drawLine(QPointF(r.left() + 3, y), QPointF(r.right() - 4, y));
}

// The head is built from u, the unit vector along the shaft, and v, its perpendicular. Each barb
// goes back 6 pixels along u and 5 to one side, so the head points the right way at any angle.
void seta(QPainter &g, const QPointF &de, const QPointF &ate, const QColor &cor)
{
    g.setPen(QPen(cor, 3, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    g.drawLine(de, ate);
    const QPointF d = ate - de;
    const qreal n = std::hypot(d.x(), d.y());
    const QPointF u = d / n, v(-u.y(), u.x());
    g.drawLine(ate, ate - u * 6 + v * 5);
    g.drawLine(ate, ate - u * 6 - v * 5);
}

} // namespace

QIcon iconeComando(FiguraComando figura)
{
    QPixmap p(kLado, kLado);
    p.fill(Qt::transparent);
    QPainter g(&p);
    g.setRenderHint(QPainter::Antialiasing);
    const QColor verde(0, 150, 60), vermelho(200, 30, 30);
    switch (figura) {
    case FiguraComando::CarregaXml:
        folha(g, QRectF(4, 2, 20, 26));
        seta(g, QPointF(30, 30), QPointF(20, 20), verde);
        break;
    case FiguraComando::Importa:
        g.setPen(QPen(QColor(0, 80, 140), 1.5));
        g.setBrush(QColor(200, 225, 245));
        g.drawRect(QRectF(14, 16, 16, 14));
        seta(g, QPointF(4, 6), QPointF(20, 22), verde);
        break;
    case FiguraComando::CarregaLote:
        // The three sheets are painted back to front, each 4 pixels further left and 3 lower, so
        // the last one covers the other two.
        folha(g, QRectF(10, 2, 18, 22));
        folha(g, QRectF(6, 5, 18, 22));
        folha(g, QRectF(2, 8, 18, 22));
        break;
    case FiguraComando::Fechar:
        g.setPen(QPen(QColor(110, 70, 30), 1.5));
        g.setBrush(QColor(190, 140, 80));
        g.drawRect(QRectF(6, 3, 16, 26));
        g.setPen(QPen(vermelho, 3, Qt::SolidLine, Qt::RoundCap));
        g.drawLine(QPointF(20, 12), QPointF(30, 22));
        g.drawLine(QPointF(30, 12), QPointF(20, 22));
        break;
    }
    return QIcon(p);
}
