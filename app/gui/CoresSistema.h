#pragma once
#include <QColor>

#include "core/SaidaLog.h"

// A log/dialog colour as Qt paints it; system colours are resolved from the palette or a fixed tint.
QColor corQt(TCor cor);

// Tint of a gradient from `inicio` to white: step 0 is the start colour, step `passos` is white.
QColor tonalidade(const QColor &inicio, int passo, int passos = 100);
