#pragma once

// A clerk adding a line through the bill's picker (window tests only): 增加明细 clicked, a
// row picked with Enter in the picker pane (in its grid, or in its search box after typing
// a search), which hides itself, is hidden or is left shown, the figure typed into whatever
// has the focus, then 保存 on the tool bar. The typing lands in the kind's entry cell only
// when the pick gave it the focus, open and scrolled into view, the pane left shown under
// the lines.

#include "tests/support/Children.h"
#include "tests/support/DesktopStacking.h"
#include "tests/support/XInput.h"
#include "ui/GridDelegate.h"
#include "ui/TzdBillGrid.h"
#include "ui/TzdDBGrid.h"
#include "ui/bill/BillFrm.h"
#include "ui/bill/BillScheme.h"
#include "ui/bill/LinePickerFrm.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QToolBar>
#include <QtTest>

namespace zdtest {

// Whether the grid's current cell is the field's and shows inside the grid.
inline bool currentCellShown(TzdBillGrid *grid, const QString &field)
{
    const QRect cell = grid->visualRect(grid->currentIndex());
    return grid->SelectedIndex() == grid->FindColumn(field) &&
           grid->viewport()->rect().contains(cell.center());
}

struct TPickRoad
{
    QString entryField = QStringLiteral("Qty"); // the cell the figure goes to
    QString source;         // the picker's radio button of the rows' source; empty: as it opens
    bool autoHide = true;   // 自动隐藏 ticked where the picker has it; else the clerk closes it
    bool leaveOpen = false; // not closed by the clerk: the figure is typed into the picker
    QString search;         // typed into the picker's search box, where Enter then picks
    QString typed = QStringLiteral("7");
    bool saves = true; // false: the store refuses the figure and the bill stays unsaved
};

// Whether the keys go into the grid's open cell editor: its window is the one in front
// (not only counted active as the owner of a window in front) and the editor has the focus.
inline bool entryReady(TzdBillGrid *grid)
{
    QWidget *focus = QApplication::focusWidget();
    return grid->isActiveWindow() && grid->EditorOpen() && focus && grid->isAncestorOf(focus);
}

// Typing as from the keyboard, any character (a Chinese one too, as the input method
// hands it over).
inline void typeText(QWidget *widget, const QString &text)
{
    for (const QChar c : text)
        QTest::sendKeyEvent(QTest::Click, widget, Qt::Key_unknown, QString(c), Qt::NoModifier);
}

// Every choice of the bill's header left empty takes its first item.
inline void chooseEveryHeaderChoice(TBillFrm *frm)
{
    auto *header = child<QGroupBox>(frm, QStringLiteral("GroupBox1"));
    for (QComboBox *c : header->findChildren<QComboBox *>())
        if (c->currentIndex() < 0 && c->count() > 0)
            c->setCurrentIndex(0);
}

// The line picker of the bill that is shown (a bill may own several): a pane of the bill's
// window, active whenever the bill is.
inline TLinePickerFrm *shownPicker(TBillFrm *frm)
{
    for (TLinePickerFrm *p : frm->findChildren<TLinePickerFrm *>())
        if (p->isVisible())
            return p;
    return nullptr;
}

// The bill's typing cell (its grid's current cell) on the screen.
inline QRect typingCell(TBillFrm *frm)
{
    TzdBillGrid *grid = frm->Grid();
    return grid->visualRect(grid->currentIndex())
        .translated(grid->viewport()->mapToGlobal(QPoint(0, 0)));
}

// Why the picker is not a pane of the bill's window under its lines, wholly inside it and
// clear of the bill's typing cell; empty when it is.
inline QString pickerInTheWay(TBillFrm *frm, TLinePickerFrm *picker)
{
    auto text = [](const QRect &r) {
        return QStringLiteral("%1,%2 %3x%4").arg(r.x()).arg(r.y()).arg(r.width()).arg(r.height());
    };
    if (picker->isWindow() || picker->window() != frm)
        return QStringLiteral("the picker is not a pane of the bill's window");
    const QRect pane(picker->mapTo(frm, QPoint(0, 0)), picker->size());
    if (!frm->rect().contains(pane))
        return QStringLiteral("the pane at %1 is not wholly inside the bill %2")
            .arg(text(pane), text(frm->rect()));
    const QRect cell = typingCell(frm).translated(-frm->mapToGlobal(QPoint(0, 0)));
    if (pane.intersects(cell))
        return QStringLiteral("the pane at %1 covers the typing cell at %2")
            .arg(text(pane), text(cell));
    const QRect lines(frm->Grid()->mapTo(frm, QPoint(0, 0)), frm->Grid()->size());
    if (pane.top() <= lines.bottom())
        return QStringLiteral("the pane at %1 is not under the lines at %2")
            .arg(text(pane), text(lines));
    return {};
}

// The bill, its header filled in, goes through the road up to a stored bill; the test fails
// where the entry cell is not current, shown and open after the pick, or not current and
// shown after the save. The caller checks what was stored.
inline void pickThenTypeAndSave(TBillFrm *frm, const TPickRoad &road)
{
    frm->resize(600, 400); // the entry cell lies beyond the ware's columns
    frm->show();
    frm->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(frm));
    auto *add = child<QPushButton>(frm, QStringLiteral("btnAddLine1"));
    QVERIFY(add && add->isEnabled());
    QTest::mouseClick(add, Qt::LeftButton);
    QPointer<TLinePickerFrm> picker = shownPicker(frm);
    QVERIFY2(picker, "no picker shown");
    // A pane of the bill, which keeps the keyboard, also for the window manager.
    QVERIFY(pickerInTheWay(frm, picker).isEmpty());
    QTRY_COMPARE_WITH_TIMEOUT(QApplication::activeWindow(), static_cast<QWidget *>(frm), 60000);
    if (QGuiApplication::platformName() == QStringLiteral("xcb"))
        QTRY_VERIFY_WITH_TIMEOUT(rootWindows(QStringLiteral("_NET_ACTIVE_WINDOW"))
                                     .contains(frm->windowHandle()->winId()),
                                 60000);
    if (!road.source.isEmpty()) {
        auto *radio = child<QRadioButton>(picker, road.source);
        QVERIFY(radio);
        QTest::mouseClick(radio, Qt::LeftButton);
        QVERIFY(radio->isChecked());
    }
    if (QCheckBox *hides = picker->CheckBox2(); hides && hides->isChecked() != road.autoHide)
        QTest::mouseClick(hides, Qt::LeftButton, {}, QPoint(4, hides->height() / 2));
    TzdDBGrid *rows = picker->Grid();
    QVERIFY(rows && rows->DataSet() && rows->DataSet()->Active());
    QVERIFY2(!rows->DataSet()->IsEmpty(), "the picker offers no row");
    const int before = frm->LineData()->RecordCount();
    // The Enter that picks a line with the pane left shown comes from the keyboard under a
    // window manager, as the clerk's does.
    auto pressEnter = [&](QWidget *to) {
        if (road.leaveOpen && xInputMissing().isEmpty())
            QVERIFY(xKey(QStringLiteral("Return")));
        else
            QTest::keyClick(to, Qt::Key_Return);
    };
    if (!road.search.isEmpty()) {
        QLineEdit *value = picker->edtValue1();
        QTest::mouseClick(value, Qt::LeftButton);
        QVERIFY(value->hasFocus());
        typeText(value, road.search);
        QVERIFY2(!rows->DataSet()->IsEmpty(), "the search finds nothing");
        pressEnter(value);
    } else {
        // A click on the current row (the first one, as the picker opens) puts the keys
        // into the grid.
        QModelIndex at = rows->currentIndex();
        if (!at.isValid())
            for (int c = 0; c < rows->model()->columnCount() && !at.isValid(); ++c)
                if (!rows->isColumnHidden(c))
                    at = rows->model()->index(0, c);
        rows->scrollTo(at);
        QTest::mouseClick(rows->viewport(), Qt::LeftButton, {}, rows->visualRect(at).center());
        pressEnter(rows);
    }
    QTRY_COMPARE_WITH_TIMEOUT(frm->LineData()->RecordCount(), before + 1, 60000);
    TzdBillGrid *grid = frm->Grid();
    if (road.leaveOpen) {
        QVERIFY2(picker && picker->isVisible(), "the picker did not stay open");
        // The keys go to the entry cell from the pick on; the pane stays shown.
        QTRY_VERIFY_WITH_TIMEOUT(entryReady(grid), 60000);
        QCOMPARE(QApplication::activeWindow(), static_cast<QWidget *>(frm));
        QVERIFY(currentCellShown(grid, road.entryField));
        QVERIFY2(pickerInTheWay(frm, picker).isEmpty(), qPrintable(pickerInTheWay(frm, picker)));
        QTest::keyClicks(QApplication::focusWidget(), road.typed);
        QVERIFY(picker->isVisible());
        QCOMPARE(picker->edtValue1()->text(), road.search);
        auto *delegate = qobject_cast<TGridDelegate *>(grid->itemDelegate());
        auto *editor = delegate ? qobject_cast<QLineEdit *>(delegate->OpenEditor()) : nullptr;
        QVERIFY(editor);
        QCOMPARE(editor->text(), road.typed);
    } else {
        if (picker && picker->isVisible() && !road.autoHide)
            QTest::mouseClick(picker->btnHide1(), Qt::LeftButton);
        QTRY_VERIFY_WITH_TIMEOUT(!picker || !picker->isVisible(), 60000);
        QTRY_VERIFY_WITH_TIMEOUT(entryReady(grid), 60000);
        QVERIFY(currentCellShown(grid, road.entryField));
        QTest::keyClicks(QApplication::focusWidget(), road.typed);
    }
    auto *toolBar = child<QToolBar>(frm, QStringLiteral("ToolBar1"));
    QWidget *save = toolBar->widgetForAction(child<QAction>(frm, QStringLiteral("SaveAction1")));
    QVERIFY(save);
    QTest::mouseClick(save, Qt::LeftButton);
    if (!road.saves) {
        QVERIFY(frm->BillState() != bsBrowse);
        return;
    }
    QCOMPARE(frm->BillState(), int(bsBrowse));
    // The stored bill shows again, the grid back on the entry cell once it settled on the
    // reloaded rows, not scrolled back to the ware's code.
    QTRY_VERIFY_WITH_TIMEOUT(currentCellShown(grid, road.entryField), 60000);
    if (road.leaveOpen) {
        // Still shown under the lines; its search ended with the save.
        QVERIFY(picker && picker->isVisible());
        QVERIFY(picker->edtValue1()->text().isEmpty());
    }
}

// The bill's picker as the keyboard meets it, opened with 增加明细 on the source's page: a
// character typed in its grid opens the search row and starts the search with it, F3 from
// the grid comes back to the value with its text selected, Esc hides the pane and gives the
// keys back to the lines.
inline void pickerKeys(TBillFrm *frm, const QString &source = {})
{
    frm->show();
    frm->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(frm));
    QTest::mouseClick(child<QPushButton>(frm, QStringLiteral("btnAddLine1")), Qt::LeftButton);
    QPointer<TLinePickerFrm> picker = shownPicker(frm);
    QVERIFY2(picker, "no picker shown");
    QTRY_VERIFY_WITH_TIMEOUT(picker->isActiveWindow(), 60000);
    if (!source.isEmpty())
        QTest::mouseClick(child<QRadioButton>(picker, source), Qt::LeftButton);
    TzdDBGrid *rows = picker->Grid();
    QLineEdit *value = picker->edtValue1();
    QTest::mouseClick(rows->viewport(), Qt::LeftButton, {}, QPoint(4, 4));
    QVERIFY(rows->hasFocus());
    QTest::keyClicks(rows, QStringLiteral("W"));
    QVERIFY(value->isVisible());
    QVERIFY(value->hasFocus());
    QCOMPARE(value->text(), QStringLiteral("W"));
    QTest::mouseClick(rows->viewport(), Qt::LeftButton, {}, QPoint(4, 4));
    QVERIFY(rows->hasFocus());
    QTest::keyClick(rows, Qt::Key_F3);
    QVERIFY(value->hasFocus());
    QCOMPARE(value->selectedText(), QStringLiteral("W"));
    QTest::keyClick(value, Qt::Key_Escape);
    QVERIFY(!picker->isVisible());
    QVERIFY(frm->isVisible());
    QVERIFY(frm->Grid()->hasFocus());
}

} // namespace zdtest
