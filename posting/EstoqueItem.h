#pragma once
#include "posting/Postagem.h"

// The monthly stock balance of the current staged item moved at average cost (SDESTQ), with the
// item's stock parameter record (ESTQPRM) and an empty balance record created on first movement.
class TEstoqueItem {
public:
    explicit TEstoqueItem(TPostagem &p) : m_p(p) {}

    // Moves the stock of the current staged item when the invoice moves stock.
    void Atualiza_Estoque_Item();
    // Makes sure the parameter record and the month's balance record exist, leaving the balance
    // table on the latter; false after five refusals of either.
    bool Cria_Ficha_Estoque(const QString &Empresa, const QString &Item);

private:
    void avisaNaoMovido(const QString &item);
    TPostagem &m_p;
};
