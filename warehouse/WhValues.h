#pragma once

// Conversions between the record fields of the warehouse bills and the database.

#include <QString>
#include <QVariant>

// The value to bind: unassigned and Null both bind NULL.
QVariant WhVar(const QVariant &v);
// A business date binds as a date, whatever the record holds (a date-time keeps its day).
QVariant WhDateParam(const QVariant &v);
// Column values as the records hold them: Null for NULL, otherwise an int, a double, a
// QDate or a QDateTime.
QVariant WhIntVar(const QVariant &v);
QVariant WhFloatVar(const QVariant &v);
QVariant WhDateVar(const QVariant &v);
QVariant WhDateTimeVar(const QVariant &v);
// "yyyy-MM-dd HH:mm:ss", as messages show a time stamp.
QString WhDateTimeText(const QVariant &v);
