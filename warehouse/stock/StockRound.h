#pragma once

#include <QString>

#include <cmath>

// Rounding of amounts, quantities and prices by their display pictures, as
// RoundByFormat does it (decimal, halves away from zero, on 15 significant digits),
// but without building texts: the computations round several times per movement.
class TDecimalRound
{
public:
    explicit TDecimalRound(const QString &picture);
    // Inline: the reports round every figure of every row.
    double operator()(double value) const
    {
        // Most figures lie far from a half of the last decimal kept. The fifteen digits
        // the slow way keeps differ from the magnitude by at most 5e-15 of it, under 0.05
        // once scaled below 1e13, so away from the half both round to the same whole
        // number; and that whole number over the scale is the nearest double, as reading
        // its digits back gives.
        if (m_scale > 0 && value != 0.0) {
            const double scaled = std::fabs(value) * m_scale;
            if (scaled < 1e13) {
                const double whole = std::floor(scaled);
                const double fraction = scaled - whole;
                if (std::fabs(fraction - 0.5) > 0.1) {
                    const double r = (fraction > 0.5 ? whole + 1 : whole) / m_scale;
                    if (r == 0.0)
                        return 0.0;
                    return value < 0 ? -r : r;
                }
            }
        }
        return slow(value);
    }

private:
    double slow(double value) const;

    QString m_picture;
    int m_decimals = -1; // -1: a picture of another form, rounded through RoundByFormat
    double m_scale = 0;  // 10^decimals; 0 when there are too many for a quick round
};

// roundM, roundQ and roundP of the current display settings.
struct TStockRounding
{
    TStockRounding();
    TDecimalRound M; // MoneyFormat
    TDecimalRound Q; // QtyFormat
    TDecimalRound P; // PriceFormat
};
