#pragma once

// Builds the where text of a query from criteria: each condition that is set is joined
// with " and ", and the whole gets " where " in front. Every value a user typed goes in
// as a bound parameter, never as text of the statement.

#include "core/Database.h"

#include <QString>
#include <QStringList>

class TSqlCriteria
{
public:
    explicit TSqlCriteria(const SqlDialect &dialect) : m_dialect(dialect) {}

    // A condition as it stands (no user text in it).
    void add(const QString &condition) { m_parts << condition; }
    // A new parameter marker bound to the value.
    QString param(const QVariant &value);

    // column contains text, whatever the case; % and _ in the text match themselves.
    void contains(const QString &column, const QString &text);
    // column = value
    void equals(const QString &column, const QVariant &value);
    // The outline-code scope of a tree: empty and "sys-all" add nothing, "sys-classed"
    // keeps rows with a reference, "sys-nulled" rows without one, any other code the node
    // and every node below it. `idColumn` is the row's reference, `codeColumn` the joined
    // node's code.
    void treeScope(const QString &code, const QString &idColumn, const QString &codeColumn);

    bool isEmpty() const { return m_parts.isEmpty(); }
    QString conditions() const { return m_parts.join(QStringLiteral(" and ")); }
    // " where a and b", or empty.
    QString whereText() const;
    const TDBParameters &params() const { return m_params; }

    // The text as a LIKE pattern that matches it literally (escape character '!').
    static QString likeEscaped(const QString &text);
    // The text as a LIKE pattern whose % and _ stay wild cards; every other character,
    // the backslash too, matches itself on both engines.
    static QString likeWildcards(const QString &text);
    // "column contains pattern" regardless of case, for a pattern made by one of the two
    // above and bound as `marker`.
    static QString likeCondition(const SqlDialect &dialect, const QString &column,
                                 const QString &marker);
    // The prefix that a node's code and the codes below it share ("3" and "3." give "3.").
    static QString scopePrefix(const QString &code);

private:
    const SqlDialect &m_dialect;
    QStringList m_parts;
    TDBParameters m_params;
};
