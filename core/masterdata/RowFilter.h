#pragma once

// A client-side filter of an open set built from criteria: every condition must hold.
// Conditions read the row under test through its fields, so a typed text is compared as
// text (a quote or a percent sign in it is just a character) and never parsed.

#include "core/DataSet.h"

#include <QString>
#include <functional>
#include <vector>

// A field searched by a typed text: a stored string.
bool IsTextField(const TField &f);

class TRowFilter
{
public:
    void isNull(const TField *f);
    void notNull(const TField *f);
    void startsWith(const TField *f, const QString &prefix);
    void contains(const TField *f, const QString &text); // case-insensitive
    // Any of the set's text fields contains the text (nothing added for an empty text).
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
