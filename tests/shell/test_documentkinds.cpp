// Every document kind with a window, side by side: what its lines compute, what a copy
// keeps, and where 上一单/下一单 go.

#include "core/DataSet.h"
#include "core/Field.h"
#include "core/Operator.h"
#include "core/Variants.h"
#include "core/docs/DocKind.h"
#include "finance/FinanceRecords.h"
#include "finance/ui/FinanceBillFrms.h"
#include "purchasing/ui/InvBillFrms.h"
#include "purchasing/ui/OrderBillFrms.h"
#include "purchasing/ui/PlanBillFrms.h"
#include "purchasing/ui/PurchaseBillFrms.h"
#include "sales/ui/SaleBillFrms.h"
#include "sales/ui/SalesBillFrms.h"
#include "shell/WindowOpeners.h"
#include "tests/shell/BillMasters.h"
#include "tests/shell/ShownBills.h"
#include "tests/shell/TypedKinds.h"
#include "tests/support/Children.h"
#include "tests/support/GridTyping.h"
#include "tests/support/PickThenType.h"
#include "tests/support/ScriptedMessages.h"
#include "tests/support/TestDb.h"
#include "tests/support/WhenModal.h"
#include "ui/Mall.h"
#include "ui/ModalWindow.h"
#include "ui/TzdBillGrid.h"
#include "ui/TzdDBGrid.h"
#include "ui/TzdDateTimePicker.h"
#include "ui/TzdPopupMenu.h"
#include "ui/bill/BillFinderFrm.h"
#include "ui/bill/LinePickerFrm.h"
#include "warehouse/ui/StockNotEnoughDlgFrm.h"
#include "warehouse/ui/WarePropFrm.h"
#include "warehouse/ui/WhBillFrms.h"

#include <QAbstractSpinBox>
#include <QAction>
#include <QApplication>
#include <QDateTimeEdit>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QScrollBar>
#include <QSet>
#include <QSqlQuery>
#include <QStyle>
#include <QtTest>
#include <functional>

using namespace Qt::StringLiterals;

namespace {

using shelltest::checkedShown;
using shelltest::TMakeFrm;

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

template <class Frm> TMakeFrm made()
{
    return []() -> TBillFrm * { return new Frm(nullptr); };
}

using shelltest::shownBill;

QString label(TBillFrm *frm, const QString &name)
{
    return frm->findChild<QLabel *>(name)->text();
}

// What the bills of cancelledFinderKeepsBrowsing_data refer to.
void insertMasters(TDatabase &db)
{
    for (const QString &sql : {u"insert into client(Id, Name) values (1, '甲客')"_s,
                               u"insert into supplier(Id, Name) values (1, '乙商')"_s,
                               u"insert into ware(Id, Code, Name) values (1, 'W1', '电阻')"_s,
                               u"insert into warehouse(Id, Name) values (1, '一库')"_s,
                               u"insert into warehouse(Id, Name) values (2, '二库')"_s,
                               u"insert into putintype(Id, Name) values (1, '采购入库')"_s,
                               u"insert into takeoutype(Id, Name) values (1, '销售出库')"_s})
        db.ExecSQL(sql);
}

// The opening class function of each kind's window.
TBillOpener openerOf(int kind)
{
    static const QHash<int, TBillOpener> openers{
        {BillKindPutin, &TPutinBillFrm::OpenBill},     {BillKindTakeout, &TTakeoutBillFrm::OpenBill},
        {BillKindMove, &TMoveBillFrm::OpenBill},       {BillKindRegulate, &TRegulateBillFrm::OpenBill},
        {BillKindPlan, &TbuPlanBillFrm::OpenBill},     {BillKindApp, &TAppBillFrm::OpenBill},
        {BillKindInquiry, &TInquiryBillFrm::OpenBill}, {BillKindBuOrder, &TbuOrderBillFrm::OpenBill},
        {BillKindBuy, &TBuyBillFrm::OpenBill},         {BillKindQua, &TbuQualiBillFrm::OpenBill},
        {BillKindInv, &TbuInvBillFrm::OpenBill},       {BillKindQuot, &TQuotationBillFrm::OpenBill},
        {BillKindOrder, &TOrderBillFrm::OpenBill},     {BillKindSale, &TSaleBillFrm::OpenBill},
        {BillKindSlInv, &TSlInvBillFrm::OpenBill},     {BillKindPayment, &TPayBillFrm::OpenBill},
        {BillKindShldout, &TShldoutBillFrm::OpenBill}, {BillKindReceipt, &TReceiptBillFrm::OpenBill},
        {BillKindShldin, &TShldinBillFrm::OpenBill},   {BillKindOutlay, &TOutlayBillFrm::OpenBill}};
    return openers.value(kind);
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
        // A view handed editors that are not its own.
        QTest::failOnWarning(QRegularExpression(u"does not belong to this view"_s));
    }
    void cleanup()
    {
        zdtest::deleteWindows<TBillFrm>();
    }

    void lineAmounts_data();
    void lineAmounts();
    void copies_data();
    void copies();
    void cancelledFinderKeepsBrowsing_data();
    void cancelledFinderKeepsBrowsing();
    void openersTellWhatTheyLoaded_data() { cancelledFinderKeepsBrowsing_data(); }
    void openersTellWhatTheyLoaded();
    void finderForOneSearch_data();
    void finderForOneSearch();
    void priorAndNextWalkOneWay_data();
    void priorAndNextWalkOneWay();
    void numberEditsStopAtTheirColumn_data();
    void numberEditsStopAtTheirColumn();
    void missingFieldGetsTheFocus_data();
    void missingFieldGetsTheFocus();
    void typedLinesAreStored_data();
    void typedLinesAreStored();
    void everyLineGridIsTyped();
    void headerTextsStopAtTheirColumn_data();
    void headerTextsStopAtTheirColumn();
    void pickersAndFindersSpeakChinese_data();
    void pickersAndFindersSpeakChinese();
    void datesShowWhole_data() { pickersAndFindersSpeakChinese_data(); }
    void datesShowWhole();
    void linePropertiesShowTheWare_data();
    void linePropertiesShowTheWare();
    void lineFiguresShowWhole_data() { pickersAndFindersSpeakChinese_data(); }
    void lineFiguresShowWhole();
    void wareStaysInViewWhileTyping_data() { pickersAndFindersSpeakChinese_data(); }
    void wareStaysInViewWhileTyping();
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

namespace {

// The statements writing bill %1 (two digits) of a table, dated March %1: header with Id,
// Code and date, then, unless lineExtra is null, a line of its own.
QStringList billRows(const QString &table, const QString &header = {}, const QString &values = {},
                     const QString &lineExtra = {}, const QString &lineValues = {})
{
    const QString date = table.endsWith(u"invfrm"_s) ? u"InvDate"_s : u"BizDate"_s;
    QStringList sql{u"insert into %1(Id, Code, %2%3) values (%4, '%5%4', '2024-03-%4'%6)"_s.arg(
        table, date, header, u"%1"_s, table.left(2).toUpper(), values)};
    if (!lineExtra.isNull())
        sql << u"insert into %1dl(dlId, MastId%2) values (%3, %3%4)"_s.arg(table, lineExtra,
                                                                           u"%1"_s, lineValues);
    return sql;
}


// The window of the kind, opened by the operator sa on bill `id` among bills 1 to `count`
// written by the statements.
TBillFrm *openedAmong(TDatabase &db, int kind, const QStringList &bill, int count, int id)
{
    CurrentOperator().LoginId = u"sa"_s;
    insertMasters(db);
    for (int n = 1; n <= count; ++n)
        for (const QString &sql : bill)
            db.ExecSQL(sql.arg(n, 2, 10, QLatin1Char('0')));
    Tmall::ClearOpeners();
    RegisterWindowOpeners();
    Tmall::OpenBill(kind, nullptr, id);
    return shownBill();
}

using TAddBillRow = std::function<void(const char *tag, int kind, const QStringList &sql)>;

// One row (kind, statements writing bill %1 with one line) per document kind with a window,
// or only the kinds of `only`; `add` makes the rows of a kind where it is given.
void addBillRows(const QList<int> &only = {}, const TAddBillRow &add = {})
{
    struct TRow
    {
        const QList<int> &only;
        const TAddBillRow &add;
        void operator()(const char *tag, int kind, const QStringList &sql) const
        {
            if (!only.isEmpty() && !only.contains(kind))
                return;
            if (add)
                add(tag, kind, sql);
            else
                QTest::newRow(tag) << kind << sql;
        }
    } const row{only, add};
    const QString wareLine = u", WareId, Qty, Price"_s, wareValues = u", 1, 1, 1"_s;
    const QStringList receipt =
        billRows(u"buy"_s, u", TypeId, SupplierId"_s, u", 1, 1"_s, wareLine, wareValues);
    const QStringList sale = billRows(u"sale"_s, u", ClientId, TypeId"_s, u", 1, 1"_s,
                                      wareLine + u", UnitRate"_s, wareValues + u", 1"_s);
    const QString house = u", HouseId, SignId, TypeId"_s;
    row("stock-in", int(BillKindPutin),
        billRows(u"putin"_s, house, u", 1, 1, 1"_s, wareLine, wareValues));
    row("stock-out", int(BillKindTakeout),
        billRows(u"takeout"_s, house, u", 1, 1, 1"_s, wareLine, wareValues));
    row("transfer", int(BillKindMove),
        billRows(u"move"_s, u", OutId, InId"_s, u", 1, 2"_s, wareLine, wareValues));
    row("stocktake", int(BillKindRegulate),
        billRows(u"regulate"_s, u", HouseId"_s, u", 1"_s, wareLine, wareValues));
    row("purchase plan", BillKindPlan, billRows(u"buplanfrm"_s, {}, {}, wareLine, wareValues));
    row("purchase application", BillKindApp, billRows(u"buappfrm"_s, {}, {}, wareLine, wareValues));
    row("inquiry", BillKindInquiry,
        billRows(u"buinquiryfrm"_s, u", SupplierId"_s, u", 1"_s, wareLine, wareValues));
    row("purchase order", BillKindBuOrder,
        billRows(u"buorderfrm"_s, u", SupplierId"_s, u", 1"_s, wareLine, wareValues));
    row("receipt", BillKindBuy, receipt);
    row("quality check", BillKindQua,
        receipt + billRows(u"buqualifrm"_s, {}, {}, u", BuydlId"_s, u", %1"_s));
    row("purchase invoice", BillKindInv,
        receipt + billRows(u"buinvfrm"_s, u", InvNo, SupplierId"_s, u", 'N%1', 1"_s, u", BuydlId"_s,
                           u", %1"_s));
    row("quotation", BillKindQuot,
        billRows(u"slquotfrm"_s, u", ClientId"_s, u", 1"_s, wareLine + u", UnitRate"_s,
                 wareValues + u", 1"_s));
    row("sales order", BillKindOrder,
        billRows(u"slorderfrm"_s, u", ClientId"_s, u", 1"_s, wareLine + u", UnitRate"_s,
                 wareValues + u", 1"_s));
    row("sale", BillKindSale, sale);
    row("sales invoice", BillKindSlInv,
        sale + billRows(u"slinvfrm"_s, u", InvNo, ClientId"_s, u", 'N%1', 1"_s, u", SaledlId"_s,
                        u", %1"_s));
    row("payment", BillKindPayment,
        billRows(u"payment"_s, u", SupplierId, Sign, PayFund"_s, u", 1, 1, 5"_s));
    row("other payable", BillKindShldout,
        billRows(u"shouldout"_s, u", SupplierId, Sign, Fund"_s, u", 1, 1, 5"_s));
    row("sales receipt", BillKindReceipt,
        billRows(u"receipt"_s, u", ClientId, Sign, PayFund"_s, u", 1, 1, 5"_s));
    row("other receivable", BillKindShldin,
        billRows(u"shouldin"_s, u", ClientId, Sign, Fund"_s, u", 1, 1, 5"_s));
    row("expense", BillKindOutlay, billRows(u"outlay"_s, u", Sign, Fund"_s, u", 1, 5"_s));
}

} // namespace

void TestDocumentKinds::cancelledFinderKeepsBrowsing_data()
{
    QTest::addColumn<int>("kind");
    QTest::addColumn<QStringList>("bill"); // statements writing bill %1 with one line
    addBillRows();
}

void TestDocumentKinds::cancelledFinderKeepsBrowsing()
{
    QFETCH(int, kind);
    QFETCH(QStringList, bill);
    ZD_FRESH_SCHEMA_DB(t);
    zdtest::ScriptedMessages messages;
    TBillFrm *frm = openedAmong(t.db(), kind, bill, 3, 2);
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

void TestDocumentKinds::finderForOneSearch_data()
{
    QTest::addColumn<int>("kind");
    QTest::addColumn<QStringList>("bill");
    addBillRows({BillKindPlan, BillKindApp, BillKindInquiry, BillKindBuy, BillKindQua, BillKindInv,
                 BillKindSlInv});
}

// The finders that serve one search: the first 查找 of a purchasing kind lists the newest
// bills newest first; 上一单/下一单 leave the list at its ends for the bills by number; the
// next 查找 opens with blank criteria over the list it left.
void TestDocumentKinds::finderForOneSearch()
{
    QFETCH(int, kind);
    QFETCH(QStringList, bill);
    ZD_FRESH_SCHEMA_DB(t);
    zdtest::ScriptedMessages messages;
    TBillFrm *frm = openedAmong(t.db(), kind, bill, 12, 3);
    QVERIFY(frm);
    const auto shown = [frm] { return label(frm, u"txtCode1"_s).right(2).toInt(); };
    const auto listed = [](TModalWindow *f) {
        TDataSet *list = static_cast<TBillFinderFrm *>(f)->List();
        QList<int> ids;
        for (list->First(); list->Active() && !list->Eof(); list->Next())
            ids << list->FieldByName(u"Id"_s)->AsInteger();
        return ids;
    };
    QList<int> first;
    {
        // Bill 5 alone found by its date, and opened.
        zdtest::WhenModal<TModalWindow> finder([&](TModalWindow *f) {
            first = listed(f);
            for (const char *name : {"dtpBeginDate1", "dtpEndDate1"}) {
                auto *d = f->findChild<TzdDateTimePicker *>(QLatin1String(name));
                d->SetChecked(true);
                d->SetAsDate(QDate(2024, 3, 5));
            }
            static_cast<TBillFinderFrm *>(f)->btnFind1Click();
            f->findChild<QPushButton *>(u"btnOk1"_s)->click();
        });
        frm->FindAction1Execute();
        QVERIFY(finder.seen());
    }
    if (kind != BillKindSlInv)
        QCOMPARE(first, (QList<int>{12, 11, 10, 9, 8, 7, 6, 5, 4, 3}));
    QCOMPARE(shown(), 5);
    frm->NextAction1Execute();
    QCOMPARE(shown(), 6);
    frm->PriorAction1Execute();
    QCOMPARE(shown(), 5);
    frm->PriorAction1Execute();
    QCOMPARE(shown(), 4);
    {
        zdtest::WhenModal<TModalWindow> finder([&](TModalWindow *f) {
            QVERIFY(
                !VarHasValue(f->findChild<TzdDateTimePicker *>(u"dtpBeginDate1"_s)->GetAsDate()));
            QCOMPARE(listed(f), QList<int>{5});
        });
        frm->FindAction1Execute();
        QVERIFY(finder.seen());
    }
    QCOMPARE(messages.count(), 0);
}

namespace {

// The Ids of a finder's list, in its order.
QList<int> listedIds(TModalWindow *finder)
{
    QList<int> ids;
    TDataSet *list = finder->findChild<TzdDBGrid *>(u"DBGrid1"_s)->DataSet();
    if (!list || !list->Active())
        return ids;
    for (list->First(); !list->Eof(); list->Next())
        ids << list->FieldByName(u"Id"_s)->AsInteger();
    list->First();
    return ids;
}

void clickNamed(QWidget *w, const QString &text)
{
    for (QPushButton *b : w->findChildren<QPushButton *>())
        if (b->text() == text)
            b->click();
}

// Where 上一单/下一单 may go from a finder's list of bills 1 to `count` of which `gone` were
// deleted: the list, and for a finder of one search, where the list runs by number, also
// the bills beyond its ends, on the way the list runs.
QList<int> walkOrder(const QList<int> &list, bool beyond, int count, const QList<int> &gone)
{
    QList<int> up = list, down = list;
    std::sort(up.begin(), up.end());
    std::sort(down.begin(), down.end(), std::greater<int>());
    QList<int> order;
    if (beyond && (list == up || list == down)) {
        const int way = list == up ? 1 : -1;
        for (int id = way > 0 ? 1 : count; id != list.first(); id += way)
            order << id;
        order << list;
        for (int id = list.last() + way; id >= 1 && id <= count; id += way)
            order << id;
    } else {
        order = list;
    }
    order.removeIf([&](int id) { return gone.contains(id) && id != list.first(); });
    return order;
}

// Clicks the title of the list's column of one of `fields`.
void clickTitle(TzdDBGrid *grid, const QStringList &fields)
{
    for (int i = 0; i < grid->ColumnCount(); ++i)
        if (fields.contains(grid->Column(i).fieldName, Qt::CaseInsensitive)) {
            QHeaderView *h = grid->horizontalHeader();
            QTest::mouseClick(h->viewport(), Qt::LeftButton, {},
                              QPoint(h->sectionViewportPosition(grid->Column(i).logical) + 5, 5));
            return;
        }
    QFAIL(qPrintable(u"no column of "_s + fields.join(u", "_s)));
}

} // namespace

void TestDocumentKinds::priorAndNextWalkOneWay_data()
{
    QTest::addColumn<int>("kind");
    QTest::addColumn<QStringList>("bill");
    QTest::addColumn<QString>("order"); // of the list walked
    QTest::addColumn<bool>("deleting"); // bills of the list deleted once it was opened
    addBillRows({}, [](const char *tag, int kind, const QStringList &sql) {
        for (const QString &order : {u"first"_s, u"number"_s, u"newest"_s, u"date"_s})
            for (const bool deleting : {false, true})
                QTest::addRow("%s, %s%s", tag, qPrintable(order), deleting ? ", deleted" : "")
                    << kind << sql << order << deleting;
    });
}

// From the first bill of a finder's list, 上一单 to one end, 下一单 to the other and 上一单
// back: each way the bills come in the list's order, for a finder of one search on past the
// ends of a list by number, and at an end the bill shown stays as it is (a stored change is
// not loaded again). The lists: the finder's first one, and the bills 查询 finds by date
// (5 to 8) as listed, sorted newest first and sorted by date (two bills dated out of their
// number's order). Bills of the list deleted by another program are passed without a word.
void TestDocumentKinds::priorAndNextWalkOneWay()
{
    QFETCH(int, kind);
    QFETCH(QStringList, bill);
    QFETCH(QString, order);
    QFETCH(bool, deleting);
    const bool beyond = QList<int>{BillKindPlan, BillKindApp, BillKindInquiry, BillKindBuy,
                                   BillKindQua,  BillKindInv, BillKindSlInv}
                            .contains(kind);
    // The kind's own table: its bill follows the bill it comes from, where there is one.
    const QString kindTable =
        bill.at(bill.size() > 2 ? 2 : 0).section(u' ', 2, 2).section(u'(', 0, 0);
    const QString dateColumn = kindTable.endsWith(u"invfrm"_s) ? u"InvDate"_s : u"BizDate"_s;
    const int count = 12;
    ZD_FRESH_SCHEMA_DB(t);
    zdtest::ScriptedMessages messages;
    TBillFrm *frm = openedAmong(t.db(), kind, bill, count, 6);
    QVERIFY(frm);
    if (order == u"date"_s)
        for (const auto &[id, day] : {std::pair{11, 6}, std::pair{6, 11}})
            t.db().ExecSQL(u"update %1 set %2='2024-03-%3' where Id=%4"_s.arg(kindTable, dateColumn)
                               .arg(day, 2, 10, QLatin1Char('0'))
                               .arg(id));
    const auto shown = [frm] { return label(frm, u"txtCode1"_s).right(2).toInt(); };
    QList<int> list;
    {
        zdtest::WhenModal<TModalWindow> finder([&](TModalWindow *f) {
            list = listedIds(f);
            if (order != u"first"_s) {
                for (const char *name : {"dtpBeginDate1", "dtpEndDate1"}) {
                    auto *d = f->findChild<TzdDateTimePicker *>(QLatin1String(name));
                    QVERIFY2(d, name);
                    d->SetChecked(true);
                    d->SetAsDate(QDate(2024, 3, QByteArray(name).contains("Begin") ? 5 : 8));
                }
            }
            if (order != u"first"_s || list.isEmpty())
                clickNamed(f, u"查询"_s);
            auto *grid = f->findChild<TzdDBGrid *>(u"DBGrid1"_s);
            if (order == u"newest"_s) {
                clickTitle(grid, {u"Code"_s});
                clickTitle(grid, {u"Code"_s});
            } else if (order == u"date"_s) {
                clickTitle(grid, {dateColumn, u"BizDate"_s});
            }
            list = listedIds(f);
            f->findChild<QPushButton *>(u"btnOk1"_s)->click();
        });
        frm->FindAction1Execute();
        QVERIFY(finder.seen());
    }
    QVERIFY(list.size() > 2);
    QCOMPARE(shown(), list.first());
    if (order == u"newest"_s)
        QCOMPARE(list, (QList<int>{8, 7, 6, 5}));
    else if (order == u"date"_s)
        QCOMPARE(list, (QList<int>{5, 11, 7, 8}));
    else if (order == u"number"_s)
        QCOMPARE((QSet<int>(list.begin(), list.end())), (QSet<int>{5, 6, 7, 8}));
    QList<int> gone;
    if (deleting) {
        // Another program deletes the list's second and last bills.
        gone = {list.at(1), list.last()};
        const std::unique_ptr<TDatabase> other = t.secondConnection();
        for (int id : gone) {
            if (bill.size() > 1)
                other->ExecSQL(u"delete from %1dl where MastId=%2"_s.arg(kindTable).arg(id));
            other->ExecSQL(u"delete from %1 where Id=%2"_s.arg(kindTable).arg(id));
        }
    }
    const QList<int> walkable = walkOrder(list, beyond, count, gone);
    qsizetype at = walkable.indexOf(list.first());
    QList<int> expected, walked;
    // Presses in one direction until past the end, then one more over a changed code.
    const auto walk = [&](int by) {
        for (qsizetype i = at + by; i >= 0 && i < walkable.size(); i += by)
            expected << walkable.at(i);
        at = by < 0 ? 0 : walkable.size() - 1;
        for (int i = 0; i <= count; ++i) {
            by < 0 ? frm->PriorAction1Execute() : frm->NextAction1Execute();
            if (walked.isEmpty() ? shown() != list.first() : shown() != walked.last())
                walked << shown();
        }
        const QString code = label(frm, u"txtCode1"_s);
        t.db().ExecSQL(
            u"update %1 set Code='ZZ%2' where Id=%3"_s.arg(kindTable, code.right(2)).arg(shown()));
        by < 0 ? frm->PriorAction1Execute() : frm->NextAction1Execute();
        QCOMPARE(label(frm, u"txtCode1"_s), code);
        t.db().ExecSQL(u"update %1 set Code='%2' where Id=%3"_s.arg(kindTable, code).arg(shown()));
    };
    for (const int by : {-1, 1, -1}) {
        walk(by);
        if (QTest::currentTestFailed())
            return;
    }
    QCOMPARE(walked, expected);
    QCOMPARE(messages.count(), 0);
}

void TestDocumentKinds::numberEditsStopAtTheirColumn_data()
{
    QTest::addColumn<TMakeFrm>("make");
    QTest::addColumn<QString>("edit");
    QTest::addColumn<QString>("refusal"); // told at the figure that goes beyond
    const QString rate = u"含税(%)最大只能是 2147483647."_s;
    QTest::newRow("receipt tax rate") << made<TBuyBillFrm>() << u"edtTaxRate1"_s << rate;
    QTest::newRow("order tax rate") << made<TbuOrderBillFrm>() << u"edtTaxRate1"_s << rate;
    QTest::newRow("inquiry tax rate") << made<TInquiryBillFrm>() << u"edtTaxRate1"_s << rate;
    const auto amount = [](const QString &caption) {
        return caption + u"最大只能是 999999999999.99."_s;
    };
    QTest::newRow("sale freight") << made<TSaleBillFrm>() << u"edtTranscosts1"_s
                                  << amount(u"运费"_s);
    QTest::newRow("sale allowance")
        << made<TSaleBillFrm>() << u"edtDiscountFund1"_s << amount(u"折让"_s);
    QTest::newRow("payment advance")
        << made<TPayBillFrm>() << u"edtPrefund1"_s << amount(u"预付"_s);
    QTest::newRow("sales receipt other")
        << made<TReceiptBillFrm>() << u"edtOtherFund1"_s << amount(u"其他款"_s);
    QTest::newRow("other payable") << made<TShldoutBillFrm>() << u"edtFund1"_s << amount(u"金额"_s);
    QTest::newRow("other receivable")
        << made<TShldinBillFrm>() << u"edtFund1"_s << amount(u"金额"_s);
    QTest::newRow("expense") << made<TOutlayBillFrm>() << u"edtFund1"_s << amount(u"金额"_s);
}

// Figures typed into a number of a new bill's header stop where its column ends: the figure
// beyond is refused in words, pasting beyond changes nothing, and the value reads as shown.
void TestDocumentKinds::numberEditsStopAtTheirColumn()
{
    QFETCH(TMakeFrm, make);
    QFETCH(QString, edit);
    QFETCH(QString, refusal);
    ZD_FRESH_SCHEMA_DB(t);
    CurrentOperator().LoginId = u"sa"_s;
    zdtest::ScriptedMessages messages;
    TBillFrm *frm = make();
    frm->show();
    frm->NewAction1Execute();
    QCOMPARE(frm->BillState(), int(bsNew));
    auto *e = frm->findChild<TzdEdit *>(edit);
    QVERIFY(e);
    const bool whole = e->EditType() == TEditType::etInteger;
    const QString kept = QString(whole ? 9 : 12, u'9');
    QTest::keyClicks(e, kept + u"9"_s);
    QCOMPARE(e->text(), kept);
    QCOMPARE(messages.shown(), QStringList{u"\r\n"_s + refusal + u"\t"_s});
    e->selectAll();
    e->insert(kept + u"99"_s);
    QCOMPARE(e->text(), kept);
    // A point typed over the whole figure would leave no number: refused.
    e->selectAll();
    QTest::keyClicks(e, u"."_s);
    QCOMPARE(e->text(), kept);
    QCOMPARE(e->GetAsDouble(), kept.toDouble());
    // The point and cents still go in after twelve figures of an amount.
    if (!whole) {
        e->end(false);
        QTest::keyClicks(e, u".99"_s);
        QCOMPARE(e->text(), kept + u".99"_s);
    }
    QCOMPARE(messages.count(), 1);
}

// An opener answers whether it loaded a bill, the newest one or the one asked for; an empty
// window is no bill. The plan's opener answers yes for the newest plan, even with none.
void TestDocumentKinds::openersTellWhatTheyLoaded()
{
    QFETCH(int, kind);
    QFETCH(QStringList, bill);
    ZD_FRESH_SCHEMA_DB(t);
    CurrentOperator().LoginId = u"sa"_s;
    insertMasters(t.db());
    zdtest::ScriptedMessages messages;
    messages.autoOkInformation(true); // 找不到单据
    const TBillOpener open = openerOf(kind);
    QVERIFY(open);
    QCOMPARE(open(nullptr, 0), kind == BillKindPlan);
    QCOMPARE(open(nullptr, 2), false);
    for (const QString &sql : bill)
        t.db().ExecSQL(sql.arg(2, 2, 10, QLatin1Char('0')));
    QCOMPARE(open(nullptr, 0), true);
    QCOMPARE(open(nullptr, 2), true);
    QCOMPARE(open(nullptr, 3), false);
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

using shelltest::TTypedKind;
using shelltest::drawnCell;
using shelltest::header;
using shelltest::openStored;
using shelltest::openStoredLines;
using shelltest::typedKinds;

// Values typed into cell editors still open when a tool-bar button is pressed reach the
// stored line: 保存 stores them; 审核 and 打印 find the bill changed and do not act on the
// stored one behind the typing, and the 保存 after them stores what was typed.
void TestDocumentKinds::typedLinesAreStored_data()
{
    QTest::addColumn<TTypedKind>("kind");
    QTest::addColumn<QString>("action");
    for (const TTypedKind &k : typedKinds())
        for (const char *action : {"SaveAction1", "CheckAction1", "PrintAction1"})
            QTest::addRow("%s %s", k.tag, action) << k << QString::fromLatin1(action);
}

void TestDocumentKinds::typedLinesAreStored()
{
    QFETCH(TTypedKind, kind);
    QFETCH(QString, action);
    ZD_FRESH_SCHEMA_DB(t);
    zdtest::ScriptedMessages messages;
    zdtest::WhenModal<TStockNotEnoughDlgFrm> shortage([](TStockNotEnoughDlgFrm *) {});
    TBillFrm *frm = openStored(t.db(), kind);
    QVERIFY(frm);
    QCOMPARE(frm->BillState(), int(bsBrowse));
    for (const auto &[field, text] : kind.typed)
        QVERIFY2(zdtest::typeIntoCell(frm->Grid(), field, text), qPrintable(field));
    frm->findChild<QAction *>(action)->trigger();
    if (action != u"SaveAction1"_s) {
        QCOMPARE(frm->BillState(), int(bsModified));
        frm->findChild<QAction *>(u"SaveAction1"_s)->trigger();
    }
    QVERIFY2(messages.shown().isEmpty(), qPrintable(messages.shown().join(u'|')));
    QCOMPARE(frm->BillState(), int(bsBrowse));
    const TDocKind &doc = TDocKinds::Get(kind.kind);
    QCOMPARE(zdtest::queryInt(t.db(),
                              u"select count(*) from %1 where CheckTime is null"_s.arg(doc.table)),
             1);
    for (const auto &[field, text] : kind.typed) {
        QSqlQuery q = t.db().OpenQuery(u"select %1 from %2"_s.arg(field, doc.lineTable()));
        QVERIFY(q.next());
        bool number = false;
        const double typed = text.toDouble(&number);
        if (number)
            QCOMPARE(q.value(0).toDouble(), typed);
        else
            QCOMPARE(q.value(0).toString(), text);
    }
}

// Every registered bill window with a line grid has its row in the typing table.
void TestDocumentKinds::everyLineGridIsTyped()
{
    ZD_FRESH_SCHEMA_DB(t);
    CurrentOperator().LoginId = u"sa"_s;
    zdtest::ScriptedMessages messages;
    Tmall::ClearOpeners();
    RegisterWindowOpeners();
    QSet<int> typed;
    for (const TTypedKind &k : typedKinds())
        typed << k.kind;
    int windows = 0;
    for (int kind = 0; kind <= BillKind::Last; ++kind) {
        if (!Tmall::HasBillOpener(kind))
            continue;
        Tmall::OpenBill(kind, nullptr, 0);
        TBillFrm *frm = nullptr;
        for (QWidget *w : QApplication::topLevelWidgets())
            if (auto *b = qobject_cast<TBillFrm *>(w))
                frm = b;
        QVERIFY(frm);
        ++windows;
        QVERIFY2(!frm->Grid() || typed.contains(kind), qPrintable(frm->Kind().title));
        delete frm;
    }
    QVERIFY(windows >= 20);
}

void TestDocumentKinds::headerTextsStopAtTheirColumn_data()
{
    pickersAndFindersSpeakChinese_data();
    // The one-row kinds: their header is the bill.
    const auto item = [](const QString &table) {
        return u"insert into %1(Id, Name) values (1, '杂项')"_s.arg(table);
    };
    const QList<TTypedKind> oneRow{
        {"other payable", BillKindShldout,
         QStringList{item(u"shouldout_item"_s)}
             << header(u"shouldout"_s, u"SupplierId, ItemId, HandmanId, DeptId, Sign, Fund"_s,
                       u"1, 1, 1, 1, 1, 5"_s),
         {}},
        {"other receivable", BillKindShldin,
         QStringList{item(u"shouldin_item"_s)}
             << header(u"shouldin"_s, u"ClientId, ItemId, HandmanId, DeptId, Sign, Fund"_s,
                       u"1, 1, 1, 1, 1, 5"_s),
         {}},
        {"expense", BillKindOutlay,
         QStringList{item(u"outlay_item"_s)}
             << header(u"outlay"_s, u"ItemId, BankId, HandmanId, ClientId, Sign, Fund"_s,
                       u"1, 1, 1, 1, 1, 5"_s),
         {}},
    };
    for (const TTypedKind &k : oneRow)
        QTest::newRow(k.tag) << k;
}

// Every text of a bill's header stops where its column ends: typed beyond it, the text
// keeps what the column holds, and the bill saves and reads back whole.
void TestDocumentKinds::headerTextsStopAtTheirColumn()
{
    QFETCH(TTypedKind, kind);
    ZD_FRESH_SCHEMA_DB(t);
    zdtest::ScriptedMessages messages;
    TBillFrm *frm = openStored(t.db(), kind);
    QVERIFY(frm);
    QHash<QString, QString> kept; // edit (or combo) name: the text the column holds
    char16_t mark = u'甲';
    for (QLineEdit *e : frm->findChild<QWidget *>(u"GroupBox1"_s)->findChildren<QLineEdit *>()) {
        auto *edit = qobject_cast<TzdEdit *>(e);
        if (!e->isVisibleTo(frm) || e->isReadOnly() || qobject_cast<QAbstractSpinBox *>(e->parent()) ||
            (edit && edit->EditType() != TEditType::etFree))
            continue;
        const QString name = edit ? e->objectName() : e->parentWidget()->objectName();
        QVERIFY2(e->maxLength() <= 250, qPrintable(name));
        const QString typed(e->maxLength() + 2, QChar(mark++));
        e->selectAll();
        zdtest::typeText(e, typed);
        QCOMPARE(e->text(), typed.left(e->maxLength()));
        kept.insert(name, e->text());
    }
    QVERIFY(kept.contains(u"edtNote1"_s));
    frm->findChild<QAction *>(u"SaveAction1"_s)->trigger();
    QVERIFY2(messages.shown().isEmpty(), qPrintable(messages.shown().join(u'|')));
    QCOMPARE(frm->BillState(), int(bsBrowse));
    frm->ClearBill();
    QVERIFY(frm->LoadBill(1));
    for (auto it = kept.cbegin(); it != kept.cend(); ++it) {
        QWidget *control = frm->findChild<QWidget *>(it.key());
        const QString shown = qobject_cast<QComboBox *>(control)
                                  ? static_cast<QComboBox *>(control)->currentText()
                                  : static_cast<QLineEdit *>(control)->text();
        QVERIFY2(shown == it.value(), qPrintable(it.key()));
    }
}

namespace {

// The visible grid columns of the window captioned with a field name, and cells of yes/no
// columns shown as words: "grid.caption" each.
QStringList englishColumns(QWidget *window)
{
    static const QRegularExpression fieldName(u"^[A-Za-z_][A-Za-z0-9_]*$"_s);
    QStringList found;
    for (QTableView *grid : window->findChildren<QTableView *>()) {
        if (!grid->isVisibleTo(window) || !grid->model())
            continue;
        const QAbstractItemModel *m = grid->model();
        for (int c = 0; c < m->columnCount(); ++c) {
            if (grid->isColumnHidden(c) || grid->columnWidth(c) == 0)
                continue;
            const QString caption = m->headerData(c, Qt::Horizontal).toString();
            const QString cell = m->rowCount() ? m->index(0, c).data().toString() : QString();
            if (fieldName.match(caption).hasMatch() || cell == u"False"_s || cell == u"True"_s)
                found << grid->objectName() + u'.' + caption;
        }
    }
    return found;
}

// The same of every page of the window (a picker shows one source at a time).
QStringList englishColumnsOfPages(QWidget *window)
{
    QStringList found = englishColumns(window);
    for (QRadioButton *page : window->findChildren<QRadioButton *>()) {
        if (!page->isVisibleTo(window) || !page->isEnabled())
            continue;
        page->click();
        QCoreApplication::processEvents();
        found << englishColumns(window);
    }
    found.removeDuplicates();
    return found;
}

} // namespace

// The finder and the line picker of every bill window caption their columns in Chinese
// (or hide them) and show yes/no columns as check boxes.
void TestDocumentKinds::pickersAndFindersSpeakChinese_data()
{
    QTest::addColumn<TTypedKind>("kind");
    for (const TTypedKind &k : typedKinds())
        QTest::newRow(k.tag) << k;
}

void TestDocumentKinds::pickersAndFindersSpeakChinese()
{
    QFETCH(TTypedKind, kind);
    ZD_FRESH_SCHEMA_DB(t);
    zdtest::ScriptedMessages messages;
    TBillFrm *frm = openStored(t.db(), kind);
    QVERIFY(frm);
    QStringList found;
    {
        zdtest::WhenModal<TModalWindow> finder(
            [&](TModalWindow *f) { found << englishColumnsOfPages(f); });
        frm->FindAction1Execute();
        QVERIFY(finder.seen());
    }
    {
        zdtest::WhenModal<TModalWindow> modalPicker(
            [&](TModalWindow *p) { found << englishColumnsOfPages(p); });
        frm->DetailsAddAction1Execute();
        QCoreApplication::processEvents();
        // The line picker is a pane of the bill's window.
        for (TLinePickerFrm *pane : frm->findChildren<TLinePickerFrm *>())
            if (pane->isVisible())
                found << englishColumnsOfPages(pane);
    }
    QVERIFY2(found.isEmpty(), qPrintable(found.join(u", "_s)));
}

// Every date of a bill window's header has room for the whole date beside its check box.
void TestDocumentKinds::datesShowWhole()
{
    QFETCH(TTypedKind, kind);
    ZD_FRESH_SCHEMA_DB(t);
    zdtest::ScriptedMessages messages;
    TBillFrm *frm = openStored(t.db(), kind);
    QVERIFY(frm);
    QVERIFY(QTest::qWaitForWindowExposed(frm));
    for (QDateTimeEdit *date : frm->findChildren<QDateTimeEdit *>()) {
        if (!date->isVisible())
            continue;
        QVERIFY2(date->width() >= date->minimumSizeHint().width(),
                 qPrintable(u"%1 %2 < %3"_s.arg(date->objectName())
                                .arg(date->width())
                                .arg(date->minimumSizeHint().width())));
    }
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

// With more lines than the grid shows, the last column of every line grid can be scrolled
// wholly left of the vertical scroll bar, and a figure typed there reads whole.
void TestDocumentKinds::lineFiguresShowWhole()
{
    QFETCH(TTypedKind, kind);
    ZD_FRESH_SCHEMA_DB(t);
    zdtest::ScriptedMessages messages;
    zdtest::WhenModal<TStockNotEnoughDlgFrm> shortage([](TStockNotEnoughDlgFrm *) {});
    TBillFrm *frm = openStoredLines(t.db(), kind, 8);
    QVERIFY(frm);
    TzdBillGrid *grid = frm->Grid();
    TDataSet &lines = *frm->LineData();
    // Lines added one by one, as a clerk adds them: the scroll bar comes with one of them.
    const int entry = grid->FindColumn(frm->Kind().entryField);
    while (lines.RecordCount() < 30) {
        lines.Append();
        lines.Post();
        if (entry >= 0) {
            grid->SetSelectedIndex(entry);
            QCoreApplication::processEvents();
            const QRect cell = grid->visualRect(grid->currentIndex());
            QVERIFY2(
                grid->viewport()->rect().contains(cell),
                qPrintable(u"line %1: %2 at %3..%4, the cells end at %5"_s.arg(lines.RecordCount())
                               .arg(frm->Kind().entryField)
                               .arg(cell.left())
                               .arg(cell.right())
                               .arg(grid->viewport()->width() - 1)));
        }
    }
    QCOMPARE(grid->model()->rowCount(), 30);
    QTRY_VERIFY_WITH_TIMEOUT(grid->verticalScrollBar()->isVisible(), 60000);
    int last = -1;
    for (int i = 0; i < grid->ColumnCount(); ++i)
        if (grid->Column(i).logical >= 0 && !grid->isColumnHidden(grid->Column(i).logical))
            last = i;
    QVERIFY(last >= 0);
    const TColumnEh &column = grid->Column(last);
    // A figure of two digits where the column holds figures, else a short text.
    TField *f = lines.FieldByName(column.fieldName);
    const bool figure = f->DataType() == TFieldType::Float || f->DataType() == TFieldType::Integer;
    const QString text = figure ? u"29"_s : u"N-29"_s;
    lines.Last();
    lines.Edit();
    f->SetAsString(text);
    lines.Post();
    const QModelIndex at = grid->model()->index(29, column.logical);
    QCOMPARE(at.data().toString(), text);
    grid->scrollTo(at);
    const QRect cells =
        grid->viewport()->rect().translated(grid->viewport()->mapToGlobal(QPoint(0, 0)));
    const QRect bar = grid->verticalScrollBar()->rect().translated(
        grid->verticalScrollBar()->mapToGlobal(QPoint(0, 0)));
    QTRY_VERIFY_WITH_TIMEOUT(
        grid->horizontalScrollBar()->value() == grid->horizontalScrollBar()->maximum(), 60000);
    const QRect cell = drawnCell(grid, at);
    const QString where = u"%1: cell %2..%3, cells end %4, scroll bar from %5"_s.arg(column.title)
                              .arg(cell.left())
                              .arg(cell.right())
                              .arg(cells.right())
                              .arg(bar.left());
    QVERIFY2(cells.right() < bar.left(), qPrintable(where));
    QVERIFY2(cells.contains(cell), qPrintable(where));
    // The text with the margins the style draws a cell's text within.
    const int margin = grid->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, grid) + 1;
    QVERIFY2(grid->fontMetrics().horizontalAdvance(text) + 2 * margin <= cell.width(),
             qPrintable(where));
}

// At the bill's usual width, the columns naming the line's ware (or the document it
// settles) stay in view while a figure far right of them is typed, beside the typing cell.
void TestDocumentKinds::wareStaysInViewWhileTyping()
{
    QFETCH(TTypedKind, kind);
    ZD_FRESH_SCHEMA_DB(t);
    zdtest::ScriptedMessages messages;
    TBillFrm *frm = openStoredLines(t.db(), kind, 1);
    QVERIFY(frm);
    TzdBillGrid *grid = frm->Grid();
    const QStringList naming{u"货号"_s, u"品名"_s, u"收货单号"_s, u"销货单号"_s};
    QList<int> named;
    int farthest = -1; // the editable column farthest right
    for (int i = 0; i < grid->ColumnCount(); ++i) {
        const TColumnEh &c = grid->Column(i);
        if (c.logical < 0 || grid->isColumnHidden(c.logical))
            continue;
        if (naming.contains(c.title))
            named << c.logical;
        if (grid->CellEditable(grid->model()->index(0, c.logical)))
            farthest = i;
    }
    QVERIFY2(!named.isEmpty(), qPrintable(kind.tag));
    QVERIFY(farthest >= 0);
    const TColumnEh &typed = grid->Column(farthest);
    QLineEdit *editor = zdtest::typeIntoCell(grid, typed.fieldName, u"7"_s);
    QVERIFY(editor);
    const QRect cells =
        grid->viewport()->rect().translated(grid->viewport()->mapToGlobal(QPoint(0, 0)));
    const QRect typing = editor->rect().translated(editor->mapToGlobal(QPoint(0, 0)));
    QVERIFY2(cells.contains(typing), qPrintable(typed.title));
    for (int logical : named) {
        const QRect name = drawnCell(grid, grid->model()->index(0, logical));
        const QString where = u"%1 at %2..%3 beside %4 at %5..%6 in %7..%8"_s
                                  .arg(grid->ColumnOfLogical(logical)->title + u"/"_s +
                                       grid->ColumnOfLogical(logical)->fieldName)
                                  .arg(name.left())
                                  .arg(name.right())
                                  .arg(typed.title)
                                  .arg(typing.left())
                                  .arg(typing.right())
                                  .arg(cells.left())
                                  .arg(cells.right());
        QVERIFY2(cells.contains(name), qPrintable(where));
        QVERIFY2(!name.intersects(typing), qPrintable(where));
    }
    // A click on a name kept in view takes that cell of the grid, brought into view there.
    auto *kept = grid->findChild<QTableView *>(u"FrozenColumns"_s);
    if (!kept || !kept->isVisible())
        return;
    const QModelIndex first = grid->model()->index(0, named.first());
    QTest::mouseClick(kept->viewport(), Qt::LeftButton, {}, kept->visualRect(first).center());
    QTRY_COMPARE(grid->currentIndex(), first);
    QTRY_VERIFY(grid->viewport()->rect().contains(grid->visualRect(first)));
    QTRY_VERIFY(!kept->isVisible());
}

QTEST_MAIN(TestDocumentKinds)
#include "test_documentkinds.moc"
