/*
 * Defines the purchase invoice's document definition and instantiates its store, then sets up the
 * two sets the invoice screens read: the line fields of the invoice window and the header list of
 * the finder. Def builds the definition once from the generic invoice definition and adds the
 * receipt-line columns, joins, party and source. TbuInvSet's constructor declares the header
 * fields. Query then fills them from a select whose criteria are bound as parameters.
 */
#include "purchasing/InvBill2.h"

#include "core/docs/DocList.h"
#include "core/docs/DocStoreImpl.h"
#include "core/docs/InvoiceDef.h"
#include "core/masterdata/SqlCriteria.h"
#include "purchasing/BuyBill2.h"
#include "purchasing/PurchaseKinds.h"

using namespace Qt::StringLiterals;

template <> const TDocDef<RInv> &TDocStore<RInv>::Def()
{
    // The function-local static runs the lambda once, on the first call, so every later call
    // returns the same definition.
    static const TDocDef<RInv> def = [] {
        // A refused save names the first receipt line that another invoice holds.
        const TDocDef<RInv>::Ref supplier{
            u"SupplierId"_s,   u"supplier"_s,       u"s"_s, u"SupplierName"_s,
            &RInv::SupplierId, &RInv::SupplierName, true};
        TDocDef<RInv> d = InvoiceDef<RInv>(
            {PurchaseKind(BillKindInv), supplier, u"BuydlId"_s, &RInvdl::BuydlId, u"收货记录"_s});
        // The receipt line as it is now, quantity and amount in the direction of its type
        // as the picker shows them, so that saving a loaded invoice again keeps its total.
        d.lines << ReceiptLineColumns<RInvdl>(true);
        d.lineJoins = ReceiptLineJoins(true);
        d.party = {u"SupplierId"_s, u"supplier"_s, u"供货商"_s};
        d.sources = {{u"BuydlId"_s, u"buydl"_s, u"收货单"_s, u"buy"_s}};
        SeenAsShown(d, u"收货单"_s, u"WareS02"_s);
        return d;
    }();
    return def;
}

// These explicit instantiations pair with the extern template declarations in the header, so other
// units use these instances instead of compiling their own.
template struct TDocDef<RInv>;
template class TDocStore<RInv>;

TbuInvdlSet::TbuInvdlSet()
{
    using L = RInvdl;
    using T = TFieldType;
    TRecordFields<L> f =
        waredFields({LineField<L>(u"BuydlId"_s, &L::BuydlId, T::Integer, u"BuydlId"_s, false),
                     LineField<L>(u"WareId"_s, &L::WareId, T::Integer, u"WareId"_s, false)});
    f << LineField<L>(u"Qty"_s, &L::Qty, T::Float, u"数量"_s)
      << LineField<L>(u"Price"_s, &L::Price, T::Float, u"单价"_s)
      << LineField<L>(u"Fund"_s, &L::Fund, T::Float, u"金额"_s)
      << LineField<L>(u"Tax"_s, &L::Tax, T::Float, u"税率"_s)
      << LineField<L>(u"PurePrice"_s, &L::PurePrice, T::Float, u"去税价"_s)
      << LineField<L>(u"dlNote"_s, &L::dlNote, T::WideString, u"备注"_s, true, 50)
      << LineField<L>(u"OrderCode"_s, &L::OrderCode, T::WideString, u"订单号"_s, true, 20)
      << LineField<L>(u"PlanCode"_s, &L::PlanCode, T::WideString, u"计划号"_s, true, 20)
      << LineField<L>(u"AppCode"_s, &L::AppCode, T::WideString, u"申请号"_s, true, 20);
    DefineLines(f);
    // Amounts show with two decimals, so a fund of 12.5 reads as 12.50.
    FundFld()->SetDisplayFormat(u"0.00"_s);
}

TbuInvSet::TbuInvSet()
{
    using T = TFieldType;
    // The field names must match the columns and aliases of the select in Query, such as
    // SupplierName and HandmanName, or those fields stay empty.
    AddField(T::Integer, u"Id"_s, u"ID"_s, false);
    AddField(T::WideString, u"Code"_s, u"编号"_s, true, 20);
    AddField(T::WideString, u"InvCode"_s, u"发票代码"_s, true, 50);
    AddField(T::WideString, u"InvNo"_s, u"发票号码"_s, true, 50);
    AddField(T::DateTime, u"InvDate"_s, u"日期"_s, true);
    AddField(T::Integer, u"SupplierId"_s, u"SupplierId"_s, false);
    AddField(T::WideString, u"SupplierName"_s, u"供货商"_s, true, 50);
    AddField(T::Float, u"TotalFund"_s, u"金额"_s, true);
    AddField(T::Integer, u"HandmanId"_s, u"HandmanId"_s, false);
    AddField(T::WideString, u"HandmanName"_s, u"经手人"_s, true, 50);
    AddField(T::WideString, u"Note"_s, u"备注"_s, true, 50);
    AddField(T::WideString, u"Billman"_s, u"制单人"_s, true);
    AddField(T::DateTime, u"BillTime"_s, u"制单时间"_s, true);
    AddField(T::WideString, u"Checkman"_s, u"审核人"_s, true);
    AddField(T::DateTime, u"CheckTime"_s, u"审核时间"_s, true);
}

void TbuInvSet::Query(const RInvWhere &w, int newest)
{
    TSqlCriteria c(Database().Dialect());
    // toDate drops any time part, and both bounds are inclusive, so giving both dates keeps
    // invoices dated on either end.
    if (VarHasValue(w.BeginDate))
        c.add(u"m.InvDate>="_s + c.param(w.BeginDate.toDate()));
    if (VarHasValue(w.EndDate))
        c.add(u"m.InvDate<="_s + c.param(w.EndDate.toDate()));
    // A supplier Id of 0 or below leaves the list unfiltered by supplier.
    if (w.Supplier.Id > 0)
        c.equals(u"m.SupplierId"_s, w.Supplier.Id);
    const std::pair<QString, QString> texts[] = {
        {u"m.Code"_s, w.Code}, {u"m.InvCode"_s, w.InvCode}, {u"m.InvNo"_s, w.InvNo}};
    // Empty texts add no condition; each non-empty one is matched with contains on its column.
    for (const auto &[column, text] : texts)
        if (!text.isEmpty())
            c.contains(column, text);
    // A Null Checks keeps both states, true keeps only invoices with a CheckTime, and false keeps
    // only those without one.
    if (VarHasValue(w.Checks))
        c.add(w.Checks.toBool() ? u"(not m.CheckTime is null)"_s : u"m.CheckTime is null"_s);
    // The left joins keep invoices whose supplier or handler row is missing, with a null name. %1
    // takes the where clause, and %2 takes the order that newest selects.
    OpenSql(u"select m.Id, m.Code, m.InvCode, m.InvNo, m.InvDate, m.SupplierId, h.Name as "
            "SupplierName, m.TotalFund, m.HandmanId, e.Name as HandmanName, m.Note, m.Billman, "
            "m.BillTime, m.Checkman, m.CheckTime from buinvfrm m left join supplier h on "
            "m.SupplierId=h.Id left join employee e on m.HandmanId=e.Id%1%2"_s.arg(
                c.whereText(), ListOrder(u"m.Id"_s, u"m.Id"_s, newest)),
            c.params());
}
