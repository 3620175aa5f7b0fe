#pragma once
#include "staging/ImportadorNota.h"

// The import of the batch run and of `lumexo lote`: validates the staged invoice and, unless in a
// dry run, posts it (TImportacao) without any question.
class TImportadorPostagem final : public TImportadorNota {
public:
    TResultadoArquivo Importa(TPreparacao &preparacao, bool seco) override;
};
