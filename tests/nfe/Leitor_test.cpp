/*
 * Tests for TLeitor, which cuts tagged groups out of a text by level and occurrence and reads
 * typed fields, attributes and character references from the current group. SetArquivo gives the
 * whole text, and rExtrai at level n reads from slot n-1 and stores its result in slot n. rCampo,
 * rAtributo and rCampoCNPJCPF read from whichever group was set or extracted last. Several tests
 * check the real reader against slow literal versions on random documents built from a seeded
 * generator, so each run sees the same inputs.
 */
#include "core/DataHora.h"
#include "core/Erro.h"
#include "nfe/Leitor.h"

#include <QRandomGenerator>

#include <gtest/gtest.h>

namespace {

// Builds the expected TDateTime for the date and time cases from calendar parts; the time defaults
// to midnight.
TDateTime Quando(int a, int m, int d, int h = 0, int mi = 0, int s = 0)
{
    return DataHora::deDataHora(QDateTime(QDate(a, m, d), QTime(h, mi, s)));
}

// Group extraction written the slow, literal way (shrinking copies), to check the offset-based one.
struct ExtratorLiteral {
    // Slot 0 holds the whole text and slot n holds the last successful extraction at level n, so
    // levels 1 to 10 are usable.
    QString niveis[11];
    // Cleared at the start of each call, so it stays empty when the extraction finds nothing.
    QString grupo;
    // 1-based position with 0 for "not found", since indexOf's -1 becomes 0; for example, Pos("b",
    // "abc") is 2.
    static qsizetype Pos(const QString &x, const QString &s) { return s.indexOf(x) + 1; }
    // 1-based copy: a start below 1 is clamped to 1, and a count below 1 or a start past the end
    // gives an empty string.
    static QString Copy(const QString &s, qsizetype p, qsizetype n)
    {
        if (p < 1)
            p = 1;
        if (n < 1 || p > s.size())
            return {};
        return s.mid(p - 1, n);
    }
    QString rExtrai(const QString &arquivo, int nivel, QString abre, QString fecha = {}, int ocorrencia = 1)
    {
        // Refreshed on every call, so level 1 always works on the full text.
        niveis[0] = arquivo;
        abre = abre.trimmed();
        fecha = fecha.trimmed().isEmpty() ? abre : fecha.trimmed();
        const qsizetype L = fecha.size();
        // The source is the previous level's slot; a failed call returns before writing, so slot n
        // keeps its earlier value.
        QString t = niveis[nivel - 1];
        grupo.clear();
        // Each pass drops the text through the end of one closing tag: "</" + fecha + ">" has L+3
        // characters, so Pos + L + 3 is the first character after it.
        for (int i = 1; i < ocorrencia; ++i)
            t = Copy(t, Pos("</" + fecha + ">", t) + L + 3, t.size());
        // A namespace-suffixed closing such as "</b:x>" also counts as an end when the plain form
        // is absent.
        qsizetype p = Pos("</" + fecha + ">", t);
        if (p == 0)
            p = Pos("</" + fecha + ":", t);
        t = Copy(t, 1, p + L + 3);
        // The opening is tried in three forms in turn: bare, with attributes (a space) and with a
        // namespace suffix.
        qsizetype q = Pos("<" + abre + ">", t);
        if (q == 0)
            q = Pos("<" + abre + " ", t);
        if (q == 0)
            q = Pos("<" + abre + ":", t);
        if (q == 0)
            return {};
        t = Copy(t, q, t.size());
        p = Pos("</" + fecha + ">", t);
        if (p == 0)
            p = Pos("</" + fecha + ":", t);
        // Keeps the text through the closing '>': for t = "<b>1</b>" with L = 1, p is 5 and 5 + 1
        // + 2 = 8 keeps all eight characters.
        QString r = Copy(t, 1, p + L + 2);
        // Trailing characters with codes up to 32 (spaces, newlines, controls) are removed.
        while (!r.isEmpty() && r.back().unicode() <= 32)
            r.chop(1);
        niveis[nivel] = r;
        grupo = r;
        return r;
    }
};

} // namespace

TEST(Leitor, ExtraiOcorrenciasDeGruposRepetidos)
{
    TLeitor l;
    l.SetArquivo(QStringLiteral("<cobr><dup><nDup>1</nDup></dup><dup><nDup>2</nDup></dup></cobr>"));
    EXPECT_EQ(l.rExtrai(1, u"dup", {}, 2), QStringLiteral("<dup><nDup>2</nDup></dup>"));
    EXPECT_EQ(l.rExtrai(1, u"dup", {}, 1), QStringLiteral("<dup><nDup>1</nDup></dup>"));
    // There are only two dup groups, so the third occurrence gives an empty result.
    EXPECT_EQ(l.rExtrai(1, u"dup", {}, 3), QString());
    EXPECT_EQ(l.Grupo(), QString());
    EXPECT_EQ(l.Nivel(1), QStringLiteral("<dup><nDup>1</nDup></dup>")); // a failed extraction keeps its slot
    EXPECT_EQ(l.rCampo(tcStr, u"nDup").toString(), QString());     // and reads nothing
}

TEST(Leitor, ExtraiGrupoEmVariasLinhasENiveis)
{
    TLeitor l;
    l.SetArquivo(QStringLiteral("<NFe><emit>\n  <xNome>A</xNome>\n  <enderEmit><UF>SP</UF></enderEmit>\n</emit>  \n</NFe>"));
    EXPECT_EQ(l.rExtrai(1, u"emit"), QStringLiteral("<emit>\n  <xNome>A</xNome>\n  <enderEmit><UF>SP</UF></enderEmit>\n</emit>"));
    // Level 2 is cut from level 1's result, not from the whole text.
    EXPECT_EQ(l.rExtrai(2, u"enderEmit"), QStringLiteral("<enderEmit><UF>SP</UF></enderEmit>"));
    EXPECT_EQ(l.rCampo(tcStr, u"uf").toString(), QStringLiteral("SP"));
    // Group names are case-sensitive, field names are not.
    EXPECT_EQ(l.rExtrai(1, u"Emit"), QString());
    l.rExtrai(1, u"emit");
    EXPECT_EQ(l.rCampo(tcStr, u"xnome").toString(), QStringLiteral("A"));
    // The test expects a level past the ten usable slots to throw.
    EXPECT_THROW(l.rExtrai(11, u"emit"), ELumexo);
}

TEST(Leitor, ExtraiIgualAoAlgoritmoLiteral)
{
    // Hand-picked oddities plus random documents over a tiny alphabet of tags.
    QStringList documentos = {
        QStringLiteral("<a><b>1</b><b x=\"2\">2</b><b:x>3</b:x></a>"),
        QStringLiteral("<a><b>1</b>  <c></c></a><b>4</b>"),
        QStringLiteral("<b>sem fim <b>"),
        QStringLiteral("</b><b>1</b></b:y></b>"),
        QStringLiteral(""),
    };
    // A fixed seed makes the random documents the same on every run.
    QRandomGenerator rng(1234);
    // Short texts are read directly, longer ones through the tag index: both, with a longer filler.
    for (const QString &x : {QStringLiteral("x"), QString(24, u'x')}) {
        // The pieces mix bare, attribute and namespace forms with stray closings, so openings and
        // closings often fail to pair.
        const QStringList pecas = {"<a>", "</a>", "<b>", "</b>", "<b ", "</b:", "<c>", "</c>", x, " ", "\n", "<b:"};
        // Makes 300 documents for each filler, each with up to 29 pieces.
        for (int d = 0; d < 300; ++d) {
            QString s;
            const int n = rng.bounded(30);
            for (int i = 0; i < n; ++i)
                s += pecas[rng.bounded(pecas.size())];
            documentos << s;
        }
    }
    for (const QString &doc : documentos) {
        TLeitor l;
        ExtratorLiteral ref;
        l.SetArquivo(doc);
        // A sequence of calls that mixes levels and revisits occurrences out of order.
        const struct {
            int nivel;
            const char *tag;
            int ocorrencia;
        } chamadas[] = {{1, "a", 1}, {2, "b", 1}, {2, "b", 2}, {2, "b", 3}, {2, "b", 2}, {1, "b", 1}, {1, "b", 3},
                        {1, "b", 2}, {1, "b", 4}, {1, "b", 1}, {2, "c", 1}, {1, "c", 2}, {3, "b", 1}, {1, "b", 5}};
        for (const auto &c : chamadas) {
            SCOPED_TRACE(QStringLiteral("%1 | %2 %3 %4").arg(doc).arg(c.nivel).arg(QLatin1String(c.tag)).arg(c.ocorrencia).toStdString());
            const QString tag = QString::fromLatin1(c.tag);
            // Level 3 reads slot 2, which may still hold a group left from an earlier call, so
            // stale slots are checked as well.
            ASSERT_EQ(l.rExtrai(c.nivel, tag, {}, c.ocorrencia), ref.rExtrai(doc, c.nivel, tag, {}, c.ocorrencia));
            ASSERT_EQ(l.Grupo(), ref.grupo);
            // Slots 1 to 3 must match after every call, including the ones a failed call leaves
            // untouched.
            for (int n = 1; n <= 3; ++n)
                ASSERT_EQ(l.Nivel(n), ref.niveis[n]);
        }
    }
}

TEST(Leitor, CampoConverteConformeOTipo)
{
    struct Caso {
        const char *xml;
        TpcnTipoCampo tipo;
        QVariant esperado;
    };
    // tcInt keeps only the digits, so "1.5" gives 15, "-7" gives 7 and "1a2-b3" gives 123. tcStr
    // resolves references once, so "&amp;amp;" becomes "&amp;". tcEsp only trims the content.
    const Caso casos[] = {
        {"<v>2019-05-02T10:20:30-03:00</v>", tcDatHor, Quando(2019, 5, 2, 10, 20, 30)},
        {"<v></v>", tcDatHor, 0.0},
        {"<v>2019-05-02</v>", tcDat, Quando(2019, 5, 2)},
        {"<v>10:20:30</v>", tcHor, DataHora::deHora(QTime(10, 20, 30))},
        {"<v>20190502</v>", tcDatCFe, Quando(2019, 5, 2)},
        {"<v>102030</v>", tcHorCFe, DataHora::deHora(QTime(10, 20, 30))},
        {"<v>02/05/2019</v>", tcDatVcto, Quando(2019, 5, 2)},
        {"<v>20190502102030</v>", tcDatHorCFe, Quando(2019, 5, 2, 10, 20, 30)},
        {"<v>10.50</v>", tcDe2, 10.5},
        {"<v>10,50</v>", tcDe2, 10.5},
        {"<v> -3.25 </v>", tcDe4, -3.25},
        {"<v>1e2</v>", tcDe10, 100.0},
        {"<v>   </v>", tcDe2, 0.0},
        {"<v>1.5</v>", tcInt, 15},
        {"<v>-7</v>", tcInt, 7},
        {"<v>x</v>", tcInt, 0},
        {"<v>1a2-b3</v>", tcInt, 123},
        {"<v>2147483647</v>", tcInt, 2147483647},
        {"<v>000000000000002147483647</v>", tcInt, 2147483647},
        {"<v>A &amp;amp; B</v>", tcStr, QStringLiteral("A &amp; B")},
        {"<v>&#xC7;A</v>", tcStr, QStringLiteral("\u00c7A")},
        {"<v>&#x4142;</v>", tcStr, QStringLiteral("AB")},
        {"<v>&#x26;#x41;</v>", tcStr, QStringLiteral("A")},
        {"<v>a &lt;b&gt; &quot;c&quot; &#39;d&#39;</v>", tcStr, QStringLiteral("a <b> \"c\" 'd'")},
        {"<v> A &amp; B </v>", tcEsp, QStringLiteral("A &amp; B")},
        {"<V>maiusculas</V>", tcStr, QStringLiteral("maiusculas")},
        {"<v a=\"1\">com atributo</v>", tcStr, QString()},
        {"<w>1</w>", tcStr, QString()},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.xml);
        TLeitor l;
        l.SetGrupo(QString::fromUtf8(c.xml));
        const QVariant v = l.rCampo(c.tipo, u"v");
        // Doubles are compared within a tolerance, and every other type is compared exactly.
        if (c.esperado.typeId() == QMetaType::Double)
            EXPECT_NEAR(v.toDouble(), c.esperado.toDouble(), 1e-9);
        else
            EXPECT_EQ(v, c.esperado);
    }
}

TEST(Leitor, CampoComConteudoInvalidoFalha)
{
    struct Caso {
        const char *xml;
        TpcnTipoCampo tipo;
    };
    // Impossible dates, such as month 13 or February 30, a date without a time for tcDatHor, bad
    // hex and numbers past the field's range must all throw. For example, 2147483648 is one more
    // than the largest int.
    const Caso casos[] = {
        {"<v>2019-13-01</v>", tcDat},       {"<v>2019-02-30</v>", tcDat},         {"<v>20x9-01-01</v>", tcDat},
        {"<v>2019-1-1</v>", tcDat},         {"<v>2019-01-01T25:00:00</v>", tcDatHor},
        {"<v>2019-01-01</v>", tcDatHor},    {"<v>10:61:00</v>", tcHor},           {"<v>&#xZZ;</v>", tcStr},
        {"<v>&#x4G;</v>", tcStr},            {"<v>S</v>", tcBoolStr},              {"<v>1</v>", tcNumStr},
        // A number the field cannot hold is an error, never a zero.
        {"<v>abc</v>", tcDe2},              {"<v>1.010,50</v>", tcDe2},           {"<v>Infinity</v>", tcDe4},
        {"<v>nan</v>", tcDe10},             {"<v>1e999</v>", tcDe2},              {"<v>99999999999</v>", tcInt},
        {"<v>4294967297</v>", tcInt},      {"<v>2147483648</v>", tcInt},         {"<v>21474836470000000000000001</v>", tcInt},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.xml);
        TLeitor l;
        l.SetGrupo(QString::fromUtf8(c.xml));
        EXPECT_THROW(l.rCampo(c.tipo, u"v"), ELumexo);
    }
    TLeitor l;
    l.SetGrupo(QStringLiteral("<v>S</v>"));
    try {
        l.rCampo(tcStrOrig, u"v");
        FAIL();
    } catch (const ELumexo &e) {
        // The message has the field name in upper case inside angle brackets, followed by the raw
        // content.
        EXPECT_EQ(e.Message(), QStringLiteral("Tag <V> com conteúdo inválido. S"));
    }
}

TEST(Leitor, CampoComTagDeParada)
{
    TLeitor l;
    l.SetGrupo(QStringLiteral("<x><a>1</a><b>2</b></x>"));
    // The third argument is a stop tag: the field is not read when the stop tag comes before it,
    // and a stop tag that never appears has no effect.
    EXPECT_EQ(l.rCampo(tcStr, u"b", u"a").toString(), QString()); // the stop tag comes first
    EXPECT_EQ(l.rCampo(tcStr, u"a", u"b").toString(), QStringLiteral("1"));
    EXPECT_EQ(l.rCampo(tcStr, u"a", u"zz").toString(), QStringLiteral("1"));
}

TEST(Leitor, CNPJOuCPF)
{
    TLeitor l;
    l.SetGrupo(QStringLiteral("<dest><CNPJ> </CNPJ><CPF>12345678909</CPF></dest>"));
    // A CNPJ that holds only blanks counts as absent, so the CPF is returned.
    EXPECT_EQ(l.rCampoCNPJCPF(), QStringLiteral("12345678909"));
    l.SetGrupo(QStringLiteral("<dest><CNPJ>12345678000195</CNPJ><CPF>12345678909</CPF></dest>"));
    EXPECT_EQ(l.rCampoCNPJCPF(), QStringLiteral("12345678000195"));
}

TEST(Leitor, Atributos)
{
    TLeitor l;
    l.SetGrupo(QStringLiteral("<nfeProc versao=\"4.00\"><NFe><infNFe Id=\"NFe3519\" versao=\"3.10\"><ide/></infNFe></NFe></nfeProc>"));
    // The second argument names the element whose attribute is read. Without it, the first element
    // in the group is used, which is why the bare versao call gives nfeProc's "4.00".
    EXPECT_EQ(l.rAtributo(u"Id=", u"infNFe"), QStringLiteral("NFe3519"));
    EXPECT_EQ(l.rAtributo(u"versao=", u"infNFe"), QStringLiteral("3.10"));
    EXPECT_EQ(l.rAtributo(u"versao="), QStringLiteral("4.00"));

    struct Caso {
        const char *grupo;
        const char *esperado;
    };
    // Values may use either quote, are trimmed and have references resolved. A value with no
    // quotes or no closing quote gives an empty string.
    const Caso casos[] = {
        {"<obsCont xCampo='Pedido'><xTexto>1</xTexto></obsCont>", "Pedido"},
        {"<obsCont xCampo=\"Pe'dido\">", "Pe'dido"},
        {"<obsCont xCampo='a' outro=\"b\">", "a"},
        {"<obsCont xCampo=\" A &amp; B \">", "A & B"},
        {"<obsCont xCampo=\"\">", ""},
        {"<obsCont xCampo=semaspas>", ""},
        {"<obsCont xCampo=\"aberto>", ""},
        {"<obsCont>", ""},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.grupo);
        l.SetGrupo(QString::fromUtf8(c.grupo));
        EXPECT_EQ(l.rAtributo(u"xCampo"), QString::fromUtf8(c.esperado));
    }
}

TEST(Leitor, ReferenciasIguaisAoAlgoritmoLiteral)
{
    // The literal rule: while "&#x" remains, decode the piece through the next ';' and replace every
    // occurrence of it.
    const auto literal = [](QString r) {
        for (;;) {
            const qsizetype p = r.indexOf(QLatin1String("&#x"));
            if (p < 0)
                return r;
            const qsizetype pv = r.indexOf(u';', p);
            // Without a following ';', the piece runs to the end of the text.
            const QString peca = r.mid(p, pv < 0 ? -1 : pv + 1 - p);
            QString hex = peca;
            hex.remove(QLatin1String("&#x"));
            hex.remove(u';');
            QString chars;
            // The hex digits are decoded two at a time into one character each, so "4142" gives
            // "AB"; any pair that is not hex fails.
            for (qsizetype i = 0; i < hex.size(); i += 2) {
                bool ok = false;
                chars += QChar(char16_t(hex.mid(i, 2).toUInt(&ok, 16)));
                if (!ok)
                    return QStringLiteral("<falha>");
            }
            // Replaces every copy of the piece, then loops, so "&#x26;#x41;" first becomes
            // "&#x41;" and then "A".
            r.replace(peca, chars);
        }
    };
    QRandomGenerator rng(99);
    const QStringList pecas = {"&#x", "4", "1", "2", "6", ";", "#x", "&", "a", "3B"};
    for (int i = 0; i < 2000; ++i) {
        QString s;
        const int n = rng.bounded(12);
        for (int j = 0; j < n; ++j)
            s += pecas[rng.bounded(pecas.size())];
        SCOPED_TRACE(s.toStdString());
        QString obtido;
        try {
            obtido = TLeitor::ResolveReferencias(s);
        } catch (const ELumexo &) {
            obtido = QStringLiteral("<falha>");
        }
        const QString esperado = literal(s);
        // The reader's result is trimmed, so the literal result is trimmed before comparing; the
        // failure marker is compared as it is.
        EXPECT_EQ(obtido, esperado == QStringLiteral("<falha>") ? esperado : TLeitor::Apara(esperado).toString());
    }
}

TEST(Leitor, CampoIgualAoAlgoritmoLiteral)
{
    // The literal rule: the first "<T>" and the first "</T>" of the upper-cased group.
    const auto literal = [](const QString &g, const QString &tag) {
        const QString G = g.toUpper(), T = tag.toUpper();
        // i is 1-based and is 0 when "<T>" is absent.
        const qsizetype i = G.indexOf("<" + T + ">") + 1;
        if (i == 0)
            return QString();
        // s is the 1-based start of the content and e the 1-based start of the first closing tag.
        // For g = "<v>ab</v>", i = 1, s = 4, e = 6, and the result is "ab". If e is before or
        // equal to s, the result is empty.
        const qsizetype s = i + T.size() + 2, e = G.indexOf("</" + T + ">") + 1;
        if (e - s < 1)
            return QString();
        return TLeitor::Apara(QStringView(g).mid(s - 1, e - s)).toString();
    };
    QRandomGenerator rng(4321);
    // Short groups are read directly, longer ones through the tag index: both, with a longer filler.
    for (int i = 0; i < 6000; ++i) {
        // The first 3000 groups use a one-character filler and the rest use 24 characters.
        const QString x = i < 3000 ? QStringLiteral("x") : QString(24, u'x');
        const QStringList pecas = {"<v>", "</v>", "<V>", "</V>", "<v a>", x, " ", "<vv>", "</vv>", "<w>", "\n", ">", "<", "</v:", "<v:"};
        QString s;
        const int n = rng.bounded(14);
        for (int j = 0; j < n; ++j)
            s += pecas[rng.bounded(pecas.size())];
        SCOPED_TRACE(s.toStdString());
        TLeitor l;
        // Also as a group cut out of a larger text, so the index works on a piece.
        l.SetArquivo("<g>" + s + "</g><v>fora</v>");
        // Extrai at level 1 stores the group that Grupo then returns.
        l.Extrai(1, u"g");
        const QString grupo = l.Grupo();
        // Twice: the second reading of a name reuses what the first one found in the index.
        for (int vez = 0; vez < 2; ++vez)
            for (const char16_t *tag : {u"v", u"V", u"vv", u"w"})
                ASSERT_EQ(l.rCampo(tcEsp, tag).toString(), literal(grupo, QString::fromUtf16(tag))) << vez;
        // Then the same names over the whole text, whose index and names are the group's.
        const QString todo = l.Arquivo();
        // The field reads below use the whole text as the group, including the "<v>fora</v>" that
        // follows "</g>".
        l.SetGrupo(todo);
        for (const char16_t *tag : {u"v", u"V", u"vv", u"w"})
            ASSERT_EQ(l.rCampo(tcEsp, tag).toString(), literal(todo, QString::fromUtf16(tag)));
    }
}
