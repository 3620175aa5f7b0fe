#pragma once
#include <QString>
#include <QTemporaryDir>
#include <optional>

class QTextStream;

// The ERP a command opens: a drive letter mapped as the desktop program maps it, a folder made by
// "lumexo erp criar"/"lumexo erp demo" (then reached as drive V), or a PostgreSQL server.
struct UnidadeErp {
    QString letra;
    // Without a drive V on this machine, a server's ERP gets an empty folder for the data module's
    // drive check, living as long as the command.
    std::optional<QTemporaryDir> vazia;

    // Sets the process up for `drive` (letter or folder) or `conexao` (a server); false after writing
    // the reason to `err`.
    bool prepara(const QString &drive, const QString &conexao, QTextStream &err);
};
