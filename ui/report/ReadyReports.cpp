/*
 * Registers, for each report group, a maker that builds that group's ready template. Purchasing
 * bills print as forms over variables with their lines as d0. Sales bills print from the list row
 * d0 and the lines d1. Settlement documents use either style. Column lists come either from named
 * variables with shared labels or from the fields of the document's data-set classes, picked by
 * name. Each helper hands AddDefaultReport a lambda that constructs the data sets and the template
 * only when it is called.
 */
#include "ui/report/ReadyReports.h"

#include "finance/FinanceBills.h"
#include "purchasing/InvBill2.h"
#include "purchasing/OrderLineSets.h"
#include "purchasing/PlanLineSets.h"
#include "purchasing/PurchaseKinds.h"
#include "purchasing/PurchaseLineSets.h"
#include "report/DefaultReports.h"
#include "report/ReportTemplates.h"
#include "sales/SaleQueries.h"
#include "sales/SalesBills.h"
#include "sales/SalesLineSets.h"
#include "sales/SalesQueries.h"
#include "warehouse/WhReports.h"

using namespace Qt::StringLiterals;

namespace {

// Columns of printed variables by name, each with the label the documents print it with
// (unless `labels` names another); amounts get their display format.
QList<TTemplateColumn> variables(const QStringList &names,
                                 const QHash<QString, QString> &labels = {})
{
    // Labels shared by the documents. The lookup order is the caller's labels, then this table,
    // then an empty label.
    static const QHash<QString, QString> common{{u"Code"_s, u"单号"_s},
                                                {u"BizDate"_s, u"日期"_s},
                                                {u"Supplier"_s, u"供应商"_s},
                                                {u"UserCode"_s, u"原单号"_s},
                                                {u"Dept"_s, u"部门"_s},
                                                {u"Type"_s, u"类型"_s},
                                                {u"TypeName"_s, u"类型"_s},
                                                {u"Buyman"_s, u"采购员"_s},
                                                {u"HandmanName"_s, u"经手人"_s},
                                                {u"Handman"_s, u"经手人"_s},
                                                {u"TimeLimit"_s, u"交货期"_s},
                                                {u"Paymethod"_s, u"付款方式"_s},
                                                {u"SupplierLinkman"_s, u"联系人"_s},
                                                {u"SupplierTel"_s, u"电话"_s},
                                                {u"TotalFund"_s, u"合计金额"_s},
                                                {u"Fund"_s, u"金额"_s},
                                                {u"Prefund"_s, u"预付"_s},
                                                {u"OtherFund"_s, u"其他款"_s},
                                                {u"Sign"_s, u"方向"_s},
                                                {u"BankName"_s, u"帐户"_s},
                                                {u"Item"_s, u"项目"_s},
                                                {u"Note"_s, u"备注"_s},
                                                {u"Billman"_s, u"制单人"_s},
                                                {u"BillTime"_s, u"制单时间"_s},
                                                {u"Checkman"_s, u"审核人"_s},
                                                {u"CheckTime"_s, u"审核时间"_s}};
    // Money variables print with two decimals, so 1234.5 shows as 1234.50.
    static const QStringList amounts{u"TotalFund"_s, u"Fund"_s, u"Prefund"_s, u"OtherFund"_s};
    QList<TTemplateColumn> columns;
    for (const QString &name : names) {
        // Each name becomes a column whose field is the name itself.
        TTemplateColumn c;
        c.field = name;
        c.label = labels.value(name, common.value(name));
        if (amounts.contains(name))
            c.format = u"0.00"_s;
        columns << c;
    }
    return columns;
}

QList<TTemplateColumn> stampVariables()
{
    // These are the four stamp variables that AddStampVariables fills, labelled from the common
    // table.
    return variables({u"Billman"_s, u"BillTime"_s, u"Checkman"_s, u"CheckTime"_s});
}

// The header list's stamps, as its fields name them.
QList<TTemplateColumn> stampsOf(const QList<TTemplateColumn> &header)
{
    // Unlike stampVariables, these columns come from the header's own field columns and keep
    // whatever those columns carry.
    return PickColumns(header, {u"Billman"_s, u"BillTime"_s, u"Checkman"_s, u"CheckTime"_s});
}

// --- purchasing: the windows hand over variables and the lines as d0 ----------------------

template <class Lines>
void addPurchase(int group, int kind, const QList<TTemplateColumn> &head,
                 const QStringList &own = {}, bool capitals = true)
{
    // The lambda captures by value, so head and own outlive this call. The lines set is
    // constructed inside the maker only to read its columns. With capitals false, an empty string
    // replaces TotalFund as FormTemplate's last argument.
    AddDefaultReport(group, [=] {
        Lines lines;
        return FormTemplate(PurchaseKind(kind).caption, head, LineColumnsOf(lines, own),
                            stampVariables(), capitals ? u"TotalFund"_s : QString());
    });
}

void registerPurchaseReports()
{
    // Each call pairs a group number with a purchase kind, whose caption titles the form. It then
    // passes the header variables and any extra line fields.
    addPurchase<TBuydlSet>(
        1001, BillKindBuy,
        variables({u"Code"_s, u"BizDate"_s, u"Supplier"_s, u"UserCode"_s, u"Dept"_s, u"Type"_s,
                   u"Buyman"_s, u"TotalFund"_s, u"Note"_s}));
    addPurchase<TQuadlSet>(1072, BillKindQua,
                           variables({u"Code"_s, u"BizDate"_s, u"UserCode"_s, u"HandmanName"_s,
                                      u"TotalFund"_s, u"Note"_s}),
                           {u"SupplierName"_s, u"BuyDate"_s, u"UnQty"_s, u"Quatxt"_s});
    // The plan and application headers list no TotalFund, so that argument is left empty. Their
    // own field names get local labels.
    addPurchase<TPlandlSet>(1054, BillKindPlan,
                            variables({u"Code"_s, u"BizDate"_s, u"PlanName"_s, u"Dept"_s,
                                       u"TimeLimit"_s, u"BatchNo"_s, u"Note"_s},
                                      {{u"PlanName"_s, u"计划名称"_s},
                                       {u"TimeLimit"_s, u"期限"_s},
                                       {u"BatchNo"_s, u"批号"_s}}),
                            {}, false);
    addPurchase<TAppdlSet>(1065, BillKindApp,
                           variables({u"Code"_s, u"BizDate"_s, u"AppName"_s, u"Dept"_s,
                                      u"AppmanName"_s, u"TimeLimit"_s, u"AppCode"_s, u"Note"_s},
                                     {{u"AppName"_s, u"申请名称"_s},
                                      {u"AppmanName"_s, u"申请人"_s},
                                      {u"TimeLimit"_s, u"期限"_s},
                                      {u"AppCode"_s, u"申请单号"_s}}),
                           {u"Purpose"_s, u"Deadline"_s}, false);
    // The purchase order adds the line Discount field. It takes its TypeName, supplier contact and
    // telephone labels from the common table.
    addPurchase<TbuOrderdlSet>(
        1048, BillKindBuOrder,
        variables({u"Code"_s, u"BizDate"_s, u"Supplier"_s, u"UserCode"_s, u"Dept"_s, u"TypeName"_s,
                   u"Paymethod"_s, u"Buyman"_s, u"TimeLimit"_s, u"SupplierLinkman"_s,
                   u"SupplierTel"_s, u"TotalFund"_s, u"Note"_s}),
        {u"Discount"_s});
    addPurchase<TInquirydlSet>(
        1055, BillKindInquiry,
        variables({u"Code"_s, u"BizDate"_s, u"Supplier"_s, u"UserCode"_s, u"Dept"_s, u"Buyman"_s,
                   u"TimeLimit"_s, u"SupplierLinkman"_s, u"SupplierTel"_s, u"TotalFund"_s,
                   u"Note"_s}));
    // The invoice relabels BizDate through the labels argument and adds the line Tax field.
    addPurchase<TbuInvdlSet>(1068, BillKindInv,
                             variables({u"Code"_s, u"BizDate"_s, u"Supplier"_s, u"InvCode"_s,
                                        u"InvNo"_s, u"HandmanName"_s, u"TotalFund"_s, u"Note"_s},
                                       {{u"BizDate"_s, u"开票日期"_s},
                                        {u"InvCode"_s, u"发票代码"_s},
                                        {u"InvNo"_s, u"发票号码"_s}}),
                             {u"Tax"_s});
}

// --- sales: the windows hand over the bill's row of its list (d0) and the lines (d1) -------

template <class Head, class Lines>
void addSales(int group, int kind, const QStringList &head, const QStringList &own = {})
{
    // The header columns are read once and used twice: for the picked header fields and for the
    // stamps. The total expression sums Fund over the lines in d1.
    AddDefaultReport(group, [=] {
        Head header;
        Lines lines;
        const QList<TTemplateColumn> all = ColumnsOf(header);
        return BillTemplate(SalesKind(kind).caption, PickColumns(all, head),
                            LineColumnsOf(lines, own), stampsOf(all), u"SUM(d1.Fund)"_s);
    });
}

void registerSalesReports()
{
    // Every sales bill shares this list of header field names, picked from its own header set's
    // columns.
    const QStringList head{u"Code"_s,       u"OldCode"_s,       u"BizDate"_s,     u"InvDate"_s,
                           u"ClientName"_s, u"ClientLinkman"_s, u"ClientTel"_s,   u"InvCode"_s,
                           u"InvNo"_s,      u"DeptName"_s,      u"SalemanName"_s, u"HandmanName"_s,
                           u"TypeName"_s,   u"TimeLimit"_s,     u"Conveyancer"_s, u"Transcode"_s,
                           u"Transcosts"_s, u"DiscountFund"_s,  u"TotalFund"_s,   u"Note"_s};
    addSales<TQuotSet, TQuotdlSet>(55, BillKindQuot, head);
    // Orders and sales add the line Discount field, invoices add Tax, and quotations add nothing
    // extra.
    addSales<TOrderSet, TOrderdlSet>(48, BillKindOrder, head, {u"Discount"_s});
    addSales<TSaleSet, TSaledlSet>(1, BillKindSale, head, {u"Discount"_s});
    addSales<TSlInvSet, TSlInvdlSet>(66, BillKindSlInv, head, {u"Tax"_s});
}

// --- settlement ---------------------------------------------------------------------------

// A document kept as one row of its list (d0): its fields in the header, no lines.
template <class Set> void addRecord(int group, int kind, const QStringList &head)
{
    AddDefaultReport(group, [=] {
        Set set;
        QList<TTemplateColumn> all = ColumnsOf(set);
        // SignName is appended as an extra labelled column so that head can name it. The document
        // gets no lines, and its total is the row's own Fund.
        TTemplateColumn sign;
        sign.field = u"SignName"_s;
        sign.label = u"方向"_s;
        all << sign;
        return BillTemplate(FinanceKind(kind).caption, PickColumns(all, head), {}, stampsOf(all),
                            u"d0.Fund"_s);
    });
}

void registerFinanceReports()
{
    // The settlement documents call the number 编号 and the partner 单位.
    const QHash<QString, QString> labels{{u"Code"_s, u"编号"_s}, {u"Supplier"_s, u"单位"_s}};
    // The payment form takes its lines' columns as they are and totals TotalFund.
    AddDefaultReport(1005, [labels] {
        TPaymentdlSet lines;
        return FormTemplate(
            FinanceKind(BillKindPayment).caption,
            variables({u"Code"_s, u"BizDate"_s, u"Supplier"_s, u"Sign"_s, u"BankName"_s,
                       u"Handman"_s, u"Prefund"_s, u"OtherFund"_s, u"TotalFund"_s, u"Note"_s},
                      labels),
            ColumnsOf(lines), stampVariables(), u"TotalFund"_s);
    });
    // The payable form has no lines; its total is the single Fund variable.
    AddDefaultReport(1006, [labels] {
        return FormTemplate(FinanceKind(BillKindShldout).caption,
                            variables({u"Code"_s, u"BizDate"_s, u"Supplier"_s, u"Item"_s, u"Fund"_s,
                                       u"Sign"_s, u"Handman"_s, u"Note"_s},
                                      labels),
                            {}, stampVariables(), u"Fund"_s);
    });
    // Among the settlement bills, only the receipt is built from its list row plus lines. Its
    // total is the computed d0.TotalFundCalc.
    AddDefaultReport(5, [] {
        TReceiptSet head;
        TReceiptdlSet lines;
        const QList<TTemplateColumn> all = ColumnsOf(head);
        return BillTemplate(FinanceKind(BillKindReceipt).caption,
                            PickColumns(all, {u"Code"_s, u"BizDate"_s, u"ClientName"_s,
                                              u"Prefund"_s, u"OtherFund"_s, u"TotalFundCalc"_s,
                                              u"BankName"_s, u"HandmanName"_s, u"Note"_s}),
                            ColumnsOf(lines), stampsOf(all), u"d0.TotalFundCalc"_s);
    });
    // Receivables and outlays each print as one row with no lines.
    addRecord<TShldinSet>(6, BillKindShldin,
                          {u"Code"_s, u"BizDate"_s, u"ClientName"_s, u"ItemName"_s, u"Fund"_s,
                           u"SignName"_s, u"HandmanName"_s, u"DeptName"_s, u"Note"_s});
    addRecord<TOutlaySet>(59, BillKindOutlay,
                          {u"Code"_s, u"BizDate"_s, u"ItemName"_s, u"Fund"_s, u"SignName"_s,
                           u"BankName"_s, u"ClientName"_s, u"DeptName"_s, u"SalemanName"_s,
                           u"HandmanName"_s, u"Note"_s});
}

} // namespace

void RegisterReadyReports()
{
    // Warehouse templates are registered by their own module, ahead of the others.
    RegisterWarehouseReports();
    registerPurchaseReports();
    registerSalesReports();
    registerFinanceReports();
}

void InstallReadyReports()
{
    // Makers are added before the filler is installed, so any database filled from then on
    // receives all of them.
    RegisterReadyReports();
    InstallDefaultReports();
}
