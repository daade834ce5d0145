// The columns a bill keeps in view at the left of its lines (货号, 品名, the settled
// document's number) stand beside the lines they name: at every scroll position of a long
// bill, and while a figure is typed on its last line.

#include "core/DataSet.h"
#include "core/Operator.h"
#include "tests/shell/TypedKinds.h"
#include "tests/support/Children.h"
#include "tests/support/KeptColumns.h"
#include "tests/support/ScriptedMessages.h"
#include "tests/support/TestDb.h"
#include "tests/support/WhenModal.h"
#include "tests/support/XInput.h"
#include "ui/GridDelegate.h"
#include "ui/GridFrozenColumns.h"
#include "ui/TzdBillGrid.h"
#include "ui/bill/BillFrm.h"
#include "warehouse/ui/StockNotEnoughDlgFrm.h"

#include <QLineEdit>
#include <QPointer>
#include <QScrollBar>
#include <QtTest>

using namespace Qt::StringLiterals;
using shelltest::TTypedKind;

constexpr int kWait = 60000;

class TestFrozenColumns : public QObject
{
    Q_OBJECT

private slots:
    void init()
    {
        // A view handed editors that are not its own.
        QTest::failOnWarning(QRegularExpression(u"does not belong to this view"_s));
    }
    void cleanup() { zdtest::deleteWindows<TBillFrm>(); }

    void namesStandBesideTheirLines_data();
    void namesStandBesideTheirLines();
};

void TestFrozenColumns::namesStandBesideTheirLines_data()
{
    if (const QString missing = zdtest::xInputMissing(); !missing.isEmpty())
        QSKIP(qPrintable(missing));
    QTest::addColumn<TTypedKind>("kind");
    QTest::addColumn<int>("count");
    for (const TTypedKind &k : shelltest::typedKinds())
        for (int count : {10, 13, 30})
            QTest::addRow("%s, %d lines", k.tag, count) << k << count;
}

// A bill of `count` lines, each of a ware of its own, at its usual size on this screen: the
// kept columns stand level with the grid's rows at every scroll position; then a figure
// typed through the X server on the last line, far right of the names, reads beside that
// line's ware while its editor is open.
void TestFrozenColumns::namesStandBesideTheirLines()
{
    QFETCH(TTypedKind, kind);
    QFETCH(int, count);
    zdtest::TestDb t(u"sqlite"_s, zdtest::TestDb::WithSchema);
    zdtest::ScriptedMessages messages;
    zdtest::WhenModal<TStockNotEnoughDlgFrm> shortage([](TStockNotEnoughDlgFrm *) {});
    TBillFrm *frm = shelltest::openStored(t.db(), shelltest::withLines(kind, count, true));
    QVERIFY(frm);
    frm->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(frm));
    TzdBillGrid *grid = frm->Grid();
    TDataSet *lines = frm->LineData();
    QTRY_COMPARE_WITH_TIMEOUT(lines->RecordCount(), count, kWait);

    int typed = -1; // the editable column farthest right
    for (int i = 0; i < grid->ColumnCount(); ++i) {
        const TColumnEh &c = grid->Column(i);
        if (c.logical >= 0 && !grid->isColumnHidden(c.logical) &&
            grid->CellEditable(grid->model()->index(0, c.logical)))
            typed = c.logical;
    }
    QVERIFY(typed >= 0);
    // The typed column brought into view pushes the names out of the grid's cells.
    const QModelIndex last = grid->model()->index(count - 1, typed);
    grid->scrollTo(last);
    TGridFrozenColumns *kept = grid->FrozenColumns();
    QTRY_VERIFY_WITH_TIMEOUT(kept->isVisible(), kWait);

    QScrollBar *bar = grid->verticalScrollBar();
    for (int at = bar->minimum(); at <= bar->maximum(); ++at) {
        bar->setValue(at);
        const QString astray = zdtest::keptRowsOutOfStep(*grid, typed);
        QVERIFY2(astray.isEmpty(), qPrintable(u"scrolled to %1: "_s.arg(at) + astray));
    }

    // The figure typed on the last line.
    lines->Last();
    grid->setCurrentIndex(last);
    auto *delegate = qobject_cast<TGridDelegate *>(grid->itemDelegate());
    // The grid opens its editor once the cell is current; where a busy machine let the cell
    // become current before the window took the keys, the clerk's click opens it.
    const auto editing = [&] {
        if (!grid->EditorOpen() && grid->currentIndex() != last)
            grid->setCurrentIndex(last);
        else if (!grid->EditorOpen())
            static_cast<QAbstractItemView *>(grid)->edit(last);
        return grid->EditorOpen() && delegate->OpenEditor();
    };
    // A machine too busy to keep up can close the editor under the typing (not traced);
    // the clerk then opens it again and types the figure anew.
    QPointer<QLineEdit> editor;
    for (int attempt = 0; attempt < 3 && !editor; ++attempt) {
        QTRY_VERIFY_WITH_TIMEOUT(editing(), kWait);
        // The window in front first: a click before the window manager has placed it lands
        // beside the cell.
        QTRY_VERIFY_WITH_TIMEOUT(grid->isActiveWindow(), kWait);
        editor = qobject_cast<QLineEdit *>(delegate->OpenEditor());
        QVERIFY(editor);
        // Where the keyboard is elsewhere, the clerk clicks into the cell.
        if (!editor->hasFocus())
            QVERIFY(zdtest::xClick(editor));
        QTRY_VERIFY_WITH_TIMEOUT(!editor || editor->hasFocus(), kWait);
        if (!editor)
            continue;
        QVERIFY(zdtest::xKey(u"ctrl+a"_s));
        QVERIFY(zdtest::xType(u"40"_s));
        QTRY_VERIFY_WITH_TIMEOUT(!editor || editor->text() == u"40"_s, kWait);
    }
    QVERIFY2(editor, "the editor closed under the typing three times");
    QVERIFY(kept->isVisible());
    const QString astray = zdtest::keptRowsOutOfStep(*grid, typed);
    QVERIFY2(astray.isEmpty(), qPrintable(astray));

    // What the kept columns show level with the typing: the last line's ware (or, where
    // lines settle a document, what the line settles).
    const int level = editor->mapToGlobal(editor->rect().center()).y();
    QStringList beside;
    for (int column : kept->Columns()) {
        const QRect first = zdtest::onScreen(kept, grid->model()->index(0, column));
        const QModelIndex shown =
            kept->indexAt(kept->viewport()->mapFromGlobal(QPoint(first.center().x(), level)));
        QVERIFY2(shown.isValid(), "no name beside the typing");
        beside << shown.data().toString();
    }
    // Bills of wares keep the ware's code in view; settling bills the document's number.
    const bool ofWare = std::any_of(kept->Columns().cbegin(), kept->Columns().cend(), [&](int c) {
        return grid->ColumnOfLogical(c)->fieldName.startsWith(u"WareCode"_s, Qt::CaseInsensitive);
    });
    if (ofWare)
        QVERIFY2(beside.contains(u"W%1"_s.arg(count)), qPrintable(beside.join(u'|')));
    else
        QCOMPARE(beside.first(),
                 grid->model()->index(count - 1, kept->Columns().first()).data().toString());

    // Enter takes the figure into the line and goes on past the last cell (a new line
    // where the kind adds one): the names stay level with their lines.
    QVERIFY(zdtest::xKey(u"Return"_s));
    const TField *field = lines->FieldByName(grid->ColumnOfLogical(typed)->fieldName);
    QTRY_COMPARE_WITH_TIMEOUT(lines->ValueAt(count - 1, field).toDouble(), 40.0, kWait);
    QTRY_VERIFY_WITH_TIMEOUT(zdtest::keptRowsOutOfStep(*grid, typed).isEmpty(), kWait);
}

QTEST_MAIN(TestFrozenColumns)
#include "test_frozencolumns.moc"
