#pragma once

// What the warehouse window tests share: a start as sa with the warehouse windows
// registered, and the bill windows a test left open taken down.

#include "tests/support/Children.h"
#include "core/AppSettings.h"
#include "core/Operator.h"
#include "ui/Mall.h"
#include "ui/bill/BillFrm.h"
#include "warehouse/ui/WarehouseWindows.h"

#include <QApplication>
#include <QPointer>
#include <QTest>

namespace whtest {

inline void startWindowTest()
{
    ResetAppSettings();
    CurrentOperator().LoginId = QStringLiteral("sa");
    CurrentOperator().Rights.clear();
    Tmall::ClearOpeners();
    RegisterWarehouseWindows({});
}

inline void deleteBillWindows()
{
    zdtest::deleteWindows<TBillFrm>();
}

// One row per warehouse bill kind: its number and the name its windows begin with.
inline void addKindRows()
{
    QTest::addColumn<int>("kind");
    QTest::addColumn<QString>("name");
    QTest::newRow("stock-in") << 17 << QStringLiteral("Putin");
    QTest::newRow("stock-out") << 18 << QStringLiteral("Takeout");
    QTest::newRow("transfer") << 19 << QStringLiteral("Move");
    QTest::newRow("stocktake") << 20 << QStringLiteral("Regulate");
}

} // namespace whtest
