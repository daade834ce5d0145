/*
 * Checks that opening a database runs the schema steps up to the program's version. A database
 * built from the first build's fixture script with sample rows, and a restored backup of one, must
 * end with the same tables, columns, indexes and triggers as a freshly made database. They must
 * also keep their rows and derive the same stock balances. Other cases check that a newer or
 * unreadable version is refused without writing, that a failing step stops at the last good
 * version, and that stale triggers and a dropped table are made again. initTestCase_data adds
 * global rows, so QtTest runs every test once per engine row.
 */
#include "core/Backup.h"
#include "core/Database.h"
#include "core/DocNumbering.h"
#include "core/Errors.h"
#include "core/schema/SchemaChanges.h"
#include "core/schema/SchemaSteps.h"
#include "core/schema/StockBalances.h"
#include "tests/support/DamagedFiles.h"
#include "tests/support/TestDb.h"

#include <QDir>
#include <QFile>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTemporaryDir>
#include <QtTest>

using namespace Qt::StringLiterals;
using zdtest::queryInt;

namespace {

// The database as its shape: tables with their columns and declared types, indexes and
// triggers, one sorted text per item.
QStringList shapeOf(TDatabase &db)
{
    QStringList shape;
    for (const QString &table : db.Db().tables()) {
        // Column names come as QHash keys, whose iteration order is unspecified; the sort at the
        // end removes that order.
        const QHash<QString, QString> columns = TableColumns(db, table);
        for (auto it = columns.begin(); it != columns.end(); ++it)
            shape << u"column %1.%2 %3"_s.arg(table.toLower(), it.key(), it.value());
    }
    // Both name queries give the item's name in column 0 and its table in column 1. Only trigger
    // names and their tables are lowercased here; index names keep their case.
    QSqlQuery q = db.OpenQuery(db.Dialect().indexNamesQuery());
    while (q.next())
        shape << u"index %1.%2"_s.arg(q.value(1).toString(), q.value(0).toString());
    q = db.OpenQuery(db.Dialect().triggerNamesQuery());
    while (q.next())
        shape << u"trigger %1.%2"_s.arg(q.value(1).toString().toLower(),
                                        q.value(0).toString().toLower());
    // Sorting makes the result independent of the order in which the engine lists items. A current
    // database and an upgraded one then compare equal exactly when they hold the same items.
    shape.sort();
    return shape;
}

// Each row becomes one string of its cells joined by '|', in the query's own order. A NULL cell
// becomes an empty string through toString.
QStringList rowsOf(TDatabase &db, const QString &sql)
{
    QStringList rows;
    QSqlQuery q = db.OpenQuery(sql);
    while (q.next()) {
        QStringList cells;
        for (int i = 0; i < q.record().count(); ++i)
            cells << q.value(i).toString();
        rows << cells.join(u'|');
    }
    return rows;
}

// The shape the first build that made databases wrote, from its own statements.
void loadFirstBuild(TDatabase &db)
{
    QFile file(QStringLiteral(ZD_FIXTURE_DIR "/schema-first-build.sql"));
    // QVERIFY returns from this void function on failure, so a missing fixture leaves the database
    // empty and the caller's later checks fail as well.
    QVERIFY(file.open(QIODevice::ReadOnly));
    QString script;
    // Only whole lines starting with "--" are dropped; text after a statement on the same line
    // stays.
    for (const QString &line : QString::fromUtf8(file.readAll()).split(u'\n'))
        if (!line.startsWith(u"--"_s))
            script += line + u'\n';
    const SqlDialect &d = db.Dialect();
    // The script names types by tokens so one file serves every engine. Each token is replaced by
    // the dialect's own type text, and {cr} by a carriage return.
    const QList<std::pair<QString, QString>> types{{u"{flag}"_s, d.booleanType()},
                                                   {u"{float}"_s, d.floatType()},
                                                   {u"{date}"_s, d.dateType()},
                                                   {u"{datetime}"_s, d.dateTimeType()},
                                                   {u"{blob}"_s, d.blobType()},
                                                   {u"{identity}"_s, d.identityKeyType()},
                                                   {u"{cr}"_s, u"\r"_s}};
    for (const auto &[token, text] : types)
        script.replace(token, text);
    Transaction tx(db);
    // Statements split where a semicolon ends a line; a semicolon inside a line stays part of its
    // statement. Blank pieces, such as the one after the final ";\n", are skipped. All pieces run
    // in one transaction that commits after the last.
    for (const QString &statement : script.split(u";\n"_s))
        if (!statement.trimmed().isEmpty())
            db.ExecScript(statement);
    tx.commit();
}

// A company's rows in the old shape: two warehouses, a stock-in and a transfer whose line
// note fills the old width, an order and a sale of one line each.
const QString kOldNote = QString(50, u'注');

// The transfer goes out of warehouse 1 (OutId) into warehouse 2 (InId); verifyCurrent's balance
// checks trace these rows.
void addOldRows(TDatabase &db)
{
    for (const QString &s :
         {u"insert into warehouse(Id, Name) values (1, '总仓')"_s,
          u"insert into warehouse(Id, Name) values (2, '门市')"_s,
          u"insert into ware(Id, Code, Name) values (1, 'A1', '螺丝')"_s,
          u"insert into putin(Id, Code, BizDate, HouseId, SignId) values (1, 'RK1', "
          "'2026-12-01', 1, 1)"_s,
          u"insert into putindl(dlId, MastId, WareId, Qty, Price, Fund) values (1, 1, 1, 10, 2, "
          "20)"_s,
          u"insert into move(Id, Code, BizDate, InId, OutId) values (1, 'DB1', '2026-12-02', 2, "
          "1)"_s,
          u"insert into movedl(dlId, MastId, WareId, Qty, Price, Fund, dlNote) values (1, 1, 1, "
          "4, 2, 8, '"_s +
              kOldNote + u"')"_s,
          u"insert into slorderfrm(Id, Code, BizDate) values (1, 'DD1', '2026-12-03')"_s,
          u"insert into slorderfrmdl(dlId, MastId, WareId, Qty, Price, Fund) values (1, 1, 1, 2, "
          "3, 6)"_s,
          u"insert into sale(Id, Code, BizDate) values (1, 'FH1', '2026-12-04')"_s,
          u"insert into saledl(dlId, MastId, WareId, Qty, Price, Fund) values (1, 1, 1, 2, 3, "
          "6)"_s})
        db.ExecSQL(s);
}

// With one stock-in, one transfer and one line each, this join yields a single row, which
// firstBuildOpensAsToday checks before upgrading.
const QString kOldRows = u"select p.Id, p.Code, d.dlId, d.Qty, d.Fund, m.Code, l.dlNote from "
                         "putin p, putindl d, move m, movedl l where d.MastId=p.Id and "
                         "l.MastId=m.Id order by p.Id, d.dlId, l.dlId"_s;

// A second database of the engine, of today's shape, to compare with.
QStringList todaysShape(const QString &engine)
{
    // The TestDb is destroyed on return, so only its shape outlives this call.
    zdtest::TestDb today(engine, zdtest::TestDb::WithSchema);
    return shapeOf(today.db());
}

QString storedCaptions(TDatabase &db)
{
    QSqlQuery q = db.OpenQuery(u"select Vstr from keyvalue where KeyId=37"_s);
    // A missing row gives an empty string, so the contains checks made on it then fail.
    return q.next() ? q.value(0).toString() : QString();
}

// What a current database must show after its old shape was opened.
void verifyCurrent(zdtest::TestDb &t, const QStringList &oldRows)
{
    TDatabase &db = t.db();
    // Shape, version and rows must all match, so an upgrade that lost or changed a row fails even
    // when the shape is right.
    QCOMPARE(shapeOf(db), todaysShape(t.engine()));
    QCOMPARE(StoredSchemaVersion(db), SchemaVersionOfProgram());
    QCOMPARE(rowsOf(db, kOldRows), oldRows);
    // Old lines' prices count as typed: nothing moves them unasked.
    QCOMPARE(rowsOf(db, u"select d.RulePrice, l.RulePrice, o.RulePrice, s.RulePrice from "
                        "putindl d, movedl l, slorderfrmdl o, saledl s"_s),
             QStringList{u"0|0|0|0"_s});
    // Warehouse 1 has 10 taken in at a fund of 20, less the 4 moved out at 8, giving 6 and 12.
    // Warehouse 2 has the 4 moved in at 8. The order and sale lines leave both rows as they are.
    QCOMPARE(StockBalanceDifferences(db), QStringList());
    QCOMPARE(rowsOf(db, u"select HouseId, WareId, Qty, Fund from stockbalance order by HouseId"_s),
             QStringList({u"1|1|6|12"_s, u"2|1|4|8"_s}));
    QVERIFY(storedCaptions(db).contains(u"InquiryBillName=询价单"_s));
    // The wider note is taken, and the balances are kept from now on.
    db.ExecSQL(u"insert into movedl(dlId, MastId, WareId, Qty, Price, Fund, dlNote) values (2, "
               "1, 1, 1, 2, 2, '"_s +
               QString(250, u'长') + u"')"_s);
    // The new line moves 1 more into warehouse 2, so its quantity goes from 4 to 5 with no
    // recalculation called here.
    QCOMPARE(queryInt(db, u"select Qty from stockbalance where HouseId=2"_s), 5);
    QCOMPARE(StockBalanceDifferences(db), QStringList());
}

} // namespace

class TestSchemaSteps : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase_data() { zdtest::addEngineRows(); }

    void firstBuildOpensAsToday();
    void oldBackupRestoresAsToday();
    void newerDatabaseRefusedUntouched();
    void unreadableVersionRefusedUntouched();
    void failingStepRolledBackAndNamed();
    void derivedTriggersMadeAnew();
    void keptNumbersTableAdded();
};

void TestSchemaSteps::firstBuildOpensAsToday()
{
    ZD_FRESH_DB(t);
    loadFirstBuild(t.db());
    addOldRows(t.db());
    // The company had renamed a column caption; it keeps its own.
    t.db().ExecSQL(u"update keyvalue set Vstr=replace(Vstr, 'WareS02=品名', 'WareS02=名称') "
                   "where KeyId=37"_s);
    const QStringList oldRows = rowsOf(t.db(), kOldRows);
    QCOMPARE(oldRows.size(), 1);
    // Version 0 is what the first build's script leaves, so every step is still to run.
    QCOMPARE(StoredSchemaVersion(t.db()), 0);

    // Opening again is what runs the steps; the checks after it compare with the rows read above.
    t.db().Open(t.connectionString());
    verifyCurrent(t, oldRows);
    // The update changed only this caption. The upgrade must keep the company's text while still
    // adding the InquiryBillName caption that verifyCurrent checks.
    QVERIFY(storedCaptions(t.db()).contains(u"WareS02=名称"_s));
    QVERIFY(!storedCaptions(t.db()).contains(u"WareS02=品名"_s));
}

void TestSchemaSteps::oldBackupRestoresAsToday()
{
    QFETCH_GLOBAL(QString, engine);
    ZD_REQUIRE_ENGINE(engine)
    QTemporaryDir dir;
    const QString backup = dir.filePath(u"old.bak"_s);
    QStringList oldRows;
    {
        // The braces end both connections to the old database before the restore begins.
        zdtest::TestDb old(engine);
        loadFirstBuild(old.db());
        addOldRows(old.db());
        oldRows = rowsOf(old.db(), kOldRows);
        // The backup of the old database as that build made it.
        TDatabase asIs;
        // An AsIs open leaves the schema unchanged, so the backup holds version 0 and the old
        // shape.
        asIs.Open(old.connectionString(), TDatabase::TSchema::AsIs);
        BackupDatabase(asIs, backup);
    }
    zdtest::TestDb t(engine, zdtest::TestDb::WithSchema);
    // The target is already at today's shape, and the restored old content must come out current
    // as well.
    RestoreDatabase(t.db(), backup);
    verifyCurrent(t, oldRows);
}

void TestSchemaSteps::newerDatabaseRefusedUntouched()
{
    ZD_FRESH_SCHEMA_DB(t);
    TDatabase &db = t.db();
    // One past the program's version, as a newer build would have written it.
    db.ExecSQL(u"update schemaversion set Version=Version+1"_s);
    const QStringList shape = shapeOf(db);
    // Only SQLite has one file to compare byte for byte. For other engines file is empty, so
    // bytes() returns an empty array both times.
    const QString file = db.Dialect().isSQLite() ? db.DataSource() : QString();
    // Disconnecting first lets the file be read as it stands before the refused open.
    db.SetConnected(false);
    auto bytes = [&] {
        QFile f(file);
        return !file.isEmpty() && f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    };
    const QByteArray before = bytes();

    QString message;
    try {
        // If the open does not throw, message stays empty and the first QVERIFY2 fails, printing
        // it.
        db.Open(t.connectionString());
    } catch (const EDatabaseError &e) {
        message = e.message();
    }
    QVERIFY2(message.contains(u"更新版本的程序"_s), qPrintable(message));
    QVERIFY(message.contains(u"第 %1 版"_s.arg(SchemaVersionOfProgram() + 1)));
    QVERIFY(!db.Connected());
    QCOMPARE(bytes(), before);
    // With AsIs the database still opens, keeping the newer version and the same shape.
    db.Open(t.connectionString(), TDatabase::TSchema::AsIs);
    QCOMPARE(StoredSchemaVersion(db), SchemaVersionOfProgram() + 1);
    QCOMPARE(shapeOf(db), shape);
}

// A version table that is there but cannot be read (here a view whose read fails, as a
// damaged table's or a withheld one's would) is no database from before versions: the open
// is refused, named, and nothing is written; an open that leaves the schema as it is works.
void TestSchemaSteps::unreadableVersionRefusedUntouched()
{
    ZD_FRESH_SCHEMA_DB(t);
    TDatabase &db = t.db();
    db.ExecSQL(u"alter table schemaversion rename to versionkept"_s);
    // -9223372036854775807-1 is the smallest 64-bit integer. Its absolute value does not fit in 64
    // bits, which makes reading this view fail.
    db.ExecSQL(u"create view schemaversion as select abs(-9223372036854775807-1) as Version, "
               "Ready from versionkept"_s);
    const QStringList shape = shapeOf(db);
    const QString file = db.Dialect().isSQLite() ? db.DataSource() : QString();
    db.SetConnected(false);
    const QByteArray before = file.isEmpty() ? QByteArray() : zdtest::fileBytes(file);

    QString message;
    try {
        db.Open(t.connectionString());
    } catch (const EDatabaseError &e) {
        message = e.message();
    }
    // The message must name the database: the file path with native separators for SQLite,
    // otherwise the connection's Initial Catalog.
    const QString name =
        file.isEmpty() ? db.ConnProperty(u"Initial Catalog"_s) : QDir::toNativeSeparators(file);
    for (const QString &words : {name, u"数据库结构版本无法读取"_s, u"没有任何改变"_s})
        QVERIFY2(message.contains(words), qPrintable(message));
    QVERIFY(!db.Connected());
    if (!file.isEmpty()) {
        QCOMPARE(zdtest::fileBytes(file), before);
        // No other file may be left beside the database file by the refused open.
        QCOMPARE(zdtest::filesBeside(file), QStringList());
    }
    db.Open(t.connectionString(), TDatabase::TSchema::AsIs);
    QCOMPARE(shapeOf(db), shape);
    // The renamed table still holds the program's version, showing the refused open wrote nothing
    // there.
    QCOMPARE(queryInt(db, u"select Version from versionkept"_s), SchemaVersionOfProgram());
}

void TestSchemaSteps::failingStepRolledBackAndNamed()
{
    ZD_FRESH_SCHEMA_DB(t);
    TDatabase &db = t.db();
    const int today = SchemaVersionOfProgram();
    QList<TSchemaStep> steps = SchemaSteps();
    // Appended after today's steps, the good step brings the version to today+1 and the bad one to
    // today+2; the message checks use these numbers.
    steps << TSchemaStep{u"好的一步"_s,
                         [](TDatabase &d) { d.ExecSQL(u"create table stepok (Id integer)"_s); }}
          << TSchemaStep{u"坏的一步"_s, [](TDatabase &d) {
                             d.ExecSQL(u"create table stepbad (Id integer)"_s);
                             // This insert names a column stepbad does not have, so it fails after
                             // the step's create table already ran.
                             d.ExecSQL(u"insert into stepbad(Nothing) values (1)"_s);
                         }};
    QString message;
    try {
        UpgradeSchema(db, steps);
    } catch (const EDatabaseError &e) {
        message = e.message();
    }
    QVERIFY2(message.contains(u"第 %1 步(坏的一步)失败"_s.arg(today + 2)), qPrintable(message));
    QVERIFY(message.contains(u"停在第 %1 版"_s.arg(today + 1)));
    // The version stops after the good step. stepok remains, while stepbad's creation was undone
    // with its failing step, and no transaction is left open.
    QCOMPARE(StoredSchemaVersion(db), today + 1);
    QVERIFY(!TableColumns(db, u"stepok"_s).isEmpty());
    QVERIFY(TableColumns(db, u"stepbad"_s).isEmpty());
    QVERIFY(db.TransLevel() == 0);
}

// An older build's balance trigger (here one that forgets deleted transfer lines) is
// replaced by today's once a step has run.
void TestSchemaSteps::derivedTriggersMadeAnew()
{
    ZD_FRESH_SCHEMA_DB(t);
    TDatabase &db = t.db();
    addOldRows(db);
    // Today's delete trigger for transfer lines is replaced by one that matches no rows, so
    // deleting a line would not give the stock back.
    for (const QString &s : db.Dialect().dropTrigger(u"sb2_movedl_d"_s, u"movedl"_s))
        db.ExecSQL(s);
    for (const QString &s :
         db.Dialect().rowTrigger(u"sb_movedl_d"_s, u"movedl"_s, u"delete"_s, QString(),
                                 {u"delete from stockbalance where 1=0"_s}))
        db.ExecSQL(s);
    // Lowering the version by one makes the next open run the last step. The test expects any step
    // run to remake the balance triggers.
    db.ExecSQL(u"update schemaversion set Version=Version-1"_s);
    db.Open(t.connectionString());
    db.ExecSQL(u"delete from movedl"_s);
    QCOMPARE(StockBalanceDifferences(db), QStringList());
    // Deleting the transfer line returns its 4 to warehouse 1, taking it from 6 back to the 10
    // taken in.
    QCOMPARE(queryInt(db, u"select Qty from stockbalance where HouseId=1"_s), 10);
}

// A database from just before the step that keeps the carry-forward's numbers gains their
// table, and the numbering reads it.
void TestSchemaSteps::keptNumbersTableAdded()
{
    ZD_FRESH_SCHEMA_DB(t);
    TDatabase &db = t.db();
    // The version counts steps applied, so a step's index in SchemaSteps() is the version just
    // before it.
    int before = 0;
    while (before < SchemaVersionOfProgram() &&
           SchemaSteps().at(before).title != u"建立结转单据的最大单号表"_s)
        ++before;
    // If no step has that title, before reaches the program's version and this fails.
    QVERIFY(before < SchemaVersionOfProgram());
    const QStringList today = shapeOf(db);
    db.ExecSQL(u"drop table lastcode"_s);
    // Opening at that version runs the found step and every step after it.
    db.ExecSQL(u"update schemaversion set Version=:Version"_s, {DBParam(u"Version"_s, before)});
    db.Open(t.connectionString());
    QCOMPARE(StoredSchemaVersion(db), SchemaVersionOfProgram());
    QCOMPARE(shapeOf(db), today);
    const QString head = u"CK"_s + db.ServerNow().toString(u"yyMM"_s);
    db.ExecSQL(u"insert into lastcode(TableName, Head, Code) values ('takeout', :Head, :Code)"_s,
               {DBParam(u"Head"_s, head), DBParam(u"Code"_s, head + u"0041"_s)});
    // With 0041 stored as takeout's last code under this head, NextCode continues to 0042.
    QCOMPARE(NextCode(u"CK"_s, u"takeout"_s), head + u"0042"_s);
}

QTEST_GUILESS_MAIN(TestSchemaSteps)
#include "test_schemasteps.moc"
