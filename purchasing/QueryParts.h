#pragma once

// The pieces the purchasing queries build their fields and criteria from. Every typed
// text and date becomes a bound parameter.

#include "core/KeyedValues.h"
#include "purchasing/PlanQueries.h"

#include <QHash>
#include <QList>
#include <QString>
#include <initializer_list>

class TDatabase;
class TSqlCriteria;

namespace purchasequery {

using ::TKeyedValues;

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

} // namespace purchasequery
