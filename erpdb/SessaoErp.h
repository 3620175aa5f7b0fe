#pragma once
#include <QHash>
#include <QSet>
#include <QSqlDatabase>
#include <QString>
#include <QStringList>
#include <memory>
#include <type_traits>
#include <vector>

#include "data/DataSet.h"
#include "erpdb/BackendErp.h"
#include "erpdb/Catalogo.h"

class TTabelaErp;

// The database session of one station on one ERP: its backend (the connections to the data and
// to the network-control data), the record locks, the open cursors and the transaction depth.
// When the data store cannot be opened the session still opens (the program starts and says why);
// every access to a table then fails with a message that says why.
class TSessaoErp {
public:
    TSessaoErp();
    ~TSessaoErp();
    TSessaoErp(const TSessaoErp &) = delete;
    TSessaoErp &operator=(const TSessaoErp &) = delete;

    // Opens the session on a drive folder (creates the network-control database when missing).
    // Throws EDBEngineError when the control database cannot be opened, or the folder holds an
    // ERP in the old layout (one file per module), which must be created again.
    void abre(const QString &pastaUnidade);
    // Opens the session on a PostgreSQL server (a libpq connection string without password; the
    // password comes from PGPASSWORD or ~/.pgpass). Throws EDBEngineError with a Portuguese
    // message that never carries a password.
    void abrePostgres(const QString &conexao);
    // Opens the session on the ERP of the command line (defineOrigem) or, when none was named, as
    // the settings say: section [ERP] BANCO=sqlite|postgresql and CONEXAO=… (LUMEXO_ERP_CONEXAO in
    // the environment wins), else the embedded ERP of the drive folder. `conexao`, when given, wins
    // over everything.
    void abreConfigurado(const QString &pastaUnidade, const QString &conexao = {});

    // The ERP a command line named: it wins over the environment and every INI, so a command never
    // opens another ERP than the one it was given.
    struct OrigemErp {
        enum class Tipo { Configurada, Embutida, Servidor };
        Tipo tipo = Tipo::Configurada;
        QString conexao;    // Servidor: the connection string
        QString arquivoIni; // Configurada: the INI whose [ERP] section decides (empty: the program's)
    };
    static void defineOrigem(const OrigemErp &origem);
    // The server the ERP of this process lives on (command line, environment, then settings);
    // empty for the embedded ERP. Throws EDBEngineError when the settings ask for a server
    // without naming it.
    static QString conexaoEscolhida();
    // Why the data store is not available (empty when it is).
    const QString &motivoIndisponivel() const { return m_indisponivel; }
    // True when the server connection of the data is gone (server restarted, network down).
    bool conexaoPerdida() const;
    // Opens the session again on the same ERP (after a lost connection); throws EDBEngineError.
    void reabre();
    // True when the session works on a PostgreSQL server.
    bool ehServidor() const { return m_servidor; }
    // Rolls back an open transaction, drops the connections and releases every lock of the session.
    void fecha();
    bool ativa() const { return m_ativa; }
    const QString &pastaUnidade() const { return m_pastaUnidade; }

    BackendErp &backend() { return *m_backend; }
    // How long a write waits for another station's write transaction (milliseconds; 60 s unless
    // LUMEXO_ERP_ESPERA_MS says otherwise).
    void defineEspera(int ms)
    {
        if (m_backend)
            m_backend->defineEspera(ms);
    }
    // The connection a table lives on (the data, or the control data for LOGNET).
    static ConexaoErp conexaoDaTabela(const QString &alias, const QString &tabela);
    // A backend connection (valid while active), for the layer's own statements and for tests
    // that read the store back.
    QSqlDatabase bd(ConexaoErp conexao = ConexaoErp::Dados) const;
    // The backend's name of an ERP table.
    QString tabelaQualificada(const QString &alias, const QString &tabela) const;
    TravasErp &travas() { return m_backend->travas(); }

    // Adds a table password to the session. The embedded files carry no passwords, so they are
    // only kept for a backend that checks them; they are never logged or shown.
    void adicionaSenha(const QString &senha);
    int quantidadeSenhas() const { return m_senhas.size(); }

    // True when the alias is one of the ten and the data store is open.
    bool aliasDisponivel(const QString &alias) const;
    // Throws EDBEngineError (alias unknown, session closed, data store missing or damaged).
    void exigeAlias(const QString &alias, const QString &tabela = {}) const;

    // Live layout of a table as installed (column names, catalogue types, declared key);
    // nullptr when the table does not exist. Cached per session.
    const TabelaEsquema *estruturaViva(const QString &alias, const QString &tabela);
    // Forgets cached layouts (after the tables were changed).
    void esqueceEstruturas()
    {
        m_estruturas.clear();
        m_camposConsulta.clear();
        ++m_versaoEstruturas;
    }
    // Changes whenever the cached layouts are forgotten (a layout checked before must be checked again).
    int versaoEstruturas() const { return m_versaoEstruturas + m_geracao; }
    // The fields a structure query of this alias gave earlier in the session (kept like the
    // layouts: the staging builds the same eleven datasets for every file); nullptr when not kept.
    const QList<TFieldDef> *camposGuardados(const QString &alias, const QString &sql) const
    {
        const auto it = m_camposConsulta.constFind(alias + u'\n' + sql);
        return it == m_camposConsulta.constEnd() ? nullptr : &it.value();
    }
    void guardaCampos(const QString &alias, const QString &sql, const QList<TFieldDef> &campos)
    {
        m_camposConsulta.insert(alias + u'\n' + sql, campos);
    }

    // A prepared statement on the connection; finalized when the session closes.
    // Throws EDBEngineError.
    std::shared_ptr<ComandoBanco> prepara(ConexaoErp conexao, const QString &sql);

    // A new id for a cursor of this session (locks are owned per cursor).
    int novoIdCursor() { return ++m_ultimoCursor; }
    // Changes every time the session is opened or closed (cursors re-check their alias then).
    int geracao() const { return m_geracao; }
    // Depth of open transactions (TTransacaoErp); 0 means autocommit.
    int profundidadeTransacao() const { return m_transacoes; }
    // The running write transaction when it keeps every other station from writing (numbered
    // anew each time one begins); 0 outside one or where the backend does not exclude writers.
    qint64 transacaoExclusiva() const { return m_transacoes > 0 && m_exclusiva ? m_serieTransacao : 0; }
    // Writes of this session's cursors to a table (keyed by its layout): a cursor's row read
    // before the last of them may be stale.
    int escritas(const void *tabela) const { return m_escritas.value(tabela); }
    void contaEscrita(const void *tabela) { ++m_escritas[tabela]; }

    // Cursors register while open, so a rollback can reset them.
    void registraCursor(TTabelaErp *cursor) { m_cursores.insert(cursor); }
    void esqueceCursor(TTabelaErp *cursor) { m_cursores.remove(cursor); }

    // The transaction steps (TTransacaoErp): depth 0 -> 1 begins the serialised write
    // transaction, deeper levels are savepoints. A rollback at any level resets every cursor;
    // the locks held by the transaction are freed when the outermost level ends.
    void iniciaTransacao();
    void confirmaTransacao();
    void desfazTransacao();

    // Runs one statement the engine may refuse without spoiling the open transaction: on a
    // backend where a refused statement aborts the transaction it gets a savepoint of its own.
    // The cursors are left as they are (this is not a rollback of the caller's work).
    // Every statement that writes to the data runs after this: the savepoints of the open levels
    // are made when the first write under them comes (a level that writes nothing needs none).
    void antesDeGravar()
    {
        if (m_savepointsFeitos < m_transacoes - 1)
            criaSavepointsPendentes();
    }

    template <typename F>
    auto protegido(F &&trabalho)
    {
        if (m_transacoes == 0 || !m_backend || !m_backend->erroAbortaTransacao())
            return trabalho();
        antesDeGravar(); // the statement's own savepoint must nest inside the levels' ones
        const QString nome = QStringLiteral("sp_lumexo_comando");
        m_backend->criaSavepoint(nome);
        try {
            if constexpr (std::is_void_v<decltype(trabalho())>) {
                trabalho();
                m_backend->liberaSavepoint(nome);
            } else {
                auto r = trabalho();
                m_backend->liberaSavepoint(nome);
                return r;
            }
        } catch (...) {
            m_backend->desfazSavepoint(nome);
            throw;
        }
    }

private:
    void reiniciaCursores();
    void criaSavepointsPendentes();
    QString nomeSavepoint(int nivel) const;

    std::unique_ptr<BackendErp> m_backend;
    QString m_pastaUnidade;
    bool m_ativa = false;
    bool m_servidor = false;
    QString m_origemPasta, m_origemConexao; // what abreConfigurado opened (for reabre)
    QString m_indisponivel; // why the data store is not available (empty when it is)
    QStringList m_senhas;
    QHash<QString, std::shared_ptr<TabelaEsquema>> m_estruturas;
    QHash<QString, QList<TFieldDef>> m_camposConsulta;
    QSet<TTabelaErp *> m_cursores;
    int m_ultimoCursor = 0;
    int m_transacoes = 0;
    int m_savepointsFeitos = 0; // levels 1..this have their savepoint in the store
    qint64 m_serieTransacao = 0;
    bool m_exclusiva = false;
    QHash<const void *, int> m_escritas;
    int m_geracao = 0;
    int m_versaoEstruturas = 0;
    std::vector<std::weak_ptr<ComandoBanco>> m_comandos;
};
