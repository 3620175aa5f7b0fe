#pragma once
#include <QDialog>
#include <memory>

class ModeloGrade;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTableView;
class TDataSetMemoria;

// "Consulta Produtos": finds an active ERP product by description, code, supplier code, brand,
// family or group and hands its code back in Item_Selecionado. One instance for the whole run;
// the last option and value are kept in the program's INI file (section "CONSULTA_ITENS").
class TFConsulta : public QDialog {
    Q_OBJECT
public:
    explicit TFConsulta(QWidget *parent = nullptr);
    ~TFConsulta() override;

    // The chosen product's code; empty while nothing was chosen.
    QString Item_Selecionado;

    // Runs the search with the option and value on screen (button "Ir (F2)").
    void Pesquisar();
    // Chooses the current row of the grid and closes.
    void Escolher();

    // The LIKE pattern of a search value: "%" + its words joined by "%" + "%" (words split at
    // blanks and commas; a double-quoted part stays one word).
    static QString Padrao(const QString &valor);
    // The search column of an option text ("1 - Descrição" ...); empty for an unknown text.
    static QString ColunaDaOpcao(const QString &opcao);
    // The query text of a search over the column, with the pattern as the parameter :Padrao.
    static QString TextoPesquisa(const QString &coluna);

    // Rows of the last result.
    int Linhas() const;

protected:
    void showEvent(QShowEvent *e) override;
    void done(int r) override;
    void keyPressEvent(QKeyEvent *e) override;
    void keyReleaseEvent(QKeyEvent *e) override;
    bool eventFilter(QObject *objeto, QEvent *evento) override;

private:
    void mostraPosicao();

    std::unique_ptr<TDataSetMemoria> FResultado;
    ModeloGrade *FModelo = nullptr;
    QComboBox *cbOpcoes = nullptr;
    QLineEdit *edtValor = nullptr;
    QPushButton *btnIr = nullptr;
    QPushButton *btnFechar = nullptr;
    QTableView *grdItens = nullptr;
    QLabel *lbStatus = nullptr;
};
