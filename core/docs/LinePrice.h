#pragma once

// How a bill line's price and amount follow from its quantity and the price source: the
// rules a line set applies to every line it posts.

#include <QString>
#include <QVariant>
#include <functional>

// Line price sources: 0 typed, 1 the out reference price, 2 the warehouse average, 3 the in
// reference price, 4 the amount is typed and the price follows from it.
struct TLinePrice
{
    QVariant qty, price, fund;
    QVariant outPrice, inPrice;
    std::function<QVariant()> houseAverage; // unset when 0
};
struct TLineFormats
{
    QString qty, price, money;
};
// Completes a posted line: the quantity rounded, an empty price from the rule, the price
// from the amount under rule 4, else the amount from quantity and price.
void CompleteLinePrice(TLinePrice &line, int rule, const TLineFormats &formats);
// A stocktake line: the gain or loss from the counted and book quantities, and a positive
// price; under rule 4 the amount still follows from the typed price, so it keeps its value.
void CompleteCountLine(TLinePrice &line, const QVariant &bookQty, const QVariant &countQty,
                       int rule, const TLineFormats &formats);
