#include "warehouse/stock/WareStockSet.h"

#include "core/Database.h"
#include "warehouse/stock/StockQuery.h"
#include "warehouse/stock/StockRound.h"
#include "warehouse/stock/StockSumSql.h"
#include "warehouse/stock/StockWhere.h"
#include "warehouse/stock/WareCalc.h"
#include "warehouse/stock/WareFiguresSql.h"
#include "warehouse/stock/WareStockWhere.h"

#include <QDateTime>

using namespace Qt::StringLiterals;

TWareStockSet::TWareStockSet(bool allHouses) : m_where(std::make_unique<TWareStockWhere>())
{
    m_ware.Add(*this);
    if (allHouses) {
        TDatabase &db = AppDatabase();
        QSqlQuery q = OpenStockQuery(db, u"select Id, Name from warehouse order by Id"_s);
        while (q.next()) {
            const int id = q.value(0).toInt();
            const QString name = q.value(1).toString();
            House h{id, nullptr, nullptr};
            h.stock = AddFloatField(*this, u"Stock%1"_s.arg(id), u"%1|数量"_s.arg(name));
            h.fund = AddFundField(*this, u"Fund%1"_s.arg(id), u"%1|金额"_s.arg(name));
            m_houses << h;
        }
    }
    m_stock = AddFloatField(*this, u"Stock"_s, allHouses ? u"全部|数量"_s : u"数量"_s);
    m_fund = AddFundField(*this, u"Fund"_s, allHouses ? u"全部|金额"_s : u"金额"_s);
    m_price = AddFloatField(*this, u"Price"_s, u"单价"_s);
    CreateDataSet();
}

TWareStockSet::~TWareStockSet() = default;

int TWareStockSet::openRows(const QString &figures, const QStringList &figureColumns)
{
    RWareWhere ww = EmptyWareWhere();
    ww.Cata.Code = m_where->WareCataCodeFld()->AsString();
    ww.LookId = m_where->WareLookIdFld()->AsString();
    ww.WareCode = m_where->WareCodeFld()->AsString();
    ww.WareName = m_where->WareNameFld()->AsString();
    ww.PartNo = m_where->WarePartNoFld()->AsString();
    QStringList nulls;
    for (const House &h : m_houses)
        nulls << h.stock->FieldName() << h.fund->FieldName();
    nulls << m_stock->FieldName() << m_fund->FieldName() << m_price->FieldName();
    TDatabase &db = AppDatabase();
    const TWareStatement st = WareFiguresStatement(ww, figures, figureColumns, nulls, db.Dialect());
    QSqlQuery q = OpenStockQuery(db, st.sql, st.params);
    openFrom(q);
    return RecordCount();
}

void TWareStockSet::filterRows()
{
    const bool hideZero = m_where->HideZeroFld()->AsBoolean();
    const bool warning = m_where->WarningFld()->AsBoolean();
    if (!hideZero && !warning)
        return;
    int row = 0;
    while (row < RecordCount()) {
        SetRecNo(row + 1);
        const double qty = m_stock->AsFloat(); // empty counts as 0
        bool keep = true;
        if (qty == 0 && hideZero)
            keep = false;
        else if (warning)
            keep = m_ware.WareMinQty->AsFloat() > qty && m_ware.WareMaxQty->AsFloat() >= qty;
        if (keep)
            ++row;
        else
            Delete();
    }
}

void TWareStockSet::finish(qint64 start)
{
    First();
    SetLostTime((QDateTime::currentMSecsSinceEpoch() - start) / 1000.0);
}

void TWareStockSetH::Query(const RWareStockHWhere &w)
{
    const qint64 start = QDateTime::currentMSecsSinceEpoch();
    m_where->SetAsData(w);
    TBatchGuard batch(*this);
    TSumFilter f;
    f.key = TSumKey::Ware;
    f.houseId = w.House.Id >= 1 ? w.House.Id : -1;
    f.endDates = {w.EndDate};
    const int n = openRows(StockSumStatement(f, AppDatabase()), {u"Qty1"_s, u"Fund1"_s});

    const TStockRounding r;
    TField *qtySum = FieldByName(u"Qty1"_s);
    TField *fundSum = FieldByName(u"Fund1"_s);
    int pos = 0;
    for (First(); !Eof(); Next()) {
        ++pos;
        if (qtySum->IsNull() && fundSum->IsNull()) {
            DoProgress(2 * n, 2 * pos);
            continue;
        }
        const double qty = r.Q(qtySum->AsFloat());
        const double fund = r.M(fundSum->AsFloat());
        Edit();
        if (qty != 0)
            m_stock->SetAsFloat(qty);
        if (fund != 0)
            m_fund->SetAsFloat(fund);
        if (qty != 0)
            m_price->SetAsFloat(r.P(fund / qty));
        Post();
        DoProgress(2 * n, 2 * pos);
    }
    filterRows();
    finish(start);
}

void TWareStockSetAll::Query(const RWareStockWhere &w)
{
    const qint64 start = QDateTime::currentMSecsSinceEpoch();
    m_where->SetAsData(w);
    TBatchGuard batch(*this);
    const int n = openRows(QString(), {});
    // Every warehouse and ware in one pass over the lines; then one look-up per ware row
    // for the warehouses it has figures in (no price per warehouse: none is shown).
    const TStockRounding r;
    TWareCalc calc;
    calc.OpenHouseWares(w.EndDate);
    QHash<int, int> columns;
    for (int i = 0; i < m_houses.size(); ++i)
        columns.insert(m_houses[i].id, i);
    const auto byWare = calc.SumsByWare(columns);
    int pos = 0;
    for (First(); !Eof(); Next()) {
        ++pos;
        const auto sums = byWare.constFind(m_ware.WareId->AsInteger());
        if (sums == byWare.cend()) {
            DoProgress(n, pos);
            continue;
        }
        double stock = 0, value = 0;
        bool edited = false;
        for (const TWareCalc::THouseSums &s : *sums) {
            const House &h = m_houses[s.column];
            const double qty = r.Q(s.qty);
            const double fund = r.M(s.fund);
            if (qty == 0 && fund == 0)
                continue;
            if (!edited) {
                Edit();
                edited = true;
            }
            if (qty != 0)
                h.stock->SetAsFloat(qty);
            if (fund != 0)
                h.fund->SetAsFloat(fund);
            stock += qty;
            value += fund;
        }
        if (edited) {
            // Like the per-warehouse figures, totals of 0 stay empty.
            if (stock != 0)
                m_stock->SetAsFloat(stock);
            if (value != 0)
                m_fund->SetAsFloat(value);
            if (stock != 0)
                m_price->SetAsFloat(r.P(value / stock));
            Post();
        }
        DoProgress(n, pos);
    }
    filterRows();
    finish(start);
}
