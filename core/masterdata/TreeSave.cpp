#include "core/masterdata/TreeSave.h"

#include "core/Database.h"
#include "core/Errors.h"
#include "core/masterdata/MasterTable.h"

namespace {

template <class R> bool saveTree(const TTreeTable &t, QList<R> &nodes)
{
    TDatabase &db = AppDatabase();
    Transaction tx(db);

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

bool SaveTree(const TTreeTable &t, RWareCatas &nodes)
{
    return saveTree(t, nodes);
}
bool SaveTree(const TTreeTable &t, RDistricts &nodes)
{
    return saveTree(t, nodes);
}
