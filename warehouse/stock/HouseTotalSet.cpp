/*
 * Builds a period summary per warehouse: the opening and closing values come from a THouseCalc at
 * two dates, and the period's movements come from one grouped query. That query's sums are put in
 * a hash keyed by kind, warehouse and sign, and each warehouse row reads its two directions per
 * group from the hash and adds a net column. The period criteria are recorded in m_where.
 */
#include "warehouse/stock/HouseTotalSet.h"

#include "core/Database.h"
#include "warehouse/stock/HouseCalc.h"
#include "warehouse/stock/PeriodWhere.h"
#include "warehouse/stock/StockQuery.h"
#include "warehouse/stock/StockRound.h"
#include "warehouse/stock/StockSumSql.h"
#include "warehouse/stock/StockWhere.h"
#include "warehouse/stock/WareColumns.h"

#include <QHash>
#include <QSqlQuery>

using namespace Qt::StringLiterals;

THouseTotalSet::THouseTotalSet() : m_where(std::make_unique<TPeriodWhere>())
{
    m_houseId = AddFieldDef<TIntegerField>(u"HouseId"_s, QString(), TFieldType::Integer, false);
    m_houseName = AddFieldDef<TWideStringField>(u"HouseName"_s, u"仓库名称"_s,
                                                TFieldType::WideString, true, 50);
    m_beginFund = AddFundField(*this, u"BeginFund"_s, u"期初结存"_s);
    // Each group gives three fields: prefix+"0" and prefix+"1" for the two directions, labelled
    // "group|direction", and prefix+"9" for the net.
    const QString groups[4][4] = {
        {u"InFund"_s, u"本期入库"_s, u"收货"_s, u"退货"_s},
        {u"OutFund"_s, u"本期出库"_s, u"发货"_s, u"退货"_s},
        {u"MoveFund"_s, u"本期调拨"_s, u"调入"_s, u"调出"_s},
        {u"ReguFund"_s, u"本期盘点"_s, u"盘盈"_s, u"盘亏"_s},
    };
    for (int g = 0; g < 4; ++g) {
        m_x[g][0] =
            AddFundField(*this, groups[g][0] + u"0"_s, groups[g][1] + u"|"_s + groups[g][2]);
        m_x[g][1] =
            AddFundField(*this, groups[g][0] + u"1"_s, groups[g][1] + u"|"_s + groups[g][3]);
        m_x[g][2] = AddFundField(*this, groups[g][0] + u"9"_s, groups[g][1] + u"|金额"_s);
    }
    m_endFund = AddFundField(*this, u"EndFund"_s, u"期末结存"_s);
    SumAmountsOnly(*this);
    CreateDataSet();
}

THouseTotalSet::~THouseTotalSet() = default;

void THouseTotalSet::Query(const RHouseTotalWhere &w)
{
    m_where->Reset();
    m_where->BeginDateFld()->SetAsDate(w.BeginDate);
    m_where->EndDateFld()->SetAsDate(w.EndDate);
    m_where->Post();

    TDatabase &db = AppDatabase();
    TBatchGuard batch(*this);
    EmptyDataSet();

    // Opening and closing value from the stock balances.
    THouseCalc calc;
    // Date index 0 is the day before the period, giving the opening value; index 1 is the period
    // end, giving the closing value.
    calc.OpenDates({w.BeginDate.addDays(-1), w.EndDate});

    // "BizId;HouseId;SignId" -> sum of the period.
    QHash<QString, double> period;
    {
        QSqlQuery q = OpenStockQuery(db, PeriodSumStatement(false, -1, w.BeginDate, w.EndDate, db));
        while (q.next())
            period[u"%1;%2;%3"_s.arg(q.value(0).toInt())
                       .arg(q.value(1).toInt())
                       .arg(q.value(2).toInt())] += q.value(3).toDouble();
    }
    const TStockRounding r;
    // Per group, the (kind, sign) keys of the first and second direction. Stock-in and stock-out
    // use one kind with both signs, while transfers and stocktake use two kinds. Example: the
    // transfer group reads "2;house;1" and "3;house;-1".
    const int codes[4][2][2] = {
        {{0, 1}, {0, -1}}, {{1, 1}, {1, -1}}, {{2, 1}, {3, -1}}, {{4, 1}, {5, -1}}};

    QSqlQuery houses = OpenStockQuery(db, u"select Id, Name from warehouse order by Id"_s);
    while (houses.next()) {
        const int house = houses.value(0).toInt();
        Append();
        m_houseId->SetAsInteger(house);
        m_houseName->SetAsVariant(houses.value(1));
        m_beginFund->SetAsFloat(calc.HouseFundAt(0, house));
        for (int g = 0; g < 4; ++g) {
            double x[2] = {0, 0};
            for (int k = 0; k < 2; ++k) {
                auto it = period.constFind(
                    u"%1;%2;%3"_s.arg(codes[g][k][0]).arg(house).arg(codes[g][k][1]));
                // A missing key leaves that field empty but counts as 0 in the net.
                if (it != period.constEnd()) {
                    x[k] = r.M(it.value());
                    m_x[g][k]->SetAsFloat(x[k]);
                }
            }
            // The net is always written: first direction minus second, rounded.
            m_x[g][2]->SetAsFloat(r.M(x[0] - x[1]));
        }
        m_endFund->SetAsFloat(calc.HouseFundAt(1, house));
        Post();
    }
    First();
}
