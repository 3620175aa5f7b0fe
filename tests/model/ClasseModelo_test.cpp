/*
 * Tests for the model layer. They check how a column name becomes a property name, how the
 * descriptor generator reads a small catalogue and rejects a malformed one, and how generated
 * source escapes text. They also check the registry of model classes built from the ERP catalogue,
 * and reading and writing an object's properties by name. The generator tests feed text to
 * DescreveClasses or EmiteFonte directly. The registry and object tests query the compiled-in
 * classes through ProcuraClasseModelo and ClasseModeloDaTabela.
 */
#include <gtest/gtest.h>

#include <QFile>

#include "core/Currency.h"
#include "core/DataHora.h"
#include "core/Erro.h"
#include "model/ClasseModelo.h"
#include "model/gerador/DescritoresGerador.h"
#include "model/gerador/NomesModelo.h"

namespace {

// Uses EXPECT rather than ASSERT, so a missing fixture is reported while the caller still gets a
// byte array to parse.
QByteArray catalogoPequeno()
{
    QFile f(QStringLiteral(LUMEXO_TEST_DATA_DIR "/catalogo_pequeno.txt"));
    EXPECT_TRUE(f.open(QIODevice::ReadOnly));
    return f.readAll();
}

// Returns a pointer into the caller's list, valid only while that list lives; nullptr when no
// class has that name.
const ClasseDescrita *classe(const QList<ClasseDescrita> &classes, const QString &nome)
{
    for (const ClasseDescrita &c : classes)
        if (c.classe == nome)
            return &c;
    return nullptr;
}

QStringList propriedades(const ClasseDescrita &c)
{
    QStringList r;
    for (const PropriedadeDescrita &p : c.propriedades)
        r << p.propriedade;
    return r;
}

} // namespace

// The table pins the naming rule. Spaces, '-', '/' and '%' each become '_', and '.' is dropped, so
// "Outras - IPI" becomes "Outras___IPI". Upper-case "END" gains an E, while mixed-case "Endereco"
// is left alone.
TEST(NomePropriedadeModelo, RegraDaColunaMaisEndEPorcento)
{
    const std::pair<const char *, const char *> casos[] = {
        {"Codigo da Empresa", "Codigo_da_Empresa"},
        {"CC Cheques p/ Caixa", "CC_Cheques_p__Caixa"},
        {"Outras - IPI", "Outras___IPI"},
        {"ISSQN Subs. Tributaria", "ISSQN_Subs_Tributaria"},
        {"Codigo Plano_Conta", "Codigo_Plano_Conta"},
        {"Data Cheque Pre-Datado", "Data_Cheque_Pre_Datado"},
        {"Nome Fantasia-Remet", "Nome_Fantasia_Remet"},
        {"Valor", "Valor"},
        {"ENDERECO", "ENDEERECO"},
        {"END", "ENDE"},
        {"VENDANORM", "VENDEANORM"},
        {"Endereco", "Endereco"}, // only the upper-case text changes
        {"%Inicial", "_Inicial"},
    };
    for (const auto &[coluna, esperado] : casos) {
        SCOPED_TRACE(coluna);
        EXPECT_EQ(NomePropriedadeModelo(QString::fromUtf8(coluna)), QString::fromUtf8(esperado));
    }
}

TEST(GeradorDescritores, CatalogoPequeno)
{
    const QList<ClasseDescrita> classes = DescreveClasses(catalogoPequeno());

    // NOTAIG has no class; a table of an alias without a directory has none either.
    EXPECT_EQ(classe(classes, "TVEN_NOTAIG"), nullptr);
    EXPECT_EQ(classe(classes, "TUTI_AVULSA"), nullptr);
    // Exactly three classes survive, the two excluded tables above being the only ones dropped.
    ASSERT_EQ(classes.size(), 3);
    // Catalogue-enumeration order, not file order.
    EXPECT_EQ(classes.at(0).classe, "TCAD_DESTINAT");
    EXPECT_EQ(classes.at(1).classe, "TCOR_MOVCONT");
    EXPECT_EQ(classes.at(2).classe, "TVEN_P_FATURA");

    const ClasseDescrita &mov = classes.at(1);
    EXPECT_EQ(propriedades(mov), QStringList({"Numero_do_Lancamento", "Codigo_da_Empresa", "Cheque_Pre_Datado",
                                              "CC_Cheques_p__Caixa", "ISSQN_Subs_Tributaria", "Quantidade",
                                              "Sequencia", "Data_do_Lancamento"}));
    EXPECT_EQ(mov.propriedades.at(2).coluna, "Cheque Pre-Datado");
    QByteArray tipos;
    for (const PropriedadeDescrita &p : mov.propriedades)
        tipos += p.tipo;
    // One type letter per property in declaration order; the eight letters match the eight names
    // checked above.
    EXPECT_EQ(tipos, "SSSSCCID");

    const ClasseDescrita &dest = classes.at(0);
    EXPECT_EQ(propriedades(dest), QStringList({"Codigo", "ENDEERECO", "VENDEANORM", "_Inicial", "Ativo"}));
    EXPECT_EQ(dest.propriedades.at(1).coluna, "ENDERECO");
    EXPECT_EQ(dest.propriedades.at(4).tipo, 'B');

    const ClasseDescrita &fat = classes.at(2);
    EXPECT_EQ(fat.propriedades.at(1).titulo, "Desconto Unitario");
    // The third property records the name of the one before it, which the registry test below
    // shows as an extra first attribute.
    EXPECT_EQ(fat.propriedades.at(2).atributoAnterior, "Codigo_Forma_Pagto");
    EXPECT_TRUE(fat.propriedades.at(0).titulo.isEmpty());
}

TEST(GeradorDescritores, CatalogoMalFormadoDizALinha)
{
    // Each pair is malformed input and a fragment the error must contain. The cases are an unknown
    // type letter, a column before any TABELA line, a missing FIM, a header without a table name,
    // and two columns that both map to A_B.
    const std::pair<const char *, const char *> casos[] = {
        {"TABELA N_VENDAS NOTAC\nCodigo|X|4|\nFIM\n", "linha 2"},
        {"Codigo|A|4|\n", "linha 1"},
        {"TABELA N_VENDAS NOTAC\nCodigo|A|4|\n", "FIM"},
        {"TABELA N_VENDAS\nFIM\n", "linha 1"},
        {"TABELA N_VENDAS NOTAC\nA-B|A|1|\nA B|A|1|\nFIM\n", "A_B"},
    };
    for (const auto &[texto, trecho] : casos) {
        SCOPED_TRACE(texto);
        try {
            DescreveClasses(QByteArray(texto));
            ADD_FAILURE() << "sem erro";
        } catch (const ELumexo &e) {
            EXPECT_TRUE(e.Message().contains(QString::fromUtf8(trecho))) << e.what();
        }
    }
}

TEST(GeradorDescritores, FonteGeradaEscapaTexto)
{
    // Both the property name and its title carry a quote, a backslash and a non-ASCII letter, to
    // exercise escaping.
    ClasseDescrita c{"ttbCOR_MOVCONT", "TCOR_MOVCONT", {{"Hist_orico", "Hist\"ó\\rico", 'S', {}, {}}}};
    const QByteArray fonte = EmiteFonte({c});
    // The quote is escaped, the backslash doubled, and ó is written as its two UTF-8 bytes in
    // octal, so the source stays ASCII.
    EXPECT_TRUE(fonte.contains(R"("Hist\"\303\263\\rico")")) << fonte.constData();
    EXPECT_TRUE(fonte.contains("{ttbCOR_MOVCONT, 0, 1}"));
}

TEST(RegistroClasses, ClassesDoCatalogoDoErp)
{
    EXPECT_EQ(ProcuraClasseModelo("TVEN_NOTAIG"), nullptr);
    EXPECT_EQ(ProcuraClasseModelo("TVEN_NOTAICM"), nullptr);
    EXPECT_EQ(ClasseModeloDaTabela(ttbVEN_NOTAIG), nullptr);

    const TClasseModelo *mov = ProcuraClasseModelo("TCOR_MOVCONT");
    ASSERT_NE(mov, nullptr);
    EXPECT_EQ(mov->Tabela, ttbCOR_MOVCONT);
    EXPECT_EQ(ClasseModeloDaTabela(ttbCOR_MOVCONT), mov);
    EXPECT_EQ(mov->IndicePropriedade("Data_Competencia"), -1);
    ASSERT_GE(mov->IndicePropriedade("Numero_do_Lancamento"), 0);
    // Every MOVCONT property carries a single attribute, named as its title and not a key.
    for (const TPropriedadeModelo &p : mov->Propriedades) {
        SCOPED_TRACE(p.Nome.toStdString());
        ASSERT_EQ(p.Atributos.size(), 1);
        EXPECT_EQ(p.Atributos.first().Name, p.Atributos.first().Titulo);
        EXPECT_FALSE(p.Atributos.first().Chave);
    }
    // A date column in the other table keeps its property: only MOVCONT's was added after its class.
    const TClasseModelo *tit = ProcuraClasseModelo("TPAG_TITULOS");
    ASSERT_NE(tit, nullptr);
    EXPECT_GE(tit->IndicePropriedade("Data_Competencia"), 0);

    // For any table the registry reports as classless, a lookup by its generated class name must
    // also find nothing, so the two lookups agree.
    for (int t = 0; t < QuantidadeTabelas; ++t) {
        if (!TemClasseModelo(TTabelas(t))) {
            EXPECT_EQ(ProcuraClasseModelo(NomeClasseModelo(TTabelas(t))), nullptr);
        }
    }
}

TEST(RegistroClasses, ClassesDasTabelasServidas)
{
    // Each of these must resolve to a registered class; the stream output names the one that
    // fails.
    const char *nomes[] = {"TCAD_P_DEST", "TCOR_MOVCONT", "TPAG_TITULOS", "TREC_DUPLIC", "TEST_NOTAEC",
                           "TEST_RQCABECA", "TEST_INEC", "TVEN_FATURAC", "TVEN_NOTAC", "TVEN_NOTACC",
                           "TVEN_NOTAI", "TVEN_NOTAIAD", "TVEN_NOTAIC", "TVEN_NOTAIDD", "TVEN_NOTAIDV",
                           "TVEN_NOTAR", "TVEN_NOTAV", "TVEN_CONTFRTC"};
    for (const char *n : nomes)
        EXPECT_NE(ProcuraClasseModelo(n), nullptr) << n;
}

TEST(RegistroClasses, PropriedadesIrregularesDeP_FATURA)
{
    const TClasseModelo *fat = ProcuraClasseModelo("TVEN_P_FATURA");
    ASSERT_NE(fat, nullptr);
    const int desc = fat->IndicePropriedade("Desconto_Unitario");
    ASSERT_GE(desc, 0);
    EXPECT_EQ(fat->Propriedades.at(desc).Atributos.first().Name, "Desconto_Unitario");
    EXPECT_EQ(fat->Propriedades.at(desc).Atributos.first().Titulo, "Desconto Unitario");
    const int baixa = fat->IndicePropriedade("Utiliza_Baixa_Parcial_Ped");
    ASSERT_GE(baixa, 0);
    const QList<TCampoModel> &atr = fat->Propriedades.at(baixa).Atributos;
    // Two attributes, the preceding property's first, then the property's own.
    ASSERT_EQ(atr.size(), 2);
    EXPECT_EQ(atr.at(0).Name, "Codigo_Forma_Pagto");
    EXPECT_EQ(atr.at(1).Name, "Utiliza_Baixa_Parcial_Ped");
}

TEST(ObjetoModelo, LeEEscrevePorNomeNoTipoDaPropriedade)
{
    const TClasseModelo *mov = ProcuraClasseModelo("TCOR_MOVCONT");
    ASSERT_NE(mov, nullptr);
    auto obj = mov->Cria();
    EXPECT_EQ(obj->ClassName(), "TCOR_MOVCONT");

    // Find one property of each kind in the real class.
    QString texto, moeda, data;
    // Picks the first property of each type name, so the test follows the real class instead of
    // fixed names.
    for (const TPropriedadeModelo &p : mov->Propriedades) {
        if (p.NomeTipo() == "string" && texto.isEmpty()) texto = p.Nome;
        if (p.NomeTipo() == "Currency" && moeda.isEmpty()) moeda = p.Nome;
        if (p.NomeTipo() == "TDateTime" && data.isEmpty()) data = p.Nome;
    }
    ASSERT_FALSE(texto.isEmpty() || moeda.isEmpty() || data.isEmpty());

    // A freshly created object holds an empty string, zero money and a date of 0.0.
    EXPECT_EQ(obj->Propriedade(texto), QVariant(QString()));
    EXPECT_EQ(obj->Propriedade(moeda).value<Currency>(), Currency());
    EXPECT_EQ(obj->Propriedade(data).toDouble(), 0.0);

    // Values are converted to the property's type on write: the integer 42 reads back as the text
    // "42".
    obj->DefinePropriedade(texto, 42);
    EXPECT_EQ(obj->Propriedade(texto).toString(), "42");
    obj->DefinePropriedade(moeda, 12.34567);
    // Money is rounded to its raw units: 12.34567 becomes raw 123457.
    EXPECT_EQ(obj->Propriedade(moeda).value<Currency>(), Currency::fromRaw(123457));
    obj->DefinePropriedade(data, QDate(2024, 2, 29));
    // A QDate is stored as the day number DataHora::deData gives for it.
    EXPECT_EQ(obj->Propriedade(data).toDouble(), DataHora::deData(QDate(2024, 2, 29)));
    // An empty QVariant resets money to zero instead of leaving the old value.
    obj->DefinePropriedade(moeda, QVariant());
    EXPECT_EQ(obj->Propriedade(moeda).value<Currency>(), Currency());

    // An unknown name reads as an invalid QVariant, but writing it throws.
    EXPECT_FALSE(obj->Propriedade("Data_Competencia").isValid());
    EXPECT_THROW(obj->DefinePropriedade("Data_Competencia", 1), ELumexo);
}
