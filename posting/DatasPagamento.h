#pragma once
#include <QDate>
#include <QString>

class TTabelaErp;

// Collection and payment dates of receivables and payables.
namespace DatasPagamento {
// The date moved by the weekday rule (a Monday one day, a Sunday two) or, when FERIADOS has the
// date with more than zero days in `colunaDias` ("Dias a Receber", "Dias a Pagar"), by those days.
QDate comAcrescimo(TTabelaErp &feriados, const QDate &data, const QString &colunaDias);
}
