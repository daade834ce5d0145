/*
 * The supplier price list. It has a criteria row, the description of an RSuppware row (table, key,
 * and each column with its member and caption), the query that joins each price row to its
 * supplier and ware, and a save that refuses a row of the wrong supplier. TSuppwareSet owns its
 * criteria row. Query and SaveRow both read the row's supplier criterion, so the rows saved are
 * the ones the list shows. GetWareBuyer separately looks up the buyer of a ware's category and
 * loads that employee.
 */
#include "purchasing/SuppwareSet.h"

#include "core/DisplaySettings.h"
#include "core/Variants.h"
#include "core/masterdata/DictionarySets.h"
#include "core/masterdata/SqlCriteria.h"

#include <QSqlQuery>

using namespace Qt::StringLiterals;

TSuppwareWhere::TSuppwareWhere()
{
    // The field pointers are kept so the accessors need no lookup by name.
    m_supplierId = AddFieldDef(TFieldType::Integer, u"SupplierId"_s, QString(), true);
    m_suppName = AddFieldDef(TFieldType::WideString, u"SuppName"_s, QString(), true, 50);
    m_suppCredits = AddFieldDef(TFieldType::WideString, u"SuppCredits"_s, QString(), true, 50);
    m_wareId = AddFieldDef(TFieldType::Integer, u"WareId"_s, QString(), true);
    // Only the first five ware texts are criteria; they pair with the five ware columns Query
    // searches.
    for (int i = 0; i < 5; ++i)
        m_wareS[i] =
            AddFieldDef(TFieldType::WideString, u"WareS%1"_s.arg(i + 1, 2, 10, QLatin1Char('0')),
                        QString(), true, 50);
    CreateDataSet();
    Reset();
}

namespace {

TMasterKind<RSuppware> buildKind()
{
    using R = RSuppware;
    constexpr auto Int = TFieldType::Integer;
    constexpr auto Text = TFieldType::WideString;
    TMasterKind<R> k;
    k.table = u"suppwares"_s;
    k.id = &R::Id;
    k.fields = {Fld<R>(u"Id"_s, &R::Id, Int, {}, false, -1, InSet),
                Fld<R>(u"SupplierId"_s, &R::SupplierId, Int, {}, false),
                Fld<R>(u"SuppName"_s, &R::SuppName, Text, u"供应商"_s, true, 50, InSet),
                Fld<R>(u"SuppLinkman"_s, &R::SuppLinkman, Text, u"联系人"_s, true, 50, InSet),
                Fld<R>(u"SuppMobile"_s, &R::SuppMobile, Text, u"手机号码"_s, true, 50, InSet),
                Fld<R>(u"SuppTel"_s, &R::SuppTel, Text, u"联系电话"_s, true, 50, InSet),
                Fld<R>(u"SuppFax"_s, &R::SuppFax, Text, u"传真号码"_s, true, 50, InSet),
                Fld<R>(u"SuppAddr"_s, &R::SuppAddr, Text, u"联系地址"_s, true, 50, InSet),
                Fld<R>(u"SuppCredits"_s, &R::SuppCredits, Text, u"信用评价"_s, true, 50, InSet),
                Fld<R>(u"WareId"_s, &R::WareId, Int, {}, false)};
    // The twelve ware texts get no caption here; SuppwareKind sets their labels and visibility.
    QString R::*wares[] = {&R::WareS01, &R::WareS02, &R::WareS03, &R::WareS04,
                           &R::WareS05, &R::WareS06, &R::WareS07, &R::WareS08,
                           &R::WareS09, &R::WareS10, &R::WareS11, &R::WareS12};
    for (int i = 0; i < 12; ++i)
        k.fields << Fld<R>(u"WareS%1"_s.arg(i + 1, 2, 10, QLatin1Char('0')), wares[i], Text, {},
                           true, 50, InSet);
    k.fields << Fld<R>(u"Price"_s, &R::Price, TFieldType::Float, u"单价"_s)
             << Fld<R>(u"TaxPrice"_s, &R::TaxPrice, TFieldType::Float, u"含税价"_s)
             << Fld<R>(u"Notes"_s, &R::Notes, Text, u"备注"_s, true, 250);
    return k;
}

} // namespace

const TMasterKind<RSuppware> &SuppwareKind()
{
    // The kind is built once, but the loop below runs on every call. A caption changed in the
    // display settings is therefore taken up the next time the kind is asked for.
    static TMasterKind<RSuppware> k = buildKind();
    const QString *captions[] = {&LblWareS01, &LblWareS02, &LblWareS03, &LblWareS04,
                                 &LblWareS05, &LblWareS06, &LblWareS07, &LblWareS08,
                                 &LblWareS09, &LblWareS10, &LblWareS11, &LblWareS12};
    // A spare field nobody has named yet stays out of sight.
    for (auto &f : k.fields)
        if (f.name.startsWith(u"WareS"_s)) {
            // Takes the digits after "WareS": WareS07 gives 7, which reads captions[6]. This
            // relies on every ware field having a two-digit number from 01 to 12.
            f.label = *captions[f.name.mid(5).toInt() - 1];
            f.visible = !IsPlaceholderCaption(f.label);
        }
    return k;
}

TSuppwareSet::TSuppwareSet() : m_where(std::make_unique<TSuppwareWhere>()) {}

TSuppwareSet::~TSuppwareSet() = default;

int TSuppwareSet::Query()
{
    TSuppwareWhere &w = *m_where;
    w.UpdateRecord();
    TSqlCriteria c(Database().Dialect());
    // The test is for Null rather than for a positive id, so any set id, even 0, adds a condition.
    if (!w.SupplierIdFld()->IsNull())
        c.equals(u"s.Id"_s, w.SupplierIdFld()->AsInteger());
    if (!w.SuppNameFld()->AsString().isEmpty())
        c.contains(u"s.Name"_s, w.SuppNameFld()->AsString());
    // The credit rating must match exactly, while the supplier name only has to contain the text.
    if (!w.SuppCreditsFld()->AsString().isEmpty())
        c.equals(u"s.Credits"_s, w.SuppCreditsFld()->AsString());
    if (!w.WareIdFld()->IsNull())
        c.equals(u"w.Id"_s, w.WareIdFld()->AsInteger());
    // columns[i] is the column aliased WareS(i+1) in the select. For example, the text of
    // WareSFld(2) searches w.Name.
    const QString columns[] = {u"w.Code"_s, u"w.Name"_s, u"w.LookId"_s, u"w.PartNo"_s,
                               u"w.Brand"_s};
    for (int i = 0; i < 5; ++i)
        if (!w.WareSFld(i + 1)->AsString().isEmpty())
            c.contains(columns[i], w.WareSFld(i + 1)->AsString());
    // Left joins keep a price row whose supplier or ware is gone, with empty texts. No order by is
    // given.
    return OpenSql(
        u"select m.Id, m.SupplierId, s.Name as SuppName, s.Linkman as SuppLinkman, s.Mobile as "
        "SuppMobile, s.Tel as SuppTel, s.Fax as SuppFax, s.Addr as SuppAddr, s.Credits as "
        "SuppCredits, m.WareId, w.Code as WareS01, w.Name as WareS02, w.LookId as WareS03, "
        "w.PartNo as WareS04, w.Brand as WareS05, w.Package as WareS06, w.Barcode as WareS07, "
        "w.S08 as WareS08, w.S09 as WareS09, w.S10 as WareS10, w.S11 as WareS11, w.Unit as "
        "WareS12, m.Price, m.TaxPrice, m.Notes from ((suppwares m left join supplier s on "
        "m.SupplierId=s.Id) left join ware w on m.WareId=w.Id)"_s +
            c.whereText(),
        c.params());
}

bool TSuppwareSet::SaveRow(RSuppware &r)
{
    const TField *listed = m_where->SupplierIdFld();
    // With supplier 5 listed, a row of supplier 7 is refused. With no supplier criterion, any
    // positive supplier is accepted.
    if (r.SupplierId <= 0 || (!listed->IsNull() && listed->AsInteger() != r.SupplierId))
        return false;
    return TMasterSet::SaveRow(r);
}

bool TCataAssignSet::GetWareBuyer(int wareId, REmployee &buyer)
{
    // Cleared first, so every false return leaves an empty buyer.
    buyer = REmployee{};
    // The left join still yields a row for a ware without a category, with a Null BuymanId.
    QSqlQuery q = AppDatabase().OpenQuery(
        u"select BuymanId from ware w left join wareclass c on w.ClassId=c.Id where w.Id=:WareId"_s,
        {DBParam(u"WareId"_s, wareId)});
    // No row means no ware of that id.
    if (!q.next())
        return false;
    const int buyman = q.value(0).isNull() ? 0 : q.value(0).toInt();
    if (buyman <= 0)
        return false;
    // The result of loading the employee decides the last case.
    return TEmployeeSet::Load(buyman, buyer);
}
