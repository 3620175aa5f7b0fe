#pragma once
#include <QList>
#include <QString>

#include "core/Currency.h"

class TSessaoErp;

// A picture of what the postings have written in an ERP: rows per table and the totals of stock,
// cash and receivables and payables. Two pictures, before and after a batch, tell what it wrote.
struct TResumoErp {
    struct Tabela {
        QString alias, nome;
        int linhas = 0;
    };
    QList<Tabela> tabelas;
    double estoque = 0.0;   // sum of "Saldo Atual" of every monthly stock balance
    Currency entradasCaixa; // sum of "Entradas" of every account balance
    Currency movimentos;    // sum of the cash movements, entries positive and exits negative
    Currency receber;       // sum of "Valor do Documento" of the receivables
    Currency pagar;         // sum of "Valor do Documento" of the payables

    // Reads the picture through the session. Throws EDBEngineError when a table cannot be read.
    static TResumoErp Le(TSessaoErp &sessao);
    // Lines in Portuguese telling what changed from `antes` to this picture.
    QStringList Diferenca(const TResumoErp &antes) const;
};
