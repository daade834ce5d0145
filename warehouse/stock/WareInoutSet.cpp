/*
 * Opens movement lists through MovementStatement. Each Open method fills in only the
 * TMovementFilter fields it needs, leaves the rest at their defaults, and passes the filter to
 * OpenFiltered. The constructor defines the fields that the statement's columns fill.
 */
#include "warehouse/stock/WareInoutSet.h"

#include "warehouse/stock/MovementSql.h"

using namespace Qt::StringLiterals;

TWareInoutSet::TWareInoutSet(TDatabase *database) : TQuerySet(database)
{
    m_billCode = AddField<TWideStringField>(u"BillCode"_s, u"编号"_s, true, 30);
    m_userCode = AddField<TWideStringField>(u"UserCode"_s, u"单号"_s, true, 30);
    m_brief = AddField<TWideStringField>(u"Brief"_s, u"摘要"_s, true, 20);
    m_qty = AddField<TFloatField>(u"Qty"_s, u"数量"_s, true);
    m_price = AddField<TFloatField>(u"Price"_s, u"单价"_s, true);
    m_fund = AddField<TFloatField>(u"Fund"_s, u"金额"_s, true);
    m_wareId = AddField<TIntegerField>(u"WareId"_s, u"WareId"_s, false);
    m_bizDate = AddField<TDateTimeField>(u"BizDate"_s, u"日期"_s, false);
    m_houseId = AddField<TIntegerField>(u"HouseId"_s, u"HouseId"_s, false);
    m_isSale = AddField<TIntegerField>(u"IsSale"_s, u"IsSale"_s, false);
    m_cost = AddField<TFloatField>(u"Cost"_s, u"成本"_s, true);
    // MastId is the bill Id; BillIdFld exposes it under that name.
    m_mastId = AddField<TIntegerField>(u"MastId"_s, u"MastId"_s, true);
    m_billType = AddField<TIntegerField>(u"BillType"_s, u"BillType"_s, true);
    m_dept = AddField<TWideStringField>(u"Dept"_s, u"部门"_s, true, 50);
}

int TWareInoutSet::OpenFiltered(const TMovementFilter &filter)
{
    return OpenSql(MovementStatement(filter, Database()));
}

int TWareInoutSet::OpenPeriod(int wareId, const QDate &beginDate, const QDate &endDate)
{
    TMovementFilter f;
    f.wareId = wareId;
    f.beginDate = beginDate;
    f.endDate = endDate;
    // Over all warehouses the transfers net to zero, so they are left out.
    f.transfers = false;
    // Carry rows are excluded, so the list holds only movements inside the period.
    f.carry = false;
    return OpenFiltered(f);
}

int TWareInoutSet::OpenPeriodHouse(int houseId, int wareId, const QDate &beginDate,
                                   const QDate &endDate)
{
    TMovementFilter f;
    f.houseId = houseId;
    f.wareId = wareId;
    f.beginDate = beginDate;
    f.endDate = endDate;
    // Transfers stay at the filter default, which includes them for the single warehouse.
    f.carry = false;
    return OpenFiltered(f);
}

int TWareInoutSet::OpenWare(int wareId)
{
    TMovementFilter f;
    // With no dates set and the other fields at their defaults, the carry rows are included.
    f.wareId = wareId;
    return OpenFiltered(f);
}

int TWareInoutSet::OpenAll(const QDate &endDate)
{
    TMovementFilter f;
    f.endDate = endDate;
    return OpenFiltered(f);
}
