/*
 * Tests the two code generators. TCodLancto::Proximo_Codigo_Lanc gives the next six-character
 * entry number for a named routine's table. TGeraCodigo::Proximo_Codigo gives the next
 * four-character registry code for a kind of person, using the ranges and reuse flag stored in
 * P_DEST. The fixture helpers seed the tables before each case. The cases fix the numbering:
 * digits up to all nines, then a leading letter followed by digits. Running out gives an empty
 * string and a warning for entry numbers, or "0000" for registry codes. A stored code outside the
 * format throws ELumexo.
 */
#include <gtest/gtest.h>

#include "ErpTeste.h"
#include "core/Erro.h"
#include "model/CodLancto.h"
#include "model/DaoTabelas.h"
#include "model/GeraCodigo.h"

namespace {

class GeradoresTest : public ::testing::Test {
protected:
    // Inserts one row per number into the alias's table, filling only the named column.
    void insereLancamentos(const QString &alias, const QString &tabela, const QString &coluna, const QStringList &numeros)
    {
        for (const QString &n : numeros)
            erp.executa(alias, QStringLiteral("insert into \":%1:%2\" (%2.\"%3\") values (:n)").arg(alias, tabela, coluna), {{"n", n}});
    }
    void insereCodigos(const QStringList &codigos)
    {
        for (const QString &c : codigos)
            erp.executa("N_CADASTRO", "insert into \":N_CADASTRO:DESTINAT\" (DESTINAT.\"Codigo\") values (:c)", {{"c", c}});
    }
    // Replaces the single P_DEST row: the client range from inicio to fim, the others range fixed
    // at 0500 to 0599, and the reuse flag ("S" or "N").
    void defineParametros(const QString &inicio, const QString &fim, const QString &reutiliza)
    {
        erp.executa("N_CADASTRO", "delete from \":N_CADASTRO:P_DEST\"");
        erp.executa("N_CADASTRO",
                    "insert into \":N_CADASTRO:P_DEST\" (P_DEST.\"Cliente_Inicial\", P_DEST.\"Cliente_Final\", "
                    "P_DEST.\"Outros_Inicial\", P_DEST.\"Outros_Final\", P_DEST.\"Reutiliza_Cod\") values (:i, :f, :oi, :of, :r)",
                    {{"i", inicio}, {"f", fim}, {"oi", "0500"}, {"of", "0599"}, {"r", reutiliza}});
    }

    ErpTeste erp;
};

// Every code from de to ate as four-digit zero-padded text; for example, "0100" to "0199" gives
// 100 codes.
QStringList sequencia(const QString &de, const QString &ate)
{
    QStringList r;
    for (int i = de.toInt(); i <= ate.toInt(); ++i)
        r << QString::number(i).rightJustified(4, u'0');
    return r;
}

} // namespace

TEST_F(GeradoresTest, NumerosDeLancamento)
{
    struct Caso {
        const char *nome;
        QStringList existentes;
        const char *proximo;
    };
    // The next number follows the greatest stored code, and letters outrank digits. "999999" is
    // followed by "A00000", and "A99999" outranks "999999", so the next is "B00000".
    const Caso casos[] = {
        {"vazia", {}, "000001"},
        {"numerico", {"000040", "000041"}, "000042"},
        {"ultimo numerico", {"999999", "000003"}, "A00000"},
        {"letra", {"A99999", "000005", "999999"}, "B00000"},
        {"meio da letra", {"C00998"}, "C00999"},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nome);
        erp.executa("N_CTACOR", "delete from \":N_CTACOR:MOVCONT\"");
        insereLancamentos("N_CTACOR", "MOVCONT", "Numero do Lancamento", c.existentes);
        EXPECT_EQ(TCodLancto::Proximo_Codigo_Lanc("MovCont"), QString::fromLatin1(c.proximo));
    }
    EXPECT_TRUE(erp.ui.mensagens().isEmpty());
}

TEST_F(GeradoresTest, FimDosNumerosMostraAviso)
{
    insereLancamentos("N_CTACOR", "MOVCONT", "Numero do Lancamento", {"Z99999", "A00001"});
    // "Z99999" is the last possible number, so there is no next one, and a warning message is
    // shown instead.
    EXPECT_EQ(TCodLancto::Proximo_Codigo_Lanc("MovCont"), QString());
    ASSERT_EQ(erp.ui.mensagens().size(), 1);
    EXPECT_EQ(erp.ui.mensagens().first().texto, "Fim dos códigos disponíveis!");
    EXPECT_EQ(erp.ui.mensagens().first().tipo, TTipoMensagem::MsAtencao);
}

TEST_F(GeradoresTest, CadaRotinaLeSuaTabela)
{
    struct Caso {
        const char *rotina, *alias, *tabela, *coluna, *ultimo, *proximo;
    };
    const Caso casos[] = {
        {"MovCont", "N_CTACOR", "MOVCONT", "Numero do Lancamento", "000010", "000011"},
        {"Duplic", "N_CTAREC", "DUPLIC", "Numero do Lancamento", "000020", "000021"},
        {"Fatura", "N_VENDAS", "FATURAC", "Numero da OF", "000030", "000031"},
        {"NotaEC", "N_ESTOQUE", "NOTAEC", "Numero do Lancamento", "000040", "000041"},
        {"Titulos", "N_CTAPAG", "TITULOS", "Numero do Lancamento", "000050", "000051"},
        {"RQCabeca", "N_ESTOQUE", "RQCABECA", "Numero do Lancamento", "000060", "000061"},
        {"INEC", "N_ESTOQUE", "INEC", "Numero do Lancamento", "000070", "000071"},
        {"CONTFRTC", "N_VENDAS", "CONTFRTC", "Numero do Lancamento", "000080", "000081"},
        {"Outra", "N_CTACOR", "MOVCONT", "Numero do Lancamento", "000010", "000011"}, // unknown name: MovCont
    };
    // Each table is seeded with its last number only. "Outra" inserts nothing because it reads
    // MOVCONT, which is already seeded.
    for (const Caso &c : casos)
        if (QLatin1String(c.rotina) != QLatin1String("Outra"))
            insereLancamentos(c.alias, c.tabela, c.coluna, {c.ultimo});
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.rotina);
        EXPECT_EQ(TCodLancto::Proximo_Codigo_Lanc(c.rotina), QString::fromLatin1(c.proximo));
    }
    // The DAO GeraId for MOVCONT and CONTFRTC gives the same next numbers as the named routines.
    EXPECT_EQ(TCOR_MOVCONTDaoBDE().GeraId(), "000011");
    EXPECT_EQ(TVEN_CONTFRTCDaoBDE().GeraId(), "000081");
}

TEST_F(GeradoresTest, NumeroForaDoFormatoDaErroClaro)
{
    // A letter after the first position does not fit the scheme, so the error must quote the
    // offending code.
    insereLancamentos("N_CTACOR", "MOVCONT", "Numero do Lancamento", {"0A0001"});
    try {
        TCodLancto::Proximo_Codigo_Lanc("MovCont");
        ADD_FAILURE() << "sem erro";
    } catch (const ELumexo &e) {
        EXPECT_TRUE(e.Message().contains("0A0001")) << e.what();
    }
}

TEST_F(GeradoresTest, CodigosSemReutilizar)
{
    struct Caso {
        const char *nome;
        QStringList existentes;
        const char *proximo;
    };
    // Without reuse, the next code follows the highest stored one even outside the client range,
    // so 0150 gives 0151. 9999 passes to A000, and Z999 gives the end value "0000".
    const Caso casos[] = {
        {"cadastro vazio", {}, "0001"},
        {"apos o ultimo, fora do intervalo", {"0005", "0150"}, "0151"},
        {"9999", {"0005", "9999"}, "A000"},
        {"fim", {"Z999"}, "0000"},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nome);
        erp.executa("N_CADASTRO", "delete from \":N_CADASTRO:DESTINAT\"");
        defineParametros("0100", "0199", "N");
        insereCodigos(c.existentes);
        EXPECT_EQ(TGeraCodigo::Proximo_Codigo(pcCliente), QString::fromLatin1(c.proximo));
    }
}

TEST_F(GeradoresTest, CodigosReutilizandoLivres)
{
    struct Caso {
        const char *nome;
        TTipoPessoaCodigo tipo;
        QStringList existentes;
        const char *proximo;
    };
    // With reuse, the first free code from the start of the type's range is taken, and a full
    // range gives "0000". A type with no range in P_DEST offers only 0001.
    const Caso casos[] = {
        {"buraco no intervalo", pcCliente, {"0001", "0100", "0101", "0103", "0200"}, "0102"},
        {"intervalo cheio", pcCliente, sequencia("0100", "0199") + QStringList{"0300"}, "0000"},
        {"intervalo cheio e nada depois", pcCliente, sequencia("0100", "0199"), "0000"},
        {"inicio e o ultimo", pcCliente, {"0005", "0100"}, "0101"},
        {"inicio livre", pcCliente, {"0005", "0101"}, "0100"},
        {"cadastro vazio: o inicio", pcCliente, {}, "0100"},
        {"outro tipo de pessoa", pcOutros, {"0500", "0501"}, "0502"},
        {"tipo sem intervalo: so 0001", pcFornecedor, {"0001"}, "0000"},
        {"tipo sem intervalo, 0001 livre", pcFornecedor, {"0002"}, "0001"},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nome);
        erp.executa("N_CADASTRO", "delete from \":N_CADASTRO:DESTINAT\"");
        defineParametros("0100", "0199", "S");
        insereCodigos(c.existentes);
        EXPECT_EQ(TGeraCodigo::Proximo_Codigo(c.tipo), QString::fromLatin1(c.proximo));
    }
    // The generator leaves P_Dest closed after reading the parameters.
    EXPECT_FALSE(erp.dm->P_Dest.Active());
}

TEST_F(GeradoresTest, CodigoDoCadastroForaDoFormatoDaErroClaro)
{
    defineParametros("0100", "0199", "N");
    insereCodigos({"0001", "ZZ12"});
    // "ZZ12" does not fit the format, so the call throws, and P_Dest is still closed after the
    // error.
    EXPECT_THROW(TGeraCodigo::Proximo_Codigo(pcCliente), ELumexo);
    EXPECT_FALSE(erp.dm->P_Dest.Active());
}
