/*
 * Costs one ware's stock from a list of movement rows. Load, LoadWare or LoadWares fill m_list
 * through LoadMovements. Calc runs Compute and then writes the cost layers that remain as the rows
 * of this set. Compute resets every result and rereads the rows from the inout set when that set
 * is open. It then selects the rows of the house/ware pair and picks a method: 0 and 1 keep one
 * running-average layer, while 2 and 3 open a layer per receipt and use layers up on issues.
 * finish turns the layers, less any shortfall, into stock quantity, amount and price, all rounded
 * through m_round.
 */
#include "warehouse/stock/CostCalc.h"

#include "core/Database.h"
#include "core/masterdata/DictionarySets.h"
#include "warehouse/stock/MovementSql.h"
#include "warehouse/stock/StockQuery.h"
#include "warehouse/stock/StockRound.h"
#include "warehouse/stock/WareInoutSet.h"

#include <cmath>

using namespace Qt::StringLiterals;

namespace {

// Zero counts as negative; runAverage calls this only on non-zero quantities.
double sign(double q)
{
    return q > 0 ? 1.0 : -1.0;
}

} // namespace

TCostCalc::TCostCalc()
    : m_inout(std::make_unique<TWareInoutSet>()), m_houses(std::make_unique<THouseSet>())
{
    m_ordId = AddFieldDef<TIntegerField>(u"OrdId"_s, u"序"_s, TFieldType::Integer, true);
    m_brief =
        AddFieldDef<TWideStringField>(u"Brief"_s, u"摘要"_s, TFieldType::WideString, true, 20);
    m_qty = AddFieldDef<TFloatField>(u"StockQty"_s, u"数量"_s, TFieldType::Float, true);
    m_price = AddFieldDef<TFloatField>(u"InPrice"_s, u"单价"_s, TFieldType::Float, true);
    m_fund = AddFieldDef<TFloatField>(u"CostFund"_s, u"金额"_s, TFieldType::Float, true);
    m_houseId = AddFieldDef<TIntegerField>(u"HouseId"_s, u"仓库"_s, TFieldType::Integer, false);
    m_billCode =
        AddFieldDef<TWideStringField>(u"BillCode"_s, u"编号"_s, TFieldType::WideString, true, 30);
    m_userCode =
        AddFieldDef<TWideStringField>(u"UserCode"_s, u"单号"_s, TFieldType::WideString, true, 30);
    m_bizDate = AddFieldDef<TDateTimeField>(u"BizDate"_s, u"日期"_s, TFieldType::DateTime, true);
    m_billType = AddFieldDef<TIntegerField>(u"BillType"_s, QString(), TFieldType::Integer, false);
    m_billId = AddFieldDef<TIntegerField>(u"BillId"_s, QString(), TFieldType::Integer, false);
    // The open layers of one ware add up to its stock.
    SetSummedFields({u"StockQty"_s, u"CostFund"_s});
    // The fields must exist before the dataset is created; writeLayers recreates it from the same
    // definitions, which also drops the previous layer rows.
    CreateDataSet();
}

TCostCalc::~TCostCalc() = default;

void TCostCalc::Load(const QDate &endDate)
{
    // Unlike the other loaders, Load also opens the warehouse set.
    m_houses->OpenAll();
    TMovementFilter f;
    f.endDate = endDate;
    f.ordered = false;
    LoadMovements(f, true);
}

void TCostCalc::LoadWare(int wareId)
{
    TMovementFilter f;
    // A non-positive id maps to the same out-of-range id that LoadWares uses for an empty list, so
    // it reads no rows instead of every ware.
    f.wareId = wareId > 0 ? wareId : 0x7fffffff;
    f.ordered = false;
    LoadMovements(f, true);
}

TDatabase &TCostCalc::Database() const
{
    // A null m_database means the application's connection, so a SetDatabase(nullptr) goes back to
    // the default.
    return m_database ? *m_database : AppDatabase();
}

void TCostCalc::LoadWares(int houseId, const QList<int> &wareIds)
{
    TMovementFilter f;
    f.houseId = houseId;
    f.wareIds = wareIds;
    if (wareIds.isEmpty())
        f.wareId = 0x7fffffff; // no ware: no rows
    f.lean = true;
    f.ordered = false;
    // Texts are not read here; writeLayers fills brief and codes only for rows whose text index is
    // not negative.
    LoadMovements(f, false);
}

void TCostCalc::LoadMovements(const TMovementFilter &filter, bool withTexts)
{
    // Closing the movement set makes Compute take the rows read below instead of rereading the
    // set.
    m_inout->Close();
    TDatabase &db = Database();
    QSqlQuery q = OpenStockQuery(db, MovementStatement(filter, db));
    m_list.Read(q, withTexts, !filter.ordered);
}

void TCostCalc::Calc(int houseId, int wareId, int method)
{
    // Compute fills m_layers and the totals; writeLayers then turns m_layers into rows, so the
    // order matters.
    Compute(houseId, wareId, method);
    writeLayers();
    if (m_inout->Active()) {
        // The caller's movement list stays filtered on the pair as it was computed.
        QString filter;
        if (houseId > 0)
            filter += u" and HouseId=%1"_s.arg(houseId);
        if (wareId > 0)
            filter += u" and WareId=%1"_s.arg(wareId);
        // Drops the leading " and " (5 characters): house 3 and ware 7 give "HouseId=3 and
        // WareId=7".
        filter.remove(0, 5);
        // Filtering is switched off before the new filter is set; with both ids 0 or less the
        // filter is empty and the set stays unfiltered.
        m_inout->SetFiltered(false);
        m_inout->SetFilter(filter);
        if (!filter.isEmpty())
            m_inout->SetFiltered(true);
    }
}

void TCostCalc::Compute(int houseId, int wareId, int method)
{
    m_wareId = wareId;
    m_stockFund = 0;
    m_stockQty = 0;
    m_stockPrice = 0;
    m_debt = 0;
    // Resetting first means an empty selection leaves zero stock and no layers.
    m_layers.clear();
    m_round = TStockRounding();
    // The movements the caller opened, else the loaded ones.
    if (m_inout->Active())
        m_list.Read(*m_inout);

    const std::vector<int> &rows = m_list.Select(houseId, wareId);
    if (rows.empty())
        return;
    // Set only after the empty check, so with no rows Method() still returns the previous method.
    m_method = method;
    switch (method) {
    case 0:
        runAverage(rows, true);
        break;
    case 1:
        runAverage(rows, false);
        break;
    case 2:
        runLayers(rows, false);
        // Methods 2 and 3 return here because runLayers calls finish itself with its shortfall; 0,
        // 1 and any unknown method reach finish(0), and an unknown method ends with no layers and
        // zero results.
        return;
    case 3:
        runLayers(rows, true);
        return;
    default:
        break;
    }
    finish(0);
}

// One running balance over the rows: for each non-zero quantity the row's amount is added with the
// quantity's sign. Method 0 rounds after adding, and method 1 rounds the row amount first.
// Example: a receipt of 10 worth 100 gives 10/100, price 10; an issue of -4 worth 40 gives 6/60,
// still priced 10. The result is a single layer credited to the last row.
void TCostCalc::runAverage(const std::vector<int> &rows, bool monthPass)
{
    // The month pass takes the rows month by month in row order, each row once: one
    // pass in row order, the amount entering unrounded.
    const TStockRounding &r = m_round;
    double qty = 0, fund = 0, price = 0;
    auto priceOf = [&] { return qty != 0 ? r.P(fund / qty) : 0.0; };
    for (int i : rows) {
        const TMovement &m = m_list.At(i);
        const double q = m.qty;
        if (q != 0) {
            if (monthPass)
                fund = r.M(fund + sign(q) * m.fund);
            else
                fund = r.M(r.M(m.fund) * sign(q) + fund);
            qty = r.Q(qty + q);
            // Method 0 works the price out per row only when a listener is set; otherwise it is
            // taken once at the end.
            if (!monthPass || OnCostCalc)
                price = priceOf();
        } else if (m.billType == -1 && m.fund != 0) {
            // A carry row of a value left on no quantity keeps that value.
            fund = r.M(fund + m.fund);
            if (!monthPass || OnCostCalc)
                price = priceOf();
        }
        // Reports the running state after every row, including zero-quantity rows that change
        // nothing.
        if (OnCostCalc)
            OnCostCalc(qty, price, fund);
    }
    appendLayer(qty, monthPass ? priceOf() : price, fund, rows.back());
}

// Each receipt opens a layer at its own price and amount, and each other row issues |qty| from the
// layers. What the layers cannot cover builds up in debt, and later receipts pay it off first.
// Example: a layer of 5 @2 and an issue of 8 leave debt 3; a receipt of 4 @3 is then cut to 1 @3,
// and the debt is 0.
void TCostCalc::runLayers(const std::vector<int> &rows, bool newestFirst)
{
    double debt = 0;
    for (int i : rows) {
        const TMovement &m = m_list.At(i);
        if (m.qty > 0) {
            appendLayer(m.qty, m.price, m.fund, i);
            if (debt > 0)
                debt = take(debt, newestFirst);
        } else {
            debt = m_round.Q(debt + take(std::fabs(m.qty), newestFirst));
        }
    }
    finish(debt);
}

// Uses layers up from the front (oldest) or the back (newest) until the need is met. It returns
// the part no layer could cover. A cut layer keeps the rest of its quantity, and its amount is
// recalculated at its own price.
double TCostCalc::take(double need, bool newestFirst)
{
    const TStockRounding &r = m_round;
    double x = need;
    while (x > 0 && !m_layers.empty()) {
        TCostLayer &layer = newestFirst ? m_layers.back() : m_layers.front();
        // In quantity decimals: a layer taken exactly by decimal issues stays at 0, and
        // the rest of a cut layer is the decimal rest, its amount rounded from that.
        x = r.Q(x - layer.qty);
        // A positive x means the layer was fully used: it is dropped and the loop goes on with
        // what is still needed.
        if (x > 0) {
            if (newestFirst)
                m_layers.pop_back();
            else
                m_layers.pop_front();
        } else {
            // x is zero or negative here; its magnitude is what is left of the layer, e.g. need 3
            // from a layer of 4 leaves 1.
            layer.qty = std::fabs(x);
            layer.fund = r.M(layer.qty * layer.price);
            x = 0;
        }
    }
    return x;
}

void TCostCalc::appendLayer(double qty, double price, double fund, int movement)
{
    const TMovement &m = m_list.At(movement);
    // The layer records the warehouse and index of the movement that opened it; writeLayers reads
    // bill data through that index.
    m_layers.push_back({qty, price, fund, m.houseId, movement});
}

void TCostCalc::finish(double debt)
{
    const TStockRounding &r = m_round;
    m_debt = debt;
    double sumQ = 0, sumF = 0;
    for (const TCostLayer &l : m_layers) {
        sumQ += l.qty;
        sumF += l.fund;
    }
    m_stockFund = r.M(sumF);
    // Debt is taken off the layer quantity, so a shortfall shows as a lower or negative stock.
    m_stockQty = r.Q(sumQ - debt);
    // With zero stock the price column carries the amount itself, which is the value left on no
    // quantity.
    m_stockPrice = m_stockQty != 0 ? r.P(std::fabs(m_stockFund / m_stockQty)) : m_stockFund;
}

void TCostCalc::writeLayers()
{
    TBatchGuard batch(*this);
    CreateDataSet();
    int ord = 0;
    // One row per layer, in deque order (oldest first), numbered from 1.
    for (const TCostLayer &l : m_layers) {
        const TMovement &m = m_list.At(l.movement);
        Append();
        m_ordId->SetAsInteger(++ord);
        m_qty->SetAsFloat(l.qty);
        m_price->SetAsFloat(l.price);
        m_fund->SetAsFloat(l.fund);
        m_houseId->SetAsInteger(l.houseId);
        m_billType->SetAsInteger(m.billType);
        m_billId->SetAsInteger(m.mastId);
        // Rows with day 0 leave the date empty.
        if (m.day != 0)
            m_bizDate->SetAsDateTime(m_list.DayStart(m.day));
        if (m.text >= 0) {
            const TMovementText t = m_list.Text(m);
            m_brief->SetAsString(t.brief);
            m_billCode->SetAsString(t.billCode);
            m_userCode->SetAsString(t.userCode);
        }
        Post();
    }
    // Leaves the cursor on the first layer.
    First();
}
