#pragma once

#include "report/ReportEngine.h"

#include <QStringList>
#include <functional>
#include <memory>
#include <vector>

class TDataSet;
class TReportData;

// A text variable a window hands its print: the name templates read it by, the caption
// the designer offers it under, and its value.
struct TReportVariable
{
    QString name;
    QString caption;
    QString value;
};

// One printing: the report engine with the caller's data sets ("d0", "d1", ...) and
// text variables (the data set "u"), and the stored templates it loads, saves and
// manages. The windows (preview, designer) and the file dialogs come from the hooks,
// which the window layer installs.
class TRep
{
public:
    TRep();
    virtual ~TRep();
    TRep(const TRep &) = delete;
    TRep &operator=(const TRep &) = delete;

    TReportEngine &Report() { return m_report; }

    // Every variable comes with its caption: the designer offers none without one.
    void AddVariable(const QString &name, const QString &caption, const QString &value);
    void AddVariables(const QList<TReportVariable> &variables);
    void ReportGetValue(const QString &varName, QVariant &value) const;
    void UserDataGetValue(const QString &varName, QVariant &value) const;
    QStringList VariableNames() const { return m_names; }

    void AddDataSet(const QString &name, TDataSet *dataSet);
    void AddDataSets(const QList<TDataSet *> &dataSets);
    void ClearDataSets();

    // Loads the stored template into the report; Tag := id also when there is nothing to
    // load. A stored template that fails the checks is told and leaves the report empty.
    void LoadTemplate(int id);
    // The layout that stands for the group's ready template while the company has not
    // designed it: made over the report's data sets when the template loads.
    std::function<TReportDoc(const TReportEngine &)> ReadyLayout;
    virtual void Preview(int id);
    virtual void Design(int id);

    // A new template row of the group without content; gives its id.
    static int NewTemplate(const QString &title, int groupId);
    static void RenameTemplate(int id, const QString &title);
    static void DeleteTemplate(int id);
    // Stores the report as the content of the template Tag; false (told) when that row
    // is gone.
    bool SaveTemplateToDB();

    // The designer's save (saveAs: to a file) and open commands.
    bool DesignerSaveReport(bool saveAs);
    bool DesignerLoadReport();

    // Window layer hooks: the preview and the modal designer of a report, and the file
    // dialogs (an empty name is a cancel).
    struct THooks
    {
        std::function<void(TRep &)> preview;
        std::function<void(TRep &)> design;
        std::function<QString(const QString &filter, const QString &defaultSuffix)> openFileName;
        std::function<QString(const QString &filter, const QString &defaultSuffix)> saveFileName;
    };
    static THooks &Hooks();

    static const QString FileFilter;

private:
    TReportEngine m_report;
    QStringList m_names;
    QStringList m_captions;
    QStringList m_values;
    std::vector<std::unique_ptr<TReportData>> m_data;
};

enum class TPathUse;

// Tells the user about a template that cannot be used (as an error box).
void ShowReportError(const QString &text);
// Whether a template or picture file may be read or written at path (use); when not (none
// given, missing, a folder, no right, the program's open database or one of its journals),
// false, the clerk told why and what to choose (what names the file asked for).
bool ReportFileAllowed(const QString &path, TPathUse use, const QString &what);
