/*
 * Brings an existing database toward the described schema one change at a time. Each public step
 * looks its table and column up in the description, reads the engine catalogue through the
 * dialect's queries, and issues statements only where the catalogue differs. TableColumns is the
 * common probe: an empty result is read as a missing table. A type change uses the dialect's alter
 * statements and, when the dialect gives none, rebuilds the table through a renamed copy.
 */
#include "core/schema/SchemaChanges.h"

#include "core/Database.h"
#include "core/Errors.h"
#include "core/schema/SchemaModel.h"
#include "core/schema/SchemaScript.h"

#include <QRegularExpression>
#include <QSqlQuery>

using namespace Qt::StringLiterals;

namespace {

// Raises EDatabaseError for a table the description lacks, so no step runs against an undescribed
// name.
const SchemaTable &described(const QString &table)
{
    const SchemaTable *t = FindSchemaTable(table);
    if (!t)
        throw EDatabaseError(u"没有表 %1 的结构说明"_s.arg(table));
    return *t;
}

// Raises EDatabaseError for a column the table's description lacks; the lookup is
// case-insensitive.
const SchemaColumn &describedColumn(const SchemaTable &t, const QString &column)
{
    const SchemaColumn *c = t.column(column);
    if (!c)
        throw EDatabaseError(u"表 %1 的结构说明中没有列 %2"_s.arg(t.name(), column));
    return *c;
}

// Runs each statement in list order, one ExecSQL per statement; the first failure raises and the
// rest are not run.
void run(TDatabase &db, const QStringList &statements)
{
    for (const QString &s : statements)
        db.ExecSQL(s);
}

// The index a "create [unique] index" statement makes.
QString indexOf(const QString &statement)
{
    // Matches only the lower-case form that TableStatements writes. For "create index
    // ix_ware_classid on ware (classid)" it captures "ix_ware_classid". A "create table" statement
    // gives an empty string.
    static const QRegularExpression re(u"^create (?:unique )?index (\\w+) on "_s);
    return re.match(statement).captured(1);
}

// Builds the table anew from today's description, rows kept, where the engine cannot
// change a column in place. Its indexes and triggers go with the old table; the balance
// triggers are made again at the end of the open.
void rebuildTable(TDatabase &db, const SchemaTable &t)
{
    // Catalogue names are compared in lower case, which is how the DDL wrote them.
    const QString name = t.name().toLower();
    {
        // A row whose third value is this table means another table's foreign key points here, and
        // that reference would be lost by the drop below, so the rebuild refuses and names the
        // referring table.
        QSqlQuery q = db.OpenQuery(db.Dialect().foreignKeysQuery());
        while (q.next())
            if (q.value(2).toString() == name)
                throw EDatabaseError(
                    u"表 %1 被表 %2 引用, 不能重建"_s.arg(name, q.value(0).toString()));
    }
    QStringList indexes;
    {
        QSqlQuery q = db.OpenQuery(db.Dialect().indexNamesQuery());
        while (q.next())
            if (q.value(1).toString() == name)
                indexes << q.value(0).toString();
    }
    // The indexes stay with the renamed table under their old names, so they are dropped first;
    // otherwise the "create index" statements of TableStatements would collide with them.
    for (const QString &index : indexes)
        db.ExecSQL(u"drop index %1"_s.arg(index));
    const QString before = name + u"_before"_s;
    run(db, db.Dialect().renameTableAway(name, before));
    // Creates the table under its own name with today's columns, constraints and indexes.
    run(db, TableStatements(t, db.Dialect()));
    // Only columns in both the description and the old table are copied. For a new column with old
    // columns id and name, this gives "insert into ware (id, name) select id, name from
    // ware_before". A column only the description has keeps its default, and a column only the old
    // table has is dropped with it.
    QStringList kept;
    const QHash<QString, QString> old = TableColumns(db, before);
    for (const SchemaColumn &c : t.columns())
        if (old.contains(c.name.toLower()))
            kept << c.name.toLower();
    const QString cols = kept.join(u", "_s);
    db.ExecSQL(u"insert into %1 (%2) select %2 from %3"_s.arg(name, cols, before));
    db.ExecSQL(u"drop table %1"_s.arg(before));
}

} // namespace

// Both name and type are lowered, so the result compares directly with ColumnType(...).toLower().
QHash<QString, QString> TableColumns(TDatabase &db, const QString &table)
{
    QHash<QString, QString> columns;
    QSqlQuery q = db.OpenQuery(db.Dialect().columnsQuery(table));
    while (q.next())
        columns.insert(q.value(0).toString().toLower(), q.value(1).toString().toLower());
    return columns;
}

bool HasTable(TDatabase &db, const QString &table)
{
    // Any row from the relation query counts as the table being there.
    return db.OpenQuery(db.Dialect().relationQuery(table)).next();
}

QSet<QString> IndexNames(TDatabase &db)
{
    QSet<QString> names;
    QSqlQuery q = db.OpenQuery(db.Dialect().indexNamesQuery());
    while (q.next())
        names << q.value(0).toString().toLower();
    return names;
}

void CreateTableIfMissing(TDatabase &db, const QString &table)
{
    const SchemaTable &t = described(table);
    // Creating the table also creates its indexes, since TableStatements includes them.
    if (TableColumns(db, t.name()).isEmpty())
        run(db, TableStatements(t, db.Dialect()));
}

void AddColumnIfMissing(TDatabase &db, const QString &table, const QString &column)
{
    const SchemaTable &t = described(table);
    const SchemaColumn &c = describedColumn(t, column);
    // A column that exists is left as it is, whatever its type; SetColumnType handles the type.
    if (!TableColumns(db, t.name()).contains(c.name.toLower()))
        db.ExecSQL(u"alter table %1 add column %2"_s.arg(t.name().toLower(),
                                                         ColumnDefinition(t, c, db.Dialect())));
}

void SetColumnType(TDatabase &db, const QString &table, const QString &column)
{
    const SchemaTable &t = described(table);
    const SchemaColumn &c = describedColumn(t, column);
    const QString type = ColumnType(c, db.Dialect()).toLower();
    const QHash<QString, QString> columns = TableColumns(db, t.name());
    // A missing column is left to AddColumnIfMissing. An equal declared type, for example
    // "varchar(50)" on both sides, means nothing to do.
    if (!columns.contains(c.name.toLower()) || columns.value(c.name.toLower()) == type)
        return;
    const QStringList alter =
        db.Dialect().alterColumnType(t.name().toLower(), c.name.toLower(), type);
    // An empty list from the dialect means it cannot alter the type in place.
    if (alter.isEmpty())
        rebuildTable(db, t);
    else
        run(db, alter);
}

void CreateMissingIndexes(TDatabase &db, const QString &table)
{
    const QSet<QString> have = IndexNames(db);
    for (const QString &s : TableStatements(described(table), db.Dialect())) {
        // Only index statements have a name here. Comparing with the lower-cased catalogue set
        // finds an index the database already has, so it is not created twice.
        const QString index = indexOf(s);
        if (!index.isEmpty() && !have.contains(index))
            db.ExecSQL(s);
    }
}
