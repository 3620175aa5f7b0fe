/*
 * Checks the loading of an NF-e file from two sides. Each parameterised case swaps one fragment of
 * the sound document returned by NFe() for an impossible value, loads it, and requires a refusal,
 * a reason found in the load's reason or the log, unchanged row counts in four registers, and an
 * empty notaC. The second test writes the same sound document as bytes in several encodings and
 * spellings. It requires each form to load with the same item count and a quantity of 1.
 */
#include "PreparacaoTeste.h"
#include "tests/nfe/NFeXmlTeste.h"

// A file holding a value no valid NF-e can hold is refused with its reason before anything is
// registered for it; sound values in unusual forms still load.
namespace {

using namespace NFeXmlTeste;

// Case names, reasons and replacements hold accented text, so literals are read as UTF-8.
QString u8(const char *s)
{
    return QString::fromUtf8(s);
}

struct CasoImpossivel {
    const char *nome;
    const char *troca, *por; // one change to the sound document
    const char *motivo;      // part of the refusal (the reason line of the log for reading failures)
};

// Each swap targets one rule. 4294967297 is 2^32 + 1, past a 32-bit unsigned integer. 1234567 is
// read as an integer but has seven digits. The quantity-times-price case multiplies to about 1e19.
// The CPF and CNPJ cases change only check digits or letters. tag_trocada breaks the closing tag,
// so reading fails before any value is checked.
const CasoImpossivel kImpossiveis[] = {
    {"quantidade_infinita", "<qCom>1.0000</qCom>", "<qCom>Infinity</qCom>", "Tag <qCom> com valor que não é um número: Infinity"},
    {"quantidade_nan", "<qCom>1.0000</qCom>", "<qCom>nan</qCom>", "Tag <qCom> com valor que não é um número: nan"},
    {"quantidade_com_letras", "<qCom>1.0000</qCom>", "<qCom>abc</qCom>", "Tag <qCom> com valor que não é um número: abc"},
    {"quantidade_negativa", "<qCom>1.0000</qCom>", "<qCom>-2.0000</qCom>", "Número negativo em Det[1]/Prod/qCom (quantidade): -2.0000."},
    {"preco_1e300", "<vUnCom>10.00</vUnCom>", "<vUnCom>1e300</vUnCom>", "Número fora da faixa de uma NF-e em Det[1]/Prod/vUnCom"},
    {"preco_negativo", "<vUnCom>10.00</vUnCom>", "<vUnCom>-10.00</vUnCom>", "Número negativo em Det[1]/Prod/vUnCom (valor)"},
    {"quantidade_vezes_preco", "<qCom>1.0000</qCom><vUnCom>10.00</vUnCom>",
     "<qCom>99999999999.0000</qCom><vUnCom>99999999.00</vUnCom>", "quantidade vezes valor unitário fora da faixa"},
    {"total_negativo", "<vNF>28.50</vNF>", "<vNF>-28.50</vNF>", "Número negativo em Total/ICMSTot/vNF (valor): -28.5000."},
    {"parcela_negativa", "<vDup>14.25</vDup>", "<vDup>-14.25</vDup>", "Número negativo em Cobr/Dup[1]/vDup"},
    {"numero_que_estoura_o_inteiro", "<nNF>123</nNF>", "<nNF>4294967297</nNF>", "Tag <nNF> com número inteiro fora da faixa: 4294967297"},
    {"numero_de_sete_digitos", "<nNF>123</nNF>", "<nNF>1234567</nNF>", "tem mais de 6 dígitos"},
    {"numero_sem_digitos", "<nNF>123</nNF>", "<nNF>abc</nNF>", "Número da nota (nNF) ausente ou inválido."},
    {"tag_trocada", "<xNome>FULANO DE TAL</xNome>", "<xNome>FULANO DE TAL</xNomf>", "O arquivo não é um XML bem formado: erro na linha 4"},
    {"cnpj_do_destinatario", "<CPF>12345678909</CPF>", "<CNPJ>11222333000182</CNPJ>",
     "CNPJ/CPF do destinatário inválido (11222333000182)"},
    {"cnpj_de_letras", "<CPF>12345678909</CPF>", "<CNPJ>ABCDEFGHIJKLMN</CNPJ>", "CNPJ/CPF do destinatário inválido (ABCDEFGHIJKLMN)"},
    {"cpf_do_destinatario", "<CPF>12345678909</CPF>", "<CPF>12345678900</CPF>", "CNPJ/CPF do destinatário inválido (12345678900)"},
    {"cnpj_do_emitente", "<CNPJ>12345678000195</CNPJ>", "<CNPJ>12345678000196</CNPJ>", "CNPJ/CPF do emitente inválido (12345678000196)"},
    {"destinatario_com_tag_estragada", "<CPF>12345678909</CPF>", "<CPZ>12345678909</CPZ>",
     "Destinatário sem CNPJ nem CPF e sem endereço no exterior."},
};

// Combines the staging fixture, which supplies erp, prep, carrega, grava and notaC, with the
// CasoImpossivel parameter.
class ValoresImpossiveis : public PreparacaoTeste, public ::testing::WithParamInterface<CasoImpossivel> {
protected:
    // Rows of the registers staging may write to.
    QList<int> contaCadastros()
    {
        QList<int> n;
        // The table name is quoted as ":alias:table" inside the query. The four counts are kept in
        // a fixed order, so the before and after lists can be compared as wholes.
        for (const auto &[alias, tabela] : {std::pair{"N_CADASTRO", "DESTINAT"}, {"N_CADASTRO", "CIDADES"}, {"N_ESTOQUE", "NCM"}, {"N_ESTOQUE", "ITENS"}})
            n << erp.consulta(QString::fromLatin1(alias), QStringLiteral("select count(*) from \":%1:%2\"").arg(QString::fromLatin1(alias), QString::fromLatin1(tabela)))
                     .value(0)
                     .value(0)
                     .toInt();
        return n;
    }
};

} // namespace

TEST_P(ValoresImpossiveis, RecusadoSemCadastrarNada)
{
    const CasoImpossivel &c = GetParam();
    const QString sadio = NFe();
    // Without this guard, a fragment missing from the sound document would leave it unchanged, and
    // the test would load a valid note.
    ASSERT_TRUE(sadio.contains(QString::fromUtf8(c.troca))) << c.troca;
    QString xml = sadio;
    xml.replace(QString::fromUtf8(c.troca), QString::fromUtf8(c.por));
    // Counts are taken before loading, so any row the refused file adds shows up as a difference.
    const QList<int> antes = contaCadastros();
    EXPECT_FALSE(carrega(grava("nota.xml", xml)));
    EXPECT_EQ(prep.UltimaCarga().Situacao, TSituacaoCarga::Recusada);
    // Joining the load's reason with the log lets one substring check accept a refusal reported in
    // either place.
    const QString motivos = prep.UltimaCarga().Motivo + u'\n' + erp.linhasLog().join(u'\n');
    EXPECT_TRUE(motivos.contains(u8(c.motivo))) << motivos.toStdString();
    EXPECT_EQ(contaCadastros(), antes) << "nada é cadastrado para um arquivo recusado";
    EXPECT_TRUE(notaC().IsEmpty());
}

// Each instance is named after nome, which uses underscores only, as gtest requires for test
// names.
INSTANTIATE_TEST_SUITE_P(Casos, ValoresImpossiveis, ::testing::ValuesIn(kImpossiveis),
                         [](const auto &info) { return std::string(info.param.nome); });

// The same document in the forms writers use: it loads, with its values.
TEST_F(PreparacaoTeste, FormasIncomunsDeValoresSadiosCarregam)
{
    const QString sadio = NFe();
    QString comAcento = sadio;
    comAcento.replace("FULANO DE TAL", u8("JOSÉ DA CONCEIÇÃO"));
    // Latin-1 encodes É and Ç as single bytes that are invalid as UTF-8, so the loader must
    // recognise this encoding without a declaration.
    QByteArray latin1 = comAcento.toLatin1();
    QString brancos = sadio;
    // Spaces and a newline surround the quantity, and vNF uses a comma as its decimal separator.
    brancos.replace("<qCom>1.0000</qCom>", "<qCom>\n  1.0000  </qCom>").replace("<vNF>28.50</vNF>", "<vNF> 28,50 </vNF>");
    // The byte-order-mark case prefixes the UTF-8 BOM (EF BB BF). The entity case uses &Eacute;,
    // which XML does not predefine. The foreign-recipient case empties idEstrangeiro and sets UF
    // to EX.
    const struct {
        const char *nome;
        QByteArray bytes;
    } casos[] = {
        {"utf-8 declarado", "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n" + comAcento.toUtf8()},
        {"utf-8 sem declaracao", comAcento.toUtf8()},
        {"latin-1 sem declaracao", latin1},
        {"latin-1 declarado", "<?xml version='1.0' encoding='ISO-8859-1' ?>\r\n" + latin1},
        {"marca de ordem de bytes", "\xef\xbb\xbf<?xml version=\"1.0\" encoding=\"UTF-8\"?>" + comAcento.toUtf8()},
        {"brancos e virgula", brancos.toUtf8()},
        {"entidade nao declarada", QString(sadio).replace("FULANO DE TAL", "JOS&Eacute; &amp; CIA").toUtf8()},
        {"destinatario estrangeiro",
         QString(sadio)
             .replace("<CPF>12345678909</CPF>", "<idEstrangeiro></idEstrangeiro>")
             .replace("<UF>RJ</UF>", "<UF>EX</UF>")
             .toUtf8()},
    };
    for (const auto &c : casos) {
        SCOPED_TRACE(c.nome);
        // The fixture log is printed when a form fails to load.
        ASSERT_TRUE(carrega(grava(QStringLiteral("nota.xml"), c.bytes))) << log();
        EXPECT_EQ(notaI().RecordCount(), 2);
        // The quantity must still read as 1.0 whatever whitespace or encoding surrounded it.
        EXPECT_NEAR(item(0, "Quantidade").toDouble(), 1.0, 1e-9);
    }
}
