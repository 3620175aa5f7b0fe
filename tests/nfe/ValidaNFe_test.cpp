/*
 * Table-driven checks of ValidaNFe. One test feeds CNPJ and CPF strings to the check-digit
 * validators and compares each verdict with the expected one. The other feeds byte arrays to
 * ErroDeXml: documents it must accept should get an empty message, and broken ones a message with
 * a fixed prefix plus a hint of where the fault lies. Each case runs under SCOPED_TRACE, so a
 * failure names its input.
 */
#include <gtest/gtest.h>

#include "nfe/ValidaNFe.h"

namespace {
// Converts a byte string one byte per character; every literal passed through it here is plain
// ASCII.
QString q(const char *s)
{
    return QString::fromLatin1(s);
}
} // namespace

// Check digits: numeric CNPJ and CPF, and the alphanumeric CNPJ whose characters count by their
// codes minus 48 ("A" is 17).
TEST(ValidaNFe, DigitosDeCNPJECPF)
{
    const struct {
        const char *numero;
        bool cnpj, valido;
    } casos[] = {
        {"11222333000181", true, true},
        {"12345678000195", true, true},
        {"12ABC34501DE35", true, true},   // the published example of the alphanumeric CNPJ
        {"12ABC34501DE36", true, false},
        {"12ABC34501DF35", true, false},  // one letter changed
        {"12abc34501de35", true, false},  // letters are upper case
        {"12ABC34501DEA5", true, false},  // check digits are digits
        {"ABCDEFGHIJKLMN", true, false},
        {"11222333000182", true, false},
        {"1122233300018", true, false},
        {"52998224725", false, true},
        {"12345678909", false, true},
        {"52998224726", false, false},
        {"5299822472A", false, false},
        {"014345733812", false, false},
    };
    for (const auto &c : casos) {
        SCOPED_TRACE(c.numero);
        // For the first case, the mod-11 weights 5,4,3,2,9,8,7,6,5,4,3,2 over 112223330001 sum to
        // 102; 102 mod 11 is 3 and 11 − 3 gives the check digit 8. One more weight over the
        // thirteen digits gives 120, whose remainder 10 yields the final 1.
        EXPECT_EQ(c.cnpj ? ValidaNFe::CNPJValido(q(c.numero)) : ValidaNFe::CPFValido(q(c.numero)), c.valido);
    }
}

// Well-formed files in the forms the loader accepts pass; files that are not XML name the line.
TEST(ValidaNFe, XmlBemFormado)
{
    // The name holds a UTF-8 multibyte character; the latin-1 copy below swaps it for a single
    // byte, so both encodings reach the parser with and without declarations.
    const QByteArray corpo = "<NFe>\n<infNFe Id=\"NFe1\">\n<xNome>Jos\xc3\xa9</xNome>\n</infNFe>\n</NFe>\n";
    QByteArray latin1 = corpo;
    latin1.replace("\xc3\xa9", "\xe9");
    const struct {
        const char *nome;
        QByteArray xml;
    } bons[] = {
        {"utf-8 declarado", "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n" + corpo},
        {"sem declaracao", corpo},
        {"latin-1 sem declaracao", latin1},
        {"latin-1 declarado utf-8", "<?xml version=\"1.0\" encoding=\"utf-8\"?>" + latin1},
        {"declaracao com aspas simples e brancos", "<?xml version = '1.0' encoding = 'ISO-8859-1' ?>\r\n" + latin1},
        {"marca de ordem de bytes", "\xef\xbb\xbf<?xml version=\"1.0\"?>" + corpo},
        {"brancos em volta", "\n\n   " + corpo + "\n\n  \t"},
        {"entidade nao declarada", "<a><x>Jo&atilde;o &amp; Cia &#233;</x></a>"},
        {"duas notas seguidas", corpo + corpo},
    };
    for (const auto &c : bons) {
        SCOPED_TRACE(c.nome);
        // An empty string is how ErroDeXml reports a file that passed.
        EXPECT_EQ(ValidaNFe::ErroDeXml(c.xml), QString());
    }
    // For "truncado", dropping the last 12 bytes leaves the body ending in "</inf", inside a
    // closing tag, so the message must say the file ends before it closes; the other cases must
    // point at the line of the fault.
    const struct {
        const char *nome;
        QByteArray xml;
        const char *trecho;
    } ruins[] = {
        {"tag trocada", "<?xml version=\"1.0\"?>\n<NFe>\n<infNFe>\n<xNome>A</xNomf>\n</infNFe>\n</NFe>", "linha 4"},
        {"truncado", corpo.left(corpo.size() - 12), "termina antes de fechar"},
        {"bit trocado no sinal de menor", "<NFe>\n<a>1</a>\n<b>2\x3c/b>\n\x3d/NFe>", "linha 4"},
        {"caractere de controle", "<NFe><a>1\x01</a></NFe>", "linha 1"},
        {"atributo sem aspas", "<NFe><infNFe Id=NFe1></infNFe></NFe>", "linha 1"},
        {"texto", "isto nao e xml de nfe", "linha 1"},
    };
    for (const auto &c : ruins) {
        SCOPED_TRACE(c.nome);
        const QString erro = ValidaNFe::ErroDeXml(c.xml);
        EXPECT_TRUE(erro.startsWith(QStringLiteral("O arquivo não é um XML bem formado"))) << erro.toStdString();
        EXPECT_TRUE(erro.contains(QString::fromUtf8(c.trecho))) << erro.toStdString();
    }
}
