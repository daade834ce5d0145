#pragma once

#include <QList>
#include <QString>
#include <QStringList>

// The description of the database schema that the DDL of both engines is made from.
// Names keep the spelling the statements use (CamelCase); the DDL writes them in lower
// case, which is what both engines fold unquoted names to.

enum class SchemaType {
    Integer,
    Text,     // varchar(width)
    LongText, // text without a width
    Float,    // double precision
    Boolean,  // 0/1 in an integer column on both engines
    Date,     // date only
    DateTime, // to the second
    Blob,
    Identity // integer key assigned by the engine
};

struct SchemaColumn
{
    QString name;
    SchemaType type = SchemaType::Integer;
    int width = 0;
    QString defaultValue; // SQL literal, empty for none
};

// What happens to the referring rows when the referenced row is deleted.
enum class SchemaOnDelete { Refuse, SetNull };

struct SchemaForeignKey
{
    QString column;
    QString refTable;
    QString refColumn;
    SchemaOnDelete onDelete = SchemaOnDelete::Refuse;
};

class SchemaTable
{
public:
    explicit SchemaTable(const char *name);

    // Columns; each applies to the column added last where a modifier follows.
    SchemaTable &key(const char *column);                // integer key given by the client
    SchemaTable &textKey(const char *column, int width); // text key
    SchemaTable &identity(const char *column);           // integer key given by the engine
    SchemaTable &integer(const char *column);
    SchemaTable &text(const char *column, int width);
    SchemaTable &memo(const char *column);
    SchemaTable &real(const char *column);
    SchemaTable &flag(const char *column);
    SchemaTable &date(const char *column);
    SchemaTable &dateTime(const char *column);
    SchemaTable &blob(const char *column);

    // Modifiers of the last column.
    SchemaTable &defaultsTo(const char *sqlLiteral);
    SchemaTable &unique();
    SchemaTable &indexed();
    // An index over several columns in that order, named ix_<table>_<name>.
    SchemaTable &indexOn(const char *name, const QStringList &columns);
    // The same, unique: one row per combination (ux_<table>_<name>).
    SchemaTable &uniqueOn(const char *name, const QStringList &columns);
    // A foreign key to refTable.Id (indexed, so a delete of the referenced row finds
    // its referrers without a scan).
    SchemaTable &ref(const char *refTable, SchemaOnDelete onDelete = SchemaOnDelete::Refuse);

    // The maker and checker columns of every bill.
    SchemaTable &billStamp();

    QString name() const { return m_name; }
    const QList<SchemaColumn> &columns() const { return m_columns; }
    const SchemaColumn *column(const QString &name) const; // case-insensitive
    QString primaryKey() const { return m_primaryKey; }
    const QStringList &uniqueColumns() const { return m_unique; }
    const QStringList &indexedColumns() const { return m_indexed; }
    const QList<SchemaForeignKey> &foreignKeys() const { return m_foreignKeys; }
    const QList<std::pair<QString, QStringList>> &indexes() const { return m_indexes; }
    const QList<std::pair<QString, QStringList>> &uniqueIndexes() const { return m_uniqueIndexes; }

private:
    SchemaTable &add(const char *column, SchemaType type, int width = 0);
    QString last() const;

    QString m_name;
    QList<SchemaColumn> m_columns;
    QString m_primaryKey;
    QStringList m_unique;
    QStringList m_indexed;
    QList<SchemaForeignKey> m_foreignKeys;
    QList<std::pair<QString, QStringList>> m_indexes;
    QList<std::pair<QString, QStringList>> m_uniqueIndexes;
};

// Every table of the system, referenced tables before the tables that refer to them.
const QList<SchemaTable> &SchemaTables();
const SchemaTable *FindSchemaTable(const QString &name); // case-insensitive
// The width of a text column; 0 for another type or a column not in the schema.
int SchemaTextWidth(const QString &table, const QString &column);

// The parts of the description, one per group of tables.
void AddSettingsTables(QList<SchemaTable> &tables);
void AddMasterDataTables(QList<SchemaTable> &tables);
void AddWarehouseTables(QList<SchemaTable> &tables);
void AddPurchasingTables(QList<SchemaTable> &tables);
void AddSalesTables(QList<SchemaTable> &tables);
void AddSettlementTables(QList<SchemaTable> &tables);
