#pragma once
#include <QHash>
#include <QMap>
#include <QSqlDatabase>
#include <QString>
#include <QStringList>
#include <memory>
#include <vector>

#include "erpdb/Catalogo.h"
#include "erpdb/ComandoSqlite.h"
#include "erpdb/TravasRede.h"

// The database session of one station: one SQLite connection on the drive's network-control
// database with the ten module databases attached under their alias names, so a statement or a
// transaction can span modules. A module whose file is missing or unreadable is not attached;
// every access to one of its tables then fails with a message that says why.
class TSessaoErp {
public:
    TSessaoErp();
    ~TSessaoErp();
    TSessaoErp(const TSessaoErp &) = delete;
    TSessaoErp &operator=(const TSessaoErp &) = delete;

    // Opens the session on a drive folder (creates the network-control database when missing).
    // Throws EDBEngineError when the control database cannot be opened.
    void abre(const QString &pastaUnidade);
    // Drops the connections and releases every lock of the session.
    void fecha();
    bool ativa() const { return m_ativa; }
    const QString &pastaUnidade() const { return m_pastaUnidade; }

    // The session's connection (valid while active).
    QSqlDatabase bd() const;
    TravasRede &travas() { return m_travas; }

    // Adds a table password to the session. SQLite files carry no passwords, so they are only
    // kept for a backend that checks them; they are never logged or shown.
    void adicionaSenha(const QString &senha);
    int quantidadeSenhas() const { return m_senhas.size(); }

    // True when the alias is one of the ten and its module database is attached.
    bool aliasDisponivel(const QString &alias) const;
    // Throws EDBEngineError (alias unknown, session closed, module file missing or damaged).
    void exigeAlias(const QString &alias, const QString &tabela = {}) const;
    // The module database file of an alias.
    QString arquivoDoAlias(const QString &alias) const;

    // Live layout of a table as installed (column names, catalogue types, declared key);
    // nullptr when the table does not exist. Cached per session.
    const TabelaEsquema *estruturaViva(const QString &alias, const QString &tabela);
    // Forgets cached layouts (after the tables were changed).
    void esqueceEstruturas() { m_estruturas.clear(); }

    // A prepared statement on the session's connection; finalized when the session closes.
    // Throws EDBEngineError.
    std::shared_ptr<ComandoSqlite> prepara(const QString &sql);

    // A new id for a cursor of this session (locks are owned per cursor).
    int novoIdCursor() { return ++m_ultimoCursor; }
    // Changes every time the session is opened or closed (cursors re-check their alias then).
    int geracao() const { return m_geracao; }
    // Depth of open transactions (TTransacaoErp); 0 means autocommit.
    int &profundidadeTransacao() { return m_transacoes; }

private:
    QString m_conexao;
    QString m_pastaUnidade;
    bool m_ativa = false;
    QMap<QString, QString> m_indisponivel; // alias -> reason it is not attached
    QStringList m_senhas;
    TravasRede m_travas;
    QHash<QString, std::shared_ptr<TabelaEsquema>> m_estruturas;
    int m_ultimoCursor = 0;
    int m_transacoes = 0;
    int m_geracao = 0;
    std::vector<std::weak_ptr<ComandoSqlite>> m_comandos;
};
