/*
 * Tests the display signals of TDataSetMemoria (DadosAlterados, EstadoAlterado, Reiniciado,
 * LinhaInserida, LinhaRemovida), counted by a Contador connected to one dataset. One test walks
 * through edit, post, append, cancel and moves. Others check that DisableControls silences these
 * signals, nesting by count, while events such as AfterScroll and OnChange still fire. They also
 * check that the outermost EnableControls sends a single catch-up, and that ControlesSuspensos
 * re-enables even when an exception leaves its scope.
 */
#include "DataSetTeste.h"

#include "core/Erro.h"
#include "data/RotinasDataSet.h"

#include <gtest/gtest.h>

namespace {

// Counts the display signals of a dataset.
struct Contador {
    int dados = 0;
    int registro = 0; // DadosAlterados(-1)
    QList<int> campos; // DadosAlterados(campo >= 0)
    int estado = 0;
    int reinicios = 0;
    int linhasInseridas = 0;
    int linhasRemovidas = 0;

    explicit Contador(TDataSetMemoria &ds)
    {
        // A negative field means the whole record changed. Otherwise the field's index is kept, so
        // a test can see which field changed.
        QObject::connect(&ds, &TDataSetMemoria::DadosAlterados, [this](int campo) {
            ++dados;
            if (campo < 0)
                ++registro;
            else
                campos << campo;
        });
        QObject::connect(&ds, &TDataSetMemoria::EstadoAlterado, [this] { ++estado; });
        QObject::connect(&ds, &TDataSetMemoria::Reiniciado, [this] { ++reinicios; });
        QObject::connect(&ds, &TDataSetMemoria::LinhaInserida, [this](int) { ++linhasInseridas; });
        QObject::connect(&ds, &TDataSetMemoria::LinhaRemovida, [this](int) { ++linhasRemovidas; });
    }
    // registro and campos only split dados, so they are not added again.
    int total() const { return dados + estado + reinicios + linhasInseridas + linhasRemovidas; }
};

TEST(Notificacoes, CadaOperacaoAvisaOsDisplays)
{
    auto ds = novoDataSetProdutos();
    incluiProduto(*ds, "A", "Arruela");
    Contador c(*ds);

    ds->Edit();
    EXPECT_EQ(1, c.estado);
    ds->SetValue("nome", "Bucha");
    // The lowercase "nome" still finds Nome at index 1, because field lookup ignores case.
    EXPECT_EQ(QList<int>({1}), c.campos); // the field's index
    ds->Post();
    EXPECT_EQ(2, c.estado);
    // Post gives one whole-record notice and a second state change, back to browse.
    EXPECT_EQ(1, c.registro);

    ds->Append();
    EXPECT_EQ(1, c.linhasInseridas);
    EXPECT_EQ(3, c.estado);
    ds->Cancel();
    EXPECT_EQ(1, c.linhasRemovidas);
    EXPECT_EQ(4, c.estado);

    const int antes = c.registro;
    ds->First(); // already there, still a scroll notice
    ds->Next(); // at the end: nothing moves
    // First counts as a scroll even when already on the first row. Next at the end sends nothing.
    EXPECT_EQ(antes + 1, c.registro);
}

TEST(Notificacoes, DesabilitadoNadaAvisaEHabilitarAtualizaUmaVez)
{
    auto ds = novoDataSetProdutos();
    incluiProduto(*ds, "A", "Arruela");
    Contador c(*ds);
    int scrolls = 0;
    int mudancas = 0;
    ds->AfterScroll = [&](TDataSetMemoria &) { ++scrolls; };
    ds->SetOnChange("Nome", [&](TDataSetMemoria &, const QString &) { ++mudancas; });

    ds->DisableControls();
    ds->DisableControls(); // nested
    for (int i = 0; i < 10; ++i)
        incluiProduto(*ds, QString::number(i), "Item");
    ds->First();
    ds->Edit();
    ds->SetValue("Nome", "x");
    ds->Delete();
    ds->EmptyDataSet();
    incluiProduto(*ds, "Z", "Ultimo");
    ds->Edit();
    ds->EnableControls();
    // Two DisableControls need two EnableControls. After the first, nothing has been sent yet.
    EXPECT_EQ(0, c.total()); // still one level disabled

    // Events are no display notices: they kept coming.
    EXPECT_GT(scrolls, 10);
    // Twelve changes of Nome: ten inclusions, the edit to "x" and the last inclusion.
    EXPECT_EQ(12, mudancas);

    ds->EnableControls();
    // The catch-up is one reset, one data notice, one record notice and one state notice, since
    // the state went from browse when disabled to edit now. Row inserts are not replayed.
    EXPECT_EQ(1, c.reinicios);
    EXPECT_EQ(1, c.dados);
    EXPECT_EQ(1, c.registro);
    EXPECT_EQ(1, c.estado); // browse when disabled, edit now
    EXPECT_EQ(0, c.linhasInseridas);

    ds->EnableControls(); // one too many: ignored
    EXPECT_EQ(1, c.reinicios);
    ds->Cancel();
    EXPECT_EQ(2, c.estado); // notices are back
}

TEST(Notificacoes, EstadoIgualAoDesabilitarNaoAvisaEstado)
{
    auto ds = novoDataSetProdutos();
    Contador c(*ds);
    ds->DisableControls();
    incluiProduto(*ds, "A", "Arruela");
    ds->EnableControls();
    // Disabled and re-enabled both in browse, so no state notice is sent, but the record notice
    // still is.
    EXPECT_EQ(0, c.estado);
    EXPECT_EQ(1, c.registro);
}

TEST(Notificacoes, ControlesSuspensosVoltamMesmoComErro)
{
    auto ds = novoDataSetProdutos();
    Contador c(*ds);
    try {
        ControlesSuspensos suspensos(*ds);
        ds->Append();
        EXPECT_TRUE(ds->ControlsDisabled());
        // The text fails for the integer field and throws ELumexo. The guard's destructor still
        // re-enables, which sends the one reset.
        ds->SetValue("Qtde", "não é número");
    } catch (const ELumexo &) {
    }
    EXPECT_FALSE(ds->ControlsDisabled());
    EXPECT_EQ(1, c.reinicios);
}

} // namespace
