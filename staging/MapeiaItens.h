#pragma once
#include "staging/ContextoMapeamento.h"

// Writes one NotaI row per item of a document: quantities, prices and every tax group in the ERP's
// codes. Under the Simples regimes the item's ICMS CST in the document is replaced by the CST its
// CSOSN stands for, and under any regime CST 10 becomes 60, as the later steps expect.
class TMapeiaItens {
public:
    explicit TMapeiaItens(TContextoMapeamento &contexto);
    void Itens();

private:
    TContextoMapeamento &c;
};
