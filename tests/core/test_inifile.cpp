/*
 * Tests TIniFile, which loads an INI file, answers reads and keeps writes in memory until
 * UpdateFile rewrites the file. It also covers ScrambleText and the ReadScrambled and
 * WriteScrambled helpers, which store text as scrambled GBK-family bytes. ScrambleText changes
 * only the low four bits of each byte with a key that repeats every ten bytes, so applying it
 * twice restores the input. Most slots write through one TIniFile, call UpdateFile, then open a
 * second object on the same path to check what reached the disk. Raw file bytes are compared where
 * layout, line endings, escaping or permissions matter.
 */
#include "core/IniFile.h"
#include "core/ScrambleText.h"

#include <QFile>
#include <QRandomGenerator>
#include <QStringEncoder>
#include <QTemporaryDir>
#include <QtTest>

class TestIniFile : public QObject
{
    Q_OBJECT

private slots:
    // init runs before every slot, so deleting and recreating the folder starts each test with no
    // cfg.ini and no leftover subfolders.
    void init()
    {
        QDir(m_dir.path()).removeRecursively();
        QDir().mkpath(m_dir.path());
    }
    void scrambleUsesKeyPositions();
    void scrambleIsItsOwnInverse();
    void everyByteSurvivesTheFile();
    void scrambledValuesAreGbk();
    void scrambledValuesKeepEveryCharacter_data();
    void scrambledValuesKeepEveryCharacter();
    void typedValuesAreStoredUnescaped_data();
    void typedValuesAreStoredUnescaped();
    void namesIgnoreCase();
    void untouchedLinesArePreserved();
    void handEditedLines();
    void numbersAndBooleans_data();
    void numbersAndBooleans();
    void fileIsOwnerOnly();
    void unwritableFileReportsFailure();

private:
    // Every file the tests touch lives under m_dir, and most slots share the default name cfg.ini.
    QString path(const QString &name = QStringLiteral("cfg.ini")) const
    {
        return m_dir.path() + QLatin1Char('/') + name;
    }
    static void writeFile(const QString &fileName, const QByteArray &data)
    {
        QFile f(fileName);
        // QVERIFY inside this helper returns only from the helper, so a failed open marks the test
        // as failed while the caller goes on.
        QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(data);
    }
    static QByteArray readFile(const QString &fileName)
    {
        QFile f(fileName);
        // A file that cannot be opened reads as empty bytes, which then fails the caller's
        // comparison.
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }

    // QTemporaryDir deletes the folder and its contents when the test object is destroyed.
    QTemporaryDir m_dir;
};

void TestIniFile::scrambleUsesKeyPositions()
{
    // Byte 1 takes the second key letter ('u' = 117 -> 7), byte 9 the tenth ('l' -> 8),
    // byte 10 the first ('q' = 113 -> 3), byte 11 the second again.
    const QByteArray zeros(12, '\0');
    const QByteArray expected("\x07\x01\x08\x04\x07\x05\x06\x01\x08\x03\x07\x01", 12);
    QCOMPARE(ScrambleText(zeros), expected);
    // Empty input gives empty output.
    QCOMPARE(ScrambleText(QByteArray()), QByteArray());
    QCOMPARE(ScrambleText("abc"), QByteArray("fck"));
}

void TestIniFile::scrambleIsItsOwnInverse()
{
    // Lengths 1, 9, 10, 11 and 37 fall below, at and just past one key cycle, and across several
    // cycles.
    for (int n : {1, 9, 10, 11, 37}) {
        QByteArray value(n, '\0');
        for (char &c : value)
            c = char(QRandomGenerator::global()->bounded(256));
        const QByteArray once = ScrambleText(value);
        QCOMPARE(once.size(), value.size());
        for (int i = 0; i < n; ++i)
            QCOMPARE(once.at(i) & 0xF0, value.at(i) & 0xF0); // only the low bits change
        // Scrambling the scrambled bytes must return the random input byte for byte.
        QCOMPARE(ScrambleText(once), value);
    }
}

// Scrambled values are GBK bytes: a Chinese path from a file written that way reads back,
// and one written here is stored the same way.
void TestIniFile::scrambledValuesAreGbk()
{
    const QString chinese = QStringLiteral("D:\\数据\\库存.db");
    const QByteArray gbk = QByteArrayLiteral("D:\\\xca\xfd\xbe\xdd\\\xbf\xe2\xb4\xe6.db");
    {
        TIniFile ini(path());
        // WriteBytes puts already scrambled GBK bytes into the file unchanged, so the read below
        // tests only ReadScrambled's decoding.
        ini.WriteBytes(QStringLiteral("db"), QStringLiteral("jetfile"), ScrambleText(gbk));
        WriteScrambled(ini, QStringLiteral("db"), QStringLiteral("ascii"), QStringLiteral("pa55"));
        QVERIFY(ini.UpdateFile());
    }
    TIniFile ini(path());
    QCOMPARE(ReadScrambled(ini, QStringLiteral("db"), QStringLiteral("jetfile")), chinese);
    // ReadBytes returns the stored bytes as written, so unscrambling them shows that
    // WriteScrambled kept the ASCII text as plain bytes.
    QCOMPARE(ScrambleText(ini.ReadBytes(QStringLiteral("db"), QStringLiteral("ascii"))),
             QByteArray("pa55"));
    WriteScrambled(ini, QStringLiteral("db"), QStringLiteral("path"), chinese);
    QCOMPARE(ScrambleText(ini.ReadBytes(QStringLiteral("db"), QStringLiteral("path"))), gbk);
    // The one byte GBK has and GB18030 lacks (the euro sign) reads as before.
    ini.WriteBytes(QStringLiteral("db"), QStringLiteral("euro"), ScrambleText("\x80" "5"));
    QCOMPARE(ReadScrambled(ini, QStringLiteral("db"), QStringLiteral("euro")),
             QStringLiteral("\u20AC5"));
}

// Characters GBK lacks survive the file too, and a GBK character is stored as before.
void TestIniFile::scrambledValuesKeepEveryCharacter_data()
{
    QTest::addColumn<QString>("value");
    QTest::addColumn<QByteArray>("stored");
    QTest::newRow("emoji") << QStringLiteral("pa\U0001F600ss") << QByteArray("pa\x94\x39\xfc\x36ss");
    QTest::newRow("rare ideograph") << QStringLiteral("D:\\\U00020000\\a.db")
                                    << QByteArray("D:\\\x95\x32\x82\x36\\a.db");
    QTest::newRow("gbk") << QStringLiteral("库存") << QByteArray("\xbf\xe2\xb4\xe6");
}

// One object writes and flushes and a fresh one reads, so the round trip goes through the file;
// the second comparison fixes the exact stored bytes.
void TestIniFile::scrambledValuesKeepEveryCharacter()
{
    QFETCH(QString, value);
    QFETCH(QByteArray, stored);
    {
        TIniFile ini(path());
        WriteScrambled(ini, QStringLiteral("db"), QStringLiteral("pwd"), value);
        QVERIFY(ini.UpdateFile());
    }
    TIniFile ini(path());
    QCOMPARE(ReadScrambled(ini, QStringLiteral("db"), QStringLiteral("pwd")), value);
    QCOMPARE(ScrambleText(ini.ReadBytes(QStringLiteral("db"), QStringLiteral("pwd"))), stored);
}

void TestIniFile::everyByteSurvivesTheFile()
{
    // One key per byte value and position in the key cycle (so scrambling makes CR, LF,
    // '=', NUL, blanks and 0xFF at the start, inside and at the end of values), plus
    // one value holding every byte.
    QByteArray all;
    // all holds the byte values 0 to 255 in order.
    for (int b = 0; b < 256; ++b)
        all += char(b);
    {
        TIniFile ini(path());
        for (int b = 0; b < 256; ++b) {
            for (int lead = 0; lead < 10; ++lead) {
                // The leading 'x' characters move the last byte through each of the ten key
                // positions.
                const QByteArray value = QByteArray(lead, 'x') + char(b);
                ini.WriteBytes(QStringLiteral("db"), QStringLiteral("k%1_%2").arg(b).arg(lead),
                               ScrambleText(value));
            }
        }
        ini.WriteBytes(QStringLiteral("db"), QStringLiteral("all"), ScrambleText(all));
        // This key stores the 256 bytes unscrambled, so raw CR, LF, '=' and NUL must survive the
        // file as well.
        ini.WriteBytes(QStringLiteral("db"), QStringLiteral("plain"), all);
        QVERIFY(ini.UpdateFile());
    }
    TIniFile ini(path());
    for (int b = 0; b < 256; ++b) {
        for (int lead = 0; lead < 10; ++lead) {
            const QByteArray value = QByteArray(lead, 'x') + char(b);
            const QByteArray read =
                ini.ReadBytes(QStringLiteral("db"), QStringLiteral("k%1_%2").arg(b).arg(lead));
            // A new object reads each key after UpdateFile, so every byte had to survive writing
            // and parsing the file.
            QCOMPARE(ScrambleText(read), value);
        }
    }
    QCOMPARE(ScrambleText(ini.ReadBytes(QStringLiteral("db"), QStringLiteral("all"))), all);
    QCOMPARE(ini.ReadBytes(QStringLiteral("db"), QStringLiteral("plain")), all);
}

void TestIniFile::typedValuesAreStoredUnescaped_data()
{
    QTest::addColumn<QString>("value");
    // Their scrambled forms hold '=', ';', '[', quotes and non-UTF-8 bytes.
    QTest::newRow("digits") << QStringLiteral("5566778899");
    QTest::newRow("symbols") << QStringLiteral("a=b;c[d]\"e\"");
    QTest::newRow("chinese") << QStringLiteral("仓库密码");
    QTest::newRow("path") << QStringLiteral("/home/用户/data base.db");
}

void TestIniFile::typedValuesAreStoredUnescaped()
{
    QFETCH(QString, value);
    {
        TIniFile ini(path());
        WriteScrambled(ini, QStringLiteral("db"), QStringLiteral("mssqlPw"), value);
        QVERIFY(ini.UpdateFile());
    }
    QStringEncoder gbk("GBK");
    // The expected bytes are the value's GBK encoding, which WriteScrambled must produce for each
    // of these rows.
    const QByteArray stored = gbk(value);
    // The file must hold only the section header and one key line ending in LF, with the scrambled
    // bytes written raw: no quotes, escapes or re-encoding.
    QCOMPARE(readFile(path()), QByteArray("[db]\nmssqlPw=") + ScrambleText(stored) + '\n');
    QCOMPARE(ReadScrambled(TIniFile(path()), QStringLiteral("db"), QStringLiteral("mssqlPw")),
             value);
}

void TestIniFile::namesIgnoreCase()
{
    // Section and key are uppercase on disk, while the reads and writes below use other spellings.
    writeFile(path(), "[DB]\nCONNSTR=abc\n");
    TIniFile ini(path());
    QVERIFY(ini.SectionExists(QStringLiteral("db")));
    QCOMPARE(ini.ReadString(QStringLiteral("Db"), QStringLiteral("connStr")),
             QStringLiteral("abc"));
    ini.WriteString(QStringLiteral("db"), QStringLiteral("ConnStr"), QStringLiteral("xyz"));
    QVERIFY(ini.UpdateFile());
    // The existing line is changed in place, its spelling kept; no second key appears.
    QCOMPARE(readFile(path()), QByteArray("[DB]\nCONNSTR=xyz\n"));
}

void TestIniFile::untouchedLinesArePreserved()
{
    // A comment line, CRLF endings, blank lines between sections and three sections, one of them
    // left untouched.
    const QByteArray before = "; written by hand\r\n"
                              "[Login]\r\n"
                              "LastLoginId=张三\r\n"
                              "\r\n"
                              "[db]\r\n"
                              "mssqlServer=old\r\n"
                              "extra=kept\r\n"
                              "\r\n"
                              "[publish]\r\n"
                              "b=x\r\n";
    writeFile(path(), before);
    TIniFile ini(path());
    ini.WriteString(QStringLiteral("db"), QStringLiteral("mssqlServer"), QStringLiteral("new"));
    ini.WriteString(QStringLiteral("db"), QStringLiteral("mssqlDb"), QStringLiteral("zd"));
    ini.WriteString(QStringLiteral("other"), QStringLiteral("k"), QStringLiteral("v"));
    QVERIFY(ini.UpdateFile());
    // The changed key keeps its line, a new key goes after the last key of its section and before
    // the blank line, and a new section is appended after a blank line, all with the file's CRLF
    // endings.
    QCOMPARE(readFile(path()), QByteArray("; written by hand\r\n"
                                          "[Login]\r\n"
                                          "LastLoginId=张三\r\n"
                                          "\r\n"
                                          "[db]\r\n"
                                          "mssqlServer=new\r\n"
                                          "extra=kept\r\n"
                                          "mssqlDb=zd\r\n"
                                          "\r\n"
                                          "[publish]\r\n"
                                          "b=x\r\n"
                                          "\r\n"
                                          "[other]\r\n"
                                          "k=v\r\n"));
}

void TestIniFile::handEditedLines()
{
    // Spaces around the header and key name, trailing blanks after a value, a value holding '=', a
    // line starting with ';' and a line without '='.
    writeFile(path(),
              "  [ db ]  \nmssqlServer = host one \t\n\tmssqlDb=a=b\n;mssqlUser=no\nnoequals\n");
    TIniFile ini(path());
    QCOMPARE(ini.ReadString(QStringLiteral("db"), QStringLiteral("mssqlServer")),
             QStringLiteral("host one"));
    // Only the first '=' splits the line, so the value is "a=b".
    QCOMPARE(ini.ReadString(QStringLiteral("db"), QStringLiteral("mssqlDb")),
             QStringLiteral("a=b"));
    // A line starting with ';' is a comment, so its key does not exist.
    QVERIFY(!ini.ValueExists(QStringLiteral("db"), QStringLiteral("mssqlUser")));
    QCOMPARE(ini.ReadString(QStringLiteral("db"), QStringLiteral("missing"), QStringLiteral("d")),
             QStringLiteral("d"));
}

void TestIniFile::numbersAndBooleans_data()
{
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<int>("integer");
    QTest::addColumn<bool>("boolean");
    // Default integer 42, default Boolean true.
    QTest::newRow("zero") << QByteArray("0") << 0 << false;
    QTest::newRow("one") << QByteArray("1") << 1 << true;
    // Any nonzero integer reads as true.
    QTest::newRow("other integer") << QByteArray("-7") << -7 << true;
    // Text that is not an integer gives the default for both the integer and the Boolean read.
    QTest::newRow("not an integer") << QByteArray("abc") << 42 << true;
    QTest::newRow("empty") << QByteArray("") << 42 << true;
}

void TestIniFile::numbersAndBooleans()
{
    QFETCH(QByteArray, text);
    QFETCH(int, integer);
    QFETCH(bool, boolean);
    writeFile(path(), "[s]\nk=" + text + "\n");
    TIniFile ini(path());
    QCOMPARE(ini.ReadInteger(QStringLiteral("s"), QStringLiteral("k"), 42), integer);
    QCOMPARE(ini.ReadBool(QStringLiteral("s"), QStringLiteral("k"), true), boolean);
    QCOMPARE(ini.ReadInteger(QStringLiteral("s"), QStringLiteral("none"), 42), 42);
    // A missing key returns the caller's default, false here, regardless of the defaults used
    // above.
    QCOMPARE(ini.ReadBool(QStringLiteral("s"), QStringLiteral("none"), false), false);
}

void TestIniFile::fileIsOwnerOnly()
{
    // We own the file, so the "user" bits are the owner's.
    const QFileDevice::Permissions kOwnerOnly = QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                                                QFileDevice::ReadUser | QFileDevice::WriteUser;
    writeFile(path(), "[db]\n");
    // 0x6644 grants owner and user read and write plus group and other read; UpdateFile must
    // remove the group and other bits.
    QFile::setPermissions(path(), QFileDevice::Permissions(0x6644)); // rw-r--r--
    TIniFile ini(path());
    ini.WriteString(QStringLiteral("db"), QStringLiteral("k"), QStringLiteral("v"));
    QVERIFY(ini.UpdateFile());
    QCOMPARE(QFile::permissions(path()), kOwnerOnly);

    // The sub folder does not exist yet, so UpdateFile must create it and give the new file
    // owner-only rights.
    const QString fresh = path(QStringLiteral("sub/new.ini"));
    TIniFile created(fresh);
    created.WriteString(QStringLiteral("db"), QStringLiteral("k"), QStringLiteral("v"));
    QVERIFY(created.UpdateFile());
    QCOMPARE(QFile::permissions(fresh), kOwnerOnly);
}

void TestIniFile::unwritableFileReportsFailure()
{
    // A folder stands where the file should be: even root cannot replace it.
    QDir().mkpath(path(QStringLiteral("blocked.ini")));
    TIniFile ini(path(QStringLiteral("blocked.ini")));
    ini.WriteString(QStringLiteral("db"), QStringLiteral("k"), QStringLiteral("v"));
    QVERIFY(!ini.UpdateFile());
    QVERIFY(!ini.ErrorString().isEmpty());
    // A failed UpdateFile keeps the written value in memory, so reads still return it.
    QCOMPARE(ini.ReadString(QStringLiteral("db"), QStringLiteral("k")), QStringLiteral("v"));
}

QTEST_GUILESS_MAIN(TestIniFile)
#include "test_inifile.moc"
