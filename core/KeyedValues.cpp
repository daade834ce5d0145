#include "core/KeyedValues.h"

#include "core/DataSetStore.h"
#include "core/Database.h"

#include <QSqlQuery>
#include <QSqlRecord>
#include <algorithm>

using namespace Qt::StringLiterals;

TKeyedValues::TKeyedValues(const TDataSet &set, TDatabase &db, const QString &sql,
                           QList<qint64> keys)
{
    // In key order SQLite reads a long list by key in a third of the time.
    std::sort(keys.begin(), keys.end());
    // A statement's text stays far below what either engine takes. SQLite scans the whole
    // table for a long list: few lists, each of many keys, scan it seldom.
    const qsizetype chunk = 50000;
    for (qsizetype from = 0; from < keys.size(); from += chunk) {
        QStringList list;
        for (qsizetype i = from; i < std::min(from + chunk, keys.size()); ++i)
            list << QString::number(keys.at(i));
        QSqlQuery q = db.OpenQuery(sql.arg(list.join(QLatin1Char(','))));
        const QSqlRecord rec = q.record();
        if (!m_store) {
            std::vector<TCellStore::Kind> kinds;
            for (int i = 1; i < rec.count(); ++i) {
                m_fields << set.FieldByName(rec.fieldName(i));
                kinds.push_back(TCellStore::KindOf(m_fields.last()->DataType()));
            }
            // Kept as the set keeps its fields, so that the rows can name the cells.
            auto cells = std::make_shared<TCellStore>();
            cells->Layout(kinds);
            m_store = cells.get();
            m_cells = std::move(cells);
        }
        while (q.next())
            keep(q);
    }
}

TKeyedValues::~TKeyedValues() = default;

void TKeyedValues::keep(QSqlQuery &q)
{
    const int r = m_count++;
    m_store->Reserve(r);
    m_rows.insert(q.value(0).toLongLong(), r);
    for (int i = 0; i < int(m_fields.size()); ++i)
        m_store->Set(r, i, q.value(i + 1));
}

TKeyedColumns::TKeyedColumns(const TDataSet &set, TDatabase &db, const TField *key, QString sql)
    : m_set(set), m_db(db), m_key(key), m_sql(std::move(sql))
{
}

TKeyedColumns::TKeyedColumns(const TDataSet &set, TDatabase &db, const QString &keyField,
                             QString sql)
    : TKeyedColumns(set, db, set.FieldByName(keyField), std::move(sql))
{
}

TKeyedColumns::~TKeyedColumns() = default;

void TKeyedColumns::note(qint64 id)
{
    // Rows often come ordered by their head: most keys repeat the one before.
    if (!m_keys.isEmpty() && m_keys.last() == id)
        return;
    if (!m_seen.contains(id)) {
        m_seen.insert(id);
        m_keys << id;
    }
}

const TKeyedValues &TKeyedColumns::values()
{
    if (!m_values) {
        m_values = std::make_unique<TKeyedValues>(m_set, m_db, m_sql, m_keys);
        m_seen = {};
    }
    return *m_values;
}

TKeyedReads::TKeyedReads(const TDataSet &set, TDatabase &db,
                         std::initializer_list<std::pair<const TField *, QString>> reads)
{
    for (const auto &[key, sql] : reads)
        m_reads.push_back(std::make_unique<TKeyedColumns>(set, db, key, sql));
}

TKeyedReads::TKeyedReads(const TDataSet &set, TDatabase &db,
                         std::initializer_list<std::pair<const char *, const char *>> names)
{
    for (const auto &[key, table] : names) {
        QString name = QString::fromLatin1(key);
        name.chop(2);
        m_reads.push_back(std::make_unique<TKeyedColumns>(
            set, db, QString::fromLatin1(key),
            u"select Id, Name as %1Name from %2 where Id in (%3)"_s.arg(name, QLatin1String(table),
                                                                        u"%1"_s)));
    }
}

TKeyedReads::~TKeyedReads() = default;
