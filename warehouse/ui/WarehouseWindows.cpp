#include "warehouse/ui/WarehouseWindows.h"

#include "shell/Mall.h"
#include "warehouse/ui/CarrierFrm.h"

void RegisterWarehouseWindows()
{
    Tmall::RegisterWindowOpener(TMallWindow::Carrier, [](const TOpenRequest &request) {
        TCarrierFrm frm(request.owner);
        return frm.ShowModal() == TModalWindow::mrOk;
    });
}
