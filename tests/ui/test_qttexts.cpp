// Qt's own texts in the program's windows are Chinese: the buttons of the message boxes and
// the labels and buttons of the file dialogs (as the program makes them).

#include "core/Messages.h"
#include "ui/FileDialogColumns.h"
#include "ui/FileDialogs.h"
#include "ui/MessageBoxes.h"
#include "ui/ZdApplication.h"

#include <QAbstractButton>
#include <QApplication>
#include <QFileDialog>
#include <QHeaderView>
#include <QLabel>
#include <QMessageBox>
#include <QTemporaryDir>
#include <QTimer>
#include <QTreeView>
#include <QtTest>

using namespace Qt::StringLiterals;

// Lets MsgButtons be used as a column type in the data tables.
Q_DECLARE_METATYPE(MsgButtons)

namespace {

// Shows the dialog's detail list and finds the row of the file once the list has read
// its folder.
bool showFileRow(QFileDialog &dlg, const QString &file, QTreeView *&list, QModelIndex &row)
{
    // Detail mode shows the view named treeView. qWaitFor polls the rows for up to 60 seconds, and
    // false comes back when the view is missing or the file never shows up.
    dlg.setViewMode(QFileDialog::Detail);
    dlg.show();
    list = dlg.findChild<QTreeView *>(u"treeView"_s);
    return list && QTest::qWaitFor(
                       [&] {
                           const QModelIndex root = list->rootIndex();
                           for (int r = 0; r < list->model()->rowCount(root); ++r)
                               if (list->model()->index(r, 0, root).data().toString() == file)
                                   row = list->model()->index(r, 0, root);
                           return row.isValid();
                       },
                       60000);
}

} // namespace

class TestQtTexts : public QObject
{
    Q_OBJECT

private slots:
    void messageBoxButtons_data();
    void messageBoxButtons();
    void fileDialogTexts_data();
    void fileDialogTexts();
    void fileDialogDates();
    void fileDialogSizesAndTypes();
};

// Both lists are sorted before comparing, so the order of the buttons in the box does not matter.
void TestQtTexts::messageBoxButtons_data()
{
    QTest::addColumn<MsgButtons>("buttons");
    QTest::addColumn<QStringList>("captions");
    QTest::newRow("ok") << MsgButtons::Ok << QStringList{u"确定"_s};
    QTest::newRow("ok cancel") << MsgButtons::OkCancel << QStringList{u"确定"_s, u"取消"_s};
    QTest::newRow("yes no") << MsgButtons::YesNo << QStringList{u"否"_s, u"是"_s};
    QTest::newRow("yes no cancel")
        << MsgButtons::YesNoCancel << QStringList{u"取消"_s, u"否"_s, u"是"_s};
}

void TestQtTexts::messageBoxButtons()
{
    QFETCH(MsgButtons, buttons);
    QFETCH(QStringList, captions);
    QStringList seen;
    // The zero-delay timer fires inside the box's own event loop, reads the captions and rejects
    // the box so that ShowMessageBox returns.
    QTimer::singleShot(0, [&] {
        auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
        QVERIFY(box);
        for (QAbstractButton *b : box->buttons())
            seen << b->text();
        box->reject();
    });
    ShowMessageBox({MsgKind::Question, buttons, u"单据已修改,是否保存?"_s, {}});
    seen.sort();
    captions.sort();
    QCOMPARE(seen, captions);
}

void TestQtTexts::fileDialogTexts_data()
{
    QTest::addColumn<int>("mode");
    QTest::newRow("save") << int(QFileDialog::AcceptSave);
    QTest::newRow("open") << int(QFileDialog::AcceptOpen);
}

void TestQtTexts::fileDialogTexts()
{
    QFETCH(int, mode);
    // Fails outright if the Chinese Qt translations cannot be loaded, since every later check
    // depends on them.
    QVERIFY2(ZdApplication::LoadQtChinese(), "Qt's Chinese translations are not installed");
    const auto made = MakeFileDialog(nullptr, u"导出到Excel文档"_s);
    QFileDialog &dlg = *made;
    dlg.setAcceptMode(QFileDialog::AcceptMode(mode));
    dlg.show();
    QStringList texts;
    for (QLabel *l : dlg.findChildren<QLabel *>())
        if (l->isVisible())
            texts << l->text();
    for (QAbstractButton *b : dlg.findChildren<QAbstractButton *>())
        if (b->isVisible() && !b->text().isEmpty())
            texts << b->text();
    QVERIFY(!texts.isEmpty());
    // Any run of two or more Latin letters counts as untranslated text.
    static const QRegularExpression latinWord(u"[A-Za-z]{2,}"_s);
    for (const QString &t : texts)
        QVERIFY2(!t.contains(latinWord), qPrintable(t));
}

// The file list's dates are written as in China whatever the system's locale (here the
// machine's, which writes "14 Dec 2026").
void TestQtTexts::fileDialogDates()
{
    QVERIFY2(ZdApplication::LoadQtChinese(), "Qt's Chinese translations are not installed");
    QTemporaryDir dir;
    const QString path = dir.filePath(u"库存.xlsx"_s);
    const QDateTime stamp(QDate(2026, 12, 14), QTime(9, 30));
    {
        QFile f(path);
        QVERIFY(f.open(QIODevice::WriteOnly));
        // The modification time is set on the file itself, so the list shows exactly that stamp.
        QVERIFY(f.setFileTime(stamp, QFileDevice::FileModificationTime));
    }
    const auto made = MakeFileDialog(nullptr, u"另存为"_s, dir.path());
    QFileDialog &dlg = *made;
    QTreeView *list = nullptr;
    QModelIndex row;
    QVERIFY(showFileRow(dlg, u"库存.xlsx"_s, list, row));
    row = row.siblingAtColumn(3);
    // Column 3 holds the dates; its delegate writes the text that is checked.
    auto *dates = dynamic_cast<TFileListTexts *>(list->itemDelegateForColumn(3));
    QVERIFY(dates);
    const QString shown = dates->Text(row);
    // Expected: the same stamp in the short format of the Chinese, China locale.
    QCOMPARE(shown, QLocale(QLocale::Chinese, QLocale::China).toString(stamp, QLocale::ShortFormat));
    static const QRegularExpression latinWord(u"[A-Za-z]{2,}"_s);
    QVERIFY2(!shown.contains(latinWord), qPrintable(shown));
}

// A file's size is written as a Chinese desktop writes it (字节, KB, MB), and the size, type
// and date cells hold their texts whole ("纯文本文档", not "纯…档"), the date column in sight
// beside the widest sizes.
void TestQtTexts::fileDialogSizesAndTypes()
{
    QVERIFY2(ZdApplication::LoadQtChinese(), "Qt's Chinese translations are not installed");
    QTemporaryDir dir;
    const QList<std::pair<QString, qint64>> files{
        {u"说明.txt"_s, 23}, {u"库存.csv"_s, 5232}, {u"对账单.xls"_s, 1499136}};
    for (const auto &[file, size] : files) {
        QFile f(dir.filePath(file));
        QVERIFY(f.open(QIODevice::WriteOnly));
        QVERIFY(f.resize(size));
    }
    const auto made = MakeFileDialog(nullptr, u"打开"_s, dir.path());
    QFileDialog &dlg = *made;
    QTreeView *list = nullptr;
    QModelIndex name;
    QVERIFY(showFileRow(dlg, u"对账单.xls"_s, list, name));
    // Column 1 holds the sizes, formatted by its delegate.
    auto *sizes = dynamic_cast<TFileListTexts *>(list->itemDelegateForColumn(1));
    QVERIFY(sizes);
    QCOMPARE(sizes->Text(name.siblingAtColumn(1)), u"1.43 MB"_s);
    QVERIFY(showFileRow(dlg, u"库存.csv"_s, list, name));
    QCOMPARE(sizes->Text(name.siblingAtColumn(1)), u"5.11 KB"_s);
    QVERIFY(showFileRow(dlg, u"说明.txt"_s, list, name));
    QCOMPARE(sizes->Text(name.siblingAtColumn(1)), u"23 字节"_s);
    QCOMPARE(name.siblingAtColumn(2).data().toString(), u"纯文本文档"_s);
    QHeaderView *header = list->header();
    // For sizes, types and dates, the width needed is the larger of the title plus two header
    // margins and the widest delegate size hint of any row in the folder.
    for (int column : {1, 2, 3}) {
        const QString title = list->model()->headerData(column, Qt::Horizontal).toString();
        int needed = header->fontMetrics().horizontalAdvance(title) +
                     2 * header->style()->pixelMetric(QStyle::PM_HeaderMargin);
        for (int r = 0; r < list->model()->rowCount(name.parent()); ++r) {
            const QModelIndex cell = list->model()->index(r, column, name.parent());
            QStyleOptionViewItem option;
            option.initFrom(list);
            needed = qMax(needed, list->itemDelegateForIndex(cell)->sizeHint(option, cell).width());
        }
        // Polled, because the header can still resize after the dialog is shown. The section must
        // be that wide and lie wholly inside the viewport.
        QTRY_VERIFY2_WITH_TIMEOUT(
            header->sectionSize(column) >= needed && header->sectionViewportPosition(column) >= 0 &&
                header->sectionViewportPosition(column) + header->sectionSize(column) <=
                    list->viewport()->width(),
            qPrintable(u"column %1: %2 wide at %3 of %4, needs %5"_s.arg(column)
                           .arg(header->sectionSize(column))
                           .arg(header->sectionViewportPosition(column))
                           .arg(list->viewport()->width())
                           .arg(needed)),
            60000);
    }
}

QTEST_MAIN(TestQtTexts)
#include "test_qttexts.moc"
