/*
 * Registers the default report templates of the finance item lists and of the settlement
 * documents, each under a report group number. Payments and other payables get form templates
 * whose header values are named variables; the payment form also takes the columns of its line
 * set. Receipts get a bill template: the header columns come from the receipt list, the lines come
 * from the line set, and the total is read from the list row. Other receivables and expenses go
 * through one helper that prints the list row alone. The groups match those the bill windows print
 * with.
 */
#include "finance/FinanceReports.h"

#include "finance/FinanceBills.h"
#include "finance/FinanceItemSets.h"
#include "report/DefaultReports.h"
#include "report/ReportTemplates.h"

using namespace Qt::StringLiterals;

namespace {

// A document kept as one row of its list (d0): its fields in the header, no lines.
template <class Set> void addRecord(int group, int kind, const QStringList &head)
{
    // The set is built inside the callback, so its columns are read only when the template is
    // asked for. A 方向 column on SignName is appended so that a head list naming SignName can pick
    // it. The stamp columns are taken from the full column list, not from the picked ones.
    AddDefaultReport(group, [=] {
        Set set;
        QList<TTemplateColumn> all = ColumnsOf(set);
        TTemplateColumn sign;
        sign.field = u"SignName"_s;
        sign.label = u"方向"_s;
        all << sign;
        return BillTemplate(FinanceKind(kind).caption, PickColumns(all, head), {}, StampsOf(all),
                            u"d0.Fund"_s);
    });
}

} // namespace

void RegisterFinanceReports()
{
    // The item dictionaries; receivable and expense items print with one group.
    AddRecordListReport<TShldoutItemSet>(1060, u"应付项目"_s);
    // The receivable item list relabels its Name column as 名称.
    AddRecordListReport<TShldinItemSet>(57, u"收支项目"_s, {{u"Name"_s, u"名称"_s}});
    // The settlement documents call the number 编号 and the partner 单位.
    const QHash<QString, QString> labels{{u"Code"_s, u"编号"_s}, {u"Supplier"_s, u"单位"_s}};
    // The label map is captured by value, so each callback keeps its own copy after this function
    // returns.
    AddDefaultReport(1005, [labels] {
        TPaymentdlSet lines;
        // The header values are passed as variables under the listed names, relabelled through
        // labels. The payment's total is the TotalFund variable, which printHeld in the bill
        // window supplies.
        return FormTemplate(FinanceKind(BillKindPayment).caption,
                            VariableColumns({u"Code"_s, u"BizDate"_s, u"Supplier"_s, u"Sign"_s,
                                             u"Dept"_s, u"BankName"_s, u"Handman"_s, u"Prefund"_s,
                                             u"OtherFund"_s, u"TotalFund"_s, u"Note"_s},
                                            labels),
                            ColumnsOf(lines), StampVariables(), u"TotalFund"_s);
    });
    AddDefaultReport(1006, [labels] {
        // No line columns are given: an other-payables bill is one row with no lines.
        return FormTemplate(
            FinanceKind(BillKindShldout).caption,
            VariableColumns({u"Code"_s, u"BizDate"_s, u"Supplier"_s, u"Item"_s, u"Dept"_s,
                             u"Fund"_s, u"Sign"_s, u"Handman"_s, u"Note"_s},
                            labels),
            {}, StampVariables(), u"Fund"_s);
    });
    // Receipts print the list row, so the header columns and the total are d0 fields, including
    // TotalFundCalc, rather than variables.
    AddDefaultReport(5, [] {
        TReceiptSet head;
        TReceiptdlSet lines;
        const QList<TTemplateColumn> all = ColumnsOf(head);
        return BillTemplate(
            FinanceKind(BillKindReceipt).caption,
            PickColumns(all, {u"Code"_s, u"BizDate"_s, u"ClientName"_s, u"DeptName"_s, u"Prefund"_s,
                              u"OtherFund"_s, u"TotalFundCalc"_s, u"BankName"_s, u"HandmanName"_s,
                              u"Note"_s}),
            ColumnsOf(lines), StampsOf(all), u"d0.TotalFundCalc"_s);
    });
    // Group 6 is the group that the other-receivables window prints its one-row list with.
    addRecord<TShldinSet>(6, BillKindShldin,
                          {u"Code"_s, u"BizDate"_s, u"ClientName"_s, u"ItemName"_s, u"Fund"_s,
                           u"SignName"_s, u"HandmanName"_s, u"DeptName"_s, u"Note"_s});
    // Group 59 is the group that the expense window prints its one-row list with.
    addRecord<TOutlaySet>(59, BillKindOutlay,
                          {u"Code"_s, u"BizDate"_s, u"ItemName"_s, u"Fund"_s, u"SignName"_s,
                           u"BankName"_s, u"ClientName"_s, u"DeptName"_s, u"SalemanName"_s,
                           u"HandmanName"_s, u"Note"_s});
}
