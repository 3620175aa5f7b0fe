#pragma once
#include <QDate>
#include <QDateTime>
#include <QTime>

// The system's date-time scale: days since 1899-12-30, the fraction is the time of day, 0 = no date.
using TDateTime = double;

namespace DataHora {
// Day number of a date (0 for an invalid date).
TDateTime deData(const QDate &d);
// Date and time (local wall clock, no time zone) to the day scale; invalid gives 0.
TDateTime deDataHora(const QDateTime &dt);
// Time of day as a fraction of a day.
TDateTime deHora(const QTime &t);
// Null QDate for 0.
QDate paraData(TDateTime v);
// Null QDateTime for 0; the time is rounded to the millisecond.
QDateTime paraDataHora(TDateTime v);
QTime paraHora(TDateTime v);
// The current wall-clock date and time on the scale.
TDateTime agora();
}
