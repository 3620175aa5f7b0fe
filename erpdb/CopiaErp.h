#pragma once
#include <QString>
#include <functional>

// Copying a whole ERP from one backend to the other (an embedded folder to a server and back),
// table by table, one transaction per table, with the row counts checked at the end. The origin
// is read as one snapshot, so a store in use (a batch posting) gives a consistent copy. The
// destination is created (or completed) first and must hold no rows: nothing is ever merged.
// The connection log (LOGNET) is not copied: it describes the stations connected to the origin.
namespace CopiaErp {
struct Resultado {
    int tabelas = 0;
    qint64 linhas = 0;
};
// True when the text names a PostgreSQL server (a libpq connection string) and not a folder.
bool ehServidor(const QString &destino);
// Throws EDBEngineError or ELumexo; `progresso` gets one Portuguese line per table.
Resultado copiar(const QString &origem, const QString &destino, const std::function<void(const QString &)> &progresso);
}
