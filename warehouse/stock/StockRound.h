#pragma once

#include <QString>

// Rounding of amounts, quantities and prices by their display pictures, as
// RoundByFormat does it (decimal, halves away from zero, on 15 significant digits),
// but without building texts: the computations round several times per movement.
class TDecimalRound
{
public:
    explicit TDecimalRound(const QString &picture);
    double operator()(double value) const;

private:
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
