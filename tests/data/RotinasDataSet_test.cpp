/*
 * Tests EditaSeNecessario, IncluiSeNecessario and GravaSeNecessario, which look at a dataset's
 * state and call Edit, Append or Post only when needed. A first table runs each routine on a
 * strict mock that only answers State, so any unexpected call fails. A second table runs them on
 * the in-memory product list after a preparing step, then checks the state, the row count and the
 * first row's Nome.
 */
#include "DataSetSimulado.h"
#include "DataSetTeste.h"

#include "data/RotinasDataSet.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace {

using ::testing::Return;
using ::testing::StrictMock;

// The one call, if any, the mock expects in a case.
enum class Chamada { nenhuma, edit, append, post };
enum class Rotina { edita, inclui, grava };

// Dispatches on the enum so both tables run the same routines through the TDataSet interface.
void executa(Rotina rotina, TDataSet &ds)
{
    switch (rotina) {
    case Rotina::edita: EditaSeNecessario(ds); break;
    case Rotina::inclui: IncluiSeNecessario(ds); break;
    case Rotina::grava: GravaSeNecessario(ds); break;
    }
}

TEST(RotinasDataSet, ChamamODataSetSoQuandoPreciso)
{
    struct Caso {
        Rotina rotina;
        TDataSetState estado;
        Chamada esperada;
    };
    using E = TDataSetState;
    const Caso casos[] = {
        {Rotina::edita, E::dsBrowse, Chamada::edit},   {Rotina::edita, E::dsEdit, Chamada::nenhuma},
        {Rotina::edita, E::dsInsert, Chamada::nenhuma}, {Rotina::inclui, E::dsBrowse, Chamada::append},
        {Rotina::inclui, E::dsEdit, Chamada::nenhuma},  {Rotina::inclui, E::dsInsert, Chamada::nenhuma},
        {Rotina::grava, E::dsBrowse, Chamada::nenhuma}, {Rotina::grava, E::dsEdit, Chamada::post},
        {Rotina::grava, E::dsInsert, Chamada::post},
    };
    for (const Caso &caso : casos) {
        SCOPED_TRACE(testing::Message() << "rotina " << int(caso.rotina) << " estado " << int(caso.estado));
        // A fresh mock for each case. Any call other than State and the expected one fails, so a
        // routine that edits while already editing is caught.
        StrictMock<DataSetSimulado> ds; // any call not expected fails
        // WillRepeatedly lets the routine read State any number of times, including none.
        EXPECT_CALL(ds, State()).WillRepeatedly(Return(caso.estado));
        if (caso.esperada == Chamada::edit)
            EXPECT_CALL(ds, Edit());
        if (caso.esperada == Chamada::append)
            EXPECT_CALL(ds, Append());
        if (caso.esperada == Chamada::post)
            EXPECT_CALL(ds, Post());
        executa(caso.rotina, ds);
    }
}

TEST(RotinasDataSet, NoDataSetEmMemoria)
{
    struct Caso {
        const char *nome;
        Rotina rotina;
        std::function<void(TDataSetMemoria &)> preparo;
        TDataSetState estado;
        int registros;
        QString nomeGravado; // Nome of row 1 read after settling
    };
    const auto nada = [](TDataSetMemoria &) {};
    const auto editando = [](TDataSetMemoria &ds) { ds.Edit(); ds.SetValue("Nome", "Editado"); };
    const auto incluindo = [](TDataSetMemoria &ds) { ds.Append(); ds.SetValue("Codigo", "B"); };
    const auto vazio = [](TDataSetMemoria &ds) { ds.EmptyDataSet(); };
    // Besides the state table, editing an empty dataset ends in insert with one new row and a
    // blank Nome. Saving while inserting keeps two rows with row 0 unchanged.
    const Caso casos[] = {
        {"edita em browse", Rotina::edita, nada, TDataSetState::dsEdit, 1, "Arruela"},
        {"edita editando mantem", Rotina::edita, editando, TDataSetState::dsEdit, 1, "Editado"},
        {"edita incluindo mantem", Rotina::edita, incluindo, TDataSetState::dsInsert, 2, "Arruela"},
        {"edita vazio inclui", Rotina::edita, vazio, TDataSetState::dsInsert, 1, ""},
        {"inclui em browse", Rotina::inclui, nada, TDataSetState::dsInsert, 2, "Arruela"},
        {"inclui editando mantem", Rotina::inclui, editando, TDataSetState::dsEdit, 1, "Editado"},
        {"inclui incluindo mantem", Rotina::inclui, incluindo, TDataSetState::dsInsert, 2, "Arruela"},
        {"grava em browse nada faz", Rotina::grava, nada, TDataSetState::dsBrowse, 1, "Arruela"},
        {"grava editando", Rotina::grava, editando, TDataSetState::dsBrowse, 1, "Editado"},
        {"grava incluindo", Rotina::grava, incluindo, TDataSetState::dsBrowse, 2, "Arruela"},
    };
    for (const Caso &caso : casos) {
        SCOPED_TRACE(caso.nome);
        auto ds = novoDataSetProdutos();
        incluiProduto(*ds, "A", "Arruela");
        // The preparing step leaves the dataset in browse, edit or insert, or empties it, before
        // the routine runs.
        caso.preparo(*ds);
        executa(caso.rotina, *ds);
        EXPECT_EQ(caso.estado, ds->State());
        EXPECT_EQ(caso.registros, ds->RecordCount());
        // Row 0's Nome shows whether a pending edit was kept or nothing touched it.
        EXPECT_EQ(caso.nomeGravado, ds->ValorNaLinha(0, ds->FieldIndex("Nome")).toString());
    }
}

} // namespace
