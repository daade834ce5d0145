#include "purchasing/ui/PurchaseWindows.h"

#include "purchasing/PurchaseKinds.h"
#include "purchasing/ui/InvBillFrms.h"
#include "purchasing/ui/OrderBillFrms.h"
#include "purchasing/ui/PlanBillFrms.h"
#include "purchasing/ui/PurchaseBillFrms.h"
#include "report/DefaultReports.h"
#include "report/ReportTemplates.h"
#include "ui/Mall.h"

using namespace Qt::StringLiterals;

void RegisterPurchaseWindows()
{
    PurchaseKind(BillKindBuy); // the facade reads the kinds' rights
    AddDefaultReport(1001, [] {
        TBuydlSet lines;
        return ListTemplate(PurchaseKind(BillKindBuy).caption, ColumnsOf(lines));
    });
    AddDefaultReport(1072, [] {
        TQuadlSet lines;
        return ListTemplate(PurchaseKind(BillKindQua).caption, ColumnsOf(lines));
    });
    Tmall::RegisterBillOpener(BillKindBuy, &TBuyBillFrm::OpenBill);
    Tmall::RegisterBillOpener(BillKindQua, &TbuQualiBillFrm::OpenBill);
    PurchaseKind(BillKindPlan);
    AddDefaultReport(1054, [] {
        TPlandlSet lines;
        return ListTemplate(PurchaseKind(BillKindPlan).caption, ColumnsOf(lines));
    });
    AddDefaultReport(1065, [] {
        TAppdlSet lines;
        return ListTemplate(PurchaseKind(BillKindApp).caption, ColumnsOf(lines));
    });
    Tmall::RegisterBillOpener(BillKindPlan, &TbuPlanBillFrm::OpenBill);
    Tmall::RegisterBillOpener(BillKindApp, &TAppBillFrm::OpenBill);
    AddDefaultReport(1048, [] {
        TbuOrderdlSet lines;
        return ListTemplate(PurchaseKind(BillKindBuOrder).caption, ColumnsOf(lines));
    });
    AddDefaultReport(1055, [] {
        TInquirydlSet lines;
        return ListTemplate(PurchaseKind(BillKindInquiry).caption, ColumnsOf(lines));
    });
    Tmall::RegisterBillOpener(BillKindBuOrder, &TbuOrderBillFrm::OpenBill);
    Tmall::RegisterBillOpener(BillKindInquiry, &TInquiryBillFrm::OpenBill);
    AddDefaultReport(1068, [] {
        TbuInvdlSet lines;
        return ListTemplate(PurchaseKind(BillKindInv).caption, ColumnsOf(lines));
    });
    Tmall::RegisterBillOpener(BillKindInv, &TbuInvBillFrm::OpenBill);
}
