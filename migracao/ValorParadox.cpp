/*
 * Turns the legacy day counts, millisecond times and timestamps into QDate values and ISO text by
 * shifting day numbers onto Qt's Julian day count. dataHoraIso splits a timestamp into a day and a
 * time of day and reuses dataIso and horaIso for the two parts.
 */
#include "migracao/ValorParadox.h"

#include <charconv>
#include <cmath>

namespace ValoresParadox {

namespace {
// Julian day number of day 0 of the legacy count (day 1 is 0001-01-01).
constexpr qint64 kJulianoDia0 = 1721425;
constexpr qint64 kMsDia = 86400000;
} // namespace

QDate data(qint64 dia)
{
    if (dia < 1)
        return {};
    return QDate::fromJulianDay(dia + kJulianoDia0);
}

QString dataIso(qint64 dia)
{
    const QDate d = QDate::fromJulianDay(dia + kJulianoDia0);
    if (!d.isValid())
        return {};
    // Qt has no year 0: its year -1 is the astronomical year 0.
    const int ano = d.year() < 0 ? d.year() + 1 : d.year();
    QString texto = QStringLiteral("%1-%2-%3").arg(std::abs(ano), 4, 10, QLatin1Char('0')).arg(d.month(), 2, 10, QLatin1Char('0')).arg(d.day(), 2, 10, QLatin1Char('0'));
    return ano < 0 ? QLatin1Char('-') + texto : texto;
}

QString horaIso(qint64 ms)
{
    if (ms < 0 || ms >= kMsDia)
        return {};
    return QTime::fromMSecsSinceStartOfDay(int(ms)).toString(QStringLiteral("HH:mm:ss.zzz"));
}

QString dataHoraIso(double ms)
{
    // Fractional, infinite or very large values are rejected, so the conversion to qint64 below is
    // exact.
    if (!std::isfinite(ms) || std::floor(ms) != ms || std::fabs(ms) > 1e17)
        return {};
    const qint64 total = qint64(ms);
    qint64 dia = total / kMsDia, resto = total % kMsDia;
    // C++ division truncates toward zero, so a total of -1 gives dia 0 and resto -1. This step
    // turns that into dia -1 and resto 86399999, which is 23:59:59.999 of the previous day.
    if (resto < 0) {
        resto += kMsDia;
        --dia;
    }
    const QString d = dataIso(dia);
    return d.isEmpty() ? QString() : d + QLatin1Char('T') + horaIso(resto);
}

QString numero(double v)
{
    char buf[64];
    const auto r = std::to_chars(buf, buf + sizeof buf, v);
    return QString::fromLatin1(buf, r.ptr - buf);
}

} // namespace ValoresParadox
