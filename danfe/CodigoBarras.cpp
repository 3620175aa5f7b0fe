/*
 * Encodes data as a CODE-128 symbol with the zint library and paints its vector rectangles, scaled
 * into the target area. Codifica holds the zint symbol in a unique_ptr whose deleter calls
 * ZBarcode_Delete, so each return path frees it. Any encoding or vector failure becomes an ELumexo
 * carrying zint's error text.
 */
#include "danfe/CodigoBarras.h"

#include "core/Erro.h"

#include <QPainter>

#include <memory>
#include <zint.h>

namespace {

struct LiberaSimbolo {
    void operator()(zint_symbol *s) const { ZBarcode_Delete(s); }
};
using Simbolo = std::unique_ptr<zint_symbol, LiberaSimbolo>;

Simbolo Codifica(const QByteArray &dados, QString *erro)
{
    Simbolo s(ZBarcode_Create());
    if (!s) {
        *erro = QStringLiteral("memória insuficiente");
        return {};
    }
    s->symbology = BARCODE_CODE128;
    s->show_hrt = 0;
    s->whitespace_width = 0;
    // Human-readable text and whitespace are turned off so the vector holds only the bars. The
    // height here only sets proportions, because the bars are later scaled to the area's height.
    s->height = 50;
    const int r = ZBarcode_Encode(s.get(), reinterpret_cast<const unsigned char *>(dados.constData()), int(dados.size()));
    if (r >= ZINT_ERROR) {
        *erro = QString::fromLatin1(s->errtxt);
        return {};
    }
    return s;
}

} // namespace

void DesenhaCode128(QPainter &pintor, const QRectF &area, const QByteArray &dados)
{
    QString erro;
    Simbolo s = Codifica(dados, &erro);
    if (!s || ZBarcode_Buffer_Vector(s.get(), 0) >= ZINT_ERROR || !s->vector || s->vector->width <= 0)
        throw ELumexo(QStringLiteral("Não foi possível desenhar o código de barras de \"%1\": %2")
                          .arg(QString::fromLatin1(dados), erro.isEmpty() ? QString::fromLatin1(s ? s->errtxt : "") : erro));
    const zint_vector &v = *s->vector;
    // Separate x and y scales stretch the symbol to fill the area exactly, whatever its own aspect
    // ratio.
    const qreal fx = area.width() / v.width;
    const qreal fy = area.height() / v.height;
    const QBrush tinta = pintor.pen().color();
    for (const zint_vector_rect *r = v.rectangles; r; r = r->next) {
        if (r->colour > 0 && r->colour != 7)
            continue; // only foreground bars: the background stays the page's
        pintor.fillRect(QRectF(area.left() + r->x * fx, area.top() + r->y * fy, r->width * fx, r->height * fy), tinta);
    }
}
