/*
 * Builds SQL text lines of the system's dialect. Tables are written as "\":alias:table\"", and
 * columns are qualified by the table and quoted through Dialeto. Values use ":a" parameters and
 * filters use ":p" parameters, each named by NomeParametro from the field name. List lines end in
 * ", ", and trocaUltimaVirgula replaces the comma of the last one with the closing text.
 */
#include "model/TextoComando.h"

#include "erpdb/Dialeto.h"

namespace {

QString tabelaNoAlias(const QString &alias, const QString &tabela)
{
    return QStringLiteral("\":%1:%2\"").arg(alias, tabela);
}

QString colunaDaTabela(const QString &tabela, const QString &coluna)
{
    // For Insercao with columns Codigo and Nome, this yields the lines "T.<quoted Codigo>, " and
    // "T.<quoted Nome>) ", then "values(", ":aCodigo, " and ":aNome) ".
    return tabela + u'.' + Dialeto::identificador(coluna); // quotes inside the name are doubled
}

// The last line of a list ends in ", ": its comma becomes `troca`.
void trocaUltimaVirgula(QStringList &linhas, qsizetype desde, const QString &troca)
{
    // When no line was added after desde, nothing is replaced.
    if (linhas.size() <= desde)
        return;
    QString &ultima = linhas.last();
    const qsizetype virgula = ultima.lastIndexOf(u',');
    ultima.replace(virgula, 1, troca);
}

} // namespace

namespace TextoComando {

QString NomeParametro(const QString &nomeCampo)
{
    QString n = nomeCampo;
    // Spaces and punctuation become underscores, so "Numero do Lancamento" gives the parameter
    // name "Numero_do_Lancamento".
    for (QChar &c : n)
        if (!c.isLetterOrNumber() && c != u'_')
            c = u'_';
    return n;
}

QString Estrutura(const QString &alias, const QString &tabela)
{
    // The where (1=2) clause matches no row, so opening this reads only the column structure.
    return QStringLiteral("select %1.* from %2 where (1=2)").arg(tabela, tabelaNoAlias(alias, tabela));
}

QStringList Insercao(const QString &alias, const QString &tabela, const QList<ColunaComando> &colunas)
{
    QStringList linhas{QStringLiteral("insert into %1 (").arg(tabelaNoAlias(alias, tabela))};
    qsizetype inicio = linhas.size();
    for (const ColunaComando &c : colunas)
        linhas.append(colunaDaTabela(tabela, c.coluna) + QStringLiteral(", "));
    trocaUltimaVirgula(linhas, inicio, QStringLiteral(")"));
    linhas.append(QStringLiteral("values("));
    inicio = linhas.size();
    for (const ColunaComando &c : colunas)
        linhas.append(QStringLiteral(":a") + NomeParametro(c.nomeCampo) + QStringLiteral(", "));
    trocaUltimaVirgula(linhas, inicio, QStringLiteral(")"));
    return linhas;
}

QStringList Atualizacao(const QString &alias, const QString &tabela, const QList<ColunaComando> &colunas)
{
    QStringList linhas{QStringLiteral("update %1 Set ").arg(tabelaNoAlias(alias, tabela))};
    const qsizetype inicio = linhas.size();
    for (const ColunaComando &c : colunas)
        linhas.append(colunaDaTabela(tabela, c.coluna) + QStringLiteral(" =:a") + NomeParametro(c.nomeCampo) + QStringLiteral(", "));
    // The last comma becomes a space, so a where part can follow on the next line.
    trocaUltimaVirgula(linhas, inicio, QStringLiteral(" "));
    return linhas;
}

QStringList Exclusao(const QString &alias, const QString &tabela)
{
    return {QStringLiteral("delete from %1 ").arg(tabelaNoAlias(alias, tabela))};
}

QStringList Selecao(const QString &alias, const QString &tabela)
{
    return {QStringLiteral("select %1.* from %2 ").arg(tabela, tabelaNoAlias(alias, tabela))};
}

QString Maximo(const QString &alias, const QString &tabela, const QString &coluna, bool brancoFinal)
{
    // brancoFinal leaves a trailing blank so that further text can be appended directly.
    return QStringLiteral("SELECT MAX(%1) FROM %2").arg(colunaDaTabela(tabela, coluna), tabelaNoAlias(alias, tabela))
           + (brancoFinal ? QStringLiteral(" ") : QString());
}

QStringList Where(const QString &tabela, const QList<ColunaComando> &colunas)
{
    // With no columns, or an empty first column, no where part is returned, and the statement
    // applies to the whole table.
    if (colunas.isEmpty() || colunas.first().coluna.isEmpty())
        return {};
    QStringList linhas{QStringLiteral("where ")};
    for (qsizetype i = 0; i < colunas.size(); ++i) {
        // Each condition reads "(T.column =:pName)"; every condition except the last ends in " and
        // ".
        QString linha = u'(' + colunaDaTabela(tabela, colunas.at(i).coluna) + QStringLiteral(" =:p") + NomeParametro(colunas.at(i).nomeCampo) + u')';
        if (i + 1 < colunas.size())
            linha += QStringLiteral(" and ");
        linhas.append(linha);
    }
    return linhas;
}

} // namespace TextoComando
