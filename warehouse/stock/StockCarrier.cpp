/*
 * Carries warehouse stock forward to an end date. Inside one transaction it locks the bill and
 * carry tables, loads every movement up to that date along with the current carry rows, and checks
 * that each movement's warehouse and ware still exist. If any do not, their bills are returned,
 * nothing is committed, and Run shows them only after the lock is gone. Otherwise the old carry is
 * replaced by one new carry bill holding the costed layers of each (warehouse, ware) pair, and
 * every bill dated up to the end date is deleted.
 */
#include "warehouse/stock/StockCarrier.h"

#include "core/Database.h"
#include "core/DocNumbering.h"
#include "core/Errors.h"
#include "core/Messages.h"
#include "core/RecordSet.h"
#include "core/masterdata/DictionarySets.h"
#include "core/masterdata/WareSet.h"
#include "warehouse/WhKinds.h"
#include "warehouse/stock/MovementSql.h"
#include "warehouse/stock/StockRound.h"

#include <QSet>
#include <QStringList>

using namespace Qt::StringLiterals;

namespace {

// The bill tables and the carry tables, locked while the carry-forward runs.
QStringList billTables()
{
    // Each bill kind gives its master and line tables, followed by the two carry tables.
    QStringList tables;
    for (const TDocKind &k : WhKinds())
        tables << k.table << k.lineTable();
    return tables << u"carry"_s << u"carrydl"_s;
}

// Rows of one insert statement.
const int kInsertChunk = 100;

struct CarryRow
{
    int house, ware;
    double qty, price, fund;
};

QString billKindName(int billType)
{
    for (const TDocKind &k : WhKinds())
        if (k.id == billType)
            return k.caption;
    // Carry rows have bill type -1, which matches no kind and so gets this caption.
    return u"结转"_s;
}

QString billTable(int billType)
{
    for (const TDocKind &k : WhKinds())
        if (k.id == billType)
            return k.table;
    // An empty result makes unknownMasters show the bill's id instead of its code.
    return QString();
}

} // namespace

TStockCarrier::TStockCarrier()
    : m_wares(std::make_unique<TWareSet>()), m_houses(std::make_unique<THouseSet>())
{
}

TStockCarrier::~TStockCarrier() = default;

void TStockCarrier::Run(const QDate &endDate)
{
    TDatabase &db = AppDatabase();
    QString unknown;
    {
        Transaction tx(db);
        unknown = carry(db, endDate);
        // Without a commit, the transaction ends uncommitted when tx leaves this scope, so nothing
        // is deleted when unknown rows were found.
        if (unknown.isEmpty())
            tx.commit();
    }
    // Told only once the lock is gone: every other user's save waits on it.
    if (!unknown.isEmpty()) {
        ShowInfo(u"以下单据的货物或仓库已不在资料中, 不能结转:\r\n"_s + unknown);
        Abort();
    }
}

QString TStockCarrier::carry(TDatabase &db, const QDate &endDate)
{
    // Read and delete under one lock, so that no bill saved meanwhile is deleted
    // without having been counted.
    const QString lock = db.Dialect().lockTablesForWrite(billTables());
    if (!lock.isEmpty())
        db.Execute(lock);

    m_houses->OpenAll();
    m_wares->Query();
    TMovementFilter f;
    // With no begin date and the carry rows left on, the load takes every bill up to endDate plus
    // the existing carry rows, so the old carry is folded into the new one.
    f.endDate = endDate;
    f.lean = true;
    f.ordered = false;
    LoadMovements(f, false);
    const QString unknown = unknownMasters();
    if (!unknown.isEmpty())
        return unknown;

    // The old carry rows are already in memory, so deleting them here loses none of their stock.
    db.Execute(u"delete from carrydl"_s);
    db.Execute(u"delete from carry"_s);
    TRecordSet &scratch = ScratchRecordSet();
    scratch.OpenSql(u"select Max(Id) from carry"_s);
    const int carryId = scratch.Field(0)->AsInteger() + 1;
    db.Execute(u"insert into carry(Id, EndDate)values(:Id, :EndDate)"_s,
               {DBParam(u"Id"_s, carryId), DBParam(u"EndDate"_s, endDate)});

    writeRows(carryId);

    const QString date = db.DateLiteral(endDate);
    for (const TDocKind &k : WhKinds()) {
        // A number of a deleted bill is never given again in its month.
        KeepHighestCodes(db, k.table, u"BizDate<=%1"_s.arg(date));
        // Lines go before their masters, since the subquery finds the lines' bills through the
        // masters' dates.
        db.Execute(u"delete from %1 where MastId in (select Id from %2 where BizDate<=%3)"_s.arg(
            k.lineTable(), k.table, date));
        db.Execute(u"delete from %1 where BizDate<=%2"_s.arg(k.table, date));
    }
    return QString();
}

QString TStockCarrier::unknownMasters()
{
    QSet<int> houses, wares;
    for (m_houses->First(); !m_houses->Eof(); m_houses->Next())
        houses.insert(m_houses->IdFld()->AsInteger());
    for (m_wares->First(); !m_wares->Eof(); m_wares->Next())
        wares.insert(m_wares->IdFld()->AsInteger());
    m_houses->First();
    m_wares->First();

    // Movements the loop below would not reach would be deleted without being counted.
    QStringList found;
    QSet<qint64> seen;
    TMovementList &list = Movements();
    for (int i = 0; i < list.Count(); ++i) {
        const TMovement &m = list.At(i);
        if (houses.contains(m.houseId) && wares.contains(m.wareId))
            continue;
        // Each bill is listed once: its type and id are packed like PairKey, so a bill with
        // several unknown lines gives one entry. After 20 bills, a final ellipsis ends the list.
        if (seen.contains((qint64(m.billType) << 32) | quint32(m.mastId)))
            continue;
        seen.insert((qint64(m.billType) << 32) | quint32(m.mastId));
        if (found.size() == 20) {
            found << u"..."_s;
            break;
        }
        QString code = QString::number(m.mastId);
        const QString table = billTable(m.billType);
        if (!table.isEmpty()) {
            TRecordSet &scratch = ScratchRecordSet();
            scratch.OpenSql(u"select Code from %1 where Id=:Id"_s.arg(table),
                            {DBParam(u"Id"_s, m.mastId)});
            if (!scratch.IsEmpty())
                code = scratch.Field(0)->AsString();
        }
        found << u"%1 %2: 货物 %3, 仓库 %4"_s.arg(
            billKindName(m.billType), code, m.wareId ? QString::number(m.wareId) : u"(无)"_s,
            m.houseId ? QString::number(m.houseId) : u"(无)"_s);
    }
    return found.join(u"\r\n"_s);
}

void TStockCarrier::writeRows(int carryId)
{
    TDatabase &db = AppDatabase();
    const TStockRounding r;
    std::vector<CarryRow> pending;
    auto flush = [&](bool all) {
        // Writes full chunks of 100 while enough rows are pending, and with all set it also writes
        // the rest. Example: 250 pending rows and flush(true) write 100, then 100, then 50.
        while (pending.size() >= size_t(kInsertChunk) || (all && !pending.empty())) {
            const int n = std::min<int>(kInsertChunk, int(pending.size()));
            QStringList values;
            TDBParameters params;
            params << DBParam(u"MastId"_s, carryId);
            for (int i = 0; i < n; ++i) {
                const CarryRow &c = pending[size_t(i)];
                // Placeholders carry the row number, so row 0 uses :H0, :W0 and so on, while
                // MastId is one parameter shared by all rows.
                values << u"(:MastId, :H%1, :W%1, :Q%1, :P%1, :F%1)"_s.arg(i);
                params << DBParam(u"H%1"_s.arg(i), c.house) << DBParam(u"W%1"_s.arg(i), c.ware)
                       << DBParam(u"Q%1"_s.arg(i), c.qty) << DBParam(u"P%1"_s.arg(i), c.price)
                       << DBParam(u"F%1"_s.arg(i), c.fund);
            }
            db.Execute(u"insert into carrydl (MastId, HouseId, WareId, Qty, Price, Fund)values"_s +
                           values.join(u", "_s),
                       params);
            pending.erase(pending.begin(), pending.begin() + n);
        }
    };

    const int total = m_wares->RecordCount();
    TBatchGuard batch(*m_wares);
    m_wares->First();
    // The loop ends because each ware is deleted from the set once its warehouses are done. The
    // progress call gets the starting total and the count still left.
    while (!m_wares->IsEmpty()) {
        const int ware = m_wares->IdFld()->AsInteger();
        const QVariant costId = m_wares->CostIdFld()->AsVariant();
        // A null cost id counts as method 0.
        const int method = costId.isNull() || !costId.isValid() ? 0 : costId.toInt();
        for (m_houses->First(); !m_houses->Eof(); m_houses->Next()) {
            const int house = m_houses->IdFld()->AsInteger();
            Compute(house, ware, method);
            for (const TCostLayer &l : Layers()) {
                // Methods 0 and 1 carry the value as held; the layers of 2 and 3 their
                // price times quantity.
                const double fund = method <= 1 ? l.fund : r.M(l.price * l.qty);
                pending.push_back({house, ware, r.Q(l.qty), l.price, fund});
            }
            // Issues beyond the layers stay as negative stock.
            if (Debt() > 0 && r.Q(Debt()) != 0)
                pending.push_back({house, ware, -r.Q(Debt()), 0, 0});
            flush(false);
        }
        m_wares->DeleteCurrent();
        if (CalcProgressEvent)
            CalcProgressEvent(total, m_wares->RecordCount());
    }
    flush(true);
}
