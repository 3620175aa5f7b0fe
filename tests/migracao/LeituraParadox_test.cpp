/*
 * Checks the Paradox reader against tables written by EscritorParadox and memo files built by
 * ConstrutorMB. Each record is turned into JSON by JsonParadox and compared with text written out
 * by hand. That text covers every field type with extreme, zero and empty values, with and without
 * a password. Further tests read the header, text in several code pages (including rewritten 3.5
 * files), memo and graphic values, records in block-chain order, and damaged files. Damaged files
 * must raise EParadoxDanificado naming the file and the problem, and a final loop corrupts random
 * bytes and accepts no other kind of failure.
 */
#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <random>

extern "C" {
#include <paradox.h>
}

#include "EscritorParadox.h"
#include "migracao/JsonParadox.h"
#include "migracao/TabelaParadox.h"

// Reading legacy tables written by pxlib (records) and by the tests (memo files), each value
// checked against what was written, given independently as the JSON the reading must produce.
namespace {

// Holds one field of each type the type test covers. The Bcd size 2 is its decimal count, and each
// field's position here is the index the lines below write to.
const QList<CampoTeste> kTipos = {
    {"Alfa", pxfAlpha, 10},     {"Curto", pxfShort, 2},  {"Longo", pxfLong, 4},         {"Auto", pxfAutoInc, 4},
    {"Moeda", pxfCurrency, 8},  {"Numero", pxfNumber, 8}, {"Data", pxfDate, 4},         {"Hora", pxfTime, 4},
    {"Carimbo", pxfTimestamp, 8}, {"Logico", pxfLogical, 1}, {"Bcd", pxfBCD, 2},        {"Bytes", pxfBytes, 4},
};

// One record per line of the table below: the values written and the record as JSON.
struct LinhaTipos {
    // nome labels the SCOPED_TRACE, escreve sets the fields of one record, and json is the exact
    // expected output.
    const char *nome;
    std::function<void(EscritorParadox &)> escreve;
    const char *json;
};

// 2024-03-05 is day 738950 of the count that starts at 0001-01-01 = 1.
const QList<LinhaTipos> kLinhasTipos = {
    {"positivos",
     [](EscritorParadox &e) {
         // Trailing blanks are written and expected back, so text is not trimmed.
         e.alfa(0, "AB  ");
         e.curto(1, 32767);
         e.longo(2, 2147483647);
         e.longo(3, 1);
         e.duplo(4, 1234.5678);
         e.duplo(5, 0.1);
         e.longo(6, 738950);
         // Time is milliseconds since midnight: 13 × 3600000 + 45 × 60000 + 10250 = 49510250, read
         // as 13:45:10.250.
         e.longo(7, 49510250);
         // A timestamp counts milliseconds on the same day scale: day 738950 plus 49510000 ms
         // gives 2024-03-05T13:45:10.000.
         e.duplo(8, 738950.0 * 86400000 + 49510000);
         e.logico(9, true);
         e.bcd(10, "123.45");
         e.bruto(11, QByteArray("\x01\x02\x03\x04", 4));
     },
     R"({"Alfa":"AB  ","Curto":32767,"Longo":2147483647,"Auto":1,"Moeda":1234.5678,"Numero":0.1,"Data":"2024-03-05","Hora":"13:45:10.250","Carimbo":"2024-03-05T13:45:10.000","Logico":true,"Bcd":123.45,"Bytes":{"tamanho":4,"sha256":"9f64a747e1b97f131fabb6b447296c9b6f0201e79fb3c5356e6c77e89b6a806a"}})"},
    {"negativos",
     [](EscritorParadox &e) {
         e.alfa(0, "-");
         e.curto(1, -32767);
         e.longo(2, -2147483647);
         e.longo(3, 5);
         e.duplo(4, -40);
         e.duplo(5, -1.5e-300);
         // Day -366 is read as -0001-12-31, and day 0 in the zeros line as 0000-12-31, so dates
         // before year 1 are still formatted.
         e.longo(6, -366);
         e.longo(7, 0);
         // One day in milliseconds is day 1 at midnight, read as 0001-01-01T00:00:00.000.
         e.duplo(8, 86400000);
         e.logico(9, false);
         e.bcd(10, "-0.01");
         e.bruto(11, QByteArray("\x00\x00\x00\x01", 4));
     },
     R"({"Alfa":"-","Curto":-32767,"Longo":-2147483647,"Auto":5,"Moeda":-40,"Numero":-1.5e-300,"Data":"-0001-12-31","Hora":"00:00:00.000","Carimbo":"0001-01-01T00:00:00.000","Logico":false,"Bcd":-0.01,"Bytes":{"tamanho":4,"sha256":"b40711a88c7039756fb8a73827eabe2c0fe5a0346ca7e0a104adc0fc764f528d"}})"},
    {"zeros guardados",
     [](EscritorParadox &e) {
         // Zeros that are actually stored differ from fields never written. The fields not set
         // here read as null, the stored zeros read as 0, and a BCD 0 keeps its two decimals as
         // 0.00.
         e.alfa(0, " ");
         e.curto(1, 0);
         e.longo(2, 0);
         e.duplo(4, 0);
         e.duplo(5, 0);
         e.longo(6, 0);
         e.bcd(10, "0");
     },
     R"({"Alfa":" ","Curto":0,"Longo":0,"Auto":null,"Moeda":0,"Numero":0,"Data":"0000-12-31","Hora":null,"Carimbo":null,"Logico":null,"Bcd":0.00,"Bytes":null})"},
    {"vazios", [](EscritorParadox &) {},
     R"({"Alfa":null,"Curto":null,"Longo":null,"Auto":null,"Moeda":null,"Numero":null,"Data":null,"Hora":null,"Carimbo":null,"Logico":null,"Bcd":null,"Bytes":null})"},
};

// Writes the four lines in table order, one record each. The writer closes the file when it goes
// out of scope.
void escreveTipos(const QString &arquivo, const EscritorParadox::Opcoes &o = {})
{
    EscritorParadox e(arquivo, kTipos, o);
    for (const LinhaTipos &l : kLinhasTipos) {
        l.escreve(e);
        e.grava();
    }
}

// Collects every record as JSON in reading order; returning true keeps percorre going.
QStringList registros(TabelaParadox &t)
{
    QStringList r;
    t.percorre([&](qint64, const QList<ValorParadox> &v) {
        r << QString::fromUtf8(JsonParadox::registro(t.cabecalho(), v));
        return true;
    });
    return r;
}

class LeituraParadox : public ::testing::Test {
protected:
    QString arquivo(const QString &nome) const { return m_dir.filePath(nome); }
    QTemporaryDir m_dir;
};

TEST_F(LeituraParadox, CadaTipoDeCampoComNegativosZerosEVazios)
{
    // The same data written with and without a password must read back identically, so decryption
    // leaves no trace in the values.
    for (const bool senha : {false, true}) {
        SCOPED_TRACE(senha ? "protegida por senha" : "sem senha");
        const QString f = arquivo(senha ? QStringLiteral("SENHA.DB") : QStringLiteral("TIPOS.DB"));
        EscritorParadox::Opcoes o;
        if (senha)
            o.senha = "segredo";
        escreveTipos(f, o);
        auto t = TabelaParadox::abre(f);
        EXPECT_EQ(t->cabecalho().criptografada, senha);
        ASSERT_EQ(t->cabecalho().campos.size(), kTipos.size());
        const QStringList lidos = registros(*t);
        ASSERT_EQ(lidos.size(), kLinhasTipos.size());
        for (int i = 0; i < kLinhasTipos.size(); ++i) {
            SCOPED_TRACE(kLinhasTipos[i].nome);
            EXPECT_EQ(lidos[i].toStdString(), std::string(kLinhasTipos[i].json));
        }
    }
}

TEST_F(LeituraParadox, CabecalhoDescreveATabela)
{
    const QString f = arquivo(QStringLiteral("Chave.db"));
    {
        EscritorParadox::Opcoes o;
        o.camposChave = 1;
        o.paginaCodigo = 850;
        EscritorParadox e(f, {{"Codigo", pxfAlpha, 6}, {"Preco", pxfCurrency, 8}, {"Obs", pxfMemoBLOb, 20}, {"Valor", pxfBCD, 4}}, o);
    }
    auto t = TabelaParadox::abre(f);
    const CabecalhoParadox &c = t->cabecalho();
    EXPECT_TRUE(c.comChave());
    EXPECT_EQ(c.camposChave, 1);
    EXPECT_EQ(c.paginaCodigo, 850);
    EXPECT_EQ(c.origemPagina, QStringLiteral("cabeçalho"));
    EXPECT_EQ(c.versao, QStringLiteral("7.x"));
    EXPECT_EQ(c.nomeInterno, QStringLiteral("TMP0001"));
    QStringList campos;
    for (const CampoParadox &k : c.campos)
        campos << QStringLiteral("%1 %2 %3").arg(k.nome, k.letra()).arg(k.tamanho);
    // The BCD field reports its stored width, 17, while the declared 4 is kept as decimais.
    EXPECT_EQ(campos.join(u'|'), QStringLiteral("Codigo A 6|Preco $ 8|Obs M 20|Valor # 17"));
    EXPECT_EQ(c.campos[3].decimais, 4);
    EXPECT_TRUE(registros(*t).isEmpty()); // an empty table reads as no records
}

// Text (values and field names) in the table's code page; old files name only a sort order.
TEST_F(LeituraParadox, TextoNaPaginaDeCodigoDaTabela)
{
    struct Caso {
        const char *nome;
        int pagina;
        int versao35Ordem; // > 0: rewritten as a 3.5 file with this sort order
        QByteArray bytes;
        QString esperado;
        int paginaUsada;
        const char *origem;
    };
    // The 3.5 cases are written as 850 and then rewritten, so the page used comes only from the
    // sort order. 0xC0 yields 866, while 0x62 names no page and the reader falls back to 437. The
    // bytes that read as Ação under 850 therefore come out as Aç╞o.
    const Caso casos[] = {
        {"850", 850, 0, QByteArray("A\x87\xc6o \xa4"), QStringLiteral("Ação ñ"), 850, "cabeçalho"},
        {"866", 866, 0, QByteArray("\x8f\xe0\xa8\xa2\xa5\xe2"), QStringLiteral("Привет"), 866, "cabeçalho"},
        {"1252", 1252, 0, QByteArray("A\xe7\xe3o \x80"), QStringLiteral("Ação €"), 1252, "cabeçalho"},
        {"3.5 com ordem 866", 850, 0xC0, QByteArray("\x8f\xe0\xa8\xa2\xa5\xe2"), QStringLiteral("Привет"), 866, "ordem de classificação 0xC0"},
        {"3.5 sem indicação", 850, 0x62, QByteArray("A\x87\xc6o"), QStringLiteral("Aç╞o"), 437, "presumida"},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nome);
        // Spaces in case names become underscores in the file name.
        const QString f = arquivo(QStringLiteral("CP%1.DB").arg(c.nome).replace(u' ', u'_'));
        {
            EscritorParadox::Opcoes o;
            o.paginaCodigo = c.pagina;
            // The field name too is in the code page: "Descrição" in 850 / 866-compatible bytes.
            EscritorParadox e(f, {{"Descri\x87\xc6o", pxfAlpha, 20}}, o);
            e.alfa(0, c.bytes);
            e.grava();
        }
        // The rewrite happens after the writer has closed the file.
        if (c.versao35Ordem)
            gravaArquivo(f, comoVersao35(conteudoArquivo(f), quint8(c.versao35Ordem)));
        auto t = TabelaParadox::abre(f);
        EXPECT_EQ(t->cabecalho().paginaCodigo, c.paginaUsada);
        EXPECT_TRUE(t->cabecalho().origemPagina.startsWith(QString::fromUtf8(c.origem))) << t->cabecalho().origemPagina.toStdString();
        // The field name's bytes spell Descrição only under 850, so the name is checked only
        // there.
        if (c.paginaUsada == 850)
            EXPECT_EQ(t->cabecalho().campos[0].nome, QStringLiteral("Descrição"));
        if (c.versao35Ordem)
            EXPECT_EQ(t->cabecalho().versao, QStringLiteral("3.5"));
        QString lido;
        // The table holds one record, so lido ends up holding its text.
        t->percorre([&](qint64, const QList<ValorParadox> &v) {
            lido = v[0].texto;
            return true;
        });
        EXPECT_EQ(lido, c.esperado);
    }
}

// The memo file: values kept whole in the record, small ones sharing a block, a large one in a
// block of its own, and a graphic whose image follows an 8-byte prefix.
struct TabelaMemo {
    QString db, mb;
    QByteArray grande, imagem;
};

TabelaMemo escreveMemos(const QString &pasta)
{
    // The .DB and .MB names differ in case, which the reader must resolve when opening the table.
    TabelaMemo t{pasta + QStringLiteral("/MEMOS.DB"), pasta + QStringLiteral("/memos.mb"), {}, {}};
    // Repeats numbered lines until at least 6000 bytes, more than one 4096-byte block holds. Each
    // line has a 0xE7 byte and a double space.
    for (int i = 0; t.grande.size() < 6000; ++i)
        t.grande += "linha " + QByteArray::number(i) + " com \xe7 e espa\xe7os  \n";
    // 2 + 40 + 2 = 44 bytes, the tamanho the JSON expects.
    t.imagem = "BM" + QByteArray(40, '\x07') + QByteArray("\x00\xff", 2);
    ConstrutorMB mb;
    const QList<QByteArray> pequenos = {QByteArray("linha 1\nlinha 2\n  "), QByteArray("{\\rtf formatado}"), QByteArray("\x00\x01\x02\xff", 4)};
    // The small blobs go first, so their block is the first after the header, at offset 4096. The
    // damage test relies on that position.
    const QList<quint32> p = mb.pequenos(pequenos);
    const quint32 pGrande = mb.grande(t.grande);
    QByteArray grafico("\x01\x00\x00\x01", 4);
    // The 8-byte prefix is four fixed bytes, then the image length in the first of four bytes,
    // which is enough for 44.
    grafico += char(t.imagem.size()) + QByteArray(3, '\0') + t.imagem;
    const quint32 pGrafico = mb.grande(grafico);
    mb.grava(t.mb);
    // Memo and formatted memo fields are 15 bytes, leaving 5 for the leading part. Grafico and
    // Blob are 10 bytes, leaving none, so they get an empty start.
    EscritorParadox e(t.db, {{"Codigo", pxfAlpha, 4}, {"Memo", pxfMemoBLOb, 15}, {"Formatado", pxfFmtMemoBLOb, 15}, {"Grafico", pxfGraphic, 10}, {"Blob", pxfBLOb, 10}});
    e.alfa(0, "1");
    // Record 1 has a five-byte memo held whole in its leading part, with pointer 0.
    e.blob(1, "curto", 0, 5);
    e.grava();
    e.alfa(0, "2");
    e.blob(1, pequenos[0].left(5), p[0], quint32(pequenos[0].size()));
    e.blob(2, pequenos[1].left(5), p[1], quint32(pequenos[1].size()));
    // Record 2 has three small blobs sharing one block.
    e.blob(4, {}, p[2], 4);
    e.grava();
    e.alfa(0, "3");
    // Record 3 has the large memo and the graphic, each in blocks of its own.
    e.blob(1, t.grande.left(5), pGrande, quint32(t.grande.size()));
    e.blob(3, {}, pGrafico, quint32(grafico.size()));
    e.grava();
    e.alfa(0, "4");
    // Record 4 sets no memo field, so all four read as null.
    e.grava();
    return t;
}

QString sha(const QByteArray &b)
{
    return QString::fromLatin1(QCryptographicHash::hash(b, QCryptographicHash::Sha256).toHex());
}

TEST_F(LeituraParadox, MemosEGraficosDoArquivoMB)
{
    const TabelaMemo m = escreveMemos(m_dir.path());
    auto t = TabelaParadox::abre(m.db); // finds memos.mb beside MEMOS.DB whatever its case
    ASSERT_TRUE(t->temMemo());
    QList<QList<ValorParadox>> linhas;
    t->percorre([&](qint64, const QList<ValorParadox> &v) {
        linhas << v;
        return true;
    });
    ASSERT_EQ(linhas.size(), 4);
    EXPECT_EQ(linhas[0][1].texto, QStringLiteral("curto"));
    EXPECT_EQ(linhas[1][1].texto, QStringLiteral("linha 1\nlinha 2\n  ")); // bare LF and trailing blanks kept
    EXPECT_EQ(linhas[1][2].texto, QStringLiteral("{\\rtf formatado}"));
    EXPECT_EQ(linhas[1][4].bytes, QByteArray("\x00\x01\x02\xff", 4));
    EXPECT_EQ(linhas[2][1].texto, QString::fromLatin1(m.grande)); // 1252 is Latin-1 for these bytes
    EXPECT_EQ(linhas[2][3].bytes, m.imagem);
    EXPECT_EQ(JsonParadox::valor(linhas[2][3]), "{\"tamanho\":44,\"sha256\":\"" + sha(m.imagem).toLatin1() + "\"}");
    for (int c = 1; c < 5; ++c)
        EXPECT_TRUE(linhas[3][c].nulo()) << c;
}

// Records come in the order of the block chain, not of the file; a free block is not read.
TEST_F(LeituraParadox, SegueACadeiaDeBlocos)
{
    const QString f = arquivo(QStringLiteral("CADEIA.DB"));
    const auto escreve = [&](int n) {
        EscritorParadox e(f, {{"Texto", pxfAlpha, 200}});
        for (int i = 1; i <= n; ++i) {
            e.alfa(0, QByteArray("r") + QByteArray::number(i).rightJustified(3, '0'));
            e.grava();
        }
    };
    escreve(1);
    QByteArray b = conteudoArquivo(f);
    // These values are learned from a one-record table. The header size comes from bytes 2–3, the
    // block size from byte 5 in units of 1024, and the records per block from what is left after
    // the 6-byte block header. With 2048-byte blocks that is (2048 - 6) / 200 = 10.
    const int cab = quint8(b[2]) | (quint8(b[3]) << 8), bloco = quint8(b[5]) * 1024, porBloco = (bloco - 6) / 200;
    // Recreates the file with two full blocks and five records in a third.
    escreve(2 * porBloco + 5);
    b = conteudoArquivo(f);
    ASSERT_EQ(b.size(), cab + 3 * bloco) << "a tabela devia ocupar três blocos";
    const auto liga = [&](int n, int proximo, int anterior) {
        // Byte 0 of a block holds the next block number and byte 2 the previous one. Only low
        // bytes are written, which is enough for these small numbers.
        b[cab + (n - 1) * bloco] = char(proximo);
        b[cab + (n - 1) * bloco + 2] = char(anterior);
    };
    // A copy of block 1 with its r changed to x, so any record read from it would show up as xNNN.
    QByteArray livre = b.mid(cab, bloco);
    livre.replace("r", "x");
    b += livre; // block 4: outside the chain
    // The chain now runs 1, 3, 2.
    liga(1, 3, 0);
    liga(3, 2, 1);
    liga(2, 0, 3);
    gravaArquivo(f, b);
    auto t = TabelaParadox::abre(f);
    QStringList ordem;
    t->percorre([&](qint64, const QList<ValorParadox> &v) {
        ordem << v[0].texto;
        return true;
    });
    QStringList esperado;
    const auto faixa = [&](int de, int ate) {
        for (int i = de; i <= ate; ++i)
            esperado << QStringLiteral("r%1").arg(i, 3, 10, QLatin1Char('0'));
    };
    // The expected order is block 1, then the five records of block 3, then block 2.
    faixa(1, porBloco);
    faixa(2 * porBloco + 1, 2 * porBloco + 5);
    faixa(porBloco + 1, 2 * porBloco);
    EXPECT_EQ(ordem, esperado);
}

// Damaged files: each is reported as damaged, naming what is wrong, and nothing is read outside them.
TEST_F(LeituraParadox, ArquivosDanificadosSaoRelatados)
{
    const QString tipos = arquivo(QStringLiteral("BASE.DB"));
    escreveTipos(tipos);
    const QByteArray base = conteudoArquivo(tipos);
    const TabelaMemo memos = escreveMemos(m_dir.path());
    const QByteArray baseMemo = conteudoArquivo(memos.db), baseMb = conteudoArquivo(memos.mb);
    // The header size, used to place corruption at the start of the first data block.
    const int cab = quint8(base[2]) | (quint8(base[3]) << 8);
    const auto muda = [](QByteArray b, int pos, QByteArray bytes) { return b.replace(pos, bytes.size(), bytes); };
    // The seed is fixed, so the garbage file is the same on every run.
    std::mt19937 gerador(7);
    QByteArray lixo(4096, '\0');
    for (char &c : lixo)
        c = char(gerador());
    struct Caso {
        const char *nome;
        QByteArray db, mb; // mb empty: no .MB file
        const char *motivo;
    };
    // The header block plus 100 bytes of the first data block, which is the small-blob block.
    const QByteArray mbCurto = baseMb.left(4096 + 100);
    QByteArray mbSemTipo = baseMb;
    // 9 is neither of the block types ConstrutorMB writes, 2 and 3.
    mbSemTipo[4096] = 9;
    QByteArray mbEntrada = baseMb;
    mbEntrada[4096 + 12 + 1] = 0; // first small blob: no room reserved
    // Each case corrupts one spot in otherwise valid bytes. The motivo is a fragment the message
    // must contain.
    const Caso casos[] = {
        {"arquivo vazio", QByteArray(), {}, "menos que um cabeçalho"},
        {"cortado no cabeçalho", base.left(300), {}, "o cabeçalho diz ter"},
        {"lixo", lixo, {}, "danificada"},
        {"tamanho de registro errado", muda(base, 0, QByteArray("\x10\x00", 2)), {}, "somam"},
        {"tipo de campo inexistente", muda(base, 0x78, QByteArray("\x77", 1)), {}, "não existem"},
        {"bloco inicial além do fim", muda(base, 0x0E, QByteArray("\x32\x00", 2)), {}, "além do fim"},
        {"cadeia em laço", muda(base, cab, QByteArray("\x01\x00", 2)), {}, "volta sobre si"},
        {"registros que não cabem no bloco", muda(base, cab + 4, QByteArray("\x00\x7f", 2)), {}, "não cabem"},
        {"cortado nos dados", base.left(cab + 100), {}, "além do fim"},
        {"sem o arquivo de memos", baseMemo, {}, "não foi encontrado"},
        {"arquivo de memos cortado", baseMemo, mbCurto, "arquivo de memos"},
        {"bloco de memos de tipo errado", baseMemo, mbSemTipo, "entrada inexistente"},
        {"entrada de memo incoerente", baseMemo, mbEntrada, "entrada incoerente"},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nome);
        const QString db = arquivo(QStringLiteral("DANO.DB")), mb = arquivo(QStringLiteral("DANO.MB"));
        // Removed first so that a memo file left by an earlier case cannot satisfy a case that has
        // none.
        QFile::remove(mb);
        gravaArquivo(db, c.db);
        if (!c.mb.isEmpty())
            gravaArquivo(mb, c.mb);
        // Reading every record is part of the check, since some damage shows only while records
        // are read. Any exception other than EParadoxDanificado escapes and fails the test.
        try {
            auto t = TabelaParadox::abre(db);
            registros(*t);
            ADD_FAILURE() << "lida sem erro";
        } catch (const EParadoxDanificado &e) {
            EXPECT_TRUE(e.Message().contains(QString::fromUtf8(c.motivo))) << e.Message().toStdString();
            EXPECT_TRUE(e.Message().contains(QStringLiteral("DANO.DB"))) << e.Message().toStdString();
        }
    }
}

// Bytes changed at random anywhere in a table and its memo file never make the reading fail in
// any other way than "damaged" (the fuzzer under tools/fuzz goes further, under ASan).
TEST_F(LeituraParadox, BytesTrocadosAoAcasoNuncaDerrubamALeitura)
{
    const TabelaMemo memos = escreveMemos(m_dir.path());
    const QByteArray db = conteudoArquivo(memos.db), mb = conteudoArquivo(memos.mb);
    std::mt19937 gerador(2024);
    int danificados = 0;
    // Runs 3000 rounds. Every third round corrupts the memo file and the others the table,
    // replacing one to four random bytes.
    for (int i = 0; i < 3000; ++i) {
        QByteArray d = db, m = mb;
        QByteArray &alvo = (i % 3 == 0) ? m : d;
        const int trocas = 1 + int(gerador() % 4);
        for (int k = 0; k < trocas; ++k)
            alvo[int(gerador() % alvo.size())] = char(gerador());
        try {
            // Built from in-memory copies, so nothing is written to disk inside the loop.
            TabelaParadox t(QStringLiteral("fuzz.db"), FonteBytes::memoria(d), FonteBytes::memoria(m));
            t.percorre([&](qint64, const QList<ValorParadox> &v) {
                for (const ValorParadox &x : v)
                    JsonParadox::valor(x);
                return true;
            });
        } catch (const EParadoxDanificado &) {
            ++danificados;
        }
    }
    // Some rounds must be caught as damaged, showing that the corruption reached checked data.
    EXPECT_GT(danificados, 0);
}

} // namespace
