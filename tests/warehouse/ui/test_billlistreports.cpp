/*
 * Drives the warehouse bill list report windows as a user would: opened through the Tmall facade,
 * a report picked in ComboBox1 and the query run with btnFind1. The tests then print, open a bill
 * by double-click, switch reports, reset criteria and check rights. Each test builds its stock
 * with TStockFixture on a fresh schema; init registers the warehouse windows as sa, and cleanup
 * closes every report window and clears the openers. Message boxes are answered by
 * ScriptedMessages and modal dialogs by WhenModal handlers.
 */
#include "core/AppSettings.h"
#include "core/Company.h"
#include "core/DataSet.h"
#include "core/DisplaySettings.h"
#include "core/Field.h"
#include "core/Operator.h"
#include "core/masterdata/Records.h"
#include "report/ReportData.h"
#include "tests/support/ScriptedMessages.h"
#include "tests/support/TestDb.h"
#include "tests/support/WhenModal.h"
#include "tests/warehouse/StockFixture.h"
#include "tests/warehouse/ui/ReportWindowTest.h"
#include "ui/Mall.h"
#include "ui/TzdDBGrid.h"
#include "ui/TzdDateTimePicker.h"
#include "ui/lists/LookupCombo.h"
#include "ui/lists/LookupEdit.h"
#include "ui/report/ProjRep.h"
#include "ui/report/ReportPreviewFrm.h"
#include "ui/report/ReporterFrm.h"
#include "warehouse/WhReports.h"
#include "warehouse/WhWhere.h"
#include "warehouse/ui/BillListReports.h"
#include "warehouse/ui/WarehouseWindows.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QtTest>

using namespace Qt::StringLiterals;
using namespace zdtest;

namespace {

// Triggers the print action and returns the group id the report chooser was opened with. The
// chooser's handler records it, then presses Button4 with a handler already waiting for the modal
// preview that press shows.
int printedGroup(TBillListReportFrm *frm)
{
    int group = 0;
    WhenModal<TReporterFrm> chooser([&](TReporterFrm *f) {
        group = f->GroupId();
        WhenModal<TReportPreviewFrm> preview([](TReportPreviewFrm *) {});
        f->Button4Click();
    });
    frm->findChild<QAction *>(u"Action1"_s)->trigger();
    return group;
}

// Presses the window's 查询 button.
void find(TBillListReportFrm *frm)
{
    frm->findChild<QPushButton *>(u"btnFind1"_s)->click();
}

} // namespace

class TestBillListReports : public QObject
{
    Q_OBJECT

private slots:
    // Each test runs once per database engine.
    void initTestCase_data() { addEngineRows(); }
    void initTestCase()
    {
        // Reports and printing are set up once; the windows are registered again for each test in
        // init.
        RegisterWarehouseReports();
        InstallReportPrinting();
    }
    void init() { StartReportWindows(); }
    void cleanup() { CloseReportWindows(); }

    void reportsQueryPrintAndOpenTheirBills_data();
    void reportsQueryPrintAndOpenTheirBills();
    void criteriaReachTheListAndResetClearsThem();
    void cappedLinesKeepTheNewestInDateOrder_data();
    void cappedLinesKeepTheNewestInDateOrder();
    void transferReportNeedsItsRight();
};

void TestBillListReports::reportsQueryPrintAndOpenTheirBills_data()
{
    QTest::addColumn<int>("window");
    QTest::addColumn<QString>("name");
    QTest::addColumn<int>("item");
    QTest::addColumn<int>("group");
    QTest::addColumn<int>("layout");
    QTest::addColumn<QStringList>("footers");
    QTest::addColumn<int>("billKind"); // 0: a row opens nothing
    const QStringList sums{u"tQty"_s, u"tFund"_s, u"tCnt"_s};
    const QStringList lines{u"sQty"_s, u"sFund"_s};
    // Adds one row: the facade entry to open, the window's objectName, the combo item (0 sums, 1
    // lines, 2 bills), the printed group, the grid Tag, the columns that must carry footer sums,
    // and the bill kind a double-click opens.
    const auto row = [&](const char *tag, TMallWindow w, const char *name, int item, int group,
                         int layout, const QStringList &footers, int kind) {
        QTest::newRow(tag) << int(w) << QString::fromLatin1(name) << item << group << layout
                           << footers << kind;
    };
    row("putin sums", TMallWindow::PutinSum, "PutinReportFrm", 0, 2130, 2130, sums, 0);
    row("putin lines", TMallWindow::PutinDetail, "PutinReportFrm", 1, 2200, 2200, lines,
        BillKind::Putin);
    row("putin bills", TMallWindow::PutinSum, "PutinReportFrm", 2, 2302, 2302, {}, BillKind::Putin);
    row("takeout sums", TMallWindow::TakeoutSum, "TakeoutReportFrm", 0, 2131, 2131, sums, 0);
    row("takeout lines", TMallWindow::TakeoutDetail, "TakeoutReportFrm", 1, 2202, 2202, lines,
        BillKind::Takeout);
    row("takeout bills", TMallWindow::TakeoutDetail, "TakeoutReportFrm", 2, 2304, 2304, {},
        BillKind::Takeout);
    // The transfer report's grid Tag differs from its print group; the stock-in and stock-out
    // reports use one number for both.
    row("move sums", TMallWindow::MoveSum, "MoveReportFrm", 0, 2317, 2325, sums, 0);
    // Transfer lines sum Qty and dFund instead of sQty and sFund.
    row("move lines", TMallWindow::MoveDetail, "MoveReportFrm", 1, 2318, 2324,
        {u"Qty"_s, u"dFund"_s}, BillKind::Move);
    row("move bills", TMallWindow::MoveSum, "MoveReportFrm", 2, 2319, 2323, {}, BillKind::Move);
}

void TestBillListReports::reportsQueryPrintAndOpenTheirBills()
{
    QFETCH(int, window);
    QFETCH(QString, name);
    QFETCH(int, item);
    QFETCH(int, group);
    QFETCH(int, layout);
    QFETCH(QStringList, footers);
    QFETCH(int, billKind);
    ZD_FRESH_SCHEMA_DB(t);
    TStockFixture f(t.db());
    const int house = f.House(u"总仓"_s), shop = f.House(u"门市"_s);
    const int ware = f.Ware(u"A1"_s);
    const QDate day(2026, 3, 2);
    // One bill of the row's kind with one line of quantity 4 of A1; sums rows (kind 0) fall
    // through to the stock-in branch.
    const int bill = billKind == BillKind::Takeout ? f.TakeOut(house, day, {Line(ware, 4, 3)})
                     : billKind == BillKind::Move  ? f.Move(house, shop, day, {Line(ware, 4, 3)})
                                                   : f.PutIn(house, day, {Line(ware, 4, 3)});
    // Sums rows of the transfer and stock-out reports need a bill of their own kind so that the
    // report lists one row.
    if (name == "MoveReportFrm"_L1 && billKind == 0)
        f.Move(house, shop, day, {Line(ware, 4, 3)});
    if (name == "TakeoutReportFrm"_L1 && billKind == 0)
        f.TakeOut(house, day, {Line(ware, 4, 3)});
    ScriptedMessages msgs;
    msgs.autoOkInformation(true);

    // The facade's entry shows the sums or, for the detail entries, the lines.
    QVERIFY(Tmall::Open(TMallWindow(window)));
    TBillListReportFrm *frm = ShownReport<TBillListReportFrm>(name);
    QVERIFY(frm);
    // Detail entries open on the lines report (item 1), the others on the sums (item 0).
    const int shown = window == int(TMallWindow::PutinDetail) ||
                              window == int(TMallWindow::TakeoutDetail) ||
                              window == int(TMallWindow::MoveDetail)
                          ? 1
                          : 0;
    QCOMPARE(frm->Report(), shown);
    QCOMPARE(frm->ComboBox1()->currentIndex(), shown);
    QCOMPARE(frm->ComboBox1()->count(), 3);
    // Nothing is queried until 查询.
    QVERIFY(!frm->Queried());

    frm->ComboBox1()->setCurrentIndex(item);
    // setCurrentIndex alone does not emit activated, which is what switches the report, so the
    // test emits it.
    emit frm->ComboBox1()->activated(item);
    QCOMPARE(frm->Report(), item);
    TzdDBGrid *grid = frm->DBGrid1();
    // The grid's Tag tells which column layout is loaded.
    QCOMPARE(grid->Tag(), layout);
    for (const QString &s : footers)
        QVERIFY2(grid->Column(grid->FindColumn(s)).footerSum, qPrintable(s));
    QCOMPARE(frm->findChild<QAction *>(u"ActionOpenBill"_s)->isVisible(), billKind != 0);

    find(frm);
    QCOMPARE(grid->DataSet()->RecordCount(), 1);
    if (!footers.isEmpty())
        QCOMPARE(grid->FooterValue(footers.first()), 4.0);
    QVERIFY(!frm->CappedLabel()->isVisible());
    QCOMPARE(printedGroup(frm), group);

    int openedKind = 0, openedId = 0;
    // Stub openers record which kind and id a double-click asks for, instead of opening a bill
    // window.
    for (int kind : {BillKind::Putin, BillKind::Takeout, BillKind::Move})
        Tmall::RegisterBillOpener(kind, [&, kind](QWidget *, int id) {
            openedKind = kind;
            openedId = id;
            return true;
        });
    emit grid->doubleClicked(grid->model()->index(0, 0));
    // Sums rows open nothing, so openedKind stays 0.
    QCOMPARE(openedKind, billKind);
    if (billKind)
        QCOMPARE(openedId, bill);

    // Another report and back: the rows stay without a new query.
    const int other = (item + 1) % 3;
    frm->ComboBox1()->setCurrentIndex(other);
    emit frm->ComboBox1()->activated(other);
    QVERIFY(!frm->Queried());
    frm->ComboBox1()->setCurrentIndex(item);
    emit frm->ComboBox1()->activated(item);
    // Coming back shows the earlier result as queried, with its row, without pressing 查询 again.
    QVERIFY(frm->Queried());
    QCOMPARE(grid->DataSet()->RecordCount(), 1);
}

void TestBillListReports::criteriaReachTheListAndResetClearsThem()
{
    ZD_FRESH_SCHEMA_DB(t);
    TStockFixture f(t.db());
    const int house = f.House(u"总仓"_s);
    const int ware = f.Ware(u"A1"_s);
    f.PutIn(house, QDate(2026, 1, 5), {Line(ware, 1, 1)});
    f.PutIn(house, QDate(2026, 3, 5), {Line(ware, 2, 1)});
    auto *frm = new TPutinReportFrm;
    frm->show();
    // Item 1 is the lines report.
    frm->SelectReport(1);
    auto *begin = frm->findChild<TzdDateTimePicker *>(u"dtpBeginDate1"_s);
    auto *end = frm->findChild<TzdDateTimePicker *>(u"dtpEndDate1"_s);
    // Dates start unchecked: every line.
    find(frm);
    QCOMPARE(frm->DBGrid1()->DataSet()->RecordCount(), 2);
    // Only the end date checked: only that bound applies.
    end->SetAsDate(QDate(2026, 2, 1));
    QVERIFY(begin->GetAsDate().isNull());
    // Index 0 picks the fixture's only warehouse, as the house id read back shows.
    frm->findChild<QComboBox *>(u"cmbHouse1"_s)->setCurrentIndex(0);
    RSupplier supplier;
    supplier.Id = 7;
    supplier.Name = u"甲供货商"_s;
    frm->findChild<TEdit *>(u"edtSupplier1"_s)->SupplierPicked(supplier);
    frm->findChild<QLineEdit *>(u"edtWareCode1"_s)->setText(u"A"_s);
    find(frm);
    // The criteria record of the report shown is read after the query, to see that each control
    // reached it.
    auto *where = static_cast<TPutinWhere *>(frm->CurrentReport().where);
    QVERIFY(where->BeginDateFld()->IsNull());
    QCOMPARE(where->EndDateFld()->AsDate(), QDate(2026, 2, 1));
    QCOMPARE(where->HouseIdFld()->AsInteger(), house);
    QCOMPARE(where->SupplierIdFld()->AsInteger(), 7);
    QCOMPARE(where->WareCodeFld()->AsString(), u"A"_s);

    // Reset clears all four criteria; house and supplier ids come back as 0 or below, and both
    // lines list again.
    frm->findChild<QPushButton *>(u"btnReset1"_s)->click();
    find(frm);
    QVERIFY(where->EndDateFld()->IsNull());
    QVERIFY(where->HouseIdFld()->AsInteger() <= 0);
    QVERIFY(where->SupplierIdFld()->AsInteger() <= 0);
    QVERIFY(where->WareCodeFld()->AsString().isEmpty());
    QCOMPARE(frm->DBGrid1()->DataSet()->RecordCount(), 2);
    frm->close();
}

void TestBillListReports::cappedLinesKeepTheNewestInDateOrder_data()
{
    QTest::addColumn<int>("extra"); // lines beyond the cap
    QTest::newRow("within the cap") << 0;
    QTest::newRow("one over") << 1;
}

void TestBillListReports::cappedLinesKeepTheNewestInDateOrder()
{
    QFETCH(int, extra);
    ZD_FRESH_SCHEMA_DB(t);
    TStockFixture f(t.db());
    const int house = f.House(u"总仓"_s);
    const int ware = f.Ware(u"A1"_s);
    // The oldest lines (quantity 1000) are the ones a cap drops.
    for (int i = 0; i < extra; ++i)
        f.PutIn(house, QDate(2026, 1, 1), {Line(ware, 1000, 1)});
    QList<TLine> lines;
    // TopRows - 2 lines on March 1st plus two on April 1st fill the cap exactly; the extra bill
    // goes one over.
    for (int i = 0; i < TopRows - 2; ++i)
        lines << Line(ware, 1, 1);
    f.PutIn(house, QDate(2026, 3, 1), lines);
    const int newest = f.PutIn(house, QDate(2026, 4, 1), {Line(ware, 2, 1), Line(ware, 3, 1)});
    auto *frm = new TPutinReportFrm;
    frm->show();
    frm->SelectReport(1);
    find(frm);
    TDataSet *set = frm->DBGrid1()->DataSet();
    QCOMPARE(set->RecordCount(), TopRows);
    // The label and the 列出行 footer text show only when rows were dropped.
    QCOMPARE(frm->CappedLabel()->isVisible(), extra > 0);
    QCOMPARE(frm->DBGrid1()->FooterText(u"sQty"_s).contains(u"列出行"_s), extra > 0);
    // Date order, the lines of a bill as entered.
    set->First();
    // The first row is from March, so the dropped row is the January one; the window lists oldest
    // first though the cap kept the newest.
    QCOMPARE(set->FieldByName(u"BizDate"_s)->AsDate(), QDate(2026, 3, 1));
    set->Last();
    QCOMPARE(set->FieldByName(u"Id"_s)->AsInteger(), newest);
    // The newest bill's lines keep their entry order: quantity 2, then 3 last.
    QCOMPARE(set->FieldByName(u"sQty"_s)->AsFloat(), 3.0);
    set->Prior();
    QCOMPARE(set->FieldByName(u"sQty"_s)->AsFloat(), 2.0);
    // Back on the sums (never capped) the note goes.
    frm->SelectReport(0);
    QVERIFY(!frm->CappedLabel()->isVisible());
    frm->close();
}

void TestBillListReports::transferReportNeedsItsRight()
{
    ZD_FRESH_SCHEMA_DB(t);
    ScriptedMessages msgs;
    msgs.autoOkInformation(true);
    CurrentOperator().LoginId = u"op"_s;
    CurrentOperator().Rights = u",2032,2033,"_s;
    // With only these two rights the transfer sums are refused, no window shows, and the refusal
    // message carries (2023 .
    QVERIFY(!Tmall::Open(TMallWindow::MoveSum));
    QVERIFY(!ShownReport<TBillListReportFrm>(u"MoveReportFrm"_s));
    QVERIFY(msgs.last().contains(u"(2023 "_s));
    // The same rights still open the stock-in sums.
    QVERIFY(Tmall::Open(TMallWindow::PutinSum));
    QVERIFY(ShownReport<TBillListReportFrm>(u"PutinReportFrm"_s));
}

// QTEST_MAIN creates a full QApplication, which the windows need.
QTEST_MAIN(TestBillListReports)
#include "test_billlistreports.moc"
