// Every public NF-e XML file is read through the loader and checked against what an independent XML
// parser finds in the same file, plus values copied by hand from a few of them.
#include "core/DataHora.h"
#include "core/Erro.h"
#include "core/PaginaCodigo.h"
#include "nfe/NotasFiscais.h"

#include <QDir>
#include <QFile>
#include <QStringDecoder>
#include <QXmlStreamReader>

#include <gtest/gtest.h>

#include <map>
#include <vector>

namespace {

// LUMEXO_FIXTURES_DIR is a string literal macro joined to the subfolder at compile time; the tests
// skip when no files are found there.
const QString PastaXml = QStringLiteral(LUMEXO_FIXTURES_DIR "/nfe-public/xml");

// The leaf elements of a file as (path of local names, text), in document order.
struct Folhas {
    // Each closing tag adds one pair, parents included. A parent's text is only what follows its
    // last child, which trimming usually empties.
    std::vector<std::pair<QString, QString>> itens;
    // The Id attribute of the first infNFe element; any later ones are ignored.
    QString idInfNFe;

    explicit Folhas(const QString &caminho)
    {
        QFile f(caminho);
        f.open(QIODevice::ReadOnly);
        QXmlStreamReader x(&f);
        QStringList pilha;
        QString texto;
        while (!x.atEnd()) {
            x.readNext();
            if (x.isStartElement()) {
                pilha << x.name().toString();
                // The text is reset at every start tag, so an element's text never includes what
                // came before it.
                texto.clear();
                if (x.name() == u"infNFe" && idInfNFe.isEmpty())
                    idInfNFe = x.attributes().value(QLatin1String("Id")).toString();
            } else if (x.isCharacters()) {
                texto += x.text();
            } else if (x.isEndElement()) {
                // Paths begin at the root element, which is why the lookups below match by suffix
                // rather than by full path.
                itens.emplace_back(pilha.join(u'/'), texto.trimmed());
                texto.clear();
                pilha.removeLast();
            }
        }
        EXPECT_FALSE(x.hasError()) << caminho.toStdString() << ": " << x.errorString().toStdString();
    }
    // Texts of the elements whose path ends with `sufixo`.
    QStringList todos(const QString &sufixo) const
    {
        QStringList r;
        // A plain text suffix match on the slash-joined path, kept in document order so results
        // line up by position.
        for (const auto &[caminho, texto] : itens)
            if (caminho.endsWith(sufixo))
                r << texto;
        return r;
    }
    QString primeiro(const QString &sufixo) const
    {
        const QStringList t = todos(sufixo);
        // Returns an empty string when the element is missing, which lets callers join
        // alternatives such as dhEmi and dEmi.
        return t.isEmpty() ? QString() : t.first();
    }
};

Currency Dinheiro(const QString &texto)
{
    // A missing value compares as zero Currency. Text that does not parse becomes fromRaw(-1)
    // instead of ending the test.
    return texto.isEmpty() ? Currency() : Currency::parse(texto).value_or(Currency::fromRaw(-1));
}

// The text as the reader keeps it: in the system code page; a file that does not declare UTF-8 in its
// first 50 characters is taken byte by byte in that code page, whatever the XML parser says.
bool g_utf8 = true;
QString Ansi(const QString &t)
{
    // g_utf8 is set for each file before its comparisons. When it is false, the parser's text goes
    // back to UTF-8 bytes and is decoded in the code page, matching how the reader took those
    // bytes.
    return PaginaCodigo::ajustaAnsi(g_utf8 ? t : PaginaCodigo::deAnsi(t.toUtf8()));
}

// Dates compare as yyyy-MM-dd text, the same form as the date part of the XML values.
QString Data(TDateTime v) { return DataHora::paraData(v).toString(Qt::ISODate); }

// Files are sorted by name, so they are checked, and fail, in a stable order.
QStringList ArquivosXml() { return QDir(PastaXml).entryList({QStringLiteral("*.xml")}, QDir::Files, QDir::Name); }

} // namespace

TEST(ArquivosPublicos, ConferemComLeituraIndependente)
{
    const QStringList arquivos = ArquivosXml();
    // GTEST_SKIP returns from the test, so the loop never runs on an empty folder.
    if (arquivos.isEmpty())
        GTEST_SKIP() << "arquivos públicos ausentes em " << PastaXml.toStdString();
    for (const QString &nome : arquivos) {
        SCOPED_TRACE(nome.toStdString());
        const QString caminho = PastaXml + u'/' + nome;
        const Folhas f(caminho);
        {
            QFile arq(caminho);
            arq.open(QIODevice::ReadOnly);
            // Read as UTF-8 when it says so, and when it names no encoding but its bytes are UTF-8.
            const QByteArray bytes = arq.readAll();
            // A stateless decode of the whole file: hasError afterwards tells whether every byte
            // sequence was valid UTF-8.
            QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
            (void)utf8.decode(bytes);
            // The declaration is looked for in the first 50 bytes taken in the code page. Valid
            // UTF-8 bytes also count as UTF-8 when no declaration is found.
            g_utf8 = DeclaraUtf8(PaginaCodigo::deAnsi(bytes.left(50))) || !utf8.hasError();
        }
        TNotasFiscais notas;
        // A throw or a false result both fail here. ASSERT ends the whole test, so the files after
        // this one are not checked.
        ASSERT_NO_THROW(ASSERT_TRUE(notas.LoadFromFile(caminho)));
        ASSERT_EQ(notas.Count(), 1);
        const TNFe &nfe = notas[0].NFe;

        EXPECT_EQ(nfe.infNFe.ID, f.idInfNFe);
        EXPECT_EQ(nfe.Ide.nNF, f.primeiro(QStringLiteral("/ide/nNF")).toInt());
        EXPECT_EQ(nfe.Ide.serie, f.primeiro(QStringLiteral("/ide/serie")).toInt());
        EXPECT_EQ(nfe.Ide.modelo, f.primeiro(QStringLiteral("/ide/mod")).toInt());
        EXPECT_EQ(nfe.Ide.natOp, Ansi(f.primeiro(QStringLiteral("/ide/natOp"))));
        // Joining works because only one of dhEmi and dEmi is expected and the missing one is
        // empty; the first ten characters of dhEmi are its date part.
        EXPECT_EQ(Data(nfe.Ide.dEmi), f.primeiro(QStringLiteral("/ide/dhEmi")).left(10) + f.primeiro(QStringLiteral("/ide/dEmi")));

        // Issuer and recipient.
        const QString cnpjEmit = f.primeiro(QStringLiteral("/emit/CNPJ")) + f.primeiro(QStringLiteral("/emit/CPF"));
        // The same joining: the issuer is expected to have a CNPJ or a CPF, and either one ends up
        // in CNPJCPF.
        EXPECT_EQ(nfe.Emit.CNPJCPF, cnpjEmit);
        EXPECT_EQ(nfe.Emit.xNome, Ansi(f.primeiro(QStringLiteral("/emit/xNome"))));
        EXPECT_EQ(nfe.Emit.EnderEmit.cMun, f.primeiro(QStringLiteral("/enderEmit/cMun")).toInt());
        EXPECT_EQ(nfe.Emit.EnderEmit.UF, f.primeiro(QStringLiteral("/enderEmit/UF")));
        // For the recipient, CNPJ is used when present and CPF otherwise.
        const QString docDest = f.primeiro(QStringLiteral("/dest/CNPJ")).isEmpty() ? f.primeiro(QStringLiteral("/dest/CPF"))
                                                                                   : f.primeiro(QStringLiteral("/dest/CNPJ"));
        EXPECT_EQ(nfe.Dest.CNPJCPF, docDest);
        EXPECT_EQ(nfe.Dest.xNome, Ansi(f.primeiro(QStringLiteral("/dest/xNome"))));

        // Items, with codes and values.
        const QStringList cProd = f.todos(QStringLiteral("/det/prod/cProd"));
        const QStringList xProd = f.todos(QStringLiteral("/det/prod/xProd"));
        const QStringList vProd = f.todos(QStringLiteral("/det/prod/vProd"));
        const QStringList qCom = f.todos(QStringLiteral("/det/prod/qCom"));
        const QStringList cfop = f.todos(QStringLiteral("/det/prod/CFOP"));
        // Only the cProd count is asserted. The other per-item lists are indexed by the same
        // position, and nItem must be that position plus one.
        ASSERT_EQ(nfe.Det.Count(), cProd.size());
        for (int i = 0; i < nfe.Det.Count(); ++i) {
            SCOPED_TRACE(i);
            const TProd &p = nfe.Det[i].Prod;
            EXPECT_EQ(p.nItem, i + 1);
            EXPECT_EQ(p.cProd, Ansi(cProd[i]));
            EXPECT_EQ(p.xProd, Ansi(xProd[i]));
            EXPECT_EQ(p.vProd, Dinheiro(vProd[i]));
            // Quantities are read as Currency too, through the same parser as the amounts.
            EXPECT_EQ(p.qCom, Dinheiro(qCom[i]));
            EXPECT_EQ(p.CFOP, cfop[i]);
        }

        // Totals.
        EXPECT_EQ(nfe.Total.ICMSTot.vNF, Dinheiro(f.primeiro(QStringLiteral("/ICMSTot/vNF"))));
        EXPECT_EQ(nfe.Total.ICMSTot.vProd, Dinheiro(f.primeiro(QStringLiteral("/ICMSTot/vProd"))));
        EXPECT_EQ(nfe.Total.ICMSTot.vICMS, Dinheiro(f.primeiro(QStringLiteral("/ICMSTot/vICMS"))));

        // Installments.
        const QStringList nDup = f.todos(QStringLiteral("/cobr/dup/nDup"));
        const QStringList vDup = f.todos(QStringLiteral("/cobr/dup/vDup"));
        const QStringList dVenc = f.todos(QStringLiteral("/cobr/dup/dVenc"));
        // Installments are compared in file order, position by position.
        ASSERT_EQ(nfe.Cobr.Dup.Count(), nDup.size());
        for (int i = 0; i < nDup.size(); ++i) {
            EXPECT_EQ(nfe.Cobr.Dup[i].nDup, nDup[i]);
            EXPECT_EQ(nfe.Cobr.Dup[i].vDup, Dinheiro(vDup[i]));
            EXPECT_EQ(Data(nfe.Cobr.Dup[i].dVenc), dVenc[i]);
        }

        // Payments: detPag in 4.00, pag in 3.10.
        const bool v4 = nfe.infNFe.Versao() >= 4.0;
        const QStringList vPag = f.todos(v4 ? QStringLiteral("/pag/detPag/vPag") : QStringLiteral("/pag/vPag"));
        ASSERT_EQ(nfe.pag.Count(), vPag.size());
        for (int i = 0; i < vPag.size(); ++i)
            EXPECT_EQ(nfe.pag[i].vPag, Dinheiro(vPag[i]));
        EXPECT_EQ(nfe.pag.vTroco, Dinheiro(f.primeiro(QStringLiteral("/pag/vTroco"))));

        // Protocol.
        EXPECT_EQ(nfe.procNFe.nProt, f.primeiro(QStringLiteral("/protNFe/infProt/nProt")));
        EXPECT_EQ(nfe.procNFe.chNFe, f.primeiro(QStringLiteral("/protNFe/infProt/chNFe")));
        // cStat is compared as a number, so its text form does not matter.
        EXPECT_EQ(nfe.procNFe.cStat, f.primeiro(QStringLiteral("/protNFe/infProt/cStat")).toInt());
    }
}

// Values copied by hand from the files.
TEST(ArquivosPublicos, ValoresConferidosAMao)
{
    struct Caso {
        const char *arquivo;
        const char *emitente, *nomeEmitente, *destinatario;
        int itens;
        const char *cProdUltimo, *vProdUltimo, *vNF;
        int dups;
        const char *vDupPrimeira, *dVencPrimeira;
        const char *vPagPrimeiro;
        const char *nProt;
        TpcnCSTIcms cstPrimeiro;
        TpcnCSOSNIcms csosnPrimeiro;
    };
    // A null vPagPrimeiro skips the payment check, and a dups value of 0 leaves the installment
    // fields unread. An empty nProt expects the note to carry no protocol number.
    const Caso casos[] = {
        {"spednfe__2017nfe_antiga_v310.xml", "58716523000119", "FIMATEC TEXTIL LTDA", "02536490000170", 1, "2517BCB01",
         "19466.30", "19466.30", 1, "19466.30", "2016-10-20", nullptr, "", cst00, csosnVazio},
        {"nfelib__26180875335849000115550010000016871192213331-nfe.xml", "75335849000115",
         "Teste Produtos Médicos Ltda - ME", "37148260000119", 3, "880200", "800.00", "5780.00", 2, "2890.00",
         "2018-09-25", "5780.00", "126180042806970", cst40, csosnVazio},
        {"nfelib__41170706117473000150550010000463202612756525-procNFe.xml", "06117473000150",
         "UNIMAKE SOLUCOES CORPORATIVAS LTDA", "27373722000148", 1, "01042", "84.90", "84.90", 0, nullptr, nullptr,
         "84.90", "141170000487910", cst00, csosn101},
        {"spednfe__nfe_layout4_com_prot.xml", "06929383000163", "UMA RAZAO SOCIAL DE TESTE QUALQUER", "58716523000119", 1,
         "11007", "500.00", "500.00", 1, "1.00", "2018-12-31", "500.00", "143180006932433", cst00, csosn202},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.arquivo);
        const QString caminho = PastaXml + u'/' + QLatin1String(c.arquivo);
        if (!QFile::exists(caminho))
            GTEST_SKIP() << "arquivos públicos ausentes";
        TNotasFiscais notas;
        ASSERT_TRUE(notas.LoadFromFile(caminho));
        const TNFe &n = notas[0].NFe;
        EXPECT_EQ(n.Emit.CNPJCPF, QLatin1String(c.emitente));
        // The expected names are UTF-8 in this source, so they are decoded with fromUtf8, while
        // codes and amounts are ASCII and read as Latin-1.
        EXPECT_EQ(n.Emit.xNome, QString::fromUtf8(c.nomeEmitente));
        EXPECT_EQ(n.Dest.CNPJCPF, QLatin1String(c.destinatario));
        ASSERT_EQ(n.Det.Count(), c.itens);
        // itens must be at least 1, because the last item is read at index itens - 1.
        EXPECT_EQ(n.Det[c.itens - 1].Prod.cProd, QLatin1String(c.cProdUltimo));
        EXPECT_EQ(n.Det[c.itens - 1].Prod.vProd, *Currency::parse(QString::fromLatin1(c.vProdUltimo)));
        // The tax situation is checked on the first item only; csosnVazio expects no CSOSN code.
        EXPECT_EQ(n.Det[0].Imposto.ICMS.CST, c.cstPrimeiro);
        EXPECT_EQ(n.Det[0].Imposto.ICMS.CSOSN, c.csosnPrimeiro);
        EXPECT_EQ(n.Total.ICMSTot.vNF, *Currency::parse(QString::fromLatin1(c.vNF)));
        ASSERT_EQ(n.Cobr.Dup.Count(), c.dups);
        if (c.dups) {
            EXPECT_EQ(n.Cobr.Dup[0].vDup, *Currency::parse(QString::fromLatin1(c.vDupPrimeira)));
            EXPECT_EQ(Data(n.Cobr.Dup[0].dVenc), QLatin1String(c.dVencPrimeira));
        }
        if (c.vPagPrimeiro) {
            ASSERT_GE(n.pag.Count(), 1);
            EXPECT_EQ(n.pag[0].vPag, *Currency::parse(QString::fromLatin1(c.vPagPrimeiro)));
        }
        EXPECT_EQ(n.procNFe.nProt, QLatin1String(c.nProt));
    }
}
