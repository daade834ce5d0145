/*
 * Shared building blocks of the purchasing queries. Some turn TDef lists into field definitions of
 * client data sets or query sets. Some name the twelve ware text columns, map them to their
 * display captions and read them back into RWareTexts. Others build statement text: a derived
 * table of grouped figures with texts joined on, and only the joins a condition needs. The rest
 * are criteria helpers that add a condition only when the criterion holds a value. The only state
 * is the function-local static caption list.
 */
#include "purchasing/QueryParts.h"

#include "core/Database.h"
#include "core/DisplaySettings.h"
#include "core/Variants.h"
#include "core/masterdata/SqlCriteria.h"
#include "purchasing/PurchaseKinds.h"

#include <QRegularExpression>
#include <QSqlQuery>
#include <QSqlRecord>
#include <algorithm>

using namespace Qt::StringLiterals;

namespace purchasequery {

void define(TZdClientDataSet &set, std::initializer_list<TDef> defs)
{
    for (const TDef &d : defs)
        set.AddFieldDef(d.type, QLatin1String(d.name), d.label, d.visible, d.size);
}

// Unlike define, a size of 0 or below is passed on as -1; for example, a TDef of size 0 reaches
// AddField as -1.
void defineQuery(TQuerySet &set, std::initializer_list<TDef> defs)
{
    for (const TDef &d : defs)
        set.AddField(d.type, QLatin1String(d.name), d.label, d.visible, d.size > 0 ? d.size : -1);
}

const QList<const QString *> &wareLabels()
{
    // Built once on first call. It holds pointers to the caption strings, so a caption changed
    // later is still seen through them.
    static const QList<const QString *> labels{&LblWareS01, &LblWareS02, &LblWareS03, &LblWareS04,
                                               &LblWareS05, &LblWareS06, &LblWareS07, &LblWareS08,
                                               &LblWareS09, &LblWareS10, &LblWareS11, &LblWareS12};
    return labels;
}

bool wareShown(int i)
{
    // i runs from 0 to 11 and indexes the same order as wareName.
    return !IsPlaceholderCaption(*wareLabels().at(i));
}

QString wareName(int i)
{
    // Zero-padded to two digits: i=0 gives WareS01, and i=11 gives WareS12.
    return u"WareS%1"_s.arg(i + 1, 2, 10, QLatin1Char('0'));
}

QString wareTextsByKey()
{
    // The second argument puts a literal %1 back into the text, so the caller can fill in the id
    // list later. The one-pass arg does not rescan WareTextsSql's own text.
    return u"select w.Id, c.Code as CataCode, c.Name as CataName, %1 from ware w left join "
           "wareclass c on c.Id=w.ClassId where w.Id in (%2)"_s.arg(WareTextsSql(), u"%1"_s);
}

void readWareTexts(const TDataSet &set, RWareTexts &r)
{
    // Member pointers in the order of wareName, so texts[i] receives column WareS(i+1).
    QString RWareTexts::*const texts[] = {
        &RWareTexts::WareS01, &RWareTexts::WareS02, &RWareTexts::WareS03, &RWareTexts::WareS04,
        &RWareTexts::WareS05, &RWareTexts::WareS06, &RWareTexts::WareS07, &RWareTexts::WareS08,
        &RWareTexts::WareS09, &RWareTexts::WareS10, &RWareTexts::WareS11, &RWareTexts::WareS12};
    for (int i = 0; i < 12; ++i)
        r.*texts[i] = set.FieldByName(wareName(i))->AsString();
}

QString overFigures(const QString &columns, const QString &figures, const QString &joins,
                    const QString &order)
{
    // The figures are grouped inside the derived table k before any text is joined. Example:
    // figures "select WareId, sum(Qty) as Qty from ... group by WareId" and joins " left join ware
    // w on w.Id=k.WareId" give "select <columns> from (<figures><keptApart>) k left join ware w
    // ... order by <order>".
    return u"select %1 from (%2%3) k %4 order by %5"_s.arg(
        columns, figures, AppDatabase().Dialect().keptApart(), joins, order);
}

QString joinsNamed(const QString &where, std::initializer_list<TAliasJoin> joins)
{
    QString named = where;
    QStringList kept;
    // Walking from the last join back, a kept join's text is appended to named. An earlier join
    // that a kept join refers to then matches too. Example: joins a, then b "on b.X=a.Y", and a
    // where naming only b. b is kept, named gains "a.Y", and a is kept as well.
    for (auto it = std::rbegin(joins); it != std::rend(joins); ++it) {
        // Conditions hold no typed text (it is bound), only aliases and parameter names.
        const QRegularExpression alias(u"\\b%1\\."_s.arg(QLatin1String(it->alias)));
        if (named.contains(alias)) {
            // Prepending while walking backwards returns the kept joins in their given order.
            kept.prepend(it->join);
            named += it->join;
        }
    }
    return kept.join(QString());
}

void checkCondition(TSqlCriteria &c, const QVariant &checked, const QString &head)
{
    // A Null value adds nothing; True and False pick the set or unset CheckTime of the given
    // alias.
    if (VarHasValue(checked))
        c.add(checked.toBool() ? u"(not %1.CheckTime is null)"_s.arg(head)
                               : u"%1.CheckTime is null"_s.arg(head));
}

void containsIfSet(TSqlCriteria &c, const TPurchaseWhere &w, const char *name,
                   const QString &column)
{
    const QString text = w.Text(name);
    if (!text.isEmpty())
        c.contains(column, text);
}

void idIfSet(TSqlCriteria &c, const TPurchaseWhere &w, const char *name, const QString &column)
{
    if (VarToInt(w.Value(name)) > 0)
        c.equals(column, VarToInt(w.Value(name)));
}

QString codePrefix(TSqlCriteria &c, const QString &column, const QString &code)
{
    // The wildcard is appended after escaping. For example, code 01 is bound as 01% and matches 01
    // and 0105 but not 1001.
    return u"%1 like %2 escape '!'"_s.arg(column,
                                          c.param(TSqlCriteria::likeEscaped(code) + u"%"_s));
}

} // namespace purchasequery
