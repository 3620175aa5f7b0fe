#pragma once
#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>

class TDataSet;
class TDataSetMemoria;

// The person's corrections of a staged invoice between loading and importing: the rule that
// fills an item when its product code changes, the payment-condition rule, the installment
// append and delete rules, and the copies of a chosen lookup row into the staging datasets.
// No widgets: the window calls these after its dialogs, tests call them directly.
namespace EdicaoNota {

// Pairs (staged field, column of the chosen row) copied by a lookup.
using Copias = QList<QPair<QString, QString>>;

// Puts `destino` into edit state and copies the columns of the current row of `origem`.
void CopiaCampos(TDataSet &destino, const TDataSet &origem, const Copias &copias);
// Puts the dataset into edit state and empties each listed field of the current row.
void LimpaCampos(TDataSet &ds, const QStringList &campos);

// Attaches the item-code rule to NotaI's Codigo_do_Item: whenever the code changes it is
// zero-filled to 10 characters and the item is filled from the product register (ITENS), or the
// code is emptied with an error line when the product is missing, inactive, or the header has no
// company yet. `NotaC` must outlive the attachment.
void LigaRegraCodigoItem(TDataSetMemoria &NotaI, TDataSetMemoria &NotaC);
// The rule itself on the current item (what the attachment runs).
void RegraCodigoItem(TDataSetMemoria &NotaI, const TDataSetMemoria &NotaC);
// True while the item-code rule is changing an item (item data-change handlers stay quiet).
bool RegraCodigoItemEmCurso();

// Whether the product's description may be edited on the invoice: found in ITENS and ITEN_COM
// with "Edita Descricao do Item" = "S".
bool EditaDescricaoDoItem(const QString &codigo);

// After a payment condition was chosen (CondPagto standing on it): nothing when it is the staged
// one or the person does not confirm; otherwise writes it into the header and, when its
// description holds "OUTR", deletes every installment. True when the header changed.
bool AplicaCondicaoPagamento(const TDataSet &CondPagto, TDataSetMemoria &NotaC, TDataSetMemoria *NotaV);

// Appends an installment: a copy of the last one numbered after it; when there is none, the
// first installment built from the header (company, number, series, Sequencia 1, the header's
// payment form and account, due on the emission date for the invoice total).
void IncluiParcela(TDataSetMemoria &NotaV, const TDataSet &NotaC);
// Asks "Confirma excluir registro ?" and deletes the current installment on "Sim".
bool ExcluiParcela(TDataSetMemoria &NotaV);

// The staged invoice moves to another company: the header takes `empresa` and that company's
// "Nome Fantasia Empresa" from the register, and every item, installment and referenced document
// (keyed by the company, like the header) takes the same code, so that the posting writes all of
// them under one company. The current row of each dataset stays where it was. Datasets may be null.
void TrocaEmpresa(TDataSetMemoria &NotaC, TDataSetMemoria *NotaI, TDataSetMemoria *NotaR, TDataSetMemoria *NotaV,
                  const QString &empresa);

} // namespace EdicaoNota
