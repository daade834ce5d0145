/*
 * Implements the in-memory data set. Fields are either attached by the owning class or made from
 * query columns. Rows live in a cell store addressed by storage row, and `m_view` holds the
 * storage rows that pass the filter, in sort order, with `m_pos` indexing that view. Opening reads
 * a query through `readRows` (optionally ordering and filling rows), then `finishOpen` computes
 * calculated fields, builds and sorts the view and notifies links. `Edit` copies the current row
 * into `m_buffer` and `Insert`/`Append` start a new storage row. `Post` writes the buffer back and
 * places the row under filter and sort, while `Cancel` discards it; deleted rows are only flagged
 * in `m_deleted`. Link notifications are held back while controls are disabled and replayed by
 * `EnableControls`.
 */
#include "core/DataSet.h"

#include "core/DataSetFilter.h"
#include "core/DataSetSort.h"
#include "core/DataSetStore.h"
#include "core/Errors.h"
#include "core/Variants.h"

#include <QSqlError>
#include <QSqlField>
#include <QSqlQuery>
#include <QSqlRecord>
#include <algorithm>
#include <limits>
#include <numeric>

namespace {

// Restores the state and the row in hand after a filter or calculation callback.
class ContextScope
{
public:
    // Saves the current state, row in hand and buffer flag, then switches to the new ones. The
    // destructor puts the saved values back, so a callback that throws still leaves the set as it
    // was, and nested scopes unwind in reverse order.
    ContextScope(TDataSetState &state, int &row, bool &buffer, TDataSetState newState, int newRow,
                 bool newBuffer)
        : m_state(state), m_row(row), m_buffer(buffer), m_oldState(state), m_oldRow(row),
          m_oldBuffer(buffer)
    {
        state = newState;
        row = newRow;
        buffer = newBuffer;
    }
    ~ContextScope()
    {
        m_state = m_oldState;
        m_row = m_oldRow;
        m_buffer = m_oldBuffer;
    }

private:
    TDataSetState &m_state;
    int &m_row;
    bool &m_buffer;
    TDataSetState m_oldState;
    int m_oldRow;
    bool m_oldBuffer;
};

// Maps a Qt meta type id to a field type. `QTime` is kept as text, and any id not listed gives
// `Unknown`, which `readRows` later resolves from the values read.
TFieldType typeOfMeta(int typeId)
{
    switch (typeId) {
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::Short:
    case QMetaType::UShort:
    case QMetaType::Char:
    case QMetaType::UChar:
        return TFieldType::Integer;
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Long:
    case QMetaType::ULong:
        return TFieldType::Largeint;
    case QMetaType::Double:
    case QMetaType::Float:
        return TFieldType::Float;
    case QMetaType::Bool:
        return TFieldType::Boolean;
    case QMetaType::QDate:
        return TFieldType::Date;
    case QMetaType::QDateTime:
        return TFieldType::DateTime;
    case QMetaType::QString:
    case QMetaType::QTime:
        return TFieldType::WideString;
    case QMetaType::QByteArray:
        return TFieldType::Blob;
    default:
        return TFieldType::Unknown;
    }
}

TFieldType typeOf(const QSqlField &f)
{
    return typeOfMeta(f.metaType().id());
}

// Used when inferring a type from a value: an unlisted type falls back to `WideString` instead of
// staying `Unknown`, so an inferred field always ends with a concrete type.
TFieldType typeOfValue(const QVariant &v)
{
    const TFieldType t = typeOfMeta(v.typeId());
    return t == TFieldType::Unknown ? TFieldType::WideString : t;
}

} // namespace

TDataSet::TDataSet() : m_cells(std::make_unique<TCellStore>()) {}

TDataSet::~TDataSet()
{
    // Iterates a copy because a link's `DataSetDestroyed` may call `RemoveLink`, which erases from
    // `m_links`.
    const auto links = m_links;
    for (TDataLink *l : links)
        l->DataSetDestroyed();
}

// --- fields ---------------------------------------------------------------------

TField *TDataSet::Field(int index) const
{
    return index >= 0 && index < FieldCount() ? m_fields[size_t(index)].get() : nullptr;
}

QList<TField *> TDataSet::Fields() const
{
    QList<TField *> out;
    out.reserve(FieldCount());
    for (const auto &f : m_fields)
        out << f.get();
    return out;
}

void TDataSet::SetSummedFields(const QStringList &names)
{
    // Fields not in the list are switched off, so each call replaces the earlier selection rather
    // than adding to it; names match ignoring case.
    for (const auto &f : m_fields)
        f->SetSummed(names.contains(f->FieldName(), Qt::CaseInsensitive));
}

TField *TDataSet::FindField(const QString &name) const
{
    for (const auto &f : m_fields)
        if (f->FieldName().compare(name, Qt::CaseInsensitive) == 0)
            return f.get();
    return nullptr;
}

TField *TDataSet::FieldByName(const QString &name) const
{
    TField *f = FindField(name);
    if (!f)
        throw EDatabaseError(QStringLiteral("没有找到字段 '%1'").arg(name));
    return f;
}

// Fields can only be added while the set is closed, because `layoutColumns` assigns columns at
// open. A name that matches an existing field ignoring case is refused; otherwise the set takes
// ownership and becomes the field's owner.
void TDataSet::attach(std::unique_ptr<TField> field)
{
    if (Active())
        throw EDatabaseError(
            QStringLiteral("数据集已打开,不能再添加字段 '%1'").arg(field->FieldName()));
    if (FindField(field->FieldName()))
        throw EDatabaseError(QStringLiteral("字段名重复: '%1'").arg(field->FieldName()));
    field->m_dataSet = this;
    m_fields.push_back(std::move(field));
}

void TDataSet::removeDynamicFields()
{
    // Only fields made from result columns are marked dynamic; persistent fields attached by the
    // owning class survive every reopen.
    m_fields.erase(std::remove_if(m_fields.begin(), m_fields.end(),
                                  [](const std::unique_ptr<TField> &f) { return f->m_dynamic; }),
                   m_fields.end());
}

void TDataSet::layoutColumns()
{
    // A field's column equals its position in `m_fields`, and the store's column kinds follow the
    // field types. This must run once the field list is final and before any row is added.
    m_colCount = FieldCount();
    std::vector<TCellStore::Kind> kinds;
    kinds.reserve(size_t(m_colCount));
    for (int i = 0; i < m_colCount; ++i) {
        m_fields[size_t(i)]->m_column = i;
        kinds.push_back(TCellStore::KindOf(m_fields[size_t(i)]->DataType()));
    }
    m_cells->Layout(kinds);
}

// --- rows -----------------------------------------------------------------------

int TDataSet::newRow()
{
    // Storage rows are only appended here; `m_deleted` grows in step so that every storage row has
    // a flag.
    const int r = m_rowCount++;
    m_cells->Reserve(r);
    m_deleted.push_back(0);
    return r;
}

void TDataSet::clearRows()
{
    m_cells->Clear();
    m_deleted.clear();
    m_rowCount = 0;
    m_view.clear();
    m_pos = -1;
    m_bof = m_eof = true;
    m_buffer.clear();
    m_editRow = -1;
    m_modified = false;
    // The generation changes with every clear, which tells bookmarks taken on earlier rows apart
    // from the rows that follow.
    ++m_generation;
}

QVariant TDataSet::cell(int row, int col) const
{
    return m_cells->Get(row, col);
}

QVariant TDataSet::rowValue(int storageRow, int col) const
{
    // While editing, the storage row under edit reads from the buffer, so readers of a visible row
    // see the pending values.
    if (storageRow == m_editRow &&
        (m_state == TDataSetState::Edit || m_state == TDataSetState::Insert))
        return m_buffer[size_t(col)];
    return cell(storageRow, col);
}

QVariant TDataSet::fieldRaw(const TField *f) const
{
    // Order of sources: no column or inactive gives null. A calculation into the buffer reads the
    // buffer, and a filter or calculation over a stored row reads that row. Editing reads the
    // buffer; otherwise the current visible row is read, or null when there is none.
    const int col = f->m_column;
    if (col < 0 || col >= m_colCount || m_state == TDataSetState::Inactive)
        return QVariant();
    if (m_ctxBuffer)
        return m_buffer[size_t(col)];
    if (m_ctxRow >= 0)
        return cell(m_ctxRow, col);
    if (editing())
        return m_buffer[size_t(col)];
    const int r = currentRow();
    return r < 0 ? QVariant() : cell(r, col);
}

void TDataSet::setFieldRaw(TField *f, const QVariant &value)
{
    const int col = f->m_column;
    if (col < 0 || col >= m_colCount || m_state == TDataSetState::Inactive)
        throw EDatabaseError(QStringLiteral("数据集没有打开"));
    // During `OnCalcFields` only calculated fields may be written. They go straight to the buffer
    // or the stored row, without marking the record modified or notifying anyone.
    if (m_state == TDataSetState::CalcFields) {
        if (!f->IsCalculated())
            throw EDatabaseError(QStringLiteral("计算字段时不能修改字段 '%1'").arg(f->FieldName()));
        if (m_ctxBuffer)
            m_buffer[size_t(col)] = value;
        else
            m_cells->Set(m_ctxRow, col, value);
        return;
    }
    if (!editing())
        throw EDatabaseError(QStringLiteral("数据集不在编辑或插入状态"));
    if (!f->CanModify())
        throw EDatabaseError(QStringLiteral("字段 '%1' 不能修改").arg(f->FieldName()));
    m_buffer[size_t(col)] = value;
    m_modified = true;
    // Calculated fields are recomputed after every write, so they follow the edit before
    // `OnDataChange` and the links see it.
    if (hasCalcFields())
        calcRow(m_editRow, true);
    if (OnDataChange)
        OnDataChange(*this, f);
    const int pos = m_pos;
    notify([pos](TDataLink *l) { l->RowChanged(pos); });
}

bool TDataSet::hasCalcFields() const
{
    // Both a handler and at least one calculated field are needed; otherwise calculating is
    // skipped everywhere.
    if (!OnCalcFields)
        return false;
    for (const auto &f : m_fields)
        if (f->IsCalculated())
            return true;
    return false;
}

void TDataSet::calcRow(int storageRow, bool intoBuffer)
{
    if (!OnCalcFields)
        return;
    // Calculated cells are emptied first, so a handler that leaves one unset yields null rather
    // than a stale value.
    for (const auto &f : m_fields) {
        if (!f->IsCalculated())
            continue;
        if (intoBuffer)
            m_buffer[size_t(f->m_column)] = QVariant();
        else
            m_cells->ClearCell(storageRow, f->m_column);
    }
    // For the buffer the row in hand is -1 and the buffer flag is set, so `fieldRaw` reads
    // `m_buffer`. For a stored row, say row 7, the row in hand is 7 and reads come from the store.
    ContextScope scope(m_state, m_ctxRow, m_ctxBuffer, TDataSetState::CalcFields,
                       intoBuffer ? -1 : storageRow, intoBuffer);
    OnCalcFields(*this);
}

// --- open and close ---------------------------------------------------------------

void TDataSet::requireActive() const
{
    if (!Active())
        throw EDatabaseError(QStringLiteral("数据集没有打开,不能执行此操作"));
}

void TDataSet::setState(TDataSetState state)
{
    // `OnStateChange` fires even while controls are disabled, but links hear of the new state only
    // while enabled.
    if (m_state == state)
        return;
    m_state = state;
    if (OnStateChange)
        OnStateChange(*this);
    if (m_disableCount > 0)
        return;
    const auto links = m_links;
    for (TDataLink *l : links)
        l->StateChanged(state);
}

void TDataSet::Close()
{
    if (!Active())
        return;
    // Compiled filter and sort columns are dropped because they point at fields that
    // `removeDynamicFields` may destroy. The filter text and sort keys stay and are applied again
    // by `finishOpen`.
    notify([](TDataLink *l) { l->BeginReset(); });
    clearRows();
    // The state is set directly rather than through `setState`, so that the state notifications
    // come after `EndReset`, below.
    m_state = TDataSetState::Inactive;
    removeDynamicFields();
    // Unbinding every column makes `fieldRaw` answer null and `setFieldRaw` throw until the next
    // open lays the columns out again.
    for (const auto &f : m_fields)
        f->m_column = -1;
    m_colCount = 0;
    m_filterExpr.reset();
    m_sortColumns.clear();
    notify([](TDataLink *l) { l->EndReset(); });
    if (OnStateChange)
        OnStateChange(*this);
    if (m_disableCount == 0) {
        const auto links = m_links;
        for (TDataLink *l : links)
            l->StateChanged(m_state);
    }
}

void TDataSet::openEmpty()
{
    Close();
    // This `BeginReset` pairs with the `EndReset` sent by `finishOpen`; `Close` has already sent
    // its own pair.
    notify([](TDataLink *l) { l->BeginReset(); });
    layoutColumns();
    clearRows();
    finishOpen();
}

QVariant TDataSet::TReadRow::Value(const TField *field) const
{
    return m_cells->Get(m_row, field->m_column);
}

void TDataSet::TReadRow::Set(const TField *field, const QVariant &value)
{
    // `Set` passes the value through the field's `Normalize`, while `SetRead` stores it as given.
    m_cells->Set(m_row, field->m_column, field->Normalize(value));
}

void TDataSet::TReadRow::SetRead(const TField *field, const QVariant &value)
{
    m_cells->Set(m_row, field->m_column, value);
}

void TDataSet::TReadRow::SetRead(const TField *field, double value)
{
    m_cells->SetFloat(m_row, field->m_column, value);
}

void TDataSet::TReadRow::SetRead(const TField *field, const std::shared_ptr<const TCellStore> &from,
                                 int row, int col)
{
    m_cells->Link(m_row, field->m_column, from, row, col);
}

// An integer cell answers directly, and an empty cell is null. Any other value is converted with
// `toLongLong`, so a text "42" gives 42 and a non-numeric text gives 0 with true.
bool TDataSet::TReadRow::Key(const TField *field, qint64 &key) const
{
    if (m_cells->IntegerAt(m_row, field->m_column, key))
        return true;
    if (m_cells->IsClear(m_row, field->m_column))
        return false;
    const QVariant v = Value(field);
    if (v.isNull())
        return false;
    key = v.toLongLong();
    return true;
}

void TDataSet::openFrom(QSqlQuery &query)
{
    openFrom(query, {});
}

void TDataSet::openFrom(QSqlQuery &query, const std::function<bool(TReadRow &)> &fill)
{
    // `fill` runs inside the reading loop, so refused rows never take a place in storage.
    readRows(query, fill);
    finishOpen();
}

void TDataSet::openFrom(QSqlQuery &query, const std::function<void(TReadRow &)> &gather,
                        const std::function<bool(TReadRow &)> &fill, const QStringList &order)
{
    // `gather` sees each row while it is read and keeps every row; refusing rows is left to
    // `fill`.
    readRows(query, [&gather](TReadRow &row) {
        gather(row);
        return true;
    });
    orderRows(order);
    // The rows fill keeps move up into the places of those it leaves out.
    TReadRow read;
    read.m_cells = m_cells.get();
    int kept = 0;
    // Compacts in place. With rows 0, 1, 2 where `fill` refuses row 1, row 1 is emptied, row 2
    // moves to place 1, and `kept` ends at 2.
    for (int r = 0; r < m_rowCount; ++r) {
        read.m_row = r;
        if (!fill(read)) {
            m_cells->ClearRow(r);
            continue;
        }
        if (kept != r)
            m_cells->MoveRow(r, kept); // emptied above
        ++kept;
    }
    m_rowCount = kept;
    // `m_deleted` must match the new row count, since `finishOpen` indexes it for each row.
    m_deleted.resize(size_t(kept));
    finishOpen();
}

void TDataSet::orderRows(const QStringList &order)
{
    // Order names go through `FieldByName`, so an unknown name throws `EDatabaseError`.
    if (order.isEmpty() || m_rowCount < 2)
        return;
    std::vector<int> cols;
    for (const QString &name : order)
        cols.push_back(FieldByName(name)->m_column);
    const TCellStore &cells = *m_cells;
    const auto n = size_t(m_rowCount);
    // Each row's keys once; a null (or what is not an integer) is the least.
    const size_t width = cols.size();
    // Keys sit in one flat array of `n * width`, row after row, and the sort below compares slices
    // of it.
    std::vector<qint64> keys(n * width);
    for (size_t r = 0; r < n; ++r)
        for (size_t k = 0; k < width; ++k) {
            qint64 v;
            keys[r * width + k] =
                cells.IntegerAt(int(r), cols[k], v) ? v : std::numeric_limits<qint64>::min();
        }
    const auto less = [&](size_t a, size_t b) {
        const qint64 *ka = keys.data() + a * width, *kb = keys.data() + b * width;
        return std::lexicographical_compare(ka, ka + width, kb, kb + width);
    };
    // The engine mostly gives them in order already: then nothing moves.
    bool sorted = true;
    for (size_t r = 1; r < n && sorted; ++r)
        sorted = !less(r, r - 1);
    if (sorted)
        return;
    std::vector<int> from(n); // the row that goes to each place
    std::iota(from.begin(), from.end(), 0);
    // `from[place]` is the storage row that must end at that place; the stable sort keeps equal
    // keys in their read order.
    std::stable_sort(from.begin(), from.end(),
                     [&](int a, int b) { return less(size_t(a), size_t(b)); });
    // Each cycle of places goes round through a spare row past the last.
    const int spare = m_rowCount;
    m_cells->Reserve(spare);
    std::vector<bool> placed(n, false);
    // Walks each cycle of the permutation through the spare row. With `from` = [2, 0, 1]: row 0
    // goes to spare, row 2 to 0, row 1 to 2, then spare to 1, giving the order 2, 0, 1. Each row
    // moves once.
    for (size_t start = 0; start < n; ++start) {
        // Rows already moved by an earlier cycle, or already in place, are skipped.
        if (placed[start] || from[start] == int(start))
            continue;
        m_cells->MoveRow(int(start), spare);
        size_t at = start;
        while (true) {
            placed[at] = true;
            const auto next = size_t(from[at]);
            if (next == start) {
                m_cells->MoveRow(spare, int(at));
                break;
            }
            m_cells->MoveRow(int(next), int(at));
            at = next;
        }
    }
}

void TDataSet::readRows(QSqlQuery &query, const std::function<bool(TReadRow &)> &fill)
{
    // A set read again (a report queried anew) puts its rows into the memory of its last
    // ones while the width stays: no fresh memory to map. Each old row is emptied as its
    // place is taken, while it is in the cache, not in a pass of its own.
    TCellStore spare;
    int spareRows = 0; // rows of the kept memory that may hold old values
    if (Active() && m_colCount > 0) {
        // The old store is moved aside before `Close`, so `Close`'s `clearRows` empties only the
        // fresh store and the kept memory survives.
        spare = std::move(*m_cells);
        *m_cells = TCellStore();
        spareRows = m_rowCount;
    }
    Close();
    notify([](TDataLink *l) { l->BeginReset(); });
    removeDynamicFields();
    // Any field left after removing dynamic ones was declared by the owner. In that case extra
    // result columns become hidden fields; without persistent fields they are visible.
    const bool persistent = !m_fields.empty();
    const QSqlRecord rec = query.record();
    const int n = rec.count();
    std::vector<int> map(size_t(n), -1);
    std::vector<bool> bound(m_fields.size(), false);
    std::vector<TField *> inferred;
    auto indexOf = [this](const QString &name) {
        for (size_t i = 0; i < m_fields.size(); ++i)
            if (m_fields[i]->FieldName().compare(name, Qt::CaseInsensitive) == 0)
                return int(i);
        return -1;
    };
    for (int i = 0; i < n; ++i) {
        const QString name = rec.fieldName(i);
        int idx = indexOf(name);
        // A calculated field never takes a column, and a field already bound is not bound twice. A
        // second result column with the same name therefore gets a dynamic field of its own.
        if (idx >= 0 && (m_fields[size_t(idx)]->IsCalculated() || bound[size_t(idx)]))
            idx = -1;
        if (idx < 0) {
            // A column without a persistent field of its own.
            const QSqlField sf = rec.field(i);
            auto nf = CreateField(typeOf(sf));
            // Suffixes count up until the name is free. With no persistent `id` and two columns
            // named `id`, the first makes field `id` and the second, finding `id` bound, makes
            // `id_1`.
            QString unique = name;
            for (int k = 1; indexOf(unique) >= 0; ++k)
                unique = name + QStringLiteral("_%1").arg(k);
            nf->SetFieldName(unique);
            nf->SetVisible(!persistent);
            if (nf->IsText() && sf.length() > 0)
                nf->SetSize(sf.length());
            nf->m_dynamic = true;
            nf->m_dataSet = this;
            // The type is settled after reading, from the first row that holds a value.
            if (nf->DataType() == TFieldType::Unknown)
                inferred.push_back(nf.get());
            m_fields.push_back(std::move(nf));
            // Keeps `bound` the same length as `m_fields`, so indexes line up.
            bound.push_back(true);
            idx = int(m_fields.size()) - 1;
        }
        bound[size_t(idx)] = true;
        map[size_t(i)] = idx;
    }
    for (size_t i = 0; i < m_fields.size(); ++i) {
        const TField *f = m_fields[i].get();
        // With a fill, a persistent field without a column starts empty for the fill
        // to set.
        if (!f->IsCalculated() && !bound[i] && !fill) {
            const QString name = f->FieldName();
            removeDynamicFields();
            throw EDatabaseError(QStringLiteral("没有找到字段 '%1'").arg(name));
        }
    }
    layoutColumns();
    clearRows();
    // Old memory is kept only when the new columns have exactly the same kinds. Otherwise it is
    // released with `spare`, and `spareRows` of 0 means no old row needs emptying.
    if (spareRows > 0 && spare.Kinds() == m_cells->Kinds()) {
        *m_cells = std::move(spare);
        // Every old row is written or emptied below before it is read.
        m_cells->DropLinks();
    } else
        spareRows = 0;
    // The cells no column of the statement writes: an old row needs only these emptied.
    std::vector<int> unread;
    // Columns no result column writes: those of persistent fields without a column and those of
    // calculated fields. Only these must be emptied in a reused row.
    for (int c = 0; c < m_colCount; ++c)
        if (std::find(map.begin(), map.end(), c) == map.end())
            unread.push_back(c);

    // One pass: every value of every row goes straight into its cell.
    TReadRow read;
    TCellStore &cells = *m_cells;
    read.m_cells = &cells;
    while (query.next()) {
        const int r = newRow();
        // Rows below `spareRows` may still hold old values. The written columns are overwritten
        // next, so only the unwritten ones are emptied here.
        if (r < spareRows)
            for (const int c : unread)
                cells.ClearCell(r, c);
        for (int i = 0; i < n; ++i)
            cells.Set(r, map[size_t(i)], query.value(i));
        read.m_row = r;
        if (fill && !fill(read)) {
            // The row's place is taken by the next one.
            cells.ClearRow(r);
            // Dropping the count lets the next `newRow` return the same index, so refused rows
            // leave no gap.
            --m_rowCount;
            m_deleted.pop_back();
        }
    }
    // Old rows past the new ones in the reused memory are emptied for rows added later.
    cells.Trim(m_rowCount);
    const int reusedRows = std::min(spareRows, cells.Capacity());
    // Reused rows from the new count up to the old count (bounded by the store's capacity) are
    // emptied, so no old values remain beyond the last row.
    for (int r = m_rowCount; r < reusedRows; ++r)
        cells.ClearRow(r);
    if (query.lastError().isValid()) {
        const QString msg = query.lastError().text();
        // On a query error the read rows and dynamic fields are discarded before throwing, and the
        // set is left closed.
        clearRows();
        removeDynamicFields();
        throw EDatabaseError(msg);
    }
    for (TField *f : inferred) {
        for (int r = 0; r < m_rowCount; ++r) {
            const QVariant v = cell(r, f->m_column);
            if (VarHasValue(v)) {
                f->m_type = typeOfValue(v);
                break;
            }
        }
        if (f->m_type == TFieldType::Unknown)
            f->m_type = TFieldType::WideString;
    }
}

void TDataSet::finishOpen()
{
    // Browse is set before the callbacks, so the state that `calcRow` and `passesFilter` restore
    // afterwards is Browse.
    m_state = TDataSetState::Browse;
    if (hasCalcFields())
        for (int r = 0; r < m_rowCount; ++r)
            calcRow(r, false);
    m_filterExpr.reset();
    if (m_filtered && !m_filterText.trimmed().isEmpty()) {
        try {
            m_filterExpr = TFilterExpr::Compile(m_filterText, *this);
        } catch (const EDatabaseError &) {
            // A filter that no longer fits the fields is dropped, not the rows.
            m_filterExpr.reset();
        }
    }
    m_sortColumns.clear();
    // Sort keys that name no current field are skipped rather than raising.
    for (const TSortKey &k : m_sortKeys)
        if (const TField *f = FindField(k.field))
            m_sortColumns.push_back({f, k.descending});

    m_view.clear();
    m_view.reserve(size_t(m_rowCount));
    for (int r = 0; r < m_rowCount; ++r)
        if (passesFilter(r))
            m_view.push_back(r);
    if (!m_sortColumns.empty())
        TDataSetSorter::SortRows(*this, m_view);
    // The cursor starts on the first visible row. Bof is always true and Eof only when nothing is
    // visible.
    m_pos = m_view.empty() ? -1 : 0;
    m_bof = true;
    m_eof = m_view.empty();
    notify([](TDataLink *l) { l->EndReset(); });
    if (OnStateChange)
        OnStateChange(*this);
    if (m_disableCount == 0) {
        const auto links = m_links;
        for (TDataLink *l : links) {
            l->StateChanged(m_state);
            l->CurrentChanged(m_pos);
        }
    }
    if (AfterScroll)
        AfterScroll(*this);
}

// --- navigation -------------------------------------------------------------------

void TDataSet::moveTo(int pos, bool scrolled)
{
    // While controls are disabled the move is only marked pending; `AfterScroll` still fires
    // either way.
    m_pos = pos;
    if (m_disableCount > 0)
        m_currentPending = true;
    else {
        const auto links = m_links;
        for (TDataLink *l : links)
            l->CurrentChanged(pos);
    }
    if (scrolled && AfterScroll)
        AfterScroll(*this);
}

void TDataSet::First()
{
    requireActive();
    // A pending edit is posted or cancelled before moving, which may change the view this method
    // then reads.
    CheckBrowseMode();
    m_bof = true;
    m_eof = m_view.empty();
    if (m_view.empty())
        return;
    moveTo(0, true);
}

void TDataSet::Last()
{
    requireActive();
    CheckBrowseMode();
    m_eof = true;
    m_bof = m_view.empty();
    if (m_view.empty())
        return;
    moveTo(RecordCount() - 1, true);
}

void TDataSet::Next()
{
    MoveBy(1);
}
void TDataSet::Prior()
{
    MoveBy(-1);
}

int TDataSet::MoveBy(int distance)
{
    requireActive();
    CheckBrowseMode();
    if (m_view.empty()) {
        m_bof = m_eof = true;
        return 0;
    }
    if (distance == 0)
        return 0;
    // Clamps to the visible rows and returns the distance actually moved. With 5 rows at position
    // 3, `MoveBy(4)` aims at 7, stops at 4, sets Eof and returns 1; at the last row, `Next`
    // returns 0 and fires nothing.
    int target = m_pos + distance;
    m_bof = m_eof = false;
    if (target >= RecordCount()) {
        target = RecordCount() - 1;
        m_eof = true;
    }
    if (target < 0) {
        target = 0;
        m_bof = true;
    }
    const int moved = target - m_pos;
    if (moved != 0)
        moveTo(target, true);
    return moved;
}

void TDataSet::SetRecNo(int recNo)
{
    requireActive();
    CheckBrowseMode();
    if (m_view.empty())
        return;
    // 1-based and clamped: 0 with 3 rows goes to the first row, and 9 goes to the third.
    const int target = std::clamp(recNo, 1, RecordCount()) - 1;
    m_bof = m_eof = false;
    if (target != m_pos)
        moveTo(target, true);
}

// --- editing ----------------------------------------------------------------------

void TDataSet::startNew(int pos)
{
    notify([pos](TDataLink *l) { l->BeginInsertRow(pos); });
    // The new row is appended to storage but inserted into the view at `pos`, between the link's
    // begin and end calls.
    const int r = newRow();
    m_view.insert(m_view.begin() + pos, r);
    notify([](TDataLink *l) { l->EndInsertRow(); });
    m_editRow = r;
    m_buffer.assign(size_t(m_colCount), QVariant());
    m_modified = false;
    m_bof = m_eof = false;
    m_pos = pos;
    // Insert state is set before the calculation and `OnNewRecord`, so their writes go to the
    // buffer.
    setState(TDataSetState::Insert);
    if (hasCalcFields())
        calcRow(r, true);
    if (OnNewRecord)
        OnNewRecord(*this);
    // Defaults set by `OnNewRecord` do not count as a change, so `CheckBrowseMode` cancels a new
    // row that the user never touched.
    m_modified = false;
    moveTo(pos, true);
}

void TDataSet::Append()
{
    requireActive();
    CheckBrowseMode();
    startNew(RecordCount());
}

void TDataSet::Insert()
{
    requireActive();
    CheckBrowseMode();
    startNew(m_pos < 0 ? 0 : m_pos);
}

void TDataSet::Edit()
{
    requireActive();
    if (editing())
        return;
    // Editing an empty set starts a new row instead.
    if (m_view.empty()) {
        Append();
        return;
    }
    m_editRow = currentRow();
    m_buffer.resize(size_t(m_colCount));
    for (int c = 0; c < m_colCount; ++c)
        m_buffer[size_t(c)] = m_cells->Get(m_editRow, c);
    m_modified = false;
    setState(TDataSetState::Edit);
}

void TDataSet::Post()
{
    requireActive();
    // Editors hand over their values first; a record not being edited then has nothing to post.
    UpdateRecord();
    if (!editing())
        return;
    postRules();
    if (BeforePost)
        BeforePost(*this);
    // `BeforePost` may also throw, which leaves the record in edit with the buffer intact.
    if (!editing()) // the handler may have cancelled
        return;
    const int r = m_editRow;
    for (int c = 0; c < m_colCount; ++c)
        m_cells->Set(r, c, std::move(m_buffer[size_t(c)]));
    m_buffer.clear();
    m_editRow = -1;
    m_modified = false;
    setState(TDataSetState::Browse);
    if (hasCalcFields())
        calcRow(r, false);
    const int pos = m_pos;
    notify([pos](TDataLink *l) { l->RowChanged(pos); });

    // The posted row takes its place under the filter and the sort.
    if (!passesFilter(r)) {
        removeFromView(m_pos);
    } else if (!m_sortColumns.empty()) {
        const int target = TDataSetSorter::SortedPosition(*this, m_view, m_pos);
        if (target != m_pos) {
            const int from = m_pos;
            notify([from, target](TDataLink *l) { l->BeginMoveRow(from, target); });
            m_view.erase(m_view.begin() + from);
            m_view.insert(m_view.begin() + target, r);
            notify([](TDataLink *l) { l->EndMoveRow(); });
            moveTo(target, false);
        }
    }
    if (AfterPost)
        AfterPost(*this);
}

void TDataSet::removeFromView(int pos)
{
    notify([pos](TDataLink *l) { l->BeginRemoveRow(pos); });
    m_view.erase(m_view.begin() + pos);
    notify([](TDataLink *l) { l->EndRemoveRow(); });
    const int n = RecordCount();
    m_bof = m_eof = n == 0;
    // The cursor keeps its position, which now shows the next row, or the last row when the
    // removed one was last, or -1 when nothing is left.
    moveTo(n == 0 ? -1 : std::min(pos, n - 1), true);
}

void TDataSet::dropRow(int storageRow)
{
    // The storage row keeps its index, flagged and emptied, so other storage indexes and bookmarks
    // stay unchanged.
    m_deleted[size_t(storageRow)] = 1;
    m_cells->ClearRow(storageRow);
}

void TDataSet::Cancel()
{
    if (!editing())
        return;
    // A new row never reached storage values, so it is dropped. An edited row's stored cells were
    // never touched, and links are told to show them again.
    const bool inserting = m_state == TDataSetState::Insert;
    const int r = m_editRow;
    m_buffer.clear();
    m_editRow = -1;
    m_modified = false;
    setState(TDataSetState::Browse);
    if (inserting) {
        dropRow(r);
        removeFromView(m_pos);
    } else {
        const int pos = m_pos;
        notify([pos](TDataLink *l) { l->RowChanged(pos); });
    }
}

void TDataSet::Delete()
{
    requireActive();
    // Deleting an unposted new row is the same as cancelling it.
    if (m_state == TDataSetState::Insert) {
        Cancel();
        return;
    }
    if (m_view.empty())
        throw EDatabaseError(QStringLiteral("不能在空数据集上执行此操作"));
    // `BeforeDelete` may throw before anything changes; an edit in progress is discarded only
    // after it passes.
    if (BeforeDelete)
        BeforeDelete(*this);
    if (m_state == TDataSetState::Edit) {
        m_buffer.clear();
        m_editRow = -1;
        m_modified = false;
        setState(TDataSetState::Browse);
    }
    const int r = currentRow();
    dropRow(r);
    removeFromView(m_pos);
    if (AfterDelete)
        AfterDelete(*this);
}

void TDataSet::DeleteCurrent()
{
    if (Active() && !IsEmpty())
        Delete();
}

void TDataSet::DeleteAll()
{
    if (!Active())
        return;
    // The guard turns the per-row notifications into one reset at the end.
    TBatchGuard batch(*this);
    while (!IsEmpty()) {
        const int before = RecordCount();
        DeleteCurrent();
        if (RecordCount() >= before)
            break; // a subclass refused: stop rather than loop for ever
    }
}

void TDataSet::EmptyDataSet()
{
    requireActive();
    // Any edit is cancelled first, so no buffer refers to a cleared row.
    Cancel();
    notify([](TDataLink *l) { l->BeginReset(); });
    clearRows();
    notify([](TDataLink *l) { l->EndReset(); });
    moveTo(-1, true);
}

void TDataSet::UpdateRecord()
{
    if (!editing())
        return;
    const auto links = m_links;
    for (TDataLink *l : links)
        l->UpdateData();
}

void TDataSet::CheckBrowseMode()
{
    // While browsing, an editor's changed value starts an edit through its link. Whether to post
    // or cancel is decided only if that happened.
    if (!editing()) {
        // An editor still open over a browsed row hands its value over; a changed value
        // starts the edit that is posted below.
        if (!Active())
            return;
        const auto links = m_links;
        for (TDataLink *l : links)
            l->UpdateData();
        if (!editing())
            return;
    } else
        UpdateRecord();
    if (m_modified)
        Post();
    else
        Cancel();
}

// --- filter test ------------------------------------------------------------------

bool TDataSet::passesFilter(int storageRow)
{
    // Deleted rows never pass, whether filtered or not. Then the compiled text is tested, then the
    // predicate, which reads the row under test in Filter state.
    if (m_deleted[size_t(storageRow)])
        return false;
    if (!m_filtered)
        return true;
    if (m_filterExpr && !m_filterExpr->Evaluate(*this, storageRow))
        return false;
    if (m_filterRecord) {
        ContextScope scope(m_state, m_ctxRow, m_ctxBuffer, TDataSetState::Filter, storageRow,
                           false);
        return m_filterRecord(*this);
    }
    return true;
}

// --- bound controls ----------------------------------------------------------------

void TDataSet::DisableControls()
{
    ++m_disableCount;
}

void TDataSet::EnableControls()
{
    // A call with no matching disable is ignored, and only the last of nested disables replays.
    if (m_disableCount == 0 || --m_disableCount > 0)
        return;
    const bool reset = m_resetPending;
    // A pending reset implies the current row may have changed, so both are sent. Links hear the
    // reset, the state, then the current position.
    const bool current = m_currentPending || reset;
    m_resetPending = m_currentPending = false;
    const auto links = m_links;
    for (TDataLink *l : links) {
        if (reset) {
            l->BeginReset();
            l->EndReset();
            l->StateChanged(m_state);
        }
        if (current)
            l->CurrentChanged(m_pos);
    }
}

void TDataSet::AddLink(TDataLink *link)
{
    // A link is kept once. Notification loops iterate a copy, so a link removed during one still
    // receives that round.
    if (std::find(m_links.begin(), m_links.end(), link) == m_links.end())
        m_links.push_back(link);
}

void TDataSet::RemoveLink(TDataLink *link)
{
    m_links.erase(std::remove(m_links.begin(), m_links.end(), link), m_links.end());
}
