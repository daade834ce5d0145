/*
 * Holds one row per bill line with that ware's data, then keeps only the wares whose stock in one
 * warehouse is below zero. The caller appends rows with AddWare and calls Check last. Check reads
 * the stock of every listed ware with one query. It writes the stock of each short ware into
 * StockQty and deletes every other row.
 */
#include "warehouse/stock/uWareStockSet.h"

#include "core/Database.h"
#include "core/DisplaySettings.h"
#include "core/masterdata/Records.h"
#include "warehouse/stock/StockQuery.h"
#include "warehouse/stock/StockRound.h"
#include "warehouse/stock/StockSumSql.h"

#include <QHash>
#include <QList>

using namespace Qt::StringLiterals;

TuWareStockSet::TuWareStockSet()
{
    auto text = [this](const QString &name, const QString &label, int size) {
        return AddFieldDef<TWideStringField>(name, label, TFieldType::WideString, true, size);
    };
    m_wareId = AddFieldDef<TIntegerField>(u"WareId"_s, QString(), TFieldType::Integer, false);
    m_wareCode = text(u"WareCode"_s, LblWareS01, 30);
    m_wareName = text(u"WareName"_s, LblWareS02, 30);
    m_warePartNo = text(u"WarePartNo"_s, LblWareS04, 200);
    m_wareBrand = text(u"WareBrand"_s, LblWareS05, 30);
    m_warePackage = text(u"WarePackage"_s, LblWareS06, 20);
    m_wareUnit = text(u"WareUnit"_s, LblWareS12, 20);
    m_wareLocation = text(u"WareLocation"_s, LblLocation, 50);
    m_wareInPrice = AddFieldDef<TFloatField>(u"WareInPrice"_s, LblInPrice, TFieldType::Float, true);
    m_wareOutPrice =
        AddFieldDef<TFloatField>(u"WareOutPrice"_s, LblOutPrice, TFieldType::Float, true);
    m_wareCostId =
        AddFieldDef<TIntegerField>(u"WareCostId"_s, QString(), TFieldType::Integer, false);
    m_stockQty = AddFieldDef<TFloatField>(u"StockQty"_s, u"库存"_s, TFieldType::Float, true);
    SetSummedFields({}); // stock levels and prices
    CreateDataSet();
}

TuWareStockSet::~TuWareStockSet() = default;

void TuWareStockSet::AddWare(const RWare &w)
{
    // Each call appends a new row, so a ware that stands on two bill lines gets two rows. StockQty
    // stays unset until Check.
    Append();
    m_wareId->SetAsInteger(w.Id);
    m_wareCode->SetAsString(w.Code);
    m_wareName->SetAsString(w.Name);
    m_warePartNo->SetAsString(w.PartNo);
    m_wareBrand->SetAsString(w.Brand);
    m_warePackage->SetAsString(w.Package);
    m_wareUnit->SetAsString(w.Unit);
    m_wareLocation->SetAsString(w.Location);
    m_wareInPrice->SetAsVariant(w.InPrice);
    m_wareOutPrice->SetAsVariant(w.OutPrice);
    m_wareCostId->SetAsVariant(w.CostId);
    Post();
}

bool TuWareStockSet::Check(int houseId, TDatabase *db)
{
    CheckBrowseMode();
    // Only the bill's wares in its warehouse: inside a save the balances include the lines
    // just written, and their rows stay locked by it until it ends.
    QList<int> wares;
    // The list holds distinct ware ids only, so the statement names each ware once. Rows that
    // share a ware all read the same stock below.
    for (First(); !Eof(); Next())
        if (!wares.contains(m_wareId->AsInteger()))
            wares << m_wareId->AsInteger();
    QHash<int, double> stock;
    {
        // Without db, the application's database is read.
        QSqlQuery q = OpenStockQuery(db ? *db : AppDatabase(), WareStockStatement(houseId, wares));
        while (q.next())
            stock.insert(q.value(0).toInt(), q.value(1).toDouble());
    }
    const TStockRounding r;
    TBatchGuard batch(*this);
    int row = 0;
    // row is not advanced after Delete, because the following rows take the deleted row's number.
    // Example: stocks 5, -2, 0. The first row is deleted and -2 moves to number 1, where it is
    // kept and row becomes 1. Then 0 is deleted and the loop ends with one row. A ware the query
    // returned no row for reads 0 from the hash before Q.
    while (row < RecordCount()) {
        SetRecNo(row + 1);
        const double qty = r.Q(stock.value(m_wareId->AsInteger()));
        if (qty >= 0) {
            Delete();
        } else {
            Edit();
            m_stockQty->SetAsFloat(qty);
            Post();
            ++row;
        }
    }
    First();
    // True when no ware is short, that is, when every listed ware stays at 0 or above.
    return IsEmpty();
}
