#pragma once

// What the bill lists share: fields from a table, a row cap that keeps the newest rows and
// says so, and the amount in capitals.

#include "core/Database.h"
#include "core/DisplaySettings.h"
#include "core/Field.h"

#include <QString>
#include <initializer_list>

class TDataSet;
class TSqlDataSet;

struct TWhFieldSpec
{
    TFieldType type;
    const char *name;
    QString label;
    bool visible;
    int size = -1;
};

// A list of at most `cap` rows (no cap when cap <= 0): the statement, which must order
// its rows newest first, is run with "limit cap+1", and a row beyond the cap is dropped
// and reported by `capped`.
int WhOpenCapped(TSqlDataSet &set, const QString &sql, const TDBParameters &params, int cap,
                 bool &capped);

template <class Set> void WhAddFields(Set &set, std::initializer_list<TWhFieldSpec> specs)
{
    for (const TWhFieldSpec &s : specs)
        set.AddField(s.type, QString::fromLatin1(s.name), s.label, s.visible, s.size);
}

// The ware columns that every line list shows, captioned by the display settings.
template <class Set> void WhAddWareFields(Set &set)
{
    WhAddFields(set, {{TFieldType::WideString, "WareCode", LblWareS01, true, 50},
                      {TFieldType::WideString, "WareName", LblWareS02, true, 50},
                      {TFieldType::WideString, "WarePartNo", LblWareS04, true, 200},
                      {TFieldType::WideString, "WareBrand", LblWareS05, true, 50},
                      {TFieldType::WideString, "WarePackage", LblWareS06, true, 50},
                      {TFieldType::WideString, "WareUnit", LblWareS12, true, 50},
                      {TFieldType::WideString, "WareLocation", LblLocation, true, 50}});
}

// Maker, checker and note of a bill.
template <class Set> void WhAddStampFields(Set &set)
{
    WhAddFields(set, {{TFieldType::WideString, "Billman", QStringLiteral("制单人"), true, 20},
                      {TFieldType::DateTime, "BillTime", QStringLiteral("制单时间"), true},
                      {TFieldType::WideString, "Checkman", QStringLiteral("审核人"), true, 20},
                      {TFieldType::DateTime, "CheckTime", QStringLiteral("审核时间"), true},
                      {TFieldType::WideString, "Note", QStringLiteral("备注"), true, 50}});
}

// The amount in capitals of the field "Fund" into the calculated field.
void WhCalcFundCn(TDataSet &set, TField *fundCn);

// A hidden calculated text field "FundCn" (see WhCalcFundCn).
template <class Set> TField *WhAddFundCn(Set &set)
{
    TField *f = set.AddField(TFieldType::WideString, QStringLiteral("FundCn"),
                             QStringLiteral("金额(大写)"), false, 50);
    f->SetFieldKind(TFieldKind::Calculated);
    return f;
}
