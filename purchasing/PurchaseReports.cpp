/*
 * Adds the default print templates of the purchasing documents. The two type dictionaries get
 * plain record lists. Each document kind then gets a form whose header variables are given here
 * and whose line columns are read from an instance of the kind's line set. Each form is titled
 * with the kind's rights caption and carries the stamp variables.
 */
#include "purchasing/PurchaseReports.h"

#include "purchasing/InvBill2.h"
#include "purchasing/OrderLineSets.h"
#include "purchasing/PlanLineSets.h"
#include "purchasing/PurchaseKinds.h"
#include "purchasing/PurchaseLineSets.h"
#include "purchasing/PurchaseTypeSets.h"
#include "report/DefaultReports.h"
#include "report/ReportTemplates.h"

using namespace Qt::StringLiterals;

namespace {

// The purchasing windows print variables, with the lines as d0.

template <class Lines>
void addPurchase(int group, int kind, const QList<TTemplateColumn> &head,
                 const QStringList &own = {}, bool capitals = true)
{
    // The lambda captures by value, so the arguments outlive this call. A line set is built only
    // when the template is made, and only to read its columns.
    AddDefaultReport(group, [=] {
        Lines lines;
        // Titled as the operators know the kind: 采购发票 rather than a bare 发票.
        return FormTemplate(PurchaseKind(kind).rightsCaption(), head, LineColumnsOf(lines, own),
                            StampVariables(), capitals ? u"TotalFund"_s : QString());
    });
}

} // namespace

void RegisterPurchaseReports()
{
    // The receipt type set is not listed; only order and plan types get record-list reports.
    AddRecordListReport<TbuOrderTypeSet>(1069, u"采购订单类型"_s);
    AddRecordListReport<TbuPlanTypeSet>(1070, u"采购计划类型"_s);
    // Receipts add no extra line columns and keep TotalFund.
    addPurchase<TBuydlSet>(
        1001, BillKindBuy,
        VariableColumns({u"Code"_s, u"BizDate"_s, u"Supplier"_s, u"UserCode"_s, u"Dept"_s,
                         u"Type"_s, u"Buyman"_s, u"TotalFund"_s, u"Note"_s}));
    // The quality check adds its own line columns for supplier, arrival date, rejected quantity
    // and quality text.
    addPurchase<TQuadlSet>(1072, BillKindQua,
                           VariableColumns({u"Code"_s, u"BizDate"_s, u"UserCode"_s,
                                            u"HandmanName"_s, u"TotalFund"_s, u"Note"_s}),
                           {u"SupplierName"_s, u"BuyDate"_s, u"UnQty"_s, u"Quatxt"_s});
    // Plans pass false, so the form gets no TotalFund. Their own header variables are given labels
    // here.
    addPurchase<TPlandlSet>(1054, BillKindPlan,
                            VariableColumns({u"Code"_s, u"BizDate"_s, u"PlanName"_s, u"Type"_s,
                                             u"Dept"_s, u"TimeLimit"_s, u"BatchNo"_s, u"Note"_s},
                                            {{u"PlanName"_s, u"计划名称"_s},
                                             {u"Type"_s, u"类别"_s},
                                             {u"TimeLimit"_s, u"期限"_s},
                                             {u"BatchNo"_s, u"批号"_s}}),
                            {}, false);
    // Applications also drop TotalFund. They add purpose and deadline as line columns and label
    // their own header variables.
    addPurchase<TAppdlSet>(
        1065, BillKindApp,
        VariableColumns({u"Code"_s, u"BizDate"_s, u"AppName"_s, u"Dept"_s, u"AppmanName"_s,
                         u"TimeLimit"_s, u"AppCode"_s, u"Note"_s},
                        {{u"AppName"_s, u"申请名称"_s},
                         {u"AppmanName"_s, u"申请人"_s},
                         {u"TimeLimit"_s, u"期限"_s},
                         {u"AppCode"_s, u"申请单号"_s}}),
        {u"Purpose"_s, u"Deadline"_s}, false);
    addPurchase<TbuOrderdlSet>(
        1048, BillKindBuOrder,
        VariableColumns({u"Code"_s, u"BizDate"_s, u"Supplier"_s, u"UserCode"_s, u"Dept"_s,
                         u"TypeName"_s, u"Paymethod"_s, u"Buyman"_s, u"TimeLimit"_s,
                         u"SupplierLinkman"_s, u"SupplierTel"_s, u"TotalFund"_s, u"Note"_s}),
        {u"Discount"_s});
    addPurchase<TInquirydlSet>(
        1055, BillKindInquiry,
        VariableColumns({u"Code"_s, u"BizDate"_s, u"Supplier"_s, u"UserCode"_s, u"Dept"_s,
                         u"Buyman"_s, u"TimeLimit"_s, u"SupplierLinkman"_s, u"SupplierTel"_s,
                         u"TotalFund"_s, u"Note"_s}));
    // Invoices relabel BizDate, InvCode and InvNo, and add the tax rate as a line column.
    addPurchase<TbuInvdlSet>(
        1068, BillKindInv,
        VariableColumns({u"Code"_s, u"BizDate"_s, u"Supplier"_s, u"InvCode"_s, u"InvNo"_s,
                         u"HandmanName"_s, u"TotalFund"_s, u"Note"_s},
                        {{u"BizDate"_s, u"开票日期"_s},
                         {u"InvCode"_s, u"发票代码"_s},
                         {u"InvNo"_s, u"发票号码"_s}}),
        {u"Tax"_s});
}
