/*
 * Tests the operator layer: rights checks against the comma-framed rights text of the current
 * operator, the sa-only guard, password hashing and verification, loading an operator by exact
 * login id, the one-time upgrade of a plain or empty stored password to a hash, the
 * change-password loop driven through an IPasswordChanger, per-operator desktop menus, and the
 * operator record set without passwords. Tests that touch no database run only on the sqlite
 * engine row and skip the others. Database tests build a fresh schema each time with
 * ZD_FRESH_SCHEMA_DB. Several tests set fields of the global CurrentOperator, and changePassword
 * runs ChangePassword on that same object. ScriptedMessages records the message boxes raised, so
 * their count and text can be compared.
 */
#include "core/AppSettings.h"
#include "core/Database.h"
#include "core/Errors.h"
#include "core/Operator.h"
#include "core/OperatorDesktop.h"
#include "core/OperatorRecordSet.h"
#include "core/PasswordHash.h"
#include "tests/support/ScriptedMessages.h"
#include "tests/support/TestDb.h"

#include <QtTest>

using namespace Qt::StringLiterals;

namespace {

// The change-password dialog answering from a script: one entry per Execute.
class ScriptedPasswordChanger : public IPasswordChanger
{
public:
    // One scripted answer of the dialog: whether it was confirmed, the current password typed and
    // the new one.
    struct Entry
    {
        bool ok;
        QString pre;
        QString next;
    };
    // Answers in order; each Execute takes the next one, and once they run out Execute reports a
    // cancel.
    QList<Entry> entries;
    QString userId;
    // Counts the Execute calls that found an entry; tests read it to see how often the dialog was
    // shown.
    int shown = 0;

    void SetUserId(const QString &id) override { userId = id; }
    bool Execute() override
    {
        // Running past the list acts as a cancel, so a caller that shows the dialog again after a
        // wrong entry gets false instead of reading past the end.
        if (shown >= entries.size())
            return false;
        m_current = entries.at(shown++);
        return m_current.ok;
    }
    QString PrePasswd() const override { return m_current.pre; }
    QString NewPasswd() const override { return m_current.next; }

private:
    // Starts as a cancelled, empty entry, so PrePasswd and NewPasswd give empty strings before any
    // Execute.
    Entry m_current{false, {}, {}};
};

QString storedPassword(const QString &loginId)
{
    QSqlQuery q =
        AppDatabase().OpenQuery(QStringLiteral("select Password from operator where LoginId=:L"),
                                {DBParam(QStringLiteral("L"), loginId)});
    return q.next() ? q.value(0).toString() : QStringLiteral("<none>");
}

// Inserts an operator row directly, with Name set to the login id plus " name"; the password is a
// QVariant so a test can store a typed null, and rights default to empty.
void addOperator(const QString &loginId, const QVariant &password, const QString &rights = {})
{
    AppDatabase().Execute(QStringLiteral("insert into operator(LoginId, Password, Name, Rights) "
                                         "values (:L, :P, :N, :R)"),
                          {DBParam(QStringLiteral("L"), loginId),
                           DBParam(QStringLiteral("P"), password),
                           DBParam(QStringLiteral("N"), loginId + QStringLiteral(" name")),
                           DBParam(QStringLiteral("R"), rights)});
}

// Template of the refusal text; %1 takes the right number followed by its caption, as
// checkRightTellsAndAborts compares.
const QString kNoRight = QStringLiteral("\r\n对不起,您没有该功能的操作权限,请与管理员联系(%1).\t");

} // namespace

class TestOperator : public QObject
{
    Q_OBJECT

private slots:
    // Every test runs once per engine row added here; tests that need no database read the global
    // engine column and skip all rows but sqlite.
    void initTestCase_data() { zdtest::addEngineRows(); }
    // Runs before each test function and each data row.
    void init() { ResetAppSettings(); }

    void rights_data();
    void rights();
    void checkRightTellsAndAborts();
    void requireSa();
    void passwordHashes();
    void loadIsExact();
    void plainPasswordUpgradedOnce();
    void emptyPasswordOfNewDatabase();
    void changePassword();
    void desktopMenus();
    void operatorListHasNoPasswords();
};

void TestOperator::rights_data()
{
    QTest::addColumn<QString>("loginId");
    QTest::addColumn<QString>("rightsText");
    QTest::addColumn<int>("right");
    QTest::addColumn<bool>("granted");
    // Each number in the rights text is framed by commas; the rows check that only whole numbers
    // match, e.g. 13 and 201 both occur inside ",2013," as substrings but must not be granted.
    const QString three = QStringLiteral(",2013,,1014,,2034,");
    QTest::newRow("framed") << "bob" << three << 2013 << true;
    QTest::newRow("middle") << "bob" << three << 1014 << true;
    QTest::newRow("last") << "bob" << three << 2034 << true;
    QTest::newRow("no 13 inside 2013") << "bob" << three << 13 << false;
    QTest::newRow("no 201 inside 2013") << "bob" << three << 201 << false;
    QTest::newRow("not listed") << "bob" << three << 2026 << false;
    QTest::newRow("empty text") << "bob" << QString() << 2013 << false;
    // Login id "sa" holds every right even with empty rights text; the comparison is
    // case-sensitive, so "SA" gets nothing.
    QTest::newRow("sa holds all") << "sa" << QString() << 100001 << true;
    QTest::newRow("SA is not sa") << "SA" << QString() << 2013 << false;
    QTest::newRow("full integer") << "bob"
                                  << ",100001," << 100001 << true;
    // 100001 truncated to 16 bits is 34465: neither may stand for the other.
    QTest::newRow("no truncation") << "bob"
                                   << ",34465," << 100001 << false;
    QTest::newRow("no truncation back") << "bob"
                                        << ",100001," << 34465 << false;
}

void TestOperator::rights()
{
    // Rights are plain string logic, so one engine is enough.
    QFETCH_GLOBAL(QString, engine);
    if (engine != QLatin1String("sqlite"))
        QSKIP("engine-independent");
    QFETCH(QString, loginId);
    QFETCH(QString, rightsText);
    QFETCH(int, right);
    QFETCH(bool, granted);
    // Sets the global current operator without any database; the member HasRight and the free
    // HasRight must give the same answer for it.
    CurrentOperator().LoginId = loginId;
    CurrentOperator().Rights = rightsText;
    QCOMPARE(CurrentOperator().HasRight(right), granted);
    QCOMPARE(HasRight(right), granted);
}

void TestOperator::checkRightTellsAndAborts()
{
    QFETCH_GLOBAL(QString, engine);
    if (engine != QLatin1String("sqlite"))
        QSKIP("engine-independent");
    // Records each message box raised while it lives.
    zdtest::ScriptedMessages msgs;
    CurrentOperator().LoginId = QStringLiteral("bob");
    CurrentOperator().Rights = QStringLiteral(",2013,");

    CheckRight(2013); // held: no box, no abort
    QCOMPARE(msgs.count(), 0);

    bool after = false;
    // On a missing right CheckRight shows the box and then throws EAbort, so the assignment after
    // it must never run.
    try {
        CheckRight(100001);
        after = true;
    } catch (const EAbort &) {
    }
    QVERIFY(!after);
    QCOMPARE(msgs.count(), 1);
    // The number with the caption the operators editor offers the right under.
    QCOMPARE(msgs.last(), kNoRight.arg(u"100001 操作员及权限"_s));

    // Without the abort flag the caller gets False after the same box.
    QVERIFY(!CurrentOperator().CheckRight(2026, false));
    QCOMPARE(msgs.count(), 2);
    QCOMPARE(msgs.last(), kNoRight.arg(u"2026 入库审核"_s));
}

void TestOperator::requireSa()
{
    QFETCH_GLOBAL(QString, engine);
    if (engine != QLatin1String("sqlite"))
        QSKIP("engine-independent");
    zdtest::ScriptedMessages msgs;
    CurrentOperator().LoginId = QStringLiteral("sa");
    // sa passes without a box; "SA" is refused with a box and EAbort, so the check is
    // case-sensitive.
    RequireSa();
    QCOMPARE(msgs.count(), 0);
    CurrentOperator().LoginId = QStringLiteral("SA");
    QVERIFY_THROWS_EXCEPTION(EAbort, RequireSa());
    QCOMPARE(msgs.last(), QStringLiteral("\r\n只有系统用户(sa)才能执行此操作.\t"));
}

void TestOperator::passwordHashes()
{
    QFETCH_GLOBAL(QString, engine);
    if (engine != QLatin1String("sqlite"))
        QSKIP("engine-independent");
    // Hashing the same password twice must give two different strings that both verify.
    const QString h1 = HashPassword(QStringLiteral("密码 1"));
    const QString h2 = HashPassword(QStringLiteral("密码 1"));
    QVERIFY(IsPasswordHash(h1));
    QVERIFY(h1 != h2); // salted
    QVERIFY(!h1.contains(QStringLiteral("密码")));
    QVERIFY(VerifyPassword(h1, QStringLiteral("密码 1")));
    QVERIFY(VerifyPassword(h2, QStringLiteral("密码 1")));
    // A trailing space or an empty entry fails; an empty password still hashes and verifies
    // against its own hash.
    QVERIFY(!VerifyPassword(h1, QStringLiteral("密码 1 ")));
    QVERIFY(!VerifyPassword(h1, QString()));
    QVERIFY(VerifyPassword(HashPassword(QString()), QString()));
    // Plain text (an old database) compares exactly.
    QVERIFY(!IsPasswordHash(QStringLiteral("Secret")));
    QVERIFY(VerifyPassword(QStringLiteral("Secret"), QStringLiteral("Secret")));
    QVERIFY(!VerifyPassword(QStringLiteral("Secret"), QStringLiteral("secret")));
    // The program's own hashes cost a login's work (the tests hash with the least).
    SetPasswordHashWork(THashWork::Interactive);
    const QString strong = HashPassword(QStringLiteral("密码 1"));
    SetPasswordHashWork(THashWork::Least);
    // The argon2id string carries its own parameters: Interactive work is m=65536 KiB, t=2 passes,
    // p=1 lane, while the least work the tests use gives m=8,t=1 as h1 shows. strong still
    // verifies after the work was set back to Least, so verification reads the parameters from the
    // stored string.
    QVERIFY2(strong.startsWith(QStringLiteral("$argon2id$v=19$m=65536,t=2,p=1$")), qPrintable(strong));
    QVERIFY(VerifyPassword(strong, QStringLiteral("密码 1")));
    QVERIFY(h1.contains(QStringLiteral("$m=8,t=1,")));
}

void TestOperator::loadIsExact()
{
    // Fresh database with the schema installed; it holds the installed sa row plus what the test
    // adds.
    ZD_FRESH_SCHEMA_DB(t);
    addOperator(QStringLiteral("bob"), QStringLiteral("pw"), QStringLiteral(",2013,"));
    TOperator op;
    QVERIFY(op.Load(QStringLiteral("bob")));
    QCOMPARE(op.LoginId, QStringLiteral("bob"));
    QCOMPARE(op.Name, QStringLiteral("bob name"));
    QCOMPARE(op.Rights, QStringLiteral(",2013,"));

    // Another case or an unknown id changes nothing.
    QVERIFY(!op.Load(QStringLiteral("BOB")));
    QVERIFY(!op.Load(QStringLiteral("nobody")));
    // The failed loads left the values from the earlier bob load in place.
    QCOMPARE(op.LoginId, QStringLiteral("bob"));

    TOperator fresh;
    // After a failed Load the operator has no login id, and CheckPassword then refuses even an
    // empty password.
    QVERIFY(!fresh.Load(QStringLiteral("SA")));
    QVERIFY(!fresh.CheckPassword(QString())); // no login id: never passes
}

void TestOperator::plainPasswordUpgradedOnce()
{
    ZD_FRESH_SCHEMA_DB(t);
    addOperator(QStringLiteral("bob"), QStringLiteral("Secret 1"));
    TOperator op;
    QVERIFY(op.Load(QStringLiteral("bob")));
    // Near misses by case or a trailing space fail and leave the plain text in the database
    // untouched.
    QVERIFY(!op.CheckPassword(QStringLiteral("secret 1")));
    QVERIFY(!op.CheckPassword(QStringLiteral("Secret 1 ")));
    QCOMPARE(storedPassword(QStringLiteral("bob")), QStringLiteral("Secret 1"));

    // The first correct check replaces the plain text with a hash, both in the database and in
    // op.Password.
    QVERIFY(op.CheckPassword(QStringLiteral("Secret 1")));
    const QString stored = storedPassword(QStringLiteral("bob"));
    QVERIFY(IsPasswordHash(stored));
    QCOMPARE(op.Password, stored);

    // The next login checks the hash; the hash itself is no password.
    TOperator again;
    QVERIFY(again.Load(QStringLiteral("bob")));
    QVERIFY(again.CheckPassword(QStringLiteral("Secret 1")));
    // Typing the stored hash string itself fails, because a hash is verified, not compared as
    // text.
    QVERIFY(!again.CheckPassword(stored));
    // The second successful check leaves the stored hash as it was instead of hashing again.
    QCOMPARE(storedPassword(QStringLiteral("bob")), stored);
}

void TestOperator::emptyPasswordOfNewDatabase()
{
    ZD_FRESH_SCHEMA_DB(t);
    // Stores a typed null string as the password, unlike the empty string the installed sa row
    // carries.
    addOperator(QStringLiteral("nullpw"), QVariant(QMetaType(QMetaType::QString)));
    // "sa" of a new database: empty password, accepted once and then hashed.
    TOperator sa;
    QVERIFY(sa.Load(QStringLiteral("sa")));
    // A single space is not the empty password.
    QVERIFY(!sa.CheckPassword(QStringLiteral(" ")));
    QVERIFY(sa.CheckPassword(QString()));
    QVERIFY(IsPasswordHash(storedPassword(QStringLiteral("sa"))));
    TOperator sa2;
    QVERIFY(sa2.Load(QStringLiteral("sa")));
    // Once upgraded, the empty entry verifies against the new hash and any other entry fails.
    QVERIFY(sa2.CheckPassword(QString()));
    QVERIFY(!sa2.CheckPassword(QStringLiteral("x")));

    TOperator n;
    QVERIFY(n.Load(QStringLiteral("nullpw")));
    // A null stored password behaves like an empty one: accepted with an empty entry, then hashed.
    QVERIFY(n.CheckPassword(QString()));
    QVERIFY(IsPasswordHash(storedPassword(QStringLiteral("nullpw"))));
}

void TestOperator::changePassword()
{
    ZD_FRESH_SCHEMA_DB(t);
    addOperator(QStringLiteral("bob"), QStringLiteral("old"));
    zdtest::ScriptedMessages msgs;
    // ChangePassword runs on the global current operator, loaded here as bob.
    TOperator &op = CurrentOperator();
    QVERIFY(op.Load(QStringLiteral("bob")));

    ScriptedPasswordChanger dialog;
    // The first entry gives a wrong current password and the second the right one, so the dialog
    // must be shown twice with one failure message in between.
    dialog.entries = {{true, QStringLiteral("wrong"), QStringLiteral("new1")},
                      {true, QStringLiteral("old"), QStringLiteral("new1")}};
    op.ChangePassword(dialog);
    // The dialog is told whose password it changes before it runs.
    QCOMPARE(dialog.userId, QStringLiteral("bob"));
    QCOMPARE(dialog.shown, 2); // shown again after the wrong entry
    QCOMPARE(msgs.shown(),
             QStringList({QStringLiteral("\r\n当前密码验证失败,请确认并重新输入.\t"),
                          QStringLiteral("\r\n密码更改成功! 下次登陆时请使用新密码.\t")}));
    const QString stored = storedPassword(QStringLiteral("bob"));
    QVERIFY(IsPasswordHash(stored));
    QVERIFY(VerifyPassword(stored, QStringLiteral("new1")));
    // The in-memory operator takes the new hash, so the next change is checked against new1.
    QCOMPARE(op.Password, stored);

    // A second change checks against the new password.
    ScriptedPasswordChanger second;
    // The old password is now refused, and the dialog is shown again until new1 is entered.
    second.entries = {{true, QStringLiteral("old"), QStringLiteral("x")},
                      {true, QStringLiteral("new1"), QStringLiteral("new2")}};
    op.ChangePassword(second);
    QCOMPARE(second.shown, 2);
    QVERIFY(VerifyPassword(storedPassword(QStringLiteral("bob")), QStringLiteral("new2")));

    // Cancel changes nothing and shows nothing.
    msgs.clear();
    ScriptedPasswordChanger cancel;
    // An entry with ok false is a cancel, although its fields hold the correct current password.
    cancel.entries = {{false, QStringLiteral("new2"), QStringLiteral("new3")}};
    const QString before = storedPassword(QStringLiteral("bob"));
    op.ChangePassword(cancel);
    QCOMPARE(storedPassword(QStringLiteral("bob")), before);
    QCOMPARE(msgs.count(), 0);

    // The installed dialog is the one the menu uses.
    SetPasswordChangerFactory([] {
        auto d = std::make_unique<ScriptedPasswordChanger>();
        d->entries = {{true, QStringLiteral("new2"), QStringLiteral("new3")}};
        return std::unique_ptr<IPasswordChanger>(std::move(d));
    });
    op.ChangePassword();
    SetPasswordChangerFactory({});
    QVERIFY(VerifyPassword(storedPassword(QStringLiteral("bob")), QStringLiteral("new3")));
}

void TestOperator::desktopMenus()
{
    ZD_FRESH_SCHEMA_DB(t);
    // An operator with no saved menus reads back as an empty string.
    addOperator(QStringLiteral("bob"), QString());
    QCOMPARE(LoadOperatorMenus(QStringLiteral("bob")), QString());
    // Menu text is saved and read back verbatim, line breaks included.
    const QString menus = QStringLiteral("入库单=10,20\r\n出库单=90,20\r\n");
    SaveOperatorMenus(QStringLiteral("bob"), menus);
    QCOMPARE(LoadOperatorMenus(QStringLiteral("bob")), menus);
    // Lookup by login id is case-sensitive.
    QCOMPARE(LoadOperatorMenus(QStringLiteral("BOB")), QString());
    // An unknown operator: no row changes, nothing raised.
    SaveOperatorMenus(QStringLiteral("nobody"), menus);
    QCOMPARE(LoadOperatorMenus(QStringLiteral("nobody")), QString());
}

void TestOperator::operatorListHasNoPasswords()
{
    ZD_FRESH_SCHEMA_DB(t);
    addOperator(QStringLiteral("bob"), QStringLiteral("pw1"), QStringLiteral(",2013,"));
    // "SA" is an operator separate from the installed "sa"; the set must list it but leave "sa"
    // out.
    addOperator(QStringLiteral("SA"), QStringLiteral("pw2"));
    TOperatorRecordSet set;
    QVERIFY(set.Active());
    QStringList ids;
    for (set.First(); !set.Eof(); set.Next()) {
        ids << set.UserIdField()->AsString();
        // No visible field may hold a password; each password stored here starts with "pw".
        for (TField *f : {set.UserIdField(), set.NameField(), set.ContactField(), set.NoteField(),
                          set.RightsField()})
            QVERIFY(!f->AsString().startsWith(QStringLiteral("pw")));
    }
    ids.sort();
    QCOMPARE(ids, QStringList({QStringLiteral("SA"), QStringLiteral("bob")})); // never "sa"
    // The set has no Password field at all.
    QVERIFY(!set.FindField(QStringLiteral("Password")));
    set.First();
    // The login field carries its display caption rather than its column name.
    QCOMPARE(set.UserIdField()->DisplayLabel(), QStringLiteral("登陆名"));
}

QTEST_GUILESS_MAIN(TestOperator)
#include "test_operator.moc"
