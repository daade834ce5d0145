/*
 * Builds a reproducible random history of stock bills through TStockFixture. Alongside, it totals
 * per (warehouse, ware) the signed quantity, signed amount and received quantity each bill should
 * leave, so a test can compare the program's stock figures with these. Dates are drawn first and
 * sorted, so bills are written in date order. Each date gets one bill of 1 to 3 lines, whose kind
 * is picked from a 0–99 draw: stock-in or its return, stock-out or its return, transfer to the
 * next warehouse, or stocktake. A given seed gives the same sequence of draws.
 */
#pragma once

// Seeded random bills over a few warehouses and wares, with the stock each warehouse
// should hold by the direction rules, worked out here independently of the program.

#include "tests/warehouse/StockFixture.h"

#include <QHash>
#include <QRandomGenerator>
#include <cmath>

namespace zdtest {

struct TGenerated
{
    QList<int> houses, wares;
    // Ware w gets method w % 4, so with the default six wares the methods are 0, 1, 2, 3, 0, 1.
    QHash<int, int> method; // ware -> costing method
    // (house, ware) -> signed quantity and signed amount over all generated bills
    QHash<QPair<int, int>, double> qty, fund;
    // (house, ware) -> the quantity received (positive movements)
    QHash<QPair<int, int>, double> received;
    // first and last span 180 days, the range the bill dates are drawn from.
    QDate first, last;
};

inline double money(double v)
{
    // Rounds to hundredths with halves away from zero, as std::round does; for example 12.3456
    // gives 12.35.
    return std::round(v * 100) / 100;
}

inline TGenerated GenerateMovements(TStockFixture &fx, quint32 seed, int movements,
                                    int houseCount = 3, int wareCount = 6)
{
    QRandomGenerator rng(seed);
    TGenerated g;
    g.first = QDate(2024, 1, 1);
    g.last = g.first.addDays(179);
    for (int h = 0; h < houseCount; ++h)
        g.houses << fx.House(QStringLiteral("库%1").arg(h + 1));
    for (int w = 0; w < wareCount; ++w) {
        const int method = w % 4;
        const int id = fx.Ware(QStringLiteral("W%1").arg(w + 1), method);
        g.wares << id;
        g.method[id] = method;
    }
    // Adds one movement to the expected totals. Only positive quantities count as received, so
    // returns and losses lower qty without lowering received.
    auto add = [&g](int house, int ware, double q, double f) {
        g.qty[{house, ware}] += q;
        g.fund[{house, ware}] += f;
        if (q > 0)
            g.received[{house, ware}] += q;
    };
    QList<QDate> dates;
    // Half as many bills as lines, each bill taking 1 to 3 lines. Writing stops once made reaches
    // movements; if the dates run out first, fewer lines are written.
    for (int i = 0; i < movements / 2; ++i)
        dates << g.first.addDays(rng.bounded(180));
    std::sort(dates.begin(), dates.end());
    int made = 0;
    for (const QDate &date : dates) {
        const int house = g.houses.at(rng.bounded(houseCount));
        const int kind = rng.bounded(100);
        QList<TLine> lines;
        for (int n = 1 + rng.bounded(3); n > 0 && made < movements; --n, ++made) {
            const int ware = g.wares.at(rng.bounded(wareCount));
            const double q = 1 + rng.bounded(20);
            // Prices run 0.50 to 10.49, and each line amount is q * p rounded to hundredths.
            const double p = money(0.5 + rng.bounded(1000) / 100.0);
            lines << TLine{ware, q, p, money(q * p)};
        }
        if (lines.isEmpty())
            break;
        // Split of the draw: 0–39 stock-in, 95–99 stock-in return, 40–79 stock-out, 93–94
        // stock-out return, 80–87 transfer, 88–92 stocktake.
        if (kind < 40 || kind >= 95) {
            const int sign = kind < 40 ? 1 : -1;
            fx.PutIn(house, date, lines, sign);
            for (const TLine &l : lines)
                add(house, l.ware, sign * l.qty, sign * l.fund);
        } else if (kind < 80 || kind >= 93) {
            const int sign = kind < 80 ? 1 : -1;
            fx.TakeOut(house, date, lines, sign);
            for (const TLine &l : lines)
                add(house, l.ware, -sign * l.qty, -sign * l.fund);
        } else if (kind < 88) {
            // Goes to the next warehouse in the list, the last one wrapping round to the first.
            const int to = g.houses.at((g.houses.indexOf(house) + 1) % houseCount);
            fx.Move(house, to, date, lines);
            for (const TLine &l : lines) {
                add(house, l.ware, -l.qty, -l.fund);
                add(to, l.ware, l.qty, l.fund);
            }
        } else {
            // Stocktake: gains and losses.
            for (TLine &l : lines)
                if (rng.bounded(2)) {
                    // Loss lines carry a negative quantity and amount, the form Regulate expects.
                    l.qty = -l.qty;
                    l.fund = -l.fund;
                }
            fx.Regulate(house, date, lines);
            for (const TLine &l : lines)
                add(house, l.ware, l.qty, l.fund);
        }
    }
    return g;
}

} // namespace zdtest
