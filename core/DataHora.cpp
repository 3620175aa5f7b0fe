/*
 * Converts Qt dates and times to and from the day scale: whole days from 1899-12-30 plus the time
 * as a fraction of a day. Invalid input maps to 0, and 0 maps back to null.
 */
#include "core/DataHora.h"

#include <cmath>

namespace {
const QDate kEpoca(1899, 12, 30);
constexpr double kMsPorDia = 86400000.0;
}

namespace DataHora {

TDateTime deData(const QDate &d)
{
    return d.isValid() ? double(kEpoca.daysTo(d)) : 0.0;
}

TDateTime deHora(const QTime &t)
{
    return t.isValid() ? t.msecsSinceStartOfDay() / kMsPorDia : 0.0;
}

TDateTime deDataHora(const QDateTime &dt)
{
    if (!dt.isValid())
        return 0.0;
    const double dia = deData(dt.date());
    const double hora = deHora(dt.time());
    // Before the epoch the fraction still counts forward in the day: -1.25 is 1899-12-29 06:00.
    return dia >= 0 ? dia + hora : dia - hora;
}

QDate paraData(TDateTime v)
{
    // Since 0 means no date, 1899-12-30 itself reads back as null; non-finite values and those
    // over three million days away also give null.
    if (v == 0.0 || !std::isfinite(v) || std::fabs(v) > 3.0e6)
        return {};
    return kEpoca.addDays(static_cast<qint64>(std::trunc(v)));
}

QTime paraHora(TDateTime v)
{
    if (!std::isfinite(v))
        return {};
    double frac = std::fabs(v - std::trunc(v));
    qint64 ms = std::llround(frac * kMsPorDia);
    // llround can reach a whole day for a fraction just under 1, so the value is held at the last
    // millisecond.
    if (ms >= 86400000)
        ms = 86399999;
    return QTime::fromMSecsSinceStartOfDay(int(ms));
}

QDateTime paraDataHora(TDateTime v)
{
    const QDate d = paraData(v);
    if (!d.isValid())
        return {};
    return QDateTime(d, paraHora(v));
}

TDateTime agora()
{
    return deDataHora(QDateTime::currentDateTime());
}

} // namespace DataHora
