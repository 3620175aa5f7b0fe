// The TXT NF-e reader: recognising a file, converting fields, and the rule of each record type.
#include "nfe/NFeR.h"
#include "nfe/NFeRTXT.h"

#include "core/Erro.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// Key written on the A line of every file built by arquivo; tests compare infNFe.ID with it.
const char *const kChave = "NFe35190512345678000190550010000001231000001234";

QString arquivo(const QString &corpo, const char *versao)
{
    return QStringLiteral("NOTAFISCAL|1|\nA|%1|%2|\n").arg(QLatin1StringView(versao), QLatin1StringView(kChave)) + corpo;
}

// Reads a TXT NF-e given as the records after the A line; the test fails when it is refused or throws.
TNFe ler(const QString &corpo, const char *versao = "4.00")
{
    TNFe nfe;
    TNFeRTXT leitor(nfe);
    // The built text goes in as UTF-8 bytes, as a loaded file would.
    leitor.CarregarConteudo(arquivo(corpo, versao).toUtf8());
    try {
        // Both a false return and a throw fail the calling test, but nfe is still returned with
        // what was read, so the later checks run.
        EXPECT_TRUE(leitor.LerTxt());
    } catch (const ELumexo &e) {
        ADD_FAILURE() << "falhou: " << e.what();
    }
    return nfe;
}

// The failure message of reading the records; empty when the reading went through.
QString falha(const QString &corpo, const char *versao = "4.00")
{
    // Used for expected refusals: LerTxt's return value is ignored, so content declined as not
    // being a TXT also gives an empty message.
    TNFe nfe;
    TNFeRTXT leitor(nfe);
    leitor.CarregarConteudo(arquivo(corpo, versao).toUtf8());
    try {
        leitor.LerTxt();
    } catch (const ELumexo &e) {
        // Tests compare Message whole, so record messages must match word for word.
        return e.Message();
    }
    return QString();
}

Currency moeda(const char *texto)
{
    // The parse result is dereferenced directly, so every text given here must be a valid amount.
    return *Currency::parse(QString::fromLatin1(texto));
}

// An I record of the 4.00 table with the given CFOP, quantity, value and discount.
QString itemV400(const char *cProd, const char *xProd, const char *vProd, const char *vFrete = "",
                 const char *vDesc = "")
{
    // CProd|CEAN|XProd|NCM|CEST|indEscala|CNPJFab|cBenef|EXTIPI|CFOP|UCom|QCom|VUnCom|VProd|CEANTrib|UTrib|QTrib|
    // VUnTrib|VFrete|VSeg|VDesc|VOutro|indTot|xPed|nItemPed|nFCI
    return QStringLiteral("I|%1|7891234567895|%2|61091000|2806300|S|12345678000190|SP123456||5102|UN|2.0000|"
                          "%3|%4|7891234567895|UN|2.0000|%3|%5||%6||1|PED-9|1|\n")
        .arg(QLatin1StringView(cProd), QLatin1StringView(xProd), QStringLiteral("10.5000000000"),
             QLatin1StringView(vProd), QLatin1StringView(vFrete), QLatin1StringView(vDesc));
}

} // namespace

// ---------------------------------------------------------------------------------------------------
// Which contents are taken for a TXT NF-e

TEST(NFeRTXT, DeclinesWhatIsNotATxtNFeOfAKnownVersionWithoutTouchingTheDocument)
{
    // Each case says whether the bytes are a TXT NF-e, and PareceTxt and LerTxt must agree on it.
    // The header NOTAFISCAL| or NOTA FISCAL| must be in capitals on the first line, though other
    // text may come before it on that line. A UTF-8 byte order mark and CR or CRLF breaks are
    // accepted. An A line must follow whose version is 1.10, 2.00, 3.10 or 4.00, written with two
    // decimals.
    struct Caso {
        const char *nome;
        const char *texto;
        bool aceito;
    } casos[] = {
        {"vazio", "", false},
        {"xml", "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<NFe><infNFe versao=\"4.00\"></infNFe></NFe>", false},
        {"so o cabecalho", "NOTAFISCAL|1|", false},
        {"versao desconhecida", "NOTAFISCAL|1|\nA|5.00|NFe1|", false},
        {"versao curta", "NOTAFISCAL|1|\nA|4.0|NFe1|", false},
        {"cabecalho em minusculas", "notafiscal|1|\nA|4.00|NFe1|", false},
        {"outro cabecalho", "NFE|1|\nA|4.00|NFe1|", false},
        {"NOTA FISCAL com espaco", "NOTA FISCAL|1|\nA|3.10|NFe1|", true},
        {"NOTAFISCAL| no meio", "x NOTAFISCAL|1|\nA|2.00|NFe1|", true},
        {"1.10", "NOTAFISCAL|1|\nA|1.10|NFe1|", true},
        {"marca de UTF-8 e CR LF", "\xEF\xBB\xBFNOTAFISCAL|1|\r\nA|4.00|NFe1|", true},
        {"CR sozinho termina a linha", "NOTAFISCAL|1|\rA|3.10|NFe1|", true},
        {"acento em UTF-8 antes", "\xC3\x87 NOTAFISCAL|1|\nA|3.10|NFe1|", true},
        {"acento na pagina de codigo antes", "\xC7 NOTAFISCAL|1|\nA|3.10|NFe1|", true},
        {"cabecalho so na segunda linha", "x\nNOTAFISCAL|1|\nA|3.10|NFe1|", false},
        {"xml numa linha so", "<NFe><infNFe versao=\"4.00\"><det nItem=\"1\"/></infNFe></NFe>", false},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nome);
        TNFe nfe;
        // 77 is a marker: declined content must leave it, and the empty ID, untouched, showing
        // that LerTxt wrote nothing before declining.
        nfe.Ide.nNF = 77;
        TNFeRTXT leitor(nfe);
        leitor.CarregarConteudo(QByteArray(c.texto));
        // PareceTxt is static and needs no loaded reader, so it runs on the raw bytes.
        EXPECT_EQ(TNFeRTXT::PareceTxt(QByteArray(c.texto)), c.aceito);
        EXPECT_EQ(leitor.LerTxt(), c.aceito);
        if (!c.aceito) {
            EXPECT_EQ(nfe.Ide.nNF, 77);
            EXPECT_TRUE(nfe.infNFe.ID.isEmpty());
        }
    }
}

TEST(NFeRTXT, MissingFileIsNotLoadedAndThenDeclined)
{
    TNFe nfe;
    TNFeRTXT leitor(nfe);
    // CarregarArquivo returns false for a path that does not open; LerTxt then declines with false
    // instead of throwing.
    EXPECT_FALSE(leitor.CarregarArquivo(QStringLiteral("/nao/existe/nota.txt")));
    EXPECT_FALSE(leitor.LerTxt());
}

TEST(NFeRTXT, FileLinesAreReadInUtf8OrInTheWindowsCodePage)
{
    QTemporaryDir pasta;
    ASSERT_TRUE(pasta.isValid());
    struct Caso {
        const char *nome;
        QByteArray natOp; // "Remessa de produção" in each encoding
        const char *quebra;
    } casos[] = {
        {"utf-8", QByteArray("Remessa de produ\xC3\xA7\xC3\xA3o"), "\n"},
        {"utf-8 com BOM e CRLF", QByteArray("Remessa de produ\xC3\xA7\xC3\xA3o"), "\r\n"},
        {"windows-1252", QByteArray("Remessa de produ\xE7\xE3o"), "\r\n"},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nome);
        // Only the case whose name contains BOM gets the byte order mark.
        QByteArray bytes = QByteArray(c.nome).contains("BOM") ? QByteArray("\xEF\xBB\xBF") : QByteArray();
        // A B line in which natOp is the third field and nNF the sixth, after cUF 35, cNF 1,
        // natOp, mod 55 and serie 1.
        bytes += QByteArray("NOTAFISCAL|1|") + c.quebra + "A|4.00|NFe1|" + c.quebra + "B|35|1|" + c.natOp
                 + "|55|1|9|2019-05-02T10:20:30-03:00||1|" + c.quebra;
        const QString caminho = pasta.filePath(QString::fromLatin1(c.nome) + QStringLiteral(".txt"));
        QFile f(caminho);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
        f.close();

        TNFe nfe;
        TNFeRTXT leitor(nfe);
        ASSERT_TRUE(leitor.CarregarArquivo(caminho));
        // Three lines (header, A and B): the byte order mark adds no line, and the final break
        // adds no empty line.
        EXPECT_EQ(leitor.ConteudoArquivo.size(), 3);
        ASSERT_TRUE(leitor.LerTxt());
        // All three encodings must decode to the same natOp.
        EXPECT_EQ(nfe.Ide.natOp, QStringLiteral("Remessa de produção"));
        // nNF 9 shows that the fields after the accented one still line up.
        EXPECT_EQ(nfe.Ide.nNF, 9);
    }
}

TEST(NFeRTXT, EveryKindOfLineBreakEndsALine)
{
    // Linhas splits on LF, CRLF and a lone CR. In "a\r\n\rb\nc" the CRLF is one break and the lone
    // CR a second, giving an empty line between a and b. A last line without a break is kept. A
    // break at the very end adds no empty line, so "a\n\n" gives a and one empty line.
    struct Caso {
        const char *nome;
        QByteArray texto;
        QStringList linhas;
    } casos[] = {
        {"LF", "a\nb\n", {"a", "b"}},
        {"CRLF", "a\r\nb\r\n", {"a", "b"}},
        {"CR sozinho", "a\rb\r", {"a", "b"}},
        {"misturadas", "a\r\n\rb\nc", {"a", "", "b", "c"}},
        {"linhas vazias no fim", "a\n\n", {"a", ""}},
        {"vazio", "", {}},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nome);
        EXPECT_EQ(TNFeRTXT::Linhas(c.texto), c.linhas);
    }
}

TEST(NFeRTXT, MoreItemsThanAnyDocumentCanHaveAreRefused)
{
    QString corpo;
    // i runs from 0 to MaxItens, giving MaxItens + 1 H records, one more than allowed; each H
    // alone starts an item.
    for (int i = 0; i <= TNFeR::MaxItens; ++i)
        corpo += QStringLiteral("H|%1||\r\n").arg(i + 1);
    // falha returns a message only when LerTxt throws, so the limit must stop the reading with an
    // ELumexo.
    const QString msg = falha(corpo);
    EXPECT_TRUE(msg.contains(QStringLiteral("mais de %1 itens").arg(TNFeR::MaxItens))) << msg.toStdString();
}

TEST(NFeRTXT, IdAndVersionComeFromTheALine)
{
    struct Caso {
        const char *versao;
        double v;
    } casos[] = {{"1.10", 1.10}, {"2.00", 2.00}, {"3.10", 3.10}, {"4.00", 4.00}};
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.versao);
        // The body is empty: the file holds only the header and the A line.
        const TNFe nfe = ler(QString(), c.versao);
        EXPECT_DOUBLE_EQ(nfe.infNFe.Versao(), c.v);
        // The fields writers put after the key on the A line are not part of it.
        EXPECT_EQ(nfe.infNFe.ID, QString::fromLatin1(kChave));
    }
}

// ---------------------------------------------------------------------------------------------------
// Field conversion

TEST(NFeRTXT, LerCampoConvertsEachKindAndNamesTheFieldWhenItCannot)
{
    // The cases fix the conversion rules. tcInt takes leading zeros and trailing blanks but fails
    // beyond the int range. Decimals take a dot or a comma and an exponent, but no thousands
    // separator, no minus sign and no bare e. Dates are ISO only, with month and hour checked.
    // tcDatHor keeps the written clock time and drops the offset. tcStr trims both ends and
    // resolves one level of entities. tcEsp trims only the start and resolves none. Empty numbers
    // and dates read 0.
    struct Caso {
        const char *valor;
        TpcnTipoCampo tipo;
        QVariant esperado; // invalid = failure
    } casos[] = {
        {"", tcInt, 0},
        {"0042", tcInt, 42},
        {"35 ", tcInt, 35},
        {"99999999999", tcInt, QVariant()},
        {"", tcDe2, 0.0},
        {"10.50", tcDe2, 10.5},
        {"10,50", tcDe4, 10.5},
        {"  7.25", tcDe10, 7.25},
        {"1.010,50", tcDe2, QVariant()},
        {"-1.00", tcDe2, QVariant()},
        {"1E2", tcDe2, 100.0},
        {"2,5e-1", tcDe4, 0.25},
        {"2e", tcDe2, QVariant()},
        {"abc", tcDe3, QVariant()},
        {"1.5", tcDe6, QVariant()}, // a kind the reader does not take
        {"", tcDat, 0.0},
        {"2019-05-02", tcDat, DataHora::deData(QDate(2019, 5, 2))},
        {"2019-13-01", tcDat, QVariant()},
        {"02/05/2019", tcDat, QVariant()},
        {"2019-05-02T10:20:30-03:00", tcDatHor, DataHora::deDataHora(QDateTime(QDate(2019, 5, 2), QTime(10, 20, 30)))},
        {"2019-05-02", tcDatHor, QVariant()},
        {"10:20:30", tcHor, DataHora::deHora(QTime(10, 20, 30))},
        {"25:00:00", tcHor, QVariant()},
        {"A &amp;amp; B", tcStr, QStringLiteral("A &amp; B")},
        {"&#xC7;A", tcStr, QStringLiteral("ÇA")},
        {"&#xZZ;", tcStr, QVariant()},
        {"  texto  ", tcStr, QStringLiteral("texto")},
        {"  &amp; x ", tcEsp, QStringLiteral("&amp; x ")},
    };
    // LerRegistro is called by hand below only after a successful LerTxt on a 4.00 file, whose
    // table supplies the Z04 row.
    TNFe nfe;
    TNFeRTXT leitor(nfe);
    leitor.CarregarConteudo(arquivo(QString(), "4.00").toUtf8());
    ASSERT_TRUE(leitor.LerTxt());
    for (const Caso &c : casos) {
        SCOPED_TRACE(std::string(c.valor) + " / tipo " + std::to_string(int(c.tipo)));
        // Z04 (XCampo, XTexto): the value goes in the first field.
        leitor.Registro = QStringLiteral("§Z04|%1|x|").arg(QString::fromUtf8(c.valor));
        try {
            leitor.LerRegistro();
        } catch (const ELumexo &) {
            // the record's own rule reads XCampo as text; only LerCampo is under test here
        }
        // ID is set even when the record's own rule threw, so LerCampo still reads this record's
        // fields.
        EXPECT_EQ(leitor.ID, QStringLiteral("Z04"));
        if (c.esperado.isValid()) {
            // LerCampo converts the field that the row names, here the first one, to the requested
            // kind.
            EXPECT_EQ(leitor.LerCampo(QStringLiteral("XCampo"), c.tipo), c.esperado);
        } else {
            try {
                // A failing conversion throws, and the message names the field and shows the value
                // after trimming.
                leitor.LerCampo(QStringLiteral("XCampo"), c.tipo);
                ADD_FAILURE() << "sem falha";
            } catch (const ELumexo &e) {
                const QString valorLido = QString::fromUtf8(c.valor).trimmed(); // leading blanks removed
                EXPECT_EQ(e.Message(), QStringLiteral("Erro ao ler o campo XCampo. Conteúdo inválido = ") + valorLido);
            }
        }
    }
}

TEST(NFeRTXT, FieldsOutsideTheLineOrTheLayoutReadEmpty)
{
    TNFe nfe;
    TNFeRTXT leitor(nfe);
    leitor.CarregarConteudo(arquivo(QString(), "4.00").toUtf8());
    ASSERT_TRUE(leitor.LerTxt());
    // An X26 line that carries only its first field, qVol.
    leitor.Registro = QStringLiteral("§X26|3|");
    leitor.LerRegistro();
    EXPECT_EQ(leitor.LerCampo(QStringLiteral("qVol"), tcInt), 3);
    EXPECT_EQ(leitor.LerCampo(QStringLiteral("PesoB"), tcDe2), 0.0); // beyond the line's end
    // A name absent from the row reads as an empty string rather than failing.
    EXPECT_EQ(leitor.LerCampo(QStringLiteral("naoExiste"), tcStr), QString());
    leitor.Registro = QStringLiteral("§QQ99|1|2|");
    leitor.LerRegistro(); // no rule, no layout row: ignored
    // qVol now reads empty, so the ignored record also clears the fields of the X26 before it.
    EXPECT_EQ(leitor.LerCampo(QStringLiteral("qVol"), tcStr), QString());
}

// ---------------------------------------------------------------------------------------------------
// Identification, parties

TEST(NFeRTXT, IdentificationFollowsTheVersionsRow)
{
    // The 4.00 B row in order: cUF, cNF, natOp, mod, serie, nNF, dhEmi, dhSaiEnt, tpNF, idDest,
    // cMunFG, two fields not checked here, cDV, tpAmb, finNFe, indFinal, indPres, procEmi,
    // verProc, dhCont and xJust.
    const TNFe v4 = ler(QStringLiteral("B|35|00000501|VENDA|55|1|502|2018-08-13T17:28:10-03:00|2018-08-14T09:00:00-03:00|"
                                       "1|2|3550308|1|1|8|2|4|1|2|3|3.2.1|2018-08-13T18:00:00-03:00|Sistema fora|\n"));
    EXPECT_EQ(v4.Ide.cUF, 35);
    // cNF "00000501" reads as the integer 501.
    EXPECT_EQ(v4.Ide.cNF, 501);
    EXPECT_EQ(v4.Ide.natOp, QStringLiteral("VENDA"));
    EXPECT_EQ(v4.Ide.indPag, ipVista); // no indPag in 4.00: left as it was
    EXPECT_EQ(v4.Ide.modelo, 55);
    EXPECT_EQ(v4.Ide.nNF, 502);
    // The -03:00 offset is dropped: dEmi holds the written clock time, 17:28:10.
    EXPECT_EQ(DataHora::paraDataHora(v4.Ide.dEmi), QDateTime(QDate(2018, 8, 13), QTime(17, 28, 10)));
    EXPECT_EQ(DataHora::paraDataHora(v4.Ide.dSaiEnt), QDateTime(QDate(2018, 8, 14), QTime(9, 0)));
    // Codes map onto enumerations by value: tpNF 1 is tnSaida, idDest 2 doInterestadual, tpAmb 2
    // taHomologacao, finNFe 4 fnDevolucao, indPres 2 pcInternet and procEmi 3
    // peContribuinteAplicativoFisco.
    EXPECT_EQ(v4.Ide.tpNF, tnSaida);
    EXPECT_EQ(v4.Ide.idDest, doInterestadual);
    EXPECT_EQ(v4.Ide.cMunFG, 3550308);
    EXPECT_EQ(v4.Ide.cDV, 8);
    EXPECT_EQ(v4.Ide.tpAmb, taHomologacao);
    EXPECT_EQ(v4.Ide.finNFe, fnDevolucao);
    EXPECT_EQ(v4.Ide.indFinal, cfConsumidorFinal);
    EXPECT_EQ(v4.Ide.indPres, pcInternet);
    EXPECT_EQ(v4.Ide.procEmi, peContribuinteAplicativoFisco);
    EXPECT_EQ(v4.Ide.verProc, QStringLiteral("3.2.1"));
    EXPECT_EQ(DataHora::paraDataHora(v4.Ide.dhCont), QDateTime(QDate(2018, 8, 13), QTime(18, 0)));
    EXPECT_EQ(v4.Ide.xJust, QStringLiteral("Sistema fora"));

    // The 3.10 row has indPag after natOp, here 1, read as ipPrazo; the empty dhSaiEnt gives 0.0.
    const TNFe v3 = ler(QStringLiteral("B|35|1|VENDA|1|55|1|7|2015-12-17T11:39:00-02:00||1|2|3550308|1|1|6|2|1|1|2|3|x|||\n"),
                        "3.10");
    EXPECT_EQ(v3.Ide.indPag, ipPrazo);
    EXPECT_EQ(v3.Ide.nNF, 7);
    EXPECT_EQ(DataHora::paraDataHora(v3.Ide.dEmi), QDateTime(QDate(2015, 12, 17), QTime(11, 39)));
    EXPECT_EQ(v3.Ide.dSaiEnt, 0.0);

    // The 2.00 row writes dEmi and dSaiEnt as bare dates, with the exit hour in its own field,
    // hSaiEnt; indPag 2 is ipOutras and tpNF 0 is tnEntrada.
    const TNFe v2 = ler(QStringLiteral("B|35|1|VENDA|2|55|1|8|2012-03-04|2012-03-05|14:30:00|0|3550308|1|1|6|2|1|0|2.0|||\n"),
                        "2.00");
    EXPECT_EQ(v2.Ide.indPag, ipOutras);
    EXPECT_EQ(DataHora::paraData(v2.Ide.dEmi), QDate(2012, 3, 4));
    EXPECT_EQ(DataHora::paraData(v2.Ide.dSaiEnt), QDate(2012, 3, 5));
    EXPECT_EQ(DataHora::paraHora(v2.Ide.hSaiEnt), QTime(14, 30));
    EXPECT_EQ(v2.Ide.tpNF, tnEntrada);
    EXPECT_EQ(v2.Ide.verProc, QStringLiteral("2.0"));
}

TEST(NFeRTXT, RecordTypesAndFieldsAreReadWhateverTheirLetterCase)
{
    const TNFe nfe = ler(QStringLiteral("c|Empresa|Fantasia|123||||1|\nc02|12345678000190|\nh|1||\n") +
                        itemV400("A1", "Camisa", "21.00").replace(0, 1, QStringLiteral("i")));
    EXPECT_EQ(nfe.Emit.xNome, QStringLiteral("Empresa"));
    EXPECT_EQ(nfe.Emit.CRT, crtSimplesNacional);
    EXPECT_EQ(nfe.Emit.CNPJCPF, QStringLiteral("12345678000190"));
    ASSERT_EQ(nfe.Det.Count(), 1);
    EXPECT_EQ(nfe.Det[0].Prod.cProd, QStringLiteral("A1"));
    EXPECT_EQ(nfe.Det[0].Prod.vProd, moeda("21.00"));
}

TEST(NFeRTXT, IssuerDocumentIsTheFirstOneGivenAfterC)
{
    // The issuer's CNPJ from C02, or CPF from C02a in either letter case, goes into the same
    // CNPJCPF. A second document after the first is ignored until a new C record starts the issuer
    // again.
    struct Caso {
        const char *nome;
        const char *registros;
        const char *esperado;
    } casos[] = {
        {"CNPJ", "C|E|F|1||||3|\nC02|11222333000181|\n", "11222333000181"},
        {"CPF", "C|E|F|1||||3|\nC02a|12345678909|\n", "12345678909"},
        {"o primeiro fica", "C|E|F|1||||3|\nC02|11222333000181|\nC02A|12345678909|\n", "11222333000181"},
        {"um novo C recomeca", "C|E|F|1||||3|\nC02|11222333000181|\nC|E2|F2|1||||3|\nC02A|12345678909|\n",
         "12345678909"},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nome);
        EXPECT_EQ(ler(QString::fromLatin1(c.registros)).Emit.CNPJCPF, QString::fromLatin1(c.esperado));
    }
}

TEST(NFeRTXT, AddressesTakeTheCountryAsWrittenEvenWhenEmpty)
{
    // C05 leaves its country fields empty, so cPais and xPais stay empty, while E05 writes 1058
    // and gets it. CEP "01001000" reads as the integer 1001000.
    const TNFe nfe = ler(QStringLiteral(
        "C05|Rua A|10|Sala 2|Centro|3550308|Sao Paulo|SP|01001000|||1133334444|\n"
        "E|Cliente &amp; Filhos|9|||||\nE03|12345678909|\n"
        "E05|Rua B|s/n||Bairro|2924009|Paulo Afonso|BA|48600000|1058|BRASIL||\n"));
    const TenderEmit &ee = nfe.Emit.EnderEmit;
    EXPECT_EQ(ee.xLgr, QStringLiteral("Rua A"));
    EXPECT_EQ(ee.nro, QStringLiteral("10"));
    EXPECT_EQ(ee.cMun, 3550308);
    EXPECT_EQ(ee.CEP, 1001000);
    EXPECT_EQ(ee.cPais, 0);            // no default country, unlike the XML reader
    EXPECT_EQ(ee.xPais, QString());    // likewise
    EXPECT_EQ(ee.fone, QStringLiteral("1133334444"));
    // &amp; in the name reads as &, and indIEDest 9 is inNaoContribuinte.
    EXPECT_EQ(nfe.Dest.xNome, QStringLiteral("Cliente & Filhos"));
    EXPECT_EQ(nfe.Dest.indIEDest, inNaoContribuinte);
    EXPECT_EQ(nfe.Dest.CNPJCPF, QStringLiteral("12345678909"));
    EXPECT_EQ(nfe.Dest.EnderDest.cPais, 1058);
    EXPECT_EQ(nfe.Dest.EnderDest.UF, QStringLiteral("BA"));
}

TEST(NFeRTXT, ReferencedDocumentsOfEachKind)
{
    // BA02, BA03, BA10 and BA20 each add a reference, four in all; BA14 adds none and fills the
    // document number of the BA10 reference before it.
    const TNFe v4 = ler(QStringLiteral(
        "BA13|99999999000191|\n" // nothing to complete yet: ignored
        "BA02|35150271780456000160550010000253101000253101|\n"
        "BA03|35|1412|52297850000105|01|3|587878|\n"
        "BA10|35|1502|ISENTO|04|0|5578|35150271780456000160570010000253101000253101|\n"
        "BA14|00431733813|\n"
        "BA20|2C|788|114|\n"));
    const TNFrefCollection &r = v4.Ide.NFref;
    ASSERT_EQ(r.Count(), 4);
    EXPECT_EQ(r[0].refNFe, QStringLiteral("35150271780456000160550010000253101000253101"));
    EXPECT_EQ(r[1].RefNF.cUF, 35);
    EXPECT_EQ(r[1].RefNF.AAMM, QStringLiteral("1412"));
    EXPECT_EQ(r[1].RefNF.CNPJ, QStringLiteral("52297850000105"));
    EXPECT_EQ(r[1].RefNF.modelo, 1);
    EXPECT_EQ(r[1].RefNF.serie, 3);
    EXPECT_EQ(r[1].RefNF.nNF, 587878);
    EXPECT_EQ(r[2].RefNFP.IE, QStringLiteral("ISENTO"));
    EXPECT_EQ(r[2].RefNFP.modelo, QStringLiteral("04"));
    EXPECT_EQ(r[2].RefNFP.nNF, 5578);
    EXPECT_EQ(r[2].RefNFP.CNPJCPF, QStringLiteral("00431733813"));
    // refCTe, the last field of BA10, lands on that same BA10 reference.
    EXPECT_EQ(r[2].refCTe, QStringLiteral("35150271780456000160570010000253101000253101"));
    // BA20's 2C maps to ECFModRef2C.
    EXPECT_EQ(r[3].RefECF.modelo, ECFModRef2C);
    EXPECT_EQ(r[3].RefECF.nECF, QStringLiteral("788"));
    EXPECT_EQ(r[3].RefECF.nCOO, QStringLiteral("114"));

    // In 2.00 the records are B13, B20a, B20d and B20i; B20d completes the B20a reference, so
    // three references come out.
    const TNFe v2 = ler(QStringLiteral("B13|3512|\nB20a|35|1201|123|04|1|2|\nB20d|11222333000181|\nB20i|3513|\n"),
                        "2.00");
    ASSERT_EQ(v2.Ide.NFref.Count(), 3);
    EXPECT_EQ(v2.Ide.NFref[0].refNFe, QStringLiteral("3512"));
    EXPECT_EQ(v2.Ide.NFref[1].RefNFP.CNPJCPF, QStringLiteral("11222333000181"));
    EXPECT_EQ(v2.Ide.NFref[2].refCTe, QStringLiteral("3513"));
}

// ---------------------------------------------------------------------------------------------------
// Items

TEST(NFeRTXT, EachHStartsAnItemNumberedByPosition)
{
    // H|7 and H|3 still give items 1 and 2, and the field after H's number goes into infAdProd.
    const TNFe nfe = ler(QStringLiteral("H|7|primeiro|\n") + itemV400("A1", "Camisa", "21.00") +
                         QStringLiteral("H|3||\n") + itemV400("B2", "Calca", "99.90"));
    ASSERT_EQ(nfe.Det.Count(), 2);
    EXPECT_EQ(nfe.Det[0].Prod.nItem, 1);
    EXPECT_EQ(nfe.Det[0].infAdProd, QStringLiteral("primeiro"));
    EXPECT_EQ(nfe.Det[0].Prod.cProd, QStringLiteral("A1"));
    EXPECT_EQ(nfe.Det[0].Prod.vProd, moeda("21.00"));
    EXPECT_EQ(nfe.Det[1].Prod.nItem, 2);
    EXPECT_EQ(nfe.Det[1].Prod.cProd, QStringLiteral("B2"));
    EXPECT_EQ(nfe.Det[1].Prod.xProd, QStringLiteral("Calca"));
    EXPECT_EQ(nfe.Det[1].Prod.vProd, moeda("99.90"));
}

TEST(NFeRTXT, ProductOfVersion400)
{
    const TNFe nfe = ler(QStringLiteral("H|1||\n") + itemV400("A1", "Camisa", "21.00", "", "1.50"));
    const TProd &p = nfe.Det[0].Prod;
    EXPECT_EQ(p.cEAN, QStringLiteral("7891234567895"));
    EXPECT_EQ(p.NCM, QStringLiteral("61091000"));
    EXPECT_EQ(p.CEST, QStringLiteral("2806300"));
    // indEscala S maps to ieRelevante and indTot 1 to itSomaTotalNFe.
    EXPECT_EQ(p.indEscala, ieRelevante);
    EXPECT_EQ(p.CNPJFab, QStringLiteral("12345678000190"));
    EXPECT_EQ(p.cBenef, QStringLiteral("SP123456"));
    EXPECT_EQ(p.CFOP, QStringLiteral("5102"));
    EXPECT_EQ(p.uCom, QStringLiteral("UN"));
    EXPECT_EQ(p.qCom, moeda("2"));
    EXPECT_DOUBLE_EQ(p.vUnCom, 10.5);
    EXPECT_EQ(p.vFrete, Currency()); // empty reads 0
    EXPECT_EQ(p.vDesc, moeda("1.50"));
    EXPECT_EQ(p.IndTot, itSomaTotalNFe);
    EXPECT_EQ(p.xPed, QStringLiteral("PED-9"));
    EXPECT_EQ(p.nItemPed, QStringLiteral("1"));
}

TEST(NFeRTXT, NegativeDiscountStopsTheReadingNamingTheField)
{
    // A negative amount is refused even inside an otherwise valid item, and the message names the
    // field as the row spells it.
    EXPECT_EQ(falha(QStringLiteral("H|1||\n") + itemV400("A1", "Camisa", "21.00", "", "-1.00")),
              QStringLiteral("Erro ao ler o campo vDesc. Conteúdo inválido = -1.00"));
}

TEST(NFeRTXT, ProductOfVersion310AndItsDetails)
{
    const TNFe nfe = ler(QStringLiteral(
                             "H|1||\n"
                             "I|1||Produto 1|39209910||6101|kg|100.0000|10.0000000000|1000.00||kg|100.0000|10.0000000000|||||1||||\n"
                             "I05a|AB0001|\nI05A|AA0022|\nI05c|1700700|\n"
                             "I18|123|2015-01-02|SANTOS|SP|2015-01-03|1|10.00|2|11222333000181|RJ|EXP1|\n"
                             "I25|1|2|FAB|3.50||\nI25|2|1|FAB2|||\n"
                             "I50|777|\nI52|RE1|3515|4.5|\n"
                             "K|L1|5.000|2015-01-01|2016-01-01|12.34|\n"
                             "L|1|0123|456|Pistola|\n"
                             "LA|210203001|0.5|CODIF1|20.5|SP|\nLA07|10.0|0.5|5.00|\n"
                             "M|364.50|\n"),
                         "3.10");
    const TDetCollectionItem &item = nfe.Det[0];
    const TProd &p = item.Prod;
    EXPECT_EQ(p.CFOP, QStringLiteral("6101"));
    EXPECT_EQ(p.qCom, moeda("100"));
    EXPECT_EQ(p.vProd, moeda("1000"));
    // I05a and I05A add one NVE each, in file order.
    ASSERT_EQ(p.NVE.Count(), 2);
    EXPECT_EQ(p.NVE[1].NVE, QStringLiteral("AA0022"));
    EXPECT_EQ(p.CEST, QStringLiteral("1700700"));
    ASSERT_EQ(p.DI.Count(), 1);
    EXPECT_EQ(p.DI[0].nDi, QStringLiteral("123"));
    // dDesemb is the fifth I18 field, 2015-01-03, not the earlier date in the second field.
    EXPECT_EQ(DataHora::paraData(p.DI[0].dDesemb), QDate(2015, 1, 3));
    // tpViaTransp 1 is tvMaritima and tpIntermedio 2 is tiContaOrdem.
    EXPECT_EQ(p.DI[0].tpViaTransp, tvMaritima);
    EXPECT_EQ(p.DI[0].vAFRMM, moeda("10"));
    EXPECT_EQ(p.DI[0].tpIntermedio, tiContaOrdem);
    EXPECT_EQ(p.DI[0].cExportador, QStringLiteral("EXP1"));
    // Both I25 lines attach to the latest I18; the first sets nSeqAdi 2 and vDescDI 3.50.
    ASSERT_EQ(p.DI[0].adi.Count(), 2);
    EXPECT_EQ(p.DI[0].adi[0].nSeqAdi, 2);
    EXPECT_EQ(p.DI[0].adi[0].vDescDI, moeda("3.5"));
    ASSERT_EQ(p.detExport.Count(), 1);
    // I52 completes the I50 export detail with qExport 4.5 instead of adding a second one.
    EXPECT_EQ(p.detExport[0].nDraw, QStringLiteral("777"));
    EXPECT_EQ(p.detExport[0].qExport, moeda("4.5"));
    ASSERT_EQ(p.med.Count(), 1);
    EXPECT_EQ(p.med[0].nLote, QStringLiteral("L1"));
    EXPECT_EQ(p.med[0].vPMC, moeda("12.34"));
    ASSERT_EQ(p.arma.Count(), 1);
    // tpArma 1 maps to taUsoRestrito.
    EXPECT_EQ(p.arma[0].tpArma, taUsoRestrito);
    EXPECT_EQ(p.arma[0].nSerie, QStringLiteral("123")); // read as a number
    EXPECT_EQ(p.comb.cProdANP, 210203001);
    EXPECT_EQ(p.comb.pMixGN, moeda("0.5"));
    EXPECT_EQ(p.comb.CODIF, QStringLiteral("CODIF1"));
    EXPECT_EQ(p.comb.UFcons, QStringLiteral("SP"));
    // LA07 fills the CIDE of the fuel group opened by LA.
    EXPECT_EQ(p.comb.CIDE.vCIDE, moeda("5"));
    EXPECT_EQ(item.Imposto.vTotTrib, moeda("364.50"));
}

TEST(NFeRTXT, IcmsSubgroupsRefineTheCst)
{
    // The record picks the group and the CST picks the code within it. N10a with 10 gives
    // cstPart10, and with 90 cstPart90, in either version. N10b gives cstRep60 or cstRep41, N08
    // the plain cst60, and N02 with sn gives cstICMSSN.
    struct Caso {
        const char *versao;
        const char *registro;
        TpcnCSTIcms cst;
    } casos[] = {
        {"4.00", "N10a|0|10|3|100.00|0|18.00|18.00|4|0|0|0|0|0|50.00|SP|", cstPart10},
        {"3.10", "N10a|0|10|3|100.00|0|18.00|18.00|4|0|0|0|0|0|50.00|SP|", cstPart10},
        {"4.00", "N10a|0|90|3|100.00|0|18.00|18.00|4|0|0|0|0|0|50.00|SP|", cstPart90},
        {"3.10", "N10b|0|60|1.00|2.00|3.00|4.00|", cstRep60},
        {"4.00", "N10b|0|41|1.00|2.00|3.00|4.00|", cstRep41},
        {"4.00", "N08|0|60|1.00|2.00|3.00|", cst60},
        {"4.00", "N02|0|sn|3|1.00|2.00|3.00|", cstICMSSN},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(std::string(c.versao) + " " + c.registro);
        const TNFe nfe = ler(QStringLiteral("H|1||\n") + QString::fromLatin1(c.registro) + u'\n', c.versao);
        EXPECT_EQ(nfe.Det[0].Imposto.ICMS.CST, c.cst);
    }
}

TEST(NFeRTXT, IcmsValuesAndTheOnesOnlyVersion400Has)
{
    // Of the 18 fields, orig 1 is oeEstrangeiraImportacaoDireta, the third, modBC 3, is
    // dbiValorOperacao, and the tenth, modBCST 4, is dbisMargemValorAgregado; vFCP is the ninth
    // field and vFCPST the last.
    const char *n03 = "N03|1|10|3|100.00|18.00|18.00|100.00|2.00|2.00|4|40.00|0|140.00|18.00|7.20|140.00|2.00|0.80|";
    const TNFe v4 = ler(QStringLiteral("H|1||\n") + QLatin1StringView(n03) + u'\n');
    const TICMS &i4 = v4.Det[0].Imposto.ICMS;
    EXPECT_EQ(i4.orig, oeEstrangeiraImportacaoDireta);
    EXPECT_EQ(i4.modBC, dbiValorOperacao);
    EXPECT_EQ(i4.vBC, moeda("100"));
    EXPECT_EQ(i4.vICMS, moeda("18"));
    EXPECT_EQ(i4.vBCFCP, moeda("100"));
    EXPECT_EQ(i4.vFCP, moeda("2"));
    EXPECT_EQ(i4.modBCST, dbisMargemValorAgregado);
    EXPECT_EQ(i4.pMVAST, moeda("40"));
    EXPECT_EQ(i4.vICMSST, moeda("7.20"));
    EXPECT_EQ(i4.vFCPST, moeda("0.80"));

    // The same line in 3.10: the FCP fields are not in its row, and the reader leaves them alone.
    const TNFe v3 = ler(QStringLiteral("H|1||\nN03|1|10|3|100.00|18.00|18.00|4|40.00|0|140.00|18.00|25.20|\n"), "3.10");
    const TICMS &i3 = v3.Det[0].Imposto.ICMS;
    EXPECT_EQ(i3.vICMSST, moeda("25.20"));
    EXPECT_EQ(i3.vFCP, Currency());

    // N10c carries the CSOSN, 101 here, followed by pCredSN and vCredICMSSN.
    const TNFe sn = ler(QStringLiteral("H|1||\nN10c|0|101|2.50|1.25|\n"));
    EXPECT_EQ(sn.Det[0].Imposto.ICMS.CSOSN, csosn101);
    EXPECT_EQ(sn.Det[0].Imposto.ICMS.pCredSN, moeda("2.5"));
    EXPECT_EQ(sn.Det[0].Imposto.ICMS.vCredICMSSN, moeda("1.25"));
}

TEST(NFeRTXT, OtherTaxesOfTheItem)
{
    // NA fills ICMSUFDest; O, O07 and O10 fill the IPI; P fills the II. Q02 fills the PIS, and R
    // with R02 its ST group. S03 fills the COFINS and T02 its ST group. U fills the ISSQN, and UA
    // the returned share.
    const TNFe nfe = ler(QStringLiteral("H|1||\n"
                                        "NA|1000.00|1000.00|2.00|17.00|7.00|40|20.00|40.00|60.00|\n"
                                        "O|CNPJPROD|SELO|3|999|\nO07|50|0.12|\nO10|25.30|5.00|1.27|\n"
                                        "P|100.00|5.00|10.00|2.00|\n"
                                        "Q02|01|100.00|0.65|0.65|\nR|0.10|\nR02|100.00|0.10|\n"
                                        "S03|03|2.0000|1.5000|3.00|\nT02|100.00|0.50|\n"
                                        "U|100.00|5.00|5.00|3550308|01.01|1.00|2.00|3.00|4.00|0.50|2|SRV|3550308|1058|P1|1|\n"
                                        "UA|0|100.00|0|1.50|\n"));
    const TDetCollectionItem &item = nfe.Det[0];
    const TImposto &imp = item.Imposto;
    EXPECT_EQ(imp.ICMSUFDest.vBCFCPUFDest, moeda("1000"));
    EXPECT_EQ(imp.ICMSUFDest.pICMSInterPart, moeda("40"));
    EXPECT_EQ(imp.ICMSUFDest.vICMSUFRemet, moeda("60"));
    EXPECT_EQ(imp.IPI.clEnq, QString()); // only up to 3.10
    EXPECT_EQ(imp.IPI.CNPJProd, QStringLiteral("CNPJPROD"));
    EXPECT_EQ(imp.IPI.qSelo, 3);
    EXPECT_EQ(imp.IPI.cEnq, QStringLiteral("999"));
    EXPECT_EQ(imp.IPI.CST, ipi50);
    EXPECT_EQ(imp.IPI.pIPI, moeda("5"));
    EXPECT_EQ(imp.IPI.vIPI, moeda("1.27")); // O10 after O07
    EXPECT_EQ(imp.II.vBc, moeda("100"));
    EXPECT_EQ(imp.II.vIOF, moeda("2"));
    // Q02's CST 01 is pis01 and S03's 03 is cof03.
    EXPECT_EQ(imp.PIS.CST, pis01);
    EXPECT_EQ(imp.PIS.vPIS, moeda("0.65"));
    // R gives vPIS, and R02 adds base and rate to the same PISST group.
    EXPECT_EQ(imp.PISST.vPIS, moeda("0.10"));
    EXPECT_EQ(imp.PISST.vBc, moeda("100"));
    EXPECT_EQ(imp.PISST.pPis, moeda("0.10"));
    EXPECT_EQ(imp.COFINS.CST, cof03);
    // S03 with CST 03 goes by quantity: qBCProd 2 × 1.50 matches vCOFINS 3.00, each read from the
    // line.
    EXPECT_EQ(imp.COFINS.qBCProd, moeda("2"));
    EXPECT_EQ(imp.COFINS.vCOFINS, moeda("3"));
    EXPECT_EQ(imp.COFINSST.pCOFINS, moeda("0.5"));
    EXPECT_EQ(imp.ISSQN.cMunFG, 3550308);
    EXPECT_EQ(imp.ISSQN.cListServ, QStringLiteral("01.01"));
    EXPECT_EQ(imp.ISSQN.vISSRet, moeda("0.5"));
    // indISS 2 is iiNaoIncidencia and indIncentivo 1 is iiSim.
    EXPECT_EQ(imp.ISSQN.indISS, iiNaoIncidencia);
    EXPECT_EQ(imp.ISSQN.cPais, 1058);
    EXPECT_EQ(imp.ISSQN.indIncentivo, iiSim);
    // pDevol and vIPIDevol sit on the item itself, not under Imposto.
    EXPECT_EQ(item.pDevol, moeda("100"));
    EXPECT_EQ(item.vIPIDevol, moeda("1.5"));
}

TEST(NFeRTXT, ARecordThatNeedsAnEarlierOneFailsWithAMessage)
{
    struct Caso {
        const char *registros;
        const char *mensagem;
    } casos[] = {
        {"I|1||P|1||5102|UN|1|1|1|\n", "Erro ao ler o registro I (linha 3): não há item antes dele (falta o registro H)."},
        {"M|1.00|\n", "Erro ao ler o registro M (linha 3): não há item antes dele (falta o registro H)."},
        {"N02|0|00|3|1|1|1|\n", "Erro ao ler o registro N02 (linha 3): não há item antes dele (falta o registro H)."},
        {"Q02|01|1|1|1|\n", "Erro ao ler o registro Q02 (linha 3): não há item antes dele (falta o registro H)."},
        {"LA07|1|1|1|\n", "Erro ao ler o registro LA07 (linha 3): não há item antes dele (falta o registro H)."},
        {"H|1||\nI25|1|1|FAB|1||\n",
         "Erro ao ler o registro I25 (linha 4): o item não tem declaração de importação antes dele (falta o registro "
         "I18)."},
        {"H|1||\nI52|RE|CH|1|\n",
         "Erro ao ler o registro I52 (linha 4): o item não tem detalhe de exportação antes dele (falta o registro I50)."},
        {"X33|L1|\n", "Erro ao ler o registro X33 (linha 3): não há volume antes dele (falta o registro X26)."},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.registros);
        // Every case runs as 3.10, and the message is compared whole, accented text included.
        EXPECT_EQ(falha(QString::fromLatin1(c.registros), "3.10"), QString::fromUtf8(c.mensagem));
    }
}

// ---------------------------------------------------------------------------------------------------
// Totals, transport, billing, payments, additional information

TEST(NFeRTXT, TotalsFollowTheVersionsRow)
{
    // W02 values 1 to 23 make each field's position visible: vBC is the 1st, vFCP the 4th, vProd
    // the 12th, vNF the 22nd and vTotTrib the 23rd. W17's dCompet is its 6th field, and its
    // cRegTrib 5 maps to RTISSMEI. W23's 7th field is vRetPrev.
    const TNFe v4 = ler(QStringLiteral("W02|1|2|3|4|5|6|7|8|9|10|11|12|13|14|15|16|17|18|19|20|21|22|23|\n"
                                       "W17|100|90|5|1|2|2018-08-13|0|0|0|0|0|5|\n"
                                       "W23|1|2|3|4|5|6|7|\n"));
    const TICMSTot &t = v4.Total.ICMSTot;
    EXPECT_EQ(t.vBC, moeda("1"));
    EXPECT_EQ(t.vFCP, moeda("4"));
    EXPECT_EQ(t.vFCPUFDest, moeda("5"));
    EXPECT_EQ(t.vICMSUFRemet, moeda("7"));
    EXPECT_EQ(t.vBCST, moeda("8"));
    EXPECT_EQ(t.vProd, moeda("12"));
    EXPECT_EQ(t.vIPIDevol, moeda("18"));
    EXPECT_EQ(t.vNF, moeda("22"));
    EXPECT_EQ(t.vTotTrib, moeda("23"));
    EXPECT_EQ(v4.Total.ISSQNtot.vServ, moeda("100"));
    EXPECT_EQ(DataHora::paraData(v4.Total.ISSQNtot.dCompet), QDate(2018, 8, 13));
    EXPECT_EQ(v4.Total.ISSQNtot.cRegTrib, RTISSMEI);
    EXPECT_EQ(v4.Total.retTrib.vRetPrev, moeda("7"));

    // The 3.10 W02 has 16 values, with vProd 6th, vPIS 12th, vNF 15th and vTotTrib 16th; the
    // partilha totals come from W04c, W04e and W04g instead.
    const TNFe v3 = ler(QStringLiteral("W02|1000|70|0|0|0|1000|0|0|0|0|0|16.50|78|0|1000|364.50|\n"
                                       "W04c|20|\nW04e|40|\nW04g|60|\n"),
                        "3.10");
    EXPECT_EQ(v3.Total.ICMSTot.vProd, moeda("1000"));
    EXPECT_EQ(v3.Total.ICMSTot.vPIS, moeda("16.50"));
    EXPECT_EQ(v3.Total.ICMSTot.vNF, moeda("1000"));
    EXPECT_EQ(v3.Total.ICMSTot.vTotTrib, moeda("364.50"));
    EXPECT_EQ(v3.Total.ICMSTot.vFCPUFDest, moeda("20"));
    EXPECT_EQ(v3.Total.ICMSTot.vICMSUFDest, moeda("40"));
    EXPECT_EQ(v3.Total.ICMSTot.vICMSUFRemet, moeda("60"));
}

TEST(NFeRTXT, TransportWithTrailersVolumesAndSeals)
{
    // X|1 sets modFrete to mfContaDestinatario, and X05 gives the carrier's CPF. X22 holds a
    // trailer together with vagao and balsa. Each X33 adds a seal to the latest X26, so the second
    // volume gets none.
    const TNFe nfe = ler(QStringLiteral("X|1|\nX03|Transportes|123|Rua T|Campinas|SP|\nX05|12345678909|\n"
                                        "X11|10.00|100.00|12.00|1.20|5353|3509502|\nX18|ABC1234|SP|RNTC1|\n"
                                        "X22|DEF5678|MG|R2|VAG|BAL|\n"
                                        "X26|2|CAIXA|M|V1|5.000|5.500|\nX33|L1|\nX33|L2|\nX26|1|SACO||||\n"));
    const TTransp &t = nfe.Transp;
    EXPECT_EQ(t.modFrete, mfContaDestinatario);
    EXPECT_EQ(t.Transporta.xNome, QStringLiteral("Transportes"));
    EXPECT_EQ(t.Transporta.xMun, QStringLiteral("Campinas"));
    EXPECT_EQ(t.Transporta.CNPJCPF, QStringLiteral("12345678909"));
    EXPECT_EQ(t.retTransp.CFOP, QStringLiteral("5353"));
    EXPECT_EQ(t.retTransp.cMunFG, 3509502);
    EXPECT_EQ(t.veicTransp.placa, QStringLiteral("ABC1234"));
    ASSERT_EQ(t.Reboque.Count(), 1);
    EXPECT_EQ(t.Reboque[0].UF, QStringLiteral("MG"));
    EXPECT_EQ(t.vagao, QStringLiteral("VAG"));
    EXPECT_EQ(t.balsa, QStringLiteral("BAL"));
    ASSERT_EQ(t.Vol.Count(), 2);
    EXPECT_EQ(t.Vol[0].qVol, 2);
    // pesoB is the last X26 field, 5.500.
    EXPECT_EQ(t.Vol[0].pesoB, moeda("5.5"));
    ASSERT_EQ(t.Vol[0].Lacres.Count(), 2);
    EXPECT_EQ(t.Vol[0].Lacres[1].nLacre, QStringLiteral("L2"));
    EXPECT_EQ(t.Vol[1].Lacres.Count(), 0);
}

TEST(NFeRTXT, BillingAndPayments)
{
    // In 4.00 each YA line is one payment: indPag 1 is ipPrazo, tPag 03 fpCartaoCredito, tpIntegra
    // 1 tiPagIntegrado and tBand 02 bcMasterCard. YA09 gives vTroco, and the Y07 lines add
    // installments in order.
    const TNFe v4 = ler(QStringLiteral("Y02|502|116.39|0.00|116.39|\nY07|001|2018-08-13|58.20|\nY07|002|2018-09-13|58.19|\n"
                                       "YA|1|03|100.00|1|11222333000181|02|AUT1|\nYA|0|01|20.00||||||\nYA09|3.61|\n"));
    EXPECT_EQ(v4.Cobr.Fat.nFat, QStringLiteral("502"));
    EXPECT_EQ(v4.Cobr.Fat.vLiq, moeda("116.39"));
    ASSERT_EQ(v4.Cobr.Dup.Count(), 2);
    EXPECT_EQ(v4.Cobr.Dup[1].nDup, QStringLiteral("002"));
    EXPECT_EQ(DataHora::paraData(v4.Cobr.Dup[1].dVenc), QDate(2018, 9, 13));
    EXPECT_EQ(v4.Cobr.Dup[1].vDup, moeda("58.19"));
    ASSERT_EQ(v4.pag.Count(), 2);
    EXPECT_EQ(v4.pag[0].indPag, ipPrazo);
    EXPECT_EQ(v4.pag[0].tPag, fpCartaoCredito);
    EXPECT_EQ(v4.pag[0].vPag, moeda("100"));
    EXPECT_EQ(v4.pag[0].tpIntegra, tiPagIntegrado);
    EXPECT_EQ(v4.pag[0].CNPJ, QStringLiteral("11222333000181"));
    EXPECT_EQ(v4.pag[0].tBand, bcMasterCard);
    EXPECT_EQ(v4.pag[0].cAut, QStringLiteral("AUT1"));
    EXPECT_EQ(v4.pag[1].tPag, fpDinheiro);
    EXPECT_EQ(v4.pag.vTroco, moeda("3.61"));

    // 3.10 has no indPag per payment: the row starts at tPag.
    const TNFe v3 = ler(QStringLiteral("YA|04|50.00||||\n"), "3.10");
    ASSERT_EQ(v3.pag.Count(), 1);
    // indPag keeps its initial ipVista, and tPag 04 is fpCartaoDebito.
    EXPECT_EQ(v3.pag[0].indPag, ipVista);
    EXPECT_EQ(v3.pag[0].tPag, fpCartaoDebito);
    EXPECT_EQ(v3.pag[0].vPag, moeda("50"));
}

TEST(NFeRTXT, AdditionalInformationExportPurchaseAndSugarCane)
{
    // Z carries infAdFisco and infCpl, with &gt; read as >. Z04, Z07 and Z10 add obsCont, obsFisco
    // and procRef entries. ZA, ZB and ZC fill export, purchase and sugar cane, with ZC04 and ZC10
    // adding daily supplies and deductions.
    const TNFe nfe = ler(QStringLiteral("Z|Fisco|Complementar &gt; 1|\nZ04|campo1|valor1|\nZ07|cf|vf|\nZ10|123|1|\n"
                                        "ZA|SP|Santos|Porto|\nZB|EMP|PED|CONT|\n"
                                        "ZC|2017|01/2017|200|100|300.5|1000|0|1000|\nZC04|1|100|\nZC04|2|50.5|\nZC10|ded|10|\n"));
    EXPECT_EQ(nfe.InfAdic.infAdFisco, QStringLiteral("Fisco"));
    EXPECT_EQ(nfe.InfAdic.infCpl, QStringLiteral("Complementar > 1"));
    ASSERT_EQ(nfe.InfAdic.obsCont.Count(), 1);
    EXPECT_EQ(nfe.InfAdic.obsCont[0].xTexto, QStringLiteral("valor1"));
    EXPECT_EQ(nfe.InfAdic.obsFisco[0].xCampo, QStringLiteral("cf"));
    // indProc 1 maps to ipJusticaFederal.
    EXPECT_EQ(nfe.InfAdic.procRef[0].indProc, ipJusticaFederal);
    EXPECT_EQ(nfe.exporta.UFSaidaPais, QStringLiteral("SP"));
    EXPECT_EQ(nfe.exporta.xLocDespacho, QStringLiteral("Porto"));
    EXPECT_EQ(nfe.exporta.UFembarq, QString()); // not in the 4.00 row
    EXPECT_EQ(nfe.compra.xCont, QStringLiteral("CONT"));
    EXPECT_EQ(nfe.cana.safra, QStringLiteral("2017"));
    EXPECT_DOUBLE_EQ(nfe.cana.qTotGer, 300.5);
    EXPECT_EQ(nfe.cana.vLiqFor, moeda("1000"));
    ASSERT_EQ(nfe.cana.fordia.Count(), 2);
    EXPECT_EQ(nfe.cana.fordia[1].dia, 2);
    EXPECT_EQ(nfe.cana.fordia[1].qtde, moeda("50.5"));
    EXPECT_EQ(nfe.cana.deduc[0].vDed, moeda("10"));

    // The 2.00 ZA row holds UFembarq and xLocEmbarq instead.
    const TNFe v2 = ler(QStringLiteral("ZA|RJ|Rio|\n"), "2.00");
    EXPECT_EQ(v2.exporta.UFembarq, QStringLiteral("RJ"));
    EXPECT_EQ(v2.exporta.xLocEmbarq, QStringLiteral("Rio"));
}

TEST(NFeRTXT, SeveralInvoicesInOneFileFillOneDocument)
{
    const QString nota = QStringLiteral("B|35|1|VENDA|0|55|1|%1|2015-12-17T11:39:00-02:00||1|2|3550308|1|1|6|2|1|1|2|3|x|||\n"
                                        "H|1||\nI|P%1||Produto|39209910||6101|kg|1|1|1||kg|1|1|||||1||||\n");
    const TNFe nfe = ler(nota.arg(1) + QStringLiteral("NOTAFISCAL|1|\nA|3.10|NFe2|\n") + nota.arg(2), "3.10");
    EXPECT_EQ(nfe.Ide.nNF, 2); // the last B wins
    ASSERT_EQ(nfe.Det.Count(), 2);
    EXPECT_EQ(nfe.Det[0].Prod.cProd, QStringLiteral("P1"));
    // Item numbering continues across invoices, so the second invoice's item is number 2.
    EXPECT_EQ(nfe.Det[1].Prod.nItem, 2);
    EXPECT_EQ(nfe.infNFe.ID, QString::fromLatin1(kChave)); // only the second line gives the Id
}

// ---------------------------------------------------------------------------------------------------
// Version 4.00 as other writers lay it out

TEST(NFeRTXT, Version400InTheGovernmentLayoutIsReadByItsOwnPositions)
{
    // Item with cBenef after NCM and CEST in I05c; totals of 20 values; one extra field (indIntermed) in B;
    // payments in YA01 with the change in YA.
    const TNFe nfe = ler(QStringLiteral(
        "B|35|00000501|VENDA|55|1|502|2018-08-13T17:28:10-03:00||1|1|3550308|1|1|8|1|1|0|3|0|0|3.2.1.1|||\n"
        "H|1||\n"
        "I|11352|7897112913525|BOMBOM|18069000|||5401|CX|10.0000|2.5300|25.30|7897112913525|CX|10.0000|2.5300|1.00||||1||0||\n"
        "I05c|1700700|N|11222333000181|\n"
        "W02|55.84|10.04|0.00|0.00|94.87|12.39|0.00|0.00|103.88|0.00|0.00|0.00|0.00|0.12|0.00|0.67|3.12|0.00|116.39|1.00|\n"
        "YA|2.00|\nYA01|0|01|118.39||||||\n"));
    // B has one extra field, 0, before procEmi 0, read as peAplicativoContribuinte, and verProc.
    EXPECT_EQ(nfe.Ide.nNF, 502);
    EXPECT_EQ(nfe.Ide.procEmi, peAplicativoContribuinte);
    EXPECT_EQ(nfe.Ide.verProc, QStringLiteral("3.2.1.1"));
    ASSERT_EQ(nfe.Det.Count(), 1);
    const TProd &p = nfe.Det[0].Prod;
    EXPECT_EQ(p.CFOP, QStringLiteral("5401"));
    EXPECT_EQ(p.uCom, QStringLiteral("CX"));
    EXPECT_EQ(p.qCom, moeda("10"));
    EXPECT_EQ(p.vProd, moeda("25.30"));
    // vFrete 1.00 sits right after VUnTrib in this item row.
    EXPECT_EQ(p.vFrete, moeda("1"));
    EXPECT_EQ(p.CEST, QStringLiteral("1700700"));
    // I05c here carries CEST, then indEscala N, read as ieNaoRelevante, then CNPJFab.
    EXPECT_EQ(p.indEscala, ieNaoRelevante);
    EXPECT_EQ(nfe.Total.ICMSTot.vBCST, moeda("94.87"));
    EXPECT_EQ(nfe.Total.ICMSTot.vProd, moeda("103.88"));
    EXPECT_EQ(nfe.Total.ICMSTot.vIPI, moeda("0.12"));
    EXPECT_EQ(nfe.Total.ICMSTot.vNF, moeda("116.39"));
    // vTotTrib is the 20th and last W02 value, 1.00.
    EXPECT_EQ(nfe.Total.ICMSTot.vTotTrib, moeda("1"));
    ASSERT_EQ(nfe.pag.Count(), 1);
    EXPECT_EQ(nfe.pag[0].vPag, moeda("118.39"));
    // YA holds only the change and YA01 the payment: 118.39 = vNF 116.39 + change 2.00.
    EXPECT_EQ(nfe.pag.vTroco, moeda("2"));
}

TEST(NFeRTXT, Version400WaysOfWritingAreTriedInTheirOrder)
{
    // The same invoice written each known way (0 to 2 extra fields in B, the 3.10 or the 4.00 item
    // row, CEST in I05c): each is read by the way it was written. A file with fewer extra fields
    // also fits a layout with more (procEmi and verProc then fall into the extras, unnoticed), and a
    // 3.10 item row read as the 4.00 one shifts everything after NCM: the order of the tries decides.
    const QString oficial = QStringLiteral("4.00 (leiaute oficial, item %1, %2 campo(s) extra no B)");
    for (const bool item310 : {true, false})
        for (int extras = 0; extras <= 2; ++extras) {
            SCOPED_TRACE(QStringLiteral("item %1, %2 extra").arg(item310 ? "3.10" : "4.00").arg(extras).toStdString());
            // The given number of "0|" copies goes between indPres and procEmi 3, so procEmi and
            // verProc move right by that many fields.
            const QString b = QStringLiteral("B|35|00000501|VENDA|55|1|502|2018-08-13T17:28:10-03:00||1|1|3550308|1|1|8|1|1|0|3|")
                              + QStringLiteral("0|").repeated(extras) + QStringLiteral("3|EMISSOR 2.1|||\n");
            const QString item = item310
                ? QStringLiteral("I|P1|SEM GTIN|BOMBOM|18069000||5401|CX|10.0000|2.5300|25.30|SEM GTIN|CX|10.0000|2.5300|||||1|||\n")
                : QStringLiteral("I|P1|SEM GTIN|BOMBOM|18069000|SP123456||5401|CX|10.0000|2.5300|25.30|SEM GTIN|CX|10.0000|2.5300|||||1|||\n");
            TNFe nfe;
            TNFeRTXT leitor(nfe);
            leitor.CarregarConteudo(arquivo(b + QStringLiteral("H|1||\n") + item + QStringLiteral("I05c|1700700|\n"), "4.00").toUtf8());
            try {
                EXPECT_TRUE(leitor.LerTxt());
            } catch (const ELumexo &e) {
                ADD_FAILURE() << e.what();
                continue;
            }
            ASSERT_NE(leitor.LayoutArquivoTXT(), nullptr);
            EXPECT_EQ(leitor.LayoutArquivoTXT()->Nome(), oficial.arg(item310 ? "3.10" : "4.00").arg(extras));
            // procEmi 3 and verProc must land right for every combination, showing that the layout
            // chosen matches the one written.
            EXPECT_EQ(nfe.Ide.procEmi, peContribuinteAplicativoFisco);
            EXPECT_EQ(nfe.Ide.verProc, QStringLiteral("EMISSOR 2.1"));
            ASSERT_EQ(nfe.Det.Count(), 1);
            const TProd &p = nfe.Det[0].Prod;
            EXPECT_EQ(p.CFOP, QStringLiteral("5401"));
            EXPECT_EQ(p.uCom, QStringLiteral("CX"));
            EXPECT_EQ(p.qCom, moeda("10"));
            EXPECT_EQ(p.vProd, moeda("25.30"));
            // cBenef exists only in the 4.00 item row.
            EXPECT_EQ(p.cBenef, item310 ? QString() : QStringLiteral("SP123456"));
            EXPECT_EQ(p.CEST, QStringLiteral("1700700"));
        }

    // A 3.10 item row whose unit is a number and without a tax GTIN converts as the 4.00 row too,
    // the unit then taken for a four-digit CFOP: only trying the 3.10 row first reads it right.
    {
        TNFe nfe;
        TNFeRTXT leitor(nfe);
        leitor.CarregarConteudo(arquivo(QStringLiteral("H|1||\nI|P1|SEM GTIN|TIJOLO|69041000||5102|1000|3.0000|450.00|1350.00||1000|3.0000|450.00|||||1|||\n"),
                                        "4.00").toUtf8());
        ASSERT_TRUE(leitor.LerTxt());
        // Expected: the official layout with the 3.10 item row and no extra field in B.
        EXPECT_EQ(leitor.LayoutArquivoTXT()->Nome(), oficial.arg("3.10").arg(0));
        ASSERT_EQ(nfe.Det.Count(), 1);
        EXPECT_EQ(nfe.Det[0].Prod.CFOP, QStringLiteral("5102"));
        EXPECT_EQ(nfe.Det[0].Prod.uCom, QStringLiteral("1000"));
        EXPECT_EQ(nfe.Det[0].Prod.qCom, moeda("3"));
        EXPECT_EQ(nfe.Det[0].Prod.vProd, moeda("1350"));
    }

    // The version's own table comes first when it fits.
    TNFe nfe;
    TNFeRTXT leitor(nfe);
    leitor.CarregarConteudo(arquivo(QStringLiteral("H|1||\n") + itemV400("P1", "BOMBOM", "21.00"), "4.00").toUtf8());
    ASSERT_TRUE(leitor.LerTxt());
    // A plain 4.00 file reports the table's own name, 4.00, with no official-layout suffix.
    EXPECT_EQ(leitor.LayoutArquivoTXT()->Nome(), QStringLiteral("4.00"));
    EXPECT_EQ(nfe.Det[0].Prod.cBenef, QStringLiteral("SP123456"));
}

TEST(NFeRTXT, ALayoutWhoseItemsGetNoFourDigitCfopDoesNotFit)
{
    // Item rows the version's own table converts without a single error, only two fields off: the
    // CFOP it finds is what tells that the layout does not fit, and the next way is tried.
    const struct {
        const char *nome;
        const char *item;
        const char *cfop, *uCom, *qCom;
    } casos[] = {
        {"item 4.00 sem unidade tributavel", "I|P1|SEM GTIN|BOMBOM|18069000|SP123456||5401|CX|10.0000|2.5300|25.30|||10.0000|2.5300|||||1|||",
         "5401", "CX", "10"},
        {"item 4.00 com quantidades inteiras", "I|P2|SEM GTIN|BALA|17049020|||6102|UN|3|7|21|||3|7|||||1|||", "6102", "UN", "3"},
    };
    for (const auto &c : casos) {
        SCOPED_TRACE(c.nome);
        TNFe nfe;
        TNFeRTXT leitor(nfe);
        leitor.CarregarConteudo(arquivo(QStringLiteral("H|1||\n") + QLatin1StringView(c.item) + QStringLiteral("\n"), "4.00").toUtf8());
        try {
            EXPECT_TRUE(leitor.LerTxt());
        } catch (const ELumexo &e) {
            ADD_FAILURE() << e.what();
            continue;
        }
        // Both cases must come out under the official 4.00 layout with a 4.00 item row and no
        // extra field, carrying the CFOP, uCom and qCom listed.
        EXPECT_EQ(leitor.LayoutArquivoTXT()->Nome(), QStringLiteral("4.00 (leiaute oficial, item 4.00, 0 campo(s) extra no B)"));
        ASSERT_EQ(nfe.Det.Count(), 1);
        EXPECT_EQ(nfe.Det[0].Prod.CFOP, QLatin1StringView(c.cfop));
        EXPECT_EQ(nfe.Det[0].Prod.uCom, QLatin1StringView(c.uCom));
        EXPECT_EQ(nfe.Det[0].Prod.qCom, moeda(c.qCom));
    }
}

TEST(NFeRTXT, AFileOfNoKnownLayoutKeepsTheFailureOfTheVersionsOwnTable)
{
    // Neither the 4.00 table nor any other known layout fits: the first failure is reported and the
    // document keeps what the 4.00 table read before it.
    TNFe nfe;
    TNFeRTXT leitor(nfe);
    leitor.CarregarConteudo(arquivo(QStringLiteral("C|Empresa||||||3|\nH|1||\nI|A|B|C|D|E|F|G|H|I|J|K|L|M|N|\n"), "4.00")
                                .toUtf8());
    try {
        leitor.LerTxt();
        ADD_FAILURE() << "sem falha";
    } catch (const ELumexo &e) {
        EXPECT_EQ(e.Message(), QStringLiteral("Erro ao ler o campo qCom. Conteúdo inválido = L"));
    }
    // xNome from C and the item opened by H stay in the document after the failure.
    EXPECT_EQ(nfe.Emit.xNome, QStringLiteral("Empresa"));
    EXPECT_EQ(nfe.Det.Count(), 1);
}

// ---------------------------------------------------------------------------------------------------
// Hostile content: every case is either read or refused with a Portuguese message, never a crash.

TEST(NFeRTXT, HostileContentIsReadOrRefusedWithAMessage)
{
    const QByteArray nul("H|1|\0\0|\nI|\0|", 14);
    struct Caso {
        const char *nome;
        QByteArray corpo;
        bool falha;
    } casos[] = {
        {"bytes nulos", nul, false},
        {"so barras", "||||||||\n|\n||\n", false},
        {"registro vazio e paragrafo", "\xC2\xA7|\n\xC2\xA7\xC2\xA7|1|\n", false},
        {"referencia que gera outra", "Z|&#x26;#x41;|&#x|\n", false},
        {"referencia com hexadecimal ruim", "Z|&#x4G;|\n", true},
        {"inteiro enorme", "B|35|1|X|55|1|123456789012345678901234567890|\n", true},
        {"data impossivel", "B|35|1|X|55|1|1|2019-02-30T10:00:00|\n", true},
        {"X33 antes de volume", "X33|L|\n", true},
        {"I52 sem I50", "H|1||\nI52|RE|CH|1|\n", true},
        {"tipo enorme", QByteArray(5000, 'N') + "|1|\n", false},
        {"linha longa de campos", "W02|" + QByteArray(20000, '|') + "\n", false},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nome);
        TNFe nfe;
        TNFeRTXT leitor(nfe);
        // The body follows a 3.10 A line, so the 3.10 rows apply.
        leitor.CarregarConteudo(QByteArray("NOTAFISCAL|1|\nA|3.10|NFe1|\n") + c.corpo);
        try {
            EXPECT_TRUE(leitor.LerTxt());
            EXPECT_FALSE(c.falha) << "leu sem falha";
        } catch (const ELumexo &e) {
            EXPECT_TRUE(c.falha) << e.what();
            // Every refusal's message starts with the same Portuguese prefix.
            EXPECT_TRUE(e.Message().startsWith(QStringLiteral("Erro ao ler o "))) << e.what();
        }
    }
}
