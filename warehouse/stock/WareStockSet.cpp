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
#include <algorithm>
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

int TWareStockSet::openRows(const std::function<void(TReadRow &)> &fill)
{
    RWareWhere ww = EmptyWareWhere();
    ww.Cata.Code = m_where->WareCataCodeFld()->AsString();
    ww.LookId = m_where->WareLookIdFld()->AsString();
    ww.WareCode = m_where->WareCodeFld()->AsString();
    ww.WareName = m_where->WareNameFld()->AsString();
    ww.PartNo = m_where->WarePartNoFld()->AsString();
    // The figure fields have no column: they start empty for fill.
    TDatabase &db = AppDatabase();
    const TWareStatement st = WareFiguresStatement(ww, QString(), {}, {}, db.Dialect());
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
    // Like the per-warehouse figures, figures of 0 stay empty. The figures are numbers
    // already: stored as read, without the checks of a typed value.
    if (qty != 0)
        row.SetRead(m_stock, qty);
    if (fund != 0)
        row.SetRead(m_fund, fund);
    if (qty != 0)
        row.SetRead(m_price, r.P(fund / qty));
}

int TIdSlots::Add(int id)
{
    if (id >= 0 && id < kDenseLimit) {
        if (id >= int(m_dense.size()))
            m_dense.resize(std::max(size_t(id) + 1, 2 * m_dense.size()), 0);
        int &slot = m_dense[size_t(id)];
        if (slot == 0)
            slot = ++m_count;
        return slot - 1;
    }
    const auto it = m_sparse.constFind(id);
    if (it != m_sparse.cend())
        return *it;
    m_sparse.insert(id, m_count);
    return m_count++;
}

void TIdSlots::Clear()
{
    std::fill(m_dense.begin(), m_dense.end(), 0);
    m_sparse.clear();
    m_count = 0;
}

void TWareFigures::Clear(int width)
{
    m_width = width;
    m_directIds = width > 0 ? kDirectValues / width : 0;
    // Only what the last reading used holds numbers; the rest of the memory is kept.
    std::fill(m_direct.begin(), m_direct.end(), 0.0);
    m_direct.resize(std::min(m_direct.size(), size_t(m_directIds) * size_t(width)));
    m_slots.Clear();
    m_values.clear();
}

void TWareFigures::growDirect(int wareId)
{
    const size_t need = (size_t(wareId) + 1) * size_t(m_width);
    const size_t limit = size_t(m_directIds) * size_t(m_width);
    m_direct.resize(std::min(limit, std::max(need, 2 * m_direct.size())), 0.0);
}

double *TWareFigures::addSparse(int wareId)
{
    const int before = m_slots.Count();
    const int slot = m_slots.Add(wareId);
    if (m_slots.Count() > before)
        m_values.resize(m_values.size() + size_t(m_width), 0.0);
    return m_values.data() + size_t(slot) * size_t(m_width);
}

void TWareStockSet::finish(qint64 start)
{
    First();
    SetLostTime((QDateTime::currentMSecsSinceEpoch() - start) / 1000.0);
}

namespace {

// Reads the figures of a statement per ware (WareId in column wareColumn), putting the
// `values` numbers after that column into the ware's slot from the place `at` gives for
// the row (-1: the row is left out). The statement is grouped by its keys, so each place
// is given once: the numbers are stored, not added, and the slot is not read back, which
// would wait for memory once per row.
template <class At>
void readFigures(const QString &sql, int wareColumn, TWareFigures &into, const At &at, int values)
{
    TDatabase &db = AppDatabase();
    QSqlQuery q = OpenStockQuery(db, sql);
    const int first = wareColumn + 1;
    while (q.next()) {
        const int place = at(q);
        if (place < 0)
            continue;
        bool ok = false;
        const int ware = q.value(wareColumn).toInt(&ok);
        if (!ok)
            continue;
        double *slot = into.Add(ware) + place;
        for (int i = 0; i < values; ++i)
            slot[i] = q.value(first + i).toDouble();
    }
}

} // namespace

void TWareStockSetH::Query(const RWareStockHWhere &w)
{
    const qint64 start = QDateTime::currentMSecsSinceEpoch();
    m_where->SetAsData(w);
    TBatchGuard batch(*this);
    // The figures by ware first, then the wares: no join of the two in the statement.
    TSumFilter f;
    f.key = TSumKey::Ware;
    f.houseId = w.House.Id >= 1 ? w.House.Id : -1;
    f.endDates = {w.EndDate};
    TWareFigures &figures = m_figures;
    figures.Clear(2);
    readFigures(
        StockSumStatement(f, AppDatabase()), 0, figures, [](const QSqlQuery &) { return 0; }, 2);
    const TStockRounding r;
    const int n = openRows([&](TReadRow &row) {
        if (const double *s = figures.Find(row.Value(m_ware.WareId).toInt()))
            setTotals(row, r.Q(s[0]), r.M(s[1]), r);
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
    // Every warehouse and ware in one pass over the balances, into a quantity and an
    // amount per warehouse column for each ware; then the wares (no price per warehouse:
    // none is shown).
    const TStockRounding r;
    const int houses = int(m_houses.size());
    TIdSlots columns;
    for (const House &h : m_houses)
        columns.Add(h.id);
    TWareFigures &figures = m_figures;
    figures.Clear(2 * houses);
    {
        TSumFilter f;
        f.key = TSumKey::HouseWare;
        f.endDates = {w.EndDate};
        readFigures(
            StockSumStatement(f, AppDatabase()), 1, figures,
            [&columns](const QSqlQuery &q) {
                const int column = columns.Find(q.value(0).toInt());
                return column < 0 ? -1 : 2 * column;
            },
            2);
    }
    const int n = openRows([&](TReadRow &row) {
        const double *s = figures.Find(row.Value(m_ware.WareId).toInt());
        if (!s)
            return;
        double stock = 0, value = 0;
        for (int c = 0; c < houses; ++c) {
            if (s[2 * c] == 0 && s[2 * c + 1] == 0)
                continue; // most wares lie in few warehouses
            const House &h = m_houses[c];
            const double qty = r.Q(s[2 * c]);
            const double fund = r.M(s[2 * c + 1]);
            if (qty != 0)
                row.SetRead(h.stock, qty);
            if (fund != 0)
                row.SetRead(h.fund, fund);
            stock += qty;
            value += fund;
        }
        setTotals(row, stock, value, r);
    });
    for (int pos = 1; pos <= n; ++pos)
        DoProgress(n, pos);
    finish(start);
}
