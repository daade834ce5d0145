// The quotation and sales order windows offscreen: from a quotation to a checked order,
// the price of a new order line, the rounding of a line, the price right and the
// deliveries that keep an order, answered by script.

#include "core/DisplaySettings.h"
#include "core/Errors.h"
#include "core/Field.h"
#include "core/Variants.h"
#include "sales/ui/SalesBillFrms.h"
#include "sales/ui/SalesWindows.h"
#include "shell/Mall.h"
#include "tests/sales/SalesFixture.h"
#include "tests/support/ScriptedMessages.h"
#include "ui/TzdBillGrid.h"
#include "ui/TzdEdit.h"
#include "ui/lists/LookupCombo.h"

#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QtTest>

using namespace Qt::StringLiterals;
using namespace sltest;

namespace {

template <class T> T *child(QWidget *w, const QString &name)
{
    T *c = w->findChild<T *>(name);
    if (!c)
        qWarning("no child %s", qPrintable(name));
    return c;
}

void trigger(QWidget *w, const char *action)
{
    child<QAction>(w, QLatin1String(action))->trigger();
}

RWare ware(int id, const QVariant &salePrice = {})
{
    RWare w{};
    w.Id = id;
    w.Code = u"W%1"_s.arg(id);
    w.Name = id == 1 ? u"电阻"_s : u"电容"_s;
    w.SalePrice1 = salePrice;
    return w;
}

// A new bill with client (by Id, 0 none), department and employee chosen and the given
// lines (ware, qty, price).
template <class Frm>
Frm *newBill(const QList<std::tuple<int, double, double>> &lines, int client = 1)
{
    auto *frm = new Frm(nullptr);
    frm->NewAction1Execute();
    child<TComboBox>(frm, u"lkpClient1"_s)->SelectClient(client);
    for (const char *c : {"lkpDept1", "lkpSaleman1"})
        child<TComboBox>(frm, QLatin1String(c))->setCurrentIndex(0);
    for (const auto &[w, q, p] : lines) {
        frm->AddWareLine(ware(w));
        frm->Lines().Edit();
        frm->Lines().QtyFld()->SetAsFloat(q);
        frm->Lines().PriceFld()->SetAsFloat(p);
        frm->Lines().Post();
    }
    return frm;
}

template <class Frm> Frm *topLevel()
{
    Frm *found = nullptr;
    for (QWidget *w : QApplication::topLevelWidgets())
        if (auto *f = qobject_cast<Frm *>(w))
            found = f;
    return found;
}

} // namespace

class TestSalesWindows : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase_data() { zdtest::addEngineRows(); }
    void init()
    {
        loginAs(u"amy"_s);
        Tmall::ClearOpeners();
        RegisterSalesWindows();
    }
    void cleanup()
    {
        QList<QPointer<TBillFrm>> open;
        for (QWidget *w : QApplication::topLevelWidgets())
            if (auto *b = qobject_cast<TBillFrm *>(w))
                open << b;
        for (const QPointer<TBillFrm> &b : open)
            delete b.data();
        OrderPriceRule = 0;
        QtyFormat = PriceFormat = DecimalFormat(DefaultDecimals);
    }

    void quotationToCheckedOrder();
    void orderNeedsItsRight();
    void newLinePrice_data();
    void newLinePrice();
    void typedPriceNeedsRight_data();
    void typedPriceNeedsRight();
    void lineIsRounded();
    void saveFindings_data();
    void saveFindings();
    void deliveredOrderStays();
};

void TestSalesWindows::quotationToCheckedOrder()
{
    ZD_FRESH_SCHEMA_DB(t);
    addMasterRows(t.db());
    zdtest::ScriptedMessages messages;
    QVERIFY(Tmall::HasBillOpener(BillKindQuot) && Tmall::HasBillOpener(BillKindOrder));
    auto *quot = newBill<TQuotationBillFrm>({{1, 2, 10}, {2, 3, 5}});
    QTRY_COMPARE(child<TzdEdit>(quot, u"edtTotalFund1"_s)->text(), u"35.00"_s);
    quot->SaveAction1Execute();
    QCOMPARE(quot->BillState(), int(bsBrowse));
    QCOMPARE(count(t.db(), u"select TotalFund from slquotfrm"_s), 35);
    auto *button = child<QPushButton>(quot, u"btnOrder1"_s);
    QCOMPARE(button->text(), u"生成订单"_s);
    QVERIFY(!button->isEnabled());
    trigger(quot, "CheckAction1");
    QCOMPARE(quot->BillState(), int(bsChecked));
    button->click();

    auto *order = topLevel<TOrderBillFrm>();
    QVERIFY(order);
    QCOMPARE(order->BillState(), int(bsNew));
    QCOMPARE(order->Lines().RecordCount(), 2);
    QCOMPARE(child<TComboBox>(order, u"lkpType1"_s)->currentText(), u"普通订单"_s);
    for (const ROrderdl &l : order->Lines().AsDatas())
        QCOMPARE(l.Discount.toDouble(), 1.0);
    QCOMPARE(count(t.db(), u"select count(*) from slorderfrm"_s), 0);
    order->SaveAction1Execute();
    QCOMPARE(order->BillState(), int(bsBrowse));
    QCOMPARE(count(t.db(), u"select count(*) from slorderfrmdl"_s), 2);
    QCOMPARE(count(t.db(), u"select ClientId from slorderfrm"_s), 1);
    QCOMPARE(count(t.db(), u"select TypeId from slorderfrm"_s), 1);
    trigger(order, "CheckAction1");
    QCOMPARE(order->BillState(), int(bsChecked));
    QCOMPARE(count(t.db(), u"select count(*) from slorderfrm where Checkman='amy'"_s), 1);
}

void TestSalesWindows::orderNeedsItsRight()
{
    ZD_FRESH_SCHEMA_DB(t);
    addMasterRows(t.db());
    zdtest::ScriptedMessages messages;
    auto *quot = newBill<TQuotationBillFrm>({{1, 2, 10}});
    quot->SaveAction1Execute();
    trigger(quot, "CheckAction1");
    CurrentOperator().Rights = u",58,59,"_s;
    QVERIFY_THROWS_EXCEPTION(EAbort, quot->btnOrder1Click());
    QVERIFY(!topLevel<TOrderBillFrm>());
}

void TestSalesWindows::newLinePrice_data()
{
    QTest::addColumn<int>("rule");
    QTest::addColumn<int>("client"); // 0 none
    QTest::addColumn<QVariant>("price");
    QTest::newRow("rule 0, no client") << 0 << 0 << QVariant(8.0);
    QTest::newRow("rule 0, client") << 0 << 1 << QVariant(8.0);
    QTest::newRow("rule 1, no client") << 1 << 0 << Null();
    QTest::newRow("rule 1, client quoted") << 1 << 1 << QVariant(6.5);
    QTest::newRow("rule 1, client never quoted") << 1 << 2 << Null();
    QTest::newRow("rule 2") << 2 << 1 << Null();
}

void TestSalesWindows::newLinePrice()
{
    QFETCH(int, rule);
    QFETCH(int, client);
    QFETCH(QVariant, price);
    ZD_FRESH_SCHEMA_DB(t);
    addMasterRows(t.db());
    RQuot q = slDoc<RQuot>({1}, 1, {2024, 3, 5});
    q.Lines[0].Price = 6.5;
    QString msg;
    QVERIFY(TQuotBill::Save(q, msg));
    OrderPriceRule = rule;
    auto *frm = newBill<TOrderBillFrm>({}, client);
    if (client > 0)
        QCOMPARE(child<TComboBox>(frm, u"lkpClient1"_s)->currentText(),
                 client == 1 ? u"甲客"_s : u"乙客"_s);
    QVERIFY(frm->AddWareLine(ware(1, 8.0)));
    const ROrderdl l = frm->Lines().AsDatas().at(0);
    QCOMPARE(VarIsClear(l.Price), VarIsClear(price));
    QCOMPARE(l.Price.toDouble(), price.toDouble());
    QCOMPARE(l.Discount.toDouble(), 1.0);
    QCOMPARE(l.UnitRate, 1.0);
    // The amount follows at once once there is a quantity.
    frm->Lines().Edit();
    frm->Lines().QtyFld()->SetAsFloat(2);
    frm->Lines().Post();
    QCOMPARE(frm->Lines().FundFld()->AsFloat(), 2 * price.toDouble());
}

void TestSalesWindows::typedPriceNeedsRight_data()
{
    QTest::addColumn<QString>("rights");
    QTest::addColumn<bool>("order");
    QTest::addColumn<bool>("typed");
    QTest::newRow("order without 67") << u",1054,"_s << true << false;
    QTest::newRow("order with 67") << u",1054,67,"_s << true << true;
    QTest::newRow("quotation always") << u",59,"_s << false << true;
}

void TestSalesWindows::typedPriceNeedsRight()
{
    QFETCH(QString, rights);
    QFETCH(bool, order);
    QFETCH(bool, typed);
    ZD_FRESH_SCHEMA_DB(t);
    addMasterRows(t.db());
    CurrentOperator().Rights = rights;
    TBillFrm *frm = order ? static_cast<TBillFrm *>(newBill<TOrderBillFrm>({}))
                          : newBill<TQuotationBillFrm>({});
    TzdBillGrid *grid = frm->Grid();
    QCOMPARE(grid->Column(grid->FindColumn(u"Price"_s)).readOnly, !typed);
    QVERIFY(!grid->Column(grid->FindColumn(u"Qty"_s)).readOnly);
    QVERIFY(grid->Column(grid->FindColumn(u"Fund"_s)).readOnly);
}

void TestSalesWindows::lineIsRounded()
{
    ZD_FRESH_SCHEMA_DB(t);
    addMasterRows(t.db());
    zdtest::ScriptedMessages messages;
    QtyFormat = DecimalFormat(4);
    PriceFormat = DecimalFormat(2);
    auto *frm = newBill<TOrderBillFrm>({{1, 1.123456789, 2.005}});
    frm->Lines().Edit();
    frm->Lines().DiscountFld()->SetAsFloat(0.5);
    frm->Lines().Post();
    QCOMPARE(frm->Lines().QtyFld()->AsFloat(), 1.1235);
    QCOMPARE(frm->Lines().PriceFld()->AsFloat(), 2.01);
    // From the rounded values: 1.1235 * 2.01 * 0.5 = 1.1291...
    QCOMPARE(frm->Lines().FundFld()->AsFloat(), 1.13);
    frm->SaveAction1Execute();
    QCOMPARE(frm->BillState(), int(bsBrowse));
    ROrder back;
    back.Id = frm->HeldBill().Id;
    QVERIFY(TOrderBill::Load(back));
    QCOMPARE(back.Lines.at(0).Qty.toDouble(), 1.1235);
}

void TestSalesWindows::saveFindings_data()
{
    QTest::addColumn<bool>("order");
    QTest::addColumn<bool>("header");
    QTest::addColumn<bool>("lines");
    QTest::addColumn<QString>("told");
    QTest::newRow("quotation without header")
        << false << false << true << u"必须填写以下项目: 客户, 部门, 报价"_s;
    QTest::newRow("order without header")
        << true << false << true << u"必须填写以下项目: 客户, 部门, 经手人"_s;
    QTest::newRow("order without lines")
        << true << true << false << u"明细不能为空,至少需要添加一条记录"_s;
}

void TestSalesWindows::saveFindings()
{
    QFETCH(bool, order);
    QFETCH(bool, header);
    QFETCH(bool, lines);
    QFETCH(QString, told);
    ZD_FRESH_SCHEMA_DB(t);
    addMasterRows(t.db());
    zdtest::ScriptedMessages messages;
    TBillFrm *frm = order ? static_cast<TBillFrm *>(new TOrderBillFrm(nullptr))
                          : new TQuotationBillFrm(nullptr);
    frm->NewAction1Execute();
    if (header)
        for (const char *c : {"lkpClient1", "lkpDept1", "lkpSaleman1"})
            child<TComboBox>(frm, QLatin1String(c))->setCurrentIndex(0);
    if (lines) {
        if (order)
            static_cast<TOrderBillFrm *>(frm)->AddWareLine(ware(1));
        else
            static_cast<TQuotationBillFrm *>(frm)->AddWareLine(ware(1));
    }
    frm->SaveAction1Execute();
    QVERIFY2(messages.last().contains(told), qPrintable(messages.last()));
    QCOMPARE(frm->BillState(), int(bsNew));
    QCOMPARE(
        count(t.db(), u"select count(*) from %1"_s.arg(order ? u"slorderfrm"_s : u"slquotfrm"_s)),
        0);
}

void TestSalesWindows::deliveredOrderStays()
{
    ZD_FRESH_SCHEMA_DB(t);
    addMasterRows(t.db());
    zdtest::ScriptedMessages messages;
    auto *frm = newBill<TOrderBillFrm>({{1, 2, 10}, {2, 3, 5}});
    frm->SaveAction1Execute();
    const int delivered = frm->Lines().AsDatas().at(1).dlId;
    addSale(t.db(), 7, 1, {2024, 3, 6}, delivered, 1, 1);
    frm->Lines().Last();
    frm->DetailsDeleteAction1Execute();
    QVERIFY(messages.last().contains(u"发货单XS7已引用此订单记录"_s));
    QCOMPARE(frm->Lines().RecordCount(), 2);
    // A second save from the same window keeps the delivered line's id.
    frm->Lines().First();
    frm->Lines().Edit();
    frm->Lines().QtyFld()->SetAsFloat(4);
    frm->Lines().Post();
    frm->SaveAction1Execute();
    QCOMPARE(frm->BillState(), int(bsBrowse));
    QCOMPARE(count(t.db(), u"select MastId from slorderfrmdl where dlId=%1"_s.arg(delivered)),
             frm->HeldBill().Id);
    trigger(frm, "DropAction1");
    QVERIFY(messages.last().contains(u"发货单XS7已经引用本订单明细"_s));
    QCOMPARE(count(t.db(), u"select count(*) from slorderfrm"_s), 1);
}

QTEST_MAIN(TestSalesWindows)
#include "test_saleswindows.moc"
