/*
 * Drives the standard lookup dialog and its configuration through scripted keys and clicks against
 * an ERP test store seeded with five accounts. Each test queues handlers on the dialog script
 * before calling AbrirConsultaPadrao, so a handler acts on the dialog as it opens and decides
 * whether it returns true. The tests check what is left behind: the row the account table stands
 * on, the code list in TConf::ListaCodigos, and whether an "apply to all" request is pending. That
 * request is read with AplicarParaTodosPendente and used up by AplicarParaTodos.
 */
#include <gtest/gtest.h>

#include "Dialogos.h"
#include "ErpTeste.h"
#include "ImprimeQt.h"

#include <QCheckBox>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTableView>
#include <QTest>

#include "core/Erro.h"
#include "data/AdicionaCampo.h"
#include "data/DataSetMemoria.h"
#include "lookup/TConf.h"
#include "lookup/TfrmConsultaPadrao.h"

namespace {

// Every test starts from a fresh ERP store, so account codes and row positions below are counted
// from these five rows alone.
class ConsultaPadrao : public ::testing::Test {
protected:
    // Accounts 0001 to 0005 go in by named parameters, in key order. Row indexes in the tests
    // follow it: row 1 is 0002 and row 4 is 0005.
    void SetUp() override
    {
        for (const auto &[codigo, descricao] : QList<QPair<QString, QString>>{
                 {"0001", "CAIXA"}, {"0002", "BANCO A"}, {"0003", "BANCO B"}, {"0004", "CARTEIRA"}, {"0005", "COFRE"}})
            erp.executa(QStringLiteral("N_CTACOR"),
                        QStringLiteral("insert into \":N_CTACOR:CONTA\" (\"Codigo da Conta\", \"Descricao da Conta\") "
                                       "values (:c, :d)"),
                        {{QStringLiteral("c"), codigo}, {QStringLiteral("d"), descricao}});
    }

    // The lookup's grid is found by object name, so renaming it in the dialog breaks every helper
    // and test here.
    static QTableView *grade(QWidget *d) { return d->findChild<QTableView *>(QStringLiteral("grdConsulta")); }
    // A real mouse click on the named button, so the dialog's own click handling runs rather than
    // a direct slot call.
    static void clica(QWidget *d, const char *botao)
    {
        QTest::mouseClick(d->findChild<QPushButton *>(QString::fromLatin1(botao)), Qt::LeftButton);
    }

    ErpTeste erp;
    // Handlers queued with quandoAbrir run in order, one per dialog of the given type as it opens;
    // fechadosSemResposta and pendentes report what went unmatched.
    RoteiroDialogos roteiro;
};

// Five staged installments with an account field.
std::unique_ptr<TDataSetMemoria> parcelas()
{
    // The table is named NotaV, like the installments dataset in the staging code.
    auto ds = std::make_unique<TDataSetMemoria>(QStringLiteral("NotaV"));
    AdicionaCampoTexto(*ds, QStringLiteral("Sequencia"), 2);
    AdicionaCampoTexto(*ds, QStringLiteral("Codigo_da_Conta"), 4);
    // Only three rows are appended, and each gets only its sequence number. The account stays
    // empty, which is what the unticked case expects for rows 1 and 3.
    ds->CreateDataSet();
    for (int i = 1; i <= 3; ++i) {
        ds->Append();
        ds->SetValue(QStringLiteral("Sequencia"), QString::number(i));
        ds->Post();
    }
    // Record numbers start at 1, so this is the middle installment. The unticked case expects the
    // chosen account there and nowhere else.
    ds->SetRecNo(2);
    return ds;
}

} // namespace

// TConf takes a name, a second argument, then the field, title and width lists as ";"-separated
// strings. The title and width lists must each have one item per field, or the constructor throws
// ELumexo.
TEST(TConfTeste, ListasDeTitulosELargurasDevemTerUmItemPorCampo)
{
    EXPECT_NO_THROW(TConf(QStringLiteral("t"), nullptr, QStringLiteral("A;B"), QStringLiteral("a;b"), QStringLiteral("1;2")));
    try {
        // Two fields but one title: the exception's message names the title count.
        TConf(QStringLiteral("t"), nullptr, QStringLiteral("A;B"), QStringLiteral("a"), QStringLiteral("1;2"));
        ADD_FAILURE() << "títulos a menos aceitos";
    } catch (const ELumexo &e) {
        EXPECT_EQ(e.Message(), QString::fromUtf8("ConsultaPadrão: Número de títulos diferente do número de campos"));
    }
    try {
        // Three widths for two fields is rejected just like too few.
        TConf(QStringLiteral("t"), nullptr, QStringLiteral("A;B"), QStringLiteral("a;b"), QStringLiteral("1;2;3"));
        ADD_FAILURE() << "larguras a mais aceitas";
    } catch (const ELumexo &e) {
        EXPECT_EQ(e.Message(), QString::fromUtf8("ConsultaPadrão: Número de Largura/Coluna diferente do número de campos"));
    }
    // Blanks belong to the names: only ";" separates.
    TConf c(QStringLiteral("t"), nullptr, QStringLiteral("Codigo da Conta; Descricao"), QStringLiteral("x;y"),
            QStringLiteral("40;200"));
    // The space after ";" stays part of the second field name, so callers must not pad the list.
    EXPECT_EQ(c.Campos(), (QStringList{QStringLiteral("Codigo da Conta"), QStringLiteral(" Descricao")}));
}

TEST_F(ConsultaPadrao, LegendaLarguraEColunasDeCadaTipo)
{
    struct Caso {
        TTipoInformacao tipo;
        const char *legenda;
        int largura;
        QList<int> colunas;
        bool aplicarTodos;
        bool tipoOculto;
    } casos[] = {
        {TTipoInformacao::tpiConta, "Busca Conta", 350, {40, 200}, true, false},
        {TTipoInformacao::tpiCondPagto, "Busca Condição de Pagamento", 415, {40, 350}, false, false},
        {TTipoInformacao::tpiDestin, "Busca Destinação", 455, {40, 350, 40}, false, false},
        {TTipoInformacao::tpiTbPrCab, "Busca Tabela de Preço", 415, {40, 350}, false, false},
        {TTipoInformacao::tpiTbPrCabI, "Busca Tabela de Preço", 415, {40, 350}, true, false},
        {TTipoInformacao::tpiCartao, "Busca Cartão", 375, {350}, true, false},
        {TTipoInformacao::tpiCST_ICMSTN, "Busca CST ICMS", 660, {40, 395, 200}, false, false},
        {TTipoInformacao::tpiOrigem, "Busca Origem deste Item", 699, {40, 434, 200}, false, false},
        {TTipoInformacao::tpiCSOSNTN, "ICMS - Código de situação da Operação do Simples Nacional", 627, {40, 362, 200},
         false, true},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.legenda);
        TfrmConsultaPadrao d;
        d.SetTipoInformacao(c.tipo);
        EXPECT_EQ(d.windowTitle(), QString::fromUtf8(c.legenda));
        EXPECT_EQ(d.Conf()->LarguraColunas(), c.colunas);
        d.show();
        // The configured width at least, wider where a caption or a value would be cut.
        EXPECT_GE(d.width(), c.largura);
        // The visible columns' widths are summed. For the account lookup that is 40 + 200 = 240,
        // which must fit inside the grid's viewport with no horizontal scrolling.
        int colunas = 0;
        for (int i = 0; i < grade(&d)->model()->columnCount(); ++i)
            if (!grade(&d)->isColumnHidden(i))
                colunas += grade(&d)->columnWidth(i);
        EXPECT_LE(colunas, grade(&d)->viewport()->width());
        EXPECT_EQ(d.findChild<QCheckBox *>(QStringLiteral("chkAplicarTodos"))->isVisible(), c.aplicarTodos);
        QTableView *g = grade(&d);
        // The hidden third column is only checked for lookups not backed by a table; for CSOSN
        // that column exists but is hidden.
        if (!d.Conf()->UsaTabela)
            EXPECT_EQ(g->isColumnHidden(2), c.tipoOculto);
        for (int i = 0; i < g->model()->columnCount(); ++i)
            EXPECT_EQ(g->model()->headerData(i, Qt::Horizontal).toString(), d.Conf()->TitulosColunas().at(i));
    }
    // A type with no lookup configuration throws rather than showing an empty dialog.
    EXPECT_THROW(TfrmConsultaPadrao().SetTipoInformacao(TTipoInformacao::tpiItens), ELumexo);
}

TEST_F(ConsultaPadrao, EscolhaPeloTecladoDeixaAListaNoCodigoEscolhido)
{
    // Two Down presses from the first row reach the third row of the CST list, which carries code
    // 20.
    roteiro.quandoAbrir<TfrmConsultaPadrao>([](TfrmConsultaPadrao *d) {
        QTest::keyClick(grade(d), Qt::Key_Down);
        QTest::keyClick(grade(d), Qt::Key_Down);
        QTest::keyClick(d, Qt::Key_Return);
    });
    ASSERT_TRUE(AbrirConsultaPadrao(TTipoInformacao::tpiCST_ICMSTN));
    EXPECT_EQ(TConf::ListaCodigos()->Value(QStringLiteral("Codigo")).toString(), QStringLiteral("20"));

    // Origin then situation (the CST dialog's way): the second list replaces the first.
    roteiro.quandoAbrir<TfrmConsultaPadrao>([](TfrmConsultaPadrao *d) { QTest::keyClick(d, Qt::Key_Escape); });
    // Escape makes the call return false, yet the origin list has already replaced the CST list:
    // nine origin codes.
    EXPECT_FALSE(AbrirConsultaPadrao(TTipoInformacao::tpiOrigem));
    EXPECT_EQ(TConf::ListaCodigos()->RecordCount(), 9);
}

TEST_F(ConsultaPadrao, TabelaComecaNaLinhaAtualEFicaOndeAPessoaParou)
{
    // Positioning the real account table before opening tests that the dialog starts on the
    // table's current row.
    TTabelaErp &conta = erp.dm->Conta;
    conta.Open();
    // FindKey on 0002 leaves the table on the second record, which the dialog shows as row index
    // 1.
    ASSERT_TRUE(conta.FindKey({QStringLiteral("0002")}));
    QString status;
    roteiro.quandoAbrir<TfrmConsultaPadrao>([&status](TfrmConsultaPadrao *d) {
        EXPECT_EQ(d->LinhaAtual(), 1) << "starts where the table stands";
        QTest::keyClick(grade(d), Qt::Key_Down);
        // The position label reads the row after one Down: index 2 of five rows, shown as "3 de
        // 5".
        status = d->findChild<QLabel *>(QStringLiteral("lbPosicao"))->text();
        clica(d, "btnCancelar");
    });
    EXPECT_FALSE(AbrirConsultaPadrao(TTipoInformacao::tpiConta));
    EXPECT_EQ(status, QStringLiteral("3 de 5"));
    // Cancelled, yet the table stands where the person stopped; the caller acts only on true.
    EXPECT_EQ(conta.Value(QStringLiteral("Codigo da Conta")).toString(), QStringLiteral("0003"));

    // Double-clicking the fifth row, column 1, both selects and accepts it, so the call returns
    // true and the table stands on COFRE.
    roteiro.quandoAbrir<TfrmConsultaPadrao>([](TfrmConsultaPadrao *d) {
        QTableView *g = grade(d);
        const QRect r = g->visualRect(g->model()->index(4, 1));
        QTest::mouseClick(g->viewport(), Qt::LeftButton, {}, r.center());
        QTest::mouseDClick(g->viewport(), Qt::LeftButton, {}, r.center());
    });
    EXPECT_TRUE(AbrirConsultaPadrao(TTipoInformacao::tpiConta));
    EXPECT_EQ(conta.Value(QStringLiteral("Descricao da Conta")).toString(), QStringLiteral("COFRE"));
    // Both scripted dialogs were answered by their handlers.
    EXPECT_EQ(roteiro.fechadosSemResposta(), 0);
}

TEST_F(ConsultaPadrao, AplicarParaTodosCopiaParaCadaLinhaSoQuandoMarcado)
{
    // Each case picks the fourth account and either ticks the box or not. It then checks which
    // installments got the account once the test has copied it into the current one.
    struct Caso {
        const char *nome;
        TTipoInformacao tipo;
        bool marca;
        QStringList esperado; // account of installments 1..3
    } casos[] = {
        {"marcado na conta", TTipoInformacao::tpiConta, true, {"0004", "0004", "0004"}},
        {"sem marcar", TTipoInformacao::tpiConta, false, {"", "0004", ""}},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nome);
        // Fresh installments per case, so the first case's copies cannot leak into the second.
        auto ds = parcelas();
        roteiro.quandoAbrir<TfrmConsultaPadrao>([&c](TfrmConsultaPadrao *d) {
            // Ctrl+End goes to the last account, 0005, and Up goes back to 0004.
            QTest::keyClick(grade(d), Qt::Key_End, Qt::ControlModifier);
            QTest::keyClick(grade(d), Qt::Key_Up);
            if (c.marca)
                QTest::mouseClick(d->findChild<QCheckBox *>(QStringLiteral("chkAplicarTodos")), Qt::LeftButton);
            clica(d, "btnSelecionar");
        });
        ASSERT_TRUE(AbrirConsultaPadrao(c.tipo));
        // The tick is only recorded as a pending request; nothing is copied until AplicarParaTodos
        // runs.
        EXPECT_EQ(AplicarParaTodosPendente(), c.marca);
        ds->Edit();
        // The caller writes the chosen account into the current installment itself; the lookup
        // only moved the account table.
        ds->SetValue(QStringLiteral("Codigo_da_Conta"), erp.dm->Conta.Value(QStringLiteral("Codigo da Conta")));
        // With the request pending, the listed field's value on the current row is copied to every
        // row; without it, rows keep what they had.
        AplicarParaTodos(ds.get(), {QStringLiteral("Codigo_da_Conta")});
        EXPECT_FALSE(AplicarParaTodosPendente()) << "the request is used once";
        ds->CheckBrowseMode();
        QStringList contas;
        for (ds->First(); !ds->Eof(); ds->Next())
            contas << ds->Value(QStringLiteral("Codigo_da_Conta")).toString();
        // Ticked gives 0004 on all three rows. Unticked gives 0004 only on the middle row that
        // parcelas left current.
        EXPECT_EQ(contas, c.esperado);
    }
}

TEST_F(ConsultaPadrao, CaixaOcultaNuncaPedeParaAplicarATodos)
{
    // The header's price table has no "Aplicar para todos": a tick left from code is ignored.
    roteiro.quandoAbrir<TfrmConsultaPadrao>([](TfrmConsultaPadrao *d) {
        // The box is hidden for this type, so it is ticked in code, which a person could not do.
        d->findChild<QCheckBox *>(QStringLiteral("chkAplicarTodos"))->setChecked(true);
        clica(d, "btnSelecionar");
    });
    // One price table is inserted so the lookup has a row to select and can return true.
    erp.executa(QStringLiteral("N_VENDAS"),
                QStringLiteral("insert into \":N_VENDAS:TBPRCAB\" (\"Codigo da Tabela\", \"Descricao da Tabela\") "
                               "values ('00001', 'VAREJO')"));
    ASSERT_TRUE(AbrirConsultaPadrao(TTipoInformacao::tpiTbPrCab));
    EXPECT_FALSE(AplicarParaTodosPendente());
}
