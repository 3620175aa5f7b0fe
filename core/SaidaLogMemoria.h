#pragma once
#include <QStringList>

#include "core/SaidaLog.h"

// The activity log kept in memory, for tests: every line with its coloured stretches.
class SaidaLogMemoria final : public SaidaLog {
public:
    void adicionaLinha(const QList<TrechoLog> &trechos) override { m_linhas.append(trechos); }
    int linhas() const override { return int(m_linhas.size()); }
    void removePrimeiraLinha() override
    {
        if (!m_linhas.isEmpty())
            m_linhas.removeFirst();
    }
    void limpa() override { m_linhas.clear(); }
    void defineFonte(int pontos, TCor corPadrao) override
    {
        m_pontos = pontos;
        m_corPadrao = corPadrao;
    }
    void processaMensagens() override { ++m_processamentos; }

    // The stretches of line i as held now.
    const QList<TrechoLog> &trechos(int i) const { return m_linhas.at(i); }
    // Line i as plain text.
    QString texto(int i) const;
    // Every line held, as plain text.
    QStringList textos() const;
    int pontos() const { return m_pontos; }
    TCor corPadrao() const { return m_corPadrao; }
    int processamentos() const { return m_processamentos; }

private:
    QList<QList<TrechoLog>> m_linhas;
    int m_pontos = 0;
    TCor m_corPadrao = 0;
    int m_processamentos = 0;
};
