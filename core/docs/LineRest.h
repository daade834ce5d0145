#pragma once

// What is still owed of a source line (an order line) that later lines deliver, and how a
// generation or a pick proposes it: a rest that is delivered closes the line, and its amount
// makes what was delivered add up to the line's amount to the cent. Every generation and
// every pick of a rest takes it from here.

#include "core/Variants.h"

#include <QSet>
#include <QString>

class TDatabase;

// A source line as stored, with what its delivering lines took so far.
struct RLineOwed
{
    double qty = 0;             // in the line's unit
    double rate = 1;            // base units per unit of the line
    double price = 0;           // per unit of the line
    double discount = 1;        // a factor, 1 is none
    double amount = 0;          // the line's amount
    double delivered = 0;       // base units, returns taking off
    double deliveredAmount = 0; // the delivering lines' amounts, returns taking off
    int deliveries = 0;         // delivering lines
};

// The rest as a new line proposes it.
struct RLineRest
{
    bool open = false;  // false: delivered within the quantity grain, nothing to propose
    bool packed = true; // in the source line's unit; false: in the base unit (rate 1)
    double qty = 0, rate = 1, price = 0, amount = 0;
};

// How the delivering line takes a price: whether it applies the source's discount itself
// (otherwise the price proposed is net of it) and whether it rounds prices to PriceFormat.
struct RRestTarget
{
    bool keepsDiscount = true;
    bool roundsPrice = false;
};

// The rest of `owed` in the current quantity grain (QtyFormat). It stays in the line's unit
// when that holds it exactly, else it goes in the base unit at the base unit's price; its
// price is the source's unless another one is needed for the amount owed to the cent.
RLineRest LineRest(const RLineOwed &owed, const RRestTarget &target);

// Where a family keeps its source lines and the lines delivering them: the source table
// (with a UnitRate column or not), the delivering lines, their heads and the head's type
// table giving the sign (a head whose type has no row adds nothing), and the link column.
struct RDeliveryTables
{
    QString source;
    bool sourceHasRate = false;
    QString lines, heads, types, link;
};

// The stored source line `dlId` with what its delivering lines took; false when it is gone
// (`owed` then holds nothing delivered).
bool ReadLineOwed(TDatabase &db, const RDeliveryTables &tables, int dlId, RLineOwed &owed);

// The lines of document `docId` (lines `lineTable`) that a row of `stopTable` names by
// `column` as stopped (中止): a generation leaves them out, as the pickers' open lines do.
QSet<int> StoppedLines(TDatabase &db, const QString &stopTable, const QString &column,
                       const QString &lineTable, int docId);

// The source lines a generation of what is still open left out: delivered in full (a
// stopped line too), or stopped with a rest.
struct RLinesLeftOut
{
    int delivered = 0;
    int stopped = 0;
    // Whether a line with a rest `open` or not, stopped or not, is left out; counted if so.
    bool LeaveOut(bool open, bool lineStopped)
    {
        if (open && !lineStopped)
            return false;
        ++(open ? stopped : delivered);
        return true;
    }
};

// What a clerk reads when a generation from the document `code` found no open line: its
// lines are all `done` (已发货, 已到齐), all stopped (已中止), or some of each.
QString NothingOpenText(const QString &source, const QString &code, const QString &done,
                        const RLinesLeftOut &left);

// The figures of a source line as its record holds them (Qty, Price, Discount, Fund), for a
// generation from a document as it was passed; an empty discount is none, an empty amount
// is quantity by price.
template <class L> void TakeOwedFigures(RLineOwed &owed, const L &line, double rate)
{
    owed.qty = VarToFloat(line.Qty);
    owed.rate = rate > 0 ? rate : 1.0;
    owed.price = VarToFloat(line.Price);
    owed.discount = VarHasValue(line.Discount) ? VarToFloat(line.Discount) : 1.0;
    owed.amount =
        VarHasValue(line.Fund) ? VarToFloat(line.Fund) : owed.qty * owed.price * owed.discount;
}
