/*
 * Builds the criteria and the read-only data sets for sales, their lines, what receipts settled of
 * each sale, a ware's price history, and sales invoices. Each criteria object is posted first,
 * then its fields feed a TDocCondition, which collects the where clause and its bound parameters.
 * Each data set opens one SQL text with that clause and those parameters. TSaleWhere supplies the
 * head and ware conditions shared by the sale list, the line list and the balances; saleConditions
 * moves the ware conditions into an exists test on the lines. The balances compute their amounts
 * per row as the rows are read.
 */
#include "sales/SaleQueries.h"

#include "core/Database.h"
#include "core/DisplaySettings.h"
#include "core/FormatFloat.h"
#include "core/KeyedValues.h"
#include "core/Variants.h"
#include "core/docs/DocCondition.h"
#include "core/docs/DocList.h"
#include "core/docs/OpenBalances.h"

#include <QSqlQuery>
#include <QSqlRecord>

using namespace Qt::StringLiterals;

namespace {

using T = TFieldType;

// Adds one field def per spec, in the order given; a spec without a positive size passes 0.
void defs(TZdClientDataSet &set, std::initializer_list<TFieldSpec> specs)
{
    for (const TFieldSpec &s : specs)
        set.AddFieldDef(s.type, QString::fromLatin1(s.name), s.label, s.visible,
                        s.size > 0 ? s.size : 0);
}

// Reads a criterion by name; the names used are those defined in the constructors below.
QVariant value(const TCustomWhere &w, const char *name)
{
    return w.FieldByName(QLatin1String(name))->AsVariant();
}

QString text(const TCustomWhere &w, const char *name)
{
    return w.FieldByName(QLatin1String(name))->AsString();
}

// The ware's look-up code, number, name, size, brand, package and unit, as captioned now.
QList<TFieldSpec> wareTexts()
{
    // Shared by the sale criteria and the line list, so both carry the same ware field names and
    // captions.
    return {{T::WideString, "WareLookId", u"助查码"_s, true, 50},
            {T::WideString, "WareCode", LblWareS01, true, 50},
            {T::WideString, "WareName", LblWareS02, true, 50},
            {T::WideString, "WarePartNo", LblWareS04, true, 250},
            {T::WideString, "WareBrand", LblWareS05, true, 50},
            {T::WideString, "WarePackage", LblWareS06, true, 50},
            {T::WideString, "WareUnit", LblWareS12, true, 30}};
}

// The criteria as they stand, a pending edit included.
template <class W> const W &posted(const W &where)
{
    // Posting writes a value still being edited into the record, so it must come before any field
    // is read. The const_cast lets a const criteria object be posted in place.
    const_cast<W &>(where).CheckBrowseMode();
    return where;
}

} // namespace

// --- criteria ----------------------------------------------------------------------------

TSaleWhere::TSaleWhere()
{
    // The hidden ids are matched exactly, and the ware texts ending in X are matched against the
    // ware table with like. OrdCode, OrdlId and InvIf are read by the line list, not by the head
    // or ware conditions.
    defs(*this, {{T::DateTime, "BeginDate", u"订单日期(始)"_s, true},
                 {T::DateTime, "EndDate", u"订单日期(止)"_s, true},
                 {T::Integer, "DeptId", u"DeptId"_s, false},
                 {T::WideString, "DeptName", u"部门"_s, true, 50},
                 {T::Integer, "ClientId", u"ClientId"_s, false},
                 {T::WideString, "ClientName", u"客户名称"_s, true, 50},
                 {T::WideString, "DistCode", u"DistCode"_s, true, 30},
                 {T::Integer, "SalemanId", u"SalemanId"_s, false},
                 {T::WideString, "SalemanName", u"业务员"_s, true, 30},
                 {T::WideString, "WarecataCode", u"WarecataCode"_s, false, 50},
                 {T::WideString, "WarecataName", u"WarecataName"_s, false, 50},
                 {T::Integer, "WareId", u"WareId"_s, false}});
    // The specs are added one at a time, so the ware texts sit between WareId and TypeId in field
    // order.
    for (const TFieldSpec &w : wareTexts())
        defs(*this, {w});
    defs(*this, {{T::Integer, "TypeId", u"TypeId"_s, false},
                 {T::WideString, "TypeName", u"类别"_s, true, 30},
                 {T::WideString, "WareCodeX", u"货号"_s, true, 50},
                 {T::WideString, "WareLookIdX", u"助查码"_s, true, 50},
                 {T::WideString, "WareNameX", u"品名"_s, true, 50},
                 {T::WideString, "UserCode", u"单号"_s, true, 20},
                 {T::Integer, "BillId", u"BillId"_s, false},
                 {T::WideString, "OrdCode", u"订单号"_s, true, 30},
                 {T::Integer, "OrdlId", u"OrdlId"_s, false},
                 {T::Boolean, "InvIf", u"InvIf"_s, false}});
    // Every def must be in place before CreateDataSet builds the record from them.
    CreateDataSet();
    Reset();
}

void TSaleWhere::HeadConditions(TDocCondition &c) const
{
    // Both dates bound the sale's BizDate; the ids pick the client, department, salesman, type and
    // the sale itself.
    c.from(u"m.BizDate"_s, value(*this, "BeginDate"));
    c.to(u"m.BizDate"_s, value(*this, "EndDate"));
    c.ref(u"m.ClientId"_s, value(*this, "ClientId"));
    c.ref(u"m.DeptId"_s, value(*this, "DeptId"));
    c.ref(u"m.SalemanId"_s, value(*this, "SalemanId"));
    c.ref(u"m.TypeId"_s, value(*this, "TypeId"));
    c.ref(u"m.Id"_s, value(*this, "BillId"));
}

void TSaleWhere::WareConditions(TDocCondition &c) const
{
    // WareId tests the line's ware directly. The text criteria go into a nested condition that
    // becomes a subquery on ware and its class.
    c.ref(u"d.WareId"_s, value(*this, "WareId"));
    TDocCondition wares = c.nested();
    // The category code matches as a prefix, so it also picks longer codes that begin with it.
    wares.startsWith(u"a.Code"_s, text(*this, "WarecataCode"));
    wares.like(u"w.Code"_s, text(*this, "WareCodeX"));
    wares.like(u"w.LookId"_s, text(*this, "WareLookIdX"));
    wares.like(u"w.Name"_s, text(*this, "WareNameX"));
    // The nested condition fills %1 of the subquery, so the ware texts combine inside it before it
    // joins c.
    c.add(u"d.WareId in (select w.Id from ware w left join wareclass a on a.Id=w.ClassId "
          "where %1)"_s,
          wares);
}

// --- sale list -----------------------------------------------------------------------------

namespace {

// The sales of the header criteria with a line of the ware criteria (`withLine`: with a
// line even when there are none).
// `heads`, when given, gets the where clause of the head conditions alone.
void saleConditions(const TSaleWhere &w, TDocCondition &c, bool withLine, QString *heads = nullptr)
{
    // The head conditions are captured in heads before any line condition joins c.
    w.HeadConditions(c);
    if (heads)
        *heads = c.where();
    TDocCondition lines = c.nested();
    w.WareConditions(lines);
    // The ware conditions follow d.MastId=m.Id inside the exists. With only WareId 7 set, a sale
    // is kept when one of its lines has ware 7; with no ware criteria and withLine true, any sale
    // that has a line is kept.
    if (withLine || !lines.isEmpty())
        c.add(u"exists (select 1 from saledl d where d.MastId=m.Id%1)"_s.arg(lines.andText()));
}

} // namespace

TSaleSet::TSaleSet()
{
    // The fields follow the columns of the select in Query, where the reference names come from
    // the joined tables.
    AddFields(*this, {{T::Integer, "Id", u"Id"_s, false},
                      {T::WideString, "Code", u"编号"_s, true, 20},
                      {T::WideString, "OldCode", u"单号"_s, true, 30},
                      {T::DateTime, "BizDate", u"日期"_s, true}});
    AddRefFields(*this, {{"Dept", u"部门"_s}, {"Client", u"客户名称"_s}});
    AddRefFields(*this, {{"Saleman", u"业务员"_s}}, 30);
    AddRefFields(*this, {{"Type", u"类别"_s}});
    AddFields(*this, {{T::Float, "TotalFund", u"合计金额"_s, true},
                      {T::WideString, "Billman", u"制单人"_s, true, 20},
                      {T::DateTime, "BillTime", u"制单时间"_s, true},
                      {T::WideString, "Checkman", u"审核人"_s, true, 20},
                      {T::DateTime, "CheckTime", u"审核时间"_s, true},
                      {T::WideString, "Note", u"备注"_s, true, 50},
                      {T::WideString, "Conveyancer", u"运输商"_s, true, 50},
                      {T::Float, "Transcosts", u"运输费用"_s, true},
                      {T::WideString, "Transcode", u"运单号"_s, true, 50},
                      {T::Float, "DiscountFund", u"折让"_s, true}});
    // The freight is an amount: shown and printed with its cents, like the allowance.
    FieldByName(u"Transcosts"_s)->SetDisplayFormat(MoneyFormat);
}

int TSaleSet::Query(const TSaleWhere &where)
{
    // With withLine false, a sale without lines is listed unless ware criteria ask for a line.
    // Query returns what OpenSql returns, which OpenById compares with 1.
    TDocCondition c(Database().Dialect());
    saleConditions(posted(where), c, false);
    // By Id, so that stepping through the finder's list repeats on both engines.
    return OpenSql(
        u"select m.Id, m.Code, m.OldCode, m.BizDate, m.DeptId, h.Name as DeptName, m.ClientId, "
        "c.Name as ClientName, m.SalemanId, e.Name as SalemanName, m.TypeId, "
        "t.Name as TypeName, m.TotalFund, m.Billman, m.BillTime, m.Checkman, m.CheckTime, "
        "m.Note, m.Conveyancer, m.Transcosts, m.Transcode, m.DiscountFund from sale m "
        "left join client c on c.Id=m.ClientId left join departments h on h.Id=m.DeptId "
        "left join employee e on e.Id=m.SalemanId left join saletype t on t.Id=m.TypeId"
        "%1 order by m.Id"_s.arg(c.where()),
        c.params());
}

bool TSaleSet::OpenById(int id)
{
    // Fresh criteria with only BillId set. The sale counts as found only when exactly one row
    // comes back, so 0 rows gives false.
    TSaleWhere where;
    where.BillIdFld()->SetAsInteger(id);
    return Query(where) == 1;
}

// --- sale lines ----------------------------------------------------------------------------

TSaleDetails::TSaleDetails()
{
    // The fields follow the select of Query: one row per sale line, with its sale's head fields.
    AddFields(*this, {{T::Integer, "Id", u"Id"_s, false},
                      {T::WideString, "Code", u"编号"_s, true, 20},
                      {T::DateTime, "BizDate", u"日期"_s, true}});
    AddRefFields(*this, {{"Dept", u"部门"_s}, {"Client", u"客户名称"_s}});
    AddRefFields(*this, {{"Saleman", u"销售员"_s}}, 30);
    AddRefFields(*this, {{"Type", u"类别"_s}}, 30);
    AddFields(*this, {{T::WideString, "Conveyancer", u"运输商"_s, true, 50},
                      {T::Float, "Transcosts", u"运输费用"_s, true},
                      {T::WideString, "Transcode", u"运单号"_s, true, 50},
                      {T::WideString, "Note", u"主表备注"_s, true, 50},
                      {T::Integer, "WareId", u"WareId"_s, false}});
    for (const TFieldSpec &w : wareTexts())
        AddFields(*this, {w});
    AddFields(*this, {{T::WideString, "WareColor", LblWareColor, true, 30},
                      {T::WideString, "WareSize", LblWareSize, true, 30},
                      {T::WideString, "WareProp", LblWareProp, true, 30},
                      {T::Float, "UnitRate", u"UnitRate"_s, false},
                      {T::WideString, "UnitName", u"单位"_s, true, 30},
                      {T::Float, "Qty", u"数量"_s, true},
                      {T::Float, "Price", u"单价"_s, true},
                      {T::Float, "Discount", u"折扣"_s, true},
                      {T::Float, "Fund", u"金额"_s, true},
                      {T::Integer, "OrdlId", u"OrdlId"_s, false},
                      {T::WideString, "OrdCode", u"订单号"_s, true, 30},
                      {T::Float, "InnerPrice", u"内部结算价"_s, true},
                      {T::Float, "InnerFund", u"内部结算额"_s, true},
                      {T::WideString, "dlNote", u"细表备注"_s, true, 50},
                      {T::Integer, "dlId", u"dlId"_s, false},
                      {T::Integer, "InvId", u"InvId"_s, false},
                      {T::WideString, "InvNo", u"发票号码"_s, true, 50},
                      {T::DateTime, "InvDate", u"发票日期"_s, true}});
    FieldByName(u"Transcosts"_s)->SetDisplayFormat(MoneyFormat);
}

void TSaleDetails::Query(const TSaleWhere &w)
{
    TDocCondition c(Database().Dialect());
    // Unlike the sale list, the ware conditions apply here to d of the main join, since each row
    // is a line. posted(w) returns w itself, so w is posted for the reads that follow.
    posted(w).HeadConditions(c);
    w.WareConditions(c);
    // The order's code matches with like against the joined order head; OrdlId must equal the
    // line's order line.
    c.like(u"om.Code"_s, text(w, "OrdCode"));
    c.equals(u"d.OrdlId"_s, value(w, "OrdlId"));
    const QVariant invoiced = value(w, "InvIf");
    // InvIf has three states: unset adds nothing, true keeps lines named by an invoice line, and
    // false keeps lines that no invoice line names.
    if (VarHasValue(invoiced))
        c.add(invoiced.toBool() ? u"(not i.SaledlId is null)"_s : u"i.SaledlId is null"_s);
    // Qty, Fund and InnerFund are multiplied by the sale type's Sign, so a type with Sign -1 lists
    // them negative. A line of a missing type reads them as null. InnerFund is computed from Qty
    // and InnerPrice. A line named by two invoice lines comes twice, once per invoice line.
    OpenSql(u"select m.Id, m.Code, m.BizDate, m.DeptId, h.Name as DeptName, m.ClientId, "
            "c.Name as ClientName, m.SalemanId, e.Name as SalemanName, m.TypeId, "
            "t.Name as TypeName, m.Conveyancer, m.Transcosts, m.Transcode, m.Note, d.WareId, "
            "w.LookId as WareLookId, w.Code as WareCode, w.Name as WareName, "
            "w.PartNo as WarePartNo, w.Brand as WareBrand, w.Package as WarePackage, "
            "w.Unit as WareUnit, d.WareColor, d.WareSize, d.WareProp, d.UnitRate, d.UnitName, "
            "t.Sign*d.Qty as Qty, d.Price, d.Discount, t.Sign*d.Fund as Fund, d.OrdlId, "
            "om.Code as OrdCode, d.InnerPrice, t.Sign*d.Qty*d.InnerPrice as InnerFund, "
            "d.dlNote, d.dlId, im.Id as InvId, im.InvNo, im.InvDate from sale m "
            "inner join saledl d on m.Id=d.MastId left join saletype t on m.TypeId=t.Id "
            "left join departments h on h.Id=m.DeptId left join client c on c.Id=m.ClientId "
            "left join employee e on e.Id=m.SalemanId left join ware w on w.Id=d.WareId "
            "left join slorderfrmdl od on od.dlId=d.OrdlId "
            "left join slorderfrm om on om.Id=od.MastId "
            "left join slinvfrmdl i on i.SaledlId=d.dlId left join slinvfrm im on im.Id=i.MastId"
            "%1 order by m.Id, d.dlId, i.dlId"_s.arg(c.where()),
            c.params());
}

void TSaleDetails::QueryUninvoiced(int clientId)
{
    // A client id of 0 or below runs no query and leaves the set closed.
    if (clientId <= 0) {
        Close();
        return;
    }
    // Selects the lines of the client that no invoice line names.
    TSaleWhere where;
    where.ClientIdFld()->SetAsInteger(clientId);
    where.InvIfFld()->SetAsBoolean(false);
    Query(where);
}

RSaleDetail TSaleDetails::AsData() const
{
    auto v = [this](const char *name) { return FieldByName(QLatin1String(name))->AsVariant(); };
    auto s = [this](const char *name) { return FieldByName(QLatin1String(name))->AsString(); };
    auto f = [this](const char *name) { return FieldByName(QLatin1String(name))->AsFloat(); };
    RSaleDetail r;
    // Copies the current row. BizDate, DeptId and OrdlId pass as variants; the other ids go
    // through VarToInt and the figures are read as floats.
    r.Id = VarToInt(v("Id"));
    r.Code = s("Code");
    r.BizDate = v("BizDate");
    r.DeptId = v("DeptId");
    r.DeptName = s("DeptName");
    r.SalemanName = s("SalemanName");
    r.ClientName = s("ClientName");
    r.TypeName = s("TypeName");
    r.WareId = VarToInt(v("WareId"));
    r.WareCode = s("WareCode");
    r.WareName = s("WareName");
    r.WarePartNo = s("WarePartNo");
    r.WareBrand = s("WareBrand");
    r.WarePackage = s("WarePackage");
    r.WareUnit = s("WareUnit");
    r.UnitRate = f("UnitRate");
    r.UnitName = s("UnitName");
    r.Qty = f("Qty");
    r.Price = f("Price");
    r.Discount = f("Discount");
    r.Fund = f("Fund");
    r.dlNote = s("dlNote");
    r.dlId = VarToInt(v("dlId"));
    r.OrdlId = v("OrdlId");
    r.OrdCode = s("OrdCode");
    return r;
}

// --- balances ------------------------------------------------------------------------------

TSaleGathering::TSaleGathering()
{
    // The Raw fields and Receipts hold the sums as the query reads them and stay hidden. The shown
    // amounts are computed from them for each row.
    defs(*this, {{T::Integer, "Id", u"BillId"_s, false},
                 {T::WideString, "Code", u"编号"_s, true, 20},
                 {T::DateTime, "BizDate", u"日期"_s, true},
                 {T::Integer, "DeptId", u"DeptId"_s, false},
                 {T::WideString, "DeptName", u"部门"_s, true, 30},
                 {T::Integer, "ClientId", u"ClientId"_s, false},
                 {T::WideString, "ClientName", u"客户名称"_s, true, 50},
                 {T::Integer, "SalemanId", u"SalemanId"_s, false},
                 {T::WideString, "SalemanName", u"销售员"_s, true, 30},
                 {T::Integer, "TypeId", u"TypeId"_s, false},
                 {T::WideString, "TypeName", u"类别"_s, true, 30},
                 {T::WideString, "Note", u"备注"_s, true, 50},
                 {T::Float, "RawTotal", u"RawTotal"_s, false},
                 {T::Float, "RawPaid", u"RawPaid"_s, false},
                 {T::Float, "RawAllowed", u"RawAllowed"_s, false},
                 {T::Integer, "Receipts", u"Receipts"_s, false}});
    // These four fields are not in the select: fill sets each of them per row.
    for (const auto &[name, label] : {std::pair{"TotalFund", u"金额"_s},
                                      {"PaymentFund", u"收款"_s},
                                      {"DiscountFund", u"折扣"_s},
                                      {"BalanceFund", u"结余"_s}})
        AddField<TFloatField>(QLatin1String(name), label, true);
    CreateDataSet();
}

void TSaleGathering::Execute(const TSaleWhere &where)
{
    TDatabase &db = AppDatabase();
    TDocCondition c(db.Dialect());
    QString heads;
    // With withLine true, only sales with at least one line are kept, and those lines must match
    // the ware criteria when any are given.
    saleConditions(posted(where), c, true, &heads);
    // What receipts settled, checked or not, summed over the receipt lines naming the
    // numbers of these sales only, then joined to the sales: the grouping carries no text.
    // The numbers are picked by the head conditions alone; a sale without lines among them
    // has its sums read for nothing, which costs less than testing each for lines.
    // The names of the department, client and salesman are read once per key after the rows.
    const QString sql =
        u"select m.Id, m.Code, m.BizDate, m.DeptId, m.ClientId, m.SalemanId, m.TypeId, "
        "t.Name as TypeName, m.Note, t.Sign*m.TotalFund as RawTotal, s.RawPaid, s.RawAllowed, "
        "s.Receipts from sale m left join saletype t on m.TypeId=t.Id left join (select "
        "rd.SaleCode, "
        "sum(rm.Sign*rd.dlPayFund) as RawPaid, sum(rm.Sign*rd.dlDisFund) as RawAllowed, "
        "count(rd.dlId) as Receipts from receiptdl rd left join receipt rm on rm.Id=rd.MastId "
        "where rd.SaleCode in (select m.Code from sale m%1) group by rd.SaleCode) s on "
        "s.SaleCode=m.Code%2"_s.arg(heads, c.where());
    TBatchGuard batch(*this);
    // A filter left by FilterUnsettled is lifted before the rows are read again, so callers must
    // filter anew afterwards, as OpenFor does.
    SetFiltered(false);
    // The amounts in whole units of the currency, from the sums as read, set as the rows
    // are read.
    const TField *total = FieldByName(u"RawTotal"_s), *paidSum = FieldByName(u"RawPaid"_s),
                 *allowedSum = FieldByName(u"RawAllowed"_s), *receipts = FieldByName(u"Receipts"_s);
    const TField *amounts[] = {FieldByName(u"TotalFund"_s), FieldByName(u"PaymentFund"_s),
                               FieldByName(u"DiscountFund"_s), FieldByName(u"BalanceFund"_s)};
    // Worked in integer units: RawTotal 100.00, RawPaid 60.00 and RawAllowed 5.00, with two
    // receipt lines, give 100.00 total, 60.00 received, 5.00 allowed and 35.00 left. A return
    // type's negative Sign makes the total and the balance negative.
    const auto fill = [&](TReadRow &row) {
        // A sale of a missing type reads as 0; one no receipt names has nothing settled.
        qint64 left = MoneyUnits(row.AsFloat(total));
        row.Set(amounts[0], FromMoneyUnits(left));
        // With no receipt line, Receipts is null, which reads as 0. The received and allowed
        // amounts then stay unset and the balance equals the total.
        if (row.Value(receipts).toInt() > 0) {
            const qint64 paid = MoneyUnits(row.AsFloat(paidSum));
            const qint64 allowed = MoneyUnits(row.AsFloat(allowedSum));
            row.Set(amounts[1], FromMoneyUnits(paid));
            row.Set(amounts[2], FromMoneyUnits(allowed));
            left -= paid + allowed;
        }
        row.Set(amounts[3], FromMoneyUnits(left));
        return true;
    };
    // The department, client and salesman names are looked up by their id columns in these tables
    // rather than joined in the SQL.
    TKeyedReads texts{
        *this, db, {{"DeptId", "departments"}, {"ClientId", "client"}, {"SalemanId", "employee"}}};
    // The picker reads it again for each client: kept prepared.
    db.ReadQuery(sql, c.params(), [&](QSqlQuery &q) {
        // The first callback gathers each row's keys; the second sets the names and then the
        // amounts.
        openFrom(
            q, [&](TReadRow &row) { texts.Gather(row); },
            [&](TReadRow &row) {
                texts.Set(row);
                return fill(row);
            });
    });
    // Places the cursor on the first row after the read.
    First();
}

void TSaleGathering::FilterUnsettled(int sign)
{
    // Filters on BalanceFund, the balance computed by Execute, with the sign the caller chose.
    FilterOpenBalances(*this, FieldByName(u"BalanceFund"_s), sign);
}

void TSaleGathering::OpenFor(int clientId, int sign)
{
    // Without a client the set is emptied instead of queried. The filter is applied either way, so
    // the set ends in the same filtered state.
    if (clientId > 0) {
        TSaleWhere where;
        where.ClientIdFld()->SetAsInteger(clientId);
        Execute(where);
    } else {
        EmptyRows(*this);
    }
    FilterUnsettled(sign);
}

// --- price history -------------------------------------------------------------------------

TSalePriceSet::TSalePriceSet()
{
    // One row per line of a quotation, order or sale of one ware; BillKind and BillId name the
    // document the row comes from.
    AddFields(*this, {{T::DateTime, "BizDate", u"日期"_s, true},
                      {T::WideString, "BizType", u"类别"_s, true, 30},
                      {T::Float, "Price", u"单价"_s, true},
                      {T::Float, "Qty", u"数量"_s, true},
                      {T::WideString, "UnitName", u"单位"_s, true, 30},
                      {T::WideString, "ClientName", u"客户"_s, true, 50},
                      {T::WideString, "dlNote", u"备注"_s, true, 50},
                      {T::Integer, "BillId", u"BillId"_s, false},
                      {T::Integer, "BillKind", u"BillKind"_s, false}});
}

void TSalePriceSet::Query(int wareId)
{
    // One branch per kind; on one date the kind's number orders them: order, sale,
    // quotation.
    const auto branch = [](const QString &type, int kind, const QString &head) {
        // Builds one branch: type becomes a text column, kind a number column, and head the head
        // table. The line table is head plus "dl" (slquotfrm gives slquotfrmdl), except that
        // sale's lines are in saledl.
        return u"select m.BizDate, '%1' as BizType, d.Price, d.Qty, d.UnitName, "
               "c.Name as ClientName, d.dlNote, m.Id as BillId, %2 as BillKind from %3 m "
               "inner join %4 d on m.Id=d.MastId left join client c on c.Id=m.ClientId "
               "where d.WareId=:Ware"_s.arg(type)
                   .arg(kind)
                   .arg(head, head == u"sale"_s ? u"saledl"_s : head + u"dl"_s);
    };
    // The three branches share the one :Ware parameter, bound once. union all keeps every line,
    // and the order applies to the whole union: newest date first, then kind, then the newest
    // bill.
    OpenSql(branch(u"报价"_s, BillKindQuot, u"slquotfrm"_s) + u" union all "_s +
                branch(u"订单"_s, BillKindOrder, u"slorderfrm"_s) + u" union all "_s +
                branch(u"发货"_s, BillKindSale, u"sale"_s) +
                u" order by BizDate desc, BillKind, BillId desc"_s,
            {DBParam(u"Ware"_s, wareId)});
}

RSalePrice TSalePriceSet::GetAsData() const
{
    auto v = [this](const char *name) { return FieldByName(QLatin1String(name))->AsVariant(); };
    auto s = [this](const char *name) { return FieldByName(QLatin1String(name))->AsString(); };
    RSalePrice r;
    r.BizDate = v("BizDate");
    r.BizType = s("BizType");
    r.Price = v("Price");
    r.Qty = v("Qty");
    r.UnitName = s("UnitName");
    r.ClientName = s("ClientName");
    r.dlNote = s("dlNote");
    r.BillId = VarToInt(v("BillId"));
    r.BillKind = VarToInt(v("BillKind"));
    return r;
}

// --- invoices ------------------------------------------------------------------------------

TSlInvWhere::TSlInvWhere()
{
    // BillId picks one invoice; Checks filters on whether an invoice is checked.
    defs(*this, {{T::Integer, "BillId", u"BillId"_s, false},
                 {T::DateTime, "BeginDate", u"日期(始)"_s, true},
                 {T::DateTime, "EndDate", u"日期(止)"_s, true},
                 {T::Integer, "ClientId", u"ClientId"_s, false},
                 {T::Integer, "HandmanId", u"HandmanId"_s, false},
                 {T::WideString, "Code", u"编号"_s, true, 50},
                 {T::WideString, "InvCode", u"发票代码"_s, true, 50},
                 {T::WideString, "InvNo", u"发票号码"_s, true, 50},
                 {T::Boolean, "Checks", u"审核"_s, true}});
    CreateDataSet();
    Reset();
}

TSlInvSet::TSlInvSet()
{
    AddFields(*this, {{T::Integer, "Id", u"Id"_s, false},
                      {T::WideString, "Code", u"编号"_s, true, 20},
                      {T::WideString, "InvCode", u"发票代码"_s, true, 50},
                      {T::WideString, "InvNo", u"发票号码"_s, true, 50},
                      {T::DateTime, "InvDate", u"日期"_s, true}});
    AddRefFields(*this, {{"Client", u"客户名称"_s}});
    AddFields(*this, {{T::Float, "TotalFund", u"金额"_s, true}});
    AddRefFields(*this, {{"Handman", u"经手人"_s}});
    AddFields(*this, {{T::WideString, "Note", u"备注"_s, true, 50},
                      {T::WideString, "Billman", u"制单人"_s, true, 20},
                      {T::DateTime, "BillTime", u"制单时间"_s, true},
                      {T::WideString, "Checkman", u"审核人"_s, true, 20},
                      {T::DateTime, "CheckTime", u"审核时间"_s, true}});
}

void TSlInvSet::Query(const TSlInvWhere &where)
{
    // posted returns where itself, so w refers to the posted criteria.
    const TSlInvWhere &w = posted(where);
    TDocCondition c(Database().Dialect());
    c.ref(u"m.Id"_s, value(w, "BillId"));
    c.from(u"m.InvDate"_s, value(w, "BeginDate"));
    c.to(u"m.InvDate"_s, value(w, "EndDate"));
    c.ref(u"m.ClientId"_s, value(w, "ClientId"));
    c.ref(u"m.HandmanId"_s, value(w, "HandmanId"));
    c.like(u"m.Code"_s, text(w, "Code"));
    c.like(u"m.InvCode"_s, text(w, "InvCode"));
    c.like(u"m.InvNo"_s, text(w, "InvNo"));
    const QVariant checked = value(w, "Checks");
    // Unset adds nothing; true keeps invoices that have a CheckTime, and false keeps those without
    // one.
    if (VarHasValue(checked))
        c.add(checked.toBool() ? u"(not m.CheckTime is null)"_s : u"m.CheckTime is null"_s);
    // The client and handler names come from left joins, so an invoice whose client is missing is
    // still listed, with a null name.
    OpenSql(u"select m.Id, m.Code, m.InvCode, m.InvNo, m.InvDate, m.ClientId, "
            "h.Name as ClientName, m.TotalFund, m.HandmanId, e.Name as HandmanName, m.Note, "
            "m.Billman, m.BillTime, m.Checkman, m.CheckTime from slinvfrm m "
            "left join client h on m.ClientId=h.Id left join employee e on m.HandmanId=e.Id"
            "%1 order by m.Id"_s.arg(c.where()),
            c.params());
}
