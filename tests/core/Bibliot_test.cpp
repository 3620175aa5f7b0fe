/*
 * Checks the program's string, date and file helpers with case tables whose exact expected output
 * pins down padding, rounding and punctuation. The file-system cases work inside temporary
 * folders, so they create, delete and read only their own files. A parse error in money mode must
 * quote the rejected text in its message.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QTemporaryDir>

#include "core/Bibliot.h"
#include "core/Erro.h"

namespace {

struct CasoTexto {
    const char *entrada;
    const char *esperado;
};

QString u8(const char *s)
{
    return QString::fromUtf8(s);
}

void criaArquivo(const QString &caminho)
{
    // The empty file is created by opening it for writing. QFile closes it when f goes out of
    // scope.
    QFile f(caminho);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly)) << caminho.toStdString();
}

} // namespace

TEST(AlinhaTexto, ModosDeAlinhamento)
{
    struct Caso {
        const char *texto;
        int largura;
        const char *modo;
        const char *esperado;
    };
    // S pads right, P pads left, N pads with zeros on the left, and C centres, giving the
    // remaining blanks to the right. Modes match case-sensitively and must be exactly one letter,
    // so "s" and "SS" give an empty result. Text at or above the width comes back unchanged.
    const Caso casos[] = {
        {"abc", 6, "S", "abc   "},
        {"abc", 6, "P", "   abc"},
        {"7", 4, "N", "0007"},
        {"", 3, "N", "000"},
        // centring: the left blanks are half the slack, halves to the even neighbour
        {"abc", 8, "C", "  abc   "},  // 2.5 -> 2
        {"x", 8, "C", "    x   "},    // 3.5 -> 4
        {"ab", 3, "C", "ab "},         // 0.5 -> 0
        {"ab", 5, "C", "  ab "},       // 1.5 -> 2
        {"ab", 6, "C", "  ab  "},
        // never cut, never padded when there is no room
        {"abc", 2, "S", "abc"},
        {"abc", 2, "P", "abc"},
        {"abc", 2, "N", "abc"},
        {"abc", 2, "C", "abc"},
        {"abc", 3, "C", "abc"},
        {"abc", -5, "S", "abc"},
        // unknown modes give nothing
        {"7", 4, "X", ""},
        {"7", 4, "s", ""},
        {"7", 4, "", ""},
        {"7", 4, "SS", ""},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(std::string(c.texto) + " / " + std::to_string(c.largura) + " / " + c.modo);
        // Inputs are UTF-8 literals converted to QString.
        EXPECT_EQ(AlinhaTexto(u8(c.texto), c.largura, u8(c.modo)), u8(c.esperado));
    }
}

TEST(AlinhaTexto, ModoMLeValorBrasileiroEmCentavos)
{
    struct Caso {
        const char *texto;
        int largura;
        const char *esperado;
    };
    // In mode M, dots are thousands separators and the comma is the decimal mark, and the result
    // is in whole cents. "1.234,56" is 123456 cents, zero-padded to 12. For "-1,5" at width 5, 150
    // becomes "00150" and the sign goes in front without counting toward the width. Likewise 0,125
    // is 12.5 cents, which goes to the even 12, while 0,135 is 13.5 cents and goes to 14.
    const Caso casos[] = {
        {"1.234,56", 12, "000000123456"},
        {"1.234.567,891", 3, "123456789"},  // wider than the width: not cut
        {"12", 6, "001200"},
        {"0,5", 4, "0050"},
        {",5", 4, "0050"},
        {"7,", 4, "0700"},
        {"  3,4 ", 0, "340"},
        {"+3,4", 0, "340"},
        {"-1,5", 5, "-00150"},
        // exact halves go to the even cent, anything above a half goes up
        {"0,125", 4, "0012"},
        {"0,135", 4, "0014"},
        {"2,345", 4, "0234"},
        {"2,355", 4, "0236"},
        {"0,1250001", 4, "0013"},
        {"0,1249999", 4, "0012"},
        {"0,005", 1, "0"},
        {"0,015", 1, "2"},
        {"-0,125", 4, "-0012"},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.texto);
        EXPECT_EQ(AlinhaTexto(u8(c.texto), c.largura, QStringLiteral("M")), u8(c.esperado));
    }
}

TEST(AlinhaTexto, ModoMRecusaTextoQueNaoEValor)
{
    // A leading ".5" is refused while ",5" is accepted, because the dot is only a thousands
    // separator. An inner blank, an exponent, a second comma and the twenty-digit number are
    // refused as well.
    for (const char *t : {"", "abc", "-", "1,2,3", "1e3", "1234.56x", ".5", "1..2", "12 34", "99999999999999999999"}) {
        SCOPED_TRACE(t);
        try {
            AlinhaTexto(u8(t), 8, QStringLiteral("M"));
            // The call must throw. Catching only the expected type lets any other exception fail
            // the test on its own.
            ADD_FAILURE() << "no exception";
        } catch (const ELumexo &e) {
            EXPECT_TRUE(e.Message().contains(u8(t))) << e.what();
        }
    }
}

TEST(AjustaNomeCampo, TrocaSeparadoresERemovePontos)
{
    // Blanks, "-" and "/" become "_" and dots are removed, so "Cond./Pagto" gives "Cond_Pagto". A
    // non-ASCII sign such as "º" is kept.
    const CasoTexto casos[] = {
        {"Codigo da Empresa", "Codigo_da_Empresa"},
        {"Nome Fantasia-Remet", "Nome_Fantasia_Remet"},
        {"Cond./Pagto", "Cond_Pagto"},
        {"N\xc2\xba Doc.", "N\xc2\xba_Doc"},
        {"Sequencia", "Sequencia"},
        {"", ""},
    };
    for (const CasoTexto &c : casos) {
        SCOPED_TRACE(c.entrada);
        EXPECT_EQ(AjustaNomeCampo(u8(c.entrada)), u8(c.esperado));
    }
}

TEST(SoNumeros, MantemApenasDigitosAsciiEmOrdem)
{
    // Only ASCII 0–9 count, so other Unicode digits are dropped.
    const CasoTexto casos[] = {
        {"(11) 4567-89x0", "114567890"},
        {"", ""},
        {"abc", ""},
        {"\xd9\xa1\xd9\xa2 3 \xef\xbc\x94", "3"}, // Arabic-Indic and full-width digits are not digits here
    };
    for (const CasoTexto &c : casos) {
        SCOPED_TRACE(c.entrada);
        EXPECT_EQ(SoNumeros(u8(c.entrada)), u8(c.esperado));
    }
}

TEST(FormataCNPJCPF, PontuaPeloAlgoritmoDeInsercao)
{
    // Fourteen characters (letters allowed in the first twelve) take the CNPJ mask 2.3.3/4-2, and
    // 12 or 13 digits come back unchanged. Otherwise the expected output equals inserting "-" at
    // 9, then "." at 6 and at 3, clamped to the current length. "12ABC34501DEXY" keeps the digits
    // "1234501", which gives "1234501-", then "123450.1-", then "123.450.1-".
    const CasoTexto casos[] = {
        {"11222333000181", "11.222.333/0001-81"},
        {"11.222.333/0001-81", "11.222.333/0001-81"},
        {"  11 222 333 0001 81 ", "11.222.333/0001-81"},
        {"12345678909", "123.456.789-09"},
        {"123.456.789-09", "123.456.789-09"},
        {"123456789012", "123456789012"},   // 12 digits: neither
        {"1234567890123", "1234567890123"}, // 13 digits: neither
        {"123456789012345", "12.345.678/9012-345"},
        {"1234567890", "123.456.789-0"},
        {"123", "123.-."},
        {"", "-.."},
        {"abc", "-.."},
        // Alphanumeric CNPJ: letters kept (upper case) in the first twelve, two check digits.
        {"12ABC34501DE35", "12.ABC.345/01DE-35"},
        {"12.abc.345/01de-35", "12.ABC.345/01DE-35"},
        {"12.ABC.345/01DE-35", "12.ABC.345/01DE-35"},
        {"12ABC34501DEXY", "123.450.1-"},       // letters in the check digits: no CNPJ, digits only
        {"12ABC34501DE3", "123.450.13-"},       // thirteen characters: no CNPJ
    };
    for (const CasoTexto &c : casos) {
        SCOPED_TRACE(c.entrada);
        EXPECT_EQ(FormataCNPJCPF(u8(c.entrada)), u8(c.esperado));
    }
}

TEST(FormataCEP, OitoDigitosComZerosPerdidosAEsquerda)
{
    // Only digits count. They are left-padded with zeros to eight, only the first eight are kept,
    // and the mask is 2.3-3, so "123456789" gives "12.345-678".
    const CasoTexto casos[] = {
        {"01310100", "01.310-100"},
        {"01310-100", "01.310-100"},
        {"1310100", "01.310-100"}, // came from an integer: the lost zero is the leading one
        {"12345", "00.012-345"},
        {"123456789", "12.345-678"},
        {"CEP 70.040-010", "70.040-010"},
        {"", "00.000-000"},
    };
    for (const CasoTexto &c : casos) {
        SCOPED_TRACE(c.entrada);
        EXPECT_EQ(FormataCEP(u8(c.entrada)), u8(c.esperado));
    }
}

TEST(ProximoDiaUtil, FimDeSemanaVaiParaSegunda)
{
    struct Caso {
        QDate data;
        QDate esperado;
    };
    // Saturday moves two days and Sunday one, and weekdays stay as they are. An invalid QDate
    // comes back invalid.
    const Caso casos[] = {
        {QDate(2024, 6, 15), QDate(2024, 6, 17)},  // Saturday
        {QDate(2024, 6, 16), QDate(2024, 6, 17)},  // Sunday
        {QDate(2024, 6, 14), QDate(2024, 6, 14)},  // Friday
        {QDate(2024, 6, 17), QDate(2024, 6, 17)},  // Monday
        {QDate(2024, 12, 28), QDate(2024, 12, 30)}, // Saturday across the month
        {QDate(2022, 12, 31), QDate(2023, 1, 2)},  // Saturday across the year
        {QDate(), QDate()},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.data.toString(Qt::ISODate).toStdString());
        EXPECT_EQ(ProximoDiaUtil(c.data), c.esperado);
    }
}

TEST(ProximoDiaUtil, NaEscalaDeDiasMantemAHora)
{
    // The overload for day-count values moves whole days and keeps the time of day, which is the
    // fraction.
    const TDateTime sabado = DataHora::deData(QDate(2024, 6, 15));
    EXPECT_DOUBLE_EQ(ProximoDiaUtil(sabado + 0.75), sabado + 2 + 0.75);
    // Sunday plus 0.25 moves one day, to Monday with the same 06:00.
    EXPECT_DOUBLE_EQ(ProximoDiaUtil(sabado + 1.25), sabado + 2 + 0.25);
    EXPECT_DOUBLE_EQ(ProximoDiaUtil(sabado - 1 + 0.5), sabado - 1 + 0.5); // Friday
    EXPECT_EQ(ProximoDiaUtil(TDateTime(0)), 0.0);                         // no date stays no date
    // Before the epoch the fraction counts backwards: Saturday 1899-12-23 06:00 is -7.25.
    EXPECT_DOUBLE_EQ(ProximoDiaUtil(-7.25), -5.25);
    // paraData confirms that -5.25 is the Monday.
    EXPECT_EQ(DataHora::paraData(-5.25), QDate(1899, 12, 25));
}

TEST(PastaPrograma, PastaDoExecutavelComSeparadorFinal)
{
    const QString pasta = PastaPrograma();
    EXPECT_TRUE(pasta.endsWith(QDir::separator())) << pasta.toStdString();
    // Both sides are canonical paths, so symbolic links in the executable's path cannot make equal
    // folders differ. /proc/self/exe ties this check to Linux.
    EXPECT_EQ(QFileInfo(pasta).canonicalFilePath(),
              QFileInfo(QFileInfo(QStringLiteral("/proc/self/exe")).canonicalFilePath()).absolutePath());
    EXPECT_TRUE(ArquivoIniPrograma().startsWith(pasta));
    EXPECT_TRUE(ArquivoIniPrograma().endsWith(QStringLiteral("tests_core.ini"))) << ArquivoIniPrograma().toStdString();
}

TEST(VersaoPrograma, QuatroNumeros)
{
    // Exactly four dot-separated numbers, anchored at both ends, with nothing before or after.
    static const QRegularExpression quatro(QStringLiteral("^\\d+\\.\\d+\\.\\d+\\.\\d+$"));
    EXPECT_TRUE(quatro.match(VersaoPrograma()).hasMatch()) << VersaoPrograma().toStdString();
}

TEST(LimpaTemporarios, ApagaDe1a10000EDeixaOResto)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString p = dir.path() + u'/';
    // Only _QSQ<n>.DB and _QSQ<n>.MB with n from 1 to 10000 go. Zero, a leading zero, 10001,
    // another extension and anything before the underscore are kept.
    const QStringList apagados = {"_QSQ1.DB", "_QSQ1.MB", "_QSQ2.MB", "_QSQ8.DB", "_QSQ9999.MB", "_QSQ10000.DB", "_QSQ10000.MB"};
    const QStringList mantidos = {"_QSQ0.DB", "_QSQ01.DB", "_QSQ10001.DB", "_QSQ10001.MB", "_QSQ5.TXT", "QSQ3.DB", "x_QSQ4.DB"};
    for (const QString &n : apagados + mantidos)
        criaArquivo(p + n);
    // A name that cannot be deleted as a file must not stop the loop.
    ASSERT_TRUE(QDir(p).mkdir(QStringLiteral("_QSQ7.DB")));
    criaArquivo(p + "_QSQ7.DB/dentro");

    LimpaTemporarios(dir.path()); // without the trailing separator

    for (const QString &n : apagados)
        EXPECT_FALSE(QFile::exists(p + n)) << n.toStdString();
    for (const QString &n : mantidos)
        EXPECT_TRUE(QFile::exists(p + n)) << n.toStdString();
    // The folder named like a target survives, along with what is inside it.
    EXPECT_TRUE(QFile::exists(p + "_QSQ7.DB/dentro"));
}

TEST(Configuracao, ArquivoFixoNaPastaDada)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    // LeConfiguracao takes a folder and uses a fixed file name inside it, so a folder without that
    // file returns the default.
    EXPECT_EQ(LeConfiguracao("CONFIG", "DIRETORIONFE", "padrao", dir.path()), "padrao");

    // The folder may come with or without the trailing separator, and section and key match
    // without regard to case.
    GravaConfiguracao("CONFIG", "DIRETORIONFE", "C:\\NFe\\Notas\\", dir.path() + u'/');
    EXPECT_TRUE(QFile::exists(dir.filePath("TarvoLumexoVenda.ini")));
    EXPECT_EQ(LeConfiguracao("config", "diretorionfe", "", dir.path()), "C:\\NFe\\Notas\\");

    const QString ini = dir.filePath("Programa.ini");
    // GravaIni and LeIni take a full file path instead of a folder.
    GravaIni("CONSULTA_ITENS", "OPCAO_PESQUISA", "1", ini);
    EXPECT_EQ(LeIni("CONSULTA_ITENS", "OPCAO_PESQUISA", "", ini), "1");
    EXPECT_EQ(LeIni("CONSULTA_ITENS", "VALOR_PESQUISA", "nada", ini), "nada");
}
