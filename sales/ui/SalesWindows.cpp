#include "sales/ui/SalesWindows.h"

#include "sales/SalesBills.h"
#include "sales/ui/SaleBillFrms.h"
#include "sales/ui/SalePricePickFrm.h"
#include "sales/ui/SalesBillFrms.h"
#include "ui/Mall.h"

void RegisterSalesWindows()
{
    SalesKind(BillKindQuot); // the facade reads the kinds' rights
    Tmall::RegisterBillOpener(BillKindQuot, &TQuotationBillFrm::OpenBill);
    Tmall::RegisterBillOpener(BillKindSale, &TSaleBillFrm::OpenBill);
    Tmall::RegisterBillOpener(BillKindSlInv, &TSlInvBillFrm::OpenBill);
    // A document opened from the price history belongs to nobody: it outlives the dialog.
    TSlPricePickFrm::BillOpener() = [](int kind, int id) { Tmall::OpenBill(kind, nullptr, id); };
    Tmall::RegisterBillOpener(BillKindOrder, &TOrderBillFrm::OpenBill);
}
