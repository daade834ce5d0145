/*
 * Builds the finder lists and progress reports for purchase plans and applications. Each finder's
 * criteria set (a Where type) is read by Query or Execute, which turns its filled fields into
 * parameterised conditions in a TSqlCriteria and puts its where text into one SQL statement. The
 * progress reports sum the applications, orders and signed receipts made from each line with
 * linkedSums, derive the unordered and unarrived quantities, and load rows through
 * TLineProgress::fill. TKeyedColumns objects collect keys while rows are read and then fill head,
 * ware and buyer texts per row. AsData turns the current row into a record, and AsDataChecked
 * collects the ticked rows.
 */
#include "purchasing/PlanQueries.h"

#include "core/Database.h"
#include "core/DisplaySettings.h"
#include "core/Variants.h"
#include "core/docs/DocList.h"
#include "core/masterdata/SqlCriteria.h"
#include "purchasing/BuyQueries.h"
#include "purchasing/PurchaseKinds.h"
#include "purchasing/QueryParts.h"

#include <QSqlQuery>

using namespace Qt::StringLiterals;

using namespace purchasequery;

namespace {

using T = TFieldType;

// The ware texts and the line's free attributes.
void wareFields(TZdClientDataSet &set)
{
    // Adds twelve ware text columns, each named by wareName(i) and labelled from wareLabels(),
    // with wareShown(i) deciding whether it is visible; progressColumns reads the same twelve
    // names back.
    for (int i = 0; i < 12; ++i)
        set.AddFieldDef(T::WideString, wareName(i), *wareLabels().at(i), wareShown(i), 50);
    // Three free attributes, 30 characters each, placed after the ware texts.
    define(set, {{T::WideString, "WareColor", LblWareColor, true, 30},
                 {T::WideString, "WareSize", LblWareSize, true, 30},
                 {T::WideString, "WareProp", LblWareProp, true, 30}});
}

// Bounds a date column by BeginDate and EndDate, adding each bound only when its criterion holds a
// value; both go in as parameters cut to a date.
void rangeConditions(TSqlCriteria &c, const TPurchaseWhere &w, const QString &date)
{
    // Example: BeginDate set and EndDate empty gives only "p.BizDate>=?", which leaves the range
    // open at the top.
    if (VarHasValue(w.Value("BeginDate")))
        c.add(date + u">="_s + c.param(w.Value("BeginDate").toDate()));
    if (VarHasValue(w.Value("EndDate")))
        c.add(date + u"<="_s + c.param(w.Value("EndDate").toDate()));
}

// The ware criteria of a finder: documents with a line of a ware whose code, name or
// look-up code contains the texts.
void wareOfLine(TSqlCriteria &c, const TPurchaseWhere &w, const QString &head,
                const QString &lineTable)
{
    // names and columns are parallel arrays: WareS01 matches the ware's Code, WareS02 its Name and
    // WareS03 its LookId.
    const char *const names[] = {"WareS01", "WareS02", "WareS03"};
    const char *const columns[] = {"Code", "Name", "LookId"};
    QStringList parts;
    // Skips empty texts. Each other text becomes a LIKE with "%" on both sides, with its wildcards
    // escaped so it matches as a literal substring.
    for (int i = 0; i < 3; ++i)
        if (!w.Text(names[i]).isEmpty())
            parts << TSqlCriteria::likeCondition(
                AppDatabase().Dialect(), u"w."_s + QLatin1String(columns[i]),
                c.param(u"%"_s + TSqlCriteria::likeEscaped(w.Text(names[i])) + u"%"_s));
    // The parts are joined with "and", so a single line's ware must match every text given.
    // Example: WareS01 "A1" and WareS03 "x" keep only heads with a line whose ware code contains
    // "A1" and whose look-up code contains "x". The inner join leaves out lines whose ware has no
    // row.
    if (!parts.isEmpty())
        c.add(u"%1.Id in (select dl.MastId from %2 dl inner join ware w on dl.WareId=w.Id "
              "where %3)"_s.arg(head, lineTable, parts.join(u" and "_s)));
}

// Binds a column name to a record member and a field type; readRow uses these bindings to copy a
// data set row into a record.
template <class R> TRecordField<R> col(const QString &name, const TDocMember<R> &m, T type)
{
    TRecordField<R> f;
    f.name = name;
    f.member = m;
    f.type = type;
    return f;
}

// The fields both progress rows have.
template <class R> TRecordFields<R> progressColumns()
{
    // The "Id" column fills the record's BillId. Each name here must be a field of both progress
    // sets; defineHead and defineFigures define all of them.
    TRecordFields<R> f{col<R>(u"Id"_s, &R::BillId, T::Integer),
                       col<R>(u"Code"_s, &R::Code, T::WideString),
                       col<R>(u"BizDate"_s, &R::BizDate, T::DateTime),
                       col<R>(u"DeptId"_s, &R::DeptId, T::Integer),
                       col<R>(u"TimeLimit"_s, &R::TimeLimit, T::DateTime),
                       col<R>(u"Note"_s, &R::Note, T::WideString),
                       col<R>(u"WareId"_s, &R::WareId, T::Integer),
                       col<R>(u"CataCode"_s, &R::CataCode, T::WideString),
                       col<R>(u"CataName"_s, &R::CataName, T::WideString),
                       col<R>(u"WareColor"_s, &R::WareColor, T::WideString),
                       col<R>(u"WareSize"_s, &R::WareSize, T::WideString),
                       col<R>(u"WareProp"_s, &R::WareProp, T::WideString),
                       col<R>(u"Price"_s, &R::Price, T::Float),
                       col<R>(u"Inquirys"_s, &R::Inquirys, T::Float),
                       col<R>(u"AppQty"_s, &R::AppQty, T::Float),
                       col<R>(u"OrderQty"_s, &R::OrderQty, T::Float),
                       col<R>(u"ArriveQty"_s, &R::ArriveQty, T::Float),
                       col<R>(u"OrderReQty"_s, &R::OrderReQty, T::Float),
                       col<R>(u"ResidualQty"_s, &R::ResidualQty, T::Float),
                       col<R>(u"dlNote"_s, &R::dlNote, T::WideString),
                       col<R>(u"CheckMan"_s, &R::CheckMan, T::WideString),
                       col<R>(u"BillMan"_s, &R::BillMan, T::WideString),
                       col<R>(u"CheckTime"_s, &R::CheckTime, T::DateTime),
                       col<R>(u"BillTime"_s, &R::BillTime, T::DateTime)};
    // Pointers to the twelve members of RWareTexts, in the same order as wareName(0) to
    // wareName(11).
    const QList<QString RWareTexts::*> texts{
        &RWareTexts::WareS01, &RWareTexts::WareS02, &RWareTexts::WareS03, &RWareTexts::WareS04,
        &RWareTexts::WareS05, &RWareTexts::WareS06, &RWareTexts::WareS07, &RWareTexts::WareS08,
        &RWareTexts::WareS09, &RWareTexts::WareS10, &RWareTexts::WareS11, &RWareTexts::WareS12};
    // The static_cast turns a member pointer of RWareTexts into one of R, so R must have
    // RWareTexts as a base.
    for (int i = 0; i < 12; ++i)
        f << col<R>(wareName(i), static_cast<QString R::*>(texts.at(i)), T::WideString);
    return f;
}

// Builds a record by reading each listed field of the current row by name as a variant.
template <class R> R readRow(const TDataSet &set, const TRecordFields<R> &fields)
{
    R r;
    ReadRecord<R>(fields, r,
                  [&set](const QString &name) { return set.FieldByName(name)->AsVariant(); });
    return r;
}

// The sums of the lines made from a line, keyed by its id: the not terminated quantities
// of the applications (`applied`) and orders, the signed quantities and the last date of
// the receipts.
QString linkedSums(const QString &link, const QString &roundedSum, bool applied)
{
    QString sql;
    // Sums, per source line, the application lines that have no row in buappcom. The left join
    // with "x.AppdlId is null" is what drops terminated lines. The result is joined as ap on the
    // line's dlId.
    if (applied)
        sql = u" left join (select l.%1, %2 as Qty from buappfrmdl l left join buappcom x on "
              "l.dlId=x.AppdlId where x.AppdlId is null and l.%1 is not null group by l.%1) ap "
              "on ap.%1=d.dlId"_s.arg(link, roundedSum.arg(u"l.Qty"_s));
    // roundedSum holds a "%1" that is filled before the outer arg call. A multi-argument arg
    // replaces all its markers in one pass, so the "%1" left in the text is not filled again.
    // Orders become od and skip rows found in buordercom. Receipts become ar, summing Qty times
    // the receipt type's Sign, so returns lower ArriveQty, and taking the latest receipt date as
    // ArrDate.
    return sql + u" left join (select l.%1, %2 as Qty from buorderfrmdl l left join buordercom "
                 "x on l.dlId=x.OrdlId where x.OrdlId is null and l.%1 is not null group by "
                 "l.%1) od on od.%1=d.dlId"
                 " left join (select l.%1, %3 as Qty, max(s.BizDate) as ArrDate from buydl l "
                 "inner join buy s on s.Id=l.MastId left join buytype st on st.Id=s.TypeId "
                 "where l.%1 is not null group by l.%1) ar on ar.%1=d.dlId"_s.arg(
                     link, roundedSum.arg(u"l.Qty"_s), roundedSum.arg(u"l.Qty*st.Sign"_s));
}

// The ticked rows in set order, the current row kept.
template <class Set> auto tickedRows(Set &set)
{
    // Holds records of the type AsData returns.
    QList<decltype(set.AsData())> rows;
    // Called before the empty check and before the row walk.
    set.CheckBrowseMode();
    // An empty set returns an empty list, and the current position is not touched.
    if (set.IsEmpty())
        return rows;
    // The walk below moves the cursor, so the current row is remembered here and restored before
    // returning.
    const TBookmark mark = set.Bookmark();
    TBatchGuard batch(set);
    // CheckBox is the first field defineHead adds, so every progress set has it.
    TField *box = set.Fld("CheckBox");
    for (set.First(); !set.Eof(); set.Next())
        if (box->AsBoolean())
            rows << set.AsData();
    set.GotoBookmark(mark);
    return rows;
}

} // namespace

// --- finder lists ------------------------------------------------------------------------

TPlanWhere::TPlanWhere()
{
    // These field names are read by TPlanSet::Query: Checked picks the check state, and WareS01 to
    // WareS03 go to wareOfLine.
    define(*this, {{T::DateTime, "BeginDate", u"开始日期"_s},
                   {T::DateTime, "EndDate", u"结束日期"_s},
                   {T::Integer, "DeptId", u"DeptId"_s},
                   {T::WideString, "DeptName", u"部门"_s, true, 50},
                   {T::Integer, "TypeId", u"TypeId"_s},
                   {T::WideString, "TypeName", u"类别"_s, true, 30},
                   {T::WideString, "Code", u"编号"_s, true, 50},
                   {T::WideString, "BatchNo", u"批号"_s, true, 50},
                   {T::WideString, "WareS01", LblWareS01, true, 50},
                   {T::WideString, "WareS02", LblWareS02, true, 50},
                   {T::WideString, "WareS03", LblWareS03, true, 50},
                   {T::Boolean, "Checked", u"审核"_s}});
    // The fields must be defined before the data set is created, and Reset runs only after the set
    // exists.
    CreateDataSet();
    Reset();
}

TPlanSet::TPlanSet()
{
    defineQuery(*this, {{T::Integer, "Id", u"ID"_s, false},
                        {T::WideString, "Code", u"编号"_s, true, 20},
                        {T::WideString, "PlanName", u"名称"_s, true, 50},
                        {T::DateTime, "BizDate", u"日期"_s},
                        {T::WideString, "BatchNo", u"批号"_s, true, 50},
                        {T::Integer, "DeptId", u"DeptId"_s, false},
                        {T::WideString, "DeptName", u"部门"_s, true, 50},
                        {T::Integer, "TypeId", u"TypeId"_s, false},
                        {T::WideString, "TypeName", u"类别"_s, true, 30},
                        {T::DateTime, "TimeLimit", u"期限"_s},
                        {T::WideString, "Billman", u"制单人"_s},
                        {T::DateTime, "BillTime", u"制单时间"_s},
                        {T::WideString, "Checkman", u"审核人"_s},
                        {T::DateTime, "CheckTime", u"审核时间"_s},
                        {T::WideString, "Note", u"备注"_s, true, 50}});
}

void TPlanSet::Query(int newest)
{
    TSqlCriteria c(Database().Dialect());
    rangeConditions(c, m_where, u"p.BizDate"_s);
    // A chosen department id wins. Only when no id above zero is set does the typed name match the
    // department name as a substring.
    if (VarToInt(m_where.Value("DeptId")) > 0)
        idIfSet(c, m_where, "DeptId", u"p.DeptId"_s);
    else
        containsIfSet(c, m_where, "DeptName", u"h.Name"_s);
    // The same rule applies to the plan type: the id if above zero, otherwise a match on the type
    // name.
    if (VarToInt(m_where.Value("TypeId")) > 0)
        idIfSet(c, m_where, "TypeId", u"p.TypeId"_s);
    else
        containsIfSet(c, m_where, "TypeName", u"t.Name"_s);
    containsIfSet(c, m_where, "Code", u"p.Code"_s);
    containsIfSet(c, m_where, "BatchNo", u"p.BatchNo"_s);
    // The criterion field is Checked here, while the application finder reads Checks.
    checkCondition(c, m_where.Value("Checked"), u"p"_s);
    // Keeps plans with a buplanfrmdl line whose ware matches the ware texts.
    wareOfLine(c, m_where, u"p"_s, u"buplanfrmdl"_s);
    // The conditions fill %1 and ListOrder fills %2. The left joins keep plans whose department or
    // type row is missing, and their names come back null.
    OpenSql(u"select p.Id, p.Code, p.PlanName, p.BizDate, p.BatchNo, p.DeptId, h.Name as "
            "DeptName, p.TypeId, t.Name as TypeName, p.TimeLimit, p.Billman, p.BillTime, "
            "p.Checkman, p.CheckTime, p.Note from buplanfrm p left join departments h on "
            "p.DeptId=h.Id left join buplantype t on p.TypeId=t.Id%1%2"_s.arg(
                c.whereText(), ListOrder(u"p.Id"_s, u"p.Id"_s, newest)),
            c.params());
}

TAppWhere::TAppWhere()
{
    // Like the plan criteria but without a type, with AppCode added, and with the check state in
    // Checks.
    define(*this, {{T::DateTime, "BeginDate", u"开始日期"_s},
                   {T::DateTime, "EndDate", u"结束日期"_s},
                   {T::Integer, "DeptId", u"DeptId"_s},
                   {T::WideString, "DeptName", u"部门"_s, true, 50},
                   {T::WideString, "Code", u"编号"_s, true, 50},
                   {T::WideString, "AppCode", u"单号"_s, true, 50},
                   {T::WideString, "WareS01", LblWareS01, true, 50},
                   {T::WideString, "WareS02", LblWareS02, true, 50},
                   {T::WideString, "WareS03", LblWareS03, true, 50},
                   {T::Boolean, "Checks", u"审核"_s}});
    CreateDataSet();
    Reset();
}

TAppSet::TAppSet()
{
    defineQuery(*this, {{T::Integer, "Id", u"ID"_s, false},
                        {T::WideString, "Code", u"编号"_s, true, 20},
                        {T::WideString, "AppName", u"名称"_s, true, 50},
                        {T::DateTime, "BizDate", u"日期"_s},
                        {T::WideString, "AppCode", u"单号"_s, true, 50},
                        {T::Integer, "DeptId", u"DeptId"_s, false},
                        {T::WideString, "DeptName", u"部门"_s, true, 50},
                        {T::DateTime, "TimeLimit", u"期限"_s},
                        {T::Integer, "AppmanId", u"AppmanId"_s, false},
                        {T::WideString, "AppmanName", u"申请人"_s, true, 50},
                        {T::WideString, "Billman", u"制单人"_s},
                        {T::DateTime, "BillTime", u"制单时间"_s},
                        {T::WideString, "Checkman", u"审核人"_s},
                        {T::DateTime, "CheckTime", u"审核时间"_s},
                        {T::WideString, "Note", u"备注"_s, true, 50}});
}

void TAppSet::Query(int newest)
{
    TSqlCriteria c(Database().Dialect());
    rangeConditions(c, m_where, u"p.BizDate"_s);
    // Only the department id filters here; the DeptName field is not read by this query.
    idIfSet(c, m_where, "DeptId", u"p.DeptId"_s);
    containsIfSet(c, m_where, "Code", u"p.Code"_s);
    containsIfSet(c, m_where, "AppCode", u"p.AppCode"_s);
    checkCondition(c, m_where.Value("Checks"), u"p"_s);
    wareOfLine(c, m_where, u"p"_s, u"buappfrmdl"_s);
    // Departments and applicants are left joined, so an application without them still lists with
    // null names.
    OpenSql(u"select p.Id, p.Code, p.AppName, p.BizDate, p.AppCode, p.DeptId, h.Name as "
            "DeptName, p.TimeLimit, p.AppmanId, e.Name as AppmanName, p.Billman, p.BillTime, "
            "p.Checkman, p.CheckTime, p.Note from buappfrm p left join departments h on "
            "p.DeptId=h.Id left join employee e on p.AppmanId=e.Id%1%2"_s.arg(
                c.whereText(), ListOrder(u"p.Id"_s, u"p.Id"_s, newest)),
            c.params());
}

// --- progress ----------------------------------------------------------------------------

TPlanProgressWhere::TPlanProgressWhere()
{
    // Read by TPlanProgress::Execute. Arrive is the status number passed to addStatus, and WareId,
    // when set, replaces WareKeyword and the ware texts.
    define(*this, {{T::DateTime, "BeginDate", u"开始日期"_s},
                   {T::DateTime, "EndDate", u"结束日期"_s},
                   {T::Integer, "DeptId", u"DeptId"_s},
                   {T::WideString, "DeptName", u"部门"_s, true, 50},
                   {T::Integer, "TypeId", u"TypeId"_s},
                   {T::WideString, "TypeName", u"计划类别"_s, true, 30},
                   {T::WideString, "Code", u"编号"_s, true, 50},
                   {T::WideString, "PlanName", u"名称"_s, true, 50},
                   {T::WideString, "BatchNo", u"批号"_s, true, 50},
                   {T::Boolean, "UnFinished", u"未完成"_s},
                   {T::Boolean, "CheckStatus", u"审核"_s},
                   {T::Integer, "Arrive", u"到货"_s},
                   {T::Integer, "WareId", u"WareId"_s},
                   {T::WideString, "WareS01", LblWareS01, true, 50},
                   {T::WideString, "WareS02", LblWareS02, true, 50},
                   {T::WideString, "WareS03", LblWareS03, true, 50},
                   {T::WideString, "WareS04", LblWareS04, true, 50},
                   {T::WideString, "WareS05", LblWareS05, true, 50},
                   {T::WideString, "WareKeyword", u"关键字"_s, true, 50},
                   {T::DateTime, "TimeLimit", u"期限"_s},
                   {T::WideString, "CataCode", u"CataCode"_s, true, 50},
                   {T::WideString, "CataName", LblCategory, true, 50}});
    CreateDataSet();
    Reset();
}

TAppDetailWhere::TAppDetailWhere()
{
    // Read by TAppProgress::Execute. Finished is the status number for addStatus, and Notes is
    // matched against both the head note and the line note.
    define(*this, {{T::DateTime, "BeginDate", u"开始日期"_s},
                   {T::DateTime, "EndDate", u"结束日期"_s},
                   {T::Integer, "DeptId", u"DeptId"_s},
                   {T::WideString, "DeptName", u"部门"_s, true, 50},
                   {T::Integer, "AppmanId", u"AppmanId"_s},
                   {T::WideString, "AppmanName", u"申请人"_s, true, 30},
                   {T::Integer, "BuymanId", u"BuymanId"_s},
                   {T::WideString, "BuymanName", u"采购员"_s, true, 30},
                   {T::WideString, "Code", u"编号"_s, true, 50},
                   {T::WideString, "AppCode", u"单号"_s, true, 50},
                   {T::WideString, "PlanCode", u"计划号"_s, true, 50},
                   {T::Integer, "PlandlId", u"PlandlId"_s},
                   {T::DateTime, "TimeLimit", u"供货期限"_s},
                   {T::Boolean, "Checks", u"审核"_s},
                   {T::Integer, "Finished", u"完成"_s},
                   {T::WideString, "Notes", u"备注"_s, true, 50},
                   {T::Integer, "WareId", u"WareId"_s},
                   {T::WideString, "WareS01", LblWareS01, true, 50},
                   {T::WideString, "WareS02", LblWareS02, true, 50},
                   {T::WideString, "WareS03", LblWareS03, true, 50},
                   {T::WideString, "CataCode", u"CataCode"_s, true, 50},
                   {T::WideString, "CataName", LblCategory, true, 50}});
    CreateDataSet();
    Reset();
}

void TAppDetailWhere::Reset()
{
    // The base reset does not clear CataCodes, a list that is not a field, so it is emptied here.
    // Otherwise a category pick from an earlier search would still filter.
    TPurchaseWhere::Reset();
    CataCodes.clear();
}

void TLineProgress::FilterClass(const QString &code)
{
    // Filters the loaded rows on their CataCode column by the given category code.
    FilterByCategory(*this, code, u"CataCode"_s);
}

void TLineProgress::fill(const QString &sql, const TDBParameters &params,
                         const QList<TKeyed> &keyed)
{
    // The statement and its parameters are kept on the object.
    m_sql = sql;
    m_params = params;
    TDatabase &db = AppDatabase();
    // A query of its own: the picker repaints while the rows come in.
    QSqlQuery q = db.OpenQuery(m_sql, m_params);
    TBatchGuard batch(*this);
    // Any filter left from an earlier load, such as one set through FilterClass, is cleared before
    // new rows arrive.
    SetFiltered(false);
    SetFilter(QString());
    // With no keyed columns the rows load as read. Otherwise each keyed set first gathers its keys
    // from every row, and then fills its texts into each row.
    if (keyed.isEmpty())
        openFrom(q);
    else
        openFrom(
            q,
            [&keyed](TReadRow &row) {
                for (const TKeyed &k : keyed)
                    k.columns->Gather(row);
            },
            [&keyed](TReadRow &row) {
                // A row is kept only if every keyed set marked required finds its key. Example: in
                // the application report the wares are required, so a line whose WareId has no
                // ware row is dropped.
                for (const TKeyed &k : keyed)
                    if (!k.columns->Fill(row) && k.required)
                        return false;
                return true;
            });
    // One report per row read; a listener that repaints decides how often it does.
    const int count = RecordCount();
    // Example: three rows give DoProgress(3,1), DoProgress(3,2) and DoProgress(3,3).
    int position = 0;
    for (First(); !Eof(); Next())
        DoProgress(count, ++position);
    // Leaves the cursor on the first row after the progress walk.
    First();
}

QString TLineProgress::roundedQty(const QString &qty)
{
    // Wraps a quantity expression in SQL that rounds it to QtyFormat, so the residuals and status
    // tests compare rounded figures.
    return RoundedSql(qty, QtyFormat);
}

void TLineProgress::addStatus(TSqlCriteria &c, const QVariant &criterion, const QString &residual,
                              const QString &terminated)
{
    // A missing criterion counts as 0, which adds no condition. The residual is compared only for
    // lines that have no termination row (terminated is null).
    switch (VarHasValue(criterion) ? VarToInt(criterion) : 0) {
    // 1 keeps open lines with something still to come.
    case 1:
        c.add(u"%1>0 and %2 is null"_s.arg(residual, terminated));
        break;
    // 2 keeps lines that are done, with a residual of zero or less.
    case 2:
        c.add(u"%1<=0 and %2 is null"_s.arg(residual, terminated));
        break;
    // 3 keeps terminated lines whatever their residual.
    case 3:
        c.add(u"%1 is not null"_s.arg(terminated));
        break;
    default:
        break;
    }
}

void TLineProgress::defineHead(std::initializer_list<TFieldDefText> head)
{
    // The tick box is always the first column, and tickedRows reads it.
    AddFieldDef(T::Boolean, u"CheckBox"_s, u"选定"_s, true);
    define(*this, head);
}

void TLineProgress::defineFigures(std::initializer_list<TFieldDefText> tail)
{
    // Ware and category columns come first, then the ware texts, the report's own figures, and
    // last the maker and checker columns.
    define(*this, {{T::Integer, "WareId", u"WareId"_s, false},
                   {T::WideString, "CataCode", u"CataCode"_s, false, 50},
                   {T::WideString, "CataName", LblCategory, true, 50}});
    wareFields(*this);
    define(*this, tail);
    define(*this, {{T::WideString, "BillMan", u"制单人"_s, true, 30},
                   {T::DateTime, "BillTime", u"制单时间"_s},
                   {T::WideString, "CheckMan", u"审核人"_s, true, 30},
                   {T::DateTime, "CheckTime", u"审核时间"_s}});
}

TPlanProgress::TPlanProgress()
{
    // Id is the plan head's id, and it is also the key the heads TKeyedColumns fills texts by.
    defineHead({{T::Integer, "Id", u"BillId"_s, false},
                {T::WideString, "Code", u"编号"_s, true, 20},
                {T::WideString, "BatchNo", u"批号"_s, true, 30},
                {T::DateTime, "BizDate", u"日期"_s},
                {T::Integer, "DeptId", u"DeptId"_s, false},
                {T::WideString, "DeptName", u"部门"_s, true, 50},
                {T::Integer, "TypeId", u"TypeId"_s, false},
                {T::WideString, "TypeName", u"计划类别"_s, true, 30},
                {T::DateTime, "TimeLimit", u"期限"_s},
                {T::WideString, "Note", u"主表备注"_s, true, 250},
                {T::Integer, "PlandlId", u"PlandlId"_s, false}});
    // OrderReQty is the planned quantity minus the ordered quantity, and ResidualQty is the
    // planned quantity minus the arrived quantity. Inquirys is hidden and always null.
    defineFigures({{T::Float, "Price", u"计划单价"_s},
                   {T::Float, "PlanQty", u"数量|计划"_s},
                   {T::Float, "AppQty", u"数量|申请"_s},
                   {T::Float, "Inquirys", u"询价次数"_s, false},
                   {T::Float, "OrderQty", u"数量|订单"_s},
                   {T::Float, "OrderReQty", u"数量|未订"_s},
                   {T::Float, "ArriveQty", u"数量|到货"_s},
                   {T::Float, "ResidualQty", u"数量|未到"_s},
                   {T::DateTime, "ArrDate", u"到货日期"_s},
                   {T::Integer, "ComId", u"ComId"_s, false},
                   {T::WideString, "ComFlag", u"完成"_s, true, 4},
                   {T::WideString, "dlNote", u"细表备注"_s, true, 250}});
    CreateDataSet();
}

void TPlanProgress::Execute()
{
    const TPlanProgressWhere &w = m_where;
    TSqlCriteria c(AppDatabase().Dialect());
    // Every condition below names an alias. The line's own columns use d, and the joined tables
    // use m, w, h, c and t.
    rangeConditions(c, w, u"m.BizDate"_s);
    if (VarToInt(w.Value("DeptId")) > 0)
        idIfSet(c, w, "DeptId", u"m.DeptId"_s);
    else
        containsIfSet(c, w, "DeptName", u"h.Name"_s);
    if (VarToInt(w.Value("TypeId")) > 0)
        idIfSet(c, w, "TypeId", u"m.TypeId"_s);
    else
        containsIfSet(c, w, "TypeName", u"t.Name"_s);
    // Keeps plans whose time limit falls on or before the given date.
    if (VarHasValue(w.Value("TimeLimit")))
        c.add(u"m.TimeLimit<="_s + c.param(w.Value("TimeLimit").toDate()));
    // The plan's own number, not the ware's or the category's.
    containsIfSet(c, w, "Code", u"m.Code"_s);
    containsIfSet(c, w, "PlanName", u"m.PlanName"_s);
    containsIfSet(c, w, "BatchNo", u"m.BatchNo"_s);
    checkCondition(c, w.Value("CheckStatus"), u"m"_s);
    // The category filter matches category codes that start with the given code.
    if (!w.Text("CataCode").isEmpty())
        c.add(codePrefix(c, u"c.Code"_s, w.Text("CataCode")));
    // A chosen ware id replaces the keyword and text search entirely.
    if (VarHasValue(w.Value("WareId"))) {
        c.equals(u"d.WareId"_s, VarToInt(w.Value("WareId")));
    } else {
        const QString key = w.Text("WareKeyword");
        if (!key.isEmpty()) {
            // The keyword may match any of five ware columns. The alternatives are joined with
            // "or" and wrapped in parentheses so that they combine with the other conditions as
            // one term.
            QStringList any;
            for (const char *column : {"Code", "Name", "LookId", "PartNo", "Brand"})
                any << TSqlCriteria::likeCondition(
                    AppDatabase().Dialect(), u"w."_s + QLatin1String(column),
                    c.param(u"%"_s + TSqlCriteria::likeEscaped(key) + u"%"_s));
            c.add(u"("_s + any.join(u" or "_s) + u")"_s);
        }
        containsIfSet(c, w, "WareS01", u"w.Code"_s);
        containsIfSet(c, w, "WareS02", u"w.Name"_s);
        containsIfSet(c, w, "WareS03", u"w.LookId"_s);
    }
    // A line without a quantity counts as 0.
    const QString planned = u"coalesce(d.Qty,0)"_s;
    // Example: planned 10 and receipts of +5 and -1 give an arrived quantity of 4 and a residual
    // of 6.
    const QString residual = roundedQty(planned + u"-coalesce(ar.Qty,0)"_s);
    // A line counts as terminated when buplancom has a row for it.
    addStatus(c, w.Value("Arrive"), residual, u"pc.PlandlId"_s);
    // The conditions may name any text; the texts shown are read once per plan and ware.
    TKeyedColumns heads(
        *this, AppDatabase(), u"Id"_s,
        u"select m.Id, m.Code, m.BatchNo, m.BizDate, m.DeptId, h.Name as DeptName, m.TypeId, "
        "t.Name as TypeName, m.TimeLimit, m.Note, m.Billman as BillMan, m.BillTime, m.Checkman "
        "as CheckMan, m.CheckTime from buplanfrm m left join departments h on h.Id=m.DeptId left "
        "join buplantype t on t.Id=m.TypeId where m.Id in (%1)"_s);
    // Ware texts are read per WareId. They are not required, so a line whose ware is missing still
    // shows.
    TKeyedColumns wares(*this, AppDatabase(), u"WareId"_s, wareTextsByKey());
    // The where text is used twice: joinsNamed receives it with the joins, and %6 puts it into the
    // statement. In the join list, h and t use m's columns and c uses w's, so those joins must
    // follow m and w in the statement. ComFlag checks termination first, so a terminated line
    // always shows "中止", even when it has fully arrived.
    fill(overFigures(
             u"0 as CheckBox, k.Id, k.PlandlId, k.WareId, k.WareColor, k.WareSize, k.WareProp, "
             "k.Price, k.PlanQty, cast(null as float) as Inquirys, k.AppQty, k.OrderQty, "
             "k.OrderReQty, k.ArriveQty, k.ResidualQty, k.ArrDate, k.ComId, case when k.ComId is "
             "not null then '中止' when k.ResidualQty<=0 then '√' end as ComFlag, k.dlNote"_s,
             // A line's head exists (a foreign key): its Id is the line's MastId.
             u"select d.MastId as Id, d.dlId as PlandlId, d.WareId, d.WareColor, d.WareSize, "
             "d.WareProp, d.Price, %1 as PlanQty, ap.Qty as AppQty, od.Qty as OrderQty, %2 as "
             "OrderReQty, ar.Qty as ArriveQty, %3 as ResidualQty, ar.ArrDate, pc.PlandlId as "
             "ComId, d.dlNote from buplanfrmdl d%4 left join buplancom pc on "
             "pc.PlandlId=d.dlId%5%6"_s.arg(
                 planned, roundedQty(planned + u"-coalesce(od.Qty,0)"_s), residual,
                 joinsNamed(c.whereText(), {{"m", u" left join buplanfrm m on d.MastId=m.Id"_s},
                                            {"w", u" left join ware w on d.WareId=w.Id"_s},
                                            {"h", u" left join departments h on m.DeptId=h.Id"_s},
                                            {"c", u" left join wareclass c on w.ClassId=c.Id"_s},
                                            {"t", u" left join buplantype t on m.TypeId=t.Id"_s}}),
                 linkedSums(u"PlandlId"_s, roundedQty(u"sum(%1)"_s), true), c.whereText()),
             QString(), u"k.Id, k.PlandlId"_s),
         c.params(), {{&heads}, {&wares}});
}

RPlanProgress TPlanProgress::AsData() const
{
    using R = RPlanProgress;
    // Built once on the first call, then reused for every row.
    static const TRecordFields<R> fields =
        progressColumns<R>() + TRecordFields<R>{col<R>(u"BatchNo"_s, &R::BatchNo, T::WideString),
                                                col<R>(u"PlandlId"_s, &R::PlandlId, T::Integer),
                                                col<R>(u"PlanQty"_s, &R::PlanQty, T::Float)};
    // The record's BillId comes from the plan head's Id.
    return readRow(*this, fields);
}

RPlanProgresses TPlanProgress::AsDataChecked()
{
    // Collects the AsData records of the ticked rows, keeping the current row.
    return tickedRows(*this);
}

TAppProgress::TAppProgress()
{
    // AppCode is the application's own number, shown under the 批号 label.
    defineHead({{T::Integer, "Id", u"BillId"_s, false},
                {T::WideString, "Code", u"编号"_s, true, 20},
                {T::WideString, "AppCode", u"批号"_s, true, 30},
                {T::DateTime, "BizDate", u"日期"_s},
                {T::Integer, "DeptId", u"DeptId"_s, false},
                {T::WideString, "DeptName", u"部门"_s, true, 50},
                {T::DateTime, "TimeLimit", u"期限"_s},
                {T::WideString, "Note", u"主表备注"_s, true, 50},
                {T::Integer, "AppdlId", u"AppdlId"_s, false}});
    // The same figures as the plan report but measured from the applied quantity; here Inquirys is
    // shown, and the buyer and deadline columns are added.
    defineFigures({{T::Float, "Price", u"单价"_s},
                   {T::Float, "AppQty", u"数量|申请"_s},
                   {T::Float, "Inquirys", u"询价次数"_s},
                   {T::Float, "OrderQty", u"数量|订单"_s},
                   {T::Float, "OrderReQty", u"数量|未订"_s},
                   {T::Float, "ArriveQty", u"数量|到货"_s},
                   {T::Float, "ResidualQty", u"数量|未到"_s},
                   {T::DateTime, "Deadline", u"供货期限"_s},
                   {T::WideString, "AppmanName", u"申请人"_s, true, 30},
                   {T::Integer, "BuymanId", u"BuymanId"_s, false},
                   {T::WideString, "BuymanName", u"采购员"_s, true, 30},
                   {T::DateTime, "ArrDate", u"到货日期"_s},
                   {T::Integer, "ComId", u"ComId"_s, false},
                   {T::WideString, "ComFlag", u"完成"_s, true, 10},
                   {T::WideString, "dlNote", u"细表备注"_s, true, 50}});
    // The plan code and plan line come last and are filled from the plan the application line was
    // made from.
    define(*this, {{T::WideString, "PlanCode", u"计划号"_s, true, 20},
                   {T::Integer, "PlandlId", u"PlandlId"_s, false}});
    CreateDataSet();
}

void TAppProgress::Execute()
{
    const TAppDetailWhere &w = m_where;
    TSqlCriteria c(AppDatabase().Dialect());
    rangeConditions(c, w, u"m.BizDate"_s);
    idIfSet(c, w, "DeptId", u"m.DeptId"_s);
    idIfSet(c, w, "AppmanId", u"m.AppmanId"_s);
    // The buyer is set on the line, not on the head.
    idIfSet(c, w, "BuymanId", u"d.BuymanId"_s);
    containsIfSet(c, w, "Code", u"m.Code"_s);
    containsIfSet(c, w, "AppCode", u"m.AppCode"_s);
    // Matched through the pd and pm joins, which are always in the statement.
    containsIfSet(c, w, "PlanCode", u"pm.Code"_s);
    if (VarHasValue(w.Value("PlandlId")))
        c.equals(u"d.PlandlId"_s, VarToInt(w.Value("PlandlId")));
    if (VarHasValue(w.Value("TimeLimit")))
        c.add(u"d.Deadline<="_s + c.param(w.Value("TimeLimit").toDate()));
    checkCondition(c, w.Value("Checks"), u"m"_s);
    // Notes is tested twice, once against the head note and once against the line note.
    containsIfSet(c, w, "Notes", u"m.Note"_s);
    containsIfSet(c, w, "Notes", u"d.dlNote"_s);
    idIfSet(c, w, "WareId", u"d.WareId"_s);
    if (!w.Text("CataCode").isEmpty())
        c.add(codePrefix(c, u"c.Code"_s, w.Text("CataCode")));
    containsIfSet(c, w, "WareS01", u"w.Code"_s);
    containsIfSet(c, w, "WareS02", u"w.Name"_s);
    containsIfSet(c, w, "WareS03", u"w.LookId"_s);
    // Each picked category code adds a prefix match. The matches are joined with "or", so a line
    // in any of the picked categories passes.
    if (!w.CataCodes.isEmpty()) {
        QStringList any;
        for (const QString &code : w.CataCodes)
            any << codePrefix(c, u"c.Code"_s, code);
        c.add(u"("_s + any.join(u" or "_s) + u")"_s);
    }
    // As in the plan report, but measured from the applied quantity.
    const QString asked = u"coalesce(d.Qty,0)"_s;
    const QString residual = roundedQty(asked + u"-coalesce(ar.Qty,0)"_s);
    // A line counts as terminated when buappcom has a row for it.
    addStatus(c, w.Value("Finished"), residual, u"o.AppdlId"_s);
    // The texts shown are read once per application, ware and buyer; a line without a
    // ware is not shown, whether or not a condition joins the ware.
    TKeyedColumns heads(
        *this, AppDatabase(), u"Id"_s,
        u"select m.Id, m.Code, m.AppCode, m.BizDate, m.DeptId, h.Name as DeptName, m.TimeLimit, "
        "m.Note, e.Name as AppmanName, m.Billman as BillMan, m.BillTime, m.Checkman as CheckMan, "
        "m.CheckTime from buappfrm m left join departments h on h.Id=m.DeptId left join employee "
        "e on e.Id=m.AppmanId where m.Id in (%1)"_s);
    TKeyedColumns wares(*this, AppDatabase(), u"WareId"_s, wareTextsByKey());
    // Buyer names are read per BuymanId from employee.
    TKeyedColumns buyers(*this, AppDatabase(), u"BuymanId"_s,
                         u"select Id, Name as BuymanName from employee where Id in (%1)"_s);
    // With linkedSums called with false there is no ap join, and OrderQty is coalesced to 0.
    // ComFlag checks the residual first, so a terminated line that has fully arrived shows "√"
    // here, while the plan report shows "中止". The ware join is inner, so the w entry can drop
    // rows.
    fill(overFigures(
             u"0 as CheckBox, k.Id, k.AppdlId, k.WareId, k.WareColor, k.WareSize, k.WareProp, "
             "k.Price, k.AppQty, cast(null as float) as Inquirys, k.OrderQty, k.OrderReQty, "
             "k.ArriveQty, k.ResidualQty, k.Deadline, k.BuymanId, k.ArrDate, k.ComId, case when "
             "k.ResidualQty<=0 then '√' when k.ComId is not null then '中止' end as ComFlag, "
             "k.dlNote, k.PlanCode, k.PlandlId"_s,
             u"select m.Id, d.dlId as AppdlId, d.WareId, d.WareColor, d.WareSize, d.WareProp, "
             "d.Price, %1 as AppQty, coalesce(od.Qty,0) as OrderQty, %2 as OrderReQty, ar.Qty as "
             "ArriveQty, %3 as ResidualQty, d.Deadline, d.BuymanId, ar.ArrDate, o.AppdlId as "
             "ComId, d.dlNote, pm.Code as PlanCode, d.PlandlId from buappfrm m inner join "
             "buappfrmdl d on m.Id=d.MastId%4 left join buappcom o on o.AppdlId=d.dlId left join "
             "buplanfrmdl pd on pd.dlId=d.PlandlId left join buplanfrm pm on "
             "pm.Id=pd.MastId%5%6"_s.arg(
                 asked, roundedQty(asked + u"-coalesce(od.Qty,0)"_s), residual,
                 joinsNamed(c.whereText(), {{"w", u" inner join ware w on d.WareId=w.Id"_s},
                                            {"h", u" left join departments h on m.DeptId=h.Id"_s},
                                            {"e", u" left join employee e on m.AppmanId=e.Id"_s},
                                            {"c", u" left join wareclass c on w.ClassId=c.Id"_s}}),
                 linkedSums(u"AppdlId"_s, roundedQty(u"sum(%1)"_s), false), c.whereText()),
             QString(), u"k.Id, k.AppdlId"_s),
         c.params(), {{&heads}, {&wares, true}, {&buyers}});
}

RAppProgress TAppProgress::AsData() const
{
    using R = RAppProgress;
    // Built once, like the plan fields. It adds the application number and line, and the source
    // plan code and line.
    static const TRecordFields<R> fields =
        progressColumns<R>() + TRecordFields<R>{col<R>(u"AppCode"_s, &R::AppCode, T::WideString),
                                                col<R>(u"AppdlId"_s, &R::AppdlId, T::Integer),
                                                col<R>(u"PlanCode"_s, &R::PlanCode, T::WideString),
                                                col<R>(u"PlandlId"_s, &R::PlandlId, T::Integer)};
    return readRow(*this, fields);
}

RAppProgresses TAppProgress::AsDataChecked()
{
    // Collects the AsData records of the ticked rows, keeping the current row.
    return tickedRows(*this);
}
