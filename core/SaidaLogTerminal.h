#pragma once
#include <cstdio>

#include "core/SaidaLog.h"

// The activity log on a terminal stream: one line per log line, in 24-bit ANSI colours when the
// stream is a terminal, plain text otherwise (a pipe, a file).
class SaidaLogTerminal final : public SaidaLog {
public:
    enum class Cores { Automatico, Sempre, Nunca };
    // The stream (stdout or stderr) is not owned.
    explicit SaidaLogTerminal(FILE *fluxo = stdout, Cores cores = Cores::Automatico);

    void adicionaLinha(const QList<TrechoLog> &trechos) override;
    // Lines written and not yet trimmed (a terminal cannot take lines back).
    int linhas() const override { return m_linhas; }
    void removePrimeiraLinha() override;
    void limpa() override;
    void defineFonte(int pontos, TCor corPadrao) override;

    bool coloreSaida() const { return m_cores; }
    // The RGB a colour (system colours included) is shown with.
    static TCor rgb(TCor cor);

private:
    FILE *m_fluxo;
    bool m_cores;
    int m_linhas = 0;
    TCor m_corPadrao = 0;
};
