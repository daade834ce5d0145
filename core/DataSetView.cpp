/*
 * Builds and walks the visible rows of a data set: m_view holds the indexes of stored rows that
 * pass the filter, ordered by the sort columns, and every position-based call (Locate, bookmarks,
 * the readers) maps through it. When the set is active, a change of filter text, filtering, filter
 * callback or sort keys recomputes the view through rebuildView, which brackets the change with
 * BeginReset/EndReset on the data links and tries to keep the current record. Bookmarks hold a
 * stored row plus m_generation, so they survive refiltering and resorting but not a generation
 * change or a deleted row.
 */
#include "core/DataSet.h"

#include "core/DataSetFilter.h"
#include "core/DataSetSort.h"
#include "core/DataSetStore.h"
#include "core/Errors.h"
#include "core/Variants.h"

#include <algorithm>

// The visible rows of a data set: locate, bookmarks, filter, sort and the readers.

// --- locate and bookmarks ----------------------------------------------------------

bool TDataSet::Locate(const QString &keyFields, const QVariant &keyValues, TLocateOptions options)
{
    requireActive();
    CheckBrowseMode();
    QList<const TField *> fields;
    // Names are separated by ';', empty pieces are skipped and each name is trimmed, so "Code;
    // Name" gives two fields.
    for (const QString &name : keyFields.split(QLatin1Char(';'), Qt::SkipEmptyParts))
        fields << FieldByName(name.trimmed());
    if (fields.isEmpty())
        return false;
    QVariantList values;
    // Only a single field may take its value bare; otherwise keyValues must be a list with exactly
    // one value per field.
    if (fields.size() == 1 && keyValues.typeId() != QMetaType::QVariantList)
        values << keyValues;
    else
        values = keyValues.toList();
    if (values.size() != fields.size())
        throw EDatabaseError(QStringLiteral("定位的字段与值的个数不同"));
    std::vector<QVariant> keys;
    for (int i = 0; i < fields.size(); ++i) {
        try {
            // Text fields compare as strings so partial and case-insensitive matching work; other
            // keys are normalized to the field's type once here, not once per row.
            keys.push_back(fields[i]->IsText() ? QVariant(VarToStr(values[i]))
                                               : fields[i]->Normalize(values[i]));
            if (VarIsClear(values[i]))
                keys.back() = QVariant();
        } catch (const EDatabaseError &) {
            return false; // a key that no value of the field can equal
        }
    }
    const Qt::CaseSensitivity cs =
        options.caseInsensitive ? Qt::CaseInsensitive : Qt::CaseSensitive;
    // Positions are scanned in view order, so the first match under the current filter and sort
    // wins.
    for (int pos = 0; pos < RecordCount(); ++pos) {
        const int r = m_view[size_t(pos)];
        bool all = true;
        for (int i = 0; i < fields.size() && all; ++i) {
            const TField *f = fields[i];
            const QVariant v = cell(r, f->m_column);
            const QVariant &k = keys[size_t(i)];
            // A clear key matches only a clear cell, and a clear cell matches only a clear key.
            if (VarIsClear(k) || VarIsClear(v)) {
                all = VarIsClear(k) && VarIsClear(v);
            } else if (f->IsText()) {
                const QString s = f->TextOf(v);
                const QString ks = k.toString();
                // With partialKey a key "Ab" matches "Abc"; without it the whole text must compare
                // equal under the chosen case sensitivity.
                all = options.partialKey ? s.startsWith(ks, cs) : s.compare(ks, cs) == 0;
            } else {
                all = CompareValues(*f, v, k) == 0;
            }
        }
        if (all) {
            m_bof = m_eof = false;
            moveTo(pos, true);
            return true;
        }
    }
    return false;
}

TBookmark TDataSet::Bookmark() const
{
    const int r = currentRow();
    // The stored row is kept rather than the view position, so the bookmark still finds the record
    // after the view is reordered.
    return r < 0 ? TBookmark{} : TBookmark{m_generation, r};
}

TBookmark TDataSet::BookmarkAt(int row) const
{
    if (row < 0 || row >= RecordCount())
        return {};
    return {m_generation, m_view[size_t(row)]};
}

int TDataSet::viewPosition(const TBookmark &b) const
{
    // A row hidden by the filter passes this test but is not found in m_view below, so it also
    // gives -1.
    if (!Active() || b.generation != m_generation || b.row < 0 || b.row >= m_rowCount ||
        m_deleted[size_t(b.row)])
        return -1;
    // The current row is checked first to avoid a linear search of the view.
    if (m_pos >= 0 && m_view[size_t(m_pos)] == b.row)
        return m_pos;
    const auto it = std::find(m_view.begin(), m_view.end(), b.row);
    return it == m_view.end() ? -1 : int(it - m_view.begin());
}

bool TDataSet::BookmarkValid(const TBookmark &bookmark) const
{
    return viewPosition(bookmark) >= 0;
}

bool TDataSet::GotoBookmark(const TBookmark &bookmark)
{
    requireActive();
    CheckBrowseMode();
    const int pos = viewPosition(bookmark);
    if (pos < 0)
        return false;
    m_bof = m_eof = false;
    if (pos != m_pos)
        moveTo(pos, true);
    return true;
}

// --- filter and sort ---------------------------------------------------------------

void TDataSet::fieldLayoutChanged()
{
    if (!Active())
        return;
    // An empty reset pair makes the links reread their columns while the rows stay as they are.
    notify([](TDataLink *l) { l->BeginReset(); });
    notify([](TDataLink *l) { l->EndReset(); });
}

void TDataSet::rebuildView(bool keepCurrent)
{
    // The current stored row is remembered so the cursor can return to the same record wherever
    // the new filter or sort puts it.
    const int keepRow = keepCurrent ? currentRow() : -1;
    notify([](TDataLink *l) { l->BeginReset(); });
    m_view.clear();
    for (int r = 0; r < m_rowCount; ++r)
        if (passesFilter(r))
            m_view.push_back(r);
    if (!m_sortColumns.empty())
        TDataSetSorter::SortRows(*this, m_view);
    notify([](TDataLink *l) { l->EndReset(); });
    // Without a kept record the cursor goes to position 0, or -1 for an empty view; BOF is then
    // set for the first row or an empty view, EOF only for an empty one.
    int pos = m_view.empty() ? -1 : 0;
    if (keepRow >= 0) {
        const auto it = std::find(m_view.begin(), m_view.end(), keepRow);
        if (it != m_view.end())
            pos = int(it - m_view.begin());
    }
    m_bof = pos <= 0;
    m_eof = pos < 0;
    moveTo(pos, true);
}

void TDataSet::SetFilter(const QString &text)
{
    if (Active() && m_filtered) {
        CheckBrowseMode();
        // Compiled before any member changes, so if Compile throws, the old text and expression
        // stay in force; blank text means no expression.
        auto expr = text.trimmed().isEmpty() ? nullptr : TFilterExpr::Compile(text, *this);
        m_filterText = text;
        m_filterExpr = std::move(expr);
        rebuildView(true);
    } else {
        // A closed or unfiltered set only stores the text; SetFiltered compiles it when filtering
        // is switched on.
        m_filterText = text;
    }
}

void TDataSet::SetFiltered(bool filtered)
{
    if (filtered == m_filtered)
        return;
    if (!Active()) {
        m_filtered = filtered;
        return;
    }
    CheckBrowseMode();
    if (filtered)
        m_filterExpr =
            m_filterText.trimmed().isEmpty() ? nullptr : TFilterExpr::Compile(m_filterText, *this);
    else
        m_filterExpr.reset();
    m_filtered = filtered;
    rebuildView(true);
}

void TDataSet::SetOnFilterRecord(TFilterRecordEvent predicate)
{
    m_filterRecord = std::move(predicate);
    if (Active() && m_filtered) {
        CheckBrowseMode();
        rebuildView(true);
    }
}

QString TDataSet::FilterQuote(const QString &text)
{
    QString s = text;
    // Embedded quotes are doubled: O'Neil becomes 'O''Neil'.
    s.replace(QLatin1Char('\''), QStringLiteral("''"));
    return QLatin1Char('\'') + s + QLatin1Char('\'');
}

QString TDataSet::FilterContains(const QString &field, const QString &text)
{
    QString escaped;
    for (const QChar c : text) {
        // '!' is the escape character, so '!', '%' and '*' in the text are prefixed with it: "5%"
        // gives Name like '%5!%%' escape '!'.
        if (c == QLatin1Char('!') || c == QLatin1Char('%') || c == QLatin1Char('*'))
            escaped += QLatin1Char('!');
        escaped += c;
    }
    return field + QStringLiteral(" like ") +
           FilterQuote(QLatin1Char('%') + escaped + QLatin1Char('%')) +
           QStringLiteral(" escape '!'");
}

void TDataSet::SetSort(const QString &sort)
{
    QList<TSortKey> keys;
    for (const QString &piece : sort.split(QLatin1Char(','), Qt::SkipEmptyParts)) {
        // Each comma-separated piece is "field [ASC|DESC]"; a direction other than these two, or
        // any further word, throws.
        QStringList words = piece.simplified().split(QLatin1Char(' '), Qt::SkipEmptyParts);
        if (words.isEmpty())
            continue;
        TSortKey k;
        k.field = words.takeFirst();
        // Brackets are stripped from a one-word name: "[Qty] desc" sorts Qty descending.
        if (k.field.startsWith(QLatin1Char('[')) && k.field.endsWith(QLatin1Char(']')))
            k.field = k.field.mid(1, k.field.size() - 2);
        if (!words.isEmpty()) {
            const QString dir = words.takeFirst().toUpper();
            if (dir == QLatin1String("DESC"))
                k.descending = true;
            else if (dir != QLatin1String("ASC"))
                throw EDatabaseError(QStringLiteral("排序方式不正确: '%1'").arg(piece.trimmed()));
        }
        if (!words.isEmpty())
            throw EDatabaseError(QStringLiteral("排序方式不正确: '%1'").arg(piece.trimmed()));
        keys << k;
    }
    SetSortKeys(keys);
    // Overwrites the normalized text SetSortKeys built, so Sort() returns the caller's own text.
    m_sortText = sort;
}

QString TDataSet::Sort() const
{
    return m_sortText;
}

void TDataSet::SetSortKeys(const QList<TSortKey> &keys)
{
    // A closed set takes the keys as they are: its fields may come with the open.
    std::vector<SortColumn> cols;
    for (const TSortKey &k : keys) {
        if (!Active())
            break;
        const TField *f = FieldByName(k.field);
        // Blob fields cannot be keys; every key is checked before any member changes, so a refused
        // key leaves the previous sort in force.
        if (f->IsBlob())
            throw EDatabaseError(QStringLiteral("不能按字段 '%1' 排序").arg(k.field));
        cols.push_back({f, k.descending});
    }
    QStringList parts;
    for (const TSortKey &k : keys)
        parts << (k.descending ? k.field + QStringLiteral(" DESC") : k.field);
    // Normalized text: ascending keys have no word, descending ones get " DESC", joined as "Qty
    // DESC, Name".
    m_sortText = parts.join(QStringLiteral(", "));
    m_sortKeys = keys;
    if (!Active())
        return;
    CheckBrowseMode();
    m_sortColumns = std::move(cols);
    rebuildView(true);
}

// --- readers -----------------------------------------------------------------------

double TDataSet::SumColumn(const TField *field)
{
    // A null field, a field of another data set or a closed set gives 0.
    if (!Active() || !field || field->m_dataSet != this)
        return 0;
    CheckBrowseMode();
    const int col = field->m_column;
    const TCellStore &store = cells();
    double sum = 0;
    for (int r : m_view) {
        double d;
        // NumberAt reads a stored number directly; other cells go through VarToFloat. Only visible
        // rows are summed.
        sum += store.NumberAt(r, col, d) ? d : VarToFloat(store.Get(r, col));
    }
    return sum;
}

QString TDataSet::JoinColumn(const TField *field, const QString &separator)
{
    if (!Active() || !field || field->m_dataSet != this || m_view.empty())
        return QString();
    CheckBrowseMode();
    QString out;
    const int col = field->m_column;
    bool first = true;
    for (int r : m_view) {
        if (!first)
            out += separator;
        first = false;
        out += field->TextOf(cell(r, col));
    }
    // The cursor ends on the last visible row with EOF set, as after reading to the end.
    m_bof = false;
    m_eof = true;
    if (m_pos != RecordCount() - 1)
        moveTo(RecordCount() - 1, true);
    return out;
}

QVariant TDataSet::ValueAt(int row, const TField *field) const
{
    if (row < 0 || row >= RecordCount() || !field || field->m_dataSet != this ||
        field->m_column < 0)
        return QVariant();
    // row is a view position; it is mapped to the stored row before the cell is read.
    return rowValue(m_view[size_t(row)], field->m_column);
}

QString TDataSet::DisplayTextAt(int row, const TField *field) const
{
    return field ? field->DisplayTextOf(ValueAt(row, field)) : QString();
}
