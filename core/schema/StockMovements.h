#pragma once

// How each kind of warehouse line moves stock, stated once: the stock sums, the movement
// list, the ledgers, the period totals and the triggers that keep the stock balances are
// built from it.

#include <QList>
#include <QString>

enum class TMovePart {
    In = 0,        // stock-in lines
    Out = 1,       // stock-out lines
    MoveIn = 2,    // transfer lines, at the receiving warehouse
    MoveOut = 3,   // transfer lines, at the issuing warehouse
    Stocktake = 4, // stocktake lines (the quantity carries its own sign)
    Carry = 9,     // carry rows
};

struct TStockMove
{
    TMovePart part;
    int billType;   // the bill kind (the warehouse kinds' numbers); -1 for the carry rows
    QString master; // master table m
    QString lines;  // line table d
    QString house;  // the warehouse column
    QString sign;   // factor of the line's quantity and amount; empty for none

    bool transfer() const { return part == TMovePart::MoveIn || part == TMovePart::MoveOut; }
    bool carry() const { return part == TMovePart::Carry; }
    // "m.SignId*d.Qty", "-1*d.Fund", "d.Qty", ...
    QString signedValue(const QString &column) const;
    QString signedQty() const { return signedValue(QStringLiteral("d.Qty")); }
    QString signedFund() const { return signedValue(QStringLiteral("d.Fund")); }
};

// Stock-in, stock-out, transfer in, transfer out, stocktake, carry.
const QList<TStockMove> &Movements();
const TStockMove &Movement(TMovePart part);
