#pragma once
#include <QString>
#include <functional>

#include "erpdb/DM_BDE.h"

// What a deletion of a posted invoice found and did.
struct TResultadoExclusao {
    enum class Situacao { NaoEncontrada, Recusada, Excluida, Simulada };
    Situacao situacao = Situacao::NaoEncontrada;
    QString motivo; // the refusal, in Portuguese
    QString empresa, numero, serie, chave; // the invoice's key as found in NOTAC
};

// Takes a posted invoice out of the ERP in one transaction: the reversal pass of a re-import
// (cash movements with their balances, receivables with the duplicate document, payables, the
// stock its items moved), then its NOTAC, NOTAI, NOTAR and NOTAV rows. A receivable or payable
// already settled refuses the whole deletion with the posting's own texts; nothing is changed.
class TExclusaoNota {
public:
    explicit TExclusaoNota(TDM_BDE &dm) : m_dm(dm) {}

    // The invoice by its access key, or by company, number and series (a number of digits only is
    // padded to six, a company of digits only to four).
    TResultadoExclusao PorChave(const QString &chave, bool seco);
    TResultadoExclusao PorNumero(const QString &empresa, const QString &numero, const QString &serie, bool seco);

    // Called inside the transaction once everything is done, before it is committed or (dry run)
    // rolled back: the caller reads what changed.
    std::function<void()> AntesDeConfirmar;

private:
    // The reversal and the deletion of the invoice the NOTAC cursor stands on.
    TResultadoExclusao exclui(bool seco);
    TResultadoExclusao m_r;
    TDM_BDE &m_dm;
};
