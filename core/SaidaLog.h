#pragma once
#include <QList>
#include <QString>
#include <QtGlobal>

// Colour as 0x00RRGGBB. Values with the top byte set name a system colour resolved by the sink.
using TCor = quint32;
constexpr TCor RGB(int r, int g, int b) { return TCor((r & 0xFF) << 16 | (g & 0xFF) << 8 | (b & 0xFF)); }
constexpr TCor clBackground = 0xFF000001; // the desktop background system colour
constexpr TCor clBtnShadow = 0xFF000002;  // the dark 3-D shadow system colour
constexpr TCor clBlack = RGB(0, 0, 0);
constexpr TCor clGreen = RGB(0, 128, 0);

// One coloured stretch of a log line.
struct TrechoLog {
    QString texto;
    TCor cor;
};

// Where the activity log's lines are shown: the window's rich-text control, a terminal, a test.
// TLog formats; a sink only paints.
class SaidaLog {
public:
    virtual ~SaidaLog() = default;
    // Append one whole line made of coloured stretches.
    virtual void adicionaLinha(const QList<TrechoLog> &trechos) = 0;
    // Lines currently held (for the 100-line cap on screen).
    virtual int linhas() const = 0;
    virtual void removePrimeiraLinha() = 0;
    virtual void limpa() = 0;
    // Font size and default colour of the control.
    virtual void defineFonte(int pontos, TCor corPadrao) { Q_UNUSED(pontos); Q_UNUSED(corPadrao); }
    // Let the window paint the new line at once.
    virtual void processaMensagens() {}
};
