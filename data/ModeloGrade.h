#pragma once
#include <QAbstractTableModel>
#include <QList>
#include <QPointer>
#include <QSet>

class ModeloDataSet;
class TDataSetMemoria;

// One column of a grid: the field shown, its caption and width in pixels (0 = the view's default).
struct ColunaGrade {
    QString campo;
    QString titulo;
    int largura = 0;
};

// Item model of a grid over an in-memory dataset with a chosen list of columns, in the grid's
// order, formatted by the field's type as the system's grids are: money and floating point
// ",0.00;-,0.00" with Brazilian separators (1.234,56), dates dd/MM/yyyy and centred, numbers on
// the right; typed text is stored in upper case. Only the columns named editable can be edited.
// It follows the dataset like ModeloDataSet (which it uses underneath) and shows an empty grid
// when the dataset is gone or closed.
class ModeloGrade : public QAbstractTableModel {
    Q_OBJECT
public:
    explicit ModeloGrade(QObject *parent = nullptr);
    ~ModeloGrade() override;

    // Shows `ds` (may be null: empty grid) with the columns; a field the dataset lacks shows empty.
    void defineDataSet(TDataSetMemoria *ds);
    void defineColunas(const QList<ColunaGrade> &colunas);
    TDataSetMemoria *DataSet() const { return m_ds; }
    const QList<ColunaGrade> &Colunas() const { return m_colunas; }
    // Column of a field (any case); -1 when the grid has none.
    int ColunaDoCampo(const QString &campo) const;
    // Makes the column of the field editable or read-only (every column starts read-only).
    void defineEditavel(const QString &campo, bool editavel);
    bool Editavel(const QString &campo) const;

    // Display text of a value of a field type, as the grids and the bound editors show it.
    static QString Formata(const QVariant &valor, int tipoCampo);

    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    int columnCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex &index) const override;
    bool setData(const QModelIndex &index, const QVariant &value, int role = Qt::EditRole) override;

signals:
    // Portuguese message of a value the dataset refused.
    void ErroDeEdicao(const QString &mensagem);

private:
    void religa();
    int campoDaColuna(int coluna) const;

    QPointer<TDataSetMemoria> m_ds;
    ModeloDataSet *m_base = nullptr;
    QList<ColunaGrade> m_colunas;
    QList<int> m_campos; // column -> field index of the dataset (-1 when absent)
    QSet<QString> m_editaveis; // case-folded field names
};
