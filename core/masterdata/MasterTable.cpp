#include "core/masterdata/MasterTable.h"

#include "core/Errors.h"

#include <QSqlQuery>

QString TMasterTable::updateSql() const
{
    QStringList sets;
    for (const QString &c : columns)
        sets << QStringLiteral("%1=:%1").arg(c);
    return QStringLiteral("update %1 set %2 where %3=:%3")
        .arg(table, sets.join(QLatin1Char(',')), key);
}

QString TMasterTable::insertSql() const
{
    const QStringList all = columns + QStringList{key};
    QStringList params;
    for (const QString &c : all)
        params << QLatin1Char(':') + c;
    return QStringLiteral("insert into %1(%2)values(%3)")
        .arg(table, all.join(QLatin1Char(',')), params.join(QLatin1Char(',')));
}

QString TMasterTable::deleteSql() const
{
    return QStringLiteral("delete from %1 where %2=:%2").arg(table, key);
}

QVariant ScalarValue(const QString &sql, const TDBParameters &params)
{
    QSqlQuery q = AppDatabase().OpenQuery(sql, params);
    if (!q.next())
        return {};
    return q.value(0);
}

int NextId(const QString &table, const QString &key)
{
    const QVariant v = ScalarValue(QStringLiteral("select max(%1) from %2").arg(key, table));
    return (v.isNull() ? 0 : v.toInt()) + 1;
}

bool SaveMasterRow(const TMasterTable &t, int &id, const TDBParameters &values)
{
    const bool update = t.isUpdate(id);
    const int useId = update ? id : NextId(t.table, t.key);
    TDBParameters params = values;
    params << DBParam(t.key, useId);
    const int rows = AppDatabase().ExecSQL(update ? t.updateSql() : t.insertSql(), params);
    if (rows != 1)
        return false;
    id = useId;
    return true;
}

bool DeleteMasterRow(const TMasterTable &t, const QVariant &key)
{
    return AppDatabase().ExecSQL(t.deleteSql(), {DBParam(t.key, key)}) == 1;
}

bool DeleteMasterRowOrRefuse(const TMasterTable &t, const QVariant &key)
{
    try {
        return DeleteMasterRow(t, key);
    } catch (const EDatabaseError &e) {
        ShowDeleteRefused(e.message());
        return false;
    }
}
