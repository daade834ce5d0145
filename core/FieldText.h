#pragma once

#include <QDate>
#include <QDateTime>
#include <QString>
#include <QVariant>

// Value conversions and display pictures of the data set fields.
namespace zdtext {

// Dates and date-times from stored values: QDate, QDateTime, or the texts
// "yyyy-MM-dd" and "yyyy-MM-dd HH:mm:ss" (read fast; other forms through the
// dialect's parser). Null or no date gives an invalid value.
QDate toDate(const QVariant &v);
QDateTime toDateTime(const QVariant &v);

// A number through a picture such as "0.00", "#,##0.00" or "0." (sections for
// positive;negative;zero, digits rounded half away from zero).
QString formatNumber(const QString &picture, double value);
// A date-time through a picture of yyyy, yy, mm, m, dd, d, hh, h, nn, n, ss, s
// (mm after an hour means minutes).
QString formatDateTime(const QString &picture, const QDateTime &value);

} // namespace zdtext
