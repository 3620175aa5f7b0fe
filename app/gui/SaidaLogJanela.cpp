/*
 * Shows the activity log in a read-only QTextBrowser. Each adicionaLinha call appends one text
 * block of coloured stretches, and web addresses inside each stretch become underlined anchors
 * whose clicks are passed to QDesktopServices. FLinhas counts the blocks. That count lets the
 * first append skip the separator, lets removePrimeiraLinha clear the document instead of deleting
 * its only block, and lets textoVisivel return nothing for an empty log.
 */
#include "app/gui/SaidaLogJanela.h"

#include <QCoreApplication>
#include <QDesktopServices>
#include <QRegularExpression>
#include <QScrollBar>
#include <QTextBlock>
#include <QTextBrowser>
#include <QTextCursor>
#include <QUrl>

#include "app/gui/CoresSistema.h"
#include "app/gui/FonteMonoespacada.h"

namespace {

// Web addresses as the person writes them; the frame bar and closing punctuation are not part of them.
const QRegularExpression &padraoEndereco()
{
    static const QRegularExpression re(QStringLiteral(R"((?:https?://|ftp://|www\.)[^\s|<>"]*[^\s|<>".,;:!?)\]])"),
                                       QRegularExpression::CaseInsensitiveOption);
    return re;
}

QUrl urlDoEndereco(const QString &endereco)
{
    if (endereco.startsWith(QLatin1String("www."), Qt::CaseInsensitive))
        return QUrl(QStringLiteral("http://") + endereco);
    return QUrl(endereco);
}

// Inserts one stretch, turning the web addresses in it into links of the same colour.
void insereTrecho(QTextCursor &c, const QString &texto, const QColor &cor)
{
    QTextCharFormat normal;
    normal.setForeground(cor);
    int inicio = 0;
    auto it = padraoEndereco().globalMatch(texto);
    while (it.hasNext()) {
        const auto m = it.next();
        // The plain text between the previous match and this one; when two addresses touch, this
        // inserts an empty piece.
        c.insertText(texto.mid(inicio, m.capturedStart() - inicio), normal);
        QTextCharFormat link = normal;
        link.setAnchor(true);
        // Only the href gets the added scheme; the visible text stays exactly as written.
        link.setAnchorHref(urlDoEndereco(m.captured()).toString());
        link.setFontUnderline(true);
        c.insertText(m.captured(), link);
        inicio = m.capturedEnd();
    }
    // The rest after the last address, or the whole stretch when it has none.
    c.insertText(texto.mid(inicio), normal);
}

} // namespace

SaidaLogJanela::SaidaLogJanela(QTextBrowser *controle) : FRichEdit(controle)
{
    QFont f = fonteCourierNegrito();
    f.setPointSize(11);
    FRichEdit->setFont(f);
    FRichEdit->document()->setDefaultFont(f);
    FRichEdit->setReadOnly(true);
    FRichEdit->setLineWrapMode(QTextEdit::NoWrap);
    FRichEdit->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    FRichEdit->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    FRichEdit->setUndoRedoEnabled(false);
    // The browser must not navigate itself, which would replace the log; clicks reach only the
    // anchorClicked handler below.
    FRichEdit->setOpenLinks(false);
    FRichEdit->setOpenExternalLinks(false);
    FRichEdit->setTextInteractionFlags(Qt::TextBrowserInteraction);
    // The selection keeps its colour when the control loses the focus.
    QPalette pal = FRichEdit->palette();
    pal.setColor(QPalette::Inactive, QPalette::Highlight, pal.color(QPalette::Active, QPalette::Highlight));
    pal.setColor(QPalette::Inactive, QPalette::HighlightedText, pal.color(QPalette::Active, QPalette::HighlightedText));
    FRichEdit->setPalette(pal);
    QObject::connect(FRichEdit, &QTextBrowser::anchorClicked, this, [](const QUrl &url) {
        QDesktopServices::openUrl(url);
    });
    // Starts with FLinhas at 0, so the first adicionaLinha fills the document's initial empty
    // block instead of adding a new one.
    limpa();
}

void SaidaLogJanela::adicionaLinha(const QList<TrechoLog> &trechos)
{
    QTextCursor c(FRichEdit->document());
    c.movePosition(QTextCursor::End);
    // One edit block per line, so the whole line is applied as a single document change.
    c.beginEditBlock();
    // An empty document already holds one block, so only later lines open a new one; the block
    // count then always equals FLinhas.
    if (FLinhas > 0)
        c.insertBlock();
    for (const TrechoLog &t : trechos)
        insereTrecho(c, t.texto, corQt(t.cor));
    c.endEditBlock();
    ++FLinhas;
    rolaParaOFim();
}

void SaidaLogJanela::removePrimeiraLinha()
{
    if (FLinhas <= 0)
        return;
    if (FLinhas == 1) {
        limpa();
        return;
    }
    QTextCursor c(FRichEdit->document());
    c.movePosition(QTextCursor::Start);
    // The selection runs from the start to the start of the second block, so it removes the first
    // line together with its separator.
    c.movePosition(QTextCursor::NextBlock, QTextCursor::KeepAnchor);
    c.removeSelectedText();
    --FLinhas;
}

void SaidaLogJanela::limpa()
{
    FRichEdit->clear();
    FLinhas = 0;
}

void SaidaLogJanela::defineFonte(int pontos, TCor corPadrao)
{
    QFont f = FRichEdit->font();
    // A size of zero or less keeps the current point size and only changes the colour.
    if (pontos > 0)
        f.setPointSize(pontos);
    FRichEdit->setFont(f);
    FRichEdit->document()->setDefaultFont(f);
    FRichEdit->setTextColor(corQt(corPadrao));
    QPalette pal = FRichEdit->palette();
    pal.setColor(QPalette::Text, corQt(corPadrao));
    FRichEdit->setPalette(pal);
}

void SaidaLogJanela::processaMensagens()
{
    QCoreApplication::processEvents();
}

QString SaidaLogJanela::textoVisivel() const
{
    // An empty document still has one empty block, so the count is checked instead of the blocks.
    if (FLinhas == 0)
        return {};
    QStringList linhas;
    for (QTextBlock b = FRichEdit->document()->begin(); b.isValid(); b = b.next())
        linhas << b.text();
    return linhas.join(QLatin1Char('\n'));
}

void SaidaLogJanela::rolaParaOFim()
{
    QScrollBar *barra = FRichEdit->verticalScrollBar();
    barra->setValue(barra->maximum());
}
