#include "app/gui/TfrmLumexoVenda.h"
#include "app/gui/VisualizaDanfe.h"

#include <QAction>
#include <QActionGroup>
#include <QApplication>
#include <QCloseEvent>
#include <QDir>
#include <QDockWidget>
#include <QHash>
#include <QEventLoop>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QProgressBar>
#include <QStatusBar>
#include <QStatusTipEvent>
#include <QTabBar>
#include <QTabWidget>
#include <QTextBrowser>
#include <QTextEdit>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>
#include <exception>

#include "core/Bibliot.h"
#include "core/Erro.h"
#include "core/Log.h"
#include "core/Mensagens.h"
#include "app/gui/AcoesNota.h"
#include "app/gui/TAplicacaoLumexo.h"
#include "app/gui/CoresSistema.h"
#include "app/gui/DesenhosComandos.h"
#include "app/gui/PaginasNota.h"
#include "app/gui/PassosAtivacao.h"
#include "app/gui/SaidaLogJanela.h"
#include "app/gui/TfrmSplash.h"
#include "app/gui/TraduzRecursos.h"
#include "data/DataSetMemoria.h"
#include "erpdb/CaminhosErp.h"
#include "model/Valida.h"
#include "staging/EdicaoNota.h"
#include "erpdb/DM_BDE.h"
#include "posting/Importacao.h"
#include "posting/ImportadorPostagem.h"
#include "staging/CarregaArquivos.h"
#include "staging/Preparacao.h"

namespace {

constexpr int kPassos = 11;
const char *const kTabelas[kPassos] = {"NotaC",  "NotaCC", "NotaI",  "NotaIAD", "NotaIC", "NotaICM",
                                       "NotaIDD", "NotaIDV", "NotaIG", "NotaR",   "NotaV"};

// Detail tabs in the order they are shown or hidden.
const char *const kAbasDetalhe[] = {"Dados do Item", "Totais",  "Impostos", "Cobrança",
                                    "Doc. Referenciados", "Produtos e Serviços", "Dados",
                                    "Informações Adicionais"};

// A hint "short|long": the short part is the tool tip, the long one the status-bar text.
void aplicaDica(QAction *a, const QString &dica)
{
    const int barra = dica.indexOf(QLatin1Char('|'));
    a->setToolTip(barra < 0 ? dica : dica.left(barra));
    a->setStatusTip(barra < 0 ? dica : dica.mid(barra + 1));
}

QAction *acao(QWidget *dono, const char *nome, const QString &legenda, const QString &dica, const QKeySequence &atalho)
{
    auto *a = new QAction(legenda, dono);
    a->setObjectName(QString::fromLatin1(nome));
    if (!dica.isEmpty())
        aplicaDica(a, dica);
    a->setShortcut(atalho);
    dono->addAction(a);
    return a;
}

QToolButton *botaoGrande(QToolBar *barra, const char *nome, const QIcon &icone)
{
    auto *b = new QToolButton(barra);
    b->setObjectName(QString::fromLatin1(nome));
    b->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    b->setIconSize(QSize(32, 32));
    b->setIcon(icone);
    b->setAutoRaise(true);
    b->setMinimumWidth(110);
    barra->addWidget(b);
    return b;
}

QString semAcelerador(QString texto)
{
    return texto.remove(QLatin1Char('&'));
}

// The tab whose caption or page name is `nome`, in any page control of the window.
std::pair<QTabWidget *, int> localizaAba(const QWidget *janela, const QString &nome)
{
    for (QTabWidget *tw : janela->findChildren<QTabWidget *>())
        for (int i = 0; i < tw->count(); ++i)
            if (semAcelerador(tw->tabText(i)) == nome || tw->widget(i)->objectName() == nome)
                return {tw, i};
    return {nullptr, -1};
}

// Shows or hides a tab. Qt 6.4 leaves a tab that is shown again while already visible (after
// every tab of its bar was hidden) without any width, so that the person can no longer reach its
// page: only real changes are passed on, and a tab shown again gets its caption set anew, which
// makes the bar measure it.
void defineAbaVisivel(QTabWidget *tw, int i, bool visivel)
{
    if (tw->isTabVisible(i) != visivel)
        tw->setTabVisible(i, visivel);
    if (visivel)
        tw->setTabText(i, tw->tabText(i));
}

} // namespace

TfrmLumexoVenda::TfrmLumexoVenda(const QStringList &argumentos, QWidget *parent)
    : QMainWindow(parent), FArgumentos(argumentos), FPreparacao(std::make_unique<TPreparacao>()),
      FImportadorLote(std::make_unique<TImportadorPostagem>()),
      FCarga(std::make_unique<TCarregaArquivos>(*FPreparacao, *FImportadorLote))
{
    setObjectName(QStringLiteral("frmLumexoVenda"));
    setWindowTitle(QStringLiteral("Tarvo - Lumexo - Venda"));
    resize(1024, 720);
    criaAcoes();
    criaFaixa();
    criaCentro();
    criaPainelMensagens();
    criaBarraStatus();
    ligaComandos();
    // Every command but "Fechar" and the log's own menu: one switch turns them all off while an
    // operation runs, and an action enabled by an inner step stays off until the switch is on.
    FComandos = new QActionGroup(this);
    FComandos->setExclusionPolicy(QActionGroup::ExclusionPolicy::None);
    for (QAction *a : findChildren<QAction *>(QString(), Qt::FindDirectChildrenOnly))
        if (a != actFechar && a->objectName() != u"actLimparLog" && !a->isSeparator() && !a->actionGroup())
            FComandos->addAction(a);
    // A restored window keeps the 81-column log frame and every page's fields side by side (the
    // pages scroll up and down when the window is short).
    const QMargins margens = centralWidget()->layout()->contentsMargins();
    setMinimumSize(qMax(800, pcItens->minimumSizeHint().width() + margens.left() + margens.right()), 560);
    FAcoes->defineOcupado([this] { return EmOperacao(); }, [this] { avisa(QStringLiteral("Aguarde: há uma operação em andamento.")); });
    FormCreate();
    UiPort::define(this);
}

TfrmLumexoVenda::GuardaOcupado::GuardaOcupado(TfrmLumexoVenda &janela) : m_janela(janela)
{
    if (m_janela.FNivelOcupado++ == 0)
        m_janela.aplicaOcupado();
}

TfrmLumexoVenda::GuardaOcupado::~GuardaOcupado()
{
    if (--m_janela.FNivelOcupado == 0)
        m_janela.saiDeOperacao();
}

TfrmLumexoVenda::~TfrmLumexoVenda()
{
    if (&UiPort::atual() == this)
        UiPort::define(nullptr);
    if (FLog && &TLog::Instancia() == FLog.get())
        TLog::DefineInstancia(nullptr);
}

void TfrmLumexoVenda::criaAcoes()
{
    actCarregaXML = acao(this, "actCarregaXML", QStringLiteral("Carrega XML (Ctrl+O)"),
                         QStringLiteral("Analiza o arquivo XML"), QKeySequence(Qt::CTRL | Qt::Key_O));
    actImporta = acao(this, "actImporta", QStringLiteral("Importar (Ctrl+I)"),
                      QStringLiteral("Importa XML para dentro do sistema"), QKeySequence(Qt::CTRL | Qt::Key_I));
    actCarregaLote = acao(this, "actCarregaLote", QStringLiteral("Carrega Lote XML"), QString(), QKeySequence());
    actFechar = acao(this, "actFechar", QStringLiteral("Fechar (Alt+F4)"), QStringLiteral("Fecha aplicação"),
                     QKeySequence(Qt::ALT | Qt::Key_F4));
    actAtualizar = acao(this, "actAtualizar", QStringLiteral("Atualizar (F5)"), QStringLiteral("Atualizar"),
                        QKeySequence(Qt::Key_F5));
    actCarregaXML->setEnabled(false);
    actImporta->setEnabled(false);
    actCarregaLote->setEnabled(false);
    actAtualizar->setEnabled(false);
    connect(actFechar, &QAction::triggered, this, &QWidget::close);
    // F5 shows the staged invoice again as the datasets hold it (and re-reads the company list).
    connect(actAtualizar, &QAction::triggered, this, [this] {
        if (!FPaginas)
            return;
        FPaginas->carregaEmpresas();
        FPaginas->defineDados(FPaginas->NotaC(), FPaginas->NotaI(), FPaginas->NotaR(), FPaginas->NotaV());
    });
}

void TfrmLumexoVenda::ligaComandos()
{
    connect(this, &TfrmLumexoVenda::carregaXmlPedido, this, [this] { executa([this] { FCarga->dxbtnCarregaxmlClick(); }); });
    connect(actCarregaXML, &QAction::triggered, this, [this] { executa([this] { FCarga->actCarregaXMLExecute(); }); });
    connect(actCarregaLote, &QAction::triggered, this, [this] { executa([this] { FCarga->actCarregaLoteExecute(); }); });
    connect(actImporta, &QAction::triggered, this, [this] { executa([this] { importa(); }); });
    // The staging binds the editors when a load succeeds and unbinds them when it starts again.
    connect(this, &TfrmLumexoVenda::dadosLigados, this, [this](bool ligados) {
        TDatasetsPreparacao &d = FPreparacao->Datasets;
        if (ligados)
            VinculaDados(&d.NotaC(), &d.NotaI(), &d.NotaR(), &d.NotaV());
        else
            VinculaDados(nullptr, nullptr, nullptr, nullptr);
    });
    // The destination lookup decides whether receivables are generated for this invoice.
    FAcoes->defineGeraDuplicata([this](const QString &gera) { FPreparacao->Estado.GeraDuplicata = gera; });
}

void TfrmLumexoVenda::executa(const std::function<void()> &comando)
{
    // A click or a key that reached a command while another runs (its steps process events) is
    // refused: a nested load or import would free or post the invoice in use.
    if (EmOperacao()) {
        avisa(QStringLiteral("Aguarde: há uma operação em andamento."));
        return;
    }
    GuardaOcupado guarda(*this);
    if (!garanteConexaoErp())
        return;
    try {
        comando();
    } catch (const std::exception &e) {
        // A command that stopped half-way must not leave the window locked.
        ocupado(false);
        // ELumexo's what() is its message in UTF-8: one branch serves every error.
        TAplicacaoLumexo::RegistraExcecao(QString::fromUtf8(e.what()));
        avisa(QString::fromUtf8(e.what()));
    }
}

bool TfrmLumexoVenda::garanteConexaoErp()
{
    // A server restarted since the last command: connect again before the command reads or posts.
    if (!DM_BDE)
        return true;
    TSessaoErp &sessao = DM_BDE->Sessao();
    if (!sessao.conexaoPerdida())
        return true;
    try {
        sessao.reabre();
        Log().Texto().Atencao(QStringLiteral("A conexão com o servidor do ERP tinha caído e foi refeita."));
        return true;
    } catch (const ELumexo &e) {
        TMensagens::MSG_Erro(QStringLiteral("A conexão com o servidor do ERP foi perdida e não pôde ser refeita: %1\r\nNada foi "
                                            "carregado nem importado. Confira o servidor e tente de novo; se não voltar, feche e abra o "
                                            "programa.")
                                 .arg(e.Message()));
        return false;
    }
}

void TfrmLumexoVenda::avisa(const QString &texto)
{
    lbDica->setText(texto);
}

void TfrmLumexoVenda::defineHabilitado(QWidget *botao, bool sim)
{
    botao->setProperty("lumexoHabilitado", sim);
    botao->setEnabled(sim && !EmOperacao());
}

void TfrmLumexoVenda::aplicaOcupado()
{
    const bool ocupada = EmOperacao() || FOcupadoInterno;
    if (ocupada != FCursorOcupado) {
        FCursorOcupado = ocupada;
        if (ocupada)
            QApplication::setOverrideCursor(Qt::WaitCursor);
        else
            QApplication::restoreOverrideCursor();
    }
    // The log panel stays usable so the person can follow a long run; "Fechar" stays on so that
    // the person can ask to stop.
    centralWidget()->setEnabled(!ocupada);
    FComandos->setEnabled(!EmOperacao());
    for (QWidget *b : {static_cast<QWidget *>(dxbtnCarregaxml), static_cast<QWidget *>(dxbtnCarregaLote)})
        b->setEnabled(!EmOperacao() && b->property("lumexoHabilitado").toBool());
}

void TfrmLumexoVenda::saiDeOperacao()
{
    // Whatever an inner step left switched on or off, nothing runs any more.
    FOcupadoInterno = false;
    aplicaOcupado();
    if (FFecharAoTerminar)
        QTimer::singleShot(0, this, &QWidget::close);
}

void TfrmLumexoVenda::importa()
{
    // (The action itself is off while its own command runs: what counts is a staged header row.)
    if (!FNotaC || !FNotaC->Active() || FNotaC->IsEmpty() || !FPaginas->NotaC())
        return;
    if (!DM_BDE)
        throw ELumexo(QStringLiteral("Banco de dados do ERP não disponível."));
    // A value still being typed belongs to the invoice.
    FPaginas->gravaEditores();
    TNotaPreparada nota;
    nota.NotaC = FPaginas->NotaC();
    nota.NotaI = FPaginas->NotaI();
    nota.NotaR = FPaginas->NotaR();
    nota.NotaV = FPaginas->NotaV();
    if (auto *obs = findChild<QTextEdit *>(QStringLiteral("REObs")))
        nota.Observacao = obs->toPlainText();
    nota.GeraDuplicata = FPreparacao->Estado.GeraDuplicata;
    nota.NotaC->First();
    // The validation walks the items: a refused invoice comes back on the item the person was on.
    const QPointer<TDataSetMemoria> itens = FPaginas->NotaI();
    const int itemAtual = itens ? itens->RecNo() : 0;
    struct VoltaAoItem {
        const QPointer<TDataSetMemoria> &itens;
        int linha;
        ~VoltaAoItem()
        {
            if (itens && itens->Active() && linha > 0 && linha <= itens->RecordCount() && itens->RecNo() != linha) {
                itens->CheckBrowseMode();
                itens->SetRecNo(linha);
            }
        }
    } volta{itens, itemAtual};
    TImportacao importacao(*DM_BDE, FPreparacao->Estado, nota);
    importacao.CarregaProximoXml = [this] {
        // Closing was asked for: the next file waits for the next session.
        if (!FFecharAoTerminar)
            FCarga->actCarregaXMLExecute();
    };
    importacao.actImportaExecute();
}

void TfrmLumexoVenda::criaFaixa()
{
    auto *barra = new QToolBar(QStringLiteral("Principal"), this);
    barra->setObjectName(QStringLiteral("dxRibbon"));
    barra->setMovable(false);
    barra->setFloatable(false);
    barra->setContextMenuPolicy(Qt::PreventContextMenu);
    addToolBar(Qt::TopToolBarArea, barra);

    // The bar button asks for the mode; the action's Ctrl+O loads in the mode chosen last.
    // Only the action holds the key so that Ctrl+O is never ambiguous.
    dxbtnCarregaxml = botaoGrande(barra, "dxbtnCarregaxml", iconeComando(FiguraComando::CarregaXml));
    dxbtnCarregaxml->setText(QStringLiteral("Carrega XML (Ctrl+O)"));
    dxbtnCarregaxml->setToolTip(QStringLiteral("Analisa o arquivo XML"));
    dxbtnCarregaxml->setStatusTip(QStringLiteral("Analisa o arquivo XML"));
    defineHabilitado(dxbtnCarregaxml, false);
    connect(dxbtnCarregaxml, &QToolButton::clicked, this, &TfrmLumexoVenda::carregaXmlPedido);

    barra->addSeparator();
    actImporta->setIcon(iconeComando(FiguraComando::Importa));
    dxbtnImporta = botaoGrande(barra, "dxbtnImporta", actImporta->icon());
    dxbtnImporta->setDefaultAction(actImporta);
    dxbtnImporta->installEventFilter(this);

    barra->addSeparator();
    dxbtnCarregaLote = botaoGrande(barra, "dxbtnCarregaLote", iconeComando(FiguraComando::CarregaLote));
    dxbtnCarregaLote->setText(QStringLiteral("Importa Lote XML"));
    defineHabilitado(dxbtnCarregaLote, false);
    connect(dxbtnCarregaLote, &QToolButton::clicked, actCarregaLote, &QAction::trigger);

    barra->addSeparator();
    actFechar->setIcon(iconeComando(FiguraComando::Fechar));
    dxbtnFechar = botaoGrande(barra, "dxbtnFechar", actFechar->icon());
    dxbtnFechar->setDefaultAction(actFechar);

    InstalaAcaoDanfe(*this, *barra);
}

void TfrmLumexoVenda::criaCentro()
{
    auto *centro = new QWidget(this);
    centro->setObjectName(QStringLiteral("pnCentro"));
    auto *l = new QVBoxLayout(centro);

    Panel1 = new QWidget(centro);
    Panel1->setObjectName(QStringLiteral("Panel1"));
    l->addWidget(Panel1);

    pcItens = new QTabWidget(centro);
    pcItens->setObjectName(QStringLiteral("pcItens"));
    l->addWidget(pcItens, 1);
    l->addStretch(0);
    setCentralWidget(centro);
    FPaginas = new PaginasNota(Panel1, pcItens);
    pcTiposVenctos = pcItens->findChild<QTabWidget *>(QStringLiteral("pcTiposVenctos"));
    FAcoes = new AcoesNota(this, FPaginas);
    connect(FPaginas, &PaginasNota::erroDeEdicao, this, [this](const QString &m) {
        Log().Texto().Erro(m);
        avisa(m);
    });
}

void TfrmLumexoVenda::criaPainelMensagens()
{
    auto *dock = new QDockWidget(QStringLiteral("Mensagens"), this);
    dock->setObjectName(QStringLiteral("dkMensagens"));
    dock->setFeatures(QDockWidget::DockWidgetMovable | QDockWidget::DockWidgetFloatable);
    rcLog = new QTextBrowser(dock);
    rcLog->setObjectName(QStringLiteral("rcLog"));
    rcLog->setContextMenuPolicy(Qt::CustomContextMenu);
    auto *menu = new QMenu(rcLog);
    menu->setObjectName(QStringLiteral("pmLog"));
    QAction *limpar = menu->addAction(QStringLiteral("Limpar Log"));
    limpar->setObjectName(QStringLiteral("actLimparLog"));
    connect(limpar, &QAction::triggered, this, [] { Log().Clear(); });
    connect(rcLog, &QWidget::customContextMenuRequested, this,
            [this, menu](const QPoint &p) { menu->popup(rcLog->viewport()->mapToGlobal(p)); });
    dock->setWidget(rcLog);
    // The title's own right-click menu would offer to hide the panel for good.
    dock->setContextMenuPolicy(Qt::PreventContextMenu);
    addDockWidget(Qt::BottomDockWidgetArea, dock);
}

void TfrmLumexoVenda::criaBarraStatus()
{
    QStatusBar *barra = statusBar();
    barra->setObjectName(QStringLiteral("StatusBar1"));
    lbVersao = new QLabel(barra);
    lbVersao->setObjectName(QStringLiteral("lbVersao"));
    lbVersao->setFixedWidth(100);
    lbDirTrab = new QLabel(barra);
    lbDirTrab->setObjectName(QStringLiteral("lbDirTrab"));
    lbDirTrab->setFixedWidth(200);
    lbDirTrab->setAutoFillBackground(true);
    pbProgresso = new QProgressBar(barra);
    pbProgresso->setObjectName(QStringLiteral("pbProgresso"));
    pbProgresso->setVisible(false);
    // Hints go to their own panel so the version and the working folder never disappear.
    lbDica = new QLabel(barra);
    lbDica->setObjectName(QStringLiteral("lbDica"));
    // Which ERP this window writes to, as the command line says it: never a secret.
    lbErp = new QLabel(barra);
    lbErp->setObjectName(QStringLiteral("lbErp"));
    if (DM_BDE && DM_BDE->Sessao().ehServidor())
        lbErp->setText(QStringLiteral("ERP: ") + DM_BDE->Sessao().pastaUnidade());
    else if (DM_BDE && DM_BDE->Sessao().ativa())
        lbErp->setText(QStringLiteral("ERP: pasta ") + QDir::toNativeSeparators(DM_BDE->Sessao().pastaUnidade()));
    barra->addWidget(lbVersao);
    barra->addWidget(lbDirTrab);
    barra->addWidget(lbErp);
    barra->addWidget(pbProgresso, 1);
    barra->addWidget(lbDica, 1);
}

void TfrmLumexoVenda::FormCreate()
{
    TraduzRecursos();
    LimpaTemporarios();
    FSaidaLog = std::make_unique<SaidaLogJanela>(rcLog);
    FLog = std::make_unique<TLog>(FSaidaLog.get());
    TLog::DefineInstancia(FLog.get());
    FAtivou = false;
    if (pcTiposVenctos)
        pcTiposVenctos->tabBar()->hide();
    Panel1->hide();
    pcItens->hide();
    MostraAbasDetalhe(false);
}

void TfrmLumexoVenda::FormShow()
{
    const bool temArgumento = !FArgumentos.isEmpty();
    const QString drive = temArgumento ? FArgumentos.first() : QStringLiteral("X");
    lbDirTrab->setText(QStringLiteral("Diretorio de trabalho: ") + drive + QStringLiteral(":\\"));
    // The letter is the ERP's; the tooltip says which folder of this machine it stands for.
    const QChar letra = temArgumento && !drive.isEmpty() ? drive.at(0) : QLatin1Char('V');
    lbDirTrab->setToolTip(QString::fromUtf8("%1:\\ = %2").arg(letra.toUpper(), CaminhosErp::pastaDaUnidade(letra)));
    const TCor cor = temArgumento && drive.toUpper() == QLatin1String("V") ? RGB(124, 238, 108) : RGB(233, 85, 58);
    QPalette pal = lbDirTrab->palette();
    pal.setColor(QPalette::Window, corQt(cor));
    lbDirTrab->setPalette(pal);
    lbVersao->setText(QStringLiteral("Versão: ") + VersaoPrograma());
}

void TfrmLumexoVenda::ajustaTamanhos()
{
    // Sized once the window has its size: the log gets about a fifth of the height (the item grid
    // needs the rest on a 768-pixel screen).
    auto *dock = findChild<QDockWidget *>(QStringLiteral("dkMensagens"));
    if (!dock || FTamanhosAjustados)
        return;
    FTamanhosAjustados = true;
    resizeDocks({dock}, {qMax(150, height() / 5)}, Qt::Vertical);
}

void TfrmLumexoVenda::showEvent(QShowEvent *e)
{
    QMainWindow::showEvent(e);
    FormShow();
    QTimer::singleShot(0, this, &TfrmLumexoVenda::ajustaTamanhos);
    // Without a window manager (a bare X server, a kiosk session) the window may never be
    // activated; the first show then starts the activation work itself.
    if (!FAtivou && !FAtivacaoAgendada) {
        FAtivacaoAgendada = true;
        QTimer::singleShot(0, this, &TfrmLumexoVenda::FormActivate);
    }
}

bool TfrmLumexoVenda::event(QEvent *e)
{
    if (e->type() == QEvent::StatusTip) {
        lbDica->setText(static_cast<QStatusTipEvent *>(e)->tip());
        return true;
    }
    const bool r = QMainWindow::event(e);
    if (e->type() == QEvent::WindowActivate && !FAtivou)
        FormActivate();
    return r;
}

void TfrmLumexoVenda::habilitaCarga(bool sim)
{
    actCarregaXML->setEnabled(sim);
    actAtualizar->setEnabled(sim);
    actCarregaLote->setEnabled(sim);
    defineHabilitado(dxbtnCarregaxml, sim);
    defineHabilitado(dxbtnCarregaLote, sim);
}

void TfrmLumexoVenda::FormActivate()
{
    if (FAtivou)
        return;
    FAtivou = true;
    FErrO = false;
    FAtivando = true;
    auto splash = std::make_unique<TfrmSplash>();
    splash->show();
    Log().Texto().Atencao(QStringLiteral("Aguarde Carregando Dados"));
    actFechar->setEnabled(false);
    habilitaCarga(false);
    pbProgresso->show();
    QApplication::setOverrideCursor(Qt::WaitCursor);

    int passo = 0;
    try {
        pbProgresso->setMaximum(kPassos);
        pbProgresso->setValue(0);
        for (passo = 1; passo <= kPassos; ++passo) {
            const QString tabela = QString::fromLatin1(kTabelas[passo - 1]);
            if (FPassosAtivacao) {
                FControladoresCriados = true;
                FPassosAtivacao->criaControlador(passo, tabela);
            }
            pbProgresso->setValue(passo);
            Log().Texto().Simples(QStringLiteral("%1/%2 %3 Carregado").arg(passo).arg(kPassos).arg(tabela));
        }
        if (FPassosAtivacao)
            FPassosAtivacao->leCodigoCliente();
        Log().Texto().Ok(QStringLiteral("Dados carregados"));
        Log().Linha();
        pausa(FPausaFinal);
    } catch (const ELumexo &e) {
        falhaAtivacao(passo, e.Message());
    } catch (const std::exception &e) {
        falhaAtivacao(passo, QString::fromUtf8(e.what()));
    } catch (...) {
        falhaAtivacao(passo, QStringLiteral("Erro inesperado sem descrição"));
    }

    if (QApplication::overrideCursor())
        QApplication::restoreOverrideCursor();
    pbProgresso->hide();
    actFechar->setEnabled(true);
    if (!FErrO)
        habilitaCarga(true);
    splash->close();
    splash.reset();
    FAtivando = false;
    // The keyboard goes back to the window (Ctrl+O must work at once).
    if (isVisible())
        activateWindow();
    emit ativacaoConcluida(!FErrO);
}

void TfrmLumexoVenda::falhaAtivacao(int passo, const QString &mensagem)
{
    TTexto &t = Log().Texto();
    t.Erro(QStringLiteral("Programa não Inicializado"));
    t.Erro(mensagem);
    t.Simples(QStringLiteral("%1/%2 Não Carregado").arg(passo).arg(kPassos));
    // Without a telephone the line ends at the name, not at a dangling dash.
    const QString telefone = LeConfiguracao(QStringLiteral("SUPORTE"), QStringLiteral("TELEFONE"), QString()).trimmed();
    if (telefone.isEmpty())
        t.Colorido({QStringLiteral("Entre em contato com o "), QStringLiteral("Suporte Tarvo")}, {clBlack, clBackground});
    else
        t.Colorido({QStringLiteral("Entre em contato com o "), QStringLiteral("Suporte Tarvo - "), telefone},
                   {clBlack, clBackground, clGreen});
    FErrO = true;
    if (QApplication::overrideCursor())
        QApplication::restoreOverrideCursor();
}

void TfrmLumexoVenda::pausa(int ms)
{
    if (ms <= 0)
        return;
    QEventLoop laco;
    QTimer::singleShot(ms, &laco, &QEventLoop::quit);
    laco.exec();
}

void TfrmLumexoVenda::closeEvent(QCloseEvent *e)
{
    // "Fechar" is disabled while the controllers are being built; the window manager's close
    // button waits for the same moment.
    if (FAtivando) {
        e->ignore();
        return;
    }
    // The staged data and the log are in use until the operation ends: the person chooses
    // between stopping after the current invoice (the window then closes by itself) and going on.
    if (EmOperacao()) {
        e->ignore();
        if (FFecharAoTerminar)
            return;
        const QString pergunta = QStringLiteral("Há uma importação em andamento.\n\n"
                                                "Sim: parar depois da nota atual e fechar o programa.\n"
                                                "Não: continuar a importação.");
        if (TMensagens::MSG_Conf_Geral(pergunta)) {
            FFecharAoTerminar = true;
            FCarga->PedeParada();
            avisa(QStringLiteral("O programa fecha ao fim da nota atual."));
        }
        return;
    }
    FPreparacao->Estado.FValida.reset();
    if (FLog) {
        if (&TLog::Instancia() == FLog.get())
            TLog::DefineInstancia(nullptr);
        FLog.reset();
    }
    if (FPassosAtivacao && FControladoresCriados) {
        FControladoresCriados = false;
        FPassosAtivacao->liberaControladores();
    }
    e->accept();
}

bool TfrmLumexoVenda::eventFilter(QObject *objeto, QEvent *evento)
{
    // Pointing at "Importar" brings the items page forward, so the person sees what will be posted.
    if (objeto == dxbtnImporta && evento->type() == QEvent::ToolTip && actImporta->isEnabled())
        pcItens->setCurrentWidget(pcItens->findChild<QWidget *>(QStringLiteral("tsProdutos")));
    return QMainWindow::eventFilter(objeto, evento);
}

void TfrmLumexoVenda::habilitaImporta()
{
    actImporta->setEnabled(FNotaC && FNotaC->Active() && !FNotaC->IsEmpty());
}

void TfrmLumexoVenda::VinculaDados(TDataSetMemoria *NotaC, TDataSetMemoria *NotaI, TDataSetMemoria *NotaR,
                                   TDataSetMemoria *NotaV)
{
    if (FNotaC)
        disconnect(FNotaC, nullptr, this, nullptr);
    FNotaC = NotaC;
    if (NotaC) {
        connect(NotaC, &TDataSetMemoria::DadosAlterados, this, &TfrmLumexoVenda::habilitaImporta);
        connect(NotaC, &TDataSetMemoria::Reiniciado, this, &TfrmLumexoVenda::habilitaImporta);
        connect(NotaC, &TDataSetMemoria::LinhaInserida, this, &TfrmLumexoVenda::habilitaImporta);
        connect(NotaC, &TDataSetMemoria::LinhaRemovida, this, &TfrmLumexoVenda::habilitaImporta);
        connect(NotaC, &TDataSetMemoria::EstadoAlterado, this, &TfrmLumexoVenda::habilitaImporta);
        connect(NotaC, &QObject::destroyed, this, &TfrmLumexoVenda::habilitaImporta);
    }
    if (NotaI && NotaC)
        EdicaoNota::LigaRegraCodigoItem(*NotaI, *NotaC);
    FPaginas->defineDados(NotaC, NotaI, NotaR, NotaV);
    // A newly staged invoice can be corrected again (the import leaves the product search and the
    // tax-code buttons off).
    if (NotaC) {
        habilita(ControlesImportacao::ConsultaItens, true);
        habilita(ControlesImportacao::BotaoImpostos, true);
    }
    habilitaImporta();
}

void TfrmLumexoVenda::MostraAbasDetalhe(bool Mostra)
{
    for (const char *nome : kAbasDetalhe) {
        const auto [tw, i] = localizaAba(this, QString::fromUtf8(nome));
        if (tw)
            defineAbaVisivel(tw, i, Mostra);
    }
    // With every tab hidden the page control would stay as an empty frame in the middle of the
    // window; the load shows it again with its tabs.
    if (!Mostra)
        pcItens->hide();
}

void TfrmLumexoVenda::progressoVisivel(bool visivel)
{
    pbProgresso->setVisible(visivel);
}

void TfrmLumexoVenda::progressoMaximo(int maximo)
{
    pbProgresso->setMaximum(maximo);
}

void TfrmLumexoVenda::progressoPosicao(int posicao)
{
    pbProgresso->setValue(posicao);
}

void TfrmLumexoVenda::ocupado(bool sim)
{
    // The steps of an operation switch this on and off as they go; while the operation's guard
    // is held the window stays busy whatever they say.
    FOcupadoInterno = sim;
    aplicaOcupado();
}

void TfrmLumexoVenda::mostraPagina(const QString &nome, bool visivel)
{
    if (const auto [tw, i] = localizaAba(this, nome); tw) {
        defineAbaVisivel(tw, i, visivel);
        if (visivel)
            tw->setCurrentIndex(i);
        return;
    }
    if (QWidget *w = findChild<QWidget *>(nome))
        w->setVisible(visivel);
}

void TfrmLumexoVenda::habilita(const QString &nome, bool sim)
{
    if (const auto [tw, i] = localizaAba(this, nome); tw) {
        tw->setTabEnabled(i, sim);
        return;
    }
    // Names the posting layer uses for controls this window calls otherwise.
    static const QHash<QString, QStringList> kSinonimos = {
        {QStringLiteral("actConsultaItens"), {QStringLiteral("actBusca_Produto")}},
        {QStringLiteral("dxbtnImpostos"), {QStringLiteral("btnAlteraCST"), QStringLiteral("btnAlteraCSOSN")}},
    };
    for (const QString &n : kSinonimos.value(nome, {nome})) {
        if (n == u"dxbtnCarregaxml" || n == u"dxbtnCarregaLote")
            defineHabilitado(findChild<QWidget *>(n), sim);
        else if (QAction *a = findChild<QAction *>(n))
            a->setEnabled(sim);
        else if (QWidget *w = findChild<QWidget *>(n))
            w->setEnabled(sim);
        else
            qWarning("TfrmLumexoVenda: não há página nem controle \"%s\"", qUtf8Printable(n));
    }
}

void TfrmLumexoVenda::paginaAtiva(const QString &nome)
{
    if (const auto [tw, i] = localizaAba(this, nome); tw)
        tw->setCurrentIndex(i);
    else
        qWarning("TfrmLumexoVenda: não há página \"%s\"", qUtf8Printable(nome));
}

void TfrmLumexoVenda::defineTexto(const QString &controle, const QString &texto)
{
    if (auto *l = findChild<QLabel *>(controle))
        l->setText(texto);
    else
        qWarning("TfrmLumexoVenda: não há rótulo \"%s\"", qUtf8Printable(controle));
}

void TfrmLumexoVenda::marcaInvalido(const QString &controle, const QString &mensagem)
{
    QWidget *w = findChild<QWidget *>(controle);
    if (!w)
        return;
    const char *kAnterior = "lumexoDicaAnterior";
    if (mensagem.isEmpty()) {
        if (w->property(kAnterior).isValid()) {
            w->setToolTip(w->property(kAnterior).toString());
            w->setProperty(kAnterior, QVariant());
            w->setStyleSheet(QString());
        }
        return;
    }
    if (!w->property(kAnterior).isValid())
        w->setProperty(kAnterior, w->toolTip());
    w->setToolTip(mensagem);
    w->setStyleSheet(QStringLiteral("#%1 { border: 2px solid rgb(255, 0, 0); }").arg(controle));
}

void TfrmLumexoVenda::observacao(const QString &texto)
{
    if (auto *obs = findChild<QTextEdit *>(QStringLiteral("REObs")))
        obs->setPlainText(texto);
}
