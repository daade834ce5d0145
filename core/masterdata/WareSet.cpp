/*
 * Builds the ware kind, the field layout shared by every ware set, and implements TWareSet. Query
 * turns the criteria row held in m_where into a statement and opens it. Category moves write to
 * the database first and then update the shown row. Three client-side filters narrow the open set:
 * by category, by the five stored filter parts, or by a criteria row. priceFigure runs one scalar
 * query on sale lines for the current ware.
 */
#include "core/masterdata/WareSet.h"

#include "core/DisplaySettings.h"
#include "core/masterdata/RowFilter.h"
#include "core/masterdata/WareQuery.h"

using namespace Qt::StringLiterals;

namespace {

// Built once by WareKind. The labels given here are defaults; WareKind overwrites the
// user-captioned ones.
TMasterKind<RWare> buildWareKind()
{
    using R = RWare;
    constexpr auto Int = TFieldType::Integer;
    constexpr auto Text = TFieldType::WideString;
    constexpr auto Float = TFieldType::Float;
    TMasterKind<R> k;
    k.table = u"ware"_s;
    k.id = &R::Id;
    // Rows are saved as updates when the Id test TUpdateTest::NonZero passes.
    k.updateWhen = TUpdateTest::NonZero;
    auto classId = Fld<R>(u"ClassId"_s, &R::ClassId, Int, {}, false);
    classId.nullUnlessPositive = true;
    k.fields = {
        Fld<R>(u"Id"_s, &R::Id, Int, u"ID"_s, true, -1, InSet),
        classId,
        Fld<R>(u"CataCode"_s, &R::CataCode, Text, u"类别编码"_s, false, 50, InSet),
        Fld<R>(u"CataName"_s, &R::CataName, Text, u"类别"_s, true, 50, InSet),
        Fld<R>(u"CataPath"_s, &R::CataPath, Text, u"分类"_s, false, 50, InSet),
        Fld<R>(u"Code"_s, &R::Code, Text, u"货号"_s, true, 30),
        Fld<R>(u"Name"_s, &R::Name, Text, {}, true, 30),
        Fld<R>(u"LookId"_s, &R::LookId, Text, u"助查码"_s, true, 30),
        Fld<R>(u"PartNo"_s, &R::PartNo, Text, {}, true, 200),
        Fld<R>(u"Brand"_s, &R::Brand, Text, {}, true, 30),
        Fld<R>(u"Package"_s, &R::Package, Text, {}, true, 30),
        Fld<R>(u"Barcode"_s, &R::Barcode, Text, {}, true, 30),
        Fld<R>(u"Unit"_s, &R::Unit, Text, {}, true, 30),
        Fld<R>(u"S08"_s, &R::S08, Text, {}, true, 50),
        Fld<R>(u"S09"_s, &R::S09, Text, {}, true, 50),
        Fld<R>(u"S10"_s, &R::S10, Text, {}, true, 50),
        Fld<R>(u"S11"_s, &R::S11, Text, {}, true, 50),
        Fld<R>(u"F01"_s, &R::F01, Float, {}),
        Fld<R>(u"F02"_s, &R::F02, Float, {}),
        Fld<R>(u"F03"_s, &R::F03, Float, {}),
        Fld<R>(u"F04"_s, &R::F04, Float, {}),
        Fld<R>(u"F05"_s, &R::F05, Float, {}),
        Fld<R>(u"Note"_s, &R::Note, Text, u"备注"_s, true, 50),
        Fld<R>(u"CostPrice"_s, &R::CostPrice, Float, u"入库成本价"_s),
        Fld<R>(u"InnerPrice"_s, &R::InnerPrice, Float, u"对内结算价"_s),
        Fld<R>(u"SalePrice1"_s, &R::SalePrice1, Float, u"销售建议价1"_s),
        Fld<R>(u"SalePrice2"_s, &R::SalePrice2, Float, u"销售建议价2"_s),
        Fld<R>(u"SalePrice3"_s, &R::SalePrice3, Float, u"销售建议价3"_s),
        Fld<R>(u"ProfitRate"_s, &R::ProfitRate, Int, u"销售提成率"_s),
        Fld<R>(u"InPrice"_s, &R::InPrice, Float, u"入库价"_s),
        Fld<R>(u"OutPrice"_s, &R::OutPrice, Float, u"出库价"_s),
        Fld<R>(u"MinQty"_s, &R::MinQty, Float, u"库存下限"_s),
        Fld<R>(u"MaxQty"_s, &R::MaxQty, Float, u"库存上限"_s),
        // No costing method stays Null (not method 0).
        Fld<R>(u"CostId"_s, &R::CostId, Int, {}, false),
        Fld<R>(u"CostName"_s, &R::CostName, Text, u"成本核算法"_s, true, -1, InSet),
        Fld<R>(u"Location"_s, &R::Location, Text, {}, true, 50),
    };
    k.openById = WareByIdStatement();
    k.openAll = AllWaresStatement();
    return k;
}

} // namespace

// The kind is built once, but captions are copied in on every call, so a caption changed since the
// last call appears the next time the kind is asked for.
const TMasterKind<RWare> &WareKind()
{
    static TMasterKind<RWare> k = buildWareKind();
    // The user's captions as they stand now.
    const std::pair<const char *, const QString *> captions[] = {
        {"Name", &LblWareS02},      {"PartNo", &LblWareS04},  {"Brand", &LblWareS05},
        {"Package", &LblWareS06},   {"Barcode", &LblWareS07}, {"Unit", &LblWareS12},
        {"S08", &LblWareS08},       {"S09", &LblWareS09},     {"S10", &LblWareS10},
        {"S11", &LblWareS11},       {"F01", &LblWareF01},     {"F02", &LblWareF02},
        {"F03", &LblWareF03},       {"F04", &LblWareF04},     {"F05", &LblWareF05},
        {"Location", &LblLocation},
    };
    // Each field whose name is in the table takes the current caption; the other fields keep the
    // labels buildWareKind gave them.
    for (auto &f : k.fields)
        for (const auto &[name, caption] : captions)
            if (f.name == QLatin1String(name))
                f.label = *caption;
    return k;
}

TWareSet::TWareSet() : m_where(std::make_unique<TWareWhere>()) {}

TWareSet::~TWareSet() = default;

// The statement is rebuilt from the criteria row on each call, in the open database's SQL dialect.
int TWareSet::Query()
{
    const TWareStatement st = WareQueryStatement(m_where->GetAsData(), Database().Dialect());
    return OpenSql(st.sql, st.params);
}

// The record replaces the criteria row first, so later Query calls reuse these criteria.
int TWareSet::QueryWhere(const RWareWhere &w)
{
    m_where->SetAsData(w);
    return Query();
}

// Returns the number of rows the update touched. A target Id <= 0 writes Null, so the moved wares
// end up with no category.
int TWareSet::MoveCata(const RWareCata &from, const RWareCata &to)
{
    const QVariant newId = to.Id > 0 ? QVariant(to.Id) : Null();
    if (from.Id > 0)
        return AppDatabase().ExecSQL(
            u"update ware set ClassId=:NewClassId where ClassId=:OldClassId"_s,
            {DBParam(u"NewClassId"_s, newId), DBParam(u"OldClassId"_s, from.Id)});
    // "No category" as the source: the wares that have none.
    return AppDatabase().ExecSQL(u"update ware set ClassId=:NewClassId where ClassId is null"_s,
                                 {DBParam(u"NewClassId"_s, newId)});
}

// A class Id that VarPositive rejects is written as Null. True only when exactly one ware row
// changed.
bool UpdateWareClassId(const QVariant &classId, int id)
{
    return AppDatabase().ExecSQL(u"update ware set ClassId=:ClassId where Id=:Id"_s,
                                 {DBParam(u"ClassId"_s, VarPositive(classId) ? classId : Null()),
                                  DBParam(u"Id"_s, id)}) == 1;
}

// The database is written before the row is edited. If the update fails, the shown row keeps its
// old category. For no category, the code and name are cleared along with ClassId.
bool TWareSet::SetCata(const RWareCata &cata)
{
    if (!Active() || IsEmpty())
        return false;
    const QVariant classId = cata.Id > 0 ? QVariant(cata.Id) : Null();
    if (!UpdateWareClassId(classId, IdFld()->AsInteger()))
        return false;
    Edit();
    ClassIdFld()->SetAsVariant(classId);
    CataCodeFld()->SetAsString(cata.Id > 0 ? cata.Code : QString());
    CataNameFld()->SetAsString(cata.Id > 0 ? cata.Name : QString());
    Post();
    return true;
}

void TWareSet::FilterByCata(const QString &code)
{
    TRowFilter f;
    f.treeScope(code, ClassIdFld(), CataCodeFld());
    f.applyTo(*this, true);
}

// An out-of-range index is ignored. A part set while the set is closed is stored, and applies at
// the next SetFilterValue made while the set is open.
void TWareSet::SetFilterValue(int index, const QString &value)
{
    if (index < 0 || index >= int(m_filterParts.size()))
        return;
    m_filterParts[size_t(index)] = value;
    if (Active())
        applyFilterParts();
}

// All five parts combine. The ClassIdFilter part holds a category code, scoped the same way as
// FilterByCata.
void TWareSet::applyFilterParts()
{
    TRowFilter f;
    f.treeScope(m_filterParts[ClassIdFilter], ClassIdFld(), CataCodeFld());
    const std::pair<FilterIndex, TField *> texts[] = {{LookIdFilter, LookIdFld()},
                                                      {WareNameFilter, NameFld()},
                                                      {PartNoFilter, PartNoFld()},
                                                      {WareCodeFilter, CodeFld()}};
    for (const auto &[index, field] : texts)
        if (!m_filterParts[index].isEmpty())
            f.contains(field, m_filterParts[index]);
    f.applyTo(*this, true);
}

// Works from the given criteria row, Location included, and leaves m_filterParts untouched.
void TWareSet::FilterWhere(TWareWhere &where)
{
    const RWareWhere w = where.GetAsData();
    TRowFilter f;
    f.treeScope(w.Cata.Code, ClassIdFld(), CataCodeFld());
    const std::pair<const QString *, TField *> texts[] = {
        {&w.LookId, LookIdFld()},    {&w.WareCode, CodeFld()},   {&w.WareName, NameFld()},
        {&w.PartNo, PartNoFld()},    {&w.Package, PackageFld()}, {&w.Barcode, BarcodeFld()},
        {&w.Location, LocationFld()}};
    for (const auto &[value, field] : texts)
        if (!value->isEmpty())
            f.contains(field, *value);
    f.applyTo(*this);
}

// 0 when the set is closed or empty, or when the query yields Null, as an aggregate over no sale
// lines does.
double TWareSet::priceFigure(const QString &sql) const
{
    if (!Active() || IsEmpty())
        return 0;
    const QVariant v = ScalarValue(sql, {DBParam(u"WareId"_s, IdFld()->AsInteger())});
    return v.isNull() ? 0 : v.toDouble();
}

double TWareSet::LowestInPrice() const
{
    return priceFigure(u"select min(Price) from saledl where WareId=:WareId"_s);
}

double TWareSet::HighestInPrice() const
{
    return priceFigure(u"select max(Price) from saledl where WareId=:WareId"_s);
}

double TWareSet::AvgInPrice() const
{
    return priceFigure(u"select avg(Price) from saledl where WareId=:WareId"_s);
}

// The latest sale by BizDate; on the same date the higher document Id wins.
double TWareSet::LastInPrice() const
{
    return priceFigure(u"select d.Price from saledl d, sale m where d.MastId=m.Id and "
                       "d.WareId=:WareId order by m.BizDate desc, m.Id desc limit 1"_s);
}
