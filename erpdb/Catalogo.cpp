/*
 * Holds table structures and fills them from two sources: the catalogue text built into the
 * program, which CatalogoEsquema parses line by line, and a database's live columns, which
 * EstruturaLida gathers. TabelaEsquema keeps its columns in order together with a name-to-index
 * map. Table lookups match the alias without regard to case and compare names after normalisation,
 * which upper-cases them and drops a trailing .DB. padrao parses the built-in catalogue once and
 * serves that result to every caller.
 */
#include "erpdb/Catalogo.h"

#include <algorithm>

#include <QFile>

#include "core/Erro.h"

int TabelaEsquema::indiceColuna(const QString &nome) const
{
    // The map gives exact-case hits in one step. The scan then lets CODIGO find a column named
    // codigo, and -1 means no column matched.
    const auto exato = porNome.constFind(nome);
    if (exato != porNome.constEnd())
        return exato.value();
    for (int i = 0; i < colunas.size(); ++i)
        if (colunas[i].nome.compare(nome, Qt::CaseInsensitive) == 0)
            return i;
    return -1;
}

void TabelaEsquema::adicionaColuna(const ColunaEsquema &c)
{
    // The stored index is the position the column takes in colunas, so map and list stay in step
    // only while columns are appended.
    porNome.insert(c.nome, int(colunas.size()));
    colunas.append(c);
}

EstruturaLida::EstruturaLida(const QString &alias, const QString &tabela)
    : m_tabela(std::make_shared<TabelaEsquema>())
{
    m_tabela->alias = alias.toUpper();
    m_tabela->tabela = tabela;
}

void EstruturaLida::adiciona(ColunaEsquema coluna, int posicaoChave)
{
    // posicaoChave is the 1-based place in the primary key, or 0 outside it. The pairs are sorted
    // later in conclui.
    coluna.chave = posicaoChave > 0;
    if (coluna.chave)
        m_chaves.append({posicaoChave, coluna.nome});
    m_tabela->adicionaColuna(coluna);
}

std::shared_ptr<TabelaEsquema> EstruturaLida::conclui()
{
    // With no columns read, the caller gets nullptr rather than an empty table.
    if (m_tabela->colunas.isEmpty())
        return nullptr;
    // Sorting by position puts the key in primary-key order rather than column order. Example: A
    // at position 2 and B at position 1 give the key B, A.
    std::sort(m_chaves.begin(), m_chaves.end());
    for (const auto &k : m_chaves)
        m_tabela->chave.append(k.second);
    return m_tabela;
}

const ColunaEsquema *TabelaEsquema::coluna(const QString &nome) const
{
    const int i = indiceColuna(nome);
    return i < 0 ? nullptr : &colunas[i];
}

const QStringList &CatalogoEsquema::aliases()
{
    static const QStringList lista = {
        QStringLiteral("N_VENDAS"),  QStringLiteral("N_CADASTRO"), QStringLiteral("N_CTACOR"),
        QStringLiteral("N_CTAREC"),  QStringLiteral("N_CTAPAG"),   QStringLiteral("N_ESTOQUE"),
        QStringLiteral("N_ICMS_IPI"), QStringLiteral("N_CHEQREC"), QStringLiteral("N_COMPRAS"),
        QStringLiteral("N_UTILITAR"),
    };
    return lista;
}

QString CatalogoEsquema::moduloDoAlias(const QString &alias)
{
    for (const QString &a : aliases())
        if (a.compare(alias, Qt::CaseInsensitive) == 0)
            return a.mid(2);
    return {};
}

bool CatalogoEsquema::ehTabelaControle(const QString &alias, const QString &tabela)
{
    return alias.compare(QLatin1String("N_CADASTRO"), Qt::CaseInsensitive) == 0 && nomeNormalizado(tabela) == QLatin1String("LOGNET");
}

QString CatalogoEsquema::nomeNormalizado(const QString &tabela)
{
    // Example: " lognet.db " becomes LOGNET.
    QString t = tabela.trimmed().toUpper();
    if (t.endsWith(QLatin1String(".DB")))
        t.chop(3);
    return t;
}

namespace {

[[noreturn]] void falha(int linha, const QString &motivo)
{
    throw ELumexo(QStringLiteral("Catálogo de tabelas inválido, linha %1: %2").arg(linha).arg(motivo));
}

} // namespace

CatalogoEsquema CatalogoEsquema::lerTexto(const QByteArray &texto)
{
    CatalogoEsquema cat;
    // The format: TABELA alias tabela opens a table, each nome|tipo|largura|K line adds a column,
    // FIM closes the table, and # starts a comment anywhere on a line.
    const QStringList linhas = QString::fromUtf8(texto).split(QLatin1Char('\n'));
    TabelaEsquema atual;
    bool dentro = false;
    for (int n = 0; n < linhas.size(); ++n) {
        const int numero = n + 1;
        QString linha = linhas[n];
        const int comentario = linha.indexOf(QLatin1Char('#'));
        if (comentario >= 0)
            linha.truncate(comentario);
        linha = linha.trimmed();
        if (linha.isEmpty())
            continue;
        // Only upper-case TABELA followed by a space opens a table; any other line inside a table
        // is read as a column.
        if (linha.startsWith(QLatin1String("TABELA "))) {
            if (dentro)
                falha(numero, QStringLiteral("TABELA antes do FIM da tabela %1").arg(atual.tabela));
            const QStringList partes = linha.split(QLatin1Char(' '), Qt::SkipEmptyParts);
            if (partes.size() != 3)
                falha(numero, QStringLiteral("esperado \"TABELA alias tabela\""));
            if (moduloDoAlias(partes[1]).isEmpty())
                falha(numero, QStringLiteral("alias desconhecido %1").arg(partes[1]));
            // The lookup normalises names, so CLIENTES and clientes.db count as the same table.
            if (cat.tabela(partes[1], partes[2]))
                falha(numero, QStringLiteral("tabela %1 repetida").arg(partes[2]));
            atual = TabelaEsquema{};
            atual.alias = partes[1].toUpper();
            atual.tabela = partes[2];
            dentro = true;
            continue;
        }
        if (linha == QLatin1String("FIM")) {
            if (!dentro)
                falha(numero, QStringLiteral("FIM sem TABELA"));
            if (atual.colunas.isEmpty())
                falha(numero, QStringLiteral("tabela %1 sem colunas").arg(atual.tabela));
            cat.m_tabelas.append(atual);
            dentro = false;
            continue;
        }
        if (!dentro)
            falha(numero, QStringLiteral("coluna fora de uma tabela"));
        const QStringList campos = linha.split(QLatin1Char('|'));
        if (campos.size() != 4)
            falha(numero, QStringLiteral("esperado \"nome|tipo|largura|K\""));
        ColunaEsquema col;
        col.nome = campos[0].trimmed();
        const QString tipo = campos[1].trimmed();
        if (col.nome.isEmpty())
            falha(numero, QStringLiteral("coluna sem nome"));
        if (tipo.size() != 1 || !QStringLiteral("ASIN$DTML").contains(tipo))
            falha(numero, QStringLiteral("tipo \"%1\" desconhecido").arg(tipo));
        col.tipo = tipo.at(0).toLatin1();
        const QString largura = campos[2].trimmed();
        // A width applies only to type A, where an empty field gives 20 and any other value must
        // be 1 to 255; every other type must leave the field empty.
        if (col.tipo == 'A') {
            bool ok = false;
            col.largura = largura.isEmpty() ? 20 : largura.toInt(&ok);
            if (!largura.isEmpty() && (!ok || col.largura <= 0 || col.largura > 255))
                falha(numero, QStringLiteral("largura \"%1\" inválida").arg(largura));
        } else if (!largura.isEmpty()) {
            falha(numero, QStringLiteral("largura só vale para colunas de texto"));
        }
        const QString chave = campos[3].trimmed();
        if (!chave.isEmpty() && chave != QLatin1String("K"))
            falha(numero, QStringLiteral("marca de chave \"%1\" inválida").arg(chave));
        col.chave = !chave.isEmpty();
        if (atual.indiceColuna(col.nome) >= 0)
            falha(numero, QStringLiteral("coluna %1 repetida").arg(col.nome));
        // Key columns enter the key in the order of their lines.
        if (col.chave)
            atual.chave.append(col.nome);
        atual.adicionaColuna(col);
    }
    if (dentro)
        falha(int(linhas.size()) - (linhas.last().trimmed().isEmpty() ? 1 : 0), QStringLiteral("tabela %1 sem FIM").arg(atual.tabela));
    return cat;
}

const TabelaEsquema *CatalogoEsquema::tabela(const QString &alias, const QString &nome) const
{
    const QString n = nomeNormalizado(nome);
    for (const TabelaEsquema &t : m_tabelas)
        if (t.alias.compare(alias, Qt::CaseInsensitive) == 0 && nomeNormalizado(t.tabela) == n)
            return &t;
    return nullptr;
}

const CatalogoEsquema &CatalogoEsquema::padrao()
{
    // The static local is built once, on the first call; if building it throws, the next call
    // tries again.
    static const CatalogoEsquema cat = [] {
        // The erpdb resource is registered before the read, so the built-in file can be found.
        Q_INIT_RESOURCE(erpdb);
        QFile f(QStringLiteral(":/erpdb/esquema.txt"));
        if (!f.open(QIODevice::ReadOnly))
            throw ELumexo(QStringLiteral("Catálogo de tabelas ausente do programa (:/erpdb/esquema.txt)."));
        return lerTexto(f.readAll());
    }();
    return cat;
}
