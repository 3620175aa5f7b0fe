#pragma once
#include <QString>
#include <QVariant>

struct sqlite3;
struct sqlite3_stmt;

// A prepared statement on the session's own SQLite connection, used by the table cursor's hot
// paths (moves, look-ups, saves) where the generic SQL layer's per-call overhead would dominate.
// Values are bound and read in their stored form (null, integer, real, text).
class ComandoSqlite {
public:
    // Prepares the text; throws EDBEngineError.
    ComandoSqlite(sqlite3 *db, const QString &sql);
    ~ComandoSqlite();
    ComandoSqlite(const ComandoSqlite &) = delete;
    ComandoSqlite &operator=(const ComandoSqlite &) = delete;

    // Releases the statement (the connection is closing); the object becomes unusable.
    void finaliza();
    bool valido() const { return m_stmt != nullptr; }

    // Binds parameter i (0-based) to a stored value.
    void liga(int i, const QVariant &bruto);
    // Runs one step: true when a row is available, false when done. Throws EDBEngineError
    // (`contexto` says what was being done).
    bool passo(const QString &contexto);
    // Column i of the current row, in stored form.
    QVariant coluna(int i) const;
    // Ends the run and clears the bindings, so no read stays open.
    void reinicia();
    qint64 ultimoRowid() const;
    int alteradas() const;

    // The raw connection behind a Qt SQLite connection (nullptr for another driver).
    static sqlite3 *conexao(const class QSqlDatabase &db);

private:
    sqlite3 *m_db;
    sqlite3_stmt *m_stmt = nullptr;
};
