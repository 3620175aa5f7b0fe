/*
 * At construction, collects the primary keys of every row of a table whose listed fields equal the
 * given values; Proxima then positions the table on each key in turn. The constructor builds one
 * select of the key columns with one condition per field, ordered by those fields and then by the
 * key. All keys are read before any row is visited, so the list stays fixed while the caller works
 * on the rows.
 */
#include "posting/VarreduraPostagem.h"

#include "erpdb/QueryErp.h"
#include "erpdb/TabelaErp.h"

TVarreduraPostagem::TVarreduraPostagem(TTabelaErp &tabela, const QString &campos, const QVariantList &valores) : m_tabela(tabela)
{
    const TabelaEsquema &e = tabela.Esquema();
    const QString nome = e.tabela;
    auto coluna = [&](const QString &c) { return nome + QStringLiteral(".\"") + c + QLatin1Char('"'); };
    QStringList chave;
    for (const QString &c : e.chave)
        chave << coluna(c);
    // campos is a semicolon list matched by position to valores; a missing value reads as empty.
    const QStringList nomes = campos.split(QLatin1Char(';'));
    QStringList condicoes;
    TQueryErp q(tabela.Sessao(), e.alias);
    QString sql = QStringLiteral("select %1 from \":%2:%3\" where ").arg(chave.join(QStringLiteral(", ")), e.alias, nome);
    for (int i = 0; i < nomes.size(); ++i) {
        const QString v = valores.value(i).toString();
        // An empty value matches both NULL and the empty string and is bound as no parameter. For
        // example, fields "A;B" with values ("1", "") give (T."A" = :v0) and (T."B" IS NULL OR
        // T."B" = '').
        if (v.isEmpty())
            condicoes << QStringLiteral("(%1 IS NULL OR %1 = '')").arg(coluna(nomes[i]));
        else
            condicoes << QStringLiteral("(%1 = :v%2)").arg(coluna(nomes[i])).arg(i);
    }
    QStringList ordem = QStringList();
    for (const QString &n : nomes)
        ordem << coluna(n);
    // Ordering by the filter fields and then the key gives a repeatable visiting order.
    q.SetSQL(sql + condicoes.join(QStringLiteral(" and ")) + QStringLiteral(" order by ") + (ordem + chave).join(QStringLiteral(", ")));
    for (int i = 0; i < nomes.size(); ++i)
        if (!valores.value(i).toString().isEmpty())
            q.SetParam(QStringLiteral("v%1").arg(i), valores.value(i));
    q.Open();
    for (q.First(); !q.Eof(); q.Next()) {
        QVariantList k;
        for (int i = 0; i < chave.size(); ++i)
            k << q.ValueAt(i);
        m_chaves << k;
    }
}

bool TVarreduraPostagem::Proxima()
{
    // A key whose row FindKey no longer finds is skipped. m_proxima advances either way, so each
    // key is tried only once.
    while (m_proxima < m_chaves.size())
        if (m_tabela.FindKey(m_chaves.at(m_proxima++)))
            return true;
    return false;
}
