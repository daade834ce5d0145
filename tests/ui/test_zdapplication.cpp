/*
 * Tests how ZdApplication handles exceptions thrown from event handlers, and the message-box
 * helpers. A silent Abort must be swallowed without a report. Other errors must reach the
 * installed error reporter as "class|message". With no reporter, the text must reach the message
 * handler. init installs a recording reporter before each test, and cleanup restores the previous
 * reporter and clears the message handler, so no test leaves its hooks for the next. The
 * message-box test answers each real modal box from a timer and checks its text, title, icon and
 * return value. main builds a ZdApplication so that every test's events pass through it.
 */
#include "core/Errors.h"
#include "core/Messages.h"
#include "ui/MessageBoxes.h"
#include "ui/ZdApplication.h"

#include <QAbstractButton>
#include <QMessageBox>
#include <QTimer>
#include <QtTest>
#include <functional>
#include <stdexcept>

namespace {

// Throws from its event handler what the test asks for.
class Thrower : public QObject
{
public:
    // Runs when the object receives a QEvent::User. It must be set before the event is sent, since
    // calling an empty std::function throws std::bad_function_call.
    std::function<void()> action;

protected:
    bool event(QEvent *e) override
    {
        if (e->type() == QEvent::User)
            action();
        // Reached only when the action returns normally; an exception leaves this handler before
        // the base class sees the event.
        return QObject::event(e);
    }
};

} // namespace

class TestZdApplication : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void silentAbortIsSwallowed();
    void otherErrorsReachTheReporter_data();
    void otherErrorsReachTheReporter();
    void defaultReporterShowsTheMessage();
    void messageBoxes_data();
    void messageBoxes();

private:
    QStringList m_reports;
    // The reporter in place before init, put back by cleanup so one test's recording reporter does
    // not reach the next test.
    ErrorReporter m_previous;
};

void TestZdApplication::init()
{
    m_reports.clear();
    // SetErrorReporter returns the reporter it replaces. Each report is stored as class and
    // message joined by '|', the form the data rows compare against.
    m_previous = ZdApplication::SetErrorReporter([this](const QString &cls, const QString &msg) {
        m_reports << cls + QLatin1Char('|') + msg;
    });
}

void TestZdApplication::cleanup()
{
    ZdApplication::SetErrorReporter(m_previous);
    // Undoes the handler installed by defaultReporterShowsTheMessage and messageBoxes; cleanup
    // runs after every test function.
    SetMessageHandler(nullptr);
}

void TestZdApplication::silentAbortIsSwallowed()
{
    Thrower t;
    t.action = [] { Abort(); };
    QEvent e(QEvent::User);
    // sendEvent delivers at once. A false result with an empty report list shows the Abort was
    // caught without any report.
    QVERIFY(!QCoreApplication::sendEvent(&t, &e));
    QVERIFY(m_reports.isEmpty());
}

void TestZdApplication::otherErrorsReachTheReporter_data()
{
    QTest::addColumn<int>("kind");
    QTest::addColumn<QString>("report");
    // A database error's message keeps its CR LF line break in the report.
    QTest::newRow("database") << 0 << "EDatabaseError|no such table: x\r\nselect * from x";
    QTest::newRow("standard") << 1 << "std::runtime_error|broken";
    QTest::newRow("other") << 2 << "unknown|unknown exception";
}

void TestZdApplication::otherErrorsReachTheReporter()
{
    QFETCH(int, kind);
    QFETCH(QString, report);
    Thrower t;
    t.action = [kind] {
        if (kind == 0)
            throw EDatabaseError(QStringLiteral("no such table: x\r\nselect * from x"));
        if (kind == 1)
            throw std::runtime_error("broken");
        // An int is neither the database error nor a std::exception, so it covers the "unknown"
        // report.
        throw 42;
    };
    // Posted, so the error passes through the event loop as in the program.
    QCoreApplication::postEvent(&t, new QEvent(QEvent::User));
    // Delivers the posted event; the exception must be handled inside this call for the comparison
    // below to see exactly one report.
    QCoreApplication::processEvents();
    QCOMPARE(m_reports, QStringList{report});
}

void TestZdApplication::defaultReporterShowsTheMessage()
{
    // With no reporter, the default path shows the message through the message handler, replaced
    // here so no real box opens.
    ZdApplication::SetErrorReporter(nullptr);
    QStringList shown;
    SetMessageHandler([&shown](const MsgRequest &r) {
        shown << r.text;
        return MsgAnswer::Ok;
    });
    Thrower t;
    t.action = [] { throw std::runtime_error("磁盘已满"); };
    QEvent e(QEvent::User);
    QCoreApplication::sendEvent(&t, &e);
    // The shown text is the exception message with a leading CR LF and a trailing tab.
    QCOMPARE(shown, QStringList{QStringLiteral("\r\n磁盘已满\t")});
}

void TestZdApplication::messageBoxes_data()
{
    QTest::addColumn<int>("call");  // 0 ShowInfo, 1 ConfirmDelete, 2 ConfirmYesNo
    QTest::addColumn<int>("click"); // the standard button, 0 for Esc
    QTest::addColumn<bool>("result");
    QTest::addColumn<int>("icon");
    QTest::addColumn<QString>("text");
    QTest::newRow("info") << 0 << int(QMessageBox::Ok) << true << int(QMessageBox::Information)
                          << "\n保存成功\t";
    QTest::newRow("delete ok") << 1 << int(QMessageBox::Ok) << true << int(QMessageBox::Warning)
                               << "\n您确定要删除 仓库 吗?\t\t";
    QTest::newRow("delete cancel") << 1 << int(QMessageBox::Cancel) << false
                                   << int(QMessageBox::Warning) << "\n您确定要删除 仓库 吗?\t\t";
    QTest::newRow("yes") << 2 << int(QMessageBox::Yes) << true << int(QMessageBox::Question)
                         << "\n继续?";
    QTest::newRow("no") << 2 << int(QMessageBox::No) << false << int(QMessageBox::Question)
                        << "\n继续?";
    QTest::newRow("escape") << 2 << 0 << false << int(QMessageBox::Question) << "\n继续?";
}

void TestZdApplication::messageBoxes()
{
    QFETCH(int, call);
    QFETCH(int, click);
    QFETCH(bool, result);
    QFETCH(int, icon);
    QFETCH(QString, text);
    // Installs real QMessageBox dialogs as the message handler; cleanup clears it again.
    InstallMessageBoxes();
    QGuiApplication::setApplicationDisplayName(QStringLiteral("泽达仓库管理系统"));

    QString seenText, seenTitle;
    int seenIcon = -1;
    std::function<void()> answer;
    // The box exists only once the call below enters its modal loop, so this lambda re-arms itself
    // every 10 ms until a QMessageBox is the active modal widget. It captures itself by reference,
    // which holds because the call below blocks until the box closes.
    answer = [&] {
        auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
        if (!box) {
            QTimer::singleShot(10, answer);
            return;
        }
        seenText = box->text();
        seenTitle = box->windowTitle();
        seenIcon = box->icon();
        if (click == 0)
            QTest::keyClick(box, Qt::Key_Escape);
        else
            box->button(QMessageBox::StandardButton(click))->click();
    };
    // Queued before the blocking call, so it first runs from inside the box's own event loop.
    QTimer::singleShot(0, answer);

    // ShowInfo returns nothing, so got stays true, matching the info row.
    bool got = true;
    if (call == 0)
        ShowInfo(QStringLiteral("保存成功"));
    else if (call == 1)
        got = ConfirmDelete(QStringLiteral("仓库"));
    else
        got = ConfirmYesNo(QStringLiteral("继续?"));
    QCOMPARE(got, result);
    QCOMPARE(seenText, text);
    QCOMPARE(seenTitle, QStringLiteral("泽达仓库管理系统"));
    QCOMPARE(seenIcon, icon);
}

int main(int argc, char *argv[])
{
    ZdApplication app(argc, argv);
    TestZdApplication test;
    return QTest::qExec(&test, argc, argv);
}

#include "test_zdapplication.moc"
