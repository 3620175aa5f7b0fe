/*
 * Presents a TDataSetMemoria as a flat table model. The constructor reads the column list of
 * visible fields and the row count, then ties each display signal of the dataset to the matching
 * begin/end call of the model, so attached views stay in step. The model keeps its own copy of the
 * columns and the row count, changed only between begin and end calls, and reads cell values on
 * demand through ValorNaLinha. An edit from a view passes through setData, which settles any
 * pending row, moves the dataset, and then runs Edit, SetValue and Post in that order.
 */
#include "data/ModeloDataSet.h"

#include "core/Currency.h"
#include "core/Erro.h"
#include "data/DataSetMemoria.h"

ModeloDataSet::ModeloDataSet(TDataSetMemoria *ds, QObject *parent)
    : QAbstractTableModel(parent)
    , m_ds(ds)
{
    // Done even for a null dataset, so the model then starts with no columns and no rows.
    releDataSet();
    if (!ds)
        return;
    connect(ds, &TDataSetMemoria::VaiSerReiniciado, this, [this] { beginResetModel(); });
    // Columns and count are reread inside the reset pair, so views that ask during endResetModel
    // already see the new shape.
    connect(ds, &TDataSetMemoria::Reiniciado, this, [this] {
        releDataSet();
        endResetModel();
    });
    connect(ds, &TDataSetMemoria::LinhaVaiSerInserida, this, [this](int linha) {
        beginInsertRows(QModelIndex(), linha, linha);
    });
    // The count grows only between the begin and end calls; otherwise rowCount would disagree with
    // the insertion just announced.
    connect(ds, &TDataSetMemoria::LinhaInserida, this, [this](int) {
        ++m_linhas;
        endInsertRows();
    });
    connect(ds, &TDataSetMemoria::LinhaVaiSerRemovida, this, [this](int linha) {
        beginRemoveRows(QModelIndex(), linha, linha);
    });
    connect(ds, &TDataSetMemoria::LinhaRemovida, this, [this](int) {
        --m_linhas;
        endRemoveRows();
    });
    connect(ds, &TDataSetMemoria::ValoresAlterados, this, &ModeloDataSet::linhaAlterada);
    // Only a single set field is handled here, by repainting the current row; a value of -1 is
    // ignored by this model.
    connect(ds, &TDataSetMemoria::DadosAlterados, this, [this](int campo) {
        if (campo >= 0)
            linhaAtualAlterada();
    });
    // The reset empties the grid, so views stop asking for rows of a dataset that no longer
    // exists.
    connect(ds, &QObject::destroyed, this, [this] {
        beginResetModel();
        m_colunas.clear();
        m_linhas = 0;
        endResetModel();
    });
}

// Hidden fields get no column. Example: fields A, B (hidden) and C give m_colunas {0, 2}, so
// column 1 shows field 2. A closed dataset shows no rows.
void ModeloDataSet::releDataSet()
{
    m_colunas.clear();
    m_linhas = 0;
    if (!m_ds)
        return;
    for (int i = 0; i < m_ds->FieldCount(); ++i)
        if (m_ds->Field(i).Visible)
            m_colunas.append(i);
    m_linhas = m_ds->Active() ? m_ds->RecordCount() : 0;
}

// RecNo is 1-based and 0 without a current row, so that case passes -1 and linhaAlterada ignores
// it.
void ModeloDataSet::linhaAtualAlterada()
{
    linhaAlterada(m_ds->RecNo() - 1);
}

void ModeloDataSet::linhaAlterada(int linha)
{
    // A set field can change lookup fields of the row too, so the whole row is repainted.
    if (linha >= 0 && linha < m_linhas && !m_colunas.isEmpty())
        emit dataChanged(index(linha, 0), index(linha, int(m_colunas.size()) - 1));
}

bool ModeloDataSet::valido(const QModelIndex &index) const
{
    // checkIndex() would log a warning for the invalid indexes views legitimately pass.
    return index.isValid() && index.model() == this && index.row() < m_linhas && index.column() < m_colunas.size();
}

// Uses the dataset's own name lookup, so case does not matter; a hidden field's index is not in
// m_colunas and gives -1.
int ModeloDataSet::ColunaDoCampo(const QString &campo) const
{
    if (!m_ds)
        return -1;
    return int(m_colunas.indexOf(m_ds->FieldIndex(campo)));
}

int ModeloDataSet::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : m_linhas;
}

int ModeloDataSet::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(m_colunas.size());
}

QVariant ModeloDataSet::data(const QModelIndex &index, int role) const
{
    if (!m_ds || !m_ds->Active() || !valido(index))
        return QVariant();
    const int campo = m_colunas.at(index.column());
    if (campo >= m_ds->FieldCount())
        return QVariant(); // fields changed while controls were disabled
    const TFieldType tipo = m_ds->Field(campo).DataType;
    if (role == Qt::TextAlignmentRole) {
        switch (tipo) {
        case TFieldType::ftSmallint: case TFieldType::ftInteger: case TFieldType::ftFloat:
        case TFieldType::ftCurrency:
            return QVariant(int(Qt::AlignRight | Qt::AlignVCenter));
        case TFieldType::ftDate: case TFieldType::ftDateTime:
            return QVariant(int(Qt::AlignCenter));
        default:
            return QVariant(int(Qt::AlignLeft | Qt::AlignVCenter));
        }
    }
    if (role != Qt::DisplayRole && role != Qt::EditRole)
        return QVariant();
    QVariant valor;
    // For the current row ValorNaLinha gives the pending edit, so the cell shows a value that has
    // not been posted yet.
    try {
        valor = m_ds->ValorNaLinha(index.row(), campo);
    } catch (const ELumexo &) {
        return QVariant(); // a lookup whose other dataset cannot answer shows empty
    }
    if (valor.isNull())
        return QVariant();
    // Views and editors know double, not the fixed-point money type.
    if (valor.metaType() == QMetaType::fromType<Currency>())
        return valor.value<Currency>().toDouble();
    // Only the display text becomes Sim/Não; EditRole keeps the bool.
    if (role == Qt::DisplayRole && valor.typeId() == QMetaType::Bool)
        return valor.toBool() ? QStringLiteral("Sim") : QString::fromUtf8("Não");
    return valor;
}

QVariant ModeloDataSet::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation == Qt::Horizontal && role == Qt::DisplayRole && m_ds && section >= 0
        && section < m_colunas.size() && m_colunas.at(section) < m_ds->FieldCount())
        return m_ds->Field(m_colunas.at(section)).Caption();
    return QAbstractTableModel::headerData(section, orientation, role);
}

Qt::ItemFlags ModeloDataSet::flags(const QModelIndex &index) const
{
    Qt::ItemFlags f = QAbstractTableModel::flags(index);
    if (!m_ds || !valido(index))
        return f;
    const int campo = m_colunas.at(index.column());
    // Lookup fields are never stored, so they stay read-only here even when ReadOnly is false.
    if (campo < m_ds->FieldCount() && !m_ds->Field(campo).ReadOnly && !m_ds->Field(campo).Lookup)
        f |= Qt::ItemIsEditable;
    return f;
}

bool ModeloDataSet::setData(const QModelIndex &index, const QVariant &value, int role)
{
    if (role != Qt::EditRole || !m_ds || !m_ds->Active() || !(flags(index) & Qt::ItemIsEditable))
        return false;
    const QString campo = m_ds->Field(m_colunas.at(index.column())).Name;
    bool iniciou = false;
    try {
        // When the dataset is already editing this same row, the edit goes on there instead of
        // being posted first.
        const bool pendenteNaLinha = m_ds->State() != TDataSetState::dsBrowse && m_ds->RecNo() == index.row() + 1;
        if (!pendenteNaLinha) {
            // Settling a pending row elsewhere can remove it and shift the rows: follow the index.
            const QPersistentModelIndex alvo(index);
            m_ds->CheckBrowseMode();
            if (!alvo.isValid())
                return false;
            // Example: a row inserted at row 1 and left untouched is cancelled while the view
            // edits row 3. The persistent index moves to row 2, and the dataset is placed at RecNo
            // 3.
            if (m_ds->RecNo() != alvo.row() + 1)
                m_ds->SetRecNo(alvo.row() + 1);
        }
        // Only an edit that this call opened is cancelled on failure; a pending edit begun
        // elsewhere on this row is left as it is.
        iniciou = m_ds->State() == TDataSetState::dsBrowse;
        m_ds->Edit();
        m_ds->SetValue(campo, value);
        // Each accepted cell is posted at once. This runs BeforePost, which may throw to refuse
        // the value.
        m_ds->Post();
        return true;
    } catch (const ELumexo &erro) {
        if (iniciou && m_ds->State() != TDataSetState::dsBrowse)
            m_ds->Cancel();
        emit ErroDeEdicao(erro.Message());
        return false;
    }
}
