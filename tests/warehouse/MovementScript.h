#pragma once

// Movements written as a short script, one bill per item on successive days:
//   "in 10 1"      stock-in of 10 at 1.00 (amount 10.00); "in 10 1 =12" amount 12
//   "ret 3 2"      stock-in return         "out 15" / "out 15 2" stock-out
//   "oret 3 2"     stock-out return        "gain 2 1" / "loss 5 1" stocktake
//   "mout 3 1"     transfer from warehouse 1 to warehouse 2; "min 3 1" the other way
//   "carry -5 10 =-50"  a carry row of warehouse 1 dated before the first day
// Items are separated by ";". All of them concern one ware.

#include "tests/warehouse/StockFixture.h"

#include <QStringList>

namespace zdtest {

struct TScriptResult
{
    int house1 = 0, house2 = 0, ware = 0;
};

inline TScriptResult RunMovementScript(TStockFixture &fx, const QString &script, int costId = 1,
                                       const QDate &first = QDate(2024, 1, 1))
{
    TScriptResult r;
    r.house1 = fx.House(QStringLiteral("一号库"));
    r.house2 = fx.House(QStringLiteral("二号库"));
    r.ware = fx.Ware(QStringLiteral("A1"), costId);
    QDate day = first;
    QList<TCarryLine> carry;
    for (const QString &item : script.split(QLatin1Char(';'), Qt::SkipEmptyParts)) {
        QStringList t = item.simplified().split(QLatin1Char(' '));
        QString fundText;
        if (t.last().startsWith(QLatin1Char('=')))
            fundText = t.takeLast().mid(1);
        const QString kind = t.value(0);
        const double qty = t.value(1).toDouble();
        const double price = t.value(2).toDouble();
        const double fund = fundText.isEmpty() ? qty * price : fundText.toDouble();
        const TLine line{r.ware, qty, price, fund};
        if (kind == QLatin1String("in"))
            fx.PutIn(r.house1, day, {line});
        else if (kind == QLatin1String("ret"))
            fx.PutIn(r.house1, day, {line}, -1);
        else if (kind == QLatin1String("out"))
            fx.TakeOut(r.house1, day, {line});
        else if (kind == QLatin1String("oret"))
            fx.TakeOut(r.house1, day, {line}, -1);
        else if (kind == QLatin1String("gain"))
            fx.Regulate(r.house1, day, {line});
        else if (kind == QLatin1String("loss"))
            fx.Regulate(r.house1, day, {TLine{r.ware, -qty, price, -fund}});
        else if (kind == QLatin1String("mout"))
            fx.Move(r.house1, r.house2, day, {line});
        else if (kind == QLatin1String("min"))
            fx.Move(r.house2, r.house1, day, {line});
        else if (kind == QLatin1String("carry"))
            carry << TCarryLine{r.house1, r.ware, qty, price, fund};
        else
            qFatal("unknown movement %s", qPrintable(kind));
        day = day.addDays(1);
    }
    if (!carry.isEmpty())
        fx.Carry(first.addDays(-1), carry);
    return r;
}

} // namespace zdtest
