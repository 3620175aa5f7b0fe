/*
 * Checks a staged invoice before it is posted, reading its header through m_p and its items and
 * installments from the NotaI and NotaV datasets. Valida_Importacao first rejects a note that the
 * tax-reform rules say is not a sale, then runs the company, item and installment checks. Each
 * check keeps going after a problem, so one run lists every missing field. Every problem goes
 * through erro, which stores and logs it, while the check shows the tab where it is fixed.
 * Valida_Conta_Caixa stands apart: it only logs.
 */
#include "posting/ValidaImportacao.h"

#include "core/Log.h"
#include "core/UiPort.h"
#include "data/RotinasDataSet.h"
#include "staging/ReformaTributaria.h"

using ValoresPostagem::texto;

void TValidaImportacao::erro(const QString &linha)
{
    m_erros.append(linha);
    Log().Texto().Erro(linha);
}

void TValidaImportacao::mostraAba(const QString &aba)
{
    UiPort::atual().mostraPagina(aba, true);
}

bool TValidaImportacao::Valida_Importacao()
{
    // A fresh TValida and an empty error list for each run, so Erros and Valida describe only this
    // run.
    m_valida = std::make_unique<TValida>();
    m_erros.clear();
    // A credit or debit note adjusts taxes of an earlier operation: posting it as a sale would move stock
    // and book receivables that do not exist.
    if (const QString naoVenda = ReformaTributaria::MotivoNaoEhVenda(*m_p.nota.NotaC); !naoVenda.isEmpty()) {
        erro(naoVenda);
        return false;
    }
    // The three results are stored before they are combined, because && would skip the item and
    // installment checks after a failure, and their errors and tab marks would be lost.
    const bool empresa = Valida_Empresa();
    const bool itens = Valida_Itens();
    const bool cobranca = Valida_Cobranca();
    if (empresa && itens && cobranca)
        return true;
    erro(QStringLiteral("Nota não importada verificar"));
    return false;
}

bool TValidaImportacao::Valida_Empresa()
{
    if (m_valida->Campo(AbasNota::Empresa, *m_p.nota.NotaC, QStringLiteral("Codigo_da_Empresa"), QStringLiteral("Informe a Empresa destino")))
        return true;
    // Reached only when Campo refuses the company field; the logged line and the Dados tab are
    // added to whatever Campo marked on the Empresa control.
    erro(QStringLiteral("Em DADOS DA NOTA: Falta a Empresa"));
    mostraAba(AbasNota::Dados);
    return false;
}

bool TValidaImportacao::Valida_Itens()
{
    TDataSet &itens = *m_p.nota.NotaI;
    ControlesSuspensos suspensos(itens);
    const QString ufEmpresa = texto(m_p.Busca(m_p.dm.Empresas, {m_p.C(QStringLiteral("Codigo_da_Empresa"))}, QStringLiteral("UF Empresa")));
    const QString ufNota = m_p.C(QStringLiteral("UF"));
    bool resultado = true;
    // Logs the line, shows the Produtos tab and then the inner tab, and marks the check as failed.
    // The loop goes on, so every item's problems are reported.
    auto falta = [&](const QString &linha, const QString &aba) {
        erro(linha);
        mostraAba(AbasNota::Produtos);
        mostraAba(aba);
        resultado = false;
    };
    for (itens.First(); !itens.Eof(); itens.Next()) {
        const QString codigo = texto(itens.Value(QStringLiteral("Codigo_do_Item")));
        const QString numeroItem = texto(itens.Value(QStringLiteral("Item_do_Documento")));
        const QString cfo = texto(itens.Value(QStringLiteral("CFO")));
        // An inactive item is still checked for every other field.
        if (texto(m_p.Busca(m_p.dm.Itens, {codigo}, QStringLiteral("Inativo"))) == QLatin1String("S"))
            falta(QStringLiteral("Em ITENS: o Item ") + codigo + QStringLiteral(" está INATIVO"), AbasNota::DadosItem);
        if (codigo.isEmpty())
            falta(QStringLiteral("Em ITENS: Falta código para o Item ") + numeroItem, AbasNota::DadosItem);
        if (cfo.isEmpty())
            falta(QStringLiteral("Em ITENS: Falta CFO para o Item ") + numeroItem, AbasNota::Impostos);
        // CFO 5 means an in-state operation and 6 an out-of-state one. A mismatch with the company
        // and invoice states only logs a warning and does not fail the check. For example, with
        // both states SP, CFO 6102 warns that it should be in-state.
        if (ufNota == ufEmpresa && cfo.startsWith(QLatin1Char('6')))
            Log().Texto().Atencao(QStringLiteral("Em ITENS: CFO para o Item ") + numeroItem + QStringLiteral(" deveria ser para Dentro do Estado"));
        else if (ufNota != ufEmpresa && cfo.startsWith(QLatin1Char('5')))
            Log().Texto().Atencao(QStringLiteral("Em ITENS: CFO para o Item ") + numeroItem + QStringLiteral(" deveria ser para Fora do Estado"));
        if (texto(itens.Value(QStringLiteral("CSOSN"))).isEmpty())
            falta(QStringLiteral("Em ITENS: Falta CSOSN para o Item ") + numeroItem, AbasNota::Impostos);
        if (texto(itens.Value(QStringLiteral("IPI_CST"))).isEmpty())
            falta(QStringLiteral("Em ITENS: Falta IPI CST para o Item ") + numeroItem, AbasNota::Impostos);
        if (texto(itens.Value(QStringLiteral("PIS_CST"))).isEmpty())
            falta(QStringLiteral("Em ITENS: Falta PIS CST para o Item ") + numeroItem, AbasNota::Impostos);
        if (texto(itens.Value(QStringLiteral("COFINS_CST"))).isEmpty())
            falta(QStringLiteral("Em ITENS: Falta COFINS CST para o Item ") + numeroItem, AbasNota::Impostos);
    }
    return resultado;
}

bool TValidaImportacao::Valida_Cobranca()
{
    TDataSet &parcelas = *m_p.nota.NotaV;
    // "OUTR" in the payment-condition description lets an invoice have no installments and skips
    // the total comparison below.
    const bool outras = m_p.C(QStringLiteral("Descricao_CondPagto")).contains(QLatin1String("OUTR"));
    if (parcelas.IsEmpty()) {
        if (outras)
            return true;
        erro(QStringLiteral("Não foram informados os vencimentos em Cobrança ! "));
        mostraAba(AbasNota::Cobranca);
        return false;
    }
    ControlesSuspensos suspensos(parcelas);
    // An invalid emission date switches off the check that due dates are not before emission.
    const QDate emissao = m_p.CData(QStringLiteral("Data_de_Emissao"));
    bool resultado = true;
    Currency total;
    auto falta = [&](const QString &linha) {
        erro(linha);
        mostraAba(AbasNota::Cobranca);
        resultado = false;
    };
    for (parcelas.First(); !parcelas.Eof(); parcelas.Next()) {
        const Currency valor = ValoresPostagem::moeda(parcelas.Value(QStringLiteral("Valor")));
        total += valor;
        const QString n = texto(parcelas.Value(QStringLiteral("SEQUENCIA")));
        const QDate vencimento = ValoresPostagem::data(parcelas.Value(QStringLiteral("Data")));
        if (texto(parcelas.Value(QStringLiteral("Codigo_da_Conta"))).isEmpty())
            falta(QStringLiteral("Em COBRANÇA: Falta o código da Conta para o Item ") + n);
        if (texto(parcelas.Value(QStringLiteral("Forma_de_Pagamento"))).isEmpty())
            falta(QStringLiteral("Em COBRANÇA: Falta a forma de Pagamento para o Item ") + n);
        if (!vencimento.isValid())
            falta(QStringLiteral("Em COBRANÇA: Falta a data de Vencimento para o Item ") + n);
        // An empty due date counts as day zero: any emission is later.
        if (emissao.isValid() && (!vencimento.isValid() || emissao > vencimento))
            falta(QStringLiteral("Em COBRANÇA: Data de Vencimento menor que a Emissão para o Item ") + n);
        // Zero and negative values both fail.
        if (valor <= Currency())
            falta(QStringLiteral("Em COBRANÇA: Falta o valor do Lançamento para o Item ") + n);
    }
    // The total mismatch is logged and stored in m_erros but leaves resultado unchanged, so on its
    // own it does not block the import. For example, a note of 100,00 with installments of 60,00
    // and 30,00 logs it and can still return true.
    if (m_p.CMoeda(QStringLiteral("Valor_Nota_Fiscal")) != total && !outras)
        erro(QStringLiteral("Em COBRANÇA: Valor dos vencimentos diferente do total da Nota"));
    return resultado;
}

bool TValidaImportacao::Valida_Conta_Caixa()
{
    // The cash account comes from the P_Fatura row of the invoice's company. CONTA is opened on
    // demand and searched by that code, and a miss only logs, leaving m_erros untouched.
    const QString conta = texto(m_p.Busca(m_p.dm.P_Fatura, {m_p.C(QStringLiteral("Codigo_da_Empresa"))}, QStringLiteral("Codigo_Conta_Caixa")));
    TTabelaErp &t = m_p.dm.Conta;
    if (!t.Active())
        t.Open();
    if (t.FindKey({conta}))
        return true;
    Log().Texto().Erro(QStringLiteral("Conta Caixa: ") + conta + QStringLiteral(", Paramêtro Fatura näo cadastrada !"));
    return false;
}
