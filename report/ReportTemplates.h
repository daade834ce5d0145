#pragma once

#include "report/ReportDoc.h"

#include <QHash>
#include <QList>

class TDataSet;
class TReportEngine;

// The ready templates ("默认样式") that a new database holds, made from the data sets
// that the windows print.

struct TTemplateColumn
{
    QString field;
    QString label;
    double width = 20; // mm before fitting to the page
    bool number = false;
    bool date = false; // printed whole on one line, as numbers are
    bool sum = false;
    QString orField; // printed where `field` is empty
    QString format;  // numbers: the display format of the printed value ("0.00")
};

// The visible, captioned fields of a data set as columns: numbers right-aligned, the
// fields that add up (TField::Summed) summed.
QList<TTemplateColumn> ColumnsOf(const TDataSet &dataSet);

// The columns of a document's lines that a clerk needs on paper: ware code, name,
// 规格 and unit, quantity, price and amount, the note, and the document's own
// fields named in `own`, in the order of the data set.
QList<TTemplateColumn> LineColumnsOf(const TDataSet &lines, const QStringList &own = {});

// The named columns of a list, in the order of the names; names missing from the list
// are left out.
QList<TTemplateColumn> PickColumns(const QList<TTemplateColumn> &all, const QStringList &names);

// Columns of printed variables by field name, each labelled as the documents print it
// (单号, 日期, 供应商, 制单人, ...) unless `labels` names another; amounts get cents.
QList<TTemplateColumn> VariableColumns(const QStringList &names,
                                       const QHash<QString, QString> &labels = {});
// The stamp variables: maker and check, each with its time.
QList<TTemplateColumn> StampVariables();
// The stamps among a header's columns, as its fields name them.
QList<TTemplateColumn> StampsOf(const QList<TTemplateColumn> &header);

// A list: the company and title, column headings on every page, one row per record of
// "d0", the sums below (none when no column sums), page numbers at the foot.
TReportDoc ListTemplate(const QString &title, const QList<TTemplateColumn> &columns);

// The columns of a master-data list: the data set's shown fields that have a caption a
// clerk reads, with their captions and widths, nothing summed. `labels` renames columns by
// field name.
QList<TTemplateColumn> RecordListColumns(const TDataSet &rows,
                                         const QHash<QString, QString> &labels = {});
// A master-data list of those columns, its rows in the order and under the filter of the
// data set.
TReportDoc RecordListTemplate(const QString &title, const TDataSet &rows,
                              const QHash<QString, QString> &labels = {});

// A list made when it is printed, over the rows of "d0" that the engine holds, that shows
// every column and every value whole: the columns in their order with their widths (mm)
// scaled to the page, landscape when they need more than a portrait page, numbers and dates
// on one line and texts wrapped in rows that grow, between their words where the room allows
// and inside a word too long for it. Columns that one page cannot hold at their least width
// go on in parts, each part's rows on pages of their own under its headings.
TReportDoc WholeListTemplate(const QString &title, const QList<TTemplateColumn> &columns,
                             const TReportEngine &engine);

// A bill: header fields of the one row of "d0", the lines of "d1" with their sums, the
// amount in capitals of the expression `capitals` ("d0.TotalFund", "SUM(d1.Fund)"; none
// when empty), the stamp fields below.
TReportDoc BillTemplate(const QString &title, const QList<TTemplateColumn> &header,
                        const QList<TTemplateColumn> &lines, const QList<TTemplateColumn> &stamps,
                        const QString &capitals = {});

// A bill printed from variables: the header fields three to a row under the title (each
// the variable of its field name), then the lines of "d0" when there are columns, the
// amount in capitals of the variable `capitals` when named, the stamps at the foot.
TReportDoc FormTemplate(const QString &title, const QList<TTemplateColumn> &variables,
                        const QList<TTemplateColumn> &lines,
                        const QList<TTemplateColumn> &stamps = {}, const QString &capitals = {});
