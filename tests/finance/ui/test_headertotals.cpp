// Every header figure made of the lines (合计 of the payment, the receipt, the quality check
// and the three sales bills) against the grid's footer and a hand sum, after each gesture
// that changes a line: a figure typed and left in the cell editor before a click in the
// picker pane, in the header or on the direction, a pick, 删除该行, 取消 and a load. Where
// the gesture leaves the line being edited, reading the figure must leave it so. Clicks go
// through the X server under a window manager, else through Qt.

#include "core/DataSet.h"
#include "core/Field.h"
#include "core/Variants.h"
#include "finance/ui/FinanceBillFrms.h"
#include "purchasing/BuyQueries.h"
#include "purchasing/ui/PurchaseBillFrms.h"
#include "sales/ui/SaleBillFrms.h"
#include "sales/ui/SalesBillFrms.h"
#include "tests/finance/FinanceFixture.h"
#include "tests/support/Children.h"
#include "tests/support/GridTyping.h"
#include "tests/support/PickThenType.h"
#include "tests/support/ScriptedMessages.h"
#include "tests/support/XInput.h"
#include "ui/TzdBillGrid.h"
#include "ui/TzdEdit.h"
#include "ui/lists/LookupCombo.h"

#include <QCheckBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QtTest>
#include <functional>

using namespace Qt::StringLiterals;
using zdtest::child;

namespace {

constexpr int kWait = 60000;

bool viaX()
{
    return zdtest::xInputMissing().isEmpty();
}

void click(QWidget *w, const QPoint &at)
{
    if (viaX())
        QVERIFY(zdtest::xClick(w, at));
    else
        QTest::mouseClick(w, Qt::LeftButton, {}, at);
}

void click(QWidget *w)
{
    click(w, w->rect().center());
}

// Row `row` of the picker's grid, as the clerk clicks it once.
void clickRow(TzdDBGrid *rows, int row)
{
    QModelIndex at;
    for (int c = 0; c < rows->model()->columnCount() && !at.isValid(); ++c)
        if (!rows->isColumnHidden(c))
            at = rows->model()->index(row, c);
    QVERIFY(at.isValid());
    rows->scrollTo(at);
    click(rows->viewport(), rows->visualRect(at).center());
}

// The figure a header edit shows ("" reads as none).
double shown(TBillFrm *frm)
{
    QString text = child<TzdEdit>(frm, u"edtTotalFund1"_s)->text();
    text.remove(u',');
    bool ok = false;
    const double v = text.toDouble(&ok);
    return ok ? v : -1e9;
}

struct TKind
{
    QString sumField;   // the lines' figure the header adds up
    QString typedField; // the cell a clerk types it in (empty: read-only)
    QString typed;      // the text typed there, and the line figure it gives when posted
    double lines[2];    // the figures of the first and second line as picked
    double ownAmount;   // the header's own money in the figure (预付, 运费)
    QString table;      // where the bill is stored
};

const QHash<QString, TKind> &kinds()
{
    static const QHash<QString, TKind> k{
        // Open receipts of 20 and 60; 预付 5.
        {u"payment"_s, {u"dlPayFund"_s, u"dlPayFund"_s, u"0.4"_s, {20, 60}, 5, u"payment"_s}},
        // Open sales of 100 and 30; 预付 5.
        {u"receipt"_s, {u"dlPayFund"_s, u"dlPayFund"_s, u"40"_s, {100, 30}, 5, u"receipt"_s}},
        // Receipt lines of 6.00 and 4.00 checked.
        {u"quality"_s, {u"Fund"_s, {}, {}, {6, 4}, 0, u"buqualifrm"_s}},
        // 6 × 10 and 2 × 5; a sale's freight 5.
        {u"sale"_s, {u"Fund"_s, u"Qty"_s, u"3"_s, {60, 10}, 5, u"sale"_s}},
        {u"quotation"_s, {u"Fund"_s, u"Qty"_s, u"3"_s, {60, 10}, 0, u"slquotfrm"_s}},
        {u"order"_s, {u"Fund"_s, u"Qty"_s, u"3"_s, {60, 10}, 0, u"slorderfrm"_s}},
    };
    return k;
}

void addSources(TDatabase &db)
{
    fintest::addRows(db);
    purtest::savedReceipt({1});    // 20
    purtest::savedReceipt({1, 2}); // 20 + 40
    for (const auto &[id, fund] : {std::pair{11, 100.0}, std::pair{12, 30.0}}) {
        db.ExecSQL(
            u"insert into sale(Id, Code, BizDate, ClientId, TypeId, TotalFund, "
            "Billman) values (:i, :c, '2024-04-01', 1, 1, :f, 'sa')"_s,
            {DBParam(u"i"_s, id), DBParam(u"c"_s, u"XS24040%1"_s.arg(id)), DBParam(u"f"_s, fund)});
        db.ExecSQL(u"insert into saledl(dlId, MastId, WareId, Qty, Price, Fund) values (:i, :i, "
                   "1, 1, :f, :f)"_s,
                   {DBParam(u"i"_s, id), DBParam(u"f"_s, fund)});
    }
    db.ExecSQL(u"insert into buy(Id, Code, TypeId) values (70, 'AR70', 1)"_s);
    for (const auto &[id, fund] : {std::pair{71, 6.0}, std::pair{72, 4.0}})
        db.ExecSQL(u"insert into buydl(dlId, MastId, WareId, Qty, Price, Fund) values (:i, 70, "
                   "1, 1, :f, :f)"_s,
                   {DBParam(u"i"_s, id), DBParam(u"f"_s, fund)});
}

TBillFrm *newBill(const QString &kind)
{
    TBillFrm *frm = nullptr;
    if (kind == u"payment"_s)
        frm = new TPayBillFrm(nullptr);
    else if (kind == u"receipt"_s)
        frm = new TReceiptBillFrm(nullptr);
    else if (kind == u"quality"_s)
        frm = new TbuQualiBillFrm(nullptr);
    else if (kind == u"sale"_s)
        frm = new TSaleBillFrm(nullptr);
    else if (kind == u"quotation"_s)
        frm = new TQuotationBillFrm(nullptr);
    else
        frm = new TOrderBillFrm(nullptr);
    frm->setAttribute(Qt::WA_DeleteOnClose, false);
    frm->resize(900, 600);
    frm->NewAction1Execute();
    if (auto *client = frm->findChild<TComboBox *>(u"lkpClient1"_s))
        client->setCurrentIndex(0);
    zdtest::chooseEveryHeaderChoice(frm);
    const char *own = kind == u"sale"_s ? "edtTranscosts1" : "edtPrefund1";
    if (kinds().value(kind).ownAmount != 0)
        child<TzdEdit>(frm, QLatin1String(own))
            ->setText(QString::number(kinds().value(kind).ownAmount));
    frm->show();
    frm->activateWindow();
    return frm;
}

// The settling bill's picker pane, shown with 增加明细 and left shown after a pick.
TLinePickerFrm *settlePane(TBillFrm *frm)
{
    TLinePickerFrm *picker = zdtest::shownPicker(frm);
    if (!picker) {
        click(child<QPushButton>(frm, u"btnAddLine1"_s));
        (void)QTest::qWaitFor([&] { return (picker = zdtest::shownPicker(frm)) != nullptr; },
                              kWait);
    }
    if (!picker)
        return nullptr;
    if (QCheckBox *hides = picker->CheckBox2(); hides && hides->isChecked())
        hides->setChecked(false);
    return picker;
}

// Line `which` (0, 1) of the kind's fixture, added as the kind's pick adds it.
void pick(TBillFrm *frm, const QString &kind, int which)
{
    const int before = frm->LineData()->RecordCount();
    if (kind == u"payment"_s || kind == u"receipt"_s) {
        TLinePickerFrm *pane = settlePane(frm);
        QVERIFY2(pane, "no picker shown");
        TzdDBGrid *rows = pane->Grid();
        // The pane lists the bills by number that the bill leaves open: a fixture bill
        // picked before is taken whole, so the one wanted comes first.
        QTRY_VERIFY_WITH_TIMEOUT(rows->DataSet()->RecordCount() == 2 - which, kWait);
        clickRow(rows, 0);
        if (viaX())
            QVERIFY(zdtest::xKey(u"Return"_s));
        else
            QTest::keyClick(rows, Qt::Key_Return);
    } else if (kind == u"quality"_s) {
        RBuyDetail row;
        row.dlId = 71 + which;
        row.WareId = 1;
        row.Qty = 1.0;
        row.Price = row.Fund = kinds().value(kind).lines[which];
        QVERIFY(static_cast<TbuQualiBillFrm *>(frm)->AddArrivalLine(row));
    } else {
        RWare w{};
        w.Id = 1 + which;
        w.Code = u"W%1"_s.arg(w.Id);
        bool added = false;
        if (auto *s = qobject_cast<TSaleBillFrm *>(frm))
            added = s->AddWareLine(w);
        else if (auto *q = qobject_cast<TQuotationBillFrm *>(frm))
            added = q->AddWareLine(w);
        else
            added = static_cast<TOrderBillFrm *>(frm)->AddWareLine(w);
        QVERIFY(added);
        TDataSet *lines = frm->LineData();
        lines->Edit();
        lines->FieldByName(u"Qty"_s)->SetAsFloat(which == 0 ? 6 : 2);
        lines->FieldByName(u"Price"_s)->SetAsFloat(which == 0 ? 10 : 5);
        lines->Post();
    }
    QTRY_COMPARE_WITH_TIMEOUT(frm->LineData()->RecordCount(), before + 1, kWait);
}

void save(TBillFrm *frm, const zdtest::ScriptedMessages &messages)
{
    frm->SaveAction1Execute();
    QVERIFY2(frm->BillState() == bsBrowse, messages.last().toUtf8().constData());
}

// The current line's figure typed into its cell editor, which stays open.
void typeFigure(TBillFrm *frm, const TKind &k)
{
    QVERIFY(zdtest::typeIntoCell(frm->Grid(), k.typedField, k.typed));
}

} // namespace

class TestHeaderTotals : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase_data() { zdtest::addEngineRows(); }
    void init()
    {
        fintest::loginAs(u"sa"_s);
        CurrentOperator().Rights += u"1017,1070,10002,"_s;
        for (int r = 1; r <= 1200; ++r)
            CurrentOperator().Rights += QString::number(r) + u","_s;
    }
    void cleanup() { zdtest::deleteWindows<TBillFrm>(); }

    void headerFollowsLines_data();
    void headerFollowsLines();
};

void TestHeaderTotals::headerFollowsLines_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("path");
    // What each path leaves, by hand, comes from the fixture's figures (TKind).
    const QStringList settling{u"payment"_s, u"receipt"_s};
    const QStringList typing{u"payment"_s, u"receipt"_s, u"sale"_s, u"quotation"_s, u"order"_s};
    for (const QString &kind : QStringList{u"payment"_s, u"receipt"_s, u"quality"_s, u"sale"_s,
                                           u"quotation"_s, u"order"_s}) {
        QTest::addRow("%s, picked", qPrintable(kind)) << kind << u"picked"_s;
        if (settling.contains(kind))
            QTest::addRow("%s, typed then a pane row clicked", qPrintable(kind))
                << kind << u"typed, pane"_s;
        if (typing.contains(kind))
            QTest::addRow("%s, typed then the header clicked", qPrintable(kind))
                << kind << u"typed, header"_s;
        if (kind == u"receipt"_s)
            QTest::addRow("%s, typed then 方向 switched", qPrintable(kind))
                << kind << u"typed, direction"_s;
        if (kind == u"sale"_s)
            QTest::addRow("%s, typed then 运费 typed", qPrintable(kind))
                << kind << u"typed, freight"_s;
        QTest::addRow("%s, 删除该行", qPrintable(kind)) << kind << u"deleted"_s;
        QTest::addRow("%s, 取消", qPrintable(kind)) << kind << u"cancelled"_s;
        QTest::addRow("%s, loaded", qPrintable(kind)) << kind << u"loaded"_s;
    }
}

void TestHeaderTotals::headerFollowsLines()
{
    QFETCH(QString, kind);
    QFETCH(QString, path);
    ZD_FRESH_SCHEMA_DB(t);
    addSources(t.db());
    zdtest::ScriptedMessages messages;
    const TKind k = kinds().value(kind);
    TBillFrm *frm = newBill(kind);
    QVERIFY(QTest::qWaitForWindowActive(frm));
    if (viaX())
        QVERIFY(zdtest::xStill(frm));
    double own = k.ownAmount;
    double lines = 0; // the hand sum of the lines' figures
    bool editing = false;

    pick(frm, kind, 0);
    if (QTest::currentTestFailed())
        return;
    lines = k.lines[0];
    if (path == u"picked"_s) {
        pick(frm, kind, 1);
        lines += k.lines[1];
    } else if (path.startsWith(u"typed"_s)) {
        typeFigure(frm, k);
        if (QTest::currentTestFailed())
            return;
        // A sales line takes its amount from the quantity when it is posted.
        const bool postedFigure = k.sumField == k.typedField;
        if (postedFigure)
            lines = k.typed.toDouble();
        editing = true;
        if (path == u"typed, pane"_s) {
            TLinePickerFrm *pane = settlePane(frm);
            QVERIFY2(pane, "no picker shown");
            // The other fixture bill, the only one open while the first is taken whole.
            clickRow(pane->Grid(), 0);
        } else if (path == u"typed, header"_s) {
            click(frm->findChild<TzdEdit *>(u"edtNote1"_s));
        } else if (path == u"typed, direction"_s) {
            click(child<QRadioButton>(frm, u"rbSignDown1"_s), QPoint(4, 8));
            QTRY_VERIFY_WITH_TIMEOUT(child<QRadioButton>(frm, u"rbSignDown1"_s)->isChecked(),
                                     kWait);
        } else if (path == u"typed, freight"_s) {
            auto *freight = child<TzdEdit>(frm, u"edtTranscosts1"_s);
            click(freight);
            QTRY_VERIFY_WITH_TIMEOUT(freight->hasFocus(), kWait);
            freight->selectAll();
            QTest::keyClicks(freight, u"7"_s);
            own = 7;
        }
    } else if (path == u"deleted"_s) {
        pick(frm, kind, 1);
        save(frm, messages);
        frm->LineData()->First();
        frm->DetailsDeleteAction1Execute();
        lines = k.lines[1];
    } else if (path == u"cancelled"_s) {
        pick(frm, kind, 1);
        save(frm, messages);
        frm->LineData()->First();
        frm->DetailsDeleteAction1Execute();
        QTRY_COMPARE_WITH_TIMEOUT(shown(frm), k.lines[1] + own, kWait);
        messages.expect(MsgAnswer::Ok);
        frm->CancelAction1Execute();
        QCOMPARE(frm->BillState(), int(bsBrowse));
        lines = k.lines[0] + k.lines[1];
    } else if (path == u"loaded"_s) {
        // The bill stored, a new one shown, then the stored one again.
        pick(frm, kind, 1);
        save(frm, messages);
        const QString code = child<QLabel>(frm, u"txtCode1"_s)->text();
        const int id = VarToInt(t.db().FirstValue(u"select Id from %1 where Code=:c"_s.arg(k.table),
                                                  {DBParam(u"c"_s, code)}));
        frm->NewAction1Execute();
        QTRY_COMPARE_WITH_TIMEOUT(frm->Grid()->FooterValue(k.sumField), 0.0, kWait);
        QVERIFY(frm->LoadBill(id));
        lines = k.lines[0] + k.lines[1];
    }
    if (QTest::currentTestFailed())
        return;

    QTRY_COMPARE_WITH_TIMEOUT(frm->Grid()->FooterValue(k.sumField), lines, kWait);
    QTRY_COMPARE_WITH_TIMEOUT(shown(frm), lines + own, kWait);
    QCOMPARE(shown(frm), frm->Grid()->FooterValue(k.sumField) + own);
    // The bills of wares show it as their amounts, in cents.
    if (k.sumField == u"Fund"_s)
        QCOMPARE(child<TzdEdit>(frm, u"edtTotalFund1"_s)->text(),
                 QString::number(lines + own, 'f', 2));
    if (editing)
        QVERIFY2(frm->LineData()->State() == TDataSetState::Edit, "the line was posted");
    QVERIFY2(!messages.unscripted(), qPrintable(messages.shown().join(u'|')));
}

QTEST_MAIN(TestHeaderTotals)
#include "test_headertotals.moc"
