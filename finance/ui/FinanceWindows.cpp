#include "finance/ui/FinanceWindows.h"

#include "finance/FinanceBills.h"
#include "finance/ui/FinanceBillFrms.h"
#include "report/DefaultReports.h"
#include "report/ReportTemplates.h"
#include "ui/Mall.h"

using namespace Qt::StringLiterals;

namespace {

QList<TTemplateColumn> variables(std::initializer_list<std::pair<const char *, QString>> names)
{
    QList<TTemplateColumn> columns;
    for (const auto &[name, label] : names)
        columns << TTemplateColumn{QLatin1String(name), label};
    return columns;
}

// The columns of a one-row list whose fields are named.
QList<TTemplateColumn> pick(const QList<TTemplateColumn> &all, const QStringList &names)
{
    QList<TTemplateColumn> columns;
    for (const TTemplateColumn &c : all)
        if (names.contains(c.field))
            columns << c;
    return columns;
}

} // namespace

void RegisterFinanceWindows()
{
    for (int kind :
         {BillKindPayment, BillKindShldout, BillKindReceipt, BillKindShldin, BillKindOutlay})
        FinanceKind(kind); // the facade reads the kinds' rights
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
                                       {"Note", u"备注"_s},
                                       {"Billman", u"制单人"_s},
                                       {"Checkman", u"审核人"_s}}),
                            ColumnsOf(lines));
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
                                       {"Note", u"备注"_s},
                                       {"Billman", u"制单人"_s},
                                       {"Checkman", u"审核人"_s}}),
                            {});
    });
    AddDefaultReport(5, [] {
        TReceiptSet head;
        TReceiptdlSet lines;
        const QList<TTemplateColumn> all = ColumnsOf(head);
        return BillTemplate(
            FinanceKind(BillKindReceipt).caption,
            pick(all, {u"Code"_s, u"BizDate"_s, u"ClientName"_s, u"Prefund"_s, u"OtherFund"_s,
                       u"TotalFundCalc"_s, u"BankName"_s, u"HandmanName"_s, u"Note"_s}),
            ColumnsOf(lines), pick(all, {u"Billman"_s, u"BillTime"_s, u"Checkman"_s}));
    });
    AddDefaultReport(6, [] {
        TShldinSet list;
        return ListTemplate(FinanceKind(BillKindShldin).caption, ColumnsOf(list));
    });
    AddDefaultReport(59, [] {
        TOutlaySet list;
        return ListTemplate(FinanceKind(BillKindOutlay).caption, ColumnsOf(list));
    });
    Tmall::RegisterBillOpener(BillKindPayment, &TPayBillFrm::OpenBill);
    Tmall::RegisterBillOpener(BillKindShldout, &TShldoutBillFrm::OpenBill);
    Tmall::RegisterBillOpener(BillKindReceipt, &TReceiptBillFrm::OpenBill);
    Tmall::RegisterBillOpener(BillKindShldin, &TShldinBillFrm::OpenBill);
    Tmall::RegisterBillOpener(BillKindOutlay, &TOutlayBillFrm::OpenBill);
}
