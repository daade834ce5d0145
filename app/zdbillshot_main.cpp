// Pictures of the warehouse bill windows (scripts/screenshot-bills): a stock-in bill with
// lines, its ware picker with the search row shown (bill-picker-figures.png: scrolled to its
// figures), its finder and the properties of the ware on its first line. The database is a
// new one with the demonstration set.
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
#include "warehouse/ui/WarehouseWindows.h"
#include "warehouse/ui/WhBillFrms.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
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

    bill->findChild<QAction *>(u"DetailsAddAction1"_s)->trigger();
    auto *picker = static_cast<TPutinBillFrm *>(bill)->Picker();
    picker->CheckBox1()->click();
    SaveShot(*picker, out + u"/bill-picker.png"_s);
    // Its figures stand after the ware's texts.
    QScrollBar *across = picker->Grid()->horizontalScrollBar();
    across->setValue(across->maximum());
    SaveShot(*picker, out + u"/bill-picker-figures.png"_s);
    picker->hide();

    shootModal(bill->findChild<QAction *>(u"FindAction1"_s), out + u"/bill-finder.png"_s);
    shootModal(bill->findChild<QAction *>(u"DetailsPropAction1"_s), out + u"/bill-wareprop.png"_s);
    bill->setAttribute(Qt::WA_DeleteOnClose, false);
    return 0;
}
