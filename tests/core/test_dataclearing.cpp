/*
 * Checks that each data-clearing routine empties exactly its own group of tables and leaves the
 * row count of every other schema table as it was, once for each engine row the support code adds.
 * populate writes one row into every schema table, with every key and foreign key set to 1001, so
 * every reference is in use. counts takes a snapshot of row counts, keyed by lower-cased table
 * name, before and after a routine runs. The four name lists hold the tables the tests expect to
 * be emptied: business is purchase, sales and warehouse together, and all adds the master tables.
 * Separate cases cover an empty database and a refused delete, which must restore every row and
 * leave the transaction level as it was.
 */
#include "core/DataClearing.h"
#include "core/Database.h"
#include "core/Errors.h"
#include "core/schema/SchemaModel.h"
#include "tests/support/TestDb.h"

#include <QtTest>

namespace {

// Tables that ClearPurchaseData must empty. Each name is looked up in the hash built by counts,
// whose keys are lower case, so the names here must be lower case too.
const QStringList kPurchase{"paymentdl",    "payment",      "buinvfrmdl", "buinvfrm",
                            "buqualifrmdl", "buqualifrm",   "buydl",      "buy",
                            "buordercom",   "buorderfrmdl", "buorderfrm", "buinquiryfrmdl",
                            "buinquiryfrm", "buappcom",     "buappfrmdl", "buappfrm",
                            "buplancom",    "buplanfrmdl",  "buplanfrm",  "shouldout"};
// Tables that ClearSalesData must empty, checked through routine 1.
const QStringList kSales{"outlay",      "receiptdl", "receipt",     "slinvfrmdl",   "slinvfrm",
                         "saledl",      "sale",      "slordercom",  "slorderfrmdl", "slorderfrm",
                         "slquotfrmdl", "slquotfrm", "slplanfrmdl", "slplanfrm",    "shouldin"};
// With the bills go the balances kept of them.
const QStringList kWarehouse{"carrydl",   "carry",   "movedl",       "move",
                             "putindl",   "putin",   "regulatedl",   "regulate",
                             "takeoutdl", "takeout", "stockbalance", "lastcode"};
// Emptied only by ClearAllData. operator is not listed, so its rows must survive that routine and
// only lose their employee link.
const QStringList kMaster{"suppwares", "outlay_item", "fn_bank",     "employee",
                          "client",    "ware",        "departments", "wareclass"};

// Gives a non-null value of the column's type so the insert in populate fills every ordinary
// column. Text is cut to the column width but keeps at least one character, so a column of width 0
// or 1 gets a single character. Any other type yields an invalid QVariant.
QVariant sample(const SchemaColumn &c)
{
    switch (c.type) {
    case SchemaType::Integer:
        return 1;
    case SchemaType::Text:
        return QStringLiteral("样例").left(qMax(c.width, 1));
    case SchemaType::LongText:
        return QStringLiteral("样例");
    case SchemaType::Float:
        return 1.5;
    case SchemaType::Boolean:
        return false;
    case SchemaType::Date:
        return QDate(2013, 1, 15);
    case SchemaType::DateTime:
        return QDateTime(QDate(2013, 1, 15), QTime(9, 30));
    default:
        return {};
    }
}

// One row in every table, each foreign key pointing at the row of its table: a database
// in which every reference the schema knows is in use.
void populate(TDatabase &db)
{
    // One value serves as every numeric key and every foreign key, so each reference points at the
    // single row written into its target table. A text primary key gets the value "u1001" instead.
    const int id = 1001;
    for (const SchemaTable &t : SchemaTables()) {
        QStringList cols, markers;
        TDBParameters params;
        // Lower-cased so that the membership test below ignores case.
        QStringList fkColumns;
        for (const SchemaForeignKey &fk : t.foreignKeys())
            fkColumns << fk.column.toLower();
        for (const SchemaColumn &c : t.columns()) {
            QVariant v;
            // The database supplies identity values and blobs are left out, so neither kind of
            // column appears in the insert.
            if (c.type == SchemaType::Identity || c.type == SchemaType::Blob)
                continue;
            if (c.name.compare(t.primaryKey(), Qt::CaseInsensitive) == 0)
                v = c.type == SchemaType::Text ? QVariant(QStringLiteral("u%1").arg(id))
                                               : QVariant(id);
            else if (fkColumns.contains(c.name.toLower()))
                v = id;
            else
                v = sample(c);
            cols << c.name;
            markers << QLatin1Char(':') + c.name;
            params << DBParam(c.name, v);
        }
        // The column names become both the column list and the ":Name" markers, and each marker is
        // bound by name to the value chosen above.
        db.Execute(QStringLiteral("insert into %1(%2) values (%3)")
                       .arg(t.name(), cols.join(QLatin1Char(',')), markers.join(QLatin1Char(','))),
                   params);
    }
}

int count(TDatabase &db, const QString &table)
{
    QSqlQuery q = db.OpenQuery(QStringLiteral("select count(*) from ") + table);
    // Returns -1 when the query gives no row, which no real count can be, so a failed count never
    // looks like an empty table.
    return q.next() ? q.value(0).toInt() : -1;
}

QHash<QString, int> counts(TDatabase &db)
{
    QHash<QString, int> n;
    // Keys are lower-cased to match the lower-case name lists.
    for (const SchemaTable &t : SchemaTables())
        n.insert(t.name().toLower(), count(db, t.name()));
    return n;
}

} // namespace

class TestDataClearing : public QObject
{
    Q_OBJECT

private slots:
    // Every test function runs once for each engine row; knownTables reads the global row only to
    // skip every engine but sqlite.
    void initTestCase_data() { zdtest::addEngineRows(); }

    void knownTables();
    void clearing_data();
    void clearing();
    void emptyDatabase();
    void refusedStatementKeepsEverything();
};

void TestDataClearing::knownTables()
{
    QFETCH_GLOBAL(QString, engine);
    if (engine != QLatin1String("sqlite"))
        QSKIP("engine-independent");
    for (const QString &name : kPurchase + kSales + kWarehouse + kMaster)
        QVERIFY2(FindSchemaTable(name), qPrintable(name));
}

// The routine numbers match the switch in clearing, and 4 falls to its default branch,
// ClearAllData.
void TestDataClearing::clearing_data()
{
    QTest::addColumn<int>("routine");
    QTest::addColumn<QStringList>("emptied");
    QTest::newRow("purchase") << 0 << kPurchase;
    QTest::newRow("sales") << 1 << kSales;
    QTest::newRow("warehouse") << 2 << kWarehouse;
    QTest::newRow("business") << 3 << kPurchase + kSales + kWarehouse;
    QTest::newRow("all") << 4 << kPurchase + kSales + kWarehouse + kMaster;
}

void TestDataClearing::clearing()
{
    ZD_FRESH_SCHEMA_DB(t);
    QFETCH(int, routine);
    QFETCH(QStringList, emptied);
    TDatabase &db = t.db();
    populate(db);
    const QHash<QString, int> before = counts(db);
    // A zero after clearing only proves a deletion if the table held rows first, so every table to
    // be emptied must start non-empty.
    for (const QString &table : emptied)
        QVERIFY2(before.value(table) > 0, qPrintable(table));

    bool ok = false;
    switch (routine) {
    case 0:
        ok = ClearPurchaseData();
        break;
    case 1:
        ok = ClearSalesData();
        break;
    case 2:
        ok = ClearWarehouseData();
        break;
    case 3:
        ok = ClearBusinessData();
        break;
    default:
        ok = ClearAllData();
        break;
    }
    QVERIFY(ok);
    // The routine must not leave a transaction open behind it.
    QCOMPARE(db.TransLevel(), 0);

    const QHash<QString, int> after = counts(db);
    for (auto it = before.cbegin(); it != before.cend(); ++it) {
        // Listed tables must reach 0 and every other table must keep its old count, so a routine
        // that deletes too much fails as well as one that deletes too little.
        const int expected = emptied.contains(it.key()) ? 0 : it.value();
        QVERIFY2(after.value(it.key()) == expected,
                 qPrintable(QStringLiteral("%1: %2 rows, expected %3")
                                .arg(it.key())
                                .arg(after.value(it.key()))
                                .arg(expected)));
    }
    if (routine == 4) {
        // Operators stay, without their employee.
        QSqlQuery q = db.OpenQuery(
            QStringLiteral("select count(*) from operator where EmployeeId is not null"));
        QVERIFY(q.next());
        QCOMPARE(q.value(0).toInt(), 0);
    }
}

void TestDataClearing::emptyDatabase()
{
    ZD_FRESH_SCHEMA_DB(t);
    // Both routines must succeed on a database that has no rows to delete.
    QVERIFY(ClearAllData());
    QVERIFY(ClearBusinessData());
    for (const QString &table : kPurchase + kSales + kWarehouse + kMaster)
        QCOMPARE(count(t.db(), table), 0);
}

void TestDataClearing::refusedStatementKeepsEverything()
{
    // A row that no routine empties still refers to a ware: deleting the wares is refused,
    // and everything deleted before it in the same call comes back.
    ZD_FRESH_SCHEMA_DB(t);
    TDatabase &db = t.db();
    populate(db);
    // keepware is not a schema table, so counts leaves it out and no routine deletes from it. Its
    // reference to ware 1001 makes deleting the wares fail.
    db.Execute(QStringLiteral("create table keepware(Id integer primary key, "
                              "WareId integer references ware(Id))"));
    db.Execute(QStringLiteral("insert into keepware(Id, WareId) values (1, 1001)"));
    const QHash<QString, int> before = counts(db);
    // The refusal surfaces as an EDatabaseError thrown out of the routine, not as a false return.
    QVERIFY_THROWS_EXCEPTION(EDatabaseError, ClearAllData());
    QCOMPARE(db.TransLevel(), 0);
    QCOMPARE(counts(db), before);
    // The caller's own transaction survives a refused clearing inside it.
    db.BeginTrans();
    QVERIFY_THROWS_EXCEPTION(EDatabaseError, ClearAllData());
    // The level stays at 1, so the failed clearing rolled back only its own work and left the
    // caller's transaction open.
    QCOMPARE(db.TransLevel(), 1);
    // The business routine leaves ware alone, so it succeeds inside the same transaction, and
    // after the commit sale is empty while ware keeps its one row.
    QVERIFY(ClearBusinessData());
    db.CommitTrans();
    QCOMPARE(count(db, QStringLiteral("sale")), 0);
    QCOMPARE(count(db, QStringLiteral("ware")), 1);
}

QTEST_GUILESS_MAIN(TestDataClearing)
#include "test_dataclearing.moc"
