/*
 * Derives a property name from a column name; both replacements run on AjustaNomeCampo's result,
 * not on the raw column.
 */
#include "model/gerador/NomesModelo.h"

#include "core/Bibliot.h"

QString NomePropriedadeModelo(const QString &coluna)
{
    QString nome = AjustaNomeCampo(coluna);
    nome.replace(QLatin1String("END"), QLatin1String("ENDE"), Qt::CaseSensitive);
    nome.replace(u'%', u'_');
    return nome;
}
