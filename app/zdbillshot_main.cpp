// Pictures of the warehouse bill windows (scripts/screenshot-bills): a stock-in bill with
// lines, its ware picker with the search row shown, its finder and the properties of the
// ware on its first line. The database is a new one with the demonstration set.
#include "app/Shot.h"
#include "core/Database.h"
#include "core/Factory.h"
#include "core/Operator.h"
#include "core/schema/SchemaInstaller.h"
#include "ui/MessageBoxes.h"
#include "ui/ModalWindow.h"
#include "ui/report/ProjRep.h"
#include "warehouse/DemoData.h"
#include "warehouse/ui/WarehouseWindows.h"
#include "warehouse/ui/WhBillFrms.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QTemporaryDir>
#include <QTimer>
#include <cstdio>

using namespace Qt::StringLiterals;

namespace {

// Runs the action; the modal window it opens is pictured and closed.
void shootModal(QAction *action, const QString &file)
{
    QTimer timer;
    QObject::connect(&timer, &QTimer::timeout, [&] {
        if (auto *w = qobject_cast<TModalWindow *>(QApplication::activeModalWidget())) {
            timer.stop();
            shoot(*w, file);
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
    const QString out = argc > 1 ? QString::fromLocal8Bit(argv[1]) : u"/tmp/zdstore-shots"_s;
    QDir().mkpath(out);
    InstallMessageBoxes();
    InstallReportPrinting();
    QTemporaryDir dir;
    const QString path = dir.filePath(u"shot.db"_s);
    CreateDatabaseFile(path);
    AppDatabase().Open(SQLiteConnectionText(path));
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
    bool ok = shoot(*bill, out + u"/bill-putin.png"_s);

    bill->findChild<QAction *>(u"DetailsAddAction1"_s)->trigger();
    auto *picker = static_cast<TPutinBillFrm *>(bill)->Picker();
    picker->CheckBox1()->click();
    ok = shoot(*picker, out + u"/bill-picker.png"_s) && ok;
    picker->hide();

    shootModal(bill->findChild<QAction *>(u"FindAction1"_s), out + u"/bill-finder.png"_s);
    shootModal(bill->findChild<QAction *>(u"DetailsPropAction1"_s), out + u"/bill-wareprop.png"_s);
    bill->setAttribute(Qt::WA_DeleteOnClose, false);
    return ok ? 0 : 1;
}
