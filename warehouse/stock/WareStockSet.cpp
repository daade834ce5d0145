#include "warehouse/stock/WareStockSet.h"

#include "core/Database.h"
#include "warehouse/stock/StockQuery.h"
#include "warehouse/stock/StockRound.h"
#include "warehouse/stock/StockSumSql.h"
#include "warehouse/stock/StockWhere.h"
#include "warehouse/stock/WareFiguresSql.h"
#include "warehouse/stock/WareStockWhere.h"

#include <QDateTime>
#include <QSqlQuery>
#include <vector>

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

int TWareStockSet::openRows(const QString &figures, const QStringList &figureColumns,
                            const std::function<void(TReadRow &)> &fill)
{
    RWareWhere ww = EmptyWareWhere();
    ww.Cata.Code = m_where->WareCataCodeFld()->AsString();
    ww.LookId = m_where->WareLookIdFld()->AsString();
    ww.WareCode = m_where->WareCodeFld()->AsString();
    ww.WareName = m_where->WareNameFld()->AsString();
    ww.PartNo = m_where->WarePartNoFld()->AsString();
    // The figure fields have no column: they start empty for fill.
    TDatabase &db = AppDatabase();
    const TWareStatement st = WareFiguresStatement(ww, figures, figureColumns, {}, db.Dialect());
    QSqlQuery q = OpenStockQuery(db, st.sql, st.params);
    const bool hideZero = m_where->HideZeroFld()->AsBoolean();
    const bool warning = m_where->WarningFld()->AsBoolean();
    int read = 0;
    // The figures are set as each ware is read, and the HideZero and Warning criteria
    // leave rows out there: no edit and post per row.
    openFrom(q, [&](TReadRow &row) {
        ++read;
        fill(row);
        const double qty = row.AsFloat(m_stock); // empty counts as 0
        if (qty == 0 && hideZero)
            return false;
        if (warning)
            return row.AsFloat(m_ware.WareMinQty) > qty && row.AsFloat(m_ware.WareMaxQty) >= qty;
        return true;
    });
    return read;
}

void TWareStockSet::setTotals(TReadRow &row, double qty, double fund, const TStockRounding &r) const
{
    // Like the per-warehouse figures, figures of 0 stay empty.
    if (qty != 0)
        row.Set(m_stock, qty);
    if (fund != 0)
        row.Set(m_fund, fund);
    if (qty != 0)
        row.Set(m_price, r.P(fund / qty));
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
    const TStockRounding r;
    const TField *qtySum = nullptr, *fundSum = nullptr;
    const int n = openRows(StockSumStatement(f, AppDatabase()), {u"Qty1"_s, u"Fund1"_s},
                           [&](TReadRow &row) {
                               if (!qtySum) {
                                   qtySum = FieldByName(u"Qty1"_s);
                                   fundSum = FieldByName(u"Fund1"_s);
                               }
                               setTotals(row, r.Q(row.AsFloat(qtySum)), r.M(row.AsFloat(fundSum)),
                                         r);
                           });
    for (int pos = 1; pos <= n; ++pos)
        DoProgress(2 * n, 2 * pos);
    finish(start);
}

void TWareStockSetAll::Query(const RWareStockWhere &w)
{
    const qint64 start = QDateTime::currentMSecsSinceEpoch();
    m_where->SetAsData(w);
    TBatchGuard batch(*this);
    // Every warehouse and ware in one pass over the balances, into one flat table of a
    // quantity and an amount per warehouse column for each ware; then one look-up per ware
    // row (no price per warehouse: none is shown).
    const TStockRounding r;
    const int houses = int(m_houses.size());
    QHash<int, int> columns;
    for (int i = 0; i < houses; ++i)
        columns.insert(m_houses[i].id, i);
    QHash<int, size_t> slotOf;
    std::vector<double> sums;
    {
        TSumFilter f;
        f.key = TSumKey::HouseWare;
        f.endDates = {w.EndDate};
        TDatabase &db = AppDatabase();
        QSqlQuery q = OpenStockQuery(db, StockSumStatement(f, db));
        q.setForwardOnly(true);
        while (q.next()) {
            const auto column = columns.constFind(q.value(0).toInt());
            if (column == columns.cend())
                continue;
            auto slot = slotOf.constFind(q.value(1).toInt());
            if (slot == slotOf.cend()) {
                slot = slotOf.insert(q.value(1).toInt(), sums.size());
                sums.resize(sums.size() + size_t(2 * houses), 0.0);
            }
            sums[*slot + size_t(2 * *column)] += q.value(2).toDouble();
            sums[*slot + size_t(2 * *column) + 1] += q.value(3).toDouble();
        }
    }
    const int n = openRows(QString(), {}, [&](TReadRow &row) {
        const auto slot = slotOf.constFind(row.Value(m_ware.WareId).toInt());
        if (slot == slotOf.cend())
            return;
        const double *s = sums.data() + *slot;
        double stock = 0, value = 0;
        for (int c = 0; c < houses; ++c) {
            if (s[2 * c] == 0 && s[2 * c + 1] == 0)
                continue; // most wares lie in few warehouses
            const House &h = m_houses[c];
            const double qty = r.Q(s[2 * c]);
            const double fund = r.M(s[2 * c + 1]);
            if (qty != 0)
                row.Set(h.stock, qty);
            if (fund != 0)
                row.Set(h.fund, fund);
            stock += qty;
            value += fund;
        }
        setTotals(row, stock, value, r);
    });
    for (int pos = 1; pos <= n; ++pos)
        DoProgress(n, pos);
    finish(start);
}
