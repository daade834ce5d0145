#pragma once

// The pieces the purchasing queries build their fields and criteria from. Every typed
// text and date becomes a bound parameter.

#include "core/KeyedValues.h"
#include "core/docs/OpenBalances.h"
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

using ::TKeyedColumns;
using ::TKeyedValues;

using TDef = TLineProgress::TFieldDefText;

void define(TZdClientDataSet &set, std::initializer_list<TDef> defs);
void defineQuery(TQuerySet &set, std::initializer_list<TDef> defs);
// "WareS01" to "WareS12" and their captions from the display settings.
QString wareName(int i);
const QList<const QString *> &wareLabels();
// Whether the ware text is shown: a spare field nobody has named yet stays out of sight.
bool wareShown(int i);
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

// The supplier into `where` (the other criteria as set), then `run` reads the rows; without
// a supplier `rows` are emptied: a bill without one takes no supplier's lines.
template <class Where, class Run>
void RunForSupplier(Where &where, TDataSet &rows, int supplierId, Run run)
{
    where.Edit();
    where.Fld("SupplierId")->SetAsInteger(supplierId > 0 ? supplierId : 0);
    where.Post();
    if (supplierId > 0)
        run();
    else
        EmptyRows(rows);
}
} // namespace purchasequery
