#pragma once
#include "posting/Postagem.h"

// The payables of a purchase on terms: one TITULOS row per selected installment; the reversal
// removes the invoice's earlier payables unless one was already paid.
class TContasPagar {
public:
    explicit TContasPagar(TPostagem &p) : m_p(p) {}

    // Reversal (ESTORNAR: sets PagarEstornado) or writing (ATUALIZAR) of the invoice's payables.
    void GeraContasPagar();
    // Checks, then removes, the invoice's payables; false (after telling the user) when one was paid.
    bool ExcluiTitulos();
    // The payable of one installment, the k-th of n selected.
    bool GravaTitulo(const TRegistro &notaC, const TRegistro &parcela, int k, int n);

private:
    TPostagem &m_p;
    QString m_planoAVista, m_planoAPrazo;
};
