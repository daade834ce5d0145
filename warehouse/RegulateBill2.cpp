#include "warehouse/RegulateBill2.h"

#include "warehouse/WhBillStoreImpl.h"

#include "core/DisplaySettings.h"
#include "core/FormatFloat.h"

using namespace Qt::StringLiterals;

namespace {

QString shown(double value)
{
    return FormatFloat(u"0.########"_s, value);
}

// A counted line stores its gain or loss as the count less the book, and its amount as that
// times its price, each rounded as the line set rounds it: whatever window or way posted a
// line, the stock moves by what was counted. A line an earlier build stored otherwise and
// this save leaves alone stays; the clerk is told of it.
QList<TDocLineFinding> countFindings(TDatabase &db, const RRegulate &bill)
{
    QList<TDocLineFinding> findings;
    for (qsizetype i = 0; i < bill.Lines.size(); ++i) {
        const RRegulatedl &l = bill.Lines.at(i);
        const double qty = l.Qty.toDouble();
        const double counted = l.ReguQty.toDouble(), book = l.BookQty.toDouble();
        const double fund = l.Fund.toDouble(), price = l.Price.toDouble();
        QString wrong;
        if (RoundByFormat(QtyFormat, qty) != RoundByFormat(QtyFormat, counted - book))
            wrong = u"的损溢数量%1不等于盘点数量%2减账面数量%3"_s.arg(shown(qty), shown(counted),
                                                                      shown(book));
        else if (RoundByFormat(MoneyFormat, fund) != RoundByFormat(MoneyFormat, qty * price))
            wrong =
                u"的金额%1不等于损溢数量%2乘单价%3"_s.arg(shown(fund), shown(qty), shown(price));
        if (wrong.isEmpty())
            continue;
        QString ware = l.WareCode;
        if (ware.isEmpty()) {
            QSqlQuery q =
                db.OpenQuery(u"select Code from ware where Id=:Id"_s, {DBParam(u"Id"_s, l.WareId)});
            if (q.next())
                ware = q.value(0).toString();
        }
        findings << TDocLineFinding{int(i),
                                    u"明细第 %1 行(货品%2)%3.\r\n"_s.arg(i + 1).arg(ware, wrong)};
    }
    return findings;
}

} // namespace

template <> const TDocDef<RRegulate> &TDocStore<RRegulate>::Def()
{
    static const TDocDef<RRegulate> def = [] {
        TDocDef<RRegulate> d;
        WhBillDef(d, BillKindRegulate,
                  {DocColumn<RRegulatedl>(u"BookQty"_s, &RRegulatedl::BookQty, TFieldType::Float),
                   DocColumn<RRegulatedl>(u"ReguQty"_s, &RRegulatedl::ReguQty, TFieldType::Float)});
        d.uncheckNull = true;
        d.lineRules = countFindings;
        d.refs = {
            {u"HouseId"_s, u"warehouse"_s, u"h"_s, u"HouseName"_s, &RRegulate::HouseId,
             &RRegulate::HouseName, true},
            {u"HandmanId"_s, u"employee"_s, u"e"_s, u"HandmanName"_s, &RRegulate::HandmanId,
             &RRegulate::HandmanName, true},
        };
        return d;
    }();
    return def;
}

template struct TDocDef<RRegulate>;
template class TDocStore<RRegulate>;
