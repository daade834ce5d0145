/*
 * Builds the schema description with chained calls. Each column method appends a column through
 * add and returns the table. Each modifier acts on the column added last, which it finds through
 * last(). SchemaTables assembles every group once, in a fixed group order, and the lookups scan it
 * case-insensitively.
 */
#include "core/schema/SchemaModel.h"

SchemaTable::SchemaTable(const char *name) : m_name(QString::fromLatin1(name)) {}

// Width matters only for Text columns; every other type leaves it at 0.
SchemaTable &SchemaTable::add(const char *column, SchemaType type, int width)
{
    SchemaColumn c;
    c.name = QString::fromLatin1(column);
    c.type = type;
    c.width = width;
    m_columns << c;
    return *this;
}

// Empty when no column has been added yet.
QString SchemaTable::last() const
{
    return m_columns.isEmpty() ? QString() : m_columns.last().name;
}

SchemaTable &SchemaTable::key(const char *column)
{
    add(column, SchemaType::Integer);
    // The key is recorded by name. A later key, textKey or identity call replaces it, and only the
    // column with the recorded name gets the primary key clause in ColumnDefinition.
    m_primaryKey = last();
    return *this;
}

SchemaTable &SchemaTable::textKey(const char *column, int width)
{
    add(column, SchemaType::Text, width);
    m_primaryKey = last();
    return *this;
}

SchemaTable &SchemaTable::identity(const char *column)
{
    add(column, SchemaType::Identity);
    m_primaryKey = last();
    return *this;
}

SchemaTable &SchemaTable::integer(const char *column)
{
    return add(column, SchemaType::Integer);
}
SchemaTable &SchemaTable::text(const char *column, int width)
{
    return add(column, SchemaType::Text, width);
}
SchemaTable &SchemaTable::memo(const char *column)
{
    return add(column, SchemaType::LongText);
}
SchemaTable &SchemaTable::real(const char *column)
{
    return add(column, SchemaType::Float);
}
SchemaTable &SchemaTable::flag(const char *column)
{
    return add(column, SchemaType::Boolean);
}
SchemaTable &SchemaTable::date(const char *column)
{
    return add(column, SchemaType::Date);
}
SchemaTable &SchemaTable::dateTime(const char *column)
{
    return add(column, SchemaType::DateTime);
}
SchemaTable &SchemaTable::blob(const char *column)
{
    return add(column, SchemaType::Blob);
}

SchemaTable &SchemaTable::defaultsTo(const char *sqlLiteral)
{
    m_columns.last().defaultValue = QString::fromLatin1(sqlLiteral);
    return *this;
}

SchemaTable &SchemaTable::unique()
{
    m_unique << last();
    return *this;
}

// The check prevents a second entry when a column is both marked indexed and given a ref, since
// ref calls indexed itself.
SchemaTable &SchemaTable::indexed()
{
    if (!m_indexed.contains(last()))
        m_indexed << last();
    return *this;
}

SchemaTable &SchemaTable::indexOn(const char *name, const QStringList &columns)
{
    m_indexes.append({QString::fromLatin1(name), columns});
    return *this;
}

SchemaTable &SchemaTable::uniqueOn(const char *name, const QStringList &columns)
{
    m_uniqueIndexes.append({QString::fromLatin1(name), columns});
    return *this;
}

SchemaTable &SchemaTable::ref(const char *refTable, SchemaOnDelete onDelete)
{
    // The referenced column is always Id, whatever the referenced table is.
    m_foreignKeys << SchemaForeignKey{last(), QString::fromLatin1(refTable), QStringLiteral("Id"),
                                      onDelete};
    return indexed();
}

SchemaTable &SchemaTable::billStamp()
{
    return text("Billman", 20).dateTime("BillTime").text("Checkman", 20).dateTime("CheckTime");
}

// Returns a pointer into this table's column list. For tables from SchemaTables it stays valid,
// because that list is built once and never changed.
const SchemaColumn *SchemaTable::column(const QString &name) const
{
    for (const auto &c : m_columns)
        if (c.name.compare(name, Qt::CaseInsensitive) == 0)
            return &c;
    return nullptr;
}

const QList<SchemaTable> &SchemaTables()
{
    // The lambda runs once, at the first call; later calls return the same list. The group order
    // is what puts referenced tables before the tables that refer to them.
    static const QList<SchemaTable> tables = [] {
        QList<SchemaTable> t;
        AddSettingsTables(t);
        AddMasterDataTables(t);
        AddWarehouseTables(t);
        AddPurchasingTables(t);
        AddSalesTables(t);
        AddSettlementTables(t);
        return t;
    }();
    return tables;
}

// A linear scan; the first table whose name matches, ignoring case, is returned.
const SchemaTable *FindSchemaTable(const QString &name)
{
    for (const auto &t : SchemaTables())
        if (t.name().compare(name, Qt::CaseInsensitive) == 0)
            return &t;
    return nullptr;
}

int SchemaTextWidth(const QString &table, const QString &column)
{
    const SchemaTable *t = FindSchemaTable(table);
    const SchemaColumn *c = t ? t->column(column) : nullptr;
    // For example, ("ware", "Name") gives 30, while the memo column ("keyvalue", "Value") and an
    // unknown column both give 0.
    return c && c->type == SchemaType::Text ? c->width : 0;
}
