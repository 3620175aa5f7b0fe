#pragma once
#include <QAbstractTableModel>
#include <QPointer>

class TDataSetMemoria;

// Item model over an in-memory dataset, for grids: one row per dataset row, one column per
// visible field (caption = the field's DisplayLabel). It follows the dataset's display
// signals; while the dataset's controls are disabled it shows what it had and catches up in
// one reset when they are enabled again.
// Editing a cell moves the dataset to that row, edits the field and posts the row; a refused
// value leaves the row as it was and is reported through ErroDeEdicao.
class ModeloDataSet : public QAbstractTableModel {
    Q_OBJECT
public:
    explicit ModeloDataSet(TDataSetMemoria *ds, QObject *parent = nullptr);

    TDataSetMemoria *DataSet() const { return m_ds; }
    // Field index shown in `coluna`; -1 for none.
    int CampoDaColuna(int coluna) const { return m_colunas.value(coluna, -1); }
    // Column showing the field (name in any case); -1 when it is hidden or unknown.
    int ColunaDoCampo(const QString &campo) const;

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
    bool valido(const QModelIndex &index) const;
    void releDataSet();
    void linhaAtualAlterada();
    void linhaAlterada(int linha);

    QPointer<TDataSetMemoria> m_ds;
    QList<int> m_colunas; // column -> field index
    int m_linhas = 0;
};
