#pragma once

#include "core/QuerySet.h"

#include <QHash>
#include <vector>

// Base of the stock calculators: a grouped statement whose first column(s) are the key
// and whose other columns are sums. The rows go straight into sums by key as they are
// read (the set itself keeps no rows), so that a figure of one key needs no pass over
// the rows.
class TStockSumSet : public TQuerySet
{
public:
    using TQuerySet::TQuerySet;

protected:
    // Runs the statement (its refusal shows the query-error box and aborts); keyColumns 1 (an
    // integer or, with textKey, a text key) or 2 (two integers).
    int openSums(const QString &sql, int keyColumns = 1, bool textKey = false);
    // Sum of a column (1 = the first sum) over the rows of a key; 0 when none.
    double sumOf(qint64 key, int column) const;
    double sumOfText(const QString &key, int column) const;
    bool hasKey(qint64 key) const { return m_sums.contains(key); }
    // Sum over every row.
    double total(int column) const;
    const QHash<qint64, std::vector<double>> &intSums() const { return m_sums; }
    const QHash<QString, std::vector<double>> &textSums() const { return m_textSums; }
    static qint64 pairKey(int a, int b) { return (qint64(a) << 32) | quint32(b); }

private:
    QHash<qint64, std::vector<double>> m_sums;
    QHash<QString, std::vector<double>> m_textSums;
    std::vector<double> m_total;
};
