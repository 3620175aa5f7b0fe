#pragma once
#include <QByteArray>
#include <QDate>
#include <QTime>
#include <QString>
#include <QtGlobal>

// One value of a legacy table's record, as the file holds it (no conversion to a destination yet).
struct ValorParadox {
    enum class Tipo : quint8 {
        Nulo,
        Texto,    // alpha, memo, formatted memo: `texto`
        Inteiro,  // short, long, autoincrement: `inteiro`
        Real,     // number, money: `real`
        Decimal,  // BCD: `texto` holds the exact decimal ("-123.45")
        Logico,   // `inteiro` 0 or 1
        Data,     // `inteiro` = day number, 1 = 0001-01-01 (proleptic Gregorian); may be 0 or negative
        Hora,     // `inteiro` = milliseconds since midnight
        DataHora, // `real` = milliseconds since 0001-01-01 00:00 minus one day (day numbers as in Data)
        Bytes,    // blob, OLE, graphic image, bytes: `bytes`
    };
    Tipo tipo = Tipo::Nulo;
    qint64 inteiro = 0;
    double real = 0;
    QString texto;
    QByteArray bytes;

    bool nulo() const { return tipo == Tipo::Nulo; }
};

namespace ValoresParadox {
// The calendar date of a day number; invalid before 0001-01-01 (day 1).
QDate data(qint64 dia);
// ISO text of a day number, years before 1 in astronomical numbering ("0000-12-31", "-0001-12-31").
QString dataIso(qint64 dia);
// ISO text of a time ("13:45:10.250"); empty when the milliseconds fall outside one day.
QString horaIso(qint64 ms);
// ISO text of a timestamp ("2024-03-05T13:45:10.000"); empty when it is not a whole millisecond count.
QString dataHoraIso(double ms);
// The shortest decimal text that reads back as the same double ("0.1", "-40", "1e+20").
QString numero(double v);
}
