// The columns a line grid keeps in view at its left while it scrolls sideways stand level
// with the rows they name, whatever the grid's height, row count, scroll mode and footer.

#include "tests/support/IdLines.h"
#include "tests/support/KeptColumns.h"
#include "ui/GridDelegate.h"
#include "ui/GridFrozenColumns.h"
#include "ui/TzdBillGrid.h"

#include <QHeaderView>
#include <QLineEdit>
#include <QScrollBar>
#include <QtTest>

using namespace Qt::StringLiterals;

namespace {

// Lines naming a ware, with figures enough to scroll the names out of a narrow grid.
class TWareLines : public zdtest::TIdLines
{
public:
    explicit TWareLines(int count)
    {
        AddText(u"WareCode"_s, u"货号"_s, 12);
        AddText(u"WareName"_s, u"品名"_s, 20);
        for (int f = 0; f < kFigures; ++f)
            AddFloat(u"F%1"_s.arg(f), u"数%1"_s.arg(f));
        for (TField *f : Fields())
            f->SetDisplayWidth(12);
        CreateDataSet();
        for (int n = 1; n <= count; ++n) {
            Append();
            IdFld->SetAsInteger(n);
            FieldByName(u"WareCode"_s)->SetAsString(u"W%1"_s.arg(n));
            FieldByName(u"WareName"_s)->SetAsString(u"件%1"_s.arg(n));
            for (int f = 0; f < kFigures; ++f)
                FieldByName(u"F%1"_s.arg(f))->SetAsFloat(n);
            Post();
        }
    }
    static constexpr int kFigures = 10;
};

} // namespace

class TestKeptColumns : public QObject
{
    Q_OBJECT

private slots:
    void init()
    {
        // A view handed editors that are not its own.
        QTest::failOnWarning(QRegularExpression(u"does not belong to this view"_s));
    }
    void levelWithTheirRows_data();
    void levelWithTheirRows();
};

void TestKeptColumns::levelWithTheirRows_data()
{
    QTest::addColumn<int>("count");
    QTest::addColumn<int>("height");
    QTest::addColumn<bool>("perPixel");
    QTest::addColumn<int>("footer"); // rows of sums under the cells
    for (int count : {10, 13, 30})
        for (int height : {150, 197})
            for (bool perPixel : {false, true})
                for (int footer : {0, 1})
                    QTest::addRow("%d rows, %d high, %s, footer %d", count, height,
                                  perPixel ? "per pixel" : "per row", footer)
                        << count << height << perPixel << footer;
}

// Scrolled sideways to its last column: at every scroll position, while a figure is typed
// on the last row, and after a row is added and typed in at the foot.
void TestKeptColumns::levelWithTheirRows()
{
    QFETCH(int, count);
    QFETCH(int, height);
    QFETCH(bool, perPixel);
    QFETCH(int, footer);
    TWareLines lines(count);
    TzdBillGrid grid;
    grid.SetDataSet(&lines);
    grid.SetFooterRowCount(footer);
    grid.setVerticalScrollMode(perPixel ? QAbstractItemView::ScrollPerPixel
                                        : QAbstractItemView::ScrollPerItem);
    // Wide enough for the names beside some figures, too narrow for all.
    const QHeaderView *top = grid.horizontalHeader();
    const int names =
        top->sectionSize(grid.Column(0).logical) + top->sectionSize(grid.Column(1).logical);
    QVERIFY(top->length() > 4 * names);
    grid.resize(3 * names, height);
    grid.show();
    QVERIFY(QTest::qWaitForWindowExposed(&grid));
    const int typed = grid.Column(grid.ColumnCount() - 1).logical;
    grid.horizontalScrollBar()->setValue(grid.horizontalScrollBar()->maximum());
    const TGridFrozenColumns *kept = grid.FrozenColumns();
    QTRY_VERIFY(kept->isVisible());

    const auto wares = [](int row) { return u"W%1"_s.arg(row + 1); };
    QScrollBar *bar = grid.verticalScrollBar();
    QVERIFY(bar->maximum() > 0);
    for (int at = bar->minimum(); at <= bar->maximum(); ++at) {
        bar->setValue(at);
        const QString astray = zdtest::keptRowsOutOfStep(grid, typed, wares);
        QVERIFY2(astray.isEmpty(), qPrintable(u"scrolled to %1: "_s.arg(at) + astray));
    }

    auto typeOnLastRow = [&] {
        lines.Last();
        grid.setCurrentIndex(grid.model()->index(lines.RecordCount() - 1, typed));
        QTRY_VERIFY(grid.EditorOpen());
        auto *editor = qobject_cast<QLineEdit *>(
            qobject_cast<TGridDelegate *>(grid.itemDelegate())->OpenEditor());
        QVERIFY(editor);
        editor->selectAll();
        QTest::keyClicks(editor, u"40"_s);
        QCOMPARE(editor->text(), u"40"_s);
    };
    typeOnLastRow();
    QString astray = zdtest::keptRowsOutOfStep(grid, typed, wares);
    QVERIFY2(astray.isEmpty(), qPrintable(astray));

    // A line added at the foot, as Enter past the last cell adds one.
    lines.Append();
    lines.IdFld->SetAsInteger(count + 1);
    lines.FieldByName(u"WareCode"_s)->SetAsString(u"W%1"_s.arg(count + 1));
    lines.Post();
    typeOnLastRow();
    QTRY_VERIFY(grid.viewport()->rect().contains(
        grid.visualRect(grid.model()->index(count, typed)).center()));
    astray = zdtest::keptRowsOutOfStep(grid, typed, wares);
    QVERIFY2(astray.isEmpty(), qPrintable(astray));
}

QTEST_MAIN(TestKeptColumns)
#include "test_keptcolumns.moc"
