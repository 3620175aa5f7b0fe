#pragma once
#include <QString>
#include <QTemporaryDir>
#include <optional>

class QTextStream;
class TDM_BDE;

// The ERP a command opens: a drive letter mapped as the desktop program maps it, a folder made by
// "lumexo erp criar"/"lumexo erp demo" (then reached as drive V), or a PostgreSQL server. What the
// command line names wins over the environment and every INI; without --drive and --conexao the
// [ERP] section of the INI given (or of the program's INI) decides.
struct UnidadeErp {
    QString letra;
    // The server the ERP lives on (empty: the embedded ERP of the drive).
    QString conexao;
    // Without a drive V on this machine, a server's ERP gets an empty folder for the paths the
    // settings give under V:, living as long as the command.
    std::optional<QTemporaryDir> vazia;

    // Sets the process up for `drive` (letter or folder), `conexao` (a server) or, when neither is
    // given, for the ERP the INI `ini` (empty: the program's) names; false after writing the reason
    // to `err`.
    bool prepara(const QString &drive, const QString &conexao, QTextStream &err, const QString &ini = {});
    // "ERP: pasta … (unidade V)" or "ERP: banco … em … (usuário …)": the one line that names the ERP
    // this command opens, without secrets.
    QString descricao() const;
    // True when the data module opened every alias of the ERP; otherwise writes why to `err`: the
    // server that could not be opened, the real reason a data file that is there cannot be used
    // (damaged, truncated, empty), or that there is no ERP on the drive.
    bool confere(TDM_BDE &dm, QTextStream &err) const;
};
