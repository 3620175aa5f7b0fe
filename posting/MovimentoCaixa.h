#pragma once
#include <QDate>

#include "posting/Postagem.h"

// The cash movements of an invoice in MOVCONT and the account balances of SALDCONT: the amount
// received at a sale ("I" movements) and paid at a purchase ("A" movements), each written in the
// writing pass and removed, with its balance, in the reversal pass.
class TMovimentoCaixa {
public:
    explicit TMovimentoCaixa(TPostagem &p) : m_p(p) {}

    // Cash-sale movement (mode ATUALIZAR) or removal of the earlier ones (ESTORNAR, CANCELAR).
    bool GeraMovimentoVenda();
    // Adds (kind "E") or subtracts (kind "S") the value to "Entradas" of the account's month.
    bool AtualizaSaldoConta(const QString &Conta, const QString &Tipo, Currency Valor, const QDate &Data);
    bool EstornaMovimentoVenda();

    // Cash-purchase movement or removal, as GeraMovimentoVenda for purchases.
    void GeraMovimentoCompra();
    bool GravaMovimentoCompra(const QString &CodigoEmitdest, const QString &NomeEmitdest);
    bool EstornaMovimentoCompra();

private:
    // What tells a sale movement from a purchase one.
    struct Tipo {
        const char *TipoOperacao, *DescricaoOperacao, *TipoMovimento, *Historico, *Tipo, *TipoLancamento,
            *DescricaoLancamento, *TipoSaldo;
    };
    static const Tipo kVenda, kCompra;

    // Writes the movement of the kind with the counterpart and plan code; false when a save failed.
    bool gravaMovimento(const Tipo &tipo, const TRegistro &notaC, const QString &codigoEmitdest,
                        const QString &nomeEmitdest, const QString &plano);
    // Removes the invoice's movements of the kind, putting their values back on the balances.
    bool estorna(const char *tipoLancamento, const QString &tipoSaldo);
    // Marks NOTAC "Exportado_Caixa" when its row can be locked.
    void marcaExportado(const QString &valor);
    QString planoDescricao(const QString &plano);

    TPostagem &m_p;
};
