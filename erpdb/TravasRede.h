#pragma once
#include <QSqlDatabase>
#include <QString>

// Record locks shared by every station of a drive, kept in the network-control database.
//
// A lock is a row (alias, table, record key) owned by a session. Each session holds an
// exclusive SQLite lock on its own small liveness file for as long as it runs; the operating
// system drops that lock when the process dies, so another station can tell a live owner
// (liveness file busy) from a dead one (file free or gone) and take over a dead owner's locks
// at once. Locks never wait: a conflict is reported immediately.
class TravasRede {
public:
    enum class Estado { Livre, DestaSessao, DeOutraSessao };

    TravasRede();
    ~TravasRede();
    TravasRede(const TravasRede &) = delete;
    TravasRede &operator=(const TravasRede &) = delete;

    // Creates the lock and session tables in a control database when missing.
    static void criaEstrutura(QSqlDatabase db);

    // Opens the lock connection on the control database and registers this session as alive.
    // Throws EDBEngineError when the control database cannot be opened or written.
    void inicia(const QString &arquivoControle);
    // Releases every lock of the session and removes its registration and liveness file.
    void termina();
    bool ativa() const { return m_ativa; }
    // The session's identity in the lock table.
    const QString &sessao() const { return m_sessao; }

    // Ties the session to its connection row of LOGNET (user code and connection number).
    void registraConexao(const QString &chapa, int nconexao);
    // True when the LOGNET row (chapa, nconexao) belongs to a session that is known and dead.
    bool conexaoAbandonada(const QString &chapa, int nconexao);

    // Takes the lock of a record for a cursor of this session. Throws EDBEngineError with
    // 0x2801 when another live session holds it, 0x2807 when another cursor of this session does.
    // Retaking a lock the same cursor holds is a no-op.
    void trava(const QString &alias, const QString &tabela, const QString &chave, int cursor);
    void libera(const QString &alias, const QString &tabela, const QString &chave, int cursor);
    void liberaCursor(int cursor);
    Estado estado(const QString &alias, const QString &tabela, const QString &chave);

    // True when the session's liveness file is held by a running process.
    bool sessaoViva(const QString &sessao) const;

private:
    void removeSessaoMorta(const QString &sessao);
    QString arquivoVida(const QString &sessao) const;

    QString m_conexao;      // lock connection (autocommit) on the control database
    QString m_conexaoVida;  // holds this session's liveness file
    QString m_pastaVida;
    QString m_sessao;
    bool m_ativa = false;
};
