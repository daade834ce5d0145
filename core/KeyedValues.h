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

class TDatabase;

// A statement's first column is the key, its other columns are kept for the set's fields
// of the same names.
class TKeyedValues
{
public:
    // Reads `sql`, whose "%1" takes a list of keys, for the keys, some thousands at a time.
    TKeyedValues(const TDataSet &set, TDatabase &db, const QString &sql, const QList<qint64> &keys);
    // The key's values in the order of Fields(); nullptr when the statement gave no row for it.
    const QVariant *Find(const QVariant &key) const;
    const QList<const TField *> &Fields() const { return m_fields; }

private:
    QList<const TField *> m_fields;
    QHash<qint64, qsizetype> m_rows; // the first value of each key
    QList<QVariant> m_values;
};

// The keys several fields of `set` name, gathered as the rows are read; then each key's
// values read once, before the first row is set, and set into every row naming it. A key
// without values leaves the row's fields empty, as a left join does.
class TKeyedReads
{
public:
    // Each key field with its statement (see TKeyedValues).
    TKeyedReads(const TDataSet &set, TDatabase &db,
                std::initializer_list<std::pair<const TField *, QString>> reads);

    template <class Row> void Gather(const Row &row)
    {
        for (TRead &r : m_reads) {
            const QVariant key = row.Value(r.key);
            if (!key.isNull() && !r.seen.contains(key.toLongLong())) {
                r.seen.insert(key.toLongLong());
                r.keys << key.toLongLong();
            }
        }
    }
    template <class Row> void Set(Row &row)
    {
        if (!m_read)
            read();
        for (const TRead &r : m_reads) {
            const QVariant *values = r.values ? r.values->Find(row.Value(r.key)) : nullptr;
            if (!values)
                continue;
            for (qsizetype i = 0; i < r.values->Fields().size(); ++i)
                row.SetRead(r.values->Fields().at(i), values[i]);
        }
    }

private:
    void read();

    struct TRead
    {
        const TField *key;
        QString sql;
        QList<qint64> keys;
        QSet<qint64> seen;
        std::unique_ptr<TKeyedValues> values;
    };
    const TDataSet &m_set;
    TDatabase &m_db;
    std::vector<TRead> m_reads;
    bool m_read = false;
};
