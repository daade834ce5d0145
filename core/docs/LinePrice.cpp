/*
 * Completes a bill line before it posts. Each step runs in a fixed order. The quantity is rounded
 * to its format first. An unset price is then taken from the rule's reference source. Next, either
 * the price follows from the amount (rule 4) or the amount follows from quantity by price, each
 * rounded to its own format. The stocktake variant works the same way, except that its quantity is
 * the counted less the book quantity, and its price is made positive.
 */
#include "core/docs/LinePrice.h"

#include "core/FormatFloat.h"

namespace {

// A blank string counts as unset, just like an invalid or null variant, so an emptied cell is
// refilled like a missing one.
bool isSet(const QVariant &v)
{
    return v.isValid() && !v.isNull() &&
           !(v.typeId() == QMetaType::QString && v.toString().isEmpty());
}

QVariant formatted(const QString &format, double value)
{
    return FormatFloat(format, value).toDouble();
}

// Under rules 1 and 3 an unset reference price gives 0, so an amount can still be computed. Rule 2
// returns the average as the callback gives it, or an invalid variant when there is no callback.
// Any other rule leaves the price unset.
QVariant referencePrice(const TLinePrice &line, int rule)
{
    QVariant p;
    switch (rule) {
    case 1:
        p = line.outPrice;
        break;
    case 2:
        return line.houseAverage ? line.houseAverage() : QVariant();
    case 3:
        p = line.inPrice;
        break;
    default:
        return {};
    }
    return isSet(p) ? p : QVariant(0.0);
}

} // namespace

void CompleteLinePrice(TLinePrice &line, int rule, const TLineFormats &formats)
{
    if (isSet(line.qty))
        line.qty = formatted(formats.qty, line.qty.toDouble());
    if (!isSet(line.price))
        line.price = referencePrice(line, rule);
    const double qty = line.qty.toDouble();
    if (rule == 4) {
        // Worked: an amount of 30 over a quantity of 4 gives a price of 7.5 before rounding. A
        // quantity of 0 clears the price instead, since no price follows from it.
        if (qty != 0) {
            if (isSet(line.fund))
                line.price = line.fund.toDouble() / qty;
        } else {
            line.price = QVariant();
        }
    }
    if (isSet(line.price))
        line.price = formatted(formats.price, line.price.toDouble());
    // An unset price reads as 0 here, so the amount becomes 0.
    if (rule != 4)
        line.fund = formatted(formats.money, qty * line.price.toDouble());
}

void CompleteCountLine(TLinePrice &line, const QVariant &bookQty, const QVariant &countQty,
                       int rule, const TLineFormats &formats)
{
    double qty = countQty.toDouble() - bookQty.toDouble();
    if (qty != 0)
        qty = FormatFloat(formats.qty, qty).toDouble();
    line.qty = qty;
    if (!isSet(line.price))
        line.price = rule == 4 ? QVariant() : referencePrice(line, rule);
    if (isSet(line.price))
        line.price = formatted(formats.price, line.price.toDouble());
    // The amount column is not typed on a stocktake, so every rule takes it from the price.
    line.fund = formatted(formats.money, qty * line.price.toDouble());
    // Worked: a gain of 2 at a price of -5 gives an amount of -10, which becomes a price of 5 and
    // an amount of 10. The quantity keeps its sign.
    if (line.price.toDouble() < 0) {
        line.price = -line.price.toDouble();
        line.fund = -line.fund.toDouble();
    }
}
