/*
 * Checks the bill finders of the warehouse windows. Each test builds a fresh database per engine
 * row, saves bills, opens a finder and reads the Id column of its list. whenFinder polls for the
 * finder once the action that opens it modally has been triggered. It then runs the test's checks
 * inside the finder's own event loop and cancels the finder if it is still open, so the triggering
 * call returns. ids walks a list and puts its cursor back, so reading a list never changes which
 * bill is current.
 */
#include "core/AppSettings.h"
#include "core/DataSet.h"
#include "core/Field.h"
#include "core/Operator.h"
#include "tests/support/ScriptedMessages.h"
#include "tests/support/TestDb.h"
#include "tests/warehouse/WhFixture.h"
#include "tests/warehouse/ui/WindowFixture.h"
#include "ui/Mall.h"
#include "ui/TzdDateTimePicker.h"
#include "ui/TzdEdit.h"
#include "ui/lists/Grids.h"
#include "ui/lists/LookupCombo.h"
#include "warehouse/InOutLists.h"
#include "warehouse/ui/WarehouseWindows.h"
#include "warehouse/ui/WhBillFrms.h"
#include "warehouse/ui/WhFinders.h"

#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QTimer>
#include <QtTest>

using namespace zdtest;
using namespace whtest;
using namespace Qt::StringLiterals;

namespace {

// Runs fn on the finder once it is up modally; a finder left open is cancelled.
void whenFinder(const std::function<void(TBillFinderFrm *)> &fn, bool &seen)
{
    // The timer has no parent and is started before the caller triggers the finder; because the
    // finder runs its own modal loop, the timeout still fires while the triggering call is
    // blocked.
    auto *timer = new QTimer;
    QObject::connect(timer, &QTimer::timeout, [timer, fn, &seen] {
        auto *f = qobject_cast<TBillFinderFrm *>(QApplication::activeModalWidget());
        if (!f)
            return;
        // The timer is stopped and scheduled for deletion before fn runs, so events handled inside
        // fn (a click, a find) cannot fire it again and call fn a second time.
        timer->stop();
        timer->deleteLater();
        seen = true;
        fn(f);
        // Cancelling a finder that fn left open ends its modal loop; without this the triggering
        // call in the test would never return.
        if (f->isVisible())
            f->CloseWith(TModalWindow::mrCancel);
    });
    timer->start(10);
}

// Bills of the kind, in warehouse 1 but the second one (warehouse 2), Ids 1..n.
template <class R> void saveBills(int n)
{
    for (int i = 1; i <= n; ++i) {
        // The first argument cycles with i: i = 1 gives 2, i = 2 gives 3, i = 3 gives 1. Only bill
        // 2 goes to warehouse 2. Dates run March 1..n, so n above 31 would give an invalid date.
        R b = makeBill<R>({1 + i % 3}, i == 2 ? 2 : 1, QDate(2024, 3, i));
        b.UserCode = u"U-%1"_s.arg(i);
        QString msg;
        // A failed save records a failure and returns from this helper only; the calling test goes
        // on.
        QVERIFY2(StoreOf<R>::type::Save(b, msg), qPrintable(msg));
    }
}

// Maps a kind row to its bill record: 17, 18 and 19 pick their types and any other kind saves
// RRegulate bills.
void saveBillsOf(int kind, int n)
{
    switch (kind) {
    case 17:
        saveBills<RPutin>(n);
        break;
    case 18:
        saveBills<RTakeout>(n);
        break;
    case 19:
        saveBills<RMove>(n);
        break;
    default:
        saveBills<RRegulate>(n);
    }
}

// Returns the first visible bill window among the top-level widgets, or null when none is shown.
TBillFrm *openedWindow()
{
    for (QWidget *w : QApplication::topLevelWidgets())
        if (auto *b = qobject_cast<TBillFrm *>(w); b && b->isVisible())
            return b;
    return nullptr;
}

QList<int> ids(TDataSet *list)
{
    QList<int> r;
    // The current record is remembered and restored after the walk, so a pick or browse that
    // follows starts from the same bill.
    const int at = list->RecNo();
    for (list->First(); !list->Eof(); list->Next())
        r << list->FieldByName(u"Id"_s)->AsInteger();
    list->SetRecNo(at);
    return r;
}

} // namespace

class TestWhFinders : public QObject
{
    Q_OBJECT

private slots:
    // Global data: every test below runs once for each engine row.
    void initTestCase_data() { addEngineRows(); }
    void init() { startWindowTest(); }
    void cleanup() { deleteBillWindows(); }

    void firstShowsTenNewest_data();
    void firstShowsTenNewest();
    void criteria_data();
    void criteria();
    void openChosenBill();
    void browsingFollowsTheList();
};

// Before any query a finder lists the ten newest bills; 查询 with nothing entered lists
// every bill of the kind.
void TestWhFinders::firstShowsTenNewest_data()
{
    addKindRows();
}

void TestWhFinders::firstShowsTenNewest()
{
    ZD_FRESH_SCHEMA_DB(t);
    insertMasterData(t.db());
    QFETCH(int, kind);
    QFETCH(QString, name);
    // Twelve bills are saved so the first list, capped at ten, is visibly shorter than the full
    // list.
    saveBillsOf(kind, 12);
    ScriptedMessages msgs;
    Tmall::OpenBill(kind, nullptr, 0);
    TBillFrm *frm = openedWindow();
    QVERIFY(frm);
    bool seen = false;
    QList<int> first, all;
    QString shown;
    whenFinder(
        [&](TBillFinderFrm *f) {
            shown = f->objectName();
            first = ids(f->List());
            f->findChild<QPushButton *>(u"btnFind1"_s)->click();
            all = ids(f->List());
        },
        seen);
    // The finder opens modally here, and whenFinder's callback fills shown, first and all before
    // trigger returns.
    frm->findChild<QAction *>(u"FindAction1"_s)->trigger();
    QVERIFY(seen);
    // The finder's object name is the kind row's name plus FinderFrm, so each kind opens its own
    // finder.
    QCOMPARE(shown, name + u"FinderFrm"_s);
    QCOMPARE(first.size(), 10);
    // Newest first: of Ids 1..12, the first row is 12.
    QCOMPARE(first.first(), 12);
    QCOMPARE(all.size(), 12);
    QCOMPARE(msgs.count(), 0);
}

// Each criterion narrows the list; a combo with no choice means all; 重置 clears the
// criteria and leaves the rows.
void TestWhFinders::criteria_data()
{
    QTest::addColumn<QString>("control");
    QTest::addColumn<QString>("value");
    QTest::addColumn<QList<int>>("expected");
    // Newest first; with three bills saved, bill 2 is the only one in warehouse 2, and it is the
    // only one whose ware argument is 1 + 2 % 3 = 3.
    const QList<int> all{3, 2, 1};
    QTest::newRow("nothing") << QString() << QString() << all;
    QTest::newRow("warehouse not chosen") << u"cmbHouse1"_s << QString() << all;
    QTest::newRow("second warehouse") << u"cmbHouse1"_s << u"分仓"_s << QList<int>{2};
    QTest::newRow("user's number") << u"edtBillCode1"_s << u"U-3"_s << QList<int>{3};
    QTest::newRow("ware name") << u"edtWareName1"_s << u"螺母"_s << QList<int>{2};
    QTest::newRow("system number") << u"edtCode1"_s << u"no such"_s << QList<int>{};
}

void TestWhFinders::criteria()
{
    ZD_FRESH_SCHEMA_DB(t);
    insertMasterData(t.db());
    QFETCH(QString, control);
    QFETCH(QString, value);
    QFETCH(QList<int>, expected);
    saveBills<RPutin>(3);
    ScriptedMessages msgs;
    TPutinFinderFrm finder;
    if (auto *combo = finder.findChild<TComboBox *>(control))
        combo->setCurrentIndex(combo->findText(value));
    else if (auto *edit = finder.findChild<TzdEdit *>(control))
        edit->setText(value);
    // The find runs on the criteria set above; the reset that follows must leave the rows it
    // found.
    finder.btnFind1Click();
    QCOMPARE(ids(finder.List().DataSet()), expected);
    finder.btnReset1Click();
    QCOMPARE(ids(finder.List().DataSet()), expected);
    // After the reset the warehouse combo has no choice, every TzdEdit is empty and the begin date
    // is null.
    QCOMPARE(finder.findChild<TComboBox *>(u"cmbHouse1"_s)->currentIndex(), -1);
    for (TzdEdit *e : finder.findChildren<TzdEdit *>())
        QVERIFY2(e->text().isEmpty(), qPrintable(e->objectName()));
    QVERIFY(finder.findChild<TzdDateTimePicker *>(u"dtpBeginDate1"_s)->GetAsDate().isNull());
}

// 打开 loads the current bill and closes; a refused bill or an empty list keeps it open.
void TestWhFinders::openChosenBill()
{
    ZD_FRESH_SCHEMA_DB(t);
    insertMasterData(t.db());
    ScriptedMessages msgs;
    TPutinFinderFrm finder;
    int asked = 0;
    finder.OnPick = [&](int) {
        ++asked;
        return true;
    };
    finder.show();
    // With an empty list, OK does not call OnPick and does not close the finder.
    finder.btnOk1Click();
    QCOMPARE(asked, 0);
    QVERIFY(finder.isVisible());

    saveBills<RPutin>(2);
    // After the find the current row is the newest bill, Id 2, and that is what the first OnPick
    // receives.
    finder.btnFind1Click();
    QList<int> picked;
    finder.OnPick = [&](int id) {
        picked << id;
        return false;
    };
    // OnPick returning false refuses the bill and the finder stays visible.
    finder.btnOk1Click();
    QCOMPARE(picked, QList<int>{2});
    QVERIFY(finder.isVisible());
    finder.OnPick = [&](int id) {
        picked << id;
        return true;
    };
    // Moves from bill 2 to bill 1; OnPick now accepts, so OK closes with mrOk.
    finder.List().Next();
    finder.btnOk1Click();
    QCOMPARE(picked, (QList<int>{2, 1}));
    QVERIFY(!finder.isVisible());
    QCOMPARE(finder.ModalResult(), int(TModalWindow::mrOk));
}

// Once the finder has a list, 上一单 and 下一单 walk it (newest first), staying on the
// bill at its ends; without a finder they follow the bill numbers.
void TestWhFinders::browsingFollowsTheList()
{
    ZD_FRESH_SCHEMA_DB(t);
    insertMasterData(t.db());
    saveBills<RPutin>(4);
    ScriptedMessages msgs;
    auto *frm = new TPutinBillFrm;
    QVERIFY(frm->LoadBill(3));
    // With no finder list yet, Next goes by bill number, from 3 to 4.
    frm->NextAction1Execute();
    QCOMPARE(frm->HeldBill().Id, 4);

    bool seen = false;
    whenFinder(
        [](TBillFinderFrm *f) {
            // Warehouse 1: bills 4, 3, 1.
            auto *house = f->findChild<TComboBox *>(u"cmbHouse1"_s);
            house->setCurrentIndex(house->findText(u"主仓"_s));
            f->btnFind1Click();
            // Moves from bill 4 to bill 3 before OK, so the window ends up holding bill 3.
            f->List()->Next();
            f->btnOk1Click();
        },
        seen);
    frm->FindAction1Execute();
    QVERIFY(seen);
    QCOMPARE(frm->HeldBill().Id, 3);
    QList<int> walk;
    for (int i = 0; i < 2; ++i) {
        frm->NextAction1Execute();
        walk << frm->HeldBill().Id;
    }
    for (int i = 0; i < 3; ++i) {
        frm->PriorAction1Execute();
        walk << frm->HeldBill().Id;
    }
    // Walking the list 4, 3, 1: Next gives 1, then stays at 1 at the end; Prior gives 3, 4, then
    // stays at 4.
    QCOMPARE(walk, (QList<int>{1, 1, 3, 4, 4}));
    QCOMPARE(msgs.count(), 0);
}

QTEST_MAIN(TestWhFinders)
#include "test_whfinders.moc"
