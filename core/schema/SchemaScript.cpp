/*
 * Turns the schema description into SQL text for one dialect. ColumnType writes Integer, Text and
 * LongText the same way for both engines, and asks the dialect for the other types.
 * ColumnDefinition is shared by "create table" and "alter table … add". TableStatements emits one
 * "create table" per table, then that table's index statements, and SchemaDdl keeps the order of
 * SchemaTables.
 */
#include "core/schema/SchemaScript.h"

#include "core/schema/SchemaModel.h"

namespace {

QString lower(const QString &name)
{
    return name.toLower();
}

} // namespace

QString ColumnType(const SchemaColumn &c, const SqlDialect &d)
{
    switch (c.type) {
    case SchemaType::Integer:
        return QStringLiteral("integer");
    case SchemaType::Text:
        // A Text column of width 30 is written as "varchar(30)".
        return QStringLiteral("varchar(%1)").arg(c.width);
    case SchemaType::LongText:
        return QStringLiteral("text");
    case SchemaType::Float:
        return d.floatType();
    case SchemaType::Boolean:
        return d.booleanType();
    case SchemaType::Date:
        return d.dateType();
    case SchemaType::DateTime:
        return d.dateTimeType();
    case SchemaType::Blob:
        return d.blobType();
    case SchemaType::Identity:
        return d.identityKeyType();
    }
    // Reached only for a value outside the enumeration.
    return {};
}

QString ColumnDefinition(const SchemaTable &t, const SchemaColumn &c, const SqlDialect &d)
{
    // An employee Id column is written as "id integer primary key", and Name as "name
    // varchar(30)".
    QString s = lower(c.name) + QLatin1Char(' ') + ColumnType(c, d);
    if (!c.defaultValue.isEmpty())
        s += QStringLiteral(" default ") + c.defaultValue;
    // An Identity column gets no primary key clause here; its whole declaration is what
    // identityKeyType returns.
    if (c.type != SchemaType::Identity && c.name == t.primaryKey())
        s += QStringLiteral(" primary key");
    return s;
}

QStringList TableStatements(const SchemaTable &table, const SqlDialect &dialect)
{
    const QString name = lower(table.name());
    QStringList parts;
    for (const auto &c : table.columns())
        parts << ColumnDefinition(table, c, dialect);
    // Constraints follow all the columns. For example, wareclass gets "constraint
    // fk_wareclass_buymanid foreign key (buymanid) references employee (id) on delete set null".
    for (const auto &u : table.uniqueColumns())
        parts << QStringLiteral("constraint uq_%1_%2 unique (%2)").arg(name, lower(u));
    for (const auto &fk : table.foreignKeys()) {
        QString s = QStringLiteral("constraint fk_%1_%2 foreign key (%2) references %3 (%4)")
                        .arg(name, lower(fk.column), lower(fk.refTable), lower(fk.refColumn));
        if (fk.onDelete == SchemaOnDelete::SetNull)
            s += QStringLiteral(" on delete set null");
        parts << s;
    }

    QStringList statements;
    // The whole table is one statement, because the SQLite driver runs one statement per call.
    statements
        << QStringLiteral("create table %1 (%2)").arg(name, parts.join(QStringLiteral(", ")));
    for (const auto &col : table.indexedColumns()) {
        // A key or unique column has its index already.
        if (col == table.primaryKey() || table.uniqueColumns().contains(col))
            continue;
        statements << QStringLiteral("create index ix_%1_%2 on %1 (%2)").arg(name, lower(col));
    }
    // Turns each named column list into one statement. For example, indexOn("x", {"A", "B"}) on
    // table t gives "create index ix_t_x on t (a, b)".
    auto indexes = [&](const QList<std::pair<QString, QStringList>> &list, const QString &form) {
        for (const auto &[index, columns] : list) {
            QStringList cols;
            for (const QString &c : columns)
                cols << lower(c);
            statements << form.arg(name, lower(index), cols.join(QStringLiteral(", ")));
        }
    };
    indexes(table.indexes(), QStringLiteral("create index ix_%1_%2 on %1 (%3)"));
    indexes(table.uniqueIndexes(), QStringLiteral("create unique index ux_%1_%2 on %1 (%3)"));
    return statements;
}

// Tables come out in SchemaTables order, so each foreign key's target already exists when its
// table is created.
QStringList SchemaDdl(const SqlDialect &dialect)
{
    QStringList statements;
    for (const auto &t : SchemaTables())
        statements << TableStatements(t, dialect);
    return statements;
}

QStringList SchemaScript(const SqlDialect &dialect)
{
    return SchemaDdl(dialect) + SeedStatements();
}
