#pragma once

#include <QHash>
#include <QString>
#include <vector>

class QSqlQuery;
class TWareInoutSet;

// One movement as the costing engine reads it.
struct TMovement
{
    double qty = 0;   // signed
    double price = 0;
    double fund = 0;  // the amount of the movement list
    int wareId = 0;
    int houseId = 0;
    int billType = 0;
    int mastId = 0;
    qint64 day = 0;   // Julian day of BizDate
    int text = -1;    // index of the texts, -1 when not read
};

struct TMovementText
{
    QString billCode, userCode, brief;
};

// The movements of a movement list held compactly, with an index by ware and by
// warehouse and ware, so that one (warehouse, ware) pair is found without a pass over
// every row.
class TMovementList
{
public:
    void Clear();
    // Reads a movement statement (MovementStatement) positioned before its first row.
    void Read(QSqlQuery &query, bool withTexts);
    // Reads the rows of an open movement set (its filter switched off).
    void Read(TWareInoutSet &set);

    int Count() const { return int(m_rows.size()); }
    const TMovement &At(int i) const { return m_rows[size_t(i)]; }
    const TMovementText *Text(const TMovement &m) const
    {
        return m.text >= 0 ? &m_texts[size_t(m.text)] : nullptr;
    }
    // Rows of one warehouse and ware (0 or less: all), in list order.
    const std::vector<int> &Select(int houseId, int wareId);
    // Every (warehouse, ware) pair that has rows, and every ware.
    QList<qint64> PairKeys();
    static qint64 PairKey(int houseId, int wareId)
    {
        return (qint64(houseId) << 32) | quint32(wareId);
    }

private:
    void index();

    std::vector<TMovement> m_rows;
    std::vector<TMovementText> m_texts;
    bool m_indexed = false;
    QHash<int, std::vector<int>> m_byWare;
    QHash<qint64, std::vector<int>> m_byPair;
    std::vector<int> m_selection;
};
