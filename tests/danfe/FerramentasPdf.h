#pragma once
// What the PDF tools of poppler and zbar find in a DANFE file.
#include <QList>
#include <QRectF>
#include <QString>
#include <QStringList>

namespace FerramentasPdf {
// Runs a program and returns its standard output; `ok` false when it could not start or failed.
QByteArray Executa(const QString &programa, const QStringList &args, bool *ok = nullptr, int *status = nullptr);
// The text of the pages (all when `pagina` is 0), in the order it was drawn, blanks collapsed.
QString Texto(const QString &pdf, int pagina = 0);
int Paginas(const QString &pdf);
// The CODE-128 symbols zbarimg reads at the top of one page rendered at 300 dpi, "CODE-128:..." each.
QStringList CodigosDaPagina(const QString &pdf, int pagina, const QString &pastaTemp);
// The CODE-128 symbols zbarimg reads in a PNG image.
QStringList CodigosDaImagem(const QString &png);

struct Palavra {
    int pagina = 0;
    QRectF mm; // from the page's top left corner
    QString texto;
};
QList<Palavra> Palavras(const QString &pdf);

// Blanks collapsed to one, ends trimmed.
QString Normaliza(const QString &t);
}
