#include "warehouse/stock/MovementList.h"

#include "core/SqlDialect.h"
#include "warehouse/stock/WareInoutSet.h"

#include <QSqlQuery>
#include <QSqlRecord>

namespace {

qint64 dayOf(const QVariant &v)
{
    const QDate d = SqlDialect::parseDate(v);
    return d.isValid() ? d.toJulianDay() : 0;
}

} // namespace

void TMovementList::Clear()
{
    m_rows.clear();
    m_texts.clear();
    m_byWare.clear();
    m_byPair.clear();
    m_selection.clear();
    m_indexed = false;
}

void TMovementList::Read(QSqlQuery &q, bool withTexts)
{
    Clear();
    const QSqlRecord rec = q.record();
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
        if (withTexts) {
            m.text = int(m_texts.size());
            m_texts.push_back({q.value(cCode).toString(), q.value(cUser).toString(),
                               q.value(cBrief).toString()});
        }
        m_rows.push_back(m);
    }
}

void TMovementList::Read(TWareInoutSet &set)
{
    Clear();
    set.SetFiltered(false);
    if (!set.Active())
        return;
    m_rows.reserve(size_t(set.RecordCount()));
    for (set.First(); !set.Eof(); set.Next()) {
        TMovement m;
        m.qty = set.QtyFld()->AsFloat();
        m.price = set.PriceFld()->AsFloat();
        m.fund = set.FundFld()->AsFloat();
        m.wareId = set.WareIdFld()->AsInteger();
        m.houseId = set.HouseIdFld()->AsInteger();
        m.billType = set.BillTypeFld()->AsInteger();
        m.mastId = set.BillIdFld()->AsInteger();
        const QDate d = set.BizDateFld()->AsDate();
        m.day = d.isValid() ? d.toJulianDay() : 0;
        m.text = int(m_texts.size());
        m_texts.push_back({set.BillCodeFld()->AsString(), set.UserCodeFld()->AsString(),
                           set.BriefFld()->AsString()});
        m_rows.push_back(m);
    }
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

QList<qint64> TMovementList::PairKeys()
{
    index();
    return m_byPair.keys();
}
