// The line picker of every bill as the clerk meets it: a pane of the bill's window under its
// lines with one search over every text column, and, on a desktop with a window manager,
// keys and clicks sent through the X server: what is typed at once after a pick lands whole
// in the picked line while the pane stands still under the lines, and what is typed into
// the pane's search stays there.

#include "core/AppSettings.h"
#include "core/DataSet.h"
#include "core/DisplaySettings.h"
#include "core/KeyValue.h"
#include "core/Operator.h"
#include "core/SettingsKeys.h"
#include "finance/ui/FinanceBillFrms.h"
#include "purchasing/ui/InvBillFrms.h"
#include "purchasing/ui/OrderBillFrms.h"
#include "purchasing/ui/OrderPickers.h"
#include "purchasing/ui/PlanBillFrms.h"
#include "purchasing/ui/PurchaseBillFrms.h"
#include "purchasing/ui/PurchasePickers.h"
#include "sales/ui/SaleBillFrms.h"
#include "sales/ui/SalesBillFrms.h"
#include "tests/shell/PickerKinds.h"
#include "tests/support/Children.h"
#include "tests/support/DesktopStacking.h"
#include "tests/support/PickThenType.h"
#include "tests/support/ScriptedMessages.h"
#include "tests/support/TestDb.h"
#include "tests/support/WhenModal.h"
#include "tests/support/XInput.h"
#include "ui/GridDelegate.h"
#include "ui/TFltrDlgFrm.h"
#include "ui/TzdBillGrid.h"
#include "ui/TzdDBGrid.h"
#include "ui/TzdEdit.h"
#include "ui/lists/LookupCombo.h"
#include "ui/lists/LookupEdit.h"
#include "warehouse/ui/StockNotEnoughDlgFrm.h"
#include "warehouse/ui/WhBillFrms.h"

#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QRandomGenerator>
#include <QSqlQuery>
#include <QStyleHints>
#include <QToolBar>
#include <QtTest>
#include <algorithm>
#include <functional>

using namespace Qt::StringLiterals;
using namespace shelltest;
using zdtest::child;

class TestLinePickers : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase_data() { zdtest::addEngineRows(); }
    void init() { startAsSa(); }
    void cleanup() { zdtest::deleteWindows<TBillFrm>(); }

    void searchOverEveryTextColumn_data();
    void searchOverEveryTextColumn();
    void receiptPickerOpensOnOrders();
    void typedAfterPickLandsWhole_data();
    void typedAfterPickLandsWhole();
    void paneFollowsBillState_data();
    void paneFollowsBillState();
};

void TestLinePickers::searchOverEveryTextColumn_data()
{
    QTest::addColumn<TPickerKind>("kind");
    for (const TPickerKind &k : pickerKinds())
        QTest::addRow("%s", k.tag) << k;
}

// The search box, always shown under its caption, finds a part of a name or a code in any
// text column shown, never by what is not shown (the category's code, a spare field the
// company has not named); "..." beside it filters one field shown, named as its column;
// the picker is a pane of the bill's window under its lines.
void TestLinePickers::searchOverEveryTextColumn()
{
    QFETCH(TPickerKind, kind);
    ZD_FRESH_SCHEMA_DB(t);
    addRows(t.db());
    t.db().ExecSQL(u"insert into wareclass(Id, Code, Name) values (1, '3.', '紧固件')"_s);
    t.db().ExecSQL(u"update ware set ClassId=1, S08='隐3', S09='隐3'"_s);
    zdtest::ScriptedMessages messages;
    TBillFrm *frm = kind.make();
    frm->show();
    frm->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(frm));
    QTest::mouseClick(child<QPushButton>(frm, u"btnAddLine1"_s), Qt::LeftButton);
    TLinePickerFrm *picker = zdtest::shownPicker(frm);
    QVERIFY2(picker, "no picker shown");
    if (!kind.source.isEmpty())
        QTest::mouseClick(child<QRadioButton>(picker, kind.source), Qt::LeftButton);
    QLineEdit *value = picker->edtValue1();
    QVERIFY(value->isVisible());
    QVERIFY(!picker->cmbItem1()->isVisible());
    QVERIFY(!picker->CheckBox1()->isVisible());
    bool captioned = false;
    for (QLabel *l : picker->findChildren<QLabel *>())
        captioned |= l->isVisible() && l->text() == kind.caption && l->buddy() == value;
    QVERIFY2(captioned, qPrintable(kind.caption));
    QVERIFY(picker->btnFilter1() && picker->btnFilter1()->isVisible());
    QVERIFY(picker->CheckBox2() && picker->CheckBox2()->isVisible());
    TDataSet *rows = picker->Grid()->DataSet();
    QCOMPARE(rows->RecordCount(), 2);
    for (const QString &typed : kind.found) {
        value->clear();
        QTest::mouseClick(value, Qt::LeftButton);
        zdtest::typeText(value, typed);
        QVERIFY2(rows->RecordCount() == 1, qPrintable(typed));
    }
    value->clear();
    zdtest::typeText(value, u"3"_s);
    QCOMPARE(rows->RecordCount(), 0);
    value->clear();
    QCOMPARE(rows->RecordCount(), 2);
    // The titles of the text columns shown; "..." offers those and nothing else.
    QStringList titles;
    TzdDBGrid *grid = picker->Grid();
    for (int c = 0; c < grid->model()->columnCount(); ++c)
        if (!grid->isColumnHidden(c))
            titles << grid->model()->headerData(c, Qt::Horizontal).toString().replace(u'|', u' ');
    QStringList offered;
    {
        zdtest::WhenModal<TFltrDlgFrm> filter([&](TFltrDlgFrm *d) {
            auto *list = d->findChild<QListWidget *>(u"ListBox1"_s);
            for (int i = 0; i < list->count(); ++i)
                offered << list->item(i)->text();
            d->reject();
        });
        QTest::mouseClick(picker->btnFilter1(), Qt::LeftButton);
        QVERIFY(filter.seen());
    }
    QVERIFY(!offered.isEmpty());
    for (const QString &o : offered)
        QVERIFY2(titles.contains(o), qPrintable(o + u" not among "_s + titles.join(u',')));
    // A pane of the bill's window under its lines, with its own 隐藏.
    QVERIFY2(zdtest::pickerInTheWay(frm, picker).isEmpty(),
             qPrintable(zdtest::pickerInTheWay(frm, picker)));
    QVERIFY(picker->btnHide1() && picker->btnHide1()->isVisible());
    QCOMPARE(messages.unscripted(), false);
}

// The receipt's picker opens on 订单到货, whose 供应商 shows the bill's supplier, whichever
// page was shown last.
void TestLinePickers::receiptPickerOpensOnOrders()
{
    ZD_FRESH_SCHEMA_DB(t);
    addRows(t.db());
    zdtest::ScriptedMessages messages;
    auto *frm = static_cast<TBuyBillFrm *>(newBill<TBuyBillFrm>());
    frm->show(); // the pane shows with its window
    frm->DetailsAddAction1Execute();
    TBuyPickerFrm *picker = frm->Picker();
    QVERIFY(picker && picker->isVisible());
    QCOMPARE(picker->CurrentPage(), picker->OrderPage());
    TEdit *supplier = picker->OrderPage1().edtSupplier1();
    QVERIFY(supplier && supplier->isVisible());
    QCOMPARE(supplier->text(), u"供货商甲"_s);
    bool captioned = false;
    for (QLabel *l : picker->findChildren<QLabel *>())
        captioned |= l->isVisible() && l->text() == u"供应商"_s;
    QVERIFY(captioned);
    QTest::mouseClick(child<QRadioButton>(picker, u"RadioButton3"_s), Qt::LeftButton);
    QCOMPARE(picker->CurrentPage(), picker->WarePage());
    picker->close();
    frm->DetailsAddAction1Execute();
    QCOMPARE(picker->CurrentPage(), picker->OrderPage());
    QVERIFY(child<QRadioButton>(picker, u"RadioButton1"_s)->isChecked());
    QCOMPARE(messages.unscripted(), false);
}

void TestLinePickers::typedAfterPickLandsWhole_data()
{
    if (const QString missing = zdtest::xInputMissing(); !missing.isEmpty())
        QSKIP(qPrintable(missing));
    QTest::addColumn<TPickerKind>("kind");
    QTest::addColumn<bool>("autoHide");
    QTest::addColumn<uint>("seed"); // of the times between the two clicks of a double click
    // 自动隐藏 in one kind of each picker family: 增加明细 shows the pane again for each pick.
    const QStringList hiding{u"stock-in"_s, u"receipt"_s, u"sale"_s, u"payment"_s};
    uint seed = 79;
    for (const TPickerKind &k : pickerKinds()) {
        QTest::addRow("%s", k.tag) << k << false << seed++;
        if (hiding.contains(QLatin1String(k.tag)))
            QTest::addRow("%s, auto-hide", k.tag) << k << true << seed++;
    }
}

// Through the X server on a 1280x800 desktop, as a clerk works: six rows picked in a row
// from the pane, out of their order, by double click (60 to 400 ms between the clicks, as
// far as the desktop takes two clicks for one) and by a click and Enter, each followed at
// once by its figure, typed without a click and without waiting; then the pane's search
// takes "123456" and Enter, and 保存. Each row is clicked where it stood before the first
// pick: nothing moves under the pointer. Every figure is stored in the line of the row it
// was typed after, the search keeps its text.
void TestLinePickers::typedAfterPickLandsWhole()
{
    QFETCH(TPickerKind, kind);
    QFETCH(bool, autoHide);
    QFETCH(uint, seed);
    // The gestures on one engine keep the run short; what the store makes of the lines is
    // the store tests' on both.
    {
        QFETCH_GLOBAL(QString, engine);
        if (engine == u"pg"_s)
            QSKIP("the gestures run on the file engine");
    }
    constexpr int kPicks = 6;
    ZD_FRESH_SCHEMA_DB(t);
    addRows(t.db(), kPicks);
    zdtest::ScriptedMessages messages;
    zdtest::WhenModal<TStockNotEnoughDlgFrm> shortage([](TStockNotEnoughDlgFrm *) {});
    AppKeyValue2().SetBool(SettingsKey::PickerAutoHide, autoHide);
    const int stored = lastLine(t.db(), kind);
    TBillFrm *frm = kind.make();
    frm->show();
    frm->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(frm));

    TLinePickerFrm *picker = xOpenPicker(frm, kind);
    if (QTest::currentTestFailed())
        return;
    // The rows, and where each stands, read once before the first pick.
    TzdDBGrid *grid = picker->Grid();
    TDataSet *rows = grid->DataSet();
    QTRY_VERIFY_WITH_TIMEOUT(rows->RecordCount() >= kPicks, kWait);
    QList<QVariant> keys;
    QList<QPoint> cells;
    for (int r = 0; r < kPicks; ++r) {
        rows->SetRecNo(r + 1);
        keys << rowKey(rows, kind.lineKey);
        QVERIFY2(keys.last().isValid(), qPrintable(kind.lineKey));
    }
    rows->First();
    for (int r = 0; r < kPicks; ++r) {
        QModelIndex at;
        for (int c = 0; c < grid->model()->columnCount() && !at.isValid(); ++c)
            if (!grid->isColumnHidden(c))
                at = grid->model()->index(r, c);
        const QRect cell = grid->visualRect(at);
        QVERIFY2(grid->viewport()->rect().contains(cell), "the pane shows too few rows");
        cells << cell.center();
    }
    const QPoint paneAt = picker->mapToGlobal(QPoint(0, 0));

    const QList<int> order{0, 2, 1, 4, 3, 5};
    QRandomGenerator random(seed);
    const int longest =
        std::min(400, QGuiApplication::styleHints()->mouseDoubleClickInterval() - 40);
    for (int i = 0; i < kPicks; ++i) {
        if (autoHide && i > 0) {
            // Hidden by the pick before; 增加明细 shows it where it stood.
            QTRY_VERIFY_WITH_TIMEOUT(!picker->isVisible(), kWait);
            QVERIFY(xOpenPicker(frm, kind) == picker);
            QCOMPARE(picker->mapToGlobal(QPoint(0, 0)), paneAt);
        }
        const QPoint cell = cells.at(order.at(i));
        if (i % 2 == 0) {
            QVERIFY(
                zdtest::xClick(grid->viewport(), cell, 2, int(random.bounded(60, longest + 1))));
        } else {
            QVERIFY(zdtest::xClick(grid->viewport(), cell));
            QVERIFY(zdtest::xKey(u"Return"_s));
        }
        QVERIFY(zdtest::xType(QString::number(11 + i)));
    }
    QTRY_VERIFY_WITH_TIMEOUT(frm->LineData()->RecordCount() == kPicks && openEditor(frm->Grid()) &&
                                 openEditor(frm->Grid())->text() == QString::number(10 + kPicks),
                             kWait);
    if (!autoHide)
        QCOMPARE(picker->mapToGlobal(QPoint(0, 0)), paneAt);

    // What is typed into the pane's search stays there; Enter there picks nothing unfound.
    picker = xOpenPicker(frm, kind);
    if (QTest::currentTestFailed())
        return;
    QLineEdit *value = picker->edtValue1();
    QVERIFY(zdtest::xClick(value));
    QTRY_VERIFY_WITH_TIMEOUT(value->hasFocus(), kWait);
    QVERIFY(zdtest::xType(u"123456"_s));
    QVERIFY(zdtest::xKey(u"Return"_s));
    QTRY_COMPARE_WITH_TIMEOUT(value->text(), u"123456"_s, kWait);
    QVERIFY(picker->Grid()->DataSet()->IsEmpty());
    QCOMPARE(frm->LineData()->RecordCount(), kPicks);

    auto *toolBar = child<QToolBar>(frm, u"ToolBar1"_s);
    QWidget *save = toolBar->widgetForAction(child<QAction>(frm, u"SaveAction1"_s));
    QVERIFY(zdtest::xClick(save));
    QTRY_COMPARE_WITH_TIMEOUT(frm->BillState(), int(bsBrowse), kWait);
    QVERIFY2(!messages.unscripted(), qPrintable(messages.shown().join(u'|')));
    QStringList expected;
    for (int i = 0; i < kPicks; ++i)
        expected << keys.at(order.at(i)).toString() + u' ' + QString::number(11 + i);
    QCOMPARE(storedLines(t.db(), kind, stored), expected);
}

void TestLinePickers::paneFollowsBillState_data()
{
    QTest::addColumn<TPickerKind>("kind");
    QTest::addColumn<QString>("noRight"); // the refusal to a clerk without the warehouse's right
    // Rows of the bill's party only: an empty window offers none.
    QTest::addColumn<bool>("ofParty");
    const QHash<QString, QString> refused{
        {u"stock-in"_s, u"\r\n您没有主仓的入库操作权限\t"_s},
        {u"stock-out"_s, u"\r\n您没有主仓的出库操作权限\t"_s},
        {u"transfer"_s, u"\r\n您没有分仓的调入操作权限\r\n您没有主仓的调出操作权限\t"_s}};
    const QStringList parties{u"purchase invoice"_s, u"sales invoice"_s, u"payment"_s,
                              u"sales receipt"_s};
    for (const TPickerKind &k : pickerKinds())
        QTest::addRow("%s", k.tag)
            << k << refused.value(QLatin1String(k.tag)) << parties.contains(QLatin1String(k.tag));
}

// A bill through its states, its pane shown before each: whether the pane is still shown
// after the change, whether a pick that arrives anyway is taken, and what the clerk reads.
// A checked bill and an empty window take no line and hide the pane; a warehouse the clerk
// has no right to takes none either, and 增加明细 says why instead of showing the pane.
void TestLinePickers::paneFollowsBillState()
{
    QFETCH(TPickerKind, kind);
    QFETCH(QString, noRight);
    QFETCH(bool, ofParty);
    ZD_FRESH_SCHEMA_DB(t);
    addRows(t.db(), 6);
    // A clerk whose warehouse rights name neither warehouse of the bills.
    t.db().ExecSQL(u"insert into operator(LoginId, Name, Rights, Houses) "
                   "values ('clerk', '李四', '', ', 9.1., 9.2.')"_s);
    zdtest::ScriptedMessages messages;
    zdtest::WhenModal<TStockNotEnoughDlgFrm> shortage([](TStockNotEnoughDlgFrm *) {});
    TBillFrm *frm = kind.make();
    frm->show();
    frm->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(frm));
    auto *add = child<QPushButton>(frm, u"btnAddLine1"_s);
    QTest::mouseClick(add, Qt::LeftButton);
    TLinePickerFrm *picker = zdtest::shownPicker(frm);
    QVERIFY2(picker, "no picker shown");
    QVariantList picked;
    const auto trigger = [frm](const char *action) {
        child<QAction>(frm, QLatin1String(action))->trigger();
    };
    // What the clerk meets: the pane, a pick of a row not picked before, the words.
    const auto meet = [&](const QString &state) {
        const bool shown = picker->isVisible();
        messages.clear();
        const int lines = frm->LineData()->RecordCount();
        // From the kind's page, whichever the pane opened on.
        if (!kind.source.isEmpty())
            child<QRadioButton>(picker, kind.source)->click();
        TDataSet *rows = picker->Grid()->DataSet();
        if (!rows->Active() || rows->IsEmpty())
            return u"%1: %2, nothing offered"_s.arg(state, shown ? u"shown"_s : u"hidden"_s);
        {
            for (rows->First(); !rows->Eof() && picked.contains(rowKey(rows, kind.lineKey));)
                rows->Next();
            if (!rows->Eof())
                picked << rowKey(rows, kind.lineKey);
        }
        picker->PickCurrent();
        const bool taken = frm->LineData()->RecordCount() == lines + 1;
        return u"%1: %2, %3%4"_s.arg(
            state, shown ? u"shown"_s : u"hidden"_s, taken ? u"taken"_s : u"refused"_s,
            messages.shown().isEmpty() ? QString() : u", "_s + messages.shown().join(u'|'));
    };
    const auto showPane = [&] {
        if (!picker->isVisible())
            QTest::mouseClick(add, Qt::LeftButton);
    };
    QStringList met, expected;
    const QString checked = u"\r\n该单据已审核,不能增加明细.\t"_s;
    const QString closed = u"\r\n没有打开的单据,不能增加明细. 请先新建或打开一张单据.\t"_s;

    met << meet(u"新建"_s);
    expected << u"新建: shown, taken"_s;
    QTRY_VERIFY_WITH_TIMEOUT(openEditor(frm->Grid()), kWait);
    openEditor(frm->Grid())->setText(u"7"_s);
    trigger("SaveAction1");
    QCOMPARE(frm->BillState(), int(bsBrowse));

    showPane();
    met << meet(u"浏览"_s);
    expected << u"浏览: shown, taken"_s;
    QCOMPARE(frm->BillState(), int(bsModified));
    met << meet(u"修改"_s);
    expected << u"修改: shown, taken"_s;
    messages.expect(MsgAnswer::Ok);
    trigger("CancelAction1");
    QCOMPARE(frm->BillState(), int(bsBrowse));

    showPane();
    trigger("CheckAction1");
    QCOMPARE(frm->BillState(), int(bsChecked));
    // The keys back in the bill, none left in the hidden pane.
    QVERIFY(!picker->isAncestorOf(QApplication::focusWidget()));
    met << meet(u"审核"_s);
    expected << u"审核: hidden, refused, "_s + checked;
    // Enter past the last line and 增加明细 open nothing.
    emit frm->Grid()->OnNewRow(frm->Grid());
    QVERIFY(!add->isEnabled());
    QVERIFY(!picker->isVisible());
    trigger("UnchkAction1");
    QCOMPARE(frm->BillState(), int(bsBrowse));

    CurrentOperator().LoginId = u"clerk"_s;
    messages.clear();
    QTest::mouseClick(add, Qt::LeftButton);
    const QString told = messages.shown().join(u'|');
    met << meet(u"no right"_s);
    if (noRight.isEmpty()) {
        QCOMPARE(told, QString());
        expected << u"no right: shown, taken"_s;
        messages.expect(MsgAnswer::Ok);
        trigger("CancelAction1");
    } else {
        QCOMPARE(told, noRight);
        expected << u"no right: hidden, refused, "_s + noRight;
    }
    CurrentOperator().LoginId = u"sa"_s;

    showPane();
    QVERIFY(picker->isVisible());
    messages.expect(MsgAnswer::Ok);
    trigger("DropAction1");
    QCOMPARE(frm->BillState(), int(bsClosed));
    met << meet(u"关闭"_s);
    expected << (ofParty ? u"关闭: hidden, nothing offered"_s
                         : u"关闭: hidden, refused, "_s + closed);
    emit frm->Grid()->OnNewRow(frm->Grid());
    QVERIFY(!picker->isVisible());
    QCOMPARE(met, expected);
    QCOMPARE(messages.unscripted(), false);
}

QTEST_MAIN(TestLinePickers)
#include "test_linepickers.moc"
