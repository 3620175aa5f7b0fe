/*
 * Checks the SQL text built for table commands, each returned as a list of lines. The table is
 * written as a quoted alias:table name. Each column appears quoted under its display name,
 * table-qualified, and is bound through a parameter built from its field name. Insert and update
 * parameters take the prefix a, and where-clause parameters take p.
 */
#include <gtest/gtest.h>

#include "model/TextoComando.h"

namespace {

// Columns with every awkward character the ERP uses.
const QList<ColunaComando> kColunas = {
    {"Numero do Lancamento", "Numero_do_Lancamento"},
    {"Cheque Pre-Datado", "Cheque_Pre_Datado"},
    {"CC Cheques p/ Caixa", "CC_Cheques_p__Caixa"},
    {"ISSQN Subs. Tributaria", "ISSQN_Subs_Tributaria"},
};

} // namespace

TEST(TextoComando, InsercaoLinhaALinha)
{
    // Every line ends with a comma and a space except the last of each list, which closes the
    // parenthesis. The quoted name comes from the first member of ColunaComando and the parameter
    // from the second.
    EXPECT_EQ(TextoComando::Insercao("N_CTACOR", "MOVCONT", kColunas),
              QStringList({"insert into \":N_CTACOR:MOVCONT\" (",
                           "MOVCONT.\"Numero do Lancamento\", ",
                           "MOVCONT.\"Cheque Pre-Datado\", ",
                           "MOVCONT.\"CC Cheques p/ Caixa\", ",
                           "MOVCONT.\"ISSQN Subs. Tributaria\") ",
                           "values(",
                           ":aNumero_do_Lancamento, ",
                           ":aCheque_Pre_Datado, ",
                           ":aCC_Cheques_p__Caixa, ",
                           ":aISSQN_Subs_Tributaria) "}));
}

TEST(TextoComando, AtualizacaoComWhere)
{
    // Atualizacao and Where return separate line lists that the caller joins. The last set line
    // ends with two spaces, so it stays apart from the where line.
    QStringList texto = TextoComando::Atualizacao("N_CTACOR", "MOVCONT", kColunas.mid(1, 2));
    texto += TextoComando::Where("MOVCONT", {kColunas.at(0), kColunas.at(3)});
    EXPECT_EQ(texto, QStringList({"update \":N_CTACOR:MOVCONT\" Set ",
                                  "MOVCONT.\"Cheque Pre-Datado\" =:aCheque_Pre_Datado, ",
                                  "MOVCONT.\"CC Cheques p/ Caixa\" =:aCC_Cheques_p__Caixa  ",
                                  "where ",
                                  "(MOVCONT.\"Numero do Lancamento\" =:pNumero_do_Lancamento) and ",
                                  "(MOVCONT.\"ISSQN Subs. Tributaria\" =:pISSQN_Subs_Tributaria)"}));
}

TEST(TextoComando, ExclusaoSelecaoMaximoEstrutura)
{
    EXPECT_EQ(TextoComando::Exclusao("N_CTACOR", "MOVCONT"), QStringList({"delete from \":N_CTACOR:MOVCONT\" "}));
    EXPECT_EQ(TextoComando::Selecao("N_VENDAS", "NOTAC"), QStringList({"select NOTAC.* from \":N_VENDAS:NOTAC\" "}));
    // The boolean decides only whether a space follows the table name.
    EXPECT_EQ(TextoComando::Maximo("N_CTACOR", "MOVCONT", "Cheque Pre-Datado", true),
              "SELECT MAX(MOVCONT.\"Cheque Pre-Datado\") FROM \":N_CTACOR:MOVCONT\" ");
    EXPECT_EQ(TextoComando::Maximo("N_CTACOR", "MOVCONT", "Cheque Pre-Datado", false),
              "SELECT MAX(MOVCONT.\"Cheque Pre-Datado\") FROM \":N_CTACOR:MOVCONT\"");
    // where (1=2) matches no row, so this query returns only the layout of the table's columns.
    EXPECT_EQ(TextoComando::Estrutura("N_CTACOR", "MOVCONT"), "select MOVCONT.* from \":N_CTACOR:MOVCONT\" where (1=2)");
}

TEST(TextoComando, WhereVazioQuandoPrimeiraColunaVazia)
{
    EXPECT_TRUE(TextoComando::Where("MOVCONT", {}).isEmpty());
    // The first column alone decides: if it is empty there is no where clause, even though a
    // filled column follows.
    EXPECT_TRUE(TextoComando::Where("MOVCONT", {{"", ""}, kColunas.at(0)}).isEmpty());
    EXPECT_EQ(TextoComando::Where("MOVCONT", {kColunas.at(1)}),
              QStringList({"where ", "(MOVCONT.\"Cheque Pre-Datado\" =:pCheque_Pre_Datado)"}));
}
