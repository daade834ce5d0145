// The plan and application windows offscreen: opening on empty tables, the required
// header fields, an application generated from a checked plan, and the application's
// line sources, answered by script.

#include "core/DataSet.h"
#include "core/Errors.h"
#include "core/Variants.h"
#include "core/masterdata/WareSet.h"
#include "purchasing/ui/PlanBillFrms.h"
#include "purchasing/ui/PurchaseBillFrms.h"
#include "purchasing/ui/PurchaseFinders.h"
#include "purchasing/ui/PurchasePickers.h"
#include "purchasing/ui/PurchaseWindows.h"
#include "tests/purchasing/PurchaseFixture.h"
#include "tests/support/Children.h"
#include "tests/support/ScriptedMessages.h"
#include "tests/ui/PickerDriver.h"
#include "ui/Mall.h"
#include "ui/TzdDBGrid.h"
#include "ui/TzdEdit.h"
#include "ui/TzdPopupMenu.h"
#include "ui/bill/BillScheme.h"
#include "ui/lists/Grids.h"
#include "ui/lists/Lists.h"
#include "ui/lists/LookupCombo.h"
#include "ui/lists/Trees.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QtTest>

using namespace Qt::StringLiterals;
using namespace purtest;
using zdtest::child;

namespace {

// Gathers the top-level widgets that qobject_cast to F, in the order QApplication returns them.
// Tests use it to count the bill windows an action opened. Widgets of other classes cast to null
// and are skipped, so the list is empty when no such window is open.
template <class F> QList<F *> windows()
{
    QList<F *> out;
    for (QWidget *w : QApplication::topLevelWidgets())
        if (auto *f = qobject_cast<F *>(w))
            out << f;
    return out;
}

// A saved plan of department 1 with one line per ware, 5 of each.
TbuPlanBillFrm *savedPlan(const QList<int> &wares)
{
    // The frame has no parent and is never shown, and nothing here deletes it. Each test leaves
    // such frames to its cleanup slot.
    auto *frm = new TbuPlanBillFrm(nullptr);
    frm->NewAction1Execute();
    // Index 0 of lkpHouse1 fills the plan's department, the one field that requiredFields shows a
    // plan cannot be saved without.
    child<TComboBox>(frm, u"lkpHouse1"_s)->setCurrentIndex(0);
    for (int w : wares) {
        // AddWareLine appends a line and makes it current, so the Edit, SetAsFloat and Post that
        // follow set that new line's quantity. For example, wares {1, 2} give two lines of 5 each.
        frm->AddWareLine(purtest::masterWare(w));
        frm->Lines().Edit();
        frm->Lines().QtyFld()->SetAsFloat(5);
        frm->Lines().Post();
    }
    // Saving leaves the plan in bsBrowse and unchecked, so callers trigger CheckAction1 when they
    // need a checked plan. An empty ware list saves a plan with no lines, which nothingToMake
    // relies on.
    frm->SaveAction1Execute();
    return frm;
}

// A saved application of department 1 by employee 1, one line per ware, 3 of each.
TAppBillFrm *savedApp(const QList<int> &wares)
{
    // Applications need both a department and an applicant before saving (see requiredFields), so
    // both combos are set here.
    auto *frm = new TAppBillFrm(nullptr);
    frm->NewAction1Execute();
    child<TComboBox>(frm, u"lkpDept1"_s)->setCurrentIndex(0);
    child<TComboBox>(frm, u"lkpAppman1"_s)->setCurrentIndex(0);
    for (int w : wares) {
        frm->AddWareLine(purtest::masterWare(w));
        frm->Lines().Edit();
        // The quantity 3 differs from the plan's 5. That lets receiptFromCheckedDocument tell
        // which kind of source a generated line came from.
        frm->Lines().QtyFld()->SetAsFloat(3);
        frm->Lines().Post();
    }
    frm->SaveAction1Execute();
    return frm;
}

} // namespace

class TestPlanWindows : public QObject
{
    Q_OBJECT

private slots:
    // Qt runs every test once for each global data row that zdtest::addEngineRows adds here.
    void initTestCase_data() { zdtest::addEngineRows(); }
    void init()
    {
        // Each test starts again as operator amy with these rights. planPickerWares replaces
        // Rights partway through, so the reset must happen in init.
        CurrentOperator().LoginId = u"amy"_s;
        CurrentOperator().Rights = u",1056,1064,"_s;
        // The openers are cleared and then registered again. That way Tmall::OpenBill in
        // emptyTablesOpenClosed finds exactly the purchasing openers, with none left over from an
        // earlier test.
        Tmall::ClearOpeners();
        RegisterPurchaseWindows();
    }
    void cleanup()
    {
        // Removes the bill windows a test left behind, including the parentless frames the helpers
        // create.
        zdtest::deleteWindows<TBillFrm>();
    }

    void emptyTablesOpenClosed_data();
    void emptyTablesOpenClosed();
    void requiredFields_data();
    void requiredFields();
    void applicationFromCheckedPlan();
    void applicationLineSources();
    void applicationPicker();
    void receiptFromCheckedDocument_data();
    void receiptFromCheckedDocument();
    void receiptPicker();
    void nothingToMake_data();
    void nothingToMake();
    void finders_data();
    void finders();
    void planPicker();
    void planPickerWares_data();
    void planPickerWares();
    void planTypePicker();
};

void TestPlanWindows::emptyTablesOpenClosed_data()
{
    // kind is the number handed to Tmall::OpenBill. Each row pairs it with the title and the bill
    // state that the opened window must show.
    QTest::addColumn<int>("kind");
    QTest::addColumn<QString>("title");
    QTest::addColumn<int>("state");
    // An empty table is no error: neither says a word.
    QTest::newRow("plan, closed") << 4 << u"采购计划"_s << int(bsClosed);
    QTest::newRow("application, a new one") << 6 << u"采购申请"_s << int(bsNew);
}

void TestPlanWindows::emptyTablesOpenClosed()
{
    QFETCH(int, kind);
    QFETCH(QString, title);
    QFETCH(int, state);
    // A fresh schema with no rows added, so the window opens on empty tables. The zero message
    // count then shows that opening raised nothing.
    ZD_FRESH_SCHEMA_DB(t);
    zdtest::ScriptedMessages messages;
    QVERIFY(Tmall::HasBillOpener(kind));
    Tmall::OpenBill(kind, nullptr, 0);
    QCOMPARE(messages.count(), 0);
    QCOMPARE(windows<TBillFrm>().size(), 1);
    TBillFrm *frm = windows<TBillFrm>().first();
    QCOMPARE(frm->BillState(), state);
    // The title is the row's title, then " - ", then BillStateWord of the state. For example, the
    // plan row expects "采购计划 - " followed by the word for bsClosed.
    QCOMPARE(frm->windowTitle(), title + u" - "_s + BillStateWord(state));
}

void TestPlanWindows::requiredFields_data()
{
    QTest::addColumn<bool>("application");
    QTest::addColumn<QStringList>("chosen");
    QTest::addColumn<QString>("expected");
    // The message lists the missing fields after the colon, separated by ", ". An application
    // missing both gives "部门, 申请人".
    QTest::newRow("plan: department") << false << QStringList{} << u"必须填写以下项目: 部门"_s;
    QTest::newRow("application: both")
        << true << QStringList{} << u"必须填写以下项目: 部门, 申请人"_s;
    QTest::newRow("application: applicant")
        << true << QStringList{u"lkpDept1"_s} << u"必须填写以下项目: 申请人"_s;
}

void TestPlanWindows::requiredFields()
{
    QFETCH(bool, application);
    QFETCH(QStringList, chosen);
    QFETCH(QString, expected);
    ZD_FRESH_SCHEMA_DB(t);
    addMasterRows(t.db());
    zdtest::ScriptedMessages messages;
    // The cast gives both branches of the conditional the common type TBillFrm*.
    TBillFrm *frm = application ? static_cast<TBillFrm *>(new TAppBillFrm(nullptr))
                                : new TbuPlanBillFrm(nullptr);
    frm->NewAction1Execute();
    for (const QString &c : chosen)
        child<TComboBox>(frm, c)->setCurrentIndex(0);
    // Save must refuse. The message names the missing fields, the state stays bsNew, and neither
    // master table gains a row; the sum of both counts covers either kind in one comparison.
    frm->SaveAction1Execute();
    QVERIFY2(messages.last().contains(expected), qPrintable(messages.last()));
    QCOMPARE(frm->BillState(), int(bsNew));
    QCOMPARE(count(t.db(), u"select count(*) from buplanfrm"_s) +
                 count(t.db(), u"select count(*) from buappfrm"_s),
             0);
}

void TestPlanWindows::applicationFromCheckedPlan()
{
    ZD_FRESH_SCHEMA_DB(t);
    addMasterRows(t.db());
    zdtest::ScriptedMessages messages;
    TbuPlanBillFrm *plan = savedPlan({1, 2});
    QCOMPARE(plan->BillState(), int(bsBrowse));
    // btnInquiry1 carries the generate menu. It stays disabled while the plan is unchecked, but
    // the menu's action can still be triggered directly, and that must open nothing.
    auto *button = child<QPushButton>(plan, u"btnInquiry1"_s);
    QCOMPARE(button->text(), u"生成▼"_s);
    QVERIFY(!button->isEnabled());
    auto *item = child<QAction>(plan->GenerateMenu(), u"mniMakeApp1"_s);
    QCOMPARE(item->text(), u"生成申请单"_s);
    item->trigger(); // an unchecked plan gives nothing
    QVERIFY(windows<TAppBillFrm>().isEmpty());

    // Checking moves the plan to bsChecked and enables the button, after which the same action
    // opens one new application.
    child<QAction>(plan, u"CheckAction1"_s)->trigger();
    QCOMPARE(plan->BillState(), int(bsChecked));
    QVERIFY(button->isEnabled());
    item->trigger();
    QCOMPARE(windows<TAppBillFrm>().size(), 1);
    TAppBillFrm *app = windows<TAppBillFrm>().first();
    QCOMPARE(app->BillState(), int(bsNew));
    // The second line is compared with the plan's second line. This checks that lines pair by
    // position, not only for the first line, and that the plan's quantity 5 is carried.
    const RAppdls lines = app->Lines().AsDatas();
    QCOMPARE(lines.size(), 2);
    QCOMPARE(lines.at(1).PlanCode, plan->HeldBill().Code);
    QCOMPARE(lines.at(1).PlandlId, QVariant(plan->HeldBill().Lines.at(1).dlId));
    QCOMPARE(lines.at(1).Qty.toDouble(), 5.0);
    // Closed unsaved, it leaves nothing behind.
    delete app;
    QCOMPARE(count(t.db(), u"select count(*) from buappfrm"_s), 0);

    // The deleted window no longer appears among the top-level widgets, so first() finds the new
    // one. Only the applicant is chosen, yet the save succeeds, so the generated application
    // already held the plan's department.
    item->trigger();
    app = windows<TAppBillFrm>().first();
    child<TComboBox>(app, u"lkpAppman1"_s)->setCurrentIndex(0);
    app->SaveAction1Execute();
    QCOMPARE(app->BillState(), int(bsBrowse));
    // Both saved lines keep their plan link, so exactly 2 rows have a non-null PlandlId.
    QCOMPARE(count(t.db(), u"select count(*) from buappfrmdl where PlandlId is not null"_s), 2);
}

void TestPlanWindows::applicationLineSources()
{
    ZD_FRESH_SCHEMA_DB(t);
    addMasterRows(t.db());
    // Gives ware class 1 buyer 1, whose name the plan line for ware 2 must then carry. Ware 3 has
    // no category and so gets no buyer.
    t.db().ExecSQL(u"update wareclass set BuymanId=1 where Id=1"_s);
    zdtest::ScriptedMessages messages;
    auto *frm = new TAppBillFrm(nullptr);
    frm->NewAction1Execute();
    // With no department chosen, adding details is refused with a message asking for the
    // department first.
    frm->DetailsAddAction1Execute();
    QVERIFY(messages.last().contains(u"请先选择部门."_s));

    // The progress row is built by hand, so AddPlanLine is tested on its own. Qty must take
    // PlanQty 6 rather than ResidualQty 1, and the code and plan line id 44 are copied.
    RPlanProgress row;
    row.WareId = 2;
    row.WareS01 = u"W2"_s;
    row.PlanQty = 6.0;
    row.ResidualQty = 1.0;
    row.Code = u"PL1"_s;
    row.PlandlId = 44;
    QVERIFY(frm->AddPlanLine(row));
    QVERIFY(frm->AddWareLine(purtest::masterWare(3))); // a ware without category has no buyer
    const RAppdls lines = frm->Lines().AsDatas();
    QCOMPARE(lines.at(0).Qty.toDouble(), 6.0); // planned, not what is still open
    QCOMPARE(lines.at(0).PlandlId, QVariant(44));
    QCOMPARE(lines.at(0).PlanCode, u"PL1"_s);
    QCOMPARE(lines.at(0).BuymanName, u"张三"_s);
    // A line taken from a plan has a null price.
    QVERIFY(VarIsNull(lines.at(0).Price));
    QVERIFY(VarIsClear(lines.at(1).BuymanId));
    QVERIFY(VarIsClear(lines.at(1).PlandlId));
}

void TestPlanWindows::applicationPicker()
{
    ZD_FRESH_SCHEMA_DB(t);
    addMasterRows(t.db());
    zdtest::ScriptedMessages messages;
    // The plan of wares 1 and 3 is checked and the plan of ware 2 is not. With the 已审 filter that
    // gives 2 rows; with 未审, 1 row.
    TbuPlanBillFrm *checked = savedPlan({1, 3});
    child<QAction>(checked, u"CheckAction1"_s)->trigger();
    savedPlan({2}); // left unchecked

    auto *frm = new TAppBillFrm(nullptr);
    frm->NewAction1Execute();
    child<TComboBox>(frm, u"lkpDept1"_s)->setCurrentIndex(0);
    frm->show(); // the picker is a pane of its window
    frm->DetailsAddAction1Execute();
    TAppPickerFrm *picker = frm->Picker();
    QVERIFY(picker && picker->isVisible());
    QCOMPARE(picker->windowTitle(), u"选择货物"_s);
    auto *planRadio = child<QRadioButton>(picker, u"RadioButton1"_s);
    auto *wareRadio = child<QRadioButton>(picker, u"RadioButton2"_s);
    QCOMPARE(planRadio->text(), u"来自计划"_s);
    QVERIFY(planRadio->isChecked());
    // The ware page is not built until its radio button is first chosen.
    QVERIFY(!picker->Built(TAppPickerFrm::WarePage));

    // Checked plans only at first; 未审 and 刷新 bring the other one.
    TPlanProgress &plans = picker->PlanPage1().Progress();
    QCOMPARE(plans.RecordCount(), 2);
    auto *checks = child<TComboBox>(picker, u"cmbChecks1"_s);
    QCOMPARE(checks->currentText(), u"已审"_s);
    // SelectCheckType only changes the combo. The rows reload on the refresh click, which is why
    // the count is read after it. The filter is then set back to 已审 and refreshed, so the later
    // steps see the two checked rows.
    checks->SelectCheckType(false);
    child<QPushButton>(picker, u"btnRefresh1"_s)->click();
    QCOMPARE(plans.RecordCount(), 1);
    QCOMPARE(plans.Fld("WareId")->AsInteger(), 2);
    checks->SelectCheckType(true);
    child<QPushButton>(picker, u"btnRefresh1"_s)->click();

    // The tree and the search row narrow the page that is shown.
    auto *tree = picker->TreeView1();
    QTreeWidgetItem *unclassed = nullptr;
    // Each node is made current in turn to read its category record. The node whose code is
    // "sys-nulled" is kept; if several matched, the last one would win. The tree is left on its
    // last node, so the found node is selected again afterwards.
    for (QTreeWidgetItemIterator it(tree); *it; ++it) {
        RWareCata c;
        tree->setCurrentItem(*it);
        tree->GetRecord(c);
        if (c.Code == u"sys-nulled"_s)
            unclassed = *it;
    }
    QVERIFY(unclassed);
    // That node narrows the rows to wares without a category, here ware 3. Clearing the current
    // item brings back both checked rows.
    tree->setCurrentItem(unclassed);
    QCOMPARE(plans.RecordCount(), 1);
    QCOMPARE(plans.Fld("WareId")->AsInteger(), 3);
    tree->setCurrentItem(nullptr);
    QCOMPARE(plans.RecordCount(), 2);
    // The search text leaves one row. PickCurrent then hands it over, and it must be the first
    // line of the checked plan.
    child<QLineEdit>(picker, u"edtValue1"_s)->setText(u"w1"_s);
    QCOMPARE(plans.RecordCount(), 1);

    // A pick hands the plan line over; 自动隐藏 hides only after an accepted pick.
    child<QCheckBox>(picker, u"CheckBox2"_s)->setChecked(true);
    picker->PickCurrent();
    // With CheckBox2 checked, the accepted pick hides the picker.
    QVERIFY(!picker->isVisible());
    RAppdls lines = frm->Lines().AsDatas();
    QCOMPARE(lines.size(), 1);
    QCOMPARE(lines.at(0).PlandlId, QVariant(checked->HeldBill().Lines.at(0).dlId));
    QCOMPARE(lines.at(0).Qty.toDouble(), 5.0);

    // The ware page is built when first chosen, with every ware; the search ended when the
    // picker hid itself.
    frm->DetailsAddAction1Execute();
    wareRadio->click();
    QVERIFY(picker->Built(TAppPickerFrm::WarePage));
    TWareList &wares = picker->WarePage1().Wares();
    QVERIFY(child<QLineEdit>(picker, u"edtValue1"_s)->text().isEmpty());
    // The ware page lists all three wares from addMasterRows, whether or not any plan holds them.
    QCOMPARE(wares.RecordCount(), 3);
    child<QLineEdit>(picker, u"edtValue1"_s)->setText(u"W2"_s);
    QCOMPARE(wares.RecordCount(), 1);
    // A pick from the ware page adds a line without a plan link.
    picker->PickCurrent();
    lines = frm->Lines().AsDatas();
    QCOMPARE(lines.size(), 2);
    QCOMPARE(lines.at(1).WareId, 2);
    QVERIFY(VarIsClear(lines.at(1).PlandlId));

    // Showing the picker again keeps the chosen page.
    frm->DetailsAddAction1Execute();
    QVERIFY(wareRadio->isChecked());
    QCOMPARE(picker->CurrentPage(), int(TAppPickerFrm::WarePage));
}

void TestPlanWindows::receiptFromCheckedDocument_data()
{
    QTest::addColumn<bool>("application");
    QTest::addColumn<QString>("refusal");
    QTest::addColumn<QStringList>("menu"); // the items of 生成▼ in order
    // Each row gives the refusal shown for an unchecked source and the generate menu's items in
    // order. The plan offers one more item, 生成申请单, than the application does.
    QTest::newRow("plan") << false << u"计划单必须审核后才能生成采购收货单"_s
                          << QStringList{u"生成申请单"_s, u"生成询价单"_s, u"生成采购订单"_s,
                                         u"生成采购收货单"_s};
    QTest::newRow("application") << true << u"申请单必须审核后才能生成采购收货单"_s
                                 << QStringList{u"生成询价单"_s, u"生成采购订单"_s,
                                                u"生成采购收货单"_s};
}

void TestPlanWindows::receiptFromCheckedDocument()
{
    QFETCH(bool, application);
    QFETCH(QString, refusal);
    QFETCH(QStringList, menu);
    ZD_FRESH_SCHEMA_DB(t);
    addMasterRows(t.db());
    zdtest::ScriptedMessages messages;
    // The source is saved but unchecked, so the first trigger must be refused with the row's
    // message and open no receipt.
    TBillFrm *source = application ? static_cast<TBillFrm *>(savedApp({1, 2})) : savedPlan({1, 2});
    QMenu *generate = application ? static_cast<TAppBillFrm *>(source)->GenerateMenu()
                                  : static_cast<TbuPlanBillFrm *>(source)->GenerateMenu();
    QStringList items;
    for (const QAction *a : generate->actions())
        items << a->text();
    QCOMPARE(items, menu);
    auto *item = child<QAction>(generate, u"mniMakeBuy1"_s);
    QCOMPARE(item->text(), u"生成采购收货单"_s);
    item->trigger();
    QVERIFY(messages.last().contains(refusal));
    QVERIFY(windows<TBuyBillFrm>().isEmpty());

    child<QAction>(source, u"CheckAction1"_s)->trigger();
    QCOMPARE(source->BillState(), int(bsChecked));
    QVERIFY(child<QPushButton>(source, u"btnInquiry1"_s)->isEnabled());
    // After the check, the action opens one new receipt. The source stays bsChecked after
    // generating.
    item->trigger();
    QCOMPARE(windows<TBuyBillFrm>().size(), 1);
    TBuyBillFrm *buy = windows<TBuyBillFrm>().first();
    QCOMPARE(buy->BillState(), int(bsNew));
    QCOMPARE(source->BillState(), int(bsChecked));
    const RBuydls lines = buy->Lines().AsDatas();
    QCOMPARE(lines.size(), 2);
    // Quantity 3 or 5 shows which helper's lines were carried. Exactly one of AppdlId and PlandlId
    // must be set, matching the source kind.
    QCOMPARE(lines.at(0).Qty.toDouble(), application ? 3.0 : 5.0);
    QCOMPARE(VarHasValue(lines.at(1).AppdlId), application);
    QCOMPARE(VarHasValue(lines.at(1).PlandlId), !application);
    // Closed unsaved, it leaves nothing behind.
    delete buy;
    // Deleting the unsaved receipt leaves the buy table empty.
    QCOMPARE(count(t.db(), u"select count(*) from buy"_s), 0);
}

void TestPlanWindows::nothingToMake_data()
{
    QTest::addColumn<bool>("application");
    QTest::addColumn<QString>("item");
    QTest::addColumn<bool>("stopped"); // lines that are all stopped; else none
    // Builds 2 × (4 + 3) = 14 rows, named like "plan mniMakeApp1" or "application mniMakeBuy1, all
    // stopped".
    for (bool stopped : {false, true}) {
        const QString lines = stopped ? u", all stopped"_s : QString();
        for (const char *item : {"mniMakeApp1", "mniMakeInquiry1", "mniMakeOrder1", "mniMakeBuy1"})
            QTest::newRow(qPrintable(u"plan "_s + QLatin1String(item) + lines))
                << false << QString::fromLatin1(item) << stopped;
        for (const char *item : {"mniMakeInquiry1", "mniMakeOrder1", "mniMakeBuy1"})
            QTest::newRow(qPrintable(u"application "_s + QLatin1String(item) + lines))
                << true << QString::fromLatin1(item) << stopped;
    }
}

// A checked plan or application without lines, or whose lines are all stopped, makes
// nothing: no empty bill opens, the clerk is told which.
void TestPlanWindows::nothingToMake()
{
    QFETCH(bool, application);
    QFETCH(QString, item);
    QFETCH(bool, stopped);
    ZD_FRESH_SCHEMA_DB(t);
    addMasterRows(t.db());
    zdtest::ScriptedMessages messages;
    // Without stopped lines, the ware list is empty, so the source is saved with no lines at all.
    const QList<int> wares = stopped ? QList<int>{1, 2} : QList<int>{};
    TBillFrm *source = application ? static_cast<TBillFrm *>(savedApp(wares)) : savedPlan(wares);
    // Each saved line is stopped by inserting its id into buappcom or buplancom directly. The open
    // form is not edited, so the stopped state reaches the generate action only through these
    // tables.
    if (stopped)
        t.db().ExecSQL(application
                           ? u"insert into buappcom(AppdlId) select dlId from buappfrmdl"_s
                           : u"insert into buplancom(PlandlId) select dlId from buplanfrmdl"_s);
    QCOMPARE(source->BillState(), int(bsBrowse));
    child<QAction>(source, u"CheckAction1"_s)->trigger();
    QCOMPARE(source->BillState(), int(bsChecked));
    const QString code = application ? static_cast<TAppBillFrm *>(source)->HeldBill().Code
                                     : static_cast<TbuPlanBillFrm *>(source)->HeldBill().Code;
    QMenu *generate = application ? static_cast<TAppBillFrm *>(source)->GenerateMenu()
                                  : static_cast<TbuPlanBillFrm *>(source)->GenerateMenu();
    // Clearing first means shown() holds only the message from this one trigger.
    messages.clear();
    child<QAction>(generate, item)->trigger();
    // Only the source window remains, so no empty bill was opened.
    QCOMPARE(windows<TBillFrm>(), QList<TBillFrm *>{source});
    // For example, an application with code C and no lines expects "\r\n申请单C没有明细,不再生成.\t", with
    // the two control characters included.
    QCOMPARE(messages.shown(), QStringList{u"\r\n%1%2%3,不再生成.\t"_s.arg(
                                   application ? u"申请单"_s : u"计划单"_s, code,
                                   stopped ? u"的明细都已中止"_s : u"没有明细"_s)});
}

void TestPlanWindows::receiptPicker()
{
    ZD_FRESH_SCHEMA_DB(t);
    addMasterRows(t.db());
    // A second department with its own checked plan tests that the picker filters plan lines by
    // the receipt's department.
    t.db().ExecSQL(u"insert into departments(Id, Name) values (2, '仓储部')"_s);
    zdtest::ScriptedMessages messages;
    // Department 1 gets one checked plan of wares 1 and 2, plus an unchecked plan of ware 3 that
    // must not be offered.
    TbuPlanBillFrm *ours = savedPlan({1, 2});
    child<QAction>(ours, u"CheckAction1"_s)->trigger();
    savedPlan({3}); // unchecked
    auto *theirs = new TbuPlanBillFrm(nullptr);
    theirs->NewAction1Execute();
    // Department 2's checked plan.
    child<TComboBox>(theirs, u"lkpHouse1"_s)->SelectDept(2);
    theirs->AddWareLine(purtest::masterWare(2));
    theirs->Lines().Edit();
    theirs->Lines().QtyFld()->SetAsFloat(8);
    theirs->Lines().Post();
    theirs->SaveAction1Execute();
    child<QAction>(theirs, u"CheckAction1"_s)->trigger();
    QCOMPARE(theirs->BillState(), int(bsChecked));

    auto *frm = new TBuyBillFrm(nullptr);
    frm->NewAction1Execute();
    auto *dept = child<TComboBox>(frm, u"lkpDept1"_s);
    dept->SelectDept(1);
    frm->show(); // the picker is a pane of its window
    frm->DetailsAddAction1Execute();
    TBuyPickerFrm *picker = frm->Picker();
    QVERIFY(picker && picker->isVisible());
    // The order lines come first; the plan lines are the second page.
    QCOMPARE(child<QRadioButton>(picker, u"RadioButton1"_s)->text(), u"订单到货"_s);
    QVERIFY(child<QRadioButton>(picker, u"RadioButton1"_s)->isChecked());
    auto *planRadio = child<QRadioButton>(picker, u"RadioButton2"_s);
    QCOMPARE(planRadio->text(), u"计划到货"_s);
    planRadio->click();
    QVERIFY(planRadio->isChecked());
    TPlanProgress &plans = picker->PlanPage1().Progress();
    // Two rows are offered: the checked lines of department 1. Last() selects the ware 2 line,
    // whose quantity 5, plan code and second line id the picked line must carry.
    QCOMPARE(plans.RecordCount(), 2); // checked, department 1
    plans.Last();
    picker->PickCurrent();
    RBuydls lines = frm->Lines().AsDatas();
    QCOMPARE(lines.size(), 1);
    QCOMPARE(lines.at(0).WareId, 2);
    QCOMPARE(lines.at(0).Qty.toDouble(), 5.0);
    QCOMPARE(lines.at(0).PlanCode, ours->HeldBill().Code);
    QCOMPARE(VarToInt(lines.at(0).PlandlId), ours->HeldBill().Lines.at(1).dlId);

    // Another department offers its own checked plan lines, as a fresh window would.
    dept->SelectDept(2);
    frm->DetailsAddAction1Execute();
    QCOMPARE(plans.RecordCount(), 1);
    QCOMPARE(plans.Fld("DeptId")->AsInteger(), 2);
    QCOMPARE(plans.Fld("WareId")->AsInteger(), 2);

    // RadioButton3 is the ware page, listing all 3 wares. A ware pick leaves both quantity and
    // plan link clear.
    child<QRadioButton>(picker, u"RadioButton3"_s)->click();
    QCOMPARE(picker->WarePage1().Wares().RecordCount(), 3);
    picker->PickCurrent();
    lines = frm->Lines().AsDatas();
    QCOMPARE(lines.size(), 2);
    QVERIFY(VarIsClear(lines.at(1).Qty));
    QVERIFY(VarIsClear(lines.at(1).PlandlId));
}

void TestPlanWindows::finders_data()
{
    QTest::addColumn<bool>("application");
    QTest::addColumn<QString>("control");
    // A value of "@" is swapped for the first document's code when the edit is filled.
    QTest::addColumn<QString>("value"); // "@": the first document's number
    QTest::addColumn<int>("found");
    QTest::newRow("plans, no criteria") << false << QString() << QString() << 2;
    QTest::newRow("plans, checked") << false << u"cmbChecks1"_s << u"已审"_s << 1;
    QTest::newRow("plans, unchecked") << false << u"cmbChecks1"_s << u"未审"_s << 1;
    QTest::newRow("plans, department") << false << u"edtDept1"_s << u"采购部"_s << 2;
    QTest::newRow("plans, number") << false << u"edtCode1"_s << u"@"_s << 1;
    QTest::newRow("plans, ware") << false << u"edtWareS01"_s << u"W2"_s << 1;
    QTest::newRow("plans, batch") << false << u"edtBatchNo1"_s << u"无此批"_s << 0;
    QTest::newRow("applications, no criteria") << true << QString() << QString() << 2;
    QTest::newRow("applications, checked") << true << u"cmbChecks1"_s << u"已审"_s << 1;
    QTest::newRow("applications, number") << true << u"edtCode1"_s << u"@"_s << 1;
    QTest::newRow("applications, ware") << true << u"edtWareS01"_s << u"W1"_s << 1;
    QTest::newRow("applications, paper number") << true << u"edtAppCode1"_s << u"X"_s << 0;
}

void TestPlanWindows::finders()
{
    QFETCH(bool, application);
    QFETCH(QString, control);
    QFETCH(QString, value);
    QFETCH(int, found);
    ZD_FRESH_SCHEMA_DB(t);
    addMasterRows(t.db());
    zdtest::ScriptedMessages messages;
    // The first document is checked and the second is not. So no criteria finds 2, and each check
    // state finds 1.
    TBillFrm *first = application ? static_cast<TBillFrm *>(savedApp({1})) : savedPlan({1});
    child<QAction>(first, u"CheckAction1"_s)->trigger();
    if (application)
        savedApp({2});
    else
        savedPlan({2});
    const QString firstCode = application ? static_cast<TAppBillFrm *>(first)->HeldBill().Code
                                          : static_cast<TbuPlanBillFrm *>(first)->HeldBill().Code;

    std::unique_ptr<TBillFinderFrm> finder;
    if (application)
        finder = std::make_unique<TAppFinderFrm>();
    else
        finder = std::make_unique<TbuPlanFinderFrm>();
    // With no control named, the finder searches with its defaults. Combos are set by finding the
    // row's text; every other control is treated as a TzdEdit.
    if (!control.isEmpty()) {
        QWidget *w = child<QWidget>(finder.get(), control);
        if (auto *combo = qobject_cast<TComboBox *>(w))
            combo->setCurrentIndex(combo->findText(value));
        else
            static_cast<TzdEdit *>(w)->setText(value == u"@"_s ? firstCode : value);
    }
    finder->btnFind1Click();
    QCOMPARE(finder->List()->RecordCount(), found);
    // The found code is compared only where the one hit must be the first document. The ware rows
    // and the 未审 row may find the second document.
    if (found == 1 && control != u"edtWareS01"_s && value != u"未审"_s)
        QCOMPARE(finder->List()->FieldByName(u"Code"_s)->AsString(), firstCode);
}

void TestPlanWindows::planPicker()
{
    ZD_FRESH_SCHEMA_DB(t);
    addMasterRows(t.db());
    zdtest::ScriptedMessages messages;
    // Ware 1 gets a purchase at price 10, which the picker then offers as its last price.
    savedReceipt({1}); // ware 1 bought at 10
    auto *frm = new TbuPlanBillFrm(nullptr);
    frm->NewAction1Execute();
    frm->show();                     // the picker is a pane of its window
    frm->DetailsAddAction1Execute(); // no department needed
    TbuPlanPickerFrm *picker = frm->Picker();
    QVERIFY(picker && picker->isVisible());
    QCOMPARE(child<QRadioButton>(picker, u"RadioButton1"_s)->text(), u"货物资料"_s);
    TBuyAprice &rows = picker->Aprices();
    // There is one row per ware from addMasterRows, and the hint starts empty.
    QCOMPARE(rows.RecordCount(), 3);
    QVERIFY(picker->pnlHint1()->text().isEmpty());

    // The last purchase price goes with the ware; a ware never bought has none.
    picker->PickCurrent();
    picker->PickCurrent();
    rows.Last();
    picker->PickCurrent();
    RPlandls lines = frm->Lines().AsDatas();
    QCOMPARE(lines.size(), 3);
    QCOMPARE(lines.at(0).WareId, 1);
    QCOMPARE(lines.at(1).WareId, 1);
    QCOMPARE(lines.at(0).Price.toDouble(), 10.0);
    QVERIFY(VarIsClear(lines.at(0).Qty));
    QCOMPARE(lines.at(2).WareId, 3);
    QVERIFY(VarIsNull(lines.at(2).Price));
    child<TComboBox>(frm, u"lkpHouse1"_s)->setCurrentIndex(0);
    frm->SaveAction1Execute();
    QVERIFY2(messages.last().contains(u"明细表第 1, 2, 3 数量不能为空"_s),
             qPrintable(messages.last()));

    // Computed once: a later ware does not show while the picker lives.
    t.db().ExecSQL(u"insert into ware(Id, Code, Name) values (4, 'W4', '垫片')"_s);
    frm->DetailsAddAction1Execute();
    QCOMPARE(rows.RecordCount(), 3);

    // The tree narrows the wares to a category.
    auto *tree = picker->TreeView1();
    // This loop breaks on the "sys-nulled" node and leaves it current, which narrows the rows to
    // ware 3.
    for (QTreeWidgetItemIterator it(tree); *it; ++it) {
        tree->setCurrentItem(*it);
        RWareCata c;
        tree->GetRecord(c);
        if (c.Code == u"sys-nulled"_s)
            break;
    }
    QCOMPARE(rows.RecordCount(), 1);
    QCOMPARE(rows.FieldByName(u"WareId"_s)->AsInteger(), 3);

    // In state 审核 nothing is added: the picker hides, and a pick that reaches it anyway is
    // refused with the reason.
    for (frm->Lines().First(); !frm->Lines().Eof(); frm->Lines().Next()) {
        frm->Lines().Edit();
        frm->Lines().QtyFld()->SetAsFloat(1);
        frm->Lines().Post();
    }
    frm->SaveAction1Execute();
    child<QAction>(frm, u"CheckAction1"_s)->trigger();
    QCOMPARE(frm->BillState(), int(bsChecked));
    QVERIFY(!picker->isVisible());
    // Forcing the picker open and picking is refused with the checked-bill message. The picker
    // hides again and the line count stays 3.
    picker->ShowPicker();
    picker->PickCurrent();
    QCOMPARE(messages.last(), u"\r\n该单据已审核,不能增加明细.\t"_s);
    QVERIFY(!picker->isVisible());
    QCOMPARE(frm->Lines().RecordCount(), 3);
}

void TestPlanWindows::planPickerWares_data()
{
    QTest::addColumn<QString>("rights");
    QTest::addColumn<int>("answer"); // of the question, -1: none asked
    QTest::addColumn<bool>("gone");
    // Without right 1014, no question is asked and the refusal names the right. With it, the
    // scripted answer decides whether ware 1 is deleted.
    QTest::newRow("without right 1014") << u",1056,"_s << -1 << false;
    QTest::newRow("cancelled") << u",1014,"_s << int(MsgAnswer::Cancel) << false;
    QTest::newRow("deleted") << u",1014,"_s << int(MsgAnswer::Ok) << true;
}

void TestPlanWindows::planPickerWares()
{
    QFETCH(QString, rights);
    QFETCH(int, answer);
    QFETCH(bool, gone);
    ZD_FRESH_SCHEMA_DB(t);
    addMasterRows(t.db());
    zdtest::ScriptedMessages messages;
    // The picker lives on the stack and is opened by itself, with no bill window.
    TbuPlanPickerFrm picker(nullptr);
    picker.Open();
    TBuyAprice &rows = picker.Aprices();

    // The grid's menu starts with the ware's own items.
    const QList<QAction *> items =
        picker.findChild<TzdDBGrid *>(u"DBGrid1"_s)->PopupMenuZd()->actions();
    QCOMPARE(items.at(0)->text(), u"新增"_s);
    QVERIFY(items.at(1)->isSeparator());
    QCOMPARE(items.at(2)->text(), u"修改"_s);
    QCOMPARE(items.at(3)->text(), u"删除..."_s);
    QVERIFY(items.at(4)->isSeparator());

    // 新增 with no category chosen hands category -1 to the dialog; what it saves shows.
    RWare opened;
    // The ware editor is replaced by a lambda that records the record it receives and saves W9
    // with no class. It is cleared again before the delete step.
    SetRecordEditor<RWare>(ListEditors::Ware, [&](RWare &w, const TSaveRecord<RWare> &save,
                                                  const std::function<bool(int)> &) {
        opened = w;
        w.ClassId = QVariant();
        w.Code = u"W9"_s;
        w.Name = u"垫圈"_s;
        save(w);
    });
    // With no category chosen, the editor must receive ClassId -1. The saved ware then shows as a
    // fourth row and becomes the current row.
    picker.TreeView1()->setCurrentItem(nullptr);
    picker.NewWare();
    QCOMPARE(opened.ClassId.toInt(), -1);
    QCOMPARE(rows.RecordCount(), 4);
    QCOMPARE(rows.FieldByName(u"WareS01"_s)->AsString(), u"W9"_s);
    SetRecordEditor<RWare>(ListEditors::Ware, {});

    CurrentOperator().Rights = rights;
    // The first row is ware 1, whose removal the database count checks.
    rows.First(); // ware 1
    // Only the rows that ask a question script its answer. The rights row gets none.
    if (answer >= 0)
        messages.expect(MsgAnswer(answer));
    // An EAbort from DeleteWare is swallowed so that the counts are checked for every row.
    try {
        picker.DeleteWare();
    } catch (const EAbort &) {
    }
    QCOMPARE(rows.RecordCount(), gone ? 3 : 4);
    QCOMPARE(count(t.db(), u"select count(*) from ware where Id=1"_s), gone ? 0 : 1);
    if (answer < 0)
        QVERIFY(messages.last().contains(u"1014"_s));
    else
        QVERIFY(messages.shown().join(QString()).contains(u"确定需要删除吗?"_s));
}

// The plan's 类别 is chosen through its "..." from the plan type list, and saved.
void TestPlanWindows::planTypePicker()
{
    ZD_FRESH_SCHEMA_DB(t);
    addMasterRows(t.db());
    // Two plan types, so the type picker lists 2 rows and Last() picks 临时, whose Id is 2.
    t.db().ExecSQL(u"insert into buplantype(Id, Name) values (1, '年度')"_s);
    t.db().ExecSQL(u"insert into buplantype(Id, Name) values (2, '临时')"_s);
    zdtest::ScriptedMessages messages;
    auto *frm = new TbuPlanBillFrm(nullptr);
    frm->NewAction1Execute();
    child<TComboBox>(frm, u"lkpHouse1"_s)->setCurrentIndex(0);
    {
        // The lambda runs on the picker dialog that btnType1 opens: it checks the rows, moves to
        // the last one and presses OK. The inner block ends the WhenPicker before the result is
        // read.
        zdtest::WhenPicker picker([](TPickerFrm *f) {
            TDataSet *rows = f->DBGrid1()->DataSet();
            QCOMPARE(rows->RecordCount(), 2);
            rows->Last();
            f->OkClick();
        });
        child<QPushButton>(frm, u"btnType1"_s)->click();
        QVERIFY(picker.seen());
    }
    // The chosen type's name shows in edtType1.
    QCOMPARE(child<TComboBox>(frm, u"edtType1"_s)->currentText(), u"临时"_s);
    frm->AddWareLine(purtest::masterWare(1));
    frm->Lines().Edit();
    frm->Lines().QtyFld()->SetAsFloat(1);
    frm->Lines().Post();
    frm->SaveAction1Execute();
    QCOMPARE(frm->BillState(), int(bsBrowse));
    // count() reads the query's single value here, so the saved TypeId must be 2, the type picked.
    QCOMPARE(count(t.db(), u"select TypeId from buplanfrm"_s), 2);
}

// QTEST_MAIN supplies main() and runs the slots. The moc include is needed because the Q_OBJECT
// class is declared in this .cpp.
QTEST_MAIN(TestPlanWindows)
#include "test_planwindows.moc"
