#pragma once

class TNFe;
class TPreparacao;
class TTabelaErp;
class TDetCollectionItem;

// Matches every staged item of a document to an ERP product (by bar code in ITENS or ITEN_BAR, else
// by the reference its product code stands for), sets its PIS, COFINS and IPI codes, and registers
// the NCM codes the ERP does not know.
class TCasaItens {
public:
    TCasaItens(TPreparacao &preparacao, const TNFe &nfe);
    void Itens();

private:
    enum class Casamento { PorCodigoDeBarras, PorReferencia };
    void copiaProduto(const TTabelaErp &itens, const TDetCollectionItem &det, Casamento como);
    // True when the item's NCM is in the register now (found or registered).
    bool registraNCM(const TDetCollectionItem &det);

    TPreparacao &p;
    const TNFe &nfe;
};
