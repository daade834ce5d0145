#include "core/GridLayoutStore.h"

#include "core/Database.h"
#include "core/RecordSet.h"

QString TGridLayoutStore::Load(int layoutId)
{
    TRecordSet &rs = ScratchRecordSet();
    const int rows = rs.OpenSql(QStringLiteral("select F06 from syscols where F02=:KeyId"),
                                {DBParam(QStringLiteral("KeyId"), layoutId)});
    if (rows == 0)
        return QString();
    rs.First();
    return rs.Field(0)->AsString();
}

bool TGridLayoutStore::Save(int layoutId, const QString &text)
{
    TDatabase &db = AppDatabase();
    const QString update = QStringLiteral("update syscols set F06=:Value where F02=:KeyId");
    const TDBParameters updateParams{DBParam(QStringLiteral("Value"), text),
                                     DBParam(QStringLiteral("KeyId"), layoutId)};
    Transaction tx(db);
    int written = db.ExecSQL(update, updateParams);
    if (written == 0) {
        // A row inserted by another program in between makes the insert fail on the key:
        // then that row is updated.
        if (db.ExecIgnoringError(
                QStringLiteral("insert into syscols (F02,F06) values (:Id, :S)"),
                {DBParam(QStringLiteral("Id"), layoutId), DBParam(QStringLiteral("S"), text)}))
            written = 1;
        else
            written = db.ExecSQL(update, updateParams);
    }
    tx.commit();
    return written == 1;
}
