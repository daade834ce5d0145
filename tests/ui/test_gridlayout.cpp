// Stored grid layouts in table syscols, on both engines.
#include "GridFixture.h"
#include "core/GridLayoutStore.h"
#include "core/RecordSet.h"
#include "tests/support/ScriptedMessages.h"
#include "tests/support/TestDb.h"
#include "ui/TzdDBGrid.h"

#include <QHeaderView>
#include <QtTest>

namespace {

// F02 is the primary key, so a save that inserted a second row for an id already present would
// fail on the constraint instead of doubling it.
void makeSyscols(TDatabase &db)
{
    db.ExecSQL(QStringLiteral("create table syscols (F02 integer primary key, F06 text)"));
}

// count(*) always yields exactly one row, so a single next() before reading column 0 suffices.
int rowsOf(TDatabase &db, int id)
{
    QSqlQuery q = db.OpenQuery(QStringLiteral("select count(*) from syscols where F02=:Id"),
                               {DBParam(QStringLiteral("Id"), id)});
    q.next();
    return q.value(0).toInt();
}

// A grid whose save writes nothing (a store that refused).
class NoWriteGrid : public TzdDBGrid
{
public:
    // Refuses every save without touching the database, so SaveLayoutClick takes its failure path.
    bool SaveLayout(int) override { return false; }
};

} // namespace

class TestGridLayout : public QObject
{
    Q_OBJECT

private slots:
    // QtTest runs each test function once per global data row, so every case runs on each engine.
    void initTestCase_data() { zdtest::addEngineRows(); }
    void cleanup() { ResetScratchRecordSet(); }

    void saveInsertsThenUpdates();
    void layoutComesBack();
    void failedSaveIsNotReportedAsSuccess();
    void nullTextIsEmpty();
    void namedFieldsShowEverywhere();
    void namedMeanwhileStaysShown();
};

void TestGridLayout::saveInsertsThenUpdates()
{
    // An id with no row loads as an empty string; the first save inserts, the next rewrites that
    // row in place.
    ZD_FRESH_DB(t);
    makeSyscols(t.db());
    QCOMPARE(TGridLayoutStore::Load(7), QString());
    QVERIFY(TGridLayoutStore::Save(7, QStringLiteral("Code=True120")));
    QCOMPARE(rowsOf(t.db(), 7), 1);
    QVERIFY(TGridLayoutStore::Save(7, QStringLiteral("Code=False80")));
    QCOMPARE(rowsOf(t.db(), 7), 1);
    QCOMPARE(TGridLayoutStore::Load(7), QStringLiteral("Code=False80"));
    QVERIFY(TGridLayoutStore::Save(8, QStringLiteral("X=True1")));
    QCOMPARE(TGridLayoutStore::Load(7), QStringLiteral("Code=False80"));

    // A row that another program inserted after this one looked is updated, not doubled.
    auto other = t.secondConnection();
    // The row for id 9 is written through a second connection; Save must update it rather than
    // insert, leaving one row.
    other->ExecSQL(QStringLiteral("insert into syscols (F02,F06) values (9, 'old')"));
    QVERIFY(TGridLayoutStore::Save(9, QStringLiteral("new")));
    QCOMPARE(rowsOf(t.db(), 9), 1);
    QCOMPARE(TGridLayoutStore::Load(9), QStringLiteral("new"));
}

// The columns of fields the company names show in every stored layout, at their width;
// every other line stays as it was.
void TestGridLayout::namedFieldsShowEverywhere()
{
    ZD_FRESH_DB(t);
    makeSyscols(t.db());
    QVERIFY(
        TGridLayoutStore::Save(1, QStringLiteral("Code=True120\r\nS08=False64\r\nS11=False64")));
    QVERIFY(TGridLayoutStore::Save(2, QStringLiteral("wares08=false90\r\nName=False80")));
    QVERIFY(TGridLayoutStore::Save(3, QStringLiteral("Code=True120")));
    {
        Transaction tx(t.db());
        // Names match without regard to case, so wares08 in layout 2 is found by WareS08; only the
        // matched line's flag turns True, widths and other lines stay, and layout 3 is untouched.
        TGridLayoutStore::ShowEverywhere({QStringLiteral("WareS08"), QStringLiteral("S08")});
        tx.commit();
    }
    QCOMPARE(TGridLayoutStore::Load(1),
             QStringLiteral("Code=True120\r\nS08=True64\r\nS11=False64"));
    QCOMPARE(TGridLayoutStore::Load(2), QStringLiteral("wares08=True90\r\nName=False80"));
    QCOMPARE(TGridLayoutStore::Load(3), QStringLiteral("Code=True120"));
}

// A spare field named while another program runs (its grid hides it, unnamed there) stays
// shown after that program saves its layout.
void TestGridLayout::namedMeanwhileStaysShown()
{
    ZD_FRESH_DB(t);
    makeSyscols(t.db());
    TGridLines lines;
    fillLines(lines);
    lines.NoteFld->SetDisplayLabel(QStringLiteral("Note")); // not named in this program
    TzdDBGrid g;
    g.SetDataSet(&lines);
    // Note's label is just its field name, so this grid hides it as uncaptioned.
    g.HideUncaptionedColumns();
    g.SetLayoutId(1003);
    QVERIFY(!g.Column(g.FindColumn(QStringLiteral("Note"))).visible);
    QVERIFY(TGridLayoutStore::Save(1003, QStringLiteral("Note=False70")));
    {
        // The other program names it.
        Transaction tx(t.db());
        TGridLayoutStore::ShowEverywhere({QStringLiteral("Note")});
        tx.commit();
    }
    // The grid hides Note only because it is uncaptioned; saving must not write that back over the
    // stored True.
    QVERIFY(g.SaveLayout(1003));
    QVERIFY2(TGridLayoutStore::Load(1003).contains(QStringLiteral("Note=True")),
             qPrintable(TGridLayoutStore::Load(1003)));
    // Named here too, the column shows from the stored layout.
    lines.NoteFld->SetDisplayLabel(QStringLiteral("备注"));
    TzdDBGrid named;
    named.SetDataSet(&lines);
    named.HideUncaptionedColumns();
    // With a real caption Note is not hidden, and the stored True shows it.
    named.LoadLayout(1003);
    QVERIFY(named.Column(named.FindColumn(QStringLiteral("Note"))).visible);
    // A column the clerk hides stays hidden.
    named.SetColumnVisible(named.FindColumn(QStringLiteral("Code")), false);
    QVERIFY(named.SaveLayout(1003));
    QVERIFY(TGridLayoutStore::Load(1003).contains(QStringLiteral("Code=False")));
}

void TestGridLayout::layoutComesBack()
{
    ZD_FRESH_DB(t);
    makeSyscols(t.db());
    TGridLines lines;
    fillLines(lines);
    {
        TzdDBGrid g;
        g.SetDataSet(&lines);
        g.SetLayoutId(1002);
        g.SetColumnVisible(g.FindColumn(QStringLiteral("Note")), false);
        // Equal widths make the saved text predictable; Name alone is widened to 150.
        for (int i = 0; i < g.ColumnCount(); ++i)
            g.SetColumnWidth(i, 70);
        g.SetColumnWidth(g.FindColumn(QStringLiteral("Name")), 150);
        // The user drags Fund to the front.
        QHeaderView *h = g.horizontalHeader();
        // Moving a header section changes only the visual order; the saved text follows it, so
        // Fund leads the expected text.
        h->moveSection(h->visualIndex(g.Column(g.FindColumn(QStringLiteral("Fund"))).logical), 0);
        zdtest::ScriptedMessages msgs;
        g.SaveLayoutClick();
        QCOMPARE(msgs.last(), QStringLiteral("\r\n列样式保存成功.\t"));
        g.SaveLayoutClick();
        QCOMPARE(rowsOf(t.db(), 1002), 1);
    }
    // Each line is the field, True or False, then the width, joined by CRLF with no trailing
    // break.
    QCOMPARE(TGridLayoutStore::Load(1002),
             QStringLiteral("Fund=True70\r\nCode=True70\r\nName=True150\r\nQty=True70\r\nDone="
                            "True70\r\nNote=False70"));

    TzdDBGrid g2;
    g2.SetDataSet(&lines);
    // g2 has no LayoutId, so the Tag supplies the id here and again for the save below.
    g2.SetTag(1002);
    g2.LoadLayout(g2.Tag());
    // Column() follows the restored order: Fund at 0, Name at 2 with width 150, Note at 5 hidden
    // in the view too.
    QCOMPARE(g2.Column(0).fieldName, QStringLiteral("Fund"));
    QCOMPARE(g2.Column(2).width, 150);
    QVERIFY(!g2.Column(5).visible);
    QVERIFY(g2.isColumnHidden(g2.Column(5).logical));
    QCOMPARE(g2.horizontalHeader()->visualIndex(g2.Column(0).logical), 0);
    QCOMPARE(g2.horizontalHeader()->sectionSize(g2.Column(2).logical), 150);

    // Saved through the Tag when no LayoutId is set.
    g2.SetColumnWidth(0, 99);
    zdtest::ScriptedMessages msgs;
    g2.SaveLayoutClick();
    QVERIFY(TGridLayoutStore::Load(1002).startsWith(QStringLiteral("Fund=True99")));
}

void TestGridLayout::failedSaveIsNotReportedAsSuccess()
{
    ZD_FRESH_DB(t);
    TGridLines lines;
    NoWriteGrid g;
    g.SetDataSet(&lines);
    zdtest::ScriptedMessages msgs;
    g.SaveLayoutClick();
    QCOMPARE(msgs.last(), QStringLiteral("\r\n列样式保存失败.\t"));
}

void TestGridLayout::nullTextIsEmpty()
{
    ZD_FRESH_DB(t);
    makeSyscols(t.db());
    // A null text column loads as an empty string, like an id with no row.
    t.db().ExecSQL(QStringLiteral("insert into syscols (F02,F06) values (3, null)"));
    QCOMPARE(TGridLayoutStore::Load(3), QString());
    TGridLines lines;
    TzdDBGrid g;
    g.SetDataSet(&lines);
    g.SetLayoutId(3);
    // An empty stored layout leaves all six columns of the line set in place.
    QCOMPARE(g.ColumnCount(), 6);
}

QTEST_MAIN(TestGridLayout)
#include "test_gridlayout.moc"
