#include "core/schema/StockBalances.h"

#include "core/Database.h"
#include "core/DisplaySettings.h"
#include "core/Variants.h"
#include "core/schema/SchemaChanges.h"
#include "core/schema/SchemaModel.h"
#include "core/schema/StockMovements.h"

#include <QHash>
#include <QRegularExpression>
#include <QSet>
#include <QSqlQuery>
#include <cmath>

using namespace Qt::StringLiterals;

namespace {

// The balances keep their figures to the decimals the lines can have, so that sums of
// decimals leave no binary residue (0.1 + 0.2 - 0.3 is 5.55e-17 as doubles): quantities to
// the most decimals the settings show, amounts to the currency's grain.
constexpr int kQtyDecimals = DefaultDecimals;
constexpr int kFundDecimals = 4;

// The triggers are named with this prefix; those of older builds, which summed without
// rounding, with the ones after it. Both are dropped when the balances are rebuilt.
const QString kPrefix = u"sb2_"_s;
const QStringList kOlderPrefixes{u"sb_"_s};

const QString kInsert = u"insert into stockbalance(HouseId, WareId, Qty, Fund, Lines, "
                        "TransferLines) "_s;

QString upsert(const SqlDialect &dialect)
{
    return u" on conflict (HouseId, WareId) do update set Qty=%1, Fund=%2, "
           "Lines=stockbalance.Lines+excluded.Lines, "
           "TransferLines=stockbalance.TransferLines+excluded.TransferLines"_s.arg(
               dialect.storedRounded(u"stockbalance.Qty+excluded.Qty"_s, kQtyDecimals),
               dialect.storedRounded(u"stockbalance.Fund+excluded.Fund"_s, kFundDecimals));
}

// The expression with the columns of alias `from` ("m" or "d") read from row `row`.
QString onRow(const QString &expr, const QString &from, const QString &row)
{
    QString s = expr;
    return s.replace(QRegularExpression(u"\\b"_s + from + u"\\."_s), row + u"."_s);
}

// The columns of alias `alias` an expression reads.
QStringList columnsOf(const QString &expr, const QString &alias)
{
    QStringList cols;
    auto it = QRegularExpression(u"\\b"_s + alias + u"\\.(\\w+)"_s).globalMatch(expr);
    while (it.hasNext())
        cols << it.next().captured(1);
    return cols;
}

QString amount(const QString &factor, const QString &expr)
{
    return u"%1coalesce(%2, 0)"_s.arg(factor, expr);
}

// Adds (factor "") or takes away (factor "-1*") the effect of one line `row` of movement m.
QString lineEffect(const SqlDialect &dialect, const TStockMove &m, const QString &row,
                   const QString &factor)
{
    const QString qty = onRow(m.signedQty(), u"d"_s, row);
    const QString fund = onRow(m.signedFund(), u"d"_s, row);
    const QString house = onRow(m.house, u"d"_s, row);
    const QString one = factor.isEmpty() ? u"1"_s : u"-1"_s;
    QString sql = kInsert + u"select coalesce(%1, 0), coalesce(%2.WareId, 0), %3, %4, %5, %6"_s.arg(
                                house, row, amount(factor, qty), amount(factor, fund), one,
                                m.transfer() ? one : u"0"_s);
    sql += m.carry() ? u" where 1=1"_s : u" from %1 m where m.Id=%2.MastId"_s.arg(m.master, row);
    return sql + upsert(dialect);
}

// Takes away the effect of the lines in table `rows` of movement m, grouped: one upsert per
// (warehouse, ware), so a statement deleting many lines costs one pass.
QString linesEffect(const SqlDialect &dialect, const TStockMove &m, const QString &rows)
{
    const QString qty = onRow(m.signedQty(), u"d"_s, u"r"_s);
    const QString fund = onRow(m.signedFund(), u"d"_s, u"r"_s);
    const QString house = u"coalesce(%1, 0)"_s.arg(onRow(m.house, u"d"_s, u"r"_s));
    QString sql =
        kInsert +
        u"select %1, coalesce(r.WareId, 0), %2, %3, -1*count(*), %4 from %5 r"_s.arg(
            house, dialect.storedRounded(u"-1*sum(%1)"_s.arg(amount(QString(), qty)), kQtyDecimals),
            dialect.storedRounded(u"-1*sum(%1)"_s.arg(amount(QString(), fund)), kFundDecimals),
            m.transfer() ? u"-1*count(*)"_s : u"0"_s, rows);
    if (!m.carry())
        sql += u", %1 m where m.Id=r.MastId"_s.arg(m.master);
    return sql + u" group by %1, coalesce(r.WareId, 0)"_s.arg(house) + upsert(dialect);
}

// The same for every line of bill `row` of movement m.
QString billEffect(const SqlDialect &dialect, const TStockMove &m, const QString &row,
                   const QString &factor)
{
    const QString house = onRow(m.house, u"m"_s, row);
    const QString qty = onRow(m.signedQty(), u"m"_s, row);
    const QString fund = onRow(m.signedFund(), u"m"_s, row);
    return kInsert +
           u"select coalesce(%1, 0), coalesce(d.WareId, 0), %2, %3, %4count(*), %5 from %6 d "
           "where d.MastId=%7.Id group by d.WareId"_s.arg(
               house,
               dialect.storedRounded(u"%1sum(coalesce(%2, 0))"_s.arg(factor, qty), kQtyDecimals),
               dialect.storedRounded(u"%1sum(coalesce(%2, 0))"_s.arg(factor, fund), kFundDecimals),
               factor, m.transfer() ? factor + u"count(*)"_s : u"0"_s, m.lines, row) +
           upsert(dialect);
}

QString anyDiffers(const SqlDialect &dialect, const QStringList &columns)
{
    QStringList parts;
    for (const QString &c : columns)
        parts << dialect.differs(u"OLD."_s + c, u"NEW."_s + c);
    return parts.join(u" or "_s);
}

struct Trigger
{
    QString name, table, event, when;
    QStringList statements;
    QString rows; // a statement trigger reading the removed rows as this table; empty: a row one

    QStringList create(const SqlDialect &dialect) const
    {
        return rows.isEmpty() ? dialect.rowTrigger(name, table, event, when, statements)
                              : dialect.statementTrigger(name, table, event, rows, statements);
    }
};

QList<Trigger> triggers(const SqlDialect &dialect)
{
    // Movements grouped by the table their rows are in.
    QStringList lineTables, masters;
    QHash<QString, QList<const TStockMove *>> byLines, byMaster;
    for (const TStockMove &m : Movements()) {
        if (!byLines.contains(m.lines))
            lineTables << m.lines;
        byLines[m.lines] << &m;
        if (!m.carry()) {
            if (!byMaster.contains(m.master))
                masters << m.master;
            byMaster[m.master] << &m;
        }
    }
    QList<Trigger> list;
    for (const QString &t : lineTables) {
        QStringList in, out, gone, read{u"WareId"_s, u"Qty"_s, u"Fund"_s};
        for (const TStockMove *m : byLines.value(t)) {
            in << lineEffect(dialect, *m, u"NEW"_s, QString());
            out << lineEffect(dialect, *m, u"OLD"_s, u"-1*"_s);
            gone << linesEffect(dialect, *m, u"gone"_s);
            read << columnsOf(m->house + u" "_s + m->sign, u"d"_s);
            if (!m->carry())
                read << u"MastId"_s;
        }
        read.removeDuplicates();
        const QString name = kPrefix + t;
        // Deletes run by the statement where the engine can: a carry-forward or a clearing
        // deletes most lines at once.
        const bool perStatement =
            !dialect.statementTrigger(name, t, u"delete"_s, u"gone"_s, gone).isEmpty();
        list << Trigger{name + u"_i"_s, t, u"insert"_s, QString(), in}
             << (perStatement ? Trigger{name + u"_d"_s, t, u"delete"_s, QString(), gone, u"gone"_s}
                              : Trigger{name + u"_d"_s, t, u"delete"_s, QString(), out})
             << Trigger{name + u"_u"_s, t, u"update"_s, anyDiffers(dialect, read), out + in};
    }
    // A bill's own columns move the effect of all its lines; so do its Id and its removal
    // before its lines.
    for (const QString &t : masters) {
        QStringList in, out, read{u"Id"_s};
        for (const TStockMove *m : byMaster.value(t)) {
            in << billEffect(dialect, *m, u"NEW"_s, QString());
            out << billEffect(dialect, *m, u"OLD"_s, u"-1*"_s);
            read << columnsOf(m->house + u" "_s + m->sign, u"m"_s);
        }
        read.removeDuplicates();
        const QString name = kPrefix + t;
        list << Trigger{name + u"_i"_s, t, u"insert"_s, QString(), in}
             << Trigger{name + u"_d"_s, t, u"delete"_s, QString(), out}
             << Trigger{name + u"_u"_s, t, u"update"_s, anyDiffers(dialect, read), out + in};
    }
    return list;
}

} // namespace

QStringList StockBalanceTriggers(const SqlDialect &dialect)
{
    QStringList statements;
    for (const Trigger &t : triggers(dialect))
        statements << t.create(dialect);
    return statements;
}

QString StockMovementSumStatement(const SqlDialect &dialect)
{
    QStringList parts;
    for (const TStockMove &m : Movements()) {
        QString sql = u"select coalesce(%1, 0) as HouseId, coalesce(d.WareId, 0) as WareId, "
                      "coalesce(%2, 0) as Qty, coalesce(%3, 0) as Fund, %4 as Transfer from "_s.arg(
                          m.house, m.signedQty(), m.signedFund(), m.transfer() ? u"1"_s : u"0"_s);
        sql += m.carry() ? m.lines + u" d"_s
                         : u"%1 m, %2 d where m.Id=d.MastId"_s.arg(m.master, m.lines);
        parts << sql;
    }
    return u"select t.HouseId, t.WareId, %1 as Qty, %2 as Fund, count(*) as Lines, "
           "sum(t.Transfer) as TransferLines from ("_s.arg(
               dialect.storedRounded(u"sum(t.Qty)"_s, kQtyDecimals),
               dialect.storedRounded(u"sum(t.Fund)"_s, kFundDecimals)) +
           parts.join(u" union all "_s) + u") t group by t.HouseId, t.WareId"_s;
}

void DropStockBalanceTriggers(TDatabase &db)
{
    // <prefix><table>_<i|u|d>, the prefix of this build or an older one.
    QStringList prefixes = kOlderPrefixes;
    prefixes << kPrefix;
    QList<std::pair<QString, QString>> found;
    {
        QSqlQuery q = db.OpenQuery(db.Dialect().triggerNamesQuery());
        while (q.next()) {
            const QString name = q.value(0).toString();
            for (const QString &prefix : prefixes)
                if (name.startsWith(prefix, Qt::CaseInsensitive)) {
                    found.append({name, q.value(1).toString()});
                    break;
                }
        }
    }
    for (const auto &[name, table] : found)
        for (const QString &s : db.Dialect().dropTrigger(name, table))
            db.ExecSQL(s);
}

void RebuildStockBalances(TDatabase &db)
{
    Transaction tx(db);
    const QString lock = db.Dialect().allocationLockStatement(u"stockbalance"_s);
    if (!lock.isEmpty())
        db.OpenQuery(lock);
    CreateTableIfMissing(db, u"stockbalance"_s);
    // Older triggers go, and the balances they kept (with the residue of unrounded sums)
    // are summed again from the lines.
    DropStockBalanceTriggers(db);
    for (const QString &s : StockBalanceTriggers(db.Dialect()))
        db.ExecSQL(s);
    db.ExecSQL(u"delete from stockbalance"_s);
    db.ExecSQL(kInsert + StockMovementSumStatement(db.Dialect()));
    tx.commit();
}

QStringList StockBalanceDifferences(TDatabase &db)
{
    struct Figures
    {
        double qty = 0, fund = 0;
        int lines = 0, transfers = 0;
    };
    auto read = [&](const QString &sql) {
        QHash<QPair<int, int>, Figures> map;
        QSqlQuery q = db.OpenQuery(sql);
        while (q.next())
            map.insert({VarToInt(q.value(0)), VarToInt(q.value(1))},
                       {q.value(2).toDouble(), q.value(3).toDouble(), VarToInt(q.value(4)),
                        VarToInt(q.value(5))});
        return map;
    };
    const auto balances =
        read(u"select HouseId, WareId, Qty, Fund, Lines, TransferLines from stockbalance"_s);
    const auto sums = read(StockMovementSumStatement(db.Dialect()));
    QSet<QPair<int, int>> keys;
    for (auto it = balances.begin(); it != balances.end(); ++it)
        keys << it.key();
    for (auto it = sums.begin(); it != sums.end(); ++it)
        keys << it.key();
    auto same = [](double a, double b) { return std::abs(a - b) <= 1e-6 * (1 + std::abs(b)); };
    QStringList out;
    for (const auto &k : keys) {
        const Figures b = balances.value(k), s = sums.value(k);
        if (!same(b.qty, s.qty) || !same(b.fund, s.fund) || b.lines != s.lines ||
            b.transfers != s.transfers)
            out << u"%1/%2: balance %3/%4 of %5 lines (%6 transfers), movements %7/%8 of %9 "
                   "lines (%10 transfers)"_s.arg(k.first)
                       .arg(k.second)
                       .arg(b.qty)
                       .arg(b.fund)
                       .arg(b.lines)
                       .arg(b.transfers)
                       .arg(s.qty)
                       .arg(s.fund)
                       .arg(s.lines)
                       .arg(s.transfers);
    }
    out.sort();
    return out;
}
