#include "erpdb/TravasRede.h"

#include <QAtomicInt>
#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSysInfo>
#include <QSqlError>
#include <QSqlQuery>
#include <QUuid>

#include "erpdb/ComandoSqlite.h"
#include "erpdb/ErroBanco.h"

#include <sqlite3.h>

namespace {

QAtomicInt g_contador;

QString novoNome(const char *prefixo)
{
    return QStringLiteral("%1_%2").arg(QLatin1String(prefixo)).arg(g_contador.fetchAndAddRelaxed(1));
}

void executa(QSqlQuery &q, const QString &contexto)
{
    if (!q.exec())
        throw ErroBanco::deSqlite(q.lastError(), contexto);
}

// Binds a text for the statement's next run only: the text must live until the run is reset.
void ligaTexto(sqlite3_stmt *s, int i, const QString &texto)
{
    sqlite3_bind_text16(s, i, texto.constData(), int(texto.size() * sizeof(QChar)), SQLITE_STATIC);
}

// Binds the record's key (?1 alias, ?2 table, ?3 key) for the statement's next run.
void ligaChave(sqlite3_stmt *s, const QString &alias, const QString &tabela, const QString &chave)
{
    ligaTexto(s, 1, alias);
    ligaTexto(s, 2, tabela);
    ligaTexto(s, 3, chave);
}

// Resets a statement when the scope ends, so no run stays open (a read would hold a snapshot of
// the lock table), also when a failure escapes.
struct Reinicia {
    sqlite3_stmt *s;
    ~Reinicia() { sqlite3_reset(s); }
};

// Parameters: ?1 alias, ?2 table, ?3 record key, ?4 this session (bound once), ?5 cursor,
// ?6 the transaction's cursor number (bound once).
const char *const kTextos[] = {
    "INSERT INTO travas (alias, tabela, chave, sessao, cursor) VALUES (?1, ?2, ?3, ?4, ?5)",
    "SELECT sessao, cursor FROM travas WHERE alias = ?1 AND tabela = ?2 AND chave = ?3",
    "DELETE FROM travas WHERE alias = ?1 AND tabela = ?2 AND chave = ?3 AND sessao = ?4 AND cursor = ?5",
    "UPDATE travas SET cursor = ?6 WHERE alias = ?1 AND tabela = ?2 AND chave = ?3 AND sessao = ?4 AND cursor = ?5",
    "DELETE FROM travas WHERE sessao = ?4 AND cursor = ?5",
    "BEGIN IMMEDIATE",
    "COMMIT",
    "ROLLBACK",
};

} // namespace

TravasRede::TravasRede() = default;

void TravasRede::criaEstrutura(QSqlDatabase db)
{
    // The lock table is the record's key alone, with no rowid and no second index: a posting
    // writes a row for every record it saves, and each b-tree more is one more page written per
    // lock. Freeing a session's locks reads the whole table, which only holds the locks held now.
    static const char *const ddl[] = {
        "CREATE TABLE IF NOT EXISTS travas (alias TEXT NOT NULL, tabela TEXT NOT NULL, chave TEXT NOT NULL,"
        " sessao TEXT NOT NULL, cursor INTEGER NOT NULL, PRIMARY KEY (alias, tabela, chave)) WITHOUT ROWID",
        "CREATE TABLE IF NOT EXISTS sessoes (sessao TEXT PRIMARY KEY, chapa TEXT, nconexao INTEGER,"
        " maquina TEXT, pid INTEGER, inicio TEXT)",
    };
    const QString ctx = QStringLiteral("preparar o controle de rede %1").arg(db.databaseName());
    QSqlQuery q(db);
    for (const char *s : ddl)
        if (!q.exec(QString::fromLatin1(s)))
            throw ErroBanco::deSqlite(q.lastError(), ctx);
    // A control file of an earlier version (a rowid table and an index by session) is brought to
    // this form in one transaction, keeping the locks other stations hold; a station of that version
    // still works on it.
    const auto formaAntiga = [&] {
        if (!q.exec(QStringLiteral("SELECT count(*) FROM sqlite_master WHERE (type = 'table' AND name = 'travas' AND sql NOT LIKE "
                                   "'%WITHOUT ROWID%') OR (type = 'index' AND name = 'travas_sessao')")))
            throw ErroBanco::deSqlite(q.lastError(), ctx);
        const bool antiga = q.next() && q.value(0).toInt() > 0;
        q.finish();
        return antiga;
    };
    if (!formaAntiga())
        return;
    if (!q.exec(QStringLiteral("BEGIN IMMEDIATE")))
        throw ErroBanco::deSqlite(q.lastError(), ctx);
    try {
        if (formaAntiga()) { // checked again: another station may have done it meanwhile
            static const char *const converte[] = {
                "DROP INDEX IF EXISTS travas_sessao",
                "CREATE TABLE travas_nova (alias TEXT NOT NULL, tabela TEXT NOT NULL, chave TEXT NOT NULL,"
                " sessao TEXT NOT NULL, cursor INTEGER NOT NULL, PRIMARY KEY (alias, tabela, chave)) WITHOUT ROWID",
                "INSERT INTO travas_nova (alias, tabela, chave, sessao, cursor) SELECT alias, tabela, chave, sessao, cursor FROM travas",
                "DROP TABLE travas",
                "ALTER TABLE travas_nova RENAME TO travas",
            };
            for (const char *s : converte)
                if (!q.exec(QString::fromLatin1(s)))
                    throw ErroBanco::deSqlite(q.lastError(), ctx);
        }
        if (!q.exec(QStringLiteral("COMMIT")))
            throw ErroBanco::deSqlite(q.lastError(), ctx);
    } catch (...) {
        q.exec(QStringLiteral("ROLLBACK"));
        throw;
    }
}

TravasRede::~TravasRede()
{
    try {
        termina();
    } catch (...) {
    }
}

QString TravasRede::arquivoVida(const QString &sessao) const
{
    return m_pastaVida + QLatin1Char('/') + sessao + QStringLiteral(".vida");
}

void TravasRede::inicia(const QString &conexao, const QString &arquivoControle)
{
    termina();
    m_sessao = QUuid::createUuid().toString(QUuid::WithoutBraces);
    m_pastaVida = QFileInfo(arquivoControle).absolutePath() + QStringLiteral("/controle_rede.sessoes");
    QDir().mkpath(m_pastaVida);
    m_conexao = conexao;
    m_bd = ComandoSqlite::conexao(QSqlDatabase::database(m_conexao, false));
    m_sessaoUtf8 = m_sessao.toUtf8();

    // The liveness file: held with an exclusive transaction for the whole session.
    m_conexaoVida = novoNome("lumexo_vida");
    {
        QSqlDatabase vida = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), m_conexaoVida);
        vida.setDatabaseName(arquivoVida(m_sessao));
        if (!vida.open())
            throw ErroBanco::deSqlite(vida.lastError(), QStringLiteral("criar o arquivo de sessão"));
        QSqlQuery q(vida);
        if (!q.exec(QStringLiteral("PRAGMA journal_mode=DELETE")) || !q.exec(QStringLiteral("CREATE TABLE IF NOT EXISTS vida (x)"))
            || !q.exec(QStringLiteral("BEGIN EXCLUSIVE")) || !q.exec(QStringLiteral("INSERT INTO vida VALUES (1)")))
            throw ErroBanco::deSqlite(q.lastError(), QStringLiteral("reservar o arquivo de sessão"));
    }

    QSqlQuery q(QSqlDatabase::database(m_conexao, false));
    q.prepare(QStringLiteral("INSERT INTO sessoes (sessao, maquina, pid, inicio) VALUES (?, ?, ?, ?)"));
    q.addBindValue(m_sessao);
    q.addBindValue(QSysInfo::machineHostName());
    q.addBindValue(QCoreApplication::applicationPid());
    q.addBindValue(QDateTime::currentDateTime().toString(Qt::ISODate));
    executa(q, QStringLiteral("registrar a sessão no controle de rede"));
    m_ativa = true;

    // Stations that died since: free their locks and files now rather than at the first conflict.
    QSqlQuery outras(QSqlDatabase::database(m_conexao, false));
    outras.prepare(QStringLiteral("SELECT sessao FROM sessoes WHERE sessao <> ?"));
    outras.addBindValue(m_sessao);
    executa(outras, QStringLiteral("consultar o controle de rede"));
    QStringList candidatas;
    while (outras.next())
        candidatas << outras.value(0).toString();
    outras.finish();
    for (const QString &s : candidatas)
        if (!sessaoViva(s))
            removeSessaoMorta(s);
}

sqlite3_stmt *TravasRede::comando(Comando c)
{
    if (sqlite3_stmt *s = m_comandos[c])
        return s;
    if (!m_bd)
        throw EDBEngineError(QStringLiteral("Não foi possível usar o controle de rede: a conexão não está aberta."), {CodigoErroBanco::NotOpen});
    sqlite3_stmt *s = nullptr;
    if (sqlite3_prepare_v3(m_bd, kTextos[c], -1, SQLITE_PREPARE_PERSISTENT, &s, nullptr) != SQLITE_OK) {
        sqlite3_finalize(s);
        falha(QStringLiteral("preparar o controle de rede"));
    }
    if (sqlite3_bind_parameter_index(s, "?4"))
        sqlite3_bind_text(s, sqlite3_bind_parameter_index(s, "?4"), m_sessaoUtf8.constData(), int(m_sessaoUtf8.size()), SQLITE_STATIC);
    if (sqlite3_bind_parameter_index(s, "?6"))
        sqlite3_bind_int(s, sqlite3_bind_parameter_index(s, "?6"), kCursorTransacao);
    m_comandos[c] = s;
    return s;
}

void TravasRede::falha(const QString &contexto) const
{
    throw ErroBanco::deSqliteNativo(sqlite3_extended_errcode(m_bd), QString::fromUtf8(sqlite3_errmsg(m_bd)), contexto);
}

void TravasRede::finalizaComandos()
{
    for (sqlite3_stmt *&s : m_comandos) {
        sqlite3_finalize(s);
        s = nullptr;
    }
}

void TravasRede::termina()
{
    finalizaComandos(); // before the connection they belong to
    m_bd = nullptr;
    if (!m_conexao.isEmpty()) {
        {
            QSqlDatabase db = QSqlDatabase::database(m_conexao, false);
            if (db.isOpen() && m_ativa) {
                QSqlQuery q(db);
                q.prepare(QStringLiteral("DELETE FROM travas WHERE sessao = ?"));
                q.addBindValue(m_sessao);
                q.exec();
                q.prepare(QStringLiteral("DELETE FROM sessoes WHERE sessao = ?"));
                q.addBindValue(m_sessao);
                q.exec();
            }
        }
        m_conexao.clear();
    }
    if (!m_conexaoVida.isEmpty()) {
        {
            QSqlDatabase vida = QSqlDatabase::database(m_conexaoVida, false);
            if (vida.isOpen()) {
                QSqlQuery q(vida);
                q.exec(QStringLiteral("ROLLBACK"));
            }
            vida.close();
        }
        QSqlDatabase::removeDatabase(m_conexaoVida);
        m_conexaoVida.clear();
        QFile::remove(arquivoVida(m_sessao));
        QFile::remove(arquivoVida(m_sessao) + QStringLiteral("-journal"));
    }
    m_ativa = false;
    m_retidas = false;
    m_naTransacao = false;
}

void TravasRede::registraConexao(const QString &chapa, int nconexao)
{
    QSqlQuery q(QSqlDatabase::database(m_conexao, false));
    q.prepare(QStringLiteral("UPDATE sessoes SET chapa = ?, nconexao = ? WHERE sessao = ?"));
    q.addBindValue(chapa);
    q.addBindValue(nconexao);
    q.addBindValue(m_sessao);
    executa(q, QStringLiteral("registrar a conexão no controle de rede"));
    // A dead session that held this number before is forgotten.
    q.prepare(QStringLiteral("DELETE FROM sessoes WHERE chapa = ? AND nconexao = ? AND sessao <> ?"));
    q.addBindValue(chapa);
    q.addBindValue(nconexao);
    q.addBindValue(m_sessao);
    executa(q, QStringLiteral("registrar a conexão no controle de rede"));
}

bool TravasRede::conexaoAbandonada(const QString &chapa, int nconexao)
{
    QSqlQuery q(QSqlDatabase::database(m_conexao, false));
    q.prepare(QStringLiteral("SELECT sessao FROM sessoes WHERE chapa = ? AND nconexao = ?"));
    q.addBindValue(chapa);
    q.addBindValue(nconexao);
    executa(q, QStringLiteral("consultar o controle de rede"));
    bool abandonada = false;
    QStringList mortas;
    while (q.next()) {
        const QString s = q.value(0).toString();
        if (s == m_sessao)
            return false;
        if (sessaoViva(s))
            return false;
        mortas << s;
        abandonada = true;
    }
    q.finish();
    for (const QString &s : mortas)
        removeSessaoMorta(s);
    return abandonada;
}

bool TravasRede::sessaoViva(const QString &sessao) const
{
    if (sessao == m_sessao)
        return m_ativa;
    const QString arquivo = arquivoVida(sessao);
    if (!QFileInfo::exists(arquivo))
        return false;
    const QString nome = novoNome("lumexo_sonda");
    bool viva = false;
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), nome);
        db.setDatabaseName(arquivo);
        db.setConnectOptions(QStringLiteral("QSQLITE_BUSY_TIMEOUT=0"));
        if (db.open()) {
            QSqlQuery q(db);
            // The owner holds an exclusive lock: even reading the schema is refused while it runs.
            viva = !q.exec(QStringLiteral("SELECT count(*) FROM sqlite_master"));
        }
        db.close();
    }
    QSqlDatabase::removeDatabase(nome);
    return viva;
}

void TravasRede::removeSessaoMorta(const QString &sessao)
{
    QSqlQuery q(QSqlDatabase::database(m_conexao, false));
    q.prepare(QStringLiteral("DELETE FROM travas WHERE sessao = ?"));
    q.addBindValue(sessao);
    executa(q, QStringLiteral("liberar travas de uma sessão encerrada"));
    // A session that wrote a connection row stays listed (as dead): its LOGNET number can be
    // taken over when every other number is in use.
    q.prepare(QStringLiteral("DELETE FROM sessoes WHERE sessao = ? AND chapa IS NULL"));
    q.addBindValue(sessao);
    executa(q, QStringLiteral("liberar uma sessão encerrada"));
    QFile::remove(arquivoVida(sessao));
    QFile::remove(arquivoVida(sessao) + QStringLiteral("-journal"));
}

TravasErp::Resultado TravasRede::trava(const QString &alias, const QString &tabela, const QString &chave, int cursor)
{
    // Inside the session's write transaction a record is locked for the transaction at once: it is
    // held until the transaction ends whatever the cursor does, so one row, written once, serves.
    const bool daTransacao = m_naTransacao;
    sqlite3_stmt *insere = comando(cTrava);
    for (int tentativa = 0; tentativa < 2; ++tentativa) {
        {
            Reinicia r{insere};
            ligaChave(insere, alias, tabela, chave);
            sqlite3_bind_int(insere, 5, daTransacao ? kCursorTransacao : cursor);
            if (sqlite3_step(insere) == SQLITE_DONE) {
                if (!daTransacao)
                    return Resultado::Tomada;
                m_retidas = true;
                return Resultado::DaTransacao;
            }
            // A busy lock table (waited for already) is not a conflict over this record: it escapes
            // as Ocupado with the other engine failures.
            if (ErroBanco::codigoDeSqliteNativo(sqlite3_extended_errcode(m_bd), QString::fromUtf8(sqlite3_errmsg(m_bd)))
                != CodigoErroBanco::KeyViol)
                falha(QStringLiteral("bloquear o registro da tabela %1").arg(tabela));
        }
        // Held: whose it is, and whether its holder still runs, is asked only now.
        QString sessao;
        int cursorDono = 0;
        if (!dono(alias, tabela, chave, sessao, cursorDono))
            continue; // released meanwhile: try again
        if (sessao == m_sessao) {
            if (cursorDono == cursor)
                return Resultado::Tomada;
            if (cursorDono == kCursorTransacao)
                return Resultado::DaTransacao; // saved in this transaction: any cursor of it may edit it again
            throw ErroBanco::travaRecusada(tabela, true);
        }
        if (sessaoViva(sessao))
            throw ErroBanco::travaRecusada(tabela, false);
        removeSessaoMorta(sessao); // a station that died holding the lock
    }
    throw ErroBanco::travaRecusada(tabela, false);
}

void TravasRede::libera(const QString &alias, const QString &tabela, const QString &chave, int cursor)
{
    sqlite3_stmt *s = comando(cLibera);
    Reinicia r{s};
    ligaChave(s, alias, tabela, chave);
    sqlite3_bind_int(s, 5, cursor);
    if (sqlite3_step(s) != SQLITE_DONE)
        falha(QStringLiteral("liberar o registro da tabela %1").arg(tabela));
}

void TravasRede::retem(const QString &alias, const QString &tabela, const QString &chave, int cursor)
{
    sqlite3_stmt *s = comando(cRetem);
    Reinicia r{s};
    ligaChave(s, alias, tabela, chave);
    sqlite3_bind_int(s, 5, cursor);
    if (sqlite3_step(s) != SQLITE_DONE)
        falha(QStringLiteral("manter o bloqueio do registro da tabela %1").arg(tabela));
    m_retidas = true;
}

bool TravasRede::dono(const QString &alias, const QString &tabela, const QString &chave, QString &sessao, int &cursor)
{
    sqlite3_stmt *s = comando(cDono);
    Reinicia r{s};
    ligaChave(s, alias, tabela, chave);
    const int rc = sqlite3_step(s);
    if (rc == SQLITE_DONE)
        return false;
    if (rc != SQLITE_ROW)
        falha(QStringLiteral("consultar o bloqueio da tabela %1").arg(tabela));
    sessao = QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(s, 0)), sqlite3_column_bytes(s, 0));
    cursor = sqlite3_column_int(s, 1);
    return true;
}

void TravasRede::liberaTransacao()
{
    m_naTransacao = false;
    if (!m_ativa || !m_retidas)
        return;
    sqlite3_stmt *s = comando(cLiberaCursor);
    Reinicia r{s};
    sqlite3_bind_int(s, 5, kCursorTransacao);
    if (sqlite3_step(s) != SQLITE_DONE)
        falha(QStringLiteral("liberar os registros bloqueados pela transação"));
    m_retidas = false;
}

void TravasRede::confirmaELibera(const std::function<void()> &confirma)
{
    m_naTransacao = false;
    if (!m_ativa || !m_retidas) {
        confirma();
        return;
    }
    // The lock table is reserved across the data file's commit: a station that gets the data file
    // right after it waits for the lock table, and then finds the rows free. Never the other way
    // round (locks freed before the commit), which would let an edit read the rows as they were.
    const auto executa = [this](Comando c) {
        sqlite3_stmt *s = comando(c);
        const int rc = sqlite3_step(s);
        sqlite3_reset(s);
        return rc == SQLITE_DONE;
    };
    if (!executa(cBegin))
        falha(QStringLiteral("reservar o controle de rede para confirmar a transação"));
    try {
        sqlite3_stmt *apaga = comando(cLiberaCursor);
        {
            Reinicia r{apaga};
            sqlite3_bind_int(apaga, 5, kCursorTransacao);
            if (sqlite3_step(apaga) != SQLITE_DONE)
                falha(QStringLiteral("liberar os registros bloqueados pela transação"));
        }
        confirma();
    } catch (...) {
        executa(cRollback);
        throw;
    }
    m_retidas = false;
    if (!executa(cCommit)) {
        // The data is committed; the locks go the ordinary way (a dead session's are taken over).
        executa(cRollback);
        m_retidas = true;
        liberaTransacao();
    }
}

void TravasRede::liberaCursor(int cursor)
{
    if (!m_ativa)
        return;
    sqlite3_stmt *s = comando(cLiberaCursor);
    Reinicia r{s};
    sqlite3_bind_int(s, 5, cursor);
    sqlite3_step(s);
}

TravasRede::Estado TravasRede::estado(const QString &alias, const QString &tabela, const QString &chave)
{
    QString sessao;
    int cursor = 0;
    if (!dono(alias, tabela, chave, sessao, cursor))
        return Estado::Livre;
    if (sessao == m_sessao)
        return Estado::DestaSessao;
    if (sessaoViva(sessao))
        return Estado::DeOutraSessao;
    removeSessaoMorta(sessao);
    return Estado::Livre;
}
