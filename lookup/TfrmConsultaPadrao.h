#pragma once
#include <QDialog>
#include <QStringList>
#include <QVariantList>
#include <memory>

#include "lookup/TConf.h"

class ModeloGrade;
class QCheckBox;
class QLabel;
class QPushButton;
class QTableView;
class TDataSet;
class TDataSetMemoria;

// "Consulta Padrão": the modal dialog through which a code is picked from an ERP table or a
// built-in code list. It leaves the chosen row as the current row of the dataset it showed.
class TfrmConsultaPadrao : public QDialog {
    Q_OBJECT
public:
    explicit TfrmConsultaPadrao(QWidget *parent = nullptr);
    ~TfrmConsultaPadrao() override;

    // Configures the dialog for the kind (caption, dataset, columns, "Aplicar para todos").
    // A kind the system never opens throws ELumexo.
    void SetTipoInformacao(TTipoInformacao tipo);
    TTipoInformacao TipoInformacao() const { return FTipo; }
    TConf *Conf() const { return FConf.get(); }
    // True after a selection with the visible box ticked.
    bool AplicarTodos() const { return FAplicarTodos; }

    // The grid row that is current (0-based), -1 when none.
    int LinhaAtual() const;

    // Selection (button "Selecionar", double-click, Enter) and cancel ("&Cancelar", Esc).
    void Selecionar();
    void Cancelar();

protected:
    void showEvent(QShowEvent *e) override;
    void keyPressEvent(QKeyEvent *e) override;
    void done(int r) override;

private:
    void mostraPosicao();
    void posicionaDataSet();
    QVariantList chaveDaLinha(int linha) const;

    TTipoInformacao FTipo = TTipoInformacao::tpiST;
    std::unique_ptr<TConf> FConf;
    bool FAplicarTodos = false;
    // ERP tables are shown through a copy (the cursor holds one row); its extra fields are the
    // table's key, used to put the cursor on the chosen row.
    std::unique_ptr<TDataSetMemoria> FCopia;
    QStringList FCamposChave;
    ModeloGrade *FModelo = nullptr;
    QTableView *grdConsulta = nullptr;
    QPushButton *btnSelecionar = nullptr;
    QPushButton *btnCancelar = nullptr;
    QCheckBox *chkAplicarTodos = nullptr;
    QLabel *lbPosicao = nullptr;
};

// Opens the lookup of the kind modally; true when a row was chosen (the kind's dataset stands on
// it: the ERP table, or TConf::ListaCodigos() with field Codigo). Remembers whether "Aplicar
// para todos" was ticked, for AplicarParaTodos.
bool AbrirConsultaPadrao(TTipoInformacao Tipo, QWidget *parent = nullptr);

// When the last selection asked for it, copies the listed fields of the dataset's current row
// into every row of the dataset; then forgets the request. Does nothing otherwise.
void AplicarParaTodos(TDataSet *DataSet, const QStringList &Campos);

// Whether a selection asked to apply to every row and no copy has consumed it yet.
bool AplicarParaTodosPendente();
