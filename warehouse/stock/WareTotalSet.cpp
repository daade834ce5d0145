#include "warehouse/stock/WareTotalSet.h"

#include "core/Database.h"
#include "core/masterdata/WareSet.h"
#include "warehouse/stock/PeriodWhere.h"
#include "warehouse/stock/StockQuery.h"
#include "warehouse/stock/StockSumSql.h"
#include "warehouse/stock/StockWhere.h"
#include "warehouse/stock/WareCalc.h"

#include <QDateTime>
#include <QHash>
#include <cmath>

using namespace Qt::StringLiterals;

namespace {

// Equal as currency amounts (four decimals).
bool sameCurrency(double a, double b)
{
    return std::llround(a * 10000) == std::llround(b * 10000);
}

} // namespace

TWareTotalSet::TWareTotalSet(bool perHouse)
    : m_perHouse(perHouse), m_where(std::make_unique<TPeriodWhere>())
{
    m_ware.Add(*this);
    m_stockA = AddFloatField(*this, u"StockA"_s, u"期初结存|数量"_s);
    m_fundA = AddFundField(*this, u"FundA"_s, u"期初结存|金额"_s);
    m_inQty = AddFloatField(*this, u"InQty"_s, u"本期入库|数量"_s);
    m_inFund = AddFundField(*this, u"InFund"_s, u"本期入库|金额"_s);
    m_outQty = AddFloatField(*this, u"OutQty"_s, u"本期出库|数量"_s);
    m_outFund = AddFundField(*this, u"OutFund"_s, u"本期出库|金额"_s);
    m_reguQty = AddFloatField(*this, u"ReguQty"_s, u"本期盘点|数量"_s);
    m_reguFund = AddFundField(*this, u"ReguFund"_s, u"本期盘点|金额"_s);
    if (perHouse) {
        m_moveQty = AddFloatField(*this, u"MoveQty"_s, u"本期调拨|数量"_s);
        m_moveFund = AddFundField(*this, u"MoveFund"_s, u"本期调拨|金额"_s);
        m_moveInQty = AddFloatField(*this, u"MoveInQty"_s, u"本期拨入|数量"_s);
        m_moveInFund = AddFundField(*this, u"MoveInFund"_s, u"本期拨入|金额"_s);
        m_moveOutQty = AddFloatField(*this, u"MoveOutQty"_s, u"本期拨出|数量"_s);
        m_moveOutFund = AddFundField(*this, u"MoveOutFund"_s, u"本期拨出|金额"_s);
    }
    m_stockZ = AddFloatField(*this, u"StockZ"_s, u"期末结存|数量"_s);
    m_fundZ = AddFundField(*this, u"FundZ"_s, u"期末结存|金额"_s);
    m_pingHeing = AddFundField(*this, u"PingHeing"_s, u"平衡"_s);
    CreateDataSet();
}

TWareTotalSet::~TWareTotalSet() = default;

void TWareTotalSet::Query(const RWareTotalWhere &w)
{
    const qint64 start = QDateTime::currentMSecsSinceEpoch();
    const int houseId = m_perHouse ? w.House.Id : -1;
    m_where->Reset();
    m_where->HouseId2Fld()->SetAsInteger(w.House.Id);
    m_where->HouseName2Fld()->SetAsString(w.House.Name);
    m_where->BeginDateFld()->SetAsDate(w.BeginDate);
    m_where->EndDateFld()->SetAsDate(w.EndDate);
    m_where->WclassIdFld()->SetAsString(w.Cata.Code);
    m_where->WclassNameFld()->SetAsString(w.Cata.Name);
    m_where->WclassPathFld()->SetAsString(w.Cata.Path);
    m_where->WareNameFld()->SetAsString(w.WareName);
    m_where->WarePartNoFld()->SetAsString(w.PartNo);
    m_where->WareLookIdFld()->SetAsString(w.LookId);
    m_where->WareCodeFld()->SetAsString(w.WareCode);
    m_where->Post();

    TBatchGuard batch(*this);
    EmptyDataSet();

    TWareSet wares;
    RWareWhere ww = EmptyWareWhere();
    ww.Cata.Code = w.Cata.Code;
    ww.WareName = w.WareName;
    ww.PartNo = w.PartNo;
    ww.LookId = w.LookId;
    ww.WareCode = w.WareCode;
    const int n = wares.QueryWhere(ww);
    const int count = 4 * n;

    // The period: "WareId;IoId" -> quantity and amount.
    TDatabase &db = AppDatabase();
    QHash<qint64, std::pair<double, double>> period;
    {
        QSqlQuery q = OpenStockQuery(db, WarePeriodStatement(houseId, w.BeginDate, w.EndDate, db));
        while (q.next()) {
            auto &p = period[(qint64(q.value(0).toInt()) << 8) | q.value(1).toInt()];
            p.first += q.value(2).toDouble();
            p.second += q.value(3).toDouble();
        }
    }
    // Opening and closing stock in one pass over the lines.
    TWareCalc calc;
    calc.OpenDates(houseId, -1, {w.BeginDate.addDays(-1), w.EndDate});

    auto lookup = [&period](int ware, int ioId, TField *qtyFld, TField *fundFld, double *qty,
                            double *fund) {
        auto it = period.constFind((qint64(ware) << 8) | ioId);
        if (it == period.constEnd())
            return;
        if (qtyFld)
            qtyFld->SetAsFloat(it->first);
        if (fundFld)
            fundFld->SetAsFloat(it->second);
        if (qty)
            *qty = it->first;
        if (fund)
            *fund = it->second;
    };

    int pos = 0;
    for (wares.First(); !wares.Eof(); wares.Next()) {
        ++pos;
        Append();
        m_ware.CopyFrom(wares);
        const int ware = wares.IdFld()->AsInteger();

        double inFund = 0, outFund = 0, reguFund = 0, moveFund = 0;
        lookup(ware, 1, m_inQty, m_inFund, nullptr, &inFund);
        lookup(ware, 2, m_outQty, m_outFund, nullptr, &outFund);
        lookup(ware, 3, m_reguQty, m_reguFund, nullptr, &reguFund);
        if (m_perHouse) {
            double inQ = 0, inF = 0, outQ = 0, outF = 0;
            lookup(ware, 4, m_moveInQty, m_moveInFund, &inQ, &inF);
            lookup(ware, 5, m_moveOutQty, m_moveOutFund, &outQ, &outF);
            if (inQ - outQ != 0)
                m_moveQty->SetAsFloat(inQ - outQ);
            if (inF - outF != 0)
                m_moveFund->SetAsFloat(inF - outF);
            moveFund = inF - outF;
        }

        double qty, fund, price;
        calc.WareStockAt(0, ware, qty, fund, price);
        if (qty != 0)
            m_stockA->SetAsFloat(qty);
        if (fund != 0)
            m_fundA->SetAsFloat(fund);
        const double fundA = fund;
        calc.WareStockAt(1, ware, qty, fund, price);
        if (qty != 0)
            m_stockZ->SetAsFloat(qty);
        if (fund != 0)
            m_fundZ->SetAsFloat(fund);
        const double computed = fundA + inFund - outFund + moveFund + reguFund;
        if (!sameCurrency(fund, computed))
            m_pingHeing->SetAsFloat(fund - computed);
        Post();
        DoProgress(count, 4 * pos);
    }
    First();
    SetLostTime((QDateTime::currentMSecsSinceEpoch() - start) / 1000.0);
}
