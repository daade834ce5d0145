/*
 * Wires the warehouse windows into the facade. With a registrar it registers the carrier dialog
 * and the stock, totals and bill list windows. With or without one, it installs the hooks and bill
 * openers that the other windows call.
 */
#include "warehouse/ui/WarehouseWindows.h"

#include "ui/lists/Grids.h"
#include "ui/report/ProjRep.h"
#include "warehouse/WhKinds.h"
#include "warehouse/ui/BillListReports.h"
#include "warehouse/ui/CarrierFrm.h"
#include "warehouse/ui/ReportFrm.h"
#include "warehouse/ui/StockNotEnoughDlgFrm.h"
#include "warehouse/ui/StockReports.h"
#include "warehouse/ui/TotalReports.h"
#include "warehouse/ui/WarePropFrm.h"
#include "warehouse/ui/WhBillFrms.h"

void RegisterWarehouseWindows(const TWindowRegistrar &registerWindow, const TBillShower &openBill,
                              const std::function<bool()> &editCatas)
{
    WhKinds(); // the facade reads the kinds' rights
    if (registerWindow) {
        // Modal, so the request is answered only when the dialog closes, with true for OK.
        registerWindow(TMallWindow::Carrier, [](const TOpenRequest &request) {
            TCarrierFrm frm(request.owner);
            return frm.ShowModal() == TModalWindow::mrOk;
        });
        RegisterStockReports(registerWindow);
        RegisterTotalReports(registerWindow);
        RegisterBillListReports(registerWindow);
    }
    TWhReportFrm::OpenBillHook = openBill;
    // The shortage dialog's print goes through the report printer, with its one set under the
    // group it passes.
    TStockNotEnoughDlgFrm::PrintHook = [](TDataSet *dataSet, int group) {
        TProjRep::PrintDataSets({dataSet}, group);
    };
    // The ware grid's 属性 and 归类.
    WareGridHooks().showWare = &TWarePropFrm::ShowWare;
    WareGridHooks().pickClass = &TClassWareDlgFrm::PickClass;
    TClassWareDlgFrm::EditCatas = editCatas;
    Tmall::RegisterBillOpener(BillKind::Putin, &TPutinBillFrm::OpenBill);
    Tmall::RegisterBillOpener(BillKind::Takeout, &TTakeoutBillFrm::OpenBill);
    Tmall::RegisterBillOpener(BillKind::Move, &TMoveBillFrm::OpenBill);
    Tmall::RegisterBillOpener(BillKind::Regulate, &TRegulateBillFrm::OpenBill);
}
