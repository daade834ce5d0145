/*
 * Builds a reproducible warehouse data set for benchmarks: TWarehouseGenerator is given a database
 * and a size, and its Generate returns a TWarehouseData summary that tests use to pick what to
 * measure. Generate runs the private steps in a fixed order. masters() fills the ware prices and
 * sizes the stock grid. popularity() builds the rank table that pickWare draws from. carry() and
 * then bills() draw wares and keep m_stock as a running stock per house and ware. Every random
 * value comes from the one seeded QRandomGenerator, so the same seed and size always give the same
 * rows and summary.
 */
#pragma once

// A deterministic warehouse data set for the warehouse benchmark: wares in a class tree
// with all four costing methods, warehouses, bills of the four kinds with returns, a
// popularity that gives the busiest wares thousands of lines, a few negative stocks, and
// one earlier carry-forward. Written with multi-row inserts of generated numbers only; the
// stock balances are summed from the lines once at the end rather than kept line by line.

#include "core/Database.h"
#include "core/schema/StockBalances.h"
#include "tests/support/BalanceTriggers.h"

#include <QDate>
#include <QElapsedTimer>
#include <QRandomGenerator>
#include <QSqlError>
#include <QSqlQuery>
#include <QStringList>
#include <QVector>
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <stdexcept>

namespace zdbench {

// The target volume of one data set: ware, warehouse, bill and line counts, and the number of
// months the bills are spread over.
struct TWarehouseSize
{
    const char *name;
    int wares;
    int houses;
    int bills;
    int lines;
    int months;
};

// Each size spreads 10 lines per bill on average, for example 50,000 / 5,000 for S; M and L differ
// only in bills, lines and months.
inline const TWarehouseSize kSizeS{"S", 2000, 3, 5000, 50000, 12};
inline const TWarehouseSize kSizeM{"M", 20000, 10, 100000, 1000000, 36};
inline const TWarehouseSize kSizeL{"L", 20000, 10, 500000, 5000000, 60};

// What Generate returns: the date range and the counts a benchmark needs to find its busy wares
// and to check totals.
struct TWarehouseData
{
    TWarehouseSize size;
    QDate first;     // first bill date
    QDate last;      // last bill date
    QDate carryDate; // date of the earlier carry-forward
    // Id of the ware with popularity rank 0, which is the most likely draw of pickWare.
    int busiestWare = 0;
    QList<int> saleWares; // 20 different wares drawn by popularity: a stock-out to save
    // Lines written for busiestWare, over all four bill kinds.
    int busiestLines = 0;
    // House and ware cells whose running stock ends below zero after all bills, counted from
    // m_stock.
    int negativePairs = 0;
    // Rows written to carrydl; a house and ware pair drawn twice gives two rows, so this is not a
    // count of distinct pairs.
    int carryRows = 0;
    qint64 lineCounts[4] = {0, 0, 0, 0}; // in, out, transfer, stocktake lines
};

class TWarehouseGenerator
{
public:
    // The generator does nothing until Generate is called; the seed alone fixes every random draw.
    TWarehouseGenerator(TDatabase &db, const TWarehouseSize &size, quint32 seed = 20240517)
        : m_db(db), m_rng(seed)
    {
        m_data.size = size;
        m_data.first = QDate(2021, 1, 1);
        // The bills run over whole months from the first day, for example S: 2021-01-01 to
        // 2021-12-31; the carry-forward ends the day before the first bill.
        m_data.last = m_data.first.addMonths(size.months).addDays(-1);
        m_data.carryDate = m_data.first.addDays(-1);
    }

    // Drops the balance triggers, fills all tables in one transaction, then builds balances and
    // statistics; it throws std::runtime_error from exec on any failing statement.
    TWarehouseData Generate()
    {
        // A trigger per line costs more than the line itself, and on PostgreSQL the balance
        // rows updated again and again within one transaction grow ever longer chains of
        // versions: the balances are built from the finished lines instead.
        zdtest::DropBalanceTriggers(m_db);
        // SQLite's page cache of a few megabytes spills the index pages the lines are sorted
        // into and reads them back again and again: a large one while writing, then the
        // size the program works with.
        QString cacheSize;
        if (m_db.Dialect().isSQLite()) {
            QSqlQuery q(m_db.Db());
            if (q.exec(QStringLiteral("pragma cache_size")) && q.next())
                cacheSize = q.value(0).toString();
            // A negative cache_size is in KiB in SQLite, so this asks for 512 MiB.
            exec(QStringLiteral("pragma cache_size=-524288"));
        }
        // Clears existing stock-in types so the row with Id 1 can be inserted.
        exec(QStringLiteral("delete from putintype"));
        exec(QStringLiteral(
            "insert into putintype(Id, Name, Corp, Dept) values (1, '采购入库', 1, 0)"));
        exec(QStringLiteral(
            "insert into takeoutype(Id, Name, Corp, Dept) values (1, '销售出库', 1, 0)"));
        exec(QStringLiteral("insert into departments(Id, Name) values (1, '销售部'), (2, "
                            "'工程部'), (3, '采购部')"));
        // popularity must run before carry and bills, which draw wares through pickWare, and
        // masters before both, as it sizes m_price and m_stock.
        m_db.BeginTrans();
        masters();
        popularity();
        carry();
        bills();
        // Drawn after the bills, these draws do not shift any generated row; the loop ends only
        // with 20 distinct wares, so it needs at least 20 wares.
        while (m_data.saleWares.size() < 20) {
            const int w = pickWare();
            if (!m_data.saleWares.contains(w))
                m_data.saleWares << w;
        }
        m_db.CommitTrans();
        // The triggers were dropped, so balances exist only once this sums the committed lines.
        RebuildStockBalances(m_db);
        // Refreshes the planner statistics after the bulk load.
        exec(QStringLiteral("analyze"));
        if (!cacheSize.isEmpty())
            exec(QStringLiteral("pragma cache_size=") + cacheSize);
        return m_data;
    }

private:
    // Runs one statement; on failure it throws the driver error text together with the first 200
    // characters of the SQL.
    void exec(const QString &sql)
    {
        QSqlQuery q(m_db.Db());
        if (!q.exec(sql))
            throw std::runtime_error(
                (q.lastError().text() + QStringLiteral(" / ") + sql.left(200)).toStdString());
    }

    // Inserts the rows once there are enough for one statement (or all with force).
    void insert(const QString &head, QStringList &rows, bool force)
    {
        // Below 500 rows nothing is written unless forced; a forced call with no rows writes
        // nothing, so an empty list never yields a bare "values" statement.
        if (rows.size() >= 500 || (force && !rows.isEmpty())) {
            exec(head + rows.join(QLatin1Char(',')));
            rows.clear();
        }
    }

    void masters()
    {
        const TWarehouseSize &s = m_data.size;
        QStringList rows;
        for (int h = 1; h <= s.houses; ++h)
            rows << QStringLiteral("(%1, '%2号仓库')").arg(h).arg(h);
        insert(QStringLiteral("insert into warehouse(Id, Name) values "), rows, true);

        // 20 classes with 10 below each.
        int id = 0;
        // Ids are given depth first, so top k has id 11k-10 and its subclasses the next ten: top 2
        // is 12 with code "02.", and its subclasses are 13 to 22 with codes "02.01." to "02.10.".
        for (int top = 1; top <= 20; ++top) {
            const int topId = ++id;
            // A top class is its own SlfId with parent 0; a subclass has the top id as PrtId.
            rows << QStringLiteral("(%1, '%2.', '类别%3', %1, 0)")
                        .arg(topId)
                        .arg(top, 2, 10, QLatin1Char('0'))
                        .arg(top);
            for (int sub = 1; sub <= 10; ++sub)
                rows << QStringLiteral("(%1, '%2.%3.', '类别%4-%5', %1, %6)")
                            .arg(++id)
                            .arg(top, 2, 10, QLatin1Char('0'))
                            .arg(sub, 2, 10, QLatin1Char('0'))
                            .arg(top)
                            .arg(sub)
                            .arg(topId);
        }
        insert(QStringLiteral("insert into wareclass(Id, Code, Name, SlfId, PrtId) values "), rows,
               true);
        // 220 classes in all, the range ware class ids are drawn from.
        m_classes = id;

        for (int w = 1; w <= s.wares; ++w) {
            // One ware in fifty has no class; the costing methods take turns.
            const int cls = w % 50 == 0 ? 0 : 1 + m_rng.bounded(m_classes);
            // Prices in whole cents from 1.00 to 500.99.
            const double price = 1 + m_rng.bounded(50000) / 100.0;
            m_price << price;
            // CostId is w % 4, so consecutive wares cycle through methods 0 to 3; MinQty is 10 to
            // 29 and MaxQty 500 to 999.
            rows << QStringLiteral("(%1, %2, 'W%3', '货物%3', 'L%3', '规格%4', %5, %6, %7, %8)")
                        .arg(w)
                        .arg(cls ? QString::number(cls) : QStringLiteral("null"))
                        .arg(w, 6, 10, QLatin1Char('0'))
                        .arg(m_rng.bounded(100))
                        .arg(w % 4)
                        .arg(price)
                        .arg(10 + m_rng.bounded(20))
                        .arg(500 + m_rng.bounded(500));
            // Flushes every 500 rows inside the loop; the forced call after the loop writes the
            // remainder.
            insert(
                QStringLiteral("insert into ware(Id, ClassId, Code, Name, LookId, PartNo, CostId, "
                               "InPrice, MinQty, MaxQty) values "),
                rows, false);
        }
        insert(QStringLiteral("insert into ware(Id, ClassId, Code, Name, LookId, PartNo, CostId, "
                              "InPrice, MinQty, MaxQty) values "),
               rows, true);
        // After this m_price[w] is the price of ware w.
        m_price.prepend(0); // 1-based
        // Row and column 0 of the grid stay unused, so stock(h, w) takes house and ware ids
        // directly; for S the grid has 4 × 2001 cells.
        m_stock.fill(0.0, (s.houses + 1) * (s.wares + 1));
    }

    // Skewed popularity: the ware of rank r is chosen with a weight 1 / (r + 20), so the
    // busiest wares get thousands of lines and the rarest a handful.
    void popularity()
    {
        // m_cumulative[r] becomes the probability of drawing a rank of r or below; for S, rank 0
        // is about 1.1% of draws and the last rank about 0.01%.
        const int n = m_data.size.wares;
        m_cumulative.resize(n);
        double sum = 0;
        for (int r = 0; r < n; ++r) {
            sum += 1.0 / (r + 20);
            m_cumulative[r] = sum;
        }
        for (double &c : m_cumulative)
            c /= sum;
        // Ranks map to scattered ware ids.
        m_rankToWare.resize(n);
        for (int r = 0; r < n; ++r)
            m_rankToWare[r] = r + 1;
        // A Fisher–Yates shuffle, bounded(r + 1) giving 0 to r, so that popularity does not follow
        // the ware id order.
        for (int r = n - 1; r > 0; --r)
            std::swap(m_rankToWare[r], m_rankToWare[m_rng.bounded(r + 1)]);
        m_data.busiestWare = m_rankToWare[0];
    }

    int pickWare()
    {
        // u is in [0, 1); lower_bound finds the first rank whose cumulative share reaches u, and
        // the min keeps the rank in range should it return end.
        const double u = m_rng.generateDouble();
        const auto it = std::lower_bound(m_cumulative.begin(), m_cumulative.end(), u);
        const int rank = std::min<int>(int(it - m_cumulative.begin()), m_data.size.wares - 1);
        return m_rankToWare[rank];
    }

    // Returns a reference, so callers add to or subtract from the cell in place.
    double &stock(int house, int ware) { return m_stock[house * (m_data.size.wares + 1) + ware]; }

    // The earlier carry-forward: opening stock of the busier wares.
    void carry()
    {
        // The carry master uses Id 1, which every carrydl row refers to through MastId.
        exec(QStringLiteral("insert into carry(Id, EndDate) values (1, '%1')")
                 .arg(m_data.carryDate.toString(QStringLiteral("yyyy-MM-dd"))));
        QStringList rows;
        // Rows come to one fifth of all house and ware pairs, for example 2000 × 3 / 5 = 1200 for
        // S, with wares drawn by popularity.
        const int pairs = m_data.size.wares * m_data.size.houses / 5;
        for (int i = 0; i < pairs; ++i) {
            const int ware = pickWare();
            const int house = 1 + m_rng.bounded(m_data.size.houses);
            // Quantities of 5 to 54, the fund rounded to cents.
            const double qty = 5 + m_rng.bounded(50);
            const double price = m_price[ware];
            stock(house, ware) += qty;
            rows << QStringLiteral("(1, %1, %2, %3, %4, %5)")
                        .arg(house)
                        .arg(ware)
                        .arg(qty)
                        .arg(price)
                        .arg(std::round(qty * price * 100) / 100);
            insert(QStringLiteral(
                       "insert into carrydl(MastId, HouseId, WareId, Qty, Price, Fund) values "),
                   rows, false);
        }
        insert(QStringLiteral(
                   "insert into carrydl(MastId, HouseId, WareId, Qty, Price, Fund) values "),
               rows, true);
        m_data.carryRows = pairs;
    }

    void bills()
    {
        const TWarehouseSize &s = m_data.size;
        // Days in the bill range, inclusive of both ends: 365 for S.
        const int days = m_data.first.daysTo(m_data.last) + 1;
        const double linesPerBill = double(s.lines) / s.bills;
        // Each kind numbers its masters and its lines from 1 independently.
        int ids[4] = {0, 0, 0, 0};
        int lineIds[4] = {0, 0, 0, 0};
        QStringList masters[4], lines[4];
        const QString masterHead[4] = {
            QStringLiteral(
                "insert into putin(Id, Code, UserCode, BizDate, HouseId, SignId, TypeId, "
                "DeptId, Fund, Billman, BillTime) values "),
            QStringLiteral(
                "insert into takeout(Id, Code, UserCode, BizDate, HouseId, SignId, TypeId, "
                "DeptId, Fund, Billman, BillTime) values "),
            QStringLiteral(
                "insert into move(Id, Code, UserCode, BizDate, OutId, InId, Fund, Billman, "
                "BillTime) values "),
            QStringLiteral(
                "insert into regulate(Id, Code, UserCode, BizDate, HouseId, Fund, Billman, "
                "BillTime) values "),
        };
        const QString lineHead[4] = {
            QStringLiteral("insert into putindl(dlId, MastId, WareId, Qty, Price, Fund) values "),
            QStringLiteral("insert into takeoutdl(dlId, MastId, WareId, Qty, Price, Fund) values "),
            QStringLiteral("insert into movedl(dlId, MastId, WareId, Qty, Price, Fund) values "),
            QStringLiteral("insert into regulatedl(dlId, MastId, WareId, BookQty, ReguQty, Qty, "
                           "Price, Fund) values "),
        };
        const char *prefix[4] = {"NK", "CK", "DB", "PD"};
        QHash<int, int> busiest;
        int made = 0;
        for (int b = 0; b < s.bills; ++b) {
            // Bills in date order, so that the stock known so far limits the stock-outs.
            const QDate date = m_data.first.addDays(qint64(b) * days / s.bills);
            const int roll = m_rng.bounded(100);
            // Stock-in 40%, stock-out 45%, transfer 5%, stocktake 10%.
            const int kind = roll < 40 ? 0 : roll < 85 ? 1 : roll < 90 ? 2 : 3;
            const int house = 1 + m_rng.bounded(s.houses);
            // Always a different house when there are several: with 3 houses and house 2,
            // bounded(2) gives 0 or 1, so other is 3 or 1.
            const int other =
                s.houses > 1 ? 1 + (house + m_rng.bounded(s.houses - 1)) % s.houses : house;
            // Only stock-in and stock-out bills can be returns, 5% of them; the sign goes into
            // SignId and reverses the stock effect.
            const bool ret = (kind == 0 || kind == 1) && m_rng.bounded(100) < 5;
            const int sign = ret ? -1 : 1;
            // Lines spread evenly over the bills, the total exactly as asked.
            const int target = int(std::llround((b + 1) * linesPerBill)) - made;
            const int id = ++ids[kind];
            double total = 0;
            QStringList billLines;
            for (int k = 0; k < target; ++k) {
                int ware = pickWare();
                double qty = 1 + m_rng.bounded(20);
                // Issues stay within the stock but for a few.
                const bool issue = (kind == 0 && ret) || (kind == 1 && !ret) || kind == 2;
                // One issue in a thousand ignores the stock: the few negative stocks.
                if (issue && m_rng.bounded(1000) != 0) {
                    for (int tries = 0; tries < 8 && stock(house, ware) < 1; ++tries)
                        ware = pickWare();
                    const double have = stock(house, ware);
                    if (have < 1)
                        continue;
                    // The quantity is capped at the whole units on hand.
                    qty = std::min(qty, std::floor(have));
                }
                // Sales at a margin, everything else at the ware's price.
                const double linePrice =
                    kind == 1 ? std::round(m_price[ware] * 120) / 100 : m_price[ware];
                double q = qty;
                // A stocktake line holds the difference: a gain of qty/4 for one line in three or
                // when nothing is in stock, otherwise a loss of no more than the stock on hand.
                // qty 7 gives +2 or −2.
                if (kind == 3)
                    q = m_rng.bounded(3) == 0 || stock(house, ware) < 1
                            ? qty / 4
                            : -std::min(qty / 4, std::floor(stock(house, ware)));
                q = std::round(q);
                // Any quantity that rounds to zero, including a small loss, becomes a gain of 1.
                if (q == 0)
                    q = 1;
                const double fund = std::round(q * linePrice * 100) / 100;
                const int dl = ++lineIds[kind];
                // Stocktake rows carry BookQty 0 and the difference in both ReguQty and Qty.
                if (kind == 3)
                    billLines << QStringLiteral("(%1, %2, %3, 0, %4, %4, %5, %6)")
                                     .arg(dl)
                                     .arg(id)
                                     .arg(ware)
                                     .arg(q)
                                     .arg(linePrice)
                                     .arg(fund);
                else
                    billLines << QStringLiteral("(%1, %2, %3, %4, %5, %6)")
                                     .arg(dl)
                                     .arg(id)
                                     .arg(ware)
                                     .arg(q)
                                     .arg(linePrice)
                                     .arg(fund);
                // Keeps the running stock that later issues are checked against: a return reverses
                // the sign of stock-in and stock-out, and a transfer moves q between the two
                // houses.
                switch (kind) {
                case 0:
                    stock(house, ware) += sign * q;
                    break;
                case 1:
                    stock(house, ware) -= sign * q;
                    break;
                case 2:
                    stock(house, ware) -= q;
                    stock(other, ware) += q;
                    break;
                default:
                    stock(house, ware) += q;
                }
                total += fund;
                ++m_data.lineCounts[kind];
                if (ware == m_data.busiestWare)
                    ++m_data.busiestLines;
            }
            made += target;
            // For example "CK00000042": the kind prefix and the per-kind id padded to 8 digits.
            const QString code = QStringLiteral("%1%2")
                                     .arg(QLatin1String(prefix[kind]))
                                     .arg(id, 8, 10, QLatin1Char('0'));
            const QString d = date.toString(QStringLiteral("yyyy-MM-dd"));
            const QString time = QStringLiteral("%1 %2:%3:%4")
                                     .arg(d)
                                     .arg(8 + m_rng.bounded(10), 2, 10, QLatin1Char('0'))
                                     .arg(m_rng.bounded(60), 2, 10, QLatin1Char('0'))
                                     .arg(m_rng.bounded(60), 2, 10, QLatin1Char('0'));
            // arg(code, d) fills %2 and %3 together; DeptId is one of the three departments
            // inserted in Generate.
            if (kind <= 1)
                masters[kind] << QStringLiteral(
                                     "(%1, '%2', 'U%1', '%3', %4, %5, 1, %6, %7, 'sa', '%8')")
                                     .arg(id)
                                     .arg(code, d)
                                     .arg(house)
                                     .arg(sign)
                                     .arg(1 + m_rng.bounded(3))
                                     .arg(total)
                                     .arg(time);
            else if (kind == 2)
                masters[kind] << QStringLiteral("(%1, '%2', 'U%1', '%3', %4, %5, %6, 'sa', '%7')")
                                     .arg(id)
                                     .arg(code, d)
                                     .arg(house)
                                     .arg(other)
                                     .arg(total)
                                     .arg(time);
            else
                masters[kind] << QStringLiteral("(%1, '%2', 'U%1', '%3', %4, %5, 'sa', '%6')")
                                     .arg(id)
                                     .arg(code, d)
                                     .arg(house)
                                     .arg(total)
                                     .arg(time);
            // A bill's master goes in before its lines.
            lines[kind] << billLines;
            // Masters are flushed before their lines, so every line's master is already written;
            // at other times masters flush on their own at 500 and only run ahead of the lines.
            if (lines[kind].size() >= 500) {
                insert(masterHead[kind], masters[kind], true);
                insert(lineHead[kind], lines[kind], true);
            } else {
                insert(masterHead[kind], masters[kind], false);
            }
        }
        // Writes the remainder of each kind, masters before lines.
        for (int k = 0; k < 4; ++k) {
            insert(masterHead[k], masters[k], true);
            insert(lineHead[k], lines[k], true);
        }
        // Counts the grid cells below zero once all bills are done.
        for (double v : m_stock)
            if (v < 0)
                ++m_data.negativePairs;
    }

    TDatabase &m_db;
    QRandomGenerator m_rng;
    TWarehouseData m_data;
    int m_classes = 0;
    // Ware prices indexed by ware id, index 0 unused.
    QVector<double> m_price;
    // Running stock per house and ware, read and written through stock().
    QVector<double> m_stock;
    // Normalised cumulative weights by popularity rank, rising to 1.
    std::vector<double> m_cumulative;
    // Ware id for each popularity rank, a shuffle of 1 to wares.
    std::vector<int> m_rankToWare;
};

} // namespace zdbench
