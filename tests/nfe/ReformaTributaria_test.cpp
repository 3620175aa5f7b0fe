// The consumption-tax reform's groups (IBS, CBS, IS and their totals): every element an XML file holds
// is found in the document model with the same value, read independently with QXmlStreamReader; the
// government's TXT records fill the same groups as the XML of the same invoice.
#include "nfe/NFeJson.h"
#include "nfe/NFeRTXT.h"
#include "nfe/NotasFiscais.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>
#include <QXmlStreamReader>

#include <gtest/gtest.h>

namespace {

// Data files of this project for the reform: every .xml here is checked element by element, and
// venda_2026 comes as both XML and TXT.
const QString PastaDados = QStringLiteral(LUMEXO_TEST_DATA_DIR "/reforma");
// Public fixtures; tests that need them skip when they are absent, and the first test checks the
// XML only if it exists.
const QString PublicoXml = QStringLiteral(LUMEXO_FIXTURES_DIR "/nfe-public/xml/nfelib__nfe_reforma_tributaria.xml");
const QString PublicoTxt = QStringLiteral(LUMEXO_FIXTURES_DIR "/nfe-public/txt/spednfe__nfe_4.00_local_v13_ibscbs.txt");

// The model as JSON, the way `lumexo ler` prints it.
QJsonObject Modelo(const TNFe &nfe)
{
    // NFeParaJson serialises the model and fromJson parses it back, so values can be reached by
    // key path.
    return QJsonDocument::fromJson(NFeParaJson(nfe)).object();
}

// Expects exactly one document and returns an empty TNFe when the load finds none, so the caller's
// checks fail instead of indexing an empty list.
TNFe LeXml(const QString &caminho)
{
    TNotasFiscais notas;
    EXPECT_TRUE(notas.LoadFromFile(caminho)) << caminho.toStdString();
    EXPECT_EQ(notas.Count(), 1);
    return notas.Count() ? notas[0].NFe : TNFe();
}

// TNFeRTXT is built over nfe; CarregarArquivo must run before LerTxt, and nfe is returned after
// both.
TNFe LeTxt(const QString &caminho)
{
    TNFe nfe;
    TNFeRTXT txt(nfe);
    EXPECT_TRUE(txt.CarregarArquivo(caminho)) << caminho.toStdString();
    EXPECT_TRUE(txt.LerTxt()) << caminho.toStdString();
    return nfe;
}

// Whether an element of the document (its path below infNFe) belongs to the reform's groups.
bool DaReforma(const QStringList &caminho)
{
    // A name anywhere in the path counts, so every element below one of these groups is taken, at
    // any depth.
    static const QStringList grupos = {QStringLiteral("IBSCBS"), QStringLiteral("IS"), QStringLiteral("IBSCBSTot"),
                                       QStringLiteral("ISTot"), QStringLiteral("vNFTot"), QStringLiteral("gCompraGov"),
                                       QStringLiteral("DFeReferenciado"), QStringLiteral("vItem"), QStringLiteral("cMunFGIBS"),
                                       QStringLiteral("tpNFCredito"), QStringLiteral("tpNFDebito")};
    for (const QString &p : caminho)
        if (grupos.contains(p))
            return true;
    return false;
}

// The model's value at the place of an XML element: the groups keep the XML's names; the document's
// sections are named as the model names them, items by position; the single-phase sub-groups are
// flattened into gIBSCBSMono (their element names are unique).
QJsonValue ValorNoModelo(const QJsonObject &modelo, const QStringList &caminho, int item)
{
    // Maps the XML's lower-case section names to the model's keys; any other segment is used as
    // the key unchanged.
    static const QHash<QString, QString> secoes = {{QStringLiteral("ide"), QStringLiteral("Ide")},
                                                   {QStringLiteral("total"), QStringLiteral("Total")},
                                                   {QStringLiteral("imposto"), QStringLiteral("Imposto")}};
    // Walks the model one path segment at a time; a segment the model lacks yields an undefined
    // value, which then fails MesmoValor because the file's text is never empty.
    QJsonValue v = modelo;
    for (int i = 0; i < caminho.size(); ++i) {
        const QString &p = caminho[i];
        // The model keeps items in the Det array, so "det" selects the item-th entry instead of a
        // key.
        if (p == u"det") {
            v = v.toObject().value(QStringLiteral("Det")).toArray().at(item);
            continue;
        }
        // Skips a segment starting with gMono that sits directly under gIBSCBSMono. For example,
        // gIBSCBSMono/gMonoX/vIBSMono becomes gIBSCBSMono.vIBSMono in the model.
        if (i > 0 && caminho[i - 1] == u"gIBSCBSMono" && p.startsWith(u"gMono"))
            continue;
        v = v.toObject().value(secoes.value(p, p));
    }
    return v;
}

// Money and integers of the model compare as numbers with the file's text; texts (codes with their
// leading zeros) compare as they are.
bool MesmoValor(const QString &xml, const QJsonValue &modelo)
{
    // Model strings with exactly four decimals, e.g. "800.0000", are treated as money and compared
    // as numbers.
    static const QRegularExpression moeda(QStringLiteral("^-?\\d+\\.\\d{4}$"));
    // Currency::parse gives an empty result for text that is not a number; the comparisons below
    // require a value.
    const auto numero = Currency::parse(xml);
    // A JSON number is compared as Currency, so "16.00" in the file matches 16 in the model.
    if (modelo.isDouble())
        return numero && *numero == Currency::fromDouble(modelo.toDouble());
    const QString m = modelo.toString();
    if (moeda.match(m).hasMatch())
        return numero && *numero == Currency::parse(m);
    // Anything else must match exactly as text, so a code like "000" never equals "0".
    return xml == m;
}

// Checks every reform element of the file against the model; returns how many were compared.
int ConfereComLeituraIndependente(const QString &caminho)
{
    // The model comes from the loader under test; the rest of the function reads the same file
    // again on its own with QXmlStreamReader.
    const QJsonObject modelo = Modelo(LeXml(caminho));
    QFile f(caminho);
    EXPECT_TRUE(f.open(QIODevice::ReadOnly));
    QXmlStreamReader x(&f);
    QStringList pilha;
    QString texto;
    // item starts at -1 so that the first det makes it 0.
    int item = -1, comparados = 0;
    bool dentro = false;
    while (!x.atEnd()) {
        x.readNext();
        if (x.isStartElement()) {
            // infNFe itself is not pushed, so paths start below it and elements outside infNFe
            // never enter the stack.
            if (x.name() == u"infNFe")
                dentro = true;
            else if (dentro)
                pilha << x.name().toString();
            if (x.name() == u"det")
                ++item;
            // Text is cleared at every start tag and every end tag, so a parent element only sees
            // whitespace after its last child and is not taken for a leaf.
            texto.clear();
            continue;
        }
        if (x.isCharacters()) {
            // Character data may arrive in several pieces, hence the appending.
            texto += x.text();
            continue;
        }
        if (!x.isEndElement() || !dentro)
            continue;
        if (x.name() == u"infNFe") {
            dentro = false;
            continue;
        }
        // Only elements with non-blank text are compared; empty groups and whitespace-only parents
        // are skipped.
        const bool folha = !texto.trimmed().isEmpty();
        if (folha && DaReforma(pilha)) {
            const QJsonValue v = ValorNoModelo(modelo, pilha, item);
            EXPECT_TRUE(MesmoValor(texto.trimmed(), v))
                << pilha.join(u'/').toStdString() << ": arquivo " << texto.trimmed().toStdString() << ", modelo "
                << QJsonDocument(QJsonArray{v}).toJson(QJsonDocument::Compact).toStdString();
            // The count lets the caller tell a real comparison from a file whose groups were never
            // reached.
            ++comparados;
        }
        texto.clear();
        // Each end tag inside infNFe pops exactly the name its start tag pushed, so the stack
        // stays balanced.
        pilha.removeLast();
    }
    // A parse error would end the loop early, so it is reported as a failure too.
    EXPECT_FALSE(x.hasError()) << x.errorString().toStdString();
    return comparados;
}

} // namespace

TEST(ReformaTributaria, CadaElementoDoXmlEstaNoModelo)
{
    QStringList arquivos;
    // Files are taken sorted by name, so failures always show in the same order.
    for (const QString &n : QDir(PastaDados).entryList({QStringLiteral("*.xml")}, QDir::Files, QDir::Name))
        arquivos << PastaDados + u'/' + n;
    if (QFile::exists(PublicoXml))
        arquivos << PublicoXml;
    // At least two files are required, so a missing data folder fails instead of passing with
    // nothing checked.
    ASSERT_GE(arquivos.size(), 2);
    for (const QString &caminho : arquivos) {
        SCOPED_TRACE(caminho.toStdString());
        // Each file holds dozens of such elements: a reader that skipped the groups would compare none.
        EXPECT_GT(ConfereComLeituraIndependente(caminho), 20);
    }
}

TEST(ReformaTributaria, GruposDoArquivoPublicoCampoACampo)
{
    if (!QFile::exists(PublicoXml))
        GTEST_SKIP() << "arquivo público ausente: " << PublicoXml.toStdString();
    const TNFe nfe = LeXml(PublicoXml);
    // The public file has a single item, which all the item cases below read.
    ASSERT_EQ(nfe.Det.Count(), 1);
    const TImposto &imp = nfe.Det[0].Imposto;
    const TgIBSCBS &g = imp.IBSCBS.gIBSCBS;
    const TIBSCBSTot &t = nfe.Total.IBSCBSTot;
    // Each case pairs a value from the model, formatted with a fixed number of decimals, with the
    // text expected from the file.
    const struct {
        const char *tag;
        QString lido, esperado;
    } casos[] = {
        {"IBSCBS/CST", imp.IBSCBS.CST, "000"},
        {"IBSCBS/cClassTrib", imp.IBSCBS.cClassTrib, "000001"},
        {"gIBSCBS/vBC", g.vBC.toString(2), "800.00"},
        {"gIBSUF/pIBSUF", g.gIBSUF.pIBSUF.toString(4), "2.0000"},
        {"gIBSUF/gDif/pDif", g.gIBSUF.gDif.pDif.toString(2), "1.00"},
        {"gIBSUF/gDevTrib/vDevTrib", g.gIBSUF.gDevTrib.vDevTrib.toString(2), "15.00"},
        {"gIBSUF/gRed/pAliqEfet", g.gIBSUF.gRed.pAliqEfet.toString(2), "1.50"},
        {"gIBSUF/vIBSUF", g.gIBSUF.vIBSUF.toString(2), "16.00"},
        {"gIBSMun/vIBSMun", g.gIBSMun.vIBSMun.toString(2), "25.00"},
        // The file's own vIBS (zero) is kept as it is, not the sum of its parts.
        {"gIBSCBS/vIBS", g.vIBS.toString(2), "0.00"},
        {"gCBS/pCBS", g.gCBS.pCBS.toString(2), "0.09"},
        {"gCBS/vCBS", g.gCBS.vCBS.toString(2), "101.00"},
        {"gTribRegular/vTribRegIBSUF", g.gTribRegular.vTribRegIBSUF.toString(2), "10.50"},
        {"gTribRegular/vTribRegCBS", g.gTribRegular.vTribRegCBS.toString(2), "30.50"},
        {"IS/CSTIS", imp.IS.CSTIS, "000"},
        {"IS/pISEspec", imp.IS.pISEspec.toString(2), "2.50"},
        {"IS/uTrib", imp.IS.uTrib, "KG"},
        {"IS/qTrib", imp.IS.qTrib.toString(4), "4.7500"},
        {"IS/vIS", imp.IS.vIS.toString(2), "150.00"},
        {"ISTot/vIS", nfe.Total.ISTot.vIS.toString(2), "1000.00"},
        {"IBSCBSTot/vBCIBSCBS", t.vBCIBSCBS.toString(2), "2000.50"},
        {"gIBS/gIBSUF/vDevTrib", t.gIBS.gIBSUF.vDevTrib.toString(2), "96.00"},
        {"gIBS/gIBSMun/vIBSMun", t.gIBS.gIBSMun.vIBSMun.toString(2), "40.00"},
        {"gIBS/vIBS", t.gIBS.vIBS.toString(2), "50.00"},
        {"gIBS/vCredPresCondSus", t.gIBS.vCredPresCondSus.toString(2), "41.90"},
        {"gCBS/vDif", t.gCBS.vDif.toString(2), "41.88"},
        {"gCBS/vCBS", t.gCBS.vCBS.toString(2), "87.29"},
        {"gMono/vIBSMonoReten", t.gMono.vIBSMonoReten.toString(2), "89.56"},
        {"gMono/vCBSMonoRet", t.gMono.vCBSMonoRet.toString(2), "90.00"},
        {"vNFTot", nfe.Total.vNFTot.toString(2), "5000.00"},
        {"gCompraGov/pRedutor", nfe.Ide.gCompraGov.pRedutor.toString(2), "10.00"},
        {"gCompraGov/tpOperGov", QString::number(nfe.Ide.gCompraGov.tpOperGov), "1"},
        // The groups' values never leak into the older taxes of the same item.
        {"ICMS/vBC", imp.ICMS.vBC.toString(2), "56768.66"},
        {"PIS/vBC", imp.PIS.vBC.toString(2), "49956.42"},
    };
    // The trace names the failing tag, since every case shares one EXPECT.
    for (const auto &c : casos) {
        SCOPED_TRACE(c.tag);
        EXPECT_EQ(c.lido, c.esperado);
    }
}

TEST(ReformaTributaria, RegistrosDoTxtPublico)
{
    if (!QFile::exists(PublicoTxt))
        GTEST_SKIP() << "arquivo público ausente: " << PublicoTxt.toStdString();
    // Read through TNFeRTXT directly, without CarregaArquivoNFe's type detection.
    const TNFe nfe = LeTxt(PublicoTxt);
    ASSERT_EQ(nfe.Det.Count(), 1);
    const TIBSCBS &g = nfe.Det[0].Imposto.IBSCBS;
    const TIS &is = nfe.Det[0].Imposto.IS;
    // Cases are labelled with the TXT record that fills each field.
    const struct {
        const char *registro;
        QString lido, esperado;
    } casos[] = {
        {"B31 tpEnteGov", QString::number(nfe.Ide.gCompraGov.tpEnteGov), "1"},
        {"B31 pRedutor", nfe.Ide.gCompraGov.pRedutor.toString(2), "10.00"},
        {"UB01 CSTIS", is.CSTIS, "01"},
        {"UB01 cClassTribIS", is.cClassTribIS, "000001"},
        {"UB01 vBCIS", is.vBCIS.toString(2), "100.00"},
        {"UB01 vIS", is.vIS.toString(2), "5.00"},
        {"UB12 CST", g.CST, "000"},
        {"UB12 vBC", g.gIBSCBS.vBC.toString(2), "100.00"},
        {"UB12 pIBSUF", g.gIBSCBS.gIBSUF.pIBSUF.toString(2), "1.00"},
        {"UB12 pAliqEfet UF", g.gIBSCBS.gIBSUF.gRed.pAliqEfet.toString(2), "1.00"},
        {"UB12 vIBSMun", g.gIBSCBS.gIBSMun.vIBSMun.toString(2), "1.00"},
        {"UB12 vCBS", g.gIBSCBS.gCBS.vCBS.toString(2), "1.00"},
        {"UB12 vIBS (UF + Mun)", g.gIBSCBS.vIBS.toString(2), "2.00"},
        {"UB68 CSTReg", g.gIBSCBS.gTribRegular.CSTReg, "000"},
        {"UB68 vTribRegCBS", g.gIBSCBS.gTribRegular.vTribRegCBS.toString(2), "1.00"},
        {"UB73 vBCCredPres", g.gCredPresOper.vBCCredPres.toString(2), "100.00"},
        {"UB73 cCredPres", g.gCredPresOper.cCredPres, "1"},
        {"UB82A vTribCBS", g.gIBSCBS.gTribCompraGov.vTribCBS.toString(2), "1.00"},
        {"UB84 qBCMono", g.gIBSCBSMono.qBCMono.toString(2), "1.00"},
        {"UB84 vCBSMonoDif", g.gIBSCBSMono.vCBSMonoDif.toString(2), "0.00"},
        {"UB112 competApur", g.gAjusteCompet.competApur, "2026-04"},
        {"UB116 vCBSEstCred", g.gEstornoCred.vCBSEstCred.toString(2), "1.00"},
        {"UB131 tpCredPresIBSZFM", g.gCredPresIBSZFM.tpCredPresIBSZFM, "1"},
        {"W31 vIS", nfe.Total.ISTot.vIS.toString(2), "5.00"},
        {"W34 vBCIBSCBS", nfe.Total.IBSCBSTot.vBCIBSCBS.toString(2), "100.00"},
        {"W34 vIBSUF", nfe.Total.IBSCBSTot.gIBS.gIBSUF.vIBSUF.toString(2), "1.00"},
        {"W34 vCBS", nfe.Total.IBSCBSTot.gCBS.vCBS.toString(2), "1.00"},
    };
    for (const auto &c : casos) {
        SCOPED_TRACE(c.registro);
        EXPECT_EQ(c.lido, c.esperado);
    }
}

TEST(ReformaTributaria, TxtEXmlDaMesmaNotaDaoOMesmoModelo)
{
    // The same invoice loaded through each reader and compared through the JSON form of the model.
    const QJsonObject xml = Modelo(LeXml(PastaDados + QStringLiteral("/venda_2026.xml")));
    const QJsonObject txt = Modelo(LeTxt(PastaDados + QStringLiteral("/venda_2026.txt")));
    // Follows a key path in which numeric segments index arrays. The result is wrapped in a
    // one-element array because QJsonDocument only holds an object or an array, and it is compared
    // as indented text.
    const auto parte = [](const QJsonObject &m, std::initializer_list<const char *> caminho) {
        QJsonValue v = m;
        for (const char *p : caminho)
            v = v.isArray() ? v.toArray().at(QByteArray(p).toInt()) : v.toObject().value(QLatin1String(p));
        return QJsonDocument(QJsonArray{v}).toJson(QJsonDocument::Indented).toStdString();
    };
    // Every reform group of the model: item taxes, both totals and the government purchase data.
    for (auto caminho : {std::initializer_list<const char *>{"Det", "0", "Imposto", "IBSCBS"},
                         std::initializer_list<const char *>{"Det", "0", "Imposto", "IS"},
                         std::initializer_list<const char *>{"Total", "IBSCBSTot"},
                         std::initializer_list<const char *>{"Total", "ISTot"},
                         std::initializer_list<const char *>{"Ide", "gCompraGov"}}) {
        // Labels each comparison with the last segment of its path.
        SCOPED_TRACE(*(caminho.end() - 1));
        EXPECT_EQ(parte(txt, caminho), parte(xml, caminho));
    }
    // And the groups are really there (equal empty groups would prove nothing).
    EXPECT_NE(parte(xml, {"Det", "0", "Imposto", "IBSCBS", "gIBSCBS", "vIBS"}), parte(xml, {"Total", "ISTot", "nada"}));
}

TEST(ReformaTributaria, NotaDeCreditoEDebitoComSuasFinalidades)
{
    // Reads the credit note, whose purpose, credit type, reference and referenced item are checked
    // below.
    const TNFe nfe = LeXml(PastaDados + QStringLiteral("/nota_credito.xml"));
    EXPECT_EQ(nfe.Ide.finNFe, fnCredito);
    EXPECT_EQ(nfe.Ide.tpNFCredito, QStringLiteral("02"));
    EXPECT_EQ(nfe.Ide.NFref.Count(), 1);
    EXPECT_EQ(nfe.Det[0].DFeReferenciado.chaveAcesso, QStringLiteral("35260112345678000195550010000011111000011113"));
    EXPECT_EQ(nfe.Det[0].DFeReferenciado.nItem, 3);
    // The debit purpose converts between "6" and fnDebito in both directions.
    EXPECT_EQ(StrToEnum<TpcnFinalidadeNFe>(QStringLiteral("6")), fnDebito);
    EXPECT_EQ(EnumToStr(fnDebito), QStringLiteral("6"));
}

TEST(ReformaTributaria, NotaSemOsGruposFicaComoAntes)
{
    // The same file read unchanged, to compare against the copy without the groups.
    const TNFe nfe = LeXml(PastaDados + QStringLiteral("/venda_2026.xml"));
    QString xml;
    {
        QFile f(PastaDados + QStringLiteral("/venda_2026.xml"));
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        xml = QString::fromUtf8(f.readAll());
    }
    // The same invoice with every reform element taken out.
    for (const char *grupo : {"IS", "IBSCBS", "ISTot", "IBSCBSTot", "vNFTot", "gCompraGov"}) {
        // Removes text from the first opening tag to the first closing tag of each group; with one
        // item each group appears once, so no later copies remain.
        const QString abre = QStringLiteral("<%1>").arg(QLatin1String(grupo)), fecha = QStringLiteral("</%1>").arg(QLatin1String(grupo));
        const qsizetype i = xml.indexOf(abre), f = xml.indexOf(fecha);
        // Fails if a group is missing, so the file must carry all six.
        ASSERT_GE(i, 0) << grupo;
        // Length f + fecha.size() - i covers the closing tag too.
        xml.remove(i, f + fecha.size() - i);
    }
    TNotasFiscais notas;
    ASSERT_TRUE(notas.LoadFromString(xml));
    TNFe sem = notas[0].NFe;
    EXPECT_TRUE(sem.Det[0].Imposto.IBSCBS.CST.isEmpty());
    // Without vNFTot in the file the total keeps the empty Currency value.
    EXPECT_EQ(sem.Total.vNFTot, Currency());
    // Everything else reads as with the groups.
    TNFe com = nfe;
    // Empties the same groups in the model read with them, so that only the reform data can
    // differ.
    com.Det[0].Imposto.IBSCBS = TIBSCBS();
    com.Det[0].Imposto.IS = TIS();
    com.Total.IBSCBSTot = TIBSCBSTot();
    com.Total.ISTot = TISTot();
    com.Total.vNFTot = Currency();
    com.Ide.gCompraGov = TgCompraGov();
    // The whole serialised models must match, so removing the groups changes nothing else.
    EXPECT_EQ(NFeParaJson(sem), NFeParaJson(com));
}
