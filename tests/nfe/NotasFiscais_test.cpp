/*
 * Tests of TNotasFiscais and CarregaArquivoNFe. They load NF-e documents built by the NFeXmlTeste
 * helpers from strings, files and streams. They check how the XML encoding declaration is
 * honoured, how many levels of entities are resolved, how several documents in one text are split
 * and what a failure leaves in the list. They also check which texts each note keeps and how
 * unknown file types are routed. Grava writes fixture bytes into a temporary folder and
 * ComDescricao puts a chosen product description into a one-item document. Tests that reuse one
 * TNotasFiscais call Clear between cases.
 */
#include "core/Erro.h"
#include "core/PaginaCodigo.h"
#include "nfe/CarregaArquivoNFe.h"
#include "nfe/NotasFiscais.h"
#include "NFeXmlTeste.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace NFeXmlTeste;

namespace {

// Writes the bytes to a file named nome inside dir and returns the full path, so a test can hand a
// real file to LoadFromFile or CarregaArquivoNFe.
QString Grava(const QTemporaryDir &dir, const QString &nome, const QByteArray &bytes)
{
    const QString caminho = dir.filePath(nome);
    QFile f(caminho);
    // EXPECT rather than ASSERT, because gtest's ASSERT macros can only be used in functions
    // returning void.
    EXPECT_TRUE(f.open(QIODevice::WriteOnly));
    // The QFile is closed when f goes out of scope at the return, so the data is on disk before
    // the caller opens the path.
    f.write(bytes);
    return caminho;
}

// Builds Partes with a single item whose product description is xProd, inserted raw so that any
// entities in it reach the loader as written.
Partes ComDescricao(const QString &xProd)
{
    Partes p;
    p.itens = Item(1, "A", "1.00");
    // Relies on Item emitting exactly "<xProd>PRODUTO A</xProd>"; if that text is absent the
    // replace does nothing and the default description stays.
    p.itens.replace(QLatin1String("<xProd>PRODUTO A</xProd>"), QStringLiteral("<xProd>%1</xProd>").arg(xProd));
    return p;
}

} // namespace

TEST(NotasFiscais, Utf8DeclaradoComAspasDuplas)
{
    const QByteArray corpo = NFe(ComDescricao(QStringLiteral("Produção"))).toUtf8();
    TNotasFiscais notas;
    // deAnsi turns the UTF-8 bytes into one character per byte; the loader, seeing a double-quoted
    // UTF-8 declaration, decodes them again as UTF-8.
    ASSERT_TRUE(notas.LoadFromString(PaginaCodigo::deAnsi("<?xml version=\"1.0\" encoding=\"UTF-8\"?>" + corpo)));
    EXPECT_EQ(notas[0].NFe.Det[0].Prod.xProd, QStringLiteral("Produção"));

    // The same bytes declared with single quotes are not taken for UTF-8.
    notas.Clear();
    ASSERT_TRUE(notas.LoadFromString(PaginaCodigo::deAnsi("<?xml version='1.0' encoding='UTF-8'?>" + corpo)));
    // With the single-quoted declaration the bytes stay as deAnsi made them: the two UTF-8 bytes
    // of "ç" and of "ã" each show as two characters.
    EXPECT_EQ(notas[0].NFe.Det[0].Prod.xProd, QStringLiteral("ProduÃ§Ã£o"));
    // The loader did not recognise the file's own declaration, so XMLOriginal gets a double-quoted
    // one in front of it, giving two declarations in a row.
    EXPECT_TRUE(notas[0].XMLOriginal.startsWith(QLatin1String("<?xml version=\"1.0\" encoding=\"UTF-8\"?><?xml")));

    // Declared UTF-8 but not valid UTF-8: taken in the system code page.
    notas.Clear();
    // paraAnsi writes "ç" and "ã" as single bytes, which do not form valid UTF-8.
    const QByteArray latin = PaginaCodigo::paraAnsi(NFe(ComDescricao(QStringLiteral("Produção"))));
    // Lower-case "utf-8" is declared, but because the bytes fail UTF-8 decoding the text is read
    // as deAnsi produced it.
    ASSERT_TRUE(notas.LoadFromString(PaginaCodigo::deAnsi("<?xml version=\"1.0\" encoding=\"utf-8\"?>" + latin)));
    EXPECT_EQ(notas[0].NFe.Det[0].Prod.xProd, QStringLiteral("Produção"));
}

TEST(NotasFiscais, EntidadesResolvidasAntesDaLeitura)
{
    TNotasFiscais notas;
    // Mixes a doubly escaped "<" with named entities (ccedil, Atilde, apos); all of them are
    // expected resolved by the time the field is read.
    ASSERT_TRUE(notas.LoadFromString(NFe(ComDescricao(QStringLiteral("A &amp;lt; B &ccedil; &Atilde; &apos;x&apos;")))));
    EXPECT_EQ(notas[0].NFe.Det[0].Prod.xProd, QStringLiteral("A < B ç Ã 'x'"));
}

// The loader replaces each entity once over the whole text and the field reader once more: an
// escaped ampersand loses exactly two levels, never all of them.
TEST(NotasFiscais, CadaEntidadeResolvidaUmaVezPeloCarregadorEOutraPeloCampo)
{
    struct Caso {
        const char *noArquivo;
        const char *lido;
    };
    // Trace of the first row: the loader turns the one leading "&amp;" of "&amp;amp;amp;" into
    // "&", leaving "&amp;amp;", and the field reader turns that into "&amp;". The third row shows
    // a lone "&" left by the loader passing through the field reader unchanged.
    const Caso casos[] = {
        {"RISCO &amp;amp;amp; CIA", "RISCO &amp; CIA"},
        {"RISCO &amp;amp; CIA", "RISCO & CIA"},
        {"RISCO &amp; CIA", "RISCO & CIA"},
        {"A &amp;amp;lt; B", "A < B"}, // the field reader resolves "&amp;" before "&lt;"
    };
    for (const Caso &c : casos) {
        // Labels any failure with the input row, since the loop runs every case in one test.
        SCOPED_TRACE(c.noArquivo);
        TNotasFiscais notas;
        ASSERT_TRUE(notas.LoadFromString(NFe(ComDescricao(QString::fromUtf8(c.noArquivo)))));
        EXPECT_EQ(notas[0].NFe.Det[0].Prod.xProd, QString::fromUtf8(c.lido));
    }
}

TEST(NotasFiscais, VariosDocumentosNoMesmoArquivo)
{
    QTemporaryDir dir;
    // One declaration, then two nfeProc documents separated by blank lines; the second carries its
    // own access key and protocol number "222", so the two can be told apart.
    const QByteArray dois = ("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n" + NfeProc() + "\n\n"
                             + NfeProc(Partes(), Protocolo("35190512345678000195550010000001231000009999", "222")) + "\n")
                                .toUtf8();
    const QString caminho = Grava(dir, "dois.xml", dois);
    TNotasFiscais notas;
    ASSERT_TRUE(notas.LoadFromFile(caminho));
    ASSERT_EQ(notas.Count(), 2);
    // The first document keeps the protocol number that NfeProc puts in by default.
    EXPECT_EQ(notas[0].NFe.procNFe.nProt, QStringLiteral("135190000000001"));
    EXPECT_EQ(notas[1].NFe.procNFe.nProt, QStringLiteral("222"));
    EXPECT_EQ(notas[1].NFe.procNFe.chNFe, QStringLiteral("35190512345678000195550010000001231000009999"));
    // Every document read from a file records that file's path, even when several share it.
    EXPECT_EQ(notas[0].NomeArq, caminho);
    EXPECT_EQ(notas[1].NomeArq, caminho);

    // Bare documents one after the other, no separator at all.
    notas.Clear();
    // Two bare documents with no declaration and no whitespace between them must still be split.
    ASSERT_TRUE(notas.LoadFromString(NFe() + NFe(ComDescricao("SEGUNDO"))));
    ASSERT_EQ(notas.Count(), 2);
    EXPECT_EQ(notas[1].NFe.Det[0].Prod.xProd, QStringLiteral("SEGUNDO"));
    // Documents loaded from a string have no file name.
    EXPECT_TRUE(notas[1].NomeArq.isEmpty());
}

TEST(NotasFiscais, TextoSemNFe)
{
    TNotasFiscais notas;
    // Text without an NF-e makes the load return false.
    EXPECT_FALSE(notas.LoadFromString(QStringLiteral("apenas texto, nada de nfe aqui")));
    EXPECT_FALSE(notas.LoadFromString(QString()));
    // Failed loads add nothing to the list.
    EXPECT_EQ(notas.Count(), 0);
    // After Add the list is not empty, so the return value reports on the whole list and does not
    // show whether this text held a document.
    notas.Add();
    EXPECT_TRUE(notas.LoadFromString(QStringLiteral("texto"))); // earlier documents count
}

TEST(NotasFiscais, FalhaMantemDocumentosLidos)
{
    QString ruim = NFe();
    // An impossible month (99) with no time-zone offset makes the second document's issue date
    // unreadable.
    ruim.replace(QLatin1String("<dhEmi>2019-05-02T10:20:30-03:00</dhEmi>"), QLatin1String("<dhEmi>2019-99-02T10:20:30</dhEmi>"));
    TNotasFiscais notas;
    // The load throws ELumexo instead of returning false and stops at the bad document.
    EXPECT_THROW(notas.LoadFromString(NFe() + ruim + NFe()), ELumexo);
    ASSERT_EQ(notas.Count(), 2); // the good one and the failed one; the third is not read
    // The default NFe() document has two items, so this shows the first document was read
    // completely.
    EXPECT_EQ(notas[0].NFe.Det.Count(), 2);
    // The failed document stays in the list only partly filled, so a caller that catches the
    // exception must not trust the last entry.
    EXPECT_EQ(notas[1].NFe.Emit.CNPJCPF, QString()); // stopped in the identification
}

TEST(NotasFiscais, TextosGuardadosEValoresIniciais)
{
    TNotasFiscais notas;
    // Add returns a reference to the new note, which already carries the defaults checked below.
    NotaFiscal &nova = notas.Add();
    EXPECT_EQ(nova.NFe.Ide.tpNF, tnSaida);
    EXPECT_EQ(nova.NFe.Ide.indPag, ipVista);
    EXPECT_EQ(nova.NFe.Emit.EnderEmit.nro, QStringLiteral("SEM NUMERO"));
    EXPECT_EQ(nova.NFe.Ide.modelo, 55);
    notas.Clear();

    Partes assinado;
    // Partes::depois puts text after the document's main content; here it is a Signature element.
    assinado.depois = QStringLiteral("<Signature><SignatureValue>x</SignatureValue></Signature>");
    ASSERT_TRUE(notas.LoadFromString(NFe() + NFe(assinado)));
    // The loader puts a declaration directly in front of the root element, with nothing between
    // them.
    EXPECT_TRUE(notas[0].XMLOriginal.startsWith(QLatin1String("<?xml version=\"1.0\" encoding=\"UTF-8\"?><NFe")));
    // XMLAssinado is filled only for a document that carries a Signature, and then it equals
    // XMLOriginal.
    EXPECT_TRUE(notas[0].XMLAssinado.isEmpty());
    EXPECT_EQ(notas[1].XMLAssinado, notas[1].XMLOriginal);
    // Values read from the document replace the defaults, such as the "SEM NUMERO" street number.
    EXPECT_EQ(notas[0].NFe.Emit.EnderEmit.nro, QStringLiteral("10"));
}

TEST(NotasFiscais, Stream)
{
    QByteArray bytes = NFe().toUtf8();
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::ReadOnly);
    // The buffer is positioned at its end, yet the load below still finds the document, so
    // LoadFromStream does not read only from the current position.
    buffer.seek(bytes.size());
    TNotasFiscais notas;
    ASSERT_TRUE(notas.LoadFromStream(buffer));
    EXPECT_EQ(notas[0].NFe.Det.Count(), 2);
}

TEST(NotasFiscais, ArquivoInexistente)
{
    TNotasFiscais notas;
    // A missing file throws instead of returning false.
    EXPECT_THROW(notas.LoadFromFile(QStringLiteral("/nao/existe.xml")), ELumexo);
    try {
        CarregaArquivoNFe(notas, QStringLiteral("/nao/existe.xml"));
        // Reached only if no exception was thrown.
        FAIL();
    } catch (const ELumexo &e) {
        // The message names the path in quotes and gives the reason.
        EXPECT_EQ(e.Message(), QStringLiteral("Não foi possível abrir o arquivo \"/nao/existe.xml\": o arquivo não existe."));
    }
    QTemporaryDir dir;
    // A folder path throws as well.
    EXPECT_THROW(notas.LoadFromFile(dir.path()), ELumexo); // a folder
}

TEST(CarregaArquivoNFe, TipoDesconhecido)
{
    QTemporaryDir dir;
    TNotasFiscais notas;

    // XML: the TXT reader declines, the XML loader reads it.
    ASSERT_TRUE(CarregaArquivoNFe(notas, Grava(dir, "a.xml", NfeProc().toUtf8())));
    // Only the file's one document is in the list.
    ASSERT_EQ(notas.Count(), 1);
    EXPECT_EQ(notas[0].NFe.procNFe.nProt, QStringLiteral("135190000000001"));

    // "NFe" in mixed case only is not taken for an NF-e.
    QString semMinusculas = NFe();
    // Turns every lower-case "nfe" into "NFE", so only upper- and mixed-case forms remain.
    semMinusculas.replace(QLatin1String("nfe"), QLatin1String("NFE"));
    try {
        // Such a file is rejected with MsgNaoEhNFe rather than being loaded.
        CarregaArquivoNFe(notas, Grava(dir, "b.xml", semMinusculas.toUtf8()));
        FAIL();
    } catch (const ELumexo &e) {
        EXPECT_EQ(e.Message(), QString::fromUtf8(MsgNaoEhNFe));
    }

    // A text with "nfe" but no document.
    EXPECT_FALSE(CarregaArquivoNFe(notas, Grava(dir, "c.txt", "isto nao e uma nfe\n")));
    // The list is empty again even though the first file left a document in it, so each call of
    // CarregaArquivoNFe starts from an empty list.
    EXPECT_EQ(notas.Count(), 0);

    // A reading failure keeps the reader's own message.
    QString ruim = NFe();
    // Replacing the version attribute's value makes the reader fail; its own message must reach
    // the caller unchanged.
    ruim.replace(QLatin1String("versao=\"4.00\""), QLatin1String("versao=\"?\""));
    try {
        CarregaArquivoNFe(notas, Grava(dir, "d.xml", ruim.toUtf8()));
        FAIL();
    } catch (const ELumexo &e) {
        EXPECT_EQ(e.Message(), QStringLiteral("Não encontrei o atributo: versao"));
    }
}

TEST(CarregaArquivoNFe, ArquivoTxtVaiParaOLeitorTxt)
{
    const QString caminho = QStringLiteral(LUMEXO_FIXTURES_DIR "/nfe-public/txt/spednfe__NFe_55_400_1.txt");
    // The public fixtures are optional; without them the test is skipped rather than failed.
    if (!QFile::exists(caminho))
        GTEST_SKIP() << "arquivos públicos ausentes";
    TNotasFiscais notas;
    ASSERT_TRUE(CarregaArquivoNFe(notas, caminho));
    ASSERT_EQ(notas.Count(), 1);
    // The access key ID and the items are read from the TXT records.
    EXPECT_FALSE(notas[0].NFe.infNFe.ID.isEmpty());
    EXPECT_GT(notas[0].NFe.Det.Count(), 0);
    EXPECT_TRUE(notas[0].XMLOriginal.isEmpty()); // not read as XML
}

// Every public TXT file is taken for an NF-e and read by the TXT reader, though none of them
// writes "nfe" in lower case.
TEST(CarregaArquivoNFe, TodoTxtPublicoEhLidoComoTxt)
{
    const QDir pasta(QStringLiteral(LUMEXO_FIXTURES_DIR "/nfe-public/txt"));
    // Takes every .txt file in the public folder, in whatever order QDir lists them.
    const QStringList arquivos = pasta.entryList({QStringLiteral("*.txt")}, QDir::Files);
    if (arquivos.isEmpty())
        GTEST_SKIP() << "arquivos públicos ausentes";
    for (const QString &nome : arquivos) {
        SCOPED_TRACE(nome.toStdString());
        TNotasFiscais notas;
        try {
            // The try turns an exception into a test failure that shows the reader's message, and
            // the file name comes from the trace above.
            ASSERT_TRUE(CarregaArquivoNFe(notas, pasta.filePath(nome)));
        } catch (const ELumexo &e) {
            FAIL() << e.Message().toStdString();
        }
        ASSERT_GE(notas.Count(), 1);
        EXPECT_TRUE(notas[0].XMLOriginal.isEmpty()); // not read as XML
        EXPECT_GT(notas[0].NFe.Det.Count(), 0);
    }
}

// Accented names survive whatever way the file names (or does not name) its encoding, as long as
// the bytes are what it says or valid UTF-8.
TEST(TNotasFiscais, CodificacaoDoArquivo)
{
    const QString doc = NFe();
    // Guards the replace below: if the helper's emitter name changed, the test would otherwise
    // compare an unchanged document.
    ASSERT_TRUE(doc.contains(QLatin1String("<xNome>EMITENTE LTDA</xNome>")));
    QString comAcento = doc;
    // The "&" is escaped right after, so the document stays well-formed XML while the expected
    // name keeps a plain "&".
    comAcento.replace(QLatin1String("<xNome>EMITENTE LTDA</xNome>"), QStringLiteral("<xNome>AÇÃO & CIA</xNome>"));
    comAcento.replace(QLatin1String("& CIA"), QLatin1String("&amp; CIA"));
    struct Caso {
        const char *nome;
        QByteArray bytes;
    } casos[] = {
        {"UTF-8 declarado", "<?xml version=\"1.0\" encoding=\"UTF-8\"?>" + comAcento.toUtf8()},
        {"UTF-8 sem declaração", comAcento.toUtf8()},
        {"UTF-8 com BOM e sem declaração", "\xEF\xBB\xBF" + comAcento.toUtf8()},
        {"UTF-8 declarado com aspas simples", "<?xml version='1.0' encoding='utf-8'?>" + comAcento.toUtf8()},
        {"declaração sem codificação", "<?xml version=\"1.0\"?>" + comAcento.toUtf8()},
        {"ISO-8859-1 declarado", "<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?>" + comAcento.toLatin1()},
        {"Windows-1252 sem declaração", PaginaCodigo::paraAnsi(comAcento)},
    };
    // Each case overwrites the same cod.xml, because QFile opened WriteOnly truncates the file.
    QTemporaryDir dir;
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nome);
        TNotasFiscais notas;
        ASSERT_TRUE(notas.LoadFromFile(Grava(dir, "cod.xml", c.bytes)));
        ASSERT_EQ(notas.Count(), 1);
        // Compared as std::string so that a failure prints readable text.
        EXPECT_EQ(notas[0].NFe.Emit.xNome.toStdString(), "AÇÃO & CIA");
    }
}
