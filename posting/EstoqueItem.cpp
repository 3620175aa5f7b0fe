#include "posting/EstoqueItem.h"

#include "core/Log.h"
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
    const double saldo = ValoresPostagem::numero(s.Value(QStringLiteral("Saldo Atual")));
    const Currency custo = ValoresPostagem::moeda(s.Value(QStringLiteral("Custo Total Atual")));
    // A zero quantity on hand has no average cost: the last unit cost stands in for it.
    Currency medio = saldo != 0.0 ? Currency::fromDouble(custo.toDouble() / saldo) : Currency();
    if (medio.isZero())
        medio = ValoresPostagem::moeda(s.Value(QStringLiteral("Ultimo Custo Atual")));

    if (!m_p.Edita(s)) {
        avisaNaoMovido(codigo);
        return;
    }
    const double quantidade = ValoresPostagem::numero(item.Value(QStringLiteral("Quantidade")));
    const Currency movido = Currency::fromDouble(quantidade * medio.toDouble());
    const bool entrada = m_p.C(QStringLiteral("Tipo_Movimento_Estoque")) == QLatin1String("E");
    const double novoSaldo = entrada ? saldo + quantidade : saldo - quantidade;
    const Currency novoCusto = entrada ? custo + movido : custo - movido;
    s.SetValue(QStringLiteral("Saldo Atual"), novoSaldo);
    s.SetValue(QStringLiteral("Custo Total Atual"), QVariant::fromValue(novoCusto));
    if (novoSaldo != 0.0 && novoCusto.toDouble() / novoSaldo > 0.0)
        s.SetValue(QStringLiteral("Ultimo Custo Atual"), QVariant::fromValue(Currency::fromDouble(novoCusto.toDouble() / novoSaldo)));
    if (!m_p.Salva(s)) {
        s.Cancel();
        avisaNaoMovido(codigo);
    }
}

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
