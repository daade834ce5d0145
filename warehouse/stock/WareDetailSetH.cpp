#include "warehouse/stock/WareDetailSetH.h"

#include "warehouse/stock/PeriodWhere.h"
#include "warehouse/stock/StockRound.h"
#include "warehouse/stock/StockWhere.h"
#include "warehouse/stock/WareCalc.h"
#include "warehouse/stock/WareInoutSet.h"

#include <QDateTime>
#include <cmath>

using namespace Qt::StringLiterals;

TWareDetailSetH::TWareDetailSetH() : m_where(std::make_unique<TPeriodWhere>())
{
    auto num = [this](const QString &name, const QString &label) {
        return AddFieldDef<TFloatField>(name, label, TFieldType::Float, true);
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
    m_inFund = num(u"InFund"_s, u"收入|金额"_s);
    m_outQty = num(u"OutQty"_s, u"发出|数量"_s);
    m_outPrice = num(u"OutPrice"_s, u"发出|单价"_s);
    m_outFund = num(u"OutFund"_s, u"发出|金额"_s);
    m_stockQty = num(u"StockQty"_s, u"结存|数量"_s);
    m_stockPrice = num(u"StockPrice"_s, u"结存|单价"_s);
    m_stockFund = num(u"StockFund"_s, u"结存|金额"_s);
    m_dept = text(u"Dept"_s, u"部门"_s, 50);
    m_billId = AddFieldDef<TIntegerField>(u"BillId"_s, QString(), TFieldType::Integer, false);
    m_typeId = AddFieldDef<TIntegerField>(u"TypeId"_s, u"类型"_s, TFieldType::Integer, false);
    m_qty = num(u"Qty"_s, u"数量"_s);
    m_price = num(u"Price"_s, u"单价"_s);
    m_fund = num(u"Fund"_s, u"金额"_s);
    CreateDataSet();
}

TWareDetailSetH::~TWareDetailSetH() = default;

void TWareDetailSetH::Query(const RWareDetailWhereH &w)
{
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
    const bool allHouses = w.House.Id == -1;
    TBatchGuard batch(*this);
    EmptyDataSet();

    // Opening: the ware's stock the day before the period.
    const QDate opening = w.BeginDate.addDays(-1);
    TWareCalc calc;
    calc.Open(-1, ware, opening);
    double qty, fund, price;
    if (allHouses)
        calc.WareStock(ware, qty, fund, price);
    else
        calc.HouseStock(ware, w.House.Id, qty, fund, price);
    Append();
    m_typeId->SetAsInteger(-1);
    m_bizDate->SetAsDateTime(opening.startOfDay());
    m_brief->SetAsString(u"期初结存"_s);
    m_stockQty->SetAsFloat(qty);
    m_stockFund->SetAsFloat(fund);
    if (qty > 0)
        m_stockPrice->SetAsFloat(r.P(fund / qty));
    Post();

    TWareInoutSet moves;
    if (allHouses)
        moves.OpenPeriod(ware, w.BeginDate, w.EndDate);
    else
        moves.OpenPeriodHouse(w.House.Id, ware, w.BeginDate, w.EndDate);
    const int n = moves.RecordCount();
    for (moves.First(); !moves.Eof(); moves.Next()) {
        const double q = moves.QtyFld()->AsFloat();
        const double amount = moves.FundFld()->AsFloat();
        Append();
        m_bizDate->SetAsVariant(moves.BizDateFld()->AsVariant());
        m_billCode->SetAsVariant(moves.BillCodeFld()->AsVariant());
        m_userCode->SetAsVariant(moves.UserCodeFld()->AsVariant());
        m_brief->SetAsVariant(moves.BriefFld()->AsVariant());
        m_qty->SetAsFloat(q);
        m_price->SetAsVariant(moves.PriceFld()->AsVariant());
        m_fund->SetAsFloat(q > 0 ? amount : -amount);
        double inQ = 0, inF = 0, outQ = 0, outF = 0;
        if (q > 0) {
            inQ = q;
            inF = amount;
            m_inQty->SetAsFloat(q);
            m_inPrice->SetAsVariant(moves.PriceFld()->AsVariant());
            m_inFund->SetAsFloat(amount);
        } else {
            outQ = std::fabs(q);
            outF = amount;
            m_outQty->SetAsFloat(outQ);
            m_outPrice->SetAsVariant(moves.PriceFld()->AsVariant());
            m_outFund->SetAsFloat(amount);
        }
        // Kept unrounded; each row shows the rounded balance.
        qty = inQ + qty - outQ;
        fund = inF + fund - outF;
        m_stockQty->SetAsFloat(r.Q(qty));
        m_stockFund->SetAsFloat(r.M(fund));
        if (qty > 0)
            m_stockPrice->SetAsFloat(r.P(fund / qty));
        m_dept->SetAsVariant(moves.DeptFld()->AsVariant());
        m_typeId->SetAsVariant(moves.BillTypeFld()->AsVariant());
        m_billId->SetAsVariant(moves.BillIdFld()->AsVariant());
        Post();
        DoProgress(n, moves.RecNo());
    }
    First();
    SetLostTime((QDateTime::currentMSecsSinceEpoch() - start) / 1000.0);
}
