/*
 * Turns a prepared invoice into a file result for the batch run. It points a TNotaPreparada at the
 * preparation's four staged datasets and copies the observation and installment flag. It then
 * either only validates (dry run) or runs TImportacao, and maps each import outcome to a
 * TSituacaoArquivo. A posting done inside a group transaction comes back with its file move
 * deferred into a closure that the caller runs after the commit.
 */
#include "posting/ImportadorPostagem.h"

#include "core/Erro.h"
#include "erpdb/CaminhosErp.h"
#include "erpdb/DM_BDE.h"
#include "posting/Importacao.h"
#include "data/DataSetMemoria.h"
#include "posting/ValidaImportacao.h"
#include "staging/Preparacao.h"

TResultadoArquivo TImportadorPostagem::Importa(TPreparacao &preparacao, bool seco)
{
    if (!DM_BDE)
        throw ELumexo(QStringLiteral("Banco de dados do ERP não disponível."));
    TNotaPreparada nota;
    nota.NotaC = &preparacao.Datasets.NotaC();
    nota.NotaI = &preparacao.Datasets.NotaI();
    nota.NotaR = &preparacao.Datasets.NotaR();
    nota.NotaV = &preparacao.Datasets.NotaV();
    nota.Observacao = preparacao.Estado.Observacao;
    nota.GeraDuplicata = preparacao.Estado.GeraDuplicata;
    // Both paths read the staged header from its first row, so the cursor is put there before
    // either runs.
    nota.NotaC->First();
    if (seco) {
        // The dry run validates as the import would and writes nothing.
        TPostagem postagem(*DM_BDE, nota);
        TValidaImportacao valida(postagem);
        if (!valida.Valida_Importacao())
            return {TSituacaoArquivo::Recusado, valida.Erros().join(QStringLiteral(" | "))};
        return {TSituacaoArquivo::Preparado, QString()};
    }
    TImportacao importacao(*DM_BDE, preparacao.Estado, nota);
    const TResultadoImportacao r = importacao.actImportaExecute();
    switch (r.situacao) {
    case TResultadoImportacao::Situacao::Importado:
        // A pending file has not moved yet. The lambda captures the destination by value, so it
        // outlives r, and AConfirmar carries the local source path, the month folder and the
        // invoice's identity for the caller's confirmation.
        if (r.arquivoPendente) {
            TResultadoArquivo pendente{TSituacaoArquivo::Importado, QString()};
            const TArquivoImportado &a = *r.arquivoPendente;
            pendente.ArquivaAposConfirmar = [a] { return TImportacao::Arquiva(a); };
            pendente.AConfirmar = {CaminhosErp::caminhoLocal(a.pastaXML + a.arquivo), CaminhosErp::caminhoLocal(a.pastaMes), a.chave, a.empresa,
                                   a.numero, a.serie};
            return pendente;
        }
        // The third value reports whether the file was archived; the message appears only when it
        // was not.
        return {TSituacaoArquivo::Importado,
                r.arquivado ? QString() : QStringLiteral("Nota importada, mas o arquivo não foi movido para a pasta Importado (veja o log)."),
                r.arquivado};
    case TResultadoImportacao::Situacao::Recusado: return {TSituacaoArquivo::Recusado, r.erros.join(QStringLiteral(" | "))};
    case TResultadoImportacao::Situacao::Erro: return {TSituacaoArquivo::Erro, r.erros.join(QStringLiteral(" | "))};
    // A cancelled import falls through to Preparado with no message, so the invoice counts as
    // still staged.
    case TResultadoImportacao::Situacao::Cancelado: break;
    }
    return {TSituacaoArquivo::Preparado, QString()};
}
