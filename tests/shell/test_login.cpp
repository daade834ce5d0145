/*
 * Tests the login dialog and the main window's login against a freshly built database, one run per
 * engine row. Each test seeds operators with addOperator and fills a LoginScript with id and
 * password pairs. It hands the script to a ModalDriver while TLoginFrm::Execute or
 * TmainCkFrm::Login runs, then checks the outcome: which attempts left the dialog open, the
 * current operator, message boxes shown and the remembered last login id. init resets settings and
 * deletes the config file, so a test sees only the last login id it sets itself.
 */
#include "core/AppPaths.h"
#include "core/AppSettings.h"
#include "core/Configer.h"
#include "core/Operator.h"
#include "shell/LoginFrm.h"
#include "shell/mainCkFrm.h"
#include "tests/shell/ModalDriver.h"
#include "tests/support/ScriptedMessages.h"
#include "tests/support/TestDb.h"
#include "ui/TzdComboBox.h"
#include "ui/TzdEdit.h"

#include <QLabel>
#include <QTemporaryDir>
#include <QtTest>

namespace {

// Inserts the operator with Name equal to its LoginId and rights ',1,', then loads it back and
// sets the password through TOperator::SavePassword rather than writing the Password column. If
// Load fails, QVERIFY returns from this helper only, and the calling test goes on marked as
// failed.
void addOperator(const QString &loginId, const QString &password)
{
    AppDatabase().Execute(QStringLiteral("insert into operator(LoginId, Name, Rights) values "
                                         "(:LoginId, :LoginId, ',1,')"),
                          {DBParam(QStringLiteral("LoginId"), loginId)});
    TOperator op;
    QVERIFY(op.Load(loginId));
    op.SavePassword(password);
}

// One scripted try: the text put into the id combo and the text put into the password edit.
struct Attempt
{
    QString loginId;
    QString password;
};

// Types each attempt into the login dialog and presses OK; records whether the dialog was
// still open before each next attempt; cancels once the attempts are used up.
struct LoginScript
{
    QList<Attempt> attempts;
    QList<bool> stayedOpen; // after each attempt but the last
    QStringList shownIds;   // the combo's text when the dialog came up
    QStringList items;      // the combo's list
    // Starts true. It turns false for good at the first re-entry where the password text is
    // selected while empty, or unselected while not empty.
    bool passwordFocused = true;
    bool enterInId = false; // Enter pressed in the id instead of the password
    // Index of the next attempt; zero also marks the first call, made just after the dialog comes
    // up.
    int next = 0;

    // Each call after the first records whether the previous Enter left the dialog visible, then
    // types the next try. With none left it rejects, so Execute returns false. With two attempts,
    // call one snapshots the combo and types try one, and call two records one entry and types try
    // two. A third call comes only if try two failed; it records a second entry and cancels.
    void operator()(QDialog *dialog, int)
    {
        auto *frm = qobject_cast<TLoginFrm *>(dialog);
        QVERIFY(frm);
        if (next == 0) {
            shownIds << frm->edtLoginId1()->currentText();
            for (int i = 0; i < frm->edtLoginId1()->count(); ++i)
                items << frm->edtLoginId1()->itemText(i);
        } else {
            stayedOpen << frm->isVisible();
            passwordFocused = passwordFocused && frm->edtPassword1()->hasSelectedText() ==
                                                     !frm->edtPassword1()->text().isEmpty();
        }
        if (next >= attempts.size()) {
            dialog->reject();
            return;
        }
        const Attempt a = attempts[next++];
        // setEditText puts free text into the editable combo, so ids that are not in its list,
        // such as ghost or LI, can be tried too.
        frm->edtLoginId1()->setEditText(a.loginId);
        frm->edtPassword1()->setText(a.password);
        // Enter in the password edit (or in the id) presses OK.
        if (enterInId)
            QTest::keyClick(frm->edtLoginId1(), Qt::Key_Return);
        else
            QTest::keyClick(frm->edtPassword1(), Qt::Key_Return);
    }
};

} // namespace

class TestLogin : public QObject
{
    Q_OBJECT

    QTemporaryDir m_dir;

private slots:
    // Global data: QtTest runs every test function once for each engine row added here.
    void initTestCase_data() { zdtest::addEngineRows(); }
    void initTestCase()
    {
        QVERIFY(m_dir.isValid());
        // Points the program file path into the temporary directory; cleanupTestCase clears the
        // override with an empty string.
        AppPaths::SetProgramFilePathOverride(m_dir.filePath(QStringLiteral("zdstore")));
    }
    void init()
    {
        ResetAppSettings();
        // Removing the config file keeps a last login id stored by one test from showing up in the
        // next.
        QFile::remove(AppPaths::ConfigFilePath());
    }
    void cleanupTestCase() { AppPaths::SetProgramFilePathOverride(QString()); }

    void dialogList()
    {
        ZD_FRESH_SCHEMA_DB(t);
        addOperator(QStringLiteral("wang"), QStringLiteral("1"));
        addOperator(QStringLiteral("li"), QStringLiteral("2"));
        {
            // This first dialog is destroyed before the last login id is set, so the second one
            // reads the new value when it is built.
            TLoginFrm frm;
            QCOMPARE(frm.windowTitle(), QStringLiteral("登陆"));
            QCOMPARE(frm.edtLoginId1()->count(), 2);
            // The list comes out sorted, not in insert order: wang was added before li.
            QCOMPARE(frm.edtLoginId1()->itemText(0), QStringLiteral("li"));
            QCOMPARE(frm.edtLoginId1()->itemText(1), QStringLiteral("wang"));
            // With no last login id stored the combo shows sa, although sa is not among its items.
            QCOMPARE(frm.edtLoginId1()->currentText(), QStringLiteral("sa"));
            QCOMPARE(frm.edtPassword1()->echoMode(), QLineEdit::Password);
        }
        TConfiger::SetLastLoginId(QStringLiteral("wang"));
        TLoginFrm frm;
        QCOMPARE(frm.edtLoginId1()->currentText(), QStringLiteral("wang"));
    }

    void dialogAttempts_data()
    {
        QTest::addColumn<QStringList>("tries"); // id, password, id, password, ...
        QTest::addColumn<QString>("loggedIn");  // empty: cancelled in the end
        QTest::addRow("sa empty password") << QStringList{"sa", ""} << "sa";
        QTest::addRow("operator") << QStringList{"li", "pw-li"} << "li";
        QTest::addRow("wrong then right") << QStringList{"li", "x", "li", "pw-li"} << "li";
        QTest::addRow("wrong password") << QStringList{"li", "pw-wang"} << "";
        QTest::addRow("unknown id") << QStringList{"ghost", ""} << "";
        // Ids are matched with case: LI does not log in as li.
        QTest::addRow("id differs in case") << QStringList{"LI", "pw-li"} << "";
        // A wrong try must not leave its operator behind for the next id to use.
        QTest::addRow("unknown after wrong try") << QStringList{"li", "x", "ghost", "pw-li"} << "";
        // wang's password typed under ghost must fail, and so must ghost with an empty password.
        QTest::addRow("unknown after right row")
            << QStringList{"wang", "bad", "ghost", "pw-wang", "ghost", ""} << "";
    }
    void dialogAttempts()
    {
        QFETCH(QStringList, tries);
        QFETCH(QString, loggedIn);
        ZD_FRESH_SCHEMA_DB(t);
        addOperator(QStringLiteral("li"), QStringLiteral("pw-li"));
        addOperator(QStringLiteral("wang"), QStringLiteral("pw-wang"));
        // A marker value lets the last check tell a stored successful id apart from an untouched
        // one.
        TConfiger::SetLastLoginId(QStringLiteral("before"));
        LoginScript script;
        // Only whole pairs become attempts; an odd trailing element would be dropped.
        for (int i = 0; i + 1 < tries.size(); i += 2)
            script.attempts << Attempt{tries[i], tries[i + 1]};
        // Counts message boxes shown during the run; every row expects none.
        zdtest::ScriptedMessages messages;
        bool ok = false;
        {
            // std::ref makes the driver call this script object itself, so the lists it fills can
            // be read after the driver's scope ends.
            zdtest::ModalDriver driver(std::ref(script));
            ok = TLoginFrm::Execute();
        }
        QCOMPARE(ok, !loggedIn.isEmpty());
        // Every attempt but a successful last one left the dialog open, without a box.
        const int failed = int(script.attempts.size()) - (ok ? 1 : 0);
        QCOMPARE(script.stayedOpen, QList<bool>(failed, true));
        QVERIFY(script.passwordFocused);
        QCOMPARE(messages.count(), 0);
        // After a cancel there is no current operator, so the empty loggedIn matches.
        QCOMPARE(CurrentOperator().LoginId, loggedIn);
        QCOMPARE(TConfiger::GetLastLoginId(), ok ? loggedIn : QStringLiteral("before"));
    }

    // Enter in 用户名 logs in as Enter in 密码 does; a wrong password leaves the focus there.
    void enterInLoginId_data()
    {
        QTest::addColumn<QStringList>("tries");
        QTest::addColumn<QString>("loggedIn");
        // zhao was saved with a null password, so an empty one logs in.
        QTest::addRow("no password") << QStringList{"zhao", ""} << "zhao";
        QTest::addRow("password typed") << QStringList{"li", "pw-li"} << "li";
        QTest::addRow("password missing, then typed")
            << QStringList{"li", "", "li", "pw-li"} << "li";
    }
    void enterInLoginId()
    {
        QFETCH(QStringList, tries);
        QFETCH(QString, loggedIn);
        ZD_FRESH_SCHEMA_DB(t);
        addOperator(QStringLiteral("li"), QStringLiteral("pw-li"));
        addOperator(QStringLiteral("zhao"), QString());
        LoginScript script;
        // Every attempt presses Enter in the id combo instead of the password edit.
        script.enterInId = true;
        for (int i = 0; i + 1 < tries.size(); i += 2)
            script.attempts << Attempt{tries[i], tries[i + 1]};
        zdtest::ScriptedMessages messages;
        bool ok = false;
        {
            zdtest::ModalDriver driver(std::ref(script));
            ok = TLoginFrm::Execute();
        }
        QVERIFY(ok);
        QCOMPARE(CurrentOperator().LoginId, loggedIn);
        // Every row ends in a login, so each attempt before the last stayed open.
        QCOMPARE(script.stayedOpen, QList<bool>(int(script.attempts.size()) - 1, true));
        QVERIFY(script.passwordFocused);
    }

    // The main window's login: three arguments after the program try the command line.
    void commandLine_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<bool>("dialogShown");
        QTest::addColumn<QString>("loggedIn");
        // Only a list of exactly four (the program name, id, password and one more) is tried; the
        // two- and four-argument rows fall back to the dialog.
        QTest::addRow("sa") << QStringList{"zdstore", "sa", "", "x"} << false << "sa";
        QTest::addRow("operator") << QStringList{"zdstore", "li", "pw-li", "x"} << false << "li";
        QTest::addRow("wrong password") << QStringList{"zdstore", "li", "bad", "x"} << true << "";
        QTest::addRow("unknown id") << QStringList{"zdstore", "ghost", "", "x"} << true << "";
        QTest::addRow("two arguments") << QStringList{"zdstore", "sa", ""} << true << "";
        QTest::addRow("four arguments") << QStringList{"zdstore", "sa", "", "x", "y"} << true << "";
    }
    void commandLine()
    {
        QFETCH(QStringList, arguments);
        QFETCH(bool, dialogShown);
        QFETCH(QString, loggedIn);
        ZD_FRESH_SCHEMA_DB(t);
        addOperator(QStringLiteral("li"), QStringLiteral("pw-li"));
        // The stored id li is what the dialog must show when the command line is not used.
        TConfiger::SetLastLoginId(QStringLiteral("li"));
        zdtest::ScriptedMessages messages;
        TmainCkFrm frm;
        // The first callback snapshots the combo and then cancels, so a non-empty shownIds means
        // the dialog came up.
        LoginScript script; // no attempts: the dialog is cancelled
        bool ok = false;
        {
            zdtest::ModalDriver driver(std::ref(script));
            ok = frm.Login(true, arguments);
        }
        QCOMPARE(ok, !loggedIn.isEmpty());
        QCOMPARE(!script.shownIds.isEmpty(), dialogShown);
        if (dialogShown)
            QCOMPARE(script.shownIds.first(), QStringLiteral("li")); // the last login id
        QCOMPARE(CurrentOperator().LoginId, loggedIn);
        // The main window's label shows the logged-in id, or nothing after a cancel.
        QCOMPARE(frm.lblLoginId1()->text(), loggedIn);
        // A command-line login is not remembered.
        QCOMPARE(TConfiger::GetLastLoginId(), QStringLiteral("li"));
        // Without the flag the arguments are not looked at.
        if (!dialogShown) {
            // Login with false ignores the same arguments and shows the dialog, which this script
            // cancels at once.
            LoginScript cancel;
            zdtest::ModalDriver driver(std::ref(cancel));
            QVERIFY(!frm.Login(false, arguments));
            QCOMPARE(cancel.shownIds.size(), 1);
            // A cancelled re-login keeps the operator.
            QCOMPARE(CurrentOperator().LoginId, loggedIn);
            QCOMPARE(frm.lblLoginId1()->text(), loggedIn);
        }
        QCOMPARE(messages.count(), 0);
    }
};

// QTEST_MAIN supplies main(); the moc include is needed because the Q_OBJECT class is declared in
// this source file.
QTEST_MAIN(TestLogin)
#include "test_login.moc"
