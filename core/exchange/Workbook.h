#pragma once

// Reading spreadsheet workbooks (.xls and .xlsx): each sheet's first row names its columns,
// the rows below are the data. Each cell keeps its own type: a number, a text, or Null.

#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>

struct TSheet
{
    QString name;
    QStringList columns;      // unnamed columns are "F1", "F2", ... by position
    QList<QVariantList> rows; // each as long as columns
};

// Every sheet of the workbook, .xls or .xlsx by the file's content. Throws EInOutError when
// the file cannot be read, ERefused (before opening it) when it is the program's open database
// or one of its journals.
QList<TSheet> ReadWorkbook(const QString &path);
