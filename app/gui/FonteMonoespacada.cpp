#include "app/gui/FonteMonoespacada.h"

#include <QFontDatabase>
#include <QFontInfo>
#include <QStringList>

namespace {

// A family the font database has and draws with one advance for every character, bold included.
bool desenhaMonoespacada(const QString &familia)
{
    if (!QFontDatabase::isFixedPitch(familia) || QFontDatabase::isPrivateFamily(familia))
        return false;
    QFont f(familia);
    f.setBold(true);
    const QFontInfo info(f);
    return info.family().compare(familia, Qt::CaseInsensitive) == 0 && info.fixedPitch();
}

} // namespace

QString familiaMonoespacada()
{
    // Asking for a name the machine lacks lets the font matcher substitute whatever it likes
    // (often a proportional face); only families the database lists are taken.
    static const QString escolhida = [] {
        const QStringList existentes = QFontDatabase::families();
        for (const char *nome : {"Courier New", "Liberation Mono", "DejaVu Sans Mono", "Nimbus Mono PS", "Noto Mono",
                                 "Noto Sans Mono", "FreeMono", "Courier"}) {
            const QString familia = QString::fromLatin1(nome);
            if (existentes.contains(familia, Qt::CaseInsensitive) && desenhaMonoespacada(familia))
                return familia;
        }
        const QString doSistema = QFontDatabase::systemFont(QFontDatabase::FixedFont).family();
        if (desenhaMonoespacada(doSistema))
            return doSistema;
        for (const QString &familia : existentes)
            if (desenhaMonoespacada(familia))
                return familia;
        return doSistema;
    }();
    return escolhida;
}

QFont fonteCourierNegrito()
{
    QFont f(familiaMonoespacada());
    f.setStyleHint(QFont::TypeWriter);
    f.setFixedPitch(true);
    f.setBold(true);
    return f;
}
