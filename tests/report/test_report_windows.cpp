/*
 * Drives the report windows through their real widgets: the template chooser, the designer, the
 * preview, the chooser's screen placement, and the warehouse shortage dialog's print path. Tests
 * press named actions and buttons. WhenModal runs a check when a given dialog is shown modally,
 * ScriptedMessages answers and records message boxes, and Prompts answers the chooser's text
 * prompts. Tests that touch templates or rights first create a schema-backed sqlite TestDb. Before
 * every test, init resets the scratch record set and logs in as "sa". Tests that swap a static
 * hook (InputQuery, openFileName) restore the previous one, so later tests see the usual
 * behaviour.
 */
#include "core/Company.h"
#include "core/Database.h"
#include "core/Errors.h"
#include "core/Operator.h"
#include "core/RecordSet.h"
#include "core/masterdata/Records.h"
#include "report/RepSet.h"
#include "report/ReportData.h"
#include "tests/report/OneCellReport.h"
#include "tests/support/ScriptedMessages.h"
#include "tests/support/TestDb.h"
#include "tests/support/WhenModal.h"
#include "ui/report/ProjRep.h"
#include "ui/report/ReportDesignerFrm.h"
#include "ui/report/ReportPreviewFrm.h"
#include "ui/report/ReporterFrm.h"
#include "warehouse/WhReports.h"
#include "warehouse/ui/StockNotEnoughDlgFrm.h"
#include "warehouse/ui/WarehouseWindows.h"
#include "warehouse/stock/uWareStockSet.h"

#include <QAction>
#include <QApplication>
#include <QDoubleSpinBox>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QListWidget>
#include <QMimeData>
#include <QMouseEvent>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTreeWidget>

using namespace Qt::StringLiterals;

namespace {

// Returns the number of templates stored for a group. It returns -1 only when the query yields no
// row, so a failed count cannot be mistaken for an empty group.
int templateCount(TDatabase &db, int group)
{
    QSqlQuery q = db.OpenQuery(u"select count(*) from report where GrpId=%1"_s.arg(group));
    return q.next() ? q.value(0).toInt() : -1;
}

// Answers the chooser's text prompts in order.
struct Prompts
{
    // Saves the current prompt hook, then installs one that takes the next answer on each call.
    // The answers list is captured by value in a mutable lambda, so the caller's list is
    // untouched. Every call records the caption and the value it was handed, even after the
    // answers run out, at which point the hook returns false.
    explicit Prompts(QStringList answers)
    {
        m_prev = TReporterFrm::InputQuery();
        TReporterFrm::InputQuery() = [this, answers](const QString &caption, const QString &,
                                                     QString &value) mutable {
            captions << caption;
            seen << value;
            if (answers.isEmpty())
                return false;
            value = answers.takeFirst();
            return true;
        };
    }
    // Restores the saved hook, so tests scope a Prompts in braces to limit it to the actions
    // inside.
    ~Prompts() { TReporterFrm::InputQuery() = m_prev; }
    // captions holds each prompt's title; seen holds the text each prompt was pre-filled with, in
    // call order.
    QStringList captions, seen;

private:
    TReporterFrm::TInputQuery m_prev;
};

// findChild returns null when no action has that object name.
QAction *action(QWidget *w, const QString &name)
{
    return w->findChild<QAction *>(name);
}

} // namespace

class TestReportWindows : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        // Runs once before all tests: installs printing, registers the warehouse reports and
        // windows, and sets the company name the shortage print expects to find on its page.
        InstallReportPrinting();
        RegisterWarehouseReports();
        RegisterWarehouseWindows({});
        AppCompany().CompanyName = u"示例公司"_s;
    }
    void init()
    {
        // Runs before each test, so a test that changes the login or scratch data does not leak
        // into the next.
        ResetScratchRecordSet();
        CurrentOperator().LoginId = u"sa"_s;
    }
    void placement_data();
    void placement();
    void chooserRoundTrip();
    void rightsApply_data();
    void rightsApply();
    void previewWithoutSelectionAsks();
    void previewDrawsTextsWithinTheirBoxes_data();
    void previewDrawsTextsWithinTheirBoxes();
    void shortagePrintReachesTheChooser();
    void designerMovesAndResizes();
    void designerOpensAFile();
    void designerPageAndPicture();
};

void TestReportWindows::placement_data()
{
    QTest::addColumn<QPoint>("cursor");
    QTest::addColumn<QPoint>("expected");
    // Window 300 x 200 on an 1000 x 800 screen.
    QTest::newRow("near the cursor") << QPoint(500, 400) << QPoint(350, 350);
    // Both centred rows are (1000 − 300) / 2 = 350 and (800 − 200) / 2 = 300.
    QTest::newRow("would leave the bottom: centred") << QPoint(500, 700) << QPoint(350, 300);
    QTest::newRow("would leave the right: centred") << QPoint(800, 100) << QPoint(350, 300);
    // In the remaining rows y sits 50 above the cursor (400 → 350, 300 → 250) and x sits half the
    // width left of it (500 − 150 = 350), unless that would pass the top or left edge, where 10 is
    // used.
    QTest::newRow("above the top: 10") << QPoint(500, 20) << QPoint(350, 10);
    QTest::newRow("left of the screen: 10") << QPoint(50, 300) << QPoint(10, 250);
}

void TestReportWindows::placement()
{
    QFETCH(QPoint, cursor);
    QFETCH(QPoint, expected);
    // The placement function is pure: cursor, window size and screen size in, top-left corner out.
    QCOMPARE(ReporterPlacement(cursor, QSize(300, 200), QSize(1000, 800)), expected);
}

// Create, rename, design and save, preview, delete: the chooser's whole round.
void TestReportWindows::chooserRoundTrip()
{
    zdtest::TestDb db(u"sqlite"_s, zdtest::TestDb::WithSchema);
    // Empties the report table, so the chooser for group 77 starts with no templates.
    db.db().Execute(u"delete from report"_s);
    TReportTable rows({u"Code"_s, u"Qty"_s});
    rows.AddRow({u"A1"_s, 2.0});
    rows.AddRow({u"A2"_s, 3.0});
    TProjRep rep;
    // The dataset is added by pointer, so rows must outlive rep; "d0" is the name the designer's
    // field tree and field references use.
    rep.Report().AddDataSet(u"d0"_s, &rows);
    TReporterFrm frm;
    frm.SetReper(&rep);
    // Templates created here are stored under group 77, which templateCount checks at the end.
    frm.SetGroupId(77);
    auto *list = frm.findChild<QListWidget *>(u"ListBox1"_s);
    QVERIFY(list);
    QCOMPARE(list->count(), 0);

    {
        Prompts prompts({u"出库单"_s});
        action(&frm, u"tbNew1"_s)->trigger();
        QCOMPARE(prompts.captions, QStringList{u"添加报表"_s});
    }
    QCOMPARE(list->count(), 1);
    QCOMPARE(list->currentItem()->text(), u"出库单"_s);
    {
        Prompts prompts({u"出库单(窄)"_s});
        action(&frm, u"tbRename1"_s)->trigger();
        // The rename prompt is pre-filled with the current title, which Prompts records in seen.
        QCOMPARE(prompts.seen, QStringList{u"出库单"_s}); // the current title to change
    }
    QCOMPARE(list->item(0)->text(), u"出库单(窄)"_s);

    // Design: a field from the tree onto a new data band, then save.
    zdtest::WhenModal<TReportDesignerFrm> design([](TReportDesignerFrm *d) {
        // The designer callback adds a data band, checks that Code is listed under its dataset d0
        // in the field tree, places that field, and saves before accepting. Without the save, the
        // preview below would have no saved template to show.
        d->AddBand(TBandKind::MasterData);
        auto *tree = d->findChild<QTreeWidget *>(u"FieldTree"_s);
        const QList<QTreeWidgetItem *> code = tree->findItems(u"Code"_s, Qt::MatchRecursive);
        QCOMPARE(code.size(), 1);
        QCOMPARE(code.first()->parent()->text(0), u"d0"_s);
        d->AddField(u"d0"_s, u"Code"_s);
        action(d, u"SaveAction"_s)->trigger();
        d->accept();
    });
    action(&frm, u"tbDesign1"_s)->trigger();
    QVERIFY(design.seen());
    // Closing the designer leaves the chooser's result at 0, so it is still open.
    QCOMPARE(frm.result(), 0); // the chooser stays

    // Preview shows the saved template over the data and closes the chooser.
    QTemporaryDir dir;
    zdtest::WhenModal<TReportPreviewFrm> preview([&dir](TReportPreviewFrm *p) {
        QCOMPARE(p->PageCount(), 1);
        QVERIFY(!p->PageImage().isNull());
        // The PDF export goes into the temporary directory, and the file is checked after the
        // preview closes.
        QVERIFY(p->ExportTo(u"pdf"_s, dir.filePath(u"p.pdf"_s)));
    });
    frm.findChild<QPushButton *>(u"Button4"_s)->click();
    QVERIFY(preview.seen());
    QVERIFY(QFileInfo::exists(dir.filePath(u"p.pdf"_s)));
    QCOMPARE(frm.result(), int(QDialog::Accepted));

    zdtest::ScriptedMessages msgs;
    // The first delete is answered Cancel, so the template must survive. The confirmation text
    // carries the renamed title.
    msgs.expect(MsgAnswer::Cancel);
    action(&frm, u"tbDelete1"_s)->trigger();
    QCOMPARE(msgs.last(), u"确定要删除出库单(窄)吗?"_s);
    QCOMPARE(templateCount(db.db(), 77), 1);
    // Answered Ok, the second delete removes the row from both the database and the list.
    msgs.expect(MsgAnswer::Ok);
    action(&frm, u"tbDelete1"_s)->trigger();
    QCOMPARE(templateCount(db.db(), 77), 0);
    QCOMPARE(list->count(), 0);
}

void TestReportWindows::rightsApply_data()
{
    QTest::addColumn<QString>("rights");
    QTest::addColumn<bool>("opens");
    QTest::addColumn<bool>("canDesign");
    // Rights are comma-delimited codes. The rows show that 10002 decides whether the chooser opens
    // and that design also needs 10003.
    QTest::newRow("print and design") << u",10002,10003,"_s << true << true;
    QTest::newRow("print only") << u",10002,"_s << true << false;
    QTest::newRow("no print right") << u",10003,"_s << false << false;
}

void TestReportWindows::rightsApply()
{
    QFETCH(QString, rights);
    QFETCH(bool, opens);
    QFETCH(bool, canDesign);
    zdtest::TestDb db(u"sqlite"_s, zdtest::TestDb::WithSchema);
    // The login is changed from init's "sa" to "u1" before the rights are set, so the print runs
    // as that user.
    CurrentOperator().LoginId = u"u1"_s;
    CurrentOperator().Rights = rights;
    zdtest::ScriptedMessages msgs;
    bool designEnabled = false;
    zdtest::WhenModal<TReporterFrm> chooser([&](TReporterFrm *f) {
        // Design counts as enabled only when both the design and new actions are enabled.
        designEnabled =
            action(f, u"tbDesign1"_s)->isEnabled() && action(f, u"tbNew1"_s)->isEnabled();
        QCOMPARE(f->findChild<QListWidget *>(u"ListBox1"_s)->count(), 1); // the ready template
    });
    bool aborted = false;
    try {
        // Prints no datasets with group 2108, which has one ready template in the schema. When the
        // chooser may not open, the call throws EAbort and the last message names the missing
        // right 10002.
        TProjRep::PrintDataSets({}, 2108);
    } catch (const EAbort &) {
        aborted = true;
    }
    QCOMPARE(chooser.seen(), opens);
    QCOMPARE(aborted, !opens);
    QCOMPARE(designEnabled, canDesign);
    if (!opens)
        QVERIFY(msgs.last().contains(u"10002"_s));
}

void TestReportWindows::previewDrawsTextsWithinTheirBoxes_data()
{
    QTest::addColumn<QString>("value");
    QTest::addColumn<double>("size");  // points
    QTest::addColumn<double>("width"); // millimetres
    QTest::addColumn<double>("zoom");
    // Repeating the text three times makes it far wider than the cell, so it must wrap onto many
    // lines.
    const QString name = u"十字螺丝刀套装加长型磁性批头"_s.repeated(3);
    const QString words = u"PH2x150 PH2x200 PH2x250 hex key set long "_s.repeated(2);
    QTest::newRow("name at 100%") << name << 9.0 << 15.0 << 1.0;
    QTest::newRow("words at 100%") << words << 9.0 << 20.0 << 1.0;
    QTest::newRow("larger words at 100%") << words << 11.0 << 25.0 << 1.0;
    QTest::newRow("words at 75%") << words << 9.0 << 20.0 << 0.75;
    QTest::newRow("name at 150%") << name << 9.0 << 15.0 << 1.5;
}

// A wrapped value in a cell that grows to hold its lines: the preview draws every line of it
// within the height the engine gave the cell, at every zoom (drawn in a taller box, no ink
// falls outside the cell's own).
void TestReportWindows::previewDrawsTextsWithinTheirBoxes()
{
    QFETCH(QString, value);
    QFETCH(double, size);
    QFETCH(double, width);
    QFETCH(double, zoom);
    TReportObject cell;
    // Starts only 5 mm tall; with stretch set, the engine grows the height to fit the wrapped
    // lines.
    cell.rect = QRectF(0, 0, width, 5);
    cell.font.size = size;
    cell.wordWrap = cell.stretch = true;
    TReportPage page = zdtest::OneCellPages(cell, value).first();
    QCOMPARE(page.prims.size(), 1);
    TPagePrim prim = page.prims.first();
    // More than 15 mm means the value was laid out over several lines, not clipped to one.
    QVERIFY(prim.rect.height() > 15); // many lines
    // The frame is turned off so its border is not counted as text ink.
    prim.frame = false;
    page.prims = {prim};
    TReportPage taller = page;
    // A copy with the box extended 8 mm above and below, so text drawn past the engine's height
    // would show as ink outside the original rectangle instead of being clipped.
    taller.prims.first().rect.adjust(0, -8, 0, 8);
    // Renders a page at the given zoom and returns the first and last rows that hold any pixel
    // darker than grey 160. Each row stops at its first dark pixel. With no ink, top stays at the
    // image height and bottom at -1, so the bottom > top check fails.
    const auto ink = [zoom](const TReportPage &p) {
        TReportPreviewFrm preview({p});
        preview.SetZoom(zoom);
        const QImage img = preview.PageImage();
        int top = img.height(), bottom = -1;
        for (int y = 0; y < img.height(); ++y)
            for (int x = 0; x < img.width(); ++x)
                if (qGray(img.pixel(x, y)) < 160) {
                    top = qMin(top, y);
                    bottom = qMax(bottom, y);
                    break;
                }
        return std::pair{top, bottom};
    };
    const auto [top, bottom] = ink(taller);
    QVERIFY(bottom > top);
    // Assumes 96 pixels per inch: at zoom 1, 1 mm is about 3.78 px, so a cell spanning 0 to 20 mm
    // must keep its ink within rows 0 to 76.
    const double pixelsPerMm = 96 * zoom / 25.4;
    QVERIFY2(top >= qFloor(prim.rect.top() * pixelsPerMm) &&
                 bottom <= qCeil(prim.rect.bottom() * pixelsPerMm),
             qPrintable(u"ink %1..%2, cell %3..%4"_s.arg(top)
                            .arg(bottom)
                            .arg(prim.rect.top() * pixelsPerMm)
                            .arg(prim.rect.bottom() * pixelsPerMm)));
    // In its own box the cell shows the same lines.
    QCOMPARE(ink(page), std::pair(top, bottom));
}

void TestReportWindows::previewWithoutSelectionAsks()
{
    zdtest::TestDb db(u"sqlite"_s, zdtest::TestDb::WithSchema);
    TProjRep rep;
    TReporterFrm frm;
    frm.SetReper(&rep);
    // Group 9999 has no templates, so nothing is selected when preview is pressed.
    frm.SetGroupId(9999);
    zdtest::ScriptedMessages msgs;
    frm.findChild<QPushButton *>(u"Button4"_s)->click();
    QVERIFY(msgs.last().contains(u"请先从左框列表中选中您要操作的项目."_s));
}

// The shortage dialog's "打印" prints its rows with the ready template of group 2108.
void TestReportWindows::shortagePrintReachesTheChooser()
{
    zdtest::TestDb db(u"sqlite"_s, zdtest::TestDb::WithSchema);
    TuWareStockSet set;
    RWare w = EmptyWare();
    w.Id = 1;
    w.Code = u"A1"_s;
    w.Name = u"螺丝"_s;
    // One ware with code A1 and name 螺丝, which must appear as texts on the printed page.
    set.AddWare(w);
    TStockNotEnoughDlgFrm dlg;
    dlg.SetDataSet(&set);
    QStringList texts;
    int group = 0;
    zdtest::WhenModal<TReporterFrm> chooser([&](TReporterFrm *f) {
        group = f->GroupId();
        // Nested inside the chooser callback so it catches the preview that Button4Click opens. It
        // collects the text of every primitive on the first page.
        zdtest::WhenModal<TReportPreviewFrm> preview([&](TReportPreviewFrm *p) {
            for (const TPagePrim &prim : p->Pages().first().prims)
                texts << prim.text;
        });
        f->Button4Click();
    });
    dlg.findChild<QAction *>(u"PrintItem"_s)->trigger();
    QCOMPARE(group, 2108);
    QVERIFY(texts.contains(u"示例公司"_s));
    QVERIFY(texts.contains(u"A1"_s));
    QVERIFY(texts.contains(u"螺丝"_s));
}

void TestReportWindows::designerMovesAndResizes()
{
    TRep rep;
    TReportBand band;
    band.kind = TBandKind::MasterData;
    band.height = 20;
    TReportObject o;
    o.text = u"x"_s;
    o.rect = QRectF(10, 2, 20, 6);
    band.objects << o;
    rep.Report().Report.bands << band;
    TReportDesignerFrm d(rep);
    TDesignPage *page = d.Page();
    page->resize(page->sizeHint());
    // Scale is the number of page pixels per millimetre, used to turn document moves into mouse
    // offsets.
    const double mm = TDesignPage::Scale;

    const QRect r = page->ObjectRect(0, 0);
    QTest::mousePress(page, Qt::LeftButton, {}, r.center());
    QCOMPARE(page->SelectedObject(), 0);
    // Built by hand so the move carries a held left button; it drags the object 10 mm right and 4
    // mm down, from (10, 2) to (20, 6).
    QMouseEvent move(QEvent::MouseMove, r.center() + QPointF(10 * mm, 4 * mm),
                     page->mapToGlobal(r.center()), Qt::NoButton, Qt::LeftButton, {});
    QApplication::sendEvent(page, &move);
    QTest::mouseRelease(page, Qt::LeftButton, {},
                        r.center() + QPoint(qRound(10 * mm), qRound(4 * mm)));
    QCOMPARE(d.Doc().bands[0].objects[0].rect, QRectF(20, 6, 20, 6));

    const QRect moved = page->ObjectRect(0, 0);
    // Pressing the bottom-right corner of the moved object starts a resize. A drag of 5 mm by 2 mm
    // grows 20 × 6 to 25 × 8.
    QTest::mousePress(page, Qt::LeftButton, {}, moved.bottomRight());
    QMouseEvent grow(QEvent::MouseMove, moved.bottomRight() + QPointF(5 * mm, 2 * mm),
                     page->mapToGlobal(moved.bottomRight()), Qt::NoButton, Qt::LeftButton, {});
    QApplication::sendEvent(page, &grow);
    // The release is at the press point, yet the expected size is the grown one, so the change is
    // taken from the move event.
    QTest::mouseRelease(page, Qt::LeftButton, {}, moved.bottomRight());
    QCOMPARE(d.Doc().bands[0].objects[0].rect, QRectF(20, 6, 25, 8));
    // The property panel follows the selection.
    QCOMPARE(d.findChild<QDoubleSpinBox *>(u"PropW"_s)->value(), 25.0);
    // The designer opened here has no New action.
    QVERIFY(!d.findChild<QAction *>(u"NewAction"_s));

    // A field dragged from the tree lands where it is dropped.
    QMimeData mime;
    mime.setText(u"[d0.Code]"_s);
    // Dropped 60 mm across and 12 mm into band 0. The expected left of 50 shows the page maps x
    // with a 10 mm offset.
    const QPointF at(qRound((10 + 50) * mm), page->BandTop(0) + qRound(12 * mm));
    QDragEnterEvent enter(at.toPoint(), Qt::CopyAction, &mime, Qt::LeftButton, {});
    QApplication::sendEvent(page, &enter);
    QVERIFY(enter.isAccepted());
    QDropEvent drop(at, Qt::CopyAction, &mime, Qt::LeftButton, {});
    QApplication::sendEvent(page, &drop);
    QCOMPARE(d.Doc().bands[0].objects.size(), 2);
    QCOMPARE(d.Doc().bands[0].objects[1].text, u"[d0.Code]"_s);
    QCOMPARE(d.Doc().bands[0].objects[1].rect.topLeft(), QPointF(50, 12));
}

// Open replaces the template being designed; a foreign file is refused and changes nothing.
void TestReportWindows::designerOpensAFile()
{
    QTemporaryDir dir;
    const QString good = dir.filePath(u"good.fr3"_s), bad = dir.filePath(u"bad.fr3"_s);
    TReportDoc fileDoc;
    fileDoc.pageWidth = 100;
    QFile f(good);
    QVERIFY(f.open(QIODevice::WriteOnly));
    // A valid template whose page width of 100 differs from the designer's default of 210.
    f.write(SaveReportDoc(fileDoc));
    f.close();
    QFile b(bad);
    QVERIFY(b.open(QIODevice::WriteOnly));
    b.write("PK\x03\x04 not a template");
    b.close();

    TRep rep;
    // Tag is checked after opening to show that loading a file leaves the report's own fields
    // alone.
    rep.Report().Tag = 5;
    TReportDesignerFrm d(rep);
    QString answer = bad;
    const auto previous = TRep::Hooks().openFileName;
    // Returns the chosen path only for the exact Fr3 filter string, and an empty path for any
    // other filter.
    TRep::Hooks().openFileName = [&answer](const QString &filter, const QString &) {
        return filter == u"Fr3文件|*.Fr3|所有文件|*.*"_s ? answer : QString();
    };
    zdtest::ScriptedMessages msgs;
    // The bad file yields exactly one message and the page width stays at 210.
    msgs.expect(MsgAnswer::Ok);
    action(&d, u"OpenAction"_s)->trigger();
    QCOMPARE(msgs.count(), 1);
    QCOMPARE(d.Doc().pageWidth, 210.0);
    answer = good;
    action(&d, u"OpenAction"_s)->trigger();
    QCOMPARE(d.Doc().pageWidth, 100.0);
    QCOMPARE(rep.Report().Tag, 5);
    TRep::Hooks().openFileName = previous;
}

void TestReportWindows::designerPageAndPicture()
{
    TRep rep;
    TReportDesignerFrm d(rep);
    auto *width = d.findChild<QDoubleSpinBox *>(u"PropPageWidth"_s);
    auto *left = d.findChild<QDoubleSpinBox *>(u"PropMarginLeft"_s);
    QVERIFY(width->isEnabled());
    width->setValue(150);
    QCOMPARE(d.Doc().pageWidth, 150.0);
    // The right margin plus 145 leaves no printable width on a 150 mm page, so the value is
    // refused and the margin stays 10.
    left->setValue(145); // with the right margin no room is left: not taken
    QCOMPARE(d.Doc().marginLeft, 10.0);

    QTemporaryDir dir;
    const QString png = dir.filePath(u"logo.png"_s), txt = dir.filePath(u"note.txt"_s);
    QImage img(3, 3, QImage::Format_RGB32);
    img.fill(Qt::blue);
    QVERIFY(img.save(png));
    QFile t(txt);
    QVERIFY(t.open(QIODevice::WriteOnly));
    t.write("not a picture");
    t.close();
    const auto previous = TRep::Hooks().openFileName;
    QString answer = txt;
    // This hook returns the current answer for any filter, so changing answer steers the next
    // LoadPicture.
    TRep::Hooks().openFileName = [&answer](const QString &, const QString &) { return answer; };
    d.AddObject(TObjectKind::Picture);
    // The picture button is enabled once a picture object is added and selected.
    QVERIFY(d.findChild<QPushButton *>(u"PropPicture"_s)->isEnabled());
    zdtest::ScriptedMessages msgs;
    msgs.expect(MsgAnswer::Ok);
    // A text file is refused with a single message.
    d.LoadPicture();
    QCOMPARE(msgs.count(), 1);
    answer = png;
    d.LoadPicture();
    // The picture is stored as encoded bytes, so decoding them must give back the 3 × 3 image.
    const QByteArray stored = d.Doc().bands[0].objects[0].picture;
    QCOMPARE(QImage::fromData(stored).size(), QSize(3, 3));
    TRep::Hooks().openFileName = previous;
}

// QTEST_MAIN creates the application and runs every private slot. The moc include is needed
// because the Q_OBJECT class is declared in this .cpp.
QTEST_MAIN(TestReportWindows)
#include "test_report_windows.moc"
