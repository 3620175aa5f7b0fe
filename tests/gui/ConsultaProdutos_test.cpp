/*
 * Covers the product search dialog, the pattern its search words turn into, and the two dialogs
 * that change an item's CST or CSOSN by chaining standard lookups. The fixture seeds four items,
 * one of them inactive, and each test starts with no saved INI. The tests drive the dialogs with
 * real clicks and keys, partly through handlers queued before a modal dialog opens. They then
 * check the grid rows, the chosen code, the warnings recorded by the test UI, and the search the
 * INI remembers between showings.
 */
#include <gtest/gtest.h>

#include "Dialogos.h"
#include "ErpTeste.h"
#include "ImprimeQt.h"

#include <QComboBox>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QTest>

#include "core/Bibliot.h"
#include "lookup/TFConsulta.h"
#include "lookup/TfrmAlteraCSOSN.h"
#include "lookup/TfrmAlteraCST.h"
#include "lookup/TfrmConsultaPadrao.h"

namespace {

class ConsultaProdutos : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The search dialog saves its last option and value in the program INI and restores them
        // on later showings, so each test starts without one.
        QFile::remove(ArquivoIniPrograma());
        // Item 0002 has an empty Inativo and still appears; only 0003, marked S, is kept out of
        // results.
        struct Produto {
            const char *codigo, *descricao, *inativo, *marca;
        } produtos[] = {
            {"0000000001", "TUBO PVC 150MM", "N", "TIGRE"},
            {"0000000002", "TUBO PVC 100MM", "", "TIGRE"},
            {"0000000003", "TUBO COBRE 150MM", "S", "ELUMA"},
            {"0000000004", "JOELHO O'NEIL 150", "N", "O'NEIL"},
        };
        for (const Produto &p : produtos)
            erp.executa(QStringLiteral("N_ESTOQUE"),
                        QStringLiteral("insert into \":N_ESTOQUE:ITENS\" (\"Codigo do Item\", \"Descricao do Item\", "
                                       "\"Inativo\", \"Descricao da Marca\") values (:c, :d, :i, :m)"),
                        {{QStringLiteral("c"), QString::fromUtf8(p.codigo)},
                         {QStringLiteral("d"), QString::fromUtf8(p.descricao)},
                         {QStringLiteral("i"), QString::fromUtf8(p.inativo)},
                         {QStringLiteral("m"), QString::fromUtf8(p.marca)}});
        // With this set, the first showing does not search on its own;
        // EnterEscolheEscFechaSemEscolhaEOIniGuardaAUltimaPesquisa relies on it.
        erp.dm->FPrimeiraConsulta = true;
    }
    // Removing the file again keeps searches saved here from reaching other tests.
    void TearDown() override { QFile::remove(ArquivoIniPrograma()); }

    static void pesquisa(TFConsulta &c, const QString &opcao, const QString &valor)
    {
        auto *cb = c.findChild<QComboBox *>(QStringLiteral("cbOpcoesPesquisa"));
        // An option text absent from the combo gives findText -1, which leaves no option chosen.
        // That is how the empty-option case is built.
        cb->setCurrentIndex(cb->findText(opcao));
        c.findChild<QLineEdit *>(QStringLiteral("edtValorPesquisa"))->setText(valor);
        QTest::mouseClick(c.findChild<QPushButton *>(QStringLiteral("btnIr")), Qt::LeftButton);
    }
    // Reads the code column (column 0) of each grid row in display order, giving an empty list
    // when the search found nothing.
    static QStringList codigos(TFConsulta &c)
    {
        auto *g = c.findChild<QTableView *>(QStringLiteral("grdItens"));
        QStringList r;
        for (int i = 0; i < g->model()->rowCount(); ++i)
            r << g->model()->index(i, 0).data().toString();
        return r;
    }

    ErpTeste erp;
    RoteiroDialogos roteiro;
};

} // namespace

// Words split on blanks or commas, and repeated separators count once. Each word is wrapped in %,
// as in "TUB 150" → "%TUB%150%". A double-quoted phrase stays one word, blanks included.
TEST(PadraoPesquisa, PalavrasSeparadasPorBrancoOuVirgula)
{
    struct Caso {
        const char *valor, *padrao;
    } casos[] = {
        {"TUB 150", "%TUB%150%"},
        {"TUB,150", "%TUB%150%"},
        {"TUB  150", "%TUB%150%"},
        {"\"TUBO PVC\" 150", "%TUBO PVC%150%"},
        {"O'NEIL", "%O'NEIL%"},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.valor);
        EXPECT_EQ(TFConsulta::Padrao(QString::fromUtf8(c.valor)), QString::fromUtf8(c.padrao));
    }
}

TEST_F(ConsultaProdutos, PesquisaPorOpcaoSemInativosEComOValorComoParametro)
{
    TFConsulta c;
    c.show();
    struct Caso {
        const char *opcao, *valor;
        QStringList esperado;
    } casos[] = {
        {"1 - Descrição", "TUB 150", {"0000000001"}},
        {"1 - Descrição", "TUBO", {"0000000002", "0000000001"}}, // by description
        {"4 - Marca", "O'NEIL", {"0000000004"}},                 // a quote is a value, not SQL
        {"2 - Código", "3", {}},                                 // inactive never appears
        {"1 - Descrição", "%') or 1=1 --", {}},
    };
    for (const Caso &k : casos) {
        SCOPED_TRACE(k.valor);
        pesquisa(c, QString::fromUtf8(k.opcao), QString::fromUtf8(k.valor));
        // "TUBO" lists 0002 before 0001 because the results come in description order, and 100MM
        // sorts before 150MM.
        EXPECT_EQ(codigos(c), k.esperado);
    }
    // The search text holds a :Padrao placeholder, so the typed value is bound as a parameter. The
    // quote in O'NEIL and the injection attempt therefore match as plain text.
    EXPECT_TRUE(TFConsulta::TextoPesquisa(QStringLiteral("Descricao do Item")).contains(QStringLiteral(":Padrao")));
}

TEST_F(ConsultaProdutos, OpcaoOuValorFaltandoAvisamSemPesquisar)
{
    TFConsulta c;
    c.show();
    // No option chosen: only the option warning shows, and no search runs.
    pesquisa(c, QString(), QStringLiteral("TUBO"));
    pesquisa(c, QString::fromUtf8("1 - Descrição"), QString());
    EXPECT_EQ(erp.ui.textosMensagens(),
              (QStringList{QStringLiteral("Informe a Opção de Pesquisa!"), QStringLiteral("Informe o valor de Pesquisa!")}));
    // Neither attempt filled the grid.
    EXPECT_EQ(c.Linhas(), 0);
}

TEST_F(ConsultaProdutos, EnterEscolheEscFechaSemEscolhaEOIniGuardaAUltimaPesquisa)
{
    TFConsulta c;
    roteiro.quandoAbrir<TFConsulta>([](TFConsulta *d) {
        // FPrimeiraConsulta keeps this first showing empty until the handler searches.
        EXPECT_EQ(d->Linhas(), 0) << "no automatic search at the first showing";
        pesquisa(*d, QString::fromUtf8("1 - Descrição"), QStringLiteral("TUBO"));
        auto *g = d->findChild<QTableView *>(QStringLiteral("grdItens"));
        g->setFocus();
        // The grid opens on the first result, 0002, so one Down selects 0001 before Return chooses
        // it.
        QTest::keyClick(g, Qt::Key_Down);
        QTest::keyClick(g, Qt::Key_Return);
    });
    c.exec();
    EXPECT_EQ(c.Item_Selecionado, QStringLiteral("0000000001"));
    // Running the search writes the option and value under CONSULTA_ITENS, which the next showing
    // reads.
    EXPECT_EQ(LeIni(QStringLiteral("CONSULTA_ITENS"), QStringLiteral("OPCAO_PESQUISA"), QString()),
              QString::fromUtf8("1 - Descrição"));
    EXPECT_EQ(LeIni(QStringLiteral("CONSULTA_ITENS"), QStringLiteral("VALOR_PESQUISA"), QString()), QStringLiteral("TUBO"));

    // Later showings restore the option and value and search at once; Esc chooses nothing.
    roteiro.quandoAbrir<TFConsulta>([](TFConsulta *d) {
        // The restored search has already run: both TUBO items are listed before any key is
        // pressed.
        EXPECT_EQ(d->Linhas(), 2);
        QTest::keyClick(d, Qt::Key_Escape);
    });
    c.exec();
    // Escape clears the earlier choice, so a cancelled showing leaves nothing selected.
    EXPECT_TRUE(c.Item_Selecionado.isEmpty());

    // An option text that is not one of the six leaves none chosen: the automatic search warns.
    GravaIni(QStringLiteral("CONSULTA_ITENS"), QStringLiteral("OPCAO_PESQUISA"), QStringLiteral("9 - Outra"));
    roteiro.quandoAbrir<TFConsulta>([](TFConsulta *d) { QTest::keyClick(d, Qt::Key_Escape); });
    c.exec();
    // The stored option matches no combo item, so the automatic search finds no option and warns
    // as a manual search would.
    EXPECT_TRUE(erp.ui.textosMensagens().contains(QStringLiteral("Informe a Opção de Pesquisa!")));
    EXPECT_EQ(roteiro.pendentes(), 0);
}

TEST_F(ConsultaProdutos, AlterarCstEscolheOrigemESituacao)
{
    TfrmAlteraCST d;
    // The origin code is only shown and kept; choosing the new CST leaves it unchanged.
    d.SetCST_Origem(QStringLiteral("060"));
    EXPECT_EQ(d.findChild<QLineEdit *>(QStringLiteral("edtCST_Origem"))->text(), QStringLiteral("060"));
    // Origin 0 (first row), then situation 10 (second row), then Ok.
    roteiro.quandoAbrir<TfrmAlteraCST>([](TfrmAlteraCST *c) {
        // Clicking here opens two standard lookups in turn, origin and then situation, answered by
        // the two handlers queued below.
        QTest::mouseClick(c->findChild<QPushButton *>(QStringLiteral("btnCST_Alterado")), Qt::LeftButton);
        QTest::mouseClick(c->findChild<QPushButton *>(QStringLiteral("btnOk")), Qt::LeftButton);
    });
    // Return on the first origin row picks 0.
    roteiro.quandoAbrir<TfrmConsultaPadrao>([](TfrmConsultaPadrao *c) { QTest::keyClick(c, Qt::Key_Return); });
    // Down then Return picks the second situation row, 10; joined with origin 0 that gives "010".
    roteiro.quandoAbrir<TfrmConsultaPadrao>([](TfrmConsultaPadrao *c) {
        QTest::keyClick(c->findChild<QTableView *>(), Qt::Key_Down);
        QTest::keyClick(c, Qt::Key_Return);
    });
    EXPECT_EQ(d.exec(), QDialog::Accepted);
    EXPECT_EQ(d.CST_Alterado(), QStringLiteral("010"));
    EXPECT_EQ(d.CST_Origem(), QStringLiteral("060"));

    // Cancelling the situation keeps only the origin digit.
    TfrmAlteraCST e;
    roteiro.quandoAbrir<TfrmConsultaPadrao>([](TfrmConsultaPadrao *c) { QTest::keyClick(c, Qt::Key_Return); });
    roteiro.quandoAbrir<TfrmConsultaPadrao>([](TfrmConsultaPadrao *c) { QTest::keyClick(c, Qt::Key_Escape); });
    // Called without exec: the origin lookup gives 0, and Escape on the situation lookup stops
    // before a situation is added.
    QTest::mouseClick(e.findChild<QPushButton *>(QStringLiteral("btnCST_Origem")), Qt::LeftButton);
    EXPECT_EQ(e.CST_Origem(), QStringLiteral("0"));
}

TEST_F(ConsultaProdutos, OkSemOsDoisCodigosAvisaECancela)
{
    struct Caso {
        const char *nome;
        // Both dialogs share DialogoAlteraCodigo, so one handler typed on that base answers
        // either.
        std::function<std::unique_ptr<DialogoAlteraCodigo>()> cria;
        const char *mensagem;
    } casos[] = {
        {"CST", [] {
             auto d = std::make_unique<TfrmAlteraCST>();
             d->SetCST_Origem(QStringLiteral("060"));
             return std::unique_ptr<DialogoAlteraCodigo>(std::move(d));
         }, "CST está em branco!"},
        {"CSOSN", [] {
             auto d = std::make_unique<TfrmAlteraCSOSN>();
             d->SetCSOSN_Origem(QStringLiteral("102"));
             return std::unique_ptr<DialogoAlteraCodigo>(std::move(d));
         }, "CSOSN está em branco!"},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nome);
        auto d = c.cria();
        roteiro.quandoAbrir<DialogoAlteraCodigo>([](DialogoAlteraCodigo *x) {
            QTest::mouseClick(x->findChild<QPushButton *>(QStringLiteral("btnOk")), Qt::LeftButton);
        });
        // Ok with no new code shows the warning and closes the dialog as rejected, not accepted.
        EXPECT_EQ(d->exec(), QDialog::Rejected);
        EXPECT_EQ(erp.ui.textosMensagens().last(), QString::fromUtf8(c.mensagem));
    }
    // The new CSOSN cannot be looked up while the current one is empty; an empty text set by the
    // caller still counts as given.
    TfrmAlteraCSOSN d;
    d.SetCSOSN_Origem(QString());
    // With the current CSOSN empty, the lookup for the new one warns instead of opening.
    QTest::mouseClick(d.findChild<QPushButton *>(QStringLiteral("btnCSOSN_Alterado")), Qt::LeftButton);
    EXPECT_EQ(erp.ui.textosMensagens().last(), QString::fromUtf8("CSOSN Origem está em branco!"));
    // Every queued handler was used.
    EXPECT_EQ(roteiro.pendentes(), 0);
}
