#pragma once
#include <QDate>
#include <cstdint>

// What the demonstration is made of: the size of its registers, the month of its invoices and
// which invoices. The registers depend only on the sizes and the month; the seed changes only the
// invoices.
struct OpcoesDemo {
    int produtos = 200;
    int clientes = 20;
    QDate mes = QDate(2025, 5, 1); // first day of the month of issue and of the opening balances
    uint64_t semente = 1;
    int notas = 0; // 0: the samples; otherwise that many generated invoices
    int itens = 20; // items per generated invoice
};
