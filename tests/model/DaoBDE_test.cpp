/*
 * Exercises TDaoBDE, the data-access object that reads a table's live structure and mirrors it
 * into an in-memory data set (cdsTabela). Its field names are the AjustaNomeCampo forms of the
 * column names. From either the current data-set row or a model object, it builds insert, update,
 * delete and select statements. Each test sets up tables through the ErpTeste fixture, drives the
 * DAO, then checks both the statement text kept in TextoQuery and the stored rows read back with
 * erp.consulta. The cases cover which columns are mirrored, how empty or zero values become null,
 * how filter values are bound by column type, retries and errors, and lookups into other data
 * sets.
 */
#include <gtest/gtest.h>

#include "ErpTeste.h"
#include "core/Bibliot.h"
#include "core/Currency.h"
#include "core/DataHora.h"
#include "erpdb/ErroBanco.h"
#include "model/Controller.h"
#include "model/DaoBDE.h"

namespace {

// A table with every awkward character the ERP puts in column names, and a Boolean column the
// mirror leaves out.
TabelaEsquema tabelaEstranha()
{
    TabelaEsquema t;
    t.alias = "N_CTACOR";
    t.tabela = "CNAB";
    t.colunas = {{"Numero do Lancamento", 'A', 6, true}, {"Cheque Pre-Datado", 'A', 1, false},
                 {"CC Cheques p/ Caixa", 'A', 6, false}, {"ISSQN Subs. Tributaria", '$', 0, false},
                 {"Preco Unitario", 'N', 0, false},      {"Valor Frete Cotado", 'N', 0, false},
                 {"Sequencia", 'S', 0, false},           {"Data do Lancamento", 'D', 0, false},
                 {"Ativo", 'L', 0, false}};
    t.chave = {"Numero do Lancamento"};
    return t;
}

// The selection names the eight mirrored columns in schema order and leaves out Ativo. The tests
// therefore read each row by position: 0 is the key and 7 is the date.
const char *const kSelecaoEstranha =
    "select CNAB.\"Numero do Lancamento\", CNAB.\"Cheque Pre-Datado\", CNAB.\"CC Cheques p/ Caixa\", "
    "CNAB.\"ISSQN Subs. Tributaria\", CNAB.\"Preco Unitario\", CNAB.\"Valor Frete Cotado\", CNAB.\"Sequencia\", "
    "CNAB.\"Data do Lancamento\" from \":N_CTACOR:CNAB\" order by CNAB.\"Numero do Lancamento\"";

class DaoBDETest : public ::testing::Test {
protected:
    ErpTeste erp;
};

} // namespace

TEST_F(DaoBDETest, EstruturaLidaDaTabelaViva)
{
    // The expected structure is rebuilt from the catalog as one "name=code" entry per mirrored
    // column. Text gives S(width), memo S(0), short and integer I, numeric and currency F, and
    // date D.
    TDaoBDE dao(tdCTAREC, ttbREC_DUPLIC);
    const TabelaEsquema *esquema = CatalogoEsquema::padrao().tabela("N_CTAREC", "DUPLIC");
    ASSERT_NE(esquema, nullptr);
    QStringList esperado, campos;
    for (const ColunaEsquema &c : esquema->colunas) {
        QString codigo;
        switch (c.tipo) {
        case 'A': codigo = QStringLiteral("S(%1)").arg(c.largura); break;
        case 'M': codigo = "S(0)"; break;
        case 'S': case 'I': codigo = "I"; break;
        case 'N': case '$': codigo = "F"; break;
        case 'D': codigo = "D"; break;
        default: continue; // date-time and Boolean columns are not mirrored
        }
        esperado << c.nome + "=" + codigo;
        // Mirror field names are the column names passed through AjustaNomeCampo, in schema order.
        campos << AjustaNomeCampo(c.nome);
    }
    EXPECT_EQ(dao.LtEstruturaTabela(), esperado);
    QStringList obtidos;
    for (const TFieldDef &f : dao.cdsTabela().FieldDefs())
        obtidos << f.Name;
    EXPECT_EQ(obtidos, campos);
    // Building the DAO leaves a select with "where (1=2)" in TextoQuery, which yields the
    // structure with no rows. The query is closed afterwards.
    EXPECT_EQ(dao.TextoQuery(), QStringList({"select DUPLIC.* from \":N_CTAREC:DUPLIC\" where (1=2)"}));
    EXPECT_FALSE(dao.Query().Active());
    // A column that is not mirrored has no type code, so CodigoTipoColuna returns an empty string.
    EXPECT_EQ(dao.CodigoTipoColuna("Data de Entrada"), QString()); // the date-time column
}

TEST_F(DaoBDETest, TabelaAusenteFalhaComAMensagemDoBanco)
{
    // Building the DAO on a table absent from the database must throw EDBEngineError, and the
    // message must name the table.
    try {
        TDaoBDE dao(tdCTACOR, ttbCOR_FOLHA);
        ADD_FAILURE() << "sem erro";
    } catch (const EDBEngineError &e) {
        EXPECT_TRUE(e.Message().contains("FOLHA", Qt::CaseInsensitive)) << e.what();
    }
}

TEST_F(DaoBDETest, InsereEAtualizaDaLinhaDoDataSet)
{
    // Recreates CNAB with the awkward schema above, so this test fixes its column layout.
    erp.recriaTabela(tabelaEstranha());
    TDaoBDE dao(tdCTACOR, ttbCOR_CNAB);
    // This staging field has no column behind it. It is filled below but must not reach the
    // insert.
    dao.AddFieldString("Codigo_do_Item_Nota", 10);
    TDataSetMemoria &cds = dao.cdsTabela();
    cds.Append();
    cds.SetValue("Numero_do_Lancamento", "000041");
    cds.SetValue("Cheque_Pre_Datado", "s");
    // Fields use AjustaNomeCampo names; for example, "CC Cheques p/ Caixa" becomes
    // CC_Cheques_p__Caixa.
    cds.SetValue("CC_Cheques_p__Caixa", "");
    cds.SetValue("ISSQN_Subs_Tributaria", 0.0);
    cds.SetValue("Sequencia", 0);
    cds.SetValue("Codigo_do_Item_Nota", "extra");
    cds.Post();

    // The insert lists every mirrored column in schema order, each with a parameter named "a" plus
    // its field name. Neither the staging field nor Ativo appears.
    ASSERT_TRUE(dao.Inserir());
    EXPECT_EQ(dao.TextoQuery(), QStringList({"insert into \":N_CTACOR:CNAB\" (",
                                             "CNAB.\"Numero do Lancamento\", ",
                                             "CNAB.\"Cheque Pre-Datado\", ",
                                             "CNAB.\"CC Cheques p/ Caixa\", ",
                                             "CNAB.\"ISSQN Subs. Tributaria\", ",
                                             "CNAB.\"Preco Unitario\", ",
                                             "CNAB.\"Valor Frete Cotado\", ",
                                             "CNAB.\"Sequencia\", ",
                                             "CNAB.\"Data do Lancamento\") ",
                                             "values(",
                                             ":aNumero_do_Lancamento, ",
                                             ":aCheque_Pre_Datado, ",
                                             ":aCC_Cheques_p__Caixa, ",
                                             ":aISSQN_Subs_Tributaria, ",
                                             ":aPreco_Unitario, ",
                                             ":aValor_Frete_Cotado, ",
                                             ":aSequencia, ",
                                             ":aData_do_Lancamento) "}));
    // Rows are read back by position. Inserting from the data set upper-cases text, and turns
    // empty text, float 0, integer 0 and an unset date into null. The two unset numeric columns
    // differ: Preco Unitario stays null, while Valor Frete Cotado gets 0.0.
    QList<QVariantList> linhas = erp.consulta("N_CTACOR", kSelecaoEstranha);
    ASSERT_EQ(linhas.size(), 1);
    const QVariantList &l = linhas.first();
    EXPECT_EQ(l.at(1).toString(), "S");          // upper-cased
    EXPECT_TRUE(l.at(2).isNull());                // empty text
    EXPECT_TRUE(l.at(3).isNull());                // float 0
    EXPECT_TRUE(l.at(4).isNull());                // missing, listed column
    EXPECT_FALSE(l.at(5).isNull());               // missing, other column: 0.0
    EXPECT_EQ(l.at(5).toDouble(), 0.0);
    EXPECT_TRUE(l.at(6).isNull());                // integer 0
    EXPECT_TRUE(l.at(7).isNull());                // no date

    cds.Edit();
    cds.SetValue("Cheque_Pre_Datado", "n");
    cds.SetValue("Preco_Unitario", 2.5);
    cds.SetValue("Sequencia", 3);
    cds.SetValue("Data_do_Lancamento", QDate(2024, 3, 5));
    cds.Post();
    // Atualizar writes every mirrored column from the current row, one line each, and filters on
    // the given column with a "p"-prefixed parameter. The eleven lines are the header, eight set
    // lines, "where " and one condition.
    ASSERT_TRUE(dao.Atualizar({"Numero do Lancamento"}, {"000041"}));
    const QStringList texto = dao.TextoQuery();
    ASSERT_EQ(texto.size(), 11);
    EXPECT_EQ(texto.at(0), "update \":N_CTACOR:CNAB\" Set ");
    EXPECT_EQ(texto.at(2), "CNAB.\"Cheque Pre-Datado\" =:aCheque_Pre_Datado, ");
    // The last set line ends in two spaces instead of a comma.
    EXPECT_EQ(texto.at(8), "CNAB.\"Data do Lancamento\" =:aData_do_Lancamento  ");
    EXPECT_EQ(texto.at(9), "where ");
    EXPECT_EQ(texto.at(10), "(CNAB.\"Numero do Lancamento\" =:pNumero_do_Lancamento)");
    linhas = erp.consulta("N_CTACOR", kSelecaoEstranha);
    ASSERT_EQ(linhas.size(), 1);
    EXPECT_EQ(linhas.first().at(1).toString(), "N");
    EXPECT_EQ(linhas.first().at(4).toDouble(), 2.5);
    EXPECT_EQ(linhas.first().at(6).toInt(), 3);
    EXPECT_EQ(linhas.first().at(7).toDate(), QDate(2024, 3, 5));

    // A where value is bound by the column's type code: "3" matches the integer column.
    EXPECT_TRUE(dao.Excluir({"Sequencia", "Cheque Pre-Datado"}, {"3", "N"}));
    // Both conditions, the integer 3 and the text "N", matched the row, so the table is now empty.
    EXPECT_TRUE(erp.consulta("N_CTACOR", kSelecaoEstranha).isEmpty());
}

TEST_F(DaoBDETest, ExcluirSemCamposApagaTudo)
{
    erp.executa("N_CTACOR", "insert into \":N_CTACOR:MOVCONT\" (MOVCONT.\"Numero do Lancamento\") values (:n)", {{"n", "000001"}});
    erp.executa("N_CTACOR", "insert into \":N_CTACOR:MOVCONT\" (MOVCONT.\"Numero do Lancamento\") values (:n)", {{"n", "000002"}});
    TDaoBDE dao(tdCTACOR, ttbCOR_MOVCONT);
    // A field list holding one empty name means no filter, so the delete has no where clause and
    // removes both rows.
    ASSERT_TRUE(dao.Excluir({""}, {}));
    EXPECT_EQ(dao.TextoQuery(), QStringList({"delete from \":N_CTACOR:MOVCONT\" "}));
    EXPECT_TRUE(erp.consulta("N_CTACOR", "select MOVCONT.* from \":N_CTACOR:MOVCONT\"").isEmpty());
}

TEST_F(DaoBDETest, FormasDoObjetoNaTabelaReal)
{
    // The registered model class for MOVCONT drives the object forms, which build statements from
    // its properties.
    const TClasseModelo *classe = ProcuraClasseModelo("TCOR_MOVCONT");
    ASSERT_NE(classe, nullptr);
    TDaoBDE dao(tdCTACOR, ttbCOR_MOVCONT);
    auto obj = classe->Cria();
    obj->DefinePropriedade("Numero_do_Lancamento", "000007");
    obj->DefinePropriedade("Valor", QVariant::fromValue(Currency::fromRaw(125000)));
    obj->DefinePropriedade("Data", QDate(2024, 1, 31));
    obj->DefinePropriedade("Descricao_do_Historico", "rec. nfe 000123");
    ASSERT_TRUE(dao.Inserir(*obj));
    const QStringList texto = dao.TextoQuery();
    EXPECT_FALSE(texto.join("\n").contains("Data Competencia")); // column without a property
    // The text is the header line, one column line per property, "values(" and one parameter line
    // per property: 2n+2 lines.
    EXPECT_EQ(texto.size(), 2 * classe->Propriedades.size() + 2);
    EXPECT_EQ(texto.at(1), "MOVCONT.\"Numero do Lancamento\", ");

    // BuscaValor builds an object of the table's class from the matching row. Data comes back as
    // the DataHora::deData number of the stored day, and the text comes back upper-cased.
    auto lido = dao.BuscaValor({"Numero do Lancamento"}, {"000007"});
    ASSERT_NE(lido, nullptr);
    EXPECT_EQ(lido->ClassName(), "TCOR_MOVCONT");
    EXPECT_EQ(lido->Propriedade("Valor").value<Currency>(), Currency::fromRaw(125000));
    EXPECT_EQ(lido->Propriedade("Data").toDouble(), DataHora::deData(QDate(2024, 1, 31)));
    EXPECT_EQ(lido->Propriedade("Descricao_do_Historico").toString(), "REC. NFE 000123");

    // From an object a currency 0 outside the null list is stored as 0.0.
    lido->DefinePropriedade("Valor", QVariant::fromValue(Currency()));
    ASSERT_TRUE(dao.Atualizar(*lido, {"Numero do Lancamento"}, {"000007"}));
    const QList<QVariantList> linhas =
        erp.consulta("N_CTACOR", "select MOVCONT.\"Valor\" from \":N_CTACOR:MOVCONT\" where MOVCONT.\"Numero do Lancamento\" = :n", {{"n", "000007"}});
    ASSERT_EQ(linhas.size(), 1);
    EXPECT_FALSE(linhas.first().first().isNull());
    EXPECT_EQ(linhas.first().first().toDouble(), 0.0);

    // With no matching row, BuscaValor still returns an object, and its properties are empty.
    auto nenhum = dao.BuscaValor({"Numero do Lancamento"}, {"999999"});
    ASSERT_NE(nenhum, nullptr);
    EXPECT_EQ(nenhum->Propriedade("Numero_do_Lancamento").toString(), QString());
}

TEST_F(DaoBDETest, BuscaValorSemClasseNaoDaObjeto)
{
    TDaoBDE dao(tdVENDAS, ttbVEN_NOTAIG);
    // For VEN_NOTAIG, an unfiltered BuscaValor returns nullptr. MOVCONT, by contrast, gives an
    // object even when no row matches.
    EXPECT_EQ(dao.BuscaValor({""}, {}), nullptr);
}

TEST_F(DaoBDETest, ColunaAusenteDoLayoutInstaladoFicaForaSemErro)
{
    // Copies the catalog layout of MOVCONT minus "Codigo Plano_Conta", so the installed table
    // lacks a column the model class has.
    TabelaEsquema mov = *CatalogoEsquema::padrao().tabela("N_CTACOR", "MOVCONT");
    mov.colunas.removeIf([](const ColunaEsquema &c) { return c.nome == "Codigo Plano_Conta"; });
    erp.recriaTabela(mov);
    TDaoBDE dao(tdCTACOR, ttbCOR_MOVCONT);
    auto obj = ProcuraClasseModelo("TCOR_MOVCONT")->Cria();
    obj->DefinePropriedade("Numero_do_Lancamento", "000001");
    obj->DefinePropriedade("Codigo_Plano_Conta", "1.1.01");
    // The property set for the missing column is dropped from the insert without an error, and the
    // row is still stored.
    ASSERT_TRUE(dao.Inserir(*obj));
    EXPECT_FALSE(dao.TextoQuery().join("\n").contains("Codigo Plano_Conta"));
    EXPECT_EQ(erp.consulta("N_CTACOR", "select MOVCONT.* from \":N_CTACOR:MOVCONT\"").size(), 1);
}

TEST_F(DaoBDETest, PropriedadeENDEERECONaoAchaColuna)
{
    TabelaEsquema area;
    area.alias = "N_CADASTRO";
    area.tabela = "AREA";
    area.colunas = {{"Codigo", 'A', 4, true}, {"ENDERECO", 'A', 40, false}};
    area.chave = {"Codigo"};
    erp.recriaTabela(area);
    TDaoBDE dao(tdCADASTRO, ttbCAD_AREA);
    // NomeColuna returns the matching table column, or an empty string when none matches. The
    // misspelled ENDEERECO matches nothing.
    EXPECT_EQ(dao.NomeColuna("ENDERECO"), "ENDERECO");
    EXPECT_EQ(dao.NomeColuna("ENDEERECO"), QString());

    TClasseModelo classe;
    classe.Nome = "TCAD_AREA";
    classe.Tabela = ttbCAD_AREA;
    // ENDEERECO's field entry names ENDERECO, yet the insert writes only Codigo. ENDERECO stays
    // null, so the property name is what fails to find the column.
    classe.Propriedades = {{"Codigo", TTipoPropriedade::String, {TCampoModel("Codigo", "Codigo", false)}},
                           {"ENDEERECO", TTipoPropriedade::String, {TCampoModel("ENDERECO", "ENDERECO", false)}}};
    auto obj = classe.Cria();
    obj->DefinePropriedade("Codigo", "0001");
    obj->DefinePropriedade("ENDEERECO", "Rua A");
    ASSERT_TRUE(dao.Inserir(*obj));
    EXPECT_EQ(dao.TextoQuery(), QStringList({"insert into \":N_CADASTRO:AREA\" (", "AREA.\"Codigo\") ", "values(", ":aCodigo) "}));
    const QList<QVariantList> linhas = erp.consulta("N_CADASTRO", "select AREA.\"Codigo\", AREA.\"ENDERECO\" from \":N_CADASTRO:AREA\"");
    ASSERT_EQ(linhas.size(), 1);
    EXPECT_TRUE(linhas.first().at(1).isNull());
}

TEST_F(DaoBDETest, FalhaDoComandoViraLinhaDeErroEFalso)
{
    TDaoBDE dao(tdCTACOR, ttbCOR_MOVCONT);
    TDataSetMemoria &cds = dao.cdsTabela();
    cds.Append();
    cds.SetValue("Numero_do_Lancamento", "000001");
    cds.Post();
    ASSERT_TRUE(dao.Inserir());
    // A successful insert makes no pause.
    EXPECT_TRUE(erp.pausas.isEmpty());

    EXPECT_FALSE(dao.Inserir()); // same key again
    // A duplicate key fails after one pause of 1000. The log's last line records the error as
    // attempt 0.
    EXPECT_EQ(erp.pausas, QList<int>({1000}));
    const QStringList log = erp.linhasLog();
    ASSERT_FALSE(log.isEmpty());
    EXPECT_TRUE(log.last().contains("Erro   : Executar comando: Tentativa 0 ")) << log.last().toStdString();
}

TEST_F(DaoBDETest, MaximoEProximoNumero)
{
    TDaoBDE dao(tdCTACOR, ttbCOR_MOVCONT);
    // On an empty table both answer 1; GetMax returns it as an integer variant.
    EXPECT_EQ(dao.NextNum("Numero do Lancamento"), 1);
    EXPECT_EQ(dao.GetMax("Numero do Lancamento", {""}, {}), QVariant(1));

    const char *insere = "insert into \":N_CTACOR:MOVCONT\" (MOVCONT.\"Numero do Lancamento\", MOVCONT.\"Codigo da Empresa\") values (:n, :e)";
    erp.executa("N_CTACOR", insere, {{"n", "000040"}, {"e", "0001"}});
    erp.executa("N_CTACOR", insere, {{"n", "000041"}, {"e", "0002"}});
    EXPECT_EQ(dao.NextNum("Numero do Lancamento"), 42);
    // A filtered GetMax returns the stored text of the largest matching value, "000040", not an
    // incremented number. A filter matching no row falls back to 1.
    EXPECT_EQ(dao.GetMax("Numero do Lancamento", {"Codigo da Empresa"}, {"0001"}).toString(), "000040");
    EXPECT_EQ(dao.GetMax("Numero do Lancamento", {"Codigo da Empresa"}, {"0009"}), QVariant(1));

    // Database errors from GetMax and NextNum are rethrown as ELumexo. The message starts with a
    // fixed prefix, followed by the original message.
    try {
        dao.GetMax("Coluna Inexistente", {""}, {});
        ADD_FAILURE() << "sem erro";
    } catch (const ELumexo &e) {
        EXPECT_TRUE(e.Message().startsWith("Falha na função GetMax \nMensagem original: ")) << e.what();
    }
    try {
        dao.NextNum("Coluna Inexistente");
        ADD_FAILURE() << "sem erro";
    } catch (const ELumexo &e) {
        EXPECT_TRUE(e.Message().startsWith("Falha gerar próximo ID\nMensagem original: ")) << e.what();
    }
}

TEST_F(DaoBDETest, ConsultaLivreCopiadaParaOEspelho)
{
    const char *insere = "insert into \":N_CTACOR:MOVCONT\" (MOVCONT.\"Numero do Lancamento\", MOVCONT.\"Valor\") values (:n, :v)";
    erp.executa("N_CTACOR", insere, {{"n", "000002"}, {"v", 1.5}});
    erp.executa("N_CTACOR", insere, {{"n", "000001"}, {"v", 4.0}});
    TDaoBDE dao(tdCTACOR, ttbCOR_MOVCONT);
    // The field count is taken first, to show that SetClientDataSetFields adds only fields the
    // mirror lacks.
    const int camposAntes = dao.cdsTabela().FieldCount();
    dao.FreeQuery("select MOVCONT.\"Numero do Lancamento\", MOVCONT.\"Valor\" * 2 as \"Valor Dobrado\", "
                  "'x' as \"Nome Lookup\" from \":N_CTACOR:MOVCONT\" order by MOVCONT.\"Numero do Lancamento\"");
    // Only the computed "Valor Dobrado" is added, and it gets a type code; "Nome Lookup" is not
    // added.
    dao.SetClientDataSetFields();
    TDataSetMemoria &cds = dao.cdsTabela();
    EXPECT_EQ(cds.FieldCount(), camposAntes + 1);
    EXPECT_TRUE(cds.HasField("Valor_Dobrado"));
    EXPECT_FALSE(cds.HasField("Nome_Lookup"));
    EXPECT_FALSE(dao.CodigoTipoColuna("Valor Dobrado").isEmpty());

    // Copies the query rows into the mirror and closes the query. Mirror fields the query did not
    // select, such as Valor, stay null.
    dao.SetClientDataSetValues();
    EXPECT_FALSE(dao.Query().Active());
    ASSERT_EQ(cds.RecordCount(), 2);
    cds.First();
    EXPECT_EQ(cds.Value("Numero_do_Lancamento").toString(), "000001");
    // The order by puts 000001 first although it was inserted second; its Valor 4.0 doubled gives
    // 8.0.
    EXPECT_EQ(cds.Value("Valor_Dobrado").toDouble(), 8.0);
    EXPECT_TRUE(cds.Value("Valor").isNull()); // not in the query

    TPacoteDados pacote;
    // BuscaValores fills the package with one row per match, laid out like the mirror's fields, so
    // a column is read by its FieldIndex.
    dao.BuscaValores({"Numero do Lancamento"}, {"000002"}, false, pacote);
    ASSERT_EQ(pacote.Linhas.size(), 1);
    const int indice = cds.FieldIndex("Valor");
    EXPECT_EQ(pacote.Linhas.first().at(indice).toDouble(), 1.5);
    EXPECT_EQ(pacote.Campos.size(), cds.FieldCount());
}

TEST_F(DaoBDETest, AddEMontaLookup)
{
    TDaoBDE dao(tdCTACOR, ttbCOR_MOVCONT);
    auto obj = ProcuraClasseModelo("TCOR_MOVCONT")->Cria();
    for (const char *n : {"000001", "000002"}) {
        obj->DefinePropriedade("Numero_do_Lancamento", n);
        obj->DefinePropriedade("Data", QDate(2024, 5, 1));
        // Add appends the object's properties as a new mirror row. The one object is reused with a
        // new number each pass.
        dao.Add(*obj);
    }
    TDataSetMemoria &cds = dao.cdsTabela();
    ASSERT_EQ(cds.RecordCount(), 2);
    EXPECT_EQ(cds.Value("Data").toDate(), QDate(2024, 5, 1));

    TDataSetMemoria origem("Origem");
    origem.AddFieldDef("Numero_do_Lancamento", TFieldType::ftString, 6);
    origem.AddFieldDef("Descricao_do_Historico", TFieldType::ftString, 60);
    origem.CreateDataSet();
    origem.Append();
    origem.SetValue("Numero_do_Lancamento", "000002");
    origem.SetValue("Descricao_do_Historico", "DUPLICATA");
    origem.Post();

    const qsizetype ocupadoAntes = erp.ui.ocupadoHistorico().size();
    // MontaLookup matches mirror rows to origem on Numero_do_Lancamento and copies
    // Descricao_do_Historico. A row with no match stays null. The progress maximum equals the
    // mirror's two rows, and the busy state is set on and then off.
    dao.MontaLookup(origem, {"Numero_do_Lancamento"}, true, {"Descricao_do_Historico"});
    ASSERT_TRUE(cds.Locate("Numero_do_Lancamento", {"000002"}));
    EXPECT_EQ(cds.Value("Descricao_do_Historico").toString(), "DUPLICATA");
    ASSERT_TRUE(cds.Locate("Numero_do_Lancamento", {"000001"}));
    EXPECT_TRUE(cds.Value("Descricao_do_Historico").isNull());
    EXPECT_EQ(erp.ui.progressoMaximoAtual(), 2);
    EXPECT_EQ(erp.ui.ocupadoHistorico().mid(ocupadoAntes), QList<bool>({true, false}));
}

TEST_F(DaoBDETest, CampoDeLookupMostraOValorDaOutraTabelaEFicaForaDoInsert)
{
    TDataSetMemoria contas("Contas");
    contas.AddFieldDef("Codigo", TFieldType::ftString, 4);
    contas.AddFieldDef("Nome", TFieldType::ftString, 30);
    contas.CreateDataSet();
    contas.Append();
    contas.SetValue("Codigo", "0007");
    contas.SetValue("Nome", "CAIXA");
    contas.Post();

    TDaoBDE dao(tdCTACOR, ttbCOR_MOVCONT);
    // Nome_da_Conta takes Nome from the contas row whose Codigo equals this row's Codigo_da_Conta.
    // It is not a column, so the insert leaves it out.
    dao.AddFieldLookup("Nome_da_Conta", 30, "Codigo_da_Conta", &contas, "Codigo", "Nome");
    TDataSetMemoria &cds = dao.cdsTabela();
    cds.Append();
    cds.SetValue("Numero_do_Lancamento", "000001");
    cds.SetValue("Codigo_da_Conta", "0007");
    cds.Post();
    EXPECT_EQ(cds.Value("Nome_da_Conta").toString(), "CAIXA");
    ASSERT_TRUE(dao.Inserir());
    EXPECT_FALSE(dao.TextoQuery().join("\n").contains("Nome_da_Conta"));
}

TEST_F(DaoBDETest, ControladoresDaNotaDeVenda)
{
    TVEN_NOTACController notaC;
    TVEN_NOTAIGController notaIG;
    // Each controller's named DAO member is the same object that Dao() returns. Its mirror is
    // open, empty and has one field per structure entry.
    EXPECT_EQ(notaC.daoNOTAC, notaC.Dao());
    EXPECT_EQ(notaIG.daoNOTAIG, notaIG.Dao());
    for (TBaseController *c : {static_cast<TBaseController *>(&notaC), static_cast<TBaseController *>(&notaIG)}) {
        TDataSetMemoria &cds = c->Dao()->cdsTabela();
        EXPECT_TRUE(cds.Active());
        EXPECT_TRUE(cds.IsEmpty());
        EXPECT_EQ(cds.FieldCount(), c->Dao()->LtEstruturaTabela().size());
    }
    // Extra staging fields survive the re-creation and stay out of statements.
    notaC.daoNOTAC->AddFieldBoolean("Selecionado");
    EXPECT_TRUE(notaC.daoNOTAC->cdsTabela().HasField("Selecionado"));
    // The added field has no column, so NomeColuna returns empty for it.
    EXPECT_EQ(notaC.daoNOTAC->NomeColuna("Selecionado"), QString());
}

namespace {

// A small table for the binding checks: a date, a 4-character text, a short integer, and a
// column whose name holds "%" (the system's own example of an odd column name).
TabelaEsquema tabelaLigacao()
{
    TabelaEsquema t;
    t.alias = "N_CTACOR";
    t.tabela = "CNAB";
    t.colunas = {{"Numero do Lancamento", 'A', 6, true}, {"%Inicial", 'A', 4, false}, {"Data", 'D', 0, false},
                 {"Sequencia", 'S', 0, false},           {"Codigo", 'A', 4, false}};
    t.chave = {"Numero do Lancamento"};
    return t;
}

// The model class of that table (object forms of the data-access object).
const TClasseModelo &classeLigacao()
{
    // Built once on first use and shared by the tests below. Each property's field entry names the
    // column of the same name, with Data typed as a date-time against a date column.
    static const TClasseModelo classe = [] {
        TClasseModelo c;
        c.Nome = "TCOR_CNAB";
        c.Tabela = ttbCOR_CNAB;
        c.Propriedades = {{"Numero_do_Lancamento", TTipoPropriedade::String, {TCampoModel("Numero do Lancamento", "Numero do Lancamento", false)}},
                          {"Data", TTipoPropriedade::DateTime, {TCampoModel("Data", "Data", false)}},
                          {"Sequencia", TTipoPropriedade::Integer, {TCampoModel("Sequencia", "Sequencia", false)}},
                          {"Codigo", TTipoPropriedade::String, {TCampoModel("Codigo", "Codigo", false)}}};
        return c;
    }();
    return classe;
}

} // namespace

// The object forms store what the table cursor would: a date-time in a date column is the day
// (so a search by that day finds the row) and text is cut to the column width.
TEST_F(DaoBDETest, ObjetoGravaComoACelulaDaColuna)
{
    erp.recriaTabela(tabelaLigacao());
    TDaoBDE dao(tdCTACOR, ttbCOR_CNAB);
    auto obj = classeLigacao().Cria();
    obj->DefinePropriedade("Numero_do_Lancamento", "000002");
    obj->DefinePropriedade("Data", DataHora::deData(QDate(2024, 3, 5)) + 0.75); // 18:00, as Now gives
    obj->DefinePropriedade("Sequencia", 7);
    obj->DefinePropriedade("Codigo", "abcdefgh");
    ASSERT_TRUE(dao.Inserir(*obj));

    const auto linhas = erp.consulta("N_CTACOR", "select CNAB.\"Data\", CNAB.\"Codigo\" from \":N_CTACOR:CNAB\"");
    ASSERT_EQ(linhas.size(), 1);
    // Only the day is stored; the time fraction is dropped.
    EXPECT_EQ(linhas[0][0].toDate(), QDate(2024, 3, 5));
    // "abcdefgh" is upper-cased and cut to the 4-character column width.
    EXPECT_EQ(linhas[0][1].toString(), "ABCD");
    TPacoteDados p;
    // A date-time filter later on the same day still finds the row, because the filter on a date
    // column compares the day.
    dao.BuscaValores({"Data"}, {QDateTime(QDate(2024, 3, 5), QTime(9, 30))}, false, p);
    EXPECT_EQ(p.Linhas.size(), 1);

    obj->DefinePropriedade("Data", DataHora::deData(QDate(2024, 3, 6)) + 0.5);
    obj->DefinePropriedade("Codigo", "wxyz12");
    // The update follows the same rules: the date keeps only the day, and "wxyz12" becomes "WXYZ".
    ASSERT_TRUE(dao.Atualizar(*obj, {"Numero do Lancamento"}, {"000002"}));
    dao.BuscaValores({"Data"}, {QDate(2024, 3, 6)}, false, p);
    ASSERT_EQ(p.Linhas.size(), 1);
    EXPECT_EQ(erp.consulta("N_CTACOR", "select CNAB.\"Codigo\" from \":N_CTACOR:CNAB\"")[0][0].toString(), "WXYZ");
}

// A filter that does not convert must never become 0 or null: Excluir({"Sequencia"}, {"x"})
// deleted the row whose Sequencia is 0. A value list shorter than the field list is an error too.
TEST_F(DaoBDETest, FiltroInvalidoEhErroENadaEhApagado)
{
    erp.recriaTabela(tabelaLigacao());
    // The single row has Sequencia 0, which is the row a bad conversion to 0 would match.
    erp.executa("N_CTACOR", "insert into \":N_CTACOR:CNAB\" (CNAB.\"Numero do Lancamento\", CNAB.\"Sequencia\", CNAB.\"Data\") values ('000001', 0, '2024-03-05')");
    TDaoBDE dao(tdCTACOR, ttbCOR_CNAB);
    const struct {
        const char *nome;
        QStringList campos;
        QVariantList valores;
    } casos[] = {
        {"inteiro de texto", {"Sequencia"}, {"x"}},
        {"inteiro com vírgula", {"Sequencia"}, {"1,5"}},
        {"data no formato do usuário", {"Data"}, {"05/03/2024"}},
        {"menos valores que campos", {"Numero do Lancamento", "Sequencia"}, {"000001"}},
    };
    // Each bad filter must throw ELumexo; the row count checked afterwards shows nothing was
    // deleted.
    for (const auto &c : casos) {
        SCOPED_TRACE(c.nome);
        EXPECT_THROW(dao.Excluir(c.campos, c.valores), ELumexo);
    }
    EXPECT_EQ(erp.consulta("N_CTACOR", "select CNAB.\"Numero do Lancamento\" from \":N_CTACOR:CNAB\"").size(), 1);
    // A valid "0" does convert, matches the row and deletes it.
    EXPECT_TRUE(dao.Excluir({"Sequencia"}, {"0"}));
    EXPECT_TRUE(erp.consulta("N_CTACOR", "select CNAB.\"Numero do Lancamento\" from \":N_CTACOR:CNAB\"").isEmpty());
}

// Parameter names come from column names, which may hold any character ("%Inicial").
TEST_F(DaoBDETest, ColunaComPorcentoGravaEFiltra)
{
    erp.recriaTabela(tabelaLigacao());
    TDaoBDE dao(tdCTACOR, ttbCOR_CNAB);
    TDataSetMemoria &cds = dao.cdsTabela();
    cds.Append();
    cds.SetValue("Numero_do_Lancamento", "000001");
    // The field name keeps "%" unchanged. The value is stored upper-cased, so the filter on "AB"
    // finds it.
    cds.SetValue("%Inicial", "ab");
    cds.Post();
    ASSERT_TRUE(dao.Inserir());
    TPacoteDados p;
    dao.BuscaValores({"%Inicial"}, {"AB"}, false, p);
    EXPECT_EQ(p.Linhas.size(), 1);
}
