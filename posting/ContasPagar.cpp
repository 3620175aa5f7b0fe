/*
 * Writes and removes the accounts-payable titles of the note that m_p reads. In ATUALIZAR mode it
 * selects the note's installments and writes one title each. In ESTORNAR mode it deletes the
 * note's titles, but only when none has had a payment. GeraContasPagar fills m_planoAVista and
 * m_planoAPrazo before any GravaTitulo call reads them.
 */
#include "posting/ContasPagar.h"

#include "core/Mensagens.h"
#include "erpdb/VarreduraErp.h"
#include "posting/DatasPagamento.h"
#include "posting/RegrasLancamento.h"

using ValoresPostagem::texto;

void TContasPagar::GeraContasPagar()
{
    // An empty header means there is no note, so neither mode does anything.
    const TRegistro notaC = m_p.LeNotaC();
    if (notaC.vazio())
        return;
    // The result of the deletion is kept in PagarEstornado, and no titles are written in this
    // mode.
    if (m_p.ModoLancamento == QLatin1String("ESTORNAR")) {
        m_p.PagarEstornado = m_p.EmPontoDeSalvamento([this] { return ExcluiTitulos(); });
        return;
    }
    // Any mode other than ESTORNAR or ATUALIZAR leaves the titles untouched.
    if (m_p.ModoLancamento != QLatin1String("ATUALIZAR"))
        return;
    // Runs before the titles are written, because GravaTitulo numbers them by
    // m_p.dm.Modo_OrdemDup.
    m_p.dm.GetSys_Modo_OrdemDup();
    const QDate emissao = notaC.data(QStringLiteral("Data de Emissao"));
    const bool aVista = m_p.Parametro(QStringLiteral("Gera_Duplicatas_AVista"));
    QList<TRegistro> parcelas;
    for (const TRegistro &p : m_p.LeNotaV(notaC)) {
        const QDate vencimento = p.data(QStringLiteral("Data"));
        // True when the due date is missing or falls on or before the issue date: issued on the
        // 10th, a payment due on the 10th counts, one due on the 11th does not. With no valid
        // issue date it is always false.
        const bool venceAteEmissao = emissao.isValid() && (!vencimento.isValid() || emissao >= vencimento);
        if (RegrasLancamento::selecionaParcela(venceAteEmissao, aVista, p.texto(QStringLiteral("Forma de Pagamento")), m_p.Instalacao()))
            parcelas.append(p);
    }
    if (parcelas.isEmpty())
        return;
    // Both plans are read once per note and passed to each title through
    // RegrasLancamento::PlanosConta.
    const QString empresa = notaC.texto(QStringLiteral("Codigo da Empresa"));
    m_planoAVista = texto(m_p.Busca(m_p.dm.P_Titulo, {empresa}, QStringLiteral("Plano_Conta_AVista")));
    m_planoAPrazo = texto(m_p.Busca(m_p.dm.P_Titulo, {empresa}, QStringLiteral("Plano_Conta_APrazo")));
    const int n = int(parcelas.size());
    // k is 1-based and n counts only the selected installments, so the numbering of the titles
    // skips installments that were not selected.
    for (int k = 1; k <= n; ++k)
        m_p.EmPontoDeSalvamento([&] { return GravaTitulo(notaC, parcelas.at(k - 1), k, n); });
}

bool TContasPagar::ExcluiTitulos()
{
    const TRegistro notaC = m_p.LeNotaC();
    const QString empresa = notaC.texto(QStringLiteral("Codigo da Empresa"));
    const QString codigo = notaC.texto(QStringLiteral("Codigo do Documento"));
    const QString numero = notaC.texto(QStringLiteral("Numero do Documento"));
    TTabelaErp &t = m_p.dm.Titulos;
    m_p.Abre(t);
    // The first pass only checks the titles and the second pass deletes them. A paid title found
    // anywhere therefore stops the whole deletion before any row is removed.
    for (int varredura = 1; varredura <= 2; ++varredura) {
        TVarreduraErp v(t, QStringLiteral("Codigo da Empresa;Codigo do Documento;Lancamento Gerador"), {empresa, codigo, numero});
        while (v.Proxima()) {
            // A row without Sequencia Gerador ends the current pass, and no later rows of the scan
            // are looked at.
            if (t.Value(QStringLiteral("Sequencia Gerador")).isNull())
                break;
            // Value and balance are written equal when the title is created, so any difference
            // means a payment has been made.
            if (ValoresPostagem::moeda(t.Value(QStringLiteral("Valor do Documento"))) != ValoresPostagem::moeda(t.Value(QStringLiteral("Saldo do Documento")))) {
                TMensagens::MSG_Informacao(QStringLiteral("O estorno ou atualização no Contas a Pagar,\rReferente a este documento: ") + empresa + u'/' + codigo
                                           + u'/' + numero + QStringLiteral("\rnão foi efetuado, pois já teve baixa(s) !\rVerificar o documento  ")
                                           + texto(t.Value(QStringLiteral("Codigo da Empresa"))) + QStringLiteral(" / ")
                                           + texto(t.Value(QStringLiteral("Codigo do Documento"))) + QStringLiteral(" / ")
                                           + texto(t.Value(QStringLiteral("Numero do Documento"))) + QStringLiteral(" / ") + QStringLiteral(" no Contas a Pagar!"));
                return false;
            }
            if (varredura == 2 && !m_p.Exclui(t))
                return false;
        }
    }
    return true;
}

bool TContasPagar::GravaTitulo(const TRegistro &notaC, const TRegistro &parcela, int k, int n)
{
    const QString forma = parcela.texto(QStringLiteral("Forma de Pagamento"));
    // Payment forms that take no title count as success, so the caller carries on.
    if (RegrasLancamento::semTitulo(forma, m_p.Instalacao()))
        return true;
    const QString numeroNota = notaC.texto(QStringLiteral("Numero do Documento"));
    QString numeroTitulo;
    // With mode N the titles of note 123 are 123/1, 123/2 and so on. Otherwise a single title is
    // 123, and several are numbered by letter from 64 + k: 123/A, 123/B.
    if (m_p.dm.Modo_OrdemDup == QLatin1String("N"))
        numeroTitulo = numeroNota + u'/' + QString::number(k);
    else if (n < 2)
        numeroTitulo = numeroNota;
    else
        numeroTitulo = numeroNota + u'/' + QChar(64 + k);
    const QString planoTipo = texto(m_p.Busca(m_p.dm.cadTpPagto, {forma}, QStringLiteral("Plano de Conta")));
    const QString descricaoTipo = texto(m_p.Busca(m_p.dm.cadTpPagto, {forma}, QStringLiteral("Descricao Tipo Pagamento")));
    const QString conta = texto(m_p.Busca(m_p.dm.P_Fatura, {m_p.C(QStringLiteral("Codigo_da_Empresa"))}, QStringLiteral("Codigo_Conta_Caixa")));
    // The account's own description: the header has no such column.
    const QString descricaoConta = texto(m_p.Busca(m_p.dm.Conta, {conta}, QStringLiteral("Descricao da Conta")));
    const QDate emissao = notaC.data(QStringLiteral("Data de Emissao"));
    const QDate vencimento = parcela.data(QStringLiteral("Data"));
    const QDate pagar = DatasPagamento::comAcrescimo(m_p.dm.Feriados, vencimento, QStringLiteral("Dias a Pagar"));
    // True when payment falls due on the issue day or the day after it, for example issued on the
    // 10th and due on the 10th or 11th.
    const bool ateDiaSeguinte = vencimento.isValid() && emissao.isValid() && (vencimento == emissao || vencimento == emissao.addDays(1));
    RegrasLancamento::PlanosConta planos;
    planos.TipoPagamento = planoTipo;
    planos.AVista = m_planoAVista;
    planos.APrazo = m_planoAPrazo;
    QString plano = RegrasLancamento::planoTitulo(planos, ateDiaSeguinte);
    const QString sucata = RegrasLancamento::planoSucata(RegrasLancamento::Sucata::Titulo, m_p.Instalacao(),
                                                         notaC.texto(QStringLiteral("Tipo Movimento Estoque")),
                                                         notaC.texto(QStringLiteral("Descricao da Destinacao")));
    // A plan from planoSucata, when it returns one, replaces the plan chosen by due date.
    if (!sucata.isEmpty())
        plano = sucata;
    const QString descricaoPlano = texto(m_p.Busca(m_p.dm.PlContas, {plano}, QStringLiteral("Descricao Plano_Conta")));

    TTabelaErp &t = m_p.dm.Titulos;
    // A returned value ends the call with that value as its result; an empty optional goes on to
    // fill the row.
    if (const std::optional<bool> fim = m_p.AbreLancamento(t, QStringLiteral("Titulos"), TPostagem::NumeroEmUso::TestaTrava))
        return *fim;
    auto s = [&](const char *coluna, const QVariant &v) { t.SetValue(QString::fromLatin1(coluna), v); };
    // Copies the note's column of the same name into the title.
    auto daNota = [&](const char *coluna) { s(coluna, notaC.valor(QString::fromLatin1(coluna))); };
    const int sequencia = ValoresPostagem::inteiro(parcela.valor(QStringLiteral("Sequencia")));
    s("Codigo da Conta", conta);
    s("Descricao da Conta", descricaoConta);
    for (const char *coluna : {"Codigo da Empresa", "Nome Fantasia Empresa", "Codigo do Documento", "Tipo do Documento", "Serie do Documento"})
        daNota(coluna);
    s("Numero do Documento", numeroTitulo);
    s("Codigo do Emitente", notaC.texto(QStringLiteral("Codigo")));
    for (const char *coluna : {"Tipo", "Razao Social", "Nome Fantasia EmitDest", "Data de Emissao"})
        daNota(coluna);
    s("Data de Vencimento", ValoresPostagem::colunaData(vencimento));
    s("Data a Pagar", ValoresPostagem::colunaData(pagar));
    s("Data Competencia", ValoresPostagem::colunaData(emissao));
    s("Valor do Documento", parcela.valor(QStringLiteral("Valor")));
    s("Saldo do Documento", parcela.valor(QStringLiteral("Valor")));
    s("Observacoes", notaC.texto(QStringLiteral("Tipo do Documento")) + u'/' + numeroNota + QStringLiteral(" * ")
                         + notaC.texto(QStringLiteral("Descricao da Destinacao")));
    s("Codigo Plano_Conta", plano);
    s("Descricao Plano_Conta", descricaoPlano);
    s("Tipo do Pagamento", forma);
    s("Descricao Tipo Pagamento", descricaoTipo);
    const bool outros = forma == QLatin1String("TC");
    s("Tipo do Lancamento", outros ? QStringLiteral("E") : QStringLiteral("C"));
    s("Descricao do Lancamento", outros ? QStringLiteral("OUTROS PAGAMENTOS") : QStringLiteral("FORNECEDORES"));
    s("Sistema Gerador", QStringLiteral("DI"));
    // These two fields, together with the company and document code, are what ExcluiTitulos scans
    // and tests.
    s("Lancamento Gerador", numeroNota);
    s("Sequencia Gerador", sequencia);
    s("Documento Referente", notaC.texto(QStringLiteral("Tipo do Documento")) + u'/' + numeroNota + u'-' + QString::number(sequencia));
    m_p.ControleDia(t);
    if (m_p.Salva(t))
        return true;
    // The unsaved row is discarded, so a failed title leaves nothing pending in the table.
    t.Cancel();
    return false;
}
