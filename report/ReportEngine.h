#pragma once

#include "report/ReportDoc.h"

#include <QHash>
#include <QSizeF>
#include <QStringList>
#include <QVariant>
#include <functional>

class TReportData;

// What a laid-out page holds, in millimetres from the page's top left corner.
struct TPagePrim
{
    enum Kind { Text, Line, Rect, Picture, Barcode };
    Kind kind = Text;
    QRectF rect;  // a line runs from the top left to the bottom right corner
    QString text; // the text shown; a barcode's data
    TReportFont font;
    THAlign align = THAlign::Left;
    bool frame = false;
    bool wordWrap = true;
    bool breakWords = false;
    double lineWidth = 0.2;
    QByteArray picture;
    QString barcodeType;
};

struct TReportPage
{
    QSizeF size; // mm
    QList<TPagePrim> prims;
};

using TReportPages = QList<TReportPage>;

// A data set of names only, whose values the application gives on request (the
// variables data set "u").
struct TUserDataSet
{
    std::function<QStringList()> fields;
    std::function<void(const QString &field, QVariant &value)> onGetValue;
    // The name a designer offers a field by; none for one not to be offered (unset: its name).
    std::function<QString(const QString &field)> caption;
};

// The report engine: one template, the data sets it may read by name, and the layout of
// the template over them into pages. The engine never owns the data sets.
class TReportEngine
{
public:
    TReportDoc Report;
    int Tag = 0; // the stored template this report was loaded from

    // Asked for a name that is neither a field, a variable data set nor one of the
    // engine's own ("Page", "TotalPages", "Date", "Time", "Line"); the value arrives empty.
    std::function<void(const QString &name, QVariant &value)> OnGetValue;

    void Clear() { Report = TReportDoc(); }
    // Replaces the template with the stream's; a stream that fails the checks leaves an
    // empty template and gives false with the message.
    bool LoadFromStream(const QByteArray &stream, QString *error = nullptr);
    QByteArray SaveToStream() const { return SaveReportDoc(Report); }

    void AddDataSet(const QString &name, const TReportData *data);
    void RemoveDataSet(const QString &name);
    void ClearDataSets();
    void AddUserDataSet(const QString &name, TUserDataSet data);
    QStringList DataSetNames() const;
    // The fields of a data set of either kind (the designer's field tree).
    QStringList FieldsOf(const QString &dataSet) const;
    // The caption a designer offers a field of either kind by; empty: not offered.
    QString FieldCaption(const QString &dataSet, const QString &field) const;
    const TReportData *DataSet(const QString &name) const;

    // Lays the template out over the data sets, in two passes so that "TotalPages" is
    // known on every page.
    TReportPages Prepare() const;
    // The value of one text with its bracketed expressions, outside any page (tests,
    // the designer).
    QString Evaluate(const QString &text) const;
    // The value of a text for every row of a data set, as the rows of a band over it print.
    QStringList EvaluateRows(const QString &dataSet, const QString &text,
                             const QString &format = {}) const;

private:
    friend class TLayout;
    QList<std::pair<QString, const TReportData *>> m_data;
    QList<std::pair<QString, TUserDataSet>> m_user;
};
