// Every source page of the purchasing pickers (plans, applications, inquiries, orders)
// shows as many rows as its pane has room for: its grid stands where the ware page's grid
// of the same pane stands, so the rows that show whole are those the ware page's space
// holds under the page's own titles. On a desktop with a window manager, where the pane
// takes its first height inside the bill's window (scripts/with-desktop, at either
// screen size).

#include "purchasing/ui/OrderBillFrms.h"
#include "purchasing/ui/PlanBillFrms.h"
#include "purchasing/ui/PurchaseBillFrms.h"
#include "tests/purchasing/PurchaseFixture.h"
#include "tests/support/Children.h"
#include "tests/support/PickThenType.h"
#include "tests/support/ScriptedMessages.h"
#include "tests/support/TestDb.h"
#include "tests/support/XInput.h"
#include "ui/TzdDBGrid.h"
#include "ui/bill/BillFrm.h"
#include "ui/bill/LinePickerFrm.h"

#include <QHeaderView>
#include <QPushButton>
#include <QRadioButton>
#include <QtTest>

using namespace Qt::StringLiterals;
using zdtest::child;

namespace {

constexpr int kLines = 30; // of each source, more than a pane shows

// Checked plan, application, inquiry and order of supplier 1 and department 1, each with
// kLines open lines.
void addSourceRows(TDatabase &db)
{
    purtest::addMasterRows(db);
    for (const char *sql : {
             "insert into buordertype(Id, Name) values (1, '常规')",
             "insert into buplanfrm(Id, Code, DeptId, BizDate, Checkman, CheckTime) values "
             "(1, 'PL1', 1, '2024-03-01', 'sa', '2024-03-01 09:00:00')",
             "insert into buappfrm(Id, Code, DeptId, BizDate, Checkman, CheckTime) values "
             "(1, 'AP1', 1, '2024-03-01', 'sa', '2024-03-01 09:00:00')",
             "insert into buinquiryfrm(Id, Code, SupplierId, DeptId, BizDate, CheckTime) values "
             "(1, 'IQ1', 1, 1, '2024-03-01', '2024-03-01 09:00:00')",
             "insert into buorderfrm(Id, Code, SupplierId, DeptId, TypeId, BizDate, Checkman, "
             "CheckTime) values (1, 'OD1', 1, 1, 1, '2024-03-01', 'sa', '2024-03-01 09:00:00')",
         })
        db.ExecSQL(QString::fromUtf8(sql));
    for (int i = 1; i <= kLines; ++i)
        for (const QString &table :
             {u"buplanfrmdl"_s, u"buappfrmdl"_s, u"buinquiryfrmdl"_s, u"buorderfrmdl"_s})
            db.ExecSQL(u"insert into %1(dlId, MastId, WareId, Qty) values (%2, 1, %3, 10)"_s.arg(
                table, QString::number(i), QString::number(1 + i % 3)));
}

template <class Frm> TBillFrm *newBill()
{
    auto *frm = new Frm(nullptr);
    frm->setAttribute(Qt::WA_DeleteOnClose, false);
    frm->NewAction1Execute();
    zdtest::chooseEveryHeaderChoice(frm);
    return frm;
}

// The rows of the grid that show whole.
int wholeRows(const TzdDBGrid *grid)
{
    int whole = 0;
    for (int r = 0; r < grid->model()->rowCount(); ++r) {
        const int top = grid->rowViewportPosition(r);
        whole += top >= 0 && top + grid->rowHeight(r) <= grid->viewport()->height();
    }
    return whole;
}

// The height the grid's titles and rows share.
int gridSpace(const TzdDBGrid *grid)
{
    return grid->horizontalHeader()->height() + grid->viewport()->height();
}

constexpr int kWait = 60000;

} // namespace

class TestPickerPages : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase_data() { zdtest::addEngineRows(); }
    void init() { purtest::loginAs(u"sa"_s); }
    void cleanup() { zdtest::deleteWindows<TBillFrm>(); }

    void sourcePageFillsPane_data();
    void sourcePageFillsPane();
};

void TestPickerPages::sourcePageFillsPane_data()
{
    QTest::addColumn<QString>("bill");
    QTest::addColumn<QString>("source"); // its radio button
    QTest::addColumn<QString>("wares");  // the ware page's radio button
    QTest::newRow("application, plans")
        << u"application"_s << u"RadioButton1"_s << u"RadioButton2"_s;
    QTest::newRow("order, inquiries") << u"order"_s << u"RadioButton1"_s << u"RadioButton4"_s;
    QTest::newRow("order, plans") << u"order"_s << u"RadioButton2"_s << u"RadioButton4"_s;
    QTest::newRow("order, applications") << u"order"_s << u"RadioButton3"_s << u"RadioButton4"_s;
    QTest::newRow("inquiry, plans") << u"inquiry"_s << u"RadioButton1"_s << u"RadioButton3"_s;
    QTest::newRow("inquiry, applications")
        << u"inquiry"_s << u"RadioButton2"_s << u"RadioButton3"_s;
    QTest::newRow("receipt, orders") << u"receipt"_s << u"RadioButton1"_s << u"RadioButton3"_s;
    QTest::newRow("receipt, plans") << u"receipt"_s << u"RadioButton2"_s << u"RadioButton3"_s;
}

void TestPickerPages::sourcePageFillsPane()
{
    QFETCH(QString, bill);
    QFETCH(QString, source);
    QFETCH(QString, wares);
    if (const QString missing = zdtest::xInputMissing(); !missing.isEmpty())
        QSKIP(qPrintable(missing));
    ZD_FRESH_SCHEMA_DB(t);
    addSourceRows(t.db());
    zdtest::ScriptedMessages messages;
    TBillFrm *frm = bill == u"application"_s ? newBill<TAppBillFrm>()
                    : bill == u"order"_s     ? newBill<TbuOrderBillFrm>()
                    : bill == u"inquiry"_s   ? newBill<TInquiryBillFrm>()
                                             : newBill<TBuyBillFrm>();
    frm->show();
    frm->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(frm));
    QVERIFY(zdtest::xClick(child<QPushButton>(frm, u"btnAddLine1"_s)));
    QTRY_VERIFY_WITH_TIMEOUT(zdtest::shownPicker(frm), kWait);
    TLinePickerFrm *picker = zdtest::shownPicker(frm);
    // The window grows for the pane at the window manager's pace.
    QTRY_VERIFY_WITH_TIMEOUT(zdtest::xStill(frm), kWait);

    QVERIFY(zdtest::xClick(child<QRadioButton>(picker, wares)));
    QTRY_VERIFY_WITH_TIMEOUT(child<QRadioButton>(picker, wares)->isChecked(), kWait);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
    const int space = gridSpace(picker->Grid());

    QVERIFY(zdtest::xClick(child<QRadioButton>(picker, source)));
    QTRY_VERIFY_WITH_TIMEOUT(child<QRadioButton>(picker, source)->isChecked(), kWait);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
    TzdDBGrid *grid = picker->Grid();
    QVERIFY(grid->isVisible());
    const int rowHeight = grid->verticalHeader()->defaultSectionSize();
    const int room = (space - grid->horizontalHeader()->height()) / rowHeight;
    QVERIFY2(grid->model()->rowCount() > room,
             qPrintable(u"%1 rows, room for %2"_s.arg(grid->model()->rowCount()).arg(room)));
    QCOMPARE(wholeRows(grid), room);
}

QTEST_MAIN(TestPickerPages)
#include "test_pickerpages.moc"
