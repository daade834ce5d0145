#pragma once

// What the warehouse report window tests share: the program state they start from and
// finding and closing the windows that the facade shows.

#include "core/AppSettings.h"
#include "core/Company.h"
#include "core/Operator.h"
#include "ui/Mall.h"
#include "warehouse/ui/ReportFrm.h"
#include "warehouse/ui/WarehouseWindows.h"

#include <QApplication>

namespace zdtest {

// A company, the system user, and the warehouse windows registered with the facade.
inline void StartReportWindows()
{
    ResetAppSettings();
    AppCompany().CompanyName = QStringLiteral("示例公司");
    CurrentOperator().LoginId = QStringLiteral("sa");
    CurrentOperator().Rights.clear();
    Tmall::ClearOpeners();
    RegisterWarehouseWindows(&Tmall::RegisterWindowOpener, &Tmall::OpenBill);
}

// The shown report window of that name, or nullptr.
template <class Frm = TWhReportFrm> Frm *ShownReport(const QString &name)
{
    for (QWidget *w : QApplication::topLevelWidgets())
        if (w->objectName() == name && w->isVisible())
            return qobject_cast<Frm *>(w);
    return nullptr;
}

inline void CloseReportWindows()
{
    for (QWidget *w : QApplication::topLevelWidgets())
        if (qobject_cast<TWhReportFrm *>(w))
            w->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    Tmall::ClearOpeners();
}

} // namespace zdtest
