/*
 * Converts loosely typed QVariant values into ints, doubles, flags, texts, dates and date-times,
 * and back into values to bind or hold. Each reader first treats Null and unassigned alike, giving
 * 0, false, "" or an invalid date. Texts are trimmed and parsed. The ...OrNull functions keep a
 * real Null so that records can tell NULL from an unassigned field.
 */
#include "core/Variants.h"

#include "core/SqlDialect.h"

QVariant Null()
{
    // A QVariant holding nullptr is valid yet isNull, which is what VarIsNull tests for.
    return QVariant::fromValue(nullptr);
}

int VarToInt(const QVariant &v)
{
    if (VarIsClear(v))
        return 0;
    // Doubles are rounded, not truncated: 2.5 gives 3 and 2.4 gives 2.
    if (v.typeId() == QMetaType::Double)
        return int(qRound64(v.toDouble()));
    if (v.typeId() == QMetaType::QString) {
        bool ok = false;
        const QString s = v.toString().trimmed();
        const int i = s.toInt(&ok);
        return ok ? i : int(qRound64(s.toDouble()));
    }
    return v.toInt();
}

qint64 VarToInt64(const QVariant &v)
{
    if (VarIsClear(v))
        return 0;
    if (v.typeId() == QMetaType::Double)
        return qRound64(v.toDouble());
    if (v.typeId() == QMetaType::QString) {
        bool ok = false;
        const QString s = v.toString().trimmed();
        const qint64 i = s.toLongLong(&ok);
        return ok ? i : qRound64(s.toDouble());
    }
    return v.toLongLong();
}

double VarToFloat(const QVariant &v)
{
    if (VarIsClear(v))
        return 0;
    if (v.typeId() == QMetaType::QString)
        return v.toString().trimmed().toDouble();
    return v.toDouble();
}

bool VarToBool(const QVariant &v)
{
    if (VarIsClear(v))
        return false;
    if (v.typeId() == QMetaType::QString) {
        const QString s = v.toString().trimmed();
        if (s.compare(QLatin1String("true"), Qt::CaseInsensitive) == 0)
            return true;
        if (s.compare(QLatin1String("false"), Qt::CaseInsensitive) == 0 || s.isEmpty())
            return false;
        // Any other text counts as a number: "0.0" gives false, "2" gives true, and "yes" parses
        // to 0 and gives false.
        return s.toDouble() != 0;
    }
    return v.toBool();
}

QString VarToStr(const QVariant &v)
{
    if (VarIsClear(v))
        return QString();
    switch (v.typeId()) {
    case QMetaType::QDate:
        return SqlDialect::dateText(v.toDate());
    case QMetaType::QDateTime:
        return SqlDialect::dateTimeText(v.toDateTime());
    case QMetaType::Double:
        // Fifteen significant digits, so 0.1 reads "0.1" and not the double's full expansion.
        return QString::number(v.toDouble(), 'g', 15);
    case QMetaType::Bool:
        return v.toBool() ? QStringLiteral("True") : QStringLiteral("False");
    default:
        return v.toString();
    }
}

QDate VarToDate(const QVariant &v)
{
    if (VarIsClear(v))
        return {};
    return SqlDialect::parseDate(v);
}

QDateTime VarToDateTime(const QVariant &v)
{
    if (VarIsClear(v))
        return {};
    return SqlDialect::parseDateTime(v);
}

QVariant VarBind(const QVariant &v)
{
    return VarIsClear(v) ? QVariant() : v;
}

QVariant VarBindDate(const QVariant &v)
{
    const QDate d = VarToDate(v);
    return d.isValid() ? QVariant(d) : QVariant();
}

QVariant VarIntOrNull(const QVariant &v)
{
    // Unlike VarBind, a clear value comes back as Null and not as unassigned.
    return VarIsClear(v) ? Null() : QVariant(VarToInt(v));
}

QVariant VarFloatOrNull(const QVariant &v)
{
    return VarIsClear(v) ? Null() : QVariant(VarToFloat(v));
}

QVariant VarDateOrNull(const QVariant &v)
{
    const QDate d = VarToDate(v);
    return d.isValid() ? QVariant(d) : Null();
}

QVariant VarDateTimeOrNull(const QVariant &v)
{
    const QDateTime d = VarToDateTime(v);
    return d.isValid() ? QVariant(d) : Null();
}

QString DateTimeText(const QVariant &v)
{
    // A value holding no date-time gives an empty text.
    return SqlDialect::parseDateTime(v).toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
}
