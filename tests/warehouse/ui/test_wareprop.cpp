/*
 * Tests the ware properties window and the windows that lead to it: loading a header and warning
 * on a missing ware, hiding columns, fields and the ledger tab by operator rights, cost layers per
 * warehouse under two costing methods, ledger rows per warehouse choice, the category dialog, and
 * the openers reached from the ware grid and the stock and ledger reports. insertMovements sets up
 * the shared data: master data and four bills for ware 1. A modal window is driven by a
 * single-shot timer that finds it through QApplication::activeModalWidget, reads or acts on it,
 * and closes it so the call that opened it returns.
 */
#include "core/AppSettings.h"
#include "core/Field.h"
#include "core/Operator.h"
#include "tests/support/ScriptedMessages.h"
#include "tests/support/TestDb.h"
#include "tests/warehouse/WhFixture.h"
#include "tests/warehouse/ui/WindowFixture.h"
#include "ui/Mall.h"
#include "ui/lists/Grids.h"
#include "ui/lists/LookupCombo.h"
#include "ui/lists/Trees.h"
#include "warehouse/stock/CostCalc.h"
#include "warehouse/stock/WareDetailSetH.h"
#include "warehouse/stock/WareStockSet.h"
#include "warehouse/stock/WareStockWhere.h"
#include "warehouse/ui/StockReports.h"
#include "warehouse/ui/WarePropFrm.h"
#include "warehouse/ui/WarehouseWindows.h"
#include "warehouse/ui/WhPickers.h"

#include <QAction>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTimer>
#include <QtTest>

using namespace zdtest;
using namespace whtest;
using namespace Qt::StringLiterals;

namespace {

// Replaces the bill's lines with a single line and sets its Fund to qty * price; a failed Save
// fails the test with the store's message and returns early.
template <class R> void save(R b, int ware, double qty, double price)
{
    b.Lines = {makeLine<R>(ware, qty, price)};
    b.Fund = qty * price;
    QString msg;
    QVERIFY2(StoreOf<R>::type::Save(b, msg), qPrintable(msg));
}

// Ware 1: in 2 at 1.00 into 主仓, in 3 at 2.00 into 分仓, out 1 from 主仓, 1 moved from
// 主仓 to 分仓, all within the last year.
void insertMovements(TDatabase &db)
{
    insertMasterData(db);
    // The dates count back from today, so the bills stay within the last year whenever the tests
    // run.
    const QDate today = QDate::currentDate();
    save(makeBill<RPutin>({}, 1, today.addDays(-10)), 1, 2, 1.0);
    save(makeBill<RPutin>({}, 2, today.addDays(-9)), 1, 3, 2.0);
    save(makeBill<RTakeout>({}, 1, today.addDays(-8)), 1, 1, 1.0);
    save(makeBill<RMove>({}, 2, today.addDays(-7)), 1, 1, 1.0);
}

// Walks the whole set from First and leaves the cursor at Eof.
double sum(TDataSet *set, const QString &field)
{
    double s = 0;
    for (set->First(); !set->Eof(); set->Next())
        s += set->FieldByName(field)->AsFloat();
    return s;
}

// Counts only rows with a positive BillId; rows whose BillId is 0 or less are skipped.
int billRows(TDataSet *set)
{
    int n = 0;
    for (set->First(); !set->Eof(); set->Next())
        n += set->FieldByName(u"BillId"_s)->AsInteger() > 0;
    return n;
}

// A name the combo does not hold, such as the empty one in the "no choice" row, gives -1 from
// findText, which leaves no current item.
void chooseHouse(TComboBox *combo, const QString &name)
{
    combo->setCurrentIndex(combo->findText(name));
}

} // namespace

class TestWareProp : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase_data() { addEngineRows(); }
    void init() { startWindowTest(); }

    void missingWare();
    void rights_data();
    void rights();
    void layers_data();
    void layers();
    void ledgerWarehouses_data();
    void ledgerWarehouses();
    void categoryDialog();
    void wareGridHooks();
    void reportWindowsReachBoth();
};

// A ware that is gone: the warning, then an empty header.
void TestWareProp::missingWare()
{
    ZD_FRESH_SCHEMA_DB(t);
    insertMasterData(t.db());
    ScriptedMessages msgs;
    TWarePropFrm frm;
    // A ware that exists is loaded first, so the header holds text and the later load of 99 is
    // seen to empty it.
    frm.LoadWare(1);
    QCOMPARE(frm.findChild<QLineEdit *>(u"txtWareCode1"_s)->text(), u"W1"_s);
    frm.LoadWare(99);
    QCOMPARE(msgs.shown(), QStringList{u"没有找到该货物记录"_s});
    for (QLineEdit *e : frm.findChildren<QLineEdit *>())
        if (e->objectName().startsWith(u"txt"_s))
            QVERIFY2(e->text().isEmpty(), qPrintable(e->objectName()));
}

// Quantities need 2031, prices and amounts 2025 on every page; the ledger page needs 2023.
void TestWareProp::rights_data()
{
    QTest::addColumn<QString>("login");
    QTest::addColumn<QString>("rights");
    QTest::addColumn<bool>("qty");
    QTest::addColumn<bool>("money");
    QTest::addColumn<bool>("ledger");
    // The sa login sees everything with an empty rights string; other logins get the codes listed
    // between commas.
    QTest::newRow("system user") << u"sa"_s << QString() << true << true << true;
    QTest::newRow("quantities and ledger") << u"li"_s << u",2031,2023,"_s << true << false << true;
    QTest::newRow("prices only") << u"li"_s << u",2025,"_s << false << true << false;
}

void TestWareProp::rights()
{
    ZD_FRESH_SCHEMA_DB(t);
    insertMovements(t.db());
    QFETCH(QString, login);
    QFETCH(QString, rights);
    QFETCH(bool, qty);
    QFETCH(bool, money);
    QFETCH(bool, ledger);
    CurrentOperator().LoginId = login;
    CurrentOperator().Rights = rights;
    ScriptedMessages msgs;
    TWarePropFrm frm;
    frm.LoadWare(1);
    // On each grid, the first field is gated by the quantity right and the second by the money
    // right.
    const std::pair<const char *, QStringList> grids[] = {
        {"dgStocks1", {u"StockQty"_s, u"CostFund"_s}},
        {"dgPrices1", {u"StockQty"_s, u"CostFund"_s}},
        {"dgInouts1", {u"InQty"_s, u"InFund"_s}}};
    for (const auto &[name, fields] : grids) {
        auto *g = frm.findChild<TDBGrid *>(QLatin1String(name));
        QCOMPARE(g->FindColumn(fields[0]) >= 0, qty);
        QCOMPARE(g->FindColumn(fields[1]) >= 0, money);
    }
    if (qty)
        QCOMPARE(frm.findChild<TDBGrid *>(u"dgStocks1"_s)->FooterValue(u"StockQty"_s), 4.0);
    QCOMPARE(frm.findChild<QLineEdit *>(u"txtWareInPrice1"_s)->isHidden(), !money);
    auto *pages = frm.findChild<QTabWidget *>(u"PageControl1"_s);
    // Tab 2 is the ledger page.
    QCOMPARE(pages->isTabEnabled(2), ledger);
    pages->setCurrentIndex(1);
    // Opening page 1 fills the layers whatever the operator's rights.
    QVERIFY(frm.Layers()->RecordCount() > 0);
}

// The layers of one warehouse or of all together; the method follows the radio buttons.
void TestWareProp::layers_data()
{
    QTest::addColumn<QString>("house");
    QTest::addColumn<double>("fifo");
    QTest::addColumn<double>("lifo");
    // All: 2@1 + 3@2 in, 1 out (the move stays inside).
    QTest::newRow("all") << u"(全部)"_s << 7.0 << 6.0;
    // 主仓 takes in 2, sends out 1 and moves 1 away, so it holds nothing and both methods give 0.
    QTest::newRow("主仓") << u"主仓"_s << 0.0 << 0.0;
    // 分仓 holds the 3 at 2.00 plus the moved unit at 1.00: 6 + 1 = 7 under either method. Across
    // all warehouses, FIFO sends out a unit at 1.00 (1@1 + 3@2 = 7) and LIFO one at 2.00 (2@1 +
    // 2@2 = 6).
    QTest::newRow("分仓") << u"分仓"_s << 7.0 << 7.0;
}

void TestWareProp::layers()
{
    ZD_FRESH_SCHEMA_DB(t);
    insertMovements(t.db());
    QFETCH(QString, house);
    QFETCH(double, fifo);
    QFETCH(double, lifo);
    ScriptedMessages msgs;
    TWarePropFrm frm;
    frm.LoadWare(1);
    frm.findChild<QTabWidget *>(u"PageControl1"_s)->setCurrentIndex(1);
    chooseHouse(frm.findChild<TComboBox *>(u"edtHouse2"_s), house);
    // chooseHouse only sets the index, so the test calls edtHouse2Select itself to reload the
    // layers.
    frm.edtHouse2Select();
    QCOMPARE(sum(frm.Layers(), u"CostFund"_s), fifo);
    // RadioButton2 is the second method, whose expected sums come from the lifo column.
    frm.findChild<QRadioButton *>(u"RadioButton2"_s)->click();
    QCOMPARE(sum(frm.Layers(), u"CostFund"_s), lifo);
    QCOMPARE(msgs.count(), 0);
}

// "(全部)" and no choice both mean every warehouse: the transfer is not listed there;
// in one warehouse it is listed once.
void TestWareProp::ledgerWarehouses_data()
{
    QTest::addColumn<QString>("house");
    QTest::addColumn<int>("rows");
    // Across all warehouses the two stock-ins and the stock-out are listed; 主仓 lists its stock-in,
    // the stock-out and the transfer, and 分仓 its stock-in and the transfer.
    QTest::newRow("(全部)") << u"(全部)"_s << 3;
    QTest::newRow("no choice") << QString() << 3;
    QTest::newRow("主仓") << u"主仓"_s << 3;
    QTest::newRow("分仓") << u"分仓"_s << 2;
}

void TestWareProp::ledgerWarehouses()
{
    ZD_FRESH_SCHEMA_DB(t);
    insertMovements(t.db());
    QFETCH(QString, house);
    QFETCH(int, rows);
    ScriptedMessages msgs;
    TWarePropFrm frm;
    frm.LoadWare(1);
    // The warehouse is chosen before the ledger page is opened, so the page reads the choice when
    // it loads.
    chooseHouse(frm.findChild<TComboBox *>(u"edtHouse1"_s), house);
    frm.findChild<QTabWidget *>(u"PageControl1"_s)->setCurrentIndex(2);
    QCOMPARE(billRows(frm.Ledger()), rows);
}

// The category dialog hands the chosen node over; a refusal keeps it open; a node with
// children only opens on a double click.
void TestWareProp::categoryDialog()
{
    ZD_FRESH_SCHEMA_DB(t);
    t.db().ExecSQL(u"insert into wareclass(Id, Code, Name, SlfId, PrtId) values (7, '1.', '五金', "
                   "1, 0)"_s);
    TClassWareDlgFrm dlg;
    QList<QString> handed;
    bool accept = false;
    // OnPick gets each handed node and returns whether the dialog may accept it; while accept is
    // false the dialog stays open.
    dlg.OnPick = [&](const RWareCata &c) {
        handed << c.Code;
        return accept;
    };
    dlg.show();
    QVERIFY(dlg.TreeView1()->SelectCode(SysClassed));
    dlg.TreeView1DblClick();
    QVERIFY(handed.isEmpty());
    QVERIFY(dlg.TreeView1()->SelectCode(u"1."_s));
    dlg.TreeView1DblClick();
    QCOMPARE(handed, QList<QString>{u"1."_s});
    QVERIFY(dlg.isVisible());
    accept = true;
    QVERIFY(dlg.TreeView1()->SelectCode(SysAll));
    // Button1 hands over the selected node, here the all-wares node, and closes the dialog with
    // mrOk once OnPick accepts.
    dlg.Button1Click();
    QCOMPARE(handed.last(), SysAll);
    QVERIFY(!dlg.isVisible());
    QCOMPARE(dlg.ModalResult(), int(TModalWindow::mrOk));
}

// The ware grid's 属性 opens the properties window.
void TestWareProp::wareGridHooks()
{
    ZD_FRESH_SCHEMA_DB(t);
    insertMasterData(t.db());
    // The pick-class hook is expected to be in place already, before any grid is built.
    QVERIFY(WareGridHooks().pickClass);
    TWareGrid grid;
    // Ware 2 is made current so the window is shown to open the selected ware and not the first
    // one.
    grid.WareSet()->Locate(u"Id"_s, 2);
    QString shown;
    // The 50 ms timer fires inside the modal loop that PropClick starts; it reads the code and
    // closes the window with mrCancel so PropClick returns.
    QTimer::singleShot(50, [&] {
        if (auto *w = qobject_cast<TWarePropFrm *>(QApplication::activeModalWidget())) {
            shown = w->findChild<QLineEdit *>(u"txtWareCode1"_s)->text();
            w->CloseWith(TModalWindow::mrCancel);
        }
    });
    grid.PropClick();
    QCOMPARE(shown, u"W2"_s);
}

// The stock window's 货品属性 and category "...", and the ware ledger's ware "...".
void TestWareProp::reportWindowsReachBoth()
{
    ZD_FRESH_SCHEMA_DB(t);
    insertMovements(t.db());
    t.db().ExecSQL(u"insert into wareclass(Id, Code, Name, SlfId, PrtId) values (7, '1.', '五金', "
                   "1, 0)"_s);
    t.db().ExecSQL(u"update ware set ClassId=7 where Id=1"_s);
    ScriptedMessages msgs;
    QString seen;
    // Schedules fn for the modal window open 50 ms later and records that window's objectName in
    // seen; a window fn leaves open is closed with mrCancel. fn is captured by copy because the
    // lambda runs after whenModal returns.
    auto whenModal = [&](const std::function<void(QWidget *)> &fn) {
        QTimer::singleShot(50, [&seen, fn] {
            if (auto *w = qobject_cast<TModalWindow *>(QApplication::activeModalWidget())) {
                seen = w->objectName();
                fn(w);
                if (w->isVisible())
                    w->CloseWith(TModalWindow::mrCancel);
            }
        });
    };

    TWareStockReportFrm stock;
    whenModal([](QWidget *w) {
        auto *dlg = static_cast<TClassWareDlgFrm *>(w);
        dlg->TreeView1()->SelectCode(u"1."_s);
        dlg->Button1Click();
    });
    stock.btnWareClass1Click();
    QCOMPARE(seen, u"ClassWareDlgFrm"_s);
    // After the category pick, Find filters the stock by the category code; only ware 1 was put in
    // class 7, so one record is left.
    QVERIFY(!stock.findChild<QLineEdit *>(u"edtWareClass1"_s)->text().isEmpty());
    stock.Find();
    QCOMPARE(stock.StockSet()->Where()->WareCataCodeFld()->AsString(), u"1."_s);
    QCOMPARE(stock.StockSet()->RecordCount(), 1);
    QString code;
    whenModal([&code](QWidget *w) { code = w->findChild<QLineEdit *>(u"txtWareCode1"_s)->text(); });
    // Action2 opens the properties of the current stock row, which is ware 1, the only row.
    stock.findChild<QAction *>(u"Action2"_s)->trigger();
    QCOMPARE(seen, u"WarePropFrm"_s);
    QCOMPARE(code, u"W1"_s);

    TWareDetailReportFrm ledger;
    whenModal([](QWidget *w) {
        auto *p = static_cast<TWarePickerWhFrm *>(w);
        // In the ware picker, ware 2 is located and picked, which fills the ledger's ware code.
        p->Wares()->Locate(u"Id"_s, 2);
        p->PickCurrent();
    });
    ledger.findChild<QPushButton *>(u"btnWare1"_s)->click();
    QCOMPARE(seen, u"WarePickerWhFrm"_s);
    QCOMPARE(ledger.findChild<QLineEdit *>(u"edtWareCode1"_s)->text(), u"W2"_s);
    // Across the whole test no message box was shown.
    QCOMPARE(msgs.count(), 0);
}

QTEST_MAIN(TestWareProp)
#include "test_wareprop.moc"
