/*
 * Tests the database settings dialog against a settings file in a temporary program folder, which
 * init creates fresh before every test and cleanup removes. Each test either writes the settings
 * file or leaves it absent, builds a TConfiger that reads it, opens TDBConfigFrm over that
 * TConfiger, and drives controls looked up by object name. The checks cover how the provider combo
 * picks a page, how the default-file checkbox enables the file controls, refusal of a non-numeric
 * port and saving on OK. They also cover the start-up loop in ConnectOrConfigure, which shows the
 * dialog when connecting fails, with WhenModal acting on the dialog once it runs modally.
 */
#include "core/Configer.h"
#include "core/Database.h"
#include "core/schema/SchemaInstaller.h"
#include "tests/support/ProgramFolder.h"
#include "tests/support/ScriptedMessages.h"
#include "tests/support/WhenModal.h"
#include "ui/DBConfigFrm.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStackedWidget>
#include <QtTest>

class TestDBConfigFrm : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup() { m_dir.reset(); }

    void controlsShowTheSettings();
    void providerSelectsPage();
    void defaultConnectionDisablesFileControls();
    void portThatIsNoNumberIsRefused();
    void okSavesTheSettings();
    void enterMovesToTheNextControl();
    void startUpLoopWithTheDialog();
    void startUpLoopCancelled();

private:
    // Looks up a child by object name and aborts the whole run through qFatal when it is absent,
    // so a renamed control fails loudly instead of yielding null; several tests call it only for
    // this existence check.
    template <typename T> static T *child(QWidget &w, const char *name)
    {
        T *c = w.findChild<T *>(QLatin1String(name));
        if (!c)
            qFatal("no control %s", name);
        return c;
    }
    QString cfg() const { return m_dir->configFile(); }
    // Saves a settings file with the given provider, default-connection flag and file path, plus
    // fixed server "srv", port 6000 and password "pw", which controlsShowTheSettings expects to
    // find back in the controls.
    void writeSettings(int provider, bool defaultCon, const QString &jetfile)
    {
        TConfiger c;
        c.providerIdx = provider;
        c.defaultCon = defaultCon;
        c.jetfile = jetfile;
        c.mssqlServer = QStringLiteral("srv");
        c.mssqlPort = 6000;
        c.mssqlPw = QStringLiteral("pw");
        QVERIFY(c.SaveConfig());
    }

    // Owns the temporary program folder; resetting it in cleanup means each test starts without a
    // settings file.
    std::unique_ptr<zdtest::ProgramFolder> m_dir;
};

void TestDBConfigFrm::init()
{
    m_dir = std::make_unique<zdtest::ProgramFolder>();
}

void TestDBConfigFrm::controlsShowTheSettings()
{
    // Provider 0 with defaultCon false, so the server page and an unchecked default-file box are
    // expected below.
    writeSettings(0, false, QStringLiteral("/d/x.db"));
    TConfiger settings;
    TDBConfigFrm dlg(settings);
    auto *combo = child<QComboBox>(dlg, "ComboBox1");
    QCOMPARE(combo->count(), 3);
    // Each entry says what it opens.
    QCOMPARE(combo->itemText(0), QStringLiteral("PostgreSQL 服务器"));
    QCOMPARE(combo->itemText(1), QStringLiteral("SQLite 数据库文件"));
    QCOMPARE(combo->itemText(2), QStringLiteral("JQZ 代理 (PostgreSQL 服务器)"));
    // Provider index 0 shows page 0 of Notebook1; pages follow combo indexes one to one, as
    // providerSelectsPage also checks.
    QCOMPARE(combo->currentIndex(), 0);
    QCOMPARE(child<QStackedWidget>(dlg, "Notebook1")->currentIndex(), 0);
    QCOMPARE(child<QLineEdit>(dlg, "mssqlServerEdit1")->text(), QStringLiteral("srv"));
    QCOMPARE(child<QLineEdit>(dlg, "mssqlPortEdit1")->text(), QStringLiteral("6000"));
    auto *pw = child<QLineEdit>(dlg, "mssqlPwEdit1");
    QCOMPARE(pw->text(), QStringLiteral("pw"));
    QCOMPARE(pw->echoMode(), QLineEdit::Password);
    QCOMPARE(child<QLineEdit>(dlg, "jetPwEdit1")->echoMode(), QLineEdit::Password);
    QCOMPARE(child<QLineEdit>(dlg, "jetfileEdit1")->text(), QStringLiteral("/d/x.db"));
    QVERIFY(!child<QCheckBox>(dlg, "jetDefaultCheckBox1")->isChecked());
    QCOMPARE(child<QCheckBox>(dlg, "CheckBox1")->text(), QStringLiteral("采用智能连接"));
    QCOMPARE(child<QPushButton>(dlg, "jetFileButton1")->text(), QStringLiteral("..."));
    QCOMPARE(child<QPushButton>(dlg, "Button1")->text(), QStringLiteral("确定(&Y)"));
    QCOMPARE(child<QPushButton>(dlg, "Button2")->text(), QStringLiteral("取消"));
    // These calls only assert that the controls exist, since child aborts if one is missing.
    child<QLineEdit>(dlg, "edtJqzUrl1");
    child<QLineEdit>(dlg, "edtJqzUser1");
    child<QLineEdit>(dlg, "mssqlDbEdit1");
    child<QLineEdit>(dlg, "mssqlUserEdit1");
    child<QLineEdit>(dlg, "jetUserEdit1");
    // Label texts are gathered from every QLabel child and searched by text, so these checks do
    // not depend on label object names.
    QStringList labels;
    for (QLabel *l : dlg.findChildren<QLabel *>())
        labels << l->text();
    QVERIFY(labels.contains(QStringLiteral("注意，程序无法正常连接到指定的数据库。")));
    QVERIFY(labels.contains(QStringLiteral("密 码")));
}

void TestDBConfigFrm::providerSelectsPage()
{
    TConfiger settings; // no file: the default file connection
    TDBConfigFrm dlg(settings);
    auto *combo = child<QComboBox>(dlg, "ComboBox1");
    auto *pages = child<QStackedWidget>(dlg, "Notebook1");
    // With no settings file the dialog starts on provider 1 and its file page.
    QCOMPARE(combo->currentIndex(), 1);
    QCOMPARE(pages->currentIndex(), 1);
    // The order 2, 0, 1 reaches each index from a different previous one, so every switch must
    // move the page rather than leave it where it was.
    for (int i : {2, 0, 1}) {
        combo->setCurrentIndex(i);
        QCOMPARE(pages->currentIndex(), i);
    }
}

// With no settings file the default-file box starts checked and the four file controls are
// disabled, with the edit's Base colour equal to the application's Button colour; unchecking
// restores both the enabled state and the normal Base colour.
void TestDBConfigFrm::defaultConnectionDisablesFileControls()
{
    TConfiger settings;
    TDBConfigFrm dlg(settings);
    auto *check = child<QCheckBox>(dlg, "jetDefaultCheckBox1");
    const QList<QWidget *> controls = {
        child<QWidget>(dlg, "jetfileEdit1"), child<QWidget>(dlg, "jetUserEdit1"),
        child<QWidget>(dlg, "jetPwEdit1"), child<QWidget>(dlg, "jetFileButton1")};
    // Taken from the application, not a widget, so both comparisons use the colours the dialog
    // starts from rather than ones it may have changed.
    const QPalette app = QApplication::palette();
    QVERIFY(check->isChecked());
    for (QWidget *w : controls)
        QVERIFY2(!w->isEnabled(), qPrintable(w->objectName()));
    QCOMPARE(controls.first()->palette().color(QPalette::Base), app.color(QPalette::Button));

    check->setChecked(false);
    for (QWidget *w : controls)
        QVERIFY2(w->isEnabled(), qPrintable(w->objectName()));
    QCOMPARE(controls.first()->palette().color(QPalette::Base), app.color(QPalette::Base));
}

void TestDBConfigFrm::portThatIsNoNumberIsRefused()
{
    // Records each message the dialog shows, so they can be counted without a user.
    zdtest::ScriptedMessages messages;
    TConfiger settings;
    TDBConfigFrm dlg(settings);
    dlg.show();
    // Switching to the file page first means the later page check proves the dialog moved back to
    // the server page, where the bad port is.
    child<QComboBox>(dlg, "ComboBox1")->setCurrentIndex(1);
    child<QLineEdit>(dlg, "mssqlServerEdit1")->setText(QStringLiteral("changed"));
    child<QLineEdit>(dlg, "mssqlPortEdit1")->setText(QStringLiteral("54x"));
    // "54x" does not parse as a port, so OK shows one message, keeps the dialog open with result
    // Rejected, copies nothing into settings and writes no file.
    child<QPushButton>(dlg, "Button1")->click();
    QCOMPARE(messages.count(), 1);
    QVERIFY(messages.last().contains(QStringLiteral("端口")));
    QVERIFY(dlg.isVisible());
    QCOMPARE(dlg.result(), int(QDialog::Rejected));
    QCOMPARE(child<QStackedWidget>(dlg, "Notebook1")->currentIndex(), 0); // the port is shown
    // settings was built with no file, so an empty server shows the "changed" text was not copied.
    QVERIFY(settings.mssqlServer.isEmpty());
    QVERIFY(!QFile::exists(cfg()));
}

// A port typed with surrounding spaces is saved as 6000, and a password holding a semicolon
// survives the round trip; a fresh TConfiger below reads the saved file back.
void TestDBConfigFrm::okSavesTheSettings()
{
    zdtest::ScriptedMessages messages;
    TConfiger settings;
    TDBConfigFrm dlg(settings);
    dlg.show();
    child<QComboBox>(dlg, "ComboBox1")->setCurrentIndex(0);
    child<QLineEdit>(dlg, "mssqlServerEdit1")->setText(QStringLiteral("db1"));
    child<QLineEdit>(dlg, "mssqlDbEdit1")->setText(QStringLiteral("stock"));
    child<QLineEdit>(dlg, "mssqlUserEdit1")->setText(QStringLiteral("zd"));
    child<QLineEdit>(dlg, "mssqlPwEdit1")->setText(QStringLiteral("p;w"));
    child<QLineEdit>(dlg, "mssqlPortEdit1")->setText(QStringLiteral(" 6000 "));
    child<QCheckBox>(dlg, "CheckBox1")->setChecked(true);
    child<QCheckBox>(dlg, "jetDefaultCheckBox1")->setChecked(false);
    child<QLineEdit>(dlg, "jetfileEdit1")->setText(QStringLiteral("/d/x.db"));
    child<QLineEdit>(dlg, "edtJqzUrl1")->setText(QStringLiteral("http://b/jqz"));
    child<QLineEdit>(dlg, "edtJqzUser1")->setText(QStringLiteral("ju"));
    child<QPushButton>(dlg, "Button1")->click();
    QCOMPARE(dlg.result(), int(QDialog::Accepted));
    QCOMPARE(messages.count(), 0);
    // OK also sets removeAlias on the TConfiger the dialog was given.
    QVERIFY(settings.removeAlias);

    TConfiger saved;
    QCOMPARE(saved.providerIdx, 0);
    QCOMPARE(saved.defaultCon, false);
    QCOMPARE(saved.mssqlServer, QStringLiteral("db1"));
    QCOMPARE(saved.mssqlPort, 6000);
    QCOMPARE(saved.mssqlPw, QStringLiteral("p;w"));
    QCOMPARE(saved.jetfile, QStringLiteral("/d/x.db"));
    QCOMPARE(saved.jqzUrl, QStringLiteral("http://b/jqz"));
    QCOMPARE(saved.jqzUser, QStringLiteral("ju"));
    // The expected string is built from the saved fields through PostgresConnectionString: user
    // "zd", password "p;w", database "stock", server "db1", port 6000.
    QCOMPARE(saved.ConnectionString(), TConfiger::PostgresConnectionString(
                                           QStringLiteral("zd"), QStringLiteral("p;w"),
                                           QStringLiteral("stock"), QStringLiteral("db1"), 6000));
}

// Return and keypad Enter in an edit each move focus to the next control, from server to database
// to user, instead of accepting the dialog, which stays visible.
void TestDBConfigFrm::enterMovesToTheNextControl()
{
    TConfiger settings;
    settings.providerIdx = 0;
    TDBConfigFrm dlg(settings);
    dlg.show();
    // Key clicks only reach focus handling once the window is active, so the test waits for that
    // first.
    QVERIFY(QTest::qWaitForWindowActive(&dlg));
    auto *server = child<QLineEdit>(dlg, "mssqlServerEdit1");
    server->setFocus();
    QTest::keyClick(server, Qt::Key_Return);
    QCOMPARE(QApplication::focusWidget(), child<QWidget>(dlg, "mssqlDbEdit1"));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Enter);
    QCOMPARE(QApplication::focusWidget(), child<QWidget>(dlg, "mssqlUserEdit1"));
    QVERIFY(dlg.isVisible());
}

// The first connect attempt fails because the saved file lies in a folder that does not exist,
// which shows one message and then the dialog titled with the caption passed in; pointing it at an
// existing database and pressing OK lets the loop connect and save the new path.
void TestDBConfigFrm::startUpLoopWithTheDialog()
{
    zdtest::ScriptedMessages messages;
    writeSettings(1, false, m_dir->path() + QStringLiteral("/no/such/folder/x.db"));
    // The file the user types exists: a missing one is not made (it would be a typo).
    const QString good = m_dir->path() + QStringLiteral("/good.db");
    // Creates the file that the dialog will be given, since a missing file is not created by the
    // loop.
    CreateDatabaseFile(good);
    QString title;
    // Runs once the dialog is modal, recording its title before changing the path and pressing OK.
    zdtest::WhenModal<TDBConfigFrm> when([good, &title](TDBConfigFrm *dlg) {
        title = dlg->windowTitle();
        child<QLineEdit>(*dlg, "jetfileEdit1")->setText(good);
        child<QPushButton>(*dlg, "Button1")->click();
    });
    TDatabase db;
    QVERIFY(ConnectOrConfigure(db, QStringLiteral("泽达仓库管理系统")));
    QVERIFY(when.seen());
    QCOMPARE(title, QStringLiteral("泽达仓库管理系统"));
    QCOMPARE(db.DataSource(), good);
    QCOMPARE(messages.count(), 1); // the failed first attempt
    // A fresh TConfiger reads the file again, proving the new path was written.
    QCOMPARE(TConfiger().jetfile, good);
}

// Cancel ends the loop: ConnectOrConfigure returns false, the database stays unconnected and only
// the first failure's message appears.
void TestDBConfigFrm::startUpLoopCancelled()
{
    zdtest::ScriptedMessages messages;
    writeSettings(1, false, m_dir->path() + QStringLiteral("/no/such/folder/x.db"));
    zdtest::WhenModal<TDBConfigFrm> when(
        [](TDBConfigFrm *dlg) { child<QPushButton>(*dlg, "Button2")->click(); });
    TDatabase db;
    QVERIFY(!ConnectOrConfigure(db, QStringLiteral("泽达仓库管理系统")));
    QVERIFY(when.seen());
    QVERIFY(!db.Connected());
    QCOMPARE(messages.count(), 1);
}

// Creates the application object and runs each private slot in turn, with init before and cleanup
// after each one.
QTEST_MAIN(TestDBConfigFrm)
#include "test_dbconfigfrm.moc"
