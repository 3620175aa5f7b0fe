/*
 * Shifts a collection or payment date by the weekday rule or by the holiday table's number of days
 * for that date.
 */
#include "posting/DatasPagamento.h"

#include "erpdb/TabelaErp.h"
#include "posting/ValoresPostagem.h"

namespace DatasPagamento {

QDate comAcrescimo(TTabelaErp &feriados, const QDate &data, const QString &colunaDias)
{
    if (!data.isValid())
        return data;
    int extra = data.dayOfWeek() == Qt::Monday ? 1 : data.dayOfWeek() == Qt::Sunday ? 2 : 0;
    if (!feriados.Active())
        feriados.Open();
    if (feriados.FindKey({data})) {
        const int dias = ValoresPostagem::inteiro(feriados.Value(colunaDias));
        // Holiday days replace the weekday shift: a Sunday holiday with 3 days moves the date 3
        // days, not 5.
        if (dias > 0)
            extra = dias;
    }
    return data.addDays(extra);
}

}
