// Random decimal movements against a reference kept in whole units (thousandths of a
// quantity, cents of an amount): every figure the stock report, the ledgers, the totals and
// the kept balances give must be the decimal figure, and no shown text an exponent.

#include "core/AppSettings.h"
#include "core/Database.h"
#include "core/DisplaySettings.h"
#include "core/Operator.h"
#include "tests/support/TestDb.h"
#include "tests/warehouse/StockFixture.h"
#include "warehouse/stock/HouseDetailSet.h"
#include "warehouse/stock/HouseStockSet.h"
#include "warehouse/stock/HouseTotalSet.h"
#include "warehouse/stock/StockWhere.h"
#include "warehouse/stock/WareDetailSetH.h"
#include "warehouse/stock/WareStockSet.h"
#include "warehouse/stock/WareStockWhere.h"
#include "warehouse/stock/WareTotalSet.h"

#include <QRandomGenerator>
#include <QSqlQuery>
#include <QtTest>
#include <climits>
#include <functional>
#include <map>
#include <memory>
#include <optional>

using namespace zdtest;

namespace {

using Units = qint64;

// n/d rounded half away from zero.
Units divRound(Units n, Units d)
{
    // C++ division truncates toward zero, so q starts as the truncated quotient and r carries the
    // sign of n. For example, n = 7 and d = 2 give q = 3 and r = 1; since 2·1 ≥ 2, q becomes 4.
    // For n = −7 and d = 2, q = −3 and r = −1; the signs differ, so q becomes −4. d must not be
    // zero.
    Units q = n / d;
    const Units r = n % d;
    // A remainder of at least half the divisor rounds up in magnitude, so an exact half goes away
    // from zero.
    if (2 * (r < 0 ? -r : r) >= (d < 0 ? -d : d))
        q += ((n < 0) == (d < 0)) ? 1 : -1;
    return q;
}

// Matches both the price format set in init and the 10^4 divisor of fromPrice, so Price fields can
// be compared exactly against priceOf.
constexpr int kPriceDecimals = 4;

// The price of an amount in cents over a quantity in thousandths, in 1/10^4.
Units priceOf(Units cents, Units milli)
{
    // (cents/100) / (milli/1000) units, scaled by 10^4, gives cents·100000/milli. For example,
    // 1234 cents over 3000 thousandths is 123400000/3000 = 41133.3, which rounds to 41133, shown
    // as 4.1133. Every caller first checks that milli is nonzero.
    return divRound(cents * 100000, milli);
}

// These conversions give the double nearest to the decimal figure, and checks compare against them
// with ==. A report therefore passes only if it produces that same nearest double.
double fromMilli(Units u)
{
    return double(u) / 1000;
}
double fromCents(Units u)
{
    return double(u) / 100;
}
double fromPrice(Units u)
{
    return double(u) / 10000;
}

enum class Kind { In, Out, Move, Regulate };

// One line of a generated bill, held in whole units so the reference sums stay exact.
struct Move
{
    Kind kind;
    int sign = 1; // the bill's SignId (stock-in and stock-out)
    // The offset in days from World::first; with one bill a day it is also the bill's index.
    int day = 0;
    // house is the line's warehouse, and for a transfer the source. to is the next warehouse in
    // the list, and only transfers read it.
    int house = 0, to = 0;
    int ware = 0;
    Units milli = 0, cents = 0; // the line as stored (a stocktake loss negative)
};

// The signed effect of a line on one warehouse; 0 when it does not touch it.
struct Effect
{
    Units milli = 0, cents = 0;
    // Separates a line that involves the warehouse but has a zero figure from one that does not
    // involve it at all; the house ledger uses it to count rows.
    bool touches = false;
};

// A stock-in adds the line, scaled by the bill's sign; a stock-out subtracts it, scaled the same
// way. A transfer adds to the receiving warehouse and subtracts from the source. A stocktake
// applies the stored signed figures. Transfers and stocktakes ignore sign.
Effect effectOn(const Move &m, int house)
{
    switch (m.kind) {
    case Kind::In:
        if (m.house == house)
            return {m.sign * m.milli, m.sign * m.cents, true};
        break;
    case Kind::Out:
        if (m.house == house)
            return {-m.sign * m.milli, -m.sign * m.cents, true};
        break;
    case Kind::Move:
        if (m.to == house)
            return {m.milli, m.cents, true};
        if (m.house == house)
            return {-m.milli, -m.cents, true};
        break;
    case Kind::Regulate:
        if (m.house == house)
            return {m.milli, m.cents, true};
        break;
    }
    return {};
}

// Over all warehouses transfers are left out (they net to zero).
Effect effectOnAll(const Move &m)
{
    // For every kind except transfers, the effect on the line's own warehouse is also its effect
    // on the total.
    if (m.kind == Kind::Move)
        return {};
    return effectOn(m, m.house);
}

// The warehouses and wares the fixture created, and the lines it was fed, in the order they were
// written.
struct World
{
    QList<int> houses, wares;
    QList<Move> moves; // in date order, one bill a day
    QDate first;
    // Day n of the run, counted from first.
    QDate day(int n) const { return first.addDays(n); }
    // Each warehouse, then all of them (-1).
    QList<int> housesAndAll() const { return houses + QList<int>{-1}; }
};

// decimals picks the step 10^(3−decimals) in thousandths, and the quantity is step·k with k from 1
// to 30000/step. For example, 1 decimal gives a step of 100 and 0.1 to 30.0 units. The result is
// never zero.
Units randomMilli(QRandomGenerator &rng)
{
    // 1 to 3 decimals.
    const int decimals = 1 + int(rng.bounded(3));
    Units step = 1;
    for (int i = decimals; i < 3; ++i)
        step *= 10;
    return step * (1 + rng.bounded(30000 / int(step)));
}

// Writes one bill per day through the fixture and records each line. stock keeps the running
// (thousandths, cents) per (warehouse, ware) across the bills already written; it is used only to
// pick stock-outs and transfers that empty a ware.
World generate(TStockFixture &fx, quint32 seed, int bills)
{
    QRandomGenerator rng(seed);
    World w;
    w.first = QDate(2024, 1, 1);
    for (int h = 0; h < 3; ++h)
        w.houses << fx.House(QStringLiteral("库%1").arg(h + 1));
    for (int i = 0; i < 5; ++i)
        w.wares << fx.Ware(QStringLiteral("W%1").arg(i + 1));
    std::map<std::pair<int, int>, std::pair<Units, Units>> stock;
    for (int b = 0; b < bills; ++b) {
        // In and Out each get 35 of 100 picks, and Move and Regulate get 15 each.
        const int pick = int(rng.bounded(100));
        Kind kind = pick < 35   ? Kind::In
                    : pick < 70 ? Kind::Out
                    : pick < 85 ? Kind::Move
                                : Kind::Regulate;
        // One bill in five gets sign −1. That reverses a stock-in or a stock-out.
        const int sign = rng.bounded(5) == 0 ? -1 : 1;
        const int house = w.houses.at(int(rng.bounded(w.houses.size())));
        // Wraps to the first warehouse after the last, so with three warehouses to never equals
        // house.
        const int to = w.houses.at((w.houses.indexOf(house) + 1) % w.houses.size());
        // Each line removes its ware from a copy of the list, so one bill never repeats a ware. It
        // has 1 to 3 lines.
        QList<int> wares = w.wares;
        QList<TLine> lines;
        QList<Move> made;
        for (int n = 1 + int(rng.bounded(3)); n > 0; --n) {
            const int ware = wares.takeAt(int(rng.bounded(wares.size())));
            Move m{kind, sign, b, house, to, ware, randomMilli(rng), 0};
            const Units priceCents = 1 + rng.bounded(20000);
            // Amount = quantity × unit price, rounded to cents. For example, 1500 thousandths at
            // 333 cents gives 499500/1000 = 499.5, which rounds to 500 cents.
            m.cents = divRound(m.milli * priceCents, 1000);
            // operator[] inserts a zero balance if none exists. The reference is read before this
            // bill's update at the end of the loop, so it holds the balance left by the earlier
            // bills.
            const auto &held = stock[{house, ware}];
            // Some stock-outs and transfers take what is held, to zero.
            if ((kind == Kind::Out || kind == Kind::Move) && sign == 1 && held.first > 0 &&
                rng.bounded(3) == 0) {
                // The line takes the whole held quantity. Half the time it also takes the whole
                // held fund, which leaves both figures at zero.
                m.milli = held.first;
                m.cents = rng.bounded(2) ? held.second : m.cents;
            }
            // Half of the stocktakes become losses, with quantity and amount both negative.
            if (kind == Kind::Regulate && rng.bounded(2)) {
                m.milli = -m.milli;
                m.cents = -m.cents;
            }
            // Recovers a cents unit price from the stored amount and quantity. The fixture
            // receives its absolute value, because a loss has a negative amount but its price is
            // positive.
            const Units price = divRound(m.cents * 1000, m.milli); // cents
            lines << TLine{ware, fromMilli(m.milli), fromCents(price < 0 ? -price : price),
                           fromCents(m.cents)};
            made << m;
        }
        switch (kind) {
        case Kind::In:
            fx.PutIn(house, w.day(b), lines, sign);
            break;
        case Kind::Out:
            fx.TakeOut(house, w.day(b), lines, sign);
            break;
        case Kind::Move:
            fx.Move(house, to, w.day(b), lines);
            break;
        case Kind::Regulate:
            fx.Regulate(house, w.day(b), lines);
            break;
        }
        // The reference map is updated after the bill is written. Each warehouse gets its effect,
        // so a transfer moves stock between two of them.
        for (const Move &m : made) {
            for (int h : w.houses) {
                const Effect e = effectOn(m, h);
                stock[{h, m.ware}].first += e.milli;
                stock[{h, m.ware}].second += e.cents;
            }
            w.moves << m;
        }
    }
    return w;
}

// The summed effect over moves of days [from, to] on a warehouse (-1: all).
Effect sum(const World &w, int house, int ware, int from, int to)
{
    // Days are inclusive on both ends. With from 0 and to beginDay−1 this gives an opening
    // balance; a negative to gives an empty sum.
    Effect s;
    for (const Move &m : w.moves) {
        if (m.ware != ware || m.day < from || m.day > to)
            continue;
        const Effect e = house < 0 ? effectOnAll(m) : effectOn(m, house);
        s.milli += e.milli;
        s.cents += e.cents;
        s.touches = s.touches || e.touches;
    }
    return s;
}

// Every numeric cell of every row of the set shown without an exponent.
void checkTexts(TDataSet &set, const char *what)
{
    // Scans every row, not only the rows checked later, and stops the test at the first numeric
    // display text that contains an 'e' in either case.
    for (set.First(); !set.Eof(); set.Next())
        for (int i = 0; i < set.FieldCount(); ++i) {
            TField *f = set.Field(i);
            if (!f->IsNumeric())
                continue;
            const QString text = f->DisplayText();
            if (text.contains(QLatin1Char('e'), Qt::CaseInsensitive))
                QFAIL(qPrintable(QStringLiteral("%1 %2: \"%3\"")
                                     .arg(QLatin1String(what), f->FieldName(), text)));
        }
}

// The field's value as expected: empty for nullopt, else exactly the decimal.
bool same(TField *f, std::optional<double> want, QString &why, const QString &where)
{
    // Exact equality with no tolerance. The message prints 17 significant digits, so two different
    // nearest doubles can be told apart.
    const bool ok = want ? (!f->IsNull() && f->AsFloat() == *want) : f->IsNull();
    if (!ok)
        why =
            QStringLiteral("%1 %2: %3, want %4")
                .arg(where, f->FieldName(),
                     f->IsNull() ? QStringLiteral("empty") : QString::number(f->AsFloat(), 'g', 17),
                     want ? QString::number(*want, 'g', 17) : QStringLiteral("empty"));
    return ok;
}

// The do-while makes the macro a single statement. QFAIL returns from the enclosing function, so
// EXPECT ends the current check routine rather than only the test function.
#define EXPECT(field, want, where)                                                                 \
    do {                                                                                           \
        QString why_;                                                                              \
        if (!same(field, want, why_, where))                                                       \
            QFAIL(qPrintable(why_));                                                               \
    } while (0)

// A zero figure is expected as an empty field, not as 0.
std::optional<double> qtyOrEmpty(Units milli)
{
    return milli ? std::optional<double>(fromMilli(milli)) : std::nullopt;
}
std::optional<double> fundOrEmpty(Units cents)
{
    return cents ? std::optional<double>(fromCents(cents)) : std::nullopt;
}

// On success the set is left on the matching row, and the field reads that follow depend on this.
// On failure it is left at Eof.
bool locate(TDataSet &set, const char *field, int id)
{
    for (set.First(); !set.Eof(); set.Next())
        if (set.FieldByName(QLatin1String(field))->AsInteger() == id)
            return true;
    return false;
}

} // namespace

class TestDecimalStock : public QObject
{
    Q_OBJECT

private slots:
    // Each test function runs once for every global data row added here, combined with its own
    // data rows.
    void initTestCase_data() { addEngineRows(); }
    void init()
    {
        ResetAppSettings();
        // Price fields are expected with four decimals, as produced by priceOf and fromPrice.
        PriceFormat = DecimalFormat(kPriceDecimals);
        // Quantities and prices of the warehouses shown.
        CurrentOperator().LoginId = QStringLiteral("u1");
        CurrentOperator().Rights = QStringLiteral(",2031,2025,");
    }
    void cleanup()
    {
        // Settings and the operator are restored after every run, so one data row cannot leak its
        // state into the next.
        ResetAppSettings();
        ResetCurrentOperator();
    }

    void figures_data();
    void figures();

private:
    void checkBalances(TDatabase &db, const World &w);
    void checkStockSets(const World &w, int endDay);
    void checkWareLedger(const World &w, int beginDay, int endDay);
    void checkHouseLedger(const World &w, int beginDay, int endDay);
    void checkWareTotals(const World &w, int beginDay, int endDay);
    void checkHouseTotals(const World &w, int beginDay, int endDay);
};

void TestDecimalStock::figures_data()
{
    QTest::addColumn<quint32>("seed");
    // A fixed seed makes each row's generated world repeatable, so a failure can be reproduced.
    for (quint32 seed : {11u, 2024u, 90125u})
        QTest::newRow(qPrintable(QStringLiteral("seed-%1").arg(seed))) << seed;
}

void TestDecimalStock::figures()
{
    ZD_FRESH_SCHEMA_DB(t);
    QFETCH(quint32, seed);
    TStockFixture fx(t.db());
    const int bills = 36;
    const World w = generate(fx, seed, bills);
    // With 36 bills the period runs from day 12 to day 32. Days 0–11 form the opening balances,
    // and days 33–35 fall after the period, so only the balances and the all-date stock set
    // include them.
    const int beginDay = bills / 3, endDay = bills - 4;
    checkBalances(t.db(), w);
    checkStockSets(w, endDay);
    checkWareLedger(w, beginDay, endDay);
    checkHouseLedger(w, beginDay, endDay);
    checkWareTotals(w, beginDay, endDay);
    checkHouseTotals(w, beginDay, endDay);
}

// Each stored balance must equal the reference over every day. The location is appended to both
// sides so that a failing QCOMPARE shows which warehouse and ware failed.
void TestDecimalStock::checkBalances(TDatabase &db, const World &w)
{
    QSqlQuery q =
        db.OpenQuery(QStringLiteral("select HouseId, WareId, Qty, Fund from stockbalance"));
    int rows = 0;
    while (q.next()) {
        ++rows;
        const Effect s = sum(w, q.value(0).toInt(), q.value(1).toInt(), 0, INT_MAX);
        const QString at =
            QStringLiteral("stockbalance %1/%2").arg(q.value(0).toInt()).arg(q.value(1).toInt());
        QCOMPARE(QString::number(q.value(2).toDouble(), 'g', 17) + QLatin1Char(' ') + at,
                 QString::number(fromMilli(s.milli), 'g', 17) + QLatin1Char(' ') + at);
        QCOMPARE(QString::number(q.value(3).toDouble(), 'g', 17) + QLatin1Char(' ') + at,
                 QString::number(fromCents(s.cents), 'g', 17) + QLatin1Char(' ') + at);
    }
    // Guards against an empty table, which would otherwise pass without any comparison.
    QVERIFY(rows > 0);
}

// Stock up to endDay, per warehouse and for all of them. A missing row is allowed only when zero
// stock is hidden and the quantity is zero; when hiding, a present row must have a nonzero
// quantity. A zero quantity with a leftover fund still shows the fund and an empty price.
void TestDecimalStock::checkStockSets(const World &w, int endDay)
{
    // One warehouse, all warehouses, hiding zero or not.
    const QList<int> houses = w.housesAndAll();
    for (bool hideZero : {false, true}) {
        for (int house : houses) {
            TWareStockSetH set;
            RWareStockHWhere where;
            where.House.Id = house;
            where.EndDate = w.day(endDay);
            where.HideZero = hideZero;
            set.Query(where);
            checkTexts(set, "分仓库存");
            for (int ware : w.wares) {
                const Effect s = sum(w, house, ware, 0, endDay);
                const QString at = QStringLiteral("house %1 ware %2").arg(house).arg(ware);
                if (!locate(set, "WareId", ware)) {
                    QVERIFY2(hideZero && s.milli == 0, qPrintable(at));
                    continue;
                }
                QVERIFY2(!hideZero || s.milli != 0, qPrintable(at));
                EXPECT(set.StockFld(), qtyOrEmpty(s.milli), at);
                EXPECT(set.FundFld(), fundOrEmpty(s.cents), at);
                EXPECT(set.FieldByName(QStringLiteral("Price")),
                       s.milli ? std::optional(fromPrice(priceOf(s.cents, s.milli))) : std::nullopt,
                       at);
            }
        }
        // The overview sums the per-warehouse references itself. Its per-warehouse columns are
        // named Stock and Fund followed by the warehouse id.
        TWareStockSetAll all;
        RWareStockWhere where;
        where.EndDate = w.day(endDay);
        where.HideZero = hideZero;
        all.Query(where);
        checkTexts(all, "库存一览表");
        for (int ware : w.wares) {
            Units milli = 0, cents = 0;
            for (int h : w.houses) {
                const Effect s = sum(w, h, ware, 0, endDay);
                milli += s.milli;
                cents += s.cents;
            }
            const QString at = QStringLiteral("all ware %1").arg(ware);
            if (!locate(all, "WareId", ware)) {
                QVERIFY2(hideZero && milli == 0, qPrintable(at));
                continue;
            }
            QVERIFY2(!hideZero || milli != 0, qPrintable(at));
            for (int h : w.houses) {
                const Effect s = sum(w, h, ware, 0, endDay);
                EXPECT(all.FieldByName(QStringLiteral("Stock%1").arg(h)), qtyOrEmpty(s.milli), at);
                EXPECT(all.FieldByName(QStringLiteral("Fund%1").arg(h)), fundOrEmpty(s.cents), at);
            }
            EXPECT(all.StockFld(), qtyOrEmpty(milli), at);
            EXPECT(all.FundFld(), fundOrEmpty(cents), at);
            EXPECT(all.FieldByName(QStringLiteral("Price")),
                   milli ? std::optional(fromPrice(priceOf(cents, milli))) : std::nullopt, at);
        }
    }
    // The stock of each ware in every warehouse, all dates.
    for (int ware : w.wares) {
        // Across all dates every warehouse must be listed, and zero figures are expected as 0 here
        // rather than empty.
        THouseStockSet set;
        set.Query(ware);
        checkTexts(set, "分仓库存");
        for (int h : w.houses) {
            QVERIFY(locate(set, "HouseId", h));
            const Effect s = sum(w, h, ware, 0, INT_MAX);
            const QString at = QStringLiteral("house stock %1/%2").arg(h).arg(ware);
            EXPECT(set.StockQtyFld(), fromMilli(s.milli), at);
            EXPECT(set.CostFundFld(), fromCents(s.cents), at);
            EXPECT(set.AvgPriceFld(),
                   s.milli ? std::optional(fromPrice(priceOf(s.cents, s.milli))) : std::nullopt,
                   at);
        }
    }
}

void TestDecimalStock::checkWareLedger(const World &w, int beginDay, int endDay)
{
    for (int house : w.housesAndAll())
        for (int ware : w.wares) {
            TWareDetailSetH set;
            RWareDetailWhereH where;
            where.House.Id = house;
            where.Ware.Id = ware;
            where.BeginDate = w.day(beginDay);
            where.EndDate = w.day(endDay);
            set.Query(where);
            checkTexts(set, "存货明细账");
            // The first row holds the opening balance as of beginDay−1; each following row is one
            // line inside the period that changes the quantity, in the order the lines were
            // generated.
            const Effect open = sum(w, house, ware, 0, beginDay - 1);
            Units milli = open.milli, cents = open.cents;
            auto price = [&]() -> std::optional<double> {
                // Unlike the stock sets, the ledger price is empty unless the running quantity is
                // positive.
                return milli > 0 ? std::optional(fromPrice(priceOf(cents, milli))) : std::nullopt;
            };
            const QString at0 = QStringLiteral("ledger %1/%2 opening").arg(house).arg(ware);
            set.First();
            EXPECT(set.StockQtyFld(), fromMilli(milli), at0);
            EXPECT(set.StockFundFld(), fromCents(cents), at0);
            EXPECT(set.StockPriceFld(), price(), at0);
            int row = 0;
            for (const Move &m : w.moves) {
                if (m.ware != ware || m.day < beginDay || m.day > endDay)
                    continue;
                const Effect e = house < 0 ? effectOnAll(m) : effectOn(m, house);
                // Transfers have no effect on the all-warehouse total and zero-quantity effects
                // add no row, so both are skipped without advancing the set.
                if (!e.touches || e.milli == 0)
                    continue;
                set.Next();
                ++row;
                const QString at =
                    QStringLiteral("ledger %1/%2 row %3").arg(house).arg(ware).arg(row);
                QVERIFY2(!set.Eof(), qPrintable(at));
                milli += e.milli;
                cents += e.cents;
                EXPECT(set.StockQtyFld(), fromMilli(milli), at);
                EXPECT(set.StockFundFld(), fromCents(cents), at);
                EXPECT(set.StockPriceFld(), price(), at);
                // Amounts show with their cents.
                QCOMPARE(set.StockFundFld()->DisplayText(),
                         QString::number(fromCents(cents), 'f', 2));
            }
            // The ledger must end with the last period line, with no extra rows.
            set.Next();
            QVERIFY(set.Eof());
        }
}

void TestDecimalStock::checkHouseLedger(const World &w, int beginDay, int endDay)
{
    // The opening is the fund over all wares. For the all-warehouse ledger, transfers touch
    // nothing and so add no row.
    for (int house : w.housesAndAll()) {
        THouseDetailSet set;
        RHouseDetailWhere where;
        where.House.Id = house;
        where.BeginDate = w.day(beginDay);
        where.EndDate = w.day(endDay);
        set.Query(where);
        checkTexts(set, "仓库明细账");
        Units cents = 0;
        for (int ware : w.wares)
            cents += sum(w, house, ware, 0, beginDay - 1).cents;
        set.First();
        EXPECT(set.BalanceFld(), fromCents(cents), QStringLiteral("house ledger opening"));
        int row = 0;
        for (const Move &m : w.moves) {
            if (m.day < beginDay || m.day > endDay)
                continue;
            const Effect e = house < 0 ? effectOnAll(m) : effectOn(m, house);
            if (!e.touches)
                continue;
            set.Next();
            ++row;
            const QString at = QStringLiteral("house ledger %1 row %2").arg(house).arg(row);
            QVERIFY2(!set.Eof(), qPrintable(at));
            cents += e.cents;
            EXPECT(set.BalanceFld(), fromCents(cents), at);
        }
    }
}

void TestDecimalStock::checkWareTotals(const World &w, int beginDay, int endDay)
{
    for (bool perHouse : {false, true}) {
        const QList<int> houses = perHouse ? w.houses : QList<int>{-1};
        for (int house : houses) {
            // A per-warehouse run uses TWareTotalSetH through its TWareTotalSet base; an overall
            // run uses the base with house −1. made owns either one.
            std::unique_ptr<TWareTotalSet> made =
                perHouse ? std::make_unique<TWareTotalSetH>() : std::make_unique<TWareTotalSet>();
            TWareTotalSet &set = *made;
            RWareTotalWhere where;
            where.House.Id = house;
            where.BeginDate = w.day(beginDay);
            where.EndDate = w.day(endDay);
            set.Query(where);
            checkTexts(set, "存货汇总");
            for (int ware : w.wares) {
                QVERIFY(locate(set, "WareId", ware));
                const QString at = QStringLiteral("totals %1/%2").arg(house).arg(ware);
                auto fld = [&set](const char *name) {
                    return set.FieldByName(QLatin1String(name));
                };
                const Effect a = sum(w, house, ware, 0, beginDay - 1);
                const Effect z = sum(w, house, ware, 0, endDay);
                // A holds the figures as of the day before the period and Z those at its end.
                EXPECT(fld("StockA"), qtyOrEmpty(a.milli), at);
                EXPECT(fld("FundA"), fundOrEmpty(a.cents), at);
                EXPECT(fld("StockZ"), qtyOrEmpty(z.milli), at);
                EXPECT(fld("FundZ"), fundOrEmpty(z.cents), at);
                EXPECT(fld("PingHeing"), std::nullopt, at);
                // The period sums of a kind: empty without a line of it.
                struct Part
                {
                    const char *qty, *fund;
                    Kind kind;
                    int side; // transfers: 1 in, -1 out
                };
                // Each kind's period sum is built from the raw lines. It is empty when no line of
                // that kind falls in the period, even if its lines add up to zero.
                QList<Part> parts{{"InQty", "InFund", Kind::In, 0},
                                  {"OutQty", "OutFund", Kind::Out, 0},
                                  {"ReguQty", "ReguFund", Kind::Regulate, 0}};
                if (perHouse)
                    parts << Part{"MoveInQty", "MoveInFund", Kind::Move, 1}
                          << Part{"MoveOutQty", "MoveOutFund", Kind::Move, -1};
                Units moveMilli = 0, moveCents = 0;
                for (const Part &p : parts) {
                    Units milli = 0, cents = 0;
                    bool any = false;
                    for (const Move &m : w.moves) {
                        if (m.ware != ware || m.kind != p.kind || m.day < beginDay ||
                            m.day > endDay)
                            continue;
                        // With house −1 every warehouse's lines count; otherwise only the line's
                        // own warehouse.
                        if (p.side == 0 && house > 0 && m.house != house)
                            continue;
                        // A transfer counts as coming in at its receiving warehouse and as going
                        // out at its source.
                        if (p.side != 0 && (p.side > 0 ? m.to : m.house) != house)
                            continue;
                        any = true;
                        // Stock-in and stock-out lines count with their bill's direction.
                        const int sign = (p.kind == Kind::In || p.kind == Kind::Out) ? m.sign : 1;
                        milli += sign * m.milli;
                        cents += sign * m.cents;
                    }
                    EXPECT(fld(p.qty), any ? std::optional(fromMilli(milli)) : std::nullopt, at);
                    EXPECT(fld(p.fund), any ? std::optional(fromCents(cents)) : std::nullopt, at);
                    if (p.side) {
                        // MoveQty and MoveFund are the net figures, transfers in minus transfers
                        // out.
                        moveMilli += p.side * milli;
                        moveCents += p.side * cents;
                    }
                }
                if (perHouse) {
                    EXPECT(fld("MoveQty"), qtyOrEmpty(moveMilli), at);
                    EXPECT(fld("MoveFund"), fundOrEmpty(moveCents), at);
                }
            }
        }
    }
}

void TestDecimalStock::checkHouseTotals(const World &w, int beginDay, int endDay)
{
    // A single query covers all warehouses; each warehouse's row is then located and checked.
    THouseTotalSet set;
    RHouseTotalWhere where;
    where.BeginDate = w.day(beginDay);
    where.EndDate = w.day(endDay);
    set.Query(where);
    checkTexts(set, "仓库汇总");
    for (int house : w.houses) {
        QVERIFY(locate(set, "HouseId", house));
        const QString at = QStringLiteral("house totals %1").arg(house);
        Units begin = 0, end = 0;
        for (int ware : w.wares) {
            // Opening and closing funds are summed over all wares of the warehouse.
            begin += sum(w, house, ware, 0, beginDay - 1).cents;
            end += sum(w, house, ware, 0, endDay).cents;
        }
        EXPECT(set.FieldByName(QStringLiteral("BeginFund")), fromCents(begin), at);
        EXPECT(set.FieldByName(QStringLiteral("EndFund")), fromCents(end), at);
        // Each pair of codes: the lines of the first, of the second, and their difference.
        struct Group
        {
            const char *name;
            std::function<int(const Move &)> side; // 0: not this group, 1 first, 2 second
        };
        const QList<Group> groups{
            {"InFund",
             [&](const Move &m) {
                 // Side 1 is a normal stock-in bill and side 2 a reversed one. Amounts are kept
                 // positive, so the difference in column 9 is the net stock-in. For example,
                 // 500.00 in and a reversed 120.00 give 500, 120 and 380.
                 return m.kind == Kind::In && m.house == house ? (m.sign > 0 ? 1 : 2) : 0;
             }},
            {"OutFund",
             [&](const Move &m) {
                 return m.kind == Kind::Out && m.house == house ? (m.sign > 0 ? 1 : 2) : 0;
             }},
            {"MoveFund",
             [&](const Move &m) {
                 // Transfers into this warehouse are side 1 and transfers out of it are side 2.
                 return m.kind != Kind::Move ? 0 : m.to == house ? 1 : m.house == house ? 2 : 0;
             }},
            {"ReguFund",
             [&](const Move &m) {
                 // Gains, including zero amounts, are side 1 and losses are side 2.
                 return m.kind == Kind::Regulate && m.house == house ? (m.cents >= 0 ? 1 : 2) : 0;
             }},
        };
        for (const Group &g : groups) {
            Units cents[2] = {0, 0};
            bool any[2] = {false, false};
            for (const Move &m : w.moves) {
                if (m.day < beginDay || m.day > endDay)
                    continue;
                const int side = g.side(m);
                if (!side)
                    continue;
                any[side - 1] = true;
                // A stocktake loss is summed as a positive figure.
                cents[side - 1] += (m.kind == Kind::Regulate && side == 2) ? -m.cents : m.cents;
            }
            const QString name = QLatin1String(g.name);
            for (int k = 0; k < 2; ++k)
                EXPECT(set.FieldByName(name + QString::number(k)),
                       any[k] ? std::optional(fromCents(cents[k])) : std::nullopt, at);
            // Column 9 is expected as a number even when both sides are empty, in which case it is
            // 0.
            EXPECT(set.FieldByName(name + QStringLiteral("9")), fromCents(cents[0] - cents[1]), at);
        }
    }
}

QTEST_GUILESS_MAIN(TestDecimalStock)
#include "test_decimalstock.moc"
