#include "nfe/BuscaTexto.h"

#include <QString>

#include <gtest/gtest.h>

namespace {

// The searches stand in for the library's: every case must give the library's answer.
TEST(BuscaTexto, AchaComoIndexOf)
{
    const QString longo = QString(37, u'x') + QStringLiteral("<a></NFe>") + QString(20, u'y') + QStringLiteral("</NFe>");
    struct Caso {
        QString texto, agulha;
        qsizetype de;
    };
    const Caso casos[] = {
        {longo, u"</NFe>"_qs, 0},          // past the vector blocks' start
        {longo, u"</NFe>"_qs, 41},         // the second one, from inside the first
        {longo, u"</NFe>"_qs, longo.size() - 5}, // no room left for it
        {longo, u"</nfe>"_qs, 0},          // letter case matters
        {u"ab</NFe"_qs, u"</NFe>"_qs, 0},  // cut at the end
        {u"</NFe>"_qs, u"</NFe>"_qs, 0},   // exactly the text
        {u"x<y"_qs, u"<"_qs, 0},           // one character
        {u"abc"_qs, QString(), 2},         // empty needle
        {u"abc"_qs, u"c"_qs, 3},           // from the end
        {u"abc"_qs, u"c"_qs, 4},           // from past the end
        {QString(), u"<"_qs, 0},
        {u"<<<<<<<<<<<<<<<<<<det nItem=\"1\""_qs, u"<det nItem="_qs, 0}, // many false starts
        {u"zzzzzzzzzz</NFx></NXe></NFe>zzzzzzzzzz"_qs, u"</NFe>"_qs, 0}, // ends alike, middle differs
        {QString(14, u'z') + u"</NFe>"_qs + QString(20, u'z'), u"</NFe>"_qs, 0},      // across two blocks
        {QString(31, u'z') + u"</NFe>"_qs + QString(20, u'z'), u"</NFe>"_qs, 3},      // last start of a block
    };
    for (const Caso &c : casos)
        EXPECT_EQ(BuscaTexto::Acha(c.texto, c.agulha, c.de), c.texto.indexOf(c.agulha, c.de))
            << c.texto.toStdString() << " / " << c.agulha.toStdString() << " @" << c.de;
}

TEST(BuscaTexto, ContemSemCaixaComoContains)
{
    const QString casos[] = {
        u"<Signature xmlns=\"x\">"_qs,
        u"<SIGNATURE>"_qs,
        QString(40, u'a') + u"<signaturE"_qs,
        u"<signatur"_qs,
        u"<sign ature"_qs,
        u"zzzzzzzzzzzz<signaturx<sIgnature"_qs,
        u"<SignaturE>"_qs + QString(40, u'z'),           // far from the end
        u"z<signature\u20ACzzzzzzzzzzzzzzzzzzzzzzzzzzzz"_qs, // wide characters, plain match
        u"z<signatur\u20ACzzzzzzzzzzzzzzzzzzzzzzzzzzzzz"_qs, // wide characters, none
        u"signature"_qs,
        u"<\u017Fignature>"_qs,         // long s folds to s
        u"<Ã§signature></x>"_qs,        // Latin-1 letters around it
        u"<\u0160ignature>"_qs,          // S with caron does not fold to s
        QString(),
    };
    for (const QString &t : casos)
        EXPECT_EQ(BuscaTexto::ContemSemCaixa(t, u"<signature"), t.contains(QLatin1String("<signature"), Qt::CaseInsensitive))
            << t.toStdString();
}

} // namespace
