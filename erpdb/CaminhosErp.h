#pragma once
#include <QChar>
#include <QString>

// Drive letters of the ERP's Windows paths mapped to local folders.
// Letter X maps to the folder in the environment variable LUMEXO_DRIVE_X (letter upper-cased),
// otherwise to $HOME/.lumexo/drives/X (on Windows, to the drive X: itself). Lower and upper case
// name the same drive, as on Windows.
namespace CaminhosErp {
// The folder of a drive letter (not checked for existence).
QString pastaDaUnidade(QChar letra);
// True when the drive's folder exists ("the drive exists").
bool unidadeExiste(QChar letra);
// A Windows path "V:\Sistemas\VENDAS" as a local path; other paths are returned with '/' separators.
QString caminhoLocal(const QString &caminhoWindows);
// The folder of an ERP module below a drive folder: <drive>/Sistemas/<MODULO>.
QString pastaDoModulo(const QString &pastaUnidade, const QString &modulo);
// The one data file of the embedded ERP at the drive root (every alias's tables).
QString arquivoDadosErp(const QString &pastaUnidade);
// The network-control database at the drive root (record locks, sessions, LOGNET).
QString arquivoControleRede(const QString &pastaUnidade);
// The data file of a module in the old layout (one file per module folder), when one is there;
// empty otherwise. Such a folder is refused: it has to be created again.
QString arquivoLayoutAntigo(const QString &pastaUnidade);
}
