/*
 * Reads and writes the rows of table options, either one list at a time through static calls or as
 * a cached copy of all rows. The cache is reloaded only when forced or when AppDatabase's
 * connection name has changed. SetCount grows the table and cache together, and the process-wide
 * set is made lazily.
 */
#include "core/PickList.h"

#include "core/Database.h"
#include "core/KeyValue.h"
#include "core/Upsert.h"

#include <memory>

bool TPickListSet::GetList(int key, QString *list)
{
    // Cleared first, so a missing row leaves an empty list.
    list->clear();
    QSqlQuery q = AppDatabase().OpenQuery(
        QStringLiteral("select Key, Label, List from options where Key=:Key"),
        {DBParam(QStringLiteral("Key"), key)});
    if (!q.next())
        return false;
    *list = q.value(2).toString();
    return true;
}

bool TPickListSet::SetList(int key, const QString &list)
{
    // True only when exactly one row was affected; any existing label is overwritten with an empty
    // one.
    return AppDatabase().ExecSQL(UpsertStatement(QStringLiteral("options"), QStringLiteral("Key"),
                                                 {QStringLiteral("Label"), QStringLiteral("List")}),
                                 {DBParam(QStringLiteral("Label"), QString(QLatin1String(""))),
                                  DBParam(QStringLiteral("List"), list),
                                  DBParam(QStringLiteral("Key"), key)}) == 1;
}

void TPickListSet::OpenAll(bool force)
{
    TDatabase &db = AppDatabase();
    // The cache is trusted until a forced reload or a change of connection, so rows written
    // through GetList and SetList do not show up in Rows() until then.
    if (!force && m_active && m_connection == db.ConnectionName())
        return;
    QSqlQuery q = db.OpenQuery(QStringLiteral("select Key, Label, List from options order by Key"));
    QList<Row> rows;
    while (q.next())
        rows << Row{VariantToInt(q.value(0)), q.value(1).toString(), q.value(2).toString()};
    m_rows = std::move(rows);
    m_connection = db.ConnectionName();
    m_active = true;
}

int TPickListSet::Count()
{
    OpenAll(false);
    return int(m_rows.size());
}

void TPickListSet::SetCount(int n)
{
    OpenAll(false);
    // The cached row count is compared, not the table's, and the table is never shrunk.
    if (m_rows.size() >= n)
        return;
    TDatabase &db = AppDatabase();
    QSqlQuery q = db.OpenQuery(QStringLiteral("select max(Key) from options"));
    int key = q.next() ? VariantToInt(q.value(0)) : 0;
    // The max query is released before the inserts run.
    q = QSqlQuery();
    // New keys continue after the largest existing key. With 3 rows and a maximum key of 7,
    // SetCount(5) inserts keys 8 and 9.
    while (m_rows.size() < n) {
        ++key;
        db.Execute(QStringLiteral("insert into options(Key, List) values (:Key, :List)"),
                   {DBParam(QStringLiteral("Key"), key),
                    DBParam(QStringLiteral("List"), QVariant(QMetaType(QMetaType::QString)))});
        m_rows << Row{key, QString(), QString()};
    }
}

QString TPickList::GetList(int key)
{
    QString list;
    TPickListSet::GetList(key, &list);
    return list;
}

bool TPickList::SetList(int key, const QString &list)
{
    return TPickListSet::SetList(key, list);
}

namespace {
std::unique_ptr<TPickListSet> &pickListPtr()
{
    static std::unique_ptr<TPickListSet> p;
    return p;
}
} // namespace

// Made on first use and dropped by ResetAppPickListSet.
TPickListSet &AppPickListSet()
{
    auto &p = pickListPtr();
    if (!p)
        p = std::make_unique<TPickListSet>();
    return *p;
}

void ResetAppPickListSet()
{
    pickListPtr().reset();
}
