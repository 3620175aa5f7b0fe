#pragma once
#include <QHash>
#include <QList>
#include <QPair>
#include <QString>
#include <QVariant>
#include <memory>

#include "erpdb/BackendErp.h"

struct sqlite3;
struct sqlite3_stmt;

// Statements of the backend's connections kept after use: a cursor is closed and opened again for
// every item of an invoice, and preparing the same text each time cost more than running it.
class ReservaComandosSqlite {
public:
    ~ReservaComandosSqlite() { esvazia(); }
    // A kept statement for this text on this connection (reset, no bindings), or nullptr.
    sqlite3_stmt *retira(sqlite3 *db, const QString &sql);
    // Keeps a statement the caller no longer uses; false when the reserve is full (the caller
    // finalizes it).
    bool guarda(sqlite3 *db, const QString &sql, sqlite3_stmt *stmt);
    // Finalizes every kept statement (before the connections close).
    void esvazia();

private:
    QHash<QPair<sqlite3 *, QString>, QList<sqlite3_stmt *>> m_livres;
    int m_total = 0;
};

// A prepared statement on a raw SQLite connection of the embedded backend, used by the table
// cursor's hot paths where the generic SQL layer's per-call overhead would dominate.
class ComandoSqlite : public ComandoBanco {
public:
    // Prepares the text, or takes a kept statement of the reserve; throws EDBEngineError.
    ComandoSqlite(sqlite3 *db, const QString &sql, const std::shared_ptr<ReservaComandosSqlite> &reserva = {});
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
    QString m_sql;
    std::weak_ptr<ReservaComandosSqlite> m_reserva;
};
