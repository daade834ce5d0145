/*
 * Collects row conditions as closures over field pointers, so each one reads whatever row is
 * current when it runs, and installs their conjunction as a data set's record filter. The searched
 * text fields come from a source the grids register, with the set's own visible, offerable text
 * fields as the fallback. FilterTyped chains a tree scope and a text search onto one filter.
 */
#include "core/masterdata/RowFilter.h"

#include "core/Uncaptioned.h"
#include "core/masterdata/Records.h"
#include "core/masterdata/SqlCriteria.h"

void TRowFilter::isNull(const TField *f)
{
    m_conds.push_back([f] { return f->IsNull(); });
}

void TRowFilter::notNull(const TField *f)
{
    m_conds.push_back([f] { return !f->IsNull(); });
}

void TRowFilter::startsWith(const TField *f, const QString &prefix)
{
    m_conds.push_back(
        [f, prefix] { return f->AsString().startsWith(prefix, Qt::CaseInsensitive); });
}

void TRowFilter::contains(const TField *f, const QString &text)
{
    m_conds.push_back([f, text] { return f->AsString().contains(text, Qt::CaseInsensitive); });
}

bool IsTextField(const TField &f)
{
    return !f.IsCalculated() &&
           (f.DataType() == TFieldType::String || f.DataType() == TFieldType::WideString);
}

namespace {

TShownFieldsSource &shownFieldsSource()
{
    // A function-local static: it is empty until SetShownFieldsSource is called, and every set
    // then uses the same source.
    static TShownFieldsSource source;
    return source;
}

} // namespace

void SetShownFieldsSource(TShownFieldsSource source)
{
    shownFieldsSource() = std::move(source);
}

QList<TSearchedField> SearchedTextFields(const TDataSet &rows)
{
    // A source that returns no list (no grid shows the set) falls back to the fields below.
    if (const TShownFieldsSource &source = shownFieldsSource())
        if (std::optional<QList<TSearchedField>> shown = source(rows))
            return *shown;
    QList<TSearchedField> fields;
    for (const TField *f : rows.Fields())
        if (IsTextField(*f) && f->Visible() && IsOfferable(*f))
            fields.append({f, f->DisplayLabel()});
    return fields;
}

void TRowFilter::anyTextContains(const TDataSet &rows, const QString &text)
{
    if (text.isEmpty())
        return;
    // The field list is fixed here, when the condition is added, not when rows are tested.
    std::vector<const TField *> fields;
    for (const TSearchedField &s : SearchedTextFields(rows))
        fields.push_back(s.field);
    m_conds.push_back([fields, text] {
        for (const TField *f : fields)
            if (f->AsString().contains(text, Qt::CaseInsensitive))
                return true;
        return false;
    });
}

void TRowFilter::treeScope(const QString &code, const TField *refField, const TField *codeField)
{
    if (code.isEmpty() || code == SysAll)
        return;
    if (code == SysNulled)
        isNull(refField);
    else if (code == SysClassed)
        notNull(refField);
    else
        startsWith(codeField, TSqlCriteria::scopePrefix(code));
}

bool TRowFilter::matches() const
{
    for (const auto &c : m_conds)
        if (!c())
            return false;
    return true;
}

void TRowFilter::applyTo(TDataSet &ds, bool filterWhenEmpty) const
{
    // Filtering is switched off and the text filter cleared first, so no earlier filter survives
    // alongside this one.
    ds.SetFiltered(false);
    ds.SetFilter(QString());
    if (isEmpty()) {
        ds.SetOnFilterRecord(nullptr);
    } else {
        // The closure holds its own copy, so later changes to this filter do not reach the
        // installed one.
        TRowFilter copy = *this;
        ds.SetOnFilterRecord([copy](TDataSet &) { return copy.matches(); });
    }
    if (!isEmpty() || filterWhenEmpty)
        ds.SetFiltered(true);
}

void FilterTyped(TDataSet &rows, const QString &cataCode, const TField *refField,
                 const TField *codeField, const QString &text)
{
    TRowFilter f;
    f.treeScope(cataCode, refField, codeField);
    f.anyTextContains(rows, text);
    f.applyTo(rows);
}
