/*
 * Builds the result in a new string from the stretches between matches plus `para`, so each
 * character moves once.
 */
#include "nfe/Substitui.h"

qsizetype SubstituiTodos(QString &texto, QLatin1StringView de, QStringView para)
{
    qsizetype p = texto.indexOf(de);
    if (p < 0 || de.isEmpty())
        return 0;
    QString r;
    // Reserves for the worst case of back-to-back matches: text 10, de 2, para 5 gives 10 + 5 × 3
    // = 25.
    r.reserve(para.size() > de.size() ? texto.size() + texto.size() / de.size() * (para.size() - de.size()) : texto.size());
    qsizetype de0 = 0, n = 0;
    while (p >= 0) {
        r.append(QStringView(texto).mid(de0, p - de0)).append(para);
        de0 = p + de.size();
        ++n;
        p = texto.indexOf(de, de0);
    }
    r.append(QStringView(texto).mid(de0));
    texto = std::move(r);
    return n;
}
