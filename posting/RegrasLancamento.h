#pragma once
#include <QString>

#include "core/Currency.h"

// The code tables of the posting: payment forms, installation codes and the chart-of-accounts
// rules, kept as data in RegrasLancamento.cpp and read through these small questions.
namespace RegrasLancamento {

// Which cash amount an installment may count in.
enum class TipoCaixa { Venda, Compra };
// True when an installment of this form, due on or before the emission, counts in the cash amount.
bool contaNoCaixa(TipoCaixa tipo, const QString &forma, const QString &instalacao);

// Installment selection of the receivables and payables: false when the installment is skipped.
bool selecionaParcela(bool venceAteEmissao, bool geraDuplicatasAVista, const QString &forma, const QString &instalacao);
// Installation rule: a selected installment that gets no DUPLIC or TITULOS row.
bool semTitulo(const QString &forma, const QString &instalacao);
// A card installment: form "CT", "CL" or "CD" with a card name.
bool ehParcelaCartao(const QString &forma, const QString &nomeCartao);
// Receivables of a card form are "G" / "CARTAO CRED/DEB", others "E" / "CARTEIRA".
bool ehFormaCartao(const QString &forma);
// A receivable whose account is a bank account blocks the reversal unless it is a card form.
bool formaIgnoraContaBanco(const QString &forma);

// The four "Emitida" flags of the duplicate header by the invoice's payment form.
struct EmissaoDuplicata {
    const char *Duplicata, *Promissoria, *Carne, *Boleta;
};
EmissaoDuplicata emissaoPorForma(const QString &forma);

// The duplicate's document code for the invoice's document code (P_FATURA codes given).
QString codigoDocumentoDuplicata(const QString &codigoNota, const QString &instalacao, const QString &nfenDup,
                                 const QString &nfesDup);

// "NDias Taxa de Juros" of an interest form; 0 when the column stays empty.
int diasTaxaJuros(const QString &forma);

// Plan codes the rules choose from.
struct PlanosConta {
    QString TipoPagamento; // TPPAGTO "Plano de Conta" of the installment's or invoice's form
    QString AVista, APrazo, Debito, Credito;
};
// Cash-sale movement: payment type, debit card, credit card, else cash.
QString planoMovimentoVenda(const PlanosConta &p, const QString &forma);
// Receivable: payment type (unless "****"), debit, credit, then cash or term by the due date.
QString planoDuplicata(const PlanosConta &p, const QString &forma, bool venceAteDiaSeguinte);
// Payable: payment type, then cash or term by the due date.
QString planoTitulo(const PlanosConta &p, bool venceAteDiaSeguinte);
// Cash purchase: payment type, else cash.
QString planoMovimentoCompra(const PlanosConta &p);
// Which scrap-purchase rule is asked: the cash purchase movement or the payables.
enum class Sucata { MovimentoCompra, Titulo };
// The scrap-purchase plan code when the installation's rule applies; empty otherwise.
QString planoSucata(Sucata onde, const QString &instalacao, const QString &tipoMovimentoEstoque,
                    const QString &descricaoDestinacao);

// Search key of the cash-sale counterpart in DESTINAT "Conta Contabil" by the destination description.
QString contaContabilContrapartidaVenda(const QString &descricaoDestinacao);
// Search key of the cash-purchase counterpart.
QString contaContabilContrapartidaCompra();
// True when the invoice's customer trade name is one of the final-consumer names.
bool ehConsumidorGenerico(const QString &nomeFantasia);
// Installation whose cash movements also carry the invoice's company name.
bool razaoSocialDaNota(const QString &instalacao);
// Installation rule: the customer purchase record is not updated for this destination.
bool pulaFichaCliente(const QString &instalacao, const QString &descricaoDestinacao);
// Installation whose receivables carry the representative's commission rate ("TaxaComissao").
bool comissaoNaDuplicata(const QString &instalacao);
// Item types that never move stock.
bool tipoItemSemEstoque(const QString &tipoItem);

}
