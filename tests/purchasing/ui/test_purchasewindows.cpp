// The receipt and quality-check windows offscreen: opening, saving twice, the line rules,
// the tax rate, generating a check and the refusals, answered by script.

#include "core/Field.h"
#include "core/Variants.h"
#include "purchasing/BuyQueries.h"
#include "purchasing/QuaQueries.h"
#include "purchasing/ui/InvBillFrms.h"
#include "purchasing/ui/OrderBillFrms.h"
#include "purchasing/ui/PlanBillFrms.h"
#include "purchasing/ui/PurchaseBillFrms.h"
#include "purchasing/ui/PurchaseFinders.h"
#include "purchasing/ui/PurchaseWindows.h"
#include "tests/purchasing/PurchaseFixture.h"
#include "tests/support/Children.h"
#include "tests/support/GridTyping.h"
#include "tests/support/PickThenType.h"
#include "tests/support/ScriptedMessages.h"
#include "tests/support/WhenModal.h"
#include "ui/Mall.h"
#include "ui/TFltrDlgFrm.h"
#include "ui/TzdEdit.h"
#include "ui/lists/LookupCombo.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPointer>
#include <QPushButton>
#include <QScreen>
#include <QtTest>

using namespace Qt::StringLiterals;
using zdtest::actionEnabled;
using zdtest::child;
using namespace purtest;

namespace {

// Drives the purchasing bill windows offscreen through their actions, buttons and picker panes,
// then checks each window's state, the messages it gave and the rows stored in the database. Each
// test slot runs once per engine row that initTestCase_data adds; init logs in and registers the
// window openers again, and cleanup deletes every bill window left, including ones a test never
// held. The anonymous-namespace helpers build bills: newReceipt fills a receipt's header combos
// and posts its lines through the line dataset, newBill chooses the window class from a kind
// string, and lineIds reads back the line ids. Each test creates its ScriptedMessages before
// acting, so message boxes are answered by script and the test reads what was said from it.
void trigger(QWidget *w, const char *action)
{
    child<QAction>(w, QLatin1String(action))->trigger();
}

// A new receipt window with every header choice made and the given lines (ware, qty).
TBuyBillFrm *newReceipt(const QList<std::pair<int, QVariant>> &lines, bool header = true)
{
    // Created without a parent; cleanup's deleteWindows<TBillFrm> removes it, since the receipt
    // window is a TBillFrm.
    auto *frm = new TBuyBillFrm(nullptr);
    // The window is put in its new-bill state first; the header choices and lines below are made
    // on that new bill.
    frm->NewAction1Execute();
    // With header false the combos stay unset; the "no header" row of receiptSaveFindings relies
    // on that for its list of missing items, and addLineNeedsDepartment for the department
    // refusal.
    if (header)
        for (const char *c : {"lkpType1", "lkpSupplier1", "lkpDept1", "lkpBuyman1"})
            child<TComboBox>(frm, QLatin1String(c))->setCurrentIndex(0);
    // Each line is added for its master ware, edited and posted so quantity and price are
    // committed. Price is always 10.0, so a line's fund is qty × 10: lines of 2 and 3 make 50.
    for (const auto &[w, q] : lines) {
        frm->AddWareLine(purtest::masterWare(w));
        frm->Lines().Edit();
        // q may be a null QVariant, which is how receiptSaveFindings builds its empty-quantity
        // line.
        frm->Lines().QtyFld()->SetValue(q);
        frm->Lines().PriceFld()->SetValue(10.0);
        frm->Lines().Post();
    }
    return frm;
}

// A new bill of the kind with the first of every header choice.
TBillFrm *newBill(const QString &kind)
{
    // An immediately invoked lambda maps the kind string to a window class. "receipt" and "return"
    // share the receipt window, a return being chosen later in its type combo, and any unmatched
    // kind, such as "invoice", falls through to the invoice window.
    TBillFrm *frm = [&kind]() -> TBillFrm * {
        if (kind == u"receipt"_s || kind == u"return"_s)
            return new TBuyBillFrm(nullptr);
        if (kind == u"plan"_s)
            return new TbuPlanBillFrm(nullptr);
        if (kind == u"application"_s)
            return new TAppBillFrm(nullptr);
        if (kind == u"inquiry"_s)
            return new TInquiryBillFrm(nullptr);
        if (kind == u"order"_s)
            return new TbuOrderBillFrm(nullptr);
        if (kind == u"check"_s)
            return new TbuQualiBillFrm(nullptr);
        return new TbuInvBillFrm(nullptr);
    }();
    // With WA_DeleteOnClose off, closing the window does not delete it, so the test can still read
    // it afterwards; cleanup deletes it.
    frm->setAttribute(Qt::WA_DeleteOnClose, false);
    frm->NewAction1Execute();
    zdtest::chooseEveryHeaderChoice(frm);
    return frm;
}

// Ids are collected in dataset order, so receiptSavedTwiceKeepsItsLines can compare them before
// and after a second save and see that the lines were rewritten in place.
QList<int> lineIds(TBuyBillFrm *frm)
{
    QList<int> ids;
    for (const RBuydl &l : frm->Lines().AsDatas())
        ids << l.dlId;
    return ids;
}

} // namespace

// Each private slot is a test; a slot with a _data twin runs once per row of that table, and init
// and cleanup wrap every run.
class TestPurchaseWindows : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase_data() { zdtest::addEngineRows(); }
    void init()
    {
        // Every test acts as the same operator; pickedLineTakesTypedFigure later widens that
        // operator's rights so a bill can be checked.
        loginAs(u"amy"_s);
        // Clearing the openers before registering again gives each test the same opener table,
        // which emptyTableOpensNew queries through HasBillOpener.
        Tmall::ClearOpeners();
        RegisterPurchaseWindows();
    }
    void cleanup() { zdtest::deleteWindows<TBillFrm>(); }

    void emptyTableOpensNew_data();
    void emptyTableOpensNew();
    void receiptSavedTwiceKeepsItsLines();
    void typedCellsAreSaved_data();
    void typedCellsAreSaved();
    void receiptSaveFindings_data();
    void receiptSaveFindings();
    void addLineNeedsDepartment();
    void taxRateReachesEveryLine();
    void generateCheck();
    void checkLineRules();
    void refusedDeletes();
    void arrivalPicker();
    void arrivalPickerBySupplier();
    void finders();
    void pickedLineTakesTypedFigure_data();
    void pickedLineTakesTypedFigure();
    void pickerKeys_data();
    void pickerKeys();
    void pickerSearch_data();
    void pickerSearch();
};

void TestPurchaseWindows::emptyTableOpensNew_data()
{
    // kind is the number handed to Tmall::OpenBill and caption the title its new bill must show.
    QTest::addColumn<int>("kind");
    QTest::addColumn<QString>("caption");
    QTest::newRow("receipt") << 1 << u"采购收货 - 新建"_s;
    QTest::newRow("quality check") << 8 << u"采购质检单 - 新建"_s;
}

void TestPurchaseWindows::emptyTableOpensNew()
{
    QFETCH(int, kind);
    QFETCH(QString, caption);
    ZD_FRESH_SCHEMA_DB(t);
    zdtest::ScriptedMessages messages;
    // Fails before opening if registration did not provide an opener for this kind.
    QVERIFY(Tmall::HasBillOpener(kind));
    // An empty table is no error: no word, a new bill to fill in.
    Tmall::OpenBill(kind, nullptr, 0);
    QCOMPARE(messages.count(), 0);
    // OpenBill returns no window, so it is found among the top-level widgets; the last TBillFrm
    // found is kept.
    TBillFrm *frm = nullptr;
    for (QWidget *w : QApplication::topLevelWidgets())
        if (auto *b = qobject_cast<TBillFrm *>(w))
            frm = b;
    QVERIFY(frm);
    QCOMPARE(frm->BillState(), int(bsNew));
    QCOMPARE(frm->windowTitle(), caption);
    QVERIFY(actionEnabled(frm, "SaveAction1"));
}

// A quantity and price typed into open cell editors, then the tool-bar 保存: the stored
// line holds them, on a new receipt and on a stored one being changed.
void TestPurchaseWindows::typedCellsAreSaved_data()
{
    // stored decides whether the typed line belongs to a receipt already saved or to one never
    // saved.
    QTest::addColumn<bool>("stored");
    QTest::newRow("new receipt") << false;
    QTest::newRow("changed receipt") << true;
}

void TestPurchaseWindows::typedCellsAreSaved()
{
    QFETCH(bool, stored);
    ZD_FRESH_SCHEMA_DB(t);
    addMasterRows(t.db());
    zdtest::ScriptedMessages messages;
    // For a stored receipt one line of quantity 1 is made and saved first, so the typing changes a
    // stored line; otherwise the receipt starts with no lines and one is added unsaved below.
    TBuyBillFrm *frm = newReceipt(stored ? QList<std::pair<int, QVariant>>{{1, 1.0}}
                                         : QList<std::pair<int, QVariant>>{});
    if (stored)
        frm->SaveAction1Execute();
    else
        frm->AddWareLine(purtest::masterWare(1));
    // The cells are typed and left as typed; the save that follows must take the figures from the
    // open editors.
    QVERIFY(zdtest::typeIntoCell(frm->Grid(), u"Price"_s, u"2.5"_s));
    QVERIFY(zdtest::typeIntoCell(frm->Grid(), u"Qty"_s, u"3"_s));
    // The tool-bar action is triggered, as a clerk would, rather than calling SaveAction1Execute.
    child<QAction>(frm, u"SaveAction1"_s)->trigger();
    QCOMPARE(frm->BillState(), int(bsBrowse));
    // One stored line holds both typed figures, so the stored case's first quantity of 1 and price
    // of 10 were replaced.
    QCOMPARE(count(t.db(), u"select count(*) from buydl where Qty=3 and Price=2.5"_s), 1);
}

void TestPurchaseWindows::receiptSavedTwiceKeepsItsLines()
{
    ZD_FRESH_SCHEMA_DB(t);
    addMasterRows(t.db());
    zdtest::ScriptedMessages messages;
    TBuyBillFrm *frm = newReceipt({{1, 2.0}, {2, 3.0}});
    frm->SaveAction1Execute();
    QCOMPARE(frm->BillState(), int(bsBrowse));
    // The code label is filled by the save and starts with AR.
    QVERIFY(child<QLabel>(frm, u"txtCode1"_s)->text().startsWith(u"AR"_s));
    const QList<int> first = lineIds(frm);
    // In the fresh database the two lines are stored with ids 1 and 2.
    QCOMPARE(first, (QList<int>{1, 2}));
    frm->Lines().First();
    frm->Lines().Edit();
    frm->Lines().QtyFld()->SetAsFloat(5);
    frm->Lines().Post();
    // Posting an edit to a saved bill moves it to bsModified, which the second save must bring
    // back to bsBrowse.
    QCOMPARE(frm->BillState(), int(bsModified));
    frm->SaveAction1Execute();
    QCOMPARE(frm->BillState(), int(bsBrowse));
    // The same ids after the second save, and still two rows below.
    QCOMPARE(lineIds(frm), first);
    QCOMPARE(count(t.db(), u"select count(*) from buydl"_s), 2);
    QCOMPARE(count(t.db(), u"select count(*) from buydl where Qty=5"_s), 1);
    // TotalFund 80 = 5 × 10 for the edited first line plus 3 × 10 for the second, at newReceipt's
    // fixed price; count reads the single value.
    QCOMPARE(count(t.db(), u"select TotalFund from buy"_s), 80);
}

void TestPurchaseWindows::receiptSaveFindings_data()
{
    // An empty told means the save must go through; otherwise told is the text the refusal must
    // contain.
    QTest::addColumn<bool>("header");
    QTest::addColumn<QVariant>("qty");
    QTest::addColumn<QString>("told");
    QTest::newRow("no header")
        << false << QVariant(1.0)
        << u"必须填写以下项目: 供货, 部门, 采购"_s; // a new receipt is of type 1
    QTest::newRow("no quantity") << true << Null() << u"明细表第 2 数量不能为空"_s;
    // A zero quantity is not treated as empty and the receipt is saved.
    QTest::newRow("quantity 0 passes") << true << QVariant(0.0) << QString();
}

void TestPurchaseWindows::receiptSaveFindings()
{
    QFETCH(bool, header);
    QFETCH(QVariant, qty);
    QFETCH(QString, told);
    ZD_FRESH_SCHEMA_DB(t);
    addMasterRows(t.db());
    zdtest::ScriptedMessages messages;
    TBuyBillFrm *frm = newReceipt({{1, 1.0}, {2, qty}}, header);
    frm->SaveAction1Execute();
    // A successful save only needs the browse state; the refusal checks below are skipped.
    if (told.isEmpty()) {
        QCOMPARE(frm->BillState(), int(bsBrowse));
        return;
    }
    // The last message is printed if it lacks the expected finding.
    QVERIFY2(messages.last().contains(told), qPrintable(messages.last()));
    // A refused save leaves the bill new and writes no header row.
    QCOMPARE(frm->BillState(), int(bsNew));
    QCOMPARE(count(t.db(), u"select count(*) from buy"_s), 0);
}

void TestPurchaseWindows::addLineNeedsDepartment()
{
    ZD_FRESH_SCHEMA_DB(t);
    addMasterRows(t.db());
    zdtest::ScriptedMessages messages;
    // No header choices and no lines, so the department combo is still unset when the line is
    // asked for.
    TBuyBillFrm *frm = newReceipt({}, false);
    frm->DetailsAddAction1Execute();
    QVERIFY(messages.last().contains(u"请先选择部门."_s));
}

void TestPurchaseWindows::taxRateReachesEveryLine()
{
    ZD_FRESH_SCHEMA_DB(t);
    addMasterRows(t.db());
    TBuyBillFrm *frm = newReceipt({});
    auto *rate = child<TzdEdit>(frm, u"edtTaxRate1"_s);
    // The header rate is set before any line exists, so the first line can only get it from the
    // header.
    rate->setText(u"17"_s);
    frm->AddWareLine(purtest::masterWare(1));
    frm->Lines().Edit();
    frm->Lines().QtyFld()->SetAsFloat(1);
    frm->Lines().PriceFld()->SetAsFloat(11.7);
    frm->Lines().Post();
    // A picked line takes the header's rate.
    QCOMPARE(frm->Lines().TaxFld()->AsInteger(), 17);
    // The pure price is the tax-inclusive price with the rate taken out: 11.7 / 1.17 = 10.0.
    QCOMPARE(frm->Lines().PurePriceFld()->AsFloat(), 10.0);
    frm->AddWareLine(purtest::masterWare(2));
    // The rate is changed to 16 and back to 17 after the second line is added, so what the loop
    // sees on both lines comes from a change of the header rate, not from the pick.
    rate->setText(u"16"_s);
    rate->setText(u"17"_s);
    for (const RBuydl &l : frm->Lines().AsDatas())
        QCOMPARE(l.Tax.toInt(), 17);
}

void TestPurchaseWindows::generateCheck()
{
    ZD_FRESH_SCHEMA_DB(t);
    addMasterRows(t.db());
    zdtest::ScriptedMessages messages;
    TBuyBillFrm *frm = newReceipt({{1, 2.0}, {2, 3.0}});
    frm->SaveAction1Execute();
    auto *button = child<QPushButton>(frm, u"btnQuality1"_s);
    QCOMPARE(button->text(), u"生成检验"_s);
    // Before the receipt is checked the generate button is disabled.
    QVERIFY(!button->isEnabled());
    // Calling the click handler directly reaches past the disabled button to the refusal it gives
    // for an unchecked receipt.
    frm->btnQuality1Click();
    QVERIFY(messages.last().contains(u"必须审核后才能生成质检单"_s));
    trigger(frm, "CheckAction1");
    QCOMPARE(frm->BillState(), int(bsChecked));
    QVERIFY(button->isEnabled());
    // Generating the check leaves the receipt itself checked.
    button->click();
    QCOMPARE(frm->BillState(), int(bsChecked));
    TbuQualiBillFrm *check = nullptr;
    // The generated check is not returned, so it is found among the top-level windows.
    for (QWidget *w : QApplication::topLevelWidgets())
        if (auto *q = qobject_cast<TbuQualiBillFrm *>(w))
            check = q;
    QVERIFY(check);
    QCOMPARE(check->BillState(), int(bsNew));
    QCOMPARE(check->Lines().RecordCount(), 2);
    // 50.00 = 2 × 10 + 3 × 10, the funds of the two receipt lines it took.
    QCOMPARE(child<TzdEdit>(check, u"edtTotalFund1"_s)->text(), u"50.00"_s); // its lines'

    check->SaveAction1Execute();
    QCOMPARE(check->BillState(), int(bsBrowse));
    QCOMPARE(count(t.db(), u"select TotalFund from buqualifrm"_s), 50);
    // HandmanId reads 1 although no handman was chosen on the generated check, so generation fills
    // it.
    QCOMPARE(count(t.db(), u"select HandmanId from buqualifrm"_s), 1);

    // A copy of the checked receipt is new and unchecked.
    trigger(frm, "CopyAction1");
    // The copy puts the same window back in new state with the checker's label empty.
    QCOMPARE(frm->BillState(), int(bsNew));
    QVERIFY(child<QLabel>(frm, u"txtCheckman1"_s)->text().isEmpty());
    QCOMPARE(frm->Lines().RecordCount(), 2);
    // The copied lines carry dlId 0, as lines not yet stored.
    QCOMPARE(frm->Lines().dlIdFld()->AsInteger(), 0);
}

void TestPurchaseWindows::checkLineRules()
{
    ZD_FRESH_SCHEMA_DB(t);
    addMasterRows(t.db());
    zdtest::ScriptedMessages messages;
    auto *frm = new TbuQualiBillFrm(nullptr);
    frm->NewAction1Execute();
    // A handman is chosen so that the empty line list is the only finding of the first save.
    child<TComboBox>(frm, u"lkpHandman1"_s)->setCurrentIndex(0);
    frm->SaveAction1Execute();
    QVERIFY(messages.last().contains(u"明细不能为空,至少需要添加一条记录"_s));

    // The receipt lines the check names, of a return, as the line query shows them.
    t.db().ExecSQL(u"insert into buy(Id, Code, TypeId) values (7, 'AR1', 2)"_s);
    t.db().ExecSQL(u"insert into buydl(dlId, MastId, WareId, Qty, Fund) values (7, 7, 1, 2, 20)"_s);
    t.db().ExecSQL(u"insert into buydl(dlId, MastId, WareId) values (8, 7, 1)"_s);
    RBuyDetail a, b;
    a.dlId = 7;
    a.WareId = b.WareId = 1;
    a.Qty = -2.0; // a return line as the line query signs it
    a.Fund = -20.0;
    b.dlId = 8;
    // Lines a, b, a are added, so the first and third rows are duplicates; every add must be
    // accepted.
    for (const RBuyDetail *row : {&a, &b, &a})
        QVERIFY(frm->AddArrivalLine(*row));
    // The check keeps the quantity positive: the return line's -2 is stored as 2.
    QCOMPARE(frm->Lines().AsDatas().at(0).Qty.toDouble(), 2.0);
    frm->SaveAction1Execute();
    const QString told = messages.last();
    // The duplicate is reported once, from the first row's side, and not again from the third.
    QVERIFY(told.contains(u"明细第 1 行与第 3 行的记录重复."_s));
    QVERIFY(!told.contains(u"明细第 3 行与第 1 行"_s));
    QCOMPARE(count(t.db(), u"select count(*) from buqualifrm"_s), 0);

    // Deleting the last row removes the duplicate, so the next save goes through.
    frm->Lines().Last();
    frm->DetailsDeleteAction1Execute();
    frm->SaveAction1Execute();
    QCOMPARE(frm->BillState(), int(bsBrowse));
    trigger(frm, "CheckAction1");
    // A checked check refuses any arrival line.
    QVERIFY(!frm->AddArrivalLine(b));
    // Unchecking returns the bill to browse and clears the checker's name.
    trigger(frm, "UnchkAction1");
    QCOMPARE(frm->BillState(), int(bsBrowse));
    QVERIFY(child<QLabel>(frm, u"txtCheckman1"_s)->text().isEmpty());
}

void TestPurchaseWindows::refusedDeletes()
{
    ZD_FRESH_SCHEMA_DB(t);
    addMasterRows(t.db());
    zdtest::ScriptedMessages messages;
    TBuyBillFrm *frm = newReceipt({{1, 2.0}, {2, 3.0}});
    frm->SaveAction1Execute();
    t.db().ExecSQL(u"insert into buinvfrm(Id, Code) values (1, 'IV1')"_s);
    t.db().ExecSQL(u"insert into buinvfrmdl(dlId, MastId, BuydlId) values (1, 1, 2)"_s);
    // The last line is the one the invoice names.
    frm->Lines().Last();
    frm->DetailsDeleteAction1Execute();
    // The refusal names the invoice, and the line and the bill state stay as they were.
    QVERIFY(messages.last().contains(u"发票单IV1已引用此记录"_s));
    QCOMPARE(frm->Lines().RecordCount(), 2);
    QCOMPARE(frm->BillState(), int(bsBrowse));
    // Dropping the whole receipt is refused for the same invoice, and its header row remains.
    trigger(frm, "DropAction1");
    QVERIFY(messages.last().contains(u"发票单IV1已经引用本单明细"_s));
    QCOMPARE(count(t.db(), u"select count(*) from buy"_s), 1);
}

void TestPurchaseWindows::arrivalPicker()
{
    ZD_FRESH_SCHEMA_DB(t);
    addMasterRows(t.db());
    zdtest::ScriptedMessages messages;
    // One saved receipt with wares 1 and 2 gives the picker two arrival lines.
    savedReceipt({1, 2});
    auto *frm = new TbuQualiBillFrm(nullptr);
    frm->NewAction1Execute();
    child<TComboBox>(frm, u"lkpHandman1"_s)->setCurrentIndex(0);
    frm->show(); // the picker is a pane of its window
    trigger(frm, "DetailsAddAction1");
    TbuQualiPickerFrm *picker = frm->Picker();
    QVERIFY(picker && picker->isVisible());
    QCOMPARE(picker->Lines().RecordCount(), 2);
    // With CheckBox2 unchecked the picker stays open after the pick.
    picker->CheckBox2()->setChecked(false);
    picker->PickCurrent();
    QVERIFY(picker->isVisible());
    QCOMPARE(frm->Lines().RecordCount(), 1);
    frm->SaveAction1Execute();
    QCOMPARE(frm->BillState(), int(bsBrowse));
    // The covered receipt line is no longer offered.
    trigger(frm, "DetailsAddAction1");
    // The saved check covers one receipt line, so only the other is offered.
    QCOMPARE(picker->Lines().RecordCount(), 1);
    trigger(frm, "CheckAction1");
    // With CheckBox2 checked again the pick hides the picker even though the checked bill takes no
    // line.
    picker->CheckBox2()->setChecked(true);
    picker->PickCurrent();
    QCOMPARE(frm->Lines().RecordCount(), 1);
    // A checked check takes nothing, and 自动隐藏 hides the picker all the same.
    QVERIFY(!picker->isVisible());
}

// 供货方 narrows the arrival lines to one supplier's, and stays chosen when the picker is
// opened again.
void TestPurchaseWindows::arrivalPickerBySupplier()
{
    ZD_FRESH_SCHEMA_DB(t);
    addMasterRows(t.db());
    zdtest::ScriptedMessages messages;
    savedReceipt({1, 2});
    // A second receipt for ware 3 from supplier 2 is saved through TBuyBill2::Save, so the picker
    // offers three lines from two suppliers.
    RBuy other = receipt({3});
    other.SupplierId = 2;
    QString msg;
    QVERIFY(TBuyBill2::Save(other, msg));
    auto *frm = new TbuQualiBillFrm(nullptr);
    frm->NewAction1Execute();
    child<TComboBox>(frm, u"lkpHandman1"_s)->setCurrentIndex(0);
    frm->show(); // the picker is a pane of its window
    trigger(frm, "DetailsAddAction1");
    TbuQualiPickerFrm *picker = frm->Picker();
    QCOMPARE(picker->Lines().RecordCount(), 3);
    TComboBox *supplier = child<TComboBox>(picker, u"lkpSupplier1"_s);
    QVERIFY(supplier->isVisible());
    QVERIFY(child<QPushButton>(picker, u"btnSupplier1"_s)->isVisible());
    // Choosing the second receipt's supplier leaves one line, ware 3.
    supplier->setCurrentIndex(supplier->findText(u"乙供"_s));
    QCOMPARE(picker->Lines().RecordCount(), 1);
    QCOMPARE(picker->Lines().FieldByName(u"WareId"_s)->AsInteger(), 3);
    // Hidden and opened again, the picker keeps the supplier and its narrowing.
    picker->hide();
    trigger(frm, "DetailsAddAction1");
    QCOMPARE(supplier->currentText(), u"乙供"_s);
    QCOMPARE(picker->Lines().RecordCount(), 1);
    // The other supplier brings back the first receipt's two lines.
    supplier->setCurrentIndex(supplier->findText(u"甲供"_s));
    QCOMPARE(picker->Lines().RecordCount(), 2);
}

void TestPurchaseWindows::finders()
{
    ZD_FRESH_SCHEMA_DB(t);
    addMasterRows(t.db());
    zdtest::ScriptedMessages messages;
    RBuy a = savedReceipt({1});
    const RBuy b = savedReceipt({2});
    // Only receipt a is checked, and a quality check is made from it and saved.
    QVERIFY(TBuyBill2::ToggleCheck(a));
    RQua q;
    TQuaBill2::MakeFromBuy(a, q);
    QString msg;
    QVERIFY(TQuaBill2::Save(q, msg));

    TBuyFinderFrm buys;
    QCOMPARE(buys.List().RecordCount(), 2);
    auto *checks = child<TComboBox>(&buys, u"cmbChecks1"_s);
    // Choosing the checked-only option and finding leaves receipt a alone.
    checks->setCurrentIndex(checks->findText(u"已审"_s));
    buys.btnFind1Click();
    QCOMPARE(buys.List().RecordCount(), 1);
    QCOMPARE(buys.List().FieldByName(u"Id"_s)->AsInteger(), a.Id);

    // A second employee handles the check made from receipt b, so the two checks differ by
    // handman.
    t.db().ExecSQL(u"insert into employee(Id, Name) values (2, '李四')"_s);
    RQua other;
    TQuaBill2::MakeFromBuy(b, other);
    other.HandmanId = 2;
    QVERIFY(TQuaBill2::Save(other, msg));

    TbuQualiFinderFrm quas;
    QCOMPARE(quas.List().RecordCount(), 2);
    // 经手人 narrows the checks to the ones he handled.
    auto *handman = child<TComboBox>(&quas, u"lkpBuyman1"_s);
    handman->setCurrentIndex(handman->findText(u"李四"_s));
    quas.btnFind1Click();
    QCOMPARE(quas.List().RecordCount(), 1);
    QCOMPARE(quas.List().FieldByName(u"Code"_s)->AsString(), other.Code);
    // The other name finds the first check, whose handman was filled when it was made from receipt
    // a.
    handman->setCurrentIndex(handman->findText(u"张三"_s));
    quas.btnFind1Click();
    QCOMPARE(quas.List().RecordCount(), 1);
    QCOMPARE(quas.List().FieldByName(u"Code"_s)->AsString(), q.Code);
}

// The clerk clicks 增加明细, picks with Enter in the picker, which hides itself (自动隐藏),
// is closed or is left open, and types the figure straight away: it lands in the kind's
// entry cell of the new line, which shows, and stays there after 保存. A picker left open
// re-reads what it offers with the save; the bill then checked hides it, and a pick that
// reaches it anyway adds nothing and says why.
void TestPurchaseWindows::pickedLineTakesTypedFigure_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("source");
    QTest::addColumn<bool>("autoHide");
    QTest::addColumn<bool>("leaveOpen");
    QTest::addColumn<QString>("search");
    QTest::addColumn<QString>("entryField");
    QTest::addColumn<QString>("stored");
    QTest::addColumn<int>("offeredAfter"); // rows the picker left open offers after 保存
    // Each stored query reads the figure back; count turns it into the number compared with the
    // typed one.
    const QString receipt = u"select Qty from buydl"_s;
    // Rows not left open give -1 for offeredAfter, as the test returns before reading it; check
    // and invoice rows give 0 because their single receipt line is used up.
    QTest::newRow("receipt, picker hides") << u"receipt"_s << u"RadioButton3"_s << true << false
                                           << QString() << u"Qty"_s << receipt << -1;
    QTest::newRow("receipt, picker closed") << u"receipt"_s << u"RadioButton3"_s << false << false
                                            << QString() << u"Qty"_s << receipt << -1;
    QTest::newRow("receipt, picker left open") << u"receipt"_s << u"RadioButton3"_s << false << true
                                               << u"螺"_s << u"Qty"_s << receipt << 3;
    QTest::newRow("return") << u"return"_s << u"RadioButton3"_s << true << false << QString()
                            << u"Qty"_s << receipt << -1;
    QTest::newRow("plan") << u"plan"_s << QString() << true << false << QString() << u"Qty"_s
                          << u"select Qty from buplanfrmdl"_s << -1;
    QTest::newRow("plan, picker left open") << u"plan"_s << QString() << false << true << u"螺"_s
                                            << u"Qty"_s << u"select Qty from buplanfrmdl"_s << 3;
    QTest::newRow("application") << u"application"_s << u"RadioButton2"_s << false << false
                                 << QString() << u"Qty"_s << u"select Qty from buappfrmdl"_s << -1;
    QTest::newRow("application, picker left open")
        << u"application"_s << u"RadioButton2"_s << false << true << u"螺"_s << u"Qty"_s
        << u"select Qty from buappfrmdl"_s << 3;
    QTest::newRow("inquiry") << u"inquiry"_s << u"RadioButton3"_s << true << false << QString()
                             << u"Qty"_s << u"select Qty from buinquiryfrmdl"_s << -1;
    QTest::newRow("inquiry, picker left open")
        << u"inquiry"_s << u"RadioButton3"_s << false << true << u"螺"_s << u"Qty"_s
        << u"select Qty from buinquiryfrmdl"_s << 3;
    QTest::newRow("order") << u"order"_s << u"RadioButton4"_s << false << false << QString()
                           << u"Qty"_s << u"select Qty from buorderfrmdl"_s << -1;
    QTest::newRow("order, picker left open")
        << u"order"_s << u"RadioButton4"_s << false << true << u"螺"_s << u"Qty"_s
        << u"select Qty from buorderfrmdl"_s << 3;
    QTest::newRow("quality check") << u"check"_s << QString() << true << false << QString()
                                   << u"dlNote"_s << u"select dlNote from buqualifrmdl"_s << -1;
    QTest::newRow("quality check, picker left open")
        << u"check"_s << QString() << false << true << u"电阻"_s << u"dlNote"_s
        << u"select dlNote from buqualifrmdl"_s << 0;
    QTest::newRow("invoice") << u"invoice"_s << QString() << false << false << QString()
                             << u"dlNote"_s << u"select dlNote from buinvfrmdl"_s << -1;
    QTest::newRow("invoice, picker left open")
        << u"invoice"_s << QString() << false << true << u"电阻"_s << u"dlNote"_s
        << u"select dlNote from buinvfrmdl"_s << 0;
}

void TestPurchaseWindows::pickedLineTakesTypedFigure()
{
    QFETCH(QString, kind);
    QFETCH(QString, source);
    QFETCH(bool, autoHide);
    QFETCH(bool, leaveOpen);
    QFETCH(QString, search);
    QFETCH(QString, entryField);
    QFETCH(QString, stored);
    QFETCH(int, offeredAfter);
    ZD_FRESH_SCHEMA_DB(t);
    addMasterRows(t.db());
    zdtest::ScriptedMessages messages;
    // Check and invoice pickers offer receipt lines, so one saved receipt is needed.
    if (kind == u"check"_s || kind == u"invoice"_s)
        savedReceipt({1}); // the receipt line they name
    // An order type row gives the order's header a choice to make.
    if (kind == u"order"_s)
        t.db().ExecSQL(u"insert into buordertype(Id, Name) values (1, '常规')"_s);
    TBillFrm *frm = newBill(kind);
    // A return is the receipt window with its type switched.
    if (kind == u"return"_s) {
        auto *type = child<TComboBox>(frm, u"lkpType1"_s);
        type->setCurrentIndex(type->findText(u"采购退货"_s));
    }
    // The invoice gets a number before the save.
    if (kind == u"invoice"_s)
        child<TzdEdit>(frm, u"edtInvNo1"_s)->setText(u"No.1"_s);
    zdtest::TPickRoad road;
    road.source = source;
    road.autoHide = autoHide;
    road.leaveOpen = leaveOpen;
    road.search = search;
    road.entryField = entryField;
    // Two figures: the second may reach the picker before the bill is in front.
    road.typed = leaveOpen ? u"17"_s : u"7"_s;
    zdtest::pickThenTypeAndSave(frm, road);
    if (QTest::currentTestFailed())
        return;
    QCOMPARE(messages.unscripted(), false);
    // The stored figure must equal the typed one: 7, or 17 when the picker was left open.
    QCOMPARE(count(t.db(), stored), road.typed.toInt());
    if (!leaveOpen)
        return;
    TLinePickerFrm *picker = zdtest::shownPicker(frm);
    QVERIFY(picker);
    // After the save the open picker offers offeredAfter rows; at 0 the checking steps below are
    // skipped.
    QCOMPARE(picker->Grid()->DataSet()->RecordCount(), offeredAfter);
    if (offeredAfter == 0)
        return;
    // The operator's rights string is rebuilt to include RightCheckOrders so CheckAction1 is
    // allowed.
    CurrentOperator().Rights = u",1017,1056,1058,1064,%1,"_s.arg(RightCheckOrders);
    trigger(frm, "CheckAction1");
    QCOMPARE(frm->BillState(), int(bsChecked));
    // The checked bill takes no line: the pane hides, and Enter reaching its grid anyway
    // adds nothing and says why.
    QVERIFY(!picker->isVisible());
    // Messages are cleared so the last one is the answer to the Enter below.
    messages.clear();
    QTest::keyClick(picker->Grid(), Qt::Key_Return);
    QCOMPARE(frm->LineData()->RecordCount(), 1);
    // The exact message text, line breaks and tab included.
    QCOMPARE(messages.last(), u"\r\n该单据已审核,不能增加明细.\t"_s);
    QVERIFY(!picker->isVisible());
}

// The keys of each kind of picker (the paged ones on their ware page).
void TestPurchaseWindows::pickerKeys_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("source");
    QTest::newRow("receipt") << u"receipt"_s << u"RadioButton3"_s;
    QTest::newRow("plan") << u"plan"_s << QString();
    QTest::newRow("quality check") << u"check"_s << QString();
    QTest::newRow("application") << u"application"_s << u"RadioButton2"_s;
    QTest::newRow("inquiry") << u"inquiry"_s << u"RadioButton3"_s;
    QTest::newRow("order") << u"order"_s << u"RadioButton4"_s;
}

void TestPurchaseWindows::pickerKeys()
{
    QFETCH(QString, kind);
    QFETCH(QString, source);
    ZD_FRESH_SCHEMA_DB(t);
    addMasterRows(t.db());
    zdtest::ScriptedMessages messages;
    // The window from newBill is left for cleanup to delete.
    zdtest::pickerKeys(newBill(kind), source);
    // No message at all may appear while the keys are tried.
    QCOMPARE(messages.count(), 0);
}

// The search of each purchasing picker as the clerk meets it: one box, always there, over
// every text column, a part of a name finding the ware; "..." filters one field; Enter in
// the box picks; the picker stays wholly on the screen, clear of the picked line's cell;
// closed and opened again, it offers every row with its box empty.
void TestPurchaseWindows::pickerSearch_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("source");
    QTest::addColumn<QString>("caption");
    QTest::addColumn<QString>("typed");
    // The search box's caption label text differs by kind, and typed must narrow the rows to one.
    QTest::addColumn<bool>("oneField"); // "..." on 名称 with "电" first
    QTest::newRow("receipt, name")
        << u"receipt"_s << u"RadioButton3"_s << u"搜索(&L)"_s << u"螺"_s << true;
    QTest::newRow("receipt, lookup code")
        << u"receipt"_s << u"RadioButton3"_s << u"搜索(&L)"_s << u"dz"_s << false;
    QTest::newRow("plan") << u"plan"_s << QString() << u"快速搜索(F3)"_s << u"螺"_s << false;
    QTest::newRow("application") << u"application"_s << u"RadioButton2"_s << u"搜索(F3)"_s
                                 << u"螺"_s << false;
    QTest::newRow("inquiry") << u"inquiry"_s << u"RadioButton3"_s << u"搜索(&F)"_s << u"螺"_s
                             << false;
    QTest::newRow("order") << u"order"_s << u"RadioButton4"_s << u"搜索(&L)"_s << u"螺"_s << false;
    QTest::newRow("quality check")
        << u"check"_s << QString() << u"搜索(&L)"_s << u"电容"_s << false;
    QTest::newRow("invoice") << u"invoice"_s << QString() << u"搜索(&L)"_s << u"电容"_s << false;
}

void TestPurchaseWindows::pickerSearch()
{
    QFETCH(QString, kind);
    QFETCH(QString, source);
    QFETCH(QString, caption);
    QFETCH(QString, typed);
    QFETCH(bool, oneField);
    ZD_FRESH_SCHEMA_DB(t);
    addMasterRows(t.db());
    zdtest::ScriptedMessages messages;
    if (kind == u"check"_s || kind == u"invoice"_s)
        savedReceipt({1, 2});
    TBillFrm *frm = newBill(kind);
    // The window is shown and made active because the mouse and key events below need an active
    // window.
    frm->show();
    frm->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(frm));
    auto *add = child<QPushButton>(frm, u"btnAddLine1"_s);
    QTest::mouseClick(add, Qt::LeftButton);
    QPointer<TLinePickerFrm> picker = zdtest::shownPicker(frm);
    QVERIFY(picker);
    // The long timeout allows for a window manager that activates the picker slowly.
    QTRY_VERIFY_WITH_TIMEOUT(picker->isActiveWindow(), 60000);
    if (!source.isEmpty())
        QTest::mouseClick(child<QRadioButton>(picker, source), Qt::LeftButton);
    // Clicking near the box's left edge unchecks CheckBox2 so the picker stays open after the pick
    // for the placement check.
    if (picker->CheckBox2()->isChecked()) // stays open after the pick
        QTest::mouseClick(picker->CheckBox2(), Qt::LeftButton, {},
                          QPoint(4, picker->CheckBox2()->height() / 2));
    QLineEdit *value = picker->edtValue1();
    TDataSet *rows = picker->Grid()->DataSet();
    // The full row count is kept to compare with the picker opened again at the end.
    const int all = rows->RecordCount();
    QVERIFY(all > 1);
    QVERIFY(value->isVisible());
    QVERIFY(!picker->CheckBox1()->isVisible()); // no 高级搜索
    QVERIFY(!picker->cmbItem1()->isVisible());  // no field to choose
    bool captioned = false;
    // The caption counts only as a visible label with that text whose buddy is the search box.
    for (QLabel *l : picker->findChildren<QLabel *>())
        captioned |= l->isVisible() && l->text() == caption && l->buddy() == value;
    QVERIFY2(captioned, qPrintable(caption));
    QVERIFY(picker->btnFilter1() && picker->btnFilter1()->isVisible());
    if (oneField) {
        // When the filter dialog opens modally the handler selects the field whose UserRole data
        // is Name, adds it, types 电 and confirms, leaving two rows.
        zdtest::WhenModal<TFltrDlgFrm> filter([](TFltrDlgFrm *d) {
            auto *fields = d->findChild<QListWidget *>(u"ListBox1"_s);
            for (int i = 0; i < fields->count(); ++i)
                if (fields->item(i)->data(Qt::UserRole).toString() == u"Name"_s)
                    fields->setCurrentRow(i);
            d->Button1Click();
            d->findChild<TzdEdit *>(u"Edit1"_s)->setText(u"电"_s);
            d->Button3Click();
        });
        QTest::mouseClick(picker->btnFilter1(), Qt::LeftButton);
        QVERIFY(filter.seen());
        QCOMPARE(rows->RecordCount(), 2);
    }
    // Typing into the box must narrow the rows to one, and Enter there picks it as the bill's only
    // line.
    QTest::mouseClick(value, Qt::LeftButton);
    zdtest::typeText(value, typed);
    QCOMPARE(rows->RecordCount(), 1);
    QTest::keyClick(value, Qt::Key_Return);
    QCOMPARE(frm->LineData()->RecordCount(), 1);
    // Wholly on the screen, clear of the picked line's cell (a window manager frames and
    // moves the picker at its own pace).
    QTRY_VERIFY2_WITH_TIMEOUT(zdtest::pickerInTheWay(frm, picker).isEmpty(),
                              qPrintable(zdtest::pickerInTheWay(frm, picker)), 60000);
    // Closed and opened again with the add button, the picker must show an empty box and every
    // row.
    picker->close();
    QTest::mouseClick(add, Qt::LeftButton);
    QTRY_VERIFY_WITH_TIMEOUT(picker->isActiveWindow(), 60000);
    QVERIFY(value->text().isEmpty());
    QCOMPARE(rows->RecordCount(), all);
    QCOMPARE(messages.unscripted(), false);
}

QTEST_MAIN(TestPurchaseWindows)
#include "test_purchasewindows.moc"
