#pragma once

#include "report/ReportDoc.h"

#include <QList>

class TDataSet;

// The ready templates ("默认样式") that a new database holds, made from the data sets
// that the windows print.

struct TTemplateColumn
{
    QString field;
    QString label;
    double width = 20; // mm before fitting to the page
    bool number = false;
    bool sum = false;
};

// The visible fields of a data set as columns: numbers right-aligned, quantities and
// amounts summed.
QList<TTemplateColumn> ColumnsOf(const TDataSet &dataSet);

// A list: the company and title, column headings on every page, one row per record of
// "d0", the sums below, page numbers at the foot.
TReportDoc ListTemplate(const QString &title, const QList<TTemplateColumn> &columns);

// A bill: header fields of the one row of "d0", the lines of "d1" with their sums and
// the amount in capitals, the stamp fields below.
TReportDoc BillTemplate(const QString &title, const QList<TTemplateColumn> &header,
                        const QList<TTemplateColumn> &lines, const QList<TTemplateColumn> &stamps);

// A bill printed from variables: the header fields three to a row (each the variable of
// its field name), then the lines of "d0" when there are columns.
TReportDoc FormTemplate(const QString &title, const QList<TTemplateColumn> &variables,
                        const QList<TTemplateColumn> &lines);
