/*
 * Builds an in-memory data set of seven fields for the grid tests, with a helper that fills it
 * with five lines. The constructor declares every field before calling CreateDataSet. After that,
 * add appends and posts one record at a time, and ids reads the records back.
 */
#pragma once

// A line set of the kind the grids show, for the grid tests.
#include "core/ClientDataSet.h"
#include "core/Variants.h"

class TGridLines : public TZdClientDataSet
{
public:
    TGridLines()
    {
        IdFld = AddFieldDef<TIntegerField>(QStringLiteral("Id"), QStringLiteral("Id"),
                                           TFieldType::Integer, false);
        CodeFld = AddFieldDef<TWideStringField>(QStringLiteral("Code"), QStringLiteral("编号"),
                                                TFieldType::WideString, true, 30);
        NameFld = AddFieldDef<TWideStringField>(QStringLiteral("Name"), QStringLiteral("品名"),
                                                TFieldType::WideString, true, 50);
        // Qty and Done have captions that share the text before '|'. Every field's display width
        // is then set to 70 below.
        QtyFld = AddFieldDef<TFloatField>(QStringLiteral("Qty"), QStringLiteral("数量|订单"),
                                          TFieldType::Float, true);
        DoneFld = AddFieldDef<TFloatField>(QStringLiteral("Done"), QStringLiteral("数量|已到"),
                                           TFieldType::Float, true);
        FundFld = AddFieldDef<TFloatField>(QStringLiteral("Fund"), QStringLiteral("金额"),
                                           TFieldType::Float, true);
        NoteFld = AddFieldDef<TWideStringField>(QStringLiteral("Note"), QStringLiteral("备注"),
                                                TFieldType::WideString, true, 50);
        for (TField *f : Fields())
            f->SetDisplayWidth(70);
        CreateDataSet();
    }

    // Done is always 0 and note defaults to a null string; Post stores the appended record.
    void add(int id, const QString &code, const QString &name, double qty, double fund,
             const QString &note = QString())
    {
        Append();
        IdFld->SetAsInteger(id);
        CodeFld->SetAsString(code);
        NameFld->SetAsString(name);
        QtyFld->SetAsFloat(qty);
        DoneFld->SetAsFloat(0);
        FundFld->SetAsFloat(fund);
        NoteFld->SetAsString(note);
        Post();
    }

    // Id of each record by index, from 0 to RecordCount() - 1, giving the order that a test
    // compares against.
    QList<int> ids()
    {
        QList<int> out;
        for (int i = 0; i < RecordCount(); ++i)
            out << ValueAt(i, IdFld).toInt();
        return out;
    }

    TField *IdFld, *CodeFld, *NameFld, *QtyFld, *DoneFld, *FundFld, *NoteFld;
};

inline void fillLines(TGridLines &l)
{
    l.add(1, QStringLiteral("B2"), QStringLiteral("螺丝"), 3, 30);
    l.add(2, QStringLiteral("A1"), QStringLiteral("阀门"), 1, 10);
    l.add(3, QStringLiteral("B2"), QStringLiteral("垫圈"), 2, 20);
    l.add(4, QStringLiteral("C3"), QStringLiteral("O'Brien 扳手"), 4, 40);
    l.add(5, QStringLiteral("A1"), QStringLiteral("螺母"), 5, 50);
}
