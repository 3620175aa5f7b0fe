// Inputs that are not NF-e, or are broken ones: the loader answers false or a Portuguese ELumexo,
// never a crash or a hang. Inputs the fuzzer once found harmful are kept in data/crash-*.
#include "core/Erro.h"
#include "core/PaginaCodigo.h"
#include "nfe/CarregaArquivoNFe.h"
#include "nfe/NFeJson.h"
#include "nfe/NotasFiscais.h"
#include "NFeXmlTeste.h"

#include <QDir>
#include <QFile>
#include <QRandomGenerator>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace NFeXmlTeste;

namespace {

// Loads the text; returns the refusal message, "" when loaded, "falso" when nothing was found.
QString Carrega(const QString &texto)
{
    TNotasFiscais notas;
    try {
        const bool ok = notas.LoadFromString(texto);
        for (int i = 0; i < notas.Count(); ++i)
            NFeParaJson(notas[i].NFe);
        return ok ? QString() : QStringLiteral("falso");
    } catch (const ELumexo &e) {
        EXPECT_FALSE(e.Message().isEmpty());
        return e.Message();
    }
}

} // namespace

TEST(EntradasRuins, DocumentoCortadoEmQualquerPonto)
{
    const QString doc = NfeProc();
    for (qsizetype n = 0; n <= doc.size(); n += 7) {
        SCOPED_TRACE(n);
        Carrega(doc.left(n));
        Carrega(doc.mid(n));
    }
}

TEST(EntradasRuins, BytesAleatorios)
{
    QRandomGenerator rng(7);
    const QByteArray doc = NFe().toUtf8();
    for (int i = 0; i < 200; ++i) {
        QByteArray b = doc;
        for (int j = 0; j < 20; ++j)
            b[rng.bounded(b.size())] = char(rng.bounded(256));
        Carrega(PaginaCodigo::deAnsi(b));
        QByteArray lixo(rng.bounded(2000), Qt::Uninitialized);
        for (char &c : lixo)
            c = char(rng.bounded(256));
        Carrega(PaginaCodigo::deAnsi(lixo + "</NFe>" + lixo));
    }
}

TEST(EntradasRuins, ValoresMalFormados)
{
    struct Caso {
        const char *de, *para;
        bool falha;
    };
    const Caso casos[] = {
        {"<vProd>10.00</vProd>", "<vProd>1.000,00</vProd>", false},   // reads 0
        {"<vProd>10.00</vProd>", "<vProd>NaN</vProd>", false},
        {"<vProd>10.00</vProd>", "<vProd>1e999</vProd>", false},       // does not convert: 0
        {"<vProd>10.00</vProd>", "<vProd>-9e20</vProd>", true},        // beyond the money range
        {"<nNF>123</nNF>", "<nNF>99999999999999</nNF>", false},
        {"<dVenc>2019-06-01</dVenc>", "<dVenc>2019-06</dVenc>", true},
        {"<dVenc>2019-06-01</dVenc>", "<dVenc>0000-00-00</dVenc>", true},
        {"<xNome>FULANO DE TAL</xNome>", "<xNome>&#xZZ;</xNome>", true},
        {"<xNome>FULANO DE TAL</xNome>", "<xNome>&#x</xNome>", false},
        {"<xNome>FULANO DE TAL</xNome>", "<xNome>&amp;#x41;&#x26;#x42;</xNome>", false},
        {"<det nItem=\"1\">", "<det nItem=\"\">", true},
        {"<det nItem=\"1\">", "<det nItem=1>", true},
        {"<det nItem=\"1\">", "<det nItem=\"99999999999\">", true},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.para);
        QString xml = NFe();
        ASSERT_TRUE(xml.contains(QLatin1String(c.de)));
        xml.replace(QLatin1String(c.de), QLatin1String(c.para));
        const QString r = Carrega(xml);
        if (c.falha)
            EXPECT_FALSE(r.isEmpty() || r == QStringLiteral("falso"));
        else
            EXPECT_EQ(r, QString());
    }
}

TEST(EntradasRuins, RepeticoesEnormes)
{
    // Many repeated groups and references in one document must read in proportion to its size.
    Partes p;
    QString dups = QStringLiteral("<cobr>");
    for (int i = 0; i < 20000; ++i)
        dups += QStringLiteral("<dup><nDup>%1</nDup><vDup>1.00</vDup></dup>").arg(i);
    p.cobr = dups + QStringLiteral("</cobr>");
    p.pag = QStringLiteral("<pag>") + QStringLiteral("<detPag><tPag>01</tPag><vPag>1.00</vPag></detPag>").repeated(20000)
            + QStringLiteral("</pag>");
    p.infAdic = QStringLiteral("<infAdic><infCpl>") + QStringLiteral("&#x41;").repeated(200000)
                + QStringLiteral("</infCpl></infAdic>");
    TNotasFiscais notas;
    ASSERT_TRUE(notas.LoadFromString(NFe(p)));
    EXPECT_EQ(notas[0].NFe.Cobr.Dup.Count(), 20000);
    EXPECT_EQ(notas[0].NFe.Cobr.Dup[19999].nDup, QStringLiteral("19999"));
    EXPECT_EQ(notas[0].NFe.pag.Count(), 20000);
    EXPECT_EQ(notas[0].NFe.InfAdic.infCpl, QStringLiteral("A").repeated(200000));

    // Thousands of documents in one text; past the limit the text is refused, not loaded into memory.
    EXPECT_EQ(Carrega(NFe().repeated(2000)), QString());
    const QString minimo = QStringLiteral("<NFe><infNFe Id=\"NFe1\" versao=\"4.00\"></infNFe></NFe>");
    EXPECT_TRUE(Carrega(minimo.repeated(TNotasFiscais::MaxDocumentos + 1)).contains(QLatin1String("mais de 10000 documentos")));
    // Millions of empty items in one document: refused past the limit.
    Partes vazios;
    vazios.itens = QStringLiteral("<det nItem=\"1\"></det>").repeated(TNFeR::MaxItens + 1);
    EXPECT_TRUE(Carrega(NFe(vazios)).contains(QLatin1String("mais de 10000 itens")));
    vazios.itens = QStringLiteral("<det nItem=\"1\"></det>").repeated(TNFeR::MaxItens);
    EXPECT_EQ(Carrega(NFe(vazios)), QString());
    // Thousands of closing tags without documents.
    EXPECT_EQ(Carrega(QStringLiteral("</NFe>").repeated(100000)), QStringLiteral("Não encontrei o atributo: Id"));
}

TEST(EntradasRuins, ArquivoGrande)
{
    QTemporaryDir dir;
    const QString caminho = dir.filePath(QStringLiteral("grande.xml"));
    {
        // About 50 MB: a real document whose additional information is padded out.
        QFile f(caminho);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        Partes p;
        p.infAdic = QStringLiteral("<infAdic><infCpl>#PREENCHER#</infCpl></infAdic>");
        const QByteArray doc = NFe(p).toUtf8();
        const qsizetype corte = doc.indexOf("#PREENCHER#");
        f.write(doc.left(corte));
        const QByteArray bloco = QByteArray("texto nfe <b>x</b> &amp; ").repeated(4096);
        for (int i = 0; i < 500; ++i)
            f.write(bloco);
        f.write(doc.mid(corte + 11));
    }
    TNotasFiscais notas;
    ASSERT_TRUE(CarregaArquivoNFe(notas, caminho));
    EXPECT_EQ(notas[0].NFe.Det.Count(), 2);
    EXPECT_GT(notas[0].NFe.InfAdic.infCpl.size(), 40'000'000);
}

TEST(EntradasRuins, EntradasGuardadasPeloFuzzer)
{
    // Each kept input is loaded or refused with a message (Carrega checks the message); a folder
    // that lost its inputs must not pass for a clean run.
    const QDir dados(QStringLiteral(LUMEXO_TEST_DATA_DIR));
    int lidas = 0;
    for (const QString &nome : dados.entryList({QStringLiteral("crash-*")}, QDir::Files)) {
        SCOPED_TRACE(nome.toStdString());
        QFile f(dados.filePath(nome));
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        const QByteArray bytes = f.readAll();
        EXPECT_FALSE(bytes.isEmpty());
        Carrega(PaginaCodigo::deAnsi(bytes));
        Carrega(QString::fromUtf8(bytes));
        ++lidas;
    }
    EXPECT_GT(lidas, 0) << "nenhuma entrada em " << dados.path().toStdString();
}
