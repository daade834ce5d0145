#pragma once

// A line set of the kind the grids show, for the grid tests.
#include "core/Variants.h"
#include "tests/support/IdLines.h"

class TGridLines : public zdtest::TIdLines
{
public:
    TGridLines()
    {
        CodeFld = AddText(QStringLiteral("Code"), QStringLiteral("编号"), 30);
        NameFld = AddText(QStringLiteral("Name"), QStringLiteral("品名"), 50);
        QtyFld = AddFloat(QStringLiteral("Qty"), QStringLiteral("数量|订单"));
        DoneFld = AddFloat(QStringLiteral("Done"), QStringLiteral("数量|已到"));
        FundFld = AddFloat(QStringLiteral("Fund"), QStringLiteral("金额"));
        NoteFld = AddText(QStringLiteral("Note"), QStringLiteral("备注"), 50);
        for (TField *f : Fields())
            f->SetDisplayWidth(70);
        CreateDataSet();
    }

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

    TField *CodeFld, *NameFld, *QtyFld, *DoneFld, *FundFld, *NoteFld;
};

inline void fillLines(TGridLines &l)
{
    l.add(1, QStringLiteral("B2"), QStringLiteral("螺丝"), 3, 30);
    l.add(2, QStringLiteral("A1"), QStringLiteral("阀门"), 1, 10);
    l.add(3, QStringLiteral("B2"), QStringLiteral("垫圈"), 2, 20);
    l.add(4, QStringLiteral("C3"), QStringLiteral("O'Brien 扳手"), 4, 40);
    l.add(5, QStringLiteral("A1"), QStringLiteral("螺母"), 5, 50);
}
