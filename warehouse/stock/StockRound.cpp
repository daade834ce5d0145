#include "warehouse/stock/StockRound.h"

#include "core/DisplaySettings.h"
#include "core/FormatFloat.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace {

// Decimals of a plain picture "0", "0." or "0.00…0"; -1 for any other picture.
int plainDecimals(const QString &picture)
{
    if (picture.isEmpty() || picture.at(0) != QLatin1Char('0'))
        return -1;
    if (picture.size() == 1)
        return 0;
    if (picture.at(1) != QLatin1Char('.'))
        return -1;
    for (int i = 2; i < picture.size(); ++i)
        if (picture.at(i) != QLatin1Char('0'))
            return -1;
    return int(picture.size()) - 2;
}

} // namespace

TDecimalRound::TDecimalRound(const QString &picture)
    : m_picture(picture), m_decimals(plainDecimals(picture))
{
}

double TDecimalRound::operator()(double value) const
{
    if (m_decimals < 0 || !std::isfinite(value))
        return RoundByFormat(m_picture, value);
    if (value == 0.0)
        return 0.0;
    // The fifteen significant digits of the magnitude, then a decimal round half up.
    char e[32];
    std::snprintf(e, sizeof e, "%.14e", std::fabs(value));
    char digits[40];
    int n = 0;
    digits[n++] = e[0];
    int i = 2;
    while (e[i] != 'e')
        digits[n++] = e[i++];
    int pointPos = std::atoi(e + i + 1) + 1; // digits before the decimal point
    const int keep = pointPos + m_decimals;
    if (keep < 0)
        return 0.0;
    if (keep < n) {
        const bool up = digits[keep] >= '5';
        n = keep;
        if (up) {
            int k = n - 1;
            while (k >= 0 && digits[k] == '9')
                digits[k--] = '0';
            if (k >= 0) {
                ++digits[k];
            } else {
                // All nines: one more digit in front.
                for (int j = n; j > 0; --j)
                    digits[j] = digits[j - 1];
                digits[0] = '1';
                ++n;
                ++pointPos;
            }
        }
    }
    if (n == 0)
        return 0.0;
    char text[64];
    std::snprintf(text, sizeof text, "%.*se%d", n, digits, pointPos - n);
    const double r = std::strtod(text, nullptr);
    if (r == 0.0)
        return 0.0;
    return value < 0 ? -r : r;
}

TStockRounding::TStockRounding() : M(MoneyFormat), Q(QtyFormat), P(PriceFormat) {}
