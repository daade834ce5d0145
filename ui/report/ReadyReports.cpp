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

// Columns of printed variables: a label for each name; amounts get their display format.
QList<TTemplateColumn> variables(std::initializer_list<std::pair<const char *, QString>> names)
{
    static const QStringList amounts{u"TotalFund"_s, u"Fund"_s, u"Prefund"_s, u"OtherFund"_s};
    QList<TTemplateColumn> columns;
    for (const auto &[name, label] : names) {
        TTemplateColumn c;
        c.field = QLatin1String(name);
        c.label = label;
        if (amounts.contains(c.field))
            c.format = u"0.00"_s;
        columns << c;
    }
    return columns;
}

QList<TTemplateColumn> stampVariables()
{
    return variables({{"Billman", u"制单人"_s},
                      {"BillTime", u"制单时间"_s},
                      {"Checkman", u"审核人"_s},
                      {"CheckTime", u"审核时间"_s}});
}

// The header list's stamps, as its fields name them.
QList<TTemplateColumn> stampsOf(const QList<TTemplateColumn> &header)
{
    return PickColumns(header, {u"Billman"_s, u"BillTime"_s, u"Checkman"_s, u"CheckTime"_s});
}

// --- purchasing: the windows hand over variables and the lines as d0 ----------------------

template <class Lines>
void addPurchase(int group, int kind, const QList<TTemplateColumn> &head,
                 const QStringList &own = {}, bool capitals = true)
{
    AddDefaultReport(group, [=] {
        Lines lines;
        return FormTemplate(PurchaseKind(kind).caption, head, LineColumnsOf(lines, own),
                            stampVariables(), capitals ? u"TotalFund"_s : QString());
    });
}

void registerPurchaseReports()
{
    addPurchase<TBuydlSet>(1001, BillKindBuy,
                           variables({{"Code", u"单号"_s},
                                      {"BizDate", u"日期"_s},
                                      {"Supplier", u"供应商"_s},
                                      {"UserCode", u"原单号"_s},
                                      {"Dept", u"部门"_s},
                                      {"Type", u"类型"_s},
                                      {"Buyman", u"采购员"_s},
                                      {"TotalFund", u"合计金额"_s},
                                      {"Note", u"备注"_s}}));
    addPurchase<TQuadlSet>(1072, BillKindQua,
                           variables({{"Code", u"单号"_s},
                                      {"BizDate", u"日期"_s},
                                      {"UserCode", u"原单号"_s},
                                      {"HandmanName", u"经手人"_s},
                                      {"TotalFund", u"合计金额"_s},
                                      {"Note", u"备注"_s}}),
                           {u"SupplierName"_s, u"BuyDate"_s, u"UnQty"_s, u"Quatxt"_s});
    addPurchase<TPlandlSet>(1054, BillKindPlan,
                            variables({{"Code", u"单号"_s},
                                       {"BizDate", u"日期"_s},
                                       {"PlanName", u"计划名称"_s},
                                       {"Dept", u"部门"_s},
                                       {"TimeLimit", u"期限"_s},
                                       {"BatchNo", u"批号"_s},
                                       {"Note", u"备注"_s}}),
                            {}, false);
    addPurchase<TAppdlSet>(1065, BillKindApp,
                           variables({{"Code", u"单号"_s},
                                      {"BizDate", u"日期"_s},
                                      {"AppName", u"申请名称"_s},
                                      {"Dept", u"部门"_s},
                                      {"AppmanName", u"申请人"_s},
                                      {"TimeLimit", u"期限"_s},
                                      {"AppCode", u"申请单号"_s},
                                      {"Note", u"备注"_s}}),
                           {}, false);
    addPurchase<TbuOrderdlSet>(1048, BillKindBuOrder,
                               variables({{"Code", u"单号"_s},
                                          {"BizDate", u"日期"_s},
                                          {"Supplier", u"供应商"_s},
                                          {"UserCode", u"原单号"_s},
                                          {"Dept", u"部门"_s},
                                          {"TypeName", u"类型"_s},
                                          {"Paymethod", u"付款方式"_s},
                                          {"Buyman", u"采购员"_s},
                                          {"TimeLimit", u"交货期"_s},
                                          {"SupplierLinkman", u"联系人"_s},
                                          {"SupplierTel", u"电话"_s},
                                          {"TotalFund", u"合计金额"_s},
                                          {"Note", u"备注"_s}}),
                               {u"Discount"_s});
    addPurchase<TInquirydlSet>(1055, BillKindInquiry,
                               variables({{"Code", u"单号"_s},
                                          {"BizDate", u"日期"_s},
                                          {"Supplier", u"供应商"_s},
                                          {"UserCode", u"原单号"_s},
                                          {"Dept", u"部门"_s},
                                          {"Buyman", u"采购员"_s},
                                          {"TimeLimit", u"交货期"_s},
                                          {"SupplierLinkman", u"联系人"_s},
                                          {"SupplierTel", u"电话"_s},
                                          {"TotalFund", u"合计金额"_s},
                                          {"Note", u"备注"_s}}));
    addPurchase<TbuInvdlSet>(1068, BillKindInv,
                             variables({{"Code", u"单号"_s},
                                        {"BizDate", u"开票日期"_s},
                                        {"Supplier", u"供应商"_s},
                                        {"InvCode", u"发票代码"_s},
                                        {"InvNo", u"发票号码"_s},
                                        {"HandmanName", u"经手人"_s},
                                        {"TotalFund", u"合计金额"_s},
                                        {"Note", u"备注"_s}}),
                             {u"Tax"_s});
}

// --- sales: the windows hand over the bill's row of its list (d0) and the lines (d1) -------

template <class Head, class Lines>
void addSales(int group, int kind, const QStringList &head, const QStringList &own = {})
{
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
    const QStringList head{
        u"Code"_s,        u"OldCode"_s,       u"BizDate"_s,     u"InvDate"_s,    u"ClientName"_s,
        u"ClientLinkman"_s, u"ClientTel"_s,   u"InvCode"_s,     u"InvNo"_s,      u"DeptName"_s,
        u"SalemanName"_s, u"HandmanName"_s,   u"TypeName"_s,    u"TimeLimit"_s,  u"Conveyancer"_s,
        u"Transcode"_s,   u"Transcosts"_s,    u"DiscountFund"_s, u"TotalFund"_s, u"Note"_s};
    addSales<TQuotSet, TQuotdlSet>(55, BillKindQuot, head);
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
    AddDefaultReport(1005, [] {
        TPaymentdlSet lines;
        return FormTemplate(FinanceKind(BillKindPayment).caption,
                            variables({{"Code", u"编号"_s},
                                       {"BizDate", u"日期"_s},
                                       {"Supplier", u"单位"_s},
                                       {"Sign", u"方向"_s},
                                       {"BankName", u"帐户"_s},
                                       {"Handman", u"经手人"_s},
                                       {"Prefund", u"预付"_s},
                                       {"OtherFund", u"其他款"_s},
                                       {"TotalFund", u"合计"_s},
                                       {"Note", u"备注"_s}}),
                            ColumnsOf(lines), stampVariables(), u"TotalFund"_s);
    });
    AddDefaultReport(1006, [] {
        return FormTemplate(FinanceKind(BillKindShldout).caption,
                            variables({{"Code", u"编号"_s},
                                       {"BizDate", u"日期"_s},
                                       {"Supplier", u"单位"_s},
                                       {"Item", u"项目"_s},
                                       {"Fund", u"金额"_s},
                                       {"Sign", u"方向"_s},
                                       {"Handman", u"经手人"_s},
                                       {"Note", u"备注"_s}}),
                            {}, stampVariables(), u"Fund"_s);
    });
    AddDefaultReport(5, [] {
        TReceiptSet head;
        TReceiptdlSet lines;
        const QList<TTemplateColumn> all = ColumnsOf(head);
        return BillTemplate(
            FinanceKind(BillKindReceipt).caption,
            PickColumns(all, {u"Code"_s, u"BizDate"_s, u"ClientName"_s, u"Prefund"_s,
                              u"OtherFund"_s, u"TotalFundCalc"_s, u"BankName"_s,
                              u"HandmanName"_s, u"Note"_s}),
            ColumnsOf(lines), stampsOf(all), u"d0.TotalFundCalc"_s);
    });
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
    RegisterWarehouseReports();
    registerPurchaseReports();
    registerSalesReports();
    registerFinanceReports();
}

void InstallReadyReports()
{
    RegisterReadyReports();
    InstallDefaultReports();
}
