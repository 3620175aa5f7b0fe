/*
 * Writes each log line straight to a stdio stream and flushes it. When colouring is on, each
 * non-empty stretch is wrapped in a 24-bit ANSI colour sequence. Trimming and clearing only adjust
 * a line counter, since printed text cannot be taken back.
 */
#include "core/SaidaLogTerminal.h"

#include <QByteArray>

#include "core/Terminal.h"

SaidaLogTerminal::SaidaLogTerminal(FILE *fluxo, Cores cores)
    : m_fluxo(fluxo),
      m_cores(cores == Cores::Sempre || (cores == Cores::Automatico && EhTerminal(fluxo)))
{
}

TCor SaidaLogTerminal::rgb(TCor cor)
{
    switch (cor) {
    case clBackground: return RGB(58, 110, 165);
    case clBtnShadow: return RGB(160, 160, 160);
    default: return cor & 0xFFFFFF;
    }
}

void SaidaLogTerminal::adicionaLinha(const QList<TrechoLog> &trechos)
{
    QByteArray linha;
    for (const TrechoLog &t : trechos) {
        // Empty stretches get no escape codes, so no empty colour-and-reset pairs are written.
        if (m_cores && !t.texto.isEmpty()) {
            const TCor c = rgb(t.cor);
            linha += "\x1b[1;38;2;" + QByteArray::number((c >> 16) & 0xFF) + ';' + QByteArray::number((c >> 8) & 0xFF)
                + ';' + QByteArray::number(c & 0xFF) + 'm' + t.texto.toUtf8() + "\x1b[0m";
        } else {
            linha += t.texto.toUtf8();
        }
    }
    linha += '\n';
    if (m_fluxo) {
        std::fwrite(linha.constData(), 1, size_t(linha.size()), m_fluxo);
        std::fflush(m_fluxo);
    }
    // Counted even when the stream is null, so linhas() follows calls rather than bytes written.
    ++m_linhas;
}

void SaidaLogTerminal::removePrimeiraLinha()
{
    if (m_linhas > 0)
        --m_linhas;
}

void SaidaLogTerminal::limpa()
{
    m_linhas = 0;
}

void SaidaLogTerminal::defineFonte(int, TCor corPadrao)
{
    m_corPadrao = corPadrao;
}
