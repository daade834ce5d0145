/*
 * Qt Test cases for the grid's dialogs: the column chooser, the sort dialog, the filter dialog and
 * the batch update window. Dialogs that a grid click opens modally are scripted inside
 * zdtest::WhenModal callbacks, which run while the dialog is up and close it so the click returns.
 * Other dialogs are built directly, filled from TGridLines, and driven through their controls,
 * looked up by object name. The help opener is swapped for a recording one and restored.
 */
#include "GridFixture.h"
#include "tests/support/ScriptedMessages.h"
#include "tests/support/WhenModal.h"
#include "ui/TBatchUpdateFrm.h"
#include "ui/TFltrDlgFrm.h"
#include "ui/TSortFrm.h"
#include "ui/TxVisibleFrm.h"
#include "ui/TzdComboBox.h"
#include "ui/TzdDBGrid.h"
#include "ui/TzdEdit.h"

#include <QHeaderView>
#include <QListWidget>
#include <QPushButton>
#include <QTableWidget>
#include <QtTest>

namespace {

// Recursive findChild by object name. It returns null when no child matches, and the callers use
// the result without checking.
template <class W> W *child(QObject *parent, const char *name)
{
    return parent->findChild<W *>(QLatin1String(name));
}

} // namespace

class TestGridDialogs : public QObject
{
    Q_OBJECT

private slots:
    void chooserHidesUnmarkedColumns();
    void sortStringReadAndWritten_data();
    void sortStringReadAndWritten();
    void sortRowsMoveAndCycle();
    void sortClickKeepsUnchangedSort();
    void filterDialog();
    void batchUpdateChangesSelectedRowsOnly();
    void batchUpdateNeedsDataSetAndProc();
    void batchUpdateHasHelp();
};

void TestGridDialogs::chooserHidesUnmarkedColumns()
{
    TGridLines lines;
    fillLines(lines);
    TzdDBGrid g;
    g.SetDataSet(&lines);
    g.SetColumnWidth(0, 90);
    zdtest::WhenModal<TxVisibleFrm> when([](TxVisibleFrm *dlg) {
        auto *grid = child<QTableWidget>(dlg, "StringGrid1");
        // One row per visible field; the "√" in the second column marks a shown column.
        QCOMPARE(grid->rowCount(), 6);
        QCOMPARE(grid->item(1, 0)->text(), QStringLiteral("品名"));
        QCOMPARE(grid->item(1, 1)->text(), QStringLiteral("√"));
        for (int r = 0; r < grid->rowCount(); ++r)
            dlg->ToggleRow(r);
        child<QPushButton>(dlg, "Button3")->click();
    });
    g.PickColumnsClick();
    QVERIFY(when.seen());
    for (int i = 0; i < g.ColumnCount(); ++i) {
        QVERIFY(!g.Column(i).visible);
        QVERIFY(g.isColumnHidden(g.Column(i).logical));
    }
    // Choosing columns changes only visibility: widths and order stay.
    QCOMPARE(g.Column(0).width, 90); // widths and order stay

    // Cancel changes nothing.
    zdtest::WhenModal<TxVisibleFrm> cancel([](TxVisibleFrm *dlg) {
        // Toggling row 0 would show Code again, but Button4 discards the change.
        dlg->ToggleRow(0);
        child<QPushButton>(dlg, "Button4")->click();
    });
    g.PickColumnsClick();
    QVERIFY(!g.Column(0).visible);
}

void TestGridDialogs::sortStringReadAndWritten_data()
{
    QTest::addColumn<QString>("in");
    QTest::addColumn<QString>("out");
    QTest::addColumn<QString>("firstRows");
    // Columns: the sort string set, the string read back, and the fields in the dialog's first two
    // rows afterwards.
    QTest::newRow("pairs") << "Code ASC,Name DESC"
                           << "Code ASC,Name DESC"
                           << "Code,Name";
    QTest::newRow("reversed") << "Name DESC,Code ASC"
                              << "Name DESC,Code ASC"
                              << "Name,Code";
    // A bare name ascends, and the spaces around the names are dropped.
    QTest::newRow("bare names ascend") << "Code, Name DESC "
                                       << "Code ASC,Name DESC"
                                       << "Code,Name";
    // An unknown field is skipped. Fields listed in the sort come first, the rest follow in
    // data-set order, so Code comes right after Fund.
    QTest::newRow("unknown skipped") << "Nope ASC,Fund DESC"
                                     << "Fund DESC"
                                     << "Fund,Code";
    // Names match regardless of case and are written back in the field's own case.
    QTest::newRow("case of names") << "fund desc"
                                   << "Fund DESC"
                                   << "Fund,Code";
    QTest::newRow("empty") << ""
                           << ""
                           << "Code,Name";
}

void TestGridDialogs::sortStringReadAndWritten()
{
    QFETCH(QString, in);
    QFETCH(QString, out);
    QFETCH(QString, firstRows);
    TGridLines lines;
    TSortFrm dlg;
    // The second argument also takes in hidden fields, unlike the Fill(lines, false) in
    // sortRowsMoveAndCycle.
    dlg.Fill(lines, true);
    // Every data field, hidden ones too, but the key Id: a clerk reads no caption of it.
    QCOMPARE(dlg.RowCount(), 6);
    dlg.SetSortString(in);
    QCOMPARE(dlg.GetSortString(), out);
    // The expected rows are split on commas and compared one by one.
    const QStringList first = firstRows.split(QLatin1Char(','));
    QCOMPARE(dlg.FieldNameAt(0), first.at(0));
    QCOMPARE(dlg.FieldNameAt(1), first.at(1));
}

void TestGridDialogs::sortRowsMoveAndCycle()
{
    TGridLines lines;
    TSortFrm dlg;
    dlg.Fill(lines, false);
    // Passing false limits the rows to visible fields.
    QCOMPARE(dlg.RowCount(), 6); // visible fields only
    auto *up = child<QPushButton>(&dlg, "upBtn1");
    auto *down = child<QPushButton>(&dlg, "downBtn1");
    // On the first row Up is disabled and Down enabled.
    QVERIFY(!up->isEnabled());
    QVERIFY(down->isEnabled());
    auto *grid = child<QTableWidget>(&dlg, "StringGrid1");
    // Each call steps row 2 (Qty) through unsorted, then "升序", then "降序", then back to unsorted.
    dlg.CycleDirection(2);
    QCOMPARE(grid->item(2, 1)->text(), QStringLiteral("升序"));
    dlg.CycleDirection(2);
    QCOMPARE(grid->item(2, 1)->text(), QStringLiteral("降序"));
    QCOMPARE(dlg.GetSortString(), QStringLiteral("Qty DESC"));
    dlg.CycleDirection(2);
    QCOMPARE(dlg.GetSortString(), QString());
    dlg.CycleDirection(4);
    dlg.CycleDirection(1);
    // Fields are written in row order, so Name (row 1) comes before Fund (row 4).
    QCOMPARE(dlg.GetSortString(), QStringLiteral("Name ASC,Fund ASC"));
    dlg.SetCurrentRow(4);
    // Three Up clicks move Fund from row 4 to row 1, which puts it ahead of Name in the sort
    // string.
    up->click();
    up->click();
    up->click();
    QCOMPARE(dlg.CurrentRow(), 1);
    QCOMPARE(dlg.GetSortString(), QStringLiteral("Fund ASC,Name ASC"));
    // On the last row the buttons swap: Down is disabled and Up enabled.
    dlg.SetCurrentRow(5);
    QVERIFY(!down->isEnabled());
    QVERIFY(up->isEnabled());
    // Dragging a row by its header moves it likewise.
    grid->verticalHeader()->moveSection(1, 0);
    QCOMPARE(dlg.FieldNameAt(0), QStringLiteral("Fund"));
    QCOMPARE(grid->item(0, 0)->text(), QStringLiteral("金额"));
}

void TestGridDialogs::sortClickKeepsUnchangedSort()
{
    TGridLines lines;
    fillLines(lines);
    lines.SetSort(QStringLiteral("Code ASC,Name DESC"));
    TzdDBGrid g;
    g.SetDataSet(&lines);
    // Accepting the dialog without changes must keep both keys, including Name's descending
    // direction and the grid's two marks.
    zdtest::WhenModal<TSortFrm> when([](TSortFrm *dlg) { dlg->accept(); });
    g.SortClick();
    QVERIFY(when.seen());
    QCOMPARE(lines.SortKeys().size(), 2);
    QCOMPARE(lines.SortKeys().at(1).field, QStringLiteral("Name"));
    QVERIFY(lines.SortKeys().at(1).descending);
    QCOMPARE(g.SortMarks().size(), 2);
}

void TestGridDialogs::filterDialog()
{
    TGridLines lines;
    fillLines(lines);
    // With Note hidden, the field list offers only the visible text fields.
    lines.NoteFld->SetVisible(false);
    TFltrDlgFrm dlg;
    dlg.Fill(&lines);
    auto *list = child<QListWidget>(&dlg, "ListBox1");
    auto *next = child<QPushButton>(&dlg, "Button1");
    QCOMPARE(list->count(), 2); // visible text fields: Code, Name
    QCOMPARE(list->item(1)->text(), QStringLiteral("品名"));
    // Button1 stays disabled until a field is chosen.
    QVERIFY(!next->isEnabled());
    list->setCurrentRow(1);
    QVERIFY(next->isEnabled());
    next->click();
    QVERIFY(dlg.OnKeywordPage());
    auto *edit = child<TzdEdit>(&dlg, "Edit1");
    edit->setText(QStringLiteral("O'B"));
    // Button3 applies the filter; the apostrophe in the keyword is doubled inside the literal.
    dlg.Button3Click();
    QCOMPARE(dlg.result(), int(QDialog::Accepted));
    QCOMPARE(lines.Filter(), QStringLiteral("Name like '%O''B%' escape '!'"));
    QCOMPARE(lines.ids(), (QList<int>{4}));

    // Wild cards in the keyword are searched for as they stand.
    for (const QString &keyword :
         {QStringLiteral("螺%"), QStringLiteral("*"), QStringLiteral("螺_")}) {
        TFltrDlgFrm wild;
        wild.Fill(&lines);
        child<QListWidget>(&wild, "ListBox1")->setCurrentRow(1);
        wild.Button1Click();
        child<TzdEdit>(&wild, "Edit1")->setText(keyword);
        wild.Button3Click();
        QCOMPARE(lines.ids(), QList<int>{});
    }

    // An empty keyword removes the condition; the filter stays on.
    TFltrDlgFrm dlg2;
    dlg2.Fill(&lines);
    child<QListWidget>(&dlg2, "ListBox1")->setCurrentRow(0);
    dlg2.Button1Click();
    dlg2.Button3Click();
    QCOMPARE(lines.Filter(), QString());
    QVERIFY(lines.Filtered());
    QCOMPARE(lines.RecordCount(), 5);

    // Cancel leaves the filter as it was.
    lines.SetFilter(QStringLiteral("Code = 'A1'"));
    // Button2 cancels, Execute returns false, and the filter set just before stays.
    zdtest::WhenModal<TFltrDlgFrm> cancel(
        [](TFltrDlgFrm *d) { child<QPushButton>(d, "Button2")->click(); });
    QVERIFY(!TFltrDlgFrm::Execute(&lines));
    QCOMPARE(lines.Filter(), QStringLiteral("Code = 'A1'"));
}

void TestGridDialogs::batchUpdateChangesSelectedRowsOnly()
{
    TGridLines lines;
    fillLines(lines);
    TzdDBGrid g;
    g.SetDataSet(&lines);
    g.SetMultiSelect(true);
    // Rows 2 and 4 (bookmarks 1 and 3) are selected while the current row is 5.
    g.SelectBookmarks({lines.BookmarkAt(1), lines.BookmarkAt(3)});
    lines.SetRecNo(5);
    int procs = 0;
    // BatchProc is counted, and the test expects one call per selected row.
    g.BatchProc = [&] { ++procs; };
    zdtest::WhenModal<TBatchUpdateFrm> when([](TBatchUpdateFrm *dlg) {
        QCOMPARE(dlg->windowTitle(), QStringLiteral("修改"));
        QStringList items;
        for (int i = 0; i < dlg->ComboBox1()->count(); ++i)
            items << dlg->ComboBox1()->itemText(i);
        // The combo lists the data fields' full captions, with '|' kept in two-level ones.
        QCOMPARE(items, (QStringList{"编号", "品名", "数量|订单", "数量|已到", "金额", "备注"}));
        // Without a chosen field Button1 refuses, and the dialog stays open.
        dlg->Button1Click(); // no field chosen: refused
        QVERIFY(dlg->isVisible());
        // Index 5 is "备注", the Note field.
        dlg->ComboBox1()->setCurrentIndex(5);
        dlg->Edit1()->setText(QStringLiteral("批改"));
        dlg->Button1Click();
    });
    g.BatchUpdateClick();
    QVERIFY(when.seen());
    QCOMPARE(procs, 2);
    QStringList notes;
    for (int r = 0; r < lines.RecordCount(); ++r)
        notes << lines.ValueAt(r, lines.NoteFld).toString();
    // Only the selected rows 2 and 4 receive the new note.
    QCOMPARE(notes, (QStringList{"", "批改", "", "批改", ""}));
    QCOMPARE(lines.RecNo(), 5); // back on the row it started from
}

void TestGridDialogs::batchUpdateNeedsDataSetAndProc()
{
    zdtest::ScriptedMessages msgs;
    TzdDBGrid g;
    g.BatchUpdateClick();
    // Without a data set the operation is cancelled with this message.
    QCOMPARE(msgs.last(), QStringLiteral("\r\n没有指定数据集DataSet, 操作被取消.\t"));
    TGridLines lines;
    g.SetDataSet(&lines);
    g.BatchUpdateClick();
    // With a data set but no BatchProc, a second message cancels it.
    QCOMPARE(msgs.last(), QStringLiteral("\r\n没有指定更新过程BatchProc, 操作被取消.\t"));
}

// The batch window is one of the program's windows: F1 opens its topic.
void TestGridDialogs::batchUpdateHasHelp()
{
    QList<QUrl> opened;
    // Records URLs instead of opening them; the previous opener is restored right after the key
    // press.
    const HelpOpener old = SetHelpOpener([&](const QUrl &u) { opened << u; });
    TBatchUpdateFrm dlg;
    dlg.show();
    QApplication::setActiveWindow(&dlg);
    QVERIFY(QTest::qWaitForWindowActive(&dlg));
    dlg.Edit1()->setFocus();
    QTest::keyClick(dlg.Edit1(), Qt::Key_F1);
    SetHelpOpener(old);
    QCOMPARE(opened.size(), 1);
    // F1 must open a local file ending in /help/BatchUpdate.htm; on failure the URL is printed.
    QVERIFY2(opened.first().toLocalFile().endsWith(QStringLiteral("/help/BatchUpdate.htm")),
             qPrintable(opened.first().toString()));
}

// The moc include is needed because TestGridDialogs is declared in this .cpp file.
QTEST_MAIN(TestGridDialogs)
#include "test_griddialogs.moc"
