/*
 * Lists one ware's stock in each warehouse. The constructor shows or withholds the quantity, price
 * and amount columns according to the operator's rights, read once. Query opens a TWareCalc for
 * the ware and asks it for the quantity, amount and price of each warehouse in id order, one row
 * per warehouse.
 */
#include "warehouse/stock/HouseStockSet.h"

#include "core/Database.h"
#include "core/Operator.h"
#include "core/masterdata/WareSet.h"
#include "warehouse/stock/StockQuery.h"
#include "warehouse/stock/StockRound.h"
#include "warehouse/stock/WareCalc.h"
#include "core/Rights.h"

using namespace Qt::StringLiterals;

THouseStockSet::THouseStockSet()
{
    // Rights are read once here; a change of rights does not reach a set that already exists.
    const bool qtyRight = HasRight(Right::SeeQty);
    const bool priceRight = HasRight(Right::SeePrice);
    m_houseId = AddFieldDef<TIntegerField>(u"HouseId"_s, u"HouseId"_s, TFieldType::Integer, false);
    m_houseName = AddFieldDef<TWideStringField>(u"HouseName"_s, u"仓库名称"_s,
                                                TFieldType::WideString, true, 50);
    m_stockQty = AddFieldDef<TFloatField>(u"StockQty"_s, u"数量"_s, TFieldType::Float, qtyRight);
    m_avgPrice =
        AddFieldDef<TFloatField>(u"AvgPrice"_s, u"平均价"_s, TFieldType::Float, priceRight);
    m_costFund = AddFieldDef<TFloatField>(u"CostFund"_s, u"金额"_s, TFieldType::Float, priceRight);
    if (!qtyRight)
        m_stockQty->Withhold();
    if (!priceRight) {
        m_avgPrice->Withhold();
        m_costFund->Withhold();
    }
    // One ware's stock in each warehouse adds up to its stock; its price does not.
    SetSummedFields({u"StockQty"_s, u"CostFund"_s});
    CreateDataSet();
}

void THouseStockSet::Query(int wareId)
{
    RWare ware;
    TWareSet::Load(wareId, ware);
    const TStockRounding r;
    TWareCalc calc;
    // Opened once for the ware; each warehouse is then read from it in the loop below.
    calc.Open(-1, wareId, QDate());

    TBatchGuard batch(*this);
    // Rows from an earlier query are dropped first.
    EmptyDataSet();
    TDatabase &db = AppDatabase();
    QSqlQuery houses = OpenStockQuery(db, u"select Id, Name from warehouse order by Id"_s);
    while (houses.next()) {
        const int house = houses.value(0).toInt();
        double qty, fund, price;
        calc.HouseStock(wareId, house, qty, fund, price);
        Append();
        m_houseId->SetAsInteger(house);
        m_houseName->SetAsVariant(houses.value(1));
        m_stockQty->SetAsFloat(qty);
        m_costFund->SetAsFloat(fund);
        // The price is left empty on zero stock; otherwise it is the amount over the quantity,
        // rounded, e.g. 50 over 4 gives 12.5.
        if (qty != 0)
            m_avgPrice->SetAsFloat(r.P(fund / qty));
        Post();
    }
    First();
}
