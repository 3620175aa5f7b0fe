/*
 * Converts document date-times into staged dates and "hh:mm" times, supplies today's audit values
 * and the next customer code, opens ERP tables on demand and cuts texts to a column's width.
 */
#include "staging/ContextoMapeamento.h"

#include <QDateTime>

#include "erpdb/TabelaErp.h"
#include "model/GeraCodigo.h"

namespace ValoresPreparacao {

QVariant Data(TDateTime d)
{
    const QDate dia = DataHora::paraData(d);
    // A date-time with no valid date is staged as a null QVariant, not as an invalid QDate.
    return dia.isValid() ? QVariant(dia) : QVariant();
}

QString HoraMinuto(TDateTime d)
{
    const QDateTime momento = DataHora::paraDataHora(d);
    return momento.isValid() ? momento.time().toString(QStringLiteral("hh:mm")) : QString();
}

QVariant Hoje()
{
    return QDate::currentDate();
}

QString AgoraHoraMinuto()
{
    return QTime::currentTime().toString(QStringLiteral("hh:mm"));
}

QString ProximoCodigoCliente()
{
    // Kept apart from the document model: the generator's person kinds share names with it.
    return TGeraCodigo::Proximo_Codigo(pcCliente);
}

void Abre(TTabelaErp &tabela)
{
    if (!tabela.Active())
        tabela.Open();
}

QString CortaParaColuna(const TTabelaErp &tabela, const QString &coluna, const QString &texto)
{
    const ColunaEsquema *c = tabela.Esquema().coluna(coluna);
    // Only columns of type 'A' with a positive width are cut: width 5 turns "ABCDEFG" into
    // "ABCDE", while any other column, or one not in the schema, gets the text unchanged.
    return c && c->tipo == 'A' && c->largura > 0 ? texto.left(c->largura) : texto;
}

} // namespace ValoresPreparacao
