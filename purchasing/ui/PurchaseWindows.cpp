/*
 * Registers each purchasing bill kind's window opener with Tmall, after calling PurchaseKind for
 * the receipt and plan kinds.
 */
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

// Each call maps one bill kind to the static OpenBill of its window class, seven kinds in all.
void RegisterPurchaseWindows()
{
    PurchaseKind(BillKindBuy); // the facade reads the kinds' rights
    Tmall::RegisterBillOpener(BillKindBuy, &TBuyBillFrm::OpenBill);
    Tmall::RegisterBillOpener(BillKindQua, &TbuQualiBillFrm::OpenBill);
    PurchaseKind(BillKindPlan);
    Tmall::RegisterBillOpener(BillKindPlan, &TbuPlanBillFrm::OpenBill);
    Tmall::RegisterBillOpener(BillKindApp, &TAppBillFrm::OpenBill);
    Tmall::RegisterBillOpener(BillKindBuOrder, &TbuOrderBillFrm::OpenBill);
    Tmall::RegisterBillOpener(BillKindInquiry, &TInquiryBillFrm::OpenBill);
    Tmall::RegisterBillOpener(BillKindInv, &TbuInvBillFrm::OpenBill);
}
