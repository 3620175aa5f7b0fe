#include <gtest/gtest.h>

#include "Dialogos.h"
#include "JanelaDemo.h"
#include "DigitaNaGrade.h"
#include "ImprimeQt.h"

#include <QAction>
#include <QDir>
#include <QDirIterator>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTemporaryDir>
#include <QTest>
#include <QTabWidget>
#include <QTableView>
#include <QScrollArea>
#include <QTextEdit>
#include <QToolButton>

#include "app/cli/demo/AmostrasDemo.h"
#include "app/cli/demo/GeradorDemo.h"
#include "app/gui/PassosAtivacaoErp.h"
#include "app/gui/TMensagensDialogo.h"
#include "app/gui/TfrmLumexoVenda.h"
#include "core/Log.h"
#include "core/UiPort.h"
#include "data/DataSetMemoria.h"
#include "erpdb/DM_BDE.h"
#include "staging/Preparacao.h"
#include "tests/nfe/NFeXmlTeste.h"

// The window's own commands on the demonstration ERP, as a person uses them: the load button in
// folder mode stages the first invoice of the folder, another product is typed into the items grid,
// "Importar" posts it, and the file moves to the archive. Questions are answered on screen.
namespace {

// The demonstration window of the other window tests, taller here so that the pages need no scrolling
// in the pictures.
class JanelaImporta : public JanelaDemo {
protected:
    void SetUp() override
    {
        JanelaDemo::SetUp();
        if (!HasFatalFailure())
            janela->resize(1280, 900);
    }
};

} // namespace

TEST_F(JanelaImporta, CarregaEditaEImportaAPrimeiraNotaDaPasta)
{
    TPreparacao &prep = janela->Preparacao();
    const int notasAntes = consulta(QStringLiteral("select count(*) from %1").arg(tabela("N_VENDAS", "NOTAC")))[0][0].toInt();

    // "Sim" to "Carregar Lote XML ?" is the folder mode: the first loadable file is staged and shown.
    responde(TBotoesMensagem::BtSim);
    QTest::mouseClick(filho<QToolButton>("dxbtnCarregaxml"), Qt::LeftButton);
    ASSERT_EQ(prep.Datasets.NotaC().RecordCount(), 1) << log().toStdString();
    EXPECT_FALSE(prep.Estado.EscolheArquivo);
    const QString arquivo = prep.Estado.ArquivoXML;
    const QString numero = prep.Datasets.NotaC().Value(QStringLiteral("Numero_do_Documento")).toString();
    const QString chave = prep.Datasets.NotaC().Value(QStringLiteral("Chave_Acesso_NFE")).toString();
    EXPECT_EQ(filho<QLineEdit>("edtChave_Acesso_NFE")->text(), chave);
    EXPECT_GT(prep.Datasets.NotaI().RecordCount(), 0);
    EXPECT_TRUE(filho<QAction>("actImporta")->isEnabled());
    EXPECT_TRUE(janela->centralWidget()->isEnabled());
    // Pictures of the pages with the demonstration invoice, for a person to look at.
    const QString capturas = QStringLiteral(LUMEXO_BINARY_DIR) + QStringLiteral("/capturas");
    QDir().mkpath(capturas);
    auto *paginas = filho<QTabWidget>("pcItens");
    for (int i = 0; i < paginas->count(); ++i) {
        paginas->setCurrentIndex(i);
        QTest::qWait(10);
        EXPECT_TRUE(janela->grab().save(QStringLiteral("%1/demo-%2.png").arg(capturas, paginas->widget(i)->objectName())));
    }
    paginas->setCurrentIndex(0);

    // The first item becomes another product of the register, typed in the grid. (The offscreen
    // platform does not give the window back its activation when the question closes; a person
    // clicks into it.)
    QApplication::setActiveWindow(janela.get());
    ASSERT_TRUE(QTest::qWaitForWindowActive(janela.get()));
    TDataSetMemoria &itens = prep.Datasets.NotaI();
    const int colCodigo = itens.FieldIndex(QStringLiteral("Codigo_do_Item"));
    const QString codigoAntes = itens.ValorNaLinha(0, colCodigo).toString();
    QString outro;
    for (const QVariantList &l : consulta(QStringLiteral("select \"Codigo do Item\" from %1 order by 1").arg(tabela("N_ESTOQUE", "ITENS"))))
        if (l[0].toString() != codigoAntes) {
            outro = l[0].toString();
            break;
        }
    ASSERT_FALSE(outro.isEmpty());
    auto *grade = filho<QTableView>("grdItens");
    DigitaNaGrade(grade, 0, QStringLiteral("Codigo_do_Item"), outro);
    ASSERT_EQ(itens.ValorNaLinha(0, colCodigo).toString(), outro) << log().toStdString();
    const QString observacao = filho<QTextEdit>("REObs")->toPlainText();

    // Ctrl+I posts it; in folder mode the next file is offered, and refused here.
    responde(TBotoesMensagem::BtNao);
    QTest::keyClick(grade, Qt::Key_I, Qt::ControlModifier);
    EXPECT_EQ(roteiro.pendentes(), 0);
    EXPECT_EQ(roteiro.fechadosSemResposta(), 0) << perguntas.join(u'|').toStdString();
    ASSERT_EQ(perguntas.size(), 2) << log().toStdString();
    EXPECT_TRUE(perguntas[0].contains(QStringLiteral("Carregar Lote XML ?"))) << perguntas[0].toStdString();
    EXPECT_TRUE(perguntas[1].contains(QString::fromUtf8("Carregar próximo XML NF-e  ?"))) << perguntas[1].toStdString();

    EXPECT_TRUE(log().contains(QStringLiteral("NotaC gravada"))) << log().toStdString();
    const auto linhas = consulta(QStringLiteral("select \"Observacao na Nota Fiscal\" from %1 where \"Chave_Acesso_NFe\" = '%2'")
                                     .arg(tabela("N_VENDAS", "NOTAC"), chave));
    ASSERT_EQ(linhas.size(), 1) << log().toStdString();
    EXPECT_EQ(linhas[0][0].toString(), observacao);
    const auto item1 = consulta(QStringLiteral("select \"Codigo do Item\" from %1 where \"Numero do Documento\" = '%2' and \"Item do Documento\" = 1")
                                    .arg(tabela("N_VENDAS", "NOTAI"), numero));
    ASSERT_EQ(item1.size(), 1);
    EXPECT_EQ(item1[0][0].toString(), outro);
    EXPECT_EQ(consulta(QStringLiteral("select count(*) from %1").arg(tabela("N_VENDAS", "NOTAC")))[0][0].toInt(), notasAntes + 1);
    EXPECT_GT(consulta(QStringLiteral("select count(*) from %1 where \"Numero do Documento\" = '%2'")
                           .arg(tabela("N_VENDAS", "NOTAI"), numero))[0][0].toInt(), 0);

    // The file went to the month's archive folder; the pages are empty and "Importar" is off.
    EXPECT_FALSE(QFileInfo::exists(m_demo.pastaNFe + QLatin1Char('/') + arquivo));
    QDirIterator arquivados(m_demo.pastaNFe + QStringLiteral("/Importado"), {arquivo}, QDir::Files, QDirIterator::Subdirectories);
    EXPECT_TRUE(arquivados.hasNext()) << arquivo.toStdString();
    EXPECT_TRUE(prep.Datasets.NotaC().IsEmpty());
    EXPECT_FALSE(filho<QAction>("actImporta")->isEnabled());
    EXPECT_TRUE(filho<QLineEdit>("edtChave_Acesso_NFE")->text().isEmpty());

    // The import left the corrections off; the next invoice loaded can be corrected again.
    responde(TBotoesMensagem::BtSim);
    QTest::mouseClick(filho<QToolButton>("dxbtnCarregaxml"), Qt::LeftButton);
    ASSERT_EQ(prep.Datasets.NotaC().RecordCount(), 1) << log().toStdString();
    EXPECT_NE(prep.Estado.ArquivoXML, arquivo);
    for (const char *nome : {"btnAlteraCST", "btnAlteraCSOSN"})
        EXPECT_TRUE(filho<QWidget>(nome)->isEnabled()) << nome;
    EXPECT_TRUE(filho<QAction>("actBusca_Produto")->isEnabled());
}

TEST_F(JanelaImporta, LoteDaJanelaImportaTodasAsNotasDaPasta)
{
    const int notasAntes = consulta(QStringLiteral("select count(*) from %1").arg(tabela("N_VENDAS", "NOTAC")))[0][0].toInt();
    QTest::mouseClick(filho<QToolButton>("dxbtnCarregaLote"), Qt::LeftButton);
    EXPECT_EQ(roteiro.fechadosSemResposta(), 0);
    const QString texto = log();
    EXPECT_TRUE(texto.contains(QStringLiteral("Importando Lote NF-e !"))) << texto.toStdString();
    EXPECT_TRUE(texto.contains(QStringLiteral("Fim do processamento de Lote NF-e !"))) << texto.toStdString();
    // Each sample has the outcome the demonstration gives it: the importable ones of the folder are
    // posted and archived, the refused ones stay where they were with their reason in the log; the
    // entry invoice's subfolder is not part of this batch.
    GeradorDemo::Opcoes o;
    o.produtos = GeradorDemo::kProdutosMin;
    o.clientes = GeradorDemo::kClientesMin;
    QStringList importaveis, recusados;
    for (const AmostrasDemo::Arquivo &a : AmostrasDemo::Gera(o)) {
        if (!a.pasta.isEmpty())
            continue;
        if (a.esperado == QStringLiteral("importado"))
            importaveis << a.nome;
        else
            recusados << a.nome;
    }
    ASSERT_FALSE(importaveis.isEmpty());
    ASSERT_FALSE(recusados.isEmpty());
    QStringList arquivadas;
    for (QDirIterator it(m_demo.pastaNFe + QStringLiteral("/Importado"), QDir::Files, QDirIterator::Subdirectories); it.hasNext();)
        arquivadas << QFileInfo(it.next()).fileName();
    arquivadas.sort();
    importaveis.sort();
    EXPECT_EQ(arquivadas, importaveis) << texto.toStdString();
    const int postadas = consulta(QStringLiteral("select count(*) from %1").arg(tabela("N_VENDAS", "NOTAC")))[0][0].toInt() - notasAntes;
    EXPECT_EQ(postadas, importaveis.size());
    for (const QString &nome : std::as_const(recusados)) {
        SCOPED_TRACE(nome.toStdString());
        EXPECT_TRUE(QFileInfo::exists(m_demo.pastaNFe + u'/' + nome));
        EXPECT_TRUE(texto.contains(nome)) << "a recusa cita o arquivo";
    }
    EXPECT_TRUE(janela->centralWidget()->isEnabled());
    EXPECT_FALSE(filho<QAction>("actImporta")->isEnabled());
}

// An invoice of the consumption-tax reform shows its IBS, CBS and IS on the item's "Impostos" page and
// its totals on "Totais", as the file states them.
TEST_F(JanelaImporta, MostraIBSCBSEISDaNota)
{
    for (QDirIterator it(m_demo.pastaNFe, {QStringLiteral("*.xml")}, QDir::Files); it.hasNext();) {
        QFile f(it.next());
        ASSERT_TRUE(f.open(QIODevice::ReadWrite));
        const QByteArray com = NFeXmlTeste::ComGruposReforma(f.readAll(), "0.00");
        f.resize(0);
        f.write(com);
    }
    TPreparacao &prep = janela->Preparacao();
    responde(TBotoesMensagem::BtSim);
    QTest::mouseClick(filho<QToolButton>("dxbtnCarregaxml"), Qt::LeftButton);
    ASSERT_EQ(prep.Datasets.NotaC().RecordCount(), 1) << log().toStdString();
    const int itens = prep.Datasets.NotaI().RecordCount();
    ASSERT_GT(itens, 0);

    auto *paginas = filho<QTabWidget>("pcItens");
    auto *detalhe = filho<QTabWidget>("pcDetalheItem");
    paginas->setCurrentWidget(filho<QWidget>("tsProdutos"));
    detalhe->setCurrentWidget(filho<QWidget>("tsImpostos"));
    // For the picture: the item's detail scrolled to the reform's box.
    auto *caixa = filho<QWidget>("gbReformaItem");
    for (QWidget *w = caixa->parentWidget(); w; w = w->parentWidget()) {
        if (auto *rolagem = qobject_cast<QScrollArea *>(w)) {
            rolagem->ensureWidgetVisible(caixa);
            break;
        }
    }
    QTest::qWait(10);
    const QString capturas = QStringLiteral(LUMEXO_BINARY_DIR) + QStringLiteral("/capturas");
    QDir().mkpath(capturas);
    EXPECT_TRUE(janela->grab().save(capturas + QStringLiteral("/reforma-impostos.png")));
    EXPECT_EQ(filho<QLineEdit>("edtIBSCBS_CST")->text(), QStringLiteral("000"));
    EXPECT_EQ(filho<QLineEdit>("edtIBSCBS_cClassTrib")->text(), QStringLiteral("000001"));
    EXPECT_EQ(filho<QLineEdit>("edtCBS_Valor")->text(), QStringLiteral("0,09"));
    EXPECT_EQ(filho<QLineEdit>("edtIS_Valor")->text(), QStringLiteral("0,10"));
    EXPECT_TRUE(filho<QWidget>("gbReformaItem")->isVisible());

    paginas->setCurrentWidget(filho<QWidget>("tsTotais"));
    QTest::qWait(10);
    EXPECT_TRUE(janela->grab().save(capturas + QStringLiteral("/reforma-totais.png")));
    const QLocale brasil(QLocale::Portuguese, QLocale::Brazil);
    EXPECT_EQ(filho<QLineEdit>("edtTotCBS_Total")->text(), brasil.toString(0.09 * itens, 'f', 2));
    EXPECT_EQ(filho<QLineEdit>("edtTotIS_Total")->text(), brasil.toString(0.10 * itens, 'f', 2));
}
