/*
 * Deletes a posted invoice from the ERP, found by its access key or by company, number and series,
 * inside one ERP transaction. Both entry points reset the result, open the transaction and place
 * the NOTAC cursor on the invoice before calling exclui. exclui copies that header into an
 * in-memory staged header with empty detail sets and runs a TPostagem in "ESTORNAR" mode through
 * cash, receivables, payables and stock. It then deletes the invoice's own rows. commit is called
 * only when the result is Excluida, so a refusal or a dry run (seco) returns without committing.
 */
#include "posting/ExclusaoNota.h"

#include "core/Bibliot.h"
#include "core/Erro.h"
#include "data/DataSetMemoria.h"
#include "erpdb/TransacaoErp.h"
#include "erpdb/VarreduraErp.h"
#include "posting/ContasPagar.h"
#include "posting/ContasReceber.h"
#include "posting/EstoqueItem.h"
#include "posting/MovimentoCaixa.h"
#include "posting/Postagem.h"

using ValoresPostagem::texto;

namespace {

// The NOTAC key columns, in the order TVarreduraErp matches them against {empresa, numero, serie}.
const QString kChaveNota = QStringLiteral("Codigo da Empresa;Numero do Documento;Serie do Documento");

// True only for a non-empty string of digits: "0012" is padded, while "A1" and "" are used as
// typed.
bool soDigitos(const QString &s)
{
    for (const QChar c : s)
        if (!c.isDigit())
            return false;
    return !s.isEmpty();
}

// A staged header as the posting steps read it: every NOTAC column under its field name.
void preencheCabecalho(TDataSetMemoria &c, TTabelaErp &notaC)
{
    // Every column definition is added before CreateDataSet, and the single row is appended and
    // posted afterwards; the steps read this one staged header row.
    const QList<TFieldDef> defs = notaC.FieldDefs();
    for (const TFieldDef &d : defs)
        c.AddFieldDef(AjustaNomeCampo(d.Name), d.DataType);
    c.CreateDataSet();
    c.Append();
    for (const TFieldDef &d : defs)
        c.SetValue(AjustaNomeCampo(d.Name), notaC.Value(d.Name));
    c.Post();
}

} // namespace

TResultadoExclusao TExclusaoNota::PorChave(const QString &chave, bool seco)
{
    m_r = {};
    // The key is trimmed and upper-cased before the search and reported in that form; an empty key
    // is refused without touching the cursor.
    m_r.chave = chave.trimmed().toUpper();
    TTransacaoErp transacao(m_dm.Sessao());
    TPostagem::Abre(m_dm.NotaC);
    // A successful Locate leaves NotaC on the match, and exclui reads that row.
    if (m_r.chave.isEmpty() || !m_dm.NotaC.Locate(QStringLiteral("Chave_Acesso_NFe"), {m_r.chave})) {
        m_r.motivo = QStringLiteral("Nenhuma nota com a chave de acesso %1 no ERP.").arg(m_r.chave);
        return m_r;
    }
    TResultadoExclusao r = exclui(seco);
    // Only a real deletion commits; Recusada and Simulada results leave the transaction
    // uncommitted.
    if (r.situacao == TResultadoExclusao::Situacao::Excluida)
        transacao.commit();
    return r;
}

TResultadoExclusao TExclusaoNota::PorNumero(const QString &empresa, const QString &numero, const QString &serie, bool seco)
{
    m_r = {};
    // Digits-only values are padded to the column widths of 4 and 6 before FindKey, so "12" finds
    // the stored company; any other text is kept as typed.
    m_r.empresa = soDigitos(empresa.trimmed()) ? AlinhaTexto(empresa.trimmed(), 4, QStringLiteral("N")) : empresa.trimmed();
    m_r.numero = soDigitos(numero.trimmed()) ? AlinhaTexto(numero.trimmed(), 6, QStringLiteral("N")) : numero.trimmed();
    m_r.serie = serie.trimmed();
    TTransacaoErp transacao(m_dm.Sessao());
    TPostagem::Abre(m_dm.NotaC);
    // A key longer than its column matches no row (the cursor refuses it rather than cut it).
    if (m_r.empresa.size() > 4 || m_r.numero.size() > 6 || m_r.serie.size() > 4 || !m_dm.NotaC.FindKey({m_r.empresa, m_r.numero, m_r.serie})) {
        m_r.motivo = QStringLiteral("Nenhuma nota da empresa %1, número %2, série %3 no ERP.").arg(m_r.empresa, m_r.numero, m_r.serie);
        return m_r;
    }
    TResultadoExclusao r = exclui(seco);
    if (r.situacao == TResultadoExclusao::Situacao::Excluida)
        transacao.commit();
    return r;
}

TResultadoExclusao TExclusaoNota::exclui(bool seco)
{
    TTabelaErp &n = m_dm.NotaC;
    // The key is read back from the row, so a search by access key also reports company, number
    // and series, and the other way round.
    m_r.empresa = texto(n.Value(QStringLiteral("Codigo da Empresa")));
    m_r.numero = texto(n.Value(QStringLiteral("Numero do Documento")));
    m_r.serie = texto(n.Value(QStringLiteral("Serie do Documento")));
    m_r.chave = texto(n.Value(QStringLiteral("Chave_Acesso_NFe")));
    // The ERP header is captured before any step runs and is passed to the stock reversal as the
    // movement's source.
    const TRegistro notaC = TRegistro::Le(n);
    TDataSetMemoria cabecalho(QStringLiteral("NotaC")), vazio(QStringLiteral("NotaI"));
    preencheCabecalho(cabecalho, n);
    vazio.CreateDataSet();
    TNotaPreparada nota;
    nota.NotaC = &cabecalho;
    // All three detail sets point at one empty dataset: the reversal steps find no staged items,
    // references or installments to write.
    nota.NotaI = nota.NotaR = nota.NotaV = &vazio;
    TPostagem p(m_dm, nota);
    p.ModoLancamento = QStringLiteral("ESTORNAR");
    auto recusa = [&](const QString &motivo) {
        m_r.situacao = TResultadoExclusao::Situacao::Recusada;
        m_r.motivo = motivo;
        return m_r;
    };

    // The reversal pass of a re-import, every step whatever the billing parameters say now: a
    // deletion removes all the invoice left. Each step refuses on its own texts.
    TMovimentoCaixa caixa(p);
    // Each step runs in its own savepoint. A false result returns Recusada at once, and the later
    // steps never run.
    if (!p.EmPontoDeSalvamento([&] { return caixa.EstornaMovimentoVenda(); })
        || !p.EmPontoDeSalvamento([&] { return caixa.EstornaMovimentoCompra(); }))
        return recusa(QStringLiteral("O movimento de caixa da nota não pôde ser estornado. Liberar conflitos com outros usuários !"));
    TContasReceber receber(p);
    if (!p.EmPontoDeSalvamento([&] { return receber.ExcluiDuplicatas(); }))
        return recusa(QStringLiteral("A nota não foi excluída: o estorno do Contas a Receber não foi efetuado (veja a mensagem acima)."));
    if (!p.EmPontoDeSalvamento([&] { return receber.ExcluiFaturaDuplicata(); }))
        return recusa(QStringLiteral("A duplicata da nota não pôde ser excluída. Liberar conflitos com outros usuários !"));
    if (!p.EmPontoDeSalvamento([&] { return TContasPagar(p).ExcluiTitulos(); }))
        return recusa(QStringLiteral("A nota não foi excluída: o estorno do Contas a Pagar não foi efetuado (veja a mensagem acima)."));
    // The stock reversal returns the item whose balance it could not save, and nothing when every
    // item was restored.
    if (const std::optional<QString> item = TEstoqueItem(p).EstornaEstoqueNota(m_r.empresa, m_r.numero, m_r.serie, notaC))
        return recusa(QStringLiteral("Estoque do Item ") + *item + QStringLiteral(" não foi estornado. Liberar conflitos com outros usuários ! "));

    // Then the invoice's own rows, details first.
    for (TTabelaErp *t : {&m_dm.NotaI, &m_dm.NotaR, &m_dm.NotaV, &m_dm.NotaC}) {
        TPostagem::Abre(*t);
        TVarreduraErp linhas(*t, kChaveNota, {m_r.empresa, m_r.numero, m_r.serie});
        while (linhas.Proxima())
            if (!p.Exclui(*t))
                return recusa(QStringLiteral("Não foi possível excluir a nota da tabela ") + t->TableName()
                              + QStringLiteral(". Liberar conflitos com outros usuários ! "));
    }
    // The hook runs only after every step has succeeded, while the changes are still uncommitted.
    if (AntesDeConfirmar)
        AntesDeConfirmar();
    m_r.situacao = seco ? TResultadoExclusao::Situacao::Simulada : TResultadoExclusao::Situacao::Excluida;
    return m_r;
}
