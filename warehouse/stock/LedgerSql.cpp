/*
 * Builds the SQL for the warehouse and department ledgers. Each kind of movement becomes one
 * select by member, and the selects are joined with union all. The first member names the columns,
 * and the whole result is ordered by date, bill and line. The warehouse statement also adds
 * transfers for a single warehouse, splits stocktake into gains and losses, and adds an opening
 * row.
 */
#include "warehouse/stock/LedgerSql.h"

#include "core/Database.h"
#include "warehouse/stock/Movements.h"

#include <QStringList>

using namespace Qt::StringLiterals;

namespace {

// Aliased for the first select only; a union takes its column names from its first member.
const QString kWareColumns =
    u"d.WareId as WareId, w.LookId as WareLookId, w.Code as WareCode, w.Name as WareName, "
    "w.PartNo as WarePartNo, w.Brand as WareBrand, w.Package as WarePackage, "
    "w.Barcode as WareBarcode, w.Unit as WareUnit"_s;
const QString kWareColumnsPlain =
    u"d.WareId, w.LookId, w.Code, w.Name, w.PartNo, w.Brand, w.Package, w.Barcode, w.Unit"_s;

// One kind of movement: its amount with the kind's sign.
QString member(TMovePart part, const QString &brief, const QString &company, const QString &third,
               const QString &qty, const QString &condition, bool first)
{
    const TStockMove &m = Movement(part);
    const QString fund = m.signedFund();
    const QString head =
        first ? u"select m.BizDate as BizDate, d.dlNote as dlNote, d.dlId as dlId, m.Id as BillId, "
                "m.Code as BillCode, %1 as Brief, %2 as Company, %3, "
                "(select Name from employee where Id=m.HandmanId) as Handman, "_s.arg(
                    brief, company, third)
              : u"select m.BizDate, d.dlNote, d.dlId, m.Id, m.Code, %1, %2, %3, "
                "(select Name from employee where Id=m.HandmanId), "_s.arg(brief, company, third);
    // The first member fills InFund, OutFund and Balance from d.Fund, and the others give null;
    // runBalance overwrites all three.
    const QString sums = first ? u"%1 as Qty, d.Price as Price, %2 as Fund, d.Fund as InFund, "
                                 "d.Fund as OutFund, d.Fund as Balance"_s.arg(qty, fund)
                               : u"%1, d.Price, %2, null, null, null"_s.arg(qty, fund);
    return head + (first ? kWareColumns : kWareColumnsPlain) + u", "_s + sums + u" from "_s +
           m.master + u" m, "_s + m.lines +
           u" d, ware w where m.Id=d.MastId and d.WareId=w.Id and "_s + condition;
}

QString period(const QDate &b, const QDate &e, const TDatabase &db)
{
    // Both ends are inclusive, with dates written as the connection's literals.
    return u" and m.BizDate>=%1 and m.BizDate<=%2"_s.arg(db.DateLiteral(b), db.DateLiteral(e));
}

} // namespace

QString HouseLedgerStatement(int houseId, const QDate &beginDate, const QDate &endDate,
                             const TDatabase &db)
{
    // Transfer rows are included only for one warehouse; for all warehouses they are left out.
    const bool one = houseId > 0;
    auto cond = [&](TMovePart part, const QString &extra) {
        QStringList c;
        if (!extra.isEmpty())
            c << extra;
        if (one)
            c << u"%1=%2"_s.arg(Movement(part).house).arg(houseId);
        // "1=1" keeps the period's leading " and " valid when there are no other conditions.
        return (c.isEmpty() ? u"1=1"_s : c.join(u" and "_s)) + period(beginDate, endDate, db);
    };
    const QString dept = u"(select Name from departments where Id=m.DeptId)"_s;
    QStringList parts;
    parts << member(TMovePart::In, u"(select Name from putintype where Id=m.TypeId)"_s,
                    u"(select Name from supplier where Id=m.SupplierId)"_s, dept + u" as Dept"_s,
                    u"d.Qty"_s, cond(TMovePart::In, QString()), true);
    parts << member(TMovePart::Out, u"(select Name from takeoutype where Id=m.TypeId)"_s,
                    u"(select Name from client where Id=m.ClientId)"_s, dept, u"d.Qty"_s,
                    cond(TMovePart::Out, QString()), false);
    if (one) {
        parts << member(TMovePart::MoveIn, u"'调拨入库'"_s, u"null"_s, u"null"_s, u"d.Qty"_s,
                        cond(TMovePart::MoveIn, QString()), false);
        parts << member(TMovePart::MoveOut, u"'调拨出库'"_s, u"null"_s, u"null"_s, u"d.Qty"_s,
                        cond(TMovePart::MoveOut, QString()), false);
    }
    // Stocktake rows with a positive quantity are listed as gains and those with a negative one as
    // losses; the losses' quantities are negated so that both are positive.
    parts << member(TMovePart::Stocktake, u"'盘盈'"_s, u"null"_s, u"null"_s, u"d.Qty"_s,
                    cond(TMovePart::Stocktake, u"d.Qty>0"_s), false);
    parts << member(TMovePart::Stocktake, u"'盘亏'"_s, u"null"_s, u"null"_s, u"-1*d.Qty"_s,
                    cond(TMovePart::Stocktake, u"d.Qty<0"_s), false);
    // The opening row, dated before the period so that it comes first on both engines.
    QStringList opening{db.DateLiteral(beginDate.addDays(-1))};
    // 24 columns, as in each member: the date, then the text at Brief's place (index 5), and null
    // everywhere else.
    for (int i = 1; i < 24; ++i)
        opening << (i == 5 ? u"'期初结存'"_s : u"null"_s);
    parts << u"select "_s + opening.join(u", "_s);
    return parts.join(u" union all "_s) + u" order by BizDate, BillId, dlId"_s;
}

QString DeptLedgerStatement(int deptId, const QDate &beginDate, const QDate &endDate,
                            const TDatabase &db)
{
    // A negative id lists every department; unlike the warehouse ledger, id 0 filters on
    // department 0.
    const QString cond =
        (deptId >= 0 ? u"m.DeptId=%1"_s.arg(deptId) : u"1=1"_s) + period(beginDate, endDate, db);
    const QString house = u"(select Name from warehouse where Id=m.HouseId)"_s;
    QStringList parts;
    parts << member(TMovePart::In, u"(select Name from putintype where Id=m.TypeId)"_s,
                    u"(select Name from supplier where Id=m.SupplierId)"_s, house + u" as House"_s,
                    u"d.Qty"_s, cond, true);
    parts << member(TMovePart::Out, u"(select Name from takeoutype where Id=m.TypeId)"_s,
                    u"(select Name from client where Id=m.ClientId)"_s, house, u"d.Qty"_s, cond,
                    false);
    return parts.join(u" union all "_s) + u" order by BizDate, BillId, dlId"_s;
}
