// The window while a load, an import or a batch runs, and what a person may do around them: clicks
// and keys that would start another operation, closing the window, the item detail's pages after
// an import, and another company chosen for the staged invoice.
#include "JanelaDemo.h"

#include <QAction>
#include <QComboBox>
#include <QDirIterator>
#include <QFile>
#include <QLineEdit>
#include <QTabBar>
#include <QTabWidget>
#include <QTimer>
#include <QToolButton>

#include "nfe/CarregaArquivoNFe.h"
#include "staging/CarregaArquivos.h"

namespace {

class JanelaOperacoes : public JanelaDemo {
protected:
    // The archived XML files of the folder (posted invoices).
    QStringList arquivados() const
    {
        QStringList r;
        for (QDirIterator it(m_demo.pastaNFe + QStringLiteral("/Importado"), {QStringLiteral("*.xml")}, QDir::Files,
                             QDirIterator::Subdirectories);
             it.hasNext();)
            r << it.next();
        return r;
    }
    // The window's batch has begun and not ended (as its log says).
    bool emLote() const
    {
        const QString texto = log();
        return texto.contains(QStringLiteral("Importando Lote NF-e !")) && !texto.contains(QStringLiteral("Fim do processamento de Lote"));
    }
    // Text of the logs the window saved under its base folder.
    QString logsSalvos() const
    {
        QString r;
        for (QDirIterator it(m_dir.path(), {QStringLiteral("*.txt")}, QDir::Files, QDirIterator::Subdirectories); it.hasNext();) {
            const QString caminho = it.next();
            QFile f(caminho);
            if (QFileInfo(caminho).absolutePath().endsWith(QStringLiteral("/Logs")) && f.open(QIODevice::ReadOnly))
                r += QString::fromLatin1(f.readAll());
        }
        return r;
    }
};

// While the batch runs, its steps process events and switch the busy state on and off; every
// click and key that could start another operation comes in between. None may start one: each
// posted invoice has all of its items, and the batch ends as it would alone.
TEST_F(JanelaOperacoes, NadaComecaDuranteOLote)
{
    int tentativas = 0;
    QTimer intruso;
    intruso.setInterval(1);
    QObject::connect(&intruso, &QTimer::timeout, [&] {
        if (!emLote() || tentativas >= 60 || QApplication::activeModalWidget())
            return;
        ++tentativas;
        switch (tentativas % 6) {
        case 0:
            filho<QAction>("actImporta")->trigger();
            break;
        case 1:
            QTest::mouseClick(filho<QToolButton>("dxbtnImporta"), Qt::LeftButton);
            break;
        case 2:
            QTest::keyClick(janela.get(), Qt::Key_I, Qt::ControlModifier);
            break;
        case 3:
            QTest::mouseClick(filho<QToolButton>("dxbtnCarregaxml"), Qt::LeftButton);
            break;
        case 4:
            filho<QAction>("actCarregaXML")->trigger();
            filho<QAction>("actAtualizar")->trigger();
            break;
        default:
            QTest::mouseClick(filho<QToolButton>("dxbtnCarregaLote"), Qt::LeftButton);
            filho<QAction>("actBusca_Produto")->trigger();
            break;
        }
    });
    intruso.start();
    QTest::mouseClick(filho<QToolButton>("dxbtnCarregaLote"), Qt::LeftButton);
    intruso.stop();

    const QString texto = log();
    EXPECT_GT(tentativas, 6) << "the batch never let events through";
    EXPECT_EQ(roteiro.fechadosSemResposta(), 0) << "a command opened a question during the batch";
    EXPECT_FALSE(texto.contains(QStringLiteral("dentro de outra transação"))) << texto.toStdString();
    EXPECT_EQ(texto.count(QStringLiteral("Importando Lote NF-e !")), 1) << texto.toStdString();
    EXPECT_TRUE(texto.contains(QStringLiteral("Fim do processamento de Lote NF-e !"))) << texto.toStdString();

    const QStringList postados = arquivados();
    ASSERT_FALSE(postados.isEmpty()) << texto.toStdString();
    for (const QString &caminho : postados) {
        SCOPED_TRACE(caminho.toStdString());
        TNotasFiscais notas;
        ASSERT_TRUE(CarregaArquivoNFe(notas, caminho));
        const int itensNoArquivo = notas[0].NFe.Det.Count();
        const QString chave = QFileInfo(caminho).fileName().mid(3, 44);
        const auto nota = consulta(QStringLiteral("select \"Numero do Documento\", \"Codigo da Empresa\" from %1 where \"Chave_Acesso_NFe\" = '%2'")
                                       .arg(tabela("N_VENDAS", "NOTAC"), chave));
        ASSERT_EQ(nota.size(), 1);
        EXPECT_EQ(conta(QStringLiteral("select count(*) from %1 where \"Numero do Documento\" = '%2' and \"Codigo da Empresa\" = '%3'")
                            .arg(tabela("N_VENDAS", "NOTAI"), nota[0][0].toString(), nota[0][1].toString())),
                  itensNoArquivo);
    }
    // Nothing is left switched off or on.
    EXPECT_FALSE(janela->EmOperacao());
    EXPECT_TRUE(janela->centralWidget()->isEnabled());
    EXPECT_TRUE(filho<QToolButton>("dxbtnCarregaLote")->isEnabled());
    EXPECT_TRUE(filho<QToolButton>("dxbtnCarregaxml")->isEnabled());
    EXPECT_FALSE(filho<QAction>("actImporta")->isEnabled());
}

// Closing during the batch asks; "Sim" stops after the invoice in progress and closes with the
// batch's closing lines saved, "Não" lets the batch finish and the window stay.
class FecharDuranteOLote : public JanelaOperacoes, public ::testing::WithParamInterface<bool> {};

TEST_P(FecharDuranteOLote, PerguntaEObedece)
{
    const bool fecha = GetParam();
    bool pediu = false;
    QTimer fechador;
    fechador.setInterval(1);
    QObject::connect(&fechador, &QTimer::timeout, [&] {
        if (pediu || !emLote() || QApplication::activeModalWidget())
            return;
        pediu = true;
        responde(fecha ? TBotoesMensagem::BtSim : TBotoesMensagem::BtNao);
        janela->close();
    });
    fechador.start();
    QTest::mouseClick(filho<QToolButton>("dxbtnCarregaLote"), Qt::LeftButton);
    fechador.stop();
    QTest::qWait(50);

    ASSERT_TRUE(pediu);
    ASSERT_EQ(perguntas.size(), 1);
    EXPECT_TRUE(perguntas[0].contains(QStringLiteral("em andamento"))) << perguntas[0].toStdString();
    EXPECT_EQ(janela->isVisible(), !fecha);
    const QString salvo = logsSalvos();
    EXPECT_TRUE(salvo.contains(QStringLiteral("Fim do processamento de Lote NF-e !"))) << salvo.toStdString();
    EXPECT_EQ(salvo.contains(QStringLiteral("Lote interrompido")), fecha) << salvo.toStdString();
    if (fecha)
        EXPECT_LE(arquivados().size(), 1) << salvo.toStdString();
    else
        EXPECT_GT(arquivados().size(), 1) << salvo.toStdString();
}

INSTANTIATE_TEST_SUITE_P(SimENao, FecharDuranteOLote, ::testing::Bool());

// The item detail's pages stay reachable whatever loads, imports and page changes came before
// (the toolkit loses a tab's width when a visible tab is shown again after all were hidden).
TEST_F(JanelaOperacoes, PaginaImpostosSempreAlcancavel)
{
    auto *detalhe = filho<QTabWidget>("pcDetalheItem");
    auto *paginas = filho<QTabWidget>("pcItens");
    const auto confere = [&](const char *momento) {
        SCOPED_TRACE(momento);
        paginas->setCurrentWidget(filho<QWidget>("tsProdutos"));
        QTest::qWait(20);
        for (int i = 0; i < detalhe->count(); ++i) {
            EXPECT_TRUE(detalhe->isTabVisible(i)) << detalhe->tabText(i).toStdString();
            EXPECT_GT(detalhe->tabBar()->tabRect(i).width(), 20) << detalhe->tabText(i).toStdString();
        }
        const int impostos = detalhe->indexOf(filho<QWidget>("tsImpostos"));
        QTest::mouseClick(detalhe->tabBar(), Qt::LeftButton, {}, detalhe->tabBar()->tabRect(impostos).center());
        EXPECT_EQ(detalhe->currentIndex(), impostos);
    };
    // The calls a load and an import make, in the order they make them, with the taxes page on
    // screen before.
    janela->mostraPagina(QStringLiteral("pcItens"), true);
    janela->MostraAbasDetalhe(true);
    paginas->setCurrentWidget(filho<QWidget>("tsProdutos"));
    QTest::qWait(100);
    detalhe->setCurrentWidget(filho<QWidget>("tsImpostos"));
    QTest::qWait(50);
    paginas->setCurrentWidget(filho<QWidget>("tsDados"));
    janela->MostraAbasDetalhe(false);
    janela->MostraAbasDetalhe(true);
    janela->MostraAbasDetalhe(true);
    janela->paginaAtiva(QStringLiteral("Dados do Item"));
    janela->mostraPagina(QStringLiteral("pcItens"), true);
    confere("shown twice");

    // The same with a real invoice: loaded, posted from the taxes page, and the next one loaded.
    carregaPrimeira();
    paginas->setCurrentWidget(filho<QWidget>("tsProdutos"));
    QTest::qWait(50);
    detalhe->setCurrentWidget(filho<QWidget>("tsImpostos"));
    QTest::qWait(50);
    responde(TBotoesMensagem::BtNao);
    QTest::keyClick(filho<QWidget>("grdItens"), Qt::Key_I, Qt::ControlModifier);
    ASSERT_EQ(perguntas.size(), 2) << log().toStdString();
    carregaPrimeira();
    confere("after an import");
}

// Another company chosen in the combo moves the whole staged invoice: header, items,
// installments and receivables are posted under it, and the name shown follows.
TEST_F(JanelaOperacoes, OutraEmpresaValeParaANotaInteira)
{
    carregaPrimeira();
    TPreparacao &prep = janela->Preparacao();
    const QString numero = prep.Datasets.NotaC().Value(QStringLiteral("Numero_do_Documento")).toString();
    const QString antes = prep.Datasets.NotaC().Value(QStringLiteral("Codigo_da_Empresa")).toString();
    ASSERT_GT(prep.Datasets.NotaV().RecordCount(), 0) << "the first sample must have installments";
    auto *combo = filho<QComboBox>("cbEmpresa");
    int outra = -1;
    for (int i = 0; i < combo->count() && outra < 0; ++i)
        if (combo->itemData(i).toString() != antes)
            outra = i;
    ASSERT_GE(outra, 0);
    const QString nova = combo->itemData(outra).toString();
    const QString nome = consulta(QStringLiteral("select \"Nome Fantasia Empresa\" from %1 where \"Codigo da Empresa\" = '%2'")
                                      .arg(tabela("N_CADASTRO", "EMPRESAS"), nova))
                             .value(0)
                             .value(0)
                             .toString();
    combo->setCurrentIndex(outra);
    emit combo->activated(outra);
    EXPECT_EQ(filho<QLineEdit>("edtNome_Fantasia_Empresa")->text(), nome);

    filho<QTabWidget>("pcItens")->setCurrentWidget(filho<QWidget>("tsProdutos"));
    EXPECT_TRUE(filho<QAction>("actImporta")->isEnabled());
    EXPECT_EQ(QApplication::activeWindow(), janela.get());
    const int receberAntes = conta(QStringLiteral("select count(*) from %1").arg(tabela("N_CTAREC", "DUPLIC")));
    responde(TBotoesMensagem::BtNao);
    QTest::keyClick(filho<QWidget>("grdItens"), Qt::Key_I, Qt::ControlModifier);
    ASSERT_TRUE(log().contains(QStringLiteral("NotaC gravada"))) << log().toStdString();

    for (const char *t : {"NOTAC", "NOTAI", "NOTAV"}) {
        SCOPED_TRACE(t);
        const QString sql = QStringLiteral("select count(*) from %1 where \"Numero do Documento\" = '%2' and \"Codigo da Empresa\" = '%3'");
        EXPECT_GT(conta(sql.arg(tabela("N_VENDAS", t), numero, nova)), 0);
        EXPECT_EQ(conta(sql.arg(tabela("N_VENDAS", t), numero, antes)), 0);
    }
    const auto receber = consulta(QStringLiteral("select \"Codigo da Empresa\" from %1").arg(tabela("N_CTAREC", "DUPLIC")));
    ASSERT_GT(receber.size(), receberAntes) << log().toStdString();
    for (int i = receberAntes; i < receber.size(); ++i)
        EXPECT_EQ(receber[i][0].toString(), nova);
}

} // namespace
