/*
 * Converts warehouse record values for binding and back. A clear value binds as an invalid
 * QVariant and reads into a record as Null(). Dates and date-times are parsed by SqlDialect, and
 * an unparseable one is treated like a clear value.
 */
#include "warehouse/WhValues.h"

#include "core/SqlDialect.h"
#include "core/Variants.h"

QVariant WhVar(const QVariant &v)
{
    return VarIsClear(v) ? QVariant() : v;
}

QVariant WhDateParam(const QVariant &v)
{
    if (VarIsClear(v))
        return QVariant();
    const QDate d = SqlDialect::parseDate(v);
    // An unparseable date yields an invalid QVariant, so TWhCondition::from and to add no bound
    // for it.
    return d.isValid() ? QVariant(d) : QVariant();
}

QVariant WhIntVar(const QVariant &v)
{
    return VarIsClear(v) ? Null() : QVariant(VarToInt(v));
}

QVariant WhFloatVar(const QVariant &v)
{
    return VarIsClear(v) ? Null() : QVariant(VarToFloat(v));
}

QVariant WhDateVar(const QVariant &v)
{
    const QDate d = SqlDialect::parseDate(v);
    // There is no VarIsClear check here: a clear value fails the parse and becomes Null().
    return d.isValid() ? QVariant(d) : Null();
}

QVariant WhDateTimeVar(const QVariant &v)
{
    const QDateTime d = SqlDialect::parseDateTime(v);
    return d.isValid() ? QVariant(d) : Null();
}

QString WhDateTimeText(const QVariant &v)
{
    // An invalid date-time gives QDateTime's empty text.
    return SqlDialect::parseDateTime(v).toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
}
