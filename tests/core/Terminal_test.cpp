/*
 * Checks the output that changes when the stream is a real terminal, on Linux only. Pty opens a
 * pseudo terminal, gives the tests a FILE on its slave side and reads back what reaches the master
 * side, so the log and the UI port see a terminal and switch to colored text and a redrawn
 * progress bar. A test is skipped when no pseudo terminal can be opened.
 */
#include <gtest/gtest.h>

// Pseudo terminals as glibc offers them.
#if defined(__linux__)

#include <QByteArray>

#include <cstdio>
#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <unistd.h>

#include "core/Log.h"
#include "core/SaidaLogTerminal.h"
#include "core/UiPortTerminal.h"

namespace {

// A pseudo terminal: what is written to `escrita` is read back from the master side.
class Pty {
public:
    Pty()
    {
        if (openpty(&m_mestre, &m_escravo, nullptr, nullptr, nullptr) == 0)
            escrita = fdopen(m_escravo, "w");
    }
    ~Pty()
    {
        if (escrita)
            std::fclose(escrita);
        if (m_mestre >= 0)
            ::close(m_mestre);
    }
    QByteArray le()
    {
        // The flush comes first: text still buffered in the FILE never reaches the master side,
        // and the read would come back short.
        std::fflush(escrita);
        QByteArray r;
        pollfd p{m_mestre, POLLIN, 0};
        char buf[1024];
        // Keeps reading until 50 ms pass with nothing new, so each call returns everything written
        // since the previous call.
        while (::poll(&p, 1, 50) > 0) {
            const ssize_t n = ::read(m_mestre, buf, sizeof buf);
            if (n <= 0)
                break;
            r.append(buf, qsizetype(n));
        }
        return r;
    }
    FILE *escrita = nullptr;

private:
    int m_mestre = -1;
    int m_escravo = -1;
};

} // namespace

TEST(Terminal, LogNumTerminalSaiColorido)
{
    Pty pty;
    if (!pty.escrita)
        GTEST_SKIP() << "no pseudo terminal available";
    SaidaLogTerminal saida(pty.escrita);
    EXPECT_TRUE(saida.coloreSaida());
    TLog log(&saida);
    log.Texto().Erro("Falhou");
    const QByteArray lido = pty.le();
    // On a terminal the error line is wrapped in an SGR color sequence and closed by the reset
    // sequence, so the color never spills onto later text.
    EXPECT_TRUE(lido.contains("\x1b[1;38;2;255;0;0mErro   : Falhou \x1b[0m")) << lido.toStdString();
}

TEST(Terminal, ProgressoSoNumTerminalEApagadoAntesDeUmaMensagem)
{
    Pty pty;
    if (!pty.escrita)
        GTEST_SKIP() << "no pseudo terminal available";
    UiPortTerminal ui(UiPortTerminal::RespostaConfirmacao::Nao, pty.escrita);
    ui.progressoVisivel(true);
    ui.progressoMaximo(4);
    ui.progressoPosicao(2);
    QByteArray lido = pty.le();
    // A 30-cell bar at 2 of 4 is half full, 15 '#' then 15 blanks; the leading carriage return and
    // the trailing erase-to-end-of-line let each update overwrite the previous one in place.
    EXPECT_TRUE(lido.contains("\r[" + QByteArray(15, '#') + QByteArray(15, ' ') + "] 2/4\x1b[K")) << lido.toStdString();

    ui.mensagem("Aviso", TTipoMensagem::MsAtencao, {TBotoesMensagem::BtOk}, 0);
    lido = pty.le();
    // The bar is wiped, the message written on its own line, the bar drawn again.
    EXPECT_TRUE(lido.startsWith("\r\x1b[K")) << lido.toStdString();
    EXPECT_TRUE(lido.contains(QByteArray("Aten\xc3\xa7\xc3\xa3o: Aviso"))) << lido.toStdString();
    EXPECT_TRUE(lido.endsWith("] 2/4\x1b[K")) << lido.toStdString();

    ui.progressoVisivel(false);
    // Hiding only clears the current line; no newline is left behind.
    EXPECT_EQ(pty.le(), "\r\x1b[K");
}

#endif
