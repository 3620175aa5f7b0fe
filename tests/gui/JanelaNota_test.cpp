/*
 * Exercises the main window's invoice pages over an invoice held in memory by NotaPreparada. The
 * fixture binds that invoice's four datasets to the window and opens the pages that a load would
 * open. It also points the UI port and the log at the invoice's own objects. Questions asked
 * through the port are answered by proximaResposta set before the click, and tests read them back
 * afterwards. Dialogs that the pages open themselves (product search, standard lookups, the CST
 * and CSOSN changers) are answered on screen by RoteiroDialogos steps, queued before the action
 * that opens them. Each test then checks dataset values, editor text, marks or the log.
 */
#include <gtest/gtest.h>

#include "Dialogos.h"
#include "DigitaNaGrade.h"
#include "ImprimeQt.h"
#include "NotaPreparada.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTabWidget>
#include <QTableView>
#include <QTest>
#include <QToolButton>

#include "app/gui/PaginasNota.h"
#include "app/gui/TfrmLumexoVenda.h"
#include "core/Log.h"
#include "data/DataSetMemoria.h"
#include "data/ModeloGrade.h"
#include "lookup/TFConsulta.h"
#include "lookup/TfrmAlteraCSOSN.h"
#include "lookup/TfrmAlteraCST.h"
#include "lookup/TfrmConsultaPadrao.h"

namespace {

class JanelaNota : public ::testing::Test {
protected:
    void SetUp() override
    {
        janela = std::make_unique<TfrmLumexoVenda>(QStringList{});
        janela->definePausaFinal(0);
        // Questions are answered through the UI port; the dialogs of the pages are answered on screen.
        UiPort::define(&nota.erp.ui);
        // Log lines go to the invoice's log, which the tests clear and search.
        TLog::DefineInstancia(&nota.erp.log);
        janela->resize(1280, 900);
        janela->show();
        // Binds the header, items and the two other datasets of the prepared invoice to the
        // window's pages.
        janela->VinculaDados(&nota.NotaC(), &nota.NotaI(), &nota.NotaR(), &nota.NotaV());
        // What the load does once the invoice is staged.
        janela->mostraPagina(QStringLiteral("Panel1"), true);
        janela->mostraPagina(QStringLiteral("pcItens"), true);
        janela->MostraAbasDetalhe(true);
        // The window must be active so that the key clicks in the tests (F1, Ctrl+I, Ctrl+O) reach
        // its shortcuts.
        QApplication::setActiveWindow(janela.get());
        EXPECT_TRUE(QTest::qWaitForWindowActive(janela.get()));
    }
    void TearDown() override
    {
        janela.reset();
        // The window is itself a UiPort. Once it is gone, the port and the log are pointed back at
        // this invoice's objects.
        UiPort::define(&nota.erp.ui);
        TLog::DefineInstancia(&nota.erp.log);
    }

    template <class T>
    T *filho(const char *nome) const
    {
        // A missing child is recorded as a failure naming it, and null is returned. Callers use
        // the result directly.
        T *w = janela->findChild<T *>(QString::fromLatin1(nome));
        EXPECT_NE(w, nullptr) << nome;
        return w;
    }
    QString texto(const char *editor) const { return filho<QLineEdit>(editor)->text(); }
    void clica(const char *botao) { QTest::mouseClick(filho<QToolButton>(botao), Qt::LeftButton); }
    QTableView *itens() const { return filho<QTableView>("grdItens"); }
    void digitaNaGrade(int linha, const char *campo, const QString &valor)
    {
        DigitaNaGrade(itens(), linha, QString::fromLatin1(campo), valor);
    }
    // Reads row `linha` of the items dataset by field name, without going through the grid.
    QVariant item(int linha, const char *campo)
    {
        TDataSetMemoria &ds = nota.NotaI();
        return ds.ValorNaLinha(linha, ds.FieldIndex(QString::fromLatin1(campo)));
    }

    // Members are destroyed in reverse order of declaration, so the bound datasets outlive the
    // window.
    NotaPreparada nota;
    RoteiroDialogos roteiro;
    std::unique_ptr<TfrmLumexoVenda> janela;
};

} // namespace

TEST_F(JanelaNota, PaginasMostramANotaPreparada)
{
    // The expected values come from the prepared invoice. Numbers and dates appear in Brazilian
    // form, for example 1234.5 shows as "1.234,50".
    EXPECT_EQ(texto("edtChave_Acesso_NFE"), NotaPreparada::kChave);
    EXPECT_EQ(texto("edtNumero_do_Documento"), QStringLiteral("000123"));
    EXPECT_EQ(texto("edtValor_Nota_Fiscal"), QStringLiteral("1.234,50"));
    EXPECT_EQ(texto("edtTotValor_Nota_Fiscal"), QStringLiteral("1.234,50"));
    EXPECT_EQ(texto("edtData_de_Emissao"), QStringLiteral("15/01/2024"));
    EXPECT_EQ(texto("edtRazao_Social"), QStringLiteral("CLIENTE EXEMPLO COMERCIO DE FERRAGENS LT"));
    EXPECT_EQ(filho<QComboBox>("cbEmpresa")->currentData().toString(), QStringLiteral("0001"));
    EXPECT_EQ(itens()->model()->rowCount(), 3);
    EXPECT_EQ(filho<QTableView>("grdVencimentos")->model()->rowCount(), 2);
    EXPECT_EQ(filho<QTableView>("grdDocReferenciados")->model()->rowCount(), 1);
    // The footer sums the items: none of the three carries our own code yet, which is why the
    // count is 0.
    EXPECT_EQ(janela->Paginas()->rodapeItens(),
              QString::fromUtf8("Itens com código: 0    Quantidade: 6.000,00    Preço total: 3,00"));
    // The editors are wide enough for their longest values.
    for (const char *nome : {"edtChave_Acesso_NFE", "edtRazao_Social"}) {
        QLineEdit *e = filho<QLineEdit>(nome);
        // An editor whose text is wider than the editor itself would show the value cut off.
        EXPECT_GE(e->width(), e->fontMetrics().horizontalAdvance(e->text())) << nome;
    }
    // Headers, in the grid's order.
    QStringList titulos;
    for (int c = 0; c < itens()->model()->columnCount(); ++c)
        titulos << itens()->model()->headerData(c, Qt::Horizontal).toString();
    EXPECT_EQ(titulos, (QStringList{"Seq.", "Cód. do Item Nota", "Cód. Barras Nota", "Descrição do Item Nota",
                                    "Nosso Cód. Item", "Cód. Barras Item", "Nossa descrição do Item", "Referência",
                                    "Quantidade", "Un", "CFO", "Preço total"}));
}

// Editability is read from the model's flags on row 0, in column order.
TEST_F(JanelaNota, SoAsColunasNomeadasSaoEditaveis)
{
    auto *modelo = static_cast<ModeloGrade *>(itens()->model());
    QStringList editaveis;
    for (int c = 0; c < modelo->columnCount(); ++c)
        if (modelo->flags(modelo->index(0, c)) & Qt::ItemIsEditable)
            editaveis << modelo->Colunas().at(c).campo;
    EXPECT_EQ(editaveis, (QStringList{"Codigo_do_Item", "Referencia", "Unidade_Fiscal", "CFO"}));
    // A product that allows it opens its description to editing; moving to another row closes it.
    digitaNaGrade(0, "Codigo_do_Item", QStringLiteral("125"));
    EXPECT_TRUE(modelo->Editavel(QStringLiteral("Descricao_do_Item")));
    itens()->setCurrentIndex(modelo->index(1, 0));
    EXPECT_FALSE(modelo->Editavel(QStringLiteral("Descricao_do_Item")));
    // Moving the current row does not post the item, so the dataset stays in edit state.
    EXPECT_EQ(nota.NotaI().State(), TDataSetState::dsEdit) << "the focused item is in edit state";
}

TEST_F(JanelaNota, CodigoDigitadoPreencheOItemOuEsvaziaComErro)
{
    // Each case first sets the header's company and clears the log, then types into row 1.
    struct Caso {
        const char *nome;
        const char *digitado;
        const char *empresa;
        QString codigo;
        QString descricao;
        QString linhaLog;
    } casos[] = {
        {"produto ativo", "123", "0001", "0000000123", "PARAFUSO SEXTAVADO", ""},
        {"produto inativo", "124", "0001", "", "", "Item 0000000124 Inativo !"},
        {"produto ausente", "999", "0001", "", "", "Item não cadastrado !"},
        {"sem empresa", "123", "", "", "", "Informe a Empresa !"},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nome);
        TDataSetMemoria &cab = nota.NotaC();
        cab.Edit();
        cab.SetValue(QStringLiteral("Codigo_da_Empresa"), QString::fromLatin1(c.empresa));
        cab.Post();
        nota.erp.log.Clear();
        digitaNaGrade(1, "Codigo_do_Item", QString::fromLatin1(c.digitado));
        EXPECT_EQ(item(1, "Codigo_do_Item").toString(), c.codigo);
        if (!c.descricao.isEmpty()) {
            EXPECT_EQ(item(1, "Descricao_do_Item").toString(), c.descricao);
            EXPECT_EQ(item(1, "CD_Barras_Item_CAD").toString(), QStringLiteral("7890000000123"));
            EXPECT_EQ(item(1, "COFINS_CST_Aux").toString(), QStringLiteral("C"));
            // Filling in the product must leave row 1's quantity as it was.
            EXPECT_EQ(item(1, "Quantidade").toDouble(), 2000.0) << "price and quantity are untouched";
        }
        const QString log = nota.erp.log.LtLog().join(u'\n');
        // When a case expects no log line, the log may not contain "Erro" at all.
        if (c.linhaLog.isEmpty())
            EXPECT_FALSE(log.contains(QStringLiteral("Erro"))) << log.toStdString();
        else
            EXPECT_TRUE(log.contains(c.linhaLog)) << log.toStdString();
    }
}

TEST_F(JanelaNota, ProdutoPelaConsultaDeProdutosComF1)
{
    // The step switches the search to description, types "ARRUELA" and presses Return once to
    // search and once on the result grid to choose.
    roteiro.quandoAbrir<TFConsulta>([](TFConsulta *c) {
        auto *cb = c->findChild<QComboBox *>(QStringLiteral("cbOpcoesPesquisa"));
        cb->setCurrentIndex(cb->findText(QString::fromUtf8("1 - Descrição")));
        auto *valor = c->findChild<QLineEdit *>(QStringLiteral("edtValorPesquisa"));
        valor->setText(QStringLiteral("ARRUELA"));
        QTest::keyClick(valor, Qt::Key_Return); // searches
        QTest::keyClick(c->findChild<QTableView *>(QStringLiteral("grdItens")), Qt::Key_Return); // chooses
    });
    // The current row decides which item receives the chosen product.
    itens()->setCurrentIndex(itens()->model()->index(2, 0));
    janela->activateWindow();
    QTest::keyClick(janela.get(), Qt::Key_F1);
    EXPECT_EQ(roteiro.pendentes(), 0);
    EXPECT_EQ(item(2, "Codigo_do_Item").toString(), QStringLiteral("0000000125"));
    EXPECT_EQ(item(2, "Unidade_Fiscal").toString(), QStringLiteral("CX"));
}

TEST_F(JanelaNota, TabelaDePrecoParaTodosOsItens)
{
    // Down moves the lookup off its first row, and chkAplicarTodos sends the chosen table to every
    // item rather than only the current one.
    roteiro.quandoAbrir<TfrmConsultaPadrao>([](TfrmConsultaPadrao *d) {
        QTest::keyClick(d->findChild<QTableView *>(), Qt::Key_Down);
        QTest::mouseClick(d->findChild<QCheckBox *>(QStringLiteral("chkAplicarTodos")), Qt::LeftButton);
        QTest::mouseClick(d->findChild<QPushButton *>(QStringLiteral("btnSelecionar")), Qt::LeftButton);
    });
    itens()->setCurrentIndex(itens()->model()->index(1, 0));
    filho<QTabWidget>("pcItens")->setCurrentIndex(1);
    clica("btnBusca_TbPrCab");
    for (int k = 0; k < 3; ++k)
        EXPECT_EQ(item(k, "Codigo_da_Tabela").toString(), QStringLiteral("00002")) << k;
}

TEST_F(JanelaNota, CondicaoDePagamentoComOUTRApagaAsParcelas)
{
    // The same condition again asks nothing.
    roteiro.quandoAbrir<TfrmConsultaPadrao>([](TfrmConsultaPadrao *d) { QTest::keyClick(d, Qt::Key_Return); });
    clica("btnBusca_condpagto");
    EXPECT_TRUE(nota.erp.ui.mensagens().isEmpty());

    // "Não" changes nothing; "Sim" takes it and, with "OUTR" in its description, drops the installments.
    for (int resposta : {ResultadoModal::mrNo, ResultadoModal::mrYes}) {
        // The answer is queued before the click, because the question is asked from inside the
        // click's handler.
        nota.erp.ui.proximaResposta(resposta);
        roteiro.quandoAbrir<TfrmConsultaPadrao>([](TfrmConsultaPadrao *d) {
            // Down and then Return choose a different condition from the current one, which is
            // what triggers the confirmation question.
            QTest::keyClick(d->findChild<QTableView *>(), Qt::Key_Down);
            QTest::keyClick(d, Qt::Key_Return);
        });
        clica("btnBusca_condpagto");
    }
    // Both rounds ask the same question, so exactly two identical texts are expected.
    EXPECT_EQ(nota.erp.ui.textosMensagens(),
              QStringList(2, QString::fromUtf8("Confirma alteração da Condição de Pagamento?")));
    EXPECT_EQ(nota.NotaC().Value(QStringLiteral("Descricao_CondPagto")).toString(), QStringLiteral("OUTRAS FORMAS"));
    EXPECT_EQ(nota.NotaC().Value(QStringLiteral("Tipo_de_Pagamento")).toString(), QStringLiteral("O"));
    // "OUTRAS FORMAS" contains "OUTR", so accepting it empties the installments dataset.
    EXPECT_TRUE(nota.NotaV().IsEmpty());
    EXPECT_EQ(texto("edtDescricao_CondPagto"), QStringLiteral("OUTRAS FORMAS"));
}

TEST_F(JanelaNota, IncluirCopiaAUltimaParcelaEExcluirPergunta)
{
    clica("btnIncluiParcela");
    TDataSetMemoria &v = nota.NotaV();
    ASSERT_EQ(v.RecordCount(), 3);
    // The new installment copies the last one: with two installments present, it becomes number 3
    // with the last one's 60 days.
    EXPECT_EQ(v.Value(QStringLiteral("Sequencia")).toString(), QStringLiteral("3"));
    EXPECT_EQ(v.Value(QStringLiteral("Numero_de_Dias")).toInt(), 60);
    EXPECT_EQ(texto("edtSequencia"), QStringLiteral("3"));

    // The person changes the new installment's value and saves it.
    QLineEdit *valor = filho<QLineEdit>("edtValor");
    valor->setText(QStringLiteral("1.000,10"));
    // setText does not emit editingFinished, so it is emitted here the way leaving the editor
    // would. This is what writes "1.000,10" (1000.10) into the dataset.
    emit valor->editingFinished();
    clica("btnGravaParcela");
    EXPECT_DOUBLE_EQ(v.Value(QStringLiteral("Valor")).toDouble(), 1000.10);
    EXPECT_EQ(v.State(), TDataSetState::dsBrowse);

    // Answering "Não" keeps all three installments. The three "Sim" answers that follow delete one
    // each.
    nota.erp.ui.proximaResposta(ResultadoModal::mrNo);
    clica("btnExcluiParcela");
    EXPECT_EQ(v.RecordCount(), 3);
    for (int k = 0; k < 3; ++k) {
        nota.erp.ui.proximaResposta(ResultadoModal::mrYes);
        clica("btnExcluiParcela");
    }
    EXPECT_TRUE(v.IsEmpty());
    // The first question recorded is the one answered "Não", and it has the same text as the rest.
    EXPECT_EQ(nota.erp.ui.textosMensagens().first(), QStringLiteral("Confirma excluir registro ?"));

    // With none left, the first installment comes from the header.
    clica("btnIncluiParcela");
    ASSERT_EQ(v.RecordCount(), 1);
    EXPECT_EQ(v.Value(QStringLiteral("Sequencia")).toString(), QStringLiteral("1"));
    EXPECT_EQ(v.Value(QStringLiteral("Numero_do_Documento")).toString(), QStringLiteral("000123"));
    EXPECT_EQ(v.Value(QStringLiteral("Data")).toDate(), QDate(2024, 1, 15));
    EXPECT_DOUBLE_EQ(v.Value(QStringLiteral("Valor")).toDouble(), 1234.5);
    EXPECT_EQ(v.Value(QStringLiteral("Forma_de_Pagamento")).toString(), QStringLiteral("DN"));
    EXPECT_EQ(v.Value(QStringLiteral("Codigo_da_Conta")).toString(), QStringLiteral("0001"));
}

TEST_F(JanelaNota, ContaParaTodasAsParcelasELimpar)
{
    // With chkAplicarTodos checked, the account chosen after Down goes to every installment.
    roteiro.quandoAbrir<TfrmConsultaPadrao>([](TfrmConsultaPadrao *d) {
        QTest::keyClick(d->findChild<QTableView *>(), Qt::Key_Down);
        QTest::mouseClick(d->findChild<QCheckBox *>(QStringLiteral("chkAplicarTodos")), Qt::LeftButton);
        QTest::keyClick(d, Qt::Key_Return);
    });
    clica("btnBusca_ContaNotaECP");
    TDataSetMemoria &v = nota.NotaV();
    for (int k = 0; k < 2; ++k)
        EXPECT_EQ(v.ValorNaLinha(k, v.FieldIndex(QStringLiteral("Codigo_da_Conta"))).toString(), QStringLiteral("0002"));
    // Clearing the account affects the current installment and its editor, which are the only ones
    // checked here.
    clica("btnLimpaConta");
    EXPECT_TRUE(v.Value(QStringLiteral("Codigo_da_Conta")).toString().isEmpty());
    EXPECT_TRUE(texto("edtCodigo_da_Conta").isEmpty());
}

TEST_F(JanelaNota, ImportarSegueOCabecalho)
{
    QAction *importa = filho<QAction>("actImporta");
    EXPECT_TRUE(importa->isEnabled());
    // "Importar" follows the header: emptying the header turns it off.
    nota.NotaC().EmptyDataSet();
    EXPECT_FALSE(importa->isEnabled());
    // Unbinding every dataset keeps it off and empties the pages' editors and the items grid.
    janela->VinculaDados(nullptr, nullptr, nullptr, nullptr);
    EXPECT_FALSE(importa->isEnabled());
    EXPECT_TRUE(texto("edtChave_Acesso_NFE").isEmpty());
    EXPECT_EQ(itens()->model()->rowCount(), 0);
}

TEST_F(JanelaNota, EmpresaVaziaMarcaOComboAoSair)
{
    QComboBox *empresa = filho<QComboBox>("cbEmpresa");
    nota.NotaC().Edit();
    nota.NotaC().SetValue(QStringLiteral("Codigo_da_Empresa"), QString());
    nota.NotaC().Post();
    janela->Acoes();
    janela->activateWindow();
    filho<QTabWidget>("pcItens")->setCurrentIndex(0);
    // Focus moves into the combo and then out of it, which runs the exit check. With no company
    // set, the check marks the combo with "Informe a Empresa".
    empresa->setFocus(Qt::TabFocusReason);
    filho<QLineEdit>("edtChave_Acesso_NFE")->setFocus(Qt::TabFocusReason);
    EXPECT_EQ(nota.erp.ui.marcas().value(QStringLiteral("cbEmpresa")), QStringLiteral("Informe a Empresa"));

    // Choosing a company writes its code.
    empresa->setCurrentIndex(1);
    // setCurrentIndex does not emit activated, so the signal is emitted by hand. Choosing index 1
    // writes company code "0002".
    emit empresa->activated(1);
    EXPECT_EQ(nota.NotaC().Value(QStringLiteral("Codigo_da_Empresa")).toString(), QStringLiteral("0002"));
}

TEST_F(JanelaNota, AlterarCstTrocaOCodigoEmTodosOsItensQueOTem)
{
    // The current item (060) offers its code; the new one is origin 0 + situation 10.
    roteiro.quandoAbrir<TfrmAlteraCST>([](TfrmAlteraCST *d) {
        EXPECT_EQ(d->CST_Origem(), QStringLiteral("060"));
        QTest::mouseClick(d->findChild<QPushButton *>(QStringLiteral("btnCST_Alterado")), Qt::LeftButton);
        QTest::mouseClick(d->findChild<QPushButton *>(QStringLiteral("btnOk")), Qt::LeftButton);
    });
    // The steps must be queued in the order the dialogs open. A dialog of a type other than the
    // front step's type gets no answer and is rejected after the wait.
    roteiro.quandoAbrir<TfrmConsultaPadrao>([](TfrmConsultaPadrao *d) { QTest::keyClick(d, Qt::Key_Return); });
    roteiro.quandoAbrir<TfrmConsultaPadrao>([](TfrmConsultaPadrao *d) {
        QTest::keyClick(d->findChild<QTableView *>(), Qt::Key_Down);
        QTest::keyClick(d, Qt::Key_Return);
    });
    filho<QTabWidget>("pcItens")->setCurrentIndex(1);
    filho<QTabWidget>("pcDetalheItem")->setCurrentIndex(1);
    clica("btnAlteraCST");
    EXPECT_EQ(roteiro.pendentes(), 0);
    // Rows 0 and 1 had code 060 and now have 010. Row 2 had 000, so it is left alone.
    EXPECT_EQ(item(0, "Tipo_Tributacao").toString(), QStringLiteral("010"));
    EXPECT_EQ(item(1, "Tipo_Tributacao").toString(), QStringLiteral("010"));
    EXPECT_EQ(item(2, "Tipo_Tributacao").toString(), QStringLiteral("000")) << "another code stays";

    // "Ok" before a new code: nothing changes.
    roteiro.quandoAbrir<TfrmAlteraCSOSN>([](TfrmAlteraCSOSN *d) {
        QTest::mouseClick(d->findChild<QPushButton *>(QStringLiteral("btnOk")), Qt::LeftButton);
    });
    clica("btnAlteraCSOSN");
    for (int k = 0; k < 3; ++k)
        EXPECT_EQ(item(k, "CSOSN").toString(), QStringLiteral("102"));
    // An "Ok" with no new CSOSN leaves every item at 102 and reports the blank code through the UI
    // port.
    EXPECT_EQ(nota.erp.ui.textosMensagens().last(), QString::fromUtf8("CSOSN está em branco!"));
}

TEST_F(JanelaNota, AtalhosDaJanela)
{
    // Ctrl+I imports (only while something is staged), Ctrl+O loads (the first activation, run
    // when the window appeared, turned the load commands on). Only the keys are under test here:
    // the commands themselves are cut off (they would open a file dialog and post this invoice).
    QObject::disconnect(filho<QAction>("actImporta"), &QAction::triggered, janela.get(), nullptr);
    QObject::disconnect(filho<QAction>("actCarregaXML"), &QAction::triggered, janela.get(), nullptr);
    // The spies count how often each action fires, now that the actions are connected to nothing
    // in the window.
    QSignalSpy importa(filho<QAction>("actImporta"), &QAction::triggered);
    QSignalSpy carrega(filho<QAction>("actCarregaXML"), &QAction::triggered);
    ASSERT_TRUE(janela->Ativou());
    QTest::keyClick(janela.get(), Qt::Key_I, Qt::ControlModifier);
    EXPECT_EQ(importa.count(), 1);
    QTest::keyClick(janela.get(), Qt::Key_O, Qt::ControlModifier);
    EXPECT_EQ(carrega.count(), 1);
    nota.NotaC().EmptyDataSet();
    QTest::keyClick(janela.get(), Qt::Key_I, Qt::ControlModifier);
    EXPECT_EQ(importa.count(), 1);

    // F2 searches, F3 goes to the value, Esc closes the product search.
    roteiro.quandoAbrir<TFConsulta>([](TFConsulta *c) {
        auto *cb = c->findChild<QComboBox *>(QStringLiteral("cbOpcoesPesquisa"));
        cb->setCurrentIndex(cb->findText(QString::fromUtf8("2 - Código")));
        auto *valor = c->findChild<QLineEdit *>(QStringLiteral("edtValorPesquisa"));
        valor->setText(QStringLiteral("123"));
        // Focus is moved to the combo first, so F2 and F3 are pressed with the focus away from the
        // value editor.
        cb->setFocus();
        QTest::keyClick(c, Qt::Key_F2);
        EXPECT_EQ(c->Linhas(), 1);
        QTest::keyClick(c, Qt::Key_F3);
        EXPECT_TRUE(valor->hasFocus());
        QTest::keyClick(c, Qt::Key_Escape);
    });
    // No item has a product code, so leaving with Esc must keep row 0's code empty.
    QTest::keyClick(janela.get(), Qt::Key_F1);
    EXPECT_EQ(roteiro.pendentes(), 0);
    EXPECT_EQ(item(0, "Codigo_do_Item").toString(), QString()) << "closed without a choice";
}
