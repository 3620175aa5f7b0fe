#pragma once
#include <QString>

class QFileDialog;
class QWidget;

// The open-file and folder dialogs of the program. They never read a file's contents: the icons
// and type names come from the file's name alone (a dialog that sniffs a file to guess its type
// opens and closes it, and closing any descriptor of a file drops every POSIX lock this process
// holds on it, the ERP database's included). Names as long as an NF-e's 44-digit key show whole.
namespace DialogosArquivo {

// Empty when cancelled.
QString escolheArquivo(QWidget *pai, const QString &titulo, const QString &pastaInicial, const QString &filtroQt);
QString escolhePasta(QWidget *pai, const QString &titulo, const QString &pastaInicial);
// Sets up a dialog the way both of the above do (for dialogs built elsewhere).
void prepara(QFileDialog &dialogo);

} // namespace DialogosArquivo
