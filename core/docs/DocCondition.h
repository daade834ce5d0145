#pragma once

// The where text of a document list, built from criteria. Only fixed SQL goes into the text;
// every value a user typed is a bound parameter. A text criterion matches anywhere in the
// column regardless of case, its % and _ acting as wildcards as typed.

#include "core/Database.h"

#include <QString>
#include <QStringList>
#include <QVariant>
#include <memory>

// The texts a list's criteria match against the ware of a line.
struct TWareTexts
{
    QString LookId, Code, Name, PartNo, Package, Location;
};

class TDocCondition
{
public:
    explicit TDocCondition(const SqlDialect &dialect);
    // A nested condition (a sub-select's) whose parameters join the parent's.
    TDocCondition nested() const;

    // column contains text; nothing when the text is empty.
    void like(const QString &column, const QString &text);
    // column begins with text (a category code and those below it); nothing when empty.
    void startsWith(const QString &column, const QString &text);
    // Each ware text against its column of the ware table, whose columns are named with
    // `prefix` in front ("w." or nothing).
    void wares(const QString &prefix, const TWareTexts &texts);
    // column = id when id > 0 (the "(全部)" items give 0 or -1).
    void ref(const QString &column, const QVariant &id);
    // column = value whenever the value holds something.
    void equals(const QString &column, const QVariant &value);
    // Business-date bounds; nothing for a Null bound.
    void from(const QString &column, const QVariant &date);
    void to(const QString &column, const QVariant &date);
    // Up to the end of the date's day: column below the next day (a stored time of day
    // still counts).
    void toEndOf(const QString &column, const QVariant &date);
    // column >= value and column < value; nothing for a Null value.
    void atLeast(const QString &column, const QVariant &value);
    void below(const QString &column, const QVariant &value);
    // A fixed condition, with the nested condition's text in place of %1 when that is not
    // empty (nothing otherwise).
    void add(const QString &fixed, const TDocCondition &inner);
    // A fixed condition holding no value.
    void add(const QString &fixed) { m_parts << fixed; }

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
