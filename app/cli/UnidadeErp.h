#pragma once
#include <QString>
#include <QTemporaryDir>
#include <optional>

class QTextStream;
class TDM_BDE;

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
    // True when the data module opened every alias of the ERP; otherwise writes why to `err`: the
    // server that could not be opened, the real reason a data file that is there cannot be used
    // (damaged, truncated, empty), or that there is no ERP on the drive.
    bool confere(TDM_BDE &dm, const QString &conexao, QTextStream &err) const;
};
