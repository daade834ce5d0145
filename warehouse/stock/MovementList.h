#pragma once

#include <QDateTime>
#include <QHash>
#include <QString>
#include <vector>

class QDateTime;
class QSqlQuery;
class TWareInoutSet;

// One movement as the costing engine reads it.
struct TMovement
{
    double qty = 0; // signed
    double price = 0;
    double fund = 0;  // the amount of the movement list
    double value = 0; // the amount as the value sums count it (read with Value only)
    int wareId = 0;
    int houseId = 0;
    int billType = 0;
    int mastId = 0;
    qint64 day = 0; // Julian day of BizDate
    int text = -1;  // index of the texts, -1 when not read
    // The rest of the list order: carry rows (0) before bill lines (1), then the bill's
    // time stamp (seconds; 0 for none), then kind, bill and line.
    int sortKind = 1;
    qint64 billTime = 0;
    int dlId = 0;
};

struct TMovementText
{
    QString billCode, userCode, brief, dept;
};

// The movements of a movement list held compactly, with an index by ware and by
// warehouse and ware, so that one (warehouse, ware) pair is found without a pass over
// every row.
class TMovementList
{
public:
    void Clear();
    // Reads a movement statement (MovementStatement) positioned before its first row;
    // the rows of a statement without order are put in list order.
    void Read(QSqlQuery &query, bool withTexts, bool sort = false);
    // Reads the rows of an open movement set (its filter switched off); the texts stay
    // in the set and are read when asked for, while the set stays unfiltered.
    void Read(TWareInoutSet &set);

    int Count() const { return int(m_rows.size()); }
    const TMovement &At(int i) const { return m_rows[size_t(i)]; }
    // The texts of a movement (empty when they were not read).
    TMovementText Text(const TMovement &m) const;
    // Rows of one warehouse and ware (0 or less: all), in list order.
    const std::vector<int> &Select(int houseId, int wareId);
    // Every (warehouse, ware) pair that has rows, and every ware.
    QList<qint64> PairKeys();
    // The start of a movement's day as the date-time fields hold it; made once per day,
    // since a local date-time costs a time-zone look-up.
    QDateTime DayStart(qint64 julianDay);
    static qint64 PairKey(int houseId, int wareId)
    {
        return (qint64(houseId) << 32) | quint32(wareId);
    }

private:
    void index();

    std::vector<TMovement> m_rows;
    std::vector<TMovementText> m_texts;
    const TWareInoutSet *m_set = nullptr;
    bool m_indexed = false;
    QHash<int, std::vector<int>> m_byWare;
    QHash<qint64, std::vector<int>> m_byPair;
    std::vector<int> m_selection;
    QHash<qint64, QDateTime> m_dayStarts;
};
