#include "warehouse/ui/WarehouseWindows.h"

#include "shell/Mall.h"
#include "ui/report/ProjRep.h"
#include "warehouse/WhReports.h"
#include "warehouse/ui/CarrierFrm.h"
#include "warehouse/ui/StockNotEnoughDlgFrm.h"
#include "warehouse/ui/StockReports.h"
#include "warehouse/ui/TotalReports.h"

void RegisterWarehouseWindows()
{
    Tmall::RegisterWindowOpener(TMallWindow::Carrier, [](const TOpenRequest &request) {
        TCarrierFrm frm(request.owner);
        return frm.ShowModal() == TModalWindow::mrOk;
    });
    RegisterStockReports();
    RegisterTotalReports();
    TStockNotEnoughDlgFrm::PrintHook = [](TDataSet *dataSet, int group) {
        TProjRep::PrintDataSets({dataSet}, group);
    };
    RegisterWarehouseReports();
}
