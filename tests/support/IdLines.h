#pragma once

#include "core/ClientDataSet.h"

#include <QList>

namespace zdtest {

// Base of the line sets the data-set and grid tests build: rows told apart by an integer
// "Id" in the first field, plus short ways to declare the visible fields after it.
class TIdLines : public TZdClientDataSet
{
public:
    TIdLines()
    {
        IdFld = AddFieldDef<TIntegerField>(QStringLiteral("Id"), QStringLiteral("Id"),
                                           TFieldType::Integer, false);
    }

    // The ids in the order the set shows its rows (after filter and sort).
    QList<int> ids() const
    {
        QList<int> out;
        for (int i = 0; i < RecordCount(); ++i)
            out << ValueAt(i, IdFld).toInt();
        return out;
    }

    TField *IdFld;

protected:
    TField *AddText(const QString &name, const QString &label, int size)
    {
        return AddFieldDef<TWideStringField>(name, label, TFieldType::WideString, true, size);
    }
    TField *AddFloat(const QString &name, const QString &label)
    {
        return AddFieldDef<TFloatField>(name, label, TFieldType::Float, true);
    }
    TField *AddDate(const QString &name, const QString &label)
    {
        return AddFieldDef<TDateField>(name, label, TFieldType::Date, true);
    }
};

} // namespace zdtest
