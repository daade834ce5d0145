/*
 * Gives every engine data set its name lookup and gives in-memory tables their default text.
 */
#include "report/ReportData.h"

// Linear scan without regard to case; with duplicate names the first match wins.
int TReportData::FieldIndex(const QString &name) const
{
    const QStringList names = FieldNames();
    for (int i = 0; i < names.size(); ++i)
        if (names[i].compare(name, Qt::CaseInsensitive) == 0)
            return i;
    return -1;
}

QString TReportTable::Text(int row, int field) const
{
    const QVariant v = Value(row, field);
    // Doubles print with two decimals, e.g. 3.14159 as "3.14"; anything else uses QVariant's own
    // text.
    if (v.typeId() == QMetaType::Double)
        return QString::number(v.toDouble(), 'f', 2);
    return v.toString();
}
