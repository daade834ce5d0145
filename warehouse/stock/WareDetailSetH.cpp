/*
 * Fills the ware ledger of one ware in one warehouse, or in all of them. Query stores the criteria
 * in m_where, then reads the ware's movements up to the end date in a single pass. Movements
 * before the begin date, and the carry rows, fold into an opening row dated the day before the
 * period. Each in-period movement with a non-zero quantity then becomes a row carrying a rounded
 * running quantity and value.
 */
#include "warehouse/stock/WareDetailSetH.h"

#include "core/Database.h"
#include "core/masterdata/FundField.h"
#include "warehouse/stock/MovementList.h"
#include "warehouse/stock/MovementSql.h"
#include "warehouse/stock/PeriodWhere.h"
#include "warehouse/stock/StockQuery.h"
#include "warehouse/stock/StockRound.h"
#include "warehouse/stock/StockWhere.h"

#include <QDateTime>
#include <cmath>

using namespace Qt::StringLiterals;

TWareDetailSetH::TWareDetailSetH() : m_where(std::make_unique<TPeriodWhere>())
{
    auto num = [this](const QString &name, const QString &label) {
        return AddFieldDef<TFloatField>(name, label, TFieldType::Float, true);
    };
    auto money = [this](const QString &name, const QString &label) {
        return AddFieldDef<TFundField>(name, label, TFieldType::Float, true);
    };
    auto text = [this](const QString &name, const QString &label, int size) {
        return AddFieldDef<TWideStringField>(name, label, TFieldType::WideString, true, size);
    };
    m_bizDate = AddFieldDef<TDateTimeField>(u"BizDate"_s, u"日期"_s, TFieldType::DateTime, true);
    m_billCode = text(u"BillCode"_s, u"编号"_s, 30);
    m_userCode = text(u"UserCode"_s, u"单号"_s, 30);
    m_brief = text(u"Brief"_s, u"摘要"_s, 50);
    m_inQty = num(u"InQty"_s, u"收入|数量"_s);
    m_inPrice = num(u"InPrice"_s, u"收入|单价"_s);
    m_inFund = money(u"InFund"_s, u"收入|金额"_s);
    m_outQty = num(u"OutQty"_s, u"发出|数量"_s);
    m_outPrice = num(u"OutPrice"_s, u"发出|单价"_s);
    m_outFund = money(u"OutFund"_s, u"发出|金额"_s);
    m_stockQty = num(u"StockQty"_s, u"结存|数量"_s);
    m_stockPrice = num(u"StockPrice"_s, u"结存|单价"_s);
    m_stockFund = money(u"StockFund"_s, u"结存|金额"_s);
    m_dept = text(u"Dept"_s, u"部门"_s, 50);
    m_billId = AddFieldDef<TIntegerField>(u"BillId"_s, QString(), TFieldType::Integer, false);
    m_typeId = AddFieldDef<TIntegerField>(u"TypeId"_s, u"类型"_s, TFieldType::Integer, false);
    m_qty = num(u"Qty"_s, u"数量"_s);
    m_price = num(u"Price"_s, u"单价"_s);
    m_fund = money(u"Fund"_s, u"金额"_s);
    // The receipts and issues add up; the running stock does not.
    SetSummedFields({u"InQty"_s, u"InFund"_s, u"OutQty"_s, u"OutFund"_s});
    // The dataset is created only after every field definition has been added.
    CreateDataSet();
}

TWareDetailSetH::~TWareDetailSetH() = default;

void TWareDetailSetH::Query(const RWareDetailWhereH &w)
{
    // The start time feeds SetLostTime, in seconds, at the end.
    const qint64 start = QDateTime::currentMSecsSinceEpoch();
    m_where->Reset();
    m_where->HouseId2Fld()->SetAsInteger(w.House.Id);
    m_where->HouseName2Fld()->SetAsString(w.House.Name);
    m_where->SetWare(w.Ware);
    m_where->BeginDateFld()->SetAsDate(w.BeginDate);
    m_where->EndDateFld()->SetAsDate(w.EndDate);
    m_where->Post();

    const TStockRounding r;
    const int ware = w.Ware.Id;
    // A warehouse Id of 0 or less means all warehouses.
    const bool allHouses = w.House.Id <= 0;
    TBatchGuard batch(*this);
    EmptyDataSet();

    // One pass over the ware's movements up to the end date: those before the period and
    // the carry rows make the opening stock (the summed stock of the day before), the
    // others are the rows. Over all warehouses the transfers are left out.
    TMovementFilter f;
    f.wareId = ware;
    f.houseId = allHouses ? -1 : w.House.Id;
    f.transfers = !allHouses;
    f.endDate = w.EndDate;
    f.ordered = false;
    f.textsFrom = w.BeginDate;
    f.withValue = true;
    TDatabase &db = AppDatabase();
    QSqlQuery q = OpenStockQuery(db, MovementStatement(f, db));
    TMovementList list;
    list.Read(q, true, true);

    // m.day is compared against this Julian day number to split the opening from the period.
    const qint64 begin = w.BeginDate.toJulianDay();
    double qtySum = 0, fundSum = 0;
    std::vector<int> rows;
    for (int i = 0; i < list.Count(); ++i) {
        const TMovement &m = list.At(i);
        // Carry rows (billType -1) count toward the opening whatever their date. Period movements
        // with zero quantity give no row and do not enter the balance.
        if (m.billType == -1 || m.day < begin) {
            qtySum += m.qty;
            fundSum += m.value;
        } else if (m.qty != 0) {
            rows.push_back(i);
        }
    }
    double qty = r.Q(qtySum), fund = r.M(fundSum);
    // The opening row carries the stock as at the close of the day before the period.
    const QDate opening = w.BeginDate.addDays(-1);
    Append();
    m_typeId->SetAsInteger(-1);
    m_bizDate->SetAsDateTime(opening.startOfDay());
    m_brief->SetAsString(u"期初结存"_s);
    m_stockQty->SetAsFloat(qty);
    m_stockFund->SetAsFloat(fund);
    // Zero or negative stock leaves the price empty.
    if (qty > 0)
        m_stockPrice->SetAsFloat(r.P(fund / qty));
    Post();

    const int n = int(rows.size());
    int pos = 0;
    for (int i : rows) {
        const TMovement &m = list.At(i);
        const TMovementText t = list.Text(m);
        const double q = m.qty;
        // m.fund is taken as an unsigned amount. Here the sign comes from the quantity, while the
        // opening used m.value.
        const double amount = m.fund;
        Append();
        m_bizDate->SetAsDateTime(list.DayStart(m.day));
        m_billCode->SetAsString(t.billCode);
        m_userCode->SetAsString(t.userCode);
        m_brief->SetAsString(t.brief);
        m_qty->SetAsFloat(q);
        m_price->SetAsFloat(m.price);
        // For example, an issue of q -3 with fund 30 shows Fund -30, OutQty 3 and OutFund 30.
        m_fund->SetAsFloat(q > 0 ? amount : -amount);
        double inQ = 0, inF = 0, outQ = 0, outF = 0;
        if (q > 0) {
            inQ = q;
            inF = amount;
            m_inQty->SetAsFloat(q);
            m_inPrice->SetAsFloat(m.price);
            m_inFund->SetAsFloat(amount);
        } else {
            outQ = std::fabs(q);
            outF = amount;
            m_outQty->SetAsFloat(outQ);
            m_outPrice->SetAsFloat(m.price);
            m_outFund->SetAsFloat(amount);
        }
        // Kept rounded: a balance that is zero to its decimals is zero, and has no price.
        qty = r.Q(inQ + qty - outQ);
        fund = r.M(inF + fund - outF);
        m_stockQty->SetAsFloat(qty);
        m_stockFund->SetAsFloat(fund);
        if (qty > 0)
            m_stockPrice->SetAsFloat(r.P(fund / qty));
        // When the movement has no department, Dept is left untouched.
        if (!t.dept.isEmpty())
            m_dept->SetAsString(t.dept);
        m_typeId->SetAsInteger(m.billType);
        m_billId->SetAsInteger(m.mastId);
        Post();
        DoProgress(n, ++pos);
    }
    // The cursor goes back to the first row, which is the opening row.
    First();
    SetLostTime((QDateTime::currentMSecsSinceEpoch() - start) / 1000.0);
}
