/*
 * Tests CatalogoEsquema, a table schema read from line-based text. A TABELA line opens a table
 * with an alias and a name, each column line holds name, type, width and key mark split by bars,
 * FIM closes the table, and # starts a comment. One test parses a small text and looks the table
 * up. One feeds broken texts and checks that the error names the line. The last checks the
 * built-in catalogue from padrao against expected column counts and keys.
 */
#include <gtest/gtest.h>

#include "core/Erro.h"
#include "erpdb/Catalogo.h"

TEST(Catalogo, LeTabelasColunasTiposELarguras)
{
    // Blank lines and trailing comments are skipped. The second column, of type A, has no width
    // and gets 20, while the $ column keeps width 0.
    const CatalogoEsquema cat = CatalogoEsquema::lerTexto(
        "# comentario\n"
        "TABELA n_vendas NOTAV   # alias in any case\n"
        "Codigo da Empresa|A|4|K\n"
        "\n"
        "Sequencia|A||K          # no width: 20\n"
        "Valor|$||\n"
        "Data|D||\n"
        "FIM\n");
    ASSERT_EQ(cat.tabelas().size(), 1);
    // Lookup ignores the case of the table name and accepts it with a ".db" ending.
    const TabelaEsquema *t = cat.tabela(QStringLiteral("N_VENDAS"), QStringLiteral("notav.db"));
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(t->alias, QStringLiteral("N_VENDAS"));
    // The key is the K-marked columns in file order.
    EXPECT_EQ(t->chave, (QStringList{QStringLiteral("Codigo da Empresa"), QStringLiteral("Sequencia")}));
    ASSERT_EQ(t->colunas.size(), 4);
    EXPECT_EQ(t->colunas[1].largura, 20);
    EXPECT_EQ(t->colunas[2].tipo, '$');
    EXPECT_EQ(t->colunas[2].largura, 0);
    // Column lookup by name ignores case.
    EXPECT_EQ(t->indiceColuna(QStringLiteral("VALOR")), 2);
    // The same table name under another alias is not found.
    EXPECT_EQ(cat.tabela(QStringLiteral("N_CADASTRO"), QStringLiteral("NOTAV")), nullptr);
}

TEST(Catalogo, TextoMalFormadoApontaALinha)
{
    struct Caso {
        const char *nome;
        const char *texto;
        const char *trecho;
    } casos[] = {
        {"sem FIM", "TABELA N_VENDAS X\nA|A|1|K\n", "linha 2: tabela X sem FIM"},
        {"tipo desconhecido", "TABELA N_VENDAS X\nA|Z|1|\nFIM\n", "linha 2: tipo \"Z\""},
        {"largura em data", "TABELA N_VENDAS X\nA|D|8|\nFIM\n", "linha 2: largura só vale"},
        {"largura inválida", "TABELA N_VENDAS X\nA|A|x|\nFIM\n", "linha 2: largura \"x\""},
        {"coluna repetida", "TABELA N_VENDAS X\nA|A|1|\na|A|1|\nFIM\n", "linha 3: coluna a repetida"},
        {"alias desconhecido", "TABELA N_NADA X\nFIM\n", "linha 1: alias desconhecido"},
        {"marca de chave", "TABELA N_VENDAS X\nA|A|1|S\nFIM\n", "linha 2: marca de chave"},
        {"campos a menos", "TABELA N_VENDAS X\nA|A|1\nFIM\n", "linha 2: esperado"},
        {"coluna fora", "A|A|1|\n", "linha 1: coluna fora"},
        {"tabela vazia", "TABELA N_VENDAS X\nFIM\n", "linha 2: tabela X sem colunas"},
    };
    // Each text must throw ELumexo whose message holds the expected piece. Lines count from 1, and
    // an unclosed or empty table is reported at its last line.
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nome);
        try {
            CatalogoEsquema::lerTexto(c.texto);
            // Reaching here means the text was accepted.
            ADD_FAILURE() << "accepted";
        } catch (const ELumexo &e) {
            EXPECT_TRUE(e.Message().contains(QString::fromUtf8(c.trecho))) << e.what();
        }
    }
}

// The built-in catalogue is well formed and covers the tables the ERP layer declares.
TEST(Catalogo, CatalogoDoProgramaTemAsTabelasDeclaradas)
{
    const CatalogoEsquema &cat = CatalogoEsquema::padrao();
    struct Esperada {
        const char *alias;
        const char *tabela;
        int colunas; // -1 when only the presence is checked
        // nullptr skips the key check, while an empty string demands a table with no key.
        const char *chave;
    } esperadas[] = {
        {"N_VENDAS", "NOTAC", 126, "Codigo da Empresa;Numero do Documento;Serie do Documento"},
        {"N_VENDAS", "NOTAI", 96, "Codigo da Empresa;Numero do Documento;Serie do Documento;Item do Documento"},
        {"N_VENDAS", "NOTAR", 19, "Codigo da Empresa;Numero do Documento;Serie do Documento;Sequencia"},
        {"N_VENDAS", "NOTAV", 27, "Codigo da Empresa;Numero do Documento;Serie do Documento;Sequencia"},
        {"N_CADASTRO", "LOGNET.DB", 12, "Chapa;NConexao"},
        {"N_CTACOR", "SALDCONT.DB", 6, "Codigo da Conta;Ano Referencia;Mes Referencia"},
        {"N_ESTOQUE", "SDESTQ", 13, "Codigo da Empresa;Codigo do Item;Ano Referencia;Mes Referencia"},
        {"N_CTAPAG", "TITULOS.DB", 49, "Numero do Lancamento"},
        {"N_CADASTRO", "PAISES", 3, "Pais"},
        {"N_CADASTRO", "CIDADES", 6, "Cidade;UF"},
        {"N_VENDAS", "DUPNF.DB", 9, nullptr},
        {"N_CADASTRO", "DESTINAT", -1, "Codigo"},
        {"N_ESTOQUE", "ITENS", -1, "Codigo do Item"},
        {"N_VENDAS", "P_CARTAO.DB", -1, "Codigo_Empresa;Nome do Cartao"},
        {"N_CADASTRO", "SYSTABLE", -1, ""},
    };
    for (const Esperada &e : esperadas) {
        SCOPED_TRACE(e.tabela);
        // Lookup goes by alias and table name together.
        const TabelaEsquema *t = cat.tabela(QLatin1String(e.alias), QLatin1String(e.tabela));
        ASSERT_NE(t, nullptr);
        if (e.colunas >= 0) {
            EXPECT_EQ(t->colunas.size(), e.colunas);
        }
        if (e.chave) {
            EXPECT_EQ(t->chave.join(QLatin1Char(';')), QString::fromUtf8(e.chave));
        }
    }
    // Declared column counts bound every table: no table may name more columns than it has.
    const QList<QPair<QString, int>> contagens = {{QStringLiteral("DUPLIC"), 67}, {QStringLiteral("DUPC"), 49},
                                                  {QStringLiteral("DUPI"), 20},   {QStringLiteral("DESTINAT"), 71},
                                                  {QStringLiteral("ITENS"), 72},  {QStringLiteral("MOVCONT"), 49},
                                                  {QStringLiteral("P_FATURA"), 120}, {QStringLiteral("FICHACLI"), 31},
                                                  {QStringLiteral("REPRESEN"), 36}, {QStringLiteral("EMPRESAS"), 19}};
    for (const auto &c : contagens) {
        // Each count is an upper bound, checked against every table entry with that name under any
        // alias.
        for (const TabelaEsquema &t : cat.tabelas()) {
            if (t.tabela == c.first) {
                EXPECT_LE(t.colunas.size(), c.second) << t.tabela.toStdString();
            }
        }
    }
}
