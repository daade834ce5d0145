#include "sales/ui/SalesWindows.h"

#include "report/DefaultReports.h"
#include "report/ReportTemplates.h"
#include "sales/SalesBills.h"
#include "sales/ui/SalesBillFrms.h"
#include "shell/Mall.h"

void RegisterSalesWindows()
{
    SalesKind(BillKindQuot); // the facade reads the kinds' rights
    AddDefaultReport(55, [] {
        TQuotdlSet lines;
        return ListTemplate(SalesKind(BillKindQuot).caption, ColumnsOf(lines));
    });
    AddDefaultReport(48, [] {
        TOrderdlSet lines;
        return ListTemplate(SalesKind(BillKindOrder).caption, ColumnsOf(lines));
    });
    Tmall::RegisterBillOpener(BillKindQuot, &TQuotationBillFrm::OpenBill);
    Tmall::RegisterBillOpener(BillKindOrder, &TOrderBillFrm::OpenBill);
}
