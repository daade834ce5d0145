// The supplier card's price row: the ware picked on 供货 waits there for its price, for the
// supplier it was picked for, on every road the card offers. Keys and clicks through the X
// server under the window manager; what is stored is read back from the database.

#include "core/Database.h"
#include "core/KeyValue.h"
#include "core/Operator.h"
#include "core/SettingsKeys.h"
#include "core/masterdata/SupplierSet.h"
#include "core/masterdata/WareSet.h"
#include "purchasing/SuppwareSet.h"
#include "shell/admin/SupplierEditorFrm.h"
#include "tests/support/DesktopStacking.h"
#include "tests/support/ScriptedMessages.h"
#include "tests/support/TestDb.h"
#include "tests/support/XInput.h"
#include "ui/TzdEdit.h"
#include "ui/WindowStacking.h"
#include "ui/lists/Grids.h"

#include <QLabel>
#include <QPushButton>
#include <QSqlQuery>
#include <QTabBar>
#include <QtTest>

using namespace zdtest;
using namespace Qt::StringLiterals;

namespace {

QPushButton *button(QWidget *w, const char *name)
{
    return w->findChild<QPushButton *>(QLatin1String(name));
}

QWidget *priceRow(QWidget *w)
{
    return w->findChild<QWidget *>(u"pnlPrice1"_s);
}

// Every stored supplied-ware row, "supplier code price", whoever it belongs to.
QStringList storedRows()
{
    QStringList rows;
    QSqlQuery q = AppDatabase().OpenQuery(
        u"select coalesce(s.Name, '?'), w.Code, m.Price from (suppwares m left join supplier s "
        "on m.SupplierId = s.Id) left join ware w on m.WareId = w.Id"_s);
    while (q.next())
        rows << u"%1 %2 %3"_s.arg(q.value(0).toString(), q.value(1).toString(),
                                  q.value(2).isNull() ? u"-"_s
                                                      : QString::number(q.value(2).toDouble()));
    rows.sort();
    return rows;
}

// The rows the card's 供货 page lists, "supplier code".
QStringList listedRows(TSupplierEditorFrm &frm)
{
    QStringList rows;
    TSuppwareSet *set = frm.Suppwares();
    for (set->First(); !set->Eof(); set->Next())
        rows << set->FieldByName(u"SuppName"_s)->AsString() + u' ' +
                    set->FieldByName(u"WareS01"_s)->AsString();
    return rows;
}

int storedSupplier(const QString &name)
{
    RSupplier s = EmptySupplier();
    s.Name = name;
    TSupplierSet::Save(s);
    return s.Id;
}

// Wares W1 螺丝 and W2 电阻.
void storeWares()
{
    const QStringList names{u"螺丝"_s, u"电阻"_s};
    for (int i = 0; i < names.size(); ++i) {
        RWare w = EmptyWare();
        w.Code = u"W%1"_s.arg(i + 1);
        w.Name = names.at(i);
        TWareSet::Save(w);
    }
}

// Records the window a box would be owned by, then answers it from the script.
class TOwnerSeen
{
public:
    TOwnerSeen()
    {
        m_previous = SetMessageHandler([this](const MsgRequest &r) {
            m_owners << ModalOwner();
            return m_previous(r);
        });
    }
    ~TOwnerSeen() { SetMessageHandler(m_previous); }
    QList<QWidget *> owners() const { return m_owners; }

private:
    MessageHandler m_previous;
    QList<QWidget *> m_owners;
};

} // namespace

class TestSupplierPrices : public QObject
{
    Q_OBJECT

    // The card on the supplier, shown and in front, on 供货 with the picker pane up.
    void openWares(TSupplierEditorFrm &frm, const RSupplier &s)
    {
        frm.SetSupplier(s);
        showWares(frm);
    }

    void showWares(TSupplierEditorFrm &frm)
    {
        if (!frm.isVisible())
            frm.show();
        QVERIFY(activate(&frm));
        frm.TabControl1()->setCurrentIndex(2);
        QVERIFY(xClick(button(&frm, "btnAddSuppware1")));
        QTRY_VERIFY_WITH_TIMEOUT(frm.Picker() && frm.Picker()->isVisible(), 60000);
        QTRY_COMPARE_WITH_TIMEOUT(frm.Picker()->DBGrid1()->model()->rowCount(), 2, 60000);
        QTRY_VERIFY_WITH_TIMEOUT(xStill(&frm), 60000);
    }

    // A double click on the picker's row of the ware with the code.
    void pick(TSupplierEditorFrm &frm, const QString &code)
    {
        TDBGrid *grid = frm.Picker()->DBGrid1();
        TDataSet *wares = grid->DataSet();
        int row = 0;
        for (wares->First(); !wares->Eof(); wares->Next(), ++row)
            if (wares->FieldByName(u"Code"_s)->AsString() == code)
                break;
        QModelIndex at;
        for (int c = 0; c < grid->model()->columnCount() && !at.isValid(); ++c)
            if (!grid->isColumnHidden(c))
                at = grid->model()->index(row, c);
        QVERIFY(at.isValid());
        QVERIFY(xClick(grid->viewport(), grid->visualRect(at).center(), 2));
    }

    void waitForPick(TSupplierEditorFrm &frm, const QString &code)
    {
        QTRY_VERIFY_WITH_TIMEOUT(priceRow(&frm)->isVisible(), 60000);
        QTRY_COMPARE_WITH_TIMEOUT(frm.findChild<QLabel *>(u"lblWareS01"_s)->text(), code, 60000);
        QTRY_VERIFY_WITH_TIMEOUT(
            QApplication::focusWidget() == frm.findChild<QWidget *>(u"edtPrice1"_s), 60000);
    }

    // The 常规 page in front, as for its buttons.
    void showBase(TSupplierEditorFrm &frm)
    {
        frm.TabControl1()->setCurrentIndex(0);
        QTRY_VERIFY_WITH_TIMEOUT(button(&frm, "btnClose1")->isVisible(), 60000);
    }

    // 甲 and the wares stored; the picker stays after a pick. 甲's id.
    static int storeFixture()
    {
        const int a = storedSupplier(u"甲"_s);
        storeWares();
        AppKeyValue2().SetBool(SettingsKey::PickerAutoHide, false);
        return a;
    }

    // 甲's card with W1 picked and waiting, 9 typed for it when asked.
    void showWaiting(TSupplierEditorFrm &frm, int a, bool typed)
    {
        RSupplier s;
        QVERIFY(TSupplierSet::Load(a, s));
        openWares(frm, s);
        QVERIFY(!QTest::currentTestFailed());
        pick(frm, u"W1"_s);
        waitForPick(frm, u"W1"_s);
        QVERIFY(!QTest::currentTestFailed());
        if (typed)
            QVERIFY(xType(u"9"_s));
        QTRY_COMPARE_WITH_TIMEOUT(frm.findChild<TzdEdit *>(u"edtPrice1"_s)->text(),
                                  typed ? u"9"_s : QString(), 60000);
    }

    // The rows of the roads: W1 picked on 甲's card and waiting, a price typed or not, then
    // the road. The question comes only when something was typed and only where it would be
    // lost: 是 stores it for 甲 and goes on, 否 drops it and goes on, 取消 stays with it, the
    // road not taken. The row's own 取消 and the supplier's deletion drop it unasked.
    static void roadRows(const QList<const char *> &roads)
    {
        QTest::addColumn<QString>("road");
        QTest::addColumn<bool>("typed");
        QTest::addColumn<int>("answer"); // -1: no question
        QTest::addColumn<QStringList>("stored");
        QTest::addColumn<bool>("stays"); // on 甲 with the price waiting, the road not taken
        const int yes = int(MsgAnswer::Yes), no = int(MsgAnswer::No),
                  cancel = int(MsgAnswer::Cancel);
        const QStringList none, kept{u"甲 W1 9"_s};
        for (const char *road : roads) {
            const QString r = QLatin1String(road);
            if (r == u"drop" || r == u"delete") {
                for (bool typed : {false, true})
                    QTest::addRow("%s, typed %d", road, typed) << r << typed << -1 << none << false;
                continue;
            }
            QTest::addRow("%s, nothing typed", road) << r << false << -1 << none << false;
            QTest::addRow("%s, typed, yes", road) << r << true << yes << kept << false;
            QTest::addRow("%s, typed, no", road) << r << true << no << none << false;
            QTest::addRow("%s, typed, cancel", road) << r << true << cancel << none << true;
        }
    }

    void takeRoad()
    {
        QFETCH(QString, road);
        QFETCH(bool, typed);
        QFETCH(int, answer);
        QFETCH(QStringList, stored);
        QFETCH(bool, stays);
        {
            QFETCH_GLOBAL(QString, engine);
            if (engine == u"pg"_s)
                QSKIP("the gestures run on the file engine");
        }
        ZD_FRESH_SCHEMA_DB(t);
        const int a = storeFixture();
        ScriptedMessages msgs;
        TOwnerSeen owners;
        TSupplierEditorFrm frm;
        frm.OnSave = [](RSupplier &r) { return TSupplierSet::Save(r); };
        frm.OnDelete = [](int id) { return TSupplierSet::Delete(id); };
        showWaiting(frm, a, typed);
        QVERIFY(!QTest::currentTestFailed());
        auto *price = frm.findChild<TzdEdit *>(u"edtPrice1"_s);

        if (answer >= 0)
            msgs.expect(MsgAnswer(answer));
        if (road == u"repick") {
            pick(frm, u"W2"_s);
        } else if (road == u"wm close") { // the window manager's close
            QVERIFY(xKey(u"alt+F4"_s));
        } else if (road == u"drop") {
            QVERIFY(xClick(button(&frm, "btnCancelPrice1")));
        } else {
            showBase(frm);
            if (road == u"save" || road == u"cancel") {
                QVERIFY(xClick(frm.findChild<TzdEdit *>(u"edtTel1"_s)));
                QVERIFY(xType(u"222"_s));
                QTRY_VERIFY_WITH_TIMEOUT(frm.State() == TSupplierEditorFrm::Changed, 60000);
            }
            if (road == u"delete")
                msgs.expect(MsgAnswer::Ok);
            const char *name = road == u"new"      ? "btnNewSupplier1"
                               : road == u"save"   ? "btnSave1"
                               : road == u"cancel" ? "btnCancel1"
                               : road == u"close"  ? "btnClose1"
                                                   : "btnDelSupplier1";
            QVERIFY(xClick(button(&frm, name)));
        }
        const int boxes = (answer >= 0 ? 1 : 0) + (road == u"delete" ? 1 : 0);
        QTRY_COMPARE_WITH_TIMEOUT(msgs.count(), boxes, 60000);
        if (answer >= 0) {
            QCOMPARE(msgs.shown().first(), u"\r\n供应商' 甲 '的供货' 螺丝 '尚未保存,是否保存?\t"_s);
            QCOMPARE(msgs.lastRequest().buttons, MsgButtons::YesNoCancel);
            QCOMPARE(owners.owners().first(), static_cast<QWidget *>(&frm));
        }
        const bool closes =
            !stays && (road == u"close" || road == u"wm close" || road == u"delete");
        QTRY_COMPARE_WITH_TIMEOUT(frm.isVisible(), !closes, 60000);
        QCOMPARE(storedRows(), stored);
        if (stays) {
            QCOMPARE(frm.SupplierId(), a);
            QCOMPARE(frm.TabControl1()->currentIndex(), 2);
            QVERIFY(priceRow(&frm)->isVisible());
            QCOMPARE(price->text(), u"9"_s);
            QCOMPARE(frm.findChild<QLabel *>(u"lblWareS01"_s)->text(), u"W1"_s);
            if (road == u"save" || road == u"cancel")
                QCOMPARE(frm.State(), int(TSupplierEditorFrm::Changed));
            return;
        }
        if (road == u"repick") { // the second ware waits, nothing typed for it yet
            waitForPick(frm, u"W2"_s);
            QVERIFY(price->text().isEmpty());
            return;
        }
        if (closes)
            return;
        QTRY_VERIFY_WITH_TIMEOUT(!priceRow(&frm)->isVisible(), 60000);
        QTRY_COMPARE_WITH_TIMEOUT(
            frm.State(), int(road == u"new" ? TSupplierEditorFrm::New : TSupplierEditorFrm::Browse),
            60000);
        // Nothing of 甲's waits on the page of the supplier shown next.
        if (road == u"new") {
            QVERIFY(xClick(frm.findChild<TzdEdit *>(u"edtName1"_s)));
            QVERIFY(xType(u"yi"_s));
            QTRY_VERIFY_WITH_TIMEOUT(frm.State() == TSupplierEditorFrm::Changed, 60000);
            QVERIFY(xClick(button(&frm, "btnSave1")));
            QTRY_VERIFY_WITH_TIMEOUT(frm.State() == TSupplierEditorFrm::Browse, 60000);
            QVERIFY(frm.SupplierId() != a);
        }
        frm.TabControl1()->setCurrentIndex(2);
        QVERIFY(!priceRow(&frm)->isVisible());
        QCOMPARE(listedRows(frm),
                 stored.isEmpty() || road == u"new" ? QStringList() : QStringList{u"甲 W1"_s});
        QVERIFY2(!msgs.unscripted(), qPrintable(msgs.shown().join(u'|')));
    }

private slots:
    void initTestCase()
    {
        if (const QString missing = xInputMissing(); !missing.isEmpty())
            QSKIP(qPrintable(missing));
    }
    void initTestCase_data() { addEngineRows(); }
    void init() { CurrentOperator().LoginId = u"sa"_s; }
    void cleanup()
    {
        ResetCurrentOperator();
        ResetAppKeyValue2();
    }

    // 新建, 确定 and 取消 show another supplier, or the same one anew.
    void changeOfSupplier_data() { roadRows({"new", "save", "cancel"}); }
    void changeOfSupplier() { takeRoad(); }
    // 关闭, the window manager's close, 删除.
    void closing_data() { roadRows({"close", "wm close", "delete"}); }
    void closing() { takeRoad(); }
    // A second ware picked while the first waits; the row's 取消.
    void secondPick_data() { roadRows({"repick", "drop"}); }
    void secondPick() { takeRoad(); }

    // The same gestures for a new supplier in a fresh card and in one that first showed 甲
    // with a ware waiting store the same: the clerk types into the price row where he sees
    // one, then picks W1 and gives it 7; only that is stored, under the new supplier.
    void sameAsFreshCard_data()
    {
        QTest::addColumn<bool>("first"); // 甲 shown first, W1 picked
        QTest::addColumn<bool>("typed"); // and 9 typed for it, dropped at 新建 with 否
        QTest::newRow("fresh card") << false << false;
        QTest::newRow("after a waiting ware") << true << false;
        QTest::newRow("after a waiting price") << true << true;
    }
    void sameAsFreshCard()
    {
        QFETCH(bool, first);
        QFETCH(bool, typed);
        {
            QFETCH_GLOBAL(QString, engine);
            if (engine == u"pg"_s)
                QSKIP("the gestures run on the file engine");
        }
        ZD_FRESH_SCHEMA_DB(t);
        const int a = storeFixture();
        ScriptedMessages msgs;
        TSupplierEditorFrm frm;
        frm.OnSave = [](RSupplier &r) { return TSupplierSet::Save(r); };
        if (first) {
            showWaiting(frm, a, typed);
            QVERIFY(!QTest::currentTestFailed());
            if (typed)
                msgs.expect(MsgAnswer::No);
            showBase(frm);
            QVERIFY(xClick(button(&frm, "btnNewSupplier1")));
            QTRY_COMPARE_WITH_TIMEOUT(frm.State(), int(TSupplierEditorFrm::New), 60000);
        } else {
            frm.SetSupplier(EmptySupplier());
            frm.show();
            QVERIFY(activate(&frm));
            QTRY_VERIFY_WITH_TIMEOUT(xStill(&frm), 60000);
        }
        QVERIFY(xClick(frm.findChild<TzdEdit *>(u"edtName1"_s)));
        QVERIFY(xType(u"Yi"_s));
        QTRY_COMPARE_WITH_TIMEOUT(frm.findChild<TzdEdit *>(u"edtName1"_s)->text(), u"Yi"_s, 60000);
        QVERIFY(xClick(button(&frm, "btnSave1")));
        QTRY_COMPARE_WITH_TIMEOUT(frm.State(), int(TSupplierEditorFrm::Browse), 60000);
        frm.TabControl1()->setCurrentIndex(2);
        const bool rowShown = priceRow(&frm)->isVisible();
        if (rowShown) {
            QVERIFY(xClick(frm.findChild<TzdEdit *>(u"edtPrice1"_s)));
            QVERIFY(xType(u"9"_s));
            QVERIFY(xKey(u"Return"_s));
        }
        showWares(frm);
        QVERIFY(!QTest::currentTestFailed());
        pick(frm, u"W1"_s);
        waitForPick(frm, u"W1"_s);
        QVERIFY(!QTest::currentTestFailed());
        QVERIFY(xType(u"7"_s));
        QVERIFY(xKey(u"Return"_s));
        QTRY_COMPARE_WITH_TIMEOUT(storedRows(), QStringList{u"Yi W1 7"_s}, 60000);
        QCOMPARE(listedRows(frm), QStringList{u"Yi W1"_s});
        QVERIFY(!rowShown); // as in a fresh card
        QCOMPARE(msgs.count(), typed ? 1 : 0);
        QVERIFY2(!msgs.unscripted(), qPrintable(msgs.shown().join(u'|')));
    }
};

QTEST_MAIN(TestSupplierPrices)
#include "test_supplierprices.moc"
