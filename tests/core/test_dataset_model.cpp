// The table model over a data set, checked by Qt's model tester while the set is
// filtered, sorted and edited.
#include "core/ClientDataSet.h"
#include "core/DataSetModel.h"
#include "core/Errors.h"
#include "core/RecordSet.h"
#include "tests/support/IdLines.h"
#include "tests/support/ScriptedMessages.h"
#include "tests/support/TestDb.h"

#include <QAbstractItemModelTester>
#include <QSignalSpy>
#include <QtTest>

namespace {

// Test set built on TIdLines with a text Name and a float Qty. Id makes no model column until it
// is made visible, so the shown columns are Name (0) and Qty (1).
class TLines : public zdtest::TIdLines
{
public:
    TLines()
    {
        // The label given here, not the field name, is what the model's horizontal header shows.
        NameFld = AddText(QStringLiteral("Name"), QStringLiteral("品名"), 50);
        QtyFld = AddFloat(QStringLiteral("Qty"), QStringLiteral("数量"));
        // Only the display text uses this format: 2.5 shows as "2.50", while the edit role still
        // gives "2.5".
        QtyFld->SetDisplayFormat(QStringLiteral("0.00"));
        // Called once all three fields are defined, so the in-memory set is built with Id, Name
        // and Qty.
        CreateDataSet();
    }
    // Appends one row, fills every field and posts it, so with a model attached each call ends as
    // one finished insert rather than a pending edit.
    void add(int id, const QString &name, double qty)
    {
        Append();
        IdFld->SetAsInteger(id);
        NameFld->SetAsString(name);
        QtyFld->SetAsFloat(qty);
        Post();
    }
    TField *NameFld, *QtyFld;
};

// Row i of the fill loops takes name kNames[i] with id i + 1, so ids 1..8 line up with these eight
// entries.
const char16_t *const kNames[] = {u"张三", u"阿明", u"陈红", u"包子",
                                  u"李四", u"王五", u"赵六", u"钱七"};

} // namespace

// Each slot checks TDataSetModel against a live TLines or TRecordSet, so every change goes through
// the data set and the model must follow it.
class TestDataSetModel : public QObject
{
    Q_OBJECT

private slots:
    // Every slot runs once per engine row. The slots that need no database skip every engine but
    // sqlite, so they still run exactly once.
    void initTestCase_data() { zdtest::addEngineRows(); }
    void columnsAndCells();
    void testerOnFilteredSortedEditedSet();
    void currentRowFollowsBothWays();
    void batchGivesOneReset();
    void badValueShowsMessage();
    void yesNoFieldIsCheckBox();
    void reopenedQueryGetsNewColumns();
};

void TestDataSetModel::columnsAndCells()
{
    QFETCH_GLOBAL(QString, engine);
    if (engine != QLatin1String("sqlite"))
        QSKIP("no database needed");
    TLines l;
    l.add(1, QStringLiteral("张三"), 2.5);
    TDataSetModel m(&l);
    // Two columns, not three, because the Id field is hidden.
    QCOMPARE(m.columnCount(), 2); // the hidden Id makes no column
    QCOMPARE(m.rowCount(), 1);
    QCOMPARE(m.headerData(0, Qt::Horizontal).toString(), QStringLiteral("品名"));
    // Column 1 is Qty. Display role gives "2.50" through the "0.00" format, edit role gives the
    // unformatted "2.5", and ValueRole gives the raw double.
    QCOMPARE(m.data(m.index(0, 1)).toString(), QStringLiteral("2.50"));
    QCOMPARE(m.data(m.index(0, 1), Qt::EditRole).toString(), QStringLiteral("2.5"));
    QCOMPARE(m.data(m.index(0, 1), TDataSetModel::ValueRole).toDouble(), 2.5);
    // The numeric Qty column is right-aligned and vertically centred.
    QCOMPARE(m.data(m.index(0, 1), Qt::TextAlignmentRole).toInt(),
             int(Qt::AlignRight | Qt::AlignVCenter));
    QVERIFY(m.flags(m.index(0, 0)) & Qt::ItemIsEditable);
    // Read-only mode clears the editable flag on cells that were editable a line before.
    m.SetReadOnly(true);
    QVERIFY(!(m.flags(m.index(0, 0)) & Qt::ItemIsEditable));
    // Columns and fields map both ways. A hidden field has no column and gives -1.
    QCOMPARE(m.FieldOfColumn(1), l.QtyFld);
    QCOMPARE(m.ColumnOfField(l.IdFld), -1);
    // Making Id visible is enough for the model to show it, as column 0 ahead of Name, with no new
    // model.
    l.IdFld->SetVisible(true);
    QCOMPARE(m.columnCount(), 3);
    QCOMPARE(m.ColumnOfField(l.IdFld), 0);
}

void TestDataSetModel::testerOnFilteredSortedEditedSet()
{
    QFETCH_GLOBAL(QString, engine);
    if (engine != QLatin1String("sqlite"))
        QSKIP("no database needed");
    TLines l;
    TDataSetModel m(&l);
    // The tester is attached before any row exists, so every insert, removal, move and reset below
    // is checked against the model's own signals.
    QAbstractItemModelTester tester(&m, QAbstractItemModelTester::FailureReportingMode::QtTest);
    // Qty is i * 1.5, giving 0, 1.5, 3, 4.5, 6, 7.5, 9 and 10.5 for ids 1..8.
    for (int i = 0; i < 8; ++i)
        l.add(i + 1, QString::fromUtf16(kNames[i]), i * 1.5);
    QCOMPARE(m.rowCount(), 8);

    // The filter text alone changes nothing. SetFiltered(true) applies it, and Qty > 2 drops the
    // rows with 0 and 1.5, so 8 becomes 6.
    l.SetFilter(QStringLiteral("Qty > 2"));
    l.SetFiltered(true);
    QCOMPARE(m.rowCount(), 6);
    l.SetSort(QStringLiteral("Name DESC"));
    QCOMPARE(m.data(m.index(0, 0)).toString(), QStringLiteral("赵六"));

    // Edits through the model: the edited row moves to its sorted place.
    const int row = 0;
    // setData on a browsing row puts the set into Edit, and the model shows the pending value
    // before it is posted.
    QVERIFY(m.setData(m.index(row, 0), QStringLiteral("阿大")));
    QCOMPARE(l.State(), TDataSetState::Edit);
    QCOMPARE(m.data(m.index(row, 0)).toString(), QStringLiteral("阿大")); // pending value shows
    // Posting re-sorts the row under Name DESC. It ends last, and the model's current row goes
    // with it.
    l.Post();
    QCOMPARE(m.data(m.index(m.rowCount() - 1, 0)).toString(), QStringLiteral("阿大"));
    QCOMPARE(m.CurrentRow(), m.rowCount() - 1);

    // A posted row that leaves the filter goes away.
    QVERIFY(m.setData(m.index(0, 1), QStringLiteral("1")));
    l.Post();
    QCOMPARE(m.rowCount(), 5);

    // Append, cancel, append and post, delete.
    l.Append();
    QCOMPARE(m.rowCount(), 6);
    l.Cancel();
    QCOMPARE(m.rowCount(), 5);
    l.Append();
    l.NameFld->SetAsString(QStringLiteral("孙八"));
    // Qty 9 passes the filter, so the posted row stays and the count goes back to 6. Deleting the
    // first row then brings it to 5.
    l.QtyFld->SetAsFloat(9);
    l.Post();
    QCOMPARE(m.rowCount(), 6);
    l.First();
    l.Delete();
    QCOMPARE(m.rowCount(), 5);

    // Moving through the model's rows posts a pending edit on the way.
    QVERIFY(m.setData(m.index(2, 1), QStringLiteral("30")));
    m.SetCurrentRow(4);
    QCOMPARE(l.State(), TDataSetState::Browse);

    // With no filter and no sort the model shows every record. Emptying removes all rows, and
    // closing removes the columns as well.
    l.SetFiltered(false);
    l.SetSort(QString());
    QCOMPARE(m.rowCount(), l.RecordCount());
    l.EmptyDataSet();
    QCOMPARE(m.rowCount(), 0);
    l.Close();
    QCOMPARE(m.columnCount(), 0);
}

// The current row is synced both ways: set moves reach the model as signals, and model moves reach
// the set.
void TestDataSetModel::currentRowFollowsBothWays()
{
    QFETCH_GLOBAL(QString, engine);
    if (engine != QLatin1String("sqlite"))
        QSKIP("no database needed");
    TLines l;
    for (int i = 0; i < 4; ++i)
        l.add(i + 1, QString::fromUtf16(kNames[i]), i);
    TDataSetModel m(&l);
    QSignalSpy spy(&m, &TDataSetModel::currentRowChanged);
    // After the four adds the set stands on the last row. First and Next are two moves, each
    // emitting currentRowChanged, and the last one carries row 1.
    l.First();
    l.Next();
    QCOMPARE(spy.count(), 2);
    QCOMPARE(spy.last().at(0).toInt(), 1);
    // Row 3 is the fourth record, so the set stands on Id 4.
    m.SetCurrentRow(3);
    QCOMPARE(l.IdFld->AsInteger(), 4);
    QCOMPARE(m.CurrentRow(), 3);
}

// While a TBatchGuard lives, the model is not told of changes. When the guard ends, it gets one
// reset instead of one insert per row.
void TestDataSetModel::batchGivesOneReset()
{
    QFETCH_GLOBAL(QString, engine);
    if (engine != QLatin1String("sqlite"))
        QSKIP("no database needed");
    TLines l;
    TDataSetModel m(&l);
    QAbstractItemModelTester tester(&m, QAbstractItemModelTester::FailureReportingMode::QtTest);
    QSignalSpy resets(&m, &QAbstractItemModel::modelReset);
    QSignalSpy inserts(&m, &QAbstractItemModel::rowsInserted);
    {
        // The guard's scope ends at the closing brace, and that is where the single reset is
        // expected.
        TBatchGuard batch(l);
        for (int i = 0; i < 100; ++i)
            l.add(i, QStringLiteral("x"), i);
        // A view asking meanwhile sees the rows it was last told about.
        QCOMPARE(m.rowCount(), 0);
        QVERIFY(!m.data(m.index(0, 0)).isValid());
    }
    QCOMPARE(resets.count(), 1);
    QCOMPARE(inserts.count(), 0);
    QCOMPARE(m.rowCount(), 100);
}

// Text that is not a number, put into the float Qty, is turned down with exactly one message, and
// the field keeps its old value of 1.
void TestDataSetModel::badValueShowsMessage()
{
    QFETCH_GLOBAL(QString, engine);
    if (engine != QLatin1String("sqlite"))
        QSKIP("no database needed");
    // Created before the set and the model so it captures the message box raised by the failed
    // setData.
    zdtest::ScriptedMessages msgs;
    TLines l;
    l.add(1, QStringLiteral("a"), 1);
    TDataSetModel m(&l);
    // The failed conversion makes setData return false instead of putting a bad value into the
    // set.
    QVERIFY(!m.setData(m.index(0, 1), QStringLiteral("abc")));
    QCOMPARE(msgs.count(), 1);
    QVERIFY(msgs.last().contains(QStringLiteral("\"abc\" 不是有效的数字.")));
    QCOMPARE(l.QtyFld->AsFloat(), 1.0);
}

// A yes/no column (a picker's 选定) shows a check box, not "False", and a click sets it.
void TestDataSetModel::yesNoFieldIsCheckBox()
{
    QFETCH_GLOBAL(QString, engine);
    if (engine != QLatin1String("sqlite"))
        QSKIP("no database needed");
    // Local set with one boolean field and one row holding false.
    class TPicks : public zdtest::TIdLines
    {
    public:
        TPicks()
        {
            Picked = AddFieldDef<TBooleanField>(QStringLiteral("CheckBox"), QStringLiteral("选定"),
                                                TFieldType::Boolean, true);
            CreateDataSet();
            Append();
            Picked->SetAsBoolean(false);
            Post();
        }
        TField *Picked;
    } picks;
    TDataSetModel m(&picks);
    // The column is looked up by field, so the check does not depend on which columns are shown.
    const QModelIndex cell = m.index(0, m.ColumnOfField(picks.Picked));
    // A boolean cell gives no display text. Its value goes through the check state role instead,
    // and the cell is user-checkable.
    QCOMPARE(cell.data(Qt::DisplayRole).toString(), QString());
    QCOMPARE(cell.data(Qt::CheckStateRole).toInt(), int(Qt::Unchecked));
    QVERIFY(m.flags(cell) & Qt::ItemIsUserCheckable);
    // Checking the box edits the row. CheckBrowseMode posts the pending edit before the field is
    // read back.
    QVERIFY(m.setData(cell, Qt::Checked, Qt::CheckStateRole));
    picks.CheckBrowseMode();
    QCOMPARE(picks.Picked->AsBoolean(), true);
    QCOMPARE(cell.data(Qt::CheckStateRole).toInt(), int(Qt::Checked));
}

// A TRecordSet with no persistent fields takes its columns from each statement. The model,
// attached before the first open, must follow a change from two columns to one.
void TestDataSetModel::reopenedQueryGetsNewColumns()
{
    // Needs a real database, so unlike the slots above it runs on every engine.
    ZD_FRESH_DB(t);
    t.db().ExecSQL(
        QStringLiteral("create table t (Id integer, Code varchar(10), Name varchar(20))"));
    t.db().ExecSQL(QStringLiteral("insert into t values (1, 'a', 'x'), (2, 'b', 'y')"));
    TRecordSet r;
    TDataSetModel m(&r);
    QAbstractItemModelTester tester(&m, QAbstractItemModelTester::FailureReportingMode::QtTest);
    r.OpenSql(QStringLiteral("select Id, Code from t order by Id"));
    QCOMPARE(m.columnCount(), 2);
    QCOMPARE(m.rowCount(), 2);
    // The named parameter :Id is bound to 2, so the one row holds Name "y".
    r.OpenSql(QStringLiteral("select Name from t where Id=:Id"),
              {DBParam(QStringLiteral("Id"), 2)});
    QCOMPARE(m.columnCount(), 1);
    QCOMPARE(m.data(m.index(0, 0)).toString(), QStringLiteral("y"));
    // Setting a sort and reopening keeps the one matching row.
    r.SetSort(QStringLiteral("Name DESC"));
    r.Reopen();
    QCOMPARE(m.rowCount(), 1);
}

// Runs with no GUI application object. The .moc include supplies the meta-object code for the
// Q_OBJECT class defined in this .cpp.
QTEST_GUILESS_MAIN(TestDataSetModel)
#include "test_dataset_model.moc"
