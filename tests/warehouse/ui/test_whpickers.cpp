#include "core/AppSettings.h"
#include "core/DisplaySettings.h"
#include "core/Field.h"
#include "core/KeyValue.h"
#include "core/Operator.h"
#include "core/SettingsKeys.h"
#include "tests/support/ScriptedMessages.h"
#include "tests/support/TestDb.h"
#include "tests/warehouse/WhFixture.h"
#include "tests/warehouse/ui/WindowFixture.h"
#include "ui/Mall.h"
#include "ui/lists/Grids.h"
#include "ui/lists/LookupCombo.h"
#include "ui/lists/Trees.h"
#include "warehouse/ui/WarehouseWindows.h"
#include "warehouse/ui/WhBillFrms.h"
#include "warehouse/ui/WhPickers.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QtTest>

using namespace zdtest;
using namespace whtest;
using namespace Qt::StringLiterals;

namespace {

// Wares 1..3; ware 1 in category "1." (五金), the others in none.
void insertWares(TDatabase &db)
{
    insertMasterData(db);
    db.ExecSQL(u"insert into wareclass(Id, Code, Name, SlfId, PrtId) values (7, '1.', '五金', 1, "
               "0)"_s);
    db.ExecSQL(u"update ware set ClassId=7 where Id=1"_s);
}

QStringList shownCodes(TWhWarePickerFrm &p)
{
    TWareSet *set = p.DBGrid1()->WareSet();
    QStringList codes;
    for (set->First(); !set->Eof(); set->Next())
        codes << set->CodeFld()->AsString();
    codes.sort();
    return codes;
}

void pressEnter(QWidget *w)
{
    QTest::keyClick(w, Qt::Key_Return);
}

} // namespace

class TestWhPickers : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase_data() { addEngineRows(); }
    void init() { startWindowTest(); }
    void cleanup() { deleteBillWindows(); }

    void filter_data();
    void filter();
    void quickSearch_data();
    void quickSearch();
    void searchRowOff();
    void keys_data();
    void keys();
    void autoHide_data();
    void autoHide();
    void choicesOutliveThePicker();
    void billWindowKeepsOnePicker();
};

// The ledger's picker: the tree node, the search field and its value narrow the wares
// together.
void TestWhPickers::filter_data()
{
    QTest::addColumn<QString>("node");
    QTest::addColumn<int>("item");
    QTest::addColumn<QString>("value");
    QTest::addColumn<QStringList>("codes");
    const QStringList all{u"W1"_s, u"W2"_s, u"W3"_s};
    QTest::newRow("all") << SysAll << 0 << QString() << all;
    QTest::newRow("without category")
        << SysNulled << 0 << QString() << QStringList{u"W2"_s, u"W3"_s};
    QTest::newRow("with category") << SysClassed << 0 << QString() << QStringList{u"W1"_s};
    QTest::newRow("one category") << u"1."_s << 0 << QString() << QStringList{u"W1"_s};
    QTest::newRow("look id anywhere") << SysAll << 0 << u"L"_s << QStringList{u"W1"_s, u"W3"_s};
    QTest::newRow("part number") << SysAll << 3 << u"M8"_s << QStringList{u"W2"_s};
    QTest::newRow("location in a category") << SysNulled << 6 << u"A-"_s << QStringList{u"W3"_s};
    QTest::newRow("value without a field") << SysAll << -1 << u"M8"_s << all;
}

void TestWhPickers::filter()
{
    ZD_FRESH_SCHEMA_DB(t);
    insertWares(t.db());
    QFETCH(QString, node);
    QFETCH(int, item);
    QFETCH(QString, value);
    QFETCH(QStringList, codes);
    TWarePickerWhFrm p;
    QVERIFY(p.TreeView1()->SelectCode(node));
    p.cmbItem1()->setCurrentIndex(item);
    p.edtValue1()->setText(value);
    QCOMPARE(shownCodes(p), codes);
}

// A bill's picker: the tree node and a text found in any text column narrow the wares
// together.
void TestWhPickers::quickSearch_data()
{
    QTest::addColumn<QString>("node");
    QTest::addColumn<QString>("value");
    QTest::addColumn<QStringList>("codes");
    QTest::newRow("part of a name") << SysAll << u"螺"_s << QStringList{u"W1"_s, u"W3"_s};
    QTest::newRow("code") << SysAll << u"w2"_s << QStringList{u"W2"_s};
    QTest::newRow("look id") << SysAll << u"LM"_s << QStringList{u"W3"_s};
    QTest::newRow("location") << SysAll << u"B-2"_s << QStringList{u"W2"_s};
    QTest::newRow("in a category") << SysNulled << u"螺"_s << QStringList{u"W3"_s};
    QTest::newRow("nothing") << SysAll << u"123456"_s << QStringList{};
}

void TestWhPickers::quickSearch()
{
    ZD_FRESH_SCHEMA_DB(t);
    insertWares(t.db());
    QFETCH(QString, node);
    QFETCH(QString, value);
    QFETCH(QStringList, codes);
    TWhWarePickerFrm p(nullptr, u"PutinPickerFrm"_s);
    p.show();
    QVERIFY(p.edtValue1()->isVisible());
    QVERIFY(!p.cmbItem1()->isVisible());
    QVERIFY(!p.CheckBox1()->isVisible());
    QVERIFY(p.btnFilter1()->isVisible());
    QVERIFY(p.TreeView1()->SelectCode(node));
    for (const QChar c : value) // as the keyboard and the input method hand it over
        QTest::sendKeyEvent(QTest::Click, p.edtValue1(), Qt::Key_unknown, QString(c), {});
    QCOMPARE(shownCodes(p), codes);
}

// The ledger's picker: unchecking 高级搜索 hides the search row and drops its value.
void TestWhPickers::searchRowOff()
{
    ZD_FRESH_SCHEMA_DB(t);
    insertWares(t.db());
    TWarePickerWhFrm p;
    p.show();
    QWidget *row = p.findChild<QWidget *>(u"Panel2"_s);
    QVERIFY(!row->isVisible());
    p.CheckBox1()->click();
    QVERIFY(row->isVisible());
    p.cmbItem1()->setCurrentIndex(1);
    p.edtValue1()->setText(u"W2"_s);
    QCOMPARE(shownCodes(p), QStringList{u"W2"_s});
    p.CheckBox1()->click();
    QVERIFY(!row->isVisible());
    QVERIFY(p.edtValue1()->text().isEmpty());
    QCOMPARE(shownCodes(p).size(), 3);
}

// The ledger's picker: with the search row closed, a character typed in the grid opens it
// and starts the search, F3 opens it and selects the value; Esc closes the picker.
void TestWhPickers::keys_data()
{
    QTest::addColumn<bool>("typed"); // a character typed in the grid, else F3
    QTest::newRow("typing") << true;
    QTest::newRow("F3") << false;
}

void TestWhPickers::keys()
{
    QFETCH(bool, typed);
    ZD_FRESH_SCHEMA_DB(t);
    insertWares(t.db());
    TWarePickerWhFrm p;
    p.show();
    p.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&p));
    QVERIFY(!p.edtValue1()->isVisible());
    QVERIFY(p.DBGrid1()->hasFocus()); // the keys go to the grid while the row is closed
    if (typed) {
        QTest::keyClicks(p.DBGrid1(), u"W"_s);
        QCOMPARE(p.edtValue1()->text(), u"W"_s);
    } else {
        p.edtValue1()->setText(u"W2"_s);
        QTest::keyClick(p.DBGrid1(), Qt::Key_F3);
        QCOMPARE(p.edtValue1()->selectedText(), u"W2"_s);
    }
    QVERIFY(p.CheckBox1()->isChecked());
    QVERIFY(p.edtValue1()->isVisible());
    QVERIFY(p.edtValue1()->hasFocus());
    QTest::keyClick(p.edtValue1(), Qt::Key_Escape);
    QVERIFY(!p.isVisible());
}

// A pick that the bill window took hides the picker when 自动隐藏 is on; otherwise it
// stays for the next pick.
void TestWhPickers::autoHide_data()
{
    QTest::addColumn<bool>("autoHide");
    QTest::addColumn<bool>("taken");
    QTest::addColumn<bool>("visible");
    QTest::newRow("off, taken") << false << true << true;
    QTest::newRow("on, taken") << true << true << false;
    QTest::newRow("on, refused") << true << false << true;
}

void TestWhPickers::autoHide()
{
    ZD_FRESH_SCHEMA_DB(t);
    insertWares(t.db());
    QFETCH(bool, autoHide);
    QFETCH(bool, taken);
    QFETCH(bool, visible);
    TWhWarePickerFrm p(nullptr, u"PutinPickerFrm"_s);
    QList<int> picked;
    p.OnWarePicked = [&](const RWare &w) {
        picked << w.Id;
        return taken;
    };
    p.CheckBox2()->setChecked(autoHide);
    p.show();
    p.DBGrid1()->WareSet()->Locate(u"Id"_s, 2);
    pressEnter(p.DBGrid1());
    QCOMPARE(picked, QList<int>{2});
    QCOMPARE(p.isVisible(), visible);

    // An empty grid hands nothing over.
    p.show();
    p.edtValue1()->setText(u"no such ware"_s);
    p.PickCurrent();
    QCOMPARE(picked.size(), 1);
}

// The search field and 高级搜索 of the ledger's picker, and 自动隐藏 of a bill's, are where
// the next one starts; the search field is what the main window stores at shut-down, and a
// bill's picker, without one, leaves it alone.
void TestWhPickers::choicesOutliveThePicker()
{
    ZD_FRESH_SCHEMA_DB(t);
    insertWares(t.db());
    {
        TWarePickerWhFrm p;
        QCOMPARE(p.cmbItem1()->currentIndex(), 0);
        QCOMPARE(p.cmbItem1()->count(), 7);
        p.cmbItem1()->setCurrentIndex(4);
        p.CheckBox1()->setChecked(true);
    }
    {
        TWhWarePickerFrm p(nullptr, u"PutinPickerFrm"_s);
        p.CheckBox2()->setChecked(true);
    }
    QCOMPARE(PickerSearchItem, 4);
    QCOMPARE(AppKeyValue2().GetInt(SettingsKey::PickerSearchItem), 4);
    TWarePickerWhFrm next;
    QCOMPARE(next.cmbItem1()->currentIndex(), 4);
    QVERIFY(next.CheckBox1()->isChecked());
    TWhWarePickerFrm bill(nullptr, u"TakeoutPickerFrm"_s);
    QVERIFY(bill.CheckBox2()->isChecked());
    // A stored index beyond the list chooses no field.
    AppKeyValue2().SetInt(SettingsKey::PickerSearchItem, 9);
    TWarePickerWhFrm odd;
    QCOMPARE(odd.cmbItem1()->currentIndex(), -1);
}

// 增加明细 makes the window's picker once and shows it again; its picks become lines.
void TestWhPickers::billWindowKeepsOnePicker()
{
    ZD_FRESH_SCHEMA_DB(t);
    insertWares(t.db());
    ScriptedMessages msgs;
    auto *frm = new TTakeoutBillFrm;
    frm->show(); // the picker is a pane of its window
    frm->NewAction1Execute();
    frm->findChild<TComboBox *>(u"lkpHouse1"_s)->setCurrentIndex(0);
    frm->DetailsAddAction1Execute();
    TWhWarePickerFrm *p = frm->Picker();
    QVERIFY(p);
    QCOMPARE(p->objectName(), u"TakeoutPickerFrm"_s);
    QVERIFY(p->isVisible());
    p->DBGrid1()->WareSet()->Locate(u"Id"_s, 3);
    p->PickCurrent();
    p->hide();
    frm->DetailsAddAction1Execute();
    QCOMPARE(frm->Picker(), p);
    QVERIFY(p->isVisible());
    QCOMPARE(frm->Lines().RecordCount(), 1);
    QCOMPARE(frm->Lines().WareIdFld()->AsInteger(), 3);
    QCOMPARE(msgs.count(), 0);
}

QTEST_MAIN(TestWhPickers)
#include "test_whpickers.moc"
