// The purchasing bills as a clerk meets them on every road that sets a bill: 新建, 复制,
// 生成 from another document and a stored bill loaded and changed. What the store keeps of
// a figure the lines derive (a receipt line's rate and net price, an application line's
// buyer, what a receipt receives of an order line) is what a new bill typed by hand would
// keep, compared with a hand figure; on both engines.

#include "core/Field.h"
#include "core/Variants.h"
#include "purchasing/ui/OrderBillFrms.h"
#include "purchasing/ui/PlanBillFrms.h"
#include "purchasing/ui/PurchaseBillFrms.h"
#include "tests/purchasing/PurchaseFixture.h"
#include "tests/support/Children.h"
#include "tests/support/GridTyping.h"
#include "tests/support/PickThenType.h"
#include "tests/support/ScriptedMessages.h"
#include "ui/TzdEdit.h"

#include <QAction>
#include <QApplication>
#include <QMenu>
#include <QPointer>
#include <QPushButton>
#include <QtTest>

using namespace Qt::StringLiterals;
using namespace purtest;
using zdtest::child;

namespace {

template <class F> F *lastWindow()
{
    F *found = nullptr;
    for (QWidget *w : QApplication::topLevelWidgets())
        if (auto *f = qobject_cast<F *>(w); f && f->isVisible())
            found = f;
    return found;
}

void press(QWidget *frm, const QString &action)
{
    child<QAction>(frm, action)->trigger();
}

// Employee 2 "李四"; the order type; category 1's buyer employee 1; order OD1 of supplier
// 1 at 13 %, checked, with 4 of ware 1 at 11.30; plan PL1, checked, with 5 of ware 1.
void addRows(TDatabase &db)
{
    addMasterRows(db);
    for (const QString &sql :
         {u"insert into employee(Id, Name) values (2, '李四')"_s,
          u"insert into buordertype(Id, Name) values (1, '常规')"_s,
          u"update wareclass set BuymanId=1 where Id=1"_s,
          u"insert into buorderfrm(Id, Code, TypeId, SupplierId, DeptId, BuymanId, BizDate, "
          "TaxRate, TotalFund, Billman, Checkman, CheckTime) values (1, 'OD1', 1, 1, 1, 1, "
          "'2024-03-01', 13, 45.2, 'amy', 'amy', '2024-03-01 10:00:00')"_s,
          u"insert into buorderfrmdl(dlId, MastId, WareId, Qty, Price, Discount, Fund) values "
          "(11, 1, 1, 4, 11.3, 1, 45.2)"_s,
          u"insert into buplanfrm(Id, Code, DeptId, BizDate, Billman, Checkman, CheckTime) "
          "values (1, 'PL1', 1, '2024-03-01', 'amy', 'amy', '2024-03-01 10:00:00')"_s,
          u"insert into buplanfrmdl(dlId, MastId, WareId, Qty, Price, Fund) values "
          "(21, 1, 1, 5, 2, 10)"_s})
        db.ExecSQL(sql);
}

// A stored receipt at `rate` % with `qty` of ware 1 at 11.30 naming the order line (no
// line when `qty` is 0).
int storedReceipt(int rate, double qty, TDatabase *db = nullptr)
{
    RBuy b = receipt({});
    b.TaxRate = rate;
    if (qty != 0) {
        RBuydl l = buyLine(1, qty, 11.3);
        l.OrdlId = 11;
        b.Lines << l;
    }
    QString msg;
    if (!TBuyBill2::Save(b, msg, {}, nullptr, db))
        qFatal("receipt fixture: %s", qPrintable(msg));
    return b.Id;
}

template <class F> F *loadedWindow(int id)
{
    auto *frm = new F(nullptr);
    frm->setAttribute(Qt::WA_DeleteOnClose, false);
    frm->show();
    if (!frm->LoadBill(id))
        qFatal("bill %d not loaded", id);
    return frm;
}

// The clerk types `text` into the cell of the current line, then moves to the header's
// rate box (the cell's editor closes, its text taken).
bool typeCell(TBillFrm *frm, const QString &field, const QString &text)
{
    return zdtest::typeIntoCell(frm->Grid(), field, text) != nullptr;
}

void typeRate(TBillFrm *frm, const QString &rate)
{
    auto *edit = child<TzdEdit>(frm, u"edtTaxRate1"_s);
    edit->setFocus();
    QApplication::processEvents();
    edit->selectAll();
    QTest::keyClicks(edit, rate);
}

// What the receipts received of order line 11, returns taking off.
double received(TDatabase &db)
{
    return VarToFloat(db.FirstValue(
        u"select sum(d.Qty*t.Sign) from buydl d inner join buy m on m.Id=d.MastId inner join "
        "buytype t on t.Id=m.TypeId where d.OrdlId=11"_s,
        {}));
}

} // namespace

class TestDerivedRoads : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase_data() { zdtest::addEngineRows(); }
    void init()
    {
        CurrentOperator().LoginId = u"amy"_s;
        CurrentOperator().Rights = u",1017,1055,1056,1058,1064,1070,"_s;
    }
    void cleanup()
    {
        QList<QPointer<QWidget>> open;
        for (QWidget *w : QApplication::topLevelWidgets())
            if (qobject_cast<TBillFrm *>(w))
                open << w;
        for (const QPointer<QWidget> &w : open)
            delete w.data();
    }

    void receiptLinesFollowTheRate_data();
    void receiptLinesFollowTheRate();
    void applicationLinesTakeTheBuyer_data();
    void applicationLinesTakeTheBuyer();
    void receiptBeyondTheOrderIsAsked_data();
    void receiptBeyondTheOrderIsAsked();
};

// A receipt reached by a road, the ware's line at 11.30 (typed where the road brings none),
// then 含税 typed where `rate` is not empty, then 保存: every stored line is at the header's
// rate and shows 11.30 net of it (the tax rule: 11.30 / 1.13 = 10.00).
void TestDerivedRoads::receiptLinesFollowTheRate_data()
{
    QTest::addColumn<QString>("road");
    QTest::addColumn<QString>("rate");
    QTest::addColumn<int>("tax");
    QTest::addColumn<double>("purePrice");
    QTest::newRow("stored without lines at 13, loaded, 0 typed")
        << u"load"_s << u"0"_s << 0 << 11.3;
    QTest::newRow("copy of one without lines at 13, 0 typed") << u"copy"_s << u"0"_s << 0 << 11.3;
    QTest::newRow("生成到货 of the order at 13") << u"generate"_s << QString() << 13 << 10.0;
    QTest::newRow("生成到货 of the order at 13, 0 typed") << u"generate"_s << u"0"_s << 0 << 11.3;
    QTest::newRow("new, 13 typed") << u"new"_s << u"13"_s << 13 << 10.0;
    QTest::newRow("copy of one at 13 with its line") << u"copy line"_s << QString() << 13 << 10.0;
    QTest::newRow("stored at 13 with its line, loaded, 0 typed")
        << u"load line"_s << u"0"_s << 0 << 11.3;
}

void TestDerivedRoads::receiptLinesFollowTheRate()
{
    QFETCH(QString, road);
    QFETCH(QString, rate);
    QFETCH(int, tax);
    QFETCH(double, purePrice);
    ZD_FRESH_SCHEMA_DB(t);
    addRows(t.db());
    zdtest::ScriptedMessages messages;
    TBuyBillFrm *frm = nullptr;
    const bool withLine = road.endsWith(u" line"_s) || road == u"generate"_s;
    if (road.startsWith(u"load"_s) || road.startsWith(u"copy"_s)) {
        frm = loadedWindow<TBuyBillFrm>(storedReceipt(13, withLine ? 2 : 0));
        if (road.startsWith(u"copy"_s))
            press(frm, u"CopyAction1"_s);
    } else if (road == u"generate"_s) {
        auto *order = loadedWindow<TbuOrderBillFrm>(1);
        QCOMPARE(order->BillState(), int(bsChecked));
        child<QPushButton>(order, u"btnArrive1"_s)->click();
        frm = lastWindow<TBuyBillFrm>();
        QVERIFY(frm);
    } else {
        frm = new TBuyBillFrm(nullptr);
        frm->setAttribute(Qt::WA_DeleteOnClose, false);
        frm->show();
        press(frm, u"NewAction1"_s);
        zdtest::chooseEveryHeaderChoice(frm);
    }
    if (!withLine) {
        QVERIFY(frm->AddWareLine(purtest::masterWare(1)));
        QVERIFY(typeCell(frm, u"Price"_s, u"11.3"_s));
        QVERIFY(typeCell(frm, u"Qty"_s, u"2"_s));
    }
    if (!rate.isEmpty()) {
        typeRate(frm, rate);
        QTRY_COMPARE_WITH_TIMEOUT(frm->Lines().QtyFld()->AsFloat(),
                                  road == u"generate"_s ? 4.0 : 2.0, 60000);
    }
    press(frm, u"SaveAction1"_s);
    QCOMPARE(frm->BillState(), int(bsBrowse));
    const int id = frm->HeldBill().Id;
    QCOMPARE(zdtest::queryInt(t.db(), u"select TaxRate from buy where Id=%1"_s.arg(id)), tax);
    QCOMPARE(zdtest::queryInt(t.db(), u"select count(*) from buydl where MastId=%1"_s.arg(id)), 1);
    QCOMPARE(zdtest::queryInt(t.db(), u"select Tax from buydl where MastId=%1"_s.arg(id)), tax);
    // Shown again as stored.
    QCOMPARE(frm->Lines().TaxFld()->AsInteger(), tax);
    QCOMPARE(frm->Lines().PurePriceFld()->AsFloat(), purePrice);
}

// An application's line takes the buyer of its ware's category as it is when the line is
// made: picked, generated from a plan, or copied after the category changed its buyer.
void TestDerivedRoads::applicationLinesTakeTheBuyer_data()
{
    QTest::addColumn<QString>("road");
    QTest::addColumn<int>("buyer");
    QTest::newRow("picked") << u"new"_s << 1;
    QTest::newRow("生成申请单 of a plan") << u"generate"_s << 1;
    QTest::newRow("copy after the category's buyer changed") << u"copy"_s << 2;
}

void TestDerivedRoads::applicationLinesTakeTheBuyer()
{
    QFETCH(QString, road);
    QFETCH(int, buyer);
    ZD_FRESH_SCHEMA_DB(t);
    addRows(t.db());
    zdtest::ScriptedMessages messages;
    TAppBillFrm *frm = nullptr;
    if (road == u"generate"_s) {
        auto *plan = loadedWindow<TbuPlanBillFrm>(1);
        QCOMPARE(plan->BillState(), int(bsChecked));
        for (QAction *a : plan->GenerateMenu()->actions())
            if (a->objectName() == u"mniMakeApp1"_s)
                a->trigger();
        frm = lastWindow<TAppBillFrm>();
        QVERIFY(frm);
        zdtest::chooseEveryHeaderChoice(frm);
    } else {
        frm = new TAppBillFrm(nullptr);
        frm->setAttribute(Qt::WA_DeleteOnClose, false);
        frm->show();
        press(frm, u"NewAction1"_s);
        zdtest::chooseEveryHeaderChoice(frm);
        QVERIFY(frm->AddWareLine(purtest::masterWare(1)));
        QVERIFY(typeCell(frm, u"Qty"_s, u"5"_s));
        if (road == u"copy"_s) {
            press(frm, u"SaveAction1"_s);
            QCOMPARE(frm->BillState(), int(bsBrowse));
            t.db().ExecSQL(u"update wareclass set BuymanId=2 where Id=1"_s);
            press(frm, u"CopyAction1"_s);
            QCOMPARE(frm->BillState(), int(bsNew));
        }
    }
    press(frm, u"SaveAction1"_s);
    QCOMPARE(frm->BillState(), int(bsBrowse));
    QCOMPARE(zdtest::queryInt(t.db(), u"select BuymanId from buappfrmdl where MastId=%1"_s.arg(
                                          frm->HeldBill().Id)),
             buyer);
}

// A receipt that would receive beyond what order line 11 (4) has left is saved only once
// the clerk is asked and says yes; what another clerk received while the question was read
// is refused at the save and asked again at the next. The question tells the order's
// figures (已到: by every other receipt).
void TestDerivedRoads::receiptBeyondTheOrderIsAsked_data()
{
    QTest::addColumn<QString>("road");
    QTest::addColumn<QString>("asked");
    QTest::addColumn<QString>("askedAgain"); // after another clerk received meanwhile
    QTest::addColumn<double>("receivedAfter");
    QTest::newRow("copy of a receipt in full")
        << u"copy"_s << u"订单 4, 已到 4, 未到 0, 本单收货 4"_s << QString() << 8.0;
    QTest::newRow("生成到货, another clerk receives 1, then 1 more while asked")
        << u"generate"_s << u"订单 4, 已到 1, 未到 3, 本单收货 4"_s
        << u"订单 4, 已到 2, 未到 2, 本单收货 4"_s << 6.0;
    QTest::newRow("stored receipt of 3 raised to 5")
        << u"load"_s << u"订单 4, 已到 0, 未到 4, 本单收货 5"_s << QString() << 5.0;
}

void TestDerivedRoads::receiptBeyondTheOrderIsAsked()
{
    QFETCH(QString, road);
    QFETCH(QString, asked);
    QFETCH(QString, askedAgain);
    QFETCH(double, receivedAfter);
    ZD_FRESH_SCHEMA_DB(t);
    addRows(t.db());
    zdtest::ScriptedMessages messages;
    const auto other = t.secondConnection();
    TBuyBillFrm *frm = nullptr;
    if (road == u"copy"_s) {
        frm = loadedWindow<TBuyBillFrm>(storedReceipt(13, 4));
        press(frm, u"CopyAction1"_s);
    } else if (road == u"generate"_s) {
        auto *order = loadedWindow<TbuOrderBillFrm>(1);
        child<QPushButton>(order, u"btnArrive1"_s)->click();
        frm = lastWindow<TBuyBillFrm>();
        QVERIFY(frm);
        QCOMPARE(frm->Lines().QtyFld()->AsFloat(), 4.0);
        storedReceipt(13, 1, other.get());
    } else {
        frm = loadedWindow<TBuyBillFrm>(storedReceipt(13, 3));
        QVERIFY(typeCell(frm, u"Qty"_s, u"5"_s));
    }
    const QString line = u"明细第 1 行 (订单 OD1, 电阻): "_s;
    const int before = zdtest::queryInt(t.db(), u"select count(*) from buy"_s);
    const double receivedBefore = received(t.db());
    messages.expect(MsgAnswer::No);
    press(frm, u"SaveAction1"_s);
    QCOMPARE(messages.lastRequest().kind, MsgKind::Question);
    QVERIFY2(messages.last().contains(line + asked), qPrintable(messages.last()));
    QVERIFY(frm->BillState() != int(bsBrowse));
    QCOMPARE(zdtest::queryInt(t.db(), u"select count(*) from buy"_s), before);
    QCOMPARE(received(t.db()), receivedBefore);

    if (!askedAgain.isEmpty()) {
        {
            // While the clerk reads the question, another clerk receives 1 more.
            struct Meanwhile
            {
                MessageHandler inner;
                explicit Meanwhile(const std::function<void()> &act)
                {
                    inner =
                        SetMessageHandler([this, act, done = false](const MsgRequest &r) mutable {
                            if (!done && r.kind == MsgKind::Question) {
                                done = true;
                                act();
                            }
                            return inner(r);
                        });
                }
                ~Meanwhile() { SetMessageHandler(inner); }
            } meanwhile([&] { storedReceipt(13, 1, other.get()); });
            messages.expect(MsgAnswer::Yes);
            press(frm, u"SaveAction1"_s);
        }
        QCOMPARE(messages.lastRequest().kind, MsgKind::Error);
        QVERIFY2(messages.last().contains(u"本单收货将超出订单的数量"_s),
                 qPrintable(messages.last()));
        QVERIFY(frm->BillState() != int(bsBrowse));
        QCOMPARE(received(t.db()), receivedBefore + 1);
        asked = askedAgain;
    }
    messages.expect(MsgAnswer::Yes);
    press(frm, u"SaveAction1"_s);
    QCOMPARE(frm->BillState(), int(bsBrowse));
    QVERIFY2(messages.last().contains(line + asked), qPrintable(messages.last()));
    QCOMPARE(received(t.db()), receivedAfter);
    // Saved again receiving no more: nothing to ask.
    messages.clear();
    child<TzdEdit>(frm, u"edtNote1"_s)->setText(u"再存"_s);
    press(frm, u"SaveAction1"_s);
    QCOMPARE(frm->BillState(), int(bsBrowse));
    QCOMPARE(messages.count(), 0);
}

QTEST_MAIN(TestDerivedRoads)
#include "test_derived_roads.moc"
