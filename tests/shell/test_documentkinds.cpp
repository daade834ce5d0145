// Every document kind with a window, side by side: what its lines compute, what a copy
// keeps, and where 上一单/下一单 go.

#include "core/Field.h"
#include "core/Operator.h"
#include "finance/FinanceRecords.h"
#include "finance/ui/FinanceBillFrms.h"
#include "purchasing/ui/InvBillFrms.h"
#include "purchasing/ui/OrderBillFrms.h"
#include "purchasing/ui/PlanBillFrms.h"
#include "purchasing/ui/PurchaseBillFrms.h"
#include "sales/ui/SaleBillFrms.h"
#include "sales/ui/SalesBillFrms.h"
#include "ui/Mall.h"
#include "shell/WindowOpeners.h"
#include "tests/support/ScriptedMessages.h"
#include "tests/support/TestDb.h"
#include "tests/support/WhenModal.h"
#include "ui/TzdBillGrid.h"
#include "ui/TzdPopupMenu.h"
#include "ui/ModalWindow.h"
#include "ui/bill/BillFinderFrm.h"
#include "warehouse/ui/WarePropFrm.h"
#include "warehouse/ui/WhBillFrms.h"

#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QtTest>
#include <functional>

using namespace Qt::StringLiterals;

namespace {

using TMakeFrm = std::function<TBillFrm *()>;

// A new bill of the kind shown as a generated one is: two lines, 3 × 2.12 and 4 × 1.5,
// with a discount of `discount` where the line has one, and no amount.
template <class Frm> TMakeFrm shownNew(double discount)
{
    return [discount]() -> TBillFrm * {
        auto *frm = new Frm(nullptr);
        typename Frm::R bill;
        for (const auto &[ware, qty, price] : {std::tuple{1, 3.0, 2.12}, std::tuple{2, 4.0, 1.5}}) {
            typename decltype(bill.Lines)::value_type l{};
            l.WareId = ware;
            l.Qty = qty;
            l.Price = price;
            if constexpr (requires { l.Discount; })
                l.Discount = discount;
            bill.Lines << l;
        }
        frm->ShowBill(bill);
        return frm;
    };
}

// A stored, checked bill 7 of the kind as shown, with one line where the kind has lines.
template <class Frm> TMakeFrm checkedShown()
{
    return []() -> TBillFrm * {
        auto *frm = new Frm(nullptr);
        typename Frm::R bill;
        bill.Id = 7;
        bill.Code = u"C7"_s;
        bill.Billman = u"sa"_s;
        bill.Checkman = u"sa"_s;
        bill.CheckTime = QDateTime(QDate(2024, 3, 5), QTime(9, 0));
        if constexpr (requires { bill.AppCode; })
            bill.AppCode = u"A7"_s;
        if constexpr (requires { bill.UserCode; })
            bill.UserCode = u"U7"_s;
        if constexpr (DocHasLines<typename Frm::R>) {
            typename decltype(bill.Lines)::value_type l{};
            if constexpr (requires { l.WareId; }) {
                l.WareId = 1;
                l.Qty = 1.0;
            }
            bill.Lines << l;
        }
        frm->ShowBill(bill);
        return frm;
    };
}

template <class Frm> TMakeFrm made()
{
    return []() -> TBillFrm * { return new Frm(nullptr); };
}

TBillFrm *shownBill()
{
    for (QWidget *w : QApplication::topLevelWidgets())
        if (auto *b = qobject_cast<TBillFrm *>(w); b && b->isVisible())
            return b;
    return nullptr;
}

QString label(TBillFrm *frm, const QString &name)
{
    return frm->findChild<QLabel *>(name)->text();
}

} // namespace

Q_DECLARE_METATYPE(TMakeFrm)

class TestDocumentKinds : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase_data() { zdtest::addEngineRows(); }
    void init()
    {
        CurrentOperator().LoginId = u"amy"_s;
        CurrentOperator().Rights = QString();
    }
    void cleanup()
    {
        QList<QPointer<TBillFrm>> open;
        for (QWidget *w : QApplication::topLevelWidgets())
            if (auto *b = qobject_cast<TBillFrm *>(w))
                open << b;
        for (const QPointer<TBillFrm> &b : open)
            delete b.data();
    }

    void lineAmounts_data();
    void lineAmounts();
    void copies_data();
    void copies();
    void cancelledFinderKeepsBrowsing_data();
    void cancelledFinderKeepsBrowsing();
    void missingFieldGetsTheFocus_data();
    void missingFieldGetsTheFocus();
    void linePropertiesShowTheWare_data();
    void linePropertiesShowTheWare();
};

void TestDocumentKinds::lineAmounts_data()
{
    QTest::addColumn<TMakeFrm>("make");
    QTest::addColumn<QList<double>>("funds"); // of the two shown lines
    QTest::addColumn<double>("edited");       // of the first line, 5 instead of 3
    // The purchase order's discount acts only on the list of orders.
    const QList<double> plain{6.36, 6.0}, less{5.72, 5.4};
    QTest::newRow("purchase plan") << shownNew<TbuPlanBillFrm>(1) << plain << 10.6;
    QTest::newRow("purchase application") << shownNew<TAppBillFrm>(1) << plain << 10.6;
    QTest::newRow("inquiry") << shownNew<TInquiryBillFrm>(1) << plain << 10.6;
    QTest::newRow("purchase order") << shownNew<TbuOrderBillFrm>(0.9) << plain << 10.6;
    QTest::newRow("receipt") << shownNew<TBuyBillFrm>(1) << plain << 10.6;
    QTest::newRow("quotation") << shownNew<TQuotationBillFrm>(0.9) << plain << 10.6;
    QTest::newRow("sales order") << shownNew<TOrderBillFrm>(0.9) << less << 9.54;
    QTest::newRow("sale") << shownNew<TSaleBillFrm>(0.9) << less << 9.54;
}

void TestDocumentKinds::lineAmounts()
{
    QFETCH(TMakeFrm, make);
    QFETCH(QList<double>, funds);
    QFETCH(double, edited);
    ZD_FRESH_SCHEMA_DB(t);
    zdtest::ScriptedMessages messages;
    TBillFrm *frm = make();
    TDataSet &lines = *frm->LineData();
    TField *fund = lines.FieldByName(u"Fund"_s);
    QCOMPARE(lines.RecordCount(), 2);
    for (int row = 0; row < 2; ++row)
        QCOMPARE(lines.ValueAt(row, fund).toDouble(), funds.at(row));
    // A quantity typed afterwards makes the amount again.
    lines.First();
    lines.Edit();
    lines.FieldByName(u"Qty"_s)->SetAsFloat(5);
    lines.Post();
    QCOMPARE(fund->AsFloat(), edited);
}

void TestDocumentKinds::copies_data()
{
    QTest::addColumn<TMakeFrm>("make");
    QTest::addColumn<bool>("offered");
    QTest::addColumn<QString>("number"); // the header's own number, emptied by a copy
    QTest::newRow("stock-in") << checkedShown<TPutinBillFrm>() << true << u"edtUserCode1"_s;
    QTest::newRow("stock-out") << checkedShown<TTakeoutBillFrm>() << true << u"edtUserCode1"_s;
    QTest::newRow("transfer") << checkedShown<TMoveBillFrm>() << true << u"edtUserCode1"_s;
    QTest::newRow("stocktake") << checkedShown<TRegulateBillFrm>() << true << u"edtUserCode1"_s;
    QTest::newRow("purchase plan") << checkedShown<TbuPlanBillFrm>() << true << QString();
    QTest::newRow("purchase application")
        << checkedShown<TAppBillFrm>() << true << u"edtUserCode1"_s;
    QTest::newRow("inquiry") << checkedShown<TInquiryBillFrm>() << true << QString();
    QTest::newRow("purchase order") << checkedShown<TbuOrderBillFrm>() << true << QString();
    QTest::newRow("receipt") << checkedShown<TBuyBillFrm>() << true << QString();
    // Copied, these would check, invoice or settle the same lines twice.
    QTest::newRow("quality check") << checkedShown<TbuQualiBillFrm>() << false << QString();
    QTest::newRow("purchase invoice") << checkedShown<TbuInvBillFrm>() << false << QString();
    QTest::newRow("payment") << checkedShown<TPayBillFrm>() << false << QString();
    QTest::newRow("sales receipt") << checkedShown<TReceiptBillFrm>() << false << QString();
    QTest::newRow("other payable") << checkedShown<TShldoutBillFrm>() << true << QString();
    QTest::newRow("other receivable") << checkedShown<TShldinBillFrm>() << true << QString();
    QTest::newRow("expense") << checkedShown<TOutlayBillFrm>() << true << QString();
    QTest::newRow("quotation") << checkedShown<TQuotationBillFrm>() << true << QString();
    QTest::newRow("sales order") << checkedShown<TOrderBillFrm>() << true << QString();
    QTest::newRow("sale") << checkedShown<TSaleBillFrm>() << true << QString();
    QTest::newRow("sales invoice") << checkedShown<TSlInvBillFrm>() << false << QString();
}

void TestDocumentKinds::copies()
{
    QFETCH(TMakeFrm, make);
    QFETCH(bool, offered);
    QFETCH(QString, number);
    ZD_FRESH_SCHEMA_DB(t);
    CurrentOperator().LoginId = u"sa"_s;
    zdtest::ScriptedMessages messages;
    TBillFrm *frm = make();
    QCOMPARE(frm->BillState(), int(bsChecked));
    auto *copy = frm->findChild<QAction *>(u"CopyAction1"_s);
    QCOMPARE(copy->isVisible(), offered);
    QCOMPARE(copy->isEnabled(), offered);
    frm->CopyAction1Execute();
    if (!offered) {
        QCOMPARE(frm->BillState(), int(bsChecked));
        QCOMPARE(label(frm, u"txtCode1"_s), u"C7"_s);
        return;
    }
    QCOMPARE(frm->BillState(), int(bsNew));
    QCOMPARE(label(frm, u"txtCheckman1"_s), QString());
    QCOMPARE(label(frm, u"txtCheckTime1"_s), QString());
    QCOMPARE(label(frm, u"txtCode1"_s), QString());
    QCOMPARE(label(frm, u"txtBillman1"_s), u"sa"_s);
    if (!number.isEmpty())
        QCOMPARE(frm->findChild<QLineEdit *>(number)->text(), QString());
}

void TestDocumentKinds::cancelledFinderKeepsBrowsing_data()
{
    QTest::addColumn<int>("kind");
    QTest::addColumn<QStringList>("bill"); // statements writing bill %1 with one line
    // Header with Id, Code and date, then a line of ware 1 with quantity and price.
    auto bill = [](const QString &table, const QString &header = {}, const QString &values = {},
                   const QString &lineExtra = {}, const QString &lineValues = {}) {
        const QString date = table.endsWith(u"invfrm"_s) ? u"InvDate"_s : u"BizDate"_s;
        QStringList sql{u"insert into %1(Id, Code, %2%3) values (%4, '%5%4', '2024-03-0%4'%6)"_s
                            .arg(table, date, header, u"%1"_s, table.left(2).toUpper(), values)};
        if (!lineExtra.isNull())
            sql << u"insert into %1dl(dlId, MastId%2) values (%3, %3%4)"_s.arg(
                table, lineExtra, u"%1"_s, lineValues);
        return sql;
    };
    const QString wareLine = u", WareId, Qty, Price"_s, wareValues = u", 1, 1, 1"_s;
    const QStringList receipt = bill(u"buy"_s, u", TypeId, SupplierId"_s, u", 1, 1"_s, wareLine,
                                     wareValues);
    const QStringList sale = bill(u"sale"_s, u", ClientId, TypeId"_s, u", 1, 1"_s,
                                  wareLine + u", UnitRate"_s, wareValues + u", 1"_s);
    const QString house = u", HouseId, SignId, TypeId"_s;
    QTest::newRow("stock-in") << int(BillKindPutin)
                              << bill(u"putin"_s, house, u", 1, 1, 1"_s, wareLine, wareValues);
    QTest::newRow("stock-out") << int(BillKindTakeout)
                               << bill(u"takeout"_s, house, u", 1, 1, 1"_s, wareLine, wareValues);
    QTest::newRow("transfer") << int(BillKindMove)
                              << bill(u"move"_s, u", OutId, InId"_s, u", 1, 2"_s, wareLine,
                                      wareValues);
    QTest::newRow("stocktake") << int(BillKindRegulate)
                               << bill(u"regulate"_s, u", HouseId"_s, u", 1"_s, wareLine,
                                       wareValues);
    QTest::newRow("purchase plan")
        << BillKindPlan << bill(u"buplanfrm"_s, {}, {}, wareLine, wareValues);
    QTest::newRow("purchase application")
        << BillKindApp << bill(u"buappfrm"_s, {}, {}, wareLine, wareValues);
    QTest::newRow("inquiry") << BillKindInquiry
                             << bill(u"buinquiryfrm"_s, u", SupplierId"_s, u", 1"_s, wareLine,
                                     wareValues);
    QTest::newRow("purchase order") << BillKindBuOrder
                                    << bill(u"buorderfrm"_s, u", SupplierId"_s, u", 1"_s,
                                            wareLine, wareValues);
    QTest::newRow("receipt") << BillKindBuy << receipt;
    QTest::newRow("quality check")
        << BillKindQua
        << receipt + bill(u"buqualifrm"_s, {}, {}, u", BuydlId"_s, u", %1"_s);
    QTest::newRow("purchase invoice")
        << BillKindInv
        << receipt + bill(u"buinvfrm"_s, u", InvNo, SupplierId"_s, u", 'N%1', 1"_s,
                          u", BuydlId"_s, u", %1"_s);
    QTest::newRow("quotation") << BillKindQuot
                               << bill(u"slquotfrm"_s, u", ClientId"_s, u", 1"_s,
                                       wareLine + u", UnitRate"_s, wareValues + u", 1"_s);
    QTest::newRow("sales order") << BillKindOrder
                                 << bill(u"slorderfrm"_s, u", ClientId"_s, u", 1"_s,
                                         wareLine + u", UnitRate"_s, wareValues + u", 1"_s);
    QTest::newRow("sale") << BillKindSale << sale;
    QTest::newRow("sales invoice")
        << BillKindSlInv
        << sale + bill(u"slinvfrm"_s, u", InvNo, ClientId"_s, u", 'N%1', 1"_s,
                       u", SaledlId"_s, u", %1"_s);
    QTest::newRow("payment") << BillKindPayment
                             << bill(u"payment"_s, u", SupplierId, Sign, PayFund"_s,
                                     u", 1, 1, 5"_s);
    QTest::newRow("other payable") << BillKindShldout
                                   << bill(u"shouldout"_s, u", SupplierId, Sign, Fund"_s,
                                           u", 1, 1, 5"_s);
    QTest::newRow("sales receipt") << BillKindReceipt
                                   << bill(u"receipt"_s, u", ClientId, Sign, PayFund"_s,
                                           u", 1, 1, 5"_s);
    QTest::newRow("other receivable") << BillKindShldin
                                      << bill(u"shouldin"_s, u", ClientId, Sign, Fund"_s,
                                              u", 1, 1, 5"_s);
    QTest::newRow("expense") << BillKindOutlay
                             << bill(u"outlay"_s, u", Sign, Fund"_s, u", 1, 5"_s);
}

void TestDocumentKinds::cancelledFinderKeepsBrowsing()
{
    QFETCH(int, kind);
    QFETCH(QStringList, bill);
    ZD_FRESH_SCHEMA_DB(t);
    CurrentOperator().LoginId = u"sa"_s;
    for (const QString &sql : {u"insert into client(Id, Name) values (1, '甲客')"_s,
                               u"insert into supplier(Id, Name) values (1, '乙商')"_s,
                               u"insert into ware(Id, Code, Name) values (1, 'W1', '电阻')"_s,
                               u"insert into warehouse(Id, Name) values (1, '一库')"_s,
                               u"insert into warehouse(Id, Name) values (2, '二库')"_s,
                               u"insert into putintype(Id, Name) values (1, '采购入库')"_s,
                               u"insert into takeoutype(Id, Name) values (1, '销售出库')"_s})
        t.db().ExecSQL(sql);
    for (int id = 1; id <= 3; ++id)
        for (const QString &sql : bill)
            t.db().ExecSQL(sql.arg(id));
    zdtest::ScriptedMessages messages;
    Tmall::ClearOpeners();
    RegisterWindowOpeners();
    Tmall::OpenBill(kind, nullptr, 2);
    TBillFrm *frm = shownBill();
    QVERIFY(frm);
    QCOMPARE(label(frm, u"txtCode1"_s).right(1), u"2"_s);
    {
        // The list queried, then the finder closed without opening a bill.
        zdtest::WhenModal<TModalWindow> finder([](TModalWindow *f) {
            for (QPushButton *b : f->findChildren<QPushButton *>())
                if (b->text() == u"查询"_s)
                    b->click();
            f->close();
        });
        frm->FindAction1Execute();
        QVERIFY(finder.seen());
    }
    frm->NextAction1Execute();
    QCOMPARE(label(frm, u"txtCode1"_s).right(1), u"3"_s);
    frm->PriorAction1Execute();
    frm->PriorAction1Execute();
    QCOMPARE(label(frm, u"txtCode1"_s).right(1), u"1"_s);
    QCOMPARE(messages.count(), 0);
}

void TestDocumentKinds::missingFieldGetsTheFocus_data()
{
    QTest::addColumn<TMakeFrm>("make");
    QTest::newRow("stock-in") << made<TPutinBillFrm>();
    QTest::newRow("purchase plan") << made<TbuPlanBillFrm>();
    QTest::newRow("receipt") << made<TBuyBillFrm>();
    QTest::newRow("sale") << made<TSaleBillFrm>();
    QTest::newRow("payment") << made<TPayBillFrm>();
}

void TestDocumentKinds::missingFieldGetsTheFocus()
{
    QFETCH(TMakeFrm, make);
    ZD_FRESH_SCHEMA_DB(t);
    CurrentOperator().LoginId = u"sa"_s;
    zdtest::ScriptedMessages messages;
    TBillFrm *frm = make();
    frm->NewAction1Execute();
    frm->SaveAction1Execute();
    QVERIFY(messages.last().contains(u"必须填写以下项目"_s));
    QWidget *focused = frm->focusWidget();
    QVERIFY(focused);
    QVERIFY(frm->findChild<QWidget *>(u"GroupBox1"_s)->isAncestorOf(focused));
}

void TestDocumentKinds::linePropertiesShowTheWare_data()
{
    QTest::addColumn<TMakeFrm>("make");
    QTest::addColumn<bool>("ware"); // the lines hold a ware
    QTest::newRow("stock-in") << checkedShown<TPutinBillFrm>() << true;
    QTest::newRow("stock-out") << checkedShown<TTakeoutBillFrm>() << true;
    QTest::newRow("transfer") << checkedShown<TMoveBillFrm>() << true;
    QTest::newRow("stocktake") << checkedShown<TRegulateBillFrm>() << true;
    QTest::newRow("purchase plan") << checkedShown<TbuPlanBillFrm>() << true;
    QTest::newRow("purchase application") << checkedShown<TAppBillFrm>() << true;
    QTest::newRow("inquiry") << checkedShown<TInquiryBillFrm>() << true;
    QTest::newRow("purchase order") << checkedShown<TbuOrderBillFrm>() << true;
    QTest::newRow("receipt") << checkedShown<TBuyBillFrm>() << true;
    QTest::newRow("quotation") << checkedShown<TQuotationBillFrm>() << true;
    QTest::newRow("sales order") << checkedShown<TOrderBillFrm>() << true;
    QTest::newRow("sale") << checkedShown<TSaleBillFrm>() << true;
    QTest::newRow("payment") << checkedShown<TPayBillFrm>() << false;
    QTest::newRow("other payable") << checkedShown<TShldoutBillFrm>() << false;
}

// The line grid's 货物属性 shows the properties of the line's ware; kinds whose lines hold
// no ware do not offer it.
void TestDocumentKinds::linePropertiesShowTheWare()
{
    QFETCH(TMakeFrm, make);
    QFETCH(bool, ware);
    ZD_FRESH_SCHEMA_DB(t);
    CurrentOperator().LoginId = u"sa"_s;
    t.db().ExecSQL(u"insert into ware(Id, Code, Name) values (1, 'W1', '电阻')"_s);
    zdtest::ScriptedMessages messages;
    Tmall::ClearOpeners();
    RegisterWindowOpeners();
    TBillFrm *frm = make();
    QAction *item = nullptr;
    if (TzdBillGrid *grid = frm->Grid())
        for (QAction *a : grid->PopupMenuZd()->actions())
            if (a->text() == u"货物属性"_s)
                item = a;
    QCOMPARE(item != nullptr, ware);
    QCOMPARE(frm->findChild<QAction *>(u"DetailsPropAction1"_s)->isVisible(), ware);
    if (!ware)
        return;
    QString shown;
    zdtest::WhenModal<TWarePropFrm> props([&](TWarePropFrm *p) {
        shown = p->findChild<QLineEdit *>(u"txtWareCode1"_s)->text();
    });
    item->trigger();
    QVERIFY(props.seen());
    QCOMPARE(shown, u"W1"_s);
    QCOMPARE(messages.count(), 0);
}

QTEST_MAIN(TestDocumentKinds)
#include "test_documentkinds.moc"
