/*
 * Tests the check that a required dataset field is filled. It uses an in-memory dataset with one
 * appended row, holding one field of each kind, and a scripted UI port that records marked
 * controls. Every failed check records the control with its message, both in the validator's
 * Marcas and in the UI port's history.
 */
#include <gtest/gtest.h>

#include "core/Currency.h"
#include "core/UiPortRoteirizada.h"
#include "data/DataSetMemoria.h"
#include "model/Valida.h"

namespace {

class ValidaTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The UI port is installed before any check runs and reset to null in TearDown, so it
        // never outlives the fixture that owns it.
        UiPort::define(&ui);
        ds.AddFieldDef("Texto", TFieldType::ftString, 10);
        ds.AddFieldDef("Real", TFieldType::ftFloat);
        ds.AddFieldDef("Inteiro", TFieldType::ftInteger);
        ds.AddFieldDef("Moeda", TFieldType::ftCurrency);
        ds.AddFieldDef("Data", TFieldType::ftDate);
        ds.AddFieldDef("Logico", TFieldType::ftBoolean);
        ds.CreateDataSet();
        // Append gives the tests a current row for SetValue to write to.
        ds.Append();
    }
    void TearDown() override { UiPort::define(nullptr); }

    UiPortRoteirizada ui;
    TDataSetMemoria ds{"Teste"};
};

} // namespace

TEST_F(ValidaTest, ValorPresentePeloTipoDoCampo)
{
    struct Caso {
        const char *campo;
        QVariant valor;
        bool presente;
    };
    // Presence depends on the kind of field. Integers and currency count only above zero, a float
    // counts even at 0.0, and a boolean counts even when it is null.
    const Caso casos[] = {
        {"Texto", QVariant(), false},   {"Texto", "x", true},
        {"Real", QVariant(), false},    {"Real", 0.0, true}, // a float counts by its text: "0" is a value
        {"Inteiro", 0, false},          {"Inteiro", -3, false}, {"Inteiro", 1, true},
        {"Moeda", QVariant::fromValue(Currency()), false},
        {"Moeda", QVariant::fromValue(Currency::fromRaw(-1)), false},
        {"Moeda", QVariant::fromValue(Currency::fromRaw(1)), true},
        {"Data", QVariant(), false},    {"Data", QDate(2024, 1, 1), true},
        {"Logico", QVariant(), true},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(std::string(c.campo) + " = " + c.valor.toString().toStdString());
        ds.SetValue(c.campo, c.valor);
        // Each case gets a new validator, so Marcas holds only this case's mark, or nothing when
        // the field was present.
        TValida valida;
        EXPECT_EQ(valida.Campo("cbEmpresa", ds, c.campo, "Informe"), c.presente);
        EXPECT_EQ(valida.Marcas().isEmpty(), c.presente);
    }
}

TEST_F(ValidaTest, MarcaOControleComAMensagem)
{
    TValida valida;
    EXPECT_FALSE(valida.Campo("cbEmpresa", ds, "Texto", "Informe a empresa"));
    // Controller adds a mark without checking any field, and marks keep the order in which they
    // were added.
    valida.Controller("grdVencimentos", "Conta inválida");
    const QList<QPair<QString, QString>> esperado = {{"cbEmpresa", "Informe a empresa"}, {"grdVencimentos", "Conta inválida"}};
    EXPECT_EQ(valida.Marcas(), esperado);
    EXPECT_EQ(ui.historicoMarcas(), esperado);
}
