#pragma once
#include "staging/ContextoMapeamento.h"

class TDataSetMemoria;

// Writes the header (NotaC), the observation text, the referenced documents (NotaR) and the
// installments (NotaV) of one document, in the ERP's own codes.
class TMapeiaCabecalho {
public:
    explicit TMapeiaCabecalho(TContextoMapeamento &contexto);

    // Appends and posts the header row.
    void Cabecalho();
    // The additional information and the taxpayer's notes, one line each, in the observation text.
    void Observacao();
    // One NotaR row per referenced document.
    void Referenciados();
    // One NotaV row per duplicate, or one for the whole value without duplicates.
    void Parcelas();
    // The header's payment form, day composition and number of installments.
    void CompletaCabecalho();

    // The payment code of the invoice: the code of the last payment entry, empty without one.
    QString CodigoPagamento() const;

private:
    void participante(TDataSetMemoria &ref, const QString &cnpjcpf);
    QString ufDoCodigo(int codigoUF, bool &achou);

    TContextoMapeamento &c;
};
