/*
 * Provides record locks on PostgreSQL session-level advisory locks, each keyed by two 32-bit
 * hashes: one of the alias and table, one of the record key. A local hash map records which
 * cursor, or the transaction, owns each lock this session took. Repeat takes, ownership checks and
 * local state queries are answered from the map without a round trip. Every server call goes
 * through executa, which uses libpq prepared statements when the connection is native and the Qt
 * driver otherwise. inicia must run before locks are taken; termina frees every advisory lock of
 * the session and empties the map.
 */
#include "erpdb/TravasPostgres.h"

#include <libpq-fe.h>

#include <QSqlDatabase>
#include <QSqlQuery>

#include "erpdb/BackendPostgres.h"

namespace {

// Joins alias, table and key into one map key, which soltaDo splits back with section to rebuild
// the two hashes.
const QChar kSep(0x1F);

// Sections 0 to 1 give "alias␟tabela" and section 2 gives the key, matching the texts trava
// hashes.
QString chaveCompleta(const QString &alias, const QString &tabela, const QString &chave)
{
    return alias + kSep + tabela + kSep + chave;
}

// The statements of the locks. The release of many takes arrays: one round trip for every lock a
// transaction or a cursor held.
enum { kTenta, kSolta, kSoltaVarias };
// Indexed by the enum above; each statement takes exactly two parameters, which is what the
// two-slot array in executa holds.
const char *const kTextos[] = {
    "SELECT pg_try_advisory_lock(CAST(? AS integer), CAST(? AS integer))",
    "SELECT pg_advisory_unlock(CAST(? AS integer), CAST(? AS integer))",
    "SELECT count(pg_advisory_unlock(a, b)) FROM unnest(CAST(? AS integer[]), CAST(? AS integer[])) AS t(a, b)",
};

} // namespace

void TravasPostgres::inicia()
{
    m_ativa = true;
    PGconn *pg = BackendPostgres::conexaoNativa(QSqlDatabase::database(m_conexao, false));
    // Null when the connection is not a libpq one, which sends executa down the QSqlQuery path.
    m_preparados = pg ? std::make_shared<PreparadosPostgres>(pg) : nullptr;
}

QByteArray TravasPostgres::executa(int qual, std::initializer_list<QByteArray> valores, const QString &contexto)
{
    const QString sql = QString::fromLatin1(kTextos[qual]);
    // The second argument is ignored; every failure is reported with the caller's context.
    auto falha = [&contexto](const QSqlError &e, const QString &) { return ErroBanco::dePostgres(e, contexto); };
    if (!m_preparados) {
        QSqlQuery q(QSqlDatabase::database(m_conexao, false));
        q.prepare(sql);
        for (const QByteArray &v : valores)
            q.addBindValue(QString::fromLatin1(v));
        if (!q.exec() || !q.next())
            throw falha(q.lastError(), contexto);
        // Normalises the Qt result to libpq's "t"/"f" text, so tenta's startsWith('t') works on
        // both paths.
        return q.value(0).toBool() ? QByteArrayLiteral("t") : QByteArrayLiteral("f");
    }
    int n = 0;
    // n receives the statement's parameter count, which PQexecPrepared needs.
    const QByteArray &nome = m_preparados->nome(sql, n, falha);
    const char *v[2] = {nullptr, nullptr};
    int i = 0;
    for (const QByteArray &x : valores)
        v[i++] = x.constData();
    // Parameters go as text, so their lengths and formats may be null.
    PGresult *r = PQexecPrepared(m_preparados->conexao(), nome.constData(), n, v, nullptr, nullptr, 0);
    if (PQresultStatus(r) != PGRES_TUPLES_OK || PQntuples(r) < 1) {
        const QSqlError e = PreparadosPostgres::erroDe(m_preparados->conexao(), r);
        PQclear(r);
        throw falha(e, contexto);
    }
    const QByteArray primeiro(PQgetvalue(r, 0, 0));
    PQclear(r);
    return primeiro;
}

TravasPostgres::TravasPostgres(QString conexao) : m_conexao(std::move(conexao)) {}

TravasPostgres::~TravasPostgres()
{
    // termina is wrapped so a failure cannot escape the destructor.
    try {
        termina();
    } catch (...) {
    }
}

qint32 TravasPostgres::hash(const QString &texto)
{
    // The FNV-1a offset basis; an empty text returns it unchanged, which as qint32 is -2128831035.
    quint32 h = 2166136261u;
    for (const char c : texto.toUtf8()) {
        h ^= quint8(c);
        h *= 16777619u;
    }
    return qint32(h);
}

void TravasPostgres::termina()
{
    if (m_ativa) {
        QSqlQuery q(QSqlDatabase::database(m_conexao, false));
        q.exec(QStringLiteral("SELECT pg_advisory_unlock_all()"));
    }
    if (m_preparados)
        m_preparados->esquece();
    m_preparados.reset();
    m_donos.clear();
    m_ativa = false;
}

bool TravasPostgres::tenta(qint32 a, qint32 b, const QString &tabela)
{
    const QByteArray r = executa(kTenta, {QByteArray::number(a), QByteArray::number(b)},
                                 QStringLiteral("bloquear o registro da tabela %1").arg(tabela));
    return r.startsWith('t');
}

void TravasPostgres::solta(qint32 a, qint32 b)
{
    try {
        executa(kSolta, {QByteArray::number(a), QByteArray::number(b)}, QStringLiteral("liberar o registro"));
    } catch (const EDBEngineError &) {
        // A lost connection has freed the lock already.
    }
}

void TravasPostgres::soltaDo(int cursor)
{
    // Builds two PostgreSQL array literals in step, for example "{11,12}" and "{21,22}", pairing
    // element i of each.
    QByteArray as = "{", bs = "{";
    for (auto it = m_donos.begin(); it != m_donos.end();) {
        if (it.value() != cursor) {
            ++it;
            continue;
        }
        if (as.size() > 1) {
            as += ',';
            bs += ',';
        }
        as += QByteArray::number(hash(it.key().section(kSep, 0, 1)));
        bs += QByteArray::number(hash(it.key().section(kSep, 2)));
        it = m_donos.erase(it);
    }
    // No lock is owned by this cursor, so no round trip is made.
    if (as.size() == 1)
        return;
    try {
        executa(kSoltaVarias, {as + '}', bs + '}'}, QStringLiteral("liberar os registros bloqueados"));
    } catch (const EDBEngineError &) {
        // A lost connection has freed the locks already.
    }
}

TravasErp::Resultado TravasPostgres::trava(const QString &alias, const QString &tabela, const QString &chave, int cursor)
{
    const QString k = chaveCompleta(alias, tabela, chave);
    const auto it = m_donos.constFind(k);
    if (it != m_donos.constEnd()) {
        // Owners 0 (the transaction) and the calling cursor are accepted; any other cursor of this
        // session gets travaRecusada with true.
        if (it.value() == cursor)
            return Resultado::Tomada;
        if (it.value() == kCursorTransacao)
            return Resultado::DaTransacao;
        throw ErroBanco::travaRecusada(tabela, true);
    }
    // A refused try means another server session holds the lock.
    if (!tenta(hash(alias + kSep + tabela), hash(chave), tabela))
        throw ErroBanco::travaRecusada(tabela, false);
    m_donos.insert(k, cursor);
    return Resultado::Tomada;
}

void TravasPostgres::libera(const QString &alias, const QString &tabela, const QString &chave, int cursor)
{
    const QString k = chaveCompleta(alias, tabela, chave);
    const auto it = m_donos.find(k);
    // Only the owning cursor frees; a lock retained by the transaction stays until
    // liberaTransacao.
    if (it == m_donos.end() || it.value() != cursor)
        return;
    m_donos.erase(it);
    solta(hash(alias + kSep + tabela), hash(chave));
}

void TravasPostgres::retem(const QString &alias, const QString &tabela, const QString &chave, int cursor)
{
    const auto it = m_donos.find(chaveCompleta(alias, tabela, chave));
    if (it != m_donos.end() && it.value() == cursor)
        it.value() = kCursorTransacao;
}

void TravasPostgres::liberaTransacao()
{
    soltaDo(kCursorTransacao);
}

void TravasPostgres::liberaCursor(int cursor)
{
    soltaDo(cursor);
}

TravasErp::Estado TravasPostgres::estado(const QString &alias, const QString &tabela, const QString &chave)
{
    if (m_donos.contains(chaveCompleta(alias, tabela, chave)))
        return Estado::DestaSessao;
    const qint32 a = hash(alias + kSep + tabela), b = hash(chave);
    // Probes by taking the lock and releasing it at once when the take succeeds.
    if (!tenta(a, b, tabela))
        return Estado::DeOutraSessao;
    solta(a, b);
    return Estado::Livre;
}

void TravasPostgres::registraConexao(const QString &chapa, int nconexao)
{
    // The connection number stays held by this server session for as long as it lives.
    const qint32 a = hash(QStringLiteral("LOGNET")), b = hash(chapa + kSep + QString::number(nconexao));
    if (!m_conexaoRegistrada.isEmpty()) {
        const QStringList partes = m_conexaoRegistrada.split(kSep);
        // The previous registration is released before the new number is taken.
        solta(a, hash(partes.value(0) + kSep + partes.value(1)));
    }
    tenta(a, b, QStringLiteral("LOGNET"));
    m_conexaoRegistrada = chapa + kSep + QString::number(nconexao);
}

bool TravasPostgres::conexaoAbandonada(const QString &chapa, int nconexao)
{
    // The number this session registered is never abandoned.
    if (m_conexaoRegistrada == chapa + kSep + QString::number(nconexao))
        return false;
    const qint32 a = hash(QStringLiteral("LOGNET")), b = hash(chapa + kSep + QString::number(nconexao));
    // A successful take means no session holds the number; the probe lock is then released.
    if (!tenta(a, b, QStringLiteral("LOGNET")))
        return false; // a live station holds the number
    solta(a, b);
    return true;
}
