// DANFEs made by `lumexo danfe` from the demonstration's invoices and the public NF-e files, checked
// with the tools a person would use: the bar code read from the rendered page, the text extracted.
#include "app/cli/demo/AmostrasDemo.h"
#include "core/Erro.h"
#include "danfe/DanfeRetrato.h"
#include "danfe/FormatoBR.h"
#include "nfe/CarregaArquivoNFe.h"
#include "FerramentasPdf.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

using namespace FerramentasPdf;

// The result of one run of the command; status stays -1 when the process did not exit normally,
// for example after a crash.
struct Saida {
    int status = -1;
    QString out, err;
};

// Runs the executable named by LUMEXO_EXE with `args`, from `pasta` when one is given, and waits
// at most 600000 ms (ten minutes). Both output streams are decoded as UTF-8.
Saida Lumexo(const QStringList &args, const QString &pasta = QString())
{
    QProcess p;
    if (!pasta.isEmpty())
        p.setWorkingDirectory(pasta);
    p.start(QStringLiteral(LUMEXO_EXE), args);
    p.waitForFinished(600000);
    return {p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1, QString::fromUtf8(p.readAllStandardOutput()),
            QString::fromUtf8(p.readAllStandardError())};
}

// The access key comes from the protocol when present, otherwise from the infNFe ID with its "NFe"
// prefix removed. The command names each PDF after this key.
QString ChaveDe(const TNFe &n)
{
    QString c = n.procNFe.chNFe.trimmed();
    if (c.isEmpty()) {
        c = n.infNFe.ID.trimmed();
        if (c.startsWith(QLatin1String("NFe")))
            c.remove(0, 3);
    }
    return c;
}

// The DANFE of `nfe` in `pdf` as a reader finds it.
void ConfereDanfe(const QString &pdf, const TNFe &nfe, const QString &pastaTemp)
{
    SCOPED_TRACE(pdf.toStdString());
    ASSERT_TRUE(QFile::exists(pdf));
    const QString chave = ChaveDe(nfe);
    // Exactly one symbol must be read from the first page, and it must carry the key and nothing
    // else.
    EXPECT_EQ(CodigosDaPagina(pdf, 1, pastaTemp), QStringList{QStringLiteral("CODE-128:") + chave});

    const QString texto = Texto(pdf);
    auto contem = [&](const QString &t, const char *oque) {
        // Each expected value passes through Normaliza before it is searched for in the extracted
        // text.
        EXPECT_TRUE(texto.contains(Normaliza(t))) << oque << ": \"" << t.toStdString() << "\" não está no PDF";
    };
    contem(FormatoBR::ChaveEmGrupos(chave), "chave");
    contem(nfe.Emit.xNome, "emitente");
    contem(FormatoBR::Documento(nfe.Emit.CNPJCPF), "CNPJ do emitente");
    // A blank recipient name gives nothing to search for, so it is skipped.
    if (!nfe.Dest.xNome.trimmed().isEmpty())
        contem(nfe.Dest.xNome, "destinatário");
    contem(QStringLiteral("Nº ") + FormatoBR::NumeroNota(nfe.Ide.nNF), "número");
    // The series is padded to three digits: series 1 is searched for as "SÉRIE 001".
    contem(QStringLiteral("SÉRIE %1").arg(nfe.Ide.serie, 3, 10, QLatin1Char('0')), "série");
    contem(FormatoBR::Valor(nfe.Total.ICMSTot.vNF), "total da nota");
    contem(FormatoBR::Valor(nfe.Total.ICMSTot.vProd), "total dos produtos");
    contem(nfe.Ide.natOp, "natureza da operação");
    for (const TDetCollectionItem &d : nfe.Det)
        contem(d.Prod.xProd, "item");
    // Without a protocol number the page must carry the notice and the watermark; with one, the
    // protocol must appear and the notice must not.
    if (nfe.procNFe.nProt.trimmed().isEmpty()) {
        contem(QString::fromUtf8(DanfeRetrato::TextoSemProtocolo), "aviso de nota sem protocolo");
        contem(QStringLiteral("SEM VALOR FISCAL"), "marca d'água");
    } else {
        contem(nfe.procNFe.nProt, "protocolo");
        EXPECT_FALSE(texto.contains(QString::fromUtf8(DanfeRetrato::TextoSemProtocolo)));
    }
}

// Writes the DANFEs of one file with the command and checks each document's PDF.
void ConfereArquivo(const QString &arquivo, const QString &pastaTemp, const QString &copiaPara = QString())
{
    SCOPED_TRACE(arquivo.toStdString());
    TNotasFiscais notas;
    bool lido = false;
    // A reader exception counts as a file that was not read, the same as a false return.
    try {
        lido = CarregaArquivoNFe(notas, arquivo);
    } catch (const ELumexo &) {
    }
    // Each input file gets its own output folder, named after the file plus ".pdfs", so the PDFs
    // of different files never share a folder.
    const QString saida = QDir(pastaTemp).filePath(QFileInfo(arquivo).fileName() + QStringLiteral(".pdfs"));
    const Saida r = Lumexo({QStringLiteral("danfe"), arquivo, QStringLiteral("-o"), saida});
    // The command must agree with the reader: a file the reader refuses ends with status 1 and no
    // PDFs.
    if (!lido) {
        EXPECT_EQ(r.status, 1) << "um arquivo que o leitor recusa é uma falha";
        EXPECT_TRUE(QDir(saida).isEmpty());
        return;
    }
    ASSERT_EQ(r.status, 0) << r.err.toStdString();
    const QStringList pdfs = QDir(saida).entryList({QStringLiteral("*.pdf")}, QDir::Files, QDir::Name);
    // The folder holds only this file's output, so the number of PDFs must equal the number of
    // documents read.
    ASSERT_EQ(pdfs.size(), notas.Count()) << "um PDF por documento";
    for (int k = 0; k < notas.Count(); ++k) {
        // Each PDF is found by its name, the key plus "-danfe.pdf", and checked against the
        // document with that key.
        const QString pdf = QDir(saida).filePath(ChaveDe(notas[k].NFe) + QStringLiteral("-danfe.pdf"));
        ConfereDanfe(pdf, notas[k].NFe, pastaTemp);
        if (!copiaPara.isEmpty() && k == 0) {
            QDir().mkpath(copiaPara);
            // QFile::copy does not overwrite an existing file, so a copy left by an earlier run is
            // removed first; only the file's first document is kept.
            QFile::remove(QDir(copiaPara).filePath(QFileInfo(arquivo).completeBaseName() + QStringLiteral(".pdf")));
            QFile::copy(pdf, QDir(copiaPara).filePath(QFileInfo(arquivo).completeBaseName() + QStringLiteral(".pdf")));
        }
    }
}

TEST(Danfe, NotasDaDemonstracao)
{
    QTemporaryDir tmp;
    // `erp demo` writes the demonstration data into the folder; its NFe subfolder holds the XML
    // and TXT invoice files, searched at any depth.
    ASSERT_EQ(Lumexo({QStringLiteral("erp"), QStringLiteral("demo"), tmp.filePath(QStringLiteral("demo"))}).status, 0);
    QDirIterator it(tmp.filePath(QStringLiteral("demo/NFe")), {QStringLiteral("*.xml"), QStringLiteral("*.txt")},
                    QDir::Files, QDirIterator::Subdirectories);
    int arquivos = 0;
    while (it.hasNext()) {
        ConfereArquivo(it.next(), tmp.path());
        ++arquivos;
    }
    // More than five files keeps a demonstration that produced almost nothing from passing.
    EXPECT_GT(arquivos, 5);
}

TEST(Danfe, ArquivosPublicos)
{
    const QString pasta = QStringLiteral(LUMEXO_FIXTURES_DIR "/nfe-public");
    // The public files are optional: without their xml folder the test is skipped instead of
    // failing.
    if (!QDir(pasta + QStringLiteral("/xml")).exists())
        GTEST_SKIP() << "arquivos públicos ausentes em " << pasta.toStdString();
    QTemporaryDir tmp;
    // The kept PDFs go to the build folder so they outlive the temporary one.
    const QString artefatos = QStringLiteral(LUMEXO_BINARY_DIR "/danfe-artefatos");
    // Two files kept for a person to look at: a two-sheet invoice and one with a protocol.
    const QStringList guardados{QStringLiteral("nfelib__35180834128745000152550010000476861118934859-nfe.xml"),
                                QStringLiteral("spednfe__nfe_layout4_com_prot.xml")};
    QDirIterator it(pasta, {QStringLiteral("*.xml"), QStringLiteral("*.txt")}, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString arquivo = it.next();
        // Every XML or TXT file under the fixtures is checked; only the two named files are also
        // copied.
        ConfereArquivo(arquivo, tmp.path(), guardados.contains(QFileInfo(arquivo).fileName()) ? artefatos : QString());
    }
}

// The values of the column "VALOR TOTAL" of the items table, sheet by sheet, as pdftotext places them.
QList<Currency> ValoresDaColuna(const QString &pdf, const DanfeRetrato &layout, const QString &coluna)
{
    // The column's horizontal bounds in millimetres, taken from the same layout that drew the PDF.
    const auto [x0, x1] = layout.ColunaItens(coluna);
    // Brazilian money form, with dot thousands, comma decimals, exactly two decimals and an
    // optional minus: "1.234,56" matches, "1234.56" does not.
    static const QRegularExpression numero(QStringLiteral("^-?\\d{1,3}(\\.\\d{3})*,\\d{2}$"));
    QList<Currency> r;
    for (const Palavra &p : Palavras(pdf)) {
        const QRectF area = layout.AreaItens(p.pagina);
        const QPointF centro = p.mm.center();
        // A word counts only if its centre lies inside its own sheet's items area and between the
        // column bounds, so numbers in other columns or outside the table are left out.
        if (!area.contains(centro) || centro.x() < x0 || centro.x() > x1 || !numero.match(p.texto).hasMatch())
            continue;
        QString t = p.texto;
        // "1.234,56" becomes "1234.56", the form Currency::parse reads.
        t.remove(u'.').replace(u',', u'.');
        // A value that does not parse becomes -999999, so it still counts and spoils the sum
        // instead of vanishing.
        r << Currency::parse(t).value_or(Currency::fromInt(-999999));
    }
    return r;
}

TEST(Danfe, NotaDe990ItensEmVariasFolhas)
{
    QTemporaryDir tmp;
    OpcoesDemo o;
    // 990 items taken from 1200 products in a single invoice, enough to need many sheets.
    o.produtos = 1200;
    o.notas = 1;
    o.itens = 990;
    const QList<AmostrasDemo::Arquivo> gerados = AmostrasDemo::Gera(o);
    ASSERT_EQ(gerados.size(), 1);
    const QString xml = tmp.filePath(QStringLiteral("nota990.xml"));
    {
        QFile f(xml);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(gerados[0].conteudo);
    }
    TNotasFiscais notas;
    ASSERT_TRUE(CarregaArquivoNFe(notas, xml));
    const TNFe &nfe = notas[0].NFe;
    ASSERT_EQ(nfe.Det.Count(), 990);

    const QString pdf = tmp.filePath(QStringLiteral("nota990.pdf"));
    const Saida r = Lumexo({QStringLiteral("danfe"), xml, QStringLiteral("-o"), pdf});
    ASSERT_EQ(r.status, 0) << r.err.toStdString();
    const int n = Paginas(pdf);
    // More than ten sheets shows that the items really continue from sheet to sheet.
    ASSERT_GT(n, 10);

    const DanfeRetrato layout(nfe); // the same layout the command drew
    // The layout computed again from the same document must match the PDF's page count, so its
    // column and area positions can be used to read the values below.
    ASSERT_EQ(layout.Folhas(), n);
    for (int k = 1; k <= n; ++k) {
        SCOPED_TRACE(k);
        // Each sheet is numbered against the total: sheet 3 of 12 reads "FOLHA 3/12".
        EXPECT_TRUE(Texto(pdf, k).contains(QStringLiteral("FOLHA %1/%2").arg(k).arg(n)));
    }
    // The last sheet, not only the first, must carry the key's bar code.
    EXPECT_EQ(CodigosDaPagina(pdf, n, tmp.path()), QStringList{QStringLiteral("CODE-128:") + ChaveDe(nfe)})
        << "every sheet carries the key";

    const QList<Currency> totais = ValoresDaColuna(pdf, layout, QStringLiteral("VALOR TOTAL"));
    // Exactly 990 values shows no item was lost or repeated at a sheet break.
    EXPECT_EQ(totais.size(), 990) << "each item printed once";
    Currency soma;
    for (Currency c : totais)
        soma += c;
    // The sum is compared in printed form with the products total.
    EXPECT_EQ(FormatoBR::Valor(soma), FormatoBR::Valor(nfe.Total.ICMSTot.vProd));

    const QString texto = Texto(pdf);
    int faltam = 0;
    // Descriptions are searched for in the text of all sheets together, normalized as in
    // ConfereDanfe.
    for (const TDetCollectionItem &d : nfe.Det)
        faltam += texto.contains(Normaliza(d.Prod.xProd)) ? 0 : 1;
    EXPECT_EQ(faltam, 0) << "item descriptions missing from the PDF";
}

// A document read from a demonstration sample, for tests that change it.
TNFe NotaDeExemplo(const QString &pasta)
{
    // A three-item invoice from the demonstration generator, written to nota.xml in `pasta` and
    // loaded back.
    OpcoesDemo o;
    o.notas = 1;
    o.itens = 3;
    const QString xml = pasta + QStringLiteral("/nota.xml");
    QFile f(xml);
    f.open(QIODevice::WriteOnly);
    f.write(AmostrasDemo::Gera(o).value(0).conteudo);
    f.close();
    TNotasFiscais notas;
    CarregaArquivoNFe(notas, xml);
    return notas[0].NFe;
}

TEST(Danfe, InformacoesLongasContinuamNasFolhasSeguintes)
{
    QTemporaryDir tmp;
    TNFe nfe = NotaDeExemplo(tmp.path());
    QStringList palavras;
    // 900 distinct numbered words, obs0001 to obs0900, so any word that goes missing can be named.
    for (int i = 1; i <= 900; ++i)
        palavras << QStringLiteral("obs%1").arg(i, 4, 10, QLatin1Char('0'));
    nfe.InfAdic.infCpl = palavras.join(u' ');
    // "detalhe " repeated 60 times with the last space trimmed gives exactly 60 occurrences to
    // count.
    nfe.Det[0].infAdProd = QString(QStringLiteral("detalhe ")).repeated(60).trimmed();

    const DanfeRetrato danfe(nfe);
    ASSERT_GT(danfe.Folhas(), 1);
    const QString pdf = tmp.filePath(QStringLiteral("longa.pdf"));
    // Written straight through DanfeRetrato, not the command, so the changed document is what gets
    // drawn.
    danfe.GravaPdf(pdf);
    ASSERT_EQ(Paginas(pdf), danfe.Folhas());
    const QString texto = Texto(pdf);
    QStringList perdidas;
    for (const QString &p : palavras)
        if (!texto.contains(p))
            perdidas << p;
    EXPECT_TRUE(perdidas.isEmpty()) << "not printed: " << perdidas.join(u' ').toStdString();
    // The last sheet carries the continuation heading of the additional data.
    EXPECT_TRUE(Texto(pdf, danfe.Folhas()).contains(QStringLiteral("DADOS ADICIONAIS (CONTINUAÇÃO)")));
    EXPECT_EQ(texto.count(QStringLiteral("detalhe")), 60) << "the item's additional text whole";
}

TEST(Danfe, ArquivoComDoisDocumentos)
{
    QTemporaryDir tmp;
    OpcoesDemo o;
    o.notas = 2;
    o.itens = 2;
    const QList<AmostrasDemo::Arquivo> gerados = AmostrasDemo::Gera(o);
    ASSERT_EQ(gerados.size(), 2);
    const QString arquivo = tmp.filePath(QStringLiteral("duas.xml"));
    {
        QFile f(arquivo);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        // Two documents in one file, separated by a newline; the loader must find both.
        f.write(gerados[0].conteudo + '\n' + gerados[1].conteudo);
    }
    TNotasFiscais notas;
    ASSERT_TRUE(CarregaArquivoNFe(notas, arquivo));
    ASSERT_EQ(notas.Count(), 2);

    // A single PDF name cannot take two documents: refused before anything is written.
    const QString unico = tmp.filePath(QStringLiteral("unico.pdf"));
    const Saida recusa = Lumexo({QStringLiteral("danfe"), arquivo, QStringLiteral("-o"), unico});
    // Status 2 marks a wrong use of the command, as for the usage errors in ErrosDoComando, and
    // the message points the user to a folder.
    EXPECT_EQ(recusa.status, 2);
    EXPECT_TRUE(recusa.err.contains(QStringLiteral("pasta"))) << recusa.err.toStdString();
    EXPECT_FALSE(QFile::exists(unico));

    // Without -o the PDFs go beside the file, named after each key.
    const Saida r = Lumexo({QStringLiteral("danfe"), arquivo});
    ASSERT_EQ(r.status, 0) << r.err.toStdString();
    // Each PDF is named after its document's key and written beside duas.xml in tmp.
    for (int k = 0; k < 2; ++k)
        ConfereDanfe(tmp.filePath(ChaveDe(notas[k].NFe) + QStringLiteral("-danfe.pdf")), notas[k].NFe, tmp.path());
}

// The signed file and the authorised one of the same invoice share the key, hence the PDF's name.
TEST(Danfe, MesmaChaveEmDoisArquivosNaoSobrescreve)
{
    QTemporaryDir tmp;
    OpcoesDemo o;
    o.notas = 1;
    o.itens = 2;
    // Both files get the same bytes, and so the same key.
    const QByteArray xml = AmostrasDemo::Gera(o).value(0).conteudo;
    QStringList arquivos;
    for (const char *nome : {"assinada.xml", "autorizada.xml"}) {
        QFile f(tmp.filePath(QLatin1String(nome)));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(xml);
        arquivos << f.fileName();
    }
    const QString saida = tmp.filePath(QStringLiteral("pdfs"));
    const Saida r = Lumexo(QStringList{QStringLiteral("danfe")} + arquivos + QStringList{QStringLiteral("-o"), saida});
    ASSERT_EQ(r.status, 0) << r.err.toStdString();
    // Two PDFs: the second file's DANFE gets a name of its own instead of replacing the first.
    EXPECT_EQ(QDir(saida).entryList({QStringLiteral("*.pdf")}, QDir::Files).size(), 2) << r.out.toStdString();
}

TEST(Danfe, ErrosDoComando)
{
    QTemporaryDir tmp;
    const QString ausente = tmp.filePath(QStringLiteral("nao-existe.xml"));
    const QString lixo = tmp.filePath(QStringLiteral("lixo.xml"));
    {
        QFile f(lixo);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("<nfe><isto nao e uma nota>");
    }
    // Each case gives the arguments, the expected status and text the error output must contain.
    struct Caso {
        const char *nome;
        QStringList args;
        int status;
        QString mensagem;
    } casos[] = {
        {"sem arquivos", {QStringLiteral("danfe")}, 2, QStringLiteral("Uso: lumexo danfe")},
        {"-o sem caminho", {QStringLiteral("danfe"), lixo, QStringLiteral("-o")}, 2, QStringLiteral("Falta o caminho")},
        {"arquivo ausente", {QStringLiteral("danfe"), ausente}, 1, ausente},
        {"arquivo que não é NF-e", {QStringLiteral("danfe"), lixo, QStringLiteral("-o"), tmp.filePath(QStringLiteral("s"))}, 1, lixo},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nome);
        const Saida r = Lumexo(c.args);
        EXPECT_EQ(r.status, c.status);
        EXPECT_TRUE(r.err.contains(c.mensagem)) << r.err.toStdString();
    }
    // The refused file's -o folder stays empty: a failed read writes no PDF.
    EXPECT_TRUE(QDir(tmp.filePath(QStringLiteral("s"))).isEmpty());
}

} // namespace
