#pragma once
#include <QHash>
#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>
#include <memory>

// One column of an ERP table as the schema catalogue declares it.
struct ColunaEsquema {
    QString nome;      // exactly as the ERP spells it, blanks included
    char tipo = 'A';   // A text, S small int, I long int, N float, $ currency, D date, T date-time, M memo, L Boolean
    int largura = 0;   // characters, for A only (0 otherwise)
    bool chave = false;
};

// One ERP table: alias, table name and its columns in order.
struct TabelaEsquema {
    QString alias;   // "N_VENDAS"
    QString tabela;  // "NOTAC"
    QList<ColunaEsquema> colunas;
    QStringList chave; // key columns in key order (empty: the table has no primary index)
    // Column index by its exact name: every value read or written looks its column up.
    QHash<QString, int> porNome;

    // Index of the column with this name (case-insensitive, as the engine matches field names); -1 when absent.
    int indiceColuna(const QString &nome) const;
    // Appends a column, keeping the look-up by name current.
    void adicionaColuna(const ColunaEsquema &c);
    const ColunaEsquema *coluna(const QString &nome) const;
};

// A table's layout as a live database reports it, column by column; the key columns may come in any
// order and are put in the order of their position in the primary index.
class EstruturaLida {
public:
    EstruturaLida(const QString &alias, const QString &tabela);
    // posicaoChave: 1-based position in the primary index, 0 for a column outside it.
    void adiciona(ColunaEsquema coluna, int posicaoChave);
    // nullptr when no column was read (the table does not exist).
    std::shared_ptr<TabelaEsquema> conclui();

private:
    std::shared_ptr<TabelaEsquema> m_tabela;
    QList<QPair<int, QString>> m_chaves;
};

// The schema catalogue (erpdb/catalogo/esquema.txt): every ERP table the program reads or writes.
class CatalogoEsquema {
public:
    // The catalogue built into the program (resource :/erpdb/esquema.txt), parsed once.
    static const CatalogoEsquema &padrao();
    // Parses catalogue text; a malformed line throws ELumexo naming the line number.
    static CatalogoEsquema lerTexto(const QByteArray &texto);

    // nullptr when the catalogue has no such table. Alias and table compared without case;
    // a trailing ".DB" of the table name is ignored ("SALDCONT.DB" is SALDCONT).
    const TabelaEsquema *tabela(const QString &alias, const QString &nome) const;
    QList<TabelaEsquema> tabelas() const { return m_tabelas; }

    // The ten aliases of the session, in registration order.
    static const QStringList &aliases();
    // The module folder word of an alias ("N_VENDAS" -> "VENDAS"); empty for an unknown alias.
    static QString moduloDoAlias(const QString &alias);
    // Table name without a ".DB" suffix, upper-cased: the form used to compare table names.
    static QString nomeNormalizado(const QString &tabela);
    // True for the tables of network-control data (the connection log LOGNET): they live beside
    // the record locks, outside the ERP's write transactions, so every station sees them at once.
    static bool ehTabelaControle(const QString &alias, const QString &tabela);

private:
    QList<TabelaEsquema> m_tabelas;
};
