#pragma once

// What the document lists share: fields from a table, a row cap that keeps the newest rows
// and says so, the ware columns of line lists and the amount in capitals.

#include "core/Database.h"
#include "core/Field.h"

#include <QList>
#include <QString>
#include <initializer_list>
#include <utility>

class TDataSet;
class TSqlDataSet;

struct TFieldSpec
{
    TFieldType type;
    const char *name;
    QString label;
    bool visible;
    int size = -1;
};

// The order clause of a document list: " order by " + `order`, or, when newest > 0, only the
// newest `newest` documents by `id`, newest first (what a finder lists before any search).
QString ListOrder(const QString &order, const QString &id, int newest);

// A list of at most `cap` rows (no cap when cap <= 0): the statement, which must order
// its rows newest first, is run with "limit cap+1", and a row beyond the cap is dropped
// and reported by `capped`.
int OpenCapped(TSqlDataSet &set, const QString &sql, const TDBParameters &params, int cap,
               bool &capped);

template <class Set> void AddFields(Set &set, std::initializer_list<TFieldSpec> specs)
{
    for (const TFieldSpec &s : specs)
        set.AddField(s.type, QString::fromLatin1(s.name), s.label, s.visible, s.size);
}

// A ware column of the lines: field WareCode from ware column Code.
struct TWareColumn
{
    const char *field;
    const char *column;
    TFieldType type;
    const QString *label; // the display settings' caption, read when a list is made
    int size;
    bool listed; // shown by every line list
};
const QList<TWareColumn> &WareColumns();
// "w.Code as WareCode, ..." of the listed columns, the ware table under `alias` ("w.Code,
// ..." when not `named`).
QString ListedWareColumnsSql(const QString &alias, bool named = true);
// The expression rounded in the statement to the decimals of a display format ("0.00"),
// as formatting it with that format would, in the application database's dialect.
QString RoundedSql(const QString &expr, const QString &format);

// The ware columns that every line list shows, captioned by the display settings.
template <class Set> void AddWareFields(Set &set)
{
    for (const TWareColumn &c : WareColumns())
        if (c.listed)
            set.AddField(c.type, QString::fromLatin1(c.field), *c.label, true, c.size);
}

// Id, number, own number and date that open every document list.
template <class Set> void AddHeadFields(Set &set)
{
    AddFields(set, {{TFieldType::Integer, "Id", QStringLiteral("Id"), false},
                    {TFieldType::WideString, "Code", QStringLiteral("编号"), true, 20},
                    {TFieldType::WideString, "UserCode", QStringLiteral("单号"), true, 30},
                    {TFieldType::DateTime, "BizDate", QStringLiteral("业务日期"), true}});
}

// A reference shown by its name: hidden "<ref>Id" and the captioned "<ref>Name".
template <class Set>
void AddRefFields(Set &set, std::initializer_list<std::pair<const char *, QString>> refs,
                  int size = 50)
{
    for (const auto &[ref, label] : refs) {
        const QString name = QString::fromLatin1(ref);
        set.AddField(TFieldType::Integer, name + QLatin1String("Id"), QString(), false);
        set.AddField(TFieldType::WideString, name + QLatin1String("Name"), label, true, size);
    }
}

// Maker, checker and note of a document.
template <class Set> void AddStampFields(Set &set)
{
    AddFields(set, {{TFieldType::WideString, "Billman", QStringLiteral("制单人"), true, 20},
                    {TFieldType::DateTime, "BillTime", QStringLiteral("制单时间"), true},
                    {TFieldType::WideString, "Checkman", QStringLiteral("审核人"), true, 20},
                    {TFieldType::DateTime, "CheckTime", QStringLiteral("审核时间"), true},
                    {TFieldType::WideString, "Note", QStringLiteral("备注"), true, 50}});
}

// The amount in capitals of the field "Fund" into the calculated field.
void CalcFundCn(TDataSet &set, TField *fundCn);

// A hidden calculated text field "FundCn" (see CalcFundCn).
template <class Set> TField *AddFundCn(Set &set)
{
    TField *f = set.AddField(TFieldType::WideString, QStringLiteral("FundCn"),
                             QStringLiteral("金额(大写)"), false, 50);
    f->SetFieldKind(TFieldKind::Calculated);
    return f;
}
