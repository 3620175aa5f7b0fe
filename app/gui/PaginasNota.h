#pragma once

class QTabWidget;

// Fills the page control of the staged invoice with its pages ("Dados", "Produtos e Serviços" with
// the inner pages "Dados do Item" and "Impostos", "Totais", "Cobrança" with the installment page
// control pcTiposVenctos, "Informações Adicionais", "Doc. Referenciados"). The editors and grids
// bound to the staging datasets are added to these pages by the staging layer.
void MontaPaginasNota(QTabWidget *pcItens);
