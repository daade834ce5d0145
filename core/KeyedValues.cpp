#include "core/KeyedValues.h"

#include "core/DataSetStore.h"
#include "core/Database.h"

#include <QRegularExpression>
#include <QSqlQuery>
#include <QSqlRecord>
#include <algorithm>

using namespace Qt::StringLiterals;

namespace {

const qsizetype kKeptKeys = 1000;

// The key column of a read's "… in (%1)".
const QRegularExpression &keyList()
{
    static const QRegularExpression re(u"(\\S+) in \\(%1\\)"_s);
    return re;
}

} // namespace

TKeyedValues::TKeyedValues(const TDataSet &set, TDatabase &db, const QString &sql,
                           QList<qint64> keys)
{
    // In key order SQLite reads a long list by key in a third of the time.
    std::sort(keys.begin(), keys.end());
    if (keys.isEmpty())
        return;
    m_rows.reserve(keys.size());
    // Keys that fill half their span or more are read as the span: a range of the table
    // costs either engine less than a probe per key, and the statement carries two
    // numbers instead of thousands. Rows of the span that are not keys are passed over.
    const qint64 span = keys.last() - keys.first() + 1;
    const QRegularExpressionMatch key = keyList().match(sql);
    if (key.hasMatch() && span / 2 <= keys.size()) {
        QString range = sql;
        range.replace(key.capturedStart(), key.capturedLength(),
                      u"%1 between %2 and %3"_s.arg(key.captured(1))
                          .arg(keys.first())
                          .arg(keys.last()));
        read(set, db, range, span == keys.size() ? nullptr : &keys);
        return;
    }
    // A few keys go to a statement kept prepared, their list bound as one value: it is
    // neither parsed nor planned again for the next keys. Many keys are written into the
    // statement, where the engine plans for their number.
    if (key.hasMatch() && keys.size() <= kKeptKeys) {
        QString kept = sql;
        kept.replace(key.capturedStart(), key.capturedLength(),
                     db.Dialect().inKeyList(key.captured(1), u":Keys"_s));
        db.ReadQuery(kept, {DBParam(u"Keys"_s, db.Dialect().keyList(keys))},
                     [&](QSqlQuery &q) { take(set, q, nullptr); });
        return;
    }
    // A statement's text stays far below what either engine takes. SQLite scans the whole
    // table for a long list: few lists, each of many keys, scan it seldom.
    const qsizetype chunk = 50000;
    for (qsizetype from = 0; from < keys.size(); from += chunk) {
        QStringList list;
        for (qsizetype i = from; i < std::min(from + chunk, keys.size()); ++i)
            list << QString::number(keys.at(i));
        read(set, db, sql.arg(list.join(QLatin1Char(','))), nullptr);
    }
}

void TKeyedValues::read(const TDataSet &set, TDatabase &db, const QString &sql,
                        const QList<qint64> *only)
{
    QSqlQuery q = db.OpenQuery(sql);
    take(set, q, only);
}

void TKeyedValues::take(const TDataSet &set, QSqlQuery &q, const QList<qint64> *only)
{
    if (!m_store) {
        const QSqlRecord rec = q.record();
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
    while (q.next()) {
        const qint64 key = q.value(0).toLongLong();
        if (!only || std::binary_search(only->cbegin(), only->cend(), key))
            keep(q, key);
    }
}

TKeyedValues::~TKeyedValues() = default;

QVariantList TKeyedValues::Values(qint64 key) const
{
    QVariantList values;
    const auto it = m_rows.constFind(key);
    if (it != m_rows.cend())
        for (int i = 0; i < int(m_fields.size()); ++i)
            values << m_cells->Get(*it, i);
    return values;
}

void TKeyedValues::keep(QSqlQuery &q, qint64 key)
{
    const int r = m_count++;
    m_store->Reserve(r);
    m_rows.insert(key, r);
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
