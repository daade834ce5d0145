/*
 * Calls FinanceKind for each of the five settlement bill kinds, then registers a bill window
 * opener for each kind with the facade.
 */
#include "finance/ui/FinanceWindows.h"

#include "finance/FinanceBills.h"
#include "finance/ui/FinanceBillFrms.h"
#include "report/DefaultReports.h"
#include "report/ReportTemplates.h"
#include "ui/Mall.h"

using namespace Qt::StringLiterals;

void RegisterFinanceWindows()
{
    for (int kind :
         {BillKindPayment, BillKindShldout, BillKindReceipt, BillKindShldin, BillKindOutlay})
        FinanceKind(kind); // the facade reads the kinds' rights
    // Every FinanceKind call above has run before the first opener is registered, and each opener
    // is keyed by the same kind constant used in that loop.
    Tmall::RegisterBillOpener(BillKindPayment, &TPayBillFrm::OpenBill);
    Tmall::RegisterBillOpener(BillKindShldout, &TShldoutBillFrm::OpenBill);
    Tmall::RegisterBillOpener(BillKindReceipt, &TReceiptBillFrm::OpenBill);
    Tmall::RegisterBillOpener(BillKindShldin, &TShldinBillFrm::OpenBill);
    Tmall::RegisterBillOpener(BillKindOutlay, &TOutlayBillFrm::OpenBill);
}
