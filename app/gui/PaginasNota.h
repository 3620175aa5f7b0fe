#pragma once
#include <QObject>
#include <QPointer>
#include <QString>

class ModeloGrade;
class QComboBox;
class QLabel;
class QTabWidget;
class QTableView;
class QToolButton;
class QWidget;
class TDataSetMemoria;
class VinculoCampos;

// The pages of the staged invoice (Panel1 and the page control pcItens) and their binding to the
// staging datasets: editors through one VinculoCampos per dataset, grids as item views over the
// datasets, the footer of the items grid, and the items' data-change rules (the focused row is put
// into edit state; "Nossa descrição do Item" is editable only for products that allow it).
// The lookup buttons are placed here; what they do belongs to the window's actions.
class PaginasNota : public QObject {
    Q_OBJECT
public:
    // Builds the pages inside `pcItens` and the number/value fields inside `panel1`.
    PaginasNota(QWidget *panel1, QTabWidget *pcItens);
    ~PaginasNota() override;

    // Points the pages at the staged invoice (null datasets: empty pages).
    void defineDados(TDataSetMemoria *NotaC, TDataSetMemoria *NotaI, TDataSetMemoria *NotaR, TDataSetMemoria *NotaV);
    TDataSetMemoria *NotaC() const { return m_notaC; }
    TDataSetMemoria *NotaI() const { return m_notaI; }
    TDataSetMemoria *NotaR() const { return m_notaR; }
    TDataSetMemoria *NotaV() const { return m_notaV; }

    // Values typed into editable editors reach their datasets.
    void gravaEditores();
    // The file name shown next to "Arquivo".
    void mostraArquivo(const QString &nome);
    // Fills the company combo from the ERP companies (code and name).
    void carregaEmpresas();

    // A lookup or command button placed on the pages, by object name (null when none).
    QToolButton *botao(const QString &nome) const;
    QComboBox *cbEmpresa() const { return m_cbEmpresa; }
    QTableView *grdItens() const { return m_grdItens; }
    QTableView *grdVencimentos() const { return m_grdVencimentos; }
    ModeloGrade *modeloItens() const { return m_mdItens; }
    // Footer of the items grid: count of item codes, sums of quantity and total price.
    QString rodapeItens() const;

signals:
    // A value typed into an editor or a grid was refused.
    void erroDeEdicao(const QString &mensagem);

private:
    void montaPanel1(QWidget *panel1);
    void montaDados(QWidget *p);
    void montaProdutos(QWidget *p);
    void montaTotais(QWidget *p);
    void montaCobranca(QWidget *p);
    void montaInfAdicionais(QWidget *p);
    void montaDocReferenciados(QWidget *p);
    void atualizaRodape();
    void linhaDoItemMudou(int linha);
    void seguirItemAtual();
    void regraDescricao();

    QPointer<TDataSetMemoria> m_notaC, m_notaI, m_notaR, m_notaV;
    VinculoCampos *m_vcNotaC = nullptr;
    VinculoCampos *m_vcNotaI = nullptr;
    VinculoCampos *m_vcNotaV = nullptr;
    ModeloGrade *m_mdItens = nullptr;
    ModeloGrade *m_mdVencimentos = nullptr;
    ModeloGrade *m_mdReferenciados = nullptr;
    QTableView *m_grdItens = nullptr;
    QTableView *m_grdVencimentos = nullptr;
    QTableView *m_grdReferenciados = nullptr;
    QComboBox *m_cbEmpresa = nullptr;
    QLabel *m_lbArquivo = nullptr;
    QLabel *m_lbRodape = nullptr;
    QWidget *m_raiz = nullptr;
    bool m_sincronizando = false;
    QString m_ultimoCodigoDescricao;
    bool m_ultimaEditaDescricao = false;
    bool m_descricaoAvaliada = false;
};
