/*
 * Gives TField its behaviour: the field keeps its type, size, caption, format and visibility,
 * while its value lives in the owning data set, read through fieldRaw and written through
 * setFieldRaw. Typed getters convert the raw value on the way out; setters go through SetAsVariant
 * and Normalize on the way in, so the data set receives only values of the field's own type or an
 * invalid QVariant for null. Visibility, caption and format changes tell the data set through
 * fieldLayoutChanged, and CreateField maps a field type to its subclass.
 */
#include "core/Field.h"

#include "core/DataSet.h"
#include "core/Errors.h"
#include "core/FieldText.h"
#include "core/SqlDialect.h"
#include "core/Variants.h"

#include <algorithm>
#include <cmath>

TField::TField(TFieldType type, int defaultSize) : m_type(type), m_size(defaultSize) {}

TField::~TField() = default;

// Does nothing when the state would not change, or when a withheld field is asked to show, so the
// data set hears only of real layout changes and a withheld field stays hidden.
void TField::SetVisible(bool visible)
{
    if (visible == m_visible || (visible && m_withheld))
        return;
    m_visible = visible;
    if (m_dataSet)
        m_dataSet->fieldLayoutChanged();
}

// Hides the field for good: after this, SetVisible(true) returns at its first test.
void TField::Withhold()
{
    SetVisible(false);
    m_withheld = true;
}

// An m_summed of 0 or 1 is a choice made for this field; a negative value lets the type, name and
// caption decide. Only Float and Currency fields qualify, and not when the name holds Price, Rate,
// Discount, MinQty or MaxQty in any case, or the caption holds 率: a Float named UnitPrice gives
// false, a Currency named Amount with a plain caption gives true.
bool TField::Summed() const
{
    if (m_summed >= 0)
        return m_summed == 1;
    if (m_type != TFieldType::Float && m_type != TFieldType::Currency)
        return false;
    for (const char *name : {"Price", "Rate", "Discount", "MinQty", "MaxQty"})
        if (m_name.contains(QLatin1String(name), Qt::CaseInsensitive))
            return false;
    return !m_label.contains(u'率');
}

void TField::SetDisplayLabel(const QString &label)
{
    if (label == m_label)
        return;
    m_label = label;
    if (m_dataSet)
        m_dataSet->fieldLayoutChanged();
}

void TField::SetDisplayFormat(const QString &format)
{
    if (format == m_displayFormat)
        return;
    m_displayFormat = format;
    if (m_dataSet)
        m_dataSet->fieldLayoutChanged();
}

// A width set on the field wins; otherwise a width by type, where a string uses its size, or 20
// when the size is zero or less, so a String of size 40 gives 40.
int TField::DisplayWidth() const
{
    if (m_displayWidth >= 0)
        return m_displayWidth;
    switch (m_type) {
    case TFieldType::String:
    case TFieldType::WideString:
        return m_size > 0 ? m_size : 20;
    case TFieldType::Smallint:
        return 6;
    case TFieldType::Integer:
        return 11;
    case TFieldType::Largeint:
        return 15;
    case TFieldType::Boolean:
        return 5;
    case TFieldType::Date:
        return 10;
    case TFieldType::DateTime:
        return 18;
    default:
        return 10;
    }
}

bool TField::IsNumeric() const
{
    switch (m_type) {
    case TFieldType::Smallint:
    case TFieldType::Integer:
    case TFieldType::Largeint:
    case TFieldType::Float:
    case TFieldType::Currency:
        return true;
    default:
        return false;
    }
}

bool TField::IsText() const
{
    switch (m_type) {
    case TFieldType::String:
    case TFieldType::WideString:
    case TFieldType::Memo:
    case TFieldType::WideMemo:
        return true;
    default:
        return false;
    }
}

// Memo types count both as text (IsText) and as blobs here.
bool TField::IsBlob() const
{
    return m_type == TFieldType::Blob || m_type == TFieldType::Memo ||
           m_type == TFieldType::WideMemo;
}

bool TField::CanModify() const
{
    return !m_readOnly && m_kind == TFieldKind::Data;
}

// The position in the owner's field list, found by a linear search; -1 when the field has no data
// set or the set does not list it.
int TField::Index() const
{
    if (!m_dataSet)
        return -1;
    for (int i = 0; i < m_dataSet->FieldCount(); ++i)
        if (m_dataSet->Field(i) == this)
            return i;
    return -1;
}

// An invalid QVariant, read as null, when the field belongs to no data set.
QVariant TField::raw() const
{
    return m_dataSet ? m_dataSet->fieldRaw(this) : QVariant();
}

bool TField::IsNull() const
{
    return VarIsClear(raw());
}

// Null values and dates that cannot be read come back as Null(), not as an invalid QVariant; other
// values are converted to the field's type.
QVariant TField::AsVariant() const
{
    const QVariant v = raw();
    if (VarIsClear(v))
        return Null();
    switch (m_type) {
    case TFieldType::String:
    case TFieldType::WideString:
    case TFieldType::Memo:
    case TFieldType::WideMemo:
        return v.typeId() == QMetaType::QString ? v : QVariant(VarToStr(v));
    case TFieldType::Smallint:
    case TFieldType::Integer:
        return VarToInt(v);
    case TFieldType::Largeint:
        return VarToInt64(v);
    case TFieldType::Float:
    case TFieldType::Currency:
        return VarToFloat(v);
    case TFieldType::Boolean:
        return VarToBool(v);
    case TFieldType::Date: {
        const QDate d = zdtext::toDate(v);
        return d.isValid() ? QVariant(d) : Null();
    }
    case TFieldType::DateTime: {
        const QDateTime d = zdtext::toDateTime(v);
        return d.isValid() ? QVariant(d) : Null();
    }
    default:
        return v;
    }
}

QString TField::AsString() const
{
    return TextOf(raw());
}
int TField::AsInteger() const
{
    return VarToInt(raw());
}
qint64 TField::AsLargeInt() const
{
    return VarToInt64(raw());
}

double TField::AsFloat() const
{
    const QVariant v = raw();
    if (m_type == TFieldType::Date || m_type == TFieldType::DateTime) {
        // Days since 1899-12-30 and the fraction of the day: the date-time numbers the
        // stored figures and the reports count in.
        const QDateTime dt = zdtext::toDateTime(v);
        if (!dt.isValid())
            return 0;
        // Example: 1900-01-01 12:00 gives 2 days plus 43200000 / 86400000, that is 2.5.
        const double days = double(QDate(1899, 12, 30).daysTo(dt.date()));
        return days + dt.time().msecsSinceStartOfDay() / 86400000.0;
    }
    return VarToFloat(v);
}

bool TField::AsBoolean() const
{
    return VarToBool(raw());
}
QDate TField::AsDate() const
{
    return zdtext::toDate(raw());
}
QDateTime TField::AsDateTime() const
{
    return zdtext::toDateTime(raw());
}
QString TField::DisplayText() const
{
    return DisplayTextOf(raw());
}

namespace {

// 15 significant digits, never in exponent form: 0.00001 reads so, not "1e-05".
QString floatText(double d)
{
    QString s = QString::number(d, 'g', 15);
    // Infinity and NaN keep the 'g' text.
    if (!s.contains(QLatin1Char('e')) || !std::isfinite(d))
        return s;
    // Very small and very large numbers come out of the 'g' form with an exponent; they are
    // written again in fixed form with enough decimals for 15 significant digits: 0.00001 has
    // exponent -5, so 19 decimals, and cutting the trailing zeros leaves "0.00001".
    const int exponent = int(std::floor(std::log10(std::fabs(d))));
    s = QString::number(d, 'f', std::clamp(14 - exponent, 0, 330));
    // Zeros are cut only after a decimal point, so 1e20, written with 0 decimals, keeps all its
    // digits.
    if (s.contains(QLatin1Char('.'))) {
        while (s.endsWith(QLatin1Char('0')))
            s.chop(1);
        if (s.endsWith(QLatin1Char('.')))
            s.chop(1);
    }
    return s;
}

} // namespace

// The plain text of a value, without the display format: integers through 64 bits, booleans as
// True or False, dates in the dialect's text, blobs read as UTF-8; a date that cannot be read
// shows as its own text.
QString TField::TextOf(const QVariant &v) const
{
    if (VarIsClear(v))
        return QString();
    switch (m_type) {
    case TFieldType::String:
    case TFieldType::WideString:
    case TFieldType::Memo:
    case TFieldType::WideMemo:
        return v.typeId() == QMetaType::QString ? v.toString() : VarToStr(v);
    case TFieldType::Smallint:
    case TFieldType::Integer:
    case TFieldType::Largeint:
        return QString::number(VarToInt64(v));
    case TFieldType::Float:
    case TFieldType::Currency:
        return floatText(VarToFloat(v));
    case TFieldType::Boolean:
        return VarToBool(v) ? QStringLiteral("True") : QStringLiteral("False");
    case TFieldType::Date: {
        const QDate d = zdtext::toDate(v);
        return d.isValid() ? SqlDialect::dateText(d) : v.toString();
    }
    case TFieldType::DateTime: {
        const QDateTime d = zdtext::toDateTime(v);
        if (!d.isValid())
            return v.toString();
        // A date-time at midnight shows as its date alone.
        if (d.time() == QTime(0, 0))
            return SqlDialect::dateText(d.date());
        return SqlDialect::dateTimeText(d);
    }
    case TFieldType::Blob:
        return QString::fromUtf8(v.toByteArray());
    default:
        return VarToStr(v);
    }
}

// A display format applies only to numbers and to dates that can be read; a string field ignores
// it. Currency without a format shows two decimals, and everything else falls back to TextOf.
QString TField::DisplayTextOf(const QVariant &v) const
{
    if (VarIsClear(v))
        return QString();
    if (!m_displayFormat.isEmpty()) {
        if (IsNumeric())
            return zdtext::formatNumber(m_displayFormat, VarToFloat(v));
        if (m_type == TFieldType::Date || m_type == TFieldType::DateTime) {
            const QDateTime d = zdtext::toDateTime(v);
            if (d.isValid())
                return zdtext::formatDateTime(m_displayFormat, d);
        }
    } else if (m_type == TFieldType::Currency) {
        return zdtext::formatNumber(QStringLiteral("0.00"), VarToFloat(v));
    }
    return TextOf(v);
}

namespace {

[[noreturn]] void badValue(const QString &pattern, const QVariant &value)
{
    throw EDatabaseError(pattern.arg(value.toString()));
}

} // namespace

// Turns a value into the field's storage type. Null stays an invalid QVariant. For the non-string
// types a text is trimmed and an empty one also becomes null, while a string field keeps its text
// untouched. Text that does not parse raises EDatabaseError with the value in the pattern's
// message.
QVariant TField::Normalize(const QVariant &value) const
{
    if (VarIsClear(value))
        return QVariant();
    const bool isText = value.typeId() == QMetaType::QString;
    switch (m_type) {
    case TFieldType::String:
    case TFieldType::WideString:
    case TFieldType::Memo:
    case TFieldType::WideMemo:
        return isText ? value : QVariant(VarToStr(value));
    case TFieldType::Smallint:
    case TFieldType::Integer:
    case TFieldType::Largeint: {
        // " 42 " gives 42; "4.5" is refused, since toLongLong takes no decimal point.
        if (isText) {
            const QString s = value.toString().trimmed();
            if (s.isEmpty())
                return QVariant();
            bool ok = false;
            const qint64 i = s.toLongLong(&ok);
            if (!ok)
                badValue(QStringLiteral("\"%1\" 不是有效的整数."), value);
            return m_type == TFieldType::Largeint ? QVariant(i) : QVariant(int(i));
        }
        // A boolean is stored as 1 or 0.
        if (value.typeId() == QMetaType::Bool)
            return value.toBool() ? 1 : 0;
        return m_type == TFieldType::Largeint ? QVariant(VarToInt64(value))
                                              : QVariant(VarToInt(value));
    }
    case TFieldType::Float:
    case TFieldType::Currency: {
        if (isText) {
            const QString s = value.toString().trimmed();
            if (s.isEmpty())
                return QVariant();
            bool ok = false;
            const double d = s.toDouble(&ok);
            // A text whose parse yields infinity or NaN is refused as well.
            if (!ok || !std::isfinite(d))
                badValue(QStringLiteral("\"%1\" 不是有效的数字."), value);
            return d;
        }
        return value.toDouble();
    }
    case TFieldType::Boolean: {
        if (isText) {
            const QString s = value.toString().trimmed();
            if (s.isEmpty())
                return QVariant();
            // Only true and false in any case, 1 and 0 are read; "yes" is refused.
            if (s.compare(QLatin1String("true"), Qt::CaseInsensitive) == 0 ||
                s == QLatin1String("1"))
                return true;
            if (s.compare(QLatin1String("false"), Qt::CaseInsensitive) == 0 ||
                s == QLatin1String("0"))
                return false;
            badValue(QStringLiteral("\"%1\" 不是有效的逻辑值."), value);
        }
        return VarToBool(value);
    }
    case TFieldType::Date: {
        // Only an empty text becomes null; any other value that toDate cannot read is refused.
        if (isText && value.toString().trimmed().isEmpty())
            return QVariant();
        const QDate d = zdtext::toDate(value);
        if (!d.isValid())
            badValue(QStringLiteral("\"%1\" 不是有效的日期."), value);
        return d;
    }
    case TFieldType::DateTime: {
        if (isText && value.toString().trimmed().isEmpty())
            return QVariant();
        const QDateTime d = zdtext::toDateTime(value);
        if (!d.isValid())
            badValue(QStringLiteral("\"%1\" 不是有效的日期."), value);
        return d;
    }
    case TFieldType::Blob:
        return value.toByteArray();
    default:
        return value;
    }
}

// Raises EDatabaseError when the field belongs to no data set; a value that Normalize refuses is
// never written.
void TField::SetAsVariant(const QVariant &value)
{
    if (!m_dataSet)
        throw EDatabaseError(QStringLiteral("字段 '%1' 不属于任何数据集").arg(m_name));
    m_dataSet->setFieldRaw(this, Normalize(value));
}

void TField::SetAsString(const QString &value)
{
    SetAsVariant(value);
}
void TField::SetAsInteger(int value)
{
    SetAsVariant(value);
}
void TField::SetAsLargeInt(qint64 value)
{
    SetAsVariant(value);
}
void TField::SetAsFloat(double value)
{
    SetAsVariant(value);
}
void TField::SetAsBoolean(bool value)
{
    SetAsVariant(value);
}
void TField::SetAsDate(const QDate &value)
{
    // An invalid date clears the field instead of reaching Normalize.
    SetAsVariant(value.isValid() ? QVariant(value) : QVariant());
}

void TField::SetAsDateTime(const QDateTime &value)
{
    SetAsVariant(value.isValid() ? QVariant(value) : QVariant());
}

void TField::Clear()
{
    SetAsVariant(QVariant());
}

// TFieldType::Unknown, and any value outside the enum, give a plain TField of Unknown type.
std::unique_ptr<TField> CreateField(TFieldType type)
{
    switch (type) {
    case TFieldType::String:
        return std::make_unique<TStringField>();
    case TFieldType::WideString:
        return std::make_unique<TWideStringField>();
    case TFieldType::Smallint:
        return std::make_unique<TSmallintField>();
    case TFieldType::Integer:
        return std::make_unique<TIntegerField>();
    case TFieldType::Largeint:
        return std::make_unique<TLargeintField>();
    case TFieldType::Boolean:
        return std::make_unique<TBooleanField>();
    case TFieldType::Float:
        return std::make_unique<TFloatField>();
    case TFieldType::Currency:
        return std::make_unique<TCurrencyField>();
    case TFieldType::Date:
        return std::make_unique<TDateField>();
    case TFieldType::DateTime:
        return std::make_unique<TDateTimeField>();
    case TFieldType::Memo:
        return std::make_unique<TMemoField>();
    case TFieldType::WideMemo:
        return std::make_unique<TWideMemoField>();
    case TFieldType::Blob:
        return std::make_unique<TBlobField>();
    case TFieldType::Unknown:
        break;
    }
    return std::make_unique<TField>(TFieldType::Unknown);
}
