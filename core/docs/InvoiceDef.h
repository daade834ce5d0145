#pragma once

// An invoice: its own code, number and date, a party, a handler, and lines that each name
// one line of an earlier document of the party, which no other invoice may name. A kind
// states only the party, the line it names and the words of the refusal.

#include "core/Database.h"
#include "core/docs/DocStore.h"

#include <QHash>
#include <QStringList>

template <class R> struct TInvoiceKind
{
    using Line = typename TDocDef<R>::Line;

    TDocKind kind;
    typename TDocDef<R>::Ref party;
    QString sourceColumn; // the line's column naming the source line
    int Line::*sourceId = nullptr;
    QString sourceName;     // 收货记录: what the refusal calls the source line
    bool everyLine = false; // the refusal names every taken line, else the first
};

// The refusal of a save whose lines name source lines that other lines of the kind (`table`,
// its lines `lineTable`) hold, in another document or twice in this one: each such line
// (1-based) with the holder's number, the oldest first; empty when none. Asked once the
// lines are written, so that one statement of a fixed text, kept prepared, finds them
// whatever their number; under the kind's lock no other save of it can slip in between.
template <class L>
QString TakenElsewhere(TDatabase &db, int id, const QList<L> &lines, const QString &table,
                       const QString &lineTable, const QString &column, int L::*sourceId,
                       const QString &sourceName, const QString &holder, bool everyLine)
{
    if (lines.isEmpty())
        return {};
    QHash<int, QString> taken; // by the line that holds it
    db.ReadQuery(QStringLiteral("select d.dlId, m.Code from %2 d inner join %2 o on o.%1=d.%1 "
                                "and o.dlId<>d.dlId inner join %3 m on m.Id=o.MastId where "
                                "d.MastId=:Id and d.%1>0 order by m.Id, o.dlId")
                     .arg(column, lineTable, table),
                 {DBParam(QStringLiteral("Id"), id)}, [&taken](QSqlQuery &q) {
                     while (q.next())
                         if (!taken.contains(q.value(0).toInt()))
                             taken.insert(q.value(0).toInt(), q.value(1).toString());
                 });
    if (taken.isEmpty())
        return {};
    QString msg;
    for (int i = 0; i < lines.size(); ++i) {
        const auto it = taken.constFind(lines.at(i).dlId);
        if (it == taken.constEnd() || lines.at(i).*sourceId <= 0)
            continue;
        msg += QStringLiteral("明细第 %1 行的%2已被%3%4引用.")
                   .arg(i + 1)
                   .arg(sourceName, holder, it.value());
        if (!everyLine)
            break;
    }
    return msg;
}

template <class R> QString InvoicedElsewhere(TDatabase &db, const R &doc, const TInvoiceKind<R> &k)
{
    return TakenElsewhere(db, doc.Id, doc.Lines, k.kind.table, k.kind.lineTable(), k.sourceColumn,
                          k.sourceId, k.sourceName, QStringLiteral("发票单"), k.everyLine);
}

// The store definition of an invoice kind; the kind adds the columns it reads through the
// source line.
template <class R> TDocDef<R> InvoiceDef(const TInvoiceKind<R> &k)
{
    using L = typename TInvoiceKind<R>::Line;
    using T = TFieldType;
    TDocDef<R> d;
    d.setKind(k.kind);
    d.refs = {k.party,
              {QStringLiteral("HandmanId"), QStringLiteral("employee"), QStringLiteral("e"),
               QStringLiteral("HandmanName"), &R::HandmanId, &R::HandmanName, true}};
    d.head = {DocColumn<R>(QStringLiteral("InvCode"), &R::InvCode, T::WideString),
              DocColumn<R>(QStringLiteral("InvNo"), &R::InvNo, T::WideString),
              DocColumn<R>(QStringLiteral("InvDate"), &R::InvDate, T::Date),
              DocColumn<R>(QStringLiteral("TotalFund"), &R::TotalFund, T::Float),
              DocColumn<R>(QStringLiteral("Note"), &R::Note, T::WideString)};
    d.lines = {DocColumn<L>(k.sourceColumn, k.sourceId, T::Integer),
               DocColumn<L>(QStringLiteral("dlNote"), &L::dlNote, T::WideString)};
    d.refuseSave = [k](TDatabase &db, const R &doc) { return InvoicedElsewhere(db, doc, k); };
    // The amount of each line is the source line's, read through the kind's joins.
    d.totals = {{DocColumn<R>(QStringLiteral("TotalFund"), &R::TotalFund, T::Float),
                 QStringLiteral("Fund"), QStringLiteral("0.00"), nullptr}};
    return d;
}
