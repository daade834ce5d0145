#include "shell/WindowOpeners.h"

#include "shell/AdminWindows.h"
#include "shell/Mall.h"

void RegisterWindowOpeners()
{
    RegisterAdminWindows();
    // Each window's work adds its line here, for example
    //   Tmall::RegisterBillOpener(BillKind::Putin, &TPutinBillFrm::OpenBill);
    //   Tmall::RegisterWindowOpener(TMallWindow::Clients, [](const TOpenRequest &) { ... });
}
