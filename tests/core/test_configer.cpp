/*
 * Tests TConfiger and ConnectOrConfigure: where the configuration and default database files live,
 * the defaults read from a missing or partial file, save and read-back with secrets scrambled on
 * disk, key order on save, connection strings per provider, the last login id, broker lookups over
 * HTTP, and the loop of connection attempts and dialog callbacks. Each test function gets a fresh
 * ProgramFolder from init, and cleanup drops it, so one test's configuration file never reaches
 * the next. FakeBroker answers the broker lookups on a loopback port. ScriptedMessages is created
 * before the code under test runs, and its count and text show which messages that code raised.
 */
#include "core/AppPaths.h"
#include "core/Configer.h"
#include "core/ConnectOrConfigure.h"
#include "core/Database.h"
#include "core/IniFile.h"
#include "core/ScrambleText.h"
#include "core/schema/SchemaInstaller.h"
#include "tests/support/DamagedFiles.h"
#include "tests/support/ProgramFolder.h"
#include "tests/support/ScriptedMessages.h"
#include "tests/support/TestDb.h"

#include <QFile>
#include <QStandardPaths>
#include <QTcpServer>
#include <QTcpSocket>
#include <QtTest>

namespace {

// The exact text of a failed broker lookup, leading line break and trailing tab included; tests
// compare the shown messages with it for equality, so any change to the wording must be made here
// too.
const QString kBrokerFailed = QStringLiteral("\r\n无法获得JQZ连接信息,请检查网络是否畅通.\t");

// Answers every HTTP request with one canned reply (or never, when it is empty).
class FakeBroker : public QObject
{
public:
    // listen with no port lets the system pick a free loopback port, so each instance gets its
    // own; an empty reply makes the server read requests but never answer, which brokerTimesOut
    // relies on.
    explicit FakeBroker(const QByteArray &reply) : m_reply(reply)
    {
        connect(&m_server, &QTcpServer::newConnection, this, &FakeBroker::accept);
        m_server.listen(QHostAddress::LocalHost);
    }
    QString url() const
    {
        // Built from the port actually bound, with the /jqz path that brokerSendsEncodedUser
        // expects to see in the request line.
        return QStringLiteral("http://127.0.0.1:%1/jqz").arg(m_server.serverPort());
    }
    // The first line of the received request, e.g. "GET /jqz?user=... HTTP/1.1", which carries the
    // encoded query.
    QByteArray requestLine() const { return m_request.left(m_request.indexOf("\r\n")); }

    static QByteArray ok(const QByteArray &body)
    {
        // Content-Length is taken from the body, and Connection: close tells the client to expect
        // nothing more after it.
        return "HTTP/1.1 200 OK\r\nContent-Type: text/plain\r\nContent-Length: " +
               QByteArray::number(body.size()) + "\r\nConnection: close\r\n\r\n" + body;
    }

private:
    void accept()
    {
        // One newConnection signal can stand for several waiting sockets, so all of them are
        // taken.
        while (QTcpSocket *socket = m_server.nextPendingConnection()) {
            // Parented to the server object so the sockets are deleted with it at the end of the
            // test.
            socket->setParent(this);
            connect(socket, &QTcpSocket::readyRead, this, [this, socket] {
                // A request can arrive in several readyRead chunks, so it is accumulated; the
                // blank line ending the headers is the end of a GET, and only then is the reply
                // written.
                m_request += socket->readAll();
                if (m_request.contains("\r\n\r\n") && !m_reply.isEmpty()) {
                    socket->write(m_reply);
                    socket->disconnectFromHost();
                }
            });
        }
    }

    QTcpServer m_server;
    QByteArray m_reply;
    QByteArray m_request;
};

} // namespace

// QtTest runs the private slots in declaration order, calling init before and cleanup after each
// function and each data row.
class TestConfiger : public QObject
{
    Q_OBJECT

private slots:
    // Test mode points QStandardPaths at test locations, so the fallback folders of
    // userFoldersWhenProgramFolderIsNotWritable are never the user's real ones.
    void initTestCase() { QStandardPaths::setTestModeEnabled(true); }
    void init();
    // Releases this test's program folder before init makes the next one.
    void cleanup() { m_dir.reset(); }

    void filesBesideTheProgram();
    void userFoldersWhenProgramFolderIsNotWritable();
    void defaultsOfAMissingFile();
    void saveAndReadBack();
    void saveWritesKeysInOrder();
    void connectionStrings_data();
    void connectionStrings();
    void secretsCannotChangeTheConnectionString();
    void lastLoginId();
    void providerZeroReachesPostgres();

    void broker_data();
    void broker();
    void brokerSendsEncodedUser();
    void brokerUnreachable();
    void brokerTimesOut();

    void loopConnectsAfterDialog();
    void loopEndsOnCancel();
    void missingFileMadeOnlyWhenDefault();
    void damagedFileChosenInTheDialogRefused_data();
    void damagedFileChosenInTheDialogRefused();

private:
    // The configuration file path as the test folder gives it; filesBesideTheProgram checks that
    // AppPaths agrees.
    QString cfg() const { return m_dir->configFile(); }
    std::unique_ptr<zdtest::ProgramFolder> m_dir;
};

void TestConfiger::init()
{
    m_dir = std::make_unique<zdtest::ProgramFolder>();
}

void TestConfiger::filesBesideTheProgram()
{
    // With a writable program folder, both the configuration and the default database sit beside
    // the program.
    QCOMPARE(AppPaths::ConfigFilePath(), cfg());
    QCOMPARE(AppPaths::DefaultDatabasePath(), m_dir->path() + QStringLiteral("/zdstore.db"));
    QCOMPARE(TConfiger().FileName(), cfg());
}

void TestConfiger::userFoldersWhenProgramFolderIsNotWritable()
{
    // A program path in a folder that does not exist cannot be written beside, so both paths fall
    // back to the user's generic configuration and data folders.
    AppPaths::SetProgramFilePathOverride(QStringLiteral("/nonexistent/zd/bin/zdstore"));
    const QString config = QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation);
    const QString data = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation);
    QCOMPARE(AppPaths::ConfigFilePath(), config + QStringLiteral("/zdstore/cfg.ini"));
    QCOMPARE(AppPaths::DefaultDatabasePath(), data + QStringLiteral("/zdstore/zdstore.db"));
    // The data folder is created by the path lookup, not only named.
    QVERIFY(QFileInfo(data + QStringLiteral("/zdstore")).isDir());
}

void TestConfiger::defaultsOfAMissingFile()
{
    TConfiger c;
    // Defaults: provider 1 (an SQLite file), the default database file, port 5432.
    QCOMPARE(c.providerIdx, 1);
    QCOMPARE(c.defaultCon, true);
    QCOMPARE(c.mssqlPort, 5432);
    QVERIFY(c.mssqlServer.isEmpty() && c.mssqlDb.isEmpty() && c.mssqlUser.isEmpty());
    QVERIFY(c.mssqlPw.isEmpty() && c.jetfile.isEmpty() && c.jqzUrl.isEmpty());
    QCOMPARE(c.ConnectionString(),
             QStringLiteral("Provider=SQLite;Data Source=%1/zdstore.db;Persist Security Info=True")
                 .arg(m_dir->path()));
    QVERIFY(!QFile::exists(cfg())); // reading creates nothing

    // A file of zdsetup names no provider: the defaults of the other keys still hold.
    QFile f(cfg());
    QVERIFY(f.open(QIODevice::WriteOnly));
    // The file names no providerIdx and has a port that is not a number: the server value is
    // taken, while the provider and port keep their defaults.
    f.write("[db]\nmssqlServer=srv\nmssqlPort=abc\n");
    f.close();
    TConfiger d;
    QCOMPARE(d.providerIdx, 1);
    QCOMPARE(d.mssqlServer, QStringLiteral("srv"));
    QCOMPARE(d.mssqlPort, 5432);
}

void TestConfiger::saveAndReadBack()
{
    {
        TConfiger c;
        c.providerIdx = 0;
        c.defaultCon = false;
        c.mssqlServer = QStringLiteral("db.example");
        c.mssqlPort = 6543;
        c.mssqlDb = QStringLiteral("仓库");
        c.mssqlUser = QStringLiteral("zd user");
        c.mssqlPw = QStringLiteral("'pa;ss=5\"!"); // scrambles to a leading blank and '='
        c.jetfile = QStringLiteral("/data/库 1.db");
        c.jetUser = QStringLiteral("admin");
        c.jetPw = QStringLiteral("%x");
        c.jqzUrl = QStringLiteral("http://broker/jqz");
        c.jqzUser = QStringLiteral("a&b");
        // Saved inside its own block so the checks below come from a new TConfiger that reads the
        // file.
        QVERIFY(c.SaveConfig());
    }
    TConfiger c;
    QCOMPARE(c.providerIdx, 0);
    QCOMPARE(c.defaultCon, false);
    QCOMPARE(c.mssqlServer, QStringLiteral("db.example"));
    QCOMPARE(c.mssqlPort, 6543);
    QCOMPARE(c.mssqlDb, QStringLiteral("仓库"));
    QCOMPARE(c.mssqlUser, QStringLiteral("zd user"));
    QCOMPARE(c.mssqlPw, QStringLiteral("'pa;ss=5\"!"));
    QCOMPARE(c.jetfile, QStringLiteral("/data/库 1.db"));
    QCOMPARE(c.jetUser, QStringLiteral("admin"));
    QCOMPARE(c.jetPw, QStringLiteral("%x"));
    QCOMPARE(c.jqzUrl, QStringLiteral("http://broker/jqz"));
    QCOMPARE(c.jqzUser, QStringLiteral("a&b"));

    // Secrets are on disk scrambled only.
    TIniFile ini(cfg());
    // mssqlPw on disk equals ScrambleText of the plain bytes, and the stored ConnStr must not hold
    // the password as plain text.
    QCOMPARE(ini.ReadBytes(QStringLiteral("db"), QStringLiteral("mssqlPw")),
             ScrambleText(QByteArrayLiteral("'pa;ss=5\"!")));
    QVERIFY(!ini.ReadBytes(QStringLiteral("db"), QStringLiteral("ConnStr")).contains("pa;ss"));
}

void TestConfiger::saveWritesKeysInOrder()
{
    QFile f(cfg());
    QVERIFY(f.open(QIODevice::WriteOnly));
    // A file holding keys in Login, db and publish before the save; the expected order below shows
    // kept keys staying where they were, the remaining db keys added in a fixed order, and the
    // publish key left last.
    f.write("[Login]\nLastLoginId=li\n[db]\nmssqlAsServer=0\n[publish]\nb=x\n");
    f.close();
    TConfiger c;
    QVERIFY(c.SaveConfig());

    QVERIFY(f.open(QIODevice::ReadOnly));
    QStringList keys;
    for (const QByteArray &line : f.readAll().split('\n')) {
        if (line.contains('='))
            keys << QString::fromUtf8(line.left(line.indexOf('=')));
    }
    QCOMPARE(keys, QStringList({"LastLoginId", "mssqlAsServer", "mssqlServer", "mssqlPort",
                                "mssqlDb", "mssqlUser", "mssqlPw", "jetfile", "jetUser", "jetPw",
                                "jqzUrl", "jqzUser", "providerIdx", "defaultCon", "ConnStr", "b"}));
}

void TestConfiger::connectionStrings_data()
{
    QTest::addColumn<int>("provider");
    QTest::addColumn<bool>("defaultCon");
    QTest::addColumn<QString>("expected"); // %1: the test's program folder
    // The server row uses the server fields, so port 6543 appears; jetfile and jetPw do not.
    QTest::newRow("server") << 0 << true
                            << "Provider=PostgreSQL;Persist Security Info=False;User ID=zd;"
                               "Password=secret;Initial Catalog=stock;Data Source=srv;Port=6543;"
                               "Workstation ID=zdstore";
    // With defaultCon set, jetfile is ignored and the default file beside the program is named.
    QTest::newRow("default file") << 1 << true
                                  << "Provider=SQLite;Data Source=%1/zdstore.db;"
                                     "Persist Security Info=True";
    // A chosen file is used as given; the "ignored" jetPw appears nowhere in the string.
    QTest::newRow("chosen file") << 1 << false
                                 << "Provider=SQLite;Mode = ReadWrite;Data Source=/d/x.db;"
                                    "Persist Security Info=True";
    // An unknown provider index gives an empty connection string.
    QTest::newRow("unknown provider") << 7 << false << "";
}

void TestConfiger::connectionStrings()
{
    QFETCH(int, provider);
    QFETCH(bool, defaultCon);
    QFETCH(QString, expected);
    expected.replace(QStringLiteral("%1"), m_dir->path());
    {
        TConfiger c;
        c.providerIdx = provider;
        c.defaultCon = defaultCon;
        c.mssqlServer = QStringLiteral("srv");
        c.mssqlPort = 6543;
        c.mssqlDb = QStringLiteral("stock");
        c.mssqlUser = QStringLiteral("zd");
        c.mssqlPw = QStringLiteral("secret");
        c.jetfile = QStringLiteral("/d/x.db");
        c.jetPw = QStringLiteral("ignored");
        QVERIFY(c.SaveConfig());
        // Checked on the saving object and, below, on a fresh object reading the file, so both
        // must build the same string.
        QCOMPARE(c.ConnectionString(), expected);
    }
    QCOMPARE(TConfiger().ConnectionString(), expected);
}

void TestConfiger::secretsCannotChangeTheConnectionString()
{
    TConfiger c;
    c.providerIdx = 0;
    c.mssqlServer = QStringLiteral("srv");
    c.mssqlDb = QStringLiteral("stock");
    c.mssqlUser = QStringLiteral("zd");
    // A password holding ";" and "key=value" pairs must be quoted so that parsing returns it
    // whole; data source stays srv and port stays the default 5432.
    c.mssqlPw = QStringLiteral("x;Data Source=evil;Port=1");
    QVERIFY(c.SaveConfig());
    const auto items = ParseConnectionString(c.ConnectionString());
    QCOMPARE(items.value(QStringLiteral("password")), c.mssqlPw);
    QCOMPARE(items.value(QStringLiteral("data source")), QStringLiteral("srv"));
    QCOMPARE(items.value(QStringLiteral("port")), QStringLiteral("5432"));

    c.providerIdx = 1;
    c.defaultCon = false;
    // A file path that embeds ";Provider=PostgreSQL" must stay one Data Source value with the
    // provider still SQLite.
    c.jetfile = QStringLiteral("/d/a;Provider=PostgreSQL.db");
    QVERIFY(c.SaveConfig());
    const auto file = ParseConnectionString(c.ConnectionString());
    QCOMPARE(file.value(QStringLiteral("data source")), c.jetfile);
    QCOMPARE(file.value(QStringLiteral("provider")), QStringLiteral("SQLite"));
}

void TestConfiger::lastLoginId()
{
    // Empty at first because every test starts with no configuration file.
    QCOMPARE(TConfiger::GetLastLoginId(), QString());
    TConfiger::SetLastLoginId(QStringLiteral("王五"));
    QCOMPARE(TConfiger::GetLastLoginId(), QStringLiteral("王五"));
    // Read straight from the ini file, so the value must have reached the file and not only the
    // getter.
    QCOMPARE(TConfiger::OpenIniFile()->ReadString(QStringLiteral("LOGIN"),
                                                  QStringLiteral("lastloginid")),
             QStringLiteral("王五"));
    // Saving the connection keeps it.
    TConfiger c;
    // Saving the connection settings must leave the Login section's value in place.
    QVERIFY(c.SaveConfig());
    QCOMPARE(TConfiger::GetLastLoginId(), QStringLiteral("王五"));
}

void TestConfiger::providerZeroReachesPostgres()
{
    // Skipped when no PostgreSQL test server is configured, unless the environment requires one,
    // in which case it fails.
    if (!zdtest::pgConfigured()) {
        if (zdtest::pgRequired())
            QFAIL("PostgreSQL test server required but not configured");
        QSKIP("no PostgreSQL test server");
    }
    TConfiger c;
    c.providerIdx = 0;
    c.mssqlServer = qEnvironmentVariable("ZD_TEST_PG_HOST");
    // qEnvironmentVariableIntValue gives 0 when the variable is unset or not a number.
    c.mssqlPort = qEnvironmentVariableIntValue("ZD_TEST_PG_PORT");
    c.mssqlUser = qEnvironmentVariable("ZD_TEST_PG_USER", QStringLiteral("zdtest"));
    c.mssqlPw = qEnvironmentVariable("ZD_TEST_PG_PASSWORD");
    c.mssqlDb = QStringLiteral("postgres");
    QVERIFY(c.SaveConfig());
    TDatabase db;
    // The connection string comes from a new TConfiger reading the saved file, so the save is
    // tested too.
    db.Open(TConfiger().ConnectionString());
    QVERIFY(db.Connected());
    QVERIFY(db.IsSqlServer());
    QCOMPARE(db.DataSource(), c.mssqlServer);
}

void TestConfiger::broker_data()
{
    QTest::addColumn<QByteArray>("reply");
    QTest::addColumn<QString>("expected"); // empty: the lookup fails
    QTest::addColumn<bool>("told");        // with the broker's message (else the connection's)
    // A reply of five lines gives host, port, user, password and database; the password "p;w"
    // comes out quoted because it holds a semicolon.
    QTest::newRow("five lines")
        << FakeBroker::ok("srv\r\n6000\r\nu1\r\np;w\r\nstock\r\n")
        << "Provider=PostgreSQL;Data Source=srv;Port=6000;User ID=u1;"
           "Password=\"p;w\";Initial Catalog=stock;Persist Security Info=True"
        << false;
    QTest::newRow("no final line end")
        << FakeBroker::ok("srv\n6000\nu1\npw\nstock")
        << "Provider=PostgreSQL;Data Source=srv;Port=6000;User ID=u1;"
           "Password=pw;Initial Catalog=stock;Persist Security Info=True"
        << false;
    // An empty port line falls back to 5432.
    QTest::newRow("empty port") << FakeBroker::ok("srv\n\nu1\npw\nstock\n")
                                << "Provider=PostgreSQL;Data Source=srv;Port=5432;User ID=u1;"
                                   "Password=pw;Initial Catalog=stock;Persist Security Info=True"
                                << false;
    // A reply of the wrong length is left to the connection's own message: one box.
    QTest::newRow("four lines") << FakeBroker::ok("srv\n6000\nu1\npw\n") << "" << false;
    QTest::newRow("six lines") << FakeBroker::ok("srv\n6000\nu1\npw\nstock\nmore\n") << "" << false;
    // A port line that is not a number fails with the broker's message, unlike a reply of the
    // wrong line count.
    QTest::newRow("port not a number")
        << FakeBroker::ok("srv\n60a0\nu1\npw\nstock\n") << "" << true;
    // An error status fails the lookup with the broker's message although the body holds five
    // lines.
    QTest::newRow("http error")
        << QByteArray("HTTP/1.1 500 Internal Server Error\r\nContent-Length: 23\r\n"
                      "Connection: close\r\n\r\nsrv\n1\nu1\npw\nstock\n")
        << "" << true;
}

void TestConfiger::broker()
{
    QFETCH(QByteArray, reply);
    QFETCH(QString, expected);
    QFETCH(bool, told);
    zdtest::ScriptedMessages messages;
    FakeBroker server(reply);
    TConfiger c;
    // Provider 2 makes ConnectionString ask the broker at jqzUrl for the connection details.
    c.providerIdx = 2;
    c.jqzUrl = server.url();
    c.jqzUser = QStringLiteral("zd");
    QCOMPARE(c.ConnectionString(), expected);
    QCOMPARE(messages.shown(), told ? QStringList{kBrokerFailed} : QStringList{});
}

void TestConfiger::brokerSendsEncodedUser()
{
    zdtest::ScriptedMessages messages;
    FakeBroker server(FakeBroker::ok("s\n1\nu\np\nd\n"));
    TConfiger c;
    c.jqzUrl = server.url();
    // Space, "&", "=", "/" and a non-ASCII character: the expected request line shows each
    // percent-encoded, the last one as its UTF-8 bytes.
    c.jqzUser = QStringLiteral("a b&c=d/张");
    QVERIFY(!c.JqzConnectionString().isEmpty());
    QCOMPARE(server.requestLine(), QByteArray("GET /jqz?user=a%20b%26c%3Dd%2F%E5%BC%A0 HTTP/1.1"));
}

void TestConfiger::brokerUnreachable()
{
    zdtest::ScriptedMessages messages;
    quint16 port = 0;
    {
        // The probe binds a free port and releases it when the block ends, so connecting there is
        // refused.
        QTcpServer probe; // a port that nobody listens on any more
        QVERIFY(probe.listen(QHostAddress::LocalHost));
        port = probe.serverPort();
    }
    TConfiger c;
    c.jqzUrl = QStringLiteral("http://127.0.0.1:%1/jqz").arg(port);
    QCOMPARE(c.JqzConnectionString(), QString());
    // A URL that cannot be parsed fails the same way, and each of the two failures shows one
    // message.
    c.jqzUrl = QStringLiteral("not a url");
    QCOMPARE(c.JqzConnectionString(), QString());
    QCOMPARE(messages.shown(), QStringList({kBrokerFailed, kBrokerFailed}));
}

void TestConfiger::brokerTimesOut()
{
    zdtest::ScriptedMessages messages;
    FakeBroker server{QByteArray()}; // reads the request and never answers
    TConfiger c;
    c.jqzUrl = server.url();
    // A short timeout against a server that never answers; the 10-second bound below leaves room
    // for slow machines while catching a wait far longer than the timeout.
    c.SetJqzTimeout(300);
    QElapsedTimer t;
    t.start();
    QCOMPARE(c.JqzConnectionString(), QString());
    QVERIFY(t.elapsed() < 10000);
    QCOMPARE(messages.shown(), QStringList{kBrokerFailed});
}

void TestConfiger::loopConnectsAfterDialog()
{
    zdtest::ScriptedMessages messages;
    {
        TConfiger c;
        c.defaultCon = false;
        // A file in a folder that does not exist, so the first connection attempt fails.
        c.jetfile = m_dir->path() + QStringLiteral("/missing/folder/x.db");
        QVERIFY(c.SaveConfig());
    }
    TConfiger settings;
    TDatabase db;
    int dialogs = 0;
    const QString good = m_dir->path() + QStringLiteral("/good.db");
    CreateDatabaseFile(good);
    // The callback stands in for the dialog: it edits the settings passed by reference and saves
    // them, and returning true makes ConnectOrConfigure try again.
    const bool connected = ConnectOrConfigure(db, settings, [&](TConfiger &s) {
        ++dialogs;
        s.jetfile = good; // what the user typed
        return s.SaveConfig();
    });
    QVERIFY(connected);
    QVERIFY(db.Connected());
    QCOMPARE(dialogs, 1);
    QCOMPARE(db.DataSource(), good);
    // Only the failed first attempt raised a message; the retry after the dialog connected without
    // one.
    QCOMPARE(messages.count(), 1);
    QVERIFY(messages.last().startsWith(QStringLiteral("\r\n连接时失败,提示如下:\r\n")));
    // The dialog's save persists, so a new TConfiger reads the good path.
    QCOMPARE(TConfiger().jetfile, good);
}

// A file the user named that is not there is reported (the dialog follows), never made;
// the program's own default file is made with the schema.
void TestConfiger::missingFileMadeOnlyWhenDefault()
{
    zdtest::ScriptedMessages messages;
    const QString typo = m_dir->path() + QStringLiteral("/zdstroe.db");
    {
        TConfiger c;
        c.defaultCon = false;
        c.jetfile = typo;
        QVERIFY(c.SaveConfig());
    }
    TConfiger settings;
    TDatabase db;
    int dialogs = 0;
    QVERIFY(!ConnectOrConfigure(db, settings, [&](TConfiger &) {
        ++dialogs;
        return false;
    }));
    QCOMPARE(dialogs, 1);
    // The mistyped file is reported and is not created.
    QVERIFY(!QFile::exists(typo));
    QCOMPARE(messages.count(), 1);
    QVERIFY2(messages.last().contains(typo), qPrintable(messages.last()));

    settings.defaultCon = true;
    QVERIFY(settings.SaveConfig());
    QVERIFY(!QFile::exists(AppPaths::DefaultDatabasePath()));
    // No dialog callback is given: the default file is created with the schema and connects, with
    // no further message.
    QVERIFY(ConnectOrConfigure(db, settings, {}));
    QVERIFY(QFile::exists(AppPaths::DefaultDatabasePath()));
    QCOMPARE(messages.count(), 1);
}

// A damaged file that the user chose in the connection dialog is refused as the start-up's
// own is, untouched with its journals; the next choice connects.
void TestConfiger::damagedFileChosenInTheDialogRefused_data()
{
    // The rows come from a shared helper that supplies the kind column used below.
    zdtest::addDamageRows();
}

void TestConfiger::damagedFileChosenInTheDialogRefused()
{
    QFETCH(QString, kind);
    zdtest::ScriptedMessages messages;
    const QString damaged = m_dir->path() + QStringLiteral("/old.db");
    const QString good = m_dir->path() + QStringLiteral("/good.db");
    CreateDatabaseFile(damaged);
    CreateDatabaseFile(good);
    // Damages the file according to kind; before records the file and its journals so the
    // comparisons below prove nothing was changed.
    zdtest::damageFile(damaged, kind);
    const auto before = zdtest::fileAndJournals(damaged);
    TConfiger settings;
    settings.defaultCon = false;
    settings.jetfile = damaged;
    QVERIFY(settings.SaveConfig());
    TDatabase db;
    QVERIFY(ConnectOrConfigure(db, settings, [&](TConfiger &s) {
        s.jetfile = good;
        return s.SaveConfig();
    }));
    QCOMPARE(db.DataSource(), good);
    QCOMPARE(messages.count(), 1);
    QVERIFY2(messages.last().contains(damaged) &&
                 messages.last().contains(QStringLiteral("文件没有任何改变")),
             qPrintable(messages.last()));
    // Keys are compared first so that a journal created or removed shows up clearly, then the
    // contents.
    QCOMPARE(zdtest::fileAndJournals(damaged).keys(), before.keys());
    QVERIFY(zdtest::fileAndJournals(damaged) == before);
}

void TestConfiger::loopEndsOnCancel()
{
    zdtest::ScriptedMessages messages;
    TConfiger settings;
    // Provider 7 gives an empty connection string, so the attempt fails before any dialog.
    settings.providerIdx = 7; // no connection string at all
    TDatabase db;
    int dialogs = 0;
    QVERIFY(!ConnectOrConfigure(db, settings, [&](TConfiger &) {
        ++dialogs;
        return false;
    }));
    QVERIFY(!db.Connected());
    // A callback returning false ends the loop after one dialog and one message, with nothing
    // connected.
    QCOMPARE(dialogs, 1);
    QCOMPARE(messages.count(), 1);
}

// No widgets are needed, because messages go through ScriptedMessages and dialogs through
// callbacks.
QTEST_GUILESS_MAIN(TestConfiger)
#include "test_configer.moc"
