/*
 * Builds the stock-in and stock-out query lists from one set of SQL builders. criteriaOf flattens
 * each kind's where-record into a shared criteria struct. A Kind carries the table, counterpart
 * column and joins in which the two kinds differ. openBills, openLines and openSums turn these
 * into statements through TDocCondition. Each public QueryWhere first copies its record into
 * m_where, then opens its list. The bill and line lists report through m_capped whether the row
 * cap cut them short.
 */
#include "warehouse/InOutLists.h"

#include "core/DisplaySettings.h"
#include "core/docs/DocCondition.h"
#include "core/docs/DocList.h"
#include "core/masterdata/FundField.h"
#include "warehouse/PutinBill2.h"
#include "warehouse/TakeoutBill2.h"

using namespace Qt::StringLiterals;

namespace {

// The criteria both kinds share, in the form the statements are built from.
struct TInOutCriteria
{
    QVariant TopRecord, BillId, BeginDate, EndDate;
    QString Code, UserCode, BatchNo, Note, dlNote;
    QString WareLookId, WareCode, WareName, WarePartNo, WarePackage, WareLocation;
    // CounterpartId holds the supplier for stock-in and the client for stock-out, so the
    // statements need one column name, which they take from Kind.
    int CounterpartId = 0, DeptId = 0, HouseId = 0, TypeId = 0, HandmanId = 0;
};

// What the stock-in and stock-out statements differ in.
struct Kind
{
    // The bill kind number from the store definition; the line list writes it into every row as
    // KindId.
    int kind;
    QString table;
    QString counterpart; // SupplierId / ClientId
    // The same reference columns and joins, aliased once to the bill list's p and once to the line
    // list's m.
    QString refNames;
    QString billJoins; // the referenced rows of bill p
    QString lineJoins; // the referenced rows of bill m
    QString billExtra; // further columns of the bill list
};

// Table, kind id and reference SQL are read from the store's definition of R, so the lists and the
// stores share one description of the references.
template <class R> Kind kindOf(const QString &counterpart, const QString &billExtra)
{
    const auto &def = TDocStore<R>::Def();
    return {def.id,
            def.table,
            counterpart,
            def.refNames(),
            def.refJoins(u"p"_s),
            def.refJoins(u"m"_s),
            billExtra};
}

const Kind &putinKind()
{
    // Built on the first call and kept for later calls; stock-in adds no extra bill columns.
    static const Kind k = kindOf<RPutin>(u"SupplierId"_s, QString());
    return k;
}

const Kind &takeoutKind()
{
    // Stock-out also lists the client's contact columns, read from alias u of the bill joins.
    static const Kind k =
        kindOf<RTakeout>(u"ClientId"_s, u", u.Linkman as ClientLinkman, u.Tel as ClientTel, "
                                        "u.Fax as ClientFax, u.Addr as ClientAddr"_s);
    return k;
}

// Copies the fields both where-records share. The counterpart and type are passed in separately
// because the records name them differently (Supplier/PutinType, Client/TakeoutType).
template <class W> TInOutCriteria criteriaOf(const W &w, int counterpartId, int typeId)
{
    TInOutCriteria c;
    c.TopRecord = w.TopRecord;
    c.BillId = w.BillId;
    c.BeginDate = w.BeginDate;
    c.EndDate = w.EndDate;
    c.Code = w.Code;
    c.UserCode = w.UserCode;
    c.BatchNo = w.BatchNo;
    c.Note = w.Note;
    c.dlNote = w.dlNote;
    c.WareLookId = w.WareLookId;
    c.WareCode = w.WareCode;
    c.WareName = w.WareName;
    c.WarePartNo = w.WarePartNo;
    c.WarePackage = w.WarePackage;
    c.WareLocation = w.WareLocation;
    c.CounterpartId = counterpartId;
    c.DeptId = w.Dept.Id;
    c.HouseId = w.House.Id;
    c.TypeId = typeId;
    c.HandmanId = w.Handman.Id;
    return c;
}

TInOutCriteria criteriaOf(const RPutinWhere &w)
{
    return criteriaOf(w, w.Supplier.Id, w.PutinType.Id);
}

TInOutCriteria criteriaOf(const RTakeoutWhere &w)
{
    return criteriaOf(w, w.Client.Id, w.TakeoutType.Id);
}

// Passes all six ware texts with a column prefix: empty inside a subquery over ware, "w." in the
// joined line statements.
void wareTexts(TDocCondition &c, const TInOutCriteria &w, const QString &ware)
{
    c.wares(ware,
            {w.WareLookId, w.WareCode, w.WareName, w.WarePartNo, w.WarePackage, w.WareLocation});
}

// Adds the five head references under the given alias prefix; the counterpart column is SupplierId
// or ClientId according to the kind.
void headIds(TDocCondition &c, const Kind &k, const TInOutCriteria &w, const QString &head)
{
    c.ref(head + k.counterpart, w.CounterpartId);
    c.ref(head + u"DeptId"_s, w.DeptId);
    c.ref(head + u"HouseId"_s, w.HouseId);
    c.ref(head + u"HandmanId"_s, w.HandmanId);
    c.ref(head + u"TypeId"_s, w.TypeId);
}

// Lists bills over alias p. Ware texts and line notes are tested in subqueries over the kind's
// line table (table + "dl"), so a bill appears once however many of its lines match.
int openBills(TQuerySet &set, const Kind &k, const TInOutCriteria &w, bool &capped)
{
    TDocCondition c(set.Database().Dialect());
    c.equals(u"p.Id"_s, w.BillId);
    c.from(u"p.BizDate"_s, w.BeginDate);
    c.to(u"p.BizDate"_s, w.EndDate);
    c.like(u"p.Code"_s, w.Code);
    c.like(u"p.UserCode"_s, w.UserCode);
    c.like(u"p.BatchNo"_s, w.BatchNo);
    c.like(u"p.Note"_s, w.Note);
    headIds(c, k, w, u"p."_s);
    TDocCondition ware = c.nested();
    wareTexts(ware, w, QString());
    const QString lines = k.table + u"dl"_s;
    // arg fills %1 with the line table and %2 with the literal "%1". With table T, the text reads
    // "select MastId from Tdl where WareId in (select Id from ware where %1)", and add puts the
    // nested condition there.
    c.add(u"p.Id in (select MastId from %1 where WareId in (select Id from ware where %2))"_s.arg(
              lines, u"%1"_s),
          ware);
    TDocCondition note = c.nested();
    note.like(u"dlNote"_s, w.dlNote);
    // The line note uses the same placeholder trick, over the same line table.
    c.add(u"p.Id in (select MastId from %1 where %2)"_s.arg(lines, u"%1"_s), note);
    const QString sql = u"select p.*, %1%2 from %3 p%4%5 order by p.Id desc"_s.arg(
        k.refNames, k.billExtra, k.table, k.billJoins, c.where());
    // At most TopRecord rows, newest id first, so a capped list holds the newest bills.
    return OpenCapped(set, sql, c.params(), VarToInt(w.TopRecord), capped);
}

// The conditions of the line list and the sums, over bill m, line d and ware w.
TDocCondition lineConditions(const SqlDialect &dialect, const Kind &k, const TInOutCriteria &w)
{
    // Unlike the bill list, there is no bill id test; the line note and ware texts apply directly
    // to the joined d and w rows.
    TDocCondition c(dialect);
    c.from(u"m.BizDate"_s, w.BeginDate);
    c.to(u"m.BizDate"_s, w.EndDate);
    c.like(u"m.Code"_s, w.Code);
    c.like(u"m.UserCode"_s, w.UserCode);
    c.like(u"m.BatchNo"_s, w.BatchNo);
    c.like(u"m.Note"_s, w.Note);
    c.like(u"d.dlNote"_s, w.dlNote);
    headIds(c, k, w, u"m."_s);
    wareTexts(c, w, u"w."_s);
    return c;
}

// Built once at static initialization and shared by the line and sum statements.
const QString kWareColumns = ListedWareColumnsSql(u"w"_s);

// Lists one row per line with its bill's columns, newest date first, cut at TopRows. Quantity and
// amount are multiplied by the bill's SignId into sQty and sFund, so lines of a bill with a
// negative sign count against the others.
int openLines(TQuerySet &set, const Kind &k, const TInOutCriteria &w, bool &capped)
{
    const TDocCondition c = lineConditions(set.Database().Dialect(), k, w);
    const QString sql =
        u"select m.*, d.*, %1 as KindId, m.SignId*d.Qty as sQty, m.SignId*d.Fund as sFund, %2, "
        "%3 from %4dl d left join %4 m on d.MastId=m.Id left join ware w on d.WareId=w.Id%5%6 "
        "order by m.BizDate desc, m.Id desc, d.dlId desc"_s.arg(
            QString::number(k.kind), kWareColumns, k.refNames, k.table, k.lineJoins, c.where());
    return OpenCapped(set, sql, c.params(), TopRows, capped);
}

// Groups the same lines per ware, with the signed totals rounded in SQL. The statement already has
// a where clause for its joins, so the conditions are appended with andText. The group by lists
// ClassId and the ware columns without aliases, because select and order use them. Rows are
// ordered by category, then ware.
int openSums(TSqlDataSet &set, const Kind &k, const TInOutCriteria &w)
{
    const TDocCondition c = lineConditions(set.Database().Dialect(), k, w);
    // Rounded as summed: a return that cancels its bill sums to 0, not a residue.
    const QString sql =
        u"select d.WareId, %1, %5 as tQty, %6 as tFund, "
        "count(*) as tCnt from %2 m, %2dl d, ware w where m.Id=d.MastId and d.WareId=w.Id%3 "
        "group by d.WareId, w.ClassId, %4 order by w.ClassId, w.Code, w.Name, w.PartNo, "
        "w.Brand"_s.arg(kWareColumns, k.table, c.andText(), ListedWareColumnsSql(u"w"_s, false),
                        RoundedSql(u"sum(m.SignId*d.Qty)"_s, QtyFormat),
                        RoundedSql(u"sum(m.SignId*d.Fund)"_s, MoneyFormat));
    return set.OpenSql(sql, c.params());
}

// Fields match openSums' columns; tQty, tFund and tCnt are the totalled ones. The template keyword
// is needed because AddField<TFundField> is a member template called on a dependent type.
template <class Set> void addSumFields(Set &set)
{
    set.AddField(TFieldType::Integer, u"WareId"_s, QString(), false);
    AddWareFields(set);
    set.AddField(TFieldType::Float, u"tQty"_s, u"数量"_s, true);
    set.template AddField<TFundField>(u"tFund"_s, u"金额"_s, true);
    set.AddField(TFieldType::Integer, u"tCnt"_s, u"笔数"_s, true);
    set.SetSummedFields({u"tQty"_s, u"tFund"_s, u"tCnt"_s});
}

// The fields of a line list; the stock-out's differ in the counterpart and two sizes.
void addLineFields(TQuerySet &set, bool takeout)
{
    // KindId and Id lead a row back to its bill. For stock-out, SignName is 30 wide instead of 20,
    // and TypeName gets another caption and width 50 instead of 30.
    AddFields(set, {{TFieldType::Integer, "KindId", u"KindId"_s, false},
                    {TFieldType::Integer, "Id", u"Id"_s, false},
                    {TFieldType::Integer, "dlId", QString(), false},
                    {TFieldType::WideString, "Code", u"编号"_s, true, 20},
                    {TFieldType::WideString, "UserCode", u"单号"_s, true, 30},
                    {TFieldType::DateTime, "BizDate", u"日期"_s, true},
                    {TFieldType::Integer, "HouseId", QString(), false},
                    {TFieldType::WideString, "HouseName", u"仓库"_s, true, 50},
                    {TFieldType::Integer, "HandmanId", QString(), false},
                    {TFieldType::WideString, "HandmanName", u"经手人"_s, true, 50},
                    {TFieldType::Integer, "DeptId", QString(), false},
                    {TFieldType::WideString, "DeptName", u"部门"_s, true, 50},
                    {TFieldType::Integer, "SignId", QString(), false},
                    {TFieldType::WideString, "SignName", u"方向"_s, true, takeout ? 30 : 20},
                    {TFieldType::Integer, "TypeId", QString(), false},
                    {TFieldType::WideString, "TypeName", takeout ? u"类型"_s : u"类别"_s, true,
                     takeout ? 50 : 30}});
    // The counterpart columns follow the kind, matching the names the store's references produce.
    if (takeout)
        AddFields(set, {{TFieldType::Integer, "ClientId", QString(), false},
                        {TFieldType::WideString, "ClientName", u"收货方"_s, true, 50}});
    else
        AddFields(set, {{TFieldType::Integer, "SupplierId", QString(), false},
                        {TFieldType::WideString, "SupplierName", u"供货方"_s, true, 50}});
    AddFields(set, {{TFieldType::WideString, "BatchNo", LblBatchNo, true, 30}});
    AddStampFields(set);
    set.AddField(TFieldType::Integer, u"WareId"_s, QString(), false);
    AddWareFields(set);
    AddFields(set, {{TFieldType::Float, "sQty", u"数量"_s, true},
                    {TFieldType::Float, "Price", u"单价"_s, true},
                    {TFieldType::Float, "sFund", u"金额"_s, true},
                    {TFieldType::WideString, "dlNote", u"明细备注"_s, true, 50}});
    // Signed by the bill's direction, so that a return takes back what it returns.
    set.SetSummedFields({u"sQty"_s, u"sFund"_s});
}

} // namespace

// Lists stock-in bills: head, references, batch and amount, stamps, and the field from AddFundCn,
// which CalcFundCn fills per row through OnCalcFields.
TPutinSet::TPutinSet()
{
    AddHeadFields(*this);
    AddRefFields(*this, {{"Sign", u"方向"_s},
                         {"Type", u"类型"_s},
                         {"Supplier", u"供货商"_s},
                         {"House", u"仓库"_s},
                         {"Handman", u"经手人"_s},
                         {"Dept", u"部门"_s}});
    AddFields(*this, {{TFieldType::WideString, "BatchNo", LblBatchNo, true, 30},
                      {TFieldType::Float, "Fund", u"金额"_s, true}});
    m_fundCn = AddFundCn(*this);
    AddStampFields(*this);
    // The amount of a bill is unsigned: a return would count as a receipt.
    SetSummedFields({});
    OnCalcFields = [this](TDataSet &) { CalcFundCn(); };
}

void TPutinSet::CalcFundCn()
{
    ::CalcFundCn(*this, m_fundCn);
}

int TPutinSet::QueryWhere(const RPutinWhere &where)
{
    // Copied first, so the criteria data set printed beside the list matches the query that filled
    // it.
    m_where.SetAsData(where);
    return openBills(*this, putinKind(), criteriaOf(where), m_capped);
}

int TPutinSet::QueryById(int id)
{
    // An empty where-record with only the bill id set, so the list holds at most that one bill.
    RPutinWhere w = EmptyPutinWhere();
    w.BillId = id;
    return QueryWhere(w);
}

// Same shape as the stock-in bill list, with the Sign reference 30 wide and the client contact
// columns that takeoutKind selects through billExtra.
TTakeoutSet::TTakeoutSet()
{
    AddHeadFields(*this);
    AddRefFields(*this, {{"House", u"仓库"_s}, {"Handman", u"经手人"_s}, {"Dept", u"部门"_s}});
    AddRefFields(*this, {{"Sign", u"方向"_s}}, 30);
    AddRefFields(*this, {{"Type", u"类型"_s}, {"Client", LblClientName}});
    AddFields(*this, {{TFieldType::WideString, "ClientLinkman", LblClientLinkman, true, 50},
                      {TFieldType::WideString, "ClientTel", LblClientTel, true, 50},
                      {TFieldType::WideString, "ClientFax", LblClientFax, true, 50},
                      {TFieldType::WideString, "ClientAddr", LblClientAddr, true, 100},
                      {TFieldType::WideString, "BatchNo", LblBatchNo, true, 30},
                      {TFieldType::Float, "Fund", u"金额"_s, true}});
    m_fundCn = AddFundCn(*this);
    AddStampFields(*this);
    // The amount of a bill is unsigned: a return would count as a receipt.
    SetSummedFields({});
    OnCalcFields = [this](TDataSet &) { CalcFundCn(); };
}

void TTakeoutSet::CalcFundCn()
{
    ::CalcFundCn(*this, m_fundCn);
}

int TTakeoutSet::QueryWhere(const RTakeoutWhere &where)
{
    m_where.SetAsData(where);
    return openBills(*this, takeoutKind(), criteriaOf(where), m_capped);
}

int TTakeoutSet::QueryById(int id)
{
    RTakeoutWhere w = EmptyTakeoutWhere();
    w.BillId = id;
    return QueryWhere(w);
}

TPutinWareSet::TPutinWareSet()
{
    // Line fields with the supplier as counterpart.
    addLineFields(*this, false);
}

int TPutinWareSet::QueryWhere(const RPutinWhere &where)
{
    m_where.SetAsData(where);
    return openLines(*this, putinKind(), criteriaOf(where), m_capped);
}

TTakeoutWareSet::TTakeoutWareSet()
{
    // Line fields with the client as counterpart.
    addLineFields(*this, true);
}

int TTakeoutWareSet::QueryWhere(const RTakeoutWhere &where)
{
    m_where.SetAsData(where);
    return openLines(*this, takeoutKind(), criteriaOf(where), m_capped);
}

TPutinWareSumSet::TPutinWareSumSet()
{
    addSumFields(*this);
    // Pointers to the four sum fields are kept for the accessors; the fields were added just
    // before by addSumFields.
    m_wareId = FieldByName(u"WareId"_s);
    m_qty = FieldByName(u"tQty"_s);
    m_fund = FieldByName(u"tFund"_s);
    m_cnt = FieldByName(u"tCnt"_s);
}

int TPutinWareSumSet::QueryWhere(const RPutinWhere &where)
{
    m_where.SetAsData(where);
    return openSums(*this, putinKind(), criteriaOf(where));
}

TTakeoutWareSumSet::TTakeoutWareSumSet()
{
    // Same fields as the stock-in sums, without cached field pointers.
    addSumFields(*this);
}

int TTakeoutWareSumSet::QueryWhere(const RTakeoutWhere &where)
{
    m_where.SetAsData(where);
    return openSums(*this, takeoutKind(), criteriaOf(where));
}
