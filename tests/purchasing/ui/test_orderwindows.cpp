// The order and inquiry windows offscreen: captions from the stored labels, supplier and
// department before Add line, the kept finder's Prior and Next, the picker's sources, and
// orders and receipts generated into new windows that leave nothing when closed unsaved.

#include "core/DataSetModel.h"
#include "core/DisplaySettings.h"
#include "core/FormatFloat.h"
#include "core/Labels.h"
#include "core/Variants.h"
#include "purchasing/OrderQueries.h"
#include "purchasing/ui/OrderBillFrms.h"
#include "purchasing/ui/OrderPickers.h"
#include "purchasing/ui/PlanBillFrms.h"
#include "purchasing/ui/PurchaseBillFrms.h"
#include "purchasing/ui/PurchaseFinders.h"
#include "purchasing/ui/PurchasePickers.h"
#include "purchasing/ui/PurchaseWindows.h"
#include "report/Rep.h"
#include "tests/purchasing/PurchaseFixture.h"
#include "tests/support/Children.h"
#include "tests/support/DesktopStacking.h"
#include "tests/support/ScriptedMessages.h"
#include "tests/support/WhenModal.h"
#include "tests/support/XInput.h"
#include "ui/Mall.h"
#include "ui/TzdBillGrid.h"
#include "ui/TzdDBGrid.h"
#include "ui/TzdDateTimePicker.h"
#include "ui/bill/BillFinderFrm.h"
#include "ui/lists/LookupCombo.h"
#include "ui/lists/LookupEdit.h"
#include "ui/report/ReporterFrm.h"

#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QMenu>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QtTest>

using namespace Qt::StringLiterals;
using namespace purtest;
using zdtest::child;

namespace {

// Collects every top-level widget of type F, shown or hidden, in the order QApplication lists
// them.
template <class F> QList<F *> windows()
{
    QList<F *> out;
    for (QWidget *w : QApplication::topLevelWidgets())
        if (auto *f = qobject_cast<F *>(w))
            out << f;
    return out;
}

// Takes the first entry of each named combo; an empty list chooses nothing, as addLineAsksFirst
// uses for its first row.
void choose(QWidget *frm, const QStringList &combos)
{
    for (const QString &c : combos)
        child<TComboBox>(frm, c)->setCurrentIndex(0);
}

// A saved order (type, supplier, department, buyer chosen) with a line of 5 per ware.
TbuOrderBillFrm *savedOrder(const QList<int> &wares)
{
    auto *frm = new TbuOrderBillFrm(nullptr);
    frm->NewAction1Execute();
    choose(frm, {u"lkpType1"_s, u"lkpSupplier1"_s, u"lkpDept1"_s, u"lkpBuyman1"_s});
    // Each ware gets one line of 5 at 2, so an amount of 10. Edit and Post bracket the field
    // changes so the dataset takes them.
    for (int w : wares) {
        frm->AddWareLine(purtest::masterWare(w));
        frm->Lines().Edit();
        frm->Lines().QtyFld()->SetAsFloat(5);
        frm->Lines().PriceFld()->SetAsFloat(2);
        frm->Lines().Post();
    }
    // The order is saved but not checked, and its window is handed back unshown; tests that
    // generate from it check it themselves.
    frm->SaveAction1Execute();
    return frm;
}

void addRows(TDatabase &db)
{
    addMasterRows(db);
    // Order type 1, so the type combo has an entry to choose.
    db.ExecSQL(u"insert into buordertype(Id, Name) values (1, '常规')"_s);
}

} // namespace

class TestOrderWindows : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase_data() { zdtest::addEngineRows(); }
    void init()
    {
        CurrentOperator().LoginId = u"amy"_s;
        CurrentOperator().Rights = u",1017,1055,1056,1058,1064,"_s;
        Tmall::ClearOpeners();
        RegisterPurchaseWindows();
    }
    void cleanup()
    {
        // Windows are held as QPointer first: a window destroyed while an earlier one is deleted
        // reads as null, and deleting a null pointer does nothing.
        QList<QPointer<QWidget>> open;
        for (TBillFrm *b : windows<TBillFrm>())
            open << b;
        for (const QPointer<QWidget> &b : open)
            delete b.data();
    }

    void inquiryCaptions();
    void addLineAsksFirst_data();
    void addLineAsksFirst();
    void orderSavesPaymethodAndLines();
    void keptFinderEnds_data();
    void keptFinderEnds();
    void finderBesideItsWindow();
    void orderFromCheckedInquiry();
    void receiptFromCheckedOrder();
    void receiptFromTaxedOrder();
    void pickerSources();
    void receiptPicksOrderLines();
    void receiptPickerAfterSave();
    void planMakesInquiryAndOrder();
    void generatedOrderWithRepeatedWare();
    void inquiryCaptionsOfANewDatabase();
    void finderCriteria();
};

void TestOrderWindows::inquiryCaptions()
{
    ZD_FRESH_SCHEMA_DB(t);
    addRows(t.db());
    zdtest::ScriptedMessages messages;
    // Without stored captions (a list from before they were seeded) the keys stand in.
    t.db().ExecSQL(u"update keyvalue set Vstr='WareS01=货号' where KeyId=37"_s);
    t.db().ExecSQL(u"insert into buinquiryfrm(Id, Code, SupplierId, DeptId, BuymanId, BizDate) "
                   "values (1, 'IQ1', 1, 1, 1, '2024-03-01')"_s);
    // The opener under this number opens the stored inquiry, whose caption and label fall back to
    // the bare label keys.
    QVERIFY(Tmall::HasBillOpener(5));
    Tmall::OpenBill(5, nullptr, 0);
    auto *frm = windows<TInquiryBillFrm>().first();
    QCOMPARE(frm->BillState(), int(bsBrowse));
    QCOMPARE(frm->windowTitle(), u"InquiryBillName - 浏览"_s);
    QVERIFY(child<QLabel>(frm, u"lblBuyman1"_s)->text() == u"InquiryBuyman"_s);
    delete frm;

    // With the labels stored, a window made afterwards takes them for its caption and its buyer
    // label.
    TLabels labels;
    labels.SetLabel(u"InquiryBillName"_s, u"询价单"_s);
    labels.SetLabel(u"InquiryBuyman"_s, u"询价人"_s);
    QVERIFY(labels.Save());
    frm = new TInquiryBillFrm(nullptr);
    frm->LoadBill(1);
    QCOMPARE(frm->windowTitle(), u"询价单 - 浏览"_s);
    QCOMPARE(child<QLabel>(frm, u"lblBuyman1"_s)->text(), u"询价人"_s);

    // Required: supplier, department, the inquiring employee, in that order.
    frm->NewAction1Execute();
    frm->SaveAction1Execute();
    // The save of an empty new inquiry names its missing fields with the stored label, 询价人, for
    // the buyer.
    QVERIFY2(messages.last().contains(u"供货商, 部  门, 询价人"_s), qPrintable(messages.last()));
}

void TestOrderWindows::addLineAsksFirst_data()
{
    QTest::addColumn<bool>("inquiry");
    QTest::addColumn<QStringList>("chosen");
    QTest::addColumn<QString>("told");
    // Object name of the combo that must hold the focus once the clerk is told.
    QTest::addColumn<QString>("focus");
    QTest::newRow("order: supplier first")
        << false << QStringList{} << u"请先选择供货商."_s << u"lkpSupplier1"_s;
    QTest::newRow("order: then department")
        << false << QStringList{u"lkpSupplier1"_s} << u"请先选择部门."_s << u"lkpDept1"_s;
    QTest::newRow("inquiry: department")
        << true << QStringList{u"lkpSupplier1"_s} << u"请先选择部门."_s << u"lkpDept1"_s;
}

void TestOrderWindows::addLineAsksFirst()
{
    QFETCH(bool, inquiry);
    QFETCH(QStringList, chosen);
    QFETCH(QString, told);
    QFETCH(QString, focus);
    ZD_FRESH_SCHEMA_DB(t);
    addRows(t.db());
    zdtest::ScriptedMessages messages;
    TBillFrm *frm = inquiry ? static_cast<TBillFrm *>(new TInquiryBillFrm(nullptr))
                            : new TbuOrderBillFrm(nullptr);
    // Shown and activated so the focus the window gives its missing combo can be read back through
    // focusWidget.
    frm->show();
    frm->activateWindow();
    frm->NewAction1Execute();
    choose(frm, chosen);
    frm->DetailsAddAction1Execute();
    QVERIFY2(messages.last().contains(told), qPrintable(messages.last()));
    QCOMPARE(frm->focusWidget() ? frm->focusWidget()->objectName() : QString(), focus);
    // The window only tells the clerk; no line picker opens.
    QVERIFY(windows<TLinePickerFrm>().isEmpty());
}

void TestOrderWindows::orderSavesPaymethodAndLines()
{
    ZD_FRESH_SCHEMA_DB(t);
    addRows(t.db());
    zdtest::ScriptedMessages messages;
    auto *frm = new TbuOrderBillFrm(nullptr);
    frm->NewAction1Execute();
    choose(frm, {u"lkpType1"_s, u"lkpSupplier1"_s, u"lkpDept1"_s, u"lkpBuyman1"_s});
    // The pay method is free text typed into the combo, and it comes back as the current text
    // after reloading.
    child<TComboBox>(frm, u"cmbPaymethod1"_s)->setEditText(u"月结"_s);
    QVERIFY(frm->AddWareLine(purtest::masterWare(2)));
    frm->Lines().Edit();
    frm->Lines().QtyFld()->SetAsFloat(3);
    frm->Lines().PriceFld()->SetAsFloat(2.5);
    frm->Lines().Post();
    frm->SaveAction1Execute();
    QCOMPARE(frm->BillState(), int(bsBrowse));

    // A second window loads the saved id, so the figures below come from the store, not from the
    // first window.
    auto *again = new TbuOrderBillFrm(nullptr);
    QVERIFY(again->LoadBill(frm->HeldBill().Id));
    QCOMPARE(child<TComboBox>(again, u"cmbPaymethod1"_s)->currentText(), u"月结"_s);
    const RbuOrderdls lines = again->Lines().AsDatas();
    QCOMPARE(lines.size(), 1);
    // The picked ware's texts as they showed before the save; undiscounted.
    QCOMPARE(lines[0].WareS01, u"W2"_s);
    QCOMPARE(lines[0].WareS02, u"电容"_s);
    QCOMPARE(lines[0].WareS03, u"DR"_s);
    QCOMPARE(lines[0].Discount.toDouble(), 1.0);
    // 3 × 2.5 = 7.5, undiscounted, on the line and as the bill's total.
    QCOMPARE(lines[0].Fund.toDouble(), 7.5);
    QCOMPARE(again->HeldBill().TotalFund.toDouble(), 7.5);
}

void TestOrderWindows::keptFinderEnds_data()
{
    QTest::addColumn<QString>("run");
    QTest::addColumn<QString>("step");
    // With -1, the window keeps the last saved order it loaded.
    QTest::addColumn<int>("shownIndex"); // index into the saved orders; -1: the window stays
    QTest::newRow("never queried: Prior stays") << u"none"_s << u"prior"_s << -1;
    QTest::newRow("empty list: Next stays") << u"empty"_s << u"next"_s << -1;
    QTest::newRow("first row: Prior keeps it") << u"all"_s << u"prior"_s << 0;
    QTest::newRow("first row: Next moves") << u"all"_s << u"next"_s << 1;
}

void TestOrderWindows::keptFinderEnds()
{
    QFETCH(QString, run);
    QFETCH(QString, step);
    QFETCH(int, shownIndex);
    ZD_FRESH_SCHEMA_DB(t);
    addRows(t.db());
    zdtest::ScriptedMessages messages;
    QList<int> ids;
    // Two orders of ware 1; ids keeps them in save order, and the window loads the later one.
    for (int i = 0; i < 2; ++i) {
        TbuOrderBillFrm *o = savedOrder({1});
        ids << o->HeldBill().Id;
        delete o;
    }
    auto *frm = new TbuOrderBillFrm(nullptr);
    QVERIFY(frm->LoadBill(ids.last()));
    // The finder comes up modal: close it from inside.
    QTimer::singleShot(0, [run] {
        auto *finder = windows<TbuOrderFinderFrm>().value(0);
        if (!finder)
            return;
        if (run == u"empty"_s) {
            // No order has this code, so the search leaves the list empty.
            child<QLineEdit>(finder, u"edtUserCode1"_s)->setText(u"none"_s);
            finder->btnFind1Click();
        } else if (run == u"all"_s) {
            finder->btnFind1Click();
        }
        finder->close();
    });
    frm->FindAction1Execute();
    if (step == u"prior"_s)
        frm->PriorAction1Execute();
    else
        frm->NextAction1Execute();
    // After a search of all orders, the first row is ids[0]; Prior keeps it, and Next moves to
    // ids[1].
    QCOMPARE(frm->HeldBill().Id, shownIndex < 0 ? ids.last() : ids.at(shownIndex));
    if (run == u"all"_s) {
        // At the last row Next stays there.
        frm->NextAction1Execute();
        // Two Nexts from either row end at ids.last(), for example 0 → 1 → 1.
        frm->NextAction1Execute();
        QCOMPARE(frm->HeldBill().Id, ids.last());
    }
}

// 查找 of an order window opens its finder at the window's Left + 20, Top + 20, wherever the
// window stands.
void TestOrderWindows::finderBesideItsWindow()
{
    ZD_FRESH_SCHEMA_DB(t);
    addRows(t.db());
    zdtest::ScriptedMessages messages;
    auto *frm = new TbuOrderBillFrm(nullptr);
    frm->show();
    QVERIFY(QTest::qWaitForWindowExposed(frm));
    // A window manager moves a window some time after it was asked to: 查找 comes once the
    // order window stands still.
    const auto moveAndSettle = [frm](QPoint to) {
        frm->move(to);
        // Only on xcb does the move take effect later, so only there does the test wait until the
        // window stands still.
        return QGuiApplication::platformName() != u"xcb"_s ||
               QTest::qWaitFor([frm] { return zdtest::xStill(frm); }, 60000);
    };
    // Two different positions show that the finder follows the window rather than a fixed spot.
    for (int time = 0; time < 2; ++time) {
        QVERIFY(moveAndSettle(time == 0 ? QPoint(140, 90) : QPoint(220, 130)));
        bool placed = false;
        // The callback runs once the modal finder is up. A failed QTRY inside it returns from the
        // lambda early, leaving placed false.
        zdtest::WhenModal<TbuOrderFinderFrm> finder([&](TbuOrderFinderFrm *f) {
            QTRY_COMPARE_WITH_TIMEOUT(f->pos(), frm->pos() + QPoint(20, 20), 60000);
            // Where the X server has the two frames, not only where the program thinks.
            if (QGuiApplication::platformName() == u"xcb"_s)
                QTRY_COMPARE_WITH_TIMEOUT(zdtest::xFramedRect(f).topLeft(),
                                          zdtest::xFramedRect(frm).topLeft() + QPoint(20, 20),
                                          60000);
            placed = true;
        });
        frm->FindAction1Execute();
        QVERIFY(finder.seen());
        QVERIFY(placed);
    }
}

// An order generated from a checked plan with one ware on two lines saves as generated,
// with its amounts.
void TestOrderWindows::generatedOrderWithRepeatedWare()
{
    ZD_FRESH_SCHEMA_DB(t);
    addRows(t.db());
    zdtest::ScriptedMessages messages;
    auto *plan = new TbuPlanBillFrm(nullptr);
    plan->NewAction1Execute();
    child<TComboBox>(plan, u"lkpHouse1"_s)->setCurrentIndex(0);
    // Two lines of ware 1: 10 × 9.5 = 95 and 20 × 19.8 = 396.
    for (const auto &[qty, price] : {std::pair{10.0, 9.5}, std::pair{20.0, 19.8}}) {
        plan->AddWareLine(purtest::masterWare(1));
        plan->Lines().Edit();
        plan->Lines().QtyFld()->SetAsFloat(qty);
        plan->Lines().PriceFld()->SetAsFloat(price);
        plan->Lines().Post();
    }
    plan->SaveAction1Execute();
    QCOMPARE(plan->BillState(), int(bsBrowse));
    plan->CheckAction1Execute();
    RbuOrder made;
    // Builds the order record from the checked plan without a window; the window only shows it,
    // and the header choices are made afterwards.
    TOrderBill2::MakeFromPlan(plan->HeldBill(), made);
    auto *order = new TbuOrderBillFrm(nullptr);
    order->ShowBill(made);
    choose(order, {u"lkpType1"_s, u"lkpSupplier1"_s, u"lkpBuyman1"_s});
    order->SaveAction1Execute();
    QCOMPARE(order->BillState(), int(bsBrowse));
    RbuOrder back;
    back.Id = order->HeldBill().Id;
    // Read back from the store: 95 + 396 = 491 in all, with the second line at 396.
    QVERIFY(TOrderBill2::Load(back));
    QCOMPARE(back.TotalFund.toDouble(), 491.0);
    QCOMPARE(back.Lines.size(), 2);
    QCOMPARE(back.Lines.at(1).Fund.toDouble(), 396.0);
}

// The receipt finder narrows by ware and category, the order finder by 交货期.
void TestOrderWindows::finderCriteria()
{
    ZD_FRESH_SCHEMA_DB(t);
    addRows(t.db());
    zdtest::ScriptedMessages messages;
    // Walks the list from First to Eof collecting Ids, which leaves the cursor past the last row.
    const auto ids = [](TDataSet *list) {
        QList<int> out;
        for (list->First(); !list->Eof(); list->Next())
            out << list->FieldByName(u"Id"_s)->AsInteger();
        return out;
    };
    // One receipt of ware 1 and one of ware 3: the ware criterion finds only the second, and
    // category 1 only the first.
    const int classed = savedReceipt({1}).Id, unclassed = savedReceipt({3}).Id;
    TBuyFinderFrm receipts;
    auto *wareEdit = child<TEdit>(&receipts, u"edtWare1"_s);
    const RWare w = purtest::masterWare(3);
    // The edit holds the chosen ware as well as showing its code, so both are set.
    wareEdit->SetWare(w);
    wareEdit->setText(w.Code);
    receipts.btnFind1Click();
    QCOMPARE(ids(&receipts.List()), QList<int>{unclassed});
    // The ware is cleared so the category search is not narrowed by it as well.
    wareEdit->Clear();
    auto *cata = child<TEdit>(&receipts, u"edtCata1"_s);
    RWareCata c{};
    c.Id = 1;
    c.Code = u"01"_s;
    cata->SetWareCata(c);
    cata->setText(u"电子"_s);
    receipts.btnFind1Click();
    QCOMPARE(ids(&receipts.List()), QList<int>{classed});

    const int soon = savedOrder({1})->HeldBill().Id, later = savedOrder({2})->HeldBill().Id;
    // Due dates are written straight to the store: 10 March and 1 May.
    t.db().ExecSQL(u"update buorderfrm set TimeLimit=:d where Id=:id"_s,
                   {DBParam(u"d"_s, QDate(2024, 3, 10)), DBParam(u"id"_s, soon)});
    t.db().ExecSQL(u"update buorderfrm set TimeLimit=:d where Id=:id"_s,
                   {DBParam(u"d"_s, QDate(2024, 5, 1)), DBParam(u"id"_s, later)});
    TbuOrderFinderFrm orders;
    // With 1 April as the criterion, the order due 10 March is kept and the one due 1 May is
    // dropped.
    child<TzdDateTimePicker>(&orders, u"edtTimeLimit1"_s)->SetAsDate(QDate(2024, 4, 1));
    orders.btnFind1Click();
    QCOMPARE(ids(orders.List()), QList<int>{soon});
}

void TestOrderWindows::inquiryCaptionsOfANewDatabase()
{
    // A new schema with no extra rows: the stored labels come with it, so no key shows in any
    // caption.
    ZD_FRESH_SCHEMA_DB(t);
    zdtest::ScriptedMessages messages;
    auto *frm = new TInquiryBillFrm(nullptr);
    // ClearBill leaves the window in its closed state, with 关闭 in the caption.
    frm->ClearBill();
    QCOMPARE(frm->windowTitle(), u"询价单 - 关闭"_s);
    QStringList captions;
    for (QLabel *l : frm->findChildren<QLabel *>())
        captions << l->text();
    for (const QString &c : {u"询价日期"_s, u"单  号"_s, u"询价人"_s})
        QVERIFY2(captions.contains(c), qPrintable(c));
    QVERIFY(!captions.join(u" "_s).contains(u"Inquiry"_s));
}

void TestOrderWindows::orderFromCheckedInquiry()
{
    ZD_FRESH_SCHEMA_DB(t);
    addRows(t.db());
    zdtest::ScriptedMessages messages;
    // The plan line the inquiry names.
    t.db().ExecSQL(u"insert into buplanfrm(Id, Code) values (4, 'PL1')"_s);
    t.db().ExecSQL(u"insert into buplanfrmdl(dlId, MastId, WareId) values (44, 4, 1)"_s);
    auto *inq = new TInquiryBillFrm(nullptr);
    inq->NewAction1Execute();
    choose(inq, {u"lkpSupplier1"_s, u"lkpDept1"_s, u"lkpBuyman1"_s});
    RPlanProgress row;
    row.WareId = 1;
    row.WareS01 = u"W1"_s;
    row.PlanQty = 6.0;
    row.Code = u"PL1"_s;
    row.PlandlId = 44;
    QVERIFY(inq->AddPlanLine(row));
    // The same plan line is accepted twice, and both lines reach the generated order.
    QVERIFY(inq->AddPlanLine(row)); // the same plan line twice
    inq->SaveAction1Execute();
    QCOMPARE(inq->BillState(), int(bsBrowse));
    // An unchecked inquiry refuses to make an order, and no window opens.
    inq->MakeOrder();
    QVERIFY(messages.last().contains(u"必须审核后才能生成订单"_s));
    QVERIFY(windows<TbuOrderBillFrm>().isEmpty());

    inq->CheckAction1Execute();
    QCOMPARE(inq->BillState(), int(bsChecked));
    // A checked inquiry refuses new ware lines.
    QVERIFY(!inq->AddWareLine(purtest::masterWare(2)));
    child<QPushButton>(inq, u"btnOrder1"_s)->click();
    QCOMPARE(windows<TbuOrderBillFrm>().size(), 1);
    auto *order = windows<TbuOrderBillFrm>().first();
    QCOMPARE(order->BillState(), int(bsNew));
    QCOMPARE(order->windowTitle(), u"采购订单 - 新建"_s);
    const RbuOrderdls lines = order->Lines().AsDatas();
    QCOMPARE(lines.size(), 2);
    QCOMPARE(lines[1].PlandlId, QVariant(44));
    QCOMPARE(child<TComboBox>(order, u"lkpSupplier1"_s)->currentText(), u"甲供"_s);
    // The generated order was never saved, so deleting its window stores nothing, and the inquiry
    // stays checked.
    delete order;
    QCOMPARE(count(t.db(), u"select count(*) from buorderfrm"_s), 0);
    QCOMPARE(inq->BillState(), int(bsChecked));
}

void TestOrderWindows::receiptFromCheckedOrder()
{
    ZD_FRESH_SCHEMA_DB(t);
    addRows(t.db());
    zdtest::ScriptedMessages messages;
    TbuOrderBillFrm *order = savedOrder({1, 2});
    QCOMPARE(order->BillState(), int(bsBrowse));
    // An unchecked order refuses to generate a receipt.
    order->MakeReceipt();
    QVERIFY(messages.last().contains(u"订单必须审核后才能生成收货单"_s));
    order->CheckAction1Execute();
    QCOMPARE(order->BillState(), int(bsChecked));
    child<QPushButton>(order, u"btnArrive1"_s)->click();
    QCOMPARE(windows<TBuyBillFrm>().size(), 1);
    auto *buy = windows<TBuyBillFrm>().first();
    QCOMPARE(buy->BillState(), int(bsNew));
    const RBuydls lines = buy->Lines().AsDatas();
    QCOMPARE(lines.size(), 2);
    // Each generated line links back to its order line by OrdlId and shows the order's code.
    QCOMPARE(lines[0].OrdlId, QVariant(order->HeldBill().Lines[0].dlId));
    QCOMPARE(lines[0].OrderCode, order->HeldBill().Code);
    delete buy;
    QCOMPARE(count(t.db(), u"select count(*) from buy"_s), 0);

    // 3 of the first line received: the next receipt proposes what is still open, and once
    // everything is in, none is generated.
    RBuy part;
    TBuyBill2::MakeFromOrder(order->HeldBill(), part);
    // Only the first order line is kept, received at 3 of its 5, so 3 × 2 = 6.
    part.Lines.removeLast();
    part.Lines[0].Qty = 3.0;
    part.Lines[0].Fund = 6.0;
    QString msg;
    QVERIFY2(TBuyBill2::Save(part, msg), qPrintable(msg));
    child<QPushButton>(order, u"btnArrive1"_s)->click();
    buy = windows<TBuyBillFrm>().first();
    const RBuydls rests = buy->Lines().AsDatas();
    QCOMPARE(rests.size(), 2);
    // 5 - 3 = 2 still open on the first line, at 2 × 2 = 4; the second line is untouched at 5.
    QCOMPARE(rests[0].Qty.toDouble(), 2.0);
    QCOMPARE(rests[0].Fund.toDouble(), 4.0);
    QCOMPARE(rests[1].Qty.toDouble(), 5.0);
    delete buy;
    RBuy rest;
    // Made after the partial receipt, this receipt holds what was still open; once it is saved,
    // both lines are complete.
    TBuyBill2::MakeFromOrder(order->HeldBill(), rest);
    QVERIFY2(TBuyBill2::Save(rest, msg), qPrintable(msg));
    child<QPushButton>(order, u"btnArrive1"_s)->click();
    // With every line received, no receipt window opens and the clerk is told why.
    QVERIFY(windows<TBuyBillFrm>().isEmpty());
    QVERIFY(
        messages.last().contains(u"订单%1的明细都已到齐,不再生成."_s.arg(order->HeldBill().Code)));
}

// 生成到货 of an order at 含税 17 %: the new receipt shows its lines net of the order's rate
// at once, after 保存 and in what 打印 prints, as a reopened receipt does.
void TestOrderWindows::receiptFromTaxedOrder()
{
    ZD_FRESH_SCHEMA_DB(t);
    addRows(t.db());
    zdtest::ScriptedMessages messages;
    // One more right is appended for this test, ahead of 打印 below.
    CurrentOperator().Rights += u"10002,"_s;
    auto *order = new TbuOrderBillFrm(nullptr);
    order->NewAction1Execute();
    choose(order, {u"lkpType1"_s, u"lkpSupplier1"_s, u"lkpDept1"_s, u"lkpBuyman1"_s});
    child<QLineEdit>(order, u"edtTaxRate1"_s)->setText(u"17"_s);
    order->AddWareLine(purtest::masterWare(1));
    order->Lines().Edit();
    order->Lines().QtyFld()->SetAsFloat(1);
    // 1 at 117 with 17 % tax included: 117 / 1.17 = 100 net for both price and amount.
    order->Lines().PriceFld()->SetAsFloat(117);
    order->Lines().Post();
    order->SaveAction1Execute();
    order->CheckAction1Execute();
    QCOMPARE(order->BillState(), int(bsChecked));
    child<QPushButton>(order, u"btnArrive1"_s)->click();
    QCOMPARE(windows<TBuyBillFrm>().size(), 1);
    auto *buy = windows<TBuyBillFrm>().first();
    QCOMPARE(child<QLineEdit>(buy, u"edtTaxRate1"_s)->text(), u"17"_s);
    // Reads row 0's text in the column bound to the field through the grid's model, as the clerk
    // sees it.
    auto shown = [&buy](const char *field) {
        TzdBillGrid *grid = buy->Grid();
        const int column =
            grid->Model()->ColumnOfField(grid->DataSet()->FindField(QLatin1String(field)));
        return grid->model()->index(0, column).data().toString();
    };
    // The net price follows the price format in use; the net amount shows two decimals.
    const QStringList net{FormatFloat(PriceFormat, 100.0), u"100.00"_s};
    QCOMPARE((QStringList{shown("PurePrice"), shown("PureFund")}), net);
    buy->SaveAction1Execute();
    QCOMPARE(buy->BillState(), int(bsBrowse));
    QCOMPARE((QStringList{shown("PurePrice"), shown("PureFund")}), net);
    QStringList printed;
    // When the print dialog comes up modal, the d0 rows' PurePrice is evaluated with the format
    // 0.00 and kept.
    zdtest::WhenModal<TReporterFrm> chooser([&printed](TReporterFrm *f) {
        printed = f->Reper()->Report().EvaluateRows(u"d0"_s, u"[d0.PurePrice]"_s, u"0.00"_s);
    });
    child<QAction>(buy, u"PrintAction1"_s)->trigger();
    QCOMPARE(printed, QStringList{u"100.00"_s});
    const int id = buy->HeldBill().Id;
    delete buy;
    // A fresh window reopens the saved receipt, so its figures come from the store.
    buy = new TBuyBillFrm(nullptr);
    QVERIFY(buy->LoadBill(id));
    QCOMPARE((QStringList{shown("PurePrice"), shown("PureFund")}), net);
    delete buy;
}

void TestOrderWindows::pickerSources()
{
    ZD_FRESH_SCHEMA_DB(t);
    addRows(t.db());
    zdtest::ScriptedMessages messages;
    // A checked inquiry of supplier 2 and one of supplier 1.
    for (const QString &sql :
         {u"insert into buinquiryfrm(Id, Code, SupplierId, CheckTime) values "
          "(1, 'IQ1', 1, '2024-03-01 10:00:00')"_s,
          u"insert into buinquiryfrm(Id, Code, SupplierId) values (2, 'IQ2', 2)"_s,
          u"insert into buinquiryfrmdl(dlId, MastId, WareId, Qty, Price, PlandlId) "
          "values (1, 1, 1, 4, 3, 77)"_s,
          u"insert into buinquiryfrmdl(dlId, MastId, WareId, Qty) values (2, 2, 2, 1)"_s})
        t.db().ExecSQL(sql);
    auto *frm = new TbuOrderBillFrm(nullptr);
    frm->NewAction1Execute();
    choose(frm, {u"lkpSupplier1"_s, u"lkpDept1"_s});
    frm->DetailsAddAction1Execute();
    TbuOrderPickerFrm *picker = frm->Picker();
    QVERIFY(picker);
    QVERIFY(child<QRadioButton>(picker, u"RadioButton1"_s)->isChecked());
    TInquiryDetails &inquiries = picker->InquiryPage1().Details();
    // With supplier 1 chosen, the inquiry page holds only IQ1's line.
    QCOMPARE(inquiries.RecordCount(), 1);
    picker->PickCurrent();
    RbuOrderdls lines = frm->Lines().AsDatas();
    QCOMPARE(lines.size(), 1);
    QCOMPARE(lines[0].Price.toDouble(), 3.0);
    // The picked line takes the inquiry line's price, 3, and its plan line, 77, undiscounted.
    QCOMPARE(lines[0].PlandlId, QVariant(77));
    QCOMPARE(lines[0].Discount.toDouble(), 1.0);

    // Another supplier and Add line again: the inquiry page follows it.
    child<TComboBox>(frm, u"lkpSupplier1"_s)->setCurrentIndex(1);
    frm->DetailsAddAction1Execute();
    QCOMPARE(inquiries.RecordCount(), 1);
    // The second supplier, chosen by index 1, brings IQ2 onto the inquiry page.
    QCOMPARE(inquiries.FieldByName(u"Code"_s)->AsString(), u"IQ2"_s);

    picker->ShowPage(TbuOrderPickerFrm::WarePage);
    // The ware page offers at least the three wares of the master rows.
    QVERIFY(picker->WarePage1().Wares().RecordCount() >= 3);
    picker->ShowPage(TbuOrderPickerFrm::PlanPage);
    QVERIFY(picker->PlanPage1().Progress().Active());
    // The plan page's progress list is open, with the arrival filter at 未完成.
    QCOMPARE(picker->PlanPage1().cmbArrive1()->currentText(), u"未完成"_s);
}

void TestOrderWindows::receiptPicksOrderLines()
{
    ZD_FRESH_SCHEMA_DB(t);
    addRows(t.db());
    zdtest::ScriptedMessages messages;
    TbuOrderBillFrm *order = savedOrder({1, 2});
    const RbuOrder held = order->HeldBill();
    auto *buy = new TBuyBillFrm(nullptr);
    buy->NewAction1Execute();
    choose(buy, {u"lkpSupplier1"_s, u"lkpDept1"_s});
    buy->DetailsAddAction1Execute();
    TBuyPickerFrm *picker = buy->Picker();
    QVERIFY(picker);
    // For a receipt, the picker opens on its order page.
    QCOMPARE(picker->CurrentPage(), picker->OrderPage());
    TbuOrderProgress &rows = picker->OrderPage1().Progress();
    QCOMPARE(rows.RecordCount(), 2);
    // The last row is the order's second line: 5 of ware 2 at 2.
    rows.Last();
    picker->PickCurrent();
    const RBuydls lines = buy->Lines().AsDatas();
    QCOMPARE(lines.size(), 1);
    QCOMPARE(lines[0].OrdlId, QVariant(held.Lines[1].dlId));
    QCOMPARE(lines[0].OrderCode, held.Code);
    QCOMPARE(lines[0].Qty.toDouble(), 5.0);
    QCOMPARE(lines[0].Price.toDouble(), 2.0);
    // Another supplier's receipt sees none of them.
    child<TComboBox>(buy, u"lkpSupplier1"_s)->setCurrentIndex(1);
    buy->DetailsAddAction1Execute();
    // Under the other supplier, the order page is empty after Add line.
    QCOMPARE(rows.RecordCount(), 0);

    // 3 of the first line received since: a pick proposes the 2 still open, and nothing once
    // the rest came in meanwhile.
    RBuy part;
    TBuyBill2::MakeFromOrder(held, part);
    part.Lines.removeLast();
    part.Lines[0].Qty = 3.0;
    part.Lines[0].Fund = 6.0;
    QString msg;
    QVERIFY2(TBuyBill2::Save(part, msg), qPrintable(msg));
    child<TComboBox>(buy, u"lkpSupplier1"_s)->setCurrentIndex(0);
    buy->DetailsAddAction1Execute();
    // Back to the first supplier, both order lines are offered again; the first has only 2 still
    // open.
    QCOMPARE(rows.RecordCount(), 2);
    rows.First();
    picker->PickCurrent();
    QCOMPARE(buy->Lines().RecordCount(), 2);
    QCOMPARE(buy->Lines().AsDatas().at(1).Qty.toDouble(), 2.0);
    QCOMPARE(buy->Lines().AsDatas().at(1).Fund.toDouble(), 4.0);
    RBuy rest;
    TBuyBill2::MakeFromOrder(held, rest);
    // Saves the first line's 2 still open, so that line is now complete while the picker still
    // shows its row.
    rest.Lines.removeLast();
    QVERIFY2(TBuyBill2::Save(rest, msg), qPrintable(msg));
    // The pick is checked against the store: the completed line is refused with a message, and no
    // line is added.
    picker->PickCurrent();
    QCOMPARE(buy->Lines().RecordCount(), 2);
    QVERIFY(messages.last().contains(u"订单%1的这条记录已经到齐."_s.arg(held.Code)));
}

// A receipt saved with order lines: the picker beside it offers what is still open.
void TestOrderWindows::receiptPickerAfterSave()
{
    ZD_FRESH_SCHEMA_DB(t);
    addRows(t.db());
    zdtest::ScriptedMessages messages;
    savedOrder({1, 2});
    auto *buy = new TBuyBillFrm(nullptr);
    buy->NewAction1Execute();
    choose(buy, {u"lkpType1"_s, u"lkpSupplier1"_s, u"lkpDept1"_s, u"lkpBuyman1"_s});
    buy->DetailsAddAction1Execute();
    TbuOrderProgress &rows = buy->Picker()->OrderPage1().Progress();
    QCOMPARE(rows.RecordCount(), 2);
    rows.Last();
    buy->Picker()->PickCurrent();
    buy->SaveAction1Execute();
    QCOMPARE(buy->BillState(), int(bsBrowse));
    // After the save, only ware 1's order line is still open in the picker beside the receipt.
    QCOMPARE(rows.RecordCount(), 1);
    QCOMPARE(rows.FieldByName(u"WareId"_s)->AsInteger(), 1);
}

void TestOrderWindows::planMakesInquiryAndOrder()
{
    ZD_FRESH_SCHEMA_DB(t);
    addRows(t.db());
    zdtest::ScriptedMessages messages;
    auto *plan = new TbuPlanBillFrm(nullptr);
    plan->NewAction1Execute();
    child<TComboBox>(plan, u"lkpHouse1"_s)->setCurrentIndex(0);
    plan->AddWareLine(purtest::masterWare(1));
    plan->Lines().Edit();
    plan->Lines().QtyFld()->SetAsFloat(5);
    plan->Lines().Post();
    plan->SaveAction1Execute();
    plan->CheckAction1Execute();
    QCOMPARE(plan->BillState(), int(bsChecked));
    // The plan's generate menu makes an inquiry whose first line links back to the plan's first
    // line.
    child<QAction>(plan->GenerateMenu(), u"mniMakeInquiry1"_s)->trigger();
    QCOMPARE(windows<TInquiryBillFrm>().size(), 1);
    auto *inq = windows<TInquiryBillFrm>().first();
    QCOMPARE(inq->BillState(), int(bsNew));
    QCOMPARE(inq->Lines().AsDatas().value(0).PlandlId, QVariant(plan->HeldBill().Lines[0].dlId));
    delete inq;
    child<QAction>(plan->GenerateMenu(), u"mniMakeOrder1"_s)->trigger();
    QCOMPARE(windows<TbuOrderBillFrm>().size(), 1);
    auto *order = windows<TbuOrderBillFrm>().first();
    QCOMPARE(order->Lines().AsDatas().value(0).Discount.toDouble(), 1.0);
    delete order;
    // Neither generated bill was saved, so closing their windows leaves no row in either table.
    QCOMPARE(count(t.db(), u"select count(*) from buinquiryfrm"_s) +
                 count(t.db(), u"select count(*) from buorderfrm"_s),
             0);
}

// QTEST_MAIN builds the QApplication these widgets need. The moc include is required because the
// Q_OBJECT test class lives in this .cpp.
QTEST_MAIN(TestOrderWindows)
#include "test_orderwindows.moc"
