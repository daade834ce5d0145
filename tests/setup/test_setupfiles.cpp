/*
 * Tests the wizard's file handling without a window or a server. It covers settings defaults and
 * round trips through cfg.ini, reading the GBK script with its folder substitution, and the rule
 * that turns the script's app into a program path. The settings test writes once with
 * TSetupSettings, then reads with TConfiger as zdstore does and with TSetupSettings again, so both
 * readers must agree with one writer. The last slot reads the script the build places beside the
 * built wizard.
 */
#include "core/Configer.h"
#include "core/Database.h"
#include "core/IniFile.h"
#include "setup/SetupInstaller.h"
#include "setup/SetupScript.h"
#include "setup/SetupSettings.h"

#include <QFile>
#include <QFileInfo>
#include <QStringEncoder>
#include <QTemporaryDir>
#include <QtTest>

class TestSetupFiles : public QObject
{
    Q_OBJECT

private slots:
    void settingsDefaults();
    void settingsReadByZdstore_data();
    void settingsReadByZdstore();
    void scriptRead_data();
    void scriptRead();
    void programPath_data();
    void programPath();
    void scriptBesideTheBuiltWizard();
};

void TestSetupFiles::settingsDefaults()
{
    QTemporaryDir dir;
    const TIniFile ini(dir.filePath(QStringLiteral("cfg.ini")));
    // An absent cfg.ini yields the computer name passed to Read as the server, port 5432, postgres
    // as the user, empty database and password, and the server role.
    const TSetupSettings s = TSetupSettings::Read(ini, QStringLiteral("thishost"));
    QCOMPARE(s.server, QStringLiteral("thishost"));
    QCOMPARE(s.port, QStringLiteral("5432"));
    QCOMPARE(s.user, QStringLiteral("postgres"));
    QCOMPARE(s.database, QString());
    QCOMPARE(s.password, QString());
    QCOMPARE(s.asServer, true);
}

void TestSetupFiles::settingsReadByZdstore_data()
{
    QTest::addColumn<QString>("password");
    QTest::addColumn<QString>("port");
    QTest::addColumn<QString>("database");
    QTest::addColumn<bool>("asServer");
    // The rows use text that could break the ini file or the connection string. They cover
    // separators such as ';' and '=', quotes, surrounding blanks, CJK text, tab, CR LF and
    // backslash.
    QTest::newRow("plain") << "secret"
                           << "5433"
                           << "zddb" << true;
    // An empty port is read by TConfiger as 5432, while TSetupSettings reads it back empty.
    QTest::newRow("empty password, empty port") << ""
                                                << ""
                                                << "zddb" << false;
    QTest::newRow("separators") << "a;b=c;"
                                << "5432"
                                << "db" << false;
    QTest::newRow("quotes") << "\"it's\""
                            << "5432"
                            << "db" << true;
    QTest::newRow("blanks around") << "  pw  "
                                   << "5432"
                                   << "db" << true;
    QTest::newRow("chinese") << "密码中文"
                             << "5432"
                             << "仓库" << true;
    QTest::newRow("control chars") << "x\ty\r\nz\\"
                                   << "5432"
                                   << "db" << true;
    // Builds the 95 characters from space (0x20) to '~' (0x7E).
    QString printable;
    for (char16_t c = 0x20; c < 0x7f; ++c)
        printable += QChar(c);
    QTest::newRow("every printable ascii") << printable << "5432"
                                           << "db" << true;
}

void TestSetupFiles::settingsReadByZdstore()
{
    QFETCH(QString, password);
    QFETCH(QString, port);
    QFETCH(QString, database);
    QFETCH(bool, asServer);
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("cfg.ini"));
    TSetupSettings written;
    written.server = QStringLiteral("db.example");
    written.port = port;
    written.database = database;
    written.user = QStringLiteral("zduser");
    written.password = password;
    written.asServer = asServer;
    {
        // LastLoginId is written first and must survive Write. The scope ends the writer after
        // UpdateFile and before any reader opens the file.
        TIniFile ini(file);
        ini.WriteString(QStringLiteral("Login"), QStringLiteral("LastLoginId"),
                        QStringLiteral("kept"));
        written.Write(ini);
        QVERIFY(ini.UpdateFile());
    }

    // What zdstore reads.
    TConfiger cfg(file);
    QCOMPARE(cfg.providerIdx, 0);
    QCOMPARE(cfg.mssqlServer, written.server);
    QCOMPARE(cfg.mssqlPort, port.isEmpty() ? 5432 : port.toInt());
    QCOMPARE(cfg.mssqlDb, database);
    QCOMPARE(cfg.mssqlUser, written.user);
    QCOMPARE(cfg.mssqlPw, password);
    // The connection string zdstore builds must give back every field unchanged when parsed,
    // including passwords containing separators or quotes.
    const auto items = ParseConnectionString(cfg.ConnectionString());
    QCOMPARE(items.value(QStringLiteral("provider")), QStringLiteral("PostgreSQL"));
    QCOMPARE(items.value(QStringLiteral("data source")), written.server);
    QCOMPARE(items.value(QStringLiteral("port")), port.isEmpty() ? QStringLiteral("5432") : port);
    QCOMPARE(items.value(QStringLiteral("initial catalog")), database);
    QCOMPARE(items.value(QStringLiteral("user id")), written.user);
    QCOMPARE(items.value(QStringLiteral("password")), password);

    // What the wizard reads back, and what it leaves alone.
    const TIniFile ini(file);
    const TSetupSettings read = TSetupSettings::Read(ini, QStringLiteral("other"));
    QCOMPARE(read.password, password);
    QCOMPARE(read.port, port);
    QCOMPARE(read.asServer, asServer);
    QCOMPARE(ini.ReadString(QStringLiteral("Login"), QStringLiteral("LastLoginId")),
             QStringLiteral("kept"));

    // Secrets are not in the file in clear.
    QFile raw(file);
    QVERIFY(raw.open(QIODevice::ReadOnly));
    const QByteArray bytes = raw.readAll();
    // Passwords of three characters or fewer are skipped, since such short byte runs can appear
    // elsewhere in the file by chance. No "Password=" key may appear at all.
    if (password.size() > 3)
        QVERIFY(!bytes.contains(password.toUtf8()));
    QVERIFY(!bytes.contains("Password="));
}

void TestSetupFiles::scriptRead_data()
{
    QTest::addColumn<QString>("folder");
    QTest::addColumn<QString>("sql0");
    QTest::addColumn<QString>("expected");
    QTest::newRow("lower") << "/opt/zd"
                           << "copy t from '%s/t.csv'"
                           << "copy t from '/opt/zd/t.csv'";
    // Every %s and %S becomes the folder, and a trailing slash on the folder is dropped. So
    // "/opt/zd/" with "'%S/a' '%s/b'" gives "'/opt/zd/a' '/opt/zd/b'".
    QTest::newRow("capital, twice") << "/opt/zd/"
                                    << "'%S/a' '%s/b'"
                                    << "'/opt/zd/a' '/opt/zd/b'";
    QTest::newRow("none") << "/opt/zd"
                          << "select 1"
                          << "select 1";
    QTest::newRow("chinese") << "/opt/泽达"
                             << "insert into t values ('仓库 %s')"
                             << "insert into t values ('仓库 /opt/泽达')";
}

void TestSetupFiles::scriptRead()
{
    QFETCH(QString, folder);
    QFETCH(QString, sql0);
    QFETCH(QString, expected);
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("zdsetup.exf"));
    // Exists is false before the file is written.
    QVERIFY(!TSetupScript::Exists(file));
    {
        // The installation writes the file in code page 936.
        QStringEncoder gbk("GBK");
        QFile f(file);
        QVERIFY(f.open(QIODevice::WriteOnly));
        const QString text =
            QStringLiteral("[ZD]\r\nApp=zdstore\r\ndb=zddb\r\nsql0=%1\r\nsql1=select '%s'\r\n")
                .arg(sql0);
        f.write(gbk.encode(text));
    }
    QVERIFY(TSetupScript::Exists(file));
    const TSetupScript s = TSetupScript::Read(file, folder);
    QCOMPARE(s.app, QStringLiteral("zdstore"));
    QCOMPARE(s.db, QStringLiteral("zddb"));
    QCOMPARE(s.sql0, expected);
    // Only sql0 is substituted; sql1 keeps its %s as written.
    QCOMPARE(s.sql1, QStringLiteral("select '%s'"));
}

void TestSetupFiles::programPath_data()
{
    QTest::addColumn<QString>("app");
    QTest::addColumn<QString>("expected");
    QTest::newRow("plain") << "zdstore"
                           << "/opt/zd/zdstore";
    QTest::newRow("empty") << ""
                           << "";
    QTest::newRow("parent") << ".."
                            << "";
    QTest::newRow("up and over") << "../bin/sh"
                                 << "";
    QTest::newRow("dots inside") << "a..b"
                                 << "";
    QTest::newRow("absolute") << "/bin/sh"
                              << "";
    QTest::newRow("sub folder") << "bin/zdstore"
                                << "";
    QTest::newRow("backslash") << "bin\\zdstore"
                               << "";
}

void TestSetupFiles::programPath()
{
    QFETCH(QString, app);
    QFETCH(QString, expected);
    QCOMPARE(TSetupScript::ProgramPath(QStringLiteral("/opt/zd"), app), expected);
}

// The build puts the wizard's script file beside it: it names the program built in the same
// folder and a database name the install accepts.
void TestSetupFiles::scriptBesideTheBuiltWizard()
{
    // The build folder of this test, two levels up and then app, is where the build puts the
    // wizard and its script.
    const QString folder = QStringLiteral(QT_TESTCASE_BUILDDIR "/../../app");
    const QString file = folder + QStringLiteral("/zdsetup.exf");
    QVERIFY2(TSetupScript::Exists(file), qPrintable(file));
    const TSetupScript s = TSetupScript::Read(file, folder);
    QCOMPARE(s.app, QStringLiteral("zdstore"));
    // The database name must pass IsPlainIdentifier. The named program must exist as a file in
    // that folder, and both SQL entries must be empty.
    QVERIFY(TSetupInstaller::IsPlainIdentifier(s.db));
    QVERIFY(QFileInfo(TSetupScript::ProgramPath(folder, s.app)).isFile());
    QVERIFY(s.sql0.isEmpty());
    QVERIFY(s.sql1.isEmpty());
}

// No widget is created here, so the GUI-less main is enough.
QTEST_GUILESS_MAIN(TestSetupFiles)
#include "test_setupfiles.moc"
