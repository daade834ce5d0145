/*
 * Checks the installed schema against the schema model and the stores' statements on every engine
 * row. The cases in schema_cases.h must cover each model table exactly once, and each case's write
 * statements must run on a fresh schema with its read finding exactly one row. A new database must
 * have the model's tables, columns, primary keys, foreign keys and seeded rows. Further tests
 * check that keys refuse deletes and inserts around the one bill addStockIn builds, that RefParam
 * binds "none" ids as NULL, that a failed InstallSchema leaves nothing behind, and that
 * EnsureDatabaseFile creates a SQLite file only when no usable one exists. valuesFor fills case
 * parameters, and run, exec and count wrap TDatabase calls.
 */
#include "core/Database.h"
#include "core/Errors.h"
#include "core/SqlParams.h"
#include "core/schema/SchemaInstaller.h"
#include "core/schema/SchemaModel.h"
#include "core/schema/SchemaScript.h"
#include "tests/support/TestDb.h"

#include "schema_cases.h"

#include <QFile>
#include <QSet>
#include <QSqlIndex>
#include <QSqlRecord>
#include <QTemporaryDir>
#include <QtTest>

// The schema checked against the statements of the stores, on both engines: every
// table takes a full row and gives back every column the stores name, the foreign keys
// refuse what they must, and a new database has every table, key and required row.
class TestSchema : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase_data() { zdtest::addEngineRows(); }

    void everyTableHasACase();
    void storesStatementsRun();
    void newDatabaseIsComplete();
    void requiredRows_data();
    void requiredRows();
    void refusedStatements_data();
    void refusedStatements();
    void employeeDeleteClearsLinks();
    void noneIsNull();
    void installIsAllOrNothing();
    void databaseFileCreatedOnce();
};

namespace {

// Every parameter gets a value that fits its column: a date, a time stamp, a blob, a
// flag, or "77", which every integer, floating and text column of the schema takes and
// which is the key of every row the cases refer to.
TDBParameters valuesFor(const QString &sql, TxDBParameters *blobs)
{
    TDBParameters params;
    QSet<QString> seen;
    // Markers come in statement order; a name used twice in the statement is bound once.
    for (const QString &m : ParseNamedParameters(sql).markers) {
        if (seen.contains(m))
            continue;
        seen.insert(m);
        // Blob markers go to the separate blob list, with bytes that include a zero and 0xff. The
        // flag branch must come before the date branch, because "updated" contains "date" and
        // would otherwise get a date.
        if (m == QLatin1String("docdata") || m == QLatin1String("fr3file"))
            *blobs << xDBParam(m, QByteArray("\x00\x01\xff", 3));
        else if (m == QLatin1String("updated") || m == QLatin1String("corp") ||
                 m == QLatin1String("dept") || m == QLatin1String("vbool"))
            params << DBParam(m, true);
        else if (m.contains(QLatin1String("date")) || m == QLatin1String("timelimit") ||
                 m == QLatin1String("deadline"))
            params << DBParam(m, QDate(2024, 5, 6));
        else if (m.endsWith(QLatin1String("time")))
            params << DBParam(m, QDateTime(QDate(2024, 5, 6), QTime(7, 8, 9)));
        else
            params << DBParam(m, QStringLiteral("77"));
    }
    return params;
}

// Runs one case statement with a generated value for each of its named parameters.
void run(TDatabase &db, const char *sql)
{
    const QString s = QString::fromUtf8(sql);
    TxDBParameters blobs;
    const TDBParameters params = valuesFor(s, &blobs);
    db.ExecSQL(s, params, blobs);
}

// First column of the first row as an int, or -1 when the query returns no row.
int count(TDatabase &db, const QString &sql)
{
    QSqlQuery q = db.OpenQuery(sql);
    return q.next() ? q.value(0).toInt() : -1;
}

void exec(TDatabase &db, const char *sql)
{
    db.ExecSQL(QString::fromUtf8(sql));
}

// A ware in a warehouse on one stock-in line, with a client, supplier, employee and
// department to refer to.
void addStockIn(TDatabase &db)
{
    // Referenced rows go in before the bill and its line, because the foreign keys refuse a
    // reference to a missing row.
    exec(db, "insert into employee(Id, Name) values (1, 'e')");
    exec(db, "insert into departments(Id, Name) values (1, 'd')");
    exec(db, "insert into warehouse(Id, Name) values (1, 'h')");
    exec(db, "insert into supplier(Id, Name) values (1, 's')");
    exec(db, "insert into client(Id, Name) values (1, 'c')");
    exec(db, "insert into putintype(Id, Name) values (1, 't')");
    exec(db, "insert into ware(Id, Code, Name, CostId) values (1, 'w', 'w', 1)");
    exec(db, "insert into putin(Id, Code, HouseId, SignId, TypeId, SupplierId, DeptId, HandmanId) "
             "values (1, 'NK24050001', 1, 1, 1, 1, 1, 1)");
    exec(db, "insert into putindl(dlId, MastId, WareId, Qty) values (1, 1, 1, 2)");
}

// Lowercases names into a set, so names compare without regard to case.
QSet<QString> lower(const QStringList &names)
{
    QSet<QString> s;
    for (const auto &n : names)
        s.insert(n.toLower());
    return s;
}

} // namespace

void TestSchema::everyTableHasACase()
{
    QFETCH_GLOBAL(QString, engine);
    if (engine != QLatin1String("sqlite"))
        QSKIP("engine-independent");
    // Compared as lowercase sets and by count, so every table has a case and no table has two.
    QStringList described, cased;
    for (const auto &t : SchemaTables())
        described << t.name();
    for (const auto &c : kSchemaCases)
        cased << QString::fromLatin1(c.table);
    QCOMPARE(lower(cased), lower(described));
    QCOMPARE(cased.size(), described.size());
}

void TestSchema::storesStatementsRun()
{
    ZD_FRESH_SCHEMA_DB(t);
    for (const auto &c : kSchemaCases) {
        const QString table = QString::fromLatin1(c.table);
        try {
            // *c.write is the statement's first character, so an empty statement is skipped.
            if (*c.write)
                run(t.db(), c.write);
            if (*c.own)
                run(t.db(), c.own);
            // Each read must return exactly one row, the one written with the generated values.
            QSqlQuery q = t.db().OpenQuery(QString::fromUtf8(c.read));
            QVERIFY2(q.next(), qPrintable(table + QStringLiteral(": the read found no row")));
            QVERIFY2(!q.next(), qPrintable(table + QStringLiteral(": the read found two rows")));
        } catch (const EDatabaseError &e) {
            QFAIL(qPrintable(table + QStringLiteral(": ") + e.message()));
        }
    }
}

void TestSchema::newDatabaseIsComplete()
{
    ZD_FRESH_SCHEMA_DB(t);
    TDatabase &db = t.db();
    const QSet<QString> tables = lower(db.Db().tables());
    QSet<QString> expectedKeys;
    for (const auto &table : SchemaTables()) {
        const QString name = table.name().toLower();
        QVERIFY2(tables.contains(name), qPrintable(name));
        const QSqlRecord rec = db.Db().record(name);
        QStringList columns;
        for (int i = 0; i < rec.count(); ++i)
            columns << rec.fieldName(i);
        QStringList described;
        for (const auto &c : table.columns())
            described << c.name;
        QCOMPARE(lower(columns), lower(described));
        // A table with a key in the model must have a single-column primary index on that column.
        if (!table.primaryKey().isEmpty()) {
            const QSqlIndex pk = db.Db().primaryIndex(name);
            QCOMPARE(pk.count(), 1);
            QCOMPARE(pk.fieldName(0).toLower(), table.primaryKey().toLower());
        }
        // Each key becomes "table.column->reftable.refcolumn" in lowercase, e.g.
        // "putindl.mastid->putin.id", matched against what the dialect's foreign-key query
        // reports.
        for (const auto &fk : table.foreignKeys())
            expectedKeys.insert(name + QLatin1Char('.') + fk.column.toLower() +
                                QStringLiteral("->") + fk.refTable.toLower() + QLatin1Char('.') +
                                fk.refColumn.toLower());
    }
    QSet<QString> keys;
    QSqlQuery q = db.OpenQuery(db.Dialect().foreignKeysQuery());
    while (q.next())
        keys.insert(q.value(0).toString() + QLatin1Char('.') + q.value(1).toString() +
                    QStringLiteral("->") + q.value(2).toString() + QLatin1Char('.') +
                    q.value(3).toString());
    QCOMPARE(keys, expectedKeys);
    QVERIFY(keys.contains(QStringLiteral("putindl.mastid->putin.id")));
    QVERIFY(keys.contains(QStringLiteral("takeout.clientid->client.id")));
}

void TestSchema::requiredRows_data()
{
    QTest::addColumn<QString>("sql");
    QTest::addColumn<int>("expected");
    // The installed sa operator has an empty password, which the operator tests accept once and
    // then hash.
    QTest::newRow("sa") << "select count(*) from operator where LoginId='sa' and Password=''" << 1;
    // The union returns one count per table, and each count must equal expected.
    QTest::newRow("directions") << "select count(*) from putinsign where Id in (1, -1) union all "
                                   "select count(*) from takeoutsign where Id in (1, -1)"
                                << 2;
    QTest::newRow("costing") << "select count(*) from costing where Id between 0 and 3" << 4;
    QTest::newRow("buytype 1") << "select count(*) from buytype where Id=1 and Sign=1" << 1;
    QTest::newRow("buytype return") << "select count(*) from buytype where Sign=-1" << 1;
    QTest::newRow("saletype 1") << "select count(*) from saletype where Id=1 and Sign=1" << 1;
    QTest::newRow("saletype return") << "select count(*) from saletype where Sign=-1" << 1;
    QTest::newRow("order type 1") << "select count(*) from slorderfrmtype where Id=1" << 1;
    QTest::newRow("backup row") << "select count(*) from backup where TypeId=0" << 1;
    QTest::newRow("pick lists")
        << "select count(*) from options where Key in (0, 1, 2, 3, 2002, 2003, 2004, 2005)" << 8;
    QTest::newRow("units") << "select count(*) from options where Key=0 and List like '%个%'" << 1;
    QTest::newRow("qty decimals") << "select count(*) from keyvalue where KeyId=6 and Value='2'"
                                  << 1;
    QTest::newRow("price decimals")
        << "select count(*) from keyvalue where KeyId=7 and Value='4'" << 1;
    QTest::newRow("price rules")
        << "select count(*) from keyvalue where KeyId in (19, 20, 2008, 2009, 2018, 2019)" << 6;
    QTest::newRow("negative stock warns")
        << "select count(*) from keyvalue where KeyId=2015 and Vint=1" << 1;
    QTest::newRow("no repeated wares")
        << "select count(*) from keyvalue where KeyId=2040 and Vbool=0" << 1;
    QTest::newRow("captions")
        << "select count(*) from keyvalue where KeyId=37 and Vstr like '%WareS02=品名%' and "
           "Vstr like '%Clientname=客户名称%'"
        << 1;
    QTest::newRow("inquiry captions")
        << "select count(*) from keyvalue where KeyId=37 and Vstr like '%InquiryBillName=询价单%' "
           "and Vstr like '%InquiryDate=询价日期%'"
        << 1;
}

void TestSchema::requiredRows()
{
    ZD_FRESH_SCHEMA_DB(t);
    QFETCH(QString, sql);
    QFETCH(int, expected);
    QSqlQuery q = t.db().OpenQuery(sql);
    // Every returned row is compared, so each part of a union is checked on its own.
    while (q.next())
        QCOMPARE(q.value(0).toInt(), expected);
}

void TestSchema::refusedStatements_data()
{
    QTest::addColumn<QString>("sql");
    // Each statement meets the bill built by addStockIn and must be refused by a foreign or unique
    // key.
    QTest::newRow("ware on a line") << "delete from ware where Id=1";
    QTest::newRow("bill with lines") << "delete from putin where Id=1";
    QTest::newRow("warehouse") << "delete from warehouse where Id=1";
    QTest::newRow("supplier") << "delete from supplier where Id=1";
    QTest::newRow("employee as handler") << "delete from employee where Id=1";
    QTest::newRow("department") << "delete from departments where Id=1";
    QTest::newRow("stock-in type") << "delete from putintype where Id=1";
    QTest::newRow("direction") << "delete from putinsign where Id=1";
    QTest::newRow("costing of a ware") << "delete from costing where Id=1";
    QTest::newRow("line to no bill")
        << "insert into putindl(dlId, MastId, WareId) values (2, 99, 1)";
    // Two clients that compute the same number or id at the same moment: the second fails.
    QTest::newRow("same bill number") << "insert into putin(Id, Code) values (2, 'NK24050001')";
    QTest::newRow("same line id") << "insert into putindl(dlId, MastId, WareId) values (1, 1, 1)";
    QTest::newRow("same login") << "insert into operator(LoginId) values ('sa')";
    QTest::newRow("bill to no client")
        << "insert into takeout(Id, Code, HouseId, SignId, ClientId) values (1, 'CK1', 1, 1, 99)";
}

void TestSchema::refusedStatements()
{
    ZD_FRESH_SCHEMA_DB(t);
    QFETCH(QString, sql);
    // Builds the referenced rows first, so the statement under test meets them.
    addStockIn(t.db());
    QVERIFY_THROWS_EXCEPTION(EDatabaseError, t.db().ExecSQL(sql));
    // The refused statement left the bill's line in place.
    QCOMPARE(count(t.db(), QStringLiteral("select count(*) from putindl where MastId=1")), 1);
    // In the order the stores delete, the same rows go.
    exec(t.db(), "delete from putindl where MastId=1");
    exec(t.db(), "delete from putin where Id=1");
    // With the line and the bill gone nothing refers to the ware, so its delete removes exactly
    // one row.
    QCOMPARE(t.db().ExecSQL(QStringLiteral("delete from ware where Id=1")), 1);
}

void TestSchema::employeeDeleteClearsLinks()
{
    ZD_FRESH_SCHEMA_DB(t);
    TDatabase &db = t.db();
    // Employee 5 is then referred to by a ware class and by the sa operator.
    exec(db, "insert into employee(Id, Name) values (5, 'e')");
    exec(db, "insert into wareclass(Id, Code, Name, BuymanId) values (1, '1.', 'c', 5)");
    exec(db, "update operator set EmployeeId=5 where LoginId='sa'");
    // The employee delete removes the row first and clears the links afterwards.
    QCOMPARE(db.ExecSQL(QStringLiteral("delete from employee where Id=:Id"), {DBParam("Id", 5)}),
             1);
    // The update changes no row: the delete already set both references to NULL, as the two counts
    // show.
    QCOMPARE(db.ExecSQL(
                 QStringLiteral("update operator set EmployeeId=null where EmployeeId=:EmployeeId"),
                 {DBParam("EmployeeId", 5)}),
             0);
    QCOMPARE(count(db, QStringLiteral("select count(*) from operator where EmployeeId is null")),
             1);
    QCOMPARE(count(db, QStringLiteral("select count(*) from wareclass where BuymanId is null")), 1);
}

void TestSchema::noneIsNull()
{
    ZD_FRESH_SCHEMA_DB(t);
    TDatabase &db = t.db();
    exec(db, "insert into supplier(Id, Name) values (1, 's')");
    const QString sql =
        QStringLiteral("insert into payment(Code, SupplierId, DeptId, BankId, HandmanId, Sign, Id) "
                       "values (:Code, :SupplierId, :DeptId, :BankId, :HandmanId, 1, :Id)");
    // The records' "none" (0, -1) is no row; bound through RefParam it is Null.
    QCOMPARE(db.ExecSQL(sql, {DBParam("Code", "FK1"), RefParam("SupplierId", 1),
                              RefParam("DeptId", 0), RefParam("BankId", -1),
                              RefParam("HandmanId", QVariant()), DBParam("Id", 1)}),
             1);
    QCOMPARE(count(db, QStringLiteral("select count(*) from payment where SupplierId=1 and DeptId "
                                      "is null and BankId is null and HandmanId is null")),
             1);
    // Through plain DBParam, DeptId 0 is an id with no department row, so the foreign key refuses
    // the insert.
    QVERIFY_THROWS_EXCEPTION(
        EDatabaseError,
        db.ExecSQL(sql, {DBParam("Code", "FK2"), DBParam("SupplierId", 1), DBParam("DeptId", 0),
                         RefParam("BankId", 0), RefParam("HandmanId", 0), DBParam("Id", 2)}));
}

void TestSchema::installIsAllOrNothing()
{
    ZD_FRESH_DB(t);
    TDatabase &db = t.db();
    // A fresh database with no schema installed.
    QVERIFY(!HasSchema(db));
    // A table of that name already there: the script fails halfway and leaves nothing.
    exec(db, "create table ware (x integer)");
    QVERIFY_THROWS_EXCEPTION(EDatabaseError, InstallSchema(db));
    // The failed install left no transaction open.
    QCOMPARE(db.TransLevel(), 0);
    const QSet<QString> tables = lower(db.Db().tables());
    // Tables the script created before the failure were rolled back.
    QVERIFY(!tables.contains(QStringLiteral("keyvalue")));
    QVERIFY(!tables.contains(QStringLiteral("operator")));
    exec(db, "drop table ware");
    InstallSchema(db);
    QVERIFY(HasSchema(db));
    // A full install adds exactly one operator, sa.
    QCOMPARE(count(db, QStringLiteral("select count(*) from operator")), 1);
}

void TestSchema::databaseFileCreatedOnce()
{
    QFETCH_GLOBAL(QString, engine);
    if (engine != QLatin1String("sqlite"))
        QSKIP("a file database");
    // Temporary folder, removed with its files when the test ends.
    QTemporaryDir dir;
    // A folder that does not exist is reported, not created.
    QVERIFY_THROWS_EXCEPTION(EDatabaseError,
                             EnsureDatabaseFile(dir.filePath(QStringLiteral("sub/zdstore.db"))));
    const QString path = dir.filePath(QStringLiteral("zdstore.db"));
    // Returns true when it created the file, and leaves no file with ".new" appended beside it.
    QVERIFY(EnsureDatabaseFile(path));
    QVERIFY(QFile::exists(path));
    QVERIFY(!QFile::exists(path + QStringLiteral(".new")));
    {
        TDatabase db;
        db.Open(SQLiteConnectionText(path));
        QVERIFY(HasSchema(db));
        // The new file already holds the schema and its seeded rows, e.g. the four costing rows.
        QCOMPARE(count(db, QStringLiteral("select count(*) from costing")), 4);
        exec(db, "insert into warehouse(Id, Name) values (1, 'h')");
    }
    // An existing file is kept as it is.
    QVERIFY(!EnsureDatabaseFile(path));
    // CreateDatabaseFile refuses a path that already exists instead of overwriting it.
    QVERIFY_THROWS_EXCEPTION(EDatabaseError, CreateDatabaseFile(path));
    {
        TDatabase db;
        db.Open(SQLiteConnectionText(path));
        // The row added through the first connection is still there.
        QCOMPARE(count(db, QStringLiteral("select count(*) from warehouse")), 1);
    }
    // An empty file (left by an editor or a failed copy) is no database: it is made anew.
    const QString empty = dir.filePath(QStringLiteral("empty.db"));
    QFile f(empty);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.close();
    // A zero-length file counts as absent, so it is replaced by a full database.
    QVERIFY(EnsureDatabaseFile(empty));
    TDatabase db;
    db.Open(SQLiteConnectionText(empty));
    QVERIFY(HasSchema(db));
}

QTEST_GUILESS_MAIN(TestSchema)
#include "test_schema.moc"
