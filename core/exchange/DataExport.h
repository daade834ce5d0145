#pragma once

// Rows of a data set written for other programs: separated text (tab or comma), an HTML
// table, or an .xlsx workbook. Text files are code page 936 with CR LF line ends.

#include <QList>
#include <QString>
#include <stdexcept>

class QIODevice;
class TDataSet;
class TField;

struct TExportColumn
{
    QString caption;
    TField *field = nullptr; // values are the field's display text
};
using TExportColumns = QList<TExportColumn>;

enum class TExportFormat { Text, Excel, Html, Csv };

// Every line (the header, then one per row) ends each value with the separator, then CR LF.
// Comma: a value holding a comma, a quote or a line break is quoted, quotes doubled.
// Tab: tabs and line breaks inside a value become blanks.
void WriteSeparated(QIODevice &out, const TExportColumns &columns, const TDataSet &rows,
                    QChar separator);
// One element a line: a table with a header row and one row per record; texts escaped.
void WriteHtml(QIODevice &out, const TExportColumns &columns, const TDataSet &rows);
// The format's writer into the device (text and Excel: tab; CSV: comma).
void WriteExport(QIODevice &out, TExportFormat format, const TExportColumns &columns,
                 const TDataSet &rows);
// An .xlsx workbook: the captions in row 1 (a grouped caption "组|列" as two rows, the
// group over its columns), then one row per record.
// Throws EInOutError when the file cannot be written, ERefused when path is the program's
// open database or one of its journals (LiveDatabase.h).
void WriteXlsx(const QString &path, const TExportColumns &columns, const TDataSet &rows);

// Writes the file at path; throws EInOutError when it cannot be created or written, ERefused
// when path is the program's open database or one of its journals.
void ExportToFile(const QString &path, TExportFormat format, const TExportColumns &columns,
                  const TDataSet &rows);

class EInOutError : public std::runtime_error
{
public:
    explicit EInOutError(const QString &message)
        : std::runtime_error(message.toStdString()), m_message(message)
    {
    }
    QString message() const { return m_message; }

private:
    QString m_message;
};
