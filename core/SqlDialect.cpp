/*
 * Gives each piece of SQL text that differs between SQLite and PostgreSQL, chosen by isSQLite. It
 * also converts dates and flags both into and out of the stored form. toDb turns dates and
 * date-times into fixed-width text and booleans into 0 or 1. The parse helpers accept engine
 * values or such text back.
 */
#include "core/SqlDialect.h"

QString SqlDialect::driverName() const
{
    return isSQLite() ? QStringLiteral("QSQLITE") : QStringLiteral("QPSQL");
}

QString SqlDialect::likeOperator() const
{
    // SQLite's like ignores case already; PostgreSQL needs ilike.
    return isSQLite() ? QStringLiteral("like") : QStringLiteral("ilike");
}

QString SqlDialect::nowExpression() const
{
    return isSQLite() ? QStringLiteral("datetime('now','localtime')")
                      : QStringLiteral("localtimestamp(0)");
}

QString SqlDialect::beginStatement() const
{
    // Immediate: take the write lock up front, so two programs on one file queue
    // instead of failing halfway through a save.
    return isSQLite() ? QStringLiteral("begin immediate") : QStringLiteral("begin");
}

QString SqlDialect::castText(const QString &expr) const
{
    // Both casts wrap the expression unchanged, so `expr` must already be a valid SQL expression.
    return QStringLiteral("cast(%1 as %2)").arg(expr, isSQLite() ? QStringLiteral("text") : QStringLiteral("varchar"));
}

QString SqlDialect::castInteger(const QString &expr) const
{
    return QStringLiteral("cast(%1 as %2)").arg(expr, isSQLite() ? QStringLiteral("integer") : QStringLiteral("bigint"));
}

QString SqlDialect::dateText(const QDate &d) { return d.toString(QStringLiteral("yyyy-MM-dd")); }

QString SqlDialect::dateTimeText(const QDateTime &d)
{
    return d.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
}

QVariant SqlDialect::toDb(const QVariant &value) const
{
    // Null and invalid values pass through untouched, so a bound NULL stays NULL.
    if (!value.isValid() || value.isNull())
        return value;
    switch (value.typeId()) {
    case QMetaType::QDate:
        return dateText(value.toDate());
    case QMetaType::QDateTime:
        return dateTimeText(value.toDateTime());
    case QMetaType::Bool:
        // Both engines store flags as integers 0/1, so a flag compares the same way.
        return value.toBool() ? 1 : 0;
    default:
        return value;
    }
}

QDateTime SqlDialect::parseDateTime(const QVariant &v)
{
    if (v.isNull() || !v.isValid())
        return {};
    if (v.typeId() == QMetaType::QDateTime)
        return v.toDateTime();
    if (v.typeId() == QMetaType::QDate)
        return v.toDate().startOfDay();
    const QString s = v.toString().trimmed();
    // Only the first 19 characters are read, so text carrying fractional seconds or a zone still
    // parses. Text with a "T" between date and time fails here and falls to ISODate.
    QDateTime dt = QDateTime::fromString(s.left(19), QStringLiteral("yyyy-MM-dd HH:mm:ss"));
    if (!dt.isValid())
        dt = QDateTime::fromString(s, Qt::ISODate);
    // A date-only text fails both date-time forms and becomes the start of that day. Anything else
    // gives an invalid QDateTime.
    if (!dt.isValid()) {
        const QDate d = QDate::fromString(s.left(10), QStringLiteral("yyyy-MM-dd"));
        if (d.isValid())
            dt = d.startOfDay();
    }
    return dt;
}

QDate SqlDialect::parseDate(const QVariant &v)
{
    if (v.isNull() || !v.isValid())
        return {};
    if (v.typeId() == QMetaType::QDate)
        return v.toDate();
    if (v.typeId() == QMetaType::QDateTime)
        return v.toDateTime().date();
    // Cutting to ten characters lets date-time text yield its date. Text of another shape gives an
    // invalid date.
    return QDate::fromString(v.toString().trimmed().left(10), QStringLiteral("yyyy-MM-dd"));
}
