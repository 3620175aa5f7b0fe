/*
 * Builds a grid's table model on top of a private ModeloDataSet. The row-structure signals of that
 * base model are passed on one to one, while the columns come from a chosen ColunaGrade list whose
 * names religa resolves to dataset field indexes. Cells are read straight from the dataset, and
 * Formata turns them into display text; EditRole returns the raw value. An edit is mapped by field
 * name onto the base model's column and handed to its setData, so moving, posting and error
 * reporting happen there. Each change of dataset or columns rebuilds the mapping inside a model
 * reset.
 */
#include "data/ModeloGrade.h"

#include <QDate>
#include <QDateTime>
#include <QLocale>

#include "core/Currency.h"
#include "data/DataSetMemoria.h"
#include "data/ModeloDataSet.h"

namespace {

// Built once on first use and shared by every later call.
const QLocale &brasil()
{
    static const QLocale l(QLocale::Portuguese, QLocale::Brazil);
    return l;
}

bool ehNumero(TFieldType t)
{
    return t == TFieldType::ftSmallint || t == TFieldType::ftInteger || t == TFieldType::ftFloat
        || t == TFieldType::ftCurrency;
}

bool ehData(TFieldType t)
{
    return t == TFieldType::ftDate || t == TFieldType::ftDateTime;
}

Qt::Alignment alinhamento(TFieldType t)
{
    if (ehNumero(t))
        return Qt::AlignRight | Qt::AlignVCenter;
    if (ehData(t))
        return Qt::AlignCenter;
    return Qt::AlignLeft | Qt::AlignVCenter;
}

} // namespace

ModeloGrade::ModeloGrade(QObject *parent)
    : QAbstractTableModel(parent)
{
}

ModeloGrade::~ModeloGrade() = default;

// Null gives empty text for any type. Example: ftCurrency 1234.5 gives "1.234,50", with the
// locale's group and decimal separators and two fixed decimals.
QString ModeloGrade::Formata(const QVariant &valor, int tipoCampo)
{
    if (valor.isNull())
        return QString();
    switch (TFieldType(tipoCampo)) {
    case TFieldType::ftFloat:
    case TFieldType::ftCurrency: {
        const double v = valor.metaType() == QMetaType::fromType<Currency>() ? valor.value<Currency>().toDouble()
                                                                               : valor.toDouble();
        return brasil().toString(v, 'f', 2);
    }
    case TFieldType::ftDate:
    case TFieldType::ftDateTime: {
        // A date-time value is cut to its date; an invalid date shows empty.
        const QDate d = valor.typeId() == QMetaType::QDateTime ? valor.toDateTime().date() : valor.toDate();
        return d.isValid() ? d.toString(QStringLiteral("dd/MM/yyyy")) : QString();
    }
    case TFieldType::ftBoolean:
        return valor.toBool() ? QStringLiteral("Verdadeiro") : QStringLiteral("Falso");
    default:
        return valor.toString();
    }
}

void ModeloGrade::defineDataSet(TDataSetMemoria *ds)
{
    beginResetModel();
    // Deleting the old base model also drops every connection it had, so signals of a previous
    // dataset no longer reach this model.
    delete m_base;
    m_base = nullptr;
    m_ds = ds;
    if (ds) {
        m_base = new ModeloDataSet(ds, this);
        connect(m_base, &QAbstractItemModel::modelAboutToBeReset, this, [this] { beginResetModel(); });
        // religa runs inside the reset pair, so field indexes match the dataset's current fields
        // before views ask again.
        connect(m_base, &QAbstractItemModel::modelReset, this, [this] {
            religa();
            endResetModel();
        });
        // Rows are the same in both models, so insertions and removals pass on with their row
        // numbers unchanged.
        connect(m_base, &QAbstractItemModel::rowsAboutToBeInserted, this,
                [this](const QModelIndex &, int a, int b) { beginInsertRows(QModelIndex(), a, b); });
        connect(m_base, &QAbstractItemModel::rowsInserted, this, [this] { endInsertRows(); });
        connect(m_base, &QAbstractItemModel::rowsAboutToBeRemoved, this,
                [this](const QModelIndex &, int a, int b) { beginRemoveRows(QModelIndex(), a, b); });
        connect(m_base, &QAbstractItemModel::rowsRemoved, this, [this] { endRemoveRows(); });
        // The base model's columns are the dataset's visible fields, not this grid's columns, so
        // each changed base row repaints the whole row of the grid.
        connect(m_base, &QAbstractItemModel::dataChanged, this, [this](const QModelIndex &a, const QModelIndex &b) {
            if (!m_colunas.isEmpty())
                emit dataChanged(index(a.row(), 0), index(b.row(), int(m_colunas.size()) - 1));
        });
        connect(m_base, &ModeloDataSet::ErroDeEdicao, this, &ModeloGrade::ErroDeEdicao);
    }
    religa();
    endResetModel();
}

void ModeloGrade::defineColunas(const QList<ColunaGrade> &colunas)
{
    beginResetModel();
    m_colunas = colunas;
    religa();
    endResetModel();
}

// Called after each change of dataset, columns or fields; with no dataset every column maps to -1
// and shows empty.
void ModeloGrade::religa()
{
    m_campos.clear();
    for (const ColunaGrade &c : m_colunas)
        m_campos.append(m_ds ? m_ds->FieldIndex(c.campo) : -1);
}

int ModeloGrade::campoDaColuna(int coluna) const
{
    if (!m_ds || coluna < 0 || coluna >= m_campos.size())
        return -1;
    // An index resolved before the dataset's fields changed may reach past them; it counts as
    // absent until the next reset resolves it again.
    const int campo = m_campos.at(coluna);
    return campo < m_ds->FieldCount() ? campo : -1;
}

int ModeloGrade::ColunaDoCampo(const QString &campo) const
{
    for (int i = 0; i < m_colunas.size(); ++i)
        if (m_colunas.at(i).campo.compare(campo, Qt::CaseInsensitive) == 0)
            return i;
    return -1;
}

void ModeloGrade::defineEditavel(const QString &campo, bool editavel)
{
    // Keys are case-folded, so "Nome" and "NOME" are one entry; asking for the current state again
    // returns without notifying.
    const QString chave = campo.toCaseFolded();
    if (editavel == m_editaveis.contains(chave))
        return;
    if (editavel)
        m_editaveis.insert(chave);
    else
        m_editaveis.remove(chave);
    const int col = ColunaDoCampo(campo);
    // A repaint is sent only when the grid has a column for the field and at least one row.
    if (col >= 0 && rowCount() > 0)
        emit dataChanged(index(0, col), index(rowCount() - 1, col), {Qt::DisplayRole});
}

bool ModeloGrade::Editavel(const QString &campo) const
{
    return m_editaveis.contains(campo.toCaseFolded());
}

int ModeloGrade::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() || !m_base ? 0 : m_base->rowCount();
}

int ModeloGrade::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(m_colunas.size());
}

QVariant ModeloGrade::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || index.row() >= rowCount() || !m_ds || !m_ds->Active())
        return QVariant();
    const int campo = campoDaColuna(index.column());
    if (campo < 0)
        return QVariant();
    const TFieldType tipo = m_ds->Field(campo).DataType;
    if (role == Qt::TextAlignmentRole)
        return QVariant(int(alinhamento(tipo)));
    if (role != Qt::DisplayRole && role != Qt::EditRole)
        return QVariant();
    QVariant valor;
    try {
        valor = m_ds->ValorNaLinha(index.row(), campo);
    } catch (...) {
        return QVariant();
    }
    // Display text goes through Formata; EditRole keeps the raw value, with money turned into
    // double.
    if (role == Qt::DisplayRole)
        return Formata(valor, int(tipo));
    if (valor.metaType() == QMetaType::fromType<Currency>())
        return valor.value<Currency>().toDouble();
    return valor;
}

QVariant ModeloGrade::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || section < 0 || section >= m_colunas.size())
        return QAbstractTableModel::headerData(section, orientation, role);
    if (role == Qt::DisplayRole)
        return m_colunas.at(section).titulo;
    if (role == Qt::TextAlignmentRole) {
        const int campo = campoDaColuna(section);
        // The header alignment follows the field's type, so the caption lines up with its cells; a
        // column without a field is left-aligned.
        return QVariant(int(campo < 0 ? Qt::AlignLeft | Qt::AlignVCenter : alinhamento(m_ds->Field(campo).DataType)));
    }
    return QVariant();
}

Qt::ItemFlags ModeloGrade::flags(const QModelIndex &index) const
{
    Qt::ItemFlags f = QAbstractTableModel::flags(index);
    // Being named editable is not enough: the base model's setData still refuses ReadOnly and
    // lookup fields, and then this setData returns false.
    if (index.isValid() && index.column() < m_colunas.size() && campoDaColuna(index.column()) >= 0
        && Editavel(m_colunas.at(index.column()).campo))
        f |= Qt::ItemIsEditable;
    return f;
}

bool ModeloGrade::setData(const QModelIndex &index, const QVariant &value, int role)
{
    if (role != Qt::EditRole || !(flags(index) & Qt::ItemIsEditable) || !m_base)
        return false;
    const int campo = campoDaColuna(index.column());
    // Base columns exist only for visible fields, so a field hidden in the dataset has no base
    // column, and the edit is refused even when the field is named editable.
    const int colBase = m_base->ColunaDoCampo(m_ds->Field(campo).Name);
    if (colBase < 0)
        return false;
    QVariant v = value;
    const TFieldType tipo = m_ds->Field(campo).DataType;
    // Typed text is upper-cased before it is stored; other types and non-string values pass
    // unchanged.
    if ((tipo == TFieldType::ftString || tipo == TFieldType::ftMemo) && v.typeId() == QMetaType::QString)
        v = v.toString().toUpper();
    // Row numbers match one to one, so only the column is translated.
    return m_base->setData(m_base->index(index.row(), colBase), v, role);
}
