#pragma once
#include <QString>
#include <functional>

#include "staging/DiarioLote.h"

class TPreparacao;

// What became of one file of a batch run.
enum class TSituacaoArquivo {
    Importado, // posted into the ERP
    Preparado, // staged (and validated) without being posted
    Recusado,  // refused by the load, or by the validation before the import
    Erro,      // anything else that stopped the file
};

struct TResultadoArquivo {
    TSituacaoArquivo Situacao = TSituacaoArquivo::Erro;
    // The Portuguese text logged for a refusal or an error (validation lines joined by " | ");
    // empty otherwise.
    QString Motivo;
    // An imported file was moved into Importado (false: it was posted but stays, or is gone).
    bool Arquivado = false;
    // Set for an invoice posted inside a batch's group transaction: Importado holds only once the
    // group commits, and then this moves the file to Importado (true when moved). Empty otherwise.
    std::function<bool()> ArquivaAposConfirmar = nullptr;
    // With ArquivaAposConfirmar: the move it makes and the invoice, for the group's journal.
    TArquivoAConfirmar AConfirmar{};
};

// The import of a staged invoice, as the batch run calls it once for every file that loaded
// (without any question). The posting layer provides the real one; the window and `lumexo lote`
// hand theirs to TCarregaArquivos.
class TImportadorNota {
public:
    virtual ~TImportadorNota() = default;
    // Validates the invoice staged in `preparacao` and, unless `seco` (a dry run, rolled back by the
    // caller), posts it as the import command does.
    virtual TResultadoArquivo Importa(TPreparacao &preparacao, bool seco) = 0;
};

// The import while no posting exists: the staged invoice is reported prepared.
class TImportadorPendente final : public TImportadorNota {
public:
    TResultadoArquivo Importa(TPreparacao &preparacao, bool seco) override;
    // The reason given for a file staged outside a dry run.
    static QString MotivoSemLancamento();
};
