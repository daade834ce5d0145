/*
 * Tests the stock module's negative-stock dialog and carry-over window: their fixed texts and
 * sizes, how the dialog's grid binds a stock set, prints and drops its menu, a modal run, a
 * confirmed or cancelled carry-over, progress figures, and an error escaping the run.
 * initTestCase_data adds global rows, so every test runs once for each row that addEngineRows
 * adds, and init resets the application settings before each test. Tests that touch data open a
 * fresh schema with ZD_FRESH_SCHEMA_DB. ScriptedMessages feeds scripted answers to the message
 * boxes and records what they showed.
 */
#include "core/AppSettings.h"
#include "core/Database.h"
#include "core/Errors.h"
#include "core/masterdata/Records.h"
#include "tests/support/ScriptedMessages.h"
#include "tests/support/TestDb.h"
#include "tests/warehouse/StockFixture.h"
#include "ui/Mall.h"
#include "ui/TzdDBGrid.h"
#include "ui/TzdDateTimePicker.h"
#include "ui/TzdMemo.h"
#include "ui/TzdPopupMenu.h"
#include "warehouse/stock/uWareStockSet.h"
#include "warehouse/ui/CarrierFrm.h"
#include "warehouse/ui/StockNotEnoughDlgFrm.h"
#include "warehouse/ui/WarehouseWindows.h"

#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QSqlQuery>
#include <QTimer>
#include <QtTest>

using namespace zdtest;

namespace {

// Runs a count(*) over the given table and returns the first column of the first row; the table
// name is pasted into the SQL text as it stands.
int count(TDatabase &db, const QString &table)
{
    QSqlQuery q = db.OpenQuery(QStringLiteral("select count(*) from ") + table);
    q.next();
    return q.value(0).toInt();
}

} // namespace

class TestStockWindows : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase_data() { addEngineRows(); }
    void init() { ResetAppSettings(); }

    void shortageDialog();
    void shortageDialogRunsModally();
    void carrierWindow();
    void carrierRun_data();
    void carrierRun();
    void carrierProgress();
    void carrierReachableFromFacade();
};

void TestStockWindows::shortageDialog()
{
    ZD_FRESH_SCHEMA_DB(t);
    TuWareStockSet set;
    RWare w = EmptyWare();
    w.Id = 1;
    w.Code = QStringLiteral("A1");
    set.AddWare(w);

    TStockNotEnoughDlgFrm dlg;
    QCOMPARE(dlg.windowTitle(), QStringLiteral("提示"));
    QCOMPARE(dlg.size(), QSize(593, 416));
    QCOMPARE(dlg.findChild<QLabel *>(QStringLiteral("Label1"))->text(),
             QStringLiteral("操作将产生以下负库存："));
    QCOMPARE(dlg.Button1()->text(), QStringLiteral("确定"));
    QCOMPARE(dlg.Button2()->text(), QStringLiteral("帮助"));
    QCOMPARE(dlg.Button3()->text(), QStringLiteral("功能 ▼"));
    QVERIFY(dlg.DBGrid1()->ReadOnly());

    // Binding the set is what gives the grid its Tag and LayoutId of 2310, so both are checked
    // only after this call.
    dlg.SetDataSet(&set);
    QCOMPARE(dlg.DBGrid1()->DataSet(), static_cast<TDataSet *>(&set));
    QCOMPARE(dlg.DBGrid1()->Tag(), 2310);
    QCOMPARE(dlg.DBGrid1()->LayoutId(), 2310);

    // "打印" and a separator head the grid's menu; printing goes to the report group 2108.
    const QList<QAction *> items = dlg.DBGrid1()->PopupMenuZd()->actions();
    QCOMPARE(items.at(0)->text(), QStringLiteral("打印"));
    QVERIFY(items.at(1)->isSeparator());
    TDataSet *printed = nullptr;
    int group = 0;
    // PrintHook is static and outlives the dialog, so it is cleared straight after the trigger; a
    // hook left set would catch the printing of later tests.
    TStockNotEnoughDlgFrm::PrintHook = [&](TDataSet *ds, int g) {
        printed = ds;
        group = g;
    };
    items.at(0)->trigger();
    TStockNotEnoughDlgFrm::PrintHook = nullptr;
    QCOMPARE(printed, static_cast<TDataSet *>(&set));
    QCOMPARE(group, 2108);

    dlg.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dlg));
    // The menu point is Button3's bottom-left corner in screen coordinates, so the menu drops just
    // below the button.
    QCOMPARE(dlg.MenuPoint(), dlg.Button3()->mapToGlobal(QPoint(0, dlg.Button3()->height())));
    dlg.Button3Click();
    // The popup may become visible only after events are processed, hence the polling wait; it is
    // hidden afterwards so no open menu is left behind.
    QTRY_VERIFY_WITH_TIMEOUT(dlg.DBGrid1()->PopupMenuZd()->isVisible(), 60000);
    dlg.DBGrid1()->PopupMenuZd()->hide();
}

void TestStockWindows::shortageDialogRunsModally()
{
    ZD_FRESH_SCHEMA_DB(t);
    TuWareStockSet set;
    TStockNotEnoughDlgFrm dlg;
    dlg.SetDataSet(&set);
    // A zero-delay timer fires only once ShowModal has entered its event loop; it clicks Button1
    // there, and without it ShowModal would never return.
    QTimer::singleShot(0, &dlg, [&dlg] { dlg.Button1()->click(); });
    QCOMPARE(dlg.ShowModal(), int(TModalWindow::mrOk));
    QVERIFY(!dlg.isVisible());
}

void TestStockWindows::carrierReachableFromFacade()
{
    // The openers are cleared before registering, so another test's registration cannot make the
    // check pass, and cleared again afterwards so none are left behind.
    Tmall::ClearOpeners();
    RegisterWarehouseWindows(&Tmall::RegisterWindowOpener);
    QVERIFY(Tmall::HasWindowOpener(TMallWindow::Carrier));
    Tmall::ClearOpeners();
}

void TestStockWindows::carrierWindow()
{
    ZD_FRESH_SCHEMA_DB(t);
    TCarrierFrm frm;
    QCOMPARE(frm.windowTitle(), QStringLiteral("结转"));
    QCOMPARE(frm.size(), QSize(438, 305));
    QCOMPARE(frm.DtpCarryDate1()->GetAsDate().toDate(), QDate::currentDate());
    const QStringList lines = frm.Memo1()->toPlainText().split(QLatin1Char('\n'));
    // Of the memo's 11 lines, the first and the ninth are empty; only some lines are checked by
    // text.
    QCOMPARE(lines.size(), 11);
    QCOMPARE(lines.at(0), QString());
    QCOMPARE(lines.at(1), QStringLiteral("1.先根据截止日期统计库存及单价并作为期初数据；"));
    QCOMPARE(lines.at(8), QString());
    QCOMPARE(lines.at(10), QStringLiteral("数据备份。"));
    QVERIFY(frm.Memo1()->isReadOnly());
    QCOMPARE(frm.Button1()->text(), QStringLiteral("结转"));
    QCOMPARE(frm.Button2()->text(), QStringLiteral("取消"));
    QCOMPARE(frm.findChild<QLabel *>(QStringLiteral("Label1"))->text(), QStringLiteral("警告："));
}

void TestStockWindows::carrierRun_data()
{
    QTest::addColumn<bool>("confirm");
    QTest::newRow("cancelled") << false;
    QTest::newRow("confirmed") << true;
}

void TestStockWindows::carrierRun()
{
    ZD_FRESH_SCHEMA_DB(t);
    QFETCH(bool, confirm);
    TStockFixture fx(t.db());
    const int h = fx.House(QStringLiteral("库"));
    const int a = fx.Ware(QStringLiteral("A"), 1);
    // One stock-in of 10 of ware A on Jan 5, which falls before the Jan 31 carry date used below.
    fx.PutIn(h, QDate(2024, 1, 5), {Line(a, 10, 2)});

    ScriptedMessages boxes;
    // Only the confirmation is scripted; on Ok the success box follows, which makes two boxes
    // against one on Cancel.
    boxes.expect(confirm ? MsgAnswer::Ok : MsgAnswer::Cancel);
    TCarrierFrm frm;
    frm.DtpCarryDate1()->SetAsDate(QDate(2024, 1, 31));
    frm.Button1Click();
    QCOMPARE(boxes.shown().first(), QStringLiteral("确定要结转至 2024-01-31 吗?\t"));
    // A confirmed run writes one carrydl row and removes the putin bill it carried; a cancelled
    // run leaves the tables untouched.
    QCOMPARE(count(t.db(), QStringLiteral("carrydl")), confirm ? 1 : 0);
    QCOMPARE(count(t.db(), QStringLiteral("putin")), confirm ? 0 : 1);
    QCOMPARE(boxes.count(), confirm ? 2 : 1);
    if (confirm) {
        QCOMPARE(boxes.last(), QStringLiteral("\r\n结转操作成功!\t"));
        QCOMPARE(frm.ModalResult(), int(TModalWindow::mrOk));
        // The bar stands full, not back at nothing, when the success is told.
        QCOMPARE(frm.ProgressBar1()->value(), frm.ProgressBar1()->maximum());
    }
}

void TestStockWindows::carrierProgress()
{
    ZD_FRESH_SCHEMA_DB(t);
    TCarrierFrm frm;
    // 30 wares still to do of 40: a quarter done; none left: full.
    frm.CalcProgress(40, 30);
    QCOMPARE(frm.ProgressBar1()->maximum(), 40);
    // The value is the total less what remains: 40 - 30 = 10; 40 - 0 gives 40, and 40 - 40 gives
    // 0.
    QCOMPARE(frm.ProgressBar1()->value(), 10);
    frm.CalcProgress(40, 0);
    QCOMPARE(frm.ProgressBar1()->value(), 40);
    frm.CalcProgress(40, 40);
    QCOMPARE(frm.ProgressBar1()->value(), 0);

    // An error of the run reaches the caller and the window stays.
    TStockFixture fx(t.db());
    const int h = fx.House(QStringLiteral("库"));
    fx.Ware(QStringLiteral("A"), 1);
    fx.PutIn(h, QDate(2024, 1, 5), {Line(1, 10, 2)});
    // With HouseId cleared on the stored bill, the run is expected to throw EAbort, leave
    // ModalResult at mrNone and keep the putin row.
    t.db().Execute(QStringLiteral("update putin set HouseId=null"));
    ScriptedMessages boxes;
    boxes.expect(MsgAnswer::Ok);
    frm.DtpCarryDate1()->SetAsDate(QDate(2024, 1, 31));
    QVERIFY_THROWS_EXCEPTION(EAbort, frm.Button1Click());
    QCOMPARE(frm.ModalResult(), int(TModalWindow::mrNone));
    QCOMPARE(count(t.db(), QStringLiteral("putin")), 1);
}

QTEST_MAIN(TestStockWindows)
#include "test_stockwindows.moc"
