// Pictures of the warehouse bill windows (scripts/screenshot-bills): a stock-in bill with
// lines, the bill with its ware picker pane and the search row shown (bill-picker-figures.png:
// scrolled to its figures), its finder and the properties of the ware on its first line. The
// database is a new one with the demonstration set. Then new transfer and stocktake bills, and the
// carry-forward window while its question is open.
#include "app/SaveShot.h"
#include "core/Database.h"
#include "core/Factory.h"
#include "core/Operator.h"
#include "ui/MessageBoxes.h"
#include "ui/ModalWindow.h"
#include "ui/TzdDBGrid.h"
#include "ui/report/ProjRep.h"
#include "warehouse/DemoData.h"
#include "warehouse/WhReports.h"
#include "warehouse/ui/CarrierFrm.h"
#include "warehouse/ui/WarehouseWindows.h"
#include "warehouse/ui/WhBillFrms.h"

#include <QAction>
#include <QApplication>
#include <QScrollBar>
#include <QTimer>

using namespace Qt::StringLiterals;

namespace {

// Runs the action; the modal window it opens is pictured and closed.
void shootModal(QAction *action, const QString &file)
{
    QTimer timer;
    QObject::connect(&timer, &QTimer::timeout, [&] {
        if (auto *w = qobject_cast<TModalWindow *>(QApplication::activeModalWidget())) {
            timer.stop();
            SaveShot(*w, file);
            w->CloseWith(TModalWindow::mrCancel);
        }
    });
    timer.start(50);
    action->trigger();
}

} // namespace

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    const QString out = ShotFolder(argc, argv);
    InstallMessageBoxes();
    InstallReportPrinting();
    RegisterWarehouseReports();
    TShotDatabase db;
    CurrentOperator().LoginId = u"sa"_s;
    InstallDemoData(AppDatabase(), QDate::currentDate());
    TFactory::LoadSettings();
    RegisterWarehouseWindows({});

    if (!TPutinBillFrm::OpenBill(nullptr, 0))
        return 1;
    TBillFrm *bill = nullptr;
    for (QWidget *w : QApplication::topLevelWidgets())
        if (auto *b = qobject_cast<TPutinBillFrm *>(w))
            bill = b;
    bill->move(20, 20);
    bill->resize(900, 600);
    SaveShot(*bill, out + u"/bill-putin.png"_s);

    // The bill with its picker pane under the lines.
    bill->findChild<QAction *>(u"DetailsAddAction1"_s)->trigger();
    auto *picker = static_cast<TPutinBillFrm *>(bill)->Picker();
    SaveShot(*bill, out + u"/bill-picker.png"_s);
    // Its figures stand after the ware's texts.
    QScrollBar *across = picker->Grid()->horizontalScrollBar();
    across->setValue(across->maximum());
    SaveShot(*bill, out + u"/bill-picker-figures.png"_s);
    picker->HidePicker();

    shootModal(bill->findChild<QAction *>(u"FindAction1"_s), out + u"/bill-finder.png"_s);
    shootModal(bill->findChild<QAction *>(u"DetailsPropAction1"_s), out + u"/bill-wareprop.png"_s);
    bill->setAttribute(Qt::WA_DeleteOnClose, false);

    // The transfer and stocktake headers (new bills), as they open.
    auto shootNew = [&](auto open, const QString &name) {
        const QWidgetList before = QApplication::topLevelWidgets();
        if (!open(nullptr, 0))
            return;
        for (QWidget *w : QApplication::topLevelWidgets())
            if (qobject_cast<TBillFrm *>(w) && !before.contains(w)) {
                w->resize(900, 600);
                SaveShot(*w, out + name);
            }
    };
    shootNew(&TMoveBillFrm::OpenBill, u"/bill-move.png"_s);
    shootNew(&TRegulateBillFrm::OpenBill, u"/bill-regulate.png"_s);

    // The carry-forward window while its question is open, alone on the desktop.
    for (QWidget *w : QApplication::topLevelWidgets())
        w->hide();
    TCarrierFrm carrier;
    carrier.show();
    QTimer asked;
    QObject::connect(&asked, &QTimer::timeout, [&] {
        QWidget *box = QApplication::activeModalWidget();
        if (box && box != &carrier) {
            asked.stop();
            SaveFramedShot(carrier, out + u"/carrier-asking.png"_s);
            box->close();
        }
    });
    asked.start(100);
    carrier.Button1Click();
    return 0;
}
