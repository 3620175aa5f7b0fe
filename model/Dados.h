#pragma once
#include <QString>
#include <memory>

#include "erpdb/QueryErp.h"
#include "model/Tipos.h"

// One SQL text of the system's dialect run on the alias of a directory: a read that returns the
// open result, a command with retries, and the next free number of a column.
class TDados {
public:
    // Prepares the query on the directory's alias with `SQL` as its only line.
    TDados(TDiretorios DataBaseName, const QString &SQL);
    ~TDados();
    TDados(const TDados &) = delete;
    TDados &operator=(const TDados &) = delete;

    // Opens the query and returns it. On failure shows the error box "Não foi possível carregar a
    // Query" with the engine's message and returns the query closed (seen as empty).
    TQueryErp &GetDados();
    // Executes a statement without rows: up to five attempts one second apart; false after the fifth
    // failure, without a message.
    static bool SetComando(TDiretorios DataBaseName, const QString &SQL);
    // "SELECT MAX(Tabela."Campo") FROM Tabela": the greatest value plus one as text, "1" when the
    // column is empty; empty text and the error box "Não foi possível realizar a pesquisa" on failure.
    static QString GetMax(TDiretorios DataBaseName, const QString &TableName, const QString &FieldName);

    const QString &DataBaseName() const { return F_DataBaseName; }
    const QString &Sql() const { return F_Sql; }

private:
    QString F_DataBaseName;
    QString F_Sql;
    std::unique_ptr<TQueryErp> Qry;
};
