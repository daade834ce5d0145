/*
 * Builds the period summary per ware class. run empties the set and appends a row "all", one row
 * per class from wareclass in code order, and a row "null". It then opens two TWclassCalc sets:
 * one for the period sums, and one for the stock values on the day before the begin date and on
 * the end date. Each row is filled from them. For each movement kind the row shows two directions
 * and their net. The balance column holds how far the closing value differs from the opening value
 * plus the nets. The transfer group exists only per warehouse.
 */
#include "warehouse/stock/WclassTotalSet.h"

#include "core/Database.h"
#include "core/Variants.h"
#include "warehouse/stock/PeriodWhere.h"
#include "warehouse/stock/StockQuery.h"
#include "warehouse/stock/StockRound.h"
#include "warehouse/stock/StockWhere.h"
#include "warehouse/stock/WareColumns.h"
#include "warehouse/stock/WclassCalc.h"

#include <cmath>

using namespace Qt::StringLiterals;

TWclassTotalSet::TWclassTotalSet(bool perHouse)
    : m_perHouse(perHouse), m_where(std::make_unique<TPeriodWhere>())
{
    m_code = AddFieldDef<TWideStringField>(u"WclassCode"_s, u"分类编码"_s, TFieldType::WideString,
                                           false, 50);
    m_name = AddFieldDef<TWideStringField>(u"WclassName"_s, u"分类名称"_s, TFieldType::WideString,
                                           true, 50);
    m_name2 = AddFieldDef<TWideStringField>(u"WclassName2"_s, u"分类项目"_s, TFieldType::WideString,
                                            true, 100);
    m_beginFund = AddFundField(*this, u"BeginFund"_s, u"期初结存"_s);
    // Each group lists the field prefix, the heading, and the labels of its first and second
    // direction.
    const QString groups[4][4] = {
        {u"InFund"_s, u"本期入库"_s, u"收货"_s, u"退货"_s},
        {u"OutFund"_s, u"本期出库"_s, u"发货"_s, u"退货"_s},
        {u"MoveFund"_s, u"本期调拨"_s, u"调入"_s, u"调出"_s},
        {u"ReguFund"_s, u"本期盘点"_s, u"盘盈"_s, u"盘亏"_s},
    };
    for (int g = 0; g < 4; ++g) {
        // The transfer group is not created for all warehouses; run skips any group whose first
        // field is not set.
        if (g == 2 && !perHouse)
            continue;
        // The field names end in 0, 1 and 9, for example InFund0, InFund1 and InFund9, the last
        // being the net.
        m_x[g][0] =
            AddFundField(*this, groups[g][0] + u"0"_s, groups[g][1] + u"|"_s + groups[g][2]);
        m_x[g][1] =
            AddFundField(*this, groups[g][0] + u"1"_s, groups[g][1] + u"|"_s + groups[g][3]);
        m_x[g][2] = AddFundField(*this, groups[g][0] + u"9"_s, groups[g][1] + u"|金额"_s);
    }
    m_endFund = AddFundField(*this, u"EndFund"_s, u"期末结存"_s);
    m_pingHeing = AddFundField(*this, u"PingHeing"_s, u"平衡"_s);
    // The first row holds all the others and each class its sub-classes: nothing adds up.
    SetSummedFields({});
    CreateDataSet();
}

TWclassTotalSet::~TWclassTotalSet() = default;

void TWclassTotalSet::Query(const RWclassTotalWhere &w)
{
    m_where->Reset();
    m_where->BeginDateFld()->SetAsDate(w.BeginDate);
    m_where->EndDateFld()->SetAsDate(w.EndDate);
    m_where->Post();
    // -1 asks for all warehouses.
    run(-1, w.BeginDate, w.EndDate);
}

void TWclassTotalSetH::Query(const RWclassTotalWhereH &w)
{
    Where()->Reset();
    Where()->HouseId2Fld()->SetAsInteger(w.House.Id);
    Where()->HouseName2Fld()->SetAsString(w.House.Name);
    Where()->BeginDateFld()->SetAsDate(w.BeginDate);
    Where()->EndDateFld()->SetAsDate(w.EndDate);
    Where()->Post();
    // run uses this warehouse id only when the set was built per warehouse.
    run(w.House.Id, w.BeginDate, w.EndDate);
}

void TWclassTotalSet::run(int houseId, const QDate &beginDate, const QDate &endDate)
{
    const qint64 start = QDateTime::currentMSecsSinceEpoch();
    TBatchGuard batch(*this);
    EmptyDataSet();

    TDatabase &db = AppDatabase();
    auto addRow = [this](const QString &code, const QString &name, const QString &name2) {
        Append();
        m_code->SetAsString(code);
        m_name->SetAsString(name);
        m_name2->SetAsString(name2);
        Post();
    };
    addRow(u"all"_s, u"全部"_s, u"全部"_s);
    {
        QSqlQuery q = OpenStockQuery(db, u"select Code, Name from wareclass order by Code"_s);
        while (q.next()) {
            const QString code = q.value(0).toString();
            // The name is indented four spaces, and the second name adds 2 × code length − 4
            // spaces more. A code of 4 characters gets 4 extra spaces, and codes of 2 characters
            // or fewer get none.
            const QString name = u"    "_s + q.value(1).toString();
            addRow(code, name,
                   QString(std::max<qsizetype>(0, 2 * code.size() - 4), QLatin1Char(' ')) + name);
        }
    }
    addRow(u"null"_s, u"未分类"_s, u"未分类"_s);
    // The row count includes the "all" and "null" rows.
    const int n = RecordCount();
    const int count = 4 * n;

    TWclassCalc period;
    // Without perHouse both calculators read all warehouses, even when an id was passed in.
    period.OpenPeriodHouse(m_perHouse ? houseId : -1, beginDate, endDate);
    TWclassCalc stock;
    // Date index 0 gives the opening value, taken on the day before the begin date; index 1 gives
    // the closing value.
    stock.OpenHouseDates(m_perHouse ? houseId : -1, {beginDate.addDays(-1), endDate});

    // Each entry is {bizId, signId} for the first and second direction of a group. Receipts and
    // issues use one bizId with signs +1 and −1, while transfers use bizIds 2 and 3, and stocktake
    // uses 4 and 5.
    const int codes[4][2][2] = {
        {{0, 1}, {0, -1}}, {{1, 1}, {1, -1}}, {{2, 1}, {3, -1}}, {{4, 1}, {5, -1}}};
    const TStockRounding r;
    int pos = 0;
    for (First(); !Eof(); Next()) {
        ++pos;
        const QString code = m_code->AsString();
        Edit();
        double nines[4] = {0, 0, 0, 0};
        for (int g = 0; g < 4; ++g) {
            if (!m_x[g][0])
                continue;
            double x[2] = {0, 0};
            for (int k = 0; k < 2; ++k) {
                QVariant v;
                period.PeriodFund(code, codes[g][k][0], v, codes[g][k][1]);
                m_x[g][k]->SetAsVariant(v);
                x[k] = VarToFloat(v);
            }
            // The net is the first direction minus the second; received 300 and returned 20 gives
            // 280.
            nines[g] = r.M(x[0] - x[1]);
            if (nines[g] != 0)
                m_x[g][2]->SetAsFloat(nines[g]);
        }
        QVariant begin, end;
        stock.ClassFundAt(0, code, begin);
        stock.ClassFundAt(1, code, end);
        m_beginFund->SetAsVariant(begin);
        m_endFund->SetAsVariant(end);
        // Issues are subtracted and the other nets added: with an opening value of 1000, receipts
        // 280 and issues 150, the expected closing value is 1130.
        const double computed = r.M(VarToFloat(begin) + nines[0] - nines[1] + nines[2] + nines[3]);
        // The values are compared at four decimals, as currency amounts.
        if (std::llround(VarToFloat(end) * 10000) != std::llround(computed * 10000))
            m_pingHeing->SetAsFloat(r.M(VarToFloat(end) - computed));
        Post();
        DoProgress(count, 4 * pos);
    }
    First();
    SetLostTime((QDateTime::currentMSecsSinceEpoch() - start) / 1000.0);
}
