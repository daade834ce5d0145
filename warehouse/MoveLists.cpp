/*
 * Builds the transfer lists (bills, lines and sums per ware) and the stocktake bill list. The
 * transfer statements take reference names and joins from the transfer store's definition through
 * moveDef. The line and sum lists share the conditions of lineConditions over bill m, line d and
 * ware w. Each QueryWhere first stores its record in m_where; the bill and line lists record in
 * m_capped whether the cap cut them short.
 */
#include "warehouse/MoveLists.h"

#include "core/DisplaySettings.h"
#include "core/docs/DocCondition.h"
#include "core/docs/DocList.h"
#include "core/masterdata/FundField.h"
#include "warehouse/MoveBill2.h"
#include "warehouse/RegulateBill2.h"

using namespace Qt::StringLiterals;

namespace {

// The store definition supplies refNames and refJoins for alias m.
const TDocDef<RMove> &moveDef()
{
    return TMoveBill2::Def();
}

const QString kWareColumns = ListedWareColumnsSql(u"w"_s);

// The line list and the sums: bill m, line d, ware w.
TDocCondition lineConditions(const SqlDialect &dialect, const RMoveWhere &w)
{
    // Transfers have no batch number, and the ware package and location texts are passed empty.
    // Each warehouse is tested on its own column.
    TDocCondition c(dialect);
    c.from(u"m.BizDate"_s, w.BeginDate);
    c.to(u"m.BizDate"_s, w.EndDate);
    c.like(u"m.Code"_s, w.Code);
    c.like(u"m.UserCode"_s, w.UserCode);
    c.like(u"m.Note"_s, w.Note);
    c.like(u"d.dlNote"_s, w.dlNote);
    c.ref(u"m.InId"_s, w.InHouse.Id);
    c.ref(u"m.OutId"_s, w.OutHouse.Id);
    c.ref(u"m.HandmanId"_s, w.Handman.Id);
    c.wares(u"w."_s, {w.WareLookId, w.WareCode, w.WareName, w.WarePartNo, {}, {}});
    return c;
}

} // namespace

TMoveSet::TMoveSet()
{
    AddHeadFields(*this);
    // Both warehouse names are 30 wide, as in the line list.
    AddRefFields(*this, {{"In", u"调入仓库"_s}, {"Out", u"调出仓库"_s}}, 30);
    AddRefFields(*this, {{"Handman", u"经手人"_s}});
    AddFields(*this, {{TFieldType::Float, "Fund", u"金额"_s, true}});
    m_fundCn = AddFundCn(*this);
    AddStampFields(*this);
    SetSummedFields({}); // a list of bills sums nothing, as those of the other kinds
    OnCalcFields = [this](TDataSet &) { CalcFundCn(); };
}

void TMoveSet::CalcFundCn()
{
    ::CalcFundCn(*this, m_fundCn);
}

// Unlike the stock lists, the bill id goes through ref here, like the warehouse and handman ids.
// Ware texts are tested in a subquery over movedl, so a bill with several matching lines appears
// once.
int TMoveSet::QueryWhere(const RMoveWhere &where)
{
    m_where.SetAsData(where);
    TDocCondition c(Database().Dialect());
    c.ref(u"m.Id"_s, where.BillId);
    c.like(u"m.Code"_s, where.Code);
    c.ref(u"m.InId"_s, where.InHouse.Id);
    c.ref(u"m.OutId"_s, where.OutHouse.Id);
    c.ref(u"m.HandmanId"_s, where.Handman.Id);
    c.from(u"m.BizDate"_s, where.BeginDate);
    c.to(u"m.BizDate"_s, where.EndDate);
    TDocCondition ware = c.nested();
    ware.wares(QString(),
               {where.WareLookId, where.WareCode, where.WareName, where.WarePartNo, {}, {}});
    c.add(u"m.Id in (select MastId from movedl where WareId in (select Id from ware where %1))"_s,
          ware);
    // Newest id first, so a capped list holds the newest bills.
    const QString sql = u"select m.*, %1 from move m%2%3 order by m.Id desc"_s.arg(
        moveDef().refNames(), moveDef().refJoins(u"m"_s), c.where());
    return OpenCapped(*this, sql, c.params(), where.TopRecord, m_capped);
}

int TMoveSet::QueryById(int id)
{
    RMoveWhere w = EmptyMoveWhere();
    w.BillId = id;
    return QueryWhere(w);
}

TMoveWareQrySet::TMoveWareQrySet()
{
    // Quantities are listed as entered, with no sign column, and Qty and dFund are the totalled
    // fields.
    AddFields(*this, {{TFieldType::Integer, "KindId", QString(), false},
                      {TFieldType::Integer, "Id", QString(), false},
                      {TFieldType::Integer, "dlId", QString(), false},
                      {TFieldType::WideString, "Code", u"编号"_s, true, 20},
                      {TFieldType::WideString, "UserCode", u"单号"_s, true, 30},
                      {TFieldType::DateTime, "BizDate", u"日期"_s, true},
                      {TFieldType::Integer, "InId", QString(), false},
                      {TFieldType::WideString, "InName", u"调入仓库"_s, true, 30},
                      {TFieldType::Integer, "OutId", QString(), false},
                      {TFieldType::WideString, "OutName", u"调出仓库"_s, true, 30},
                      {TFieldType::Integer, "HandmanId", QString(), false},
                      {TFieldType::WideString, "HandmanName", u"经手人"_s, true, 50}});
    AddStampFields(*this);
    AddField(TFieldType::Integer, u"WareId"_s, QString(), false);
    AddWareFields(*this);
    AddFields(*this, {{TFieldType::Float, "Qty", u"数量"_s, true},
                      {TFieldType::Float, "Price", u"单价"_s, true},
                      {TFieldType::Float, "dFund", u"金额"_s, true},
                      {TFieldType::WideString, "dlNote", u"明细备注"_s, true, 50}});
    SetSummedFields({u"Qty"_s, u"dFund"_s});
}

int TMoveWareQrySet::QueryWhere(const RMoveWhere &where)
{
    m_where.SetAsData(where);
    const TDocCondition c = lineConditions(Database().Dialect(), where);
    // d.Fund is aliased dFund so the line amount stays apart from the bill's Fund that m.* also
    // selects. Rows are ordered by bill, then line, newest first, and cut at TopRows.
    const QString sql =
        u"select m.*, d.*, d.Fund as dFund, %1 as KindId, %2, %3 from movedl d left join move m "
        "on d.MastId=m.Id left join ware w on d.WareId=w.Id%4%5 order by m.Id desc, d.dlId desc"_s
            .arg(QString::number(BillKindMove), moveDef().refNames(), kWareColumns,
                 moveDef().refJoins(u"m"_s), c.where());
    return OpenCapped(*this, sql, c.params(), TopRows, m_capped);
}

TMoveWareSumSet::TMoveWareSumSet()
{
    AddField(TFieldType::Integer, u"WareId"_s, QString(), false);
    AddWareFields(*this);
    AddField(TFieldType::Float, u"tQty"_s, u"数量"_s, true);
    AddField<TFundField>(u"tFund"_s, u"金额"_s, true);
    AddField(TFieldType::Integer, u"tCnt"_s, u"笔数"_s, true);
    SetSummedFields({u"tQty"_s, u"tFund"_s, u"tCnt"_s});
}

// Unsigned sums per ware, rounded in SQL to the quantity and money formats; andText appends the
// conditions to the existing where clause. Rows are ordered by ware code, not by category as in
// the stock sums.
int TMoveWareSumSet::QueryWhere(const RMoveWhere &where)
{
    m_where.SetAsData(where);
    const TDocCondition c = lineConditions(Database().Dialect(), where);
    const QString sql =
        u"select d.WareId, %1, %4 as tQty, %5 as tFund, count(*) as tCnt from "
        "move m, movedl d, ware w where m.Id=d.MastId and d.WareId=w.Id%2 group by d.WareId, "
        "%3 order by w.Code, w.Name, w.PartNo, w.Brand"_s.arg(
            kWareColumns, c.andText(), ListedWareColumnsSql(u"w"_s, false),
            RoundedSql(u"sum(d.Qty)"_s, QtyFormat), RoundedSql(u"sum(d.Fund)"_s, MoneyFormat));
    return OpenSql(sql, c.params());
}

TRegulateSet::TRegulateSet()
{
    // Head, warehouse and handman, amount and stamps; there is no computed field, and the list
    // sums nothing.
    AddHeadFields(*this);
    AddRefFields(*this, {{"House", u"仓库"_s}, {"Handman", u"经手人"_s}});
    AddFields(*this, {{TFieldType::Float, "Fund", u"金额"_s, true}});
    AddStampFields(*this);
    SetSummedFields({});
}

int TRegulateSet::QueryWhere(const RRegulateWhere &where)
{
    // The criteria are read back from the criteria row.
    m_where.SetAsData(where);
    TDocCondition c(Database().Dialect());
    // The bill id is tested with equals on the variant value, as the stock lists do, not with ref
    // as the transfer list does.
    c.equals(u"m.Id"_s, m_where.BillIdFld()->AsVariant());
    c.like(u"m.UserCode"_s, m_where.UserCodeFld()->AsString());
    c.ref(u"m.HouseId"_s, m_where.HouseIdFld()->AsInteger());
    c.ref(u"m.HandmanId"_s, m_where.HandmanIdFld()->AsInteger());
    c.from(u"m.BizDate"_s, m_where.BeginDateFld()->AsVariant());
    c.to(u"m.BizDate"_s, m_where.EndDateFld()->AsVariant());
    TDocCondition ware = c.nested();
    ware.wares(QString(), {m_where.WareLookIdFld()->AsString(),
                           m_where.WareCodeFld()->AsString(),
                           m_where.WareNameFld()->AsString(),
                           m_where.WarePartNoFld()->AsString(),
                           {},
                           {}});
    // Ware texts are tested in a subquery over regulatedl, so each matching bill appears once.
    c.add(u"m.Id in (select MastId from regulatedl where WareId in (select Id from ware where "
          "%1))"_s,
          ware);
    const auto &def = TRegulateBill2::Def();
    // Newest first, so that a capped list is the newest bills.
    const QString sql = u"select m.*, %1 from regulate m%2%3 order by m.Id desc"_s.arg(
        def.refNames(), def.refJoins(u"m"_s), c.where());
    // The cap is the criteria row's TopRecord read as an integer.
    return OpenCapped(*this, sql, c.params(), m_where.TopRecordFld()->AsInteger(), m_capped);
}
