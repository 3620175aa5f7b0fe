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
    // Puts back, item by item in the month each went into, the stock that the invoice's NOTAI
    // rows already in the ERP moved: the earlier posting replaced by a re-import, or an invoice
    // being deleted. `notaC` is the invoice's ERP header; when it is empty the staged header tells
    // the movement's kind and month. Names the item whose balance could not be saved.
    std::optional<QString> EstornaEstoqueNota(const QString &Empresa, const QString &Numero, const QString &Serie,
                                             const TRegistro &notaC);

private:
    void avisaNaoMovido(const QString &item);
    // Moves `quantidade` in or out of the balance row the stock cursor stands on, at average cost.
    void movimenta(double quantidade, bool entrada);
    TPostagem &m_p;
};
