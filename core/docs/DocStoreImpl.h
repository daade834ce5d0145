/*
 * Stores, loads, deletes, checks and steps through documents of one kind, each a head row in the
 * kind's table and, for kinds with lines, rows in its line table keyed by dlId and MastId, all as
 * the kind's TDocDef describes them. Save runs in one transaction: it takes the allocation and
 * link locks, writes the head through SaveMaster and the lines through SaveDetails, and stores the
 * totals. It then runs a chain of checks whose messages refuse the save and restore the record's
 * ids. The Held, Seen and Taker builders produce the descriptions that heldFigures, lowered and
 * staleSeen read back. The docstore helpers bind, read and compare column values for all of these.
 */
#pragma once

// The definitions of the document store scheme. Included only by the file of each kind,
// which defines the kind's description and instantiates the scheme for its record type;
// everyone else includes DocStore.h.

#include "core/docs/DocStore.h"

#include "core/Database.h"
#include "core/DisplaySettings.h"
#include "core/DocNumbering.h"
#include "core/Errors.h"
#include "core/FormatFloat.h"
#include "core/Messages.h"
#include "core/Operator.h"
#include "core/Variants.h"
#include "core/docs/Referrers.h"

#include <QDateTime>
#include <QSet>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QStringList>
#include <algorithm>
#include <type_traits>

namespace docstore {

// The database a caller passed, or the application's database when the pointer is null; every
// public entry point resolves its connection through this.
inline TDatabase &dbOf(TDatabase *db)
{
    return db ? *db : AppDatabase();
}

// The first column of the first row as an int, or 0 when the query returns no row; the max+1
// allocators and the neighbour lookups read their single value through this.
inline int readInt(TDatabase &db, const QString &sql, const TDBParameters &params = {})
{
    QSqlQuery q = db.OpenQuery(sql, params);
    return q.next() ? VarToInt(q.value(0)) : 0;
}

// The current operator's login, which the update, delete and check guards compare against Billman
// and Checkman.
inline QString loginId()
{
    return CurrentOperator().LoginId;
}

// The value a column binds.
template <class T> QVariant bindValue(const TRecordField<T> &f, const T &r)
{
    // A nullUnlessPositive column is tested first, so a reference column goes through RefParam
    // even where its type would take another path. Date columns go through VarBindDate, other
    // QVariant members through VarBind, and plain members bind as the getter returns them. Save,
    // leftAsStored and SaveDetails all bind through here, so sameBound compares exactly what would
    // be written.
    const QVariant v = f.get(r);
    if (f.nullUnlessPositive)
        return RefParam(f.columnName(), v).value;
    if (f.type == TFieldType::Date)
        return VarBindDate(v);
    return std::holds_alternative<QVariant T::*>(f.member) ? VarBind(v) : v;
}

// A column value into the record: a QVariant field holds Null for NULL, otherwise a value
// of the column's type.
template <class T> void readValue(const TRecordField<T> &f, T &r, const QVariant &v)
{
    // A plain member takes the column value unchanged. A QVariant member is converted by the
    // field's type, so a NULL column stays Null in the record instead of becoming 0 or an empty
    // date.
    if (!std::holds_alternative<QVariant T::*>(f.member)) {
        f.set(r, v);
        return;
    }
    switch (f.type) {
    case TFieldType::Integer:
        f.set(r, VarIntOrNull(v));
        break;
    case TFieldType::Float:
        f.set(r, VarFloatOrNull(v));
        break;
    case TFieldType::Date:
        f.set(r, VarDateOrNull(v));
        break;
    case TFieldType::DateTime:
        f.set(r, VarDateTimeOrNull(v));
        break;
    default:
        f.set(r, v);
        break;
    }
}

// "p.Code as Code" for a stored column of the table under `alias`, "expr as Name" for one
// read from a join.
template <class T> QString selected(const TRecordField<T> &f, const QString &alias)
{
    // A column joined in rather than stored (inTable false) keeps its own expression, for example
    // "hw.Name", and is aliased to the field name, so TRowReader can always find it by name.
    const QString expr = f.inTable() ? alias + QLatin1Char('.') + f.columnName() : f.columnName();
    return expr + QStringLiteral(" as ") + f.name;
}

// Reads the fields of a row into the record, the columns found by name once per query.
template <class T> class TRowReader
{
public:
    // Looks up each field's column index once, in field order. A name missing from the result
    // gives index -1, and q.value(-1) yields an invalid QVariant, so that field reads as empty.
    TRowReader(const TRecordFields<T> &fields, const QSqlQuery &q) : m_fields(fields)
    {
        const QSqlRecord rec = q.record();
        for (const auto &f : fields)
            m_index << rec.indexOf(f.name);
    }
    // Expects the same field list, in the same order, that the constructor indexed.
    void read(const QSqlQuery &q, T &r) const
    {
        for (int i = 0; i < m_fields.size(); ++i)
            readValue(m_fields.at(i), r, q.value(m_index.at(i)));
    }

private:
    // Held by reference: the field list must outlive the reader, as it does in Load and
    // storedLines, where the list is a local built before the reader.
    const TRecordFields<T> &m_fields;
    QList<int> m_index;
};

// The stamp as columns, read by Load.
template <class R> TRecordFields<R> stampFields()
{
    // The stamp is read by Load but is not among headColumns, so an update never rewrites it.
    // Code, Billman and BillTime are written only on insert, and Checkman and CheckTime only by
    // ToggleCheck.
    return {DocColumn<R>(QStringLiteral("Code"), &R::Code, TFieldType::WideString),
            DocColumn<R>(QStringLiteral("Billman"), &R::Billman, TFieldType::WideString),
            DocColumn<R>(QStringLiteral("BillTime"), &R::BillTime, TFieldType::DateTime),
            DocColumn<R>(QStringLiteral("Checkman"), &R::Checkman, TFieldType::WideString),
            DocColumn<R>(QStringLiteral("CheckTime"), &R::CheckTime, TFieldType::DateTime)};
}

// The editable columns of RDocHead, for the records built on it.
template <class R> TRecordFields<R> commonFields()
{
    // Chosen at compile time: a record type not derived from RDocHead gets no common columns, and
    // its head is made of refs and head alone.
    if constexpr (std::is_base_of_v<RDocHead, R>)
        return {DocColumn<R>(QStringLiteral("UserCode"), &R::UserCode, TFieldType::WideString),
                DocColumn<R>(QStringLiteral("BizDate"), &R::BizDate, TFieldType::Date),
                DocColumn<R>(QStringLiteral("Fund"), &R::Fund, TFieldType::Float),
                DocColumn<R>(QStringLiteral("Note"), &R::Note, TFieldType::WideString)};
    else
        return {};
}

template <class L> TRecordFields<L> lineKeys()
{
    // Prepended to the line fields in storedLines, so every loaded line carries the dlId that
    // SaveDetails uses to choose between update and insert.
    return {DocColumn<L>(QStringLiteral("dlId"), &L::dlId, TFieldType::Integer),
            DocColumn<L>(QStringLiteral("MastId"), &L::MastId, TFieldType::Integer)};
}

// Serialises the saves and deletes of every kind whose lines name, or are named by,
// lines of another kind, so that a check and the write it guards see one state.
inline void lockLinks(TDatabase &db)
{
    // Every linked kind locks the same name, so saves and deletes of all linked kinds queue behind
    // one another; a dialect that gives an empty statement takes no lock.
    const QString lock = db.Dialect().allocationLockStatement(QStringLiteral("links"));
    if (!lock.isEmpty())
        db.OpenQuery(lock);
}

// Whether two bound values store alike: Null as Null, figures by value, the rest as text.
inline bool sameBound(const QVariant &a, const QVariant &b)
{
    // Null or invalid on either side matches only Null or invalid on the other, so 0 and Null
    // differ. Two numeric values compare within 1e-9 of the larger of 1 and |a|: an Int 2 and a
    // double 2.0000000001 match, and at a = 5000 the tolerance is 5e-6. Anything else compares as
    // text.
    const bool noneA = !a.isValid() || a.isNull(), noneB = !b.isValid() || b.isNull();
    if (noneA || noneB)
        return noneA == noneB;
    const auto figure = [](const QVariant &v) {
        const int t = v.typeId();
        return t == QMetaType::Double || t == QMetaType::Int || t == QMetaType::LongLong ||
               t == QMetaType::Float || t == QMetaType::UInt || t == QMetaType::ULongLong;
    };
    if (figure(a) && figure(b))
        return qAbs(a.toDouble() - b.toDouble()) <= 1e-9 * qMax(1.0, qAbs(a.toDouble()));
    return a.toString() == b.toString();
}

// Quantities compare in their column's decimals and show without trailing zeros; settled
// amounts compare in the settlement's grain (1/10000) and show as money.
inline const QString SettledGrain = QStringLiteral("0.0000");
inline const QString QtyShown = QStringLiteral("0.########");

} // namespace docstore

// A held quantity of the lines (`value` over line d, in the takers' terms).
template <class R>
typename TDocDef<R>::Held HeldQuantity(const QString &value,
                                       const QList<typename TDocDef<R>::Taker> &takers,
                                       const QString &rate = {})
{
    // The rate expression is kept so that lowered can show the held and taken figures divided into
    // the line's own unit.
    return {QStringLiteral("数量"), value, {},  rate, &QtyFormat, &docstore::QtyShown,
            false,                  takers};
}
// A figure of the lines that takers of the whole line show as it stands (`value` over line
// d and `joins`, in their terms): held exactly, compared in `format` and shown in `shown`.
template <class R>
typename TDocDef<R>::Held HeldExactly(const QString &caption, const QString &value,
                                      const QString &joins, const QString *format,
                                      const QString *shown,
                                      const QList<typename TDocDef<R>::Taker> &takers)
{
    // Setting exactly makes lowered also refuse a raise or a change of sign, not only a drop below
    // what the takers took.
    typename TDocDef<R>::Held h{caption, value, joins, {}, format, shown, false, takers};
    h.exactly = true;
    return h;
}
// What a line is of, held as it stands: `value` over line d and `joins`, told by `label`.
template <class R>
typename TDocDef<R>::Held HeldAsIs(const QString &caption, const QString &value,
                                   const QString &label, const QString &joins,
                                   const QList<typename TDocDef<R>::Taker> &takers)
{
    // With a label set, lowered compares the value in PriceFormat and tells a change by the label
    // text when the labels differ, otherwise by the formatted figures.
    typename TDocDef<R>::Held h =
        HeldExactly<R>(caption, value, joins, &PriceFormat, &docstore::QtyShown, takers);
    h.label = label;
    return h;
}
// The ware of the lines that `takers` name: a later line drawn from one is of its ware.
template <class R>
typename TDocDef<R>::Held HeldWare(const QList<typename TDocDef<R>::Taker> &takers)
{
    // A line without a ware holds 0. The label is the ware's code and name from the left join
    // under alias hw, so a missing ware row gives a blank label rather than dropping the line.
    return HeldAsIs<R>(QStringLiteral("货品"), QStringLiteral("coalesce(d.WareId,0)"),
                       QStringLiteral("coalesce(hw.Code,'')||' '||coalesce(hw.Name,'')"),
                       QStringLiteral(" left join ware hw on hw.Id=d.WareId"), takers);
}
// A head field that later documents rely on or read afresh (the party, the type, the date):
// held as it stands while one of `takers` names a line of the document, or the document by
// its number when `byCode`; `value` and `label` over the head p and `joins`.
template <class R>
typename TDocDef<R>::Held
HeldHead(const QString &caption, const QString &value, const QString &label, const QString &joins,
         const QList<typename TDocDef<R>::Taker> &takers, bool byCode = false)
{
    // ofHead marks the figure as one of the head, whose value, label and joins are expressions
    // over alias p. byCode makes lowered find the takers by the document's number rather than by
    // its line ids.
    typename TDocDef<R>::Held h = HeldAsIs<R>(caption, value, label, joins, takers);
    h.byCode = byCode;
    h.ofHead = true;
    return h;
}
// A head column naming a row of `table` (a party, a type, a clerk), held as HeldHead holds
// it and told by the row's name; none is 0.
template <class R>
typename TDocDef<R>::Held
HeldHeadRef(const QString &caption, const QString &column, const QString &table,
            const QList<typename TDocDef<R>::Taker> &takers, bool byCode = false)
{
    // Any id that is not positive (Null, 0 or negative) holds as 0, so these read alike. A missing
    // or nameless row is labelled DocMsg::NoParty.
    return HeldHead<R>(caption, QStringLiteral("case when p.%1>0 then p.%1 else 0 end").arg(column),
                       QStringLiteral("coalesce(hr.Name,'%1')").arg(DocMsg::NoParty),
                       QStringLiteral(" left join %1 hr on hr.Id=p.%2").arg(table, column), takers,
                       byCode);
}
// The figures of a source line that a later kind shows as they stand (taking the whole line
// through `taker`), held so while it names the line: its ware, its packing unit and rate
// where it has one, quantity and amount, turned by `sign` over line d and `signJoins` where
// the later kind turns them, price, and the discount where the line has one (none is 1).
template <class R>
QList<typename TDocDef<R>::Held>
HeldAsShown(const typename TDocDef<R>::Taker &taker, const QString &sign = {},
            const QString &signJoins = {}, bool discount = false, bool unit = false)
{
    // A non-empty sign is prefixed as a factor: a sign of "t.Sign" gives "t.Sign*d.Qty" and
    // "t.Sign*d.Fund". Price and discount are never turned, and signJoins is added only to the
    // quantity and amount.
    const QList<typename TDocDef<R>::Taker> takers{taker};
    const QString turned = sign.isEmpty() ? QString() : sign + QLatin1Char('*');
    const QString *shown = &docstore::QtyShown;
    // The list runs ware, unit when asked for, quantity, price, discount when asked for, then
    // amount; lowered reports in this order.
    QList<typename TDocDef<R>::Held> held{HeldWare<R>(takers)};
    if (unit)
        held << HeldAsIs<R>(QStringLiteral("单位"), QStringLiteral("coalesce(d.UnitRate,1)"),
                            QStringLiteral("coalesce(nullif(d.UnitName,''),hu.Unit,'')"),
                            QStringLiteral(" left join ware hu on hu.Id=d.WareId"), takers);
    held << QList<typename TDocDef<R>::Held>{
        HeldExactly<R>(QStringLiteral("数量"), turned + QStringLiteral("d.Qty"), signJoins,
                       &QtyFormat, shown, takers),
        HeldExactly<R>(QStringLiteral("单价"), QStringLiteral("d.Price"), {}, &PriceFormat, shown,
                       takers),
        HeldExactly<R>(QStringLiteral("金额"), turned + QStringLiteral("d.Fund"), signJoins,
                       &MoneyFormat, &MoneyFormat, takers)};
    // Inserted one before the end so the amount stays last.
    if (discount)
        held.insert(held.size() - 1,
                    HeldExactly<R>(QStringLiteral("折率"), QStringLiteral("coalesce(d.Discount,1)"),
                                   {}, &PriceFormat, shown, takers));
    return held;
}
// What a kind that takes a whole line shows of it as its clerk picked it (the line's ware,
// told by `wareName`, its unit where it has one, quantity, price and amount), asked again
// as the line stands when the kind saves; `source` names the line's document: 发货单.
template <class R>
void SeenAsShown(TDocDef<R> &d, const QString &source, const QString &wareName, bool unit = false,
                 bool magnitude = false)
{
    using S = typename TDocDef<R>::Seen;
    // The ware entry carries wareName as the field staleSeen shows, so a changed ware is reported
    // by name instead of by id. With magnitude, quantity and amount are compared by absolute
    // value.
    const QString *shown = &docstore::QtyShown;
    d.seenSource = source;
    d.seen = {
        S{QStringLiteral("WareId"), QStringLiteral("货品"), nullptr, nullptr, false, wareName}};
    if (unit)
        d.seen << S{QStringLiteral("UnitName"), QStringLiteral("单位")}
               << S{QStringLiteral("UnitRate"), QStringLiteral("单位换算率"), &PriceFormat, shown};
    d.seen << S{QStringLiteral("Qty"), QStringLiteral("数量"), &QtyFormat, shown, magnitude}
           << S{QStringLiteral("Price"), QStringLiteral("单价"), &PriceFormat, shown}
           << S{QStringLiteral("Fund"), QStringLiteral("金额"), &MoneyFormat, &MoneyFormat,
                magnitude};
}
// The document's amount that settling kinds settle by its number: its total turned by the
// sign of its type (`typeTable`), as the open balance counts it.
template <class R>
typename TDocDef<R>::Held HeldSettled(const QString &typeTable,
                                      const typename TDocDef<R>::Taker &settler)
{
    // Compared in the 1/10000 settlement grain, so a settled total of 100.00004 and one of
    // 100.0000 hold alike. The type's sign turns the total the way the open balance counts it, and
    // a missing type row counts as 0.
    return {QStringLiteral("金额"),
            QStringLiteral("coalesce(t.Sign,0)*p.TotalFund"),
            QStringLiteral(" left join %1 t on t.Id=p.TypeId").arg(typeTable),
            {},
            &docstore::SettledGrain,
            &MoneyFormat,
            true,
            {settler}};
}
// A settling kind (lines `lineTable` of `table`, naming the document by `codeColumn`): what
// each line settles and allows, with its bill's direction, in the settlement's grain.
template <class R>
typename TDocDef<R>::Taker SettlingTaker(const QString &caption, const QString &table,
                                         const QString &lineTable, const QString &codeColumn)
{
    // The paid and discounted parts are each scaled to 1/10000, rounded, added, then scaled back,
    // before the bill's sign turns them. For example, pay 12.34567 and discount 0.1 give 123457 +
    // 1000 = 124457, that is 12.4457.
    return {caption, table, lineTable, codeColumn,
            QStringLiteral("m.Sign*(round(coalesce(o.dlPayFund,0)*10000)+"
                           "round(coalesce(o.dlDisFund,0)*10000))/10000.0"),
            {}};
}

// One "alias.Name as nameAlias" per ref, joined with commas. Load adds the same names itself
// through DocShown fields.
template <class R> QString TDocDef<R>::refNames() const
{
    QStringList names;
    for (const Ref &r : refs)
        names << QStringLiteral("%1.Name as %2").arg(r.alias, r.nameAlias);
    return names.join(QStringLiteral(", "));
}

// Left joins keep the head row when a referenced row is gone; the name then reads as Null.
template <class R> QString TDocDef<R>::refJoins(const QString &headAlias) const
{
    QString joins;
    for (const Ref &r : refs)
        joins += QStringLiteral(" left join %1 %2 on %3.%4=%2.Id")
                     .arg(r.refTable, r.alias, headAlias, r.column);
    return joins;
}

// The columns a save writes, in the order common fields, refs, then the kind's own head. A ref
// that says noneIsNull binds a non-positive id through RefParam in bindValue.
template <class R> TRecordFields<R> TDocDef<R>::headColumns() const
{
    TRecordFields<R> cols = docstore::commonFields<R>();
    for (const Ref &r : refs) {
        TRecordField<R> f = DocColumn<R>(r.column, r.id, TFieldType::Integer);
        f.nullUnlessPositive = r.noneIsNull;
        cols << f;
    }
    return cols + head;
}

// Takes the maximum over the whole line table, not per document, so a dlId is unique across all
// documents of the kind. Two savers would get the same id without the allocation lock that Save
// takes first.
template <class R> int TDocStore<R>::NextDetailId(TDatabase &db)
{
    return docstore::readInt(db,
                             QStringLiteral("select max(dlId) from %1").arg(Def().lineTable())) +
           1;
}

template <class R>
bool TDocStore<R>::Save(R &bill, QString &msg, const SaveCheck &check, QObject *form, TDatabase *db)
{
    // Every write and check below runs on this one connection, so the checks read the rows this
    // transaction has just written.
    TDatabase &d = docstore::dbOf(db);
    const TDocDef<R> &def = Def();
    msg.clear();
    // Nothing is committed unless tx.commit() is reached, so every early return below leaves the
    // writes uncommitted.
    Transaction tx(d);
    // Ids and numbers are max+1 of committed rows: one saving program at a time per kind.
    const QString lock = d.Dialect().allocationLockStatement(def.table);
    if (!lock.isEmpty())
        d.OpenQuery(lock);
    // Taken after the kind's own lock, in the same order for every save and delete.
    if (def.linked())
        docstore::lockLinks(d);
    if (def.lockBeforeWrite)
        def.lockBeforeWrite(d, bill);
    // Built before any write, so a kind's check can capture the stored state and compare it with
    // what the save leaves.
    const typename TDocDef<R>::ChangeCheck changeCheck =
        def.refuseChange ? def.refuseChange(d, bill) : typename TDocDef<R>::ChangeCheck();
    // A refused save hands the record back with the ids and number it came with.
    const int id = bill.Id;
    const QString code = bill.Code;
    const auto billTime = bill.BillTime;
    QList<int> lineIds;
    if constexpr (DocHasLines<R>)
        for (const Line &l : bill.Lines)
            lineIds << l.dlId;
    // SaveMaster and SaveDetails give a new document its Id, Code and BillTime and give new lines
    // their dlIds. A refusal puts these back by index, which holds because a save never adds or
    // removes entries of bill.Lines.
    const auto refused = [&] {
        bill.Id = id;
        bill.Code = code;
        bill.BillTime = billTime;
        if constexpr (DocHasLines<R>)
            for (qsizetype i = 0; i < lineIds.size(); ++i)
                bill.Lines[i].dlId = lineIds.at(i);
        return false;
    };
    // The figures later documents took from, as they stood before this save.
    QString storedCode;
    HeldFigures before;
    // Read before SaveMaster writes anything, so before holds the figures the takers took from;
    // storedCode keeps the number byCode takers named.
    if (id > 0 && !def.held.isEmpty())
        before = heldFigures(d, id, &storedCode);
    // The lines stored under older rules that this save leaves alone.
    const bool lineRules = def.drawsOnParties() || def.lineRules;
    // Worked out before the write, from the stored record: the indexes of lines whose stored
    // columns the save leaves unchanged, under an unchanged party and unchanged rule head.
    const QSet<int> asStored = id > 0 && lineRules ? leftAsStored(d, bill) : QSet<int>();
    QString notice;
    // The head goes first, so a new document has its Id before its lines are written with it as
    // MastId.
    bool ok = SaveMaster(d, bill, msg);
    if constexpr (DocHasLines<R>) {
        // The lines the save removes, asked about once they are gone: a later line that
        // still names one (another clerk's, committed meanwhile) stops the save.
        QHash<int, QString> leaving;
        // Read after the head is written but before SaveDetails deletes the lines, while the lines
        // still stand and can be named by ware.
        if (ok && id > 0 && !def.lineReferrers.isEmpty())
            leaving = leavingLines(d, bill.Id, lineIds);
        if (ok)
            ok = SaveDetails(d, bill, msg);
        // namedLines runs after the delete, so a referrer committed by another clerk in the
        // meantime is seen.
        if (ok && !leaving.isEmpty()) {
            msg = namedLines(d, leaving);
            if (!msg.isEmpty())
                return refused();
        }
        // A source line deleted elsewhere after the clerk drew from it refuses the save line by
        // line.
        if (ok && !def.sources.isEmpty()) {
            msg = goneSources(d, bill);
            if (!msg.isEmpty())
                return refused();
        }
    }
    // Stored before the held figures are read again, because held values such as p.TotalFund read
    // the head's stored totals.
    if (ok)
        storeTotals(d, bill);
    if (ok && !def.seen.isEmpty()) {
        msg = staleSeen(d, bill);
        if (!msg.isEmpty())
            return refused();
    }
    // Findings on the same line keep the order they were produced in, because stable_sort orders
    // them by line index only.
    if (ok && lineRules) {
        QList<TDocLineFinding> findings = otherParties(d, bill);
        if (def.lineRules)
            findings += def.lineRules(d, bill);
        std::stable_sort(findings.begin(), findings.end(),
                         [](const auto &a, const auto &b) { return a.line < b.line; });
        // Told with whatever else stops the save.
        for (const TDocLineFinding &f : findings)
            (asStored.contains(f.line) ? notice : msg) += f.text;
    }
    if (ok && !before.isEmpty()) {
        // Appended to msg, so a refusal here also reports the line findings gathered above.
        msg += lowered(d, bill, storedCode, before);
        if (!msg.isEmpty())
            return refused();
    }
    if (ok && def.refuseSave)
        msg += def.refuseSave(d, bill);
    if (ok && changeCheck)
        msg += changeCheck(d, bill);
    if (ok && !msg.isEmpty())
        return refused();
    // The caller's check runs last, after every database check has passed, and can still stop the
    // commit.
    if (ok && check)
        ok = check(form, bill);
    if (ok) {
        tx.commit();
        // The notice replaces msg only on a committed save, so a caller reading msg after success
        // sees the lines left as they were.
        if (!notice.isEmpty())
            msg = DocMsg::LeftAsStored + notice;
    }
    return ok;
}

// Returns line indexes into bill.Lines, not dlIds. The set is empty when the stored record cannot
// be loaded or when any rule head column or the party column binds differently from the stored
// one. A line counts as kept only if it has a stored row and every stored line column binds alike;
// joined columns are ignored.
template <class R> QSet<int> TDocStore<R>::leftAsStored(TDatabase &db, const R &bill)
{
    QSet<int> kept;
    if constexpr (DocHasLines<R>) {
        const TDocDef<R> &def = Def();
        R stored;
        stored.Id = bill.Id;
        // Load reads through the same transaction, before SaveMaster has written, so stored is the
        // state before this save.
        if (!Load(stored, &db))
            return kept;
        QStringList read = def.ruleHead;
        if (!def.party.column.isEmpty())
            read << def.party.column;
        for (const auto &f : def.headColumns())
            if (read.contains(f.columnName(), Qt::CaseInsensitive) &&
                !docstore::sameBound(docstore::bindValue(f, bill), docstore::bindValue(f, stored)))
                return kept;
        QHash<int, const Line *> byId;
        for (const Line &l : stored.Lines)
            byId.insert(l.dlId, &l);
        for (qsizetype i = 0; i < bill.Lines.size(); ++i) {
            const Line &l = bill.Lines.at(i);
            const Line *was = l.dlId > 0 ? byId.value(l.dlId) : nullptr;
            if (was && std::all_of(def.lines.cbegin(), def.lines.cend(), [&](const auto &f) {
                    return !f.inTable() || docstore::sameBound(docstore::bindValue(f, l),
                                                               docstore::bindValue(f, *was));
                }))
                kept.insert(int(i));
        }
    }
    return kept;
}

// Two kinds of finding. The first is a line drawn from a source line whose document belongs to
// another party than this document. The second is a line naming a settled bill whose id and code
// disagree, or whose bill belongs to another party. Both read the stored rows of bill.Id, so they
// run after the lines are written.
template <class R> QList<TDocLineFinding> TDocStore<R>::otherParties(TDatabase &db, const R &bill)
{
    QList<TDocLineFinding> findings;
    if constexpr (DocHasLines<R>) {
        const TDocDef<R> &def = Def();
        const auto &p = def.party;
        if (!def.drawsOnParties())
            return findings;
        // Maps each stored dlId back to its index in the window, so a finding names the line the
        // clerk sees.
        QHash<int, int> lineOf; // by dlId
        for (qsizetype i = 0; i < bill.Lines.size(); ++i)
            lineOf.insert(bill.Lines.at(i).dlId, int(i));
        // None, or one gone, is a party of its own (0).
        const auto partyOf = [&p](const QString &alias) {
            return QStringLiteral("case when %1.%2>0 then %1.%2 else 0 end").arg(alias, p.column);
        };
        const auto nameOf = [](const QVariant &name) {
            const QString n = name.toString().trimmed();
            return n.isEmpty() ? DocMsg::NoParty : n;
        };
        const TDBParameters byId{DBParam(QStringLiteral("Id"), bill.Id)};
        for (const auto &s : def.sources) {
            if (s.table.isEmpty())
                continue;
            // Joins this kind's line d to the source line s it names through s.column, then to the
            // source head sm and this head p, with the party names from p.table. Rows are returned
            // only where the two party expressions differ, so two documents both without a party
            // never count as different.
            db.ReadQuery(
                QStringLiteral("select d.dlId, sm.Code, sp.Name, pp.Name from %1 d inner join %2 "
                               "s on s.dlId=d.%3 inner join %4 sm on sm.Id=s.MastId inner join "
                               "%5 p on p.Id=d.MastId left join %6 sp on sp.Id=sm.%7 left join "
                               "%6 pp on pp.Id=p.%7 where d.MastId=:Id and d.%3>0 and %8<>%9")
                    .arg(def.lineTable(), s.lineTable, s.column, s.table, def.table, p.table,
                         p.column, partyOf(QStringLiteral("sm")), partyOf(QStringLiteral("p"))),
                byId, [&](QSqlQuery &q) {
                    while (q.next()) {
                        // A dlId not in the bill gives -1 and is skipped.
                        const int line = lineOf.value(q.value(0).toInt(), -1);
                        if (line >= 0)
                            findings << TDocLineFinding{line, DocMsg::OtherParty.arg(line + 1).arg(
                                                                  s.caption, q.value(1).toString(),
                                                                  p.caption, nameOf(q.value(2)),
                                                                  nameOf(q.value(3)))};
                    }
                });
        }
        for (const auto &s : def.settles) {
            // Columns are 0 dlId, 1 the named code, 2 the named id, 3 the code of the bill found
            // by id, 4 the id of the bill found by code, 5 and 6 the two parties, and 7 and 8
            // their names.
            db.ReadQuery(
                QStringLiteral(
                    "select d.dlId, d.%1, d.%2, bi.Code, bc.Id, %6, %7, sp.Name, pp.Name "
                    "from %3 d inner join %4 p on p.Id=d.MastId left join %5 bi on "
                    "bi.Id=d.%2 left join %5 bc on bc.Code=d.%1 left join %8 sp on "
                    "sp.Id=bc.%9 left join %8 pp on pp.Id=p.%9 where d.MastId=:Id")
                    .arg(s.codeColumn, s.idColumn, def.lineTable(), def.table, s.table,
                         partyOf(QStringLiteral("bc")), partyOf(QStringLiteral("p")), p.table,
                         p.column),
                byId, [&](QSqlQuery &q) {
                    while (q.next()) {
                        const int line = lineOf.value(q.value(0).toInt(), -1);
                        if (line < 0)
                            continue;
                        const QString code = q.value(1).toString();
                        // An id that names a bill with another code, or a bill now gone, is
                        // reported as a mismatch. Only when the id agrees or is absent, and a bill
                        // with the code exists, are the parties compared. A code with no bill
                        // gives no finding here.
                        if (VarToInt(q.value(2)) > 0 && q.value(3).toString() != code) {
                            const QString named =
                                q.value(3).isNull() ? DocMsg::IdGone : q.value(3).toString();
                            findings << TDocLineFinding{
                                line, DocMsg::IdAndCode.arg(line + 1).arg(s.caption, code, named)};
                        } else if (!q.value(4).isNull() &&
                                   VarToInt(q.value(5)) != VarToInt(q.value(6))) {
                            findings << TDocLineFinding{line, DocMsg::OtherParty.arg(line + 1).arg(
                                                                  s.caption, code, p.caption,
                                                                  nameOf(q.value(7)),
                                                                  nameOf(q.value(8)))};
                        }
                    }
                });
        }
    }
    return findings;
}

// The in-memory counterpart of storeTotals: it sums each total's line field over bill.Lines,
// rounds the sum by the total's format, and lets finish adjust it before it is set on the head. It
// writes nothing to the database.
template <class R> void TDocStore<R>::DeriveTotals(R &bill)
{
    if constexpr (DocHasLines<R>) {
        for (const auto &t : Def().totals) {
            const auto field = std::find_if(Def().lines.cbegin(), Def().lines.cend(),
                                            [&t](const auto &f) { return f.name == t.line; });
            double sum = 0;
            for (const Line &l : bill.Lines)
                sum += VarToFloat(field->get(l));
            const double total = RoundByFormat(t.format, sum);
            t.head.set(bill, t.finish ? t.finish(bill, total) : total);
        }
    }
}

// Sums in the database over the stored lines, with lineJoins, so a total can be over a joined
// column. The sum is rounded by the total's format, passed through finish, then set both on the
// bill and in the head row; Save's held and seen checks read these stored totals.
template <class R> void TDocStore<R>::storeTotals(TDatabase &db, R &bill)
{
    const TDocDef<R> &def = Def();
    for (const auto &t : def.totals) {
        const auto field = std::find_if(def.lines.cbegin(), def.lines.cend(),
                                        [&t](const auto &f) { return f.name == t.line; });
        const QString expr =
            field->inTable() ? QStringLiteral("d.") + field->columnName() : field->columnName();
        const double sum = RoundByFormat(
            t.format,
            VarToFloat(db.FirstValue(QStringLiteral("select sum(%1) from %2 d%3 where d.MastId=:Id")
                                         .arg(expr, def.lineTable(), def.lineJoins),
                                     {DBParam(QStringLiteral("Id"), bill.Id)})));
        const double total = t.finish ? t.finish(bill, sum) : sum;
        t.head.set(bill, total);
        db.ExecSQL(
            QStringLiteral("update %1 set %2=:Total where Id=:Id")
                .arg(def.table, t.head.columnName()),
            {DBParam(QStringLiteral("Total"), total), DBParam(QStringLiteral("Id"), bill.Id)});
    }
}

// The stored lines of document id whose dlId is not among kept, each mapped to "code name" of its
// ware. Ids below 1 are dropped from kept, since new lines have no row yet; Delete passes no kept
// ids.
template <class R>
QHash<int, QString> TDocStore<R>::leavingLines(TDatabase &db, int id, const QList<int> &kept)
{
    QHash<int, QString> leaving;
    QList<qint64> keys;
    for (const int k : kept)
        if (k >= 1)
            keys << k;
    const SqlDialect &sql = db.Dialect();
    db.ReadQuery(
        QStringLiteral("select x.dlId, w.Code, w.Name from %1 x left join ware w on "
                       "w.Id=x.WareId where x.MastId=:Id and not %2")
            .arg(Def().lineTable(),
                 sql.inKeyList(QStringLiteral("x.dlId"), QStringLiteral(":Keys"))),
        {DBParam(QStringLiteral("Id"), id), DBParam(QStringLiteral("Keys"), sql.keyList(keys))},
        [&leaving](QSqlQuery &q) {
            while (q.next())
                leaving.insert(
                    q.value(0).toInt(),
                    QStringLiteral("%1 %2").arg(q.value(1).toString(), q.value(2).toString()));
        });
    return leaving;
}

// For each line referrer, finds the later lines that name any leaving dlId. Lines are taken in the
// order their first naming row arrives (by m.Id, then o.dlId), and each document number appears
// once per line. The result is one message per named line, empty when none is named.
template <class R>
QString TDocStore<R>::namedLines(TDatabase &db, const QHash<int, QString> &leaving)
{
    if (leaving.isEmpty())
        return {};
    const QList<int> ids = leaving.keys();
    const QList<qint64> keys(ids.cbegin(), ids.cend());
    const SqlDialect &sql = db.Dialect();
    QString msg;
    for (const auto &r : Def().lineReferrers) {
        QSqlQuery q = db.OpenQuery(
            QStringLiteral("select o.%1, m.Code from %2 o inner join %3 m on m.Id=o.MastId "
                           "where %4 order by m.Id, o.dlId")
                .arg(r.column, r.lineTable, r.table,
                     sql.inKeyList(QStringLiteral("o.") + r.column, QStringLiteral(":Keys"))),
            {DBParam(QStringLiteral("Keys"), sql.keyList(keys))});
        // Every leaving line named, with every document that names it.
        QList<int> lines;
        QHash<int, QStringList> codes;
        while (q.next()) {
            const int line = q.value(0).toInt();
            QStringList &named = codes[line];
            if (named.isEmpty())
                lines << line;
            if (!named.contains(q.value(1).toString()))
                named << q.value(1).toString();
        }
        for (const int line : std::as_const(lines))
            msg += DocMsg::LineNamed.arg(r.caption, codes.value(line).join(QStringLiteral(", ")),
                                         leaving.value(line).trimmed());
    }
    return msg;
}

// One hash per entry of def.held, in the same order, so lowered can pair before and now by index.
// A document-level figure is keyed 0 and a line figure by its dlId; each value is read as a float,
// and the label as trimmed text when the entry has one.
template <class R>
typename TDocStore<R>::HeldFigures TDocStore<R>::heldFigures(TDatabase &db, int id, QString *code)
{
    const TDocDef<R> &def = Def();
    const TDBParameters params{DBParam(QStringLiteral("Id"), id)};
    if (code)
        *code = db.FirstValue(QStringLiteral("select Code from %1 where Id=:Id").arg(def.table),
                              params)
                    .toString();
    HeldFigures figures;
    for (const auto &h : def.held) {
        QHash<int, HeldFigure> values;
        const QString read = h.label.isEmpty() ? h.value : h.value + QStringLiteral(", ") + h.label;
        const QString sql = h.ofDocument()
                                ? QStringLiteral("select 0, %1 from %2 p%3 where p.Id=:Id")
                                      .arg(read, def.table, h.joins)
                                : QStringLiteral("select d.dlId, %1 from %2 d%3 where d.MastId=:Id")
                                      .arg(read, def.lineTable(), h.joins);
        const bool labelled = !h.label.isEmpty();
        db.ReadQuery(sql, params, [&values, labelled](QSqlQuery &q) {
            while (q.next())
                values.insert(q.value(0).toInt(),
                              {VarToFloat(q.value(1)),
                               labelled ? q.value(2).toString().trimmed() : QString()});
        });
        figures << values;
    }
    return figures;
}

// For each held figure and each taker, sums what the taker's lines took per key and collects the
// takers' numbers. Keys without takers, or missing before or now, are passed over. A labelled
// figure is refused on any change. An exact figure is refused when raised or turned. Any figure is
// refused when it falls below the lesser of what was taken and what was held.
template <class R>
QString TDocStore<R>::lowered(TDatabase &db, const R &bill, const QString &code,
                              const HeldFigures &before)
{
    const TDocDef<R> &def = Def();
    const HeldFigures now = heldFigures(db, bill.Id);
    const TDBParameters byId{DBParam(QStringLiteral("Id"), bill.Id)};
    // The lines in the document's order (the document alone is key 0).
    QList<int> order{0};
    if constexpr (DocHasLines<R>) {
        order.clear();
        for (const Line &l : bill.Lines)
            order << l.dlId;
    }
    QString msg;
    for (qsizetype i = 0; i < def.held.size(); ++i) {
        const auto &h = def.held.at(i);
        const QString &format = *h.format;
        // The lines' wares and rates, read for a refusal only.
        QHash<int, std::pair<QString, double>> lines;
        bool linesRead = false;
        // The ware and rate query runs only the first time a refusal needs it. A rate that is
        // missing or not positive counts as 1, so dividing by it never divides by zero.
        const auto lineOf = [&](int key) {
            if (!linesRead)
                db.ReadQuery(QStringLiteral("select d.dlId, w.Code, w.Name, %1 from %2 d left "
                                            "join ware w on w.Id=d.WareId where d.MastId=:Id")
                                 .arg(h.rate.isEmpty() ? QStringLiteral("1") : h.rate,
                                      def.lineTable()),
                             byId, [&lines](QSqlQuery &q) {
                                 while (q.next()) {
                                     const double rate = VarToFloat(q.value(3));
                                     lines.insert(q.value(0).toInt(),
                                                  {QStringLiteral("%1 %2")
                                                       .arg(q.value(1).toString(),
                                                            q.value(2).toString())
                                                       .trimmed(),
                                                   rate > 0 ? rate : 1.0});
                                 }
                             });
            linesRead = true;
            return lines.value(key, {QString(), 1.0});
        };
        for (const auto &t : h.takers) {
            QHash<int, double> took;
            QHash<int, QStringList> takers;
            const QString sql =
                QStringLiteral("select o.%1, m.Code, %2 from %3 o inner join %4 m on "
                               "m.Id=o.MastId%5 where ")
                    .arg(t.column, t.taken.isEmpty() ? QStringLiteral("0") : t.taken,
                         t.lineTable, t.table, t.joins) +
                (h.byCode ? QStringLiteral("o.%1=:Code order by m.Id, o.dlId").arg(t.column)
                          : QStringLiteral("o.%1 in (select dlId from %2 where MastId=:Id) "
                                           "order by m.Id, o.dlId")
                                .arg(t.column, def.lineTable()));
            db.ReadQuery(sql,
                         {h.byCode ? DBParam(QStringLiteral("Code"), code)
                                   : DBParam(QStringLiteral("Id"), bill.Id)},
                         [&](QSqlQuery &q) {
                             while (q.next()) {
                                 // A document-level figure adds every taker's row to key 0,
                                 // whatever line the row names.
                                 const int key = h.ofDocument() ? 0 : q.value(0).toInt();
                                 took[key] += VarToFloat(q.value(2));
                                 QStringList &codes = takers[key];
                                 if (!codes.contains(q.value(1).toString()))
                                     codes << q.value(1).toString();
                             }
                         });
            const QList<int> keys = h.ofDocument() ? QList<int>{0} : order;
            for (qsizetype n = 0; n < keys.size(); ++n) {
                const int key = keys.at(n);
                if (!takers.contains(key) || !before.at(i).contains(key) ||
                    !now.at(i).contains(key))
                    continue;
                if (!h.label.isEmpty()) {
                    // What the line is of: told by its labels, or by its figures where
                    // they read alike.
                    const HeldFigure was = before.at(i).value(key), is = now.at(i).value(key);
                    if (RoundByFormat(format, was.value) == RoundByFormat(format, is.value) &&
                        was.label == is.label)
                        continue;
                    const bool byLabel = was.label != is.label;
                    const QString from = byLabel ? was.label : FormatFloat(*h.shown, was.value);
                    const QString to = byLabel ? is.label : FormatFloat(*h.shown, is.value);
                    if (h.ofDocument()) {
                        msg += DocMsg::DocHeld.arg(h.caption, from, to, t.caption,
                                                   takers.value(key).join(QStringLiteral(", ")));
                        continue;
                    }
                    msg += DocMsg::LineHeld.arg(n + 1).arg(
                        lineOf(key).first, h.caption,
                        byLabel ? was.label : FormatFloat(*h.shown, was.value),
                        byLabel ? is.label : FormatFloat(*h.shown, is.value), t.caption,
                        takers.value(key).join(QStringLiteral(", ")));
                    continue;
                }
                // Figures count in the direction the document held them (a return's are
                // negative); what the takers took back counts for nothing.
                const double old = before.at(i).value(key).value;
                // The sign comes from the figure before the save, so a return's negative figures
                // compare as positives. For example, an old figure of -10 gives a sign of -1 and
                // compares as 10.
                const double sign = RoundByFormat(format, old) < 0 ? -1.0 : 1.0;
                if (h.exactly && !h.byCode) {
                    // Lowered, it is told as every taken figure is; raised or turned, as
                    // the change it is.
                    const double held = RoundByFormat(format, sign * old);
                    const double stands = RoundByFormat(format, sign * now.at(i).value(key).value);
                    if (stands != held && (stands < 0 || stands > held)) {
                        const auto [ware, rate] = lineOf(key);
                        msg += DocMsg::LineHeld.arg(n + 1).arg(
                            ware, h.caption,
                            FormatFloat(*h.shown, RoundByFormat(format, held / rate)),
                            FormatFloat(*h.shown, RoundByFormat(format, stands / rate)), t.caption,
                            takers.value(key).join(QStringLiteral(", ")));
                        continue;
                    }
                }
                // Without a taken expression the whole held figure counts as taken, so any
                // lowering is refused. A taken amount rounding to 0 or less, for example one taken
                // back in full, holds nothing.
                const double taken = sign * (t.taken.isEmpty() ? old : took.value(key));
                if (RoundByFormat(format, taken) <= 0)
                    continue;
                // For example, held 10 and taken 4 give a floor of 4, so saving 3 is refused. A
                // return held at -10, of which -4 was taken, turns to 10 and 4 and reaches the
                // same floor.
                const double floor = RoundByFormat(format, qMin(taken, sign * old));
                if (RoundByFormat(format, sign * now.at(i).value(key).value) >= floor)
                    continue;
                const QString codes = takers.value(key).join(QStringLiteral(", "));
                // Shown as the clerk typed them: a return's without its sign, a line's in
                // its own unit.
                if (h.ofDocument()) {
                    msg += DocMsg::DocTaken.arg(h.caption, FormatFloat(*h.shown, floor), t.caption,
                                                codes, FormatFloat(*h.shown, taken));
                } else {
                    const auto [ware, rate] = lineOf(key);
                    msg += DocMsg::LineTaken.arg(n + 1).arg(
                        ware, h.caption, FormatFloat(*h.shown, RoundByFormat(format, floor / rate)),
                        t.caption, codes,
                        FormatFloat(*h.shown, RoundByFormat(format, taken / rate)));
                }
            }
        }
    }
    return msg;
}

// Finds lines that name a source line by a positive id where no such source row exists, and
// reports each by its window index with the source's caption.
template <class R> QString TDocStore<R>::goneSources(TDatabase &db, const R &bill)
{
    QString msg;
    if constexpr (DocHasLines<R>) {
        for (const auto &s : Def().sources) {
            QSet<int> gone;
            db.ReadQuery(QStringLiteral("select d.dlId from %1 d left join %2 s on s.dlId=d.%3 "
                                        "where d.MastId=:Id and d.%3>0 and s.dlId is null")
                             .arg(Def().lineTable(), s.lineTable, s.column),
                         {DBParam(QStringLiteral("Id"), bill.Id)}, [&gone](QSqlQuery &q) {
                             while (q.next())
                                 gone.insert(q.value(0).toInt());
                         });
            for (qsizetype i = 0; i < bill.Lines.size(); ++i)
                if (gone.contains(bill.Lines.at(i).dlId))
                    msg += DocMsg::SourceGone.arg(i + 1).arg(s.caption);
        }
    }
    return msg;
}

// A new document (Id 0) gets max+1 as its Id, the next number from NextCode, and a BillTime, all
// inserted with the editable columns. An existing one is updated only while unchecked and, unless
// the kind allows any maker, only by its maker. Any count other than one row is a failure with a
// message.
template <class R> bool TDocStore<R>::SaveMaster(TDatabase &db, R &bill, QString &msg)
{
    const TDocDef<R> &def = Def();
    TDBParameters params;
    QStringList columns;
    for (const auto &f : def.headColumns()) {
        columns << f.columnName();
        params << DBParam(f.columnName(), docstore::bindValue(f, bill));
    }

    if (bill.Id == 0) {
        bill.Id =
            docstore::readInt(db, QStringLiteral("select max(Id) from %1").arg(def.table)) + 1;
        // The making time is the server's, as the window took it when it built the bill; a
        // bill without one (made by the program) takes the server's clock now. The client's
        // clock is nobody's time.
        QDateTime now = VarHasValue(bill.BillTime) ? bill.BillTime.toDateTime() : QDateTime();
        if (!now.isValid())
            now = db.ServerNow();
        // Drops the milliseconds, for example 10:15:30.750 becomes 10:15:30, and the same value is
        // both stored and put back on the bill.
        now.setTime(QTime(now.time().hour(), now.time().minute(), now.time().second()));
        bill.BillTime = now;
        const QString code = NextCode(db, def.prefix, def.table);
        params << DBParam(QStringLiteral("Code"), code)
               << DBParam(QStringLiteral("Billman"), bill.Billman)
               << DBParam(QStringLiteral("BillTime"), now)
               << DBParam(QStringLiteral("Id"), bill.Id);
        columns << QStringLiteral("Code") << QStringLiteral("Billman") << QStringLiteral("BillTime")
                << QStringLiteral("Id");
        const QString sql =
            QStringLiteral("insert into %1(%2) values(:%3)")
                .arg(def.table, columns.join(QLatin1Char(',')), columns.join(QStringLiteral(",:")));
        if (db.ExecSQL(sql, params) == 1) {
            // The number is set on the bill only once the insert has gone through.
            bill.Code = code;
            return true;
        }
        msg = DocMsg::InsertFailed;
        return false;
    }

    QStringList sets;
    for (const QString &c : columns)
        sets << c + QStringLiteral("=:") + c;
    // Only the maker may change the document (any operator, for the kinds that say so), and
    // only while it is unchecked.
    params << DBParam(QStringLiteral("Id"), bill.Id);
    if (!def.anyMakerUpdates)
        params << DBParam(QStringLiteral("Billman"), docstore::loginId());
    const QString sql =
        QStringLiteral("update %1 set %2 where Id=:Id%3 and CheckTime is null")
            .arg(def.table, sets.join(QLatin1Char(',')),
                 def.anyMakerUpdates ? QString() : QStringLiteral(" and Billman=:Billman"));
    if (db.ExecSQL(sql, params) == 1)
        return true;
    // The guarded update touched no row; a second read tells which condition failed.
    msg = diagnoseUpdate(db, bill.Id);
    return false;
}

// Checks in order: the row is gone, the document is checked (by whom and when), the operator is
// not the maker (only for kinds that require the maker), otherwise a generic failure.
template <class R> QString TDocStore<R>::diagnoseUpdate(TDatabase &db, int id)
{
    QSqlQuery q = db.OpenQuery(
        QStringLiteral("select CheckTime, Checkman, Billman from %1 where Id=:Id").arg(Def().table),
        {DBParam(QStringLiteral("Id"), id)});
    if (!q.next())
        return DocMsg::BillDeleted;
    const QVariant checkTime = q.value(0);
    if (!checkTime.isNull())
        return DocMsg::CheckedBy.arg(q.value(1).toString(), DateTimeText(checkTime));
    const QString maker = q.value(2).toString();
    if (maker != docstore::loginId() && !Def().anyMakerUpdates)
        return DocMsg::NotMakerUpdate.arg(docstore::loginId(), maker);
    return DocMsg::UpdateFailed;
}

// First deletes the document's stored lines that the window no longer holds. Then each line is
// updated in place when it has a dlId of 1 or more, or inserted with a freshly allocated one. Any
// write that does not touch exactly one row stops with a failure message.
template <class R> bool TDocStore<R>::SaveDetails(TDatabase &db, R &bill, QString &msg)
{
    if constexpr (!DocHasLines<R>) {
        return true;
    } else {
        const TDocDef<R> &def = Def();
        const QString lineTable = def.lineTable();
        // The lines removed in the window (all of them when none is left); new lines have
        // no row yet.
        QStringList kept;
        for (const Line &l : bill.Lines)
            if (l.dlId >= 1)
                kept << QString::number(l.dlId);
        // Stored dlIds are 1 or more, so "-1, -2" keeps the not-in list valid while matching no
        // stored line, and every stored line is deleted.
        if (kept.isEmpty())
            kept << QStringLiteral("-1, -2");
        db.ExecSQL(QStringLiteral("delete from %1 where MastId=%2 and dlId not in (%3)")
                       .arg(lineTable)
                       .arg(bill.Id)
                       .arg(kept.join(QLatin1Char(','))));

        QStringList columns{QStringLiteral("MastId")};
        for (const auto &f : def.lines)
            if (f.inTable())
                columns << f.columnName();
        QStringList sets;
        for (const QString &c : columns)
            sets << c + QStringLiteral("=:") + c;
        const QString insertSql =
            QStringLiteral("insert into %1(%2,dlId) values(:%3,:dlId)")
                .arg(lineTable, columns.join(QLatin1Char(',')), columns.join(QStringLiteral(",:")));
        // A stored line is changed only within its own document.
        const QString updateSql =
            QStringLiteral("update %1 set %2 where dlId=:dlId and MastId=:Mast")
                .arg(lineTable, sets.join(QLatin1Char(',')));

        // New lines take consecutive ids from one read of the maximum, which holds because the
        // kind's allocation lock is already taken.
        int nextId = 0; // read once, when the first new line needs it
        for (Line &l : bill.Lines) {
            const bool isNew = l.dlId < 1;
            if (isNew) {
                if (nextId == 0)
                    nextId = NextDetailId(db);
                l.dlId = nextId++;
            }
            TDBParameters params{DBParam(QStringLiteral("MastId"), bill.Id)};
            for (const auto &f : def.lines)
                if (f.inTable())
                    params << DBParam(f.columnName(), docstore::bindValue(f, l));
            params << DBParam(QStringLiteral("dlId"), l.dlId);
            if (!isNew)
                params << DBParam(QStringLiteral("Mast"), bill.Id);
            if (db.ExecSQL(isNew ? insertSql : updateSql, params) != 1) {
                msg = DocMsg::InsertFailed;
                return false;
            }
        }
        return true;
    }
}

// Resets the whole record to its default, keeping only its Id, then reads the stamp, the editable
// head columns and the names of its refs in one query. Returns false when the row is missing,
// leaving the record at its default. The lines are read next, and the kind's afterLoad hook runs
// last.
template <class R> bool TDocStore<R>::Load(R &bill, TDatabase *db)
{
    TDatabase &d = docstore::dbOf(db);
    const TDocDef<R> &def = Def();
    const int id = bill.Id;
    bill = R();
    bill.Id = id;

    TRecordFields<R> head = docstore::stampFields<R>() + def.headColumns();
    for (const auto &r : def.refs)
        head << DocShown<R>(r.nameAlias, r.name, TFieldType::WideString,
                            r.alias + QStringLiteral(".Name"));
    QStringList cols;
    for (const auto &f : head)
        cols << docstore::selected(f, QStringLiteral("p"));
    QSqlQuery q = d.OpenQuery(
        QStringLiteral("select %1 from %2 p%3 where p.Id=:Id")
            .arg(cols.join(QStringLiteral(", ")), def.table, def.refJoins(QStringLiteral("p"))),
        {DBParam(QStringLiteral("Id"), id)});
    if (!q.next())
        return false;
    docstore::TRowReader<R>(head, q).read(q, bill);
    // Releases the head query before the lines query opens on the same connection.
    q = QSqlQuery();
    if constexpr (DocHasLines<R>)
        bill.Lines = storedLines(d, id);
    if (def.afterLoad)
        def.afterLoad(bill);
    return true;
}

// The stored lines of document id in dlId order, with their keys and every line field, including
// the ones joined in through lineJoins.
template <class R> typename TDocStore<R>::Lines TDocStore<R>::storedLines(TDatabase &db, int id)
{
    Lines lines;
    if constexpr (DocHasLines<R>) {
        const TDocDef<R> &def = Def();
        const TRecordFields<Line> lineFields = docstore::lineKeys<Line>() + def.lines;
        QStringList lineCols;
        for (const auto &f : lineFields)
            lineCols << docstore::selected(f, QStringLiteral("d"));
        QSqlQuery lq = db.OpenQuery(
            QStringLiteral("select %1 from %2 d%3 where d.MastId=:MastId "
                           "order by d.dlId")
                .arg(lineCols.join(QStringLiteral(", ")), def.lineTable(), def.lineJoins),
            {DBParam(QStringLiteral("MastId"), id)});
        const docstore::TRowReader<Line> reader(lineFields, lq);
        while (lq.next()) {
            Line l;
            reader.read(lq, l);
            lines.append(l);
        }
    }
    return lines;
}

// Compares what the clerk saw on each line with what its stored row, and the columns joined to it,
// read now, and reports every seen field that differs. Lines with no stored row are skipped, and
// so are lines where no seen field carries a value, since nothing was drawn for them.
template <class R> QString TDocStore<R>::staleSeen(TDatabase &db, const R &bill)
{
    QString msg;
    if constexpr (DocHasLines<R>) {
        const TDocDef<R> &def = Def();
        using Seen = typename TDocDef<R>::Seen;
        const auto lineField = [&def](const QString &name) -> const TRecordField<Line> * {
            for (const auto &f : def.lines)
                if (f.name == name)
                    return &f;
            return nullptr;
        };
        QList<std::pair<const Seen *, const TRecordField<Line> *>> fields;
        for (const Seen &s : def.seen)
            if (const auto *f = lineField(s.field))
                fields.append({&s, f});
        // An empty string or an Int 0 counts as not carried, so a line with no ware id and empty
        // seen fields is skipped.
        const auto carried = [](const QVariant &v) {
            if (!VarHasValue(v))
                return false;
            if (v.typeId() == QMetaType::QString)
                return !v.toString().isEmpty();
            return v.typeId() != QMetaType::Int || v.toInt() != 0;
        };
        QHash<int, Line> stored;
        for (const Line &l : storedLines(db, bill.Id))
            stored.insert(l.dlId, l);
        for (qsizetype i = 0; i < bill.Lines.size(); ++i) {
            const Line &l = bill.Lines.at(i);
            const auto it = stored.constFind(l.dlId);
            if (it == stored.constEnd() ||
                std::none_of(fields.cbegin(), fields.cend(),
                             [&](const auto &f) { return carried(f.second->get(l)); }))
                continue;
            for (const auto &[s, f] : fields) {
                const QVariant saw = f->get(l), reads = f->get(*it);
                QString was, is;
                if (s->format) {
                    // Both sides are rounded by the field's format and, with magnitude, taken as
                    // absolute values, so -5 and 5 read alike.
                    const auto figure = [s](const QVariant &v) {
                        const double x = RoundByFormat(*s->format, VarToFloat(v));
                        return s->magnitude ? std::abs(x) : x;
                    };
                    if (figure(saw) == figure(reads))
                        continue;
                    was = FormatFloat(*s->shown, figure(saw));
                    is = FormatFloat(*s->shown, figure(reads));
                } else {
                    const auto text = [](const QVariant &v) {
                        return VarHasValue(v) ? v.toString().trimmed() : QString();
                    };
                    if (text(saw) == text(reads))
                        continue;
                    // Told through another field when the entry names one, such as the ware name
                    // for the ware id. If those read alike while the values differ, the raw values
                    // are shown instead.
                    const auto *told = s->told.isEmpty() ? f : lineField(s->told);
                    was = text(told->get(l));
                    is = text(told->get(*it));
                    if (was == is) {
                        was = text(saw);
                        is = text(reads);
                    }
                }
                msg += DocMsg::LineStale.arg(i + 1).arg(s->caption, was, is, def.seenSource);
            }
        }
    }
    return msg;
}

// Runs every referrer's query, bound by the document's number or its Id as the referrer asks, and
// prepends each message, so the last referrer's text comes first. Deletion is allowed only when
// every message is empty.
template <class R> bool TDocStore<R>::CanDelete(const R &bill, QString &msg, TDatabase *db)
{
    TDatabase &d = docstore::dbOf(db);
    msg.clear();
    for (const auto &r : Def().referrers)
        msg.prepend(NamedReferrers(d, r.sql,
                                   {r.byCode ? DBParam(QStringLiteral("Code"), bill.Code)
                                             : DBParam(QStringLiteral("Id"), bill.Id)},
                                   r.message));
    return msg.isEmpty();
}

// In one transaction: takes the locks, asks the referrers again, loads the stored record for
// refuseDelete, and names the lines later documents hold while they still stand. It then deletes
// the lines and the head, the head only for the current operator and while unchecked. Any refusal
// returns before commit, and a database error comes back as the message.
template <class R> bool TDocStore<R>::Delete(const R &bill, QString &msg, TDatabase *db)
{
    TDatabase &d = docstore::dbOf(db);
    const QString table = Def().table;
    msg.clear();
    try {
        Transaction tx(d);
        if (Def().linked())
            docstore::lockLinks(d);
        if (Def().lockBeforeWrite) {
            R stored;
            stored.Id = bill.Id;
            // The kind's lock gets a record carrying only the Id, since the stored record is not
            // loaded yet.
            Def().lockBeforeWrite(d, stored);
        }
        const TDBParameters id{DBParam(QStringLiteral("Id"), bill.Id)};
        // Asked again inside the delete, while the lines still stand: a later document may
        // name it since the window asked. Told only when the guarded delete goes through.
        QString named;
        CanDelete(bill, named, &d);
        R stored;
        stored.Id = bill.Id;
        // A missing stored record leaves refuseDelete a default record.
        if (Def().refuseDelete && !Load(stored, &d))
            stored = R();
        if constexpr (DocHasLines<R>)
            if (named.isEmpty() && !Def().lineReferrers.isEmpty())
                named = namedLines(d, leavingLines(d, bill.Id, {}));
        if constexpr (DocHasLines<R>)
            d.ExecSQL(QStringLiteral("delete from %1 where MastId=:Id").arg(Def().lineTable()), id);
        // The guard names the operator at work, whatever maker the record claims.
        const int rows = d.ExecSQL(
            QStringLiteral("delete from %1 where Id=:Id and Billman=:Billman and CheckTime is null")
                .arg(table),
            id + TDBParameters{DBParam(QStringLiteral("Billman"), docstore::loginId())});
        // Both refusals are checked only after the guarded delete touched its row, so a failed
        // guard is reported by diagnoseDelete instead.
        if (rows == 1) {
            if (named.isEmpty() && Def().refuseDelete)
                named = Def().refuseDelete(d, stored);
            if (!named.isEmpty()) {
                msg = named;
                return false;
            }
            tx.commit();
            return true;
        }
        msg = diagnoseDelete(d, bill.Id);
        return false;
    } catch (const EDatabaseError &e) {
        msg = e.message();
        return false;
    }
}

// Checks in order: the row is gone, the operator is not the maker, the document is checked,
// otherwise an unknown failure. The maker test runs before the check test, the reverse of
// diagnoseUpdate.
template <class R> QString TDocStore<R>::diagnoseDelete(TDatabase &db, int id)
{
    QSqlQuery q = db.OpenQuery(
        QStringLiteral("select CheckTime, Billman, Checkman from %1 where Id=:Id").arg(Def().table),
        {DBParam(QStringLiteral("Id"), id)});
    if (!q.next())
        return DocMsg::DeletedByOther;
    const QString maker = q.value(1).toString();
    if (maker != docstore::loginId())
        return DocMsg::NotMakerDelete.arg(docstore::loginId(), maker);
    if (!q.value(0).isNull())
        return DocMsg::CheckedNoDelete.arg(q.value(2).toString());
    return DocMsg::Unknown;
}

// A checked document blocks checking, and it blocks unchecking by anyone but its checker.
// Unchecking a document that is not checked is reported as such, and any other case is a generic
// failure.
template <class R> QString TDocStore<R>::diagnoseCheck(TDatabase &db, int id, bool checking)
{
    QSqlQuery q = db.OpenQuery(
        QStringLiteral("select CheckTime, Checkman from %1 where Id=:Id").arg(Def().table),
        {DBParam(QStringLiteral("Id"), id)});
    if (!q.next())
        return DocMsg::BillDeleted;
    const bool checked = !q.value(0).isNull();
    if (checked && (checking || q.value(1).toString() != docstore::loginId()))
        return DocMsg::CheckedBy.arg(q.value(1).toString(), DateTimeText(q.value(0)));
    if (!checked && !checking)
        return DocMsg::NotChecked;
    return DocMsg::CheckFailed;
}

// Decides between checking and unchecking from the record's Checkman, not the table's. The
// update's own guard then catches a change by another operator, diagnoseCheck tells what it was,
// and the record changes only when exactly one row was updated.
template <class R> bool TDocStore<R>::ToggleCheck(R &bill, TDatabase *db)
{
    TDatabase &d = docstore::dbOf(db);
    const TDocDef<R> &def = Def();
    CheckRight(def.checkRight);
    const QString me = docstore::loginId();
    if (bill.Checkman.isEmpty()) {
        // Stamps only a document nobody checked meanwhile.
        const QDateTime now = d.ServerNow();
        const int rows = d.ExecSQL(QStringLiteral("update %1 set Checkman=:Checkman, "
                                                  "CheckTime=:CheckTime where Id=:Id and "
                                                  "CheckTime is null")
                                       .arg(def.table),
                                   {DBParam(QStringLiteral("Checkman"), me),
                                    DBParam(QStringLiteral("CheckTime"), now),
                                    DBParam(QStringLiteral("Id"), bill.Id)});
        if (rows != 1) {
            ShowInfo(diagnoseCheck(d, bill.Id, true));
            return false;
        }
        bill.Checkman = me;
        bill.CheckTime = now;
        return true;
    }
    if (bill.Checkman != me) {
        ShowInfo(DocMsg::NotChecker);
        return false;
    }
    // Unchecks only a document the operator checked himself, as it stands in the table.
    const QVariant checkman = def.uncheckNull ? Null() : QVariant(QStringLiteral(""));
    const int rows =
        d.ExecSQL(QStringLiteral("update %1 set Checkman=:Checkman, "
                                 "CheckTime=null where Id=:Id and Checkman=:Me "
                                 "and CheckTime is not null")
                      .arg(def.table),
                  {DBParam(QStringLiteral("Checkman"), checkman),
                   DBParam(QStringLiteral("Id"), bill.Id), DBParam(QStringLiteral("Me"), me)});
    if (rows != 1) {
        ShowInfo(diagnoseCheck(d, bill.Id, false));
        return false;
    }
    bill.Checkman.clear();
    bill.CheckTime = Null();
    return true;
}

// The nearest Id below (way < 0) or above the given one. PriorId and NextId pass -1 and 1.
template <class R> int TDocStore<R>::NeighbourId(int id, int way, TDatabase *db)
{
    const QString sql = way < 0 ? QStringLiteral("select max(Id) from %1 where Id<:Id")
                                : QStringLiteral("select min(Id) from %1 where Id>:Id");
    return docstore::readInt(docstore::dbOf(db), sql.arg(Def().table),
                             {DBParam(QStringLiteral("Id"), id)});
}

template <class R> int TDocStore<R>::PriorId(const R &bill, TDatabase *db)
{
    return NeighbourId(bill.Id, -1, db);
}

template <class R> int TDocStore<R>::NextId(const R &bill, TDatabase *db)
{
    return NeighbourId(bill.Id, 1, db);
}

template <class R> bool TDocStore<R>::LastId(int &id, TDatabase *db)
{
    id = docstore::readInt(docstore::dbOf(db),
                           QStringLiteral("select max(Id) from %1").arg(Def().table));
    // True only when the table holds a row with a positive Id.
    return id > 0;
}
