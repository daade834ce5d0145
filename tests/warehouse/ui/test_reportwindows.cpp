/*
 * Drives the warehouse report windows end to end against a fresh schema database in each test.
 * Each test seeds bills through TStockFixture, opens a window with Tmall::Open, finds it with
 * ShownReport, sets the criteria, clicks 查询 and then checks the grid, the footers, the printed
 * page, the export list, the rights and what a row opens. Modal dialogs (the category picker, the
 * report chooser, the preview) are answered by WhenModal handlers, which must exist before the
 * action that opens the dialog. ScriptedMessages captures message boxes so a test can read the
 * last text shown. The helpers in the anonymous namespace build the data and the reference figures
 * that the windows are compared with.
 */
#include "core/AppSettings.h"
#include "core/Company.h"
#include "core/Operator.h"
#include "core/masterdata/FundField.h"
#include "core/masterdata/Records.h"
#include "core/masterdata/WareSet.h"
#include "report/ReportData.h"
#include "tests/support/ScriptedMessages.h"
#include "tests/support/TestDb.h"
#include "tests/support/WhenModal.h"
#include "tests/warehouse/StockFixture.h"
#include "tests/warehouse/ui/ReportWindowTest.h"
#include "ui/GridHeader.h"
#include "ui/Mall.h"
#include "ui/TzdDBGrid.h"
#include "ui/TzdDateTimePicker.h"
#include "ui/lists/DataExporterFrm.h"
#include "ui/lists/LookupCombo.h"
#include "ui/lists/Trees.h"
#include "ui/report/ProjRep.h"
#include "ui/report/ReportPreviewFrm.h"
#include "ui/report/ReporterFrm.h"
#include "warehouse/WhReports.h"
#include "warehouse/stock/WareDetailSetH.h"
#include "warehouse/stock/WareStockSet.h"
#include "warehouse/ui/BillListReports.h"
#include "warehouse/ui/StockReports.h"
#include "warehouse/ui/TotalReports.h"
#include "warehouse/ui/WarePropFrm.h"
#include "warehouse/ui/WarehouseWindows.h"

#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QListWidget>
#include <QProgressBar>
#include <QProgressDialog>
#include <QPushButton>
#include <QtTest>

using namespace Qt::StringLiterals;
using namespace zdtest;

namespace {

// Returns the warehouse id of the combo's current item. It starts from EmptyHouse so the result is
// defined even when GetHouse fills nothing in.
int houseIdOf(const TComboBox *combo)
{
    RHouse h = EmptyHouse();
    combo->GetHouse(h);
    return h.Id;
}

// A warehouse, two wares, and this month a stock-in and a stock-out of the first.
struct Data
{
    // The stock-in is dated the first of the month and the stock-out today, so both fall in this
    // month's default period. A1 gets 10 in at price 2 and 4 out at price 3, leaving 6; B2 has no
    // movement at all.
    explicit Data(TDatabase &db) : f(db)
    {
        house = f.House(u"总仓"_s);
        ware = f.Ware(u"A1"_s);
        f.Ware(u"B2"_s);
        const QDate d = QDate::currentDate();
        putin = f.PutIn(house, QDate(d.year(), d.month(), 1), {Line(ware, 10, 2)});
        takeout = f.TakeOut(house, d, {Line(ware, 4, 3)});
    }
    TStockFixture f;
    // putin and takeout are bill ids: windowsQueryFooterPrintOpen expects the stock-out's id to
    // reach the bill opener.
    int house, ware, putin, takeout;
};

// Makes each item current in turn and stops at the first whose id matches, so every change of
// index on the way fires the window's own reaction to a house change. A house of -1 matches only
// if some item reports that id.
void chooseHouse(TComboBox *combo, int house)
{
    for (int i = 0; i < combo->count(); ++i) {
        combo->setCurrentIndex(i);
        if (houseIdOf(combo) == house)
            return;
    }
    // QFAIL records the failure but returns only from this helper, so the caller carries on with
    // the last item selected.
    QFAIL("no such warehouse");
}

// Wares told apart by each criterion of 存货汇总, and this month's lines in two
// warehouses; the reference sums the lines themselves.
struct NarrowData
{
    // One bill line: a positive quantity becomes a stock-in on the first of the month, a negative
    // one a stock-out today.
    struct Move
    {
        int house, ware;
        double qty; // negative: a stock-out
    };
    explicit NarrowData(TDatabase &db) : f(db)
    {
        // houses[0] is the single-warehouse case of wareTotalsNarrowed; houses[1] only widens the
        // all-warehouses totals.
        houses = {f.House(u"总仓"_s), f.House(u"分仓"_s)};
        const int tools = f.Class(u"01."_s, u"工具"_s);
        // Class codes nest by prefix: 01.02. lies under 01., so picking 01. in wareTotalsNarrowed
        // keeps both A1 and B2.
        const int spanners = f.Class(u"01.02."_s, u"扳手"_s);
        const int stuff = f.Class(u"02."_s, u"材料"_s);
        // Code, class, name, part number and look-up id of each ware, chosen so each criterion
        // separates them: code "2" fits only B2, name "ap" only Cap, part number "M" fits M6 and
        // M8 but not X6, look-up "L" fits LA and LB but not CC.
        const std::tuple<QString, int, QString, QString, QString> wares[] = {
            {u"A1"_s, tools, u"Nut"_s, u"M6"_s, u"LA"_s},
            {u"B2"_s, spanners, u"Bolt"_s, u"M8"_s, u"LB"_s},
            {u"C3"_s, stuff, u"Cap"_s, u"X6"_s, u"CC"_s}};
        for (const auto &[code, cls, name, partNo, lookId] : wares) {
            const int id = f.Ware(code, 1, cls);
            codes[id] = code;
            // Name, part number and look-up id are written with SQL after the ware is created, so
            // these are the values the criteria are matched against.
            db.Execute(u"update ware set Name=:N, PartNo=:P, LookId=:L where Id=:Id"_s,
                       {DBParam(u"N"_s, name), DBParam(u"P"_s, partNo), DBParam(u"L"_s, lookId),
                        DBParam(u"Id"_s, id)});
        }
        // QMap::key searches by value, turning the codes back into the ids the moves need.
        const int a = codes.key(u"A1"_s), b = codes.key(u"B2"_s), c = codes.key(u"C3"_s);
        // In the first warehouse A1 has 10 in and 4 out, closing at 6. Across both warehouses A1
        // received 17 and closes at 13.
        moves = {{houses[0], a, 10}, {houses[0], b, 5}, {houses[0], c, 3},
                 {houses[0], a, -4}, {houses[1], a, 7}, {houses[1], c, 2}};
        const QDate d = QDate::currentDate();
        // Prices 2 and 3 only make the bills valid: reference compares quantities, so they never
        // enter a figure.
        for (const Move &m : moves) {
            if (m.qty > 0)
                f.PutIn(m.house, QDate(d.year(), d.month(), 1), {Line(m.ware, m.qty, 2)});
            else
                f.TakeOut(m.house, d, {Line(m.ware, -m.qty, 3)});
        }
    }
    // Received and closing quantity of the ware in that warehouse (-1: all) this month.
    std::pair<double, double> reference(int house, const QString &code) const
    {
        // Nothing is dated before this month, so the closing quantity is just the signed sum of
        // the matching moves. For all houses and C3: in 3 + 2 = 5, closing 5.
        double in = 0, closing = 0;
        for (const Move &m : moves)
            if (codes.value(m.ware) == code && (house < 0 || m.house == house)) {
                in += qMax(m.qty, 0.0);
                closing += m.qty;
            }
        return {in, closing};
    }
    TStockFixture f;
    QList<int> houses;
    QMap<int, QString> codes;
    QList<Move> moves;
};

// The handler picks the class code in the tree and confirms with Button1Click. It is installed
// before the click that opens the dialog, and seen() proves the dialog really appeared.
void pickCategory(TWhReportFrm *frm, const QString &code)
{
    WhenModal<TClassWareDlgFrm> dialog([&](TClassWareDlgFrm *d) {
        d->TreeView1()->SelectCode(code);
        d->Button1Click();
    });
    frm->findChild<QPushButton *>(u"btnWareClass1"_s)->click();
    QVERIFY(dialog.seen());
}

// Triggers the print action, stores the chooser's group id and opens the preview from the chooser,
// collecting every text of the first page. If printing is refused before the chooser shows, group
// keeps the caller's value and the list stays empty. Callers therefore set group to 0 first and
// read 0 as nothing printed.
QStringList printedTexts(TWhReportFrm *frm, int &group)
{
    QStringList texts;
    WhenModal<TReporterFrm> chooser([&](TReporterFrm *f) {
        group = f->GroupId();
        // The preview handler must be in place before Button4Click, which opens the preview from
        // inside the chooser.
        WhenModal<TReportPreviewFrm> preview([&](TReportPreviewFrm *p) {
            for (const TPagePrim &prim : p->Pages().first().prims)
                texts << prim.text;
        });
        f->Button4Click();
    });
    frm->findChild<QAction *>(u"Action1"_s)->trigger();
    return texts;
}

} // namespace

// Each private slot is a test run by QtTest in declaration order. A slot ending in _data fills the
// rows its test is run once for.
class TestReportWindows : public QObject
{
    Q_OBJECT

private slots:
    // Rows added here are global: every test runs once for each of them.
    void initTestCase_data() { addEngineRows(); }
    void initTestCase()
    {
        // Runs once per test run, before the first test.
        RegisterWarehouseReports();
        InstallReportPrinting();
    }
    // Every test runs between StartReportWindows and CloseReportWindows, so windows never carry
    // over from one test to the next.
    void init() { StartReportWindows(); }
    void cleanup() { CloseReportWindows(); }

    void windowsQueryFooterPrintOpen_data();
    void windowsQueryFooterPrintOpen();
    void rightsHideColumns_data();
    void rightsHideColumns();
    // Shares the window rows; the test fetches only window and name from them.
    void printAndExportWithholdHiddenFigures_data() { windowsQueryFooterPrintOpen_data(); }
    void printAndExportWithholdHiddenFigures();
    void ledgerNeedsItsRightOnEveryPath();
    void wareLedgerOpeningRowOpensNothing();
    void progressDialogFollowsTheSet();
    void criteriaKeepTheirWidth_data();
    void criteriaKeepTheirWidth();
    void anotherHouseEmptiesTheTotals_data();
    void anotherHouseEmptiesTheTotals();
    void wareTotalsOpenOnTheFirstHouse_data();
    void wareTotalsOpenOnTheFirstHouse();
    void wareTotalsNarrowed_data();
    void wareTotalsNarrowed();
    void wareTotalsResetClears();
    void totalsStandForTheirFigures_data();
    void totalsStandForTheirFigures();
};

// Two windows that both have an edtHouse1 combo and a query state.
void TestReportWindows::anotherHouseEmptiesTheTotals_data()
{
    QTest::addColumn<int>("window");
    QTest::addColumn<QString>("name");
    QTest::newRow("ware totals") << int(TMallWindow::WareTotal) << u"WareTotalReportFrm"_s;
    QTest::newRow("class totals") << int(TMallWindow::WcataTotal) << u"WclassTotalReportFrm"_s;
}

// Rows are never shown under another warehouse's name: choosing one empties the grid until
// 查询, and printing waits for it.
void TestReportWindows::anotherHouseEmptiesTheTotals()
{
    QFETCH(int, window);
    QFETCH(QString, name);
    ZD_FRESH_SCHEMA_DB(t);
    Data data(t.db());
    // A second warehouse with no bills, so switching to it has to empty the grid.
    const int other = data.f.House(u"分仓"_s);
    ScriptedMessages msgs;
    // Information boxes are answered OK at once, so a refused print does not block the test.
    msgs.autoOkInformation(true);
    QVERIFY(Tmall::Open(TMallWindow(window)));
    TWhReportFrm *frm = ShownReport(name);
    QVERIFY(frm);
    auto *house = frm->findChild<TComboBox *>(u"edtHouse1"_s);
    chooseHouse(house, data.house);
    frm->findChild<QPushButton *>(u"btnFind1"_s)->click();
    TzdDBGrid *grid = frm->DBGrid1();
    // The first query must yield rows, or the emptying that follows would prove nothing.
    QVERIFY(grid->DataSet()->RecordCount() > 0);
    chooseHouse(house, other);
    QVERIFY(!frm->Queried());
    QCOMPARE(grid->DataSet()->RecordCount(), 0);
    // printed stays 0 only when the chooser never opened: printing waits for a new query.
    int printed = 0;
    printedTexts(frm, printed);
    QCOMPARE(printed, 0);
    // Only 查询 under the new warehouse brings the window back to the queried state.
    frm->findChild<QPushButton *>(u"btnFind1"_s)->click();
    QVERIFY(frm->Queried());
}

void TestReportWindows::totalsStandForTheirFigures_data()
{
    QTest::addColumn<int>("window");
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("oneHouse");
    // For the bill-list windows item goes to SelectReport, and the expected figures read it: 0
    // sums, 1 lines, 2 bills.
    QTest::addColumn<int>("item"); // the bill-list report, or the ledger's ware (1) or not (0)
    // Each row: tag, window, expected object name, whether one warehouse is chosen, and item (0 by
    // default).
    const auto row = [](const char *tag, TMallWindow w, const QString &name, bool oneHouse,
                        int item = 0) { QTest::newRow(tag) << int(w) << name << oneHouse << item; };
    using W = TMallWindow;
    // The house totals run only across all warehouses.
    row("house totals", W::HouseTotal, u"HouseTotalReportFrm"_s, false);
    row("ware totals, all houses", W::WareTotal, u"WareTotalReportFrm"_s, false);
    row("ware totals, one house", W::WareTotal, u"WareTotalReportFrm"_s, true);
    row("class totals, all houses", W::WcataTotal, u"WclassTotalReportFrm"_s, false);
    row("class totals, one house", W::WcataTotal, u"WclassTotalReportFrm"_s, true);
    row("house ledger, one house", W::HouseDetail, u"HouseDetailReportFrm"_s, true);
    row("house ledger, all houses", W::HouseDetail, u"HouseDetailReportFrm"_s, false);
    row("department ledger", W::DeptDetail, u"DeptDetailReportFrm"_s, false);
    row("ware ledger, one house", W::WareDetail, u"WareDetailReportFrm"_s, true, 1);
    row("ware ledger, all houses", W::WareDetail, u"WareDetailReportFrm"_s, false, 1);
    row("stock, all houses", W::StockAll, u"WareStockReportFrm"_s, false);
    row("stock, one house", W::StockH, u"WareStockReportHFrm"_s, true);
    row("putin sums", W::PutinSum, u"PutinReportFrm"_s, false, 0);
    row("putin lines", W::PutinSum, u"PutinReportFrm"_s, false, 1);
    row("putin bills", W::PutinSum, u"PutinReportFrm"_s, false, 2);
    row("takeout sums", W::TakeoutSum, u"TakeoutReportFrm"_s, false, 0);
    row("takeout lines", W::TakeoutSum, u"TakeoutReportFrm"_s, false, 1);
    row("takeout bills", W::TakeoutSum, u"TakeoutReportFrm"_s, false, 2);
    row("move sums", W::MoveSum, u"MoveReportFrm"_s, false, 0);
    row("move lines", W::MoveSum, u"MoveReportFrm"_s, false, 1);
    row("move bills", W::MoveSum, u"MoveReportFrm"_s, false, 2);
}

// Every footer of every report window and the printed 合计 show what the bills' lines sum to,
// the same figures, and only what adds up: movements and their amounts, never a running
// balance, a stock level of a stocktake or a price. The class totals' rows hold one another
// (全部 all classes, a class its sub-classes): nothing sums there, and their 全部 row reads
// the lines' figures. A list of bills sums nothing: a return's amount is stored unsigned.
void TestReportWindows::totalsStandForTheirFigures()
{
    QFETCH(int, window);
    QFETCH(QString, name);
    QFETCH(bool, oneHouse);
    QFETCH(int, item);
    ZD_FRESH_SCHEMA_DB(t);
    TStockFixture f(t.db());
    const int main = f.House(u"总仓"_s), other = f.House(u"分仓"_s);
    const int tools = f.Class(u"01."_s, u"工具"_s);
    // 01.01. nests under 01., so the class totals have a parent class as well as sub-classes.
    const int spanners = f.Class(u"01.01."_s, u"扳手"_s);
    const int stuff = f.Class(u"02."_s, u"材料"_s);
    Q_UNUSED(tools);
    // A1 is a spanner and B2 a material, which puts the two wares in different branches of the
    // class tree.
    const int a = f.Ware(u"A1"_s, 1, spanners), b = f.Ware(u"B2"_s, 1, stuff);
    // The bills' lines: kind, out of, into, ware, quantity, price, direction; before this
    // month or in it.
    enum Kind { In, Out, Move };
    // One bill of a single line; the fields follow the comment above.
    struct Bill
    {
        Kind kind;
        int from, to, ware;
        double qty, price;
        bool before;
        int sign = 1; // -1: a return
        // The amount without its sign: signedBy applies the sign, and the totals loop below files
        // returns under their own figure.
        double fund() const { return qty * price; }
        // Into the warehouse (-1: any) positive, out of it negative; 0 for another's.
        double signedBy(int house, double value) const
        {
            // A bill end of 0 means none, as on a stock-in's source. For a transfer from main to
            // other, with house main outOf holds and the value comes back negative; with house
            // other it is positive.
            const bool into = to > 0 && (to == house || house < 0);
            const bool outOf = from > 0 && (from == house || house < 0);
            // Across all warehouses a transfer nets to nothing, so it is dropped explicitly rather
            // than counted in and out.
            if (kind == Move && house < 0)
                return 0;
            // The sign turns a return negative: returning 1 B2 at 3 into main gives -3.
            return (into ? sign * value : 0) - (outOf ? sign * value : 0);
        }
    };
    // Before the month A1 gets 5 at 2, an opening amount of 10. This month A1 gets 10 at 2 and B2
    // 5 at 3, 1 B2 at 3 is returned, 4 A1 at 2 go out and 3 A1 at 2 move from main to other.
    const QList<Bill> bills{{In, 0, main, a, 5, 2, true},   {In, 0, main, a, 10, 2, false},
                            {In, 0, main, b, 5, 3, false},  {In, 0, main, b, 1, 3, false, -1},
                            {Out, main, 0, a, 4, 2, false}, {Move, main, other, a, 3, 2, false}};
    const QDate today = QDate::currentDate(), first(today.year(), today.month(), 1);
    for (const Bill &bill : bills) {
        // Earlier bills are dated the last day of the previous month, just outside the default
        // period.
        const QDate d = bill.before ? first.addDays(-1) : today;
        const QList<TLine> line{Line(bill.ware, bill.qty, bill.price)};
        // Only stock-ins and stock-outs pass the sign; a transfer is never a return.
        if (bill.kind == In)
            f.PutIn(bill.to, d, line, bill.sign);
        else if (bill.kind == Out)
            f.TakeOut(bill.from, d, line, bill.sign);
        else
            f.Move(bill.from, bill.to, d, line);
    }
    // -1 stands for all warehouses in signedBy, in the totals loop and in chooseHouse.
    const int house = oneHouse ? main : -1;
    // Sums of the lines: `value` of those `take` picks.
    const auto sum = [&](const std::function<bool(const Bill &)> &take,
                         const std::function<double(const Bill &)> &value) {
        double total = 0;
        for (const Bill &bill : bills)
            if (take(bill))
                total += value(bill);
        return total;
    };
    const auto inPeriod = [](const Bill &bill) { return !bill.before; };
    const auto of = [](Kind k) { return [k](const Bill &bill) { return bill.kind == k; }; };
    // A movement of the warehouse in the period: its amount or quantity, signed.
    const auto moved = [&](const Bill &bill, bool qty) {
        return bill.signedBy(house, qty ? bill.qty : bill.fund());
    };
    const auto plus = [](double v) { return qMax(v, 0.0); };
    const auto minus = [](double v) { return qMax(-v, 0.0); };
    // The house and ware totals, as before: receipts, issues, transfers of the period.
    double begin = 0, in = 0, returned = 0, out = 0, moveIn = 0, moveOut = 0;
    // For one house (main): begin 10, in 20 + 15 = 35, returned 3, out 8, moveIn 0, moveOut 6. For
    // all houses the transfer counts both ways instead, moveIn 6 and moveOut 6, unlike signedBy.
    for (const Bill &bill : bills) {
        const double fund = bill.fund();
        const bool into = bill.to == house || (house < 0 && bill.to > 0);
        const bool outOf = bill.from == house || (house < 0 && bill.from > 0);
        if (bill.before) {
            begin += (into ? fund : 0) - (outOf ? fund : 0);
            continue;
        }
        if (bill.kind == In && into)
            (bill.sign > 0 ? in : returned) += fund;
        if (bill.kind == Out && outOf)
            out += fund;
        if (bill.kind == Move) {
            moveIn += into ? fund : 0;
            moveOut += outOf ? fund : 0;
        }
    }
    // One house: 10 + 35 - 3 - 8 + 0 - 6 = 28; all houses: 10 + 35 - 3 - 8 + 6 - 6 = 34.
    const double end = begin + in - returned - out + moveIn - moveOut;
    QMap<QString, double> figures;
    // A bill list covers every bill of a kind, earlier ones too, with signed quantity and amount.
    // For stock-ins: quantity 5 + 10 + 5 - 1 = 19, amount 10 + 20 + 15 - 3 = 42, and count 4 when
    // cnt is named.
    const auto listed = [&](Kind k, const QString &qty, const QString &fund, const QString &cnt) {
        figures = {{qty, sum(of(k), [](const Bill &x) { return x.sign * x.qty; })},
                   {fund, sum(of(k), [](const Bill &x) { return x.sign * x.fund(); })}};
        if (!cnt.isEmpty())
            figures.insert(cnt, sum(of(k), [](const Bill &) { return 1.0; }));
    };
    switch (TMallWindow(window)) {
    // No bill feeds OutFund1 or the ReguFund figures, so they are expected at 0.
    case TMallWindow::HouseTotal:
        figures = {{u"BeginFund"_s, begin},   {u"InFund0"_s, in},
                   {u"InFund1"_s, returned},  {u"InFund9"_s, in - returned},
                   {u"OutFund0"_s, out},      {u"OutFund1"_s, 0},
                   {u"OutFund9"_s, out},      {u"MoveFund0"_s, moveIn},
                   {u"MoveFund1"_s, moveOut}, {u"MoveFund9"_s, moveIn - moveOut},
                   {u"ReguFund0"_s, 0},       {u"ReguFund1"_s, 0},
                   {u"ReguFund9"_s, 0},       {u"EndFund"_s, end}};
        break;
    case TMallWindow::WareTotal:
        // InFund is net of the return: 35 - 3 = 32. PingHeing is expected at 0.
        figures = {{u"FundA"_s, begin}, {u"InFund"_s, in - returned},
                   {u"OutFund"_s, out}, {u"ReguFund"_s, 0},
                   {u"FundZ"_s, end},   {u"PingHeing"_s, 0}};
        // Transfer figures are expected only for a single warehouse; across all warehouses no such
        // column may sum.
        if (oneHouse)
            figures.insert({{u"MoveFund"_s, moveIn - moveOut},
                            {u"MoveInFund"_s, moveIn},
                            {u"MoveOutFund"_s, moveOut}});
        break;
    case TMallWindow::HouseDetail:
    case TMallWindow::DeptDetail: {
        // The warehouse ledger of all warehouses lists no transfers; the department's none.
        figures = {
            {u"InFund"_s, sum(inPeriod, [&](const Bill &x) { return plus(moved(x, false)); })},
            {u"OutFund"_s, sum(inPeriod, [&](const Bill &x) { return minus(moved(x, false)); })}};
        break;
    }
    case TMallWindow::WareDetail: {
        // Only A1's bills of this month. For main: InQty 10, InFund 20, OutQty 4 + 3 = 7, OutFund
        // 8 + 6 = 14. Across all warehouses the transfer gives 0, so OutQty is 4.
        const auto ofA = [&](const Bill &x) { return !x.before && x.ware == a; };
        figures = {{u"InQty"_s, sum(ofA, [&](const Bill &x) { return plus(moved(x, true)); })},
                   {u"InFund"_s, sum(ofA, [&](const Bill &x) { return plus(moved(x, false)); })},
                   {u"OutQty"_s, sum(ofA, [&](const Bill &x) { return minus(moved(x, true)); })},
                   {u"OutFund"_s, sum(ofA, [&](const Bill &x) { return minus(moved(x, false)); })}};
        break;
    }
    case TMallWindow::StockAll:
    case TMallWindow::StockH: {
        // The stock of every ware today: all the lines up to now.
        const auto any = [](const Bill &) { return true; };
        // Earlier bills count here. For main: Stock 5 + 10 + 5 - 1 - 4 - 3 = 12 and Fund 28;
        // across all warehouses Stock 15 and Fund 34.
        figures = {{u"Stock"_s, sum(any, [&](const Bill &x) { return moved(x, true); })},
                   {u"Fund"_s, sum(any, [&](const Bill &x) { return moved(x, false); })}};
        break;
    }
    case TMallWindow::PutinSum:
    case TMallWindow::TakeoutSum:
    case TMallWindow::MoveSum: {
        const Kind k = window == int(TMallWindow::PutinSum)     ? In
                       : window == int(TMallWindow::TakeoutSum) ? Out
                                                                : Move;
        // Item 2, the list of bills, inserts nothing, so figures stays empty and no column of that
        // report may sum.
        if (item == 0)
            listed(k, u"tQty"_s, u"tFund"_s, u"tCnt"_s);
        else if (item == 1)
            listed(k, k == Move ? u"Qty"_s : u"sQty"_s, k == Move ? u"dFund"_s : u"sFund"_s, {});
        break;
    }
    // Only the class totals get here. Their figures are checked against the 全部 row rather than the
    // footers.
    default: // the 全部 row of the class totals
        figures = {{u"BeginFund"_s, begin},  {u"InFund0"_s, in},
                   {u"InFund1"_s, returned}, {u"InFund9"_s, in - returned},
                   {u"OutFund0"_s, out},     {u"OutFund9"_s, out},
                   {u"EndFund"_s, end}};
        if (oneHouse)
            figures.insert({{u"MoveFund0"_s, moveIn},
                            {u"MoveFund1"_s, moveOut},
                            {u"MoveFund9"_s, moveIn - moveOut}});
        break;
    }
    // For the class totals no footer may sum and no printed 合计 is expected.
    const bool summed = window != int(TMallWindow::WcataTotal);

    ScriptedMessages msgs;
    TWhReportFrm *frm = nullptr;
    if (window == int(TMallWindow::WareDetail)) {
        // No 查询 click follows: the grid is read directly after ShowWare.
        frm = TWareDetailReportFrm::ShowWare(house, a);
    } else {
        QVERIFY(Tmall::Open(TMallWindow(window)));
        frm = ShownReport(name);
        QVERIFY(frm);
        // The bill lists run without criteria: every bill.
        if (auto *lists = qobject_cast<TBillListReportFrm *>(frm))
            lists->SelectReport(item);
        else
            for (const char *combo : {"edtHouse1", "cmbHouse1"})
                if (auto *c = frm->findChild<TComboBox *>(QLatin1String(combo)))
                    chooseHouse(c, house);
        frm->findChild<QPushButton *>(u"btnFind1"_s)->click();
    }
    QVERIFY(frm);
    QCOMPARE(frm->objectName(), name);
    TzdDBGrid *grid = frm->DBGrid1();
    TDataSet *set = grid->DataSet();
    QVERIFY(set->RecordCount() > 0);
    QList<double> printedSums; // the 合计 expected, in the order of the columns
    QStringList footers;
    // Each visible field needs a grid column. Every summing column is collected, and each expected
    // figure must sum and match within 0.005; its value is queued, in field order, for the printed
    // row.
    for (const TField *field : set->Fields()) {
        if (!field->Visible())
            continue;
        const QString f = field->FieldName();
        const int column = grid->FindColumn(f);
        QVERIFY2(column >= 0, qPrintable(f));
        if (grid->Column(column).footerSum)
            footers << f;
        // Fields with no expected figure are still recorded above when they sum, so the comparison
        // below catches any stray sum.
        if (!summed || !figures.contains(f))
            continue;
        QVERIFY2(grid->Column(column).footerSum, qPrintable(f));
        QVERIFY2(
            qAbs(grid->FooterValue(f) - figures.value(f)) < 0.005,
            qPrintable(u"%1: %2, not %3"_s.arg(f).arg(grid->FooterValue(f)).arg(figures.value(f))));
        printedSums << figures.value(f);
    }
    // No other column sums: a running balance, a stock level or a price adds up to nothing.
    QStringList expected = summed ? figures.keys() : QStringList();
    std::sort(expected.begin(), expected.end());
    std::sort(footers.begin(), footers.end());
    QCOMPARE(footers, expected);
    if (!summed) {
        set->First();
        // The 全部 row is expected first and must carry exactly the expected figures.
        QCOMPARE(set->FieldByName(u"WclassName"_s)->AsString(), u"全部"_s);
        for (auto it = figures.cbegin(); it != figures.cend(); ++it)
            QCOMPARE(set->FieldByName(it.key())->AsFloat(), it.value());
    }

    // The printed 合计: the texts right of it on its row, from left to right.
    int group = 0;
    QList<TPagePrim> prims;
    {
        // The same steps as printedTexts, keeping whole primitives because their positions are
        // needed.
        WhenModal<TReporterFrm> chooser([&](TReporterFrm *r) {
            group = r->GroupId();
            WhenModal<TReportPreviewFrm> preview(
                [&](TReportPreviewFrm *p) { prims = p->Pages().first().prims; });
            r->Button4Click();
        });
        frm->findChild<QAction *>(u"Action1"_s)->trigger();
    }
    // A group id above 0 proves the chooser opened: printing was not refused.
    QVERIFY(group > 0);
    // Nothing is printed that has no caption a clerk reads.
    for (const TPagePrim &p : prims)
        QVERIFY2(p.text != u"BillId"_s, qPrintable(p.text));
    const auto label = std::find_if(prims.cbegin(), prims.cend(),
                                    [](const TPagePrim &p) { return p.text == u"合计"_s; });
    // With no sums expected (the class totals, a list of bills), no 合计 label may be printed at
    // all.
    if (printedSums.isEmpty()) {
        QVERIFY(label == prims.cend());
        return;
    }
    QVERIFY(label != prims.cend());
    QList<const TPagePrim *> row;
    // The 合计 row is every non-empty text whose top lies within half a unit of the label's and
    // which sits to its right.
    for (const TPagePrim &p : prims)
        if (p.kind == TPagePrim::Text && !p.text.isEmpty() &&
            qAbs(p.rect.top() - label->rect.top()) < 0.5 && p.rect.left() > label->rect.left())
            row << &p;
    // Sorting by left edge gives the printed column order, which must equal the grid's field order
    // used for printedSums.
    std::sort(row.begin(), row.end(), [](const TPagePrim *x, const TPagePrim *y) {
        return x->rect.left() < y->rect.left();
    });
    QList<double> printed;
    for (const TPagePrim *p : row)
        printed << QString(p->text).remove(u',').toDouble();
    QCOMPARE(printed, printedSums);
}

void TestReportWindows::wareTotalsOpenOnTheFirstHouse_data()
{
    anotherHouseEmptiesTheTotals_data();
}

// The per-ware and per-category totals open on the first warehouse, its grid in front,
// for the whole of this month.
void TestReportWindows::wareTotalsOpenOnTheFirstHouse()
{
    QFETCH(int, window);
    QFETCH(QString, name);
    ZD_FRESH_SCHEMA_DB(t);
    Data data(t.db());
    // A second warehouse makes opening on the first one a real choice.
    data.f.House(u"分仓"_s);
    QVERIFY(Tmall::Open(TMallWindow(window)));
    auto *frm = ShownReport<TTotalReportFrm>(name);
    QVERIFY(frm);
    auto *house = frm->findChild<TComboBox *>(u"edtHouse1"_s);
    QCOMPARE(house->currentIndex(), 0);
    QCOMPARE(houseIdOf(house), data.house);
    // The last item is the all-warehouses entry; wareTotalsNarrowed and wareTotalsResetClears
    // choose it by index count - 1.
    QCOMPARE(house->itemText(house->count() - 1), u"(全部)"_s);
    // With one warehouse chosen the grid shows OneSet; after choosing (全部) the query fills AllSet.
    QCOMPARE(frm->DBGrid1()->DataSet(), frm->OneSet());
    const QDate today = QDate::currentDate();
    // The default period runs from the first to the last day of this month.
    QCOMPARE(frm->findChild<TzdDateTimePicker *>(u"edtBizDate1"_s)->GetAsDate().toDate(),
             QDate(today.year(), today.month(), 1));
    QCOMPARE(frm->findChild<TzdDateTimePicker *>(u"edtBizDate2"_s)->GetAsDate().toDate(),
             QDate(today.year(), today.month(), today.daysInMonth()));
}

void TestReportWindows::wareTotalsNarrowed_data()
{
    QTest::addColumn<bool>("allHouses");
    // Either the name of the line edit the text is typed into, or "category" for the class dialog.
    QTest::addColumn<QString>("criterion"); // an edit's name, or "category"
    QTest::addColumn<QString>("text");
    QTest::addColumn<QStringList>("wares");
    const QStringList all{u"A1"_s, u"B2"_s, u"C3"_s};
    // With no criterion every ware is kept, whichever the warehouse.
    QTest::newRow("nothing, all houses") << true << QString() << QString() << all;
    QTest::newRow("nothing, first house") << false << QString() << QString() << all;
    QTest::newRow("category and below") << false << u"category"_s << u"01."_s
                                        << QStringList{u"A1"_s, u"B2"_s};
    QTest::newRow("category, all houses")
        << true << u"category"_s << u"02."_s << QStringList{u"C3"_s};
    QTest::newRow("code") << false << u"edtWareCode1"_s << u"2"_s << QStringList{u"B2"_s};
    QTest::newRow("name") << true << u"edtWareName1"_s << u"ap"_s << QStringList{u"C3"_s};
    QTest::newRow("part number") << false << u"edtWarePartNo1"_s << u"M"_s
                                 << QStringList{u"A1"_s, u"B2"_s};
    QTest::newRow("look-up code") << true << u"edtWareLookId1"_s << u"L"_s
                                  << QStringList{u"A1"_s, u"B2"_s};
}

// Each criterion of 存货汇总 keeps the wares it names, with the figures their lines sum to.
void TestReportWindows::wareTotalsNarrowed()
{
    QFETCH(bool, allHouses);
    QFETCH(QString, criterion);
    QFETCH(QString, text);
    QFETCH(QStringList, wares);
    ZD_FRESH_SCHEMA_DB(t);
    NarrowData data(t.db());
    ScriptedMessages msgs;
    QVERIFY(Tmall::Open(TMallWindow::WareTotal));
    TWhReportFrm *frm = ShownReport(u"WareTotalReportFrm"_s);
    QVERIFY(frm);
    auto *house = frm->findChild<TComboBox *>(u"edtHouse1"_s);
    // The last item covers all warehouses.
    if (allHouses)
        house->setCurrentIndex(house->count() - 1);
    // A category is chosen through the dialog; every other criterion is typed into its edit.
    if (criterion == "category"_L1)
        pickCategory(frm, text);
    else if (!criterion.isEmpty())
        QTest::keyClicks(frm->findChild<QLineEdit *>(criterion), text);
    frm->findChild<QPushButton *>(u"btnFind1"_s)->click();
    TDataSet *set = frm->DBGrid1()->DataSet();
    QVERIFY(set->Active());
    QStringList shown;
    // Each row shown must carry the reference figures for the chosen scope, so a ware kept with
    // wrong figures fails as well as a ware dropped.
    for (set->First(); !set->Eof(); set->Next()) {
        const QString code = set->FieldByName(u"WareCode"_s)->AsString();
        shown << code;
        const auto [in, closing] = data.reference(allHouses ? -1 : data.houses[0], code);
        QCOMPARE(set->FieldByName(u"InQty"_s)->AsFloat(), in);
        QCOMPARE(set->FieldByName(u"StockZ"_s)->AsFloat(), closing);
    }
    // Sorting lets the rows be compared as a set, in whatever order the report lists them.
    shown.sort();
    QCOMPARE(shown, wares);
}

// 重置 empties every criterion and goes back to the first warehouse and this month.
void TestReportWindows::wareTotalsResetClears()
{
    ZD_FRESH_SCHEMA_DB(t);
    NarrowData data(t.db());
    ScriptedMessages msgs;
    QVERIFY(Tmall::Open(TMallWindow::WareTotal));
    auto *frm = ShownReport<TTotalReportFrm>(u"WareTotalReportFrm"_s);
    QVERIFY(frm);
    auto *house = frm->findChild<TComboBox *>(u"edtHouse1"_s);
    // Every criterion is moved away from its default so that the reset has something to undo.
    house->setCurrentIndex(house->count() - 1);
    pickCategory(frm, u"01.02."_s);
    const QMap<QString, QString> typed{{u"edtWareCode1"_s, u"B"_s},
                                       {u"edtWareName1"_s, u"Bolt"_s},
                                       {u"edtWarePartNo1"_s, u"8"_s},
                                       {u"edtWareLookId1"_s, u"LB"_s}};
    // QMap keys come out sorted, so the edits are filled in alphabetical order of their names.
    const QStringList edits = typed.keys();
    for (const QString &e : edits)
        QTest::keyClicks(frm->findChild<QLineEdit *>(e), typed[e]);
    auto *begin = frm->findChild<TzdDateTimePicker *>(u"edtBizDate1"_s);
    // A start date far in the past, to be undone by the reset.
    begin->SetAsDate(QDate(2020, 1, 1));
    frm->findChild<QPushButton *>(u"btnFind1"_s)->click();
    // Together the criteria leave only B2, in the all-warehouses set.
    QCOMPARE(frm->AllSet()->RecordCount(), 1);

    // The reset returns to the first warehouse, and with it to OneSet.
    frm->findChild<QPushButton *>(u"btnReset1"_s)->click();
    QCOMPARE(house->currentIndex(), 0);
    QCOMPARE(frm->DBGrid1()->DataSet(), frm->OneSet());
    for (const QString &e : edits)
        QCOMPARE(frm->findChild<QLineEdit *>(e)->text(), QString());
    QCOMPARE(frm->findChild<QLineEdit *>(u"edtWareClass1"_s)->text(), QString());
    const QDate today = QDate::currentDate();
    QCOMPARE(begin->GetAsDate().toDate(), QDate(today.year(), today.month(), 1));
    frm->findChild<QPushButton *>(u"btnFind1"_s)->click();
    // The first warehouse holds all three wares, so no criterion survived the reset.
    QCOMPARE(frm->OneSet()->RecordCount(), 3);
}

void TestReportWindows::windowsQueryFooterPrintOpen_data()
{
    QTest::addColumn<int>("window");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("title");
    // The group id the report chooser is expected to report for the window.
    QTest::addColumn<int>("group");
    // Columns that must sum in the footer; more may sum.
    QTest::addColumn<QStringList>("footers");
    QTest::addColumn<bool>("twoLevels");
    QTest::addColumn<QString>("opens"); // what a double-click opens: "ledger", "bill", ""
    const QStringList stock{u"Stock"_s, u"Fund"_s};
    QTest::newRow("stockAll") << int(TMallWindow::StockAll) << u"WareStockReportFrm"_s
                              << u"库存一览表"_s << 2128 << stock << true << u"ledger"_s;
    QTest::newRow("stockH") << int(TMallWindow::StockH) << u"WareStockReportHFrm"_s << u"分仓库存"_s
                            << 2103 << stock << false << u"ledger"_s;
    QTest::newRow("houseLedger") << int(TMallWindow::HouseDetail) << u"HouseDetailReportFrm"_s
                                 << u"仓库收发明细账"_s << 2309 << QStringList() << true
                                 << QString();
    QTest::newRow("deptLedger") << int(TMallWindow::DeptDetail) << u"DeptDetailReportFrm"_s
                                << u"部门收发明细账"_s << 2313 << QStringList() << true
                                << QString();
    QTest::newRow("houseTotal") << int(TMallWindow::HouseTotal) << u"HouseTotalReportFrm"_s
                                << u"仓库汇总"_s << 2305
                                << QStringList{u"BeginFund"_s, u"EndFund"_s, u"InFund0"_s} << true
                                << u"houseLedger"_s;
    // The per-ware and per-category totals open on the first warehouse.
    QTest::newRow("wareTotal") << int(TMallWindow::WareTotal) << u"WareTotalReportFrm"_s
                               << u"存货汇总"_s << 2308
                               << QStringList{u"InFund"_s, u"FundA"_s, u"FundZ"_s} << true
                               << u"ledger"_s;
    QTest::newRow("classTotal") << int(TMallWindow::WcataTotal) << u"WclassTotalReportFrm"_s
                                << u"存货分类汇总"_s << 2316 << QStringList() << true << QString();
    QTest::newRow("wareLedger") << int(TMallWindow::WareDetail) << u"WareDetailReportFrm"_s
                                << u"存货明细账"_s << 2107
                                << QStringList{u"InQty"_s, u"InFund"_s, u"OutQty"_s, u"OutFund"_s}
                                << true << u"bill"_s;
}

// For each report window: its title, a single footer row with the expected sums, printing refused
// before a query, a successful query, header levels, a printed page with the expected group, and
// what opening a row leads to.
void TestReportWindows::windowsQueryFooterPrintOpen()
{
    QFETCH(int, window);
    QFETCH(QString, name);
    QFETCH(QString, title);
    QFETCH(int, group);
    QFETCH(QStringList, footers);
    QFETCH(bool, twoLevels);
    QFETCH(QString, opens);
    ZD_FRESH_SCHEMA_DB(t);
    Data data(t.db());
    ScriptedMessages msgs;
    msgs.autoOkInformation(true);

    QVERIFY(Tmall::Open(TMallWindow(window)));
    TWhReportFrm *frm = ShownReport(name);
    QVERIFY(frm);
    QCOMPARE(frm->Title1Fra1()->findChild<QLabel *>(u"LblTitle1"_s)->text(), title);
    TzdDBGrid *grid = frm->DBGrid1();
    QCOMPARE(grid->FooterRowCount(), 1);
    for (const QString &f : footers)
        QVERIFY2(grid->Column(grid->FindColumn(f)).footerSum, qPrintable(f));

    // Printing before any query is refused.
    int printed = 0;
    QStringList texts = printedTexts(frm, printed);
    QCOMPARE(printed, 0);
    // The refusal comes as a message and the chooser never opens, so printed stays 0.
    QVERIFY(msgs.last().contains(u"请先打开数据集再操作"_s));

    // The ware ledger queries only once a ware has been picked.
    if (window == int(TMallWindow::WareDetail)) {
        RWare w = EmptyWare();
        QVERIFY(TWareSet::Load(data.ware, w));
        static_cast<TWareDetailReportFrm *>(frm)->WarePicked(w);
    }
    frm->findChild<QPushButton *>(u"btnFind1"_s)->click();
    QVERIFY(grid->DataSet()->Active());
    QVERIFY(grid->DataSet()->RecordCount() > 0);
    QCOMPARE(static_cast<TGridHeader *>(grid->horizontalHeader())->TwoLevels(), twoLevels);

    texts = printedTexts(frm, printed);
    QCOMPARE(printed, group);
    // Text from the page header has to reach the printed page.
    QVERIFY(texts.contains(u"示例公司"_s));
    // A row reached the page: the ware, or the ware ledger's opening row.
    QVERIFY(texts.contains(u"A1"_s) || texts.contains(u"期初结存"_s));

    // The thing behind a row.
    int openedKind = 0, openedId = 0;
    // For stock-ins and stock-outs the openers record the kind and id instead of opening a window.
    // kind is captured by value so each opener keeps its own.
    for (int kind : {BillKind::Putin, BillKind::Takeout})
        Tmall::RegisterBillOpener(kind, [&, kind](QWidget *, int id) {
            openedKind = kind;
            openedId = id;
            return true;
        });
    TDataSet *set = grid->DataSet();
    // A set with a TypeId (the ledger) stops at the stock-out row; any other stops at A1's row, or
    // at its first row when it has no WareId.
    for (set->First(); !set->Eof(); set->Next()) {
        TField *wareId = set->FindField(u"WareId"_s);
        TField *typeId = set->FindField(u"TypeId"_s);
        if (typeId ? typeId->AsInteger() == BillKind::Takeout
                   : !wareId || wareId->AsInteger() == data.ware)
            break;
    }
    QVERIFY(!set->Eof());
    frm->OpenRow();
    if (opens == "bill"_L1) {
        QCOMPARE(openedKind, int(BillKind::Takeout));
        QCOMPARE(openedId, data.takeout);
    } else if (opens == "ledger"_L1) {
        auto *ledger = static_cast<TWareDetailReportFrm *>(ShownReport(u"WareDetailReportFrm"_s));
        QVERIFY(ledger);
        QVERIFY(ledger->Queried());
        // Opening a row shows the ledger already queried for the row's ware.
        QCOMPARE(ledger->LedgerSet()->RecordCount(), 3); // opening row and two movements
    } else if (opens == "houseLedger"_L1) {
        auto *ledger = ShownReport(u"HouseDetailReportFrm"_s);
        QVERIFY(ledger);
        QVERIFY(ledger->Queried());
    } else {
        QCOMPARE(openedKind, 0);
    }
}

void TestReportWindows::rightsHideColumns_data()
{
    QTest::addColumn<QString>("rights");
    QTest::addColumn<bool>("qtyShown");
    QTest::addColumn<bool>("moneyShown");
    // The rights string lists right ids between commas; the no-price row leaves out 2025 and the
    // no-quantity row leaves out 2031.
    QTest::newRow("both") << u",2021,2023,2025,2031,"_s << true << true;
    QTest::newRow("no price") << u",2021,2023,2031,"_s << true << false;
    QTest::newRow("no quantity") << u",2021,2023,2025,"_s << false << true;
}

void TestReportWindows::rightsHideColumns()
{
    QFETCH(QString, rights);
    QFETCH(bool, qtyShown);
    QFETCH(bool, moneyShown);
    ZD_FRESH_SCHEMA_DB(t);
    Data data(t.db());
    // The rights are set before any window opens, and stay as they are for the whole test.
    CurrentOperator().LoginId = u"op"_s;
    CurrentOperator().Rights = rights;
    // A column that cannot be found counts as hidden.
    const auto shown = [](TzdDBGrid *g, const QString &f) {
        const int c = g->FindColumn(f);
        return c >= 0 && g->Column(c).visible;
    };
    for (TMallWindow w : {TMallWindow::StockAll, TMallWindow::StockH, TMallWindow::WareDetail}) {
        QVERIFY(Tmall::Open(w));
    }
    for (const QString &name :
         {u"WareStockReportFrm"_s, u"WareStockReportHFrm"_s, u"WareDetailReportFrm"_s}) {
        TzdDBGrid *g = ShownReport(name)->DBGrid1();
        const bool ledger = name == "WareDetailReportFrm"_L1;
        // The ledger shows quantity as InQty and money as InFund and OutPrice; the stock windows
        // as Stock, Fund and Price.
        QCOMPARE(shown(g, ledger ? u"InQty"_s : u"Stock"_s), qtyShown);
        QCOMPARE(shown(g, ledger ? u"InFund"_s : u"Fund"_s), moneyShown);
        QCOMPARE(shown(g, ledger ? u"OutPrice"_s : u"Price"_s), moneyShown);
    }
    // 库存一览表 has a quantity column per warehouse named Stock followed by the warehouse id, and it
    // follows the quantity right too.
    QCOMPARE(shown(ShownReport(u"WareStockReportFrm"_s)->DBGrid1(), u"Stock%1"_s.arg(data.house)),
             qtyShown);
}

// What a window hides without the quantity and price rights reaches neither the printer
// nor the export wizard.
void TestReportWindows::printAndExportWithholdHiddenFigures()
{
    QFETCH(int, window);
    QFETCH(QString, name);
    ZD_FRESH_SCHEMA_DB(t);
    Data data(t.db());
    ScriptedMessages msgs;
    msgs.autoOkInformation(true);
    CurrentOperator().LoginId = u"op"_s;
    // Base rights without 2025 and 2031; adding them grants every figure.
    const QString open = u",2021,2023,2024,10002,"_s;

    // Shown columns with every right, then without the figure rights.
    const auto query = [&](const QString &rights) {
        // Each call starts over: it closes the windows, registers the warehouse window openers
        // again, sets the rights and then opens and queries.
        CloseReportWindows();
        RegisterWarehouseWindows(&Tmall::RegisterWindowOpener, &Tmall::OpenBill);
        CurrentOperator().Rights = rights;
        TWhReportFrm *frm = Tmall::Open(TMallWindow(window)) ? ShownReport(name) : nullptr;
        if (frm && window == int(TMallWindow::WareDetail)) {
            RWare w = EmptyWare();
            TWareSet::Load(data.ware, w);
            static_cast<TWareDetailReportFrm *>(frm)->WarePicked(w);
        }
        if (frm)
            frm->findChild<QPushButton *>(u"btnFind1"_s)->click();
        return frm;
    };
    const auto shownFields = [](TWhReportFrm *frm) {
        QStringList names;
        for (const TField *f : frm->DBGrid1()->DataSet()->Fields())
            if (f->Visible())
                names << f->FieldName();
        return names;
    };
    TWhReportFrm *frm = query(open + u"2025,2031,"_s);
    QVERIFY(frm);
    // Fields visible with every right; those that vanish without the figure rights make up the
    // hidden list.
    const QStringList all = shownFields(frm);
    frm = query(open);
    QVERIFY(frm);
    QStringList hidden;
    for (const QString &f : all)
        if (!shownFields(frm).contains(f))
            hidden << f;
    QVERIFY(!hidden.isEmpty());

    QStringList printed;
    // The handler only reads the field names of every data set of the report and presses no
    // button, so no preview is asked for.
    WhenModal<TReporterFrm> chooser([&](TReporterFrm *f) {
        const TReportEngine &report = f->Reper()->Report();
        for (const QString &set : report.DataSetNames())
            printed << report.FieldsOf(set);
    });
    frm->findChild<QAction *>(u"Action1"_s)->trigger();
    QVERIFY(!printed.isEmpty());
    // The exporter is built on the window's own data set, and ListBox1 lists the fields it offers
    // by display label.
    TDataExporterFrm exporter(frm->DBGrid1()->DataSet());
    auto *offered = exporter.findChild<QListWidget *>(u"ListBox1"_s);
    QVERIFY(offered->count() > 0);
    // A hidden field must be absent both from the printed fields, whatever the case of its name,
    // and from the exporter's list, matched by label.
    for (const QString &f : std::as_const(hidden)) {
        QVERIFY2(!printed.contains(f, Qt::CaseInsensitive), qPrintable(f));
        const QString label = frm->DBGrid1()->DataSet()->FindField(f)->DisplayLabel();
        QVERIFY2(offered->findItems(label, Qt::MatchExactly).isEmpty(), qPrintable(label));
    }
}

// The stock windows lead to the ware ledger only with right 2023.
void TestReportWindows::ledgerNeedsItsRightOnEveryPath()
{
    ZD_FRESH_SCHEMA_DB(t);
    Data data(t.db());
    ScriptedMessages msgs;
    msgs.autoOkInformation(true);
    CurrentOperator().LoginId = u"op"_s;
    CurrentOperator().Rights = u",2021,"_s;
    // Built directly rather than through Tmall::Open; Find runs its query.
    auto *frm = new TWareStockReportFrm(nullptr, false);
    frm->show();
    frm->Find();
    frm->StockSet()->First();
    // From the first stock row, Action3 asks for the ware ledger, which the missing right 2023
    // refuses.
    frm->findChild<QAction *>(u"Action3"_s)->trigger();
    QVERIFY(!ShownReport(u"WareDetailReportFrm"_s));
    // The refusal message names the right that is lacking.
    QVERIFY(msgs.last().contains(u"(2023 "_s));
    // ShowWare also returns no window without the right, for all warehouses.
    QVERIFY(!TWareDetailReportFrm::ShowWare(-1, data.ware));
}

void TestReportWindows::wareLedgerOpeningRowOpensNothing()
{
    ZD_FRESH_SCHEMA_DB(t);
    Data data(t.db());
    int opened = 0;
    // Every bill kind from Putin through Last counts its calls, so any opener reached shows up.
    for (int kind = BillKind::Putin; kind <= BillKind::Last; ++kind)
        Tmall::RegisterBillOpener(kind, [&](QWidget *, int) { return ++opened; });
    TWareDetailReportFrm *frm = TWareDetailReportFrm::ShowWare(data.house, data.ware);
    QVERIFY(frm);
    QCOMPARE(houseIdOf(frm->edtHouse1()), data.house);
    TWareDetailSetH *set = frm->LedgerSet();
    set->First();
    // The ledger's first row is the opening row, marked by a negative type id.
    QVERIFY(set->TypeIdFld()->AsInteger() < 0);
    // Opening that row must reach no bill opener.
    frm->OpenRow();
    QCOMPARE(opened, 0);
    // A ware that does not exist: no query.
    TWareDetailReportFrm *none = TWareDetailReportFrm::ShowWare(-1, 999);
    QVERIFY(!none->Queried());
    QCOMPARE(houseIdOf(none->edtHouse1()), -1);
}

void TestReportWindows::progressDialogFollowsTheSet()
{
    ZD_FRESH_SCHEMA_DB(t);
    auto *frm = new TWareStockReportFrm(nullptr, false);
    frm->show();
    // The two arguments are a maximum and a value: at 3 of 10 both the dialog and the progress bar
    // show.
    frm->ShowProgress(10, 3);
    auto *dlg = frm->findChild<QProgressDialog *>(u"ProgressDialog"_s);
    QVERIFY(dlg && dlg->isVisible());
    QCOMPARE(dlg->maximum(), 10);
    QCOMPARE(dlg->value(), 3);
    QVERIFY(frm->ProgressBar1()->isVisible());
    // Reaching the maximum hides both.
    frm->ShowProgress(10, 10);
    QVERIFY(!dlg->isVisible());
    QVERIFY(!frm->ProgressBar1()->isVisible());
}

void TestReportWindows::criteriaKeepTheirWidth_data()
{
    QTest::addColumn<int>("window");
    QTest::addColumn<QString>("name");
    QTest::newRow("库存一览表") << int(TMallWindow::StockAll) << u"WareStockReportFrm"_s;
    QTest::newRow("分仓库存") << int(TMallWindow::StockH) << u"WareStockReportHFrm"_s;
}

// The time a query took shows without taking room from the criteria, in a row just wide
// enough for them.
void TestReportWindows::criteriaKeepTheirWidth()
{
    QFETCH(int, window);
    QFETCH(QString, name);
    ZD_FRESH_SCHEMA_DB(t);
    Data data(t.db());
    QVERIFY(Tmall::Open(TMallWindow(window)));
    TWhReportFrm *frm = ShownReport(name);
    QVERIFY(frm);
    // The row just as wide as it asks to be, whatever the window manager makes of the window.
    frm->Panel1()->setFixedWidth(frm->Panel1()->sizeHint().width());
    // Activates the layouts so the geometry is current, then lists name and width of each direct
    // child of the panel. Labels are left out because FTimeLabel's text, and so its width, changes
    // with the query.
    auto widths = [frm] {
        frm->layout()->activate();
        frm->Panel1()->layout()->activate();
        QStringList w;
        for (QWidget *c : frm->Panel1()->findChildren<QWidget *>())
            if (c->parentWidget() == frm->Panel1() && !qobject_cast<QLabel *>(c))
                w << u"%1 %2"_s.arg(c->objectName()).arg(c->width());
        return w;
    };
    const QStringList before = widths();
    frm->findChild<QPushButton *>(u"btnFind1"_s)->click();
    // The query has shown the time it took.
    QVERIFY(frm->findChild<QLabel *>(u"FTimeLabel"_s)->text().startsWith(u"用时"_s));
    // The criteria keep exactly the widths they had before the time appeared.
    QCOMPARE(widths(), before);
}

// QTEST_MAIN creates the application and runs the slots. The moc include is needed because the
// Q_OBJECT class is declared in this .cpp.
QTEST_MAIN(TestReportWindows)
#include "test_reportwindows.moc"
