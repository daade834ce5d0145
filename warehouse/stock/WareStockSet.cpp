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
    // The stock of all the wares listed; a warehouse's own column pair is read per ware.
    SetSummedFields({u"Stock"_s, u"Fund"_s});
    CreateDataSet();
}

TWareStockSet::~TWareStockSet() = default;

int TWareStockSet::openRows(const std::function<double(TReadRow &, int wareId)> &fill)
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
    // The figures are set once the wares are read, and the HideZero and Warning criteria
    // leave rows out there: no edit and post per row. The wares come in name order, not in
    // the order their numbers lie in memory, so the numbers of the ware a few rows on are
    // fetched while a row is filled instead of being waited for.
    const size_t ahead = 8;
    std::vector<int> &wares = m_rowWares;
    wares.clear();
    size_t at = 0;
    openFrom(
        q, [&](TReadRow &row) { wares.push_back(row.Value(m_ware.WareId).toInt()); },
        [&](TReadRow &row) {
            if (at + ahead < wares.size())
                m_figures.Prefetch(wares[at + ahead]);
            const double qty = fill(row, wares[at++]);
            if (qty == 0 && hideZero)
                return false;
            if (warning)
                return row.AsFloat(m_ware.WareMinQty) > qty &&
                       row.AsFloat(m_ware.WareMaxQty) >= qty;
            return true;
        });
    return int(wares.size());
}

double TWareStockSet::setTotals(TReadRow &row, double qtySum, double fundSum,
                                const TStockRounding &r) const
{
    // The totals over warehouses are rounded again: a sum of rounded figures can leave a
    // binary residue (5.55e-17 for warehouses that net to zero), which is no stock.
    const double qty = r.Q(qtySum), fund = r.M(fundSum);
    // Like the per-warehouse figures, figures of 0 stay empty. The figures are numbers
    // already: stored as read, without the checks of a typed value.
    if (qty != 0)
        row.SetRead(m_stock, qty);
    if (fund != 0)
        row.SetRead(m_fund, fund);
    if (qty != 0)
        row.SetRead(m_price, r.P(fund / qty));
    return qty;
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

void TWareFigures::Clear(int places)
{
    m_places = std::max(1, places);
    m_words = (m_places + 63) / 64;
    m_directIds = kDirectValues / (2 * m_places);
    // Only the marks say what a reading stored: the numbers are left as they are.
    const size_t wares = std::min(m_direct.wares(), size_t(m_directIds));
    m_direct.marks.clear();
    m_direct.words = m_sparse.words = m_words;
    m_direct.width = m_sparse.width = 2 * m_places;
    m_direct.resize(wares);
    m_slots.Clear();
    m_sparse.marks.clear();
    m_sparse.pairs.clear();
}

TWareFigures::Found TWareFigures::find(int wareId) const
{
    if (wareId >= 0 && wareId < m_directIds)
        return size_t(wareId) < m_direct.wares() ? m_direct.at(size_t(wareId))
                                                  : Found{nullptr, nullptr};
    const int slot = m_slots.Find(wareId);
    return slot < 0 ? Found{nullptr, nullptr} : m_sparse.at(size_t(slot));
}

void TWareFigures::Prefetch(int wareId) const
{
    const Found at = find(wareId);
    if (!at.marks)
        return;
    __builtin_prefetch(at.marks);
    const int numbers = 2 * m_places;
    for (int i = 0; i < numbers; i += 8)
        __builtin_prefetch(at.pairs + i);
    __builtin_prefetch(at.pairs + numbers - 1);
}

void TWareFigures::PrefetchPlace(int wareId, int place)
{
    const Ref at = add(wareId);
    __builtin_prefetch(at.marks + (place >> 6), 1);
    __builtin_prefetch(at.pairs + 2 * place, 1);
    __builtin_prefetch(at.pairs + 2 * place + 1, 1);
}

void TWareFigures::growDirect(int wareId)
{
    const size_t need = size_t(wareId) + 1;
    m_direct.resize(std::min(size_t(m_directIds), std::max(need, 2 * m_direct.wares())));
}

TWareFigures::Ref TWareFigures::addSparse(int wareId)
{
    const int before = m_slots.Count();
    const int slot = m_slots.Add(wareId);
    if (m_slots.Count() > before)
        m_sparse.resize(size_t(m_slots.Count()));
    return m_sparse.at(size_t(slot));
}

void TWareStockSet::finish(qint64 start)
{
    First();
    SetLostTime((QDateTime::currentMSecsSinceEpoch() - start) / 1000.0);
}

namespace {

// Reads the quantity and amount of a statement per ware (WareId in column wareColumn, the
// two numbers after it) into the ware's place that `at` gives for the row (-1: the row is
// left out). The statement is grouped by its keys, so each place is given once. The rows
// come in no order of the wares, so each row's place is fetched from memory as it is read
// and stored a few rows later, instead of waiting for memory once per row.
template <class At>
void readFigures(const QString &sql, int wareColumn, TWareFigures &into, const At &at)
{
    struct Pending
    {
        int ware, place;
        double qty, fund;
    };
    const int ahead = 8;
    Pending pending[ahead];
    int read = 0;
    auto store = [&into](const Pending &p) { into.Set(p.ware, p.place, p.qty, p.fund); };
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
        Pending &p = pending[read++ % ahead];
        if (read > ahead)
            store(p);
        into.PrefetchPlace(ware, place);
        p = {ware, place, q.value(first).toDouble(), q.value(first + 1).toDouble()};
    }
    for (int i = std::max(0, read - ahead); i < read; ++i)
        store(pending[i % ahead]);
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
    figures.Clear(1);
    readFigures(StockSumStatement(f, AppDatabase()), 0, figures,
                [](const QSqlQuery &) { return 0; });
    const TStockRounding r;
    const int n = openRows([&](TReadRow &row, int ware) {
        double qty = 0, fund = 0;
        figures.ForEach(ware, [&](int, double q, double f) {
            qty = q;
            fund = f;
        });
        return setTotals(row, qty, fund, r);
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
    figures.Clear(houses);
    {
        TSumFilter f;
        f.key = TSumKey::HouseWare;
        f.endDates = {w.EndDate};
        readFigures(
            StockSumStatement(f, AppDatabase()), 1, figures,
            [&columns](const QSqlQuery &q) {
                return columns.Find(q.value(0).toInt());
            });
    }
    const int n = openRows([&](TReadRow &row, int ware) {
        // Most wares lie in few warehouses: only the places stored are visited.
        double stock = 0, value = 0;
        figures.ForEach(ware, [&](int place, double q, double f) {
            const House &h = m_houses[place];
            const double qty = r.Q(q);
            const double fund = r.M(f);
            if (qty != 0)
                row.SetRead(h.stock, qty);
            if (fund != 0)
                row.SetRead(h.fund, fund);
            stock += qty;
            value += fund;
        });
        return setTotals(row, stock, value, r);
    });
    for (int pos = 1; pos <= n; ++pos)
        DoProgress(n, pos);
    finish(start);
}
