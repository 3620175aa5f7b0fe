/*
 * Runs the poppler command-line tools and zbarimg as blocking child processes so tests can read
 * what a rendered PDF holds: its text, its page count, the CODE-128 symbols near the top of a
 * page, and each word with its box in millimetres. Every helper goes through Executa, which
 * returns standard output even when the tool fails, so a failed tool shows up as empty text, zero
 * pages or an empty list. CodigosDaPagina renders one page to a temporary PNG, hands it to
 * CodigosDaImagem and then deletes the file.
 */
#include "FerramentasPdf.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QXmlStreamReader>

namespace FerramentasPdf {

QByteArray Executa(const QString &programa, const QStringList &args, bool *ok, int *status)
{
    // The call blocks: it waits up to 20 s for the program to start and then up to 3 min for it to
    // finish. If the start fails, the finish wait is skipped.
    QProcess p;
    p.start(programa, args);
    const bool iniciou = p.waitForStarted(20000);
    const bool terminou = iniciou && p.waitForFinished(180000);
    if (ok)
        *ok = terminou && p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0;
    if (status)
        *status = terminou ? p.exitCode() : -1;
    // Output is returned even when ok is false, so callers that ignore ok get whatever the tool
    // wrote before it stopped.
    return p.readAllStandardOutput();
}

QString Normaliza(const QString &t)
{
    // simplified() trims the ends and turns every run of whitespace, newlines included, into one
    // space, so line breaks in pdftotext output do not affect comparisons.
    return t.simplified();
}

QString Texto(const QString &pdf, int pagina)
{
    // -raw keeps the content-stream order of the text, and -enc UTF-8 matches the fromUtf8
    // decoding below.
    QStringList args{QStringLiteral("-raw"), QStringLiteral("-enc"), QStringLiteral("UTF-8")};
    // When pagina is zero or negative, no range is passed and every page is extracted. Passing the
    // same number to -f and -l limits the output to that one page.
    if (pagina > 0)
        args << QStringLiteral("-f") << QString::number(pagina) << QStringLiteral("-l") << QString::number(pagina);
    // The "-" output file sends the text to standard output.
    args << pdf << QStringLiteral("-");
    return Normaliza(QString::fromUtf8(Executa(QStringLiteral("pdftotext"), args)));
}

int Paginas(const QString &pdf)
{
    const QString info = QString::fromUtf8(Executa(QStringLiteral("pdfinfo"), {pdf}));
    // An absent "Pages:" line, as when pdfinfo fails, gives 0.
    const auto m = QRegularExpression(QStringLiteral("Pages:\\s+(\\d+)")).match(info);
    return m.hasMatch() ? m.captured(1).toInt() : 0;
}

QStringList CodigosDaImagem(const QString &png)
{
    // -Sdisable turns every symbology off and -Scode128.enable turns only CODE-128 back on. -q
    // drops the summary, so each output line is one "CODE-128:<data>" result.
    const QString saida = QString::fromUtf8(
        Executa(QStringLiteral("zbarimg"), {QStringLiteral("-q"), QStringLiteral("--nodbus"), QStringLiteral("-Sdisable"),
                                            QStringLiteral("-Scode128.enable"), png}));
    // SkipEmptyParts drops the empty piece after the final newline.
    return saida.split(u'\n', Qt::SkipEmptyParts);
}

QStringList CodigosDaPagina(const QString &pdf, int pagina, const QString &pastaTemp)
{
    // -singlefile makes pdftoppm write exactly prefixo + ".png" with no page suffix. The crop
    // height of 945 px at 300 dpi is 945 / 300 × 25.4 ≈ 80 mm from the top, with -y 0.
    const QString prefixo = QDir(pastaTemp).filePath(QStringLiteral("pagina"));
    // The top 80 mm of the page hold the key on every sheet; the rest only slows the reader.
    Executa(QStringLiteral("pdftoppm"), {QStringLiteral("-r"), QStringLiteral("300"), QStringLiteral("-png"),
                                         QStringLiteral("-singlefile"), QStringLiteral("-f"), QString::number(pagina),
                                         QStringLiteral("-l"), QString::number(pagina), QStringLiteral("-y"),
                                         QStringLiteral("0"), QStringLiteral("-H"), QStringLiteral("945"), pdf, prefixo});
    const QStringList r = CodigosDaImagem(prefixo + QStringLiteral(".png"));
    // The image is deleted after it is read, so the fixed name "pagina.png" can be reused on the
    // next call in the same folder.
    QFile::remove(prefixo + QStringLiteral(".png"));
    return r;
}

QList<Palavra> Palavras(const QString &pdf)
{
    // -bbox writes XHTML in which page elements contain word elements that carry xMin, yMin, xMax
    // and yMax in points.
    const QByteArray html = Executa(QStringLiteral("pdftotext"), {QStringLiteral("-bbox"), pdf, QStringLiteral("-")});
    QList<Palavra> r;
    QXmlStreamReader x(html);
    // The counter is incremented on each page start element, so words on the first page get 1.
    int pagina = 0;
    // One point is 1/72 inch, so a coordinate of 72 pt becomes 25.4 mm.
    constexpr qreal mmPorPt = 25.4 / 72.0;
    while (!x.atEnd()) {
        x.readNext();
        if (!x.isStartElement())
            continue;
        if (x.name() == u"page") {
            ++pagina;
        } else if (x.name() == u"word") {
            const auto a = x.attributes();
            // A missing attribute converts to 0 before scaling.
            auto v = [&a](const char *nome) { return a.value(QLatin1StringView(nome)).toDouble() * mmPorPt; };
            Palavra w;
            w.pagina = pagina;
            w.mm = QRectF(QPointF(v("xMin"), v("yMin")), QPointF(v("xMax"), v("yMax")));
            // readElementText consumes the word up to its end element, so the loop resumes after
            // it.
            w.texto = x.readElementText();
            r.push_back(w);
        }
    }
    return r;
}

}
