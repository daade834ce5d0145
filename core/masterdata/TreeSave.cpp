/*
 * Saves a whole outline tree (ware categories or districts) in one transaction, and finds the tree
 * node that a text names. treeStamp fingerprints a set of rows whatever their order. storedStamp
 * rebuilds that fingerprint from the table, so saveTree can take the allocation lock and then
 * refuse to write over a tree saved since it was loaded. saveTree then deletes the dropped nodes
 * after clearing references to them, blanks every code, and writes each node in turn as an update
 * or an insert. FindTreeNode reads the whole table once and tries a match by code, then by path,
 * then by name.
 */
#include "core/masterdata/TreeSave.h"

#include "core/Database.h"
#include "core/Errors.h"
#include "core/masterdata/MasterTable.h"

#include <QCryptographicHash>
#include <QHash>
#include <QSqlQuery>
#include <algorithm>

using namespace Qt::StringLiterals;

namespace {

// Rows arrive by value, so sorting by Id leaves the caller's list alone and the stamp does not
// depend on row order. Control characters separate the fields and end each row, so moving text
// from one field to the next changes the hash.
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
    // The hex form of a SHA-1 digest: 40 characters.
    return QString::fromLatin1(hash.result().toHex());
}

// Reads the same six columns that treeStamp hashes. A Null Code comes back as an empty string,
// which matches the empty Code that saveTree stores as Null.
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
    // An empty loaded stamp skips the check and saves unconditionally.
    if (!loadedStamp.isEmpty() && storedStamp<R>(db, t.table) != loadedStamp)
        return false; // rolled back: nothing was written

    // Ids are numbers of our own, never user text: the list goes into the statement.
    QString kept = QStringLiteral("-1");
    // The list starts with -1 so the "not in" list is never empty: with kept nodes 3 and 7 it
    // reads "-1, 3, 7". New nodes (Id <= 0) are not listed, so they delete nothing.
    for (const R &n : nodes)
        if (n.Id > 0)
            kept += QStringLiteral(", %1").arg(n.Id);
    // The nodes no longer in the tree: their rows lose the reference, then they go. One
    // statement each (not one per node), so a large tree saves quickly.
    const int gone =
        ScalarValue(
            QStringLiteral("select count(*) from %1 where Id not in(%2)").arg(t.table, kept))
            .toInt();
    // References are cleared before the delete, so no referring row is left pointing at a removed
    // node. The delete must then hit exactly the counted rows, or the save throws.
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

    // New Ids start here and advance only after an insert. If NextId gives 12, two new nodes
    // become 12 and 13 in array order, while updated nodes keep their own Ids.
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
        // An empty code is stored as Null. Codes were just cleared, so the only values present are
        // those already rewritten in this loop.
        const QVariant code = n.Code.isEmpty() ? Null() : QVariant(n.Code);
        const int rows = db.ExecSQL(
            update ? upd : ins,
            {DBParam(QStringLiteral("Code"), code), DBParam(QStringLiteral("Name"), n.Name),
             DBParam(QStringLiteral("Note"), n.Note), DBParam(QStringLiteral("SlfId"), n.SlfId),
             DBParam(QStringLiteral("PrtId"), n.PrtId), DBParam(QStringLiteral("Id"), id)});
        // A throw leaves the transaction uncommitted.
        if (rows != 1)
            throw EDatabaseError(TreeSaveFailed);
        if (!update)
            ++next;
        // The Id is written back, so the caller's array holds the stored Ids of the new nodes. The
        // caller still supplies SlfId and PrtId as they are.
        n.Id = id;
    }
    tx.commit();
    return true;
}

} // namespace

// These overloads instantiate the templates for the two record list types the header names.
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

int FindTreeNode(const QString &table, const QString &text, const QString &what, QString &reason)
{
    struct Node
    {
        int id, slf, prt;
        QString code, name;
    };
    QList<Node> nodes;
    // Rows are read ordered by SlfId. A duplicate SlfId keeps the index of the later row.
    QHash<int, int> bySlf; // SlfId -> index
    QSqlQuery q = AppDatabase().OpenQuery(
        u"select Id, Code, Name, SlfId, PrtId from %1 order by SlfId"_s.arg(table));
    while (q.next()) {
        bySlf.insert(q.value(3).toInt(), int(nodes.size()));
        nodes.append({q.value(0).toInt(), q.value(3).toInt(), q.value(4).toInt(),
                      q.value(1).toString(), q.value(2).toString().trimmed()});
    }
    // Follows PrtId through bySlf up to a top node. With 螺丝 (PrtId 2) under 五金 (SlfId 2, PrtId 0),
    // the path is "五金\螺丝". The guard caps the walk at the node count, so a cycle cannot loop
    // forever.
    const auto pathOf = [&](const Node &n) {
        QStringList names{n.name};
        int parent = n.prt;
        // A broken chain (a parent missing, or a cycle) ends the path where it breaks.
        for (int guard = 0; parent > 0 && bySlf.contains(parent) && guard < nodes.size(); ++guard) {
            const Node &p = nodes.at(bySlf.value(parent));
            names.prepend(p.name);
            parent = p.prt;
        }
        return names.join(u'\\');
    };
    // A path is written as the trees show it, a backslash between the names; any other
    // character, "/" included, belongs to a name.
    QString wanted = text.trimmed();
    // Leading and trailing backslashes are dropped, so "\五金\螺丝\" matches "五金\螺丝". Names were
    // trimmed when read, as is the text.
    while (wanted.startsWith(u'\\'))
        wanted.remove(0, 1);
    while (wanted.endsWith(u'\\'))
        wanted.chop(1);
    QList<const Node *> byCode, byName, byPath;
    for (const Node &n : nodes) {
        if (n.code == wanted)
            byCode << &n;
        if (n.name == wanted)
            byName << &n;
        if (pathOf(n) == wanted)
            byPath << &n;
    }
    // The first list with exactly one match wins, in the order code, path, name. So a unique path
    // still resolves a name that several nodes share.
    for (const QList<const Node *> *found : {&byCode, &byPath, &byName})
        if (found->size() == 1)
            return found->first()->id;
    // An ambiguous name is reported ahead of an ambiguous path; the reason lists the full path of
    // each candidate.
    if (byName.size() > 1 || byPath.size() > 1) {
        const QList<const Node *> &same = byName.size() > 1 ? byName : byPath;
        reason =
            u"有 %1 个%2叫\"%3\"(%4),请写出完整的%2路径"_s.arg(same.size()).arg(what, wanted, [&] {
                QStringList paths;
                for (const Node *n : same)
                    paths << pathOf(*n);
                return paths.join(u", "_s);
            }());
        return 0;
    }
    // This is also reached when only the code matches, and more than one node bears it.
    reason = u"找不到%1\"%2\""_s.arg(what, wanted);
    return 0;
}
