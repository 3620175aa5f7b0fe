/*
 * Wraps raw sqlite3 statements and keeps used ones for reuse. ComandoSqlite first asks the shared
 * ReservaComandosSqlite for a statement with the same text on the same connection, and prepares a
 * new one only when none is kept. When a command is finalized or destroyed, it hands its statement
 * back to the reserve if the reserve still exists and has room; otherwise the statement is
 * finalized. The reserve must be emptied with esvazia before its connections close.
 */
#include "erpdb/ComandoSqlite.h"

#include <QSqlDatabase>
#include <QSqlDriver>
#include <sqlite3.h>

#include "erpdb/ErroBanco.h"

namespace {
// Kept statements in all; beyond that a statement is finalized as before.
constexpr int kMaximoGuardados = 512;
}

// Keeps one list per (connection, text) pair and takes from its end, so the most recently kept
// statement is reused first.
sqlite3_stmt *ReservaComandosSqlite::retira(sqlite3 *db, const QString &sql)
{
    const auto it = m_livres.find({db, sql});
    if (it == m_livres.end() || it->isEmpty())
        return nullptr;
    --m_total;
    return it->takeLast();
}

// The limit counts statements across all keys: once 512 are kept, every further one is refused.
bool ReservaComandosSqlite::guarda(sqlite3 *db, const QString &sql, sqlite3_stmt *stmt)
{
    if (m_total >= kMaximoGuardados)
        return false;
    // Reset and cleared here, so whoever takes the statement later gets it with no pending step
    // and no old values.
    sqlite3_reset(stmt);
    sqlite3_clear_bindings(stmt);
    m_livres[{db, sql}].append(stmt);
    ++m_total;
    return true;
}

void ReservaComandosSqlite::esvazia()
{
    for (const QList<sqlite3_stmt *> &lista : std::as_const(m_livres))
        for (sqlite3_stmt *s : lista)
            sqlite3_finalize(s);
    m_livres.clear();
    m_total = 0;
}

ComandoSqlite::ComandoSqlite(sqlite3 *db, const QString &sql, const std::shared_ptr<ReservaComandosSqlite> &reserva)
    : m_db(db), m_sql(sql), m_reserva(reserva)
{
    if (!m_db)
        throw EDBEngineError(QStringLiteral("Banco de dados do ERP indisponível: a sessão não foi aberta."), {CodigoErroBanco::NotOpen});
    // A kept statement is reused as it is, with no new prepare.
    if (reserva && (m_stmt = reserva->retira(m_db, sql)))
        return;
    const QByteArray texto = sql.toUtf8();
    const int rc = sqlite3_prepare_v2(m_db, texto.constData(), int(texto.size()), &m_stmt, nullptr);
    if (rc != SQLITE_OK) {
        const int codigo = sqlite3_extended_errcode(m_db);
        const QString msg = QString::fromUtf8(sqlite3_errmsg(m_db));
        // Whatever prepare left in m_stmt is freed; finalizing a null statement does nothing in
        // SQLite.
        sqlite3_finalize(m_stmt);
        m_stmt = nullptr;
        throw ErroBanco::deSqliteNativo(codigo, msg, QStringLiteral("preparar o acesso à tabela"));
    }
}

ComandoSqlite::~ComandoSqlite()
{
    finaliza();
}

void ComandoSqlite::finaliza()
{
    if (!m_stmt)
        return;
    const auto reserva = m_reserva.lock();
    // The reserve is held weakly: when it is already gone, or it is full, the statement is
    // finalized instead of kept.
    if (!reserva || !reserva->guarda(m_db, m_sql, m_stmt))
        sqlite3_finalize(m_stmt);
    m_stmt = nullptr;
}

void ComandoSqlite::liga(int i, const QVariant &bruto)
{
    // Parameter indexes are 0-based here but 1-based in SQLite.
    const int n = i + 1;
    if (!bruto.isValid() || bruto.isNull()) {
        sqlite3_bind_null(m_stmt, n);
        return;
    }
    switch (bruto.metaType().id()) {
    case QMetaType::Int:
    case QMetaType::LongLong:
    case QMetaType::UInt:
    case QMetaType::ULongLong:
    // Bool is bound as the integer 0 or 1.
    case QMetaType::Bool:
        sqlite3_bind_int64(m_stmt, n, bruto.toLongLong());
        return;
    case QMetaType::Double:
    case QMetaType::Float:
        sqlite3_bind_double(m_stmt, n, bruto.toDouble());
        return;
    default: {
        // UTF-8, the data file's encoding: SQLite then stores the bytes without converting them.
        const QByteArray s = bruto.toString().toUtf8();
        // SQLITE_TRANSIENT makes SQLite copy the bytes, which is needed because s is destroyed on
        // return.
        sqlite3_bind_text(m_stmt, n, s.constData(), int(s.size()), SQLITE_TRANSIENT);
        return;
    }
    }
}

bool ComandoSqlite::passo(const QString &contexto)
{
    if (!m_stmt)
        throw EDBEngineError(QStringLiteral("Não foi possível %1: a conexão com o banco de dados foi fechada.").arg(contexto),
                             {CodigoErroBanco::NotOpen});
    const int rc = sqlite3_step(m_stmt);
    if (rc == SQLITE_ROW)
        return true;
    if (rc == SQLITE_DONE)
        return false;
    const int codigo = sqlite3_extended_errcode(m_db);
    const QString msg = QString::fromUtf8(sqlite3_errmsg(m_db));
    // The statement is reset after a failure so the next passo can run it from the start.
    sqlite3_reset(m_stmt);
    throw ErroBanco::deSqliteNativo(codigo, msg, contexto);
}

QVariant ComandoSqlite::coluna(int i) const
{
    switch (sqlite3_column_type(m_stmt, i)) {
    case SQLITE_INTEGER: return QVariant(qint64(sqlite3_column_int64(m_stmt, i)));
    case SQLITE_FLOAT: return QVariant(sqlite3_column_double(m_stmt, i));
    case SQLITE_TEXT:
        return QVariant(QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(m_stmt, i)), sqlite3_column_bytes(m_stmt, i)));
    case SQLITE_BLOB:
        return QVariant(QByteArray(static_cast<const char *>(sqlite3_column_blob(m_stmt, i)), sqlite3_column_bytes(m_stmt, i)));
    default: return QVariant();
    }
}

void ComandoSqlite::reinicia()
{
    if (!m_stmt)
        return;
    sqlite3_reset(m_stmt);
    sqlite3_clear_bindings(m_stmt);
}

// sqlite3_changes reports the last INSERT, UPDATE or DELETE completed on the whole connection, not
// only on this statement.
int ComandoSqlite::alteradas() const
{
    return sqlite3_changes(m_db);
}

// Reads the driver's native handle, and accepts it only when the variant's type name is exactly
// "sqlite3*".
sqlite3 *ComandoSqlite::conexao(const QSqlDatabase &db)
{
    if (!db.isValid() || !db.driver())
        return nullptr;
    const QVariant h = db.driver()->handle();
    if (!h.isValid() || qstrcmp(h.typeName(), "sqlite3*") != 0)
        return nullptr;
    return *static_cast<sqlite3 *const *>(h.constData());
}
