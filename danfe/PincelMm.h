#pragma once
#include <QFont>
#include <QRectF>
#include <QString>
#include <QStringList>

class QPainter;

// Drawing in millimetres on a painter whose unit is 1/100 mm (fonts get pixel sizes in that unit,
// so measuring a text gives the same result on the screen, in the preview and in the PDF).
namespace Mm {
inline constexpr qreal Unidades = 100; // painter units per millimetre

// The form's font at `pt` points.
QFont Fonte(qreal pt, bool negrito = false);
qreal Largura(const QString &texto, const QFont &f);
qreal AlturaLinha(const QFont &f);
// Splits the text into lines no wider than `largura` mm: at line breaks, between words, and inside a
// word longer than a line.
QStringList Quebra(const QString &texto, const QFont &f, qreal largura);
}

class PincelMm {
public:
    explicit PincelMm(QPainter &p) : m_p(p) {}
    QPainter &pintor() { return m_p; }

    void retangulo(const QRectF &r, qreal espessura = 0.15);
    void linha(qreal x1, qreal y1, qreal x2, qreal y2, qreal espessura = 0.15, Qt::PenStyle estilo = Qt::SolidLine);
    // One line of text in `r`; a text wider than the box is drawn with a smaller font until it fits.
    void texto(const QRectF &r, Qt::Alignment al, const QString &t, const QFont &f);
    // Lines from the top of `r`, one below the other, cut at the bottom of the box.
    void linhas(const QRectF &r, Qt::Alignment al, const QStringList &ls, const QFont &f);
    // A boxed field: its title small at the top left, its value below.
    void campo(const QRectF &r, const QString &titulo, const QString &valor, Qt::Alignment al = Qt::AlignLeft,
               qreal pt = 7, bool negrito = false);
    // The title of a block of fields, above its first row.
    void secao(qreal x, qreal y, const QString &titulo);

private:
    QPainter &m_p;
};

// Sizes of the form shared by the layout and the drawing.
namespace Medida {
inline constexpr qreal PtTitulo = 4.6;  // field titles
inline constexpr qreal PtValor = 7;     // field values
inline constexpr qreal PtItem = 5.6;    // rows of the items table
inline constexpr qreal AlturaSecao = 3; // block title above the fields
inline constexpr qreal AlturaCampo = 7;
inline constexpr qreal FolgaItem = 0.7; // above and below the lines of an item row, together
}
