/*
 * Tests that the stockbalance table holds, for each warehouse and ware, what summing the bill
 * lines gives. Generated histories are written, altered by raw SQL, carried forward and cleared.
 * After each step StockBalanceDifferences and sumsDiffer compare the table with sums taken
 * straight from the lines, for every report statement that reads it. Other tests save through the
 * bill stores, and open a database that lacks the table or has older triggers, expecting the
 * balances to be rebuilt at open. A final test runs two writers at once on PostgreSQL.
 */
#include "core/DataClearing.h"
#include "core/Database.h"
#include "core/Errors.h"
#include "core/Operator.h"
#include "core/schema/StockBalances.h"
#include "tests/support/BalanceTriggers.h"
#include "tests/support/TestDb.h"
#include "tests/warehouse/MovementGenerator.h"
#include "tests/warehouse/WhFixture.h"
#include "warehouse/PutinBill2.h"
#include "warehouse/TakeoutBill2.h"
#include "warehouse/WhKinds.h"
#include "warehouse/stock/Movements.h"
#include "warehouse/stock/StockCarrier.h"
#include "warehouse/stock/StockSumSql.h"

#include <QRandomGenerator>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QtTest>
#include <thread>

using namespace Qt::StringLiterals;
using namespace zdtest;
using whtest::count;
using whtest::insertMasterData;

namespace {

// The do/while(false) lets the macro stand as one statement. QVERIFY2 returns from the calling
// function on failure, so the macro belongs in a void test body.
#define VERIFY_BALANCES(db)                                                                        \
    do {                                                                                           \
        const QStringList diff = StockBalanceDifferences(db);                                      \
        QVERIFY2(diff.isEmpty(), qPrintable(diff.join(u"; "_s)));                                  \
    } while (false)

// sumsDiffer returns an empty text or the first mismatch found, and that text becomes the failure
// message.
#define VERIFY_SUMS(db, g)                                                                         \
    do {                                                                                           \
        const QString diff = sumsDiffer(db, g);                                                    \
        QVERIFY2(diff.isEmpty(), qPrintable(diff));                                                \
    } while (false)

// Balance of every (warehouse, ware) read from the table.
QHash<QPair<int, int>, double> balanceQty(TDatabase &db)
{
    QHash<QPair<int, int>, double> map;
    QSqlQuery q = db.OpenQuery(u"select HouseId, WareId, Qty from stockbalance"_s);
    while (q.next())
        map.insert({q.value(0).toInt(), q.value(1).toInt()}, q.value(2).toDouble());
    return map;
}

void verifyGenerated(TDatabase &db, const TGenerated &g)
{
    // value() gives 0 for a pair with no row, so a missing balance fails only if the generator
    // expects stock there.
    const auto b = balanceQty(db);
    // Only pairs the generator recorded are checked, within 1e-6 to absorb floating sums.
    for (auto it = g.qty.begin(); it != g.qty.end(); ++it)
        QVERIFY2(qAbs(b.value(it.key()) - it.value()) < 1e-6,
                 qPrintable(u"%1/%2"_s.arg(it.key().first).arg(it.key().second)));
}

// Random hand-written changes to the stored bills: what an upgrade script or a repair
// might do, never through the stores.
void editByHand(TDatabase &db, QRandomGenerator &rng, const TGenerated &g)
{
    // Carry movements are skipped. Each other kind gets several random edits.
    for (const TStockMove &m : Movements()) {
        if (m.carry())
            continue;
        const int bills = count(db, u"select count(*) from "_s + m.master);
        if (bills == 0)
            continue;
        // Ids are drawn from 1 to the bill count. An id that does not exist, or was deleted
        // earlier, just updates or deletes nothing.
        const int id = 1 + int(rng.bounded(bills));
        const int house = g.houses.at(rng.bounded(g.houses.size()));
        // The master column to change is the movement's house field without its first two
        // characters.
        const QString column = m.house.mid(2);
        db.Execute(u"update %1 set %2=%3 where Id=%4"_s.arg(m.master, column).arg(house).arg(id));
        // Quantity and fund change on the lines of one random bill, which is drawn independently
        // of the bill whose warehouse changed.
        db.Execute(u"update %1 set Qty=Qty+1, Fund=Fund*2 where MastId=%2"_s.arg(m.lines).arg(
            1 + int(rng.bounded(bills))));
        db.Execute(u"update %1 set WareId=%2 where MastId=%3"_s.arg(m.lines)
                       .arg(g.wares.at(rng.bounded(g.wares.size())))
                       .arg(1 + int(rng.bounded(bills))));
        // Only kinds whose sign expression names SignId get a bill's sign flipped.
        if (m.sign.contains(u"SignId"_s))
            db.Execute(u"update %1 set SignId=-SignId where Id=%2"_s.arg(m.master).arg(
                1 + int(rng.bounded(bills))));
        // A bill removed with its lines, and lines removed on their own.
        const int gone = 1 + int(rng.bounded(bills));
        // The lines of the chosen bill go first, then its master.
        db.Execute(u"delete from %1 where MastId=%2"_s.arg(m.lines).arg(gone));
        db.Execute(u"delete from %1 where Id=%2"_s.arg(m.master).arg(gone));
        db.Execute(
            u"delete from %1 where MastId=%2"_s.arg(m.lines).arg(1 + int(rng.bounded(bills))));
    }
}

// The rows of a statement as sorted texts, figures to six decimals.
QStringList rowsOf(TDatabase &db, const QString &sql)
{
    QStringList rows;
    QSqlQuery q = db.OpenQuery(sql);
    while (q.next()) {
        QStringList v;
        for (int i = 0; i < q.record().count(); ++i) {
            // Figures as numbers: an engine may sum whole numbers to an integer.
            const QVariant x = q.value(i);
            bool number = false;
            // A value counts as a figure if its text parses as a double. Null is tested before
            // that and written as "-".
            const double d = x.toString().toDouble(&number);
            if (x.isNull())
                v << u"-"_s;
            else if (number)
                v << QString::number(d + 0.0, 'f', 6).replace(u"-0.000000"_s, u"0.000000"_s);
            else
                v << x.toString();
        }
        rows << v.join(u"|"_s);
    }
    // Rows are sorted so that the order in which an engine returns them does not matter.
    rows.sort();
    return rows;
}

// Every stock sum the readers ask for, from the balances and from the lines: the first
// that differs, or nothing.
QString sumsDiffer(TDatabase &db, const TGenerated &g)
{
    // Five end-date lists: a null date, one date inside the history, two dates, a date followed by
    // a null, and a day before the first bill.
    const QList<QList<QDate>> dateSets{{QDate()},
                                       {g.first.addDays(60)},
                                       {g.first.addDays(30), g.last},
                                       {g.first.addDays(100), QDate()},
                                       {g.first.addDays(-1)}};
    // 4 keys × 2 warehouse filters × 2 ware filters × 5 date lists gives 80 pairs of statements,
    // with -1 set beside a real id.
    for (TSumKey key : {TSumKey::Ware, TSumKey::House, TSumKey::Class, TSumKey::HouseWare})
        for (int house : {-1, g.houses.first()})
            for (int ware : {-1, g.wares.last()})
                for (const QList<QDate> &dates : dateSets) {
                    TSumFilter f;
                    f.key = key;
                    f.houseId = house;
                    f.wareId = ware;
                    f.endDates = dates;
                    const QStringList balances = rowsOf(db, StockSumStatement(f, db));
                    const QStringList lines = rowsOf(db, StockSumFromLines(f, db));
                    // Only the first differing case is reported, and its dates are given by count
                    // and first date.
                    if (balances != lines)
                        return u"key %1 house %2 ware %3 dates %4 from %5:\n%6\nlines:\n%7"_s
                            .arg(int(key))
                            .arg(house)
                            .arg(ware)
                            .arg(dates.size())
                            .arg(dates.first().toString(Qt::ISODate), balances.join(u"\n"_s),
                                 lines.join(u"\n"_s));
                }
    // The current stock the negative-stock check reads, a missing row as 0.
    auto qtyByWare = [&](const QString &sql) {
        QHash<int, double> map;
        QSqlQuery q = db.OpenQuery(sql);
        while (q.next())
            map[q.value(0).toInt()] += q.value(1).toDouble();
        return map;
    };
    for (int house : {-1, g.houses.first(), g.houses.last()}) {
        TSumFilter f;
        f.houseId = house;
        const auto balances = qtyByWare(WareStockStatement(house, g.wares));
        // Only the warehouse is set on the filter; the stock from the balances must match the
        // lines for each generated ware.
        const auto lines = qtyByWare(StockSumFromLines(f, db));
        for (int ware : g.wares)
            if (qAbs(balances.value(ware) - lines.value(ware)) > 1e-6)
                return u"stock of ware %1 in house %2: %3, lines %4"_s.arg(ware)
                    .arg(house)
                    .arg(balances.value(ware))
                    .arg(lines.value(ware));
    }
    // The ware totals: a period inside the history, one around all of it, one before it,
    // one running to the last bill.
    const QList<QPair<QDate, QDate>> periods{{g.first.addDays(30), g.first.addDays(60)},
                                             {g.first.addDays(-5), g.last.addDays(5)},
                                             {g.first.addDays(-20), g.first.addDays(-1)},
                                             {g.first.addDays(100), g.last}};
    // 2 warehouse filters × 4 periods, comparing the balance-based and line-based ware totals as
    // sorted rows.
    for (int house : {-1, g.houses.first()})
        for (const auto &p : periods) {
            const QStringList balances =
                rowsOf(db, WarePeriodFiguresStatement(house, p.first, p.second, db));
            const QStringList lines =
                rowsOf(db, WarePeriodFiguresFromLines(house, p.first, p.second, db));
            if (balances != lines)
                return u"ware totals house %1 from %2 to %3:\n%4\nlines:\n%5"_s.arg(house).arg(
                    p.first.toString(Qt::ISODate), p.second.toString(Qt::ISODate),
                    balances.join(u"\n"_s), lines.join(u"\n"_s));
        }
    return QString();
}

// As in a database made before the balances and before schema versions were kept.
void dropBalances(TDatabase &db)
{
    // Triggers are dropped before their table. Dropping schemaversion makes the database look as
    // if it predates version tracking.
    DropBalanceTriggers(db);
    db.Execute(u"drop table stockbalance"_s);
    db.Execute(u"drop table schemaversion"_s);
}

} // namespace

class TestStockBalances : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase_data() { addEngineRows(); }

    void movementTablesAreTheKinds();
    void generatedHistories_data();
    void generatedHistories();
    void storedBills();
    void olderDatabase();
    void earlierTriggers();
    void twoWriters();
};

void TestStockBalances::movementTablesAreTheKinds()
{
    for (const TStockMove &m : Movements()) {
        if (m.carry())
            continue;
        // Each non-carry movement must name the same master and line tables as its bill kind, so
        // the balances follow the tables the stores write.
        QCOMPARE(m.master, WhKind(m.billType).table);
        QCOMPARE(m.lines, WhKind(m.billType).lineTable());
    }
}

void TestStockBalances::generatedHistories_data()
{
    QTest::addColumn<quint32>("seed");
    // Fixed seeds make every failing history reproducible.
    for (quint32 seed : {1u, 7u, 42u})
        QTest::addRow("seed-%u", seed) << seed;
}

// Bills written, edited by hand, carried forward and cleared: after each step every
// balance is the sum of its movements.
void TestStockBalances::generatedHistories()
{
    ZD_FRESH_SCHEMA_DB(t);
    QFETCH(quint32, seed);
    TStockFixture fx(t.db());
    const TGenerated g = GenerateMovements(fx, seed, 160);
    verifyGenerated(t.db(), g);
    VERIFY_BALANCES(t.db());
    VERIFY_SUMS(t.db(), g);
    // The edit generator reuses the seed, so the hand edits replay with the history.
    QRandomGenerator rng(seed);
    editByHand(t.db(), rng, g);
    VERIFY_BALANCES(t.db());
    VERIFY_SUMS(t.db(), g);
    TStockCarrier carrier;
    // First a carry-forward in the middle of the history, then one up to the last bill.
    carrier.Run(g.first.addDays(90));
    VERIFY_BALANCES(t.db());
    VERIFY_SUMS(t.db(), g);
    TStockCarrier().Run(g.last);
    VERIFY_BALANCES(t.db());
    VERIFY_SUMS(t.db(), g);
    QVERIFY(ClearWarehouseData(t.db()));
    VERIFY_BALANCES(t.db());
    VERIFY_SUMS(t.db(), g);
    // Rows may remain after clearing, but each must have zero lines, quantity and fund.
    QCOMPARE(count(t.db(), u"select count(*) from stockbalance where Lines<>0 or "
                           "abs(Qty)>1e-6 or abs(Fund)>1e-6"_s),
             0);
}

// Saves, re-saves with other lines and another warehouse, and deletes through the bill
// store.
void TestStockBalances::storedBills()
{
    ZD_FRESH_SCHEMA_DB(t);
    insertMasterData(t.db());
    whtest::loginAs(u"amy"_s);
    RPutin in = whtest::makeBill<RPutin>({1, 2, 3});
    QString msg;
    QVERIFY(TPutinBill2::Save(in, msg));
    VERIFY_BALANCES(t.db());
    // The re-save drops a line, changes a quantity and moves the bill to warehouse 2, so the
    // balances of warehouse 1 must be taken back.
    in.Lines.removeAt(1);
    in.Lines[0].Qty = 7.0;
    in.HouseId = 2;
    QVERIFY(TPutinBill2::Save(in, msg));
    VERIFY_BALANCES(t.db());
    RTakeout out = whtest::makeBill<RTakeout>({1, 3}, 2);
    QVERIFY(TTakeoutBill2::Save(out, msg));
    VERIFY_BALANCES(t.db());
    QVERIFY(TTakeoutBill2::Delete(out, msg));
    VERIFY_BALANCES(t.db());
    // Once the receipt moved to warehouse 2, warehouse 1 must hold no quantity.
    QCOMPARE(count(t.db(), u"select count(*) from stockbalance where HouseId=1 and Qty<>0"_s), 0);
    // The operator set by loginAs is reset, so it does not stay for later tests.
    ResetCurrentOperator();
}

// A database from before the balances: opened, it gets them with the same figures.
void TestStockBalances::olderDatabase()
{
    ZD_FRESH_SCHEMA_DB(t);
    TStockFixture fx(t.db());
    const TGenerated g = GenerateMovements(fx, 5, 120);
    dropBalances(t.db());
    QVERIFY(!t.db().Db().tables().contains(u"stockbalance"_s, Qt::CaseInsensitive));
    // Bills written while there is no table.
    fx.PutIn(g.houses.first(), g.last, {Line(g.wares.first(), 3, 2)});
    // Reopening brings in the table and fills it from all lines, including the receipt of 3
    // written without it.
    t.db().Open(t.connectionString());
    VERIFY_BALANCES(t.db());
    TGenerated more = g;
    more.qty[{g.houses.first(), g.wares.first()}] += 3;
    verifyGenerated(t.db(), more);
    VERIFY_SUMS(t.db(), g);
    // Kept from then on.
    fx.TakeOut(g.houses.first(), g.last, {Line(g.wares.first(), 1, 2)});
    VERIFY_BALANCES(t.db());
}

// A database of an earlier build: its triggers (named sb_, summing unrounded) left a
// residue in the balances. At open after a schema step they are replaced and the balances
// summed again.
void TestStockBalances::earlierTriggers()
{
    ZD_FRESH_SCHEMA_DB(t);
    TDatabase &db = t.db();
    TStockFixture fx(db);
    const int h = fx.House(u"库"_s);
    const int w = fx.Ware(u"A"_s);
    // Two receipt lines of 0.1 and 0.2, later issued as 0.3, so a plain floating sum would leave a
    // residue.
    fx.PutIn(h, QDate(2024, 1, 1), {TLine{w, 0.1, 1, 0.1}, TLine{w, 0.2, 1, 0.2}});
    DropBalanceTriggers(db);
    // The earlier trigger, as far as its name and a visible effect go.
    const QString earlier = u"sb_putindl_i"_s;
    // A residue like the one unrounded summing leaves is planted in the balance row.
    db.ExecSQL(u"update stockbalance set Qty=5.55e-17, Fund=-2.27e-13"_s);
    const QString effect = u"update stockbalance set Lines=Lines+100"_s;
    // A trigger under the earlier name is installed with an effect on Lines, so it would stand out
    // if it survived.
    for (const QString &s :
         db.Dialect().rowTrigger(earlier, u"putindl"_s, u"insert"_s, {}, {effect}))
        db.ExecSQL(s);
    // Lowering the version makes the next Open run a schema step, which replaces the triggers and
    // sums the balances again.
    db.ExecSQL(u"update schemaversion set Version=Version-1"_s);
    db.Open(t.connectionString());
    QSqlQuery q = db.OpenQuery(db.Dialect().triggerNamesQuery());
    while (q.next())
        QVERIFY2(!q.value(0).toString().startsWith(u"sb_"_s), qPrintable(q.value(0).toString()));
    fx.TakeOut(h, QDate(2024, 1, 2), {TLine{w, 0.3, 1, 0.3}});
    // 0.1 + 0.2 - 0.3 of each, kept exactly: zero, not 5.55e-17.
    q = db.OpenQuery(u"select Qty, Fund, Lines from stockbalance"_s);
    QVERIFY(q.next());
    QCOMPARE(q.value(0).toDouble(), 0.0);
    QCOMPARE(q.value(1).toDouble(), 0.0);
    // Three lines: the two receipt lines counted at open plus the issue line. Quantity and fund
    // are exactly 0, with no residue left.
    QCOMPARE(q.value(2).toInt(), 3);
    VERIFY_BALANCES(db);
}

// Two programs saving bills of the same wares at once: no lost update.
void TestStockBalances::twoWriters()
{
    ZD_FRESH_SCHEMA_DB(t);
    // SQLite lets one writer at a time into its file, so a race is only possible on PostgreSQL.
    if (engine != u"pg"_s)
        QSKIP("one writer at a time on a file");
    insertMasterData(t.db());
    whtest::loginAs(u"amy"_s);
    auto run = [&](bool putin, QString *error) {
        // The catch keeps a database error inside the thread, because an exception escaping a
        // std::thread ends the program.
        try {
            // Each thread opens its own connection and passes it to Save.
            TDatabase db;
            db.Open(t.connectionString());
            for (int i = 0; i < 20; ++i) {
                QString msg;
                bool ok;
                if (putin) {
                    RPutin b = whtest::makeBill<RPutin>({1, 2, 3});
                    ok = TPutinBill2::Save(b, msg, {}, nullptr, &db);
                } else {
                    // The issue thread uses the same wares as the receipts, listed in reverse
                    // order.
                    RTakeout b = whtest::makeBill<RTakeout>({3, 2, 1});
                    ok = TTakeoutBill2::Save(b, msg, {}, nullptr, &db);
                }
                if (!ok) {
                    *error = msg;
                    return;
                }
            }
        } catch (const EDatabaseError &e) {
            *error = e.message();
        }
    };
    QString e1, e2;
    std::thread a(run, true, &e1), b(run, false, &e2);
    a.join();
    b.join();
    // Both threads must finish all 20 saves without an error, and the balances must still match
    // the lines.
    QCOMPARE(e1, QString());
    QCOMPARE(e2, QString());
    VERIFY_BALANCES(t.db());
    ResetCurrentOperator();
}

QTEST_GUILESS_MAIN(TestStockBalances)
#include "test_stockbalances.moc"
