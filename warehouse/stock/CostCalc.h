#pragma once

#include "core/ClientDataSet.h"
#include "warehouse/stock/MovementList.h"
#include "warehouse/stock/StockRound.h"

#include <QDate>
#include <deque>
#include <functional>
#include <memory>

class THouseSet;
class TWareInoutSet;
struct TMovementFilter;

// Stock (running quantity), price and amount after a movement row of methods 0 and 1.
using TCostCalcEvent = std::function<void(double stock, double price, double fund)>;

// One cost layer while a method runs.
struct TCostLayer
{
    double qty = 0;
    double price = 0;
    double fund = 0;
    int houseId = 0;
    int movement = -1; // the movement that opened the layer
};

// The costing engine: the stock, value and remaining cost layers of one ware in one
// warehouse (or all) from the movement list, by method 0 (month pass), 1 (running
// balance), 2 (oldest first) or 3 (newest first). The rows of the set are the layers.
class TDatabase;

class TCostCalc : public TZdClientDataSet
{
public:
    TCostCalc();
    ~TCostCalc() override;

    // Reads the movements of all wares up to the date (invalid: all dates) and the carry
    // rows, and every warehouse. Calc then works on these rows.
    void Load(const QDate &endDate);
    // Reads every movement of one ware, as InoutSet().OpenWare does, straight into the
    // loaded list: the layers of one ware without filling a movement set.
    void LoadWare(int wareId);
    // Reads the movements of some wares in one warehouse at all dates, carry rows
    // included: what a stock check needs, without the other wares.
    void LoadWares(int houseId, const QList<int> &wareIds);
    // The connection the movements are read on (AppDatabase() when none is set): a check
    // inside a save reads on the save's connection, within its transaction.
    void SetDatabase(TDatabase *db) { m_database = db; }
    TDatabase &Database() const;
    // Computes one ware (0 or less: all) in one warehouse (0 or less: all) from the rows
    // of InoutSet when the caller has opened it, else from the loaded movements.
    void Calc(int houseId, int wareId, int method);

    int WareId() const { return m_wareId; }
    double StockQty() const { return m_stockQty; }
    double StockFund() const { return m_stockFund; }
    double StockPrice() const { return m_stockPrice; }
    int Method() const { return m_method; }

    TWareInoutSet &InoutSet() const { return *m_inout; }
    THouseSet &HouseSet() const { return *m_houses; }

    TField *OrdIdFld() const { return m_ordId; }
    TField *BriefFld() const { return m_brief; }
    TField *StockQtyFld() const { return m_qty; }
    TField *InPriceFld() const { return m_price; }
    TField *CostFundFld() const { return m_fund; }
    TField *HouseIdFld() const { return m_houseId; }
    TField *BizDateFld() const { return m_bizDate; }

    TCostCalcEvent OnCostCalc;

protected:
    // Reads the movements of a filter into the loaded list (InoutSet is closed).
    void LoadMovements(const TMovementFilter &filter, bool withTexts);
    // The computation without the layer table: the results and Layers().
    void Compute(int houseId, int wareId, int method);
    const std::deque<TCostLayer> &Layers() const { return m_layers; }
    // Issues beyond the layers (methods 2 and 3): the quantity short, 0 when none.
    double Debt() const { return m_debt; }
    TMovementList &Movements() { return m_list; }

private:
    void runAverage(const std::vector<int> &rows, bool monthPass);
    void runLayers(const std::vector<int> &rows, bool newestFirst);
    double take(double need, bool newestFirst);
    void appendLayer(double qty, double price, double fund, int movement);
    void finish(double debt);
    void writeLayers();

    std::unique_ptr<TWareInoutSet> m_inout;
    std::unique_ptr<THouseSet> m_houses;
    TMovementList m_list;
    std::deque<TCostLayer> m_layers;
    TStockRounding m_round;
    int m_wareId = 0;
    int m_method = -1;
    double m_debt = 0;
    double m_stockQty = 0;
    double m_stockFund = 0;
    double m_stockPrice = 0;

    TField *m_ordId, *m_brief, *m_qty, *m_price, *m_fund, *m_houseId, *m_billCode, *m_userCode,
        *m_bizDate, *m_billType, *m_billId;
    TDatabase *m_database = nullptr;
};
