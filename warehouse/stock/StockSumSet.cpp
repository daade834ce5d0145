#include "warehouse/stock/StockSumSet.h"

int TStockSumSet::openSums(const QString &sql, int keyColumns, bool textKey)
{
    m_sums.clear();
    m_textSums.clear();
    m_total.clear();
    const int n = OpenSql(sql);
    const int columns = FieldCount() - keyColumns;
    m_total.assign(size_t(columns + 1), 0.0);
    std::vector<TField *> sumFields;
    for (int c = 0; c < columns; ++c)
        sumFields.push_back(Field(keyColumns + c));
    for (First(); !Eof(); Next()) {
        std::vector<double> *acc;
        if (textKey) {
            const TField *k = Field(0);
            acc = &m_textSums[k->IsNull() ? QString() : k->AsString()];
        } else if (keyColumns == 2) {
            acc = &m_sums[pairKey(Field(0)->AsInteger(), Field(1)->AsInteger())];
        } else {
            acc = &m_sums[Field(0)->AsInteger()];
        }
        if (acc->empty())
            acc->assign(size_t(columns + 1), 0.0);
        for (int c = 0; c < columns; ++c) {
            const double v = sumFields[size_t(c)]->AsFloat();
            (*acc)[size_t(c + 1)] += v;
            m_total[size_t(c + 1)] += v;
        }
    }
    First();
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
