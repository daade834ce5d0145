#pragma once

#include <QDate>
#include <QDateTime>
#include <QString>
#include <QVariant>

// Null and unassigned values. A value that holds nothing is either Null (a
// database NULL, a cleared criterion) or unassigned (a record field never set).
// Read as a number, flag or text, both give 0, false or "": stored ids and
// amounts may be Null and the business code relies on that.

// The Null value (valid, isNull()).
QVariant Null();
// The unassigned value (an invalid QVariant).
inline QVariant Unassigned()
{
    return QVariant();
}

inline bool VarIsEmpty(const QVariant &v)
{
    return !v.isValid();
}
// True for Null only, not for an unassigned value.
inline bool VarIsNull(const QVariant &v)
{
    return v.isValid() && v.isNull();
}
// True for Null or unassigned: the value holds nothing.
inline bool VarIsClear(const QVariant &v)
{
    return !v.isValid() || v.isNull();
}
inline bool VarHasValue(const QVariant &v)
{
    return !VarIsClear(v);
}

int VarToInt(const QVariant &v);
qint64 VarToInt64(const QVariant &v);
double VarToFloat(const QVariant &v);
bool VarToBool(const QVariant &v);
QString VarToStr(const QVariant &v);
// Dates and date-times also accept the stored texts "yyyy-MM-dd" and
// "yyyy-MM-dd HH:mm:ss"; anything else that holds no date gives an invalid value.
QDate VarToDate(const QVariant &v);
QDateTime VarToDateTime(const QVariant &v);

// Values as the document stores bind and read them.
// The value to bind: unassigned and Null both bind NULL.
QVariant VarBind(const QVariant &v);
// A business date binds as a date, whatever the value holds (a date-time keeps its day).
QVariant VarBindDate(const QVariant &v);
// Column values as the records hold them: Null for NULL, otherwise an int, a double, a
// QDate or a QDateTime.
QVariant VarIntOrNull(const QVariant &v);
QVariant VarFloatOrNull(const QVariant &v);
QVariant VarDateOrNull(const QVariant &v);
QVariant VarDateTimeOrNull(const QVariant &v);
// "yyyy-MM-dd HH:mm:ss", as messages show a time stamp.
QString DateTimeText(const QVariant &v);
