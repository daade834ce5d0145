#include "shell/WindowOpeners.h"

#include "shell/Mall.h"
#include "shell/admin/InfoListFrm.h"
#include "shell/admin/OperatorsFrm.h"

void RegisterWindowOpeners()
{
    // Each window's work adds its line here, for example
    //   Tmall::RegisterBillOpener(BillKind::Putin, &TPutinBillFrm::OpenBill);
    //   Tmall::RegisterWindowOpener(TMallWindow::Clients, [](const TOpenRequest &) { ... });
    RegisterListWindows();
    RegisterOperatorWindows();
}
