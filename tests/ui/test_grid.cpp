/*
 * Qt Test cases for TzdDBGrid and TzdBillGrid, run against the TGridLines rows from GridFixture.
 * They cover how the grid builds columns and widths from fields, two-level titles, sorting and
 * filtering, footer sums, key and mouse moves, menus and rights, cell colours, bill-grid editing
 * and open-editor commits. Most tests attach the rows with SetDataSet, usually after fillLines,
 * and then check the grid's model, its columns (Column(i).logical maps a grid column to a model
 * section) and the data set itself. Tests that send keys or clicks first call showGrid, because
 * QTest events need a shown, active widget. Process-wide hooks (GridExportHooks,
 * SetGridRightCheck) are swapped within a test and put back before its last comparison. Modal
 * dialogs are scripted through zdtest::WhenModal, and messages are caught by
 * zdtest::ScriptedMessages.
 */
#include "GridFixture.h"
#include "core/DataSetModel.h"
#include "core/Errors.h"
#include "core/masterdata/RowFilter.h"
#include "tests/support/GridTyping.h"
#include "tests/support/ScriptedMessages.h"
#include "tests/support/WhenModal.h"
#include "ui/GridHeader.h"
#include "ui/GridHooks.h"
#include "ui/TFltrDlgFrm.h"
#include "ui/TzdBillGrid.h"
#include "ui/TzdDBGrid.h"
#include "ui/TzdPopupMenu.h"

#include <QAbstractItemModelTester>
#include <QAction>
#include <QHeaderView>
#include <QLineEdit>
#include <QListWidget>
#include <QSignalSpy>
#include <QToolButton>
#include <QtTest>

using namespace Qt::StringLiterals;

namespace {

// Reads fieldName from column 0 up to ColumnCount()-1, so a comparison checks both which fields
// became columns and their order.
QStringList columnNames(const TzdDBGrid &g)
{
    QStringList out;
    for (int i = 0; i < g.ColumnCount(); ++i)
        out << g.Column(i).fieldName;
    return out;
}

// Fixes the size, shows and activates the grid, and waits for activation so that key and mouse
// events reach it. A QVERIFY that fails here only returns from this helper, so the calling test
// carries on.
void showGrid(TzdDBGrid &g)
{
    g.resize(700, 300);
    g.show();
    QApplication::setActiveWindow(&g);
    QVERIFY(QTest::qWaitForWindowActive(&g));
    g.setFocus();
}

} // namespace

// Qt Test runs the private slots in declaration order; each *_data slot supplies the rows for the
// test of the same name.
class TestGrid : public QObject
{
    Q_OBJECT

private slots:
    void openEditorIsHandedOver_data();
    void openEditorIsHandedOver();
    void columnsFromVisibleFields();
    void columnsShowRealisticValuesWhole_data();
    void columnsShowRealisticValuesWhole();
    void titlesOnTwoLines();
    void titleClicksSort();
    void quickFilter_data();
    void quickFilter();
    void searchesWhatIsShown();
    void footerSums();
    void footerFollowsColumnFormat_data();
    void footerFollowsColumnFormat();
    void keysMoveWithoutAppending();
    void pageKeysMove();
    void menuAndActions();
    void rightsRefuseSilently();
    void drawHookAndBillColours();
    void billGridEditsAndWalks();
    void billGridNewRowEvent();
    void billGridEditorCarriesEllipsis();
    void shiftClickSelectsRange();
    void readOnlyColumnsAreNotEdited();
};

void TestGrid::columnsFromVisibleFields()
{
    TGridLines lines;
    fillLines(lines);
    TzdDBGrid g;
    // The tester watches the model through SetDataSet and the later reset, and reports any
    // inconsistency as a QtTest failure.
    QAbstractItemModelTester tester(g.model(),
                                    QAbstractItemModelTester::FailureReportingMode::QtTest);
    g.SetDataSet(&lines);
    // The key field Id gets no column, as the FindColumn of IdFld returning -1 below confirms.
    QCOMPARE(columnNames(g), (QStringList{"Code", "Name", "Qty", "Done", "Fund", "Note"}));
    QCOMPARE(g.Column(0).title, QStringLiteral("编号"));
    // The fields ask for 70: no column is narrower, a code of 30 characters wider.
    QVERIFY(g.Column(0).width > 70);
    QCOMPARE(g.Column(5).width, g.Column(0).width);
    // The lookup by name ignores case: "fund" finds the Fund column at index 4.
    QCOMPARE(g.FindColumn(QStringLiteral("fund")), 4);
    QCOMPARE(g.FindColumn(lines.IdFld), -1);
    QCOMPARE(g.model()->rowCount(), 5);
    QCOMPARE(g.model()->index(1, 1).data().toString(), QStringLiteral("阀门"));
    QVERIFY(g.SetColumnReadOnly(lines.FundFld, true));
    // SetColumnReadOnly reports false for a field that has no column.
    QVERIFY(!g.SetColumnReadOnly(lines.IdFld, true));

    // Columns survive a reopen of the rows (the model's reset).
    g.SetColumnVisible(1, false);
    g.SetColumnWidth(0, 111);
    // CreateDataSet and the refill reset the model; width, hidden state and read-only flag must be
    // reapplied to the new sections.
    lines.CreateDataSet();
    fillLines(lines);
    // The header is read by logical section, not by grid column index.
    QCOMPARE(g.horizontalHeader()->sectionSize(g.Column(0).logical), 111);
    QVERIFY(g.isColumnHidden(g.Column(1).logical));
    QVERIFY(g.Column(4).readOnly);

    // A row height that fits the font's Chinese glyphs.
    QVERIFY(g.verticalHeader()->defaultSectionSize() >= g.fontMetrics().height());

    // A field without a width of its own gets one for its characters and its title, not
    // its character count in pixels.
    TGridLines wide;
    wide.CodeFld->SetDisplayWidth(-1);
    wide.QtyFld->SetDisplayWidth(-1);
    wide.QtyFld->SetDisplayLabel(QStringLiteral("数量|本期入库合计"));
    TzdDBGrid g2;
    g2.SetDataSet(&wide);
    // The expected floor is 30 average characters, but no more than 160 pixels.
    QVERIFY(g2.Column(0).width >= qMin(160, 30 * g2.fontMetrics().averageCharWidth()));
    // Only the lower part of the two-level label, after '|', has to fit.
    QVERIFY(g2.Column(2).width >
            g2.fontMetrics().horizontalAdvance(QStringLiteral("本期入库合计")));
}

namespace {

// One visible field of the given kind holding one value.
class TOneValue : public zdtest::TIdLines
{
public:
    // Defines the field V after the Id field inherited from TIdLines, creates the set, and appends
    // one posted row with Id 1 and the given value. The field must exist before CreateDataSet.
    TOneValue(TFieldType type, int size, const QString &label, const QString &format,
              int displayWidth, const QVariant &value)
    {
        Fld = AddFieldDef(type, u"V"_s, label, true, size);
        Fld->SetDisplayFormat(format);
        Fld->SetDisplayWidth(displayWidth);
        CreateDataSet();
        Append();
        IdFld->SetAsInteger(1);
        Fld->SetAsVariant(value);
        Post();
    }
    // The one field "V" the grid shows; Id gives it no column.
    TField *Fld;
};

} // namespace

void TestGrid::columnsShowRealisticValuesWhole_data()
{
    QTest::addColumn<int>("type");
    QTest::addColumn<int>("size");
    QTest::addColumn<QString>("label");
    QTest::addColumn<QString>("format");
    QTest::addColumn<int>("displayWidth"); // pixels; -1 for none set
    QTest::addColumn<QVariant>("value");
    // Field types travel as int through the table and become TFieldType again when the test
    // fetches them.
    const auto text = int(TFieldType::WideString), number = int(TFieldType::Float),
               date = int(TFieldType::Date), stamp = int(TFieldType::DateTime);
    const QString none;
    // Rows pair a realistic value with a field that leaves its width to the grid (-1) or asks for
    // one.
    QTest::newRow("long name, list width")
        << text << 50 << u"供货商"_s << none << 75 << QVariant(u"上海华东五金机电有限公司"_s);
    QTest::newRow("long name, own width")
        << text << 40 << u"品名"_s << none << -1 << QVariant(u"不锈钢十字盘头自攻螺丝"_s);
    QTest::newRow("brand in a short field")
        << text << 8 << u"品牌"_s << none << -1 << QVariant(u"正泰电器"_s);
    QTest::newRow("price, list width")
        << number << 0 << u"单价"_s << none << 75 << QVariant(12345.6789);
    QTest::newRow("price, eight decimals")
        << number << 0 << u"平均价"_s << u"0.00000000"_s << -1 << QVariant(12345.6789);
    QTest::newRow("money with separators")
        << number << 0 << u"金额"_s << u"#,##0.00"_s << 75 << QVariant(-1234567.89);
    QTest::newRow("money, two decimals")
        << number << 0 << u"金额"_s << u"0.00"_s << -1 << QVariant(1234567.89);
    QTest::newRow("date, list width")
        << date << 0 << u"日期"_s << none << 75 << QVariant(QDate(2026, 12, 28));
    QTest::newRow("date-time") << stamp << 0 << u"制单时间"_s << none << 75
                               << QVariant(QDateTime(QDate(2026, 12, 28), QTime(18, 30, 5)));
    // A two-level title; only "本期入库合计数量" is checked against the width.
    QTest::newRow("long title over a number")
        << number << 0 << u"数量|本期入库合计数量"_s << none << 75 << QVariant(3.0);
    // The 210 pixels asked for exceed what "包" needs, so the final check proves the grid does not
    // shrink a requested width.
    QTest::newRow("a wider width asked for")
        << text << 4 << u"单位"_s << none << 210 << QVariant(u"包"_s);
}

// Every column is wide enough for a value of realistic length and for its title, drawn in
// the grid's font with the cell's margins; a width the field asks for is not narrowed.
void TestGrid::columnsShowRealisticValuesWhole()
{
    QFETCH(int, type);
    QFETCH(int, size);
    QFETCH(QString, label);
    QFETCH(QString, format);
    QFETCH(int, displayWidth);
    QFETCH(QVariant, value);
    TOneValue lines(TFieldType(type), size, label, format, displayWidth, value);
    TzdDBGrid g;
    g.SetDataSet(&lines);
    QCOMPARE(g.ColumnCount(), 1);
    // Takes the text as the model displays it, so formats such as "#,##0.00" and the date-time
    // form are measured as drawn.
    const QString shown = g.model()->index(0, g.Column(0).logical).data().toString();
    QVERIFY(!shown.isEmpty());
    // Margins are the style's focus-frame horizontal margin plus one pixel, counted on both sides.
    const int margins = 2 * (g.style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, &g) + 1);
    const QFontMetrics m = g.fontMetrics();
    const int width = g.Column(0).width;
    QVERIFY2(m.horizontalAdvance(shown) + margins <= width,
             qPrintable(u"%1 wide for \"%2\""_s.arg(width).arg(shown)));
    QVERIFY(m.horizontalAdvance(label.section(u'|', -1)) + margins <= width);
    // Rows with -1 pass this trivially; it matters for the 75 and 210 requests.
    QVERIFY(width >= displayWidth);
}

void TestGrid::titlesOnTwoLines()
{
    TGridLines lines;
    TzdDBGrid g;
    g.SetDataSet(&lines);
    auto *header = qobject_cast<TGridHeader *>(g.horizontalHeader());
    QVERIFY(header);
    // With a two-level title among the visible columns, the header reserves two lines.
    QVERIFY(header->TwoLevels());
    QCOMPARE(header->sizeHint().height(), 2 * header->LineHeight());
    // Hiding columns 2 and 3 (Qty and Done, whose titles are "数量|订单" and "数量|已到") leaves no
    // two-level title.
    g.SetColumnVisible(2, false);
    g.SetColumnVisible(3, false);
    QVERIFY(!header->TwoLevels());
    // The header's real height is only checked once it has been shown and laid out.
    showGrid(g);
    QCOMPARE(header->height(), header->LineHeight());
}

void TestGrid::titleClicksSort()
{
    TGridLines lines;
    fillLines(lines);
    TzdDBGrid g;
    g.SetDataSet(&lines);
    showGrid(g);
    QHeaderView *h = g.horizontalHeader();
    // Clicks 5 pixels into the column's section, found through its logical index so that hidden or
    // moved sections do not shift the target.
    auto clickTitle = [&](int column) {
        const int logical = g.Column(column).logical;
        QTest::mouseClick(h->viewport(), Qt::LeftButton, {},
                          QPoint(h->sectionViewportPosition(logical) + 5, 5));
    };
    clickTitle(0); // Code ascending
    clickTitle(1);
    clickTitle(1); // Name descending
    // A second click on the same title turns ascending into descending; the first title keeps its
    // place as the leading key.
    QCOMPARE(lines.Sort().simplified(), QStringLiteral("Code, Name DESC"));
    QCOMPARE(g.SortMarks().size(), 2);
    // A1 螺母 / 阀门, B2 螺丝 / 垫圈, C3: names descending by pinyin within a code.
    QCOMPARE(lines.ids(), (QList<int>{5, 2, 1, 3, 4}));
    // The marker shows at the right of a sorted title.
    const QImage img = h->grab().toImage();
    // Right edge of column 0's section. The loop counts pixels darker than gray 100 in the
    // 11-pixel strip just inside that edge, where the marker is drawn.
    const int right =
        h->sectionViewportPosition(g.Column(0).logical) + h->sectionSize(g.Column(0).logical);
    int dark = 0;
    for (int y = 0; y < img.height(); ++y)
        for (int x = right - 12; x < right - 1; ++x)
            dark += qGray(img.pixel(x, y)) < 100;
    QVERIFY(dark > 5);
    // A third click on Name drops it from the sort, leaving "Code".
    clickTitle(1);
    QCOMPARE(lines.Sort().simplified(), QStringLiteral("Code"));
    // Code goes through descending and is then removed, which empties the sort and its marks.
    clickTitle(0);
    clickTitle(0);
    QCOMPARE(g.SortMarks().size(), 0);
    QVERIFY(lines.Sort().isEmpty());
}

void TestGrid::quickFilter_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QList<int>>("ids");
    // The expected ids come from the five rows of fillLines; an empty text turns filtering off and
    // keeps all of them.
    QTest::newRow("empty") << "" << QList<int>{1, 2, 3, 4, 5};
    QTest::newRow("code, any case") << "a1" << QList<int>{2, 5};
    QTest::newRow("name") << "螺" << QList<int>{1, 5};
    // The apostrophe must be escaped in the generated like condition rather than ending the
    // literal.
    QTest::newRow("quote") << "O'B" << QList<int>{4};
    QTest::newRow("nothing") << "zzz" << QList<int>{};
    // Wild cards typed are searched for as they stand.
    QTest::newRow("percent") << "%" << QList<int>{};
    QTest::newRow("star") << "B*" << QList<int>{};
    QTest::newRow("underscore") << "B_" << QList<int>{};
}

void TestGrid::quickFilter()
{
    QFETCH(QString, text);
    QFETCH(QList<int>, ids);
    TGridLines lines;
    fillLines(lines);
    TzdDBGrid g;
    g.SetDataSet(&lines);
    // One "like '%text%' escape '!'" per searched column (Code, Name, Note), joined with or.
    g.FilterByText(QStringLiteral("x"));
    QCOMPARE(lines.Filter(),
             QStringLiteral("Code like '%x%' escape '!' or Name like '%x%' escape '!' or "
                            "Note like '%x%' escape '!'"));
    g.FilterByText(text);
    // An empty text turns the filter off; any other text turns it on.
    QCOMPARE(lines.Filtered(), !text.isEmpty());
    QCOMPARE(lines.ids(), ids);
    // The model's row count follows the filtered data set.
    QCOMPARE(g.model()->rowCount(), ids.size());
}

// A search and the one-field filter go over the text columns shown, the filter naming them
// by their titles; a hidden column, however named, is not searched.
void TestGrid::searchesWhatIsShown()
{
    TGridLines lines;
    fillLines(lines);
    // A two-level title is offered in the filter dialog with a space in place of '|' ("货品 名称").
    lines.NameFld->SetDisplayLabel(QStringLiteral("货品|名称"));
    TzdDBGrid g;
    g.SetDataSet(&lines);
    // Hiding Code drops it from the search, so "A1", which appears only in codes, finds nothing.
    g.SetColumnVisible(g.FindColumn(QStringLiteral("Code")), false);
    g.FilterByText(QStringLiteral("x"));
    QCOMPARE(lines.Filter(),
             QStringLiteral("Name like '%x%' escape '!' or Note like '%x%' escape '!'"));
    g.FilterByText(QStringLiteral("A1"));
    QCOMPARE(lines.RecordCount(), 0);
    QStringList offered;
    // The callback runs while the dialog is modal. It collects the offered captions, then rejects
    // so that FilterClick returns.
    zdtest::WhenModal<TFltrDlgFrm> filter([&](TFltrDlgFrm *d) {
        auto *list = d->findChild<QListWidget *>(QStringLiteral("ListBox1"));
        for (int i = 0; i < list->count(); ++i)
            offered << list->item(i)->text();
        d->reject();
    });
    g.FilterClick();
    QVERIFY(filter.seen());
    QCOMPARE(offered, (QStringList{QStringLiteral("货品 名称"), QStringLiteral("备注")}));

    // Rows no grid shows are searched by their visible fields that carry a caption.
    TGridLines bare;
    // With Name hidden and Note relabelled, only Code's caption "编号" is returned.
    bare.NameFld->SetVisible(false);
    bare.NoteFld->SetDisplayLabel(QStringLiteral("vWareS08"));
    QStringList searched;
    for (const TSearchedField &f : SearchedTextFields(bare))
        searched << f.caption;
    QCOMPARE(searched, QStringList{QStringLiteral("编号")});
}

// A sum reads like the cells of its column: in the field's own format where it has one,
// whatever picture the footer was given (its quoted text stays).
void TestGrid::footerFollowsColumnFormat_data()
{
    QTest::addColumn<QString>("format");  // of the field
    QTest::addColumn<QString>("picture"); // of the footer
    QTest::addColumn<QString>("expected");
    QTest::newRow("cents") << u"0.00"_s << QString() << u"449.60"_s;
    QTest::newRow("cents over 0.##") << u"0.00"_s << u"0.##"_s << u"449.60"_s;
    QTest::newRow("cents, capped") << u"0.00"_s << u"0.##\"(列出行)\""_s << u"449.60(列出行)"_s;
    QTest::newRow("whole") << u"0"_s << u"0.00"_s << u"450"_s;
    QTest::newRow("no format") << QString() << u"0.##"_s << u"449.6"_s;
}

void TestGrid::footerFollowsColumnFormat()
{
    QFETCH(QString, format);
    QFETCH(QString, picture);
    QFETCH(QString, expected);
    TGridLines lines;
    lines.FundFld->SetDisplayFormat(format);
    TzdDBGrid g;
    g.SetDataSet(&lines);
    // Sum, picture and one footer row are set before the sum list is switched on; the rows are
    // appended afterwards, so the sum must follow appends.
    g.SetFooterSum(lines.FundFld);
    g.SetFooterFormat(u"Fund"_s, picture);
    g.SetFooterRowCount(1);
    g.SetSumListActive(true);
    lines.add(1, u"A1"_s, u"螺丝"_s, 1, 39.6);
    lines.add(2, u"A2"_s, u"螺母"_s, 1, 410);
    QCOMPARE(g.FooterText(u"Fund"_s), expected);
}

void TestGrid::footerSums()
{
    TGridLines lines;
    TzdDBGrid g;
    g.SetDataSet(&lines);
    g.SetFooterSum(lines.FundFld);
    g.SetFooterSum(QStringLiteral("Qty"));
    g.SetFooterFormat(QStringLiteral("Fund"), QStringLiteral("#,##0.00"));
    g.SetFooterRowCount(1);
    QSignalSpy changed(&g, &TzdDBGrid::SumListChanged);
    // Until SetSumListActive(true), no footer text is produced even though sums are configured.
    QCOMPARE(g.FooterText(QStringLiteral("Fund")), QString()); // sum list still off
    g.SetSumListActive(true);
    fillLines(lines);
    lines.add(6, QStringLiteral("D4"), QStringLiteral("大件"), 1000, 1234.5);
    // The 1234.5 added here brings the total to 1384.5, so fillLines contributes 150 in Fund and,
    // by 1015 - 1000, 15 in Qty.
    QCOMPARE(g.FooterValue(QStringLiteral("fund")), 1384.5); // read at once: up to date
    QCOMPARE(g.FooterText(QStringLiteral("Fund")), QStringLiteral("1,384.50"));
    QCOMPARE(g.FooterText(QStringLiteral("Qty")), QStringLiteral("1015"));
    // A column that is not summed has empty footer text.
    QCOMPARE(g.FooterText(QStringLiteral("Name")), QString());
    // The value is current at once, but the SumListChanged signal may come later, so it is waited
    // for.
    QTRY_VERIFY_WITH_TIMEOUT(changed.count() >= 1, 60000);
    const int before = changed.count();
    // A change of a summed value is announced once the edit is in.
    lines.First();
    lines.Edit();
    lines.FundFld->SetAsFloat(130);
    // The first row's Fund goes from 30 to 130: 1384.5 + 100 = 1484.5, counted before Post.
    QCOMPARE(g.FooterValue(QStringLiteral("Fund")), 1484.5); // the pending value counts
    lines.Post();
    // Exactly one more announcement after the post, not one per field set.
    QTRY_COMPARE_WITH_TIMEOUT(changed.count(), before + 1, 60000);
    // A filter changes the sums too.
    g.FilterByText(QStringLiteral("A1"));
    // The filter keeps the two rows coded A1 (ids 2 and 5), whose Fund adds up to 60.
    QCOMPARE(g.FooterValue(QStringLiteral("Fund")), 60.0);
    QTRY_COMPARE_WITH_TIMEOUT(changed.count(), before + 2, 60000);
    // Changing a column that is not summed announces nothing.
    lines.First();
    lines.Edit();
    lines.NoteFld->SetAsString(QStringLiteral("n"));
    lines.Post();
    // A short wait gives a stray signal time to arrive before the count is checked.
    QTest::qWait(20);
    QCOMPARE(changed.count(), before + 2);
}

// A long list pages with PgUp and PgDn and jumps to its ends with Home and End.
void TestGrid::pageKeysMove()
{
    TGridLines lines;
    // Sixty rows, enough for several screens at the 700x300 size set by showGrid.
    for (int i = 1; i <= 60; ++i)
        lines.add(i, QStringLiteral("W%1").arg(i), QStringLiteral("货物%1").arg(i), i, i);
    TzdDBGrid g;
    g.SetDataSet(&lines);
    showGrid(g);
    lines.First();
    QTest::keyClick(&g, Qt::Key_PageDown);
    // The distance one PgDn moved. The bounds only require more than one row and less than half
    // the list.
    const int page = lines.RecNo() - 1;
    QVERIFY2(page > 1 && page < 30, qPrintable(QString::number(page)));
    // The new current row is in sight.
    QVERIFY(g.viewport()->rect().contains(g.visualRect(g.currentIndex())));
    QTest::keyClick(&g, Qt::Key_PageDown);
    // A second PgDn moves the same distance again.
    QCOMPARE(lines.RecNo(), 1 + 2 * page);
    QTest::keyClick(&g, Qt::Key_PageUp);
    QCOMPARE(lines.RecNo(), 1 + page);
    QTest::keyClick(&g, Qt::Key_End);
    QCOMPARE(lines.RecNo(), 60);
    QCOMPARE(g.currentIndex().row(), 59);
    QTest::keyClick(&g, Qt::Key_PageDown); // stays on the last row, appends nothing
    QCOMPARE(lines.RecNo(), 60);
    QCOMPARE(lines.RecordCount(), 60);
    QTest::keyClick(&g, Qt::Key_Home);
    QCOMPARE(lines.RecNo(), 1);
    QCOMPARE(g.currentIndex().row(), 0);
}

void TestGrid::keysMoveWithoutAppending()
{
    TGridLines lines;
    fillLines(lines);
    TzdDBGrid g;
    g.SetDataSet(&lines);
    showGrid(g);
    lines.Last();
    QCOMPARE(g.currentIndex().row(), 4);
    // Down on the last row leaves the count at 5: the grid never appends a row on its own.
    QTest::keyClick(&g, Qt::Key_Down);
    QCOMPARE(lines.RecordCount(), 5);
    QCOMPARE(lines.RecNo(), 5);
    QTest::keyClick(&g, Qt::Key_Up);
    QCOMPARE(lines.RecNo(), 4);
    QCOMPARE(g.currentIndex().row(), 3);

    // SetSelectedIndex and SelectedIndex count grid columns, not model sections.
    g.SetSelectedIndex(2);
    QTest::keyClick(&g, Qt::Key_Left);
    QCOMPARE(g.SelectedIndex(), 1);
    QTest::keyClick(&g, Qt::Key_Left); // never to column 0 by Left
    QCOMPARE(g.SelectedIndex(), 1);
    // With column 2 hidden, Right from column 1 lands on column 3.
    g.SetColumnVisible(2, false);
    QTest::keyClick(&g, Qt::Key_Right); // hidden columns are skipped
    QCOMPARE(g.SelectedIndex(), 3);

    QStringList seen;
    // The OnKeyDown hook also sees keys the grid uses for its own moves, such as Right.
    g.OnKeyDown = [&](QKeyEvent *e) { seen << QKeySequence(e->key()).toString(); };
    QTest::keyClick(&g, Qt::Key_Right);
    QTest::keyClick(&g, Qt::Key_F5);
    QCOMPARE(seen, (QStringList{"Right", "F5"}));
}

void TestGrid::menuAndActions()
{
    TzdDBGrid g;
    QStringList texts;
    for (QAction *a : g.PopupMenuZd()->actions())
        texts << (a->isSeparator() ? QStringLiteral("-") : a->text());
    // Separators appear as "-". The expected list fixes both the order and the titles of the popup
    // items.
    QCOMPARE(texts, (QStringList{"排序", "-", "列选择", "保存表格样式", "-", "导出到Excel文档",
                                 "导出到Html网页文件"}));
    QCOMPARE(g.ActionExport()->text(), QStringLiteral("导出"));
    QCOMPARE(g.ActionColVisible()->text(), QStringLiteral("列选择"));
    QCOMPARE(g.ActionTableStyleSave()->objectName(), QStringLiteral("ActionTableStyleSave"));

    zdtest::ScriptedMessages msgs;
    // Sorting without a data set shows this error text through the message path that
    // ScriptedMessages captures.
    g.SortClick(); // no data set
    QCOMPARE(
        msgs.last(),
        QStringLiteral("\r\n系统错误: 没有为DBGrid.DataSource指定DataSet对象,请与作者联系!\t"));
    TGridLines lines;
    // A data set that is attached but closed is met with a prompt to open it first.
    lines.Close();
    g.SetDataSet(&lines);
    g.FilterClick();
    QCOMPARE(msgs.last(), QStringLiteral("\r\n系统提示: 请先打开数据再操作!\t"));

    // Export items are greyed while nothing is installed to run them (as at start-up).
    QVERIFY(!g.ActionExport2Excel()->isEnabled());
    QVERIFY(!g.ActionExport()->isEnabled());
    int excel = 0;
    // A grid built after the toExcel hook is installed enables only the Excel export; Html stays
    // greyed without its own hook.
    GridExportHooks().toExcel = [&](TzdDBGrid &) { ++excel; };
    TzdDBGrid exporting;
    QVERIFY(exporting.ActionExport2Excel()->isEnabled());
    QVERIFY(!exporting.ActionExport2Html()->isEnabled());
    QStringList enabledItems;
    for (QAction *a : exporting.PopupMenuZd()->actions())
        if (!a->isSeparator() && a->isEnabled())
            enabledItems << a->text();
    QCOMPARE(enabledItems, (QStringList{"排序", "列选择", "保存表格样式", "导出到Excel文档"}));
    exporting.ActionExport2Excel()->trigger();
    // Default hooks are restored before the count is compared, so a failing comparison cannot
    // leave the counting hook installed for later tests.
    GridExportHooks() = TGridExportHooks();
    QCOMPARE(excel, 1);
}

void TestGrid::rightsRefuseSilently()
{
    QList<int> asked;
    // Installs a check that records each right asked for and refuses it; the previous check is
    // kept and restored below.
    const TRightCheck old = SetGridRightCheck([&](int right) {
        asked << right;
        return false;
    });
    TGridLines lines;
    TzdDBGrid g;
    g.SetDataSet(&lines);
    zdtest::ScriptedMessages msgs;
    QVERIFY_THROWS_EXCEPTION(EAbort, g.SaveLayoutClick());
    QVERIFY_THROWS_EXCEPTION(EAbort, g.PickColumnsClick());
    QVERIFY_THROWS_EXCEPTION(EAbort, g.SaveToHtmlClick());
    QVERIFY_THROWS_EXCEPTION(EAbort, g.ExportClick());
    SetGridRightCheck(old);
    // The rights asked for, in call order; the Html export and the general export ask for the same
    // one.
    QCOMPARE(asked, (QList<int>{10006, 10008, 10004, 10004}));
    QCOMPARE(msgs.count(), 0); // the check itself tells the user
}

void TestGrid::drawHookAndBillColours()
{
    TGridLines lines;
    fillLines(lines);
    TzdBillGrid g;
    g.SetDataSet(&lines);
    g.SetColumnReadOnly(lines.FundFld, true);
    // The hook runs inside PrepareCell. Rows whose Qty exceeds 3 get red text unless the cell is
    // both selected and focused.
    g.OnDrawColumnCell = [&](const TGridCell &cell, QStyleOptionViewItem &option) {
        if (!(cell.selected && cell.focused) &&
            lines.ValueAt(cell.row, lines.QtyFld).toDouble() > 3)
            option.palette.setColor(QPalette::Text, Qt::red);
    };
    // Builds the style option the grid would paint with, for a row and a field, by way of its grid
    // column and logical section.
    auto cellOption = [&](int row, const QString &field) {
        QStyleOptionViewItem o;
        g.PrepareCell(g.model()->index(row, g.Column(g.FindColumn(field)).logical), o);
        return o;
    };
    // An editable cell has a white background; the read-only Fund cell gets different backgrounds
    // on rows 0 and 1.
    QCOMPARE(cellOption(0, QStringLiteral("Qty")).backgroundBrush.color(), QColor(Qt::white));
    QCOMPARE(cellOption(0, QStringLiteral("Fund")).backgroundBrush.color(),
             QColor(0xff, 0xfb, 0xf0));
    QCOMPARE(cellOption(1, QStringLiteral("Fund")).backgroundBrush.color(),
             QColor(0xc0, 0xdc, 0xc0));
    // Row 3 has Qty above 3 and is red; row 0 is not.
    QCOMPARE(cellOption(3, QStringLiteral("Code")).palette.color(QPalette::Text), QColor(Qt::red));
    QVERIFY(cellOption(0, QStringLiteral("Code")).palette.color(QPalette::Text) != QColor(Qt::red));
}

void TestGrid::billGridEditsAndWalks()
{
    TGridLines lines;
    fillLines(lines);
    TzdBillGrid g;
    g.SetDataSet(&lines);
    // Every column but Qty is made read-only.
    for (const char *f : {"Code", "Name", "Done", "Fund", "Note"})
        g.SetColumnReadOnly(QLatin1String(f), true);
    // Editable: Qty (column 2) only.
    showGrid(g);
    lines.First();
    g.SetSelectedIndex(2);
    // The bill grid opens its own editor on the selected cell; the test waits for the editor to
    // appear and become visible.
    QTRY_VERIFY_WITH_TIMEOUT(g.findChild<QLineEdit *>(), 60000);
    QLineEdit *editor = g.findChild<QLineEdit *>();
    QTRY_VERIFY_WITH_TIMEOUT(editor->isVisible(), 60000);
    editor->selectAll();
    QTest::keyClicks(editor, QStringLiteral("7.5"));
    // Return on the last editable cell of row 1 posts 7.5 and moves to row 2, where Qty is again
    // the one editable column.
    QTest::keyClick(editor, Qt::Key_Return);
    // Enter past the only editable cell: next row, the editable column; the edit is posted.
    QCOMPARE(lines.RecNo(), 2);
    QCOMPARE(g.SelectedIndex(), 2);
    QCOMPARE(lines.State(), TDataSetState::Browse);
    QCOMPARE(lines.ValueAt(0, lines.QtyFld).toDouble(), 7.5);

    // Leaving an edited cell with the mouse posts its text as well.
    g.SetColumnReadOnly(QStringLiteral("Note"), false);
    QTRY_VERIFY_WITH_TIMEOUT(g.findChild<QLineEdit *>() && g.findChild<QLineEdit *>()->isVisible(),
                             60000);
    editor = g.findChild<QLineEdit *>();
    editor->selectAll();
    QTest::keyClicks(editor, QStringLiteral("12"));
    const QRect note =
        g.visualRect(g.model()->index(1, g.Column(g.FindColumn(QStringLiteral("Note"))).logical));
    // Clicking Note in the same row (model row 1) leaves the Qty editor, and its typed 12 is
    // posted.
    QTest::mouseClick(g.viewport(), Qt::LeftButton, {}, note.center());
    QCOMPARE(g.SelectedIndex(), g.FindColumn(QStringLiteral("Note")));
    QCOMPARE(lines.State(), TDataSetState::Browse);
    QCOMPARE(lines.ValueAt(1, lines.QtyFld).toDouble(), 12.0);

    // A text cell takes no more than its column holds.
    auto shownEditor = [&g]() -> QLineEdit * {
        for (QLineEdit *e : g.findChildren<QLineEdit *>())
            if (e->isVisible())
                return e;
        return nullptr;
    };
    QTRY_VERIFY_WITH_TIMEOUT(shownEditor(), 60000);
    // The open editor is now on the Note cell; its limit of 50 characters is expected to be the
    // column's field size.
    QCOMPARE(shownEditor()->maxLength(), 50);
}

// In a bill grid the cell's editor is always open: its own "..." button, beside the typed
// figure, is what the clerk clicks.
void TestGrid::billGridEditorCarriesEllipsis()
{
    TGridLines lines;
    fillLines(lines);
    TzdBillGrid g;
    g.SetDataSet(&lines);
    g.SetColumnEllipsis(lines.QtyFld);
    QSignalSpy button(&g, &TzdDBGrid::EditButtonClick);
    // typeIntoCell returns the editor holding the typed text, or null.
    QLineEdit *editor = zdtest::typeIntoCell(&g, u"Qty"_s, u"12345.6789"_s);
    QVERIFY(editor);
    auto *dots = editor->findChild<QToolButton *>();
    QVERIFY(dots);
    QVERIFY(dots->isVisible());
    // Right of the text, inside the editor.
    QVERIFY(dots->geometry().left() >= editor->fontMetrics().horizontalAdvance(editor->text()));
    QVERIFY(dots->geometry().right() < editor->width());
    QTest::mouseClick(dots, Qt::LeftButton);
    QCOMPARE(button.count(), 1);
    // The signal's first argument is the field of the column whose button was clicked.
    QCOMPARE(button.first().first().value<TField *>(), lines.QtyFld);
    // No other editor action: no key of the clerk is taken by it.
    QCOMPARE(editor->actions().size(), 1);
}

void TestGrid::billGridNewRowEvent()
{
    TGridLines lines;
    fillLines(lines);
    TzdBillGrid g;
    g.SetDataSet(&lines);
    for (const char *f : {"Code", "Done", "Note"})
        g.SetColumnReadOnly(QLatin1String(f), true);
    // Editable: Name (1), Qty (2), Fund (4).
    QSignalSpy newRow(&g, &TzdBillGrid::OnNewRow);
    int added = 0;
    // Each OnNewRow appends one row with id 101, 102 and so on, so the count below shows that the
    // signal fired and the handler ran.
    connect(&g, &TzdBillGrid::OnNewRow, &g, [&] {
        ++added;
        lines.add(100 + added, QStringLiteral("N"), QStringLiteral("新"), 0, 0);
    });
    showGrid(g);
    // Moves to the first row only if the grid is not already on it.
    lines.RecNo() == 1 ? void() : lines.First();
    g.SetSelectedIndex(4);
    g.MoveToNextEditableCell(); // column 4 of row 1: to row 2, column 1
    QCOMPARE(lines.RecNo(), 2);
    QCOMPARE(g.SelectedIndex(), 1);
    QCOMPARE(newRow.count(), 0);
    lines.Last();
    g.SetSelectedIndex(2);
    // From Qty on the last row, the next editable cell is Fund in the same row.
    g.MoveToNextEditableCell();
    QCOMPARE(g.SelectedIndex(), 4);
    // With no editable cell left, the grid emits OnNewRow once instead of moving; the handler's
    // append gives 6 rows.
    g.MoveToNextEditableCell(); // past the last editable cell of the last row
    QCOMPARE(newRow.count(), 1);
    QCOMPARE(lines.RecordCount(), 6);
    int idx = 4;
    // From column 4 there is no later editable column: the call returns false and leaves the index
    // unchanged.
    QVERIFY(!g.FindNextEditableColumn(idx));
    QCOMPARE(idx, 4);
    idx = 0;
    // Searching from 0 skips read-only Code and stops at Name, column 1.
    QVERIFY(g.FindNextEditableColumn(idx));
    QCOMPARE(idx, 1);
}

void TestGrid::shiftClickSelectsRange()
{
    TGridLines lines;
    for (int i = 1; i <= 10; ++i)
        lines.add(i, QStringLiteral("C%1").arg(i), QStringLiteral("件"), i, i);
    TzdBillGrid g;
    g.SetDataSet(&lines);
    g.SetMultiSelect(true);
    showGrid(g);
    // Bookmarks for rows 3 and 4 (0-based 2 and 3) start the selection.
    g.SelectBookmarks({lines.BookmarkAt(2), lines.BookmarkAt(3)}); // rows 3 and 4
    QCOMPARE(g.SelectedRows().size(), 2);
    const QRect r = g.visualRect(g.model()->index(7, g.Column(0).logical)); // row 8
    // A shift-click on row 8 extends the selection from the first selected row, row 3, through row
    // 8: six rows in row order.
    QTest::mouseClick(g.viewport(), Qt::LeftButton, Qt::ShiftModifier, r.center());
    const QList<TBookmark> sel = g.SelectedRows();
    QCOMPARE(sel.size(), 6);
    QCOMPARE(sel.first(), lines.BookmarkAt(2));
    QCOMPARE(sel.last(), lines.BookmarkAt(7));
    QCOMPARE(g.currentIndex().row(), 7);
}

void TestGrid::readOnlyColumnsAreNotEdited()
{
    TGridLines lines;
    fillLines(lines);
    TzdDBGrid g;
    g.SetDataSet(&lines);
    g.SetColumnReadOnly(lines.NameFld, true);
    showGrid(g);
    const QModelIndex name = g.model()->index(0, g.Column(1).logical);
    const QModelIndex qty = g.model()->index(0, g.Column(2).logical);
    QVERIFY(!g.CellEditable(name));
    QVERIFY(g.CellEditable(qty));
    g.setCurrentIndex(name);
    // Typing on a read-only cell must open no visible editor.
    QTest::keyClicks(&g, QStringLiteral("x"));
    QVERIFY(!g.findChild<QLineEdit *>() || !g.findChild<QLineEdit *>()->isVisible());
    // A read-only grid makes even the editable Qty cell uneditable.
    g.SetReadOnly(true);
    QVERIFY(!g.CellEditable(qty));

    // The ellipsis button of a column raises EditButtonClick.
    g.SetReadOnly(false);
    g.SetColumnEllipsis(lines.NameFld);
    QSignalSpy button(&g, &TzdDBGrid::EditButtonClick);
    g.setCurrentIndex(name);
    const QRect cell = g.visualRect(name);
    // Clicks 4 pixels inside the right edge of the Name cell, where its ellipsis button sits.
    QTest::mouseClick(g.viewport(), Qt::LeftButton, {},
                      QPoint(cell.right() - 4, cell.center().y()));
    QCOMPARE(button.count(), 1);
    QCOMPARE(button.first().first().value<TField *>(), lines.NameFld);
}

// What is typed into a cell editor still open reaches the row before anything reads or
// moves the data set (a tool-bar button takes no focus, so the editor is never left).
void TestGrid::openEditorIsHandedOver_data()
{
    // Three ways the open editor's text must reach the row: CheckBrowseMode, Next, and
    // CommitOpenEditors on the parent window.
    QTest::addColumn<QString>("action");
    QTest::newRow("check browse mode") << QStringLiteral("check");
    QTest::newRow("next row") << QStringLiteral("next");
    QTest::newRow("window's commit") << QStringLiteral("window");
}

void TestGrid::openEditorIsHandedOver()
{
    QFETCH(QString, action);
    TGridLines lines;
    fillLines(lines);
    QWidget window;
    // The window owns the grid and deletes it, which is why the grid has no stack object of its
    // own.
    auto *grid = new TzdDBGrid(&window);
    grid->SetDataSet(&lines);
    lines.First();
    // Types 7 into Qty of the first row and leaves the editor open, as EditorOpen confirms.
    QVERIFY(zdtest::typeIntoCell(grid, QStringLiteral("Qty"), QStringLiteral("7")));
    QVERIFY(grid->EditorOpen());
    if (action == QLatin1String("check"))
        lines.CheckBrowseMode();
    else if (action == QLatin1String("next"))
        lines.Next();
    else
        QVERIFY(CommitOpenEditors(&window));
    // Whichever action ran, the row is posted and holds the typed 7, which shows the value was
    // taken from the editor before the action.
    QCOMPARE(lines.State(), TDataSetState::Browse);
    QCOMPARE(lines.ValueAt(0, lines.QtyFld).toDouble(), 7.0);
}

// QTEST_MAIN creates the application object and runs the slots; the moc include is needed because
// TestGrid is declared in this .cpp file.
QTEST_MAIN(TestGrid)
#include "test_grid.moc"
