// Pictures of the stock report, the ware ledger and the stock-in lines over generated data
// (scripts/screenshot-whreports).
#include "app/SaveShot.h"
#include "bench/WarehouseData.h"
#include "core/Company.h"
#include "core/Database.h"
#include "core/Operator.h"
#include "core/masterdata/WareSet.h"
#include "core/schema/SchemaInstaller.h"
#include "ui/MessageBoxes.h"
#include "ui/TzdDateTimePicker.h"
#include "ui/lists/LookupCombo.h"
#include "warehouse/ui/BillListReports.h"
#include "warehouse/ui/StockReports.h"

#include <QApplication>
#include <QDir>
#include <QTemporaryDir>
#include <cstdio>

using namespace Qt::StringLiterals;

namespace {

// showNormal comes before setGeometry so that a maximised or minimised window also takes the fixed
// 1280x800 frame at the top left before SaveShot writes it to file.
void shoot(QWidget *w, const QString &file)
{
    w->showNormal();
    w->setGeometry(0, 0, 1280, 800);
    SaveShot(*w, file);
}

} // namespace

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    const QString out = ShotFolder(argc, argv);
    InstallMessageBoxes();
    const TShotDatabase db;
    CurrentOperator().LoginId = u"sa"_s;
    const zdbench::TWarehouseSize size{"shot", 300, 3, 600, 6000, 12};
    // The generated set supplies the first and last business dates and the busiest ware, which the
    // ledger below uses as its filter.
    const zdbench::TWarehouseData d = zdbench::TWarehouseGenerator(AppDatabase(), size).Generate();

    auto *stock = new TWareStockReportFrm(nullptr, false);
    stock->Find();
    shoot(stock, out + u"/stock-report.png"_s);

    auto *ledger = new TWareDetailReportFrm(nullptr);
    // The ledger's date range is set to the whole span of the generated data, d.first to d.last.
    ledger->findChild<TzdDateTimePicker *>(u"edtBizDate1"_s)->SetAsDate(d.first);
    ledger->findChild<TzdDateTimePicker *>(u"edtBizDate2"_s)->SetAsDate(d.last);
    // The last entry of the house list is picked, which the note marks as all houses.
    ledger->edtHouse1()->setCurrentIndex(ledger->edtHouse1()->count() - 1); // (全部)
    RWare ware;
    // If the busiest ware cannot be loaded, the ledger runs its query with no ware picked.
    if (TWareSet::Load(d.busiestWare, ware))
        ledger->WarePicked(ware);
    ledger->Find();
    shoot(ledger, out + u"/ware-ledger.png"_s);

    // More lines than the list holds: the capped note and the newest lines in date order.
    auto *putin = new TPutinReportFrm(nullptr);
    // Report 1 is the line listing that the comment above describes.
    putin->SelectReport(1);
    putin->Find();
    shoot(putin, out + u"/putin-report.png"_s);
    return 0;
}
