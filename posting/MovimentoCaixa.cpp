/*
 * Writes and reverses the cash-account movements of an invoice's cash portion. Sale and purchase
 * share one writer, gravaMovimento, and differ only in the Tipo record that supplies the operation
 * codes, history prefix, launch kind and balance direction. Each write takes a launch number in
 * MOVCONT, fills and saves the row, then moves the month's "Entradas" in SALDCONT. Reversal scans
 * MOVCONT by the invoice's document type and number and undoes each balance before deleting the
 * row. Modes ESTORNAR and CANCELAR reverse, ATUALIZAR writes, and any other mode writes nothing.
 */
#include "posting/MovimentoCaixa.h"

#include "erpdb/VarreduraErp.h"
#include "posting/RegrasLancamento.h"

using ValoresPostagem::texto;

// Fields follow Tipo's order. The sale's launch kind "I" and balance kind "E" (add) are what
// estorna later finds and undoes with "S"; the purchase record mirrors this with "A" and "S".
const TMovimentoCaixa::Tipo TMovimentoCaixa::kVenda = {"07", "RECEBIMENTO DIVERSOS", "E", "REC. ", "C", "I", "VENDA A VISTA", "E"};
const TMovimentoCaixa::Tipo TMovimentoCaixa::kCompra = {"06", "PAGTO C/ DINHEIRO", "S", "PAG. ", "F", "A", "COMPRAS A VISTA", "S"};

namespace {
const QString kNumeroLancamento = QStringLiteral("Numero do Lancamento");
// Generating systems whose movements the reversal removes (empty included).
bool sistemaRemovivel(const QString &sistema)
{
    // "DI" is the system gravaMovimento writes, so the movements this code posts are always among
    // the removable ones.
    return sistema.isEmpty() || ValoresPostagem::umDe(sistema, {"FT", "BA", "TR", "DI"});
}
}

QString TMovimentoCaixa::planoDescricao(const QString &plano)
{
    return texto(m_p.Busca(m_p.dm.PlContas, {plano}, QStringLiteral("Descricao Plano_Conta")));
}

void TMovimentoCaixa::marcaExportado(const QString &valor)
{
    TTabelaErp &c = m_p.dm.NotaC;
    // Marking is best effort: with no header row or no lock it returns silently, and a refused
    // save cancels the edit so NOTAC is not left in edit state.
    if (!m_p.LocalizaNotaC() || !m_p.Edita(c))
        return;
    c.SetValue(QStringLiteral("Exportado_Caixa"), valor);
    if (!m_p.Salva(c))
        c.Cancel();
}

bool TMovimentoCaixa::GeraMovimentoVenda()
{
    const TRegistro notaC = m_p.LeNotaC();
    if (notaC.vazio())
        return true;
    // The reversal runs in a save point, so a failed deletion rolls back only its own changes and
    // the launch numbers recorded inside it; its result does not reach the caller, which gets
    // true.
    if (ValoresPostagem::umDe(m_p.ModoLancamento, {"ESTORNAR", "CANCELAR"})) {
        m_p.EmPontoDeSalvamento([this] { return EstornaMovimentoVenda(); });
        return true;
    }
    if (m_p.ModoLancamento != QLatin1String("ATUALIZAR"))
        return true;

    TTabelaErp &d = m_p.dm.Destinat;
    // The counterpart is first the Destinat row whose accounting account matches the one derived
    // from the destination description, else the invoice's own code; when neither exists codigo
    // stays empty and the name becomes "VENDA A VISTA ?".
    const QString chave = RegrasLancamento::contaContabilContrapartidaVenda(notaC.texto(QStringLiteral("Descricao da Destinacao")));
    QString codigo, nome;
    const QVariant achado = m_p.BuscaPor(d, QStringLiteral("Conta Contabil"), {chave}, QStringLiteral("Codigo"));
    if (!achado.isNull()) {
        codigo = texto(achado);
        // The same lookup is repeated to fetch the fantasy name of the row found.
        nome = texto(m_p.BuscaPor(d, QStringLiteral("Conta Contabil"), {chave}, QStringLiteral("Nome Fantasia EmitDest")));
    } else if (!m_p.Busca(d, {notaC.texto(QStringLiteral("Codigo"))}, QStringLiteral("Codigo")).isNull()) {
        // Busca has just positioned Destinat on the found row, so its columns are read directly.
        codigo = texto(d.Value(QStringLiteral("Codigo")));
        nome = texto(d.Value(QStringLiteral("Nome Fantasia EmitDest")));
    }

    const QString empresa = notaC.texto(QStringLiteral("Codigo da Empresa"));
    RegrasLancamento::PlanosConta planos;
    // The three plan codes of the company's P_Duplic row are handed to RegrasLancamento, which
    // picks the movement's plan by the payment form.
    planos.AVista = texto(m_p.Busca(m_p.dm.P_Duplic, {empresa}, QStringLiteral("Plano_Conta_AVista")));
    planos.Debito = texto(m_p.Busca(m_p.dm.P_Duplic, {empresa}, QStringLiteral("Plano_Conta_Debito")));
    planos.Credito = texto(m_p.Busca(m_p.dm.P_Duplic, {empresa}, QStringLiteral("Plano_Conta_Credito")));
    const QString forma = notaC.texto(QStringLiteral("Forma de Pagamento"));
    planos.TipoPagamento = texto(m_p.Busca(m_p.dm.cadTpPagto, {forma}, QStringLiteral("Plano de Conta")));
    return gravaMovimento(kVenda, notaC, codigo, nome, RegrasLancamento::planoMovimentoVenda(planos, forma));
}

bool TMovimentoCaixa::gravaMovimento(const Tipo &tipo, const TRegistro &notaC, const QString &codigoEmitdest,
                                     const QString &nomeEmitdest, const QString &plano)
{
    // The cash account comes from P_Fatura for the staged company, while the movement's company
    // columns come from the account's own register.
    const QString conta = texto(m_p.Busca(m_p.dm.P_Fatura, {m_p.C(QStringLiteral("Codigo_da_Empresa"))}, QStringLiteral("Codigo_Conta_Caixa")));
    // The account's register columns, read before the movement row is opened.
    TTabelaErp &c = m_p.dm.Conta;
    const bool temConta = !m_p.Busca(c, {conta}, QStringLiteral("Codigo da Conta")).isNull();
    // The snapshot keeps the account's columns fixed whatever later lookups do to Conta; with no
    // account found, those columns are written empty.
    const TRegistro registroConta = temConta ? TRegistro::Le(c) : TRegistro();
    const QString descricaoPlano = planoDescricao(plano);
    TTabelaErp &m = m_p.dm.MovCont;
    // AbreLancamento returns no value when the new row was saved with its number and reopened for
    // editing. A value stops here: true when numbers ran out (nothing written), false when a save
    // failed. The lambda sets the account before that first save.
    if (const std::optional<bool> fim = m_p.AbreLancamento(m, QStringLiteral("MovCont"), TPostagem::NumeroEmUso::Pula,
                                                           [&] { m.SetValue(QStringLiteral("Codigo da Conta"), conta); }))
        return *fim;

    auto s = [&](const char *coluna, const QVariant &v) { m.SetValue(QString::fromLatin1(coluna), v); };
    auto daConta = [&](const char *coluna) { return temConta ? registroConta.texto(QString::fromLatin1(coluna)) : QString(); };
    const QDate emissao = notaC.data(QStringLiteral("Data de Emissao"));
    s("Codigo da Conta", conta);
    s("Codigo da Empresa", daConta("Codigo da Empresa"));
    s("Nome Fantasia Empresa", daConta("Nome Fantasia Empresa"));
    s("Tipo da Conta", daConta("Tipo da Conta"));
    s("Descricao da Conta", daConta("Descricao da Conta"));
    s("Tipo de Operacao", QString::fromLatin1(tipo.TipoOperacao));
    s("Descricao Operacao", QString::fromLatin1(tipo.DescricaoOperacao));
    s("Tipo Movimento", QString::fromLatin1(tipo.TipoMovimento));
    s("Data", ValoresPostagem::colunaData(emissao));
    s("Data Competencia", ValoresPostagem::colunaData(emissao));
    // The same ValorAVista is later added to or subtracted from the month's balance.
    s("Valor", QVariant::fromValue(m_p.ValorAVista));
    s("Codigo do Documento", notaC.texto(QStringLiteral("Codigo do Documento")));
    s("Tipo do Documento", notaC.texto(QStringLiteral("Tipo do Documento")));
    s("Numero do Documento", notaC.texto(QStringLiteral("Numero do Documento")));
    // The document type is read back from the row just filled, so it equals the invoice's. For
    // example, a sale of type NF number 123 gives "REC. NF 123", plus " VENCTO COMO ENTRADA" when
    // the payment kind is "P".
    QString historico = QString::fromLatin1(tipo.Historico) + texto(m.Value(QStringLiteral("Tipo do Documento"))) + QLatin1Char(' ')
        + notaC.texto(QStringLiteral("Numero do Documento"));
    if (notaC.texto(QStringLiteral("Tipo de Pagamento")) == QLatin1String("P"))
        historico += QStringLiteral(" VENCTO COMO ENTRADA");
    s("Descricao do Historico", historico);
    s("Tipo", QString::fromLatin1(tipo.Tipo));
    s("Codigo do Emitdest", codigoEmitdest);
    s("Nome Fantasia EmitDest", codigoEmitdest.isEmpty() ? QStringLiteral("VENDA A VISTA ?") : nomeEmitdest);
    s("Tipo do Lancamento", QString::fromLatin1(tipo.TipoLancamento));
    s("Descricao do Lancamento", QString::fromLatin1(tipo.DescricaoLancamento));
    s("Sistema Gerador", QStringLiteral("DI"));
    s("Empresa Gerador", notaC.texto(QStringLiteral("Codigo da Empresa")));
    s("Codigo Plano_Conta", plano);
    const QString razao = notaC.texto(QStringLiteral("Razao Social"));
    // For a generic consumer the company name also replaces the fantasy name set above; otherwise
    // an installation rule decides whether the company name is written.
    if (RegrasLancamento::ehConsumidorGenerico(notaC.texto(QStringLiteral("Nome Fantasia EmitDest")))) {
        s("Razao Social", razao);
        s("Nome Fantasia EmitDest", razao);
    } else if (RegrasLancamento::razaoSocialDaNota(m_p.Instalacao())) {
        s("Razao Social", razao);
    }
    s("Descricao Plano_Conta", descricaoPlano);
    m_p.ControleDia(m);
    // A refused save cancels the row and returns before any balance is touched.
    if (!m_p.Salva(m)) {
        m.Cancel();
        return false;
    }
    // A movement whose balance could not follow it would leave the month's "Entradas" wrong.
    if (!AtualizaSaldoConta(conta, QString::fromLatin1(tipo.TipoSaldo), m_p.ValorAVista, emissao))
        return false;
    // The header is marked only once both the movement and its balance are saved.
    marcaExportado(QStringLiteral("S"));
    return true;
}

bool TMovimentoCaixa::AtualizaSaldoConta(const QString &Conta, const QString &Tipo, Currency Valor, const QDate &Data)
{
    // An invalid date gives an empty year and month, so its value lands on a balance row keyed by
    // empty strings.
    const QString ano = Data.isValid() ? Data.toString(QStringLiteral("yyyy")) : QString();
    const QString mes = Data.isValid() ? Data.toString(QStringLiteral("MM")) : QString();
    TTabelaErp &s = m_p.dm.SaldCont;
    if (!s.Active())
        s.Open();
    // An existing month row is locked for editing; a missing one is appended with its three key
    // columns, and its "Entradas" starts from whatever the new row holds.
    if (s.FindKey({Conta, ano, mes})) {
        if (!m_p.Edita(s))
            return false;
    } else {
        s.Append();
        s.SetValue(QStringLiteral("Codigo da Conta"), Conta);
        s.SetValue(QStringLiteral("Ano Referencia"), ano);
        s.SetValue(QStringLiteral("Mes Referencia"), mes);
    }
    Currency entradas = ValoresPostagem::moeda(s.Value(QStringLiteral("Entradas")));
    // For example, with "Entradas" at 250 and a value of 100, kind "E" gives 350 and "S" gives
    // 150. Any other kind leaves 250 but still saves the row.
    if (Tipo == QLatin1String("E"))
        entradas += Valor;
    else if (Tipo == QLatin1String("S"))
        entradas -= Valor;
    s.SetValue(QStringLiteral("Entradas"), QVariant::fromValue(entradas));
    if (m_p.Salva(s))
        return true;
    s.Cancel();
    return false;
}

bool TMovimentoCaixa::estorna(const char *tipoLancamento, const QString &tipoSaldo)
{
    const TRegistro notaC = m_p.LeNotaC();
    if (notaC.vazio())
        return true;
    const QString empresa = notaC.texto(QStringLiteral("Codigo da Empresa"));
    TTabelaErp &m = m_p.dm.MovCont;
    if (!m.Active())
        m.Open();
    // A movement carries the cash account's company in "Codigo da Empresa" and the invoice's in
    // "Empresa Gerador": it is found by what was written, the company column serving only rows
    // written without a generating company.
    TVarreduraErp varredura(m, QStringLiteral("Tipo do Documento;Numero do Documento"),
                            {notaC.texto(QStringLiteral("Tipo do Documento")), notaC.texto(QStringLiteral("Numero do Documento"))});
    // The scan skips other launch kinds and non-removable systems. The company is matched on
    // "Empresa Gerador" when set, else on "Codigo da Empresa": a row with generator 02 matches
    // invoice company 02 whatever its cash-account company.
    while (varredura.Proxima()) {
        if (texto(m.Value(QStringLiteral("Tipo do Lancamento"))) != QLatin1String(tipoLancamento)
            || !sistemaRemovivel(texto(m.Value(QStringLiteral("Sistema Gerador")))))
            continue;
        const QString gerador = texto(m.Value(QStringLiteral("Empresa Gerador")));
        if (gerador.isEmpty() ? texto(m.Value(QStringLiteral("Codigo da Empresa"))) != empresa : gerador != empresa)
            continue;
        // The launch number is kept so that FindKey can later position MovCont on exactly this row
        // for deletion.
        const QString numero = texto(m.Value(kNumeroLancamento));
        // The balance of the month the movement went into, not the month of a re-posted date.
        if (!AtualizaSaldoConta(texto(m.Value(QStringLiteral("Codigo da Conta"))), tipoSaldo,
                                ValoresPostagem::moeda(m.Value(QStringLiteral("Valor"))), ValoresPostagem::data(m.Value(QStringLiteral("Data")))))
            continue;
        // A failed find or delete returns false, which makes the caller's save point roll back
        // every deletion of this pass.
        if (!m.FindKey({numero}) || !m_p.Exclui(m))
            return false;
    }
    return true;
}

bool TMovimentoCaixa::EstornaMovimentoVenda()
{
    // The sale reversal subtracts ("S") what the write added; the purchase reversal adds back
    // ("E") what its write subtracted.
    return estorna("I", QStringLiteral("S"));
}

bool TMovimentoCaixa::EstornaMovimentoCompra()
{
    return estorna("A", QStringLiteral("E"));
}

void TMovimentoCaixa::GeraMovimentoCompra()
{
    const TRegistro notaC = m_p.LeNotaC();
    if (notaC.vazio())
        return;
    if (ValoresPostagem::umDe(m_p.ModoLancamento, {"ESTORNAR", "CANCELAR"})) {
        // The purchase reversal clears "Exportado_Caixa" before removing the movements; the sale
        // reversal leaves the mark as it is.
        marcaExportado(QString());
        m_p.EmPontoDeSalvamento([this] { return EstornaMovimentoCompra(); });
        return;
    }
    if (m_p.ModoLancamento != QLatin1String("ATUALIZAR"))
        return;
    TTabelaErp &d = m_p.dm.Destinat;
    // The purchase counterpart is the Destinat row with the fixed purchase counterpart account,
    // else the invoice's code; the name is then looked up by whichever code was chosen.
    const QVariant achado = m_p.BuscaPor(d, QStringLiteral("Conta Contabil"), {RegrasLancamento::contaContabilContrapartidaCompra()},
                                         QStringLiteral("Codigo"));
    const QString codigo = achado.isNull() ? notaC.texto(QStringLiteral("Codigo")) : texto(achado);
    const QString nome = texto(m_p.Busca(d, {codigo}, QStringLiteral("Nome Fantasia EmitDest")));
    // The write runs in a save point, so a failed balance update also rolls back the movement row
    // and its launch number.
    m_p.EmPontoDeSalvamento([&] { return GravaMovimentoCompra(codigo, nome); });
}

bool TMovimentoCaixa::GravaMovimentoCompra(const QString &CodigoEmitdest, const QString &NomeEmitdest)
{
    const TRegistro notaC = m_p.LeNotaC();
    if (notaC.vazio())
        return true;
    const QString empresa = notaC.texto(QStringLiteral("Codigo da Empresa"));
    RegrasLancamento::PlanosConta planos;
    planos.AVista = texto(m_p.Busca(m_p.dm.P_Titulo, {empresa}, QStringLiteral("Plano_Conta_AVista")));
    planos.TipoPagamento = texto(m_p.Busca(m_p.dm.cadTpPagto, {notaC.texto(QStringLiteral("Forma de Pagamento"))}, QStringLiteral("Plano de Conta")));
    QString plano = RegrasLancamento::planoMovimentoCompra(planos);
    // A scrap plan, when the installation, stock movement type and destination yield one, replaces
    // the plan chosen above.
    const QString sucata = RegrasLancamento::planoSucata(RegrasLancamento::Sucata::MovimentoCompra, m_p.Instalacao(),
                                                         notaC.texto(QStringLiteral("Tipo Movimento Estoque")),
                                                         notaC.texto(QStringLiteral("Descricao da Destinacao")));
    if (!sucata.isEmpty())
        plano = sucata;
    return gravaMovimento(kCompra, notaC, CodigoEmitdest, NomeEmitdest, plano);
}
