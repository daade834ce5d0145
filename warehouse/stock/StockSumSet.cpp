/*
 * Reads a grouped statement once and folds its rows into one sum vector per key plus a grand
 * total, then answers lookups by integer, paired or text key. openSums must run before any lookup,
 * and each call first discards the previous sums and total, so the lookups always reflect the last
 * statement run.
 */
#include "warehouse/stock/StockSumSet.h"

#include "warehouse/stock/StockQuery.h"

#include <QSqlRecord>

int TStockSumSet::openSums(const QString &sql, int keyColumns, bool textKey)
{
    m_sums.clear();
    m_textSums.clear();
    m_total.clear();
    Close();
    // Straight from the statement into the sums by key: a summary of all wares reads some
    // hundred thousand rows that nothing else looks at.
    QSqlQuery q = OpenStockQuery(Database(), sql);
    // Every column after the key columns is a sum; each vector holds one slot more than that, with
    // index 0 unused, so column 1 is the first sum.
    const int columns = q.record().count() - keyColumns;
    m_total.assign(size_t(columns + 1), 0.0);
    int n = 0;
    while (q.next()) {
        ++n;
        std::vector<double> *acc;
        if (textKey) {
            const QVariant k = q.value(0);
            // A Null text key is filed under the same key as an empty text.
            acc = &m_textSums[k.isNull() ? QString() : k.toString()];
        } else if (keyColumns == 2) {
            acc = &m_sums[pairKey(q.value(0).toInt(), q.value(1).toInt())];
        } else {
            acc = &m_sums[q.value(0).toInt()];
        }
        if (acc->empty())
            acc->assign(size_t(columns + 1), 0.0);
        for (int c = 0; c < columns; ++c) {
            const double v = q.value(keyColumns + c).toDouble();
            (*acc)[size_t(c + 1)] += v;
            m_total[size_t(c + 1)] += v;
        }
    }
    return n;
}

double TStockSumSet::sumOf(qint64 key, int column) const
{
    auto it = m_sums.constFind(key);
    if (it == m_sums.constEnd() || column >= int(it->size()))
        return 0;
    return (*it)[size_t(column)];
}

double TStockSumSet::sumOfText(const QString &key, int column) const
{
    auto it = m_textSums.constFind(key);
    if (it == m_textSums.constEnd() || column >= int(it->size()))
        return 0;
    return (*it)[size_t(column)];
}

double TStockSumSet::total(int column) const
{
    return column < int(m_total.size()) ? m_total[size_t(column)] : 0.0;
}
