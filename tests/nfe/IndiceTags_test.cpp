#include "nfe/BuscaTexto.h"
#include "nfe/IndiceTags.h"

#include <QString>

#include <gtest/gtest.h>

namespace {

// The plain scan the index stands in for: first '<' + palavra + delimitador wholly inside [ini, fim).
qsizetype Varredura(QStringView texto, bool dobrado, QStringView palavra, QChar dl, qsizetype ini, qsizetype fim)
{
    const qsizetype m = palavra.size();
    for (qsizetype k = ini; k + m + 2 <= fim; ++k) {
        if (texto[k] != u'<')
            continue;
        qsizetype i = 0;
        while (i < m
               && (dobrado ? BuscaTexto::MaiusculaAscii(texto[k + 1 + i].unicode()) : texto[k + 1 + i].unicode())
                      == palavra[i].unicode())
            ++i;
        if (i == m && texto[k + 1 + m] == dl)
            return k;
    }
    return -1;
}

// Every window of a text whose words come in several letter cases (and characters that differ as a
// letter's cases do, '@' and '`'), with and without attributes and namespace suffixes, nested and cut: the index answers what the scan answers, for exact and folded
// lookups, in any order of windows (its hint must not make it skip an earlier answer).
TEST(IndiceTags, DaARespostaDaVarredura)
{
    const QString texto = QStringLiteral(
        "<NFe><ide><cUF>35</cUF><CUF>1</CUF><cuf x=\"2\">3</cuf></ide><det nItem=\"1\"><prod><vBC>1.00</vBC>"
        "<VBC>2</VBC><vbc:a>3</vbc:a></prod></det><det nItem=\"2\"><prod><vBC>4</vBC></prod></det>< vBC>"
        "<>x</><vBC</vBC><a:b>q</a:b><@b>1</@b><`B>2</`B></NFe><vBC>");
    const QStringView t(texto);
    const TIndiceTags indice(t);
    struct Consulta {
        QString palavra;
        char16_t dl;
    };
    const Consulta consultas[] = {
        {u"vBC"_qs, u'>'}, {u"VBC"_qs, u'>'}, {u"vbc"_qs, u':'}, {u"/vBC"_qs, u'>'}, {u"/VBC"_qs, u'>'},
        {u"cUF"_qs, u'>'}, {u"CUF"_qs, u' '}, {u"cuf"_qs, u' '}, {u"det"_qs, u' '}, {u"a"_qs, u':'},
        {u"/NFe"_qs, u'>'}, {u"nada"_qs, u'>'}, {u"prod"_qs, u'>'}, {u"/cuf"_qs, u'>'},
        {u"`b"_qs, u'>'}, {u"@B"_qs, u'>'}, {u"/@b"_qs, u'>'}, // not the same word in any case

    };
    const qsizetype n = t.size();
    // Windows from the left then from the right, so that the hint goes back as well as forward.
    for (int volta = 0; volta < 2; ++volta)
        for (qsizetype a = 0; a <= n; a += 3) {
            const qsizetype ini = volta ? n - a : a;
            for (qsizetype fim : {ini, ini + 7, ini + 40, n}) {
                fim = std::min(fim, n);
                for (const Consulta &c : consultas)
                    for (bool dobrado : {false, true}) {
                        const QString palavra = dobrado ? BuscaTexto::MaiusculasAscii(c.palavra) : c.palavra;
                        SCOPED_TRACE(QStringLiteral("%1%2 [%3, %4) %5")
                                         .arg(palavra, QChar(c.dl)).arg(ini).arg(fim)
                                         .arg(dobrado ? "sem caixa" : "exata")
                                         .toStdString());
                        EXPECT_EQ(indice.Primeira(dobrado, palavra, c.dl, ini, fim),
                                  Varredura(t, dobrado, palavra, c.dl, ini, fim));
                    }
            }
        }
}

TEST(IndiceTags, RecusaOQueNaoIndexa)
{
    const QString texto = QStringLiteral("<a b>x</a>");
    const TIndiceTags indice(texto);
    EXPECT_EQ(indice.Primeira(false, u"a b", u'>', 0, texto.size()), -2); // a delimiter inside the word
    EXPECT_EQ(indice.Primeira(false, u"", u'>', 0, texto.size()), -2);
    EXPECT_EQ(indice.Primeira(false, u"a", u'x', 0, texto.size()), -2);
    EXPECT_EQ(indice.Primeira(false, QString(TIndiceTags::MaxPalavra + 1, u'a'), u'>', 0, texto.size()), -2);
    EXPECT_EQ(indice.Primeira(false, u"a", u' ', 0, texto.size()), 0);
    const TIndiceTags vazio{QStringView()};
    EXPECT_EQ(vazio.Primeira(true, u"A", u'>', 0, 0), -1);
}

} // namespace
