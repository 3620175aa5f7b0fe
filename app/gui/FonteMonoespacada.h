#pragma once
#include <QFont>
#include <QString>

// "Courier New" bold when the machine has it, else the first fixed-pitch family the font database
// lists (frames of the log and dialog texts only line up in a monospaced face).
QFont fonteCourierNegrito();
// The family that font uses: one that exists here and is fixed-pitch in bold too.
QString familiaMonoespacada();
