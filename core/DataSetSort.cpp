/*
 * Orders data set rows by the data set's sort columns. CompareValues compares two values by the
 * field's kind: nulls first, texts by the Chinese collator, non-bool integers as exact 64-bit
 * values, and all else through a double key. SortRows computes one key per row and sort column up
 * front, collation keys for texts and doubles otherwise, then sorts positions and falls back to
 * the storage row so equal keys keep their order. SortedPosition binary-searches with compareRows
 * for the place of one row among others that are already sorted.
 */
#include "core/DataSetSort.h"

#include "core/DataSet.h"
#include "core/DataSetStore.h"
#include "core/FieldText.h"
#include "core/Variants.h"

#include <QCollator>
#include <QLocale>
#include <algorithm>
#include <optional>

QCollator &ChineseCollator()
{
    // The collator is a function-local static built on the first call and shared by every caller.
    static QCollator collator(QLocale(QLocale::Chinese, QLocale::China));
    return collator;
}

namespace {

enum class KeyKind { Text, Integer, Number, Date, DateTime };

KeyKind kindOf(const TField &f)
{
    switch (f.DataType()) {
    case TFieldType::Smallint:
    case TFieldType::Integer:
    case TFieldType::Largeint:
    // Booleans sort as integers, false before true.
    case TFieldType::Boolean:
        return KeyKind::Integer;
    case TFieldType::Float:
    case TFieldType::Currency:
        return KeyKind::Number;
    case TFieldType::Date:
        return KeyKind::Date;
    case TFieldType::DateTime:
        return KeyKind::DateTime;
    default:
        return KeyKind::Text;
    }
}

// A date-time as one ordered number, without the cost of a time-zone look-up.
double dateTimeKey(const QVariant &v)
{
    const QDateTime dt = zdtext::toDateTime(v);
    if (!dt.isValid())
        return 0;
    // The key is the Julian day times 86400000 plus milliseconds since midnight, so 00:00:01 on
    // day JD gives JD*86400000+1000; no time zone is applied and an invalid value gives 0.
    return double(dt.date().toJulianDay()) * 86400000.0 + dt.time().msecsSinceStartOfDay();
}

double numberKey(KeyKind kind, const QVariant &v)
{
    switch (kind) {
    case KeyKind::Integer:
        return double(v.typeId() == QMetaType::Bool ? int(v.toBool()) : VarToInt64(v));
    case KeyKind::Number:
        return VarToFloat(v);
    case KeyKind::Date: {
        const QDate d = zdtext::toDate(v);
        // An invalid date gives key 0.
        return d.isValid() ? double(d.toJulianDay()) : 0;
    }
    case KeyKind::DateTime:
        return dateTimeKey(v);
    case KeyKind::Text:
        break;
    }
    return 0;
}

template <class T> int cmp(const T &a, const T &b)
{
    return a < b ? -1 : (b < a ? 1 : 0);
}

} // namespace

int CompareValues(const TField &field, const QVariant &a, const QVariant &b)
{
    const bool na = VarIsClear(a), nb = VarIsClear(b);
    // Clear values come before all others, and two clear values are equal.
    if (na || nb)
        return na == nb ? 0 : (na ? -1 : 1);
    const KeyKind kind = kindOf(field);
    switch (kind) {
    case KeyKind::Text:
        return ChineseCollator().compare(field.TextOf(a), field.TextOf(b));
    case KeyKind::Integer:
        // Two non-bool integers compare as qint64, which stays exact past 2^53, where doubles lose
        // digits; a bool on either side sends both through the double key.
        if (a.typeId() != QMetaType::Bool && b.typeId() != QMetaType::Bool)
            return cmp(VarToInt64(a), VarToInt64(b));
        [[fallthrough]];
    default:
        return cmp(numberKey(kind, a), numberKey(kind, b));
    }
}

int TDataSetSorter::compareRows(const TDataSet &ds, int a, int b)
{
    for (const auto &c : ds.m_sortColumns) {
        const int col = c.field->m_column;
        const int r = CompareValues(*c.field, ds.cell(a, col), ds.cell(b, col));
        if (r != 0)
            return c.descending ? -r : r;
    }
    // Equal keys fall back to the storage row number, so two different rows never compare equal.
    return cmp(a, b);
}

void TDataSetSorter::SortRows(const TDataSet &ds, std::vector<int> &view)
{
    const size_t n = view.size();
    // Fewer than two rows or no sort columns leave view as it is.
    if (n < 2 || ds.m_sortColumns.empty())
        return;

    // Keys are computed once per row; texts become collation keys, so that each
    // comparison is a byte compare instead of a collation run.
    struct Column
    {
        KeyKind kind;
        bool descending;
        std::vector<double> numbers;
        std::vector<std::optional<QCollatorSortKey>> texts;
        // The flags are chars, not a vector of bool, so each one is a plain byte read in the
        // comparator.
        std::vector<char> nulls;
    };
    std::vector<Column> cols;
    for (const auto &c : ds.m_sortColumns) {
        Column col{kindOf(*c.field), c.descending, {}, {}, {}};
        col.nulls.resize(n);
        const int fc = c.field->m_column;
        if (col.kind == KeyKind::Text) {
            col.texts.resize(n);
            QCollator &collator = ChineseCollator();
            const TCellStore &store = ds.cells();
            for (size_t i = 0; i < n; ++i) {
                const int r = view[i];
                col.nulls[i] = store.IsClear(r, fc);
                if (col.nulls[i])
                    continue;
                const QString *text = store.TextAt(r, fc);
                col.texts[i].emplace(
                    collator.sortKey(text ? *text : c.field->TextOf(ds.cell(r, fc))));
            }
        } else {
            col.numbers.resize(n);
            const TCellStore &store = ds.cells();
            for (size_t i = 0; i < n; ++i) {
                const int r = view[i];
                col.nulls[i] = store.IsClear(r, fc);
                if (col.nulls[i])
                    continue;
                // Floats are read as they are kept; other kinds convert as CompareValues does.
                double d;
                // NumberAt fails for a column that is not of number kind, for example one turned
                // into a QVariant column, and then the value converts as CompareValues converts
                // it.
                if (col.kind == KeyKind::Number && store.NumberAt(r, fc, d))
                    col.numbers[i] = d;
                else
                    col.numbers[i] = numberKey(col.kind, ds.cell(r, fc));
            }
        }
        cols.push_back(std::move(col));
    }

    // Positions are sorted rather than view itself, so the comparator can index the key vectors
    // directly.
    std::vector<int> idx(n);
    for (size_t i = 0; i < n; ++i)
        idx[i] = int(i);
    std::sort(idx.begin(), idx.end(), [&](int a, int b) {
        for (const Column &c : cols) {
            int r;
            const bool na = c.nulls[size_t(a)], nb = c.nulls[size_t(b)];
            if (na || nb)
                r = na == nb ? 0 : (na ? -1 : 1);
            else if (c.kind == KeyKind::Text)
                r = c.texts[size_t(a)]->compare(*c.texts[size_t(b)]);
            else
                r = cmp(c.numbers[size_t(a)], c.numbers[size_t(b)]);
            if (r != 0)
                return c.descending ? r > 0 : r < 0;
        }
        // Full ties fall back to the storage row, the same order that compareRows gives.
        return view[size_t(a)] < view[size_t(b)];
    });
    std::vector<int> sorted(n);
    for (size_t i = 0; i < n; ++i)
        sorted[i] = view[size_t(idx[i])];
    view.swap(sorted);
}

int TDataSetSorter::SortedPosition(const TDataSet &ds, const std::vector<int> &view, int pos)
{
    // The search skips slot pos: with 5 rows and pos 2, mid 0 and 1 read slots 0 and 1, and mid 2
    // and 3 read slots 3 and 4.
    const int row = view[size_t(pos)];
    // Binary search over the view with the row itself left out.
    int lo = 0, hi = int(view.size()) - 1;
    while (lo < hi) {
        const int mid = (lo + hi) / 2;
        const int other = view[size_t(mid < pos ? mid : mid + 1)];
        // The result lies in [0, size-1] and counts the other rows that sort before this row.
        if (compareRows(ds, other, row) < 0)
            lo = mid + 1;
        else
            hi = mid;
    }
    return lo;
}
