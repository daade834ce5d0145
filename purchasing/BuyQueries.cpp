/*
 * Defines the receipt criteria and four receipt views: a per-receipt summary, per-line details,
 * per-ware price statistics and open balances against payments. Each criteria constructor defines
 * its fields and then calls CreateDataSet and Reset. Each view's Execute reads its m_where fields
 * into a TSqlCriteria, whose whereText and params are spliced into the view's SQL.
 * TBuyWhere::Conditions writes conditions on the line alias d. It reports whether it added any
 * ware condition, and TBuyGathering uses that to decide whether to join the lines. GetAsData and
 * AsData copy the current row into a record.
 */
#include "purchasing/BuyQueries.h"

#include "core/Database.h"
#include "core/DisplaySettings.h"
#include "core/FormatFloat.h"
#include "core/Variants.h"
#include "core/docs/DocList.h"
#include "core/docs/OpenBalances.h"
#include "core/masterdata/SqlCriteria.h"
#include "core/masterdata/WareSet.h"
#include "purchasing/PurchaseKinds.h"
#include "purchasing/QueryParts.h"

#include <QHash>
#include <QSqlQuery>
#include <algorithm>
#include <cmath>
#include <type_traits>
#include <vector>

using namespace Qt::StringLiterals;

using purchasequery::readWareTexts;
using purchasequery::RunForSupplier;
using purchasequery::wareLabels;
using purchasequery::wareName;
using purchasequery::wareShown;

namespace {

using T = TFieldType;

// One field to define. It is visible unless stated otherwise, and a size of 0 means none was
// given.
struct TDef
{
    T type;
    const char *name;
    QString label;
    bool visible = true;
    int size = 0;
};

// define adds field definitions to criteria and data sets. defineQuery adds fields to query sets
// and passes a size of 0 on as -1.
template <class Set> void define(Set &set, const std::vector<TDef> &defs)
{
    for (const TDef &d : defs)
        set.AddFieldDef(d.type, QLatin1String(d.name), d.label, d.visible, d.size);
}

template <class Set> void defineQuery(Set &set, const std::vector<TDef> &defs)
{
    for (const TDef &d : defs)
        set.AddField(d.type, QLatin1String(d.name), d.label, d.visible, d.size > 0 ? d.size : -1);
}

// The receipt's header columns of the lists, after its Id.
std::vector<TDef> receiptColumns()
{
    // Shared by the summary, detail and balance lists so their header columns match. The id
    // columns are hidden and only their names show.
    return {{T::WideString, "Code", u"编号"_s, true, 30},
            {T::WideString, "OldCode", u"单号"_s, true, 50},
            {T::DateTime, "BizDate", u"日期"_s},
            {T::Integer, "DeptId", u"DeptId"_s, false},
            {T::WideString, "DeptName", u"部门"_s, true, 30},
            {T::Integer, "SupplierId", u"SupplierId"_s, false},
            {T::WideString, "SupplierName", u"供应商"_s, true, 50},
            {T::Integer, "BuymanId", u"BuymanId"_s, false},
            {T::WideString, "BuymanName", u"采购员"_s, true, 30},
            {T::Integer, "TypeId", u"TypeId"_s, false},
            {T::WideString, "TypeName", u"类别"_s, true, 30}};
}

// The dates and the supplier, department and buyer of the receipt criteria.
void headCriteria(TCustomWhere &w)
{
    define(w, {{T::DateTime, "BeginDate", u"开始日期"_s},
               {T::DateTime, "EndDate", u"结束日期"_s},
               {T::Integer, "SupplierId", u"SupplierId"_s},
               {T::WideString, "SupplierName", u"供货商"_s, true, 50},
               {T::Integer, "DeptId", u"DeptId"_s},
               {T::WideString, "DeptName", u"部门"_s, true, 50},
               {T::Integer, "BuymanId", u"BuymanId"_s},
               {T::WideString, "BuymanName", u"采购员"_s, true, 50}});
}

// The ware texts as fields, captioned by the display settings.
template <class Set> void wareTexts(Set &set)
{
    // Query sets take AddField and other sets take AddFieldDef, chosen at compile time from the
    // TQuerySet base.
    for (int i = 0; i < wareLabels().size(); ++i) {
        if constexpr (std::is_base_of_v<TQuerySet, Set>)
            set.AddField(T::WideString, wareName(i), *wareLabels().at(i), wareShown(i), 50);
        else
            set.AddFieldDef(T::WideString, wareName(i), *wareLabels().at(i), wareShown(i), 50);
    }
}

QString wareTextSql(const QString &alias)
{
    // WareTextsSql is written over alias w, and every "w." in it is rewritten for another alias.
    // With alias x, w.Code becomes x.Code.
    QString s = WareTextsSql();
    if (alias != u"w"_s)
        s.replace(u"w."_s, alias + u"."_s);
    return s;
}

// The header criteria the lists share.
void headConditions(TSqlCriteria &c, const TCustomWhere &w, const QStringList &refs)
{
    // Both date bounds are inclusive and apply only when set. A reference filters only when its id
    // is above 0, so 0 or -1 means any.
    auto v = [&w](const QString &n) { return w.FieldByName(n)->AsVariant(); };
    if (VarHasValue(v(u"BeginDate"_s)))
        c.add(u"m.BizDate>="_s + c.param(v(u"BeginDate"_s).toDate()));
    if (VarHasValue(v(u"EndDate"_s)))
        c.add(u"m.BizDate<="_s + c.param(v(u"EndDate"_s).toDate()));
    for (const QString &r : refs)
        if (VarToInt(v(r)) > 0)
            c.equals(u"m."_s + r, VarToInt(v(r)));
}

void checkCondition(TSqlCriteria &c, const QVariant &checked)
{
    // A null flag adds no condition. True keeps checked receipts (CheckTime set) and false keeps
    // unchecked ones.
    if (VarHasValue(checked))
        c.add(checked.toBool() ? u"(not m.CheckTime is null)"_s : u"m.CheckTime is null"_s);
}

QString prefixPattern(const QString &code)
{
    // Escapes the code and appends %, so "01" matches every code starting with 01 under escape
    // '!'.
    return TSqlCriteria::likeEscaped(code) + QLatin1Char('%');
}

} // namespace

// --- criteria ----------------------------------------------------------------------------

TBuyWhere::TBuyWhere()
{
    headCriteria(*this);
    define(*this, {{T::Integer, "TypeId", u"TypeId"_s},
                   {T::WideString, "TypeName", u"类型"_s, true, 50},
                   {T::Integer, "WareId", u"WareId"_s},
                   {T::WideString, "WareS01", LblWareS01, true, 50},
                   {T::WideString, "WareS02", LblWareS02, true, 50},
                   {T::WideString, "WareS03", LblWareS03, true, 50},
                   {T::WideString, "Code", u"编号"_s, true, 50},
                   {T::WideString, "PlanCode", u"计划号"_s, true, 50},
                   {T::WideString, "CataCode", u"CataCode"_s, true, 50},
                   {T::WideString, "CataName", LblCategory, true, 50},
                   {T::Boolean, "CheckStatus", u"审核"_s},
                   {T::Integer, "OrdlId", u"OrdlId"_s},
                   {T::Integer, "AppdlId", u"AppdlId"_s},
                   {T::Integer, "PlandlId", u"PlandlId"_s},
                   {T::Integer, "InvType", u"InvType"_s},
                   {T::Integer, "QuaType", u"QuaType"_s}});
    // All fields must be defined before CreateDataSet, and Reset then gives them their starting
    // values.
    CreateDataSet();
    Reset();
}

void TBuyWhere::Reset()
{
    TCustomWhere::Reset();
}

bool TBuyWhere::Conditions(TSqlCriteria &c, const SqlDialect &dialect, bool wareJoined) const
{
    headConditions(c, *this, {u"SupplierId"_s, u"DeptId"_s, u"BuymanId"_s, u"TypeId"_s});
    const int ware = WareIdFld()->AsInteger();
    if (ware > 0)
        c.equals(u"d.WareId"_s, ware);
    QStringList wares;
    const QString cata = CataCodeFld()->AsString();
    if (!cata.isEmpty())
        wares << u"a.Code like %1 escape '!'"_s.arg(c.param(prefixPattern(cata)));
    if (ware < 1) {
        const char *const columns[] = {"Code", "Name", "LookId"};
        for (int i = 0; i < 3; ++i) {
            const QString text = Fld(i == 0   ? "WareS01"
                                     : i == 1 ? "WareS02"
                                              : "WareS03")
                                     ->AsString();
            if (!text.isEmpty())
                wares << TSqlCriteria::likeCondition(
                    dialect, u"w."_s + QLatin1String(columns[i]),
                    c.param(QLatin1Char('%') + TSqlCriteria::likeEscaped(text) + QLatin1Char('%')));
        }
    }
    // When the caller's query already joins w and a, the ware conditions go in directly. Otherwise
    // they are wrapped in a subquery on d.WareId.
    if (wareJoined) {
        for (const QString &w : wares)
            c.add(w);
    } else if (!wares.isEmpty()) {
        c.add(u"d.WareId in (select w.Id from ware w left join wareclass a on a.Id=w.ClassId "
              "where %1)"_s.arg(wares.join(u" and "_s)));
    }
    checkCondition(c, CheckStatusFld()->AsVariant());
    return ware > 0 || !wares.isEmpty();
}

// --- receipt list ------------------------------------------------------------------------

TBuyBillSums::TBuyBillSums()
{
    defineQuery(*this, {{T::Integer, "Id", u"BillId"_s, false}});
    defineQuery(*this, receiptColumns());
    defineQuery(*this, {{T::Float, "TotalFund", u"合计"_s},
                        {T::WideString, "Note", u"备注"_s},
                        {T::Integer, "DetailCount", u"种数"_s},
                        {T::Float, "Qty", u"数量"_s},
                        {T::Float, "Fund", u"金额"_s}});
    FieldByName(u"Fund"_s)->SetDisplayFormat(u"#.00"_s);
}

// Receipts without lines are dropped by the inner join to buydl. TotalFund and the sums are turned
// by t.Sign, so a type without a sign gives null figures. Fund is summed as Qty*Price, not from
// d.Fund. The ware conditions use a subquery because w is not joined here.
void TBuyBillSums::Execute(int newest)
{
    TSqlCriteria c(Database().Dialect());
    m_where.Conditions(c, Database().Dialect(), false);
    OpenSql(u"select m.Id, m.Code, m.OldCode, m.BizDate, m.DeptId, h.Name as DeptName, "
            "m.SupplierId, p.Name as SupplierName, m.BuymanId, e.Name as BuymanName, m.TypeId, "
            "t.Name as TypeName, t.Sign*m.TotalFund as TotalFund, m.Note, sum(t.Sign*d.Qty) as "
            "Qty, sum(t.Sign*d.Qty*d.Price) as Fund, count(*) as DetailCount from buy m inner "
            "join buydl d on m.Id=d.MastId left join buytype t on m.TypeId=t.Id left join "
            "departments h on m.DeptId=h.Id left join supplier p on m.SupplierId=p.Id left join "
            "employee e on m.BuymanId=e.Id%1 group by m.Id, m.Code, m.OldCode, m.BizDate, "
            "m.DeptId, h.Name, m.SupplierId, p.Name, m.BuymanId, e.Name, m.TypeId, t.Name, "
            "t.Sign, m.TotalFund, m.Note%2"_s.arg(c.whereText(),
                                                  ListOrder(u"m.Id"_s, u"m.Id"_s, newest)),
            c.params());
}

// --- line details ------------------------------------------------------------------------

TBuyDetails::TBuyDetails()
{
    defineQuery(*this, {{T::Integer, "Id", u"ID"_s, false}});
    defineQuery(*this, receiptColumns());
    defineQuery(*this, {{T::WideString, "Note", u"主表备注"_s},
                        {T::Integer, "dlId", u"dlId"_s, false},
                        {T::WideString, "CataCode", u"类别编码"_s, false},
                        {T::WideString, "CataName", LblCategory},
                        {T::Integer, "WareId", u"WareId"_s, false}});
    wareTexts(*this);
    defineQuery(*this, {{T::WideString, "WareColor", LblWareColor},
                        {T::WideString, "WareSize", LblWareSize},
                        {T::WideString, "WareProp", LblWareProp},
                        {T::Float, "Qty", u"数量"_s},
                        {T::Float, "Price", u"单价"_s},
                        {T::Float, "Fund", u"金额"_s},
                        {T::Float, "TaxRate", u"税率"_s},
                        {T::Float, "PurePrice", u"去税单价"_s},
                        {T::Float, "PureFund", u"去税金额"_s},
                        {T::WideString, "dlNote", u"细表备注"_s},
                        {T::WideString, "OrderCode", u"订单号"_s},
                        {T::WideString, "AppCode", u"申请号"_s},
                        {T::WideString, "PlanCode", u"计划号"_s},
                        {T::Integer, "InvId", u"InvId"_s, false},
                        {T::WideString, "InvNo", u"发票号码"_s},
                        {T::DateTime, "InvDate", u"开票日期"_s},
                        {T::DateTime, "QuaDate", u"检验日期"_s},
                        {T::Float, "Unqualified", u"不合格数量"_s},
                        {T::WideString, "Quatxt", u"质检情况"_s, true, 250},
                        {T::WideString, "Trtmnt", u"质检处理"_s, true, 250}});
    FieldByName(u"PurePrice"_s)->SetDisplayFormat(PriceFormat);
    FieldByName(u"PureFund"_s)->SetDisplayFormat(u"0.00"_s);
}

void TBuyDetails::Execute()
{
    const SqlDialect &dialect = Database().Dialect();
    TSqlCriteria c(dialect);
    // true, because this query joins ware w and class a itself.
    m_where.Conditions(c, dialect, true);
    const QString code = m_where.CodeFld()->AsString();
    if (!code.isEmpty())
        c.contains(u"m.Code"_s, code);
    const QString plan = m_where.PlanCodeFld()->AsString();
    if (!plan.isEmpty())
        c.contains(u"pm.Code"_s, plan);
    for (const char *link : {"OrdlId", "AppdlId", "PlandlId"}) {
        const QVariant v = m_where.Fld(link)->AsVariant();
        if (VarHasValue(v))
            c.equals(u"d."_s + QLatin1String(link), VarToInt(v));
    }
    const QVariant inv = m_where.InvTypeFld()->AsVariant();
    // InvType 0 keeps lines that are on an invoice, 1 keeps lines that are not, and any other
    // value adds nothing.
    if (VarHasValue(inv)) {
        if (inv.toInt() == 0)
            c.add(u"(not id.BuydlId is null)"_s);
        else if (inv.toInt() == 1)
            c.add(u"id.BuydlId is null"_s);
    }
    const QVariant qua = m_where.QuaTypeFld()->AsVariant();
    if (VarHasValue(qua)) {
        // QuaType 0 keeps checked lines with no unqualified quantity, 1 keeps lines with some, 2
        // keeps checked lines and 3 keeps unchecked lines; other values add nothing.
        static const QString kinds[] = {
            u"(not qd.BuydlId is null) and (qd.UnQty=0 or qd.UnQty is null)"_s, u"qd.UnQty>0"_s,
            u"(not qd.BuydlId is null)"_s, u"(qd.BuydlId is null)"_s};
        if (qua.toInt() >= 0 && qua.toInt() < 4)
            c.add(kinds[qua.toInt()]);
    }
    // The inner joins drop lines whose type or ware is gone. The left joins to invoice and check
    // lines give one row per pairing, so a line on two invoices appears twice. PurePrice is
    // Price/(1+rate/100), so price 113 at rate 13 gives 100, and nullif makes a rate of -100 yield
    // null.
    OpenSql(u"select m.Id, m.Code, m.OldCode, m.BizDate, m.DeptId, h.Name as DeptName, "
            "m.SupplierId, p.Name as SupplierName, m.BuymanId, e.Name as BuymanName, m.TypeId, "
            "t.Name as TypeName, d.dlId, a.Code as CataCode, a.Name as CataName, d.WareId, %1, "
            "d.WareColor, d.WareSize, d.WareProp, t.Sign*d.Qty as Qty, d.Price, t.Sign*d.Fund as "
            "Fund, d.dlNote, m.TaxRate, d.Price/nullif(1+m.TaxRate*0.01,0) as PurePrice, "
            "t.Sign*d.Fund/nullif(1+m.TaxRate*0.01,0) as PureFund, qm.BizDate as QuaDate, "
            "qd.UnQty as Unqualified, qd.Quatxt, qd.Trtmnt, om.Code as OrderCode, "
            "pm.Code as PlanCode, am.Code as AppCode, m.Note, i.InvDate, i.Id as InvId, "
            "i.InvNo from buy m inner join "
            "buydl d on m.Id=d.MastId inner join buytype t on m.TypeId=t.Id inner join ware w on "
            "d.WareId=w.Id left join wareclass a on a.Id=w.ClassId left join departments h on "
            "m.DeptId=h.Id left join supplier p on m.SupplierId=p.Id left join employee e on "
            "m.BuymanId=e.Id left join buinvfrmdl id on d.dlId=id.BuydlId left join buinvfrm i "
            "on i.Id=id.MastId left join buqualifrmdl qd on qd.BuydlId=d.dlId left join "
            "buqualifrm qm on qm.Id=qd.MastId left join buorderfrmdl od on od.dlId=d.OrdlId "
            "left join buorderfrm om on om.Id=od.MastId left join buappfrmdl ad on "
            "ad.dlId=d.AppdlId left join buappfrm am on am.Id=ad.MastId left join buplanfrmdl "
            "pd on pd.dlId=d.PlandlId left join buplanfrm pm on pm.Id=pd.MastId%2"_s.arg(
                wareTextSql(u"w"_s), c.whereText()),
            c.params());
}

void TBuyDetails::ExecuteFor(int supplierId)
{
    RunForSupplier(m_where, *this, supplierId, [this] { Execute(); });
}

void TBuyDetails::GetAsData(RBuyDetail &r) const
{
    auto v = [this](const char *n) { return FieldByName(QLatin1String(n))->AsVariant(); };
    auto s = [this](const char *n) { return FieldByName(QLatin1String(n))->AsString(); };
    // Resetting first leaves every unread member at its default, including the invoice and check
    // columns, which are not copied.
    r = RBuyDetail();
    r.Id = v("Id");
    r.Code = s("Code");
    r.OldCode = s("OldCode");
    r.BizDate = v("BizDate");
    r.DeptId = v("DeptId");
    r.DeptName = s("DeptName");
    r.BuymanId = v("BuymanId");
    r.BuymanName = s("BuymanName");
    r.SupplierId = v("SupplierId");
    r.SupplierName = s("SupplierName");
    r.TypeId = v("TypeId");
    r.TypeName = s("TypeName");
    r.Note = s("Note");
    r.dlId = v("dlId");
    r.CataCode = s("CataCode");
    r.AppCode = s("AppCode");
    r.CataName = s("CataName");
    r.WareId = v("WareId");
    readWareTexts(*this, r);
    r.WareColor = s("WareColor");
    r.WareSize = s("WareSize");
    r.WareProp = s("WareProp");
    r.Qty = v("Qty");
    r.Price = v("Price");
    r.Fund = v("Fund");
    r.TaxRate = v("TaxRate");
    r.PurePrice = v("PurePrice");
    r.PureFund = v("PureFund");
    r.dlNote = s("dlNote");
    r.OrderCode = s("OrderCode");
    r.PlanCode = s("PlanCode");
}

// --- statistics --------------------------------------------------------------------------

TBuyApriceWhere::TBuyApriceWhere()
{
    headCriteria(*this);
    define(*this, {{T::WideString, "CataCode", u"CataCode"_s, true, 50},
                   {T::WideString, "CataName", LblCategory, true, 50},
                   {T::Boolean, "Checks", u"审核"_s}});
    CreateDataSet();
    Reset();
}

void TBuyApriceWhere::Reset()
{
    TCustomWhere::Reset();
}

// Its fields are defined locally and filled by openFrom, so setWare can edit and append rows
// without a query.
TBuyAprice::TBuyAprice()
{
    AddFieldDef(T::Integer, u"WareId"_s, u"WareId"_s, false);
    wareTexts(*this);
    define(*this, {{T::Integer, "CataId", u"CataId"_s, false},
                   {T::WideString, "CataCode", u"类别编码"_s, false, 50},
                   {T::WideString, "CataName", LblCategory, true, 50},
                   {T::Float, "Aprice", u"平均价"_s},
                   {T::Integer, "Tbill", u"次数"_s},
                   {T::Float, "Tfund", u"总金额"_s},
                   {T::Float, "Tqty", u"总数量"_s},
                   {T::Float, "Lprice", u"执行价"_s},
                   {T::DateTime, "Ldate", u"执行日期"_s}});
    FieldByName(u"Aprice"_s)->SetDisplayFormat(PriceFormat);
    CreateDataSet();
}

void TBuyAprice::Execute()
{
    TDatabase &db = AppDatabase();
    TSqlCriteria c(db.Dialect());
    // These conditions use alias m, so they go into the per-ware totals subquery only. The
    // category goes into the outer where on a.
    headConditions(c, m_where, {u"SupplierId"_s, u"DeptId"_s, u"BuymanId"_s});
    checkCondition(c, m_where.Fld("Checks")->AsVariant());
    const QString lineWhere = c.whereText();
    QString wareWhere;
    const QString cata = m_where.Fld("CataCode")->AsString();
    if (!cata.isEmpty())
        wareWhere = u" where a.Code like %1 escape '!'"_s.arg(c.param(prefixPattern(cata)));
    // The average in the price format: as many decimals as it has zeros.
    const int decimals = int(PriceFormat.size() - PriceFormat.indexOf(QLatin1Char('.')) - 1);
    // Every ware with its receipt lines' totals (whatever the receipt type's sign) and its
    // last price: the highest line among its lines on its latest receipt date.
    m_sql = u"select w.Id as WareId, %1, w.ClassId as CataId, a.Code as CataCode, a.Name as "
            "CataName, case when tt.Tqty<>0 then round(cast(tt.Tfund/tt.Tqty as numeric), %2) "
            "end as Aprice, tt.Tbill, tt.Tfund, tt.Tqty, lp.Price as Lprice, lp.BizDate as Ldate "
            "from ware w left join wareclass a on w.ClassId=a.Id left join (select d.WareId, "
            "count(*) as Tbill, sum(d.Fund) as Tfund, sum(d.Qty) as Tqty from buydl d left join "
            "buy m on d.MastId=m.Id%3 group by d.WareId) tt on tt.WareId=w.Id left join (select "
            "a4.WareId, a4.Price, m4.BizDate from (select a2.WareId, max(a2.dlId) as dlId from "
            "(select d.WareId, max(m.BizDate) as Mdate from buydl d left join buy m on "
            "d.MastId=m.Id group by d.WareId) d2 left join (select d1.WareId, m1.BizDate, d1.dlId "
            "from buydl d1 left join buy m1 on d1.MastId=m1.Id) a2 on d2.WareId=a2.WareId and "
            "d2.Mdate=a2.BizDate group by a2.WareId) a3 left join buydl a4 on a3.dlId=a4.dlId "
            "left join buy m4 on a4.MastId=m4.Id) lp on lp.WareId=w.Id%4 order by w.Id"_s.arg(
                wareTextSql(u"w"_s), QString::number(decimals), lineWhere, wareWhere);
    m_params = c.params();
    QSqlQuery q = db.OpenQuery(m_sql, m_params);
    TBatchGuard batch(*this);
    // The filter is cleared before the rows are read, so every ware is listed until FilterClass
    // runs.
    SetFiltered(false);
    SetFilter(QString());
    openFrom(q);
    const int count = RecordCount();
    for (int n = 1; n <= count; ++n)
        DoProgress(count, n);
    First();
}

void TBuyAprice::GetAsData(RBuyAprice &r) const
{
    auto v = [this](const char *n) { return FieldByName(QLatin1String(n))->AsVariant(); };
    r = RBuyAprice();
    r.WareId = VarToInt(v("WareId"));
    readWareTexts(*this, r);
    r.Aprice = v("Aprice");
    r.Lprice = v("Lprice");
    r.Tbill = v("Tbill");
    r.Tfund = v("Tfund");
    r.Tqty = v("Tqty");
    r.Ldate = v("Ldate");
}

void FilterByCategory(TDataSet &set, const QString &code, const QString &field)
{
    // An empty code or "sys-all" clears the filter. "sys-classed" and "sys-nulled" test `field`
    // for a value or null. Any other code is a prefix on CataCode, so "01" keeps every CataCode
    // starting with 01.
    if (code.isEmpty() || code == u"sys-all"_s) {
        set.SetFiltered(false);
        set.SetFilter(QString());
        return;
    }
    if (code == u"sys-classed"_s)
        set.SetFilter(u"(%1 <> null)"_s.arg(field));
    else if (code == u"sys-nulled"_s)
        set.SetFilter(u"%1 = null"_s.arg(field));
    else
        set.SetFilter(u"CataCode like %1"_s.arg(TDataSet::FilterQuote(code + QLatin1Char('%'))));
    set.SetFiltered(true);
}

void TBuyAprice::FilterClass(const QString &code)
{
    FilterByCategory(*this, code, u"CataId"_s);
}

bool TBuyAprice::SaveWare(RWare &ware)
{
    // The local row changes only after TWareSet::Save succeeds; otherwise the rows are untouched
    // and false is returned.
    if (!TWareSet::Save(ware))
        return false;
    setWare(ware);
    return true;
}

void TBuyAprice::setWare(const RWare &w)
{
    CheckBrowseMode();
    bool found = false;
    // Looks for the row of this ware, moving the cursor. If none is found, a new row with its
    // WareId is appended, and its statistics stay null.
    for (First(); !Eof(); Next())
        if (FieldByName(u"WareId"_s)->AsInteger() == w.Id) {
            found = true;
            break;
        }
    if (found) {
        Edit();
    } else {
        Append();
        FieldByName(u"WareId"_s)->SetAsInteger(w.Id);
    }
    const QString texts[] = {w.Code,    w.Name, w.LookId, w.PartNo, w.Brand, w.Package,
                             w.Barcode, w.S08,  w.S09,    w.S10,    w.S11,   w.Unit};
    // The twelve texts go to WareS01 to WareS12 in order; for i=0 the padded name is WareS01.
    for (int i = 0; i < 12; ++i)
        FieldByName(u"WareS%1"_s.arg(i + 1, 2, 10, QLatin1Char('0')))->SetAsString(texts[i]);
    // A class id that is not positive is stored as null, so "sys-nulled" then matches the row.
    FieldByName(u"CataId"_s)->SetValue(VarPositive(w.ClassId) ? w.ClassId : Null());
    FieldByName(u"CataCode"_s)->SetAsString(w.CataCode);
    FieldByName(u"CataName"_s)->SetAsString(w.CataName);
    Post();
}

// --- open balances -----------------------------------------------------------------------

TBuyGathering::TBuyGathering()
{
    // PaidUnits and DiscountUnits are hidden and hold the settled sums as read. PaymentFund,
    // DiscountFund and BalanceFund are set from them as rows are read.
    define(*this, {{T::Integer, "Id", u"BillId"_s, false}});
    define(*this, receiptColumns());
    define(*this, {{T::WideString, "Note", u"备注"_s, true, 140},
                   {T::Float, "TotalFund", u"金额"_s},
                   {T::Float, "PaidUnits", u"PaidUnits"_s, false},
                   {T::Float, "DiscountUnits", u"DiscountUnits"_s, false},
                   {T::Float, "PaymentFund", u"付款"_s},
                   {T::Float, "DiscountFund", u"折扣"_s},
                   {T::Float, "BalanceFund", u"结余"_s}});
    CreateDataSet();
}

void TBuyGathering::Execute()
{
    TDatabase &db = AppDatabase();
    TSqlCriteria c(db.Dialect());
    // Conditions writes on alias d, so when it reports ware conditions the lines must be joined.
    // distinct then keeps one row per receipt despite several matching lines.
    const bool lines = m_where.Conditions(c, db.Dialect(), false);
    // Without a condition on the lines, a receipt with lines is found by its key alone:
    // no join to its lines and no distinct over the texts. The settled sums may cover a
    // receipt without lines; nothing joins them.
    const QString docs = lines ? u"buy m inner join buydl d on m.Id=d.MastId"_s : u"buy m"_s;
    // c.conditions() joins the exists test as in the example: with no other condition, the where
    // holds the exists test alone.
    const QString where =
        lines ? c.whereText()
              : u" where %1exists (select 1 from buydl d where d.MastId=m.Id)"_s.arg(
                    c.isEmpty() ? QString() : c.conditions() + u" and "_s);
    // What payments settled, checked or not, of the numbers of these receipts only, in
    // whole units of the currency (1/10000): 0.10 and 0.20 paid settle 0.30 exactly. Summed
    // by number alone, then joined to the receipts.
    // The names of the department, supplier and buyer are read once per key after the rows.
    m_sql = u"select %1m.Id, m.Code, m.OldCode, m.BizDate, m.DeptId, m.SupplierId, m.BuymanId, "
            "m.TypeId, t.Name as TypeName, m.Note, t.Sign*m.TotalFund as TotalFund, s.PaidUnits, "
            "s.DiscountUnits from %2 left join buytype t on m.TypeId=t.Id left join (select "
            "pd.BuyCode, "
            "coalesce(sum(pm.Sign*round(pd.dlPayFund*10000)), 0) as PaidUnits, "
            "coalesce(sum(pm.Sign*round(pd.dlDisFund*10000)), 0) as DiscountUnits from "
            "paymentdl pd inner join payment pm on pd.MastId=pm.Id where pd.BuyCode in (select "
            "m.Code from %2%3) group by pd.BuyCode) s on s.BuyCode=m.Code%4"_s.arg(
                lines ? u"distinct "_s : QString(), docs, c.whereText(), where);
    m_params = c.params();
    TBatchGuard batch(*this);
    SetFiltered(false);
    // What settled comes in whole units of the currency, read beside each receipt; the
    // amounts are set as the rows are read.
    const TField *total = FieldByName(u"TotalFund"_s);
    const TField *paidUnits = FieldByName(u"PaidUnits"_s);
    const TField *discountUnits = FieldByName(u"DiscountUnits"_s);
    const TField *paid = FieldByName(u"PaymentFund"_s);
    const TField *discount = FieldByName(u"DiscountFund"_s);
    const TField *balance = FieldByName(u"BalanceFund"_s);
    // Example: a total of 100.00 is 1000000 units, and 60.00 paid plus 5.00 discount leaves 350000
    // units, a balance of 35.00. A receipt with no payments keeps payment and discount empty, and
    // its balance is its total.
    const auto fill = [=](TReadRow &row) {
        qint64 left = MoneyUnits(row.AsFloat(total));
        const QVariant p = row.Value(paidUnits);
        if (!p.isNull()) {
            const qint64 pu = qRound64(p.toDouble());
            const qint64 du = qRound64(row.AsFloat(discountUnits));
            row.Set(paid, FromMoneyUnits(pu));
            row.Set(discount, FromMoneyUnits(du));
            left -= pu + du;
        }
        row.Set(balance, FromMoneyUnits(left));
        return true;
    };
    TKeyedReads texts{
        *this,
        db,
        {{"DeptId", "departments"}, {"SupplierId", "supplier"}, {"BuymanId", "employee"}}};
    // The picker reads it again for each supplier: kept prepared.
    db.ReadQuery(m_sql, m_params, [&](QSqlQuery &q) {
        // The first callback lets texts gather each row's ids. The second sets the department,
        // supplier and buyer names before fill works out the amounts.
        openFrom(
            q, [&](TReadRow &row) { texts.Gather(row); },
            [&](TReadRow &row) {
                texts.Set(row);
                return fill(row);
            });
    });
    First();
}

void TBuyGathering::FilterUnsettled(int sign)
{
    // FilterOpenBalances filters on BalanceFund, passing `sign` on to it.
    FilterOpenBalances(*this, FieldByName(u"BalanceFund"_s), sign);
}

void TBuyGathering::OpenFor(int supplierId, int sign)
{
    m_where.Reset();
    // A negative id is stored as 0, which headConditions ignores. Without a supplier above 0 no
    // query runs and the rows are emptied, so all receipts are never listed; the balance filter
    // applies in both cases.
    m_where.SupplierIdFld()->SetAsInteger(std::max(supplierId, 0));
    m_where.Post();
    if (supplierId > 0)
        Execute();
    else
        EmptyRows(*this);
    FilterUnsettled(sign);
}

RBuyGathering TBuyGathering::AsData() const
{
    // Only the id, number, date, buyer, total and balance of the current row are copied.
    RBuyGathering r;
    r.BillId = FieldByName(u"Id"_s)->AsInteger();
    r.Code = FieldByName(u"Code"_s)->AsString();
    r.BizDate = FieldByName(u"BizDate"_s)->AsVariant();
    r.BuymanName = FieldByName(u"BuymanName"_s)->AsString();
    r.TotalFund = FieldByName(u"TotalFund"_s)->AsVariant();
    r.BalanceFund = FieldByName(u"BalanceFund"_s)->AsVariant();
    return r;
}
