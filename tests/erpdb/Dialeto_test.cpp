/*
 * Tests Dialeto::paraSqlite, which rewrites a query and returns the SQL, the parameter names in
 * order of appearance and the tables cited. A ":ALIAS:TABLE" reference, with or without ".DB",
 * becomes "ALIAS.TABLE" in upper case, and a bare table name is qualified with the alias passed
 * in. The table name is appended as an alias when the query gives none. Column qualifiers are
 * dropped inside insert and update, each ":name" becomes "?", and text in single quotes is left
 * untouched.
 */
#include <gtest/gtest.h>

#include "erpdb/Dialeto.h"

// Each case pairs an input query and the alias to apply with the exact SQL expected and the
// parameter names joined by commas.
TEST(Dialeto, TraduzTabelasColunasEParametros)
{
    struct Caso {
        const char *nome;
        const char *alias;
        const char *entrada;
        const char *saida;
        const char *parametros; // joined by ','
    } casos[] = {
        {"alias e tabela entre dois pontos", "N_CADASTRO", "select Systable.* from \":N_CADASTRO:Systable\"",
         "select Systable.* from \"N_CADASTRO.SYSTABLE\" Systable", ""},
        {"sufixo .DB e alias em minúsculas", "N_VENDAS", "select * from \":n_ctacor:SALDCONT.DB\" where (1=2)",
         "select * from \"N_CTACOR.SALDCONT\" SALDCONT where (1=2)", ""},
        {"tabela sem alias usa o da consulta", "N_VENDAS", "SELECT MAX(NotaC.\"Numero do Documento\") FROM NotaC",
         "SELECT MAX(NotaC.\"Numero do Documento\") FROM \"N_VENDAS.NOTAC\" NotaC", ""},
        {"insert tira o qualificador das colunas", "N_CTACOR",
         "insert into \":N_CTACOR:MOVCONT\" (\nMOVCONT.\"Cheque Pre-Datado\", \nMOVCONT.\"Valor\") \nvalues(\n:aCheque_Pre_Datado, \n:aValor) ",
         "insert into \"N_CTACOR.MOVCONT\" (\n\"Cheque Pre-Datado\", \n\"Valor\") \nvalues(\n?, \n?) ", "aCheque_Pre_Datado,aValor"},
        {"update com where", "N_VENDAS",
         "update \":N_VENDAS:NOTAC\" Set \nNOTAC.\"Valor\" =:aValor \nwhere \n(NOTAC.\"Codigo da Empresa\" =:pCodigo_da_Empresa)",
         "update \"N_VENDAS.NOTAC\" Set \n\"Valor\" =? \nwhere \n(\"Codigo da Empresa\" =?)", "aValor,pCodigo_da_Empresa"},
        {"texto entre aspas simples fica intacto", "N_ESTOQUE",
         "select Itens.\"Codigo do Item\" as Cod_Item from \":N_Estoque:Itens\" Itens where (Itens.\"Descricao do Item\" like '%TUB:x%') and (Itens.\"Inativo\" = '')",
         "select Itens.\"Codigo do Item\" as Cod_Item from \"N_ESTOQUE.ITENS\" Itens where (Itens.\"Descricao do Item\" like '%TUB:x%') and (Itens.\"Inativo\" = '')",
         ""},
        {"parâmetro repetido", "N_VENDAS", "select * from NOTAV where Data >= :d and Data <= :d",
         "select * from \"N_VENDAS.NOTAV\" NOTAV where Data >= ? and Data <= ?", "d,d"},
        {"junção sem apelidos mantém o nome da tabela nas colunas", "N_VENDAS",
         "select NOTAC.\"Numero do Documento\", NOTAI.\"Item do Documento\" from NOTAC join NOTAI on NOTAC.\"Numero do Documento\" = NOTAI.\"Numero do Documento\"",
         "select NOTAC.\"Numero do Documento\", NOTAI.\"Item do Documento\" from \"N_VENDAS.NOTAC\" NOTAC join \"N_VENDAS.NOTAI\" NOTAI on NOTAC.\"Numero do Documento\" = NOTAI.\"Numero do Documento\"",
         ""},
        {"duas tabelas na lista do from", "N_VENDAS", "select * from NOTAC c, \":N_CADASTRO:DESTINAT\" d where c.Codigo = d.Codigo",
         "select * from \"N_VENDAS.NOTAC\" c, \"N_CADASTRO.DESTINAT\" d where c.Codigo = d.Codigo", ""},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nome);
        // The second argument is the alias given to tables that are cited without one.
        const SqlTraduzido t = Dialeto::paraSqlite(QString::fromUtf8(c.entrada), QLatin1String(c.alias));
        EXPECT_EQ(t.sql, QString::fromUtf8(c.saida));
        // A name used twice is listed twice, one entry per "?", as in "d,d".
        EXPECT_EQ(t.parametros.join(QLatin1Char(',')), QString::fromUtf8(c.parametros));
    }
}

// Tables come back as (alias, table) pairs in order of citation, with ".DB" removed and the
// default alias filled in.
TEST(Dialeto, ListaAsTabelasCitadas)
{
    const SqlTraduzido t = Dialeto::paraSqlite(QStringLiteral("select * from NOTAC c, \":N_CADASTRO:DESTINAT.DB\" d"), QStringLiteral("N_VENDAS"));
    ASSERT_EQ(t.tabelas.size(), 2);
    EXPECT_EQ(t.tabelas[0], qMakePair(QStringLiteral("N_VENDAS"), QStringLiteral("NOTAC")));
    EXPECT_EQ(t.tabelas[1], qMakePair(QStringLiteral("N_CADASTRO"), QStringLiteral("DESTINAT")));
}
