#pragma once
#include <QString>
#include <QVariant>

#include "erpdb/BackendErp.h"

struct sqlite3;
struct sqlite3_stmt;

// A prepared statement on a raw SQLite connection of the embedded backend, used by the table
// cursor's hot paths where the generic SQL layer's per-call overhead would dominate.
class ComandoSqlite : public ComandoBanco {
public:
    // Prepares the text; throws EDBEngineError.
    ComandoSqlite(sqlite3 *db, const QString &sql);
    ~ComandoSqlite() override;
    ComandoSqlite(const ComandoSqlite &) = delete;
    ComandoSqlite &operator=(const ComandoSqlite &) = delete;

    void finaliza() override;
    bool valido() const { return m_stmt != nullptr; }
    void liga(int i, const QVariant &bruto) override;
    bool passo(const QString &contexto) override;
    QVariant coluna(int i) const override;
    void reinicia() override;
    int alteradas() const override;

    // The raw connection behind a Qt SQLite connection (nullptr for another driver).
    static sqlite3 *conexao(const class QSqlDatabase &db);

private:
    sqlite3 *m_db;
    sqlite3_stmt *m_stmt = nullptr;
};
