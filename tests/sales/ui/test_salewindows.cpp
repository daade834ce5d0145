// The sale and sales invoice windows offscreen: the sale's totals, lines from order lines of
// its client in the line's unit, the price right and the price history, a sale generated
// from an order, and the invoice's duplicate lines, total and close question, answered by
// script.

#include "core/DisplaySettings.h"
#include "core/Field.h"
#include "core/KeyValue.h"
#include "core/SettingsKeys.h"
#include "core/Variants.h"
#include "sales/SaleQueries.h"
#include "sales/SalesQueries.h"
#include "sales/ui/SaleBillFrms.h"
#include "sales/ui/SaleFinders.h"
#include "sales/ui/SalePricePickFrm.h"
#include "sales/ui/SalesBillFrms.h"
#include "sales/ui/SalesWindows.h"
#include "tests/sales/SalesFixture.h"
#include "tests/support/Children.h"
#include "tests/support/GridTyping.h"
#include "tests/support/PickThenType.h"
#include "tests/support/ScriptedMessages.h"
#include "tests/support/WhenModal.h"
#include "ui/Mall.h"
#include "ui/TzdBillGrid.h"
#include "ui/TzdEdit.h"
#include "ui/lists/LookupCombo.h"
#include "ui/lists/PickerFrm.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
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

RWare ware(int id)
{
    RWare w{};
    w.Id = id;
    w.Code = u"W%1"_s.arg(id);
    w.Name = u"货%1"_s.arg(id);
    w.CostPrice = 2.0;
    return w;
}

// A new sale with type, client (0: none), department and salesman chosen.
TSaleBillFrm *newSale(int client = 1)
{
    auto *frm = new TSaleBillFrm(nullptr);
    frm->NewAction1Execute();
    child<TComboBox>(frm, u"lkpClient1"_s)->SelectClient(client);
    for (const char *c : {"lkpDept1", "lkpSaleman1"})
        child<TComboBox>(frm, QLatin1String(c))->setCurrentIndex(0);
    return frm;
}

void setLine(TSaledlSet &lines, double qty, double price, double discount = 1)
{
    lines.Edit();
    lines.QtyFld()->SetAsFloat(qty);
    lines.PriceFld()->SetAsFloat(price);
    lines.DiscountFld()->SetAsFloat(discount);
    lines.Post();
}

// A new invoice of client 1 with handler and number.
TSlInvBillFrm *newInvoice()
{
    auto *frm = new TSlInvBillFrm(nullptr);
    frm->NewAction1Execute();
    child<TComboBox>(frm, u"lkpClient1"_s)->SelectClient(1);
    child<TComboBox>(frm, u"lkpHandman1"_s)->setCurrentIndex(0);
    child<TzdEdit>(frm, u"edtInvNo1"_s)->setText(u"No.1"_s);
    return frm;
}

// A sale window showing its sale of ware 1, 6 x 10.00, saved.
TSaleBillFrm *savedSaleOfSix()
{
    auto *frm = newSale();
    if (!frm->AddWareLine(ware(1)))
        qFatal("no line added");
    setLine(frm->Lines(), 6, 10);
    child<QAction>(frm, u"SaveAction1"_s)->trigger();
    if (frm->BillState() != bsBrowse)
        qFatal("sale not saved");
    return frm;
}

// A new bill of the kind for client 1 with the first of every other header choice (an
// invoice with its number).
TBillFrm *newBill(const QString &kind)
{
    TBillFrm *frm = [&kind]() -> TBillFrm * {
        if (kind == u"quotation"_s)
            return new TQuotationBillFrm(nullptr);
        if (kind == u"order"_s)
            return new TOrderBillFrm(nullptr);
        if (kind == u"sale"_s)
            return new TSaleBillFrm(nullptr);
        return new TSlInvBillFrm(nullptr);
    }();
    frm->setAttribute(Qt::WA_DeleteOnClose, false);
    frm->NewAction1Execute();
    child<TComboBox>(frm, u"lkpClient1"_s)->SelectClient(1);
    zdtest::chooseEveryHeaderChoice(frm);
    if (kind == u"invoice"_s)
        child<TzdEdit>(frm, u"edtInvNo1"_s)->setText(u"No.1"_s);
    return frm;
}

template <class Frm> QList<Frm *> topLevels()
{
    QList<Frm *> found;
    for (QWidget *w : QApplication::topLevelWidgets())
        if (auto *f = qobject_cast<Frm *>(w))
            found << f;
    return found;
}

} // namespace

class TestSaleWindows : public QObject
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
        zdtest::deleteWindows<TBillFrm>();
        SalePriceRule = 0;
        TSlPricePickFrm::ShownHook() = {};
    }

    void totalsWithAllowanceAndFreight();
    void typedCellsAreSaved();
    void typedCellStoresItsTotal_data();
    void typedCellStoresItsTotal();
    void orderLineOfTheClient_data();
    void orderLineOfTheClient();
    void openQuantityInTheLineUnit();
    void restOfABoxInPieces_data();
    void restOfABoxInPieces();
    void salePickerTreeAndTyping();
    void priceRight_data();
    void priceRight();
    void saleFromCheckedOrder();
    void saleFromPartlyDeliveredOrder();
    void copiedSaleOverDeliveryAsked();
    void pickerAfterSave();
    void rowBillHasNoOwner();
    void invoiceDuplicatePairs();
    void invoiceTotalAndPicker();
    void invoiceLineNamesItsOrder();
    void invoicedSaleHeld_data();
    void invoicedSaleHeld();
    void invoiceOfASaleChangedMeanwhile();
    void pickedLineThenCloseAsks();
    void pickedLineTakesTypedFigure_data();
    void pickedLineTakesTypedFigure();
    void pickerKeys_data();
    void pickerKeys();
};

// A quantity typed into an open cell editor, then the tool-bar 保存: the stored line holds
// it (not an empty quantity and a total of 0).
void TestSaleWindows::typedCellsAreSaved()
{
    ZD_FRESH_SCHEMA_DB(t);
    addMasterRows(t.db());
    zdtest::ScriptedMessages messages;
    auto *frm = newSale();
    QVERIFY(frm->AddWareLine(ware(1)));
    QVERIFY(zdtest::typeIntoCell(frm->Grid(), u"Qty"_s, u"3"_s));
    child<QAction>(frm, u"SaveAction1"_s)->trigger();
    QCOMPARE(frm->BillState(), int(bsBrowse));
    QCOMPARE(count(t.db(), u"select count(*) from saledl where Qty=3"_s), 1);
    // The total box follows the footer a turn later: that is no typing, the saved sale stays
    // 浏览 and closes without a question.
    QTRY_COMPARE_WITH_TIMEOUT(child<TzdEdit>(frm, u"edtTotalFund1"_s)->text(),
                              frm->Grid()->FooterText(u"Fund"_s), 60000);
    QCOMPARE(frm->BillState(), int(bsBrowse));
    const qsizetype shown = messages.shown().size();
    frm->setAttribute(Qt::WA_DeleteOnClose, false);
    QVERIFY(frm->close());
    QCOMPARE(messages.shown().size(), shown);
}

void TestSaleWindows::typedCellStoresItsTotal_data()
{
    QTest::addColumn<bool>("stored");
    QTest::newRow("new sale") << false;
    QTest::newRow("stored sale") << true;
}

// A quantity typed and left in the open editor when 保存 on the tool bar is pressed: the
// header total stored is that of the stored lines, and the window shows it.
void TestSaleWindows::typedCellStoresItsTotal()
{
    QFETCH(bool, stored);
    ZD_FRESH_SCHEMA_DB(t);
    addMasterRows(t.db());
    zdtest::ScriptedMessages messages;
    auto *frm = newSale();
    QVERIFY(frm->AddWareLine(ware(1)));
    setLine(frm->Lines(), 1, 10);
    child<TzdEdit>(frm, u"edtTranscosts1"_s)->setText(u"5"_s);
    if (stored) {
        child<QAction>(frm, u"SaveAction1"_s)->trigger();
        QCOMPARE(frm->BillState(), int(bsBrowse));
    }
    QVERIFY(zdtest::typeIntoCell(frm->Grid(), u"Qty"_s, u"2"_s));
    child<QAction>(frm, u"SaveAction1"_s)->trigger();
    QCOMPARE(frm->BillState(), int(bsBrowse));
    QCOMPARE(count(t.db(), u"select count(*) from saledl where Qty=2 and Fund=20"_s), 1);
    QCOMPARE(count(t.db(), u"select count(*) from sale where TotalFund=25"_s), 1);
    QCOMPARE(child<TzdEdit>(frm, u"edtTotalFund1"_s)->GetAsDouble(), 25.0);
}

void TestSaleWindows::totalsWithAllowanceAndFreight()
{
    ZD_FRESH_SCHEMA_DB(t);
    addMasterRows(t.db());
    zdtest::ScriptedMessages messages;
    QVERIFY(Tmall::HasBillOpener(BillKindSale) && Tmall::HasBillOpener(BillKindSlInv));
    auto *frm = newSale();
    QVERIFY(frm->AddWareLine(ware(1)));
    setLine(frm->Lines(), 10, 3.5, 0.9);
    QCOMPARE(frm->Lines().FundFld()->AsFloat(), 31.5);
    child<TzdEdit>(frm, u"edtDiscountFund1"_s)->setText(u"1.5"_s);
    child<TzdEdit>(frm, u"edtTranscosts1"_s)->setText(u"5"_s);
    QTRY_COMPARE_WITH_TIMEOUT(child<TzdEdit>(frm, u"edtTotalFund1"_s)->text(), u"35.00"_s, 60000);
    // A line whose quantity was never typed is refused, as in the other documents; a
    // quantity of 0 is saved with no amount.
    QVERIFY(frm->AddWareLine(ware(2)));
    QCOMPARE(frm->Lines().FundFld()->AsFloat(), 0.0);
    child<QAction>(frm, u"SaveAction1"_s)->trigger();
    QCOMPARE(messages.last(), u"\r\n\r\n明细表第 2 数量不能为空\t\t"_s);
    QCOMPARE(frm->BillState(), int(bsNew));
    QCOMPARE(count(t.db(), u"select count(*) from sale"_s), 0);
    QVERIFY(zdtest::typeIntoCell(frm->Grid(), u"Qty"_s, u"0"_s));
    child<QAction>(frm, u"SaveAction1"_s)->trigger();
    QCOMPARE(frm->BillState(), int(bsBrowse));
    QCOMPARE(count(t.db(), u"select count(*) from saledl where Qty is null"_s), 0);
    RSale back;
    back.Id = frm->HeldBill().Id;
    QVERIFY(TSaleBill::Load(back));
    QCOMPARE(back.TotalFund, 35.0);
    QCOMPARE(back.DiscountFund, 1.5);
    QCOMPARE(back.Transcosts, 5.0);
    QCOMPARE(back.TypeId, QVariant(1));
    QCOMPARE(back.Lines.at(0).CostPrice.toDouble(), 2.0);
    QVERIFY(VarIsNull(back.Lines.at(0).OrdlId));
}

void TestSaleWindows::orderLineOfTheClient_data()
{
    QTest::addColumn<int>("client"); // of the sale, 0 none
    QTest::addColumn<bool>("taken");
    QTest::newRow("same client") << 1 << true;
    QTest::newRow("another client") << 2 << false;
    QTest::newRow("no client") << 0 << false;
}

void TestSaleWindows::orderLineOfTheClient()
{
    QFETCH(int, client);
    QFETCH(bool, taken);
    ZD_FRESH_SCHEMA_DB(t);
    addMasterRows(t.db());
    zdtest::ScriptedMessages messages;
    ROrder o = savedOrder({1});
    o.Lines[0].Discount = 0.95;
    QString msg;
    QVERIFY(TOrderBill::Save(o, msg));
    TOrderWhere where;
    TOrderProgress progress;
    progress.Execute(where);
    auto *frm = newSale(client);
    QCOMPARE(frm->AddOrderLine(progress.AsData()), taken);
    QCOMPARE(frm->Lines().RecordCount(), taken ? 1 : 0);
    if (taken) {
        const RSaledl l = frm->Lines().AsDatas().at(0);
        QCOMPARE(l.Discount.toDouble(), 0.95);
        QCOMPARE(l.OrdlId, QVariant(o.Lines.at(0).dlId));
        QCOMPARE(l.OrdCode, o.Code);
        QCOMPARE(messages.count(), 0);
    } else {
        QCOMPARE(messages.last(), u"\r\n订单与发货不是同一个客户, 请重新选择\t"_s);
    }
}

void TestSaleWindows::openQuantityInTheLineUnit()
{
    ZD_FRESH_SCHEMA_DB(t);
    addMasterRows(t.db());
    zdtest::ScriptedMessages messages;
    // 10 boxes of 12; 84 pieces delivered, 36 open: 3 boxes.
    ROrder o = slDoc<ROrder>({1}, 1, {2024, 3, 5});
    o.TypeId = 1;
    o.Lines[0] = slLine<ROrderdl>(1, 10, 24, 12);
    o.Lines[0].Discount = 1.0;
    QString msg;
    QVERIFY(TOrderBill::Save(o, msg));
    addSale(t.db(), 1, 1, {2024, 3, 6}, o.Lines.at(0).dlId, 84, 1);
    auto *frm = newSale(1);
    frm->show(); // the picker is a pane of its window
    frm->DetailsAddAction1Execute();
    TSalePickerFrm *picker = frm->Picker();
    QVERIFY(picker && picker->isVisible());
    child<QRadioButton>(picker, u"RadioButton2"_s)->click();
    QCOMPARE(picker->Page(), int(TSalePickerFrm::OrderPage));
    QCOMPARE(picker->Orders().RecordCount(), 1);
    // The 完成 column is drawn centred, the others as their type says.
    auto *orders = child<TzdDBGrid>(picker, u"DBGrid2"_s);
    auto cellAlignment = [orders](const QString &field) {
        QStyleOptionViewItem o;
        o.displayAlignment = Qt::AlignLeft | Qt::AlignVCenter;
        orders->PrepareCell(
            orders->model()->index(0, orders->Column(orders->FindColumn(field)).logical), o);
        return o.displayAlignment;
    };
    QCOMPARE(cellAlignment(u"ComFlag"_s), Qt::Alignment(Qt::AlignCenter));
    QCOMPARE(cellAlignment(u"Code"_s), Qt::AlignLeft | Qt::AlignVCenter);
    picker->PickCurrent();
    QCOMPARE(frm->Lines().RecordCount(), 1);
    QCOMPARE(frm->Lines().QtyFld()->AsFloat(), 3.0);
    QCOMPARE(frm->Lines().UnitRateFld()->AsFloat(), 12.0);
    QCOMPARE(frm->Lines().FundFld()->AsFloat(), 72.0);
    // The ware page picks wares.
    child<QRadioButton>(picker, u"RadioButton1"_s)->click();
    QCOMPARE(picker->Page(), int(TSalePickerFrm::WarePage));
    picker->PickCurrent();
    QCOMPARE(frm->Lines().RecordCount(), 2);
}

// A box of 3 at 30.00 of which pieces went out at 10.00: the pick proposes the pieces still
// owed at 10.00 each, saving asks nothing and the line is done, in a coarse and the default
// quantity grain. A line delivered meanwhile by someone else is not picked.
void TestSaleWindows::restOfABoxInPieces_data()
{
    QTest::addColumn<int>("decimals");
    QTest::addColumn<double>("pieces");
    for (const int decimals : {2, 8})
        for (const double pieces : {1.0, 2.0})
            QTest::newRow(qPrintable(u"%1 delivered, %2 decimals"_s.arg(pieces).arg(decimals)))
                << decimals << pieces;
}

void TestSaleWindows::restOfABoxInPieces()
{
    QFETCH(int, decimals);
    QFETCH(double, pieces);
    ZD_FRESH_SCHEMA_DB(t);
    addMasterRows(t.db());
    zdtest::ScriptedMessages messages;
    QtyFormat = DecimalFormat(decimals);
    struct Back
    {
        ~Back() { QtyFormat = DecimalFormat(DefaultDecimals); }
    } back;
    ROrder o = slDoc<ROrder>({1}, 1, {2024, 3, 5});
    o.TypeId = 1;
    o.Lines[0] = slLine<ROrderdl>(1, 1, 30, 3);
    o.Lines[0].Discount = 1.0;
    o.TotalFund = 30;
    QString msg;
    QVERIFY(TOrderBill::Save(o, msg));
    addSale(t.db(), 1, 1, {2024, 3, 6}, o.Lines.at(0).dlId, pieces, 1);
    t.db().ExecSQL(u"update saledl set Price=10, Discount=1, Fund=:Fund"_s,
                   {DBParam(u"Fund"_s, pieces * 10)});
    auto *frm = newSale(1);
    frm->DetailsAddAction1Execute();
    TSalePickerFrm *picker = frm->Picker();
    child<QRadioButton>(picker, u"RadioButton2"_s)->click();
    QCOMPARE(picker->Orders().RecordCount(), 1);
    picker->PickCurrent();
    const RSaledl l = frm->Lines().AsDatas().value(0);
    QCOMPARE(l.UnitName, u"个"_s);
    QCOMPARE(l.UnitRate, 1.0);
    QCOMPARE(l.Qty.toDouble(), 3 - pieces);
    QCOMPARE(l.Fund.toDouble(), 30 - pieces * 10);
    frm->SaveAction1Execute();
    QCOMPARE(frm->BillState(), int(bsBrowse));
    QCOMPARE(messages.count(), 0);
    QCOMPARE(picker->Orders().RecordCount(), 0);
    TOrderWhere all;
    TOrderProgress progress;
    progress.Execute(all);
    QCOMPARE(progress.FieldByName(u"ResidualQty"_s)->AsFloat(), 0.0);
    QCOMPARE(progress.FieldByName(u"ComFlag"_s)->AsString(), u"√"_s);

    // The same line open again in a picker read before another clerk delivers it.
    t.db().ExecSQL(u"delete from saledl where MastId=:Id"_s,
                   {DBParam(u"Id"_s, frm->HeldBill().Id)});
    auto *late = newSale(1);
    late->DetailsAddAction1Execute();
    child<QRadioButton>(late->Picker(), u"RadioButton2"_s)->click();
    QCOMPARE(late->Picker()->Orders().RecordCount(), 1);
    addSale(t.db(), 9, 1, {2024, 3, 7}, o.Lines.at(0).dlId, 3 - pieces, 1);
    late->Picker()->PickCurrent();
    QCOMPARE(late->Lines().RecordCount(), 0);
    QVERIFY(messages.last().contains(u"订单%1的这条记录已经发完."_s.arg(o.Code)));
    QCOMPARE(late->Picker()->Orders().RecordCount(), 0);
}

// The sale picker shows or hides its category tree from its own check box, and a character
// typed in the order grid starts a search with it.
void TestSaleWindows::salePickerTreeAndTyping()
{
    ZD_FRESH_SCHEMA_DB(t);
    addMasterRows(t.db());
    zdtest::ScriptedMessages messages;
    AppKeyValue2().SetBool(SettingsKey::CategoryTreeShown, true);
    auto *frm = newSale(1);
    frm->show(); // the picker is a pane of its window
    frm->DetailsAddAction1Execute();
    TSalePickerFrm *picker = frm->Picker();
    QVERIFY(picker && picker->isVisible());
    auto *toggle = child<QCheckBox>(picker, u"CheckBox3"_s);
    QVERIFY(toggle);
    QCOMPARE(toggle->text(), u"显示货物分类"_s);
    auto *tree = child<QWidget>(picker, u"TreeView1"_s);
    QVERIFY(toggle->isChecked() && tree->isVisible());
    toggle->click();
    QVERIFY(!tree->isVisible());
    QVERIFY(!AppKeyValue2().GetBool(SettingsKey::CategoryTreeShown));
    toggle->click();
    QVERIFY(tree->isVisible());
    QVERIFY(AppKeyValue2().GetBool(SettingsKey::CategoryTreeShown));

    child<QRadioButton>(picker, u"RadioButton2"_s)->click();
    auto *orders = child<TzdDBGrid>(picker, u"DBGrid2"_s);
    QApplication::setActiveWindow(picker);
    orders->setFocus();
    // The search box is always there, over every text column.
    QVERIFY(!picker->CheckBox1()->isVisible());
    QVERIFY(picker->edtValue1()->isVisible());
    QTest::keyClicks(orders, u"x"_s);
    QCOMPARE(picker->edtValue1()->text(), u"x"_s);
    QVERIFY(picker->edtValue1()->isVisible());
    // Enter in the grid still picks, it starts no search.
    picker->edtValue1()->clear();
    orders->setFocus();
    QTest::keyClick(orders, Qt::Key_Return);
    QCOMPARE(picker->edtValue1()->text(), QString());
}

void TestSaleWindows::priceRight_data()
{
    QTest::addColumn<QString>("rights");
    QTest::addColumn<bool>("typed");
    QTest::newRow("without 68") << u",16,17,"_s << false;
    QTest::newRow("with 68") << u",16,17,68,"_s << true;
}

void TestSaleWindows::priceRight()
{
    QFETCH(QString, rights);
    QFETCH(bool, typed);
    ZD_FRESH_SCHEMA_DB(t);
    addMasterRows(t.db());
    zdtest::ScriptedMessages messages;
    savedSale({{1, 2, 7.25}}, 2);
    CurrentOperator().Rights = rights;
    auto *frm = newSale();
    TzdBillGrid *grid = frm->Grid();
    QCOMPARE(grid->Column(grid->FindColumn(u"Price"_s)).readOnly, !typed);
    QVERIFY(grid->Column(grid->FindColumn(u"Fund"_s)).readOnly);
    // A price from the history is taken either way.
    QVERIFY(frm->AddWareLine(ware(1)));
    TSlPricePickFrm::ShownHook() = [](TSlPricePickFrm *dlg) {
        QCOMPARE(dlg->Prices().RecordCount(), 1);
        dlg->btnOk1Click();
        QCOMPARE(dlg->ModalResult(), int(TModalWindow::mrOk));
    };
    frm->PickPrice();
    frm->Lines().Post();
    QCOMPARE(frm->Lines().PriceFld()->AsFloat(), 7.25);
    // Not into a bill that is not being edited.
    frm->Lines().Edit();
    frm->Lines().QtyFld()->SetAsFloat(1);
    frm->Lines().Post();
    frm->SaveAction1Execute();
    frm->findChild<QAction *>(u"CheckAction1"_s)->trigger();
    QCOMPARE(frm->BillState(), int(bsChecked));
    QVERIFY(!frm->PricePicked(RSalePrice{{}, {}, 1.0, 1.0, {}, {}, {}, 0, 0}));
    QVERIFY(messages.last().contains(u"\r\n不能选择价格来更改,请返回."_s));
}

void TestSaleWindows::saleFromCheckedOrder()
{
    ZD_FRESH_SCHEMA_DB(t);
    addMasterRows(t.db());
    zdtest::ScriptedMessages messages;
    const ROrder o = savedOrder({1, 2}, 2);
    TOrderBillFrm::OpenBill(nullptr, o.Id);
    auto *order = topLevels<TOrderBillFrm>().value(0);
    QVERIFY(order);
    auto *button = child<QPushButton>(order, u"btnSale1"_s);
    QCOMPARE(button->text(), u"生成发货"_s);
    QVERIFY(!button->isEnabled());
    order->findChild<QAction *>(u"CheckAction1"_s)->trigger();
    button->click();
    auto *sale = topLevels<TSaleBillFrm>().value(0);
    QVERIFY(sale);
    QCOMPARE(sale->BillState(), int(bsNew));
    QCOMPARE(sale->Lines().RecordCount(), 2);
    QCOMPARE(sale->Lines().AsDatas().at(1).OrdCode, o.Code);
    QCOMPARE(child<TComboBox>(sale, u"lkpClient1"_s)->currentText(), u"乙客"_s);
    sale->SaveAction1Execute();
    QCOMPARE(sale->BillState(), int(bsBrowse));
    QCOMPARE(count(t.db(), u"select count(*) from saledl where OrdlId is not null"_s), 2);
}

// A copy of a sale keeps its order links: saving it would deliver the order twice, which the
// clerk is asked about in the fulfilment's terms; No leaves it unsaved, Yes stores it, and a
// re-save that delivers no more asks nothing again.
void TestSaleWindows::copiedSaleOverDeliveryAsked()
{
    ZD_FRESH_SCHEMA_DB(t);
    addMasterRows(t.db());
    zdtest::ScriptedMessages messages;
    const ROrder o = savedOrder({1}); // 2 ordered
    TOrderWhere where;
    TOrderProgress progress;
    progress.Execute(where);
    auto *frm = newSale(1);
    QVERIFY(frm->AddOrderLine(progress.AsData()));
    child<QAction>(frm, u"SaveAction1"_s)->trigger();
    QCOMPARE(frm->BillState(), int(bsBrowse));
    QCOMPARE(messages.count(), 0); // delivered in full, not beyond

    child<QAction>(frm, u"CopyAction1"_s)->trigger();
    QCOMPARE(frm->BillState(), int(bsNew));
    QCOMPARE(frm->Lines().AsDatas().at(0).OrdlId, QVariant(o.Lines.at(0).dlId));
    messages.expect(MsgAnswer::No);
    child<QAction>(frm, u"SaveAction1"_s)->trigger();
    QCOMPARE(messages.lastRequest().kind, MsgKind::Question);
    QCOMPARE(messages.lastRequest().buttons, MsgButtons::YesNo);
    QVERIFY2(messages.last().contains(u"明细第 1 行 (订单 %1, 电阻): 订单 2, 已发 2, 待发 0, "
                                      "本单发货 2"_s.arg(o.Code)),
             qPrintable(messages.last()));
    QCOMPARE(frm->BillState(), int(bsNew));
    QCOMPARE(count(t.db(), u"select count(*) from sale"_s), 1);

    messages.expect(MsgAnswer::Yes);
    child<QAction>(frm, u"SaveAction1"_s)->trigger();
    QCOMPARE(frm->BillState(), int(bsBrowse));
    QCOMPARE(count(t.db(), u"select count(*) from sale"_s), 2);
    messages.clear();
    child<TzdEdit>(frm, u"edtNote1"_s)->setText(u"再存"_s);
    child<QAction>(frm, u"SaveAction1"_s)->trigger();
    QCOMPARE(frm->BillState(), int(bsBrowse));
    QCOMPARE(messages.count(), 0);
}

// 生成发货 proposes what is still open of each line; a delivered line is left out.
void TestSaleWindows::saleFromPartlyDeliveredOrder()
{
    ZD_FRESH_SCHEMA_DB(t);
    addMasterRows(t.db());
    zdtest::ScriptedMessages messages;
    const ROrder o = savedOrder({1, 2}); // 2 and 4
    addSale(t.db(), 1, 1, {2024, 3, 6}, o.Lines.at(0).dlId, 1.5, 1);
    addSale(t.db(), 2, 1, {2024, 3, 6}, o.Lines.at(1).dlId, 4, 1);
    RSale made;
    TSaleBill::MakeFromOrder(o, made);
    QCOMPARE(made.Lines.size(), 1);
    QCOMPARE(made.Lines.at(0).OrdlId, QVariant(o.Lines.at(0).dlId));
    QCOMPARE(made.Lines.at(0).Qty.toDouble(), 0.5);
}

// The order page beside a saved sale no longer offers what the sale delivered; 刷新 and
// 选入 work on it.
void TestSaleWindows::pickerAfterSave()
{
    ZD_FRESH_SCHEMA_DB(t);
    addMasterRows(t.db());
    zdtest::ScriptedMessages messages;
    savedOrder({1, 2}); // 2 and 4
    auto *frm = newSale(1);
    frm->DetailsAddAction1Execute();
    TSalePickerFrm *picker = frm->Picker();
    child<QRadioButton>(picker, u"RadioButton2"_s)->click();
    QCOMPARE(picker->Orders().RecordCount(), 2);
    picker->Orders().First();
    child<QPushButton>(picker, u"Button1"_s)->click();
    QCOMPARE(frm->Lines().RecordCount(), 1);
    frm->SaveAction1Execute();
    QCOMPARE(frm->BillState(), int(bsBrowse));
    QCOMPARE(picker->Orders().RecordCount(), 1);
    QCOMPARE(picker->Orders().FieldByName(u"WareId"_s)->AsInteger(), 2);
    // Another program delivers the rest: 刷新 shows nothing open.
    addSale(t.db(), 9, 1, {2024, 3, 7}, picker->Orders().FieldByName(u"OrderdlId"_s)->AsInteger(),
            4, 1);
    child<QPushButton>(picker, u"btnRefresh1"_s)->click();
    QCOMPARE(picker->Orders().RecordCount(), 0);
}

void TestSaleWindows::rowBillHasNoOwner()
{
    ZD_FRESH_SCHEMA_DB(t);
    addMasterRows(t.db());
    zdtest::ScriptedMessages messages;
    const RSale s = savedSale({{1, 1, 3}});
    QPointer<TSaleBillFrm> opened;
    {
        TSlPricePickFrm dlg(ware(1), RClient{}, {});
        dlg.show();
        dlg.OpenRowBill();
        opened = topLevels<TSaleBillFrm>().value(0);
        QVERIFY(opened);
        QCOMPARE(opened->HeldBill().Id, s.Id);
        QVERIFY(!opened->parent());
        dlg.close();
    }
    QVERIFY(opened);
    QVERIFY(opened->isVisible());
}

void TestSaleWindows::invoiceDuplicatePairs()
{
    ZD_FRESH_SCHEMA_DB(t);
    addMasterRows(t.db());
    zdtest::ScriptedMessages messages;
    savedSale({{1, 1, 100}});
    auto *frm = newInvoice();
    frm->DetailsAddAction1Execute();
    TSaleDetails &rows = frm->Picker()->Lines();
    QCOMPARE(rows.RecordCount(), 1);
    frm->Picker()->PickCurrent();
    frm->Picker()->PickCurrent();
    frm->SaveAction1Execute();
    QVERIFY(messages.last().contains(u"\r\n明细第 1 行与第 2 行的记录重复."_s));
    QVERIFY(!messages.last().contains(u"第 2 行与第 1 行"_s));
    QCOMPARE(count(t.db(), u"select count(*) from slinvfrm"_s), 0);
}

// An invoice line shows the order its sale line delivered, picked and loaded alike, and
// no purchase numbers.
void TestSaleWindows::invoiceLineNamesItsOrder()
{
    ZD_FRESH_SCHEMA_DB(t);
    addMasterRows(t.db());
    zdtest::ScriptedMessages messages;
    const ROrder o = savedOrder({1});
    addSale(t.db(), 1, 1, {2024, 3, 6}, o.Lines.at(0).dlId, 1, 1);
    auto *frm = newInvoice();
    frm->DetailsAddAction1Execute();
    frm->Picker()->PickCurrent();
    QCOMPARE(frm->Lines().Fld("OrderCode")->AsString(), o.Code);
    for (const char *purchase : {"PlanCode", "AppCode"})
        QVERIFY(!frm->Lines().Fld(purchase)->Visible());
    frm->SaveAction1Execute();
    QCOMPARE(frm->BillState(), int(bsBrowse));
    RSlInv back;
    back.Id = frm->HeldBill().Id;
    QVERIFY(TSlInvBill::Load(back));
    QCOMPARE(back.Lines.at(0).OrderCode, o.Code);
}

void TestSaleWindows::invoicedSaleHeld_data()
{
    QTest::addColumn<QString>("change");
    QTest::addColumn<QString>("said");
    QTest::newRow("quantity typed") << u"quantity"_s << u"的数量不能由6改为10,发票单"_s;
    QTest::newRow("turned into a return") << u"type"_s << u"的数量不能由6改为-6,发票单"_s;
    QTest::newRow("unit picked") << u"unit"_s << u"的单位不能由个改为箱,发票单"_s;
}

// A sale line of 6 x 10.00 on an invoice, then raised in the sale window or the sale
// turned into a return, and saved: refused with the invoice named; the invoice still shows
// 6 and 60.00.
void TestSaleWindows::invoicedSaleHeld()
{
    QFETCH(QString, change);
    QFETCH(QString, said);
    ZD_FRESH_SCHEMA_DB(t);
    addMasterRows(t.db());
    zdtest::ScriptedMessages messages;
    auto *frm = savedSaleOfSix();
    auto *inv = newInvoice();
    inv->DetailsAddAction1Execute();
    inv->Picker()->PickCurrent();
    child<QAction>(inv, u"SaveAction1"_s)->trigger();
    QCOMPARE(inv->BillState(), int(bsBrowse));

    if (change == u"quantity"_s) {
        QVERIFY(zdtest::typeIntoCell(frm->Grid(), u"Qty"_s, u"10"_s));
    } else if (change == u"unit"_s) {
        // 单位 "...": the 6 stay, now 箱 of 12.
        t.db().ExecSQL(u"insert into unit(Id, Name, Rate) values (1, '箱', 12)"_s);
        zdtest::WhenModal<TPickerFrm> pick([](TPickerFrm *p) { p->OkClick(); });
        TzdBillGrid *grid = frm->Grid();
        grid->ClickEditButton(
            grid->model()->index(0, grid->Column(grid->FindColumn(u"UnitName"_s)).logical));
        QVERIFY(pick.seen());
        QCOMPARE(frm->Lines().UnitRateFld()->AsFloat(), 12.0);
    } else {
        auto *type = child<TComboBox>(frm, u"lkpType1"_s);
        type->setCurrentIndex(type->findText(u"销售退货"_s));
    }
    child<QAction>(frm, u"SaveAction1"_s)->trigger();
    QVERIFY2(messages.last().contains(said + inv->HeldBill().Code), qPrintable(messages.last()));
    QVERIFY(frm->BillState() != int(bsBrowse));
    // The refused sale still shows its lines' total in the header.
    QTRY_COMPARE_WITH_TIMEOUT(child<TzdEdit>(frm, u"edtTotalFund1"_s)->text(),
                              frm->Grid()->FooterText(u"Fund"_s), 60000);
    QVERIFY(!child<TzdEdit>(frm, u"edtTotalFund1"_s)->text().isEmpty());
    RSlInv back;
    back.Id = inv->HeldBill().Id;
    QVERIFY(TSlInvBill::Load(back));
    QCOMPARE(back.TotalFund.toDouble(), 60.0);
    QCOMPARE(back.Lines.at(0).Qty.toDouble(), 6.0);
    QCOMPARE(back.Lines.at(0).Fund.toDouble(), 60.0);
    QCOMPARE(count(t.db(), u"select count(*) from saledl where Qty=6 and Fund=60"_s), 1);
}

// Two clerks: the invoice window shows a sale line of 6 x 10.00 as picked; the sale window
// raises it to 10 and saves before the invoice is saved. 保存 of the invoice is refused
// naming the line and what changed; nothing is stored and the window still shows 60.00.
void TestSaleWindows::invoiceOfASaleChangedMeanwhile()
{
    ZD_FRESH_SCHEMA_DB(t);
    addMasterRows(t.db());
    zdtest::ScriptedMessages messages;
    auto *frm = savedSaleOfSix();
    auto *inv = newInvoice();
    inv->DetailsAddAction1Execute();
    inv->Picker()->PickCurrent();
    QCOMPARE(inv->Grid()->FooterText(u"Fund"_s), u"60.00"_s);

    QVERIFY(zdtest::typeIntoCell(frm->Grid(), u"Qty"_s, u"10"_s));
    child<QAction>(frm, u"SaveAction1"_s)->trigger();
    QCOMPARE(frm->BillState(), int(bsBrowse));

    child<QAction>(inv, u"SaveAction1"_s)->trigger();
    QVERIFY2(messages.last().contains(
                 u"明细第 1 行的数量已经由6改为10:发货单的这条明细已被其他用户修改"_s),
             qPrintable(messages.last()));
    QCOMPARE(inv->BillState(), int(bsNew));
    QCOMPARE(count(t.db(), u"select count(*) from slinvfrm"_s), 0);
    QCOMPARE(inv->Grid()->FooterText(u"Fund"_s), u"60.00"_s);
}

void TestSaleWindows::invoiceTotalAndPicker()
{
    ZD_FRESH_SCHEMA_DB(t);
    addMasterRows(t.db());
    zdtest::ScriptedMessages messages;
    savedSale({{1, 1, 100}, {2, 1, 50.5}});
    savedSale({{1, 1, 9}}, 2); // another client's
    // Without a client the picker stays shut.
    auto *none = new TSlInvBillFrm(nullptr);
    none->NewAction1Execute();
    none->DetailsAddAction1Execute();
    QVERIFY(!none->Picker()->isVisible());
    QCOMPARE(messages.count(), 1);

    auto *frm = newInvoice();
    frm->DetailsAddAction1Execute();
    TSaleDetails &rows = frm->Picker()->Lines();
    QCOMPARE(rows.RecordCount(), 2);
    frm->Picker()->PickCurrent();
    rows.Next();
    frm->Picker()->PickCurrent();
    frm->SaveAction1Execute();
    QCOMPARE(frm->BillState(), int(bsBrowse));
    RSlInv back;
    back.Id = frm->HeldBill().Id;
    QVERIFY(TSlInvBill::Load(back));
    QCOMPARE(back.TotalFund.toDouble(), 150.5);
    QCOMPARE(back.Lines.size(), 2);
    // Its lines are no longer offered.
    frm->NewAction1Execute();
    child<TComboBox>(frm, u"lkpClient1"_s)->SelectClient(1);
    frm->DetailsAddAction1Execute();
    QCOMPARE(rows.RecordCount(), 0);
}

void TestSaleWindows::pickedLineThenCloseAsks()
{
    ZD_FRESH_SCHEMA_DB(t);
    addMasterRows(t.db());
    zdtest::ScriptedMessages messages;
    savedSale({{1, 1, 100}, {2, 1, 50}});
    auto *frm = newInvoice();
    frm->DetailsAddAction1Execute();
    frm->Picker()->PickCurrent();
    frm->SaveAction1Execute();
    QCOMPARE(frm->BillState(), int(bsBrowse));
    frm->DetailsAddAction1Execute();
    QCOMPARE(frm->Picker()->Lines().RecordCount(), 1);
    frm->Picker()->PickCurrent();
    QCOMPARE(frm->BillState(), int(bsModified));
    messages.expect(MsgAnswer::Cancel);
    QVERIFY(!frm->close());
    QVERIFY(messages.last().contains(u"单据已修改,是否保存?"_s));
    QCOMPARE(frm->Lines().RecordCount(), 2);
}

// The clerk clicks 增加明细, picks with Enter in the picker, which hides itself (自动隐藏),
// is closed or is left open, and types the figure straight away: it lands in the kind's
// entry cell of the new line, which shows, and stays there after 保存. An order line comes
// with its open quantity, which the typing replaces.
void TestSaleWindows::pickedLineTakesTypedFigure_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("source");
    QTest::addColumn<bool>("autoHide");
    QTest::addColumn<bool>("leaveOpen");
    QTest::addColumn<QString>("entryField");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("stored");
    for (const bool open : {false, true}) {
        const char *const closed = open ? ", picker left open" : "";
        QTest::addRow("quotation%s", closed)
            << u"quotation"_s << QString() << false << open << u"Qty"_s << u"17"_s
            << u"select Qty from slquotfrmdl"_s;
        QTest::addRow("order%s", closed) << u"order"_s << QString() << false << open << u"Qty"_s
                                         << u"17"_s << u"select Qty from slorderfrmdl"_s;
        QTest::addRow("sale, ware%s", closed) << u"sale"_s << QString() << false << open << u"Qty"_s
                                              << u"17"_s << u"select Qty from saledl"_s;
        // 2 open on the order line.
        QTest::addRow("sale, order line%s", closed)
            << u"sale"_s << u"RadioButton2"_s << false << open << u"Qty"_s << u"1"_s
            << u"select Qty from saledl"_s;
    }
    QTest::newRow("invoice, picker hides")
        << u"invoice"_s << QString() << true << false << u"dlNote"_s << u"7"_s
        << u"select dlNote from slinvfrmdl"_s;
    QTest::newRow("invoice, picker closed")
        << u"invoice"_s << QString() << false << false << u"dlNote"_s << u"7"_s
        << u"select dlNote from slinvfrmdl"_s;
    QTest::newRow("invoice, picker left open")
        << u"invoice"_s << QString() << false << true << u"dlNote"_s << u"7"_s
        << u"select dlNote from slinvfrmdl"_s;
}

void TestSaleWindows::pickedLineTakesTypedFigure()
{
    QFETCH(QString, kind);
    QFETCH(QString, source);
    QFETCH(bool, autoHide);
    QFETCH(bool, leaveOpen);
    QFETCH(QString, entryField);
    QFETCH(QString, typed);
    QFETCH(QString, stored);
    ZD_FRESH_SCHEMA_DB(t);
    addMasterRows(t.db());
    zdtest::ScriptedMessages messages;
    if (!source.isEmpty())
        savedOrder({1}); // the order line the sale delivers
    if (kind == u"invoice"_s)
        savedSale({{1, 2, 10}}); // the sale line it bills
    TBillFrm *frm = newBill(kind);
    zdtest::TPickRoad road;
    road.source = source;
    road.autoHide = autoHide;
    road.leaveOpen = leaveOpen;
    road.entryField = entryField;
    road.typed = typed;
    zdtest::pickThenTypeAndSave(frm, road);
    if (QTest::currentTestFailed())
        return;
    QCOMPARE(messages.unscripted(), false);
    QCOMPARE(count(t.db(), stored), typed.toInt());
}

// The keys of each kind of picker.
void TestSaleWindows::pickerKeys_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("source");
    QTest::newRow("quotation") << u"quotation"_s << QString();
    QTest::newRow("sale, wares") << u"sale"_s << QString();
    QTest::newRow("sale, order lines") << u"sale"_s << u"RadioButton2"_s;
    QTest::newRow("invoice") << u"invoice"_s << QString();
}

void TestSaleWindows::pickerKeys()
{
    QFETCH(QString, kind);
    QFETCH(QString, source);
    ZD_FRESH_SCHEMA_DB(t);
    addMasterRows(t.db());
    zdtest::ScriptedMessages messages;
    zdtest::pickerKeys(newBill(kind), source);
    QCOMPARE(messages.count(), 0);
}

QTEST_MAIN(TestSaleWindows)
#include "test_salewindows.moc"
