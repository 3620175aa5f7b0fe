#pragma once
#include <QMainWindow>
#include <QPointer>
#include <QStringList>
#include <functional>
#include <memory>

#include "app/gui/UiPortDialogos.h"
#include "data/DataSetMemoria.h"

class AcoesNota;
class PaginasNota;
class PassosAtivacao;
class QAction;
class QActionGroup;
class QLabel;
class QMenu;
class QProgressBar;
class QTabWidget;
class QTextBrowser;
class QToolButton;
class QWidget;
class SaidaLogJanela;
class TLog;
class TCarregaArquivos;
class TImportadorNota;
class TPreparacao;

// The main window: command bar, the staged invoice's pages, the "Mensagens" log panel and the
// status bar. It owns the process's activity log and is the process's UI port while it exists.
class TfrmLumexoVenda : public QMainWindow, public UiPortDialogos {
    Q_OBJECT
public:
    // Runs the window's creation (OnCreate). `argumentos` are the command-line arguments after the
    // program name; the first one names the ERP drive.
    explicit TfrmLumexoVenda(const QStringList &argumentos, QWidget *parent = nullptr);
    ~TfrmLumexoVenda() override;

    // The work of the first activation is supplied by the layers above (not owned; may be null,
    // then the steps only log).
    void defineAtivacao(PassosAtivacao *passos) { FPassosAtivacao = passos; }
    // Pause that keeps "Dados carregados" readable before the splash goes (500 ms).
    void definePausaFinal(int ms) { FPausaFinal = ms; }

    // Shows (True) or hides (False) the detail tabs of the staged invoice.
    void MostraAbasDetalhe(bool Mostra);
    // The first activation (OnActivate); later calls return at once.
    void FormActivate();

    // Points the pages at the staged invoice (null: nothing staged) and attaches the item-code rule.
    // "Importar (Ctrl+I)" follows the header from then on: enabled exactly while it holds a row.
    void VinculaDados(TDataSetMemoria *NotaC, TDataSetMemoria *NotaI, TDataSetMemoria *NotaR, TDataSetMemoria *NotaV);
    PaginasNota *Paginas() const { return FPaginas; }
    AcoesNota *Acoes() const { return FAcoes; }

    bool Ativou() const { return FAtivou; }
    bool ErrO() const { return FErrO; }
    SaidaLogJanela *saidaLog() const { return FSaidaLog.get(); }

    // Held for the whole of a load, an import or a batch (counted, so nested holders are fine):
    // while one exists every command that could start another is disabled and refused, whatever
    // the inner steps say through ocupado(false), and closing the window asks first.
    class GuardaOcupado {
    public:
        explicit GuardaOcupado(TfrmLumexoVenda &janela);
        ~GuardaOcupado();
        GuardaOcupado(const GuardaOcupado &) = delete;
        GuardaOcupado &operator=(const GuardaOcupado &) = delete;

    private:
        TfrmLumexoVenda &m_janela;
    };
    // A load, an import or a batch is running.
    bool EmOperacao() const { return FNivelOcupado > 0; }
    // The person asked to close during one: the window closes when it ends.
    bool FechaAoTerminar() const { return FFecharAoTerminar; }

    // The staged invoice and the unit-level state the load, staging and import operations share.
    TPreparacao &Preparacao() { return *FPreparacao; }

    // UI port with widgets.
    void progressoVisivel(bool visivel) override;
    void progressoMaximo(int maximo) override;
    void progressoPosicao(int posicao) override;
    void ocupado(bool sim) override;
    void mostraPagina(const QString &nome, bool visivel) override;
    void mostraAbasDetalhe(bool mostra) override { MostraAbasDetalhe(mostra); }
    void marcaInvalido(const QString &controle, const QString &mensagem) override;
    void observacao(const QString &texto) override;
    // Enables or disables an action or control of the window by name (the import's names for the
    // product search and the taxes button reach their controls here).
    void habilita(const QString &nome, bool sim) override;
    void paginaAtiva(const QString &nome) override;
    void defineTexto(const QString &controle, const QString &texto) override;
    void ligaDados(bool ligados) override { emit dadosLigados(ligados); }

signals:
    // The first activation ended; `ok` is false when it failed (FErrO).
    void ativacaoConcluida(bool ok);
    // The bar button "Carrega XML (Ctrl+O)" was clicked: load asking single-file or folder mode.
    void carregaXmlPedido();
    // The staging asks for the editors to show its datasets (true) or nothing (false).
    void dadosLigados(bool ligados);

protected:
    QWidget *janelaDosDialogos() override { return this; }
    bool event(QEvent *e) override;
    // No menu of docks and bars: the ribbon and the log panel cannot be hidden by a right-click.
    QMenu *createPopupMenu() override { return nullptr; }
    void showEvent(QShowEvent *e) override;
    void closeEvent(QCloseEvent *e) override;
    bool eventFilter(QObject *objeto, QEvent *evento) override;

private:
    void FormCreate();
    void FormShow();
    void criaAcoes();
    void criaFaixa();
    void criaCentro();
    void criaPainelMensagens();
    void criaBarraStatus();
    void habilitaCarga(bool sim);
    // The load buttons of the bar follow `sim` once no operation runs (their wish is kept meanwhile).
    void defineHabilitado(QWidget *botao, bool sim);
    void aplicaOcupado();
    void saiDeOperacao();
    // A short notice where the person is looking: the status bar's hint panel.
    // False (after saying so) when the ERP's server connection is gone and cannot be made again.
    bool garanteConexaoErp();
    void avisa(const QString &texto);
    void falhaAtivacao(int passo, const QString &mensagem);
    void pausa(int ms);
    void habilitaImporta();
    void ajustaTamanhos();
    void ligaComandos();
    // Runs a load or import command; what it raises ends as an error line of the log.
    void executa(const std::function<void()> &comando);
    // "Importar (Ctrl+I)": posts the invoice the pages show, with the values typed so far.
    void importa();

    QStringList FArgumentos;
    bool FAtivou = false;
    bool FErrO = false;
    bool FOcupadoInterno = false;
    bool FCursorOcupado = false;
    int FNivelOcupado = 0;
    bool FFecharAoTerminar = false;
    QActionGroup *FComandos = nullptr;
    bool FAtivacaoAgendada = false;
    bool FAtivando = false;
    bool FControladoresCriados = false;
    int FPausaFinal = 500;
    PassosAtivacao *FPassosAtivacao = nullptr;
    std::unique_ptr<SaidaLogJanela> FSaidaLog;
    std::unique_ptr<TLog> FLog;
    std::unique_ptr<TPreparacao> FPreparacao;
    std::unique_ptr<TImportadorNota> FImportadorLote;
    std::unique_ptr<TCarregaArquivos> FCarga;

    QAction *actCarregaXML = nullptr;
    QAction *actImporta = nullptr;
    QAction *actCarregaLote = nullptr;
    QAction *actFechar = nullptr;
    QAction *actAtualizar = nullptr;
    QToolButton *dxbtnCarregaxml = nullptr;
    QToolButton *dxbtnImporta = nullptr;
    QToolButton *dxbtnCarregaLote = nullptr;
    QToolButton *dxbtnFechar = nullptr;
    QWidget *Panel1 = nullptr;
    QTabWidget *pcItens = nullptr;
    QTabWidget *pcTiposVenctos = nullptr;
    QTextBrowser *rcLog = nullptr;
    QLabel *lbVersao = nullptr;
    QLabel *lbDirTrab = nullptr;
    QProgressBar *pbProgresso = nullptr;
    QLabel *lbDica = nullptr;
    QLabel *lbErp = nullptr; // the ERP the window opened (folder, or database@server)
    PaginasNota *FPaginas = nullptr;
    AcoesNota *FAcoes = nullptr;
    QPointer<TDataSetMemoria> FNotaC;
    bool FTamanhosAjustados = false;
};
