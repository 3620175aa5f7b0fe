/*
 * Checks the fixed catalog of directories and tables. Each directory has its own alias and class
 * prefix, and tables are numbered in groups by directory, in directory order. Lookups by file name
 * and by alias report success through their return value, and out-of-range enum values give empty
 * text rather than failing.
 */
#include <gtest/gtest.h>

#include <QStringList>

#include "model/Tipos.h"

TEST(Tipos, DiretoriosTemAliasEPrefixoFixos)
{
    struct Caso {
        TDiretorios d;
        const char *alias;
        const char *prefixo;
    };
    const Caso casos[] = {
        {tdCADASTRO, "N_CADASTRO", "CAD_"}, {tdCARTAOP, "N_CARTAOP", "AOP_"}, {tdCONSIGNA, "N_CONSIGNA", "SIG_"},
        {tdCTACOR, "N_CTACOR", "COR_"},     {tdOS, "N_OS", "OSE_"},           {tdICMS_IPI, "N_ICMS_IPI", "IPI_"},
        {tdVENDAS, "N_VENDAS", "VEN_"},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.alias);
        EXPECT_EQ(NomeAlias(c.d), QString::fromLatin1(c.alias));
        EXPECT_EQ(PrefixoClasse(c.d), QString::fromLatin1(c.prefixo));
    }
    // One past the last directory and -1 both give an empty alias, so these functions check the
    // range.
    EXPECT_EQ(NomeAlias(TDiretorios(QuantidadeDiretorios)), QString());
    EXPECT_EQ(NomeAlias(TDiretorios(-1)), QString());
    EXPECT_EQ(PrefixoClasse(TDiretorios(QuantidadeDiretorios)), QString());
}

TEST(Tipos, TabelasAgrupadasPorDiretorioNaOrdemDoCatalogo)
{
    // Each directory's tables are contiguous and the directories follow TDiretorios.
    int ultimoDiretorio = 0;
    // Counts per directory index. Each DiretorioDaTabela result is used as an index here, so it
    // has to lie between 0 and QuantidadeDiretorios - 1.
    int porDiretorio[QuantidadeDiretorios] = {};
    for (int i = 0; i < QuantidadeTabelas; ++i) {
        const int d = DiretorioDaTabela(TTabelas(i));
        // The directory may stay the same or grow from one table to the next but never drop back;
        // otherwise a directory's tables would not be contiguous.
        ASSERT_GE(d, ultimoDiretorio) << NomeValorTabela(TTabelas(i)).toStdString();
        ultimoDiretorio = d;
        ++porDiretorio[d];
    }
    // The expected number of tables for each directory, in TDiretorios order; a zero means that
    // directory has no tables.
    const int esperado[QuantidadeDiretorios] = {55, 1, 11, 0, 6, 0, 20, 12, 22, 23, 75, 33, 18, 17, 186, 0, 3, 160};
    for (int d = 0; d < QuantidadeDiretorios; ++d)
        EXPECT_EQ(porDiretorio[d], esperado[d]) << NomeAlias(TDiretorios(d)).toStdString();

    EXPECT_EQ(NomeTabela(TTabelas(0)), "AREA");
    EXPECT_EQ(NomeValorTabela(TTabelas(QuantidadeTabelas - 3)), "ttbVEN_VEICULOS");
    EXPECT_EQ(NomeValorTabela(TTabelas(QuantidadeTabelas - 2)), "ttbVEN_CONTFRTC");
    EXPECT_EQ(NomeValorTabela(TTabelas(QuantidadeTabelas - 1)), "ttbVEN_CONTFRTN");
    // QuantidadeTabelas is one past the last table and has no name.
    EXPECT_EQ(NomeTabela(TTabelas(QuantidadeTabelas)), QString());
}

TEST(Tipos, NomesDeTabelaEClasse)
{
    EXPECT_EQ(NomeTabela(ttbCOR_MOVCONT), "MOVCONT");
    EXPECT_EQ(NomeClasseModelo(ttbCOR_MOVCONT), "TCOR_MOVCONT");
    EXPECT_EQ(NomeTabela(ttbVEN_NOTAIG), "NOTAIG");
    EXPECT_EQ(NomeClasseModelo(ttbREC_DUPLIC), "TREC_DUPLIC");
    // Same table name in two directories: two values.
    EXPECT_NE(int(ttbCUR_ETAPAS), int(ttbFUN_ETAPAS));
    EXPECT_EQ(DiretorioDaTabela(ttbFUN_ETAPAS), tdFUNDICAO);

    TTabelas t{};
    // The table is found from a mixed-case file name that still carries its extension, and a name
    // the directory lacks returns false.
    EXPECT_TRUE(ProcuraTabela(tdCTACOR, "SaldCont.DB", t));
    EXPECT_EQ(t, ttbCOR_SALDCONT);
    EXPECT_FALSE(ProcuraTabela(tdVENDAS, "DJ_FP", t));
    TDiretorios d{};
    // The alias lookup ignores letter case.
    EXPECT_TRUE(ProcuraDiretorioPorAlias("n_estoque", d));
    EXPECT_EQ(d, tdESTOQUE);
    EXPECT_FALSE(ProcuraDiretorioPorAlias("N_UTILITAR", d));
}

TEST(Tipos, TrezeTabelasSemClasse)
{
    QStringList semClasse;
    // Names are collected in table number order, so the expected list follows the catalog order.
    for (int i = 0; i < QuantidadeTabelas; ++i)
        if (!TemClasseModelo(TTabelas(i)))
            semClasse << NomeValorTabela(TTabelas(i));
    EXPECT_EQ(semClasse, QStringList({"ttbCOR_GR_0001A", "ttbFUN_GR_0001", "ttbFUN_GR_0001A", "ttbFUN_GR_0004",
                                      "ttbVEN_GR_0004B", "ttbVEN_GR_0012", "ttbVEN_GR_0012A", "ttbVEN_GR_0013",
                                      "ttbVEN_GR_0013A", "ttbVEN_GR_0014", "ttbVEN_NOTAIG", "ttbVEN_NOTAICM",
                                      "ttbVEN_STRUCT"}));
}
