/*
 * Gives the batch run an import that stages the invoice without posting it.
 */
#include "staging/ImportadorNota.h"

#include "core/Log.h"

QString TImportadorPendente::MotivoSemLancamento()
{
    return QStringLiteral("lançamento ainda não disponível");
}

TResultadoArquivo TImportadorPendente::Importa(TPreparacao &, bool seco)
{
    // A dry run reports the file prepared with an empty reason and logs nothing.
    if (seco)
        return {TSituacaoArquivo::Preparado, QString()};
    Log().Texto().Atencao(QStringLiteral("Nota preparada e não importada: ") + MotivoSemLancamento());
    return {TSituacaoArquivo::Preparado, MotivoSemLancamento()};
}
