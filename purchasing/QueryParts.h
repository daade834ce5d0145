#pragma once

// The pieces the purchasing queries build their fields and criteria from. Every typed
// text and date becomes a bound parameter.

#include "purchasing/PlanQueries.h"

#include <QHash>
#include <QList>
#include <QString>
#include <initializer_list>

class TDatabase;
class TSqlCriteria;

namespace purchasequery {

// Values read once per key and set into the many rows that name it (the texts of a line's
// head or ware): a statement's first column is the key, its other columns are kept for the
// set's fields of the same names.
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

using TDef = TLineProgress::TFieldDefText;

void define(TZdClientDataSet &set, std::initializer_list<TDef> defs);
void defineQuery(TQuerySet &set, std::initializer_list<TDef> defs);
// "WareS01" to "WareS12" and their captions from the display settings.
QString wareName(int i);
const QList<const QString *> &wareLabels();
// The ware texts of the current row.
void readWareTexts(const TDataSet &set, RWareTexts &r);

// The rows of `figures` (line keys and figures, grouped by key; "where" included) as derived
// table k, with the texts of `joins` joined to them and `columns` read, in order `order`.
// The figures are grouped before the texts are joined, and the sort carries short rows.
QString overFigures(const QString &columns, const QString &figures, const QString &joins,
                    const QString &order);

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
