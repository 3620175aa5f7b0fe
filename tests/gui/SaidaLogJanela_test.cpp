/*
 * Tests the log as the main window shows it: a TLog writes through SaidaLogJanela into a real
 * QTextBrowser, and each test compares the visible lines with the log's copy in LtLog(). The
 * fixture builds the control, the output that draws on it and the log that feeds the output, in
 * that order. Two helpers read the result back: one gives the screen text as one string per line,
 * the other gives the foreground colour of every character of one line. Covered: how the control
 * is set up, the 81-character frame, segment colours, web addresses turned into links, the cap on
 * visible lines, and clearing.
 */
#include <gtest/gtest.h>

#include "ImprimeQt.h"

#include <QScrollBar>
#include <QTextBlock>
#include <QTextBrowser>
#include <QTextFragment>

#include "core/Log.h"
#include "app/gui/CoresSistema.h"
#include "app/gui/SaidaLogJanela.h"

namespace {

// A log writing to a real rich-text control, as the main window has it.
class LogNaJanela : public ::testing::Test {
protected:
    // Members are built in declaration order, so the control exists before saida takes its
    // address, and saida exists before log does.
    QTextBrowser controle;
    SaidaLogJanela saida{&controle};
    TLog log{&saida};

    // One entry per screen line; a blank line becomes an empty string.
    QStringList visiveis() const { return saida.textoVisivel().split(QLatin1Char('\n')); }

    // Colour of each character of a visible line.
    QList<QColor> cores(int linha) const
    {
        // One colour is repeated for every character of each fragment, so index i is column i of
        // the line. A framed line gives 81 entries, and column 0 is the frame's bar.
        QList<QColor> r;
        const QTextBlock b = controle.document()->findBlockByNumber(linha);
        for (auto it = b.begin(); !it.atEnd(); ++it) {
            const QTextFragment f = it.fragment();
            for (int i = 0; i < f.length(); ++i)
                r << f.charFormat().foreground().color();
        }
        return r;
    }
};

TEST_F(LogNaJanela, ControleConfiguradoParaOLog)
{
    EXPECT_TRUE(controle.isReadOnly());
    EXPECT_EQ(controle.verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOn);
    EXPECT_EQ(controle.horizontalScrollBarPolicy(), Qt::ScrollBarAlwaysOn);
    EXPECT_EQ(controle.lineWrapMode(), QTextEdit::NoWrap);
    EXPECT_TRUE(QFontInfo(controle.font()).fixedPitch());
    EXPECT_TRUE(controle.font().bold());
    EXPECT_EQ(controle.font().pointSize(), 11);
    // Active and inactive highlight colours are the same, so a selection keeps its look when the
    // control loses focus.
    EXPECT_EQ(controle.palette().color(QPalette::Inactive, QPalette::Highlight),
              controle.palette().color(QPalette::Active, QPalette::Highlight));
}

TEST_F(LogNaJanela, TodaLinhaEmolduradaTem81Caracteres)
{
    TTexto &t = log.Texto();
    t.Simples(QStringLiteral("1/11 NotaC Carregado"));
    t.Simples(QString(79, u'x'));
    t.Ok(QStringLiteral("Dados carregados"));
    t.Erro(QStringLiteral("Programa não Inicializado"));
    t.Atencao(QStringLiteral("Aguarde Carregando Dados"));
    t.Centralizado(QStringLiteral("Título"));
    t.Sublinhado(QStringLiteral("Itens"));
    t.Colorido({QStringLiteral("Entre em contato com o "), QStringLiteral("Suporte Tarvo - "), QStringLiteral("0000")},
               {clBlack, clBackground, clGreen});
    log.Linha();
    log.Espaco();
    log.Cabecalho(QStringLiteral("Importação"), true);
    log.Rodape(7, 0.5);

    const QStringList tela = visiveis();
    // Screen and copy must have the same number of lines, so index i points at the same line in
    // both.
    ASSERT_EQ(tela.size(), log.LtLog().size());
    for (int i = 0; i < tela.size(); ++i) {
        SCOPED_TRACE(tela[i].toStdString());
        if (tela[i].isEmpty()) { // Branco, and the blank lines of Cabecalho and Rodape
            EXPECT_TRUE(log.LtLog()[i].isEmpty());
            continue;
        }
        EXPECT_EQ(tela[i].size(), 81);
        EXPECT_EQ(log.LtLog()[i].size(), 81);
        // On screen a separator has '+' at both ends; in the copy both ends are '|', and that is
        // the only place the two may differ.
        const bool separador = tela[i].startsWith(QLatin1Char('+'));
        EXPECT_EQ(tela[i].back(), separador ? u'+' : u'|');
        // The copy differs from the screen only in the separator's ends.
        QString esperado = tela[i];
        if (separador)
            esperado.front() = esperado.back() = u'|';
        EXPECT_EQ(log.LtLog()[i], esperado);
    }
    EXPECT_EQ(tela[9], QStringLiteral("+") + QString(79, u'-') + QStringLiteral("+"));
    EXPECT_EQ(log.LtLog()[9], QStringLiteral("|") + QString(79, u'-') + QStringLiteral("|"));
}

TEST_F(LogNaJanela, CoresDosTrechos)
{
    log.Texto().Ok(QStringLiteral("Dados carregados"));
    log.Texto().Colorido({QStringLiteral("Entre em contato com o "), QStringLiteral("Suporte Tarvo - "),
                          QStringLiteral("0000")},
                         {clBlack, clBackground, clGreen});
    const QColor padrao = corQt(clLogPadrao), verde(0, 128, 0);

    const QList<QColor> ok = cores(0);
    // The Ok line adds the "Ok     : " prefix and " com sucesso " to the message, 38 characters in
    // all. Columns 1 to 38 are therefore green, and column 0 plus columns 39 to 80 (padding and
    // closing bar) keep the default colour.
    const QString okTexto = QStringLiteral("Ok     : Dados carregados com sucesso ");
    ASSERT_EQ(ok.size(), 81);
    EXPECT_EQ(ok[0], padrao);
    for (int i = 1; i <= okTexto.size(); ++i)
        EXPECT_EQ(ok[i], verde) << i;
    for (int i = okTexto.size() + 1; i < 81; ++i)
        EXPECT_EQ(ok[i], padrao) << i;

    const QList<QColor> contato = cores(1);
    const QString linha = visiveis()[1];
    // Each segment is checked at its first character, found in the visible line; clBlack is
    // compared as Qt::black, and clGreen as the same green used for Ok.
    EXPECT_EQ(contato[linha.indexOf(QLatin1String("Entre"))], QColor(Qt::black));
    EXPECT_EQ(contato[linha.indexOf(QLatin1String("Suporte"))], corQt(clBackground));
    EXPECT_EQ(contato[linha.indexOf(QLatin1String("0000"))], verde);
}

TEST_F(LogNaJanela, EnderecosDaWebViramLinks)
{
    struct Caso {
        const char *texto;
        const char *href; // empty: no link
    };
    const Caso casos[] = {
        {"Veja www.exemplo.com.br.", "http://www.exemplo.com.br"},
        {"Portal https://nfe.exemplo.gov.br/consulta?x=1, confira", "https://nfe.exemplo.gov.br/consulta?x=1"},
        {"Sem endereço nenhum", ""},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.texto);
        log.Clear();
        log.Texto().Simples(QString::fromUtf8(c.texto));
        QStringList hrefs;
        QString ancora;
        const QTextBlock b = controle.document()->firstBlock();
        for (auto it = b.begin(); !it.atEnd(); ++it)
            if (it.fragment().charFormat().isAnchor()) {
                hrefs << it.fragment().charFormat().anchorHref();
                ancora += it.fragment().text();
            }
        EXPECT_EQ(hrefs.join(u' '), QString::fromUtf8(c.href));
        // The link covers only the address, never the frame's bars.
        EXPECT_FALSE(ancora.contains(QLatin1Char('|')));
        EXPECT_EQ(visiveis()[0].size(), 81); // the link does not change the frame
    }
}

TEST_F(LogNaJanela, TelaGuardaAsUltimas100Linhas)
{
    // 150 lines go in but only the last 100 stay, so the first visible line is 51. Each line
    // starts with the '|' bar followed by the number and a space.
    for (int i = 1; i <= 150; ++i)
        log.Texto().Simples(QString::number(i));
    const QStringList tela = visiveis();
    ASSERT_EQ(tela.size(), 100);
    EXPECT_EQ(saida.linhas(), 100);
    EXPECT_TRUE(tela.front().startsWith(QLatin1String("|51 ")));
    EXPECT_TRUE(tela.back().startsWith(QLatin1String("|150 ")));
}

TEST_F(LogNaJanela, LimparEsvaziaTelaECopia)
{
    log.Texto().Simples(QStringLiteral("antes"));
    log.Clear();
    EXPECT_EQ(saida.linhas(), 0);
    EXPECT_TRUE(controle.document()->isEmpty());
    EXPECT_TRUE(log.LtLog().isEmpty());
    log.Texto().Simples(QStringLiteral("depois"));
    // 1 bar + 6 letters + 73 spaces + 1 bar = 81 characters, so a line written after Clear is
    // framed as usual.
    EXPECT_EQ(visiveis(), QStringList{QStringLiteral("|depois") + QString(73, u' ') + QStringLiteral("|")});
}

} // namespace
