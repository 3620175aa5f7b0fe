#pragma once
#include "nfe/NotasFiscais.h"

#include <QString>

// Loads a file whose kind (TXT or XML) is not known yet into `notas`, which is emptied first:
// the file must hold the lower-case text "nfe" somewhere; the TXT reader gets it first and, when it
// declines, the XML loader. Returns false when no document was loaded. Refusals and reading failures
// raise ELumexo with the reader's own message.
bool CarregaArquivoNFe(TNotasFiscais &notas, const QString &caminho);

// The refusal of a file that has no line with "nfe".
extern const char *const MsgNaoEhNFe;
