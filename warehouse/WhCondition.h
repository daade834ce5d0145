#pragma once

// The where text of a bill list, built from criteria. Only fixed SQL goes into the text;
// every value a user typed is a bound parameter. A text criterion matches anywhere in the
// column regardless of case, its % and _ acting as wildcards as typed.

#include "core/Database.h"

#include <QString>
#include <QStringList>
#include <QVariant>
#include <memory>

class TWhCondition
{
public:
    explicit TWhCondition(const SqlDialect &dialect);
    // A nested condition (a sub-select's) whose parameters join the parent's.
    TWhCondition nested() const;

    // column contains text; nothing when the text is empty.
    void like(const QString &column, const QString &text);
    // column = id when id > 0 (the "(全部)" items give 0 or -1).
    void ref(const QString &column, const QVariant &id);
    // column = value whenever the value holds something.
    void equals(const QString &column, const QVariant &value);
    // Business-date bounds; nothing for a Null bound.
    void from(const QString &column, const QVariant &date);
    void to(const QString &column, const QVariant &date);
    // A fixed condition, with the nested condition's text in place of %1 when that is not
    // empty (nothing otherwise).
    void add(const QString &fixed, const TWhCondition &inner);

    bool isEmpty() const { return m_parts.isEmpty(); }
    QString text() const { return m_parts.join(QStringLiteral(" and ")); }
    QString where() const { return isEmpty() ? QString() : QStringLiteral(" where ") + text(); }
    QString andText() const { return isEmpty() ? QString() : QStringLiteral(" and ") + text(); }
    const TDBParameters &params() const { return *m_params; }

private:
    QString param(const QVariant &value);

    const SqlDialect *m_dialect;
    std::shared_ptr<TDBParameters> m_params;
    QStringList m_parts;
};
