/*
 * Tests lookup fields of TDataSetMemoria, whose value is taken from another dataset by matching a
 * key field of the current row. Such a field is cut to its size and cannot be written. Pedido
 * wires an items table to a products table, with NomeProduto looking up Nome by Codigo. The tests
 * check that the lookup follows the pending, unposted key and that it leaves the other dataset's
 * position and pending edit untouched. They also check that it gives null once that dataset is
 * closed or destroyed, and that it works on any dataset through the mocked interface using only
 * State, Locate and Value.
 */
#include "DataSetSimulado.h"
#include "DataSetTeste.h"

#include "core/Erro.h"

#include <gtest/gtest.h>

namespace {

using ::testing::NiceMock;
using ::testing::Return;

// Items pointing at products by code, with the product name looked up.
struct Pedido {
    // The products table is held by unique_ptr so a test can destroy it while itens still refers
    // to it. Members are destroyed in reverse order, so itens goes first.
    std::unique_ptr<TDataSetMemoria> produtos = novoDataSetProdutos();
    TDataSetMemoria itens{QStringLiteral("Itens")};

    explicit Pedido(int tamanhoNome = 10)
    {
        incluiProduto(*produtos, "A", "Arruela");
        incluiProduto(*produtos, "B", "Bucha");
        incluiProduto(*produtos, "C", "Cabo");
        itens.AddFieldDef("CodProduto", TFieldType::ftString, 4);
        itens.AddFieldDef("Quantidade", TFieldType::ftInteger);
        // The arguments are the field name, its size, the key field in itens, the other dataset,
        // the key field there and the field to return.
        itens.AddLookupFieldDef("NomeProduto", tamanhoNome, "CodProduto", produtos.get(), "Codigo", "Nome");
        itens.CreateDataSet();
    }
    void incluiItem(const QString &codigo)
    {
        // Quantidade is left null. Only the key matters for the lookup.
        itens.Append();
        itens.SetValue("CodProduto", codigo);
        itens.Post();
    }
};

TEST(CampoLookup, SegueAChaveSemMoverOOutroDataSet)
{
    Pedido p;
    p.produtos->SetRecNo(1);
    p.produtos->Edit(); // a pending edit there must survive the lookups
    p.incluiItem("B");
    // The lowercase name finds the field, because field names match regardless of case.
    EXPECT_EQ("Bucha", p.itens.Value("nomeproduto").toString());

    p.itens.Edit();
    p.itens.SetValue("CodProduto", "C"); // not posted yet: the lookup follows the pending key
    EXPECT_EQ("Cabo", p.itens.Value("NomeProduto").toString());
    p.itens.SetValue("CodProduto", "Z");
    // A key with no match in produtos gives null, not an error, and so does a null key below.
    EXPECT_TRUE(p.itens.Value("NomeProduto").isNull());
    p.itens.SetValue("CodProduto", QVariant());
    EXPECT_TRUE(p.itens.Value("NomeProduto").isNull());

    // Both checks show that the lookup restored the products cursor and did not post or cancel its
    // edit.
    EXPECT_EQ(1, p.produtos->RecNo());
    EXPECT_EQ(TDataSetState::dsEdit, p.produtos->State());
}

TEST(CampoLookup, CortadoNoTamanhoESomenteLeitura)
{
    Pedido p(3);
    p.incluiItem("B");
    // With a size of 3, "Bucha" is cut to "Buc", and Locate matches against that cut value.
    EXPECT_EQ("Buc", p.itens.Value("NomeProduto").toString());
    EXPECT_TRUE(p.itens.Locate("NomeProduto", {"Buc"}));
    p.itens.Edit();
    try {
        // Writing a lookup field throws an ELumexo whose message names the field.
        p.itens.SetValue("NomeProduto", "x");
        FAIL() << "a lookup field was set";
    } catch (const ELumexo &e) {
        EXPECT_TRUE(e.Message().contains("NomeProduto"));
    }
}

TEST(CampoLookup, OutroDataSetFechadoOuDestruidoDaNulo)
{
    Pedido p;
    p.incluiItem("A");
    p.produtos->Close();
    EXPECT_TRUE(p.itens.Value("NomeProduto").isNull());
    // The lookup must cope with its source being destroyed, not just closed.
    p.produtos.reset();
    EXPECT_TRUE(p.itens.Value("NomeProduto").isNull());
}

TEST(CampoLookup, ChaveInexistenteRecusadaAoCriar)
{
    Pedido p;
    p.incluiItem("A");
    p.itens.AddLookupFieldDef("Outro", 10, "NaoExiste", p.produtos.get(), "Codigo", "Nome");
    // The unknown key field is detected in CreateDataSet, not in AddLookupFieldDef.
    EXPECT_THROW(p.itens.CreateDataSet(), ELumexo);
    // The dataset is left as it was.
    EXPECT_EQ(1, p.itens.RecordCount());
    // The failed re-creation keeps the posted row and does not add the new field.
    EXPECT_EQ(-1, p.itens.FieldIndex("Outro"));
}

TEST(CampoLookup, DefinicaoDeDadosDeMesmoNomeFicaEncoberta)
{
    Pedido p;
    // A data definition whose name differs from the lookup only by case ends up hidden. The
    // dataset still has three fields, and the lookup wins.
    p.itens.AddFieldDef("NOMEPRODUTO", TFieldType::ftString, 200);
    p.itens.CreateDataSet();
    EXPECT_EQ(3, p.itens.FieldCount());
    EXPECT_TRUE(p.itens.Field(p.itens.FieldIndex("NomeProduto")).Lookup);
    EXPECT_EQ(3, p.itens.FieldDefs().size()); // the structure copy still sees a text of 200
    p.incluiItem("C");
    EXPECT_EQ("Cabo", p.itens.Value("NomeProduto").toString());
}

TEST(CampoLookup, EmQualquerDataSetPelaInterface)
{
    // NiceMock ignores calls without expectations. State reports browse so the lookup treats the
    // mock as open, and exactly one Locate, with options 0, and one Value are expected.
    NiceMock<DataSetSimulado> cadastro;
    ON_CALL(cadastro, State()).WillByDefault(Return(TDataSetState::dsBrowse));
    EXPECT_CALL(cadastro, Locate(QString("Codigo"), QVariantList{QVariant("B")}, 0)).WillOnce(Return(true));
    EXPECT_CALL(cadastro, Value(QString("Nome"))).WillOnce(Return(QVariant("Bucha")));

    TDataSetMemoria itens;
    itens.AddFieldDef("CodProduto", TFieldType::ftString, 4);
    itens.AddLookupFieldDef("NomeProduto", 10, "CodProduto", &cadastro, "Codigo", "Nome");
    itens.CreateDataSet();
    itens.Append();
    itens.SetValue("CodProduto", "B");
    EXPECT_EQ("Bucha", itens.Value("NomeProduto").toString());
}

} // namespace
