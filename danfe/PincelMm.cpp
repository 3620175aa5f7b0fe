/*
 * Draws the printed form in millimetres on a QPainter whose unit is 1/100 mm. The Mm functions
 * size fonts in painter units and measure and wrap text. PincelMm multiplies every rectangle,
 * point and pen width by Mm::Unidades before drawing. campo and secao are built from texto and
 * retangulo, and linhas calls texto once per line. retangulo and linha save and restore the
 * painter. texto leaves its font and a black pen set on it.
 */
#include "danfe/PincelMm.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QPen>

#include <cmath>

namespace Mm {

QFont Fonte(qreal pt, bool negrito)
{
    QFont f(QStringLiteral("DejaVu Sans"));
    f.setStyleHint(QFont::SansSerif);
    // Points become millimetres (pt × 25.4 / 72), then painter units. For example, 7 pt gives
    // 2.469 mm, which is 246.9 units and rounds to 247 pixels. The minimum is 1 pixel.
    f.setPixelSize(qMax(1, int(std::lround(pt * 25.4 / 72.0 * Unidades))));
    f.setBold(negrito);
    f.setKerning(false);
    // No shaping: no ligatures, so "fi" stays two letters that a reader of the PDF can find.
    f.setStyleStrategy(QFont::PreferNoShaping);
    f.setHintingPreference(QFont::PreferNoHinting);
    return f;
}

qreal Largura(const QString &texto, const QFont &f)
{
    return QFontMetricsF(f).horizontalAdvance(texto) / Unidades;
}

qreal AlturaLinha(const QFont &f)
{
    return QFontMetricsF(f).height() / Unidades;
}

QStringList Quebra(const QString &texto, const QFont &f, qreal largura)
{
    const QFontMetricsF fm(f);
    // The limit is in painter units, because fm measures with the font's pixel size.
    const qreal limite = largura * Unidades;
    QStringList linhas;
    QString t = texto;
    // Windows line ends become single breaks, so no paragraph keeps a trailing '\r'.
    t.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    for (const QString &paragrafo : t.split(u'\n')) {
        QString atual;
        // SkipEmptyParts turns runs of blanks into a single separator, and drops leading and
        // trailing blanks.
        for (const QString &palavra : paragrafo.split(u' ', Qt::SkipEmptyParts)) {
            const QString tentativa = atual.isEmpty() ? palavra : atual + u' ' + palavra;
            if (fm.horizontalAdvance(tentativa) <= limite) {
                atual = tentativa;
                continue;
            }
            // The current line is empty when the paragraph's first word is already too wide. Then
            // nothing is pushed before the word is cut.
            if (!atual.isEmpty())
                linhas << atual;
            atual = palavra;
            // A word wider than the line is cut where it stops fitting.
            while (fm.horizontalAdvance(atual) > limite && atual.size() > 1) {
                qsizetype n = atual.size() - 1;
                // n never goes below 1, so each cut keeps at least one character and the loop
                // always ends, even when one character is wider than the line.
                while (n > 1 && fm.horizontalAdvance(atual.left(n)) > limite)
                    --n;
                linhas << atual.left(n);
                atual = atual.mid(n);
            }
        }
        // A blank paragraph adds an empty line only while no line has been collected yet. Blank
        // lines inside the text are therefore dropped.
        if (!atual.isEmpty() || linhas.isEmpty() || !paragrafo.trimmed().isEmpty())
            linhas << atual;
    }
    // Trailing empty lines are removed, so an empty text or a text of only blanks gives an empty
    // list.
    while (!linhas.isEmpty() && linhas.last().isEmpty())
        linhas.removeLast();
    return linhas;
}

} // namespace Mm

namespace {
QRectF EmUnidades(const QRectF &r)
{
    return QRectF(r.x() * Mm::Unidades, r.y() * Mm::Unidades, r.width() * Mm::Unidades, r.height() * Mm::Unidades);
}
} // namespace

void PincelMm::retangulo(const QRectF &r, qreal espessura)
{
    m_p.save();
    m_p.setPen(QPen(Qt::black, espessura * Mm::Unidades));
    m_p.setBrush(Qt::NoBrush);
    m_p.drawRect(EmUnidades(r));
    m_p.restore();
}

void PincelMm::linha(qreal x1, qreal y1, qreal x2, qreal y2, qreal espessura, Qt::PenStyle estilo)
{
    m_p.save();
    QPen caneta(Qt::black, espessura * Mm::Unidades);
    caneta.setStyle(estilo);
    m_p.setPen(caneta);
    m_p.drawLine(QPointF(x1, y1) * Mm::Unidades, QPointF(x2, y2) * Mm::Unidades);
    m_p.restore();
}

void PincelMm::texto(const QRectF &r, Qt::Alignment al, const QString &t, const QFont &f)
{
    if (t.isEmpty())
        return;
    QFont usada = f;
    const qreal largura = Mm::Largura(t, f);
    // The shrink is in proportion to the overflow. Example: a 247 px font, with text 30 mm wide in
    // a 20 mm box, gives floor(247 × 20 / 30) = 164 px, which is above the floor of 82 px.
    if (largura > r.width() && largura > 0) {
        // Shrinks the font in proportion, never below a third of its size.
        const int px = qMax(int(f.pixelSize() / 3), int(std::floor(f.pixelSize() * r.width() / largura)));
        usada.setPixelSize(qMax(1, px));
    }
    m_p.setFont(usada);
    m_p.setPen(Qt::black);
    // Single-line mode is forced, so a '\n' in the text never breaks the line inside the box.
    m_p.drawText(EmUnidades(r), int(al | Qt::TextSingleLine), t);
}

void PincelMm::linhas(const QRectF &r, Qt::Alignment al, const QStringList &ls, const QFont &f)
{
    const qreal h = Mm::AlturaLinha(f);
    qreal y = r.top();
    for (const QString &l : ls) {
        // The 0.01 mm tolerance lets a line whose bottom lands on the box's bottom, up to
        // rounding, still be drawn.
        if (y + h > r.bottom() + 0.01)
            break;
        // Each line gets its own box of one line height. Only the horizontal alignment comes from
        // the caller; the vertical one is always centred.
        texto(QRectF(r.left(), y, r.width(), h), (al & Qt::AlignHorizontal_Mask) | Qt::AlignVCenter, l, f);
        y += h;
    }
}

void PincelMm::campo(const QRectF &r, const QString &titulo, const QString &valor, Qt::Alignment al, qreal pt, bool negrito)
{
    retangulo(r);
    const QFont ft = Mm::Fonte(Medida::PtTitulo);
    const qreal ht = Mm::AlturaLinha(ft);
    // The title sits 0.3 mm below the top edge, with 0.6 mm side margins.
    texto(QRectF(r.left() + 0.6, r.top() + 0.3, r.width() - 1.2, ht), Qt::AlignLeft | Qt::AlignVCenter, titulo, ft);
    const QFont fv = Mm::Fonte(pt, negrito);
    const qreal hv = Mm::AlturaLinha(fv);
    const qreal topo = r.top() + 0.3 + ht;
    // The value is centred in the space below the title. qMax keeps it directly under the title
    // when the box is too short for the font.
    const qreal y = topo + qMax<qreal>(0, (r.bottom() - topo - hv) / 2);
    texto(QRectF(r.left() + 0.8, y, r.width() - 1.6, hv), (al & Qt::AlignHorizontal_Mask) | Qt::AlignVCenter, valor, fv);
}

void PincelMm::secao(qreal x, qreal y, const QString &titulo)
{
    const QFont f = Mm::Fonte(5.8, true);
    // The box is 200 mm wide, so a section title is shrunk only if it is wider than that.
    texto(QRectF(x, y, 200, Medida::AlturaSecao), Qt::AlignLeft | Qt::AlignVCenter, titulo, f);
}
