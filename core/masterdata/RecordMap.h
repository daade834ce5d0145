#pragma once

// One description per master-data kind of how its record maps to the persistent fields of
// its set and to the stored columns of its table, so that reading a row, writing a row and
// binding a save are written once for all kinds.

#include "core/Database.h"
#include "core/Field.h"
#include "core/SqlDialect.h"
#include "core/masterdata/Records.h"

#include <QDateTime>
#include <QList>
#include <QString>
#include <QVariant>
#include <functional>
#include <variant>

// Where a field lives.
enum TFieldPlace : unsigned {
    InSet = 1,   // a persistent field of the set
    InTable = 2, // a stored column (and the parameter of the save statements)
    InBoth = InSet | InTable,
};

template <class R> struct TRecordField
{
    // std::monostate: a field of the set that the record does not carry
    using Member = std::variant<std::monostate, int R::*, QString R::*, double R::*, QVariant R::*,
                                QDateTime R::*>;

    QString name; // field name; also column and parameter name when stored
    Member member;
    TFieldType type = TFieldType::WideString;
    QString label; // display label ("" for none)
    bool visible = true;
    int size = -1; // text size; -1 the default
    unsigned place = InBoth;
    QString column;                  // stored column when it differs from the field name
    bool nullUnlessPositive = false; // a reference: stored as Null unless above 0

    QString columnName() const { return column.isEmpty() ? name : column; }

    bool inSet() const { return place & InSet; }
    bool inTable() const { return place & InTable; }

    // The record's value as a field or parameter value (texts as texts, Null kept).
    QVariant get(const R &r) const
    {
        return std::visit(
            [&](auto m) -> QVariant {
                if constexpr (std::is_same_v<decltype(m), std::monostate>) {
                    return Null();
                } else {
                    using T = std::remove_cvref_t<decltype(r.*m)>;
                    const T &v = r.*m;
                    if constexpr (std::is_same_v<T, QVariant>)
                        return v.isValid() ? v : Null();
                    else if constexpr (std::is_same_v<T, QDateTime>)
                        return v.isValid() ? QVariant(v) : Null();
                    else
                        return QVariant::fromValue(v);
                }
            },
            member);
    }

    // A value read from a row into the record (Null gives 0 or an empty text; a Variant
    // member keeps Null as Null).
    void set(R &r, const QVariant &value) const
    {
        std::visit(
            [&](auto m) {
                if constexpr (!std::is_same_v<decltype(m), std::monostate>) {
                    using T = std::remove_cvref_t<decltype(r.*m)>;
                    T &v = r.*m;
                    const bool null = !value.isValid() || value.isNull();
                    if constexpr (std::is_same_v<T, int>)
                        v = null ? 0 : value.toInt();
                    else if constexpr (std::is_same_v<T, double>)
                        v = null ? 0.0 : value.toDouble();
                    else if constexpr (std::is_same_v<T, QString>)
                        v = null ? QString() : value.toString();
                    else if constexpr (std::is_same_v<T, QDateTime>)
                        v = null ? QDateTime() : SqlDialect::parseDateTime(value);
                    else if (null)
                        v = Null();
                    else if (type == TFieldType::Date)
                        v = SqlDialect::parseDate(value);
                    else if (type == TFieldType::DateTime)
                        v = SqlDialect::parseDateTime(value);
                    else
                        v = value;
                }
            },
            member);
    }
};

template <class R> using TRecordFields = QList<TRecordField<R>>;

// Every stored column of the record as a parameter.
template <class R> TDBParameters StoredParams(const TRecordFields<R> &fields, const R &r)
{
    TDBParameters params;
    for (const auto &f : fields) {
        if (!f.inTable())
            continue;
        QVariant v = f.get(r);
        if (f.nullUnlessPositive && !VarPositive(v))
            v = Null();
        params << DBParam(f.columnName(), v);
    }
    return params;
}

// The record from a row, given by a function that reads a field's value by name.
template <class R>
void ReadRecord(const TRecordFields<R> &fields, R &r,
                const std::function<QVariant(const QString &)> &value)
{
    for (const auto &f : fields)
        if (f.inSet())
            f.set(r, value(f.name));
}

// The names of the stored columns, in field order.
template <class R> QStringList StoredColumns(const TRecordFields<R> &fields, const QString &key)
{
    QStringList cols;
    for (const auto &f : fields)
        if (f.inTable() && f.columnName().compare(key, Qt::CaseInsensitive) != 0)
            cols << f.columnName();
    return cols;
}
