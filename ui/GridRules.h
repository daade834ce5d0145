#pragma once

#include <QList>
#include <QString>
#include <optional>

// The rules of the grids that do not need a widget: stored layouts, title-click sorting,
// the Enter walk of the bill grid. The grids apply them to their columns.

// What a stored layout knows of one grid column.
struct TLayoutColumn
{
    QString fieldName;
    bool visible = true;
    int width = 64;
};

// The layout text of the columns: one "Name=True120" line each, CR LF between lines. A field
// shown twice gives one line, at the place of its first column, with its last column's values.
QString LayoutTextOf(const QList<TLayoutColumn> &columns);

// Applies a stored layout text to the columns (visibility, width, then order). Names match
// without regard to case. A step that fails (a width that is no number, a move past the
// last column) ends the application silently; what was applied before it stays.
void ApplyLayoutTo(QList<TLayoutColumn> &columns, const QString &text);

// Sort marker of a column title; a click steps none -> ascending -> descending -> none.
enum class TSortMarker { None, Ascending, Descending };
TSortMarker NextSortMarker(TSortMarker marker);

struct TSortMark
{
    QString fieldName;
    TSortMarker marker = TSortMarker::None;
};

// The sort text of the marked columns in the order they were marked: ascending columns by
// name alone, descending ones followed by " DESC" ("Code, Name DESC"). Empty: no sort.
QString SortTextOf(const QList<TSortMark> &marks);

// A title click on fieldName: its marker steps on; a newly marked column goes last, an
// unmarked one leaves the list. Returns the new list.
QList<TSortMark> ClickSortTitle(QList<TSortMark> marks, const QString &fieldName);

// What the bill grid needs to know of a column for the Enter walk.
struct TWalkColumn
{
    bool visible = true;
    bool readOnly = false;
};

// The first column after index that is visible and not read-only.
std::optional<int> FindNextEditableColumn(const QList<TWalkColumn> &columns, int index);

// Where Enter leads in the bill grid from column `column` of record recNo (1-based) of
// recordCount records.
struct TEnterStep
{
    enum Kind { NextColumn, NextRow, NewRow } kind = NextColumn;
    int column = 0; // the column to select (NextColumn, NextRow)
};
TEnterStep EnterStep(const QList<TWalkColumn> &columns, int column, int recNo, int recordCount);
