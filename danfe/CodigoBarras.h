#pragma once
#include <QByteArray>
#include <QRectF>

class QPainter;

// Draws `dados` as a CODE-128 symbol (all-digit data of even length is encoded in code set C) that
// fills `area` (painter units), bars in the painter's pen colour over whatever is below. The bars
// come from the bar-code library's vector output. Raises ELumexo when the data cannot be encoded.
void DesenhaCode128(QPainter &pintor, const QRectF &area, const QByteArray &dados);
