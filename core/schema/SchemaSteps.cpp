#include "core/schema/SchemaSteps.h"

#include "core/Database.h"
#include "core/Errors.h"
#include "core/schema/SchemaChanges.h"
#include "core/schema/SchemaInstaller.h"
#include "core/schema/SchemaScript.h"
#include "core/schema/StockBalances.h"

#include <QSqlQuery>

using namespace Qt::StringLiterals;

namespace {

// The default captions (keyvalue 37) that the company's list lacks, added with their
// default text; the captions it has keep the company's text.
void addMissingCaptions(TDatabase &db)
{
    QSqlQuery q = db.OpenQuery(u"select Vstr from keyvalue where KeyId=37"_s);
    const bool found = q.next();
    QString text = found ? q.value(0).toString() : QString();
    q.finish();
    QStringList have;
    for (const QString &line : text.split(u'\n'))
        have << line.section(u'=', 0, 0).trimmed();
    QStringList added;
    for (const auto &[name, caption] : DefaultCaptions())
        if (!have.contains(name))
            added << name + u"="_s + caption;
    if (added.isEmpty())
        return;
    if (!text.isEmpty() && !text.endsWith(u'\n'))
        text += u"\r\n"_s;
    text += added.join(u"\r\n"_s);
    if (found)
        db.Execute(u"update keyvalue set Vstr=:Vstr where KeyId=37"_s, {DBParam(u"Vstr"_s, text)});
    else
        db.Execute(u"insert into keyvalue(KeyId, Vstr, Vint, Vfloat, Vbool) values "
                   "(37, :Vstr, 0, 0, 0)"_s,
                   {DBParam(u"Vstr"_s, text)});
}

struct TReadyRows
{
    std::function<QByteArray()> revision;
    std::function<void(TDatabase &)> refresh;
};

TReadyRows &readyRows()
{
    static TReadyRows rows;
    return rows;
}

QString readyRevision()
{
    const TReadyRows &r = readyRows();
    return r.revision && r.refresh ? QString::fromLatin1(r.revision().toHex().left(64)) : QString();
}

struct TStored
{
    int version = -1;
    QString ready;
};

TStored storedRow(TDatabase &db)
{
    QSqlQuery q = db.OpenQuery(u"select Version, Ready from schemaversion"_s);
    if (q.next())
        return {q.value(0).toInt(), q.value(1).toString()};
    return {0, QString()};
}

// Read through the catalogue first: inside a transaction a failed read would end it on
// PostgreSQL.
TStored storedInTransaction(TDatabase &db)
{
    if (TableColumns(db, u"schemaversion"_s).isEmpty())
        return {HasSchema(db) ? 0 : -1, QString()};
    return storedRow(db);
}

// Only a missing version table means a database of this program from before versions (or
// none of this program's). A version table that cannot be read is damage: every step would
// be written into a database that cannot be read.
TStored stored(TDatabase &db)
{
    if (!HasTable(db, u"schemaversion"_s))
        return {HasSchema(db) ? 0 : -1, QString()};
    try {
        return storedRow(db);
    } catch (const ERefused &) {
        throw; // held by another program: says so itself
    } catch (const EDatabaseError &) {
        // The engine's words and the statement would tell the clerk nothing more.
        throw EDatabaseError(RefusedDatabaseText(db.ConnectionString(),
                                                 u"中的数据库结构版本无法读取, 可能已经损坏."_s));
    }
}

// Serialises the programs that open the same old database at once; SQLite's write
// transaction does that already.
void lockVersion(TDatabase &db)
{
    const QString lock = db.Dialect().allocationLockStatement(u"schemaversion"_s);
    if (!lock.isEmpty())
        db.OpenQuery(lock);
}

void writeVersion(TDatabase &db, int version)
{
    if (db.ExecSQL(u"update schemaversion set Version=:Version"_s,
                   {DBParam(u"Version"_s, version)}) == 0)
        db.ExecSQL(u"insert into schemaversion(Version, Ready) values (:Version, '')"_s,
                   {DBParam(u"Version"_s, version)});
}

QString newerMessage(int version, int today)
{
    return u"这个数据库是更新版本的程序建立的(数据库结构第 %1 版), 本程序只能使用到第 %2 版.\r\n"
           "请使用新版本的程序打开它. 数据库没有任何改变."_s.arg(version)
               .arg(today);
}

} // namespace

const QList<TSchemaStep> &SchemaSteps()
{
    // Each step brings the shape some earlier build wrote one change closer to today's.
    // A database from before versions were kept runs them all, so each step checks what
    // is there first. Append new steps at the end; never change or reorder one that has
    // shipped.
    static const QList<TSchemaStep> steps{
        // 1: the version table itself, and the record of the ready templates shipped.
        {u"建立数据库结构版本表"_s,
         [](TDatabase &db) {
             CreateTableIfMissing(db, u"schemaversion"_s);
             CreateTableIfMissing(db, u"readyreport"_s);
         }},
        // 2: transfer line notes as wide as the line set's (50 before).
        {u"调拨单明细的备注加宽到250"_s,
         [](TDatabase &db) { SetColumnType(db, u"movedl"_s, u"dlNote"_s); }},
        // 3: the line indexes the stock reads lead with the ware through.
        {u"建立出入库明细的库存索引"_s,
         [](TDatabase &db) {
             for (const QString &t : {u"putindl"_s, u"takeoutdl"_s, u"movedl"_s, u"regulatedl"_s})
                 CreateMissingIndexes(db, t);
         }},
        // 4: the kept stock balances; their triggers and rows are made at the end of the open.
        {u"建立库存余额表"_s, [](TDatabase &db) { CreateTableIfMissing(db, u"stockbalance"_s); }},
        // 5: default captions added since (the inquiry's), the company's own kept.
        {u"补充默认的栏目名称"_s, addMissingCaptions},
        // 6: balance triggers that round what they keep; the older ones and the residue of
        // their unrounded sums go when the balances are made anew at the end of the open.
        {u"库存余额按小数位取整"_s, [](TDatabase &) {}},
        // 7: the highest numbers of the months whose bills a carry-forward deletes.
        {u"建立结转单据的最大单号表"_s,
         [](TDatabase &db) { CreateTableIfMissing(db, u"lastcode"_s); }},
        // 8: whether a warehouse line's price came from the price rule; older lines count as
        // typed, so no stored price changes unasked.
        {u"出入库明细记录单价是否按规则取得"_s,
         [](TDatabase &db) {
             for (const QString &t : {u"putindl"_s, u"takeoutdl"_s, u"movedl"_s, u"regulatedl"_s})
                 AddColumnIfMissing(db, t, u"RulePrice"_s);
         }},
        // 9: the same for the order and sale lines, whose prices the sales price rule fills.
        {u"订单及发货明细记录单价是否按规则取得"_s,
         [](TDatabase &db) {
             for (const QString &t : {u"slorderfrmdl"_s, u"saledl"_s})
                 AddColumnIfMissing(db, t, u"RulePrice"_s);
         }},
    };
    return steps;
}

int SchemaVersionOfProgram()
{
    return int(SchemaSteps().size());
}

int StoredSchemaVersion(TDatabase &db)
{
    return stored(db).version;
}

void UpgradeSchema(TDatabase &db)
{
    UpgradeSchema(db, SchemaSteps());
}

void CheckSchemaVersion(TDatabase &db)
{
    const int version = stored(db).version;
    if (version > SchemaVersionOfProgram())
        throw EDatabaseError(newerMessage(version, SchemaVersionOfProgram()));
}

void UpgradeSchema(TDatabase &db, const QList<TSchemaStep> &steps)
{
    const int today = int(steps.size());
    const TStored at = stored(db);
    if (at.version < 0)
        return;
    if (at.version > today)
        throw EDatabaseError(newerMessage(at.version, today));
    const QString ready = readyRevision();
    if (at.version == today && (ready.isEmpty() || at.ready == ready))
        return;
    for (int n = at.version + 1; n <= today; ++n) {
        try {
            Transaction tx(db);
            lockVersion(db);
            // Another program may have run it meanwhile.
            const int now = storedInTransaction(db).version;
            if (now > today)
                throw EDatabaseError(newerMessage(now, today));
            if (now >= n)
                continue;
            steps.at(n - 1).run(db);
            // What is derived from today's code is made anew with the last step.
            if (n == today)
                RebuildStockBalances(db);
            writeVersion(db, n);
            tx.commit();
        } catch (const EDatabaseError &e) {
            throw EDatabaseError(
                u"数据库结构升级的第 %1 步(%2)失败, 这一步的修改已经全部撤销, 数据库停在第 %3 "
                "版.\r\n%4"_s.arg(n)
                    .arg(steps.at(n - 1).title)
                    .arg(n - 1)
                    .arg(e.message()));
        }
    }
    if (ready.isEmpty())
        return;
    try {
        Transaction tx(db);
        lockVersion(db);
        if (storedInTransaction(db).ready != ready) {
            readyRows().refresh(db);
            db.ExecSQL(u"update schemaversion set Ready=:Ready"_s, {DBParam(u"Ready"_s, ready)});
        }
        tx.commit();
    } catch (const EDatabaseError &e) {
        throw EDatabaseError(
            u"更新报表的默认样式失败, 数据库中的报表样式没有改变.\r\n%1"_s.arg(e.message()));
    }
}

void SetReadyRows(std::function<QByteArray()> revision, std::function<void(TDatabase &)> refresh)
{
    readyRows() = {std::move(revision), std::move(refresh)};
}

void StampNewDatabase(TDatabase &db)
{
    db.ExecSQL(
        u"insert into schemaversion(Version, Ready) values (:Version, :Ready)"_s,
        {DBParam(u"Version"_s, SchemaVersionOfProgram()), DBParam(u"Ready"_s, readyRevision())});
    if (readyRows().refresh)
        readyRows().refresh(db);
}
