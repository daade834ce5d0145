/*
 * Registers the ready report templates of the sales order types and of the four sales documents.
 * Each document's template comes from a fresh header set and line set: header columns picked by
 * one shared name list, the line columns plus the kind's own extras, the stamp columns, and a
 * total summed over the lines' Fund.
 */
#include "sales/SalesReports.h"

#include "report/DefaultReports.h"
#include "report/ReportTemplates.h"
#include "sales/SaleQueries.h"
#include "sales/SalesBills.h"
#include "sales/SalesLineSets.h"
#include "sales/SalesQueries.h"
#include "sales/SalesTypeSets.h"

using namespace Qt::StringLiterals;

namespace {

// The sales windows hand over the bill's row of its list (d0) and the lines (d1).

template <class Head, class Lines>
void addSales(int group, int kind, const QStringList &head, const QStringList &own = {})
{
    // head and own are captured by copy, so the caller's lists need not outlive this call.
    AddDefaultReport(group, [=] {
        Head header;
        Lines lines;
        const QList<TTemplateColumn> all = ColumnsOf(header);
        // Titled as the operators know the kind: 销售发票 rather than a bare 发票.
        return BillTemplate(SalesKind(kind).rightsCaption(), PickColumns(all, head),
                            LineColumnsOf(lines, own), StampsOf(all), u"SUM(d1.Fund)"_s);
    });
}

} // namespace

void RegisterSalesReports()
{
    AddRecordListReport<TOrderTypeSet>(64, u"销售订单类型"_s);
    // One name list serves all four kinds, though it names fields of different heads: InvNo
    // belongs to an invoice, Transcosts to a sale.
    const QStringList head{u"Code"_s,       u"OldCode"_s,       u"BizDate"_s,     u"InvDate"_s,
                           u"ClientName"_s, u"ClientLinkman"_s, u"ClientTel"_s,   u"InvCode"_s,
                           u"InvNo"_s,      u"DeptName"_s,      u"SalemanName"_s, u"HandmanName"_s,
                           u"TypeName"_s,   u"TimeLimit"_s,     u"Conveyancer"_s, u"Transcode"_s,
                           u"Transcosts"_s, u"DiscountFund"_s,  u"TotalFund"_s,   u"Note"_s};
    addSales<TQuotSet, TQuotdlSet>(55, BillKindQuot, head);
    addSales<TOrderSet, TOrderdlSet>(48, BillKindOrder, head, {u"Discount"_s});
    addSales<TSaleSet, TSaledlSet>(1, BillKindSale, head, {u"Discount"_s});
    addSales<TSlInvSet, TSlInvdlSet>(66, BillKindSlInv, head, {u"Tax"_s});
}
