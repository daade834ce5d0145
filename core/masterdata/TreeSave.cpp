#include "core/masterdata/TreeSave.h"

#include "core/Database.h"
#include "core/Errors.h"
#include "core/masterdata/MasterTable.h"

#include <QCryptographicHash>
#include <QSqlQuery>
#include <algorithm>

namespace {

template <class R> QString treeStamp(QList<R> rows)
{
    std::sort(rows.begin(), rows.end(), [](const R &a, const R &b) { return a.Id < b.Id; });
    QCryptographicHash hash(QCryptographicHash::Sha1);
    for (const R &r : rows)
        hash.addData(QStringLiteral("%1\x1f%2\x1f%3\x1f%4\x1f%5\x1f%6\x1e")
                         .arg(r.Id)
                         .arg(r.Code, r.Name, r.Note)
                         .arg(r.SlfId)
                         .arg(r.PrtId)
                         .toUtf8());
    return QString::fromLatin1(hash.result().toHex());
}

template <class R> QString storedStamp(TDatabase &db, const QString &table)
{
    QList<R> rows;
    QSqlQuery q = db.OpenQuery(
        QStringLiteral("select Id, Code, Name, Note, SlfId, PrtId from %1").arg(table));
    while (q.next()) {
        R r{};
        r.Id = q.value(0).toInt();
        r.Code = q.value(1).toString();
        r.Name = q.value(2).toString();
        r.Note = q.value(3).toString();
        r.SlfId = q.value(4).toInt();
        r.PrtId = q.value(5).toInt();
        rows << r;
    }
    return treeStamp(rows);
}

template <class R> bool saveTree(const TTreeTable &t, QList<R> &nodes, const QString &loadedStamp)
{
    TDatabase &db = AppDatabase();
    Transaction tx(db);
    // Before the stamp is compared: a tree saved meanwhile by another program is seen.
    LockAllocation(db, t.table);
    if (!loadedStamp.isEmpty() && storedStamp<R>(db, t.table) != loadedStamp)
        return false; // rolled back: nothing was written

    // Ids are numbers of our own, never user text: the list goes into the statement.
    QString kept = QStringLiteral("-1");
    for (const R &n : nodes)
        if (n.Id > 0)
            kept += QStringLiteral(", %1").arg(n.Id);
    // The nodes no longer in the tree: their rows lose the reference, then they go. One
    // statement each (not one per node), so a large tree saves quickly.
    const int gone =
        ScalarValue(
            QStringLiteral("select count(*) from %1 where Id not in(%2)").arg(t.table, kept))
            .toInt();
    if (gone > 0) {
        db.ExecSQL(QStringLiteral(
                       "update %1 set %2=null where %2 in (select Id from %3 where Id not in(%4))")
                       .arg(t.refTable, t.refColumn, t.table, kept));
        if (db.ExecSQL(QStringLiteral("delete from %1 where Id not in(%2)").arg(t.table, kept)) !=
            gone)
            throw EDatabaseError(TreeSaveFailed);
    }

    // Codes are unique: clear them so that renumbered nodes never clash halfway.
    db.ExecIgnoringError(QStringLiteral("update %1 set Code=null").arg(t.table));

    int next = NextId(t.table);
    const QString upd = QStringLiteral("update %1 set Code=:Code, Name=:Name, Note=:Note, "
                                       "SlfId=:SlfId, PrtId=:PrtId where Id=:Id")
                            .arg(t.table);
    const QString ins = QStringLiteral("insert into %1(Code, Name, Note, SlfId, PrtId, Id)"
                                       "values(:Code, :Name, :Note, :SlfId, :PrtId, :Id)")
                            .arg(t.table);
    for (R &n : nodes) {
        const bool update = n.Id > 0;
        const int id = update ? n.Id : next;
        const QVariant code = n.Code.isEmpty() ? Null() : QVariant(n.Code);
        const int rows = db.ExecSQL(
            update ? upd : ins,
            {DBParam(QStringLiteral("Code"), code), DBParam(QStringLiteral("Name"), n.Name),
             DBParam(QStringLiteral("Note"), n.Note), DBParam(QStringLiteral("SlfId"), n.SlfId),
             DBParam(QStringLiteral("PrtId"), n.PrtId), DBParam(QStringLiteral("Id"), id)});
        if (rows != 1)
            throw EDatabaseError(TreeSaveFailed);
        if (!update)
            ++next;
        n.Id = id;
    }
    tx.commit();
    return true;
}

} // namespace

QString TreeStamp(const RWareCatas &rows)
{
    return treeStamp(rows);
}
QString TreeStamp(const RDistricts &rows)
{
    return treeStamp(rows);
}

bool SaveTree(const TTreeTable &t, RWareCatas &nodes, const QString &loadedStamp)
{
    return saveTree(t, nodes, loadedStamp);
}
bool SaveTree(const TTreeTable &t, RDistricts &nodes, const QString &loadedStamp)
{
    return saveTree(t, nodes, loadedStamp);
}
