#pragma once

// The finder lists of plans and applications and the progress trackers that show, per
// plan or application line, what was applied for, ordered and received. Every typed text
// and date is a bound parameter.

#include "core/ClientDataSet.h"
#include "core/CustomWhere.h"
#include "core/Database.h"
#include "core/QuerySet.h"
#include "purchasing/PlanRecords.h"

class TSqlCriteria;
class TKeyedColumns;

// A criteria row of fields named as they are read.
class TPurchaseWhere : public TCustomWhere
{
public:
    TField *Fld(const char *name) const { return FieldByName(QLatin1String(name)); }
    QVariant Value(const char *name) const { return Fld(name)->AsVariant(); }
    QString Text(const char *name) const { return Fld(name)->AsString(); }
};

class TPlanWhere : public TPurchaseWhere
{
public:
    TPlanWhere();
};

// The plan list of the finder.
class TPlanSet : public TQuerySet
{
public:
    TPlanSet();
    TPlanWhere &Where() { return m_where; }
    // In Id order; newest > 0: only the newest plans, newest first.
    void Query(int newest = 0);

private:
    TPlanWhere m_where;
};

class TAppWhere : public TPurchaseWhere
{
public:
    TAppWhere();
};

// The application list of the finder.
class TAppSet : public TQuerySet
{
public:
    TAppSet();
    TAppWhere &Where() { return m_where; }
    // In Id order; newest > 0: only the newest applications, newest first.
    void Query(int newest = 0);

private:
    TAppWhere m_where;
};

class TPlanProgressWhere : public TPurchaseWhere
{
public:
    TPlanProgressWhere();
};

class TAppDetailWhere : public TPurchaseWhere
{
public:
    TAppDetailWhere();
    void Reset() override;
    // Category codes; a line lies under any of them.
    QStringList CataCodes;
};

// One row per line with its figures, refilled by Execute on a query of its own; rows in
// document and line order. The user ticks rows in CheckBox.
class TLineProgress : public TZdClientDataSet
{
public:
    struct TFieldDefText
    {
        TFieldType type;
        const char *name;
        QString label;
        bool visible = true;
        int size = 0;
    };
    TField *Fld(const char *name) const { return FieldByName(QLatin1String(name)); }
    // Client-side filter by the ware category: "sys-all" or empty every row, "sys-classed"
    // rows with a category, "sys-nulled" rows without, any other code that category and
    // the ones below it.
    void FilterClass(const QString &code);
    // The statement of the last Execute.
    const QString &SqlText() const { return m_sql; }
    const TDBParameters &Params() const { return m_params; }

protected:
    // Columns read once per key and set into the rows; a row whose key names none keeps
    // nulls there, or is left out when `required` (as an inner join leaves it out).
    struct TKeyed
    {
        TKeyedColumns *columns;
        bool required = false;
    };
    // Fills the set from the statement, then the columns of `keyed`; progress is reported
    // once per row (count, row).
    void fill(const QString &sql, const TDBParameters &params, const QList<TKeyed> &keyed = {});
    // CheckBox, then the document's fields.
    void defineHead(std::initializer_list<TFieldDefText> head);
    // The ware's fields, then the figures, then the stamp.
    void defineFigures(std::initializer_list<TFieldDefText> figures);
    // `qty` rounded to the quantity decimals, in SQL.
    static QString roundedQty(const QString &qty);
    // The figures of a line: what it asks for (`asked`), ordered (`ordered`), received
    // (`arrived`), the open remainders, and the "completed" flag and its criterion:
    // 1 open, 2 completed, 3 terminated, other values nothing. `terminated` is the
    // terminated marker's column.
    static void addStatus(TSqlCriteria &c, const QVariant &criterion, const QString &residual,
                          const QString &terminated);

private:
    QString m_sql;
    TDBParameters m_params;
};

class TPlanProgress : public TLineProgress
{
public:
    TPlanProgress();
    TPlanProgressWhere &Where() { return m_where; }
    void Execute();
    RPlanProgress AsData() const;
    RPlanProgresses AsDataChecked();

private:
    TPlanProgressWhere m_where;
};

class TAppProgress : public TLineProgress
{
public:
    TAppProgress();
    TAppDetailWhere &Where() { return m_where; }
    void Execute();
    RAppProgress AsData() const;
    RAppProgresses AsDataChecked();

private:
    TAppDetailWhere m_where;
};
