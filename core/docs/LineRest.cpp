/*
 * Works out what is still owed of a source line, and the quantity, price and amount that a new
 * line should propose for it. ReadLineOwed fills the RLineOwed that LineRest takes, from the
 * stored line and the Sign-weighted sums of its delivering lines. Quantities are compared after
 * rounding to QtyFormat and amounts as MoneyUnits, so a leftover fraction below the grain never
 * keeps a line open. The file also collects a document's stopped lines and builds the text shown
 * when none is left open.
 */
#include "core/docs/LineRest.h"

#include "core/Database.h"
#include "core/DisplaySettings.h"
#include "core/FormatFloat.h"
#include "core/Variants.h"

#include <QSqlQuery>
#include <algorithm>
#include <cstdlib>

using namespace Qt::StringLiterals;

namespace {

double inGrain(double qty)
{
    return RoundByFormat(QtyFormat, qty);
}

qint64 money(double amount)
{
    return MoneyUnits(RoundByFormat(MoneyFormat, amount));
}

} // namespace

RLineRest LineRest(const RLineOwed &o, const RRestTarget &target)
{
    RLineRest r;
    // A rate of 0 or below is taken as 1, so the divisions below never divide by it.
    const double rate = o.rate > 0 ? o.rate : 1.0;
    const double rest = inGrain(o.qty * rate - o.delivered);
    if (rest <= 0)
        return r;
    r.open = true;
    // The line's unit when it holds the rest within the grain: 2 pieces of a box of 3 are
    // 0.67 boxes, 2.01 pieces, and would never close the line.
    const double packed = inGrain(rest / rate);
    r.packed = rate == 1.0 || inGrain(packed * rate) == rest;
    r.qty = r.packed ? packed : rest;
    r.rate = r.packed ? rate : 1.0;
    // In the base unit the price is divided by the rate: a box of 3 pieces at 9 proposes 3 a
    // piece.
    const double unitPrice = r.packed ? o.price : o.price / rate;
    const double applied = target.keepsDiscount ? o.discount : 1.0;
    // What is owed: the line's amount less what was delivered while the deliveries kept to
    // the line's terms (the cents their rounding left over are taken up here); a delivery
    // priced otherwise by the clerk leaves the rest at the line's terms.
    const qint64 atTerms = money(rest / rate * o.price * o.discount);
    const qint64 remainder = money(o.amount) - money(o.deliveredAmount);
    const qint64 drift = MoneyUnits(0.01) * std::max(1, o.deliveries);
    // Worked: an amount of 100.00 with 66.66 delivered over two deliveries leaves a remainder of
    // 33.34. At the line's terms the rest is 33.33. The gap of one cent is within the two-cent
    // drift, so 33.34 is owed and the rounding cent is taken up. A larger gap means a delivery was
    // priced differently, so the rest stays at terms.
    const qint64 owed = std::llabs(remainder - atTerms) <= drift ? remainder : atTerms;
    auto amountAt = [&](double price) { return money(r.qty * price * applied); };
    r.price = RoundByFormat(PriceFormat, target.keepsDiscount ? unitPrice : unitPrice * o.discount);
    // When the rounded price misses the owed amount, the price is solved back from that amount.
    // The rounded solution is kept if it hits the cent or the target rounds prices anyway.
    // Otherwise the exact quotient is used. A zero product skips this step, so it never divides by
    // zero.
    if (amountAt(r.price) != owed && r.qty * applied != 0) {
        const double exact = FromMoneyUnits(owed) / (r.qty * applied);
        const double rounded = RoundByFormat(PriceFormat, exact);
        r.price = amountAt(rounded) == owed || target.roundsPrice ? rounded : exact;
    }
    // The amount is always recomputed from the chosen price, so the proposed price and amount
    // agree.
    r.amount = FromMoneyUnits(amountAt(r.price));
    return r;
}

bool ReadLineOwed(TDatabase &db, const RDeliveryTables &t, int dlId, RLineOwed &owed)
{
    // The table names are the program's own; only the line's id is bound.
    const auto rate = [&t](const QString &alias) {
        return t.sourceHasRate ? alias + u".UnitRate"_s : u"1"_s;
    };
    // The joined sums weight each delivering line by its type's Sign, so returns subtract; x.Lines
    // counts those lines for the drift allowance.
    QSqlQuery q = db.OpenQuery(
        u"select d.Qty, %1, d.Price, d.Discount, d.Fund, x.Qty, x.Fund, x.Lines from %2 d "
        "left join (select l.%3 as Link, sum(l.Qty*%4*t.Sign) as Qty, sum(l.Fund*t.Sign) as "
        "Fund, count(*) as Lines from %5 l inner join %6 h on h.Id=l.MastId inner join %7 t on "
        "t.Id=h.TypeId where l.%3=:Delivered group by l.%3) x on x.Link=d.dlId "
        "where d.dlId=:Line"_s.arg(rate(u"d"_s), t.source, t.link, rate(u"l"_s), t.lines, t.heads,
                                   t.types),
        {DBParam(u"Delivered"_s, dlId), DBParam(u"Line"_s, dlId)});
    if (!q.next()) {
        owed.delivered = owed.deliveredAmount = 0;
        owed.deliveries = 0;
        return false;
    }
    owed.qty = VarToFloat(q.value(0));
    // A missing or non-positive stored rate reads as 1, and a missing discount as none (1). A
    // missing amount is recomputed as quantity by price by discount.
    owed.rate = VarHasValue(q.value(1)) && q.value(1).toDouble() > 0 ? q.value(1).toDouble() : 1.0;
    owed.price = VarToFloat(q.value(2));
    owed.discount = VarHasValue(q.value(3)) ? q.value(3).toDouble() : 1.0;
    owed.amount =
        VarHasValue(q.value(4)) ? q.value(4).toDouble() : owed.qty * owed.price * owed.discount;
    owed.delivered = VarToFloat(q.value(5));
    owed.deliveredAmount = VarToFloat(q.value(6));
    owed.deliveries = VarToInt(q.value(7));
    return true;
}

QSet<int> StoppedLines(TDatabase &db, const QString &stopTable, const QString &column,
                       const QString &lineTable, int docId)
{
    QSet<int> stopped;
    // An Id of 0 or below returns an empty set without querying.
    if (docId <= 0)
        return stopped;
    db.ReadQuery(u"select c.%1 from %2 c inner join %3 d on d.dlId=c.%1 where d.MastId=:Id"_s.arg(
                     column, stopTable, lineTable),
                 {DBParam(u"Id"_s, docId)}, [&stopped](QSqlQuery &q) {
                     while (q.next())
                         stopped.insert(q.value(0).toInt());
                 });
    return stopped;
}

QString NothingOpenText(const QString &source, const QString &code, const QString &done,
                        const RLinesLeftOut &left)
{
    // No stopped lines gives `done`. Stopped lines with none delivered gives the stopped text
    // alone. Some of each joins the two.
    const QString state = left.stopped == 0     ? done
                          : left.delivered == 0 ? u"已中止"_s
                                                : done + u"或中止"_s;
    return u"%1%2的明细都%3,不再生成."_s.arg(source, code, state);
}
