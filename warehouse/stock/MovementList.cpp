/*
 * Turns movement rows, from a movement statement's query or from an open movement set, into
 * compact TMovement records that callers walk by index. Read always starts with Clear. Rows from a
 * query keep their bill texts in a side vector, while rows from a set keep only their row number,
 * and Text reads the set when asked. Select builds the ware index and the (warehouse, ware) index
 * on first need and keeps them until the next Clear, so each index list follows the row order Read
 * left.
 */
#include "warehouse/stock/MovementList.h"

#include "core/SqlDialect.h"
#include "warehouse/stock/WareInoutSet.h"

#include <QSqlQuery>
#include <QSqlRecord>

#include <algorithm>

namespace {

// Digits of a stored text at a position, -1 when they are not digits.
int digits(const QString &s, int pos, int n)
{
    // Callers keep pos + n within the text. Example: the digits 0 and 7 give 0*10+7 = 7, and a
    // non-digit anywhere gives -1.
    int v = 0;
    for (int i = pos; i < pos + n; ++i) {
        const QChar c = s.at(i);
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return -1;
        v = v * 10 + (c.unicode() - '0');
    }
    return v;
}

// Dates come as QDate (PostgreSQL) or as the text "yyyy-MM-dd" (SQLite): the text is
// read without the general parser, which would cost more than the rest of a row.
qint64 dayOf(const QVariant &v)
{
    if (v.typeId() == QMetaType::QString) {
        const QString s = v.toString();
        if (s.size() >= 10 && s.at(4) == QLatin1Char('-') && s.at(7) == QLatin1Char('-')) {
            const QDate d(digits(s, 0, 4), digits(s, 5, 2), digits(s, 8, 2));
            // A -1 part from digits makes this QDate invalid, so badly shaped text falls through
            // to the dialect's parser.
            if (d.isValid())
                return d.toJulianDay();
        }
    }
    const QDate d = SqlDialect::parseDate(v);
    // 0 means no date, so an unparsable value looks the same as Julian day 0.
    return d.isValid() ? d.toJulianDay() : 0;
}

// A time stamp as seconds from the Julian day 0, 0 for none.
qint64 stampOf(const QVariant &v)
{
    if (v.isNull() || !v.isValid())
        return 0;
    if (v.typeId() == QMetaType::QString) {
        const QString s = v.toString();
        const qint64 day = dayOf(v);
        // The time parts are read at fixed places 11, 14 and 17 without checking the separators.
        // Example: a time of 12:30:15 adds 12*3600 + 30*60 + 15 = 45015 seconds to day * 86400.
        if (day != 0 && s.size() >= 19) {
            const int h = digits(s, 11, 2), m = digits(s, 14, 2), sec = digits(s, 17, 2);
            if (h >= 0 && m >= 0 && sec >= 0)
                return day * 86400 + h * 3600 + m * 60 + sec;
        }
        // A bare date counts as its midnight; other lengths go to the dialect's parser.
        if (day != 0 && s.size() == 10)
            return day * 86400;
    }
    const QDateTime dt = SqlDialect::parseDateTime(v);
    if (!dt.isValid())
        return 0;
    return dt.date().toJulianDay() * 86400 + dt.time().msecsSinceStartOfDay() / 1000;
}

// Uses the same keys as the order by of MovementStatement, so sorting here matches the database's
// order. The last key puts the larger quantity first, for instance a transfer's receiving row,
// whose quantity is positive, before its issuing row.
bool listOrder(const TMovement &a, const TMovement &b)
{
    if (a.day != b.day)
        return a.day < b.day;
    if (a.sortKind != b.sortKind)
        return a.sortKind < b.sortKind;
    if (a.billTime != b.billTime)
        return a.billTime < b.billTime;
    if (a.billType != b.billType)
        return a.billType < b.billType;
    if (a.mastId != b.mastId)
        return a.mastId < b.mastId;
    if (a.dlId != b.dlId)
        return a.dlId < b.dlId;
    return a.qty > b.qty;
}

} // namespace

void TMovementList::Clear()
{
    m_set = nullptr;
    m_rows.clear();
    m_texts.clear();
    m_byWare.clear();
    m_byPair.clear();
    m_selection.clear();
    m_indexed = false;
}

void TMovementList::Read(QSqlQuery &q, bool withTexts, bool sort)
{
    Clear();
    const QSqlRecord rec = q.record();
    // A statement without Value has no such column, which gives -1 here, so Value is read only
    // when it was found.
    const int cCode = rec.indexOf(QStringLiteral("BillCode"));
    const int cUser = rec.indexOf(QStringLiteral("UserCode"));
    const int cBrief = rec.indexOf(QStringLiteral("Brief"));
    const int cQty = rec.indexOf(QStringLiteral("Qty"));
    const int cPrice = rec.indexOf(QStringLiteral("Price"));
    const int cFund = rec.indexOf(QStringLiteral("Fund"));
    const int cWare = rec.indexOf(QStringLiteral("WareId"));
    const int cDate = rec.indexOf(QStringLiteral("BizDate"));
    const int cType = rec.indexOf(QStringLiteral("BillType"));
    const int cMast = rec.indexOf(QStringLiteral("MastId"));
    const int cHouse = rec.indexOf(QStringLiteral("HouseId"));
    const int cTime = rec.indexOf(QStringLiteral("BillTime"));
    const int cKind = rec.indexOf(QStringLiteral("SortKind"));
    const int cLine = rec.indexOf(QStringLiteral("dlId"));
    const int cValue = rec.indexOf(QStringLiteral("Value"));
    const int cDept = rec.indexOf(QStringLiteral("Dept"));
    while (q.next()) {
        TMovement m;
        m.qty = q.value(cQty).toDouble();
        m.price = q.value(cPrice).toDouble();
        m.fund = q.value(cFund).toDouble();
        m.wareId = q.value(cWare).toInt();
        m.houseId = q.value(cHouse).toInt();
        m.billType = q.value(cType).toInt();
        m.mastId = q.value(cMast).toInt();
        m.day = dayOf(q.value(cDate));
        if (cValue >= 0)
            m.value = q.value(cValue).toDouble();
        // Unsorted reads leave the order fields at their defaults (sortKind 1, billTime 0, dlId
        // 0), since only listOrder uses them.
        if (sort) {
            m.billTime = stampOf(q.value(cTime));
            m.sortKind = q.value(cKind).toInt();
            m.dlId = q.value(cLine).toInt();
        }
        if (withTexts) {
            // Rows whose texts were not asked for (before a ledger's period) keep none.
            const QVariant code = q.value(cCode), brief = q.value(cBrief);
            if (!code.isNull() || !brief.isNull()) {
                // The text index is the entry's position in m_texts. Only code and brief decide
                // whether a row gets an entry.
                m.text = int(m_texts.size());
                m_texts.push_back({code.toString(), q.value(cUser).toString(), brief.toString(),
                                   q.value(cDept).toString()});
            }
        }
        m_rows.push_back(m);
    }
    if (sort)
        std::stable_sort(m_rows.begin(), m_rows.end(), listOrder);
}

void TMovementList::Read(TWareInoutSet &set)
{
    Clear();
    // With the filter off, RecordCount and ValueAt cover every row. Text depends on the set
    // staying open and unfiltered afterwards.
    set.SetFiltered(false);
    if (!set.Active())
        return;
    m_set = &set;
    const int n = set.RecordCount();
    m_rows.reserve(size_t(n));
    // Straight from the rows, without moving the cursor.
    for (int r = 0; r < n; ++r) {
        TMovement m;
        m.qty = set.ValueAt(r, set.QtyFld()).toDouble();
        m.price = set.ValueAt(r, set.PriceFld()).toDouble();
        m.fund = set.ValueAt(r, set.FundFld()).toDouble();
        m.wareId = set.ValueAt(r, set.WareIdFld()).toInt();
        m.houseId = set.ValueAt(r, set.HouseIdFld()).toInt();
        m.billType = set.ValueAt(r, set.BillTypeFld()).toInt();
        m.mastId = set.ValueAt(r, set.BillIdFld()).toInt();
        m.day = dayOf(set.ValueAt(r, set.BizDateFld()));
        // The set's row number doubles as the text index; the order fields and value keep their
        // defaults.
        m.text = r;
        m_rows.push_back(m);
    }
}

TMovementText TMovementList::Text(const TMovement &m) const
{
    if (m.text < 0)
        return {};
    if (m_set)
        return {m_set->ValueAt(m.text, m_set->BillCodeFld()).toString(),
                m_set->ValueAt(m.text, m_set->UserCodeFld()).toString(),
                m_set->ValueAt(m.text, m_set->BriefFld()).toString(),
                m_set->ValueAt(m.text, m_set->DeptFld()).toString()};
    return m_texts[size_t(m.text)];
}

void TMovementList::index()
{
    if (m_indexed)
        return;
    for (int i = 0; i < int(m_rows.size()); ++i) {
        const TMovement &m = m_rows[size_t(i)];
        m_byWare[m.wareId].push_back(i);
        m_byPair[PairKey(m.houseId, m.wareId)].push_back(i);
    }
    m_indexed = true;
}

const std::vector<int> &TMovementList::Select(int houseId, int wareId)
{
    static const std::vector<int> none;
    // Both ids positive use the pair index, and a ware alone uses the ware index. Otherwise a
    // linear pass refills m_selection, which the next such call overwrites. A missing key returns
    // the shared empty vector.
    if (houseId > 0 && wareId > 0) {
        index();
        auto it = m_byPair.constFind(PairKey(houseId, wareId));
        return it == m_byPair.constEnd() ? none : it.value();
    }
    if (wareId > 0) {
        index();
        auto it = m_byWare.constFind(wareId);
        return it == m_byWare.constEnd() ? none : it.value();
    }
    m_selection.clear();
    for (int i = 0; i < int(m_rows.size()); ++i)
        if (houseId <= 0 || m_rows[size_t(i)].houseId == houseId)
            m_selection.push_back(i);
    return m_selection;
}

QDateTime TMovementList::DayStart(qint64 julianDay)
{
    auto it = m_dayStarts.constFind(julianDay);
    if (it == m_dayStarts.constEnd())
        it = m_dayStarts.insert(julianDay, QDate::fromJulianDay(julianDay).startOfDay());
    return it.value();
}

QList<qint64> TMovementList::PairKeys()
{
    // Keys come in hash order. Each packs warehouse and ware as PairKey does: house 3 and ware 7
    // give 3 * 2^32 + 7 = 12884901895.
    index();
    return m_byPair.keys();
}
