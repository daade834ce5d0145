/*
 * Runs the purchasing queries behind the order list, order tracking, inquiry list and inquiry line
 * list. Each set defines its fields, builds a TSqlCriteria from its where-record or struct, and
 * opens SQL with that criteria's bound parameters. The order list, the tracking and the inquiry
 * lines read narrow rows first, then fill names and texts once per key through TKeyedReads and
 * TKeyedColumns instead of joining them into the main query. orderConditions is shared by the list
 * and the tracking. AsData and GetAsData copy the current row into plain records.
 */
#include "purchasing/OrderQueries.h"

#include "core/Database.h"
#include "core/DisplaySettings.h"
#include "core/Labels.h"
#include "core/Variants.h"
#include "core/docs/DocList.h"
#include "core/masterdata/SqlCriteria.h"
#include "purchasing/BuyQueries.h"
#include "purchasing/PurchaseKinds.h"
#include "purchasing/QueryParts.h"

#include <QHash>
#include <QSet>
#include <QSqlQuery>
#include <algorithm>
#include <memory>

using namespace Qt::StringLiterals;

using namespace purchasequery;

namespace {

using T = TFieldType;

// Reads fields of the current row by name.
struct TRow
{
    // Holds a reference to the set, so a TRow must not outlive it. Each accessor reads the set's
    // current row.
    const TDataSet &set;
    QVariant v(const char *name) const { return set.FieldByName(QLatin1String(name))->AsVariant(); }
    QString s(const char *name) const { return set.FieldByName(QLatin1String(name))->AsString(); }
    int i(const char *name) const { return set.FieldByName(QLatin1String(name))->AsInteger(); }
};

QString pattern(const QString &text)
{
    // The text is escaped before the wildcards are added, so "ab" becomes "%ab%" and matches it
    // anywhere.
    return u"%"_s + TSqlCriteria::likeEscaped(text) + u"%"_s;
}

QString likeText(TSqlCriteria &c, const QString &column, const QString &text)
{
    // The pattern is bound as a parameter, not spliced into the SQL. The dialect chooses the form
    // of the like test.
    return TSqlCriteria::likeCondition(AppDatabase().Dialect(), column, c.param(pattern(text)));
}

void dateIfSet(TSqlCriteria &c, const QVariant &date, const QString &condition)
{
    // An unset date adds no condition. Only the date part is bound, so a time of day is dropped.
    if (VarHasValue(date))
        c.add(condition + c.param(date.toDate()));
}

// The order criteria shared by the list and the tracking. The list does not join the ware
// (`wareJoined` false): its ware and category criteria test the line's ware in a sub-select.
void orderConditions(TSqlCriteria &c, const TbuOrderWhere &w, bool wareJoined)
{
    dateIfSet(c, w.Value("BeginDate"), u"m.BizDate>="_s);
    dateIfSet(c, w.Value("EndDate"), u"m.BizDate<="_s);
    idIfSet(c, w, "SupplierId", u"m.SupplierId"_s);
    idIfSet(c, w, "DeptId", u"m.DeptId"_s);
    idIfSet(c, w, "BuymanId", u"m.BuymanId"_s);
    // The ware id is read first because it decides whether the three ware text criteria apply.
    const int ware = VarToInt(w.Value("WareId"));
    idIfSet(c, w, "WareId", u"d.WareId"_s);
    dateIfSet(c, w.Value("TimeLimit"), u"m.TimeLimit<="_s);
    idIfSet(c, w, "OrderTypeId", u"m.TypeId"_s);
    containsIfSet(c, w, "Code", u"m.Code"_s);
    containsIfSet(c, w, "UserCode", u"m.OldCode"_s);
    // The plan code and source line ids are tested only when the lines are joined, because pm and
    // the line columns exist only in the tracking's query.
    if (wareJoined) {
        containsIfSet(c, w, "PlanCode", u"pm.Code"_s);
        if (VarHasValue(w.Value("AppdlId")))
            c.equals(u"d.AppdlId"_s, VarToInt(w.Value("AppdlId")));
        if (VarHasValue(w.Value("PlandlId")))
            c.equals(u"d.PlandlId"_s, VarToInt(w.Value("PlandlId")));
    }
    checkCondition(c, w.Value("Checks"), u"m"_s);
    containsIfSet(c, w, "dlNote", u"d.dlNote"_s);
    QStringList wares;
    // The category criterion tests the wareclass alias a by code prefix.
    if (!w.Text("CataCode").isEmpty())
        wares << codePrefix(c, u"a.Code"_s, w.Text("CataCode"));
    // The ware texts apply only when no ware is picked. WareId 0 or unset lets them in, while
    // WareId 57 makes them ignored.
    if (ware < 1) {
        const char *const names[] = {"WareS01", "WareS02", "WareS03"};
        const char *const columns[] = {"w.Code", "w.Name", "w.LookId"};
        // Each text is paired by index with its column, so the three arrays must stay in the same
        // order.
        for (int i = 0; i < 3; ++i)
            if (!w.Text(names[i]).isEmpty())
                wares << likeText(c, QLatin1String(columns[i]), w.Text(names[i]));
    }
    // The tracking joins ware as w and wareclass as a itself, so the ware conditions go in
    // directly. The list has no such join and wraps them in a sub-select over ware.
    if (wareJoined) {
        for (const QString &cond : wares)
            c.add(cond);
    } else if (!wares.isEmpty()) {
        c.add(u"d.WareId in (select w.Id from ware w left join wareclass a on a.Id=w.ClassId "
              "where %1)"_s.arg(wares.join(u" and "_s)));
    }
}

QString label(const TLabels &labels, const char *key)
{
    return labels.GetLabel(QLatin1String(key));
}

} // namespace

// --- order list and tracking ---------------------------------------------------------------

TbuOrderWhere::TbuOrderWhere()
{
    // The Finished, AppdlId and PlandlId fields feed the tracking only; the list's conditions
    // never read Finished.
    define(*this, {{T::DateTime, "BeginDate", u"开始日期"_s},
                   {T::DateTime, "EndDate", u"结束日期"_s},
                   {T::Integer, "SupplierId", u"SupplierId"_s},
                   {T::WideString, "SupplierName", u"供货商"_s, true, 50},
                   {T::Integer, "DeptId", u"DeptId"_s},
                   {T::WideString, "DeptName", u"部门"_s, true, 50},
                   {T::Integer, "BuymanId", u"BuymanId"_s},
                   {T::WideString, "BuymanName", u"采购员"_s, true, 50},
                   {T::Integer, "WareId", u"WareId"_s},
                   {T::WideString, "WareS01", LblWareS01, true, 50},
                   {T::WideString, "WareS02", LblWareS02, true, 50},
                   {T::WideString, "WareS03", LblWareS03, true, 50},
                   {T::DateTime, "TimeLimit", u"交货期"_s},
                   {T::Integer, "OrderTypeId", u"OrderTypeId"_s},
                   {T::WideString, "OrderTypeName", u"类别"_s, true, 50},
                   {T::WideString, "Code", u"编号"_s, true, 50},
                   {T::WideString, "UserCode", u"单号"_s, true, 50},
                   {T::WideString, "PlanCode", u"计划号"_s, true, 50},
                   {T::Boolean, "Checks", u"审核"_s},
                   {T::WideString, "dlNote", u"备注"_s, true, 50},
                   {T::WideString, "CataCode", u"CataCode"_s, true, 50},
                   {T::WideString, "CataName", LblCategory, true, 50},
                   {T::Integer, "Finished", u"完成"_s},
                   {T::Integer, "AppdlId", u"AppdlId"_s},
                   {T::Integer, "PlandlId", u"PlandlId"_s}});
    // The data set must exist before Reset clears the criteria.
    CreateDataSet();
    Reset();
}

TbuOrderSet::TbuOrderSet()
{
    // Qty, Fund and DetailCount are not read from the head query; Query fills them from the line
    // sums.
    defineQuery(*this, {{T::Integer, "Id", u"BillId"_s, false},
                        {T::WideString, "Code", u"编号"_s, true, 20},
                        {T::DateTime, "BizDate", u"日期"_s},
                        {T::Integer, "DeptId", u"DeptId"_s, false},
                        {T::WideString, "DeptName", u"部门"_s, true, 50},
                        {T::Integer, "SupplierId", u"SupplierId"_s, false},
                        {T::WideString, "SupplierName", u"供应商"_s, true, 50},
                        {T::Integer, "BuymanId", u"BuymanId"_s, false},
                        {T::WideString, "BuymanName", u"采购员"_s, true, 50},
                        {T::Float, "TotalFund", u"合计"_s},
                        {T::WideString, "Note", u"备注"_s, true, 50},
                        {T::DateTime, "TimeLimit", u"交货期限"_s},
                        {T::Integer, "DetailCount", u"种数"_s},
                        {T::Float, "Qty", u"数量"_s},
                        {T::Float, "Fund", u"金额"_s}});
    FieldByName(u"Fund"_s)->SetDisplayFormat(u"#.00"_s);
}

// An inactive list stays closed; only an open one is queried again.
void TbuOrderSet::Reopen()
{
    if (Active())
        Query();
}

void TbuOrderSet::Query()
{
    TSqlCriteria c(Database().Dialect());
    orderConditions(c, m_where, false);
    // The lines summed per order carry the criteria; the head is joined to them only when
    // a criterion reads it. The heads are read apart in their own order, by Id so that the
    // finder's Prior and Next walk a stable order, and with criteria only those whose lines
    // match; each takes its sums, and the names once per key. Neither the heads are joined
    // to the sums nor the joined rows sorted, which cost more than the two reads.
    const QString where = c.whereText();
    // With no criteria, the line sums cover all lines and the head query has no where. With
    // criteria, the master is joined so that the m columns they use can be read.
    const QString lines = u"from buorderfrmdl d%1%2"_s.arg(
        where.isEmpty() ? QString() : u" inner join buorderfrm m on m.Id=d.MastId"_s, where);
    const TField *id = FieldByName(u"Id"_s);
    const TField *const sumFields[] = {FieldByName(u"Qty"_s), FieldByName(u"Fund"_s),
                                       FieldByName(u"DetailCount"_s)};
    // The department, supplier and buyer keys are gathered from the rows so that each name is read
    // once per distinct id.
    TKeyedReads names{
        *this,
        Database(),
        {{"DeptId", "departments"}, {"SupplierId", "supplier"}, {"BuymanId", "employee"}}};
    // Each order's three sums are stored consecutively: Qty, then Fund, then DetailCount. The
    // second order read from the sums starts at index 3.
    QHash<qint64, qsizetype> sumRows; // the first of the order's sums
    QList<QVariant> sums;
    bool read = false;
    OpenSql(
        u"select m.Id, m.Code, m.BizDate, m.DeptId, m.SupplierId, m.BuymanId, m.TotalFund, "
        "m.Note, m.TimeLimit from buorderfrm m%1 order by m.Id"_s.arg(
            where.isEmpty() ? QString() : u" where m.Id in (select d.MastId "_s + lines + u")"_s),
        c.params(), [&](TReadRow &row) { names.Gather(row); },
        [&](TReadRow &row) {
            // The sums query runs lazily, on the first row to be filled. If no head row is read,
            // it never runs.
            if (!read) {
                read = true;
                // The same lines text and parameters as the head filter are used, so both reads
                // see the same lines. Fund treats a null discount as 1: Qty 10 at Price 2.5 with
                // discount 0.9 gives 22.5.
                QSqlQuery q = Database().OpenQuery(
                    u"select d.MastId, sum(d.Qty) as Qty, sum(d.Qty*d.Price*coalesce(d.Discount,"
                    "1)) as Fund, count(*) as DetailCount "_s +
                        lines + u" group by d.MastId"_s,
                    c.params());
                while (q.next()) {
                    sumRows.insert(q.value(0).toLongLong(), sums.size());
                    sums << q.value(1) << q.value(2) << q.value(3);
                }
            }
            // An order none of whose lines match is not listed, as in a join.
            const auto at = sumRows.constFind(row.Value(id).toLongLong());
            // Returning false drops the head row.
            if (at == sumRows.cend())
                return false;
            // Reads the three consecutive values starting at the order's index.
            for (int i = 0; i < 3; ++i)
                row.SetRead(sumFields[i], sums.at(*at + i));
            names.Set(row);
            return true;
        });
}

TbuOrderProgress::TbuOrderProgress()
{
    // Head fields describe the order, and OrderdlId keys each row to one order line.
    defineHead({{T::Integer, "Id", u"BillId"_s, false},
                {T::WideString, "Code", u"编号"_s, true, 20},
                {T::WideString, "OldCode", u"单号"_s, true, 30},
                {T::DateTime, "BizDate", u"订单日期"_s},
                {T::Integer, "TypeId", u"TypeId"_s, false},
                {T::WideString, "TypeName", u"类别"_s, true, 30},
                {T::Integer, "DeptId", u"DeptId"_s, false},
                {T::WideString, "DeptName", u"部门"_s, true, 50},
                {T::Integer, "SupplierId", u"SupplierId"_s, false},
                {T::WideString, "SupplierName", u"供应商"_s, true, 50},
                {T::Integer, "BuymanId", u"BuymanId"_s, false},
                {T::WideString, "BuymanName", u"采购员"_s, true, 30},
                {T::DateTime, "TimeLimit", u"交货期限"_s},
                {T::Integer, "TaxRate", u"税率"_s},
                {T::WideString, "Note", u"主表备注"_s, true, 250},
                {T::Integer, "OrderdlId", u"OrderdlId"_s, false}});
    // The figures are one order line's quantities, arrival, stop flag and amounts.
    defineFigures({{T::Float, "OrderQty", u"数量|订单"_s},
                   {T::Float, "CompleteQty", u"数量|已到"_s},
                   {T::Float, "ResidualQty", u"数量|未到"_s},
                   {T::DateTime, "ArrDate", u"到货日期"_s},
                   {T::Integer, "ComId", u"ComId"_s, false},
                   {T::WideString, "ComFlag", u"完成"_s, true, 10},
                   {T::Float, "Price", u"单价"_s},
                   {T::Float, "Discount", u"折扣"_s},
                   {T::Float, "Fund", u"金额"_s},
                   {T::WideString, "dlNote", u"细表备注"_s, true, 250},
                   {T::WideString, "PlanCode", u"计划号"_s, true, 20},
                   {T::WideString, "AppCode", u"申请号"_s, true, 20},
                   {T::Integer, "AppdlId", u"AppdlId"_s, false},
                   {T::Integer, "PlandlId", u"PlandlId"_s, false}});
    CreateDataSet();
}

void TbuOrderProgress::ExecuteFor(int supplierId)
{
    // RunForSupplier runs Execute with the where-record set to the given supplier.
    RunForSupplier(m_where, *this, supplierId, [this] { Execute(); });
}

void TbuOrderProgress::Execute()
{
    TSqlCriteria c(AppDatabase().Dialect());
    orderConditions(c, m_where, true);
    // The order lines the criteria name; only their receipts are summed.
    const QString lineWhere = c.whereText();
    // Each receipt line's quantity is multiplied by its type's sign, so return lines subtract from
    // the total.
    const QString arrived = roundedQty(u"sum(l.Qty*st.Sign)"_s);
    // Ordered quantity minus arrived quantity, with nulls counted as 0: 10 ordered with 4 arrived
    // leaves 6.
    const QString residual = roundedQty(u"coalesce(d.Qty,0)-coalesce(ar.Qty,0)"_s);
    // The Finished criterion is judged on the residual and on whether a stop row exists in
    // buordercom.
    addStatus(c, m_where.Value("Finished"), residual, u"c.OrdlId"_s);
    // Every receipt line counts, checked or not; a return's type subtracts it. The lines are
    // read narrow; the texts of their orders and wares are read once per order and ware and
    // set into the rows. The ware is joined to the lines only for a criterion on it: a line
    // whose ware is gone finds no texts and is left out, as in a join.
    const TbuOrderWhere &w = m_where;
    // This test must match the ware conditions that orderConditions adds, because those conditions
    // use the w and a aliases that only this join defines.
    const bool byWare = !w.Text("CataCode").isEmpty() ||
                        (VarToInt(w.Value("WareId")) < 1 &&
                         (!w.Text("WareS01").isEmpty() || !w.Text("WareS02").isEmpty() ||
                          !w.Text("WareS03").isEmpty()));
    // The plan join is always present, because the PlanCode criterion reads pm.Code.
    const QString lines =
        u"buorderfrm m inner join buorderfrmdl d on m.Id=d.MastId%1 left join buplanfrmdl pd on "
        "pd.dlId=d.PlandlId left join buplanfrm pm on pm.Id=pd.MastId"_s.arg(
            byWare ? u" inner join ware w on d.WareId=w.Id left join wareclass a on "
                     "w.ClassId=a.Id"_s
                   : QString());
    // QString::arg fills %1 to %6 in turn: the residual, the rounded fund, the arrived sum, the
    // full where clause, the line from-clause, and the restriction of receipts to matching order
    // lines. A stop row shows the stop text; otherwise a residual above 0 leaves the flag null and
    // anything else shows a tick. A zero residual or arrival is shown as null. Qty 10 at Price 2.5
    // with a null discount gives Fund 25.00. Rows are ordered by order date, then order line.
    const QString sql = overFigures(
        u"0 as CheckBox, k.Id, k.OrderdlId, k.WareId, k.WareColor, k.WareSize, k.WareProp, "
        "k.OrderQty, k.CompleteQty, nullif(k.Residual, 0) as ResidualQty, k.ArrDate, k.ComId, "
        "case when k.ComId is not null then '中止' when k.Residual>0 then null else '√' end as "
        "ComFlag, k.Price, k.Discount, k.Fund, k.dlNote, k.PlanCode, k.AppCode, k.AppdlId, "
        "k.PlandlId"_s,
        u"select m.Id, m.BizDate, d.dlId as OrderdlId, d.WareId, d.WareColor, d.WareSize, "
        "d.WareProp, d.Qty as OrderQty, case when ar.Qty<>0 then ar.Qty end as CompleteQty, %1 "
        "as Residual, ar.ArrDate, c.OrdlId as ComId, d.Price, d.Discount, %2 as Fund, d.dlNote, "
        "pm.Code as PlanCode, am.Code as AppCode, d.AppdlId, d.PlandlId from %5 left join "
        "buordercom c on d.dlId=c.OrdlId left join buappfrmdl ad on ad.dlId=d.AppdlId left join "
        "buappfrm am on am.Id=ad.MastId left join (select l.OrdlId, %3 as Qty, max(s.BizDate) "
        "as ArrDate from buydl l inner join buy s on s.Id=l.MastId left join buytype st on "
        "st.Id=s.TypeId where l.OrdlId is not null%6 group by l.OrdlId) ar on "
        "ar.OrdlId=d.dlId%4"_s.arg(
            residual,
            AppDatabase().Dialect().rounded(
                u"coalesce(d.Qty,0)*coalesce(d.Price,0)*coalesce(d.Discount,1)"_s, 2),
            arrived, c.whereText(), lines,
            lineWhere.isEmpty()
                ? QString()
                : u" and l.OrdlId in (select d.dlId from %1%2)"_s.arg(lines, lineWhere)),
        QString(), u"k.BizDate, k.OrderdlId"_s);
    TDatabase &db = AppDatabase();
    // The order texts are read once per distinct Id, with the collected ids filling %1.
    TKeyedColumns heads(
        *this, db, Fld("Id"),
        u"select m.Id, m.Code, m.OldCode, m.BizDate, m.TypeId, t.Name as TypeName, "
        "m.DeptId, h.Name as DeptName, m.SupplierId, p.Name as SupplierName, "
        "m.BuymanId, e.Name as BuymanName, m.TimeLimit, m.TaxRate, m.Note, m.Billman "
        "as BillMan, m.BillTime, m.Checkman as CheckMan, m.CheckTime from buorderfrm "
        "m left join departments h on h.Id=m.DeptId left join supplier p on "
        "p.Id=m.SupplierId left join buordertype t on t.Id=m.TypeId left join "
        "employee e on e.Id=m.BuymanId where m.Id in (%1)"_s);
    // Ware texts are read once per distinct WareId.
    TKeyedColumns wares(*this, db, Fld("WareId"), wareTextsByKey());
    // A line whose order or ware is gone is left out, as in a join.
    fill(sql, c.params(), {{&heads, true}, {&wares, true}});
}

RbuOrderProgress TbuOrderProgress::AsData() const
{
    const TRow r{*this};
    RbuOrderProgress p;
    // The ware texts are read first; the fields below come from the row's own columns.
    readWareTexts(*this, p);
    p.Id = r.i("Id");
    p.Code = r.s("Code");
    p.OldCode = r.s("OldCode");
    p.BizDate = r.v("BizDate");
    p.DeptId = r.i("DeptId");
    p.TypeId = r.i("TypeId");
    p.SupplierId = r.i("SupplierId");
    p.BuymanId = r.i("BuymanId");
    p.TimeLimit = r.v("TimeLimit");
    p.TaxRate = r.i("TaxRate");
    p.Note = r.s("Note");
    p.OrderdlId = r.i("OrderdlId");
    p.WareId = r.i("WareId");
    p.CataCode = r.s("CataCode");
    p.CataName = r.s("CataName");
    p.WareColor = r.s("WareColor");
    p.WareSize = r.s("WareSize");
    p.WareProp = r.s("WareProp");
    // Amounts, quantities, dates and source line ids are kept as variants so that a null stays
    // null.
    p.Price = r.v("Price");
    p.Discount = r.v("Discount");
    p.Fund = r.v("Fund");
    p.OrderQty = r.v("OrderQty");
    p.CompleteQty = r.v("CompleteQty");
    p.ResidualQty = r.v("ResidualQty");
    p.dlNote = r.s("dlNote");
    p.PlanCode = r.s("PlanCode");
    p.AppCode = r.s("AppCode");
    p.PlandlId = r.v("PlandlId");
    p.AppdlId = r.v("AppdlId");
    return p;
}

// --- inquiries -----------------------------------------------------------------------------

TInquirySet::TInquirySet()
{
    // The inquiry captions come from configurable labels rather than fixed text.
    const TLabels labels;
    defineQuery(*this, {{T::Integer, "Id", u"ID"_s, false},
                        {T::WideString, "Code", u"编号"_s, true, 20},
                        {T::WideString, "OldCode", label(labels, "InquiryBillCode"), true, 30},
                        {T::DateTime, "BizDate", label(labels, "InquiryDate")},
                        {T::Integer, "DeptId", u"DeptId"_s, false},
                        {T::WideString, "DeptName", u"部门"_s, true, 50},
                        {T::Integer, "SupplierId", u"SupplierId"_s, false},
                        {T::WideString, "SupplierName", u"供应商"_s, true, 50},
                        {T::WideString, "SupplierAddr", u"供应商地址"_s, true, 50},
                        {T::WideString, "SupplierLinkman", u"供应商联系人"_s, true, 50},
                        {T::WideString, "SupplierTel", u"供应商电话"_s, true, 50},
                        {T::WideString, "SupplierFax", u"供应商传真"_s, true, 50},
                        {T::Integer, "BuymanId", u"BuymanId"_s, false},
                        {T::WideString, "BuymanName", label(labels, "InquiryBuyman"), true, 50},
                        {T::Integer, "TaxRate", u"税率%"_s},
                        {T::Float, "TotalFund", u"合计"_s},
                        {T::DateTime, "TimeLimit", u"有效期限"_s},
                        {T::WideString, "Billman", u"制单人"_s},
                        {T::DateTime, "BillTime", u"制单时间"_s},
                        {T::WideString, "Checkman", u"审核人"_s},
                        {T::DateTime, "CheckTime", u"审核时间"_s},
                        {T::WideString, "Note", label(labels, "InquiryNote"), true, 50}});
}

void TInquirySet::Query(const RInquiryWhere &w, int newest)
{
    TSqlCriteria c(Database().Dialect());
    dateIfSet(c, w.BeginDate, u"m.BizDate>="_s);
    dateIfSet(c, w.EndDate, u"m.BizDate<="_s);
    // Only positive department and supplier ids filter the list.
    if (w.DeptId > 0)
        c.equals(u"m.DeptId"_s, w.DeptId);
    if (w.SupplierId > 0)
        c.equals(u"m.SupplierId"_s, w.SupplierId);
    if (!w.Code.isEmpty())
        c.contains(u"m.Code"_s, w.Code);
    if (!w.OldCode.isEmpty())
        c.contains(u"m.OldCode"_s, w.OldCode);
    checkCondition(c, w.Checks, u"m"_s);
    QStringList wares;
    const QString *const texts[] = {&w.WareS01, &w.WareS02, &w.WareS03};
    const char *const columns[] = {"w.Code", "w.Name", "w.LookId"};
    for (int i = 0; i < 3; ++i)
        if (!texts[i]->isEmpty())
            wares << likeText(c, QLatin1String(columns[i]), *texts[i]);
    // The ware texts are tested in a sub-select over inquiry lines, so an inquiry is listed once
    // however many of its lines match.
    if (!wares.isEmpty())
        c.add(u"m.Id in (select dl.MastId from buinquiryfrmdl dl inner join ware w on "
              "dl.WareId=w.Id where %1)"_s.arg(wares.join(u" and "_s)));
    // ListOrder chooses the ordering from the newest argument.
    OpenSql(
        u"select m.Id, m.Code, m.OldCode, m.BizDate, m.DeptId, h.Name as DeptName, "
        "m.SupplierId, p.Name as SupplierName, p.Addr as SupplierAddr, p.Linkman as "
        "SupplierLinkman, p.Tel as SupplierTel, p.Fax as SupplierFax, m.BuymanId, e.Name as "
        "BuymanName, m.TaxRate, m.TotalFund, m.TimeLimit, m.Billman, m.BillTime, m.Checkman, "
        "m.CheckTime, m.Note from buinquiryfrm m left join departments h on m.DeptId=h.Id "
        "left join employee e on m.BuymanId=e.Id left join supplier p on m.SupplierId=p.Id%1%2"_s
            .arg(c.whereText(), ListOrder(u"m.BizDate, m.Id"_s, u"m.Id"_s, newest)),
        c.params());
}

TInquiryDetailWhere::TInquiryDetailWhere()
{
    // These fields hold criteria only, and each is defined with false where the list fields use
    // true.
    define(*this, {{T::DateTime, "BeginDate", u"BeginDate"_s, false},
                   {T::DateTime, "EndDate", u"EndDate"_s, false},
                   {T::Integer, "SupplierId", u"SupplierId"_s, false},
                   {T::Integer, "DeptId", u"DeptId"_s, false},
                   {T::Integer, "BuymanId", u"BuymanId"_s, false},
                   {T::WideString, "Code", u"Code"_s, false, 30},
                   {T::WideString, "BillCode", u"BillCode"_s, false, 30},
                   {T::WideString, "PlanCode", u"PlanCode"_s, false, 30},
                   {T::DateTime, "TimeLimit", u"TimeLimit"_s, false},
                   {T::Boolean, "Checked", u"Checked"_s, false},
                   {T::WideString, "Notes", u"Notes"_s, false, 50},
                   {T::Integer, "WareId", u"WareId"_s, false},
                   {T::WideString, "WareCataCode", u"WareCataCode"_s, false, 50},
                   {T::WideString, "WareS01", u"WareS01"_s, false, 30},
                   {T::WideString, "WareS02", u"WareS02"_s, false, 30},
                   {T::WideString, "WareS03", u"WareS03"_s, false, 30}});
    CreateDataSet();
    Reset();
}

TInquiryDetails::TInquiryDetails()
{
    const TLabels labels;
    defineQuery(*this, {{T::Integer, "Id", u"ID"_s, false},
                        {T::WideString, "Code", u"编号"_s, true, 20},
                        {T::WideString, "OldCode", label(labels, "InquiryBillCode"), true, 30},
                        {T::DateTime, "BizDate", label(labels, "InquiryDate")},
                        {T::Integer, "DeptId", u"DeptId"_s, false},
                        {T::WideString, "DeptName", u"部门"_s, true, 50},
                        {T::Integer, "SupplierId", u"SupplierId"_s, false},
                        {T::WideString, "SupplierName", u"供应商"_s, true, 50},
                        {T::Integer, "BuymanId", u"BuymanId"_s, false},
                        {T::WideString, "BuymanName", label(labels, "InquiryBuyman"), true, 50},
                        {T::DateTime, "TimeLimit", u"有效期限"_s},
                        {T::WideString, "Billman", u"制单人"_s},
                        {T::DateTime, "BillTime", u"制单时间"_s},
                        {T::WideString, "Checkman", u"审核人"_s},
                        {T::DateTime, "CheckTime", u"审核时间"_s},
                        {T::WideString, "Note", label(labels, "InquiryNote"), true, 50},
                        {T::Integer, "WareId", u"WareId"_s, false},
                        {T::WideString, "CataCode", u"CataCode"_s, false, 50},
                        {T::WideString, "CataName", LblCategory, true, 50}});
    // Adds twelve ware text fields, with captions and visibility from wareLabels and wareShown,
    // between CataName and WareColor.
    for (int i = 0; i < 12; ++i)
        AddField(T::WideString, wareName(i), *wareLabels().at(i), wareShown(i), 50);
    defineQuery(*this, {{T::WideString, "WareColor", LblWareColor, true, 30},
                        {T::WideString, "WareSize", LblWareSize, true, 30},
                        {T::WideString, "WareProp", LblWareProp, true, 30},
                        {T::Float, "Qty", u"数量"_s},
                        {T::Float, "Price", u"单价"_s},
                        {T::Float, "Fund", u"金额"_s},
                        {T::WideString, "dlNote", u"细表备注"_s, true, 50},
                        {T::WideString, "PlanCode", u"计划号"_s, true, 20},
                        {T::WideString, "AppCode", u"申请号"_s, true, 20},
                        {T::Integer, "PlandlId", u"PlandlId"_s, false},
                        {T::Integer, "AppdlId", u"AppdlId"_s, false},
                        {T::Integer, "dlId", u"dlId"_s, false}});
    SetKeepPrepared(true);
}

// Runs Query with the where-record set to the given supplier.
void TInquiryDetails::QueryFor(int supplierId)
{
    RunForSupplier(m_where, *this, supplierId, [this] { Query(); });
}

void TInquiryDetails::Reopen()
{
    if (Active())
        Query();
}

void TInquiryDetails::Query()
{
    TInquiryDetailWhere &w = m_where;
    // Runs before any criterion value is read.
    w.CheckBrowseMode();
    TSqlCriteria c(Database().Dialect());
    dateIfSet(c, w.Value("BeginDate"), u"m.BizDate>="_s);
    dateIfSet(c, w.Value("EndDate"), u"m.BizDate<="_s);
    idIfSet(c, w, "SupplierId", u"m.SupplierId"_s);
    idIfSet(c, w, "DeptId", u"m.DeptId"_s);
    idIfSet(c, w, "BuymanId", u"m.BuymanId"_s);
    containsIfSet(c, w, "Code", u"m.Code"_s);
    containsIfSet(c, w, "BillCode", u"m.OldCode"_s);
    containsIfSet(c, w, "PlanCode", u"pm.Code"_s);
    dateIfSet(c, w.Value("TimeLimit"), u"m.TimeLimit<="_s);
    checkCondition(c, w.Value("Checked"), u"m"_s);
    // Each call adds its own condition, so a Notes text is tested against both the head note and
    // the line note.
    containsIfSet(c, w, "Notes", u"m.Note"_s);
    containsIfSet(c, w, "Notes", u"d.dlNote"_s);
    idIfSet(c, w, "WareId", u"d.WareId"_s);
    // Here wareclass is aliased c, unlike the orders, where it is aliased a.
    if (!w.Text("WareCataCode").isEmpty())
        c.add(codePrefix(c, u"c.Code"_s, w.Text("WareCataCode")));
    containsIfSet(c, w, "WareS01", u"w.Code"_s);
    containsIfSet(c, w, "WareS02", u"w.Name"_s);
    containsIfSet(c, w, "WareS03", u"w.LookId"_s);
    // The lines are read narrow, then the texts of their inquiries, wares, plans and
    // applications once per key, set into the rows; the ware and the plan are joined to the
    // lines only for a criterion on them. The rows are put in order here: the engine would
    // sort them with every column.
    const bool byWare = !w.Text("WareCataCode").isEmpty() || !w.Text("WareS01").isEmpty() ||
                        !w.Text("WareS02").isEmpty() || !w.Text("WareS03").isEmpty();
    const bool byPlan = !w.Text("PlanCode").isEmpty();
    // The inquiry head texts are read once per distinct Id, with the ids filling %1.
    TKeyedColumns heads(
        *this, Database(), u"Id"_s,
        u"select m.Id, m.Code, m.OldCode, m.BizDate, m.DeptId, h.Name as DeptName, "
        "m.SupplierId, p.Name as SupplierName, m.BuymanId, e.Name as BuymanName, "
        "m.TimeLimit, m.Billman, m.BillTime, m.Checkman, m.CheckTime, m.Note from "
        "buinquiryfrm m left join departments h on m.DeptId=h.Id left join employee "
        "e on m.BuymanId=e.Id left join supplier p on m.SupplierId=p.Id where m.Id "
        "in (%1)"_s);
    TKeyedColumns wares(*this, Database(), u"WareId"_s, wareTextsByKey());
    // The plan and application codes are read per distinct PlandlId and AppdlId, so they are found
    // without joining the masters to every line.
    TKeyedReads codes(*this, Database(),
                      {{FieldByName(u"PlandlId"_s),
                        u"select pd.dlId, pm.Code as PlanCode from buplanfrmdl pd inner join "
                        "buplanfrm pm on pm.Id=pd.MastId where pd.dlId in (%1)"_s},
                       {FieldByName(u"AppdlId"_s),
                        u"select ad.dlId, am.Code as AppCode from buappfrmdl ad inner join "
                        "buappfrm am on am.Id=ad.MastId where ad.dlId in (%1)"_s}});
    const TField *planCode = FieldByName(u"PlanCode"_s), *appCode = FieldByName(u"AppCode"_s);
    // A null of string type, the same kind of value a left join yields for a missing code.
    const QVariant noText{QMetaType::fromType<QString>()};
    QString joins;
    if (byWare)
        joins += u" inner join ware w on d.WareId=w.Id left join wareclass c on w.ClassId=c.Id"_s;
    if (byPlan)
        joins += u" left join buplanfrmdl pd on pd.dlId=d.PlandlId left join buplanfrm pm on "
                 "pm.Id=pd.MastId"_s;
    OpenSql(
        u"select d.MastId as Id, d.dlId, d.WareId, d.WareColor, d.WareSize, d.WareProp, d.Qty, "
        "d.Price, d.Fund, d.dlNote, d.PlandlId, d.AppdlId from buinquiryfrmdl d inner join "
        "buinquiryfrm m on m.Id=d.MastId%1%2"_s.arg(joins, c.whereText()),
        c.params(),
        [&](TReadRow &row) {
            heads.Gather(row);
            wares.Gather(row);
            codes.Gather(row);
        },
        // A line whose ware is gone is not shown, as in a join.
        [&](TReadRow &row) {
            // A row is dropped when its inquiry or its ware is not found.
            if (!heads.Fill(row) || !wares.Fill(row))
                return false;
            // A line of no plan or application holds the null text a join gives it.
            row.SetRead(planCode, noText);
            row.SetRead(appCode, noText);
            codes.Set(row);
            return true;
        },
        {u"Id"_s, u"dlId"_s});
}

void TInquiryDetails::FilterByCata(const QString &code)
{
    // Filters the loaded rows by the CataCode field through FilterByCategory.
    FilterByCategory(*this, code, u"CataCode"_s);
}

void TInquiryDetails::GetAsData(RInquiryDetail &row) const
{
    // The record is built from the current row and assigned to the caller's row only once it is
    // complete.
    const TRow r{*this};
    RInquiryDetail d;
    readWareTexts(*this, d);
    d.Id = r.i("Id");
    d.Code = r.s("Code");
    d.OldCode = r.s("OldCode");
    d.BizDate = r.v("BizDate");
    d.DeptId = r.i("DeptId");
    d.BuymanId = r.i("BuymanId");
    d.SupplierId = r.i("SupplierId");
    d.TimeLimit = r.v("TimeLimit");
    d.BillTime = r.v("BillTime");
    d.CheckTime = r.v("CheckTime");
    d.Billman = r.s("Billman");
    d.Checkman = r.s("Checkman");
    d.Note = r.s("Note");
    d.WareId = r.i("WareId");
    d.CataCode = r.s("CataCode");
    d.CataName = r.s("CataName");
    d.WareColor = r.s("WareColor");
    d.WareSize = r.s("WareSize");
    d.WareProp = r.s("WareProp");
    d.Qty = r.v("Qty");
    d.Price = r.v("Price");
    d.Fund = r.v("Fund");
    d.dlNote = r.s("dlNote");
    d.PlanCode = r.s("PlanCode");
    d.AppCode = r.s("AppCode");
    d.PlandlId = r.v("PlandlId");
    d.AppdlId = r.v("AppdlId");
    row = d;
}
