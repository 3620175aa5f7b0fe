/*
 * Writes and reverses the receivables of an invoice. GeraContasReceber picks the path from
 * ModoLancamento. Reversal runs ExcluiDuplicatas, then ExcluiFaturaDuplicata, each in its own
 * savepoint. Writing runs escreve, which fills one Duplicata and writes DUPC, then DUPNF, then a
 * DUPI row for each selected installment and, where the installment takes a title, a DUPLIC row,
 * and finally advances the NumeroDP counter. GravaDupC stores the series and header row in the
 * Duplicata and GravaDupI stores each installment row, and the writers that follow read them, so
 * the call order matters. ExcluiFaturaDuplicata leaves DuplicataAnterior and
 * NumeroDuplicataReusado in TPostagem so that escreve reuses an earlier duplicate number.
 */
#include "posting/ContasReceber.h"

#include <QDateTime>

#include "core/Bibliot.h"
#include "core/Log.h"
#include "core/Mensagens.h"
#include "erpdb/VarreduraErp.h"
#include "posting/DatasPagamento.h"
#include "posting/RegrasLancamento.h"

using ValoresPostagem::texto;

// State shared by the writers of one duplicate: escreve fills the key, account and plans,
// GravaDupC adds the series and dupC, and GravaDupI replaces dupI before each GravaDuplic call.
struct TContasReceber::Duplicata {
    TRegistro notaC;
    QString empresa, numero, serie; // the duplicate's key
    QString codigoDocumento;        // the duplicate's document code
    QString conta;                  // P_FATURA cash account
    // The four plan accounts read from P_DUPLIC in escreve; GravaDuplic copies them and adds the
    // payment type's plan.
    RegrasLancamento::PlanosConta planos;
    TRegistro dupC;                 // the DUPC row as written
    TRegistro dupI;                 // the DUPI row of the installment being written
};

namespace {
// ExcluiDuplicatas stops its scan at a row whose generator sequence is empty.
const QString kSequenciaGerador = QStringLiteral("Sequencia Gerador");

// Opening of every reversal error line, naming the invoice as empresa/codigo/numero; the trailing
// CRLF puts the reason on its own line.
QString inicioErro(const QString &empresa, const QString &codigo, const QString &numero)
{
    return QStringLiteral("O estorno ou atualização no Contas a Receber, Referente a este documento: ") + empresa + u'/' + codigo
        + u'/' + numero + QStringLiteral("\r\n");
}

// The key of the DUPLIC row the cursor is on, each part followed by " / ", so the message points
// at the exact receivable.
QString documentoDaLinha(const TTabelaErp &t)
{
    return texto(t.Value(QStringLiteral("Codigo da Empresa"))) + QStringLiteral(" / ") + texto(t.Value(QStringLiteral("Codigo do Documento")))
        + QStringLiteral(" / ") + texto(t.Value(QStringLiteral("Numero do Documento"))) + QStringLiteral(" / ");
}
}

// Does nothing when LocalizaNotaC fails or when the mode is neither ESTORNAR nor ATUALIZAR.
void TContasReceber::GeraContasReceber()
{
    if (!m_p.LocalizaNotaC())
        return;
    if (m_p.ModoLancamento == QLatin1String("ESTORNAR")) {
        // ReceberEstornado takes only the DUPLIC result; the duplicate removal below runs in its
        // own savepoint whether or not that one refused, and its result is not kept.
        m_p.ReceberEstornado = m_p.EmPontoDeSalvamento([this] { return ExcluiDuplicatas(); });
        m_p.EmPontoDeSalvamento([this] { return ExcluiFaturaDuplicata(); });
        return;
    }
    if (m_p.ModoLancamento == QLatin1String("ATUALIZAR"))
        escreve();
}

// Returns true when no row blocks the reversal, including when the invoice has no DUPLIC rows.
bool TContasReceber::ExcluiDuplicatas()
{
    const QString empresa = m_p.C(QStringLiteral("Codigo_da_Empresa"));
    const QString codigo = m_p.C(QStringLiteral("Codigo_do_Documento"));
    const QString numero = m_p.C(QStringLiteral("Numero_do_Documento"));
    TTabelaErp &t = m_p.dm.Duplic;
    if (!t.Active())
        t.Open();
    // Pass 1 only checks and pass 2 checks again and deletes, so a blocking row anywhere stops the
    // method before any row is removed.
    for (int varredura = 1; varredura <= 2; ++varredura) {
        TVarreduraErp v(t, QStringLiteral("Codigo da Empresa;Tipo Docto Gerador;Numero Docto Gerador"), {empresa, codigo, numero});
        while (v.Proxima()) {
            // GravaDuplic writes the installment's sequence into this column; the first row where
            // it is empty ends the current pass.
            if (texto(t.Value(kSequenciaGerador)).isEmpty())
                break;
            const QString forma = texto(t.Value(QStringLiteral("Tipo do Pagamento")));
            // A value different from the balance means a settlement was posted: a value of 100.00
            // with a balance of 60.00 refuses the reversal.
            if (ValoresPostagem::moeda(t.Value(QStringLiteral("Valor do Documento"))) != ValoresPostagem::moeda(t.Value(QStringLiteral("Saldo do Documento")))) {
                Log().Texto().Erro(inicioErro(empresa, codigo, numero) + QStringLiteral("não foi efetuado, pois já teve baixa(s) ! Verificar o documento  ")
                                   + documentoDaLinha(t) + QStringLiteral(" no Contas a Receber!"));
                return false;
            }
            const QString conta = texto(t.Value(QStringLiteral("Codigo da Conta")));
            // A receivable whose account is of type "C" is taken as already moved to a bank,
            // unless its payment form is one that RegrasLancamento exempts from this check.
            if (texto(m_p.Busca(m_p.dm.Conta, {conta}, QStringLiteral("Tipo da Conta"))) == QLatin1String("C")
                && !RegrasLancamento::formaIgnoraContaBanco(forma)) {
                Log().Texto().Erro(inicioErro(empresa, codigo, numero) + QStringLiteral("não será efetuado, pois a CONTA do Título já está em Banco !\r\nVerificar o documento  ")
                                   + documentoDaLinha(t) + QStringLiteral(" no Contas a Receber!"));
                return false;
            }
            // GravaDuplic writes only "E" or "G" here, so any other type means the portfolio was
            // changed after posting.
            if (!ValoresPostagem::umDe(texto(t.Value(QStringLiteral("Tipo do Lancamento"))), {"E", "G"})) {
                Log().Texto().Erro(inicioErro(empresa, codigo, numero) + QStringLiteral("não será efetuado, pois a CARTEIRA do Título já foi alterada !\r\nVerificar o documento  ")
                                   + documentoDaLinha(t) + QStringLiteral(" no Contas a Receber!"));
                return false;
            }
            // A failed delete returns false; rows removed earlier in this pass are not restored
            // here.
            if (varredura == 2 && !m_p.Exclui(t))
                return false;
        }
    }
    return true;
}

// Deletes every row matching chave by searching again after each delete; with no match it returns
// true, and it stops with false at the first delete that fails.
bool TContasReceber::excluiChave(TTabelaErp &t, const QVariantList &chave)
{
    if (!t.Active())
        t.Open();
    while (t.FindKey(chave))
        if (!m_p.Exclui(t))
            return false;
    return true;
}

// The reuse markers are cleared first so that a reversal that finds no DUPNF link leaves none
// behind from an earlier run.
bool TContasReceber::ExcluiFaturaDuplicata()
{
    m_p.NumeroDuplicataReusado = false;
    m_p.DuplicataAnterior.clear();
    const QString empresa = m_p.C(QStringLiteral("Codigo_da_Empresa"));
    TTabelaErp &nf = m_p.dm.DupNF;
    if (!nf.Active())
        nf.Open();
    QString numero, serie;
    // The invoice's own number and series are kept in "Numero da Nota" / "Serie da Nota".
    if (nf.Locate(QStringLiteral("Numero da Nota;Serie da Nota;Codigo da Empresa;Codigo do Documento"),
                  {m_p.C(QStringLiteral("Numero_do_Documento")), m_p.C(QStringLiteral("Serie_do_Documento")), empresa,
                   m_p.C(QStringLiteral("Codigo_do_Documento"))})) {
        // escreve reads this number and reuses it instead of taking a new one from NumeroDP.
        m_p.NumeroDuplicataReusado = true;
        m_p.DuplicataAnterior = texto(nf.Value(QStringLiteral("Numero do Documento")));
        numero = m_p.DuplicataAnterior;
        serie = texto(nf.Value(QStringLiteral("Serie do Documento")));
    } else if (texto(m_p.Busca(m_p.dm.P_Fatura, {empresa}, QStringLiteral("Gera_Duplicatas_Numero"))) != QLatin1String("D")) {
        numero = m_p.C(QStringLiteral("Numero_do_Documento"));
        serie = m_p.C(QStringLiteral("Serie_do_Documento"));
    } else {
        // Own numbering without a DUPNF link leaves no key to delete by.
        return true;
    }
    const QVariantList chave = {empresa, numero, serie};
    // Items first, then the link, then the header; the && chain skips the later tables once a
    // delete fails.
    return excluiChave(m_p.dm.DupI, chave) && excluiChave(nf, chave) && excluiChave(m_p.dm.DupC, chave);
}

// venceAteEmissao holds when the emission date is valid and the due date is missing or not after
// it: emission on the 10th with due dates on the 10th or 9th gives true, on the 11th false, and no
// emission date gives false.
bool TContasReceber::selecionada(const TRegistro &parcela, const QDate &emissao, bool aVista) const
{
    const QDate vencimento = parcela.data(QStringLiteral("Data"));
    const bool venceAteEmissao = emissao.isValid() && (!vencimento.isValid() || emissao >= vencimento);
    return RegrasLancamento::selecionaParcela(venceAteEmissao, aVista, parcela.texto(QStringLiteral("Forma de Pagamento")), m_p.Instalacao());
}

// Every return is true; a failed row write ends only its own savepoint and does not change the
// result.
bool TContasReceber::escreve()
{
    Duplicata d;
    d.notaC = m_p.LeNotaC();
    if (d.notaC.vazio())
        return true;
    // Called before Modo_OrdemDup is read for the installment order below.
    m_p.dm.GetSys_Modo_OrdemDup();
    const TRegistro fatura = m_p.LeP_Fatura();
    // Empty string for every column when there is no P_FATURA row.
    auto param = [&](const char *coluna) { return fatura.vazio() ? QString() : fatura.texto(QString::fromLatin1(coluna)); };
    d.empresa = m_p.C(QStringLiteral("Codigo_da_Empresa"));
    d.codigoDocumento = RegrasLancamento::codigoDocumentoDuplicata(d.notaC.texto(QStringLiteral("Codigo do Documento")), m_p.Instalacao(),
                                                                   param("NFEN Dup_Codigo do Docto"), param("NFES Dup_Codigo do Docto"));
    if (m_p.GeraDuplicata != QLatin1String("S"))
        return true;
    // Numbering: without own numbering ("D") the invoice's number; with it, the number kept by an
    // earlier reversal; otherwise the next number from NumeroDP, which is advanced at the end.
    const bool numeracaoPropria = param("Gera_Duplicatas_Numero") == QLatin1String("D");
    bool numeroDoControle = false;
    if (!numeracaoPropria) {
        d.numero = m_p.C(QStringLiteral("Numero_do_Documento"));
    } else if (!m_p.DuplicataAnterior.isEmpty()) {
        d.numero = m_p.DuplicataAnterior;
    } else {
        TTabelaErp &dp = m_p.dm.NumeroDP;
        if (!dp.Active())
            dp.Open();
        if (!dp.FindKey({d.empresa, d.codigoDocumento})) {
            Log().Texto().Atencao(QStringLiteral("Controle da numeração para duplicatas ") + d.codigoDocumento
                                  + QStringLiteral(" não informado! ") + QStringLiteral("Duplicatas não foram geradas!"));
            // Records in TPostagem that no duplicate was generated for this invoice.
            m_p.GeraDuplicata = QStringLiteral("N");
            return true;
        }
        d.numero = AlinhaTexto(QString::number(ValoresPostagem::inteiro(dp.Value(QStringLiteral("Proximo Numero")))), 6, QStringLiteral("N"));
        numeroDoControle = true;
    }

    const QDate emissao = d.notaC.data(QStringLiteral("Data de Emissao"));
    const bool aVista = param("Gera_Duplicatas_AVista") == QLatin1String("S");
    QList<TRegistro> parcelas;
    for (const TRegistro &p : m_p.LeNotaV(d.notaC))
        if (selecionada(p, emissao, aVista))
            parcelas.append(p);
    // With no selected installment nothing is written and the counter stays as it was.
    if (parcelas.isEmpty())
        return true;

    d.conta = param("Codigo_Conta_Caixa");
    auto plano = [&](const char *coluna) { return texto(m_p.Busca(m_p.dm.P_Duplic, {d.empresa}, QString::fromLatin1(coluna))); };
    d.planos.AVista = plano("Plano_Conta_AVista");
    d.planos.APrazo = plano("Plano_Conta_APrazo");
    d.planos.Debito = plano("Plano_Conta_Debito");
    d.planos.Credito = plano("Plano_Conta_Credito");
    // DupC must come first: it sets d.serie and d.dupC, and DUPNF takes its series and invoice
    // value from them.
    m_p.EmPontoDeSalvamento([&] { return GravaDupC(d); });
    m_p.EmPontoDeSalvamento([&] { return GravaDupNF(d); });

    const bool numerica = m_p.dm.Modo_OrdemDup == QLatin1String("N");
    const int n = int(parcelas.size());
    for (int k = 1; k <= n; ++k) {
        const TRegistro &parcela = parcelas.at(k - 1);
        // Numeric mode gives "1", "2", ...; otherwise letters from 64 + k: k = 1 gives "A", k = 3
        // gives "C", and a single installment gets an empty order.
        const QString ordem = numerica ? QString::number(k) : (n == 1 ? QString() : QString(QChar(64 + k)));
        // The DUPI row comes before the DUPLIC row because GravaDuplic reads it from d.dupI.
        m_p.EmPontoDeSalvamento([&] { return GravaDupI(d, parcela, ordem); });
        // Installments that RegrasLancamento marks as having no title get a DUPI row but no
        // receivable.
        if (!RegrasLancamento::semTitulo(parcela.texto(QStringLiteral("Forma de Pagamento")), m_p.Instalacao()))
            m_p.EmPontoDeSalvamento([&] { return GravaDuplic(d, parcela); });
    }

    // The counter moves only when this posting took its number from NumeroDP, after all rows are
    // written: a next number of 42 becomes 43.
    if (numeroDoControle && !m_p.NumeroDuplicataReusado) {
        TTabelaErp &dp = m_p.dm.NumeroDP;
        if (dp.FindKey({d.empresa, d.codigoDocumento}) && m_p.Edita(dp)) {
            dp.SetValue(QStringLiteral("Proximo Numero"), ValoresPostagem::inteiro(dp.Value(QStringLiteral("Proximo Numero"))) + 1);
            // Cancelling a refused save keeps the edit from staying open on NumeroDP; the counter
            // then stays unchanged.
            if (!m_p.Salva(dp))
                dp.Cancel();
        }
    }
    return true;
}

// Builds the duplicate header from the staged NotaC; the lookups run before Append so they do not
// move DUPC's cursor while the new row is open.
bool TContasReceber::GravaDupC(Duplicata &d)
{
    TTabelaErp &t = m_p.dm.DupC;
    if (!t.Active())
        t.Open();
    const TDataSet &c = *m_p.nota.NotaC;
    auto staged = [&](const char *campo) { return c.Value(QString::fromLatin1(campo)); };
    auto s = [&](const char *coluna, const QVariant &v) { t.SetValue(QString::fromLatin1(coluna), v); };
    TTabelaErp &tipos = m_p.dm.TpDoctos;
    if (!tipos.Active())
        tipos.Open();
    const bool temTipoDoc = tipos.FindKey({d.codigoDocumento});
    const QString tipoDoc = temTipoDoc ? texto(tipos.Value(QStringLiteral("Tipo do Documento"))) : QString();
    // d.serie stays empty when the document code has no TpDoctos row; DUPNF, DUPI and DUPLIC all
    // take their series from it.
    d.serie = temTipoDoc ? texto(tipos.Value(QStringLiteral("Serie do Documento"))) : QString();
    const QString descricaoConta = texto(m_p.Busca(m_p.dm.Conta, {d.conta}, QStringLiteral("Descricao da Conta")));
    t.Append();
    s("Codigo da Empresa", d.empresa);
    s("Numero do Documento", d.numero);
    s("Codigo do Documento", d.codigoDocumento);
    if (temTipoDoc) {
        s("Tipo do Documento", tipoDoc);
        s("Serie do Documento", d.serie);
    }
    for (const char *coluna : {"Nome Fantasia Empresa", "Data de Emissao", "Tipo", "Codigo", "Nome Fantasia EmitDest", "Codigo da Destinacao",
                               "Descricao da Destinacao", "Codigo do Representante", "Nome Fantasia Represent", "Comissao do Representante"})
        s(coluna, c.Value(AjustaNomeCampo(QString::fromLatin1(coluna))));
    const struct {
        const char *coluna, *campo;
    } fatura[] = {{"Razao Social Fatura", "Razao_Social"}, {"Endereco Fatura", "Endereco"}, {"Bairro Fatura", "Bairro"},
                  {"Cidade Fatura", "Cidade"},           {"UF Fatura", "UF"},             {"CEP Fatura", "CEP"},
                  {"CGC Fatura", "CGC"},                 {"IE Fatura", "IE"}};
    for (const auto &f : fatura)
        s(f.coluna, texto(staged(f.campo)));
    const QString condicao = texto(staged("Descricao_CondPagto"));
    // Only payment conditions starting with "CONTRA" are copied.
    if (condicao.left(6) == QLatin1String("CONTRA"))
        s("Condicoes Especiais", condicao);
    s("Codigo da Conta", d.conta);
    s("Descricao da Conta", descricaoConta);
    s("Pedido Cliente", texto(staged("Tipo_do_Documento")) + u'/' + texto(staged("Numero_do_Documento")));
    const Currency debitoCredito = ValoresPostagem::moeda(staged("Valor_DebitoCredito"));
    // A negative debit/credit value is stored as the invoice value with its sign flipped: -150.00
    // gives 150.00; zero or more takes Valor_Nota_Fiscal.
    s("Valor Nota Fiscal", QVariant::fromValue(debitoCredito >= Currency() ? ValoresPostagem::moeda(staged("Valor_Nota_Fiscal")) : -debitoCredito));
    const RegrasLancamento::EmissaoDuplicata emitida = RegrasLancamento::emissaoPorForma(texto(staged("Forma_de_Pagamento")));
    s("Duplicata Emitida", QString::fromLatin1(emitida.Duplicata));
    s("Promissoria Emitida", QString::fromLatin1(emitida.Promissoria));
    s("Carne Emitido", QString::fromLatin1(emitida.Carne));
    s("Boleta Emitida", QString::fromLatin1(emitida.Boleta));
    s("Cta Receber Atualizado", QStringLiteral("S"));
    s("Sistema Gerador", QStringLiteral("IX"));
    s("Tipo Docto Gerador", texto(staged("Tipo_do_Documento")));
    s("Numero Docto Gerador", texto(staged("Numero_do_Documento")));
    m_p.ControleDia(t);
    // Read before saving so that later rows get the header values even when the save is refused.
    d.dupC = TRegistro::Le(t);
    if (m_p.Salva(t))
        return true;
    t.Cancel();
    return false;
}

// Links the duplicate key to the invoice's own number and series; this is the row that
// ExcluiFaturaDuplicata locates to reuse the duplicate number.
bool TContasReceber::GravaDupNF(const Duplicata &d)
{
    TTabelaErp &t = m_p.dm.DupNF;
    if (!t.Active())
        t.Open();
    t.Append();
    t.SetValue(QStringLiteral("Codigo da Empresa"), d.empresa);
    t.SetValue(QStringLiteral("Numero do Documento"), d.numero);
    t.SetValue(QStringLiteral("Serie do Documento"), d.serie);
    t.SetValue(QStringLiteral("Sequencia"), QStringLiteral("01"));
    t.SetValue(QStringLiteral("Codigo do Documento"), m_p.C(QStringLiteral("Codigo_do_Documento")));
    t.SetValue(QStringLiteral("Tipo do Documento"), m_p.C(QStringLiteral("Tipo_do_Documento")));
    t.SetValue(QStringLiteral("Numero da Nota"), m_p.C(QStringLiteral("Numero_do_Documento")));
    t.SetValue(QStringLiteral("Serie da Nota"), m_p.C(QStringLiteral("Serie_do_Documento")));
    t.SetValue(QStringLiteral("Valor da Nota Fiscal"), d.dupC.valor(QStringLiteral("Valor Nota Fiscal")));
    if (m_p.Salva(t))
        return true;
    t.Cancel();
    return false;
}

// A card installment with a P_CARTAO row is charged to the administrator's destinatary and
// account, net of its discount: 200.00 at a rate of 3.5 gives 200.00 - 7.00 = 193.00.
bool TContasReceber::GravaDupI(Duplicata &d, const TRegistro &parcela, const QString &ordem)
{
    TTabelaErp &t = m_p.dm.DupI;
    if (!t.Active())
        t.Open();
    const TRegistro fatura = m_p.LeP_Fatura();
    const QString formaJuros = fatura.vazio() ? QString() : fatura.texto(QStringLiteral("Duplicata_Forma_TxJuros"));
    const Currency valor = parcela.moeda(QStringLiteral("Valor"));
    const QString forma = parcela.texto(QStringLiteral("Forma de Pagamento"));
    const QString cartao = parcela.texto(QStringLiteral("Nome do Cartao"));
    QDate vencimento = parcela.data(QStringLiteral("Data"));
    QString sacado = d.dupC.texto(QStringLiteral("Codigo"));
    QString conta = d.dupC.texto(QStringLiteral("Codigo da Conta"));
    Currency valorDuplicata = valor;
    if (RegrasLancamento::ehParcelaCartao(forma, cartao)) {
        TTabelaErp &pc = m_p.dm.P_Cartao;
        m_p.Abre(pc);
        if (pc.FindKey({d.empresa, cartao})) {
            sacado = texto(pc.Value(QStringLiteral("Codigo Destinat")));
            conta = texto(pc.Value(QStringLiteral("Codigo da Conta")));
            const double taxa = ValoresPostagem::numero(pc.Value(QStringLiteral("Tx_Descto_Administradora")));
            valorDuplicata = valor - Currency::fromDouble(valor.toDouble() * taxa / 100.0);
            // A card due date equal to the emission date is moved by the administrator's number of
            // days.
            if (vencimento.isValid() && vencimento == d.dupC.data(QStringLiteral("Data de Emissao")))
                vencimento = vencimento.addDays(ValoresPostagem::inteiro(pc.Value(QStringLiteral("Numero Dias Vencimento"))));
        } else {
            // Without administrator parameters the installment keeps the customer's data and full
            // value.
            TMensagens::MSG_Atencao(QStringLiteral("Cartão: ") + cartao + QStringLiteral(" parametros não cadastrado !"));
        }
    }
    t.Append();
    auto s = [&](const char *coluna, const QVariant &v) { t.SetValue(QString::fromLatin1(coluna), v); };
    s("Codigo da Empresa", d.empresa);
    s("Numero do Documento", d.numero);
    s("Serie do Documento", d.serie);
    s("Ordem do Documento", ordem);
    s("Data Vencimento", ValoresPostagem::colunaData(vencimento));
    if (!fatura.vazio()) {
        s("Taxa de Juros", fatura.valor(QStringLiteral("Duplicata_TxJuros")));
        s("Tipo Taxa de Juros", formaJuros);
    }
    // Written only when RegrasLancamento gives a non-zero number of days for the interest form.
    if (const int dias = RegrasLancamento::diasTaxaJuros(formaJuros))
        s("NDias Taxa de Juros", dias);
    s("Valor da Comissao", parcela.valor(QStringLiteral("Valor da Comissao")));
    s("Forma de Pagamento", forma);
    s("Sequencia Gerador Nota", parcela.texto(QStringLiteral("Sequencia")));
    s("Codigo_Sacado", sacado);
    s("Codigo da Conta", conta);
    s("Valor Duplicata", QVariant::fromValue(valorDuplicata));
    // A positive original value replaces the computed value, card discount included, and brings
    // its discount and discount deadline with it.
    if (parcela.moeda(QStringLiteral("Duplicata_VrOriginal")) > Currency()) {
        s("Valor Duplicata", parcela.valor(QStringLiteral("Duplicata_VrOriginal")));
        s("Valor do Desconto", parcela.valor(QStringLiteral("Duplicata_VrDesconto")));
        s("Data Limite Desconto", parcela.valor(QStringLiteral("Duplicata_DtLimDesconto")));
    }
    // Kept in d so that the DUPLIC row of this installment copies the values just set.
    d.dupI = TRegistro::Le(t);
    if (m_p.Salva(t))
        return true;
    t.Cancel();
    return false;
}

// Builds one receivable from the DUPC and DUPI rows; a card installment becomes a receivable of
// the administrator.
bool TContasReceber::GravaDuplic(const Duplicata &d, const TRegistro &parcela)
{
    const TRegistro &dupI = d.dupI;
    const TRegistro &dupC = d.dupC;
    const TDataSet &c = *m_p.nota.NotaC;
    auto staged = [&](const char *campo) { return texto(c.Value(QString::fromLatin1(campo))); };
    const QString forma = parcela.texto(QStringLiteral("Forma de Pagamento"));
    const QString cartao = parcela.texto(QStringLiteral("Nome do Cartao"));
    TRegistro administradora; // the P_CARTAO row of a card installment
    m_p.Abre(m_p.dm.P_Cartao);
    if (RegrasLancamento::ehParcelaCartao(forma, cartao) && m_p.dm.P_Cartao.FindKey({d.empresa, cartao}))
        administradora = TRegistro::Le(m_p.dm.P_Cartao);
    // Read before the new row is opened: the lookups move other cursors only.
    const QString descricaoTipo = texto(m_p.Busca(m_p.dm.cadTpPagto, {forma}, QStringLiteral("Descricao Tipo Pagamento")));
    const QString planoTipo = texto(m_p.Busca(m_p.dm.cadTpPagto, {forma}, QStringLiteral("Plano de Conta")));
    const QString representante = dupC.texto(QStringLiteral("Codigo do Representante"));
    const QString cobrador = texto(m_p.Busca(m_p.dm.Represen, {representante}, QStringLiteral("Codigo_Cobrador")));
    const QString descricaoCobrador = texto(m_p.Busca(m_p.dm.Represen, {representante}, QStringLiteral("Descricao_Cobrador")));

    TTabelaErp &t = m_p.dm.Duplic;
    // A returned value ends the method with that result; an empty optional means the new DUPLIC
    // row is open and gets filled below.
    if (const std::optional<bool> fim = m_p.AbreLancamento(t, QStringLiteral("Duplic"), TPostagem::NumeroEmUso::TestaTrava,
                                                           [&] { t.SetValue(QStringLiteral("Codigo da Conta"), d.conta); }))
        return *fim;
    auto s = [&](const char *coluna, const QVariant &v) { t.SetValue(QString::fromLatin1(coluna), v); };
    for (const char *coluna : {"Codigo da Empresa", "Nome Fantasia Empresa", "Codigo do Documento", "Tipo do Documento", "Serie do Documento", "Tipo",
                               "Nome Fantasia EmitDest", "Data de Emissao", "Codigo do Representante", "Nome Fantasia Represent",
                               "Descricao da Conta"})
        s(coluna, dupC.valor(QString::fromLatin1(coluna)));
    // The installment order goes after a slash: number 123 with order "A" gives "123/A"; an empty
    // order leaves the plain number.
    const QString ordem = dupI.texto(QStringLiteral("Ordem do Documento")).left(1);
    s("Numero do Documento", ordem.isEmpty() ? dupI.texto(QStringLiteral("Numero do Documento"))
                                             : dupI.texto(QStringLiteral("Numero do Documento")) + u'/' + ordem);
    s("Codigo do Destinatario", dupI.texto(QStringLiteral("Codigo_Sacado")));
    s("Razao Social", dupC.texto(QStringLiteral("Razao Social Fatura")));
    QDate vencimento = dupI.data(QStringLiteral("Data Vencimento"));
    const QDate emissao = dupC.data(QStringLiteral("Data de Emissao"));
    s("Data de Vencimento", ValoresPostagem::colunaData(vencimento));
    // The collection date is the next business day after the due date, moved again by FERIADOS'
    // "Dias a Receber".
    QDate receber = DatasPagamento::comAcrescimo(m_p.dm.Feriados, ProximoDiaUtil(vencimento), QStringLiteral("Dias a Receber"));
    s("Valor do Documento", dupI.valor(QStringLiteral("Valor Duplicata")));
    // Value and balance start equal; ExcluiDuplicatas reads any later difference as a settlement.
    s("Saldo do Documento", dupI.valor(QStringLiteral("Valor Duplicata")));
    for (const char *coluna : {"Valor do Desconto", "Data Limite Desconto", "Taxa de Juros", "Tipo Taxa de Juros", "NDias Taxa de Juros",
                               "Codigo da Conta", "Valor da Comissao"})
        s(coluna, dupI.valor(QString::fromLatin1(coluna)));
    s("Saldo da Comissao", dupI.valor(QStringLiteral("Valor da Comissao")));
    s("Tipo do Pagamento", forma);
    s("Descricao Tipo Pagamento", descricaoTipo);
    const bool formaCartao = RegrasLancamento::ehFormaCartao(forma);
    // "G" for card forms and "E" otherwise, the only two types that ExcluiDuplicatas accepts for a
    // reversal.
    s("Tipo do Lancamento", formaCartao ? QStringLiteral("G") : QStringLiteral("E"));
    s("Descricao do Lancamento", formaCartao ? QStringLiteral("CARTAO CRED/DEB") : QStringLiteral("CARTEIRA"));
    s("Observacoes", staged("Tipo_do_Documento") + u'/' + staged("Numero_do_Documento") + QStringLiteral(" * ") + staged("Descricao_da_Destinacao"));
    s("Data de Entrada", QDateTime::currentDateTime());
    s("Numero_Carregamento_Orig", staged("Numero_Carregamento"));
    s("Sistema Gerador", QStringLiteral("DI"));
    const QString sequencia = parcela.texto(QStringLiteral("Sequencia"));
    s("Tipo Docto Gerador", staged("Codigo_do_Documento"));
    s("Numero Docto Gerador", staged("Numero_do_Documento"));
    s("Sequencia Gerador", sequencia);
    s("Documento Referente", staged("Codigo_do_Documento") + u'/' + staged("Numero_do_Documento") + u'-' + sequencia);
    s("Codigo do Cobrador", cobrador);
    s("Descricao do Cobrador", descricaoCobrador);
    if (RegrasLancamento::comissaoNaDuplicata(m_p.Instalacao()))
        s("TaxaComissao", dupC.valor(QStringLiteral("Comissao do Representante")));

    // Replaces the customer data with the administrator's and recomputes the net value from the
    // installment value, as GravaDupI does, instead of keeping DUPI's value.
    if (!administradora.vazio()) {
        const Currency valor = parcela.moeda(QStringLiteral("Valor"));
        const double taxa = administradora.numero(QStringLiteral("Tx_Descto_Administradora"));
        const QString codigoAdm = administradora.texto(QStringLiteral("Codigo Destinat"));
        const QString contaAdm = administradora.texto(QStringLiteral("Codigo da Conta"));
        s("Observacoes", staged("Razao_Social") + QStringLiteral(" * ") + staged("Tipo_do_Documento") + u'/' + staged("Numero_do_Documento")
                             + QStringLiteral(", Vr: ") + valor.toString(2));
        s("Codigo do Destinatario", codigoAdm);
        if (!m_p.Busca(m_p.dm.Destinat, {codigoAdm}, QStringLiteral("Codigo")).isNull()) {
            s("Nome Fantasia EmitDest", m_p.dm.Destinat.Value(QStringLiteral("Nome Fantasia EmitDest")));
            s("Razao Social", m_p.dm.Destinat.Value(QStringLiteral("Razao Social")));
        }
        s("Codigo da Conta", contaAdm);
        s("Descricao da Conta", texto(m_p.Busca(m_p.dm.Conta, {contaAdm}, QStringLiteral("Descricao da Conta"))));
        s("Codigo da Empresa", dupC.valor(QStringLiteral("Codigo da Empresa")));
        s("Codigo do Representante", dupC.valor(QStringLiteral("Codigo do Representante")));
        const Currency liquido = valor - Currency::fromDouble(valor.toDouble() * taxa / 100.0);
        s("Valor do Documento", QVariant::fromValue(liquido));
        s("Saldo do Documento", QVariant::fromValue(liquido));
        // GravaDupI has already moved a due date equal to the emission date when it found this
        // card with a non-zero number of days; where the date is still equal, the collection date
        // becomes the due date, with no business-day shift.
        if (emissao.isValid() && emissao == vencimento) {
            vencimento = emissao.addDays(administradora.numero(QStringLiteral("Numero Dias Vencimento")));
            s("Data de Vencimento", vencimento);
            receber = vencimento;
        }
    }
    s("Data a Receber", ValoresPostagem::colunaData(receber));
    // True when the due date is on the emission day or the day after: emission on the 10th with a
    // due date on the 11th gives true, on the 12th false.
    const bool ateDiaSeguinte = vencimento.isValid() && emissao.isValid() && (vencimento == emissao || vencimento == emissao.addDays(1));
    // A copy, so the payment type's plan does not change the plans shared through d.
    RegrasLancamento::PlanosConta planos = d.planos;
    planos.TipoPagamento = planoTipo;
    const QString plano = RegrasLancamento::planoDuplicata(planos, dupI.texto(QStringLiteral("Forma de Pagamento")), ateDiaSeguinte);
    s("Codigo Plano_Conta", plano);
    s("Descricao Plano_Conta", texto(m_p.Busca(m_p.dm.PlContas, {plano}, QStringLiteral("Descricao Plano_Conta"))));
    m_p.ControleDia(t);
    if (m_p.Salva(t))
        return true;
    t.Cancel();
    return false;
}
