/*
 * Drives the setup wizard window through its controls and checks what it shows, which cfg.ini it
 * writes, which program it asks to start and which PostgreSQL databases exist afterwards. Each
 * test builds a WizardFolder, whose TSetupEnv points the window at a temporary folder holding a
 * GBK-encoded script and records program starts instead of running them. The window comes from
 * TmainFrm::Create with that env. Each test makes a zdtest::ScriptedMessages before the window:
 * tests read the boxes it records and queue answers with expect before the click that asks. Tests
 * needing the server start with ZD_REQUIRE_PG, and the folder drops its database when destroyed.
 */
#include "core/Configer.h"
#include "core/Database.h"
#include "core/IniFile.h"
#include "setup/MainFrm.h"
#include "tests/setup/SetupTestServer.h"
#include "tests/support/ScriptedMessages.h"

#include <QCheckBox>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QStringEncoder>
#include <QTemporaryDir>
#include <QtTest>

using namespace Qt::StringLiterals;

namespace {

// A wizard folder with its script file, a cfg.ini path and a recorder of started programs.
struct WizardFolder
{
    // dir is declared before db and env, so the temporary folder exists before the body reads its
    // path. The script gets app, db and sql0 in its [zd] section, with sql1 left empty, and is
    // encoded as GBK like the installation's script. db is a fresh name from uniqueDatabaseName,
    // so each folder installs into its own database.
    explicit WizardFolder(const QString &sql0 = QString(),
                          const QString &app = QStringLiteral("zdstore"))
        : db(zdtest::uniqueDatabaseName())
    {
        env.folder = dir.path();
        env.scriptFile = dir.filePath(QStringLiteral("zdsetup.exf"));
        env.settingsFile = dir.filePath(QStringLiteral("cfg.ini"));
        env.computerName = QStringLiteral("thishost");
        // The hook only appends the requested path to started and reports success. The window
        // therefore sees a start that worked while nothing runs, and tests compare started against
        // the path they expect.
        env.startProgram = [this](const QString &program) {
            started << program;
            return true;
        };
        QFile f(env.scriptFile);
        if (f.open(QIODevice::WriteOnly)) {
            QStringEncoder gbk("GBK");
            f.write(gbk.encode(
                QStringLiteral("[zd]\napp=%1\ndb=%2\nsql0=%3\nsql1=\n").arg(app, db, sql0)));
        }
    }
    // The drop runs only when a server is configured. It covers tests that installed the database
    // and tests that never reached the server.
    ~WizardFolder()
    {
        if (zdtest::pgConfigured())
            zdtest::dropDatabaseIfExists(db);
    }

    QTemporaryDir dir;
    QString db;
    TSetupEnv env;
    QStringList started;
};

// The warning names the missing control before a caller dereferences the null result.
template <typename T> T *control(QWidget *w, const char *name)
{
    T *c = w->findChild<T *>(QLatin1String(name));
    if (!c)
        qWarning("no control %s", name);
    return c;
}

// Types the test server's login into the window.
void enterLogin(QWidget *w, const TServerLogin &login)
{
    control<QLineEdit>(w, "mssqlServerEdit1")->setText(login.server);
    control<QLineEdit>(w, "mssqlPortEdit1")->setText(login.port);
    control<QLineEdit>(w, "mssqlUserEdit1")->setText(login.user);
    control<QLineEdit>(w, "mssqlPwEdit1")->setText(login.password);
}

// Install and uninstall are expected to switch together. A mismatch only warns; callers check the
// install button's state.
bool installEnabled(QWidget *w)
{
    const bool setup = control<QPushButton>(w, "btnSetup1")->isEnabled();
    if (control<QPushButton>(w, "btnDetach1")->isEnabled() != setup)
        qWarning("uninstall does not follow install");
    return setup;
}

} // namespace

// Each slot with a _data partner runs once for every row that partner adds, and reads the row with
// QFETCH.
class TestMainFrm : public QObject
{
    Q_OBJECT

private slots:
    void missingScriptEndsTheWizard();
    void startState_data();
    void startState();
    void connectionFailure_data();
    void connectionFailure();
    void clientRole_data();
    void clientRole();
    void programOutsideTheFolderIsNotStarted();
    void installAndUninstall_data();
    void installAndUninstall();
    void failingInstallWritesNothing();
    void uninstallNeedsTheScript();
};

void TestMainFrm::missingScriptEndsTheWizard()
{
    WizardFolder folder;
    // The script is removed after the folder wrote it. Create must then return null after showing
    // exactly one box: the missing exf script message.
    QFile::remove(folder.env.scriptFile);
    zdtest::ScriptedMessages msgs;
    QVERIFY(!TmainFrm::Create(folder.env));
    QCOMPARE(msgs.shown(), QStringList{QStringLiteral("exf脚本文件不存在")});
}

void TestMainFrm::startState_data()
{
    QTest::addColumn<QByteArray>("cfg");
    QTest::addColumn<QString>("server");
    QTest::addColumn<QString>("port");
    QTest::addColumn<QString>("user");
    QTest::addColumn<QString>("database");
    QTest::addColumn<bool>("asServer");
    // Without cfg.ini the window proposes env.computerName ("thishost"), port 5432, user postgres,
    // no database and the server role.
    QTest::newRow("no cfg.ini") << QByteArray() << "thishost"
                                << "5432"
                                << "postgres"
                                << "" << true;
    // The client file stores an empty port and an empty user. The window shows the empty port but
    // still proposes postgres as the user.
    QTest::newRow("client cfg.ini")
        << QByteArray(
               "[DB]\nMSSQLSERVER=dbhost\nmssqlPort=\nmssqlUser=\nmssqlDb=zddb\nmssqlAsServer=0\n")
        << "dbhost"
        << ""
        << "postgres"
        << "zddb" << false;
}

void TestMainFrm::startState()
{
    QFETCH(QByteArray, cfg);
    QFETCH(QString, server);
    QFETCH(QString, port);
    QFETCH(QString, user);
    QFETCH(QString, database);
    QFETCH(bool, asServer);
    WizardFolder folder;
    // An empty row leaves settingsFile absent rather than writing an empty file.
    if (!cfg.isEmpty()) {
        QFile f(folder.env.settingsFile);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(cfg);
    }
    zdtest::ScriptedMessages msgs;
    const auto frm = TmainFrm::Create(folder.env);
    QVERIFY(frm);
    frm->show();
    // The wizard speaks of the server it installs on.
    QCOMPARE(frm->windowTitle(), QStringLiteral("ZDWARE PostgreSQL 安装向导 1.3"));
    // It proposes the server's usual administrator and says so; a PostgreSQL server has no sa.
    QStringList labels;
    // Every label is scanned. None may mention SQL Server or the word sa on its own, and \b lets
    // words that only contain "sa" pass. One label must carry the postgres hint, and the joined
    // labels become the failure text.
    for (const QLabel *label : frm->findChildren<QLabel *>()) {
        QVERIFY2(!label->text().contains(QStringLiteral("SQL Server")), qPrintable(label->text()));
        QVERIFY2(!label->text().contains(QRegularExpression(QStringLiteral("\\bsa\\b"))),
                 qPrintable(label->text()));
        labels << label->text();
    }
    QVERIFY2(labels.contains(QStringLiteral("(管理员一般是postgres)")),
             qPrintable(labels.join(u'|')));
    QCOMPARE(control<QLineEdit>(frm.get(), "mssqlServerEdit1")->text(), server);
    QCOMPARE(control<QLineEdit>(frm.get(), "mssqlPortEdit1")->text(), port);
    QCOMPARE(control<QLineEdit>(frm.get(), "mssqlUserEdit1")->text(), user);
    QCOMPARE(control<QLineEdit>(frm.get(), "mssqlPwEdit1")->echoMode(), QLineEdit::Password);
    QCOMPARE(control<QLineEdit>(frm.get(), "edtDatabase1")->text(), database);
    // The database field is editable only in the client role, and the two radio buttons mirror
    // asServer.
    QCOMPARE(control<QLineEdit>(frm.get(), "edtDatabase1")->isEnabled(), !asServer);
    QCOMPARE(control<QRadioButton>(frm.get(), "RadioButton1")->isChecked(), asServer);
    QCOMPARE(control<QRadioButton>(frm.get(), "RadioButton2")->isChecked(), !asServer);
    QCOMPARE(control<QRadioButton>(frm.get(), "RadioButton1")->text(),
             QStringLiteral("本机为服务端"));
    QCOMPARE(control<QRadioButton>(frm.get(), "RadioButton2")->text(),
             QStringLiteral("本机为客户端"));
    QCOMPARE(control<QCheckBox>(frm.get(), "CheckBox1")->isChecked(), false);
    QVERIFY(!control<QCheckBox>(frm.get(), "CheckBox1")->toolTip().isEmpty());
    QCOMPARE(control<QPushButton>(frm.get(), "BitBtn2")->text(), QStringLiteral("建立连接"));
    QCOMPARE(control<QPushButton>(frm.get(), "btnSetup1")->text(), QStringLiteral("安装数据库"));
    QCOMPARE(control<QPushButton>(frm.get(), "btnDetach1")->text(), QStringLiteral("卸载数据库"));
    QCOMPARE(control<QPushButton>(frm.get(), "BitBtn1")->text(), QStringLiteral("退出"));
    // Before any connection, install and uninstall stay disabled and no box has been shown.
    QVERIFY(!installEnabled(frm.get()));
    QCOMPARE(msgs.count(), 0);

    // Exit hides the window without starting a program and without writing cfg.ini. The file
    // exists afterwards only when the row wrote it.
    control<QPushButton>(frm.get(), "BitBtn1")->click();
    QVERIFY(!frm->isVisible());
    QVERIFY(folder.started.isEmpty());
    QCOMPARE(QFile::exists(folder.env.settingsFile), !cfg.isEmpty());
}

void TestMainFrm::connectionFailure_data()
{
    QTest::addColumn<QString>("server");
    QTest::addColumn<QString>("port");
    QTest::addColumn<QString>("user");
    QTest::addColumn<QString>("named");
    // Each row pairs a login with the program's own sentence, which must follow the fixed first
    // line of the failure box.
    const QString host = zdtest::pgLogin().server;
    const QString port = zdtest::pgLogin().port;
    QTest::newRow("no such login")
        << host << port << u"no_such_login"_s
        << u"服务器 %1 拒绝了登录名 no_such_login 的登录: 登录名或密码不对"_s.arg(host);
    // The expected text names zd_nologin_ followed by this process's id, the role this row logs in
    // as.
    QTest::newRow("login not allowed")
        << host << port << zdtest::noLoginUser()
        << u"服务器 %1 拒绝了登录名 zd_nologin_%2 的登录"_s.arg(host).arg(
               QCoreApplication::applicationPid());
    QTest::newRow("login left empty")
        << host << port << QString() << u"服务器 %1 拒绝了登录: 没有填写登录名."_s.arg(host);
    // Port 1 stands for a port on the test host with nothing listening, so the connection itself
    // fails.
    QTest::newRow("no server on the port")
        << host << u"1"_s << zdtest::pgLogin().user
        << u"无法连接到服务器 %1 (端口 1): 服务器没有启动, 或者服务器名、端口不对"_s.arg(host);
    // The test server listens on the network only: this computer's own socket has none.
    QTest::newRow("server left empty")
        << QString() << port << zdtest::pgLogin().user
        << u"没有填写服务器, 程序连接的是本机的数据库服务器.\r\n无法连接到本机 (端口 %1)"_s.arg(
               port);
}

// The box gives the program's own words first, in Chinese whatever was left empty, and the
// server's and its driver's words after "原文如下:" as they gave them.
void TestMainFrm::connectionFailure()
{
    ZD_REQUIRE_PG();
    QFETCH(QString, server);
    QFETCH(QString, port);
    QFETCH(QString, user);
    QFETCH(QString, named);
    const zdtest::NoLoginRole role(user);
    WizardFolder folder;
    zdtest::ScriptedMessages msgs;
    const auto frm = TmainFrm::Create(folder.env);
    TServerLogin login = zdtest::pgLogin();
    login.server = server;
    login.port = port;
    login.user = user;
    enterLogin(frm.get(), login);
    // The client role is chosen because a successful connect there would write cfg.ini and start
    // the program. A failure must do neither.
    control<QRadioButton>(frm.get(), "RadioButton2")->click();
    control<QPushButton>(frm.get(), "BitBtn2")->click();
    // Exactly one box appears: the failure, with no question after it.
    QCOMPARE(msgs.count(), 1);
    const QString box = msgs.last();
    QVERIFY2(box.startsWith(u"连接失败,请检查录入的参数是否正确,网络连接是否有效.\r\n"_s + named),
             qPrintable(box));
    // The program's sentence must come before the quote marker. quoted + 5 skips the five
    // characters of "原文如下:", and what is left is the server's and driver's own text. It must not
    // be empty and must hold no CJK ideograph in U+4E00..U+9FFF.
    const qsizetype quoted = box.indexOf(u"原文如下:"_s);
    QVERIFY2(quoted > box.indexOf(named), qPrintable(box));
    const QString original = box.mid(quoted + 5).trimmed();
    static const QRegularExpression chinese(u"[\\x{4e00}-\\x{9fff}]"_s);
    QVERIFY2(!original.isEmpty() && !chinese.match(original).hasMatch(), qPrintable(box));
    QVERIFY(!QFile::exists(folder.env.settingsFile));
    // Going back to the server role after a failed connect must not enable install.
    control<QRadioButton>(frm.get(), "RadioButton1")->click();
    QVERIFY(!installEnabled(frm.get()));
}

void TestMainFrm::clientRole_data()
{
    QTest::addColumn<bool>("answerOk");
    QTest::newRow("ok") << true;
    QTest::newRow("cancel") << false;
}

void TestMainFrm::clientRole()
{
    ZD_REQUIRE_PG();
    QFETCH(bool, answerOk);
    WizardFolder folder;
    zdtest::ScriptedMessages msgs;
    const auto frm = TmainFrm::Create(folder.env);
    frm->show();
    const TServerLogin login = zdtest::pgLogin();
    enterLogin(frm.get(), login);
    control<QRadioButton>(frm.get(), "RadioButton2")->click();
    QVERIFY(control<QLineEdit>(frm.get(), "edtDatabase1")->isEnabled());
    // The test logs into the maintenance database, whatever name is entered.
    control<QLineEdit>(frm.get(), "edtDatabase1")->setText(QStringLiteral("not_there_yet"));
    // The answer is queued before the click because the success box is shown during it.
    msgs.expect(answerOk ? MsgAnswer::Ok : MsgAnswer::Cancel);
    control<QPushButton>(frm.get(), "BitBtn2")->click();
    QCOMPARE(msgs.shown(), QStringList{QStringLiteral("\r\n连接成功! 现在将进入该系统...")});

    // Written before the question, whatever the answer.
    TConfiger cfg(folder.env.settingsFile);
    // The port is compared as a number: TConfiger holds it as an int while the login holds text.
    QCOMPARE(cfg.providerIdx, 0);
    QCOMPARE(cfg.mssqlServer, login.server);
    QCOMPARE(cfg.mssqlPort, login.port.toInt());
    QCOMPARE(cfg.mssqlDb, QStringLiteral("not_there_yet"));
    QCOMPARE(cfg.mssqlUser, login.user);
    QCOMPARE(cfg.mssqlPw, login.password);
    QCOMPARE(ParseConnectionString(cfg.ConnectionString()).value(QStringLiteral("initial catalog")),
             QStringLiteral("not_there_yet"));
    const TIniFile ini(folder.env.settingsFile);
    // Reading with a default of true means a missing key fails the check, so the client role must
    // write mssqlAsServer as false.
    QCOMPARE(ini.ReadBool(QStringLiteral("db"), QStringLiteral("mssqlAsServer"), true), false);

    // Ok starts the script's app inside the wizard folder and hides the window. Cancel keeps the
    // window open with install still off, since the client role is chosen.
    if (answerOk) {
        QCOMPARE(folder.started, QStringList{folder.dir.filePath(QStringLiteral("zdstore"))});
        QVERIFY(!frm->isVisible());
    } else {
        QVERIFY(folder.started.isEmpty());
        QVERIFY(frm->isVisible());
        QVERIFY(!installEnabled(frm.get()));
    }
}

void TestMainFrm::programOutsideTheFolderIsNotStarted()
{
    ZD_REQUIRE_PG();
    // The app "../../bin/sh" leaves the folder, so no program path is resolved for it.
    WizardFolder folder(QString(), QStringLiteral("../../bin/sh"));
    zdtest::ScriptedMessages msgs;
    const auto frm = TmainFrm::Create(folder.env);
    frm->show();
    enterLogin(frm.get(), zdtest::pgLogin());
    control<QRadioButton>(frm.get(), "RadioButton2")->click();
    msgs.expect(MsgAnswer::Ok);
    control<QPushButton>(frm.get(), "BitBtn2")->click();
    // The success box comes first, then a second box naming the program. startProgram is never
    // called, yet the window still closes after Ok.
    QCOMPARE(msgs.count(), 2);
    QCOMPARE(msgs.last(), QStringLiteral("无法启动程序 ../../bin/sh"));
    QVERIFY(folder.started.isEmpty());
    QVERIFY(!frm->isVisible());
}

void TestMainFrm::installAndUninstall_data()
{
    QTest::addColumn<bool>("answerOk");
    QTest::newRow("ok") << true;
    QTest::newRow("cancel") << false;
}

void TestMainFrm::installAndUninstall()
{
    ZD_REQUIRE_PG();
    QFETCH(bool, answerOk);
    // Both %s and %S in sql0 become the folder path. The test reads that path back from sitefolder
    // after installing.
    WizardFolder folder(QStringLiteral("create table sitefolder (Dir varchar(200)); "
                                       "insert into sitefolder values ('%S')"));
    zdtest::ScriptedMessages msgs;
    const auto frm = TmainFrm::Create(folder.env);
    frm->show();
    enterLogin(frm.get(), zdtest::pgLogin());
    QVERIFY(control<QRadioButton>(frm.get(), "RadioButton1")->isChecked());
    // In the server role, connecting shows no box.
    control<QPushButton>(frm.get(), "BitBtn2")->click();
    QCOMPARE(msgs.count(), 0);
    // The server role writes nothing until the database is installed.
    QVERIFY(!QFile::exists(folder.env.settingsFile));
    QVERIFY(installEnabled(frm.get()));
    // Install follows the role buttons both ways: off for client, on again for server.
    control<QRadioButton>(frm.get(), "RadioButton2")->click();
    QVERIFY(!installEnabled(frm.get()));
    control<QRadioButton>(frm.get(), "RadioButton1")->click();
    QVERIFY(installEnabled(frm.get()));

    msgs.expect(answerOk ? MsgAnswer::Ok : MsgAnswer::Cancel);
    // The success box appears whatever the answer. Ok starts one program and hides the window,
    // while Cancel leaves both as they were.
    control<QPushButton>(frm.get(), "btnSetup1")->click();
    QCOMPARE(msgs.shown(), QStringList{QStringLiteral("\r\n安装成功! 现在将进入该系统...")});
    QCOMPARE(folder.started.size(), answerOk ? 1 : 0);
    QCOMPARE(frm->isVisible(), !answerOk);

    // zdstore opens what the wizard wrote and finds the operator "sa" and the script's table.
    TConfiger cfg(folder.env.settingsFile);
    QCOMPARE(cfg.providerIdx, 0);
    QCOMPARE(cfg.mssqlDb, folder.db);
    {
        // The braces end db before the uninstall below drops the database.
        TDatabase db;
        db.Open(cfg.ConnectionString());
        QSqlQuery q = db.OpenQuery(QStringLiteral("select Dir from sitefolder"));
        QVERIFY(q.next());
        QCOMPARE(q.value(0).toString(), folder.dir.path());
        q = db.OpenQuery(QStringLiteral("select count(*) from operator where LoginId = 'sa'"));
        QVERIFY(q.next());
        QCOMPARE(q.value(0).toInt(), 1);
    }
    const TIniFile ini(folder.env.settingsFile);
    // The default here is false, the opposite of clientRole, so only a written true passes.
    QCOMPARE(ini.ReadBool(QStringLiteral("db"), QStringLiteral("mssqlAsServer"), false), true);

    // Asked first, naming the server and the database; No (the default) keeps it.
    msgs.clear();
    msgs.expect(MsgAnswer::No);
    control<QPushButton>(frm.get(), "btnDetach1")->click();
    QCOMPARE(msgs.count(), 1);
    const MsgRequest asked = msgs.lastRequest();
    QVERIFY(asked.text.contains(folder.db));
    QVERIFY(asked.text.contains(zdtest::pgLogin().server));
    // The question offers Yes and No with No preselected. Answering No leaves the database on the
    // server.
    QCOMPARE(asked.buttons, MsgButtons::YesNo);
    QVERIFY(asked.defaultNo);
    QVERIFY(zdtest::pgDatabases().contains(folder.db));

    msgs.clear();
    msgs.expect(MsgAnswer::Yes);
    control<QPushButton>(frm.get(), "btnDetach1")->click();
    // Yes repeats the same question, then shows the uninstall success box, and the database is
    // gone from the server.
    QCOMPARE(msgs.shown(), (QStringList{asked.text, QStringLiteral("\r\n卸载成功! ")}));
    QVERIFY(!zdtest::pgDatabases().contains(folder.db));
}

void TestMainFrm::failingInstallWritesNothing()
{
    ZD_REQUIRE_PG();
    // The second statement puts text into an int column, so the install fails on it.
    WizardFolder folder(QStringLiteral("create table a (x int); insert into a values ('broken')"));
    zdtest::ScriptedMessages msgs;
    const auto frm = TmainFrm::Create(folder.env);
    enterLogin(frm.get(), zdtest::pgLogin());
    control<QPushButton>(frm.get(), "BitBtn2")->click();
    control<QPushButton>(frm.get(), "btnSetup1")->click();
    QCOMPARE(msgs.count(), 1);
    // The single box quotes the failing statement. There is no cfg.ini, no program start, and no
    // partly made database is left behind.
    QVERIFY(msgs.last().contains(QStringLiteral("insert into a values ('broken')")));
    QVERIFY(!QFile::exists(folder.env.settingsFile));
    QVERIFY(folder.started.isEmpty());
    QVERIFY(!zdtest::pgDatabases().contains(folder.db));
    // The wizard stays usable.
    QVERIFY(installEnabled(frm.get()));
}

void TestMainFrm::uninstallNeedsTheScript()
{
    ZD_REQUIRE_PG();
    WizardFolder folder;
    zdtest::ScriptedMessages msgs;
    const auto frm = TmainFrm::Create(folder.env);
    enterLogin(frm.get(), zdtest::pgLogin());
    control<QPushButton>(frm.get(), "BitBtn2")->click();
    // Cancel keeps the window open after installing, so uninstall can still be clicked.
    msgs.expect(MsgAnswer::Cancel);
    control<QPushButton>(frm.get(), "btnSetup1")->click();
    QVERIFY(zdtest::pgDatabases().contains(folder.db));

    QVERIFY(QFile::remove(folder.env.scriptFile));
    msgs.clear();
    // With the script deleted, uninstall only shows the missing-script box and leaves the
    // installed database in place.
    control<QPushButton>(frm.get(), "btnDetach1")->click();
    QCOMPARE(msgs.shown(), QStringList{QStringLiteral("exf脚本文件不存在")});
    QVERIFY(zdtest::pgDatabases().contains(folder.db));
}

// QTEST_MAIN provides the application object the widgets need, unlike the GUI-less variant used
// for file tests.
QTEST_MAIN(TestMainFrm)
#include "test_mainfrm.moc"
