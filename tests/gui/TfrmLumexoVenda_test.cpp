/*
 * Drives the main sale window through its public calls and through child widgets found by object
 * name, checking captions, enabled states, log output and the UI port the window installs. A fake
 * set of activation steps is handed over with defineAtivacao before FormActivate, so tests can
 * count table controllers, client reads and releases, and can make any step throw. Log lines are
 * read back from the shared Log, and the window's status comes from Ativou, ErrO and the enabled
 * state of actions and buttons. Activation runs once per window, and closing releases the
 * controllers once.
 */
#include <gtest/gtest.h>

#include "ImprimeQt.h"

#include <QAction>
#include <QDockWidget>
#include <QHelpEvent>
#include <QLabel>
#include <QMenu>
#include <QProgressBar>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>
#include <QTextEdit>
#include <QToolBar>
#include <QToolButton>
#include <stdexcept>

#include "core/Erro.h"
#include "core/Log.h"
#include "core/UiPort.h"
#include "app/gui/PassosAtivacao.h"
#include "app/gui/SaidaLogJanela.h"
#include "app/gui/TfrmLumexoVenda.h"

namespace {

// Records the calls of the first activation; throws at a chosen step (12 = reading the client code).
class PassosFalsos : public PassosAtivacao {
public:
    // A failure step of 0 never matches, since the steps run from 1 to 12; comoELumexo chooses
    // between the application's ELumexo and a standard exception, so both kinds of error reach the
    // window's handling.
    explicit PassosFalsos(int falhaNoPasso = 0, bool comoELumexo = true)
        : m_falha(falhaNoPasso), m_eLumexo(comoELumexo) {}
    void criaControlador(int passo, const QString &tabela) override
    {
        falhaSeFor(passo);
        // The entry is recorded only after the failure check, so a throw at step k leaves k-1
        // entries; failing at step 6, for example, records steps 1 to 5.
        tabelas << QString::number(passo) + u' ' + tabela;
    }
    void leCodigoCliente() override
    {
        // Step 12 is the client read, so it can fail only after all 11 controllers exist.
        falhaSeFor(12);
        ++leiturasCliente;
    }
    // Releases are counted so the close tests can check they happen exactly once.
    void liberaControladores() override { ++liberacoes; }

    // Each entry is "step table", e.g. "3 NotaI", which keeps both the order and the step number
    // the window passes.
    QStringList tabelas;
    int leiturasCliente = 0;
    int liberacoes = 0;

private:
    // Throws only when passo equals the chosen failure step; otherwise the call goes on normally.
    void falhaSeFor(int passo)
    {
        if (passo != m_falha)
            return;
        if (m_eLumexo)
            throw ELumexo(QStringLiteral("Tabela NOTAI não encontrada"));
        throw std::runtime_error("disco cheio");
    }
    int m_falha;
    bool m_eLumexo;
};

class JanelaPrincipal : public ::testing::Test {
protected:
    // Every test window gets definePausaFinal(0) before use; args go to the constructor, where the
    // working-directory test puts its drive letter.
    std::unique_ptr<TfrmLumexoVenda> criaJanela(const QStringList &args = {})
    {
        auto j = std::make_unique<TfrmLumexoVenda>(args);
        j->definePausaFinal(0);
        return j;
    }
    template <typename T>
    static T *filho(const QObject *janela, const char *nome)
    {
        // A missing child records a non-fatal failure naming it and yields null, so callers that
        // dereference the result assert first.
        T *w = janela->findChild<T *>(QString::fromLatin1(nome));
        EXPECT_NE(w, nullptr) << nome;
        return w;
    }
    static QStringList linhasDoLog() { return Log().LtLog(); }
    // Names are tried as QAction first, then as any QWidget, because the lists mix actions
    // (act...) and ribbon buttons (dxbtn...); a name matching neither fails the test and counts as
    // disabled.
    static bool habilitado(const QObject *janela, const char *nome)
    {
        if (auto *a = janela->findChild<QAction *>(QString::fromLatin1(nome)))
            return a->isEnabled();
        if (auto *w = janela->findChild<QWidget *>(QString::fromLatin1(nome)))
            return w->isEnabled();
        ADD_FAILURE() << "sem " << nome;
        return false;
    }
};

TEST_F(JanelaPrincipal, NomesLegendasDicasEAtalhos)
{
    auto j = criaJanela();
    EXPECT_EQ(j->objectName(), QStringLiteral("frmLumexoVenda"));
    EXPECT_EQ(j->windowTitle(), QStringLiteral("Tarvo - Lumexo - Venda"));
    struct Caso {
        const char *nome;
        const char *legenda;
        const char *dica;
        const char *status;
        QKeySequence atalho;
    };
    // Caption, tooltip, status tip and shortcut are checked for each action; the lote action has
    // no shortcut and an empty status tip, and Busca_Produto's status tip is only "F1".
    const Caso casos[] = {
        {"actCarregaXML", "Carrega XML (Ctrl+O)", "Analiza o arquivo XML", "Analiza o arquivo XML", QKeySequence("Ctrl+O")},
        {"actImporta", "Importar (Ctrl+I)", "Importa XML para dentro do sistema", "Importa XML para dentro do sistema",
         QKeySequence("Ctrl+I")},
        {"actCarregaLote", "Carrega Lote XML", "Carrega Lote XML", "", QKeySequence()},
        {"actFechar", "Fechar (Alt+F4)", "Fecha aplicação", "Fecha aplicação", QKeySequence("Alt+F4")},
        {"actAtualizar", "Atualizar (F5)", "Atualizar", "Atualizar", QKeySequence("F5")},
        {"actBusca_Produto", "Busca produto", "Busca produto (F1)", "F1", QKeySequence("F1")},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nome);
        QAction *a = filho<QAction>(j.get(), c.nome);
        ASSERT_NE(a, nullptr);
        EXPECT_EQ(a->text(), QString::fromUtf8(c.legenda));
        EXPECT_EQ(a->toolTip(), QString::fromUtf8(c.dica));
        EXPECT_EQ(a->statusTip(), QString::fromUtf8(c.status));
        EXPECT_EQ(a->shortcut(), c.atalho);
        EXPECT_TRUE(j->actions().contains(a)) << "the shortcut only works on an action of the window";
    }
    // The ribbon button carries a tooltip of its own, spelled differently from the action's
    // tooltip.
    EXPECT_EQ(filho<QToolButton>(j.get(), "dxbtnCarregaxml")->toolTip(), QStringLiteral("Analisa o arquivo XML"));
}

TEST_F(JanelaPrincipal, FaixaComOsQuatroBotoesEmOrdemComSeparadores)
{
    auto j = criaJanela();
    QToolBar *barra = filho<QToolBar>(j.get(), "dxRibbon");
    ASSERT_NE(barra, nullptr);
    QStringList sequencia;
    // Only separators and tool buttons are listed, so any other widget in the toolbar is ignored.
    for (QAction *a : barra->actions()) {
        if (a->isSeparator())
            sequencia << QStringLiteral("|");
        else if (auto *b = qobject_cast<QToolButton *>(barra->widgetForAction(a)))
            sequencia << b->objectName() + u'=' + b->text();
    }
    // The lote button's text differs from its action's caption, so the button text is set
    // separately from the action.
    EXPECT_EQ(sequencia.join(u' '), QStringLiteral("dxbtnCarregaxml=Carrega XML (Ctrl+O) | "
                                                   "dxbtnImporta=Importar (Ctrl+I) | "
                                                   "dxbtnCarregaLote=Importa Lote XML | "
                                                   "dxbtnFechar=Fechar (Alt+F4) | "
                                                   "dxbtnVisualizaDanfe=Visualizar DANFE (Ctrl+P)"));
}

TEST_F(JanelaPrincipal, EstadosAntesEDepoisDaAtivacao)
{
    auto j = criaJanela();
    PassosFalsos passos;
    j->defineAtivacao(&passos);
    // Before activation only Fechar and Busca_Produto are usable; the other commands wait for the
    // data load.
    const std::pair<const char *, bool> antes[] = {
        {"actCarregaXML", false}, {"dxbtnCarregaxml", false}, {"actImporta", false}, {"dxbtnImporta", false},
        {"actCarregaLote", false}, {"dxbtnCarregaLote", false}, {"actFechar", true}, {"actAtualizar", false},
        {"actBusca_Produto", true},
    };
    for (const auto &[nome, esperado] : antes)
        EXPECT_EQ(habilitado(j.get(), nome), esperado) << "antes: " << nome;
    EXPECT_TRUE(filho<QWidget>(j.get(), "Panel1")->isHidden());
    EXPECT_TRUE(filho<QWidget>(j.get(), "pcItens")->isHidden());

    // Runs the fake steps in order: the 11 controllers, then the client read.
    j->FormActivate();

    EXPECT_TRUE(j->Ativou());
    EXPECT_FALSE(j->ErrO());
    for (const auto &[nome, antesValor] : antes) {
        // After a successful load, only actImporta and dxbtnImporta stay disabled; every other
        // listed name is enabled.
        const bool esperado = QByteArray(nome).contains("Importa") && !QByteArray(nome).contains("Lote") ? false : true;
        EXPECT_EQ(habilitado(j.get(), nome), esperado) << "depois: " << nome;
    }
    // The progress bar is hidden again once the load ends.
    EXPECT_TRUE(filho<QProgressBar>(j.get(), "pbProgresso")->isHidden());
    EXPECT_EQ(passos.tabelas, QStringList({"1 NotaC", "2 NotaCC", "3 NotaI", "4 NotaIAD", "5 NotaIC", "6 NotaICM",
                                           "7 NotaIDD", "8 NotaIDV", "9 NotaIG", "10 NotaR", "11 NotaV"}));
    EXPECT_EQ(passos.leiturasCliente, 1);

    const QStringList log = linhasDoLog();
    // The 14 lines are the wait notice, one "k/11 table Carregado" line for each of the 11 tables
    // in log[1] to log[11], the success line, and a closing rule of 79 dashes between bars.
    ASSERT_EQ(log.size(), 14);
    EXPECT_TRUE(log[0].startsWith(QStringLiteral("|Atenção: Aguarde Carregando Dados ")));
    EXPECT_TRUE(log[3].startsWith(QLatin1String("|3/11 NotaI Carregado ")));
    EXPECT_TRUE(log[11].startsWith(QLatin1String("|11/11 NotaV Carregado ")));
    EXPECT_TRUE(log[12].startsWith(QLatin1String("|Ok     : Dados carregados com sucesso ")));
    EXPECT_EQ(log[13], QStringLiteral("|") + QString(79, u'-') + QStringLiteral("|"));

    // Coming back to the window later rebuilds nothing.
    j->FormActivate();
    // The counts stay at 11 and 14, so the second FormActivate neither calls the steps nor writes
    // to the log.
    EXPECT_EQ(passos.tabelas.size(), 11);
    EXPECT_EQ(linhasDoLog().size(), 14);
}

TEST_F(JanelaPrincipal, FalhaNaAtivacaoDeixaSoFecharUtilizavel)
{
    struct Caso {
        int passo;
        bool eLumexo;
        const char *mensagem;
        const char *contador;
    };
    // Step 1 fails before any table, step 6 fails with a non-ELumexo error, and step 12 fails at
    // the client read; the counter shows the failing step over the 11 tables, hence "12/11".
    const Caso casos[] = {
        {1, true, "Tabela NOTAI não encontrada", "1/11 Não Carregado"},
        {6, false, "disco cheio", "6/11 Não Carregado"},
        {12, true, "Tabela NOTAI não encontrada", "12/11 Não Carregado"},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.contador);
        auto j = criaJanela();
        PassosFalsos passos(c.passo, c.eLumexo);
        j->defineAtivacao(&passos);
        j->FormActivate();

        EXPECT_TRUE(j->ErrO());
        // passo-1 controllers were made, capped at 11, so failing at step 12 still leaves all 11.
        EXPECT_EQ(int(passos.tabelas.size()), std::min(c.passo - 1, 11));
        // After a failure, every command except Fechar is disabled, including the ones a
        // successful activation would enable.
        for (const char *nome : {"actCarregaXML", "dxbtnCarregaxml", "actCarregaLote", "dxbtnCarregaLote",
                                 "actAtualizar", "actImporta"})
            EXPECT_FALSE(habilitado(j.get(), nome)) << nome;
        EXPECT_TRUE(habilitado(j.get(), "actFechar"));
        // The busy cursor is restored on the failing path as well.
        EXPECT_EQ(QApplication::overrideCursor(), nullptr);

        const QStringList log = linhasDoLog();
        ASSERT_GE(log.size(), 4);
        // Lines are indexed from the end, so earlier content of the log does not matter; the last
        // four are the error header, the exception's message, the step counter and the support
        // line.
        const int n = int(log.size());
        EXPECT_TRUE(log[n - 4].startsWith(QStringLiteral("|Erro   : Programa não Inicializado ")));
        EXPECT_TRUE(log[n - 3].startsWith(QStringLiteral("|Erro   : ") + QString::fromUtf8(c.mensagem) + u' '));
        EXPECT_TRUE(log[n - 2].startsWith(u'|' + QString::fromUtf8(c.contador) + u' '));
        // No telephone configured: the line ends at the name, without a dangling dash.
        EXPECT_TRUE(log[n - 1].startsWith(QLatin1String("|Entre em contato com o  Suporte Tarvo ")));
        EXPECT_FALSE(log[n - 1].contains(u'-'));
        // No success line appears after a failure.
        EXPECT_FALSE(log.join(u'\n').contains(QLatin1String("Dados carregados")));
    }
}

TEST_F(JanelaPrincipal, RotuloDoDiretorioDeTrabalho)
{
    struct Caso {
        QStringList args;
        const char *texto;
        QColor cor;
    };
    // A first argument of v or V alone gives green; a longer text, a different letter or no
    // argument gives red, and with no argument the label shows drive X.
    const QColor verde(124, 238, 108), vermelho(233, 85, 58);
    const Caso casos[] = {
        {{"v"}, "Diretorio de trabalho: v:\\", verde},
        {{"V", "outro"}, "Diretorio de trabalho: V:\\", verde},
        {{"Vx"}, "Diretorio de trabalho: Vx:\\", vermelho},
        {{"C"}, "Diretorio de trabalho: C:\\", vermelho},
        {{}, "Diretorio de trabalho: X:\\", vermelho},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.texto);
        auto j = criaJanela(c.args);
        // The window is shown so the labels get their laid-out widths of 200 and 100.
        j->show();
        QLabel *rotulo = filho<QLabel>(j.get(), "lbDirTrab");
        EXPECT_EQ(rotulo->text(), QString::fromUtf8(c.texto));
        EXPECT_EQ(rotulo->palette().color(QPalette::Window), c.cor);
        EXPECT_TRUE(rotulo->autoFillBackground());
        EXPECT_EQ(rotulo->width(), 200);
        QLabel *versao = filho<QLabel>(j.get(), "lbVersao");
        EXPECT_EQ(versao->text(), QStringLiteral("Versão: " LUMEXO_VERSAO));
        EXPECT_EQ(versao->width(), 100);
        j->close();
    }
}

TEST_F(JanelaPrincipal, AbasDeDetalheEscondidasAteCarregar)
{
    auto j = criaJanela();
    const QStringList abas = {"Dados do Item", "Totais", "Impostos", "Cobrança", "Doc. Referenciados",
                              "Produtos e Serviços", "Dados", "Informações Adicionais"};
    // Visible detail captions are collected over every tab widget of the window, because the eight
    // captions are spread over more than one widget; pcItens holds six of them.
    auto visiveis = [&] {
        QStringList r;
        for (QTabWidget *tw : j->findChildren<QTabWidget *>())
            for (int i = 0; i < tw->count(); ++i)
                if (tw->isTabVisible(i) && abas.contains(tw->tabText(i)))
                    r << tw->tabText(i);
        return r;
    };
    EXPECT_TRUE(visiveis().isEmpty());
    // MostraAbasDetalhe shows or hides all eight detail tabs at once.
    j->MostraAbasDetalhe(true);
    EXPECT_EQ(visiveis().size(), abas.size());
    j->MostraAbasDetalhe(false);
    EXPECT_TRUE(visiveis().isEmpty());

    QTabWidget *pcItens = filho<QTabWidget>(j.get(), "pcItens");
    QStringList paginas;
    for (int i = 0; i < pcItens->count(); ++i)
        paginas << pcItens->tabText(i);
    EXPECT_EQ(paginas, QStringList({"Dados", "Produtos e Serviços", "Totais", "Cobrança", "Informações Adicionais",
                                    "Doc. Referenciados"}));
    // The installment pages have no tabs but are still switched by code.
    QTabWidget *tipos = filho<QTabWidget>(j.get(), "pcTiposVenctos");
    EXPECT_TRUE(tipos->tabBar()->isHidden());
}

TEST_F(JanelaPrincipal, DicaDeImportarMostraOsProdutosSoQuandoHabilitado)
{
    auto j = criaJanela();
    j->show();
    QTabWidget *pcItens = filho<QTabWidget>(j.get(), "pcItens");
    QToolButton *botao = filho<QToolButton>(j.get(), "dxbtnImporta");
    // Starts from page 0 so that a switch to another page can be seen.
    pcItens->setCurrentIndex(0);
    auto pedeDica = [&] {
        // Sends a ToolTip help event at a point inside the button, as the platform does when the
        // pointer rests on it.
        QHelpEvent dica(QEvent::ToolTip, QPoint(5, 5), botao->mapToGlobal(QPoint(5, 5)));
        QApplication::sendEvent(botao, &dica);
    };
    pedeDica();
    EXPECT_EQ(pcItens->currentIndex(), 0);
    // Once actImporta is enabled, the same tooltip request switches pcItens to the products page.
    filho<QAction>(j.get(), "actImporta")->setEnabled(true);
    pedeDica();
    EXPECT_EQ(pcItens->tabText(pcItens->currentIndex()), QStringLiteral("Produtos e Serviços"));
}

TEST_F(JanelaPrincipal, PainelMensagensComMenuLimparLog)
{
    auto j = criaJanela();
    auto *dock = filho<QDockWidget>(j.get(), "dkMensagens");
    EXPECT_EQ(dock->windowTitle(), QStringLiteral("Mensagens"));
    EXPECT_EQ(j->dockWidgetArea(dock), Qt::BottomDockWidgetArea);
    // A line written through the shared Log reaches the window's log output.
    Log().Texto().Simples(QStringLiteral("uma linha"));
    EXPECT_EQ(j->saidaLog()->linhas(), 1);
    QAction *limpar = filho<QAction>(j.get(), "actLimparLog");
    EXPECT_EQ(limpar->text(), QStringLiteral("Limpar Log"));
    // Limpar Log empties both the widget and the Log's own line list.
    limpar->trigger();
    EXPECT_EQ(j->saidaLog()->linhas(), 0);
    EXPECT_TRUE(Log().LtLog().isEmpty());
}

TEST_F(JanelaPrincipal, FecharLiberaControladoresELog)
{
    auto j = criaJanela();
    PassosFalsos passos;
    j->defineAtivacao(&passos);
    j->show();
    j->FormActivate();
    // While the window is open, it is the current UiPort.
    EXPECT_EQ(&UiPort::atual(), static_cast<UiPort *>(j.get()));
    j->close();
    // A second close does not release again, so the count stays at 1.
    j->close();
    EXPECT_EQ(passos.liberacoes, 1);
    Log().Texto().Simples(QStringLiteral("depois de fechar")); // goes to the terminal, not the freed log
    EXPECT_FALSE(j->saidaLog()->textoVisivel().contains(QLatin1String("depois de fechar")));
    j.reset();
    // After the window is destroyed, UiPort::atual still yields a port object.
    EXPECT_NE(&UiPort::atual(), nullptr);
}

TEST_F(JanelaPrincipal, FecharDuranteAAtivacaoEsperaOFim)
{
    // Closes the window from inside step 3 of the activation.
    struct FechaNoMeio : PassosFalsos {
        QWidget *janela = nullptr;
        void criaControlador(int passo, const QString &tabela) override
        {
            if (passo == 3)
                janela->close();
            PassosFalsos::criaControlador(passo, tabela);
        }
    } passos;
    auto j = criaJanela();
    passos.janela = j.get();
    j->defineAtivacao(&passos);
    j->show();
    j->FormActivate();
    // The close requested during activation is not carried out: the window stays visible, all 11
    // steps run, nothing is released, and the load ends with its success line.
    EXPECT_TRUE(j->isVisible());
    EXPECT_EQ(passos.tabelas.size(), 11);
    EXPECT_EQ(passos.liberacoes, 0);
    EXPECT_TRUE(Log().LtLog().join(u'\n').contains(QLatin1String("Dados carregados")));
    // A close after the activation has ended hides the window and releases the controllers once.
    j->close();
    EXPECT_FALSE(j->isVisible());
    EXPECT_EQ(passos.liberacoes, 1);
}

TEST_F(JanelaPrincipal, MostrarAJanelaFazAAtivacao)
{
    auto j = criaJanela();
    bool concluida = false;
    // ativacaoConcluida reports the outcome; no fake steps are set here, so the window's own
    // activation runs after show and activateWindow.
    QObject::connect(j.get(), &TfrmLumexoVenda::ativacaoConcluida, [&](bool ok) { concluida = ok; });
    j->show();
    j->activateWindow();
    // Waits up to 5000 ms for the activation to report success.
    EXPECT_TRUE(QTest::qWaitFor([&] { return concluida; }, 5000));
    EXPECT_TRUE(habilitado(j.get(), "actCarregaXML"));

    // The keys reach the actions once the window is ready; a disabled action ignores its key. (The
    // commands themselves are cut off: the load would open the folder dialog.)
    ASSERT_TRUE(QTest::qWaitForWindowActive(j.get()));
    // The window's own slots are cut from both actions, so pressing the keys only counts triggers.
    QObject::disconnect(filho<QAction>(j.get(), "actCarregaXML"), &QAction::triggered, j.get(), nullptr);
    QObject::disconnect(filho<QAction>(j.get(), "actImporta"), &QAction::triggered, j.get(), nullptr);
    int carregas = 0, importas = 0;
    QObject::connect(filho<QAction>(j.get(), "actCarregaXML"), &QAction::triggered, [&] { ++carregas; });
    QObject::connect(filho<QAction>(j.get(), "actImporta"), &QAction::triggered, [&] { ++importas; });
    QTest::keyClick(j.get(), Qt::Key_O, Qt::ControlModifier);
    QTest::keyClick(j.get(), Qt::Key_I, Qt::ControlModifier);
    EXPECT_EQ(carregas, 1);
    EXPECT_EQ(importas, 0);
}

TEST_F(JanelaPrincipal, PortaDaJanelaMostraPaginasMarcaEObserva)
{
    auto j = criaJanela();
    j->show();
    // mostraPagina accepts an object name (pcItens, Panel1) or a tab caption (Cobrança); a caption
    // both selects its tab and makes it visible.
    UiPort &porta = UiPort::atual();
    porta.mostraPagina(QStringLiteral("pcItens"), true);
    porta.mostraPagina(QStringLiteral("Panel1"), true);
    EXPECT_FALSE(filho<QWidget>(j.get(), "pcItens")->isHidden());
    EXPECT_FALSE(filho<QWidget>(j.get(), "Panel1")->isHidden());

    porta.mostraPagina(QStringLiteral("Cobrança"), true);
    QTabWidget *pcItens = filho<QTabWidget>(j.get(), "pcItens");
    EXPECT_EQ(pcItens->tabText(pcItens->currentIndex()), QStringLiteral("Cobrança"));
    EXPECT_TRUE(pcItens->isTabVisible(pcItens->currentIndex()));

    QWidget *obs = filho<QWidget>(j.get(), "REObs");
    obs->setToolTip(QStringLiteral("original"));
    // marcaInvalido sets the message as the tooltip and applies a red style; an empty message
    // restores the tooltip the widget had before and clears the style.
    porta.marcaInvalido(QStringLiteral("REObs"), QStringLiteral("Falta a observação"));
    EXPECT_EQ(obs->toolTip(), QStringLiteral("Falta a observação"));
    EXPECT_TRUE(obs->styleSheet().contains(QLatin1String("255, 0, 0")));
    porta.marcaInvalido(QStringLiteral("REObs"), QString());
    EXPECT_EQ(obs->toolTip(), QStringLiteral("original"));
    EXPECT_TRUE(obs->styleSheet().isEmpty());

    // observacao writes its text into the REObs editor.
    porta.observacao(QStringLiteral("Pedido 123"));
    EXPECT_EQ(filho<QTextEdit>(j.get(), "REObs")->toPlainText(), QStringLiteral("Pedido 123"));

    porta.progressoVisivel(true);
    porta.progressoMaximo(5);
    porta.progressoPosicao(3);
    QProgressBar *pb = filho<QProgressBar>(j.get(), "pbProgresso");
    EXPECT_FALSE(pb->isHidden());
    EXPECT_EQ(pb->maximum(), 5);
    EXPECT_EQ(pb->value(), 3);

    // ocupado(true) sets an override cursor and disables the central widget, but rcLog stays
    // enabled so the log remains usable; ocupado(false) undoes both.
    porta.ocupado(true);
    EXPECT_NE(QApplication::overrideCursor(), nullptr);
    EXPECT_FALSE(j->centralWidget()->isEnabled());
    EXPECT_TRUE(filho<QWidget>(j.get(), "rcLog")->isEnabled());
    porta.ocupado(false);
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
    EXPECT_TRUE(j->centralWidget()->isEnabled());
}

} // namespace
