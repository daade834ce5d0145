#include "shell/WindowOpeners.h"

#include "core/AppPaths.h"
#include "core/IniFile.h"
#include "core/Operator.h"
#include "finance/ui/FinanceWindows.h"
#include "purchasing/ui/PurchaseWindows.h"
#include "sales/ui/SalesWindows.h"
#include "shell/AdminWindows.h"
#include "shell/admin/InfoListFrm.h"
#include "shell/admin/OperatorsFrm.h"
#include "shell/admin/SupplierEditorFrm.h"
#include "shell/admin/TreeEditFrm.h"
#include "ui/BugReport.h"
#include "ui/GridHooks.h"
#include "ui/Mall.h"
#include "warehouse/ui/WarehouseWindows.h"

void RegisterWindowOpeners()
{
    RegisterAdminWindows();
    // Each window's work adds its line here, for example
    //   Tmall::RegisterBillOpener(BillKind::Putin, &TPutinBillFrm::OpenBill);
    // and each subsystem's windows register through their own function.
    RegisterWarehouseWindows(&Tmall::RegisterWindowOpener, &Tmall::OpenBill, &Tmall::EditWareCatas);
    RegisterListWindows();
    RegisterOperatorWindows();
    RegisterTreeWindows();
    InstallSupplierEditor();
    RegisterPurchaseWindows();
    RegisterSalesWindows();
    RegisterFinanceWindows();
}

void InstallHooks()
{
    // The grid's layout, column and export items ask the operator's rights.
    SetGridRightCheck([](int right) { return CurrentOperator().CheckRight(right, false); });

    // Where error reports go: nowhere (no report offered) until cfg.ini names the page.
    const TIniFile ini(AppPaths::ConfigFilePath());
    TBugReportSettings &report = BugReportSettings();
    report.url = ini.ReadString(QStringLiteral("BugReport"), QStringLiteral("Url")).trimmed();
    report.contactNumber =
        ini.ReadString(QStringLiteral("BugReport"), QStringLiteral("Tel")).trimmed();
}
