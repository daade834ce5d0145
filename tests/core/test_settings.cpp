/*
 * Tests the settings stores against a fresh database per engine row. It covers the cached
 * key-value store and how it follows transactions, the column readers for single keys, pick lists
 * in the options table, caption labels, and the company record with its edit dialog. init calls
 * ResetAppSettings before each test. Helpers read the keyvalue and options tables directly, so
 * each check compares what the API answers with what is stored. A scripted dialog stands in for
 * the person answering the company dialog.
 */
#include "core/AppSettings.h"
#include "core/Company.h"
#include "core/Database.h"
#include "core/Errors.h"
#include "core/KeyValue.h"
#include "core/Labels.h"
#include "core/PickList.h"
#include "core/SettingsKeys.h"
#include "tests/support/ScriptedMessages.h"
#include "tests/support/TestDb.h"

#include <QThread>
#include <QtTest>
#include <future>
#include <thread>

namespace {

// Returns the first column of the first row, or -1 when there is none; a count(*) query always has
// a row.
int rowCount(const QString &sql, const TDBParameters &params = {})
{
    QSqlQuery q = AppDatabase().OpenQuery(sql, params);
    return q.next() ? q.value(0).toInt() : -1;
}

int keyRows(int key)
{
    return rowCount(QStringLiteral("select count(*) from keyvalue where KeyId=:K"),
                    {DBParam(QStringLiteral("K"), key)});
}

KeyData stored(int key)
{
    // ReadKey's result is ignored, so a missing key gives a default-constructed KeyData.
    KeyData d;
    TKeyValueSet::ReadKey(key, &d);
    return d;
}

// The company dialog answering from a script.
class ScriptedCompanyDialog : public ICompanyDialog
{
public:
    bool okEnabled = true;
    Values shownValues;
    QList<Values> answers; // one per OK; then Cancel
    int shown = 0;

    void SetOkEnabled(bool enabled) override { okEnabled = enabled; }
    void SetValues(const Values &v) override { shownValues = v; }
    Values GetValues() const override { return m_current; }
    // Each call answers OK with the next scripted values and counts it in shown. Once the answers
    // run out it answers Cancel, so a caller showing the dialog again gets Cancel.
    bool Execute() override
    {
        if (shown >= answers.size())
            return false;
        m_current = answers.at(shown++);
        return true;
    }

private:
    // What GetValues returns: the last answer taken, or default Values before any.
    Values m_current;
};

} // namespace

class TestSettings : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase_data() { zdtest::addEngineRows(); }
    void init() { ResetAppSettings(); }

    void keyValue2Cache();
    void keyValue2IntAndBoolShareARow();
    void keyValue2FollowsTheTransaction_data();
    void keyValue2FollowsTheTransaction();
    void keyValueColumn_data();
    void keyValueColumn();
    void keyValueSetStrings();
    void simultaneousWritesOfOneKey();
    void pickLists();
    void pickListCount();
    void labels();
    void companyRoundTrip();
    void companyEditLoop();
    void nameEntered_data();
    void nameEntered();
};

void TestSettings::keyValue2Cache()
{
    ZD_FRESH_SCHEMA_DB(t);
    const int key = 7001;
    // The count first asserts that key 7001 is absent from a fresh schema.
    QCOMPARE(keyRows(key), 0);
    // An unknown key reads 0 and is made in the table, KeyId only.
    QCOMPARE(AppKeyValue2().GetInt(key), 0);
    QCOMPARE(keyRows(key), 1);
    QVERIFY(!AppKeyValue2().GetBool(key));

    AppKeyValue2().SetInt(key, 42);
    QCOMPARE(AppKeyValue2().GetInt(key), 42);
    // Written through to the table, not only the cache.
    QCOMPARE(stored(key).Vint, 42);

    // Writes through another class are not seen by the cache until it is read again.
    AppDatabase().Execute(QStringLiteral("update keyvalue set Vint=7 where KeyId=7001"));
    // The row now holds 7, but the cache still answers 42 until OpenAll rereads the table.
    QCOMPARE(AppKeyValue2().GetInt(key), 42);
    AppKeyValue2().OpenAll();
    QCOMPARE(AppKeyValue2().GetInt(key), 7);

    // A cache read from another database is not used for this one.
    {
        ZD_FRESH_SCHEMA_DB(other);
        // A fresh database here has no such row, so the 0 shows the 7 cached above is not used for
        // it.
        QCOMPARE(AppKeyValue2().GetInt(key), 0);
    }
}

// A value written inside a transaction that is rolled back is not read from the cache.
void TestSettings::keyValue2FollowsTheTransaction_data()
{
    QTest::addColumn<bool>("nested");
    QTest::addColumn<bool>("innerCommitted");
    QTest::addColumn<bool>("outerCommitted");
    QTest::addColumn<int>("expected");
    // The expected value is 2 only when every transaction around the second write commits.
    // Otherwise the first write's 1 remains: "savepoint kept, outer rolled back" commits inner,
    // then rolls back outer, giving 1.
    QTest::newRow("committed") << false << false << true << 2;
    QTest::newRow("rolled back") << false << false << false << 1;
    QTest::newRow("savepoint rolled back") << true << false << true << 1;
    QTest::newRow("savepoint kept, outer rolled back") << true << true << false << 1;
    QTest::newRow("both committed") << true << true << true << 2;
}

void TestSettings::keyValue2FollowsTheTransaction()
{
    QFETCH(bool, nested);
    QFETCH(bool, innerCommitted);
    QFETCH(bool, outerCommitted);
    QFETCH(int, expected);
    ZD_FRESH_SCHEMA_DB(t);
    TKeyValue2 &kv = AppKeyValue2();
    // Written outside any transaction, so 1 stays whatever happens below.
    kv.SetInt(7003, 1);
    {
        // A Transaction left without commit is rolled back at scope exit, as the rows expecting 1
        // show.
        Transaction outer(AppDatabase());
        if (nested) {
            Transaction inner(AppDatabase());
            kv.SetInt(7003, 2);
            QCOMPARE(kv.GetInt(7003), 2);
            if (innerCommitted)
                inner.commit();
        } else {
            kv.SetInt(7003, 2);
        }
        if (outerCommitted)
            outer.commit();
    }
    QCOMPARE(stored(7003).Vint, expected);
    // Table and cache must agree, so a rollback must also drop the cached 2.
    QCOMPARE(kv.GetInt(7003), expected);
}

void TestSettings::keyValue2IntAndBoolShareARow()
{
    ZD_FRESH_SCHEMA_DB(t);
    TKeyValue2 &kv = AppKeyValue2();
    kv.SetInt(7002, 5);
    KeyData d = stored(7002);
    QCOMPARE(d.Vint, 5);
    QCOMPARE(d.Vbool, true); // SetInt writes the companion flag
    QVERIFY(kv.GetBool(7002));

    kv.SetBool(7002, false);
    d = stored(7002);
    QCOMPARE(d.Vint, 0); // SetBool clears the integer
    QCOMPARE(d.Vbool, false);
    QCOMPARE(kv.GetInt(7002), 0);

    kv.SetFeedbackPrompt(true);
    kv.SetDailyTipPrompt(false);
    kv.SetGetStartPrompt(true);
    // Reading after the reset shows the three prompts were stored in the table.
    ResetAppSettings();
    QVERIFY(AppKeyValue2().FeedbackPrompt());
    QVERIFY(!AppKeyValue2().DailyTipPrompt());
    QVERIFY(AppKeyValue2().GetStartPrompt());
    // A prompt write keeps one row for its key.
    QCOMPARE(keyRows(SettingsKey::FeedbackPrompt), 1);
}

void TestSettings::keyValueColumn_data()
{
    QTest::addColumn<QVariant>("written"); // invalid: the row is missing
    QTest::addColumn<QVariant>("value");
    QTest::addColumn<int>("asInt");   // default 9
    QTest::addColumn<bool>("asBool"); // default True
    QTest::newRow("missing") << QVariant() << QVariant() << 9 << true;
    QTest::newRow("int") << QVariant(3) << QVariant(QStringLiteral("3")) << 3 << true;
    // Zero and false both read as false; true is stored as "1" and reads back as 1.
    QTest::newRow("zero") << QVariant(0) << QVariant(QStringLiteral("0")) << 0 << false;
    QTest::newRow("true") << QVariant(true) << QVariant(QStringLiteral("1")) << 1 << true;
    QTest::newRow("false") << QVariant(false) << QVariant(QStringLiteral("0")) << 0 << false;
    // Text that is no number makes GetInt fall back to 9, while GetBool still gives true.
    QTest::newRow("text") << QVariant(QStringLiteral("批次")) << QVariant(QStringLiteral("批次"))
                          << 9 << true;
    // A null string is stored; GetValue returns null, and the typed reads use their defaults.
    QTest::newRow("null") << QVariant(QMetaType(QMetaType::QString)) << QVariant() << 9 << true;
}

void TestSettings::keyValueColumn()
{
    ZD_FRESH_SCHEMA_DB(t);
    QFETCH(QVariant, written);
    QFETCH(QVariant, value);
    QFETCH(int, asInt);
    QFETCH(bool, asBool);
    const int key = 7003;
    if (written.isValid()) {
        TKeyValue::SetValue(key, QStringLiteral("old"));
        TKeyValue::SetValue(key, written); // the second write updates the row
    }
    const QVariant v = TKeyValue::GetValue(key);
    QCOMPARE(v.isNull(), value.isNull());
    if (!value.isNull())
        QCOMPARE(v.toString(), value.toString());
    QCOMPARE(TKeyValue::GetInt(key, 9), asInt);
    QCOMPARE(TKeyValue::GetBool(key, true), asBool);
    // Only a write makes a row: the reads with defaults add none, unlike TKeyValue2's GetInt.
    QCOMPARE(keyRows(key), written.isValid() ? 1 : 0);
}

void TestSettings::keyValueSetStrings()
{
    ZD_FRESH_SCHEMA_DB(t);
    KeyData d;
    // ReadKey returns false for a missing key, and GetStr then gives an empty string.
    QVERIFY(!TKeyValueSet::ReadKey(7004, &d));
    QCOMPARE(TKeyValueSet::GetStr(7004), QString());
    QVERIFY(TKeyValueSet::SetStr(7004, QStringLiteral("a=1\r\nb=2\r\n")));
    QVERIFY(TKeyValueSet::ReadKey(7004, &d));
    QCOMPARE(d.Vstr, QStringLiteral("a=1\r\nb=2\r\n"));
    // SetStr leaves the other columns at 0 and false.
    QCOMPARE(d.Vint, 0);
    QVERIFY(!d.Vbool);
    // The initializer fills Vstr, Vint, Vfloat and Vbool in that order, matching the checks below.
    KeyData all{QStringLiteral("s"), 12, 2.5, true};
    QVERIFY(TKeyValueSet::WriteKey(7004, all));
    d = stored(7004);
    QCOMPARE(d.Vstr, QStringLiteral("s"));
    QCOMPARE(d.Vint, 12);
    QCOMPARE(d.Vfloat, 2.5);
    QVERIFY(d.Vbool);
    QCOMPARE(keyRows(7004), 1);
}

void TestSettings::simultaneousWritesOfOneKey()
{
    // Another program makes the rows of a setting and a pick list in an open transaction;
    // this program writes the same keys meanwhile. It waits for the other and then updates:
    // nothing fails, one row per key results, and the later write stands.
    ZD_FRESH_SCHEMA_DB(t);
    const QString conn = t.connectionString();
    std::promise<void> inserted;
    QString error;
    std::thread other([&] {
        try {
            // The other thread uses its own TDatabase on the same connection string, a second
            // session.
            TDatabase a;
            a.Open(conn);
            Transaction tx(a);
            a.Execute(QStringLiteral("insert into keyvalue(KeyId, Vstr) values (7005, 'A')"));
            a.Execute(QStringLiteral("insert into options(Key, List) values (9005, 'A')"));
            // Signals after the inserts but before the commit, so the writes below meet
            // uncommitted rows. The 300 ms sleep keeps them uncommitted that long.
            inserted.set_value();
            QThread::msleep(300);
            tx.commit();
        } catch (const EDatabaseError &e) {
            // The error is kept and checked after join, and set_value still releases the waiting
            // thread.
            error = e.message();
            inserted.set_value();
        }
    });
    inserted.get_future().wait();
    bool wroteKey = false, wroteList = false;
    try {
        wroteKey = TKeyValue2::WriteValues(7005, QStringLiteral("B"), 2, 0, false);
        wroteList = TPickList::SetList(9005, QStringLiteral("B"));
    } catch (const EDatabaseError &e) {
        // QWARN only logs, so a thrown error shows up as the wrote flags left false.
        QWARN(qPrintable(e.message()));
    }
    other.join();
    QCOMPARE(error, QString());
    QVERIFY(wroteKey);
    QVERIFY(wroteList);
    QCOMPARE(keyRows(7005), 1);
    // The main thread's B overwrote A, so the later write stands.
    QCOMPARE(stored(7005).Vstr, QStringLiteral("B"));
    QCOMPARE(rowCount(QStringLiteral("select count(*) from options where Key=9005")), 1);
    QCOMPARE(TPickList::GetList(9005), QStringLiteral("B"));
}

void TestSettings::pickLists()
{
    ZD_FRESH_SCHEMA_DB(t);
    QString list = QStringLiteral("junk");
    // A missing key returns false and clears the out argument, replacing "junk".
    QVERIFY(!TPickListSet::GetList(9001, &list));
    QCOMPARE(list, QString());
    QCOMPARE(TPickList::GetList(9001), QString());

    // SetList is expected to blank this 'kept?' label, as the count below shows.
    AppDatabase().Execute(
        QStringLiteral("insert into options(Key, Label, List) values (9002, 'kept?', 'x')"));
    QVERIFY(TPickList::SetList(9001, QStringLiteral("个\r\n箱\r\n")));
    QVERIFY(TPickList::SetList(9002, QStringLiteral("y")));
    QCOMPARE(TPickList::GetList(9001), QStringLiteral("个\r\n箱\r\n"));
    QCOMPARE(TPickList::GetList(9002), QStringLiteral("y"));
    // A write leaves an empty label, whether it inserted or updated the row.
    QCOMPARE(rowCount(QStringLiteral("select count(*) from options where Key in (9001, 9002) "
                                     "and Label=''")),
             2);
    QVERIFY(TPickList::SetList(9001, QStringLiteral("件")));
    // Writing 9001 again updates its row instead of adding one.
    QCOMPARE(rowCount(QStringLiteral("select count(*) from options where Key=9001")), 1);
}

void TestSettings::pickListCount()
{
    ZD_FRESH_SCHEMA_DB(t);
    TPickListSet &set = AppPickListSet();
    const int before = set.Count();
    QCOMPARE(before, rowCount(QStringLiteral("select count(*) from options")));
    const int maxKey = rowCount(QStringLiteral("select coalesce(max(Key), 0) from options"));
    // Growing by two adds rows keyed maxKey+1 and maxKey+2 with a null List, so Rows().last() has
    // the higher key.
    set.SetCount(before + 2);
    QCOMPARE(set.Count(), before + 2);
    QCOMPARE(rowCount(QStringLiteral("select count(*) from options")), before + 2);
    QCOMPARE(set.Rows().last().Key, maxKey + 2);
    QCOMPARE(rowCount(QStringLiteral("select count(*) from options where Key=:K and List is null"),
                      {DBParam(QStringLiteral("K"), maxKey + 1)}),
             1);
    set.SetCount(1); // never removes lists
    QCOMPARE(set.Count(), before + 2);
}

void TestSettings::labels()
{
    ZD_FRESH_SCHEMA_DB(t);
    TKeyValueSet::SetStr(SettingsKey::Captions,
                         QStringLiteral("WareS01=编号\r\nClientname=单位名称\r\nEmpty=\r\n"));
    TLabels labels;
    QCOMPARE(labels.GetLabel(QStringLiteral("WareS01")), QStringLiteral("编号"));
    // Keys match regardless of case: Clientname answers ClientName, and wares01 replaces WareS01's
    // value.
    QCOMPARE(labels.GetLabel(QStringLiteral("ClientName")), QStringLiteral("单位名称"));
    QCOMPARE(labels.GetLabel(QStringLiteral("Empty")), QString());
    // An unknown key returns its own name, while a key with an empty value returns empty.
    QCOMPARE(labels.GetLabel(QStringLiteral("WareS02")), QStringLiteral("WareS02"));

    labels.SetLabel(QStringLiteral("WareS02"), QStringLiteral("名称"));
    labels.SetLabel(QStringLiteral("wares01"), QStringLiteral("货号2"));
    QVERIFY(labels.Save());
    const TLabels reread;
    QCOMPARE(reread.GetLabel(QStringLiteral("WareS01")), QStringLiteral("货号2"));
    QCOMPARE(reread.GetLabel(QStringLiteral("WareS02")), QStringLiteral("名称"));
    // Four lines: the three stored plus WareS02.
    QCOMPARE(reread.Lines().size(), 4);
}

void TestSettings::companyRoundTrip()
{
    ZD_FRESH_SCHEMA_DB(t);
    AppDatabase().Execute(QStringLiteral("delete from Company"));
    TCompany &c = AppCompany();
    c.CompanyName = QStringLiteral("junk");
    c.Load(); // an empty table blanks the members
    QCOMPARE(c.Id, 0);
    QCOMPARE(c.CompanyName, QString());
    QVERIFY(!c.Exists());

    c.CompanyName = QStringLiteral("华南电子有限公司");
    c.Manager = QStringLiteral("张三");
    c.Tel = QStringLiteral("020-1234567");
    c.Profile = QStringLiteral("多行\r\n简介");
    c.Updated = true;
    c.Save(); // inserts the row with Id 0
    QVERIFY(c.Exists());
    c.Tel = QStringLiteral("020-7654321");
    c.Save(); // updates it
    QCOMPARE(rowCount(QStringLiteral("select count(*) from Company")), 1);

    TCompany read;
    read.Load();
    // Reading into a new object shows the values come from the table.
    QCOMPARE(read.Id, 0);
    QCOMPARE(read.CompanyName, QStringLiteral("华南电子有限公司"));
    QCOMPARE(read.Manager, QStringLiteral("张三"));
    QCOMPARE(read.Tel, QStringLiteral("020-7654321"));
    QCOMPARE(read.Profile, QStringLiteral("多行\r\n简介"));
    QVERIFY(read.Updated);
}

void TestSettings::companyEditLoop()
{
    ZD_FRESH_SCHEMA_DB(t);
    zdtest::ScriptedMessages msgs;
    TCompany &c = AppCompany();
    c.Load();
    ScriptedCompanyDialog readOnly;
    // With true as the second argument, Edit disables OK; this dialog has no answers, so it
    // answers Cancel.
    c.Edit(readOnly, true);
    QVERIFY(!readOnly.okEnabled);

    ScriptedCompanyDialog dialog;
    ICompanyDialog::Values v;
    v.CompanyName = QStringLiteral("新公司名称");
    v.Lawman = QStringLiteral("李四");
    dialog.answers = {v};
    // One scripted OK, then Cancel. The Lawman value ends up in Manager, as the read below shows.
    c.Edit(dialog, false);
    QVERIFY(dialog.okEnabled);
    QCOMPARE(dialog.shown, 1);
    TCompany read;
    read.Load();
    QCOMPARE(read.CompanyName, QStringLiteral("新公司名称"));
    QCOMPARE(read.Manager, QStringLiteral("李四"));
    // No message was shown during either edit.
    QCOMPARE(msgs.count(), 0);
}

void TestSettings::nameEntered_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("entered");
    // The rows agree with each Chinese character counting two and each ASCII one, entered from 8.
    // "ab华南c" is 2+4+1=7, "abc华南c" is 3+4+1=8, and four Chinese characters make 8.
    QTest::newRow("three chinese") << "华南电" << false;
    QTest::newRow("four chinese") << "华南电子" << true;
    QTest::newRow("seven ascii") << "abcdefg" << false;
    QTest::newRow("eight ascii") << "abcdefgh" << true;
    QTest::newRow("mixed 7") << "ab华南c" << false;
    QTest::newRow("mixed 8") << "abc华南c" << true;
    QTest::newRow("empty") << "" << false;
}

void TestSettings::nameEntered()
{
    QFETCH_GLOBAL(QString, engine);
    // The check uses no database, so it runs only on the sqlite row.
    if (engine != QLatin1String("sqlite"))
        QSKIP("engine-independent");
    QFETCH(QString, name);
    QFETCH(bool, entered);
    TCompany c;
    c.CompanyName = name;
    QCOMPARE(c.NameEntered(), entered);
}

QTEST_GUILESS_MAIN(TestSettings)
#include "test_settings.moc"
