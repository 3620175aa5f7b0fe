/*
 * Builds the program's file and folder dialogs on Qt's non-native QFileDialog. prepara applies the
 * shared setup: an icon provider that answers from QFileInfo's name and directory flag, and a
 * larger dialog with wider detail columns. escolheArquivo and escolhePasta each build a modal
 * dialog, run prepara on it, and return the first selected path. The icon provider is a
 * function-local static, so every dialog shares the same one and it outlives each of them.
 */
#include "app/gui/DialogosArquivo.h"

#include <QAbstractFileIconProvider>
#include <QApplication>
#include <QFileDialog>
#include <QFileInfo>
#include <QHeaderView>
#include <QStyle>
#include <QTreeView>

namespace {

// Icons and type names from the name alone: a folder, a file, or the file's extension.
class IconesSemLeitura : public QAbstractFileIconProvider {
public:
    // DontUseCustomDirectoryIcons keeps the provider from looking inside folders for their own
    // icons. The overrides below pick icons by kind only.
    IconesSemLeitura() { setOptions(DontUseCustomDirectoryIcons); }
    QIcon icon(IconType tipo) const override
    {
        QStyle *estilo = QApplication::style();
        switch (tipo) {
        case Folder:
            return estilo->standardIcon(QStyle::SP_DirIcon);
        case Drive:
            return estilo->standardIcon(QStyle::SP_DriveHDIcon);
        case Computer:
            return estilo->standardIcon(QStyle::SP_ComputerIcon);
        default:
            return estilo->standardIcon(QStyle::SP_FileIcon);
        }
    }
    QIcon icon(const QFileInfo &info) const override { return icon(info.isDir() ? Folder : File); }
    QString type(const QFileInfo &info) const override
    {
        if (info.isDir())
            return QStringLiteral("Pasta");
        // The type column reads e.g. "Arquivo XML" for nota.xml, and just "Arquivo" when the name
        // has no suffix.
        const QString sufixo = info.suffix();
        return sufixo.isEmpty() ? QStringLiteral("Arquivo") : QStringLiteral("Arquivo %1").arg(sufixo.toUpper());
    }
};

IconesSemLeitura &icones()
{
    static IconesSemLeitura p;
    return p;
}

// Room for "<44-digit key>-procNFe.xml" in the name column.
void larguraDosNomes(QFileDialog &d)
{
    // Grows the dialog to at least 960×540 but never shrinks one that is already larger.
    d.resize(qMax(d.width(), 960), qMax(d.height(), 540));
    // The columns are reached through the child named "treeView" in Qt's own dialog. When no such
    // child is found, only the size changes.
    if (auto *arvore = d.findChild<QTreeView *>(QStringLiteral("treeView"))) {
        // The name column fits 44 zeros plus "-procNFe.xml" in the tree's font, plus 48 pixels.
        const int largura = arvore->fontMetrics().horizontalAdvance(QString(44, QLatin1Char('0')) + QStringLiteral("-procNFe.xml")) + 48;
        arvore->header()->resizeSection(0, largura);
        // Size, type and date whole too.
        const QFontMetrics m = arvore->fontMetrics();
        arvore->header()->resizeSection(1, m.horizontalAdvance(QStringLiteral("999,99 KiB")) + 24);
        arvore->header()->resizeSection(2, m.horizontalAdvance(QStringLiteral("Arquivo DB-SHM")) + 24);
        arvore->header()->resizeSection(3, m.horizontalAdvance(QStringLiteral("13 Dec 2026 18:03:00")) + 24);
    }
}

} // namespace

namespace DialogosArquivo {

void prepara(QFileDialog &d)
{
    // Qt's own dialog (the desktop's may not speak Portuguese, and may sniff files on its own).
    d.setOption(QFileDialog::DontUseNativeDialog, true);
    d.setOption(QFileDialog::DontUseCustomDirectoryIcons, true);
    // A pointer to the shared static provider is stored, so it stays valid for as long as any
    // dialog exists.
    d.setIconProvider(&icones());
    d.setViewMode(QFileDialog::Detail);
    larguraDosNomes(d);
}

QString escolheArquivo(QWidget *pai, const QString &titulo, const QString &pastaInicial, const QString &filtroQt)
{
    QFileDialog d(pai, titulo, pastaInicial, filtroQt);
    d.setObjectName(QStringLiteral("dlgEscolheArquivo"));
    d.setFileMode(QFileDialog::ExistingFile);
    d.setAcceptMode(QFileDialog::AcceptOpen);
    prepara(d);
    // A cancelled dialog, or an accepted one with nothing selected, gives an empty string.
    if (d.exec() != QDialog::Accepted || d.selectedFiles().isEmpty())
        return {};
    return d.selectedFiles().constFirst();
}

QString escolhePasta(QWidget *pai, const QString &titulo, const QString &pastaInicial)
{
    QFileDialog d(pai, titulo, pastaInicial);
    d.setObjectName(QStringLiteral("dlgEscolhePasta"));
    d.setFileMode(QFileDialog::Directory);
    // Directory mode with ShowDirsOnly lists only folders, and the selection is the chosen
    // folder's path.
    d.setOption(QFileDialog::ShowDirsOnly, true);
    prepara(d);
    if (d.exec() != QDialog::Accepted || d.selectedFiles().isEmpty())
        return {};
    return d.selectedFiles().constFirst();
}

} // namespace DialogosArquivo
