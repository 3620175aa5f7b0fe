/*
 * Rewrites the ERP's SQL text for a SQLite or PostgreSQL backend. tokeniza splits the text into
 * words, quoted names, string literals, named parameters, spaces and signs. traduz walks those
 * tokens to find table references (after FROM, JOIN, INTO, UPDATE, after commas of a FROM list, or
 * written as ":ALIAS:TABLE"), renames them through the qualifying function it is given, adds
 * correlation names, and turns each ":name" into "?" while keeping the names in order.
 * paraPostgres then tokenizes the result again and quotes bare words that name catalog columns.
 * Output is rebuilt from token texts, so spacing and literals pass through unchanged.
 */
#include "erpdb/Dialeto.h"

#include <QHash>

#include "erpdb/Catalogo.h"

namespace {

// Aspas is a double-quoted name, Literal a single-quoted string, and Parametro a ":name" whose
// text omits the colon.
enum class Tipo { Palavra, Aspas, Literal, Parametro, Espaco, Sinal };

struct Token {
    Tipo tipo;
    QString texto;
};

// Joining every token's text gives back s, except that parameters lose their colon. A quote left
// unclosed runs to the end of the text.
QList<Token> tokeniza(const QString &s)
{
    QList<Token> out;
    int i = 0;
    const int n = s.size();
    auto ehPalavra = [](QChar c) { return c.isLetterOrNumber() || c == QLatin1Char('_') || c == QLatin1Char('$'); };
    while (i < n) {
        const QChar c = s.at(i);
        int j = i + 1;
        if (c.isSpace()) {
            while (j < n && s.at(j).isSpace())
                ++j;
            out.append({Tipo::Espaco, s.mid(i, j - i)});
        } else if (c == QLatin1Char('"') || c == QLatin1Char('\'')) {
            // quoted identifier or string literal; a doubled quote stays inside
            while (j < n) {
                if (s.at(j) == c) {
                    if (j + 1 < n && s.at(j + 1) == c) {
                        j += 2;
                        continue;
                    }
                    ++j;
                    break;
                }
                ++j;
            }
            out.append({c == QLatin1Char('"') ? Tipo::Aspas : Tipo::Literal, s.mid(i, j - i)});
        } else if (c == QLatin1Char(':') && j < n && s.at(j) == QLatin1Char(':')) {
            // j was i + 1, so both colons are consumed here.
            out.append({Tipo::Sinal, QStringLiteral("::")}); // a cast ("x::text"), never a parameter
            j = i + 2;
        } else if (c == QLatin1Char(':') && j < n && (s.at(j).isLetter() || s.at(j) == QLatin1Char('_'))) {
            while (j < n && ehPalavra(s.at(j)))
                ++j;
            out.append({Tipo::Parametro, s.mid(i + 1, j - i - 1)});
        } else if (ehPalavra(c)) {
            while (j < n && ehPalavra(s.at(j)))
                ++j;
            out.append({Tipo::Palavra, s.mid(i, j - i)});
        } else {
            // Every other character is its own token, so ".", "," and "(" can be compared whole.
            out.append({Tipo::Sinal, QString(c)});
        }
        i = j;
    }
    return out;
}

// Strips the first and last character and undoes doubled double quotes. For example, "A""B" in
// quotes becomes A"B.
QString semAspas(const QString &aspas)
{
    QString t = aspas.mid(1, aspas.size() - 2);
    t.replace(QLatin1String("\"\""), QLatin1String("\""));
    return t;
}

// Returns the index of the next token that is not whitespace, or -1.
int proximoSignificativo(const QList<Token> &t, int i)
{
    for (int k = i + 1; k < t.size(); ++k)
        if (t[k].tipo != Tipo::Espaco)
            return k;
    return -1;
}

bool ehPalavraChave(const QString &p, std::initializer_list<const char *> lista)
{
    for (const char *k : lista)
        if (p.compare(QLatin1String(k), Qt::CaseInsensitive) == 0)
            return true;
    return false;
}

// True when the table named at token i is followed by a correlation name of its own.
bool temApelido(const QList<Token> &t, int i)
{
    // A following quoted name or non-keyword word counts as an alias. "FROM Itens I" gives true,
    // and "FROM Itens WHERE" gives false.
    const int prox = proximoSignificativo(t, i);
    if (prox < 0)
        return false;
    const Token &k = t[prox];
    if (k.tipo == Tipo::Aspas)
        return true;
    if (k.tipo != Tipo::Palavra)
        return false;
    return !ehPalavraChave(k.texto, {"WHERE", "ORDER", "GROUP", "HAVING", "UNION", "LIMIT", "ON", "SET", "VALUES", "JOIN",
                                     "INNER", "LEFT", "RIGHT", "FULL", "OUTER", "CROSS", "NATURAL", "USING", "EXCEPT",
                                     "INTERSECT", "WINDOW", "OFFSET", "FOR", "RETURNING", "DEFAULT", "SELECT"});
}

// The correlation name that keeps "TABLE.column" working once the table is renamed in the
// backend: the table's own word (bare when it is a plain word, so each engine folds both alike).
QString apelidoDe(const QString &tabela)
{
    // A name is simple when it starts with a letter or underscore and holds only ASCII letters,
    // digits and underscores. "Itens" stays bare, while "Itens-X" is quoted.
    bool simples = !tabela.isEmpty() && (tabela.at(0).isLetter() || tabela.at(0) == QLatin1Char('_'));
    for (QChar c : tabela)
        simples = simples && c.unicode() < 128 && (c.isLetterOrNumber() || c == QLatin1Char('_'));
    return simples ? tabela : Dialeto::identificador(tabela);
}

} // namespace

namespace Dialeto {

// Doubles any embedded double quote and wraps the result: ab"c becomes "ab""c".
QString identificador(const QString &nome)
{
    QString t = nome;
    t.replace(QLatin1String("\""), QLatin1String("\"\""));
    return QLatin1Char('"') + t + QLatin1Char('"');
}

QString tabelaQualificada(const QString &alias, const QString &tabela)
{
    // Alias and table form one quoted name, so the dot is part of the name and does not separate a
    // schema.
    return identificador(alias.toUpper() + QLatin1Char('.') + CatalogoEsquema::nomeNormalizado(tabela.trimmed()));
}

QStringList parametros(const QString &sql)
{
    // Names come in text order, and duplicates are kept.
    QStringList nomes;
    for (const Token &k : tokeniza(sql))
        if (k.tipo == Tipo::Parametro)
            nomes << k.texto;
    return nomes;
}

QString tabelaQualificadaPostgres(const QString &alias, const QString &tabela)
{
    // Here the lower-cased alias is a separate quoted schema, followed by the quoted table name.
    return identificador(alias.toLower()) + QLatin1Char('.') + identificador(CatalogoEsquema::nomeNormalizado(tabela.trimmed()));
}

SqlTraduzido paraSqlite(const QString &sql, const QString &aliasPadrao)
{
    return traduz(sql, aliasPadrao, tabelaQualificada);
}

SqlTraduzido paraPostgres(const QString &sql, const QString &aliasPadrao)
{
    SqlTraduzido t = traduz(sql, aliasPadrao, tabelaQualificadaPostgres);
    // PostgreSQL folds bare names to lower case, while the ERP's columns keep theirs ("UF",
    // "Pais"): a bare word that names a column of a table the text reads is quoted as the column.
    QList<const TabelaEsquema *> tabelas;
    // Tables the catalog does not know are skipped; when none is known, the text is returned as
    // traduz left it.
    for (const auto &tab : t.tabelas)
        if (const TabelaEsquema *e = CatalogoEsquema::padrao().tabela(tab.first, tab.second))
            tabelas << e;
    if (tabelas.isEmpty())
        return t;
    const QList<Token> tokens = tokeniza(t.sql);
    QString saida;
    for (int i = 0; i < tokens.size(); ++i) {
        const Token &k = tokens[i];
        // Words starting with a digit are numbers and are never matched against columns.
        if (k.tipo == Tipo::Palavra && !k.texto.at(0).isDigit()) {
            const int prox = proximoSignificativo(tokens, i);
            // A word followed by "." or "(" is a qualifier or a function name, so it stays as
            // written.
            const bool qualificador = prox >= 0 && (tokens[prox].texto == QLatin1String(".") || tokens[prox].texto == QLatin1String("("));
            const ColunaEsquema *c = nullptr;
            // The first read table, in text order, that has the column wins. The quoted name takes
            // the catalog's spelling.
            for (const TabelaEsquema *e : tabelas)
                if (!qualificador && (c = e->coluna(k.texto)))
                    break;
            if (c) {
                saida += identificador(c->nome);
                continue;
            }
        }
        // The colon that tokeniza dropped from a parameter is restored.
        saida += k.tipo == Tipo::Parametro ? QStringLiteral(":") + k.texto : k.texto;
    }
    t.sql = saida;
    return t;
}

SqlTraduzido traduz(const QString &sql, const QString &aliasPadrao, QString (*qualifica)(const QString &, const QString &))
{
    QList<Token> t = tokeniza(sql);
    SqlTraduzido out;
    QString comando;
    for (const Token &k : t)
        if (k.tipo == Tipo::Palavra) {
            // The statement kind is the first word, upper-cased.
            comando = k.texto.toUpper();
            break;
        }
    const bool escrita = comando == QLatin1String("INSERT") || comando == QLatin1String("UPDATE")
                         || comando == QLatin1String("DELETE");
    QString alvo; // table written by INSERT/UPDATE/DELETE, for dropping its qualifiers
    QHash<int, QString> apelidos; // token index -> correlation name to add after it
    // A table reference renamed for the backend: read tables get their own name as correlation
    // name; the written table keeps none (its qualifiers are dropped instead).
    auto referencia = [&](int i, const QString &tabela) {
        // The first table of an INSERT, UPDATE or DELETE is the target. For example, in "UPDATE
        // Itens SET ..." alvo becomes Itens, and it gets no correlation name.
        if (escrita && alvo.isEmpty()) {
            alvo = tabela;
            return;
        }
        // A correlation name is added only when the text gives none.
        if (!temApelido(t, i))
            apelidos.insert(i, apelidoDe(tabela));
    };

    // esperaTabela means the next word or quoted name is a table. listaFrom stays true inside a
    // FROM list, where commas bring further tables.
    bool esperaTabela = false;
    bool listaFrom = false;
    for (int i = 0; i < t.size(); ++i) {
        Token &k = t[i];
        if (k.tipo == Tipo::Aspas) {
            const QString nome = semAspas(k.texto);
            // ":ALIAS:TABLE" names a table of an alias wherever it appears
            if (nome.startsWith(QLatin1Char(':')) && nome.indexOf(QLatin1Char(':'), 1) > 1) {
                const int dois = nome.indexOf(QLatin1Char(':'), 1);
                const QString alias = nome.mid(1, dois - 1).toUpper();
                QString tabela = nome.mid(dois + 1);
                if (tabela.endsWith(QLatin1String(".DB"), Qt::CaseInsensitive))
                    tabela.chop(3);
                k.texto = qualifica(alias, tabela);
                out.tabelas.append({alias, tabela});
                referencia(i, tabela);
                esperaTabela = false;
            } else if (esperaTabela) {
                QString tabela = nome;
                if (tabela.endsWith(QLatin1String(".DB"), Qt::CaseInsensitive))
                    tabela.chop(3);
                k.texto = qualifica(aliasPadrao, tabela);
                out.tabelas.append({aliasPadrao.toUpper(), tabela});
                referencia(i, tabela);
                esperaTabela = false;
            }
            // Other quoted names are left unchanged.
            continue;
        }
        if (k.tipo == Tipo::Palavra) {
            const QString p = k.texto;
            if (esperaTabela) {
                esperaTabela = false;
                const int prox = proximoSignificativo(t, i);
                // A word followed by "." is already qualified, and SELECT or LATERAL opens a
                // subquery; neither is renamed, but the table position still ends here.
                const bool jaQualificada = prox >= 0 && t[prox].texto == QLatin1String(".");
                if (!jaQualificada && !ehPalavraChave(p, {"SELECT", "LATERAL"})) {
                    out.tabelas.append({aliasPadrao.toUpper(), p});
                    referencia(i, p);
                    k.texto = qualifica(aliasPadrao, p);
                }
                continue;
            }
            if (ehPalavraChave(p, {"FROM", "JOIN", "INTO", "UPDATE"})) {
                esperaTabela = true;
                // Only FROM opens a comma list; JOIN, INTO and UPDATE take a single table.
                listaFrom = p.compare(QLatin1String("FROM"), Qt::CaseInsensitive) == 0;
            } else if (ehPalavraChave(p, {"WHERE", "ORDER", "GROUP", "HAVING", "UNION", "LIMIT", "ON", "SET", "VALUES"})) {
                listaFrom = false;
            }
            continue;
        }
        if (k.tipo == Tipo::Sinal) {
            // A parenthesis ends the list, so commas inside subqueries or calls are not read as
            // tables.
            if (k.texto == QLatin1String(",") && listaFrom)
                esperaTabela = true;
            else if (k.texto == QLatin1String("(") || k.texto == QLatin1String(")"))
                esperaTabela = listaFrom = false;
            continue;
        }
        if (k.tipo == Tipo::Parametro) {
            // Each parameter becomes a positional "?", and out.parametros keeps the order needed
            // for binding.
            out.parametros.append(k.texto);
            k.texto = QStringLiteral("?");
            k.tipo = Tipo::Sinal;
        }
    }

    QString sqlOut;
    for (int i = 0; i < t.size(); ++i) {
        const Token &k = t[i];
        // In writing statements drop "TABLE." before a column: SQLite refuses it in column lists.
        if (escrita && !alvo.isEmpty() && k.tipo == Tipo::Palavra && k.texto.compare(alvo, Qt::CaseInsensitive) == 0
            && i + 1 < t.size() && t[i + 1].texto == QLatin1String(".") && i + 2 < t.size()
            && (t[i + 2].tipo == Tipo::Aspas || t[i + 2].tipo == Tipo::Palavra)) {
            ++i; // skip the point as well
            continue;
        }
        sqlOut += k.texto;
        // The correlation name follows its table after a space: FROM Itens WHERE becomes FROM
        // "ALIAS.Itens" Itens WHERE.
        const auto apelido = apelidos.constFind(i);
        if (apelido != apelidos.constEnd())
            sqlOut += QLatin1Char(' ') + apelido.value();
    }
    out.sql = sqlOut;
    return out;
}

} // namespace Dialeto
