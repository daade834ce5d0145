/*
 * Checks the master-data record sets on each database engine. initTestCase_data adds the engine
 * rows so that every test runs once per engine, each test starts from a fresh schema, and init
 * resets the scratch record set before each test. Saves, loads and deletes go through each set's
 * static calls, and the results are read back with plain SQL on the application database. Refusals
 * are checked by their wording, either as ERefused messages or as boxes counted by
 * ScriptedMessages. House rights are checked by what CanUseHouse allows and by saving several
 * operators' rights all or nothing.
 */
#include "core/Database.h"
#include "core/Errors.h"
#include "core/PasswordHash.h"
#include "core/RecordSet.h"
#include "core/masterdata/ClientSet.h"
#include "core/masterdata/DictionarySets.h"
#include "core/masterdata/HouseRightSet.h"
#include "core/masterdata/InoutTypeSets.h"
#include "core/masterdata/OperatorSet.h"
#include "core/masterdata/SupplierSet.h"
#include "tests/core/masterdata_roundtrip.h"
#include "tests/support/ScriptedMessages.h"
#include "tests/support/TestDb.h"

#include <QProcess>
#include <QSqlQuery>
#include <QtTest>

using namespace Qt::StringLiterals;

namespace {

// Returns a query's single value. The tests read an invalid result as no row and a null result as
// a NULL column.
QVariant scalar(const QString &sql)
{
    return ScalarValue(sql);
}

// Runs a statement on the same application database the sets write to, for setup that the sets
// have no call for.
void exec(const QString &sql)
{
    AppDatabase().ExecSQL(sql);
}

} // namespace

class TestMasterdataSets : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase_data() { zdtest::addEngineRows(); }
    // Resetting before each test stops any state one test leaves in the scratch record set from
    // reaching the next test.
    void init() { ResetScratchRecordSet(); }

    void namedKinds_data();
    void namedKinds();
    void emptyTableGivesIdOne();
    void loadAndOpenByIdOfMissingId();
    void employeeDeleteClearsReferences();
    void overlongEntryNamedByCaption_data();
    void overlongEntryNamedByCaption();
    void unitInUseIsRefusedWithBox();
    void deleteToldByCause_data();
    void deleteToldByCause();
    void typeSaveClearsFlags();
    void directionsAndCostingOrder();
    void operatorsSaveHashAndList();
    void canUseHouse_data();
    void canUseHouse();
    void houseRightsRoundTrip();
    void houseRightsAllOrNothing();
};

void TestMasterdataSets::namedKinds_data()
{
    QTest::addColumn<QString>("kind");
    for (const char *k : {"employee", "dept", "bank", "unit", "house", "putintype", "takeoutype",
                          "client", "supplier"})
        QTest::newRow(k) << QString::fromLatin1(k);
}

void TestMasterdataSets::namedKinds()
{
    ZD_FRESH_SCHEMA_DB(t);
    QFETCH(QString, kind);
    // Each kind maps to the shared round-trip check for its set. Every row name in namedKinds_data
    // has an entry here, so value() finds a function for each row.
    static const QHash<QString, void (*)()> checks{
        {u"employee"_s, zdtest::CheckNamedKind<TEmployeeSet>},
        {u"dept"_s, zdtest::CheckNamedKind<TDeptSet>},
        {u"bank"_s, zdtest::CheckNamedKind<TBankSet>},
        {u"unit"_s, zdtest::CheckNamedKind<TUnitSet>},
        {u"house"_s, zdtest::CheckNamedKind<THouseSet>},
        {u"putintype"_s, zdtest::CheckNamedKind<TPutinTypeSet>},
        {u"takeoutype"_s, zdtest::CheckNamedKind<TTakeoutTypeSet>},
        {u"client"_s, zdtest::CheckNamedKind<TClientSet>},
        {u"supplier"_s, zdtest::CheckNamedKind<TSupplierSet>},
    };
    checks.value(kind)();
}

void TestMasterdataSets::emptyTableGivesIdOne()
{
    ZD_FRESH_SCHEMA_DB(t);
    // Emptying the table leaves no existing Id, so the save is expected to pick 1.
    exec(u"delete from fn_bank"_s);
    RBank b;
    b.Name = u"基本户"_s;
    QVERIFY(TBankSet::Save(b));
    QCOMPARE(b.Id, 1);
}

void TestMasterdataSets::loadAndOpenByIdOfMissingId()
{
    ZD_FRESH_SCHEMA_DB(t);
    REmployee e;
    e.Id = 5;
    e.Name = u"旧"_s;
    // A failed Load also resets the record, so the old Id 5 and the old name do not survive it.
    QVERIFY(!TEmployeeSet::Load(424242, e));
    QCOMPARE(e.Id, 0);
    QVERIFY(e.Name.isEmpty());
    TEmployeeSet set;
    QVERIFY(!set.OpenById(424242));
    QVERIFY(set.IsEmpty());

    RSupplier s;
    s.Name = u"供"_s;
    s.Mobile = u"13800000000"_s;
    QVERIFY(TSupplierSet::Save(s));
    RSupplier back;
    QVERIFY(TSupplierSet::Load(s.Id, back));
    QCOMPARE(back.Mobile, s.Mobile);
    // Opened through AsData and saved again, the mobile number stays.
    TSupplierSet sup;
    QVERIFY(sup.OpenById(s.Id));
    RSupplier again = sup.AsData();
    again.Name = u"供2"_s;
    QVERIFY(TSupplierSet::Save(again));
    // The value is read with SQL rather than Load, so the check sees exactly what the second save
    // wrote.
    QCOMPARE(scalar(u"select Mobile from supplier where Id=%1"_s.arg(s.Id)).toString(), s.Mobile);
}

// An entry too long for its column is refused naming the field as the editor shows it.
void TestMasterdataSets::overlongEntryNamedByCaption_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("message");
    QTest::newRow("employee phone") << u"employee"_s << u"\"联系电话\" 最多只能有 30 个字符,现在是 31 个."_s;
    QTest::newRow("account name") << u"bank"_s << u"\"帐户名称\" 最多只能有 30 个字符,现在是 31 个."_s;
}

void TestMasterdataSets::overlongEntryNamedByCaption()
{
    QFETCH(QString, kind);
    QFETCH(QString, message);
    ZD_FRESH_SCHEMA_DB(t);
    // The value is 31 characters, one over the limit of 30, and the message states both numbers.
    const QString tooLong(31, u'8');
    try {
        if (kind == u"employee"_s) {
            REmployee e;
            e.Name = u"王"_s;
            e.Tel = tooLong;
            TEmployeeSet::Save(e);
        } else {
            RBank b;
            b.Name = tooLong;
            TBankSet::Save(b);
        }
        // This line is reached only when the save neither refused nor threw.
        QFAIL("saved");
    } catch (const ERefused &e) {
        QVERIFY2(e.message().startsWith(message), qPrintable(e.message()));
    }
    // Outside a save the data layer names it by the table's own word, never the column.
    try {
        // A raw update that goes around the set, carrying the same overlong value as a parameter.
        AppDatabase().Execute(u"update employee set Tel=:Tel"_s, {DBParam(u"Tel"_s, tooLong)});
        QFAIL("written");
    } catch (const ERefused &e) {
        QVERIFY2(e.message().startsWith(u"\"联系电话\""_s), qPrintable(e.message()));
    }
}

void TestMasterdataSets::employeeDeleteClearsReferences()
{
    ZD_FRESH_SCHEMA_DB(t);
    REmployee e;
    e.Name = u"采购员"_s;
    QVERIFY(TEmployeeSet::Save(e));
    exec(
        u"insert into wareclass(Id, Code, Name, SlfId, PrtId, BuymanId) values (1, '1.', 'A', 1, 0, %1)"_s
            .arg(e.Id));
    ROperator op;
    op.LoginId = u"li"_s;
    op.EmployeeId = e.Id;
    QVERIFY(TOperatorSet::Save(op));

    // Deleting an Id that isn't there returns false and leaves the reference from wareclass as it
    // was.
    QVERIFY(!TEmployeeSet::Delete(e.Id + 100));
    QCOMPARE(scalar(u"select BuymanId from wareclass where Id=1"_s).toInt(), e.Id);

    QVERIFY(TEmployeeSet::Delete(e.Id));
    // A successful delete sets the references to the employee to NULL, in wareclass and in
    // operator, and removes the employee's row.
    QVERIFY(scalar(u"select BuymanId from wareclass where Id=1"_s).isNull());
    QVERIFY(scalar(u"select EmployeeId from operator where LoginId='li'"_s).isNull());
    QVERIFY(!scalar(u"select Id from employee where Id=%1"_s.arg(e.Id)).isValid());
}

void TestMasterdataSets::unitInUseIsRefusedWithBox()
{
    ZD_FRESH_SCHEMA_DB(t);
    zdtest::ScriptedMessages msgs;
    RUnit u;
    u.Name = u"箱"_s;
    // 12.5 is exact in binary, so the stored rate compares equal as a double.
    u.Rate = 12.5;
    QVERIFY(TUnitSet::Save(u));
    QCOMPARE(scalar(u"select Rate from unit where Id=%1"_s.arg(u.Id)).toDouble(), 12.5);
    // A missing unit: false, no box.
    QVERIFY(!TUnitSet::Delete(u.Id + 1));
    QCOMPARE(msgs.count(), 0);
    // A unit the database refuses to delete: the refusal box, and false.
    exec(u"create table unituser (Id integer primary key, UnitId integer references unit(Id))"_s);
    exec(u"insert into unituser values (1, %1)"_s.arg(u.Id));
    QVERIFY(!TUnitSet::Delete(u.Id));
    QCOMPARE(msgs.count(), 1);
    QVERIFY(msgs.last().contains(u"为了数据的完整性"_s));
}

void TestMasterdataSets::deleteToldByCause_data()
{
    QTest::addColumn<QString>("cause");
    QTest::addColumn<bool>("gone");
    QTest::addColumn<QStringList>("told"); // what the box says; nothing when no box
    QTest::addColumn<QStringList>("notTold");
    QTest::newRow("referenced") << u"referenced"_s << false
                                << QStringList{u"为了数据的完整性"_s, u"关联"_s}
                                << QStringList{u"等待超时"_s};
    QTest::newRow("another program holds the file")
        << u"held"_s << false << QStringList{u"另一个程序正占用着数据库"_s, u"没有删除任何内容"_s}
        << QStringList{u"关联"_s, u"完整性"_s};
    QTest::newRow("deleted") << u"none"_s << true << QStringList{} << QStringList{};
}

// A unit's delete refused by the database is told by what the engine reported: a row that
// refers to it, or another program that held the database until the wait ran out (the
// engine's wait, some 30 s); a unit nothing holds goes without a box.
void TestMasterdataSets::deleteToldByCause()
{
    QFETCH(QString, cause);
    QFETCH(bool, gone);
    QFETCH(QStringList, told);
    QFETCH(QStringList, notTold);
    ZD_FRESH_SCHEMA_DB(t);
    // Holding the file's write lock needs an SQLite file, so this row runs only on sqlite.
    if (cause == u"held"_s && engine != u"sqlite"_s)
        QSKIP("a lock on the database file");
    zdtest::ScriptedMessages msgs;
    RUnit u;
    u.Name = u"箱"_s;
    QVERIFY(TUnitSet::Save(u));
    exec(u"create table unituser (Id integer primary key, UnitId integer references unit(Id))"_s);
    if (cause == u"referenced"_s)
        exec(u"insert into unituser values (1, %1)"_s.arg(u.Id));
    // Another program that holds the file's write lock until its input closes.
    QProcess holder;
    if (cause == u"held"_s) {
        // The helper opens the same SQLite file, takes the write lock with begin immediate, and
        // then blocks reading its input.
        holder.start(u"python3"_s, {u"-c"_s,
                                    u"import sqlite3, sys\n"
                                    "db = sqlite3.connect(sys.argv[1], isolation_level=None)\n"
                                    "db.execute('begin immediate')\n"
                                    "print('held', flush=True)\n"
                                    "sys.stdin.read()\n"_s,
                                    SQLiteFileOf(t.connectionString())});
        QVERIFY(holder.waitForStarted(60000));
        QVERIFY(holder.waitForReadyRead(300000));
        // The delete starts only after the helper prints held, so the lock is surely taken by the
        // time the delete tries to write.
        QCOMPARE(holder.readLine().trimmed(), QByteArray("held"));
    }
    // While the lock is held, this call returns only when the engine's wait runs out.
    QCOMPARE(TUnitSet::Delete(u.Id), gone);
    if (holder.state() != QProcess::NotRunning) {
        // Closing the helper's input ends its read, so it exits and the lock is released.
        holder.closeWriteChannel();
        QVERIFY(holder.waitForFinished(300000));
    }
    // For the deleted row both word lists are empty, so msgs.last() is never read when no box was
    // shown.
    QCOMPARE(msgs.count(), told.isEmpty() ? 0 : 1);
    for (const QString &words : told)
        QVERIFY2(msgs.last().contains(words), qPrintable(msgs.last()));
    for (const QString &words : notTold)
        QVERIFY2(!msgs.last().contains(words), qPrintable(msgs.last()));
    QCOMPARE(scalar(u"select count(*) from unit where Id=%1"_s.arg(u.Id)).toInt(), gone ? 0 : 1);
}

void TestMasterdataSets::typeSaveClearsFlags()
{
    ZD_FRESH_SCHEMA_DB(t);
    RPutinType p;
    p.Name = u"采购入库"_s;
    QVERIFY(TPutinTypeSet::Save(p));
    // The flags are set directly in the table; p itself carries none of them.
    exec(u"update putintype set Corp=1, Dept=1 where Id=%1"_s.arg(p.Id));
    QVERIFY(TPutinTypeSet::Save(p));
    // Saving p again wrote NULL over both flags rather than keeping the values set in the table.
    QVERIFY(scalar(u"select Corp from putintype where Id=%1"_s.arg(p.Id)).isNull());
    QVERIFY(scalar(u"select Dept from putintype where Id=%1"_s.arg(p.Id)).isNull());
}

void TestMasterdataSets::directionsAndCostingOrder()
{
    ZD_FRESH_SCHEMA_DB(t);
    TPutinSignSet in;
    // The first putin sign has Id 1 and the last has Id -1.
    QVERIFY(in.OpenAll() >= 2);
    in.First();
    QCOMPARE(in.AsData().Id, 1);
    in.Last();
    QCOMPARE(in.AsData().Id, -1);
    TTakeoutSignSet out;
    QVERIFY(out.OpenAll() >= 2);
    // There is no First() here; the row is read right after OpenAll, which is expected to leave
    // the cursor on the first row.
    QCOMPARE(out.AsData().Id, 1);
    TCostTypeSet costs;
    QVERIFY(costs.OpenAll() >= 1);
    QVERIFY(!costs.AsData().Name.isEmpty());
    // In a list of cost types only the name is visible; the Id stays hidden.
    QVERIFY(costs.NameFld()->Visible());
    QVERIFY(!costs.IdFld()->Visible());
}

void TestMasterdataSets::operatorsSaveHashAndList()
{
    ZD_FRESH_SCHEMA_DB(t);
    ROperator op;
    op.LoginId = u"zhang"_s;
    op.Password = u"it's 秘密"_s;
    op.Rights = u",2013,,1014,"_s;
    op.EmployeeId = Null();
    QVERIFY(TOperatorSet::Save(op)); // insert: the update finds no row
    const QString stored =
        scalar(u"select Password from operator where LoginId='zhang'"_s).toString();
    // The password is stored hashed: the column differs from the typed password, yet
    // VerifyPassword accepts it.
    QVERIFY(stored != op.Password);
    QVERIFY(VerifyPassword(stored, op.Password));

    // An update without a password keeps the stored one.
    op.Password.clear();
    op.Note = u"备注"_s;
    QVERIFY(TOperatorSet::Save(op));
    QCOMPARE(scalar(u"select Password from operator where LoginId='zhang'"_s).toString(), stored);
    QCOMPARE(scalar(u"select Note from operator where LoginId='zhang'"_s).toString(), op.Note);

    ROperators ops;
    TOperatorSet::GetOperators(ops);
    QCOMPARE(ops.size(), 1); // never "sa"
    QCOMPARE(ops[0].LoginId, u"zhang"_s);
    QCOMPARE(ops[0].Rights, op.Rights);
    // The list returns no password, not even the hash, and an employee that was null stays null.
    QVERIFY(ops[0].Password.isEmpty());
    QVERIFY(VarIsNull(ops[0].EmployeeId));

    QVERIFY(TOperatorSet::Delete(u"zhang"_s));
    // A second delete finds no row and returns false.
    QVERIFY(!TOperatorSet::Delete(u"zhang"_s));
}

void TestMasterdataSets::canUseHouse_data()
{
    QTest::addColumn<QString>("login");
    QTest::addColumn<QString>("houses");
    QTest::addColumn<int>("house");
    QTest::addColumn<int>("billType");
    QTest::addColumn<bool>("allowed");
    // Houses are listed as ', house.number.' entries. ', 15.1.' lets bill type 17 into house 15, a
    // house that is not listed is refused, and ', 3.2.' lets bill type 18 but not 17 into house 3.
    QTest::newRow("in 15 of 15.1") << "op"
                                   << ", 15.1." << 15 << 17 << true;
    QTest::newRow("in 5 of 15.1") << "op"
                                  << ", 15.1." << 5 << 17 << false;
    QTest::newRow("in 3 of 3.2") << "op"
                                 << ", 3.2." << 3 << 17 << false;
    QTest::newRow("out 3 of 3.2") << "op"
                                  << ", 3.2." << 3 << 18 << true;
    // Bill type 20 is let into house 3 under the same list that refuses type 17.
    QTest::newRow("stocktake") << "op"
                               << ", 3.2." << 3 << 20 << true;
    // An empty list sets no limit, and sa is let in whatever its list says.
    QTest::newRow("no limit") << "op"
                              << "" << 9 << 17 << true;
    QTest::newRow("sa") << "sa"
                        << ", 1.1." << 9 << 18 << true;
    // Listing 7.1 does not let bill type 18 into house 7.
    QTest::newRow("several") << "op"
                             << ", 3.1., 3.2., 7.1." << 7 << 18 << false;
}

void TestMasterdataSets::canUseHouse()
{
    ZD_FRESH_SCHEMA_DB(t);
    QFETCH(QString, login);
    QFETCH(QString, houses);
    QFETCH(int, house);
    QFETCH(int, billType);
    QFETCH(bool, allowed);
    // sa gets its rights without an operator row of its own.
    if (login != u"sa"_s) {
        ROperator op;
        op.LoginId = login;
        QVERIFY(TOperatorSet::Save(op));
    }
    QVERIFY(THouseRightSet::SaveRights({{login, houses}}));
    QCOMPARE(THouseRightSet::CanUseHouse(login, house, billType), allowed);
}

void TestMasterdataSets::houseRightsRoundTrip()
{
    ZD_FRESH_SCHEMA_DB(t);
    for (const QString &login : {u"a"_s, u"b"_s}) {
        ROperator op;
        op.LoginId = login;
        QVERIFY(TOperatorSet::Save(op));
    }
    // Rights are saved for a and for a login that has no operator, and GetRights then returns two
    // entries.
    QVERIFY(THouseRightSet::SaveRights({{u"a"_s, u", 12.1."_s}, {u"gone"_s, u", 1.1."_s}}));
    RHouseRights rights;
    THouseRightSet::GetRights(rights);
    QCOMPARE(rights.size(), 2);
    RHouseRight a;
    QVERIFY(THouseRightSet::GetRight(u"a"_s, a));
    QCOMPARE(a.Houses, u", 12.1."_s);
    // House 2 is not in a's list, so a's bill of type 17 is refused there.
    QVERIFY(!THouseRightSet::CanUseHouse(u"a"_s, 2, 17));
    RHouseRight none;
    QVERIFY(!THouseRightSet::GetRight(u"nobody"_s, none));
    // A login with no rights row has no limit.
    QVERIFY(THouseRightSet::CanUseHouse(u"nobody"_s, 2, 17));
}

void TestMasterdataSets::houseRightsAllOrNothing()
{
    ZD_FRESH_SCHEMA_DB(t);
    for (const QString &login : {u"a"_s, u"b"_s}) {
        ROperator op;
        op.LoginId = login;
        QVERIFY(TOperatorSet::Save(op));
    }
    // The second operator's row refuses every change.
    if (engine == u"pg"_s) {
        t.db().ExecSQL(u"create function zd_refuse() returns trigger language plpgsql as "
                       "$$begin raise exception 'refused'; end$$"_s);
        t.db().ExecSQL(u"create trigger zd_refuse before update on operator for each row "
                       "when (new.LoginId='b') execute function zd_refuse()"_s);
    } else {
        t.db().ExecSQL(u"create trigger zd_refuse before update on operator when "
                       "new.LoginId='b' begin select raise(abort, 'refused'); end"_s);
    }
    // The call as a whole fails when b's row is refused.
    QVERIFY_THROWS_EXCEPTION(EDatabaseError,
                             THouseRightSet::SaveRights({{u"a"_s, u", 1.1."_s},
                                                         {u"b"_s, u", 2.1."_s}}));
    // TransLevel 0 shows that the failed save left no transaction open.
    QCOMPARE(t.db().TransLevel(), 0);
    RHouseRight a;
    QVERIFY(THouseRightSet::GetRight(u"a"_s, a));
    // a's houses are still empty, so a's part of the failed save was undone as well.
    QCOMPARE(a.Houses, QString());
}

QTEST_GUILESS_MAIN(TestMasterdataSets)
#include "test_masterdata_sets.moc"
