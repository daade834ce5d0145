#pragma once

// The pieces the purchasing queries build their fields and criteria from. Every typed
// text and date becomes a bound parameter.

#include "core/KeyedValues.h"
#include "purchasing/PlanQueries.h"

#include <QHash>
#include <QList>
#include <QSet>
#include <QString>
#include <initializer_list>
#include <memory>

class TDatabase;
class TSqlCriteria;

namespace purchasequery {

using ::TKeyedValues;

// Columns read once per key (a line's head, its ware) and put into the rows that name the
// key, rather than carried through every line of the rows' own statement. Used with the
// two-pass read of a set: Gather sees each row as it is read, Fill sets the columns once
// every row is in.
class TKeyedColumns
{
public:
    // `sql` reads the columns for the keys in "%1" (a list of ids): the key first, then
    // columns named as the set's fields. The key is the set's field `keyField`.
    TKeyedColumns(const TDataSet &set, TDatabase &db, const QString &keyField, QString sql);
    ~TKeyedColumns();

    template <class Row> void Gather(const Row &row) { note(row.Value(m_key)); }
    // Sets the key's columns into the row (read for every key gathered on the first
    // call); false, and the row left as it is, when the statement gave none for its key.
    template <class Row> bool Fill(Row &row)
    {
        const QVariant *values = find(row.Value(m_key));
        if (!values)
            return false;
        for (qsizetype i = 0; i < m_values->Fields().size(); ++i)
            row.SetRead(m_values->Fields().at(i), values[i]);
        return true;
    }

private:
    void note(const QVariant &key);
    const QVariant *find(const QVariant &key);

    const TDataSet &m_set;
    TDatabase &m_db;
    const TField *m_key;
    QString m_sql;
    QList<qint64> m_keys;
    QSet<qint64> m_seen;
    std::unique_ptr<TKeyedValues> m_values;
};

using TDef = TLineProgress::TFieldDefText;

void define(TZdClientDataSet &set, std::initializer_list<TDef> defs);
void defineQuery(TQuerySet &set, std::initializer_list<TDef> defs);
// "WareS01" to "WareS12" and their captions from the display settings.
QString wareName(int i);
const QList<const QString *> &wareLabels();
// The category and texts of the wares in "%1", for TKeyedColumns on WareId.
QString wareTextsByKey();
// The ware texts of the current row.
void readWareTexts(const TDataSet &set, RWareTexts &r);

// The rows of `figures` (line keys and figures, grouped by key; "where" included) as derived
// table k, with the texts of `joins` joined to them and `columns` read, in order `order`.
// The figures are grouped before the texts are joined, and the sort carries short rows.
QString overFigures(const QString &columns, const QString &figures, const QString &joins,
                    const QString &order);

// A join and the alias it brings in.
struct TAliasJoin
{
    const char *alias;
    QString join;
};
// The joins of `joins` whose alias `where` names, or a join kept after it names: the
// tables a statement needs only for its conditions, joined only when a condition is set.
QString joinsNamed(const QString &where, std::initializer_list<TAliasJoin> joins);

// head.CheckTime set (True) or not (False); nothing for Null.
void checkCondition(TSqlCriteria &c, const QVariant &checked, const QString &head);
// column contains the criterion's text; nothing when it is empty.
void containsIfSet(TSqlCriteria &c, const TPurchaseWhere &w, const char *name,
                   const QString &column);
// column = the criterion's id when above 0.
void idIfSet(TSqlCriteria &c, const TPurchaseWhere &w, const char *name, const QString &column);
// column begins with the code (a category and the ones below it).
QString codePrefix(TSqlCriteria &c, const QString &column, const QString &code);

// Sets the values `texts` keeps for `key` into a row a data set has just read (its
// TReadRow); false when the key has none.
template <class Row> bool setKeyedValues(Row &row, const TKeyedValues &texts, const QVariant &key)
{
    const QVariant *values = texts.Find(key);
    if (!values)
        return false;
    for (qsizetype i = 0; i < texts.Fields().size(); ++i)
        row.SetRead(texts.Fields().at(i), values[i]);
    return true;
}

} // namespace purchasequery
