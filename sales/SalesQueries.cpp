/*
 * Holds the search criteria of quotations and orders as one-row in-memory records, and turns the
 * filled-in values into SQL conditions that the list sets embed in their statements. TQuotWhere
 * and TOrderWhere each define their own fields and then the shared ware fields; Conditions feeds a
 * TDocCondition whose where text and parameters TQuotSet and TOrderSet pass to OpenSql.
 * TOrderProgress uses the order criteria in line mode to list each order line with its ordered,
 * delivered and remaining quantity, and adds a calculated completion flag. Every query first calls
 * CheckBrowseMode on the criteria, so pending edits are posted before the values are read.
 */
#include "sales/SalesQueries.h"

#include "core/Database.h"
#include "core/DisplaySettings.h"
#include "core/FormatFloat.h"
#include "core/Variants.h"
#include "core/docs/DocCondition.h"
#include "core/docs/DocList.h"
#include "core/docs/OpenBalances.h"

#include <QSqlQuery>

using namespace Qt::StringLiterals;

namespace {

using T = TFieldType;

// Field definitions of a row set held in memory.
void defs(TZdClientDataSet &set, std::initializer_list<TFieldSpec> specs)
{
    // A size of zero or less is passed as 0.
    for (const TFieldSpec &s : specs)
        set.AddFieldDef(s.type, QString::fromLatin1(s.name), s.label, s.visible,
                        s.size > 0 ? s.size : 0);
}

// The criteria fields the two records share, from the ware category on.
void defineWareCriteria(TCustomWhere &w)
{
    // The X fields are free-text patterns read by wareConditions. The category code, name and
    // WareId are hidden and are set from pickers.
    defs(w, {{T::WideString, "WarecataCode", u"WarecataCode"_s, false, 50},
             {T::WideString, "WarecataName", u"WarecataName"_s, false, 50},
             {T::Integer, "WareId", u"WareId"_s, false},
             {T::WideString, "WareLookId", u"助查码"_s, true, 50},
             {T::WideString, "WareCode", LblWareS01, true, 50},
             {T::WideString, "WareName", LblWareS02, true, 50},
             {T::WideString, "WarePartNo", LblWareS04, true, 250},
             {T::WideString, "WareBrand", LblWareS05, true, 50},
             {T::WideString, "WarePackage", LblWareS06, true, 50},
             {T::WideString, "WareUnit", LblWareS12, true, 30},
             {T::WideString, "WareCodeX", u"货号"_s, true, 50},
             {T::WideString, "WareLookIdX", u"助查码"_s, true, 50},
             {T::WideString, "WareNameX", u"品名"_s, true, 50}});
}

// Keeps Null, so the id and date helpers of TDocCondition get the raw value.
QVariant value(const TCustomWhere &w, const char *name)
{
    return w.FieldByName(QLatin1String(name))->AsVariant();
}

// For text criteria; a null field reads as an empty string.
QString text(const TCustomWhere &w, const char *name)
{
    return w.FieldByName(QLatin1String(name))->AsString();
}

// The shared list columns: number, own number, date, department, client and salesman.
const QString kListHead = u"m.Id, m.Code, m.OldCode, m.BizDate, m.DeptId, h.Name as DeptName, "
                          "m.ClientId, c.Name as ClientName, c.Linkman as ClientLinkman, "
                          "c.Tel as ClientTel, c.Fax as ClientFax, m.SalemanId, "
                          "e.Name as SalemanName, m.TotalFund, m.TimeLimit, m.Billman, "
                          "m.BillTime, m.Checkman, m.CheckTime, m.Note"_s;
// Left joins, so a bill whose client, department or salesman row is missing still lists, with null
// names.
const QString kListJoins = u" left join client c on c.Id=m.ClientId"
                           " left join departments h on h.Id=m.DeptId"
                           " left join employee e on e.Id=m.SalemanId"_s;

} // namespace

// The category matches by code prefix, which takes in its sub-categories; code, look-up id and
// name match as patterns.
void TSalesWhere::wareConditions(TDocCondition &c) const
{
    c.startsWith(u"a.Code"_s, text(*this, "WarecataCode"));
    c.like(u"w.Code"_s, text(*this, "WareCodeX"));
    c.like(u"w.LookId"_s, text(*this, "WareLookIdX"));
    c.like(u"w.Name"_s, text(*this, "WareNameX"));
}

// --- criteria ----------------------------------------------------------------------------

TQuotWhere::TQuotWhere()
{
    // BillId is hidden and serves OpenById. The name fields only show the chosen department,
    // client and salesman; conditions use the ids.
    defs(*this, {{T::Integer, "BillId", u"BillId"_s, false},
                 {T::DateTime, "BeginDate", u"开始日期"_s, true},
                 {T::DateTime, "EndDate", u"结束日期"_s, true},
                 {T::Integer, "DeptId", u"DeptId"_s, false},
                 {T::WideString, "DeptName", u"部门"_s, true, 50},
                 {T::Integer, "ClientId", u"ClientId"_s, false},
                 {T::WideString, "ClientName", u"客户名称"_s, true, 50},
                 {T::Integer, "SalemanId", u"SalemanId"_s, false},
                 {T::WideString, "SalemanName", u"报价人"_s, true, 30},
                 {T::WideString, "Code", u"编号"_s, true, 50},
                 {T::WideString, "BillCode", u"单号"_s, true, 50}});
    defineWareCriteria(*this);
    defs(*this, {{T::WideString, "Note", u"备注"_s, true, 50}});
    // The data set can be created only after every field definition is in place, and Reset then
    // gives the record its one row.
    CreateDataSet();
    Reset();
}

// CheckBrowseMode posts any pending edit before Edit starts a fresh one. DeptName, ClientName and
// SalemanName are not in the list, so they keep their text while their ids go null.
void TQuotWhere::Clear()
{
    CheckBrowseMode();
    Edit();
    for (const char *name :
         {"BillId", "BeginDate", "EndDate", "DeptId", "ClientId", "Code", "BillCode", "WareCode",
          "WareLookId", "WareName", "SalemanId", "WarecataCode", "WareId", "Note", "WareCodeX",
          "WareLookIdX", "WareNameX"})
        Fld(name)->SetValue(Null());
    Post();
}

// Ids match exactly, dates give an inclusive range, and the codes and note match as patterns.
void TQuotWhere::Conditions(TDocCondition &c) const
{
    c.equals(u"m.Id"_s, value(*this, "BillId"));
    c.from(u"m.BizDate"_s, value(*this, "BeginDate"));
    c.to(u"m.BizDate"_s, value(*this, "EndDate"));
    c.ref(u"m.ClientId"_s, value(*this, "ClientId"));
    c.ref(u"m.DeptId"_s, value(*this, "DeptId"));
    c.like(u"m.Code"_s, text(*this, "Code"));
    c.like(u"m.OldCode"_s, text(*this, "BillCode"));
    c.like(u"m.Note"_s, text(*this, "Note"));
    c.ref(u"m.SalemanId"_s, value(*this, "SalemanId"));
    // The ware conditions are gathered apart and placed as %1 inside the subquery, so a ware match
    // selects the quotation rather than its line.
    TDocCondition wares = c.nested();
    wareConditions(wares);
    // A quotation qualifies when any of its lines has a matching ware.
    c.add(u"m.Id in (select d.MastId from slquotfrmdl d inner join ware w on w.Id=d.WareId "
          "left join wareclass a on a.Id=w.ClassId where %1)"_s,
          wares);
}

// Same shape as the quotation criteria, plus the unfinished switch, the delivery limit and the
// order type.
TOrderWhere::TOrderWhere()
{
    defs(*this, {{T::DateTime, "BeginDate", u"订单日期(始)"_s, true},
                 {T::DateTime, "EndDate", u"订单日期(止)"_s, true},
                 {T::Integer, "DeptId", u"DeptId"_s, false},
                 {T::WideString, "DeptName", u"部门"_s, true, 50},
                 {T::Integer, "ClientId", u"ClientId"_s, false},
                 {T::WideString, "ClientName", u"客户名称"_s, true, 50},
                 {T::Integer, "SalemanId", u"SalemanId"_s, false},
                 {T::WideString, "SalemanName", u"业务员"_s, true, 30},
                 {T::Boolean, "UnFinished", u"未完成"_s, true},
                 {T::DateTime, "TimeLimit", u"交货期限"_s, true},
                 {T::Integer, "TypeId", u"TypeId"_s, false}});
    defineWareCriteria(*this);
    defs(*this, {{T::WideString, "UserCode", u"单号"_s, true, 20},
                 {T::Integer, "BillId", u"BillId"_s, false},
                 {T::WideString, "BillCode", u"订单编号"_s, true, 30}});
    CreateDataSet();
    Reset();
    // By default, finished orders are listed too.
    UnFinishedFld()->SetAsBoolean(false);
}

// Line mode serves TOrderProgress, whose statement joins the line, ware and category directly, so
// each line is tested on its own and BillId is ignored. In list mode BillCode is never read, while
// UserCode applies in both modes.
void TOrderWhere::Conditions(TDocCondition &c, bool lines) const
{
    if (!lines)
        c.equals(u"m.Id"_s, value(*this, "BillId"));
    c.from(u"m.BizDate"_s, value(*this, "BeginDate"));
    c.to(u"m.BizDate"_s, value(*this, "EndDate"));
    c.ref(u"m.ClientId"_s, value(*this, "ClientId"));
    c.ref(u"m.DeptId"_s, value(*this, "DeptId"));
    c.ref(u"m.SalemanId"_s, value(*this, "SalemanId"));
    // Only an upper bound: orders due on or before the given limit.
    c.to(u"m.TimeLimit"_s, value(*this, "TimeLimit"));
    c.ref(u"m.TypeId"_s, value(*this, "TypeId"));
    c.like(u"m.OldCode"_s, text(*this, "UserCode"));
    if (lines) {
        c.ref(u"d.WareId"_s, value(*this, "WareId"));
        c.like(u"m.Code"_s, text(*this, "BillCode"));
        wareConditions(c);
        return;
    }
    // List mode: an order qualifies when any of its lines has a matching ware, like the quotation
    // criteria.
    TDocCondition wares = c.nested();
    wares.ref(u"w.Id"_s, value(*this, "WareId"));
    wareConditions(wares);
    c.add(u"m.Id in (select d.MastId from slorderfrmdl d inner join ware w on d.WareId=w.Id "
          "left join wareclass a on a.Id=w.ClassId where %1)"_s,
          wares);
}

// --- lists -------------------------------------------------------------------------------

TQuotSet::TQuotSet()
{
    // Column order of the list grid follows the order of these calls.
    AddFields(*this, {{T::Integer, "Id", u"ID"_s, false},
                      {T::WideString, "Code", u"编号"_s, true, 20},
                      {T::WideString, "OldCode", u"单号"_s, true, 30},
                      {T::DateTime, "BizDate", u"日期"_s, true}});
    AddRefFields(*this, {{"Dept", u"部门"_s}, {"Client", u"客户名称"_s}});
    AddFields(*this, {{T::WideString, "ClientLinkman", u"联系人"_s, true, 30},
                      {T::WideString, "ClientTel", u"联系电话"_s, true, 50},
                      {T::WideString, "ClientFax", u"传真号码"_s, true, 50},
                      {T::WideString, "ClientAddr", u"联系地址"_s, true, 50}});
    AddRefFields(*this, {{"Saleman", u"报价人"_s}}, 30);
    AddFields(*this, {{T::Float, "TotalFund", u"合计"_s, true},
                      {T::DateTime, "TimeLimit", u"有效期限"_s, true}});
    AddStampFields(*this);
}

// A null criteria pointer opens nothing and gives 0. The const_cast is needed only because posting
// pending edits changes the criteria record.
int TQuotSet::Query(const TQuotWhere *where)
{
    if (!where)
        return 0;
    const_cast<TQuotWhere *>(where)->CheckBrowseMode();
    TDocCondition c(Database().Dialect());
    where->Conditions(c);
    // Only the quotation list shows the client's address, so it is selected here rather than in
    // the shared head.
    return OpenSql(u"select %1, c.Addr as ClientAddr from slquotfrm m%2%3 order by m.Id"_s.arg(
                       kListHead, kListJoins, c.where()),
                   c.params());
}

// True only when exactly one quotation comes back.
bool TQuotSet::OpenById(int id)
{
    TQuotWhere where;
    where.BillIdFld()->SetAsInteger(id);
    return Query(&where) == 1;
}

TOrderSet::TOrderSet()
{
    AddFields(*this, {{T::Integer, "Id", u"ID"_s, false},
                      {T::WideString, "Code", u"编号"_s, true, 20},
                      {T::WideString, "OldCode", u"单号"_s, true, 30},
                      {T::DateTime, "BizDate", u"日期"_s, true}});
    AddRefFields(*this, {{"Type", u"类别"_s}}, 30);
    AddRefFields(*this, {{"Dept", u"部门"_s}, {"Client", u"客户名称"_s}});
    AddFields(*this, {{T::WideString, "ClientLinkman", u"客户联系人"_s, true, 50},
                      {T::WideString, "ClientTel", u"客户电话"_s, true, 50},
                      {T::WideString, "ClientFax", u"客户传真"_s, true, 50}});
    AddRefFields(*this, {{"Saleman", u"业务员"_s}}, 30);
    AddFields(*this, {{T::Float, "TotalFund", u"折后货款"_s, true},
                      {T::DateTime, "TimeLimit", u"交货期限"_s, true}});
    AddStampFields(*this);
}

// The order type name comes from its own table, joined after the shared joins and before the where
// text.
int TOrderSet::Query(const TOrderWhere &where)
{
    const_cast<TOrderWhere &>(where).CheckBrowseMode();
    TDocCondition c(Database().Dialect());
    where.Conditions(c, false);
    return OpenSql(u"select %1, m.TypeId, t.Name as TypeName from slorderfrm m%2"
                   " left join slorderfrmtype t on t.Id=m.TypeId%3 order by m.Id"_s.arg(
                       kListHead, kListJoins, c.where()),
                   c.params());
}

bool TOrderSet::OpenById(int id)
{
    TOrderWhere where;
    where.BillIdFld()->SetAsInteger(id);
    return Query(where) == 1;
}

// The id and code of the current row.
ROrdercord TOrderSet::AsData() const
{
    return {FieldByName(u"Id"_s)->AsInteger(), FieldByName(u"Code"_s)->AsString()};
}

// --- fulfilment --------------------------------------------------------------------------

TOrderProgress::TOrderProgress()
{
    // OrderQty, CompleteQty and ResidualQty are in base units; Qty, the quantity in the line's own
    // unit, stays hidden.
    defs(*this, {{T::Integer, "Id", u"BillId"_s, false},
                 {T::WideString, "Code", u"编号"_s, true, 20},
                 {T::DateTime, "BizDate", u"日期"_s, true},
                 {T::Integer, "TypeId", u"TypeId"_s, false},
                 {T::WideString, "TypeName", u"类别"_s, true, 30},
                 {T::Integer, "DeptId", u"DeptId"_s, false},
                 {T::WideString, "DeptName", u"部门"_s, true, 30},
                 {T::Integer, "ClientId", u"ClientId"_s, false},
                 {T::WideString, "ClientName", u"客户名称"_s, true, 50},
                 {T::Integer, "SalemanId", u"SalemanId"_s, false},
                 {T::WideString, "SalemanName", u"销售员"_s, true, 30},
                 {T::DateTime, "TimeLimit", u"交货期限"_s, true},
                 {T::WideString, "Note", u"主表备注"_s, true, 50},
                 {T::Integer, "OrderdlId", u"OrderdlId"_s, false},
                 {T::WideString, "WarecataCode", u"类别编码"_s, false, 50},
                 {T::Integer, "WareId", u"WareId"_s, false},
                 {T::WideString, "WareLookId", u"助查码"_s, true, 50},
                 {T::WideString, "WareCode", LblWareS01, true, 50},
                 {T::WideString, "WareName", LblWareS02, true, 50},
                 {T::WideString, "WarePartNo", LblWareS04, true, 250},
                 {T::WideString, "WareBrand", LblWareS05, true, 50},
                 {T::WideString, "WarePackage", LblWareS06, true, 50},
                 {T::WideString, "WareUnit", LblWareS12, true, 30},
                 {T::Float, "WareCostPrice", u"WareCostPrice"_s, false},
                 {T::Float, "WareInnerPrice", u"WareInnerPrice"_s, false},
                 {T::Float, "WareProfitRate", u"WareProfitRate"_s, false},
                 {T::WideString, "WareColor", LblWareColor, true, 30},
                 {T::WideString, "WareSize", LblWareSize, true, 30},
                 {T::WideString, "WareProp", LblWareProp, true, 30},
                 {T::Float, "UnitRate", u"UnitRate"_s, false},
                 {T::WideString, "UnitName", u"包装单位"_s, true, 30},
                 {T::Float, "Qty", u"单位数量"_s, false},
                 {T::Float, "OrderQty", u"单位数量|订单"_s, true},
                 {T::Float, "CompleteQty", u"单位数量|已发"_s, true},
                 {T::Float, "ResidualQty", u"单位数量|待发"_s, true},
                 {T::DateTime, "LastSendDate", u"发货日期"_s, true},
                 {T::Float, "Price", u"单价"_s, true},
                 {T::Float, "Discount", u"折扣"_s, true},
                 {T::Float, "Fund", u"金额"_s, true},
                 {T::WideString, "dlNote", u"细表备注"_s, true, 50},
                 {T::Integer, "ComId", u"ComId"_s, false}});
    // The calculated field has to be added before CreateDataSet so the data set includes it.
    auto *flag = AddField<TWideStringField>(u"ComFlag"_s, u"完成"_s, true);
    flag->SetFieldKind(TFieldKind::Calculated);
    flag->SetSize(10);
    CreateDataSet();
    TField *residual = FieldByName(u"ResidualQty"_s);
    TField *stopped = FieldByName(u"ComId"_s);
    // A line with nothing left shows the tick even when it was also stopped. Otherwise a row in
    // slordercom (ComId not null) marks it stopped. The captured fields belong to this set and
    // live as long as it does.
    OnCalcFields = [flag, residual, stopped](TDataSet &) {
        if (residual->AsFloat() <= 0)
            flag->SetAsString(u"√"_s);
        else if (!stopped->IsNull())
            flag->SetAsString(u"中止"_s);
        else
            flag->SetAsString(QString());
    };
}

// With no client the set is emptied. Otherwise only that client's unfinished orders are listed.
void TOrderProgress::ExecuteOpenFor(int clientId)
{
    if (clientId <= 0) {
        EmptyRows(*this);
        return;
    }
    TOrderWhere where;
    where.ClientIdFld()->SetAsInteger(clientId);
    where.UnFinishedFld()->SetAsBoolean(true);
    where.Post();
    Execute(where);
}

void TOrderProgress::Execute(const TOrderWhere &where)
{
    const_cast<TOrderWhere &>(where).CheckBrowseMode();
    // Read after CheckBrowseMode, so a switch the user has just changed counts.
    const bool openOnly = where.UnFinishedFld()->AsBoolean();
    TDatabase &db = AppDatabase();
    TDocCondition c(db.Dialect());
    where.Conditions(c, true);
    // Amounts and what is left are rounded in the statement, as the window shows them, so
    // the rows load in one go. Every sale of a line counts, checked or not; a sale of a type
    // without a row adds nothing.
    const QString residual = RoundedSql(u"q.OrderQty-coalesce(q.CompleteQty,0)"_s, QtyFormat);
    // The inner select applies the criteria to orders, lines, wares and categories; the open-line
    // filter sits outside because it needs the computed remainder. Example: 10 boxes at rate 12
    // give OrderQty 120; a sale of 5 boxes with sign 1 and one of 1 box with sign -1 give
    // CompleteQty 48, so ResidualQty is 72. A null price or discount counts as 0, so a line
    // without a discount shows an amount of 0.
    QSqlQuery q = db.OpenQuery(
        u"select q.*, %1 as Fund, %2 as ResidualQty from (select m.Id, m.Code, m.BizDate, "
        "m.DeptId, m.TypeId, m.ClientId, m.SalemanId, m.TimeLimit, m.Note, "
        "d.dlId as OrderdlId, a.Code as WarecataCode, d.WareId, w.LookId as WareLookId, %3, "
        "w.CostPrice as WareCostPrice, w.InnerPrice as WareInnerPrice, "
        "w.ProfitRate as WareProfitRate, d.WareColor, d.WareSize, d.WareProp, d.UnitRate, "
        "d.UnitName, d.Qty, d.Qty*d.UnitRate as OrderQty, d.Price, d.Discount, d.dlNote, "
        "r.OrdlId as ComId, h.Name as DeptName, t.Name as TypeName, c.Name as ClientName, "
        "e.Name as SalemanName, "
        "(select sum(sd.Qty*sd.UnitRate*st.Sign) from saledl sd inner join sale sm on "
        "sm.Id=sd.MastId left join saletype st on st.Id=sm.TypeId where sd.OrdlId=d.dlId) "
        "as CompleteQty, (select max(sm.BizDate) from saledl sd inner join sale sm on "
        "sm.Id=sd.MastId where sd.OrdlId=d.dlId) as LastSendDate "
        "from slorderfrm m inner join slorderfrmdl d on m.Id=d.MastId "
        "left join departments h on h.Id=m.DeptId left join client c on c.Id=m.ClientId "
        "left join employee e on e.Id=m.SalemanId left join slorderfrmtype t on t.Id=m.TypeId "
        "left join slordercom r on d.dlId=r.OrdlId left join ware w on w.Id=d.WareId "
        "left join wareclass a on a.Id=w.ClassId%4) q%5 order by q.Id, q.OrderdlId"_s.arg(
            RoundedSql(u"coalesce(q.Qty,0)*coalesce(q.Price,0)*coalesce(q.Discount,0)"_s,
                       MoneyFormat),
            residual, ListedWareColumnsSql(u"w"_s), c.where(),
            // The open lines: something left and not stopped.
            openOnly ? u" where %1>0 and q.ComId is null"_s.arg(residual) : QString()),
        c.params());
    TBatchGuard batch(*this);
    // Loads all rows at once; CalcFields then fills the completion flag.
    openFrom(q);
    if (OnProgress) {
        // One report per line gone through, kept or not.
        int count = RecordCount();
        // When only open lines are kept, the total is every line the criteria match, so the lines
        // the filter dropped are still reported. If the count query yields no row, the loaded
        // count stays.
        if (openOnly) {
            QSqlQuery n = db.OpenQuery(
                u"select count(*) from slorderfrm m inner join slorderfrmdl d on m.Id=d.MastId "
                "left join ware w on w.Id=d.WareId left join wareclass a on a.Id=w.ClassId%1"_s.arg(
                    c.where()),
                c.params());
            count = n.next() ? n.value(0).toInt() : count;
        }
        int posted = 0;
        for (First(); !Eof(); Next())
            DoProgress(count, ++posted);
        // Example: 10 lines match and 4 are open. The first loop reports 1 to 4, and this loop
        // reports 4 of 10 six more times.
        for (int told = posted; told < count; ++told)
            DoProgress(count, posted);
    }
    // The progress loop leaves the cursor at the end, so the view is set back to the first row.
    First();
}

// Ids go through VarToInt, while prices, quantities and the date stay variants so Null survives.
// Department, type, salesman and the completion flag are not copied.
ROrderProgress TOrderProgress::AsData() const
{
    auto v = [this](const char *name) { return FieldByName(QLatin1String(name))->AsVariant(); };
    auto s = [this](const char *name) { return FieldByName(QLatin1String(name))->AsString(); };
    ROrderProgress r;
    r.BillId = VarToInt(v("Id"));
    r.Code = s("Code");
    r.BizDate = v("BizDate");
    r.ClientId = VarToInt(v("ClientId"));
    r.OrderdlId = VarToInt(v("OrderdlId"));
    r.WareId = VarToInt(v("WareId"));
    r.WareCode = s("WareCode");
    r.WareName = s("WareName");
    r.WarePartNo = s("WarePartNo");
    r.WareBrand = s("WareBrand");
    r.WarePackage = s("WarePackage");
    r.WareUnit = s("WareUnit");
    r.WareCostPrice = v("WareCostPrice");
    r.WareInnerPrice = v("WareInnerPrice");
    r.WareProfitRate = v("WareProfitRate");
    r.WareColor = s("WareColor");
    r.WareSize = s("WareSize");
    r.WareProp = s("WareProp");
    r.UnitRate = v("UnitRate");
    r.UnitName = s("UnitName");
    r.OrderQty = v("OrderQty");
    r.CompleteQty = v("CompleteQty");
    r.ResidualQty = v("ResidualQty");
    r.Price = v("Price");
    r.Discount = v("Discount");
    r.Fund = v("Fund");
    r.dlNote = s("dlNote");
    return r;
}
