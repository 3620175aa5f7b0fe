/*
 * Tests the INI reader and writer two ways: on bytes in memory through valor and comValor, and on
 * real files through Le and Grava. valor finds a key ignoring case and surrounding blanks, and
 * decodes Windows-1252 into a QString. comValor returns new bytes in which only the value's bytes
 * change. A new key goes after its section's last line and a new section goes at the end, and the
 * file's own line ending is kept. Each write case reads its value back through valor, so writing
 * and reading must agree, and arguments that cannot fit on one line must throw.
 */
#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>

#include "core/ArquivoIni.h"
#include "core/Erro.h"

namespace {

// Hand-written the way people edit it on Windows: CRLF, comments, blank lines, Windows-1252
// ("\xe7" is c-cedilla, "\xe3" a-tilde), backslashes, blanks around "=", quotes.
const QByteArray kArquivo =
    "; Configura\xe7\xe3o da esta\xe7\xe3o\r\n"
    "[CONFIG]\r\n"
    "DIRETORIONFE=C:\\NFe\\Notas\\\r\n"
    "DESTIN = 001 \r\n"
    "\r\n"
    "[CONSULTA_ITENS]\r\n"
    "OPCAO_PESQUISA=Descri\xe7\xe3o\r\n"
    "VALOR_PESQUISA=\"  com aspas  \"\r\n"
    ";REPR=comentado\r\n";

// Literals in this file are UTF-8 source bytes, so they go through fromUtf8. kArquivo stays raw
// Windows-1252 bytes.
QString u8(const char *s)
{
    return QString::fromUtf8(s);
}

QByteArray le(const QString &caminho)
{
    QFile f(caminho);
    // An unreadable file yields a marker rather than empty bytes, so a missing file can never
    // match an expected empty content.
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<ausente>");
}

void grava(const QString &caminho, const QByteArray &bytes)
{
    QFile f(caminho);
    // A fatal assertion inside a void helper returns only from the helper. The calling test goes
    // on running, with the failure already recorded.
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}

} // namespace

TEST(ArquivoIni, LeValoresDoArquivoEscritoAMao)
{
    struct Caso {
        const char *secao;
        const char *chave;
        // esperado is UTF-8 and is compared with the decoded QString.
        const char *esperado; // nullptr: absent
    };
    // " CONFIG "/" DESTIN " finds "DESTIN = 001 " and yields "001", so blanks around names and
    // values are dropped. Quotes are removed, but the blanks inside them stay: "  com aspas  "
    // keeps two on each side. OPCAO_PESQUISA is stored as Windows-1252 bytes and is expected as
    // the same word in UTF-8.
    const Caso casos[] = {
        {"CONFIG", "DIRETORIONFE", "C:\\NFe\\Notas\\"},
        {"config", "DiretorioNfe", "C:\\NFe\\Notas\\"},
        {" CONFIG ", " DESTIN ", "001"},
        {"CONSULTA_ITENS", "OPCAO_PESQUISA", "Descri\xc3\xa7\xc3\xa3o"},
        {"CONSULTA_ITENS", "VALOR_PESQUISA", "  com aspas  "},
        {"CONFIG", "OPCAO_PESQUISA", nullptr}, // key of another section
        {"CONSULTA_ITENS", "DESTIN", nullptr},
        {"CONSULTA_ITENS", "REPR", nullptr},   // commented out
        {"OUTRA", "DESTIN", nullptr},
    };
    for (const Caso &c : casos) {
        // Names the section and key in any failure message, because all cases share one loop.
        SCOPED_TRACE(std::string(c.secao) + "/" + c.chave);
        const auto v = ArquivoIni::valor(kArquivo, u8(c.secao), u8(c.chave));
        if (c.esperado) {
            // A fatal check comes first, so an absent value stops this test before *v is
            // dereferenced.
            ASSERT_TRUE(v.has_value());
            EXPECT_EQ(*v, u8(c.esperado));
        } else {
            EXPECT_FALSE(v.has_value());
        }
    }
}

TEST(ArquivoIni, GravarMudaSoOsBytesDoValor)
{
    struct Caso {
        const char *nome;
        QByteArray antes;
        const char *secao;
        const char *chave;
        const char *valor;
        QByteArray depois;
    };
    // "DESTIN = 001 " becomes "DESTIN = 002": the blanks before the value stay, and the trailing
    // blank is replaced as part of the old value. A file without line endings gets CRLF, and an LF
    // file keeps LF. An unterminated last line is ended before the new key is appended. With a
    // duplicated section only the first one changes. Bytes with no meaning in the code page are
    // passed through untouched.
    const Caso casos[] = {
        {"replaces in place, other bytes untouched", kArquivo, "config", "diretorionfe", "D:\\Outra\\Pasta\\",
         QByteArray(kArquivo).replace("C:\\NFe\\Notas\\", "D:\\Outra\\Pasta\\")},
        {"keeps the blanks before the value", kArquivo, "CONFIG", "DESTIN", "002",
         QByteArray(kArquivo).replace("DESTIN = 001 \r\n", "DESTIN = 002\r\n")},
        {"new key goes after the last line of its section", kArquivo, "CONFIG", "REPR", "07",
         QByteArray(kArquivo).replace("DESTIN = 001 \r\n", "DESTIN = 001 \r\nREPR=07\r\n")},
        {"new section at the end after a blank line", kArquivo, "NOVA", "CHAVE", "x",
         kArquivo + "\r\n[NOVA]\r\nCHAVE=x\r\n"},
        {"Windows-1252 value", kArquivo, "CONSULTA_ITENS", "OPCAO_PESQUISA", "Pre\xc3\xa7o",
         QByteArray(kArquivo).replace("OPCAO_PESQUISA=Descri\xe7\xe3o", "OPCAO_PESQUISA=Pre\xe7o")},
        {"empty file gets CRLF", "", "CONFIG", "DIRETORIONFE", "C:\\x\\", "[CONFIG]\r\nDIRETORIONFE=C:\\x\\\r\n"},
        {"LF file stays LF", "[A]\nx=1\n", "A", "y", "2", "[A]\nx=1\ny=2\n"},
        {"LF file, new section", "[A]\nx=1\n", "B", "y", "2", "[A]\nx=1\n\n[B]\ny=2\n"},
        {"last line without line end", "[A]\r\nx=1", "A", "y", "2", "[A]\r\nx=1\r\ny=2\r\n"},
        {"header as last line without end", "[A]", "a", "y", "2", "[A]\r\ny=2\r\n"},
        {"value emptied", "[A]\r\nx=1\r\n", "A", "x", "", "[A]\r\nx=\r\n"},
        {"duplicate section: the first one", "[A]\r\nx=1\r\n[A]\r\nx=2\r\n", "A", "x", "9", "[A]\r\nx=9\r\n[A]\r\nx=2\r\n"},
        {"undefined code-page bytes kept", "; \x81\x8d\r\n[A]\r\n\x90=\x9d\r\nx=1\r\n", "A", "x", "2",
         "; \x81\x8d\r\n[A]\r\n\x90=\x9d\r\nx=2\r\n"},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nome);
        // Each case is checked twice: the exact bytes, and a read-back through valor that must
        // return the value just written.
        const QByteArray depois = ArquivoIni::comValor(c.antes, u8(c.secao), u8(c.chave), u8(c.valor));
        EXPECT_EQ(depois, c.depois);
        // Optionals are compared, so an absent value fails as an inequality instead of being
        // dereferenced.
        EXPECT_EQ(ArquivoIni::valor(depois, u8(c.secao), u8(c.chave)), std::optional<QString>(u8(c.valor)));
    }
}

TEST(ArquivoIni, RecusaOQueNaoCabeNumaLinha)
{
    struct Caso {
        const char *secao;
        const char *chave;
        const char *valor;
    };
    // A CR or LF in the value would split the line, and the first case would even start a new
    // "[OUTRA]" section. CJK text has no Windows-1252 byte. In a key, "=" would split key from
    // value, an empty key has no name, and a leading ";" makes a comment. In a section, "]" would
    // close the header early, and an empty name gives "[]".
    const Caso casos[] = {
        {"CONFIG", "DIRETORIONFE", "C:\\a\r\n[OUTRA]"},
        {"CONFIG", "DIRETORIONFE", "linha\nnova"},
        {"CONFIG", "DIRETORIONFE", "\xe6\x97\xa5\xe6\x9c\xac"}, // outside Windows-1252
        {"CONFIG", "A=B", "1"},
        {"CONFIG", "", "1"},
        {"CONFIG", ";X", "1"},
        {"CON]FIG", "X", "1"},
        {"", "X", "1"},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(std::string(c.secao) + "/" + c.chave + "/" + c.valor);
        // kArquivo is valid input, so the throw can only come from the rejected argument.
        EXPECT_THROW(ArquivoIni::comValor(kArquivo, u8(c.secao), u8(c.chave), u8(c.valor)), ELumexo);
    }
}

TEST(ArquivoIni, CadaChamadaAbreLeEFechaOArquivo)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString ini = dir.filePath("TarvoLumexoVenda.ini");

    // With no file, Le returns the default given.
    EXPECT_EQ(ArquivoIni::Le(ini, "CONFIG", "DIRETORIONFE", "padrao"), "padrao"); // missing file
    grava(ini, kArquivo);
    EXPECT_EQ(ArquivoIni::Le(ini, "CONFIG", "DIRETORIONFE", ""), "C:\\NFe\\Notas\\");

    ArquivoIni::Grava(ini, "CONFIG", "DIRETORIONFE", "E:\\XML\\");
    // On disk, Grava changes only the value's bytes, just as comValor does in memory.
    EXPECT_EQ(le(ini), QByteArray(kArquivo).replace("C:\\NFe\\Notas\\", "E:\\XML\\"));

    // Someone edits the file between two calls: the next read sees it.
    grava(ini, "[CONFIG]\r\nDIRETORIONFE=F:\\\r\n");
    // Le holds no cache, so a rewrite made outside the class between calls is seen by the next
    // read.
    EXPECT_EQ(ArquivoIni::Le(ini, "CONFIG", "DIRETORIONFE", ""), "F:\\");
}

TEST(ArquivoIni, FalhaAoGravarDeixaOArquivoComoEstava)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    // Grava does not create missing parent folders, so writing there throws.
    EXPECT_THROW(ArquivoIni::Grava(dir.filePath("nao/existe/x.ini"), "A", "b", "c"), ELumexo);

    const QString ini = dir.filePath("x.ini");
    grava(ini, kArquivo);
    EXPECT_THROW(ArquivoIni::Grava(ini, "CONFIG", "DESTIN", "a\r\nb"), ELumexo);
    // A rejected value throws before anything is written, and the file keeps its exact previous
    // bytes.
    EXPECT_EQ(le(ini), kArquivo);
}

TEST(ArquivoIni, GravaOsCaracteresDe0x80a0x9FDoWindows1252)
{
    // The 27 characters Windows-1252 puts at 0x80..0x9F are not Latin-1: each must reach the file
    // as its one byte, in a replaced value, a new key and a new section alike, and read back.
    // The code page's own table, byte by byte (0 for the five undefined bytes).
    const char16_t kTabela[32] = {0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
                                  0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0,      0x017D, 0,
                                  0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
                                  0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178};
    QString texto;
    QByteArray bytes;
    // Builds the text and its expected bytes in step, skipping the table's zero entries.
    for (int i = 0; i < 32; ++i)
        if (kTabela[i] != 0) {
            texto += QChar(kTabela[i]);
            bytes += char(0x80 + i);
        }
    // 32 slots minus the five zero entries leaves 27 characters, which guards the table itself.
    ASSERT_EQ(bytes.size(), 27);
    // Pairs each value with the exact bytes expected on disk. Characters Windows-1252 shares with
    // Latin-1 use their Latin-1 byte.
    const struct {
        const char *nome;
        QString valor;
        QByteArray gravado;
    } valores[] = {
        {"euro", u8("R$ 10 \xe2\x82\xac"), "R$ 10 \x80"},
        {"aspas curvas", u8("\xe2\x80\x9cPromo\xc3\xa7\xc3\xa3o\xe2\x80\x9d"), "\x93Promo\xe7\xe3o\x94"},
        {"travessao e reticencias", u8("a \xe2\x80\x94 b\xe2\x80\xa6"), "a \x97 b\x85"},
        {"todos de 0x80 a 0x9F", texto, bytes},
    };
    const struct {
        const char *nome;
        const char *secao;
        const char *chave;
        QByteArray antes;  // the file before, with "@" where the value's bytes go after
        QByteArray depois;
    } lugares[] = {
        {"valor trocado", "CONFIG", "DESTIN", "[CONFIG]\r\nDESTIN=1\r\n", "[CONFIG]\r\nDESTIN=@\r\n"},
        {"chave nova", "CONFIG", "OBS", "[CONFIG]\r\nDESTIN=1\r\n", "[CONFIG]\r\nDESTIN=1\r\nOBS=@\r\n"},
        {"secao nova", "NOVA", "OBS", "[CONFIG]\r\nDESTIN=1\r\n", "[CONFIG]\r\nDESTIN=1\r\n\r\n[NOVA]\r\nOBS=@\r\n"},
    };
    // Every value goes through every place, 4 × 3 = 12 combinations, covering the three write
    // paths of comValor.
    for (const auto &v : valores)
        for (const auto &l : lugares) {
            SCOPED_TRACE(std::string(v.nome) + " / " + l.nome);
            const QByteArray depois = ArquivoIni::comValor(l.antes, u8(l.secao), u8(l.chave), v.valor);
            // "@" in the expected layout is swapped for the value's encoded bytes.
            EXPECT_EQ(depois, QByteArray(l.depois).replace("@", v.gravado));
            EXPECT_EQ(ArquivoIni::valor(depois, u8(l.secao), u8(l.chave)), std::optional<QString>(v.valor));
        }

    // Through the file, as the program writes its configuration.
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString ini = dir.filePath("x.ini");
    // Grava on a missing file creates it with just the header and the key. As for an empty file,
    // it uses CRLF and puts no blank line before the section.
    ArquivoIni::Grava(ini, "CONFIG", "OBS", texto);
    EXPECT_EQ(le(ini), "[CONFIG]\r\nOBS=" + bytes + "\r\n");
    EXPECT_EQ(ArquivoIni::Le(ini, "CONFIG", "OBS", ""), texto);
}
