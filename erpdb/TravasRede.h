#pragma once
#include <QByteArray>
#include <QSqlQuery>
#include <memory>
#include <unordered_map>
#include <QSqlDatabase>
#include <QString>

#include "erpdb/BackendErp.h"

struct sqlite3;
struct sqlite3_stmt;

// Record locks of the embedded backend, shared by every process of the machine, kept in the
// network-control database.
//
// A lock is a row (alias, table, record key) owned by a session. Each session holds an
// exclusive SQLite lock on its own small liveness file for as long as it runs; the operating
// system drops that lock when the process dies, so another station can tell a live owner
// (liveness file busy) from a dead one (file free or gone) and take over a dead owner's locks
// at once. Locks never wait: a conflict is reported immediately.
class TravasRede : public TravasErp {
public:
    TravasRede();
    ~TravasRede() override;
    TravasRede(const TravasRede &) = delete;
    TravasRede &operator=(const TravasRede &) = delete;

    // Creates the lock and session tables in a control database when missing.
    static void criaEstrutura(QSqlDatabase db);

    // Works on the control database's connection (autocommit, its own) and registers this
    // session as alive. Throws EDBEngineError when the control database cannot be written.
    void inicia(const QString &conexao, const QString &arquivoControle);
    // Releases every lock of the session and removes its registration and liveness file.
    void termina();
    bool ativa() const override { return m_ativa; }
    // The session's identity in the lock table.
    const QString &sessao() const { return m_sessao; }

    void registraConexao(const QString &chapa, int nconexao) override;
    bool conexaoAbandonada(const QString &chapa, int nconexao) override;

    // Takes the lock of a record for a cursor of this session. Throws EDBEngineError with
    // 0x2801 when another live session holds it, 0x2807 when another cursor of this session does.
    // Retaking a lock the same cursor holds is a no-op.
    Resultado trava(const QString &alias, const QString &tabela, const QString &chave, int cursor) override;
    void libera(const QString &alias, const QString &tabela, const QString &chave, int cursor) override;
    void retem(const QString &alias, const QString &tabela, const QString &chave, int cursor) override;
    void liberaTransacao() override;
    void confirmaELibera(const std::function<void()> &confirma) override;
    void liberaCursor(int cursor) override;
    void aoIniciarTransacao() override { m_naTransacao = m_ativa; }
    Estado estado(const QString &alias, const QString &tabela, const QString &chave) override;

    // True when the session's liveness file is held by a running process.
    bool sessaoViva(const QString &sessao) const;

private:
    void removeSessaoMorta(const QString &sessao);
    QString arquivoVida(const QString &sessao) const;

    // The statements a posting runs for every record it saves (take, keep, free a lock), on the
    // control connection's own handle: prepared at first use, kept for the session, the session
    // bound once. A call binds the record and steps, with no text built or looked up.
    enum Comando { cTrava, cDono, cLibera, cRetem, cLiberaCursor, cBegin, cCommit, cRollback, cQuantos };
    sqlite3_stmt *comando(Comando c);
    [[noreturn]] void falha(const QString &contexto) const;
    // Who holds the record's lock (session and cursor); false when nobody does.
    bool dono(const QString &alias, const QString &tabela, const QString &chave, QString &sessao, int &cursor);
    void finalizaComandos();

    sqlite3 *m_bd = nullptr;               // the control connection's handle, not owned
    sqlite3_stmt *m_comandos[cQuantos] = {};
    QByteArray m_sessaoUtf8;               // bound to the statements (must outlive them)
    QString m_conexao;      // the control database's connection (autocommit), not owned
    bool m_retidas = false; // the transaction holds locks
    bool m_naTransacao = false; // the session's write transaction is open
    QString m_conexaoVida;  // holds this session's liveness file
    QString m_pastaVida;
    QString m_sessao;
    bool m_ativa = false;
};
