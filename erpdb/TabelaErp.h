#pragma once
#include <QHash>
#include <QSqlQuery>
#include <QString>
#include <QVariantList>
#include <array>
#include <memory>

#include "data/DataSet.h"
#include "erpdb/Catalogo.h"
#include "erpdb/BackendErp.h"

class TSessaoErp;

// A table component of the data module: a cursor on one ERP table, bound to an alias, a table
// and the table's fixed column list from the schema catalogue. It holds one current row, never
// the table: moves, key look-ups and searches are keyed queries. Rows come in primary-key order
// (insertion order for a table without key) and are identified by their key (a hidden identity
// column for a table without one). Entering edit mode takes the record lock that the other
// stations see; saving or cancelling releases it, except inside a transaction, which holds the
// locks of the records it saved or deleted until it ends. A key value longer than its column is
// refused (cutting it would make two rows share a key). Engine failures raise EDBEngineError.
class TTabelaErp : public TDataSet {
public:
    // `nome` is the component name ("NotaC"); `tabela` as the component spells it ("SALDCONT.DB").
    TTabelaErp(TSessaoErp *sessao, QString nome, QString alias, QString tabela, bool autoRefresh = true);
    ~TTabelaErp() override;
    TTabelaErp(const TTabelaErp &) = delete;
    TTabelaErp &operator=(const TTabelaErp &) = delete;

    const QString &Name() const { return m_nome; }
    const QString &DatabaseName() const { return m_alias; }
    const QString &TableName() const { return m_tabela; }
    bool AutoRefresh() const { return m_autoRefresh; }
    // The declared layout (catalogue).
    const TabelaEsquema &Esquema() const { return *m_esquema; }

    // Opens the cursor on the first row. Throws EDBEngineError when the alias or the table is not
    // available, or the installed table lacks a declared column.
    void Open();
    // Closes the cursor; a pending edit or insertion is discarded and its lock released.
    void Close();

    TDataSetState State() const override { return m_estado; }
    QList<TFieldDef> FieldDefs() const override;
    int FieldIndex(const QString &name) const override;
    QVariant Value(const QString &field) const override;
    void SetValue(const QString &field, const QVariant &value) override;
    // Every declared column of the current row, in the catalogue's order (what Value gives each).
    QVariantList ValoresAtuais() const;

    void First() override;
    void Next() override;
    void Prior() override;
    void Last() override;
    bool Eof() const override
    {
        garantePrimeira();
        return m_eof;
    }
    bool Bof() const override
    {
        garantePrimeira();
        return m_bof;
    }
    bool IsEmpty() const override;

    void Append() override;
    void Edit() override;
    void Post() override;
    void Cancel() override;
    void Delete() override;
    bool Locate(const QString &fields, const QVariantList &values, int options = 0) override;
    // Searches without moving the current row and without saving a pending change.
    QVariant Lookup(const QString &keyFields, const QVariantList &keyValues, const QString &resultField) override;

    // Goes to the row whose leading key columns equal the values (fewer values than key columns
    // match a key prefix; the first such row in key order). False leaves the current row.
    bool FindKey(const QVariantList &valores);
    // Key-buffer form: SetKey, then SetValue on key columns, then GotoKey.
    void SetKey();
    bool GotoKey();
    // Number of rows of the table.
    int RecordCount() const;
    // Re-reads the current row.
    void Refresh();

    // Identities (as stored) of the rows whose columns equal the values (Locate's matching), in
    // the order of those columns, then of the key: one query through the index of the columns.
    QList<QVariantList> IdentidadesOnde(const QString &campos, const QVariantList &valores);
    // Goes to the row with this identity (saving a pending change first); false when it no longer
    // exists, and the current row stays.
    bool IrParaIdentidade(const QVariantList &identidade);

    // True when this cursor holds the lock of the current row.
    bool TemTrava() const { return m_temTrava; }
    // Identity of the current row in the lock table.
    QString ChaveTrava() const;
    // The session this component belongs to.
    TSessaoErp *Sessao() const { return m_sessao; }

    // The session's transaction was rolled back: a pending row is dropped unposted, the cursor's
    // own lock released, and the current row forgotten (the cursor must position again).
    void DescartaAposDesfazer();
    // The session closed: its locks and registrations are gone with it.
    void AoFecharSessao();

private:
    struct Linha {
        QVariantList valores; // typed values of the declared columns
        QVariantList chave;   // identity columns as stored (key, or the hidden identity)
    };

    void exigeAberta() const;
    void exigeSessaoValida() const;
    int colunaOuErro(const QString &nome) const;
    void checaNavegacao();
    bool carregaPrimeira(const QString &where, const QVariantList &binds, bool desc);
    // Open() positions on the first row only when something looks at it.
    void garantePrimeira() const
    {
        if (m_primeiraPendente)
            const_cast<TTabelaErp *>(this)->carregaPendente();
    }
    void carregaPendente();
    // True when the current row was read inside the session's running write transaction, which no
    // other station can write in, and no cursor of this session wrote to the table since.
    bool linhaAtualNaTransacao() const;
    bool le(ComandoBanco &q);
    QString listaColunas() const;
    QString ordemChave(bool desc) const;
    QString condicaoChave(const char *op, QVariantList &binds) const;
    QVariantList chaveBruta(const QVariantList &valores) const;
    void posicionaNaChave(const QVariantList &chave);
    bool carregaPelaChave(const QVariantList &chave);
    void preparaTextos();
    void soltaTrava();
    void trava();
    void liberaTrava();
    QString nomeAlvo() const;
    // The prepared statement kept under a short key; `texto` builds its SQL the first time.
    template <typename F>
    ComandoBanco &consulta(const QString &chave, F &&texto);
    void esqueceConsultas();
    QVariant brutoChave(int coluna, const QVariant &valor) const;
    QString montaBusca(const QString &fields, const QVariantList &values, int options, QVariantList &binds) const;
    QString condicaoIgual(int coluna, const QVariant &bruto, bool semCaixa, bool parcial, QVariantList &binds) const;

    TSessaoErp *m_sessao;
    QString m_nome, m_alias, m_tabela;
    bool m_autoRefresh;
    const TabelaEsquema *m_esquema = nullptr;
    QString m_qualificada;
    int m_id = 0;

    TDataSetState m_estado = TDataSetState::dsInactive;
    bool m_temLinha = false;
    bool m_eof = true, m_bof = true;
    Linha m_atual;
    Linha m_anterior;          // row before Append or Edit, restored by Cancel
    bool m_temAnterior = false;
    bool m_temTrava = false;
    bool m_travaDaTransacao = false; // the lock belongs to the transaction: not ours to free
    bool m_registrado = false;       // in the session's list of open cursors
    QString m_chaveTravada;
    QString m_aliasTrava, m_tabelaTrava; // names of this table in the lock table
    bool m_modoChave = false;
    QVariantList m_bufferChave;

    QHash<QString, std::shared_ptr<ComandoBanco>> m_consultas; // prepared statements by a short key of their shape
    bool m_primeiraPendente = false; // opened, first row not read yet
    bool m_pendenteAnterior = false; // the same, before Append (Cancel restores it)
    qint64 m_lidaNaTransacao = 0;    // write transaction in which the current row was read (0: none)
    int m_escritasAoLer = 0;         // the session's writes to this table when it was read
    // The last row read inside the running exclusive write transaction, kept across Close: a
    // FindKey on its whole key finds it without a query while nothing wrote to the table.
    Linha m_memo;
    qint64 m_memoTransacao = 0;
    int m_memoEscritas = 0;
    int m_geracaoConsultas = -1;
    // Column names recently asked for, by the address of their characters (code names columns with
    // the same few string objects over and over): a compare instead of a hash.
    struct Recente {
        const QChar *dados = nullptr;
        int indice = -1;
    };
    mutable std::array<Recente, 256> m_recentes{};
    const TabelaEsquema *m_vivaVerificada = nullptr; // installed layout last checked by Open
    int m_geracaoVerificada = -1;
    QList<int> m_colunasChave;  // indexes of the key columns in the declared list
    QStringList m_identidade;   // quoted columns that identify a row (the key, or the hidden identity)
    ConexaoErp m_conexao = ConexaoErp::Dados;
    int m_geracaoTextos = -1;   // session generation the statement texts were built for
    QList<bool> m_chaveDefinida; // SetKey buffer: which key columns were given
    int m_geracao = -1;          // session generation the alias was checked for
    // Statement texts, built once.
    QString m_listaColunas, m_ordemAsc, m_ordemDesc, m_sqlInsere, m_sqlAtualiza, m_sqlExclui, m_sqlSelect;
    QString m_condicaoIdentidade;
};
