/*
 * Presents a TDataSet as a Qt table whose columns are the data set's visible fields and whose rows
 * are a count, m_rows, that loadColumns takes once. After that only the data-link callbacks change
 * the count, each inside the matching Qt begin/end pair. Reads go through liveField, which checks
 * every cached field against the data set's field at the same position, so a stale column yields
 * empty values. Writes move the data set to the row, put it into edit and set the field, and
 * refusals come back as false. m_writing keeps the data set's request for open editor values from
 * looping back while the model itself writes.
 */
#include "core/DataSetModel.h"

#include "core/Errors.h"
#include "core/Messages.h"
#include "core/Variants.h"

#include <QScopedValueRollback>

// SetDataSet returns early on an equal pointer, and m_dataSet starts null, so a null argument
// leaves the model empty and unlinked.
TDataSetModel::TDataSetModel(TDataSet *dataSet, QObject *parent) : QAbstractTableModel(parent)
{
    SetDataSet(dataSet);
}

TDataSetModel::~TDataSetModel()
{
    // The link is removed so that the data set no longer calls this object; after DataSetDestroyed
    // the pointer is null and this step is skipped.
    if (m_dataSet)
        m_dataSet->RemoveLink(this);
}

void TDataSetModel::SetDataSet(TDataSet *dataSet)
{
    if (dataSet == m_dataSet)
        return;
    // The reset spans the unlink, relink and column load, so views never pair the old columns with
    // the new data set.
    beginResetModel();
    if (m_dataSet)
        m_dataSet->RemoveLink(this);
    m_dataSet = dataSet;
    if (m_dataSet)
        m_dataSet->AddLink(this);
    loadColumns();
    endResetModel();
}

void TDataSetModel::loadColumns()
{
    m_columns.clear();
    m_rows = 0;
    // An absent or inactive data set gives zero rows and zero columns.
    if (!m_dataSet || !m_dataSet->Active())
        return;
    const QList<TField *> fields = m_dataSet->Fields();
    for (int i = 0; i < fields.size(); ++i)
        if (fields[i]->Visible())
            m_columns.append({fields[i], i});
    m_rows = m_dataSet->RecordCount();
}

void TDataSetModel::RefreshColumns()
{
    beginResetModel();
    loadColumns();
    endResetModel();
}

const TField *TDataSetModel::liveField(int column) const
{
    if (!m_dataSet || column < 0 || column >= m_columns.size())
        return nullptr;
    const Column &c = m_columns[column];
    // A field of an earlier open may be gone until the reset arrives.
    return m_dataSet->Field(c.index) == c.field ? c.field : nullptr;
}

TField *TDataSetModel::FieldOfColumn(int column) const
{
    return const_cast<TField *>(liveField(column));
}

int TDataSetModel::ColumnOfField(const TField *field) const
{
    for (int i = 0; i < m_columns.size(); ++i)
        if (m_columns[i].field == field)
            return i;
    return -1;
}

int TDataSetModel::CurrentRow() const
{
    // RecNo counts from 1, so record 1 is row 0 and an inactive or absent data set gives -1.
    return m_dataSet && m_dataSet->Active() ? m_dataSet->RecNo() - 1 : -1;
}

void TDataSetModel::SetCurrentRow(int row)
{
    if (!m_dataSet || !m_dataSet->Active() || row < 0 || row == CurrentRow())
        return;
    try {
        // A database error is shown as a message and not rethrown; other exceptions reach the
        // caller.
        m_dataSet->SetRecNo(row + 1);
    } catch (const EAbort &) {
        // A refused post keeps the row being edited current.
    } catch (const EDatabaseError &e) {
        ShowInfo(e.message());
    }
}

int TDataSetModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : m_rows;
}

int TDataSetModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(m_columns.size());
}

QVariant TDataSetModel::data(const QModelIndex &index, int role) const
{
    // A row past the counted rows gives no value even if the data set holds more records.
    if (!index.isValid() || index.row() >= m_rows)
        return QVariant();
    const TField *f = liveField(index.column());
    if (!f)
        return QVariant();
    // A yes/no field is a check box, not the words True and False.
    const bool check = f->DataType() == TFieldType::Boolean;
    switch (role) {
    case Qt::DisplayRole:
        return check ? QVariant() : QVariant(m_dataSet->DisplayTextAt(index.row(), f));
    case Qt::CheckStateRole:
        if (!check)
            return QVariant();
        // VarToBool turns the stored value into a check state; the display role is empty for these
        // fields.
        return VarToBool(m_dataSet->ValueAt(index.row(), f)) ? Qt::Checked : Qt::Unchecked;
    case Qt::EditRole:
        return f->TextOf(m_dataSet->ValueAt(index.row(), f));
    case ValueRole: {
        const QVariant v = m_dataSet->ValueAt(index.row(), f);
        // Null and invalid values both come out as an invalid QVariant, so a view tests for one
        // case only.
        return v.isValid() && !v.isNull() ? v : QVariant();
    }
    case Qt::TextAlignmentRole:
        return f->IsNumeric() ? QVariant(Qt::AlignRight | Qt::AlignVCenter)
                              : QVariant(Qt::AlignLeft | Qt::AlignVCenter);
    default:
        return QVariant();
    }
}

QVariant TDataSetModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation == Qt::Horizontal) {
        const TField *f = liveField(section);
        if (!f)
            return QVariant();
        if (role == Qt::DisplayRole)
            return f->DisplayLabel();
        if (role == Qt::ToolTipRole)
            return f->FieldName();
        return QVariant();
    }
    if (role == Qt::DisplayRole && section >= 0 && section < m_rows)
        return section + 1;
    return QVariant();
}

Qt::ItemFlags TDataSetModel::flags(const QModelIndex &index) const
{
    if (!index.isValid())
        return Qt::NoItemFlags;
    Qt::ItemFlags fl = Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemNeverHasChildren;
    const TField *f = liveField(index.column());
    if (f && !m_readOnly && f->CanModify())
        fl |= f->DataType() == TFieldType::Boolean ? Qt::ItemIsUserCheckable : Qt::ItemIsEditable;
    return fl;
}

namespace {

// Runs a write into the data set; a refusal is told (an abort silently) and gives false.
template <class Write> bool refusalTold(Write &&write)
{
    try {
        // Exceptions other than EAbort and EDatabaseError are not caught here.
        return write();
    } catch (const EAbort &) {
        return false;
    } catch (const EDatabaseError &e) {
        ShowInfo(e.message());
        return false;
    }
}

} // namespace

bool TDataSetModel::setData(const QModelIndex &index, const QVariant &value, int role)
{
    if ((role != Qt::EditRole && role != Qt::CheckStateRole) || !index.isValid() ||
        index.row() >= m_rows || m_readOnly)
        return false;
    TField *f = FieldOfColumn(index.column());
    // The role must match the field: CheckStateRole only for Boolean fields, EditRole only for all
    // others.
    if (!f || !f->CanModify() ||
        (role == Qt::CheckStateRole) != (f->DataType() == TFieldType::Boolean))
        return false;
    // EditRow moves to the row and starts editing; when it fails nothing is written.
    if (!EditRow(index.row()))
        return false;
    // While this is true, an UpdateData call raised by the write does not ask the views for editor
    // values again.
    const QScopedValueRollback writing(m_writing, true);
    return refusalTold([&] {
        if (role == Qt::CheckStateRole)
            f->SetAsVariant(value.toInt() == Qt::Checked);
        else
            f->SetAsVariant(value);
        return true;
    });
}

bool TDataSetModel::EditRow(int row)
{
    if (row < 0 || row >= m_rows || m_readOnly)
        return false;
    const QScopedValueRollback writing(m_writing, true);
    return refusalTold([&] {
        if (CurrentRow() != row)
            m_dataSet->SetRecNo(row + 1);
        // The move can leave another row current without an exception; this second test keeps Edit
        // off the wrong record.
        if (CurrentRow() != row)
            return false;
        m_dataSet->Edit();
        return true;
    });
}

// --- data link -----------------------------------------------------------------------

void TDataSetModel::BeginReset()
{
    // A second BeginReset before EndReset is ignored, so a batch yields one model reset.
    if (m_resetting)
        return;
    m_resetting = true;
    beginResetModel();
}

void TDataSetModel::EndReset()
{
    // An EndReset with no BeginReset opens its own reset, keeping begin and end balanced.
    if (!m_resetting)
        beginResetModel();
    loadColumns();
    m_resetting = false;
    endResetModel();
}

void TDataSetModel::BeginInsertRow(int row)
{
    beginInsertRows(QModelIndex(), row, row);
}

void TDataSetModel::EndInsertRow()
{
    // The count grows between begin and end so that it already includes the row when endInsertRows
    // runs.
    ++m_rows;
    endInsertRows();
}

void TDataSetModel::BeginRemoveRow(int row)
{
    beginRemoveRows(QModelIndex(), row, row);
}

void TDataSetModel::EndRemoveRow()
{
    --m_rows;
    endRemoveRows();
}

// Moving row 2 to 5 passes 6 to Qt, while moving row 5 to 2 passes 2.
void TDataSetModel::BeginMoveRow(int from, int to)
{
    // Qt names the place before the move where the row goes.
    beginMoveRows(QModelIndex(), from, from, QModelIndex(), to > from ? to + 1 : to);
}

void TDataSetModel::EndMoveRow()
{
    endMoveRows();
}

void TDataSetModel::RowChanged(int row)
{
    // With no columns, index(row, -1) would be invalid, so no signal is sent.
    if (row >= 0 && row < m_rows && !m_columns.isEmpty())
        emit dataChanged(index(row, 0), index(row, int(m_columns.size()) - 1));
}

void TDataSetModel::CurrentChanged(int row)
{
    emit currentRowChanged(row);
}

void TDataSetModel::StateChanged(TDataSetState state)
{
    emit stateChanged(state);
}

void TDataSetModel::UpdateData()
{
    // A request that arises during the model's own write is dropped.
    if (m_writing)
        return;
    const QScopedValueRollback writing(m_writing, true);
    emit updateDataRequested();
}

void TDataSetModel::DataSetDestroyed()
{
    beginResetModel();
    m_dataSet = nullptr;
    m_columns.clear();
    m_rows = 0;
    // m_resetting is cleared so that the next BeginReset starts a fresh reset.
    m_resetting = false;
    endResetModel();
}
