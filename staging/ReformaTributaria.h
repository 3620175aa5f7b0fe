#pragma once
#include <QString>
#include <QStringList>

class TDaoBDE;
class TDataSet;
class TDetCollectionItem;
class TNFe;

// The consumption-tax reform's values (IBS, CBS and IS) as the staging keeps them: extra fields of
// NotaI and NotaC beyond the ERP's columns (the ERP has none for them, so the posting never writes
// them), shown in the window and carried by the batch's report.
namespace ReformaTributaria {

// Adds the extra fields to the staging dataset of NotaI (item values) or NotaC (totals).
void AdicionaCamposItem(TDaoBDE &dao);
void AdicionaCamposCabecalho(TDaoBDE &dao);
// Field names, in the order they are added (for the window and tests).
const QStringList &CamposItem();
const QStringList &CamposCabecalho();

// Writes the item's IBS/CBS/IS into the current NotaI row (in edit), and the invoice's totals into
// the current NotaC row (in edit).
void MapeiaItem(TDataSet &notaI, const TDetCollectionItem &det);
void MapeiaTotais(TDataSet &notaC, const TNFe &nfe);

// The differences between items, totals and vNFTot, one Portuguese text per difference (empty when
// everything adds up, or when the invoice carries no such group). They help the person reviewing;
// they never refuse an invoice.
QStringList Confere(const TNFe &nfe);

// Why an invoice must not be posted as a sale: a credit note (finNFe 5) or a debit note (finNFe 6),
// which adjust IBS/CBS of an earlier operation. Empty for any other purpose.
QString MotivoNaoEhVenda(const TNFe &nfe);
// The same, from the purpose and kind staged in NotaC.
QString MotivoNaoEhVenda(const TDataSet &notaC);

} // namespace ReformaTributaria
