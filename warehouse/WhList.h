#pragma once

// What the bill lists share: fields from a table, a row cap that keeps the newest rows and
// says so, and the amount in capitals.

#include "core/Database.h"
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
