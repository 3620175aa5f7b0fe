/*
 * Tests the Qt item model that shows a TDataSetMemoria. Each test builds the product dataset with
 * the shared helpers, attaches a ModeloDataSet, then drives either the dataset or the model and
 * checks rows, columns, roles, edits and signals. The main test runs a fixed list of steps under
 * QAbstractItemModelTester in warning mode, while a message handler gathers the warnings. After
 * every step it compares each visible cell with the dataset's stored value. Other tests cover
 * headers and editability, display roles, editing through setData, disabled controls and the
 * dataset being destroyed first.
 */
#include "DataSetTeste.h"

#include "core/Currency.h"
#include "data/AdicionaCampo.h"
#include "data/ModeloDataSet.h"

#include <QAbstractItemModelTester>
#include <QSignalSpy>
#include <gtest/gtest.h>

namespace {

// The Qt handler is a plain function with no context, so the collected messages live in this
// namespace-level list that every capture shares.
QStringList g_avisos;

void guardaAviso(QtMsgType tipo, const QMessageLogContext &, const QString &mensagem)
{
    // Debug and info messages are dropped. Warnings and worse are kept, which is how the model
    // tester's complaints in Warning mode reach the list.
    if (tipo != QtDebugMsg && tipo != QtInfoMsg)
        g_avisos << mensagem;
}

// Collects Qt warnings (the model tester reports through them) while alive.
class CapturaDeAvisos {
public:
    // Clears earlier messages and keeps the previous handler so the destructor can restore it.
    // Nested captures would write to the same list.
    CapturaDeAvisos() { g_avisos.clear(); m_anterior = qInstallMessageHandler(guardaAviso); }
    ~CapturaDeAvisos() { qInstallMessageHandler(m_anterior); }
    QStringList avisos() const { return g_avisos; }

private:
    QtMessageHandler m_anterior = nullptr;
};

// The model shows what the dataset holds, row by row, field by visible field.
void confere(const ModeloDataSet &modelo, const TDataSetMemoria &ds)
{
    // A closed dataset is expected to show no rows in the model.
    const int linhas = ds.Active() ? ds.RecordCount() : 0;
    ASSERT_EQ(linhas, modelo.rowCount());
    for (int r = 0; r < linhas; ++r)
        for (int c = 0; c < modelo.columnCount(); ++c) {
            // Columns reach fields through CampoDaColuna because hidden fields leave gaps. With
            // Qtde hidden, column 2 reads field 3, Preco.
            const QVariant valor = ds.ValorNaLinha(r, modelo.CampoDaColuna(c));
            const QVariant exibido = modelo.index(r, c).data(Qt::EditRole);
            if (valor.metaType() == QMetaType::fromType<Currency>())
                EXPECT_EQ(valor.value<Currency>().toDouble(), exibido.toDouble()) << r << "," << c;
            else
                EXPECT_EQ(valor, exibido) << r << "," << c;
        }
}

TEST(ModeloDataSet, PassaNoTesterDeModelosEmCadaOperacao)
{
    CapturaDeAvisos captura;
    auto ds = novoDataSetProdutos();
    ModeloDataSet modelo(ds.get());
    // Warning mode makes the tester report broken model rules as Qt warnings instead of aborting,
    // so the capture collects them for the final check.
    QAbstractItemModelTester tester(&modelo, QAbstractItemModelTester::FailureReportingMode::Warning);

    // The steps share one dataset and each starts from the state the previous one left. Reordering
    // them changes what later steps insert, delete or edit.
    const std::pair<const char *, std::function<void()>> passos[] = {
        {"inclui tres", [&] { incluiProduto(*ds, "A", "Arruela", 1); incluiProduto(*ds, "B", "Bucha", 2);
                              incluiProduto(*ds, "C", "Cabo", 3); }},
        {"insert no meio", [&] { ds->SetRecNo(2); ds->Insert(); ds->SetValue("Codigo", "X"); ds->Post(); }},
        {"edit e cancel", [&] { ds->Edit(); ds->SetValue("Nome", "Trocado"); ds->Cancel(); }},
        {"append e cancel", [&] { ds->Append(); ds->SetValue("Codigo", "Y"); ds->Cancel(); }},
        {"append largado ao mover", [&] { ds->Append(); ds->First(); }},
        {"delete no meio", [&] { ds->SetRecNo(2); ds->Delete(); }},
        {"delete ultimo", [&] { ds->Last(); ds->Delete(); }},
        {"desabilitado", [&] {
             // The batch runs with controls disabled, so the model learns of it only at
             // EnableControls, and the check after the step compares that catch-up with the data.
             ds->DisableControls();
             for (int i = 0; i < 5; ++i)
                 incluiProduto(*ds, QString::number(i), "Lote");
             ds->First();
             ds->Delete();
             ds->EnableControls();
         }},
        {"atributos", [&] { ds->SetVisible("Qtde", false); ds->SetDisplayLabel("Nome", "Descrição"); }},
        {"recria com campo novo", [&] { AdicionaCampoTexto(*ds, "Referencia", 8); ds->CreateDataSet();
                                        incluiProduto(*ds, "N", "Novo"); }},
        {"edita pela grade", [&] { modelo.setData(modelo.index(0, 1), "Pela grade"); }},
        {"esvazia", [&] { ds->EmptyDataSet(); }},
        {"fecha", [&] { ds->Close(); }},
        {"abre", [&] { ds->Open(); incluiProduto(*ds, "Z", "Zarcao"); }},
    };
    for (const auto &[nome, passo] : passos) {
        SCOPED_TRACE(nome);
        passo();
        confere(modelo, *ds);
    }
    // A complaint from any step fails here, with all the messages joined.
    EXPECT_TRUE(captura.avisos().isEmpty()) << captura.avisos().join('\n').toStdString();
}

TEST(ModeloDataSet, ColunasCabecalhosEEdicaoPermitida)
{
    auto ds = novoDataSetProdutos();
    ds->SetDisplayLabel("Codigo", QString::fromUtf8("Código"));
    ds->SetVisible("Data", false);
    ds->SetReadOnly("Preco", true);
    ModeloDataSet modelo(ds.get());
    incluiProduto(*ds, "A", "Arruela");

    // Six fields minus the hidden Data gives five columns.
    ASSERT_EQ(5, modelo.columnCount());
    EXPECT_EQ(QString::fromUtf8("Código"), modelo.headerData(0, Qt::Horizontal).toString());
    EXPECT_EQ("Nome", modelo.headerData(1, Qt::Horizontal).toString());
    // Field names match in any case. A hidden field has no column (-1), and Ativo, the last field,
    // is column 4 once Data is gone.
    EXPECT_EQ(-1, modelo.ColunaDoCampo("data"));
    EXPECT_EQ(4, modelo.ColunaDoCampo("ATIVO"));
    EXPECT_TRUE(modelo.flags(modelo.index(0, 1)) & Qt::ItemIsEditable);
    // A read-only field loses ItemIsEditable, and setData on it returns false.
    EXPECT_FALSE(modelo.flags(modelo.index(0, modelo.ColunaDoCampo("Preco"))) & Qt::ItemIsEditable);
    EXPECT_FALSE(modelo.setData(modelo.index(0, modelo.ColunaDoCampo("Preco")), 5));

    // Attributes belong to the definition: they survive re-creation.
    ds->CreateDataSet();
    EXPECT_EQ(QString::fromUtf8("Código"), modelo.headerData(0, Qt::Horizontal).toString());
    EXPECT_EQ(5, modelo.columnCount());
}

TEST(ModeloDataSet, ValoresParaExibir)
{
    auto ds = novoDataSetProdutos();
    ModeloDataSet modelo(ds.get());
    ds->Append();
    // Preco is set from text, and the model then shows it as the double 10.5.
    ds->SetValue("Preco", "10.5");
    ds->SetValue("Ativo", true);
    ds->SetValue("Data", QDate(2024, 5, 6));
    ds->Post();
    const auto celula = [&](const char *campo, int papel) {
        return modelo.index(0, modelo.ColunaDoCampo(campo)).data(papel);
    };
    EXPECT_EQ(QVariant(10.5), celula("Preco", Qt::DisplayRole));
    // A Boolean shows a text in DisplayRole but keeps the bool in EditRole.
    EXPECT_EQ(QVariant("Sim"), celula("Ativo", Qt::DisplayRole));
    EXPECT_EQ(QVariant(true), celula("Ativo", Qt::EditRole));
    EXPECT_EQ(QVariant(QDate(2024, 5, 6)), celula("Data", Qt::EditRole));
    // Nome was never set, so its cell gives an invalid QVariant rather than an empty text.
    EXPECT_FALSE(celula("Nome", Qt::DisplayRole).isValid());
    // Numeric fields are right-aligned and vertically centred.
    EXPECT_EQ(int(Qt::AlignRight | Qt::AlignVCenter), celula("Qtde", Qt::TextAlignmentRole).toInt());
}

TEST(ModeloDataSet, EditarCelulaEditaEGravaALinha)
{
    auto ds = novoDataSetProdutos();
    ModeloDataSet modelo(ds.get());
    QSignalSpy erros(&modelo, &ModeloDataSet::ErroDeEdicao);
    incluiProduto(*ds, "A", "Arruela", 1);
    incluiProduto(*ds, "B", "Bucha", 2);
    incluiProduto(*ds, "C", "Cabo", 3);
    const int nome = modelo.ColunaDoCampo("Nome");
    const int qtde = modelo.ColunaDoCampo("Qtde");

    // Model row 1 is record 2, since RecNo counts from 1. setData moves there, edits, posts and
    // leaves the dataset in browse.
    EXPECT_TRUE(modelo.setData(modelo.index(1, nome), "Bucha nova"));
    EXPECT_EQ(TDataSetState::dsBrowse, ds->State());
    EXPECT_EQ(2, ds->RecNo());
    EXPECT_EQ("Bucha nova", ds->Value("Nome").toString());

    // A refused value leaves the row as it was and says why.
    EXPECT_FALSE(modelo.setData(modelo.index(1, qtde), "muitos"));
    // The text is not a number for the integer field, so setData fails. The edit is cancelled,
    // Qtde keeps 2, and ErroDeEdicao fires once with a message naming the field.
    EXPECT_EQ(TDataSetState::dsBrowse, ds->State());
    EXPECT_EQ(2, ds->Value("Qtde").toInt());
    ASSERT_EQ(1, erros.size());
    EXPECT_TRUE(erros.at(0).at(0).toString().contains("Qtde"));

    // A pending edit of another row is posted first.
    ds->SetRecNo(1);
    // Row 0 is left in edit. Editing row 2 through the model posts it first, so both values end up
    // stored.
    ds->Edit();
    ds->SetValue("Nome", "Pendente");
    EXPECT_TRUE(modelo.setData(modelo.index(2, nome), "Cabo novo"));
    EXPECT_EQ("Pendente", ds->ValorNaLinha(0, ds->FieldIndex("Nome")).toString());
    EXPECT_EQ("Cabo novo", ds->ValorNaLinha(2, ds->FieldIndex("Nome")).toString());

    // Typing into a freshly appended row keeps that row.
    ds->Append();
    // Row 3 is the appended row still in insert. setData fills and posts it instead of dropping
    // it, leaving 4 rows.
    EXPECT_TRUE(modelo.setData(modelo.index(3, nome), "Nova linha"));
    EXPECT_EQ(4, modelo.rowCount());
    EXPECT_EQ("Nova linha", ds->ValorNaLinha(3, ds->FieldIndex("Nome")).toString());

    // An untouched appended row goes away when another row is edited; the index still finds its row.
    ds->Insert(); // before row 4
    EXPECT_EQ(5, modelo.rowCount());
    // The insert put an empty row at index 3 and pushed the target row to index 4. Editing index 4
    // drops the empty row, so the edited row slides back to index 3.
    EXPECT_TRUE(modelo.setData(modelo.index(4, nome), "Ultima"));
    EXPECT_EQ(4, modelo.rowCount());
    EXPECT_EQ("Ultima", ds->ValorNaLinha(3, ds->FieldIndex("Nome")).toString());
}

TEST(ModeloDataSet, DesabilitadoMantemOQueMostravaAteHabilitar)
{
    auto ds = novoDataSetProdutos();
    ModeloDataSet modelo(ds.get());
    incluiProduto(*ds, "A", "Arruela");
    QSignalSpy reinicios(&modelo, &QAbstractItemModel::modelReset);
    QSignalSpy inclusoes(&modelo, &QAbstractItemModel::rowsInserted);
    ds->DisableControls();
    for (int i = 0; i < 50; ++i)
        incluiProduto(*ds, QString::number(i), "Lote");
    // While disabled, the model keeps the single row it had.
    EXPECT_EQ(1, modelo.rowCount());
    ds->EnableControls();
    EXPECT_EQ(51, modelo.rowCount());
    // Re-enabling sends one modelReset and no rowsInserted, however many rows were added.
    EXPECT_EQ(1, reinicios.size());
    EXPECT_EQ(0, inclusoes.size());
}

TEST(ModeloDataSet, DataSetDestruidoEsvaziaOModelo)
{
    auto ds = novoDataSetProdutos();
    incluiProduto(*ds, "A", "Arruela");
    ModeloDataSet modelo(ds.get());
    EXPECT_EQ(1, modelo.rowCount());
    // The model outlives its dataset here. Afterwards it reports no rows or columns and gives
    // invalid data.
    ds.reset();
    EXPECT_EQ(0, modelo.rowCount());
    EXPECT_EQ(0, modelo.columnCount());
    EXPECT_FALSE(modelo.index(0, 0).data().isValid());
}

} // namespace
