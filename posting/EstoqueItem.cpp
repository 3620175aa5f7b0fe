/*
 * Keeps monthly stock balances (SdEstq rows keyed by company, item, year and month) in step with
 * invoices. Atualiza_Estoque_Item moves one staged item, creating its parameter and balance rows
 * through Cria_Ficha_Estoque when they are missing. EstornaEstoqueNota puts back every stored item
 * of an invoice by moving it in the opposite direction. Both position and edit the SdEstq row
 * before calling movimenta, which rewrites quantity, total cost and last unit cost on that current
 * row at the average cost.
 */
#include "posting/EstoqueItem.h"

#include "core/Log.h"
#include "erpdb/VarreduraErp.h"
#include "posting/RegrasLancamento.h"

using ValoresPostagem::texto;

namespace {
// Refused saves of a stock record before the item is given up.
constexpr int kTentativas = 5;

void abre(TTabelaErp &t)
{
    if (!t.Active())
        t.Open();
}
}

void TEstoqueItem::avisaNaoMovido(const QString &item)
{
    Log().Texto().Atencao(QStringLiteral("Estoque do Item ") + item
                          + QStringLiteral(" não foi atualizado. Liberar conflitos com outros usuários ! "));
}

// Items with no code, of a type without stock, or on an invoice that does not update stock are
// skipped. When the exit date is invalid, month and year are empty, so the search fails and the
// row comes from Cria_Ficha_Estoque.
void TEstoqueItem::Atualiza_Estoque_Item()
{
    const TDataSet &item = *m_p.nota.NotaI;
    const QString codigo = texto(item.Value(QStringLiteral("Codigo_do_Item")));
    if (m_p.C(QStringLiteral("Atualiza_Estoque")) != QLatin1String("S") || codigo.isEmpty()
        || RegrasLancamento::tipoItemSemEstoque(texto(item.Value(QStringLiteral("Tipo_do_Item")))))
        return;
    const QString empresa = m_p.C(QStringLiteral("Codigo_da_Empresa"));
    const QDate saida = m_p.CData(QStringLiteral("Data_de_Saida"));
    const QString mes = saida.isValid() ? saida.toString(QStringLiteral("MM")) : QString();
    const QString ano = saida.isValid() ? saida.toString(QStringLiteral("yyyy")) : QString();

    TTabelaErp &s = m_p.dm.SdEstq;
    abre(s);
    if (!s.FindKey({empresa, codigo, ano, mes}) && !Cria_Ficha_Estoque(empresa, codigo)) {
        avisaNaoMovido(codigo);
        return;
    }
    // Edita then works on the current SdEstq row, the one found above or the one left there by
    // Cria_Ficha_Estoque.
    if (!m_p.Edita(s)) {
        avisaNaoMovido(codigo);
        return;
    }
    movimenta(ValoresPostagem::numero(item.Value(QStringLiteral("Quantidade"))), m_p.C(QStringLiteral("Tipo_Movimento_Estoque")) == QLatin1String("E"));
    if (!m_p.Salva(s)) {
        s.Cancel();
        avisaNaoMovido(codigo);
    }
}

// Runs on the SdEstq row the caller is editing and moves the quantity at the average cost, on
// entries as well as exits. Example: a balance of 10 with a cost of 50.00 gives an average of
// 5.00, and an exit of 4 leaves 6 units costing 30.00.
void TEstoqueItem::movimenta(double quantidade, bool entrada)
{
    TTabelaErp &s = m_p.dm.SdEstq;
    const double saldo = ValoresPostagem::numero(s.Value(QStringLiteral("Saldo Atual")));
    const Currency custo = ValoresPostagem::moeda(s.Value(QStringLiteral("Custo Total Atual")));
    // A zero quantity on hand has no average cost: the last unit cost stands in for it.
    Currency medio = saldo != 0.0 ? Currency::fromDouble(custo.toDouble() / saldo) : Currency();
    if (medio.isZero())
        medio = ValoresPostagem::moeda(s.Value(QStringLiteral("Ultimo Custo Atual")));
    const Currency movido = Currency::fromDouble(quantidade * medio.toDouble());
    const double novoSaldo = entrada ? saldo + quantidade : saldo - quantidade;
    const Currency novoCusto = entrada ? custo + movido : custo - movido;
    s.SetValue(QStringLiteral("Saldo Atual"), novoSaldo);
    s.SetValue(QStringLiteral("Custo Total Atual"), QVariant::fromValue(novoCusto));
    // The last cost is rewritten only when the new average is positive, so a zero or negative
    // balance keeps the previous one.
    if (novoSaldo != 0.0 && novoCusto.toDouble() / novoSaldo > 0.0)
        s.SetValue(QStringLiteral("Ultimo Custo Atual"), QVariant::fromValue(Currency::fromDouble(novoCusto.toDouble() / novoSaldo)));
}

// Returns the code of the item whose balance could not be edited or saved, else nullopt; balances
// moved before that item stay moved.
std::optional<QString> TEstoqueItem::EstornaEstoqueNota(const QString &Empresa, const QString &Numero, const QString &Serie,
                                                       const TRegistro &notaC)
{
    // The header comes from notaC when given, else from the staged invoice fields.
    const bool daNota = !notaC.vazio();
    auto cabecalho = [&](const char *coluna, const char *campo) {
        return daNota ? notaC.texto(QString::fromLatin1(coluna)) : m_p.C(QString::fromLatin1(campo));
    };
    auto dataCabecalho = [&](const char *coluna, const char *campo) {
        return daNota ? notaC.data(QString::fromLatin1(coluna)) : m_p.CData(QString::fromLatin1(campo));
    };
    if (cabecalho("Atualiza Estoque", "Atualiza_Estoque") != QLatin1String("S"))
        return std::nullopt;
    const bool entrada = cabecalho("Tipo Movimento Estoque", "Tipo_Movimento_Estoque") == QLatin1String("E");
    // The month the posting moved: the exit date's, else the emission's (a new balance row's).
    QDate data = dataCabecalho("Data de Saida", "Data_de_Saida");
    if (!data.isValid())
        data = dataCabecalho("Data de Emissao", "Data_de_Emissao");
    const QString mes = data.isValid() ? data.toString(QStringLiteral("MM")) : QString();
    const QString ano = data.isValid() ? data.toString(QStringLiteral("yyyy")) : QString();

    struct Movido {
        QString codigo;
        double quantidade;
    };
    QList<Movido> movidos;
    TTabelaErp &i = m_p.dm.NotaI;
    abre(i);
    TVarreduraErp itens(i, QStringLiteral("Codigo da Empresa;Numero do Documento;Serie do Documento"), {Empresa, Numero, Serie});
    while (itens.Proxima()) {
        const QString codigo = texto(i.Value(QStringLiteral("Codigo do Item")));
        if (!codigo.isEmpty() && !RegrasLancamento::tipoItemSemEstoque(texto(i.Value(QStringLiteral("Tipo do Item")))))
            movidos.append({codigo, ValoresPostagem::numero(i.Value(QStringLiteral("Quantidade")))});
    }
    TTabelaErp &s = m_p.dm.SdEstq;
    abre(s);
    for (const Movido &m : movidos) {
        // A balance row that is gone holds nothing of this invoice to put back.
        if (!s.FindKey({Empresa, m.codigo, ano, mes}))
            continue;
        if (!m_p.Edita(s))
            return m.codigo;
        // The reversal moves in the direction opposite to the original movement.
        movimenta(m.quantidade, !entrada);
        if (!m_p.Salva(s)) {
            s.Cancel();
            return m.codigo;
        }
    }
    return std::nullopt;
}

// Makes sure the parameter row and the balance row exist, with up to kTentativas refused saves
// each; each attempt searches first, so a row another user inserted in the meantime also counts as
// success.
bool TEstoqueItem::Cria_Ficha_Estoque(const QString &Empresa, const QString &Item)
{
    QDate data = m_p.CData(QStringLiteral("Data_de_Saida"));
    if (!data.isValid())
        data = m_p.CData(QStringLiteral("Data_de_Emissao"));
    const QString mes = data.isValid() ? data.toString(QStringLiteral("MM")) : QString();
    const QString ano = data.isValid() ? data.toString(QStringLiteral("yyyy")) : QString();

    TTabelaErp &prm = m_p.dm.EstqPrm;
    abre(prm);
    bool temParametro = false;
    for (int tentativa = 0; tentativa < kTentativas && !temParametro; ++tentativa) {
        if (prm.FindKey({Empresa, Item})) {
            temParametro = true;
            break;
        }
        prm.Append();
        prm.SetValue(QStringLiteral("Codigo da Empresa"), Empresa);
        prm.SetValue(QStringLiteral("Codigo do Item"), Item);
        temParametro = m_p.Salva(prm);
        if (!temParametro)
            prm.Cancel();
    }
    if (!temParametro)
        return false;

    TTabelaErp &s = m_p.dm.SdEstq;
    abre(s);
    for (int tentativa = 0; tentativa < kTentativas; ++tentativa) {
        if (s.FindKey({Empresa, Item, ano, mes}))
            return true;
        s.Append();
        s.SetValue(QStringLiteral("Codigo da Empresa"), Empresa);
        s.SetValue(QStringLiteral("Codigo do Item"), Item);
        s.SetValue(QStringLiteral("Ano Referencia"), ano);
        s.SetValue(QStringLiteral("Mes Referencia"), mes);
        if (m_p.Salva(s))
            return true;
        s.Cancel();
    }
    return false;
}
