#include "app/gui/CoresSistema.h"

#include <QApplication>
#include <QPalette>

QColor corQt(TCor cor)
{
    switch (cor) {
    case clBackground:
        // There is no desktop colour on every platform; the classic blue-grey keeps the line readable.
        return QColor(58, 110, 165);
    case clBtnShadow:
        return QApplication::palette().color(QPalette::Active, QPalette::Dark);
    default:
        return QColor(int((cor >> 16) & 0xFF), int((cor >> 8) & 0xFF), int(cor & 0xFF));
    }
}

QColor tonalidade(const QColor &inicio, int passo, int passos)
{
    if (passos <= 0)
        return inicio;
    passo = qBound(0, passo, passos);
    auto mistura = [&](int c) { return c + (255 - c) * passo / passos; };
    return QColor(mistura(inicio.red()), mistura(inicio.green()), mistura(inicio.blue()));
}
