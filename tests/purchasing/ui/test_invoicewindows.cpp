// The purchase invoice window, its picker of receipt lines and its finder offscreen: the
// save findings, the supplier before Add line, the total, return lines over two saves, and
// which receipt lines the picker offers around a save and a delete; answered by script.

#include "core/Field.h"
#include "purchasing/BuyQueries.h"
#include "purchasing/ui/InvBillFrms.h"
#include "purchasing/ui/PurchaseWindows.h"
#include "tests/purchasing/PurchaseFixture.h"
#include "tests/support/Children.h"
#include "tests/support/ScriptedMessages.h"
#include "ui/Mall.h"
#include "ui/TzdEdit.h"
#include "ui/lists/Grids.h"
#include "ui/lists/LookupCombo.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QPointer>
#include <QSqlQuery>
#include <QtTest>

using namespace Qt::StringLiterals;
using zdtest::child;
using namespace purtest;

namespace {

// Looks up the named QAction among the window's children and fires it, the same path a click on
// its menu item or button takes.
void trigger(QWidget *w, const char *action)
{
    child<QAction>(w, QLatin1String(action))->trigger();
}

// Sets the named lookup combo to `index`. The default 0 takes its first entry, and -1 clears the
// choice, which finder() uses to leave the handler empty.
void select(QWidget *frm, const char *combo, int index = 0)
{
    child<TComboBox>(frm, QLatin1String(combo))->setCurrentIndex(index);
}

// A new invoice window; `header`: supplier 甲供, number and handler chosen.
TbuInvBillFrm *newInvoice(bool header = true)
{
    // The window is built without a parent and stays hidden; tests that need the picker pane on
    // screen call show() themselves, as pickSaveDeleteAndTotal does.
    auto *frm = new TbuInvBillFrm(nullptr);
    // New is run before any header choice, so the choices below land on a bill already in its new
    // state.
    frm->NewAction1Execute();
    if (header) {
        // findText gives -1 when 甲供 is not offered, and that index would leave the supplier
        // unchosen.
        select(frm, "lkpSupplier1", child<TComboBox>(frm, u"lkpSupplier1"_s)->findText(u"甲供"_s));
        child<TzdEdit>(frm, u"edtInvNo1"_s)->setText(u"N-1"_s);
        select(frm, "lkpHandman1");
    }
    return frm;
}

// Picks every row the picker offers, in its order.
void pickAll(TbuInvPickerFrm *picker)
{
    // A reference to the picker's own dataset, so RecordCount is read afresh on every pass of the
    // loop.
    TBuyDetails &rows = picker->Lines();
    for (int n = 0; n < rows.RecordCount(); ++n) {
        // SetRecNo counts from 1, so n + 1 moves to the nth row before PickCurrent copies it into
        // the invoice's lines.
        rows.SetRecNo(n + 1);
        picker->PickCurrent();
    }
}

// The amount the (one) invoice was stored with.
double storedTotal(TDatabase &db)
{
    QSqlQuery q = db.OpenQuery(u"select TotalFund from buinvfrm"_s);
    // Only the first row is read, and the tests store at most one invoice. An empty table gives
    // -1, which matches no expected total, so a save that stored nothing fails the comparison.
    return q.next() ? q.value(0).toDouble() : -1;
}

// A receipt from supplier 1 whose lines have the amounts (quantity 1).
RBuy receiptOf(const QList<double> &amounts, int type = 1)
{
    // Each amount becomes a line of quantity 1 on wares 1, 2, 3, 1, … by i % 3 + 1; for example
    // {60.25, 38.25} gives ware 1 at 60.25 and ware 2 at 38.25.
    RBuy b = receipt({}, type);
    for (int i = 0; i < amounts.size(); ++i)
        b.Lines << buyLine(i % 3 + 1, 1.0, amounts.at(i));
    QString msg;
    // A failed fixture save stops the whole run, since every later figure rests on this receipt
    // being stored.
    if (!TBuyBill2::Save(b, msg))
        qFatal("receipt: %s", qPrintable(msg));
    return b;
}

} // namespace

class TestInvoiceWindows : public QObject
{
    Q_OBJECT

private slots:
    // QtTest runs every test function once for each row added here, so each test runs on each
    // engine.
    void initTestCase_data() { zdtest::addEngineRows(); }
    void init()
    {
        loginAs(u"amy"_s);
        CurrentOperator().Rights = u",1017,1066,"_s;
        // Openers are cleared and registered again before each test, so Tmall::OpenBill starts
        // every test from the same set.
        Tmall::ClearOpeners();
        RegisterPurchaseWindows();
    }
    void cleanup()
    {
        // Tests create bill windows with new and no parent, so the windows left open are deleted
        // here.
        zdtest::deleteWindows<TBillFrm>();
    }

    void opensThroughTheFacade();
    void saveFindings_data();
    void saveFindings();
    void addLineNeedsSupplier();
    void pickSaveDeleteAndTotal();
    void returnLineOverTwoSaves();
    void supplierChangeKeepsLines();
    void finder();
    void pickedLineNamesItsSources();
};

void TestInvoiceWindows::opensThroughTheFacade()
{
    ZD_FRESH_SCHEMA_DB(t);
    zdtest::ScriptedMessages messages;
    QVERIFY(Tmall::HasBillOpener(7));
    // The opener registered under this number must bring up an invoice window without any message
    // box.
    Tmall::OpenBill(7, nullptr, 0);
    QCOMPARE(messages.count(), 0);
    TbuInvBillFrm *frm = nullptr;
    // Keeps the last invoice window found among the top-level widgets.
    for (QWidget *w : QApplication::topLevelWidgets())
        if (auto *b = qobject_cast<TbuInvBillFrm *>(w))
            frm = b;
    QVERIFY(frm);
    QCOMPARE(frm->windowTitle(), u"采购发票 - 新建"_s);
    QVERIFY(!child<QAction>(frm, u"CopyAction1"_s)->isVisible());
    // A second New on the fresh window keeps its caption and leaves supplier and handler unchosen,
    // at index -1.
    frm->NewAction1Execute();
    QCOMPARE(frm->windowTitle(), u"采购发票 - 新建"_s);
    QCOMPARE(child<TComboBox>(frm, u"lkpSupplier1"_s)->currentIndex(), -1);
    QCOMPARE(child<TComboBox>(frm, u"lkpHandman1"_s)->currentIndex(), -1);
}

void TestInvoiceWindows::saveFindings_data()
{
    QTest::addColumn<bool>("header");
    // Picks count from 1, hence r.Lines.at(p - 1) below.
    QTest::addColumn<QList<int>>("picks"); // receipt lines, by their order in the picker
    QTest::addColumn<QString>("told");
    QTest::newRow("nothing chosen")
        << false << QList<int>{} << u"\r\n必须填写以下项目: 供货方, 发票号码, 经手"_s;
    QTest::newRow("no lines") << true << QList<int>{} << u"\r\n明细不能为空,至少需要添加一条记录"_s;
    QTest::newRow("one line picked twice")
        << true << QList<int>{1, 2, 1} << u"\r\n明细第 1 行与第 3 行的记录重复."_s;
}

void TestInvoiceWindows::saveFindings()
{
    QFETCH(bool, header);
    QFETCH(QList<int>, picks);
    QFETCH(QString, told);
    ZD_FRESH_SCHEMA_DB(t);
    addMasterRows(t.db());
    zdtest::ScriptedMessages messages;
    const RBuy r = savedReceipt({1, 2});
    TbuInvBillFrm *frm = newInvoice(header);
    for (int p : picks) {
        RBuyDetail row;
        // Only dlId is filled in; AddBuyLine accepts the row from that alone.
        row.dlId = r.Lines.at(p - 1).dlId;
        QVERIFY(frm->AddBuyLine(row));
    }
    frm->SaveAction1Execute();
    // One box, the texts in this order.
    QCOMPARE(messages.count(), 1);
    QVERIFY2(messages.last().contains(told), qPrintable(messages.last()));
    QCOMPARE(frm->BillState(), int(bsNew));
    QCOMPARE(count(t.db(), u"select count(*) from buinvfrm"_s), 0);
}

void TestInvoiceWindows::addLineNeedsSupplier()
{
    ZD_FRESH_SCHEMA_DB(t);
    addMasterRows(t.db());
    zdtest::ScriptedMessages messages;
    TbuInvBillFrm *frm = newInvoice(false);
    trigger(frm, "DetailsAddAction1");
    // With no supplier chosen, Add line reports the missing supplier and no picker is created.
    QVERIFY(messages.last().contains(u"请先选择供货商."_s));
    QVERIFY(!frm->Picker());
}

void TestInvoiceWindows::pickSaveDeleteAndTotal()
{
    ZD_FRESH_SCHEMA_DB(t);
    addMasterRows(t.db());
    zdtest::ScriptedMessages messages;
    receiptOf({60.25, 38.25});
    // A receipt of supplier 2, so the count of 2 below shows that the picker keeps to the
    // invoice's supplier.
    RBuy other = receipt({3});
    other.SupplierId = 2;
    QString msg;
    QVERIFY(TBuyBill2::Save(other, msg));

    TbuInvBillFrm *frm = newInvoice();
    frm->show(); // the picker is a pane of its window
    trigger(frm, "DetailsAddAction1");
    TbuInvPickerFrm *picker = frm->Picker();
    QVERIFY(picker && picker->isVisible());
    QCOMPARE(picker->Lines().RecordCount(), 2); // not the other supplier's
    picker->CheckBox2()->setChecked(false);
    pickAll(picker);
    QCOMPARE(frm->Lines().RecordCount(), 2);
    frm->SaveAction1Execute();
    QCOMPARE(frm->BillState(), int(bsBrowse));
    // 60.25 + 38.25 = 98.5.
    QCOMPARE(storedTotal(t.db()), 98.5);

    // Saved lines are no longer offered, checked or not, and cannot be picked when checked.
    trigger(frm, "DetailsAddAction1");
    // The same picker pointer is reused: Add line refreshes the existing pane rather than making a
    // new one.
    QCOMPARE(picker->Lines().RecordCount(), 0);
    trigger(frm, "CheckAction1");
    QCOMPARE(frm->BillState(), int(bsChecked));
    RBuyDetail row;
    row.dlId = 1;
    QVERIFY(!frm->AddBuyLine(row));
    QCOMPARE(frm->Lines().RecordCount(), 2);
    trigger(frm, "UnchkAction1");

    // The drop asks for confirmation, and the script answers Ok. The bill closes and its stored
    // row is gone.
    messages.expect(MsgAnswer::Ok);
    trigger(frm, "DropAction1");
    QCOMPARE(frm->BillState(), int(bsClosed));
    QCOMPARE(count(t.db(), u"select count(*) from buinvfrm"_s), 0);
    frm->NewAction1Execute();
    select(frm, "lkpSupplier1", child<TComboBox>(frm, u"lkpSupplier1"_s)->findText(u"甲供"_s));
    trigger(frm, "DetailsAddAction1");
    // Once the invoice is deleted, its two receipt lines are offered again.
    QCOMPARE(picker->Lines().RecordCount(), 2);
}

void TestInvoiceWindows::returnLineOverTwoSaves()
{
    ZD_FRESH_SCHEMA_DB(t);
    addMasterRows(t.db());
    zdtest::ScriptedMessages messages;
    receiptOf({50.0});
    // Type 2 makes this receipt a return; its picked line comes in with quantity and amount
    // negated, -1 and -20.
    receiptOf({20.0}, 2); // a return
    TbuInvBillFrm *frm = newInvoice();
    trigger(frm, "DetailsAddAction1");
    pickAll(frm->Picker());
    const RInvdls picked = frm->Lines().AsDatas();
    QCOMPARE(picked.size(), 2);
    QCOMPARE(picked.at(1).Qty.toDouble(), -1.0);
    QCOMPARE(picked.at(1).Fund.toDouble(), -20.0);
    frm->SaveAction1Execute();
    // 50 - 20 = 30.
    QCOMPARE(storedTotal(t.db()), 30.0);

    // Shown again, then changed and saved: the return still subtracts.
    QVERIFY(frm->LoadBill(frm->HeldBill().Id));
    QCOMPARE(frm->Lines().AsDatas().at(1).Fund.toDouble(), -20.0);
    child<TzdEdit>(frm, u"edtNote1"_s)->setText(u"再存"_s);
    // Editing the note alone moves the loaded bill into the modified state, so the second save
    // really writes.
    QCOMPARE(frm->BillState(), int(bsModified));
    frm->SaveAction1Execute();
    QCOMPARE(frm->BillState(), int(bsBrowse));
    QCOMPARE(storedTotal(t.db()), 30.0);
    QCOMPARE(child<TzdEdit>(frm, u"edtTotalFund1"_s)->text(), u"30.00"_s);
}

void TestInvoiceWindows::supplierChangeKeepsLines()
{
    ZD_FRESH_SCHEMA_DB(t);
    addMasterRows(t.db());
    zdtest::ScriptedMessages messages;
    receiptOf({10.0});
    RBuy other = receipt({2, 3});
    other.SupplierId = 2;
    QString msg;
    QVERIFY(TBuyBill2::Save(other, msg));
    TbuInvBillFrm *frm = newInvoice();
    trigger(frm, "DetailsAddAction1");
    pickAll(frm->Picker());
    // Changing the supplier after picking keeps the picked line of 甲供, and the next Add line
    // offers only 乙供's two lines.
    select(frm, "lkpSupplier1", child<TComboBox>(frm, u"lkpSupplier1"_s)->findText(u"乙供"_s));
    QCOMPARE(frm->Lines().RecordCount(), 1);
    trigger(frm, "DetailsAddAction1");
    QCOMPARE(frm->Picker()->Lines().RecordCount(), 2);
}

void TestInvoiceWindows::finder()
{
    ZD_FRESH_SCHEMA_DB(t);
    addMasterRows(t.db());
    zdtest::ScriptedMessages messages;
    receiptOf({60.25, 38.25});
    TbuInvBillFrm *frm = newInvoice();
    // The handler is cleared before Add line and chosen again before the save, so picking does not
    // require a handler.
    select(frm, "lkpHandman1", -1);
    trigger(frm, "DetailsAddAction1");
    pickAll(frm->Picker());
    select(frm, "lkpHandman1");
    frm->SaveAction1Execute();

    TbuInvFinderFrm finder;
    // Its own grid layout, apart from the receipt finder's.
    QCOMPARE(finder.DBGrid1()->Tag(), 1286);
    QCOMPARE(finder.List().RecordCount(), 1);
    // The finder lists the invoice with the total of both lines, 60.25 + 38.25.
    QCOMPARE(finder.List().FieldByName(u"TotalFund"_s)->AsFloat(), 98.5);
    QCOMPARE(finder.List().FieldByName(u"SupplierName"_s)->AsString(), u"甲供"_s);
    // A handler other than the invoice's does not narrow the list.
    auto *handman = child<TComboBox>(&finder, u"cmbHandman1"_s);
    handman->addItem(u"别人"_s);
    handman->setCurrentIndex(handman->count() - 1);
    finder.btnFind1Click();
    QCOMPARE(finder.List().RecordCount(), 1);
    auto *checks = child<TComboBox>(&finder, u"cmbChecks1"_s);
    // The invoice was never checked, so narrowing to 已审 leaves the list empty.
    checks->setCurrentIndex(checks->findText(u"已审"_s));
    finder.btnFind1Click();
    QCOMPARE(finder.List().RecordCount(), 0);
}

// A picked receipt line shows the plan, application and order it came from, as the saved
// invoice does.
void TestInvoiceWindows::pickedLineNamesItsSources()
{
    ZD_FRESH_SCHEMA_DB(t);
    addMasterRows(t.db());
    zdtest::ScriptedMessages messages;
    t.db().ExecSQL(u"insert into buappfrm(Id, Code) values (1, 'SQ1')"_s);
    t.db().ExecSQL(u"insert into buappfrmdl(dlId, MastId, WareId) values (1, 1, 1)"_s);
    RBuy b = receipt({1});
    b.Lines[0].AppdlId = 1;
    QString msg;
    QVERIFY(TBuyBill2::Save(b, msg));
    TbuInvBillFrm *frm = newInvoice();
    trigger(frm, "DetailsAddAction1");
    pickAll(frm->Picker());
    QCOMPARE(frm->Lines().RecordCount(), 1);
    QCOMPARE(frm->Lines().AppCodeFld()->AsString(), u"SQ1"_s);
}

// QTEST_MAIN builds the QApplication these widgets need. The moc include is required because the
// Q_OBJECT test class lives in this .cpp.
QTEST_MAIN(TestInvoiceWindows)
#include "test_invoicewindows.moc"
