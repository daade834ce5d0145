// The mouse wheel over a box that sits in a list, a table, a tree or a scrolling pane
// scrolls it and leaves the box as it was, whichever way the box got there (a cell's
// widget, an item's widget, an editor left open, a pane's child); a box on a plain form
// still steps by the wheel. Through the X server, on a desktop (scripts/with-desktop).

#include "tests/support/XInput.h"
#include "ui/ListWheel.h"
#include "ui/TzdComboBox.h"
#include "ui/TzdDateTimePicker.h"

#include <QComboBox>
#include <QDate>
#include <QDateEdit>
#include <QListWidget>
#include <QScrollArea>
#include <QScrollBar>
#include <QSpinBox>
#include <QTableWidget>
#include <QTreeWidget>
#include <QVBoxLayout>
#include <QtTest>

using namespace Qt::StringLiterals;

namespace {

constexpr int kRows = 40;

QComboBox *combo(bool editable)
{
    auto *c = new TzdComboBox;
    c->addItems({u"开户银行"_s, u"法人代表"_s, u"地址"_s});
    c->setEditable(editable);
    return c;
}

QSpinBox *spin()
{
    auto *s = new QSpinBox;
    s->setRange(0, 100);
    s->setValue(50);
    return s;
}

// A table whose every row holds a value that the view's own editor shows, left open.
QAbstractScrollArea *openEditors(const QVariant &value)
{
    auto *table = new QTableWidget(kRows, 2);
    for (int i = 0; i < kRows; ++i) {
        table->setItem(i, 0, new QTableWidgetItem(QString::number(i)));
        auto *item = new QTableWidgetItem;
        item->setData(Qt::EditRole, value);
        table->setItem(i, 1, item);
        table->openPersistentEditor(item);
    }
    return table;
}

// The place named, filled with rows that do not fit the window; nullptr: a box on a plain
// form, returned in `box`.
QAbstractScrollArea *makePlace(const QString &place, QWidget *&box)
{
    if (place == u"table cell combo" || place == u"table cell editable combo") {
        auto *table = new QTableWidget(kRows, 2);
        for (int i = 0; i < kRows; ++i) {
            table->setItem(i, 0, new QTableWidgetItem(QString::number(i)));
            table->setCellWidget(i, 1, combo(place.contains(u"editable"_s)));
        }
        return table;
    }
    if (place == u"tree item spin box") {
        auto *tree = new QTreeWidget;
        tree->setColumnCount(2);
        for (int i = 0; i < kRows; ++i)
            tree->setItemWidget(new QTreeWidgetItem(tree, {QString::number(i)}), 1, spin());
        return tree;
    }
    if (place == u"list item date box") {
        auto *list = new QListWidget;
        for (int i = 0; i < kRows; ++i)
            list->setItemWidget(new QListWidgetItem(list), new QDateEdit(QDate(2024, 3, 15)));
        return list;
    }
    if (place == u"open date editor")
        return openEditors(QDate(2024, 3, 15));
    if (place == u"open number editor")
        return openEditors(50);
    if (place == u"open yes-no editor")
        return openEditors(true);
    if (place == u"pane date picker") {
        auto *area = new QScrollArea;
        auto *content = new QWidget;
        auto *column = new QVBoxLayout(content);
        for (int i = 0; i < kRows; ++i) {
            auto *picker = new TzdDateTimePicker;
            picker->SetAsDate(QDate(2024, 3, 15));
            column->addWidget(picker);
        }
        area->setWidget(content);
        area->setWidgetResizable(true);
        return area;
    }
    box = combo(false);
    return nullptr;
}

// The first box the wheel steps down from the middle of the area's view (a pane's boxes
// stand apart).
QWidget *boxAt(QAbstractScrollArea *area)
{
    QWidget *viewport = area->viewport();
    for (QPoint at = viewport->rect().center(); at.y() < viewport->height(); at.ry() += 2)
        for (QWidget *w = viewport->childAt(at); w && w != viewport; w = w->parentWidget())
            if (qobject_cast<QComboBox *>(w) || qobject_cast<QAbstractSpinBox *>(w))
                return w;
    return nullptr;
}

QString valueOf(const QWidget *box)
{
    if (const auto *c = qobject_cast<const QComboBox *>(box))
        return c->currentText();
    return qobject_cast<const QAbstractSpinBox *>(box)->text();
}

} // namespace

class TestListWheel : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        // As the program's application object does.
        InstallListWheel();
    }
    void wheelOverBox_data();
    void wheelOverBox();
};

void TestListWheel::wheelOverBox_data()
{
    QTest::addColumn<QString>("place");
    for (const char *place : {"table cell combo", "table cell editable combo", "tree item spin box",
                              "list item date box", "open date editor", "open number editor",
                              "open yes-no editor", "pane date picker", "form combo"})
        QTest::newRow(place) << QString::fromLatin1(place);
}

void TestListWheel::wheelOverBox()
{
    QFETCH(QString, place);
    if (const QString missing = zdtest::xInputMissing(); !missing.isEmpty())
        QSKIP(qPrintable(missing));
    QWidget window;
    window.resize(360, 240);
    auto *layout = new QVBoxLayout(&window);
    QWidget *box = nullptr;
    QAbstractScrollArea *area = makePlace(place, box);
    layout->addWidget(area ? static_cast<QWidget *>(area) : box);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    QTRY_VERIFY_WITH_TIMEOUT(zdtest::xStill(&window), 60000);
    if (area)
        box = boxAt(area);
    QVERIFY2(box, "no box under the middle of the view");
    const QString before = valueOf(box);
    QVERIFY(zdtest::xWheel(box, true));
    if (!area) {
        // Nothing scrolls around it: the wheel is the box's.
        QTRY_VERIFY_WITH_TIMEOUT(valueOf(box) != before, 60000);
        return;
    }
    QTRY_VERIFY_WITH_TIMEOUT(area->verticalScrollBar()->value() > 0, 60000);
    QCOMPARE(valueOf(box), before);
}

QTEST_MAIN(TestListWheel)
#include "test_listwheel.moc"
