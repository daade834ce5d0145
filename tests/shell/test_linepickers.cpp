// The line picker of every bill as the clerk meets it: one search over every text column,
// and, on a desktop with a window manager, keys and clicks sent through the X server: what
// is typed after a pick lands whole in the picked line while the picker stays above the
// bill, and what is typed into the picker's search stays there.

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
#include "tests/shell/BillMasters.h"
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
#include <QScreen>
#include <QSqlQuery>
#include <QToolBar>
#include <QtTest>
#include <functional>

using namespace Qt::StringLiterals;
using zdtest::child;

namespace {

// Two of everything a picker offers: wares 螺丝 (W1) and 电阻 (W2), two receipts from the
// supplier with one line each, two sales to the client; 1000 open on each.
void addRows(TDatabase &db)
{
    shelltest::addBillMasters(db);
    for (const QString &sql : {
             u"insert into ware(Id, Code, Name, LookId, Unit, InPrice, OutPrice) "
             "values (1, 'W1', '螺丝', 'LS', '个', 1.5, 2.5)"_s,
             u"insert into ware(Id, Code, Name, LookId, Unit, InPrice, OutPrice) "
             "values (2, 'W2', '电阻', 'DZ', '个', 1.5, 2.5)"_s,
         })
        db.ExecSQL(sql);
    for (int i : {1, 2}) {
        db.ExecSQL(u"insert into buy(Id, Code, Billman, BizDate, TypeId, SupplierId, DeptId, "
                   "BuymanId, TotalFund) values (%1, 'B%1', 'sa', '2024-03-01', 1, 1, 1, 1, "
                   "1000)"_s.arg(i));
        db.ExecSQL(u"insert into buydl(dlId, MastId, WareId, Qty, Price, Fund) "
                   "values (%1, %1, %1, 10, 100, 1000)"_s.arg(i));
        db.ExecSQL(u"insert into sale(Id, Code, Billman, BizDate, TypeId, ClientId, SalemanId, "
                   "DeptId, TotalFund) values (%1, 'S%1', 'sa', '2024-03-01', 1, 1, 1, 1, "
                   "1000)"_s.arg(i));
        db.ExecSQL(u"insert into saledl(dlId, MastId, WareId, UnitRate, Qty, Price, Discount, "
                   "Fund) values (%1, %1, %1, 1, 10, 100, 1, 1000)"_s.arg(i));
    }
}

// A new bill of the window's kind, every header choice made (a transfer between the two
// warehouses, an invoice with its number).
template <class Frm> TBillFrm *newBill()
{
    auto *frm = new Frm(nullptr);
    frm->setAttribute(Qt::WA_DeleteOnClose, false);
    frm->NewAction1Execute();
    zdtest::chooseEveryHeaderChoice(frm);
    if (auto *to = frm->template findChild<TComboBox *>(u"lkpHouse2"_s); to && to->count() > 1)
        to->setCurrentIndex(1);
    if (auto *number = frm->template findChild<TzdEdit *>(u"edtInvNo1"_s))
        number->setText(u"N1"_s);
    return frm;
}

struct TPickerKind
{
    const char *tag;
    std::function<TBillFrm *()> make;
    QString source;     // the radio button of the page picked from; empty: as it opens
    QString entryField; // the cell typed after a pick
    QString lineTable;
    QString caption;   // of its search box
    int bottomGap;     // between its frame and the screen's bottom
    QStringList found; // each typed into the search finds one row
};

QList<TPickerKind> pickerKinds()
{
    const QStringList wares{u"螺"_s, u"W2"_s}, bought{u"B2"_s}, sold{u"S2"_s};
    const QString search = u"搜索(&L)"_s;
    return {
        {"stock-in", newBill<TPutinBillFrm>, QString(), u"Qty"_s, u"putindl"_s, search, 60, wares},
        {"stock-out", newBill<TTakeoutBillFrm>, QString(), u"Qty"_s, u"takeoutdl"_s, search, 60,
         wares},
        {"transfer", newBill<TMoveBillFrm>, QString(), u"Qty"_s, u"movedl"_s, search, 60, wares},
        {"stocktake", newBill<TRegulateBillFrm>, QString(), u"ReguQty"_s, u"regulatedl"_s, search,
         60, wares},
        {"purchase plan", newBill<TbuPlanBillFrm>, QString(), u"Qty"_s, u"buplanfrmdl"_s,
         u"快速搜索(F3)"_s, 30, wares},
        {"purchase application", newBill<TAppBillFrm>, u"RadioButton2"_s, u"Qty"_s, u"buappfrmdl"_s,
         u"搜索(F3)"_s, 30, wares},
        {"inquiry", newBill<TInquiryBillFrm>, u"RadioButton3"_s, u"Qty"_s, u"buinquiryfrmdl"_s,
         u"搜索(&F)"_s, 30, wares},
        {"purchase order", newBill<TbuOrderBillFrm>, u"RadioButton4"_s, u"Qty"_s, u"buorderfrmdl"_s,
         search, 30, wares},
        {"receipt", newBill<TBuyBillFrm>, u"RadioButton3"_s, u"Qty"_s, u"buydl"_s, search, 30,
         wares},
        {"quality check", newBill<TbuQualiBillFrm>, QString(), u"dlNote"_s, u"buqualifrmdl"_s,
         search, 30, wares},
        {"purchase invoice", newBill<TbuInvBillFrm>, QString(), u"dlNote"_s, u"buinvfrmdl"_s,
         search, 30, wares},
        {"quotation", newBill<TQuotationBillFrm>, QString(), u"Qty"_s, u"slquotfrmdl"_s, search, 30,
         wares},
        {"sales order", newBill<TOrderBillFrm>, QString(), u"Qty"_s, u"slorderfrmdl"_s, search, 30,
         wares},
        {"sale", newBill<TSaleBillFrm>, QString(), u"Qty"_s, u"saledl"_s, search, 30, wares},
        {"sales invoice", newBill<TSlInvBillFrm>, QString(), u"dlNote"_s, u"slinvfrmdl"_s, search,
         30, wares},
        {"payment", newBill<TPayBillFrm>, QString(), u"dlPayFund"_s, u"paymentdl"_s, search, 30,
         bought},
        {"sales receipt", newBill<TReceiptBillFrm>, QString(), u"dlPayFund"_s, u"receiptdl"_s,
         search, 30, sold},
    };
}

QLineEdit *openEditor(TzdBillGrid *grid)
{
    auto *delegate = qobject_cast<TGridDelegate *>(grid->itemDelegate());
    return grid->EditorOpen() && delegate ? qobject_cast<QLineEdit *>(delegate->OpenEditor())
                                          : nullptr;
}

int lastLine(TDatabase &db, const TPickerKind &kind)
{
    return zdtest::queryInt(db, u"select coalesce(max(dlId), 0) from %1"_s.arg(kind.lineTable));
}

// The typed cells of the lines stored after line `after`.
QStringList storedEntries(TDatabase &db, const TPickerKind &kind, int after)
{
    QStringList stored;
    QSqlQuery q = db.OpenQuery(u"select %1 from %2 where dlId > %3 order by dlId"_s.arg(
        kind.entryField, kind.lineTable, QString::number(after)));
    while (q.next()) {
        bool number = false;
        const double figure = q.value(0).toDouble(&number);
        stored << (number ? QString::number(figure) : q.value(0).toString());
    }
    return stored;
}

// On a loaded machine the window manager may take its time.
constexpr int kWait = 10000;

} // namespace

Q_DECLARE_METATYPE(TPickerKind)

class TestLinePickers : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase_data() { zdtest::addEngineRows(); }
    void init()
    {
        ResetAppSettings();
        CurrentOperator().LoginId = u"sa"_s;
        CurrentOperator().Rights.clear();
        NegativeStockPolicy = 0;
    }
    void cleanup() { zdtest::deleteWindows<TBillFrm>(); }

    void searchOverEveryTextColumn_data();
    void searchOverEveryTextColumn();
    void receiptPickerOpensOnOrders();
    void typedAfterPickLandsWhole_data();
    void typedAfterPickLandsWhole();

private:
    // The bill's picker shown on the kind's page, through 增加明细 when it is not shown.
    TLinePickerFrm *xOpenPicker(TBillFrm *frm, const TPickerKind &kind);
    // Picks the row with a double click or with a click and Enter.
    void xPick(TBillFrm *frm, const TPickerKind &kind, int row, bool doubleClick);
    // The figure typed once the bill has the keyboard.
    void xTypeFigure(TBillFrm *frm, const TPickerKind &kind, const QString &figure);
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
// the picker stands its gap above the screen's bottom.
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
    // Wholly on the screen, at most 150 right of the bill and, where a window manager does
    // not frame it at its own pace, exactly its gap above the bottom.
    const QRect screen = picker->screen()->availableGeometry();
    if (QGuiApplication::platformName() == u"offscreen"_s)
        QCOMPARE(picker->frameGeometry().bottom(), screen.bottom() - kind.bottomGap);
    QTRY_VERIFY_WITH_TIMEOUT(screen.contains(picker->frameGeometry()), kWait);
    QVERIFY(picker->frameGeometry().left() <= frm->frameGeometry().left() + 150);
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
    QTest::addColumn<QRect>("bill"); // where the bill window stands
    // The picker's usual place covers the bill's lines, or lies partly off the screen (one
    // kind of each picker family).
    const QRect left(40, 40, 900, 620), right(409, 40, 860, 620);
    const QStringList atRight{u"stock-in"_s, u"receipt"_s, u"sale"_s, u"payment"_s};
    for (const TPickerKind &k : pickerKinds()) {
        QTest::addRow("%s", k.tag) << k << false << left;
        if (atRight.contains(QLatin1String(k.tag)))
            QTest::addRow("%s, bill at the right", k.tag) << k << false << right;
        QTest::addRow("%s, auto-hide", k.tag) << k << true << left;
    }
}

// Through the X server on a 1280x800 desktop: 增加明细, a double click on a row, "100"; a
// click on another row and Enter, "250"; a click into the picker's search, "123456" and
// Enter; 保存. Each figure is typed in sight: the picker, wholly on the screen, stays open
// beside the bill unless 自动隐藏 hides it, and never covers the cell typed in. The bill
// stores 100 and 250, the search holds 123456.
void TestLinePickers::typedAfterPickLandsWhole()
{
    QFETCH(TPickerKind, kind);
    QFETCH(bool, autoHide);
    QFETCH(QRect, bill);
    ZD_FRESH_SCHEMA_DB(t);
    addRows(t.db());
    zdtest::ScriptedMessages messages;
    zdtest::WhenModal<TStockNotEnoughDlgFrm> shortage([](TStockNotEnoughDlgFrm *) {});
    AppKeyValue2().SetBool(SettingsKey::PickerAutoHide, autoHide);
    const int stored = lastLine(t.db(), kind);
    TBillFrm *frm = kind.make();
    frm->resize(bill.size());
    frm->show();
    frm->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(frm));
    // Where the clerk put it (it opens at the mouse), asked again while the window manager
    // still places it by its own rule.
    QTRY_VERIFY_WITH_TIMEOUT(
        [&] {
            if (frm->pos() != bill.topLeft())
                frm->move(bill.topLeft());
            return zdtest::xSettled(frm) && frm->pos() == bill.topLeft();
        }(),
        kWait);

    // The first row with a double click, the second with a click and Enter.
    for (const auto &[row, figure] : {std::pair{0, u"100"_s}, std::pair{1, u"250"_s}}) {
        xPick(frm, kind, row, row == 0);
        if (QTest::currentTestFailed())
            return;
        // Every picker alike: open for the next pick unless 自动隐藏 is ticked.
        QTRY_COMPARE_WITH_TIMEOUT(zdtest::shownPicker(frm) == nullptr, autoHide, kWait);
        xTypeFigure(frm, kind, figure);
        if (QTest::currentTestFailed())
            return;
    }

    TLinePickerFrm *picker = xOpenPicker(frm, kind);
    if (QTest::currentTestFailed())
        return;
    QLineEdit *value = picker->edtValue1();
    QVERIFY(zdtest::xClick(value));
    QTRY_VERIFY_WITH_TIMEOUT(QApplication::activeWindow() == picker && value->hasFocus(), kWait);
    QVERIFY(zdtest::xType(u"123456"_s));
    QVERIFY(zdtest::xKey(u"Return"_s));
    QTRY_COMPARE_WITH_TIMEOUT(value->text(), u"123456"_s, kWait);
    QVERIFY(picker->Grid()->DataSet()->IsEmpty());
    QCOMPARE(frm->LineData()->RecordCount(), 2);

    auto *toolBar = child<QToolBar>(frm, u"ToolBar1"_s);
    QWidget *save = toolBar->widgetForAction(child<QAction>(frm, u"SaveAction1"_s));
    QVERIFY(zdtest::xClick(save));
    QTRY_COMPARE_WITH_TIMEOUT(frm->BillState(), int(bsBrowse), kWait);
    QVERIFY2(!messages.unscripted(), qPrintable(messages.shown().join(u'|')));
    QCOMPARE(storedEntries(t.db(), kind, stored), (QStringList{u"100"_s, u"250"_s}));
}

TLinePickerFrm *TestLinePickers::xOpenPicker(TBillFrm *frm, const TPickerKind &kind)
{
    TLinePickerFrm *picker = zdtest::shownPicker(frm);
    if (!picker) {
        auto *add = child<QPushButton>(frm, u"btnAddLine1"_s);
        [&] { QVERIFY(add && zdtest::xClick(add)); }();
        if (QTest::currentTestFailed())
            return nullptr;
        [&] {
            QTRY_VERIFY_WITH_TIMEOUT((picker = zdtest::shownPicker(frm)) != nullptr, kWait);
            // Where the window manager put it, and the keyboard its.
            QTRY_VERIFY_WITH_TIMEOUT(QApplication::activeWindow() == picker, kWait);
        }();
        if (QTest::currentTestFailed())
            return nullptr;
    }
    // Clicked where the X server shows it, once the window manager framed it and it stands still.
    [&] { QTRY_VERIFY_WITH_TIMEOUT(zdtest::xStill(picker), kWait); }();
    if (QTest::currentTestFailed())
        return nullptr;
    if (!kind.source.isEmpty()) {
        auto *radio = child<QRadioButton>(picker, kind.source);
        if (!radio->isChecked()) {
            [&] {
                QVERIFY(zdtest::xClick(radio, QPoint(6, radio->height() / 2)));
                QTRY_VERIFY_WITH_TIMEOUT(radio->isChecked(), kWait);
            }();
        }
    }
    return picker;
}

void TestLinePickers::xPick(TBillFrm *frm, const TPickerKind &kind, int row, bool doubleClick)
{
    TLinePickerFrm *picker = xOpenPicker(frm, kind);
    if (!picker)
        return;
    TzdDBGrid *grid = picker->Grid();
    QTRY_VERIFY_WITH_TIMEOUT(grid->DataSet()->RecordCount() > row, kWait);
    QModelIndex at;
    for (int c = 0; c < grid->model()->columnCount() && !at.isValid(); ++c)
        if (!grid->isColumnHidden(c))
            at = grid->model()->index(row, c);
    grid->scrollTo(at);
    const QPoint cell = grid->visualRect(at).center();
    const int lines = frm->LineData()->RecordCount();
    if (doubleClick) {
        QVERIFY(zdtest::xClick(grid->viewport(), cell, 2));
    } else {
        QVERIFY(zdtest::xClick(grid->viewport(), cell));
        QTRY_VERIFY_WITH_TIMEOUT(
            QApplication::activeWindow() == picker && grid->currentIndex().row() == row, kWait);
        QVERIFY(zdtest::xKey(u"Return"_s));
    }
    QTRY_COMPARE_WITH_TIMEOUT(frm->LineData()->RecordCount(), lines + 1, kWait);
}

void TestLinePickers::xTypeFigure(TBillFrm *frm, const TPickerKind &kind, const QString &figure)
{
    TzdBillGrid *grid = frm->Grid();
    QTRY_VERIFY2_WITH_TIMEOUT(QApplication::activeWindow() == frm && zdtest::entryReady(grid),
                              "the bill has not the keyboard after the pick", kWait);
    QVERIFY(zdtest::currentCellShown(grid, kind.entryField));
    if (TLinePickerFrm *picker = zdtest::shownPicker(frm)) {
        // Clear of the cell, where the figure is seen as it is typed.
        QTRY_VERIFY2_WITH_TIMEOUT(zdtest::pickerInTheWay(frm, picker).isEmpty(),
                                  qPrintable(zdtest::pickerInTheWay(frm, picker)), kWait);
        // Shown above the bill, ready for the next pick.
        const quint64 p = picker->windowHandle()->winId(), b = frm->windowHandle()->winId();
        QTRY_VERIFY_WITH_TIMEOUT(
            [&] {
                const QList<quint64> order = zdtest::rootWindows(u"_NET_CLIENT_LIST_STACKING"_s);
                return order.contains(p) && order.indexOf(p) > order.indexOf(b);
            }(),
            kWait);
    }
    QVERIFY(zdtest::xType(figure));
    QTRY_VERIFY_WITH_TIMEOUT(openEditor(grid) && openEditor(grid)->text() == figure, kWait);
}

QTEST_MAIN(TestLinePickers)
#include "test_linepickers.moc"
