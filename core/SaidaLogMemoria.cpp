/*
 * Builds plain text for the in-memory log lines by joining each line's stretches and dropping
 * their colours.
 */
#include "core/SaidaLogMemoria.h"

QString SaidaLogMemoria::texto(int i) const
{
    QString r;
    for (const TrechoLog &t : m_linhas.at(i))
        r += t.texto;
    return r;
}

QStringList SaidaLogMemoria::textos() const
{
    QStringList r;
    for (int i = 0; i < linhas(); ++i)
        r.append(texto(i));
    return r;
}
