#pragma once

// Values read once per key and set into the many rows that name it (the texts of a line's
// head, ware or partner), read after the rows in the two passes of TDataSet::openFrom.

#include "core/DataSet.h"

#include <QHash>
#include <QList>
#include <QSet>
#include <QString>
#include <initializer_list>
#include <memory>
#include <utility>
#include <vector>

class QSqlQuery;
class TCellStore;
class TDatabase;

// A statement's first column is the key, its other columns are kept for the set's fields
// of the same names.
class TKeyedValues
{
public:
    // Reads `sql`, whose "%1" takes a list of keys, for the keys, many thousands at a time.
    TKeyedValues(const TDataSet &set, TDatabase &db, const QString &sql, QList<qint64> keys);
    ~TKeyedValues();
    const QList<const TField *> &Fields() const { return m_fields; }
    // The key's values in the order of Fields(); empty when the statement gave none for it.
    QVariantList Values(qint64 key) const;
    // Sets the key's values into a row the set is reading; false, and the row left as it
    // is, when the statement gave none for the key.
    template <class Row> bool SetInto(Row &row, qint64 key) const
    {
        const auto it = m_rows.constFind(key);
        if (it == m_rows.cend())
            return false;
        // The row names the key's cells: one conversion per key, nothing copied per row.
        for (qsizetype i = 0; i < m_fields.size(); ++i)
            row.SetRead(m_fields.at(i), m_cells, *it, int(i));
        return true;
    }

private:
    // Keeps the rows of `sql`; with `only`, those of its keys (sorted).
    void read(const TDataSet &set, TDatabase &db, const QString &sql, const QList<qint64> *only);
    void take(const TDataSet &set, QSqlQuery &q, const QList<qint64> *only);
    void keep(QSqlQuery &q, qint64 key);

    QList<const TField *> m_fields;
    QHash<qint64, int> m_rows; // each key's row of m_cells
    std::shared_ptr<const TCellStore> m_cells; // shared with the rows that name its cells
    TCellStore *m_store = nullptr;              // the same, while it is read
    int m_count = 0;
};

// The keys one field of `set` names, gathered as the rows are read; then the key's values
// read once, on the first Fill, and set into every row naming it.
class TKeyedColumns
{
public:
    // `sql` reads the columns for the keys in "%1": the key first, then columns named as
    // the set's fields.
    TKeyedColumns(const TDataSet &set, TDatabase &db, const TField *key, QString sql);
    TKeyedColumns(const TDataSet &set, TDatabase &db, const QString &keyField, QString sql);
    ~TKeyedColumns();

    template <class Row> void Gather(const Row &row)
    {
        qint64 key;
        if (row.Key(m_key, key))
            note(key);
    }
    // False, and the row left as it is, when the statement gave nothing for its key.
    template <class Row> bool Fill(Row &row)
    {
        qint64 key;
        return row.Key(m_key, key) && values().SetInto(row, key);
    }

private:
    void note(qint64 key);
    const TKeyedValues &values();

    const TDataSet &m_set;
    TDatabase &m_db;
    const TField *m_key;
    QString m_sql;
    QList<qint64> m_keys;
    QSet<qint64> m_seen;
    std::unique_ptr<TKeyedValues> m_values;
};

// TKeyedColumns for several key fields. A key without values leaves the row's fields
// empty, as a left join does.
class TKeyedReads
{
public:
    // Each key field with its statement.
    TKeyedReads(const TDataSet &set, TDatabase &db,
                std::initializer_list<std::pair<const TField *, QString>> reads);
    // The names of dictionaries: each key field ("DeptId") with its table; the name is set
    // into the field of the key's stem ("DeptName").
    TKeyedReads(const TDataSet &set, TDatabase &db,
                std::initializer_list<std::pair<const char *, const char *>> names);
    ~TKeyedReads();

    template <class Row> void Gather(const Row &row)
    {
        for (const auto &r : m_reads)
            r->Gather(row);
    }
    template <class Row> void Set(Row &row)
    {
        for (const auto &r : m_reads)
            r->Fill(row);
    }

private:
    std::vector<std::unique_ptr<TKeyedColumns>> m_reads;
};
