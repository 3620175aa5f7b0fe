#pragma once
#include "posting/Postagem.h"

// The receivables of a sale on terms: the duplicate (DUPC, DUPNF, DUPI) and one DUPLIC receivable
// per selected installment, card installments as receivables of the card administrator; the
// reversal removes what an earlier posting of the invoice wrote unless something was settled.
class TContasReceber {
public:
    explicit TContasReceber(TPostagem &p) : m_p(p) {}

    // Reversal (ESTORNAR: sets ReceberEstornado) or writing (ATUALIZAR) of the invoice's receivables.
    void GeraContasReceber();
    // Checks, then removes, the invoice's DUPLIC rows; false (with an error line) when one was
    // paid, moved to a bank account or to another portfolio.
    bool ExcluiDuplicatas();
    // Removes the DUPI, DUPNF and DUPC rows of the invoice's earlier duplicate; false when a delete failed.
    bool ExcluiFaturaDuplicata();

private:
    struct Duplicata; // the duplicate header being written and what its rows share
    bool escreve();
    bool GravaDupC(Duplicata &d);
    bool GravaDupNF(const Duplicata &d);
    bool GravaDupI(Duplicata &d, const TRegistro &parcela, const QString &ordem);
    bool GravaDuplic(const Duplicata &d, const TRegistro &parcela);
    bool selecionada(const TRegistro &parcela, const QDate &emissao, bool aVista) const;
    bool excluiChave(TTabelaErp &t, const QVariantList &chave);

    TPostagem &m_p;
};
