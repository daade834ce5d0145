/*
 * Qt Test cases for the program's own input widgets: the edit's key filter, its typed, pasted and
 * converted values, Enter moving focus inside a TaFrm, the colours shown on focus, the date
 * picker's size and null state, the combo box's Delete key and the order of popup menu items. Each
 * pair of a _data slot and a slot of the same name works as a table: the _data slot declares
 * columns and rows, and the test slot reads one row through QFETCH on each run. The focus tests
 * show a window and wait until it is active before they send keys, so hasFocus reports what
 * setFocus and the key handling did.
 */
#include "ui/ConvertError.h"
#include "ui/TaFrm.h"
#include "ui/TzdComboBox.h"
#include "ui/TzdDateTimePicker.h"
#include "ui/TzdEdit.h"
#include "ui/TzdMemo.h"
#include "ui/TzdPopupMenu.h"

#include <QApplication>
#include <QClipboard>
#include <QPushButton>
#include <QSignalSpy>
#include <QVBoxLayout>
#include <QtTest>

using namespace Qt::StringLiterals;

class TestControls : public QObject
{
    Q_OBJECT

private slots:
    void keyFilter_data();
    void keyFilter();
    void typedNumber();
    void pastedNumber_data();
    void pastedNumber();
    void valueProperties();
    void conversionErrors_data();
    void conversionErrors();
    void enterMovesFocus();
    void focusColours();
    void dateWithCheckboxHasRoom();
    void comboDelete();
    void pickerNull();
    void pickerMonthHelpers();
    void popupItems();
};

// The type column holds TEditType as an int, and keyFilter casts it back. Only the first character
// of ch is tested. The rows cover, per type: the dot, a second dot, zeros, minus, letters and the
// control characters backspace, Enter and Ctrl+V.
void TestControls::keyFilter_data()
{
    QTest::addColumn<int>("type");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("ch");
    QTest::addColumn<bool>("accepted");
    const int num = int(TEditType::etNumber), integer = int(TEditType::etInteger),
              free = int(TEditType::etFree);
    QTest::newRow("number: dot on empty") << num << ""
                                          << "." << false;
    QTest::newRow("number: dot after 12") << num << "12"
                                          << "." << true;
    QTest::newRow("number: second dot") << num << "12."
                                        << "." << false;
    // A zero is refused right after a lone "0", so "00" cannot start a number. After "0.5" or "10"
    // the same zero is accepted.
    QTest::newRow("number: 0 after 0") << num << "0"
                                       << "0" << false;
    QTest::newRow("number: 0 after 0.5") << num << "0.5"
                                         << "0" << true;
    QTest::newRow("number: 0 after 10") << num << "10"
                                        << "0" << true;
    QTest::newRow("number: 0 on empty") << num << ""
                                        << "0" << true;
    QTest::newRow("number: digit") << num << "3"
                                   << "7" << true;
    QTest::newRow("number: minus") << num << "3"
                                   << "-" << false;
    QTest::newRow("number: letter") << num << ""
                                    << "e" << false;
    // Ctrl+V reaches the filter as character 0x16 and is refused like any other key. Pasted text
    // is tested separately in pastedNumber.
    QTest::newRow("number: ctrl-v") << num << ""
                                    << "\x16" << false;
    QTest::newRow("number: backspace") << num << "0"
                                       << "\b" << true;
    QTest::newRow("number: enter") << num << ""
                                   << "\r" << true;
    QTest::newRow("integer: dot") << integer << "12"
                                  << "." << false;
    QTest::newRow("integer: digit") << integer << "0"
                                    << "0" << true;
    QTest::newRow("integer: minus") << integer << ""
                                    << "-" << false;
    QTest::newRow("integer: backspace") << integer << "1"
                                        << "\b" << true;
    QTest::newRow("free: anything") << free << ""
                                    << "-" << true;
}

void TestControls::keyFilter()
{
    QFETCH(int, type);
    QFETCH(QString, text);
    QFETCH(QString, ch);
    QFETCH(bool, accepted);
    // EditKeyAccepted judges one proposed character against the text already in the edit, and
    // returns whether the key may stay.
    QCOMPARE(EditKeyAccepted(TEditType(type), text, ch.at(0)), accepted);
}

// The same filter, driven through real key clicks. ".00-1.2.5a" gives: the dot is refused on empty
// text, "0" is kept, the second "0" is refused, "-" is refused, "1" gives "01", "." gives "01.",
// "2" gives "01.2", the second dot is refused, "5" gives "01.25", and "a" is refused. A zero
// followed by another digit survives, because only "00" is blocked.
void TestControls::typedNumber()
{
    TzdEdit e;
    e.SetEditType(TEditType::etNumber);
    QTest::keyClicks(&e, QStringLiteral(".00-1.2.5a"));
    QCOMPARE(e.text(), QStringLiteral("01.25"));
    QTest::keyClick(&e, Qt::Key_Backspace);
    QCOMPARE(e.text(), QStringLiteral("01.2"));
    // Home and Delete are editing keys rather than characters, so they pass the filter and remove
    // the leading zero: "01.2" becomes "1.2".
    QTest::keyClick(&e, Qt::Key_Home);
    QTest::keyClick(&e, Qt::Key_Delete);
    QCOMPARE(e.text(), QStringLiteral("1.2"));
}

// An empty shown value means the whole paste is refused and the edit stays empty; no characters
// are filtered out one by one. The free type keeps "-100" as pasted.
void TestControls::pastedNumber_data()
{
    QTest::addColumn<int>("type");
    QTest::addColumn<QString>("pasted");
    QTest::addColumn<QString>("shown");
    const int num = int(TEditType::etNumber), integer = int(TEditType::etInteger);
    QTest::newRow("rate") << integer << u"17"_s << u"17"_s;
    QTest::newRow("negative rate") << integer << u"-100"_s << QString();
    QTest::newRow("fraction as rate") << integer << u"1.5"_s << QString();
    QTest::newRow("amount") << num << u"12.50"_s << u"12.50"_s;
    QTest::newRow("negative amount") << num << u"-3"_s << QString();
    QTest::newRow("text") << num << u"abc"_s << QString();
    QTest::newRow("free text") << int(TEditType::etFree) << u"-100"_s << u"-100"_s;
}

// Pasted text meets the same range as typed text.
void TestControls::pastedNumber()
{
    QFETCH(int, type);
    QFETCH(QString, pasted);
    QFETCH(QString, shown);
    TzdEdit e;
    e.SetEditType(TEditType(type));
    // paste() reads the application's global clipboard, so the text has to be placed there before
    // the call.
    QApplication::clipboard()->setText(pasted);
    e.paste();
    QCOMPARE(e.text(), shown);
}

// Zero is shown as empty text, and empty text reads back as 0, for both doubles and integers. A
// million is written as "1000000" with no exponent.
void TestControls::valueProperties()
{
    TzdEdit e;
    e.SetAsDouble(0);
    QVERIFY(e.text().isEmpty());
    QCOMPARE(e.GetAsDouble(), 0.0);
    e.SetAsDouble(12.5);
    QCOMPARE(e.text(), QStringLiteral("12.5"));
    e.SetAsDouble(1000000);
    QCOMPARE(e.text(), QStringLiteral("1000000"));
    e.SetAsInteger(0);
    QVERIFY(e.text().isEmpty());
    QCOMPARE(e.GetAsInteger(), 0);
    e.SetAsInteger(42);
    QCOMPARE(e.GetAsInteger(), 42);

    // GetAsVariant follows the edit type. An empty integer edit gives a null variant, "7" gives an
    // int, a number edit gives a double, and a free edit gives the text as a string.
    e.SetEditType(TEditType::etInteger);
    e.clear();
    QVERIFY(e.GetAsVariant().isNull());
    e.setText(QStringLiteral("7"));
    QCOMPARE(e.GetAsVariant(), QVariant(7));
    e.SetAsVariant(QVariant());
    QVERIFY(e.text().isEmpty());
    e.SetEditType(TEditType::etNumber);
    e.SetAsVariant(2.5);
    QCOMPARE(e.GetAsVariant().toDouble(), 2.5);
    e.SetEditType(TEditType::etFree);
    e.SetAsVariant(QStringLiteral("abc"));
    QCOMPARE(e.GetAsVariant(), QVariant(QStringLiteral("abc")));

    // Dates are written as yyyy-MM-dd and date-times as yyyy-MM-dd HH:mm:ss, and both read back to
    // equal values. The leap day 2024-02-29 checks that a real calendar date is used.
    e.clear();
    QVERIFY(e.GetAsDate().isNull());
    e.SetAsDate(QDate(2024, 2, 29));
    QCOMPARE(e.text(), QStringLiteral("2024-02-29"));
    QCOMPARE(e.GetAsDate().toDate(), QDate(2024, 2, 29));
    e.SetAsDateTime(QDateTime(QDate(2024, 3, 1), QTime(8, 5, 9)));
    QCOMPARE(e.text(), QStringLiteral("2024-03-01 08:05:09"));
    QCOMPARE(e.GetAsDateTime().toDateTime(), QDateTime(QDate(2024, 3, 1), QTime(8, 5, 9)));
    e.SetAsDate(QVariant());
    QVERIFY(e.text().isEmpty());
}

// Each message quotes the text and then adds a phrase for the kind of value. Date and date-time
// share the date phrase. A variant read from a number edit uses the number phrase.
void TestControls::conversionErrors_data()
{
    QTest::addColumn<QString>("what");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("message");
    QTest::newRow("double") << "double"
                            << "1.2.3"
                            << "\"1.2.3\" 不是有效的数字.";
    QTest::newRow("integer") << "integer"
                             << "1.5"
                             << "\"1.5\" 不是有效的整数.";
    QTest::newRow("date") << "date"
                          << "2024-13-01"
                          << "\"2024-13-01\" 不是有效的日期.";
    QTest::newRow("datetime") << "datetime"
                              << "yesterday"
                              << "\"yesterday\" 不是有效的日期.";
    QTest::newRow("variant number") << "variant"
                                    << "x1"
                                    << "\"x1\" 不是有效的数字.";
}

void TestControls::conversionErrors()
{
    QFETCH(QString, what);
    QFETCH(QString, text);
    QFETCH(QString, message);
    TzdEdit e;
    e.SetEditType(TEditType::etNumber);
    e.setText(text); // pasted text bypasses the key filter
    // Each getter throws EConvertError for text it cannot parse. QFAIL is reached only when
    // nothing is thrown. The edit type is etNumber for every row, so GetAsVariant on "x1" attempts
    // a number.
    try {
        if (what == QLatin1String("double"))
            e.GetAsDouble();
        else if (what == QLatin1String("integer"))
            e.GetAsInteger();
        else if (what == QLatin1String("date"))
            e.GetAsDate();
        else if (what == QLatin1String("datetime"))
            e.GetAsDateTime();
        else
            e.GetAsVariant();
        QFAIL("no error");
    } catch (const EConvertError &err) {
        QCOMPARE(err.message(), message);
    }
}

// Return in an edit or a combo acts like Tab and goes to the next widget in creation order, while
// the memo keeps Enter as text. Shift+Return goes back one widget. SetTabOnEnter(false) turns the
// move off for that one widget.
void TestControls::enterMovesFocus()
{
    TaFrm w;
    auto *layout = new QVBoxLayout(&w);
    auto *a = new TzdEdit(&w);
    auto *b = new TzdEdit(&w);
    auto *c = new TzdComboBox(&w);
    auto *memo = new TzdMemo(&w);
    layout->addWidget(a);
    layout->addWidget(b);
    layout->addWidget(c);
    layout->addWidget(memo);
    w.show();
    QApplication::setActiveWindow(&w);
    QVERIFY(QTest::qWaitForWindowActive(&w));
    b->setFocus();
    QTest::keyClick(b, Qt::Key_Return);
    QVERIFY(c->hasFocus());
    QTest::keyClick(c, Qt::Key_Return);
    QVERIFY(memo->hasFocus());
    QTest::keyClick(memo, Qt::Key_Return); // the memo keeps Enter as a new line
    QVERIFY(memo->hasFocus());
    QCOMPARE(memo->toPlainText(), QStringLiteral("\n"));
    b->setFocus();
    QTest::keyClick(b, Qt::Key_Return, Qt::ShiftModifier);
    QVERIFY(a->hasFocus());
    a->SetTabOnEnter(false);
    QTest::keyClick(a, Qt::Key_Return);
    QVERIFY(a->hasFocus());

    // Ctrl+Enter presses 确定 from an edit and a combo box, and moves nowhere.
    auto *ok = new QPushButton(QStringLiteral("确定"), &w);
    layout->addWidget(ok);
    // A child added to a window that is already shown stays hidden until show() is called on it,
    // and a hidden button could not be clicked.
    ok->show();
    int pressed = 0;
    QObject::connect(ok, &QPushButton::clicked, [&] { ++pressed; });
    a->SetTabOnEnter(true);
    for (QWidget *from : {static_cast<QWidget *>(b), static_cast<QWidget *>(c)}) {
        from->setFocus();
        QTest::keyClick(from, Qt::Key_Return, Qt::ControlModifier);
        QVERIFY(from->hasFocus());
    }
    QCOMPARE(pressed, 2);
}

// An editable edit turns cyan while it has focus and gets its earlier colour back when focus
// leaves. A read-only edit shows yellow instead. Focusing ro first makes before the unfocused
// colour of a.
void TestControls::focusColours()
{
    TaFrm w;
    auto *layout = new QVBoxLayout(&w);
    auto *a = new TzdEdit(&w);
    auto *ro = new TzdEdit(&w);
    ro->setReadOnly(true);
    layout->addWidget(a);
    layout->addWidget(ro);
    w.show();
    QApplication::setActiveWindow(&w);
    QVERIFY(QTest::qWaitForWindowActive(&w));
    ro->setFocus();
    const QColor before = BaseColor(a);
    QVERIFY(before != QColor(Qt::cyan));
    a->setFocus();
    QCOMPARE(BaseColor(a), QColor(Qt::cyan));
    ro->setFocus();
    QCOMPARE(BaseColor(a), before);
    QCOMPARE(BaseColor(ro), QColor(Qt::yellow));
    // A second focus-in without a focus-out between them (the window activated again, a
    // popup closed) keeps the colour to go back to.
    a->setFocus();
    // A FocusIn sent to a widget that already has focus, with no focus-out between them. The saved
    // colour must stay the unfocused one. If cyan were saved again here, a would stay cyan after
    // losing focus.
    QFocusEvent again(QEvent::FocusIn, Qt::ActiveWindowFocusReason);
    QApplication::sendEvent(a, &again);
    ro->setFocus();
    QCOMPARE(BaseColor(a), before);
}

// A date with its check box needs room for both: the date is never cut ("2026-12-").
void TestControls::dateWithCheckboxHasRoom()
{
    TzdDateTimePicker plain, checked;
    checked.SetShowCheckbox(true);
    QVERIFY(checked.sizeHint().width() >= plain.sizeHint().width() + 16);
    QVERIFY(checked.minimumSizeHint().width() >= plain.minimumSizeHint().width() + 16);
}

// In a non-editable combo, Delete clears the selection to index -1 and emits Change once. In an
// editable combo, Delete only removes the character after the cursor ("abc" becomes "bc") and
// emits no Change.
void TestControls::comboDelete()
{
    TzdComboBox fixed;
    fixed.addItems({QStringLiteral("甲"), QStringLiteral("乙")});
    fixed.setCurrentIndex(1);
    QCOMPARE(fixed.GetSelectedText(), QStringLiteral("乙"));
    QSignalSpy changed(&fixed, &TzdComboBox::Change);
    QTest::keyClick(&fixed, Qt::Key_Delete);
    QCOMPARE(fixed.currentIndex(), -1);
    QCOMPARE(changed.count(), 1);
    QCOMPARE(fixed.GetSelectedText(), QString());

    TzdComboBox free;
    free.setEditable(true);
    free.addItems({QStringLiteral("abc")});
    free.setCurrentIndex(0);
    QSignalSpy freeChanged(&free, &TzdComboBox::Change);
    free.lineEdit()->setCursorPosition(0);
    QTest::keyClick(&free, Qt::Key_Delete);
    QCOMPARE(free.currentText(), QStringLiteral("bc"));
    QCOMPARE(freeChanged.count(), 0);

    // Typing the beginning of an item leaves the text as typed.
    free.setEditText(QString());
    QTest::keyClicks(&free, QStringLiteral("a"));
    QCOMPARE(free.currentText(), QStringLiteral("a"));
}

// Without a check box the picker cannot be null: setting a null value leaves today's date. With a
// check box it starts unchecked and reads as null. Setting a value checks it and keeps the
// seconds. Clear makes date and time null again, while date() falls back to today.
void TestControls::pickerNull()
{
    TzdDateTimePicker plain;
    QVERIFY(!plain.Checked());
    plain.SetAsDate(QVariant());
    QCOMPARE(plain.GetAsDate().toDate(), QDate::currentDate());

    TzdDateTimePicker boxed;
    boxed.SetShowCheckbox(true);
    QVERIFY(boxed.GetAsDate().isNull()); // unchecked from the start
    boxed.SetAsDate(QDate(2023, 5, 6));
    QCOMPARE(boxed.GetAsDate().toDate(), QDate(2023, 5, 6));
    const QDateTime dt(QDate(2023, 5, 6), QTime(13, 14, 15));
    boxed.SetAsDateTime(dt);
    QCOMPARE(boxed.GetAsDateTime().toDateTime(), dt); // no truncation
    QCOMPARE(boxed.GetAsTime().toTime(), QTime(13, 14, 15));
    boxed.Clear();
    QVERIFY(boxed.GetAsDate().isNull());
    QVERIFY(boxed.GetAsTime().isNull());
    QCOMPARE(boxed.date(), QDate::currentDate());
}

void TestControls::pickerMonthHelpers()
{
    TzdDateTimePicker p;
    // Expected values are built from the date of the run, so the test passes on any day of any
    // month.
    const QDate today = QDate::currentDate();
    p.SetFirstDayOfMonth();
    QCOMPARE(p.GetAsDate().toDate(), QDate(today.year(), today.month(), 1));
    p.SetLastDayOfMonth();
    QCOMPARE(p.GetAsDate().toDate(), QDate(today.year(), today.month(), today.daysInMonth()));
}

void TestControls::popupItems()
{
    // A true flag puts an item at the top, AddSeparator and AddActionItem take an insert position
    // where -1 appends, and the caption "-" becomes a plain separator. Traced, the order is: 排序,
    // then the separator, then 添加 at index 0, then the separator at index 1, then 打印 at the end.
    // The result is 添加, separator, 排序, separator, 打印.
    TzdPopupMenu m;
    int clicks = 0;
    m.AddItem(QStringLiteral("排序"), false, [&] { ++clicks; });
    m.AddItem(QStringLiteral("-"), false);
    m.AddItem(QStringLiteral("添加"), true);
    QAction *sep = m.AddSeparator(1);
    QAction extra(QStringLiteral("打印"));
    m.AddActionItem(&extra, -1);
    const QList<QAction *> a = m.actions();
    QCOMPARE(a.size(), 5);
    QCOMPARE(a.at(0)->text(), QStringLiteral("添加"));
    QCOMPARE(a.at(1), sep);
    QVERIFY(a.at(1)->isSeparator());
    QCOMPARE(a.at(1)->text(), QString());
    QCOMPARE(a.at(2)->text(), QStringLiteral("排序"));
    QVERIFY(a.at(3)->isSeparator());
    QCOMPARE(a.at(3)->text(), QString()); // a line, not a section titled "-"
    QCOMPARE(a.at(4), &extra);
    a.at(2)->trigger();
    QCOMPARE(clicks, 1);
}

QTEST_MAIN(TestControls)
#include "test_controls.moc"
