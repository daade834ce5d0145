#pragma once

// A client-side filter of an open set built from criteria: every condition must hold.
// Conditions read the row under test through its fields, so a typed text is compared as
// text (a quote or a percent sign in it is just a character) and never parsed.

#include "core/DataSet.h"

#include <QList>
#include <QString>
#include <functional>
#include <optional>
#include <vector>

// A field searched by a typed text: a stored string.
bool IsTextField(const TField &f);

// A text field a search goes over, under the caption the clerk reads it by.
struct TSearchedField
{
    const TField *field;
    QString caption;
};
// The text fields a typed search or a one-field filter of a set goes over: what the clerk
// sees of it, the columns of the grid that shows it with their titles, else (no grid) its
// visible text fields that carry a caption.
QList<TSearchedField> SearchedTextFields(const TDataSet &rows);
// What the grids answer for a set they show (nothing when none shows it).
using TShownFieldsSource = std::function<std::optional<QList<TSearchedField>>(const TDataSet &)>;
void SetShownFieldsSource(TShownFieldsSource source);

class TRowFilter
{
public:
    void isNull(const TField *f);
    void notNull(const TField *f);
    void startsWith(const TField *f, const QString &prefix);
    void contains(const TField *f, const QString &text); // case-insensitive
    // Any of the set's searched text fields contains the text (nothing added for an empty
    // text); see SearchedTextFields.
    void anyTextContains(const TDataSet &rows, const QString &text);
    // The outline-code scope of the tree selector codes: "sys-all" and empty add nothing,
    // "sys-classed" / "sys-nulled" test the reference, another code keeps the node and
    // every node below it.
    void treeScope(const QString &code, const TField *refField, const TField *codeField);

    bool isEmpty() const { return m_conds.empty(); }
    bool matches() const;

    // Replaces the set's filter with this one; Filtered is switched on when there is a
    // condition, or always when `filterWhenEmpty` (an empty filter shows every row).
    void applyTo(TDataSet &ds, bool filterWhenEmpty = false) const;

private:
    std::vector<std::function<bool()>> m_conds;
};

// A picker's search: the tree's category scope (see treeScope) and the typed text in any
// text column, replacing the set's filter.
void FilterTyped(TDataSet &rows, const QString &cataCode, const TField *refField,
                 const TField *codeField, const QString &text);
