/*
 * Carries one printing. TRep wraps the report engine, gives it the caller's text variables as the
 * data set "u" and each program data set through a TDataSetData adapter, and loads, saves and
 * manages rows of the report table. Variables live in three parallel lists kept at equal length;
 * both the engine's value callback and "u" look names up there. LoadTemplate sets the engine's Tag
 * to the row id, and SaveTemplateToDB and DesignerLoadReport depend on that Tag later. Preview and
 * Design load first and then pass the object to whichever window hook is installed; with no hook
 * nothing is shown.
 */
#include "report/Rep.h"

#include "core/ChosenPath.h"
#include "core/DataSet.h"
#include "core/Database.h"
#include "core/LiveDatabase.h"
#include "core/Messages.h"
#include "core/RecordSet.h"
#include "core/Uncaptioned.h"
#include "core/masterdata/MasterTable.h"
#include "report/DefaultReports.h"
#include "report/ReportData.h"

#include <QFile>

using namespace Qt::StringLiterals;

namespace {

// A data set of the program as the engine reads it, row by row without moving it.
class TDataSetData : public TReportData
{
public:
    // What the window withholds for lack of a right never reaches a report.
    explicit TDataSetData(TDataSet *dataSet) : m_ds(dataSet)
    {
        // The visible-field list is fixed here; the engine's field indices are positions in this
        // list, not in the data set.
        for (TField *f : m_ds->Fields())
            if (!f->Withheld())
                m_fields << f;
    }
    QStringList FieldNames() const override
    {
        QStringList names;
        for (const TField *f : m_fields)
            names << f->FieldName();
        return names;
    }
    // An inactive data set reads as having no rows rather than being opened.
    int RowCount() const override { return m_ds->Active() ? m_ds->RecordCount() : 0; }
    QVariant Value(int row, int field) const override { return m_ds->ValueAt(row, m_fields[field]); }
    QString Text(int row, int field) const override
    {
        return m_ds->DisplayTextAt(row, m_fields[field]);
    }
    QString FieldCaption(int field) const override
    {
        // value() gives nullptr for an index out of range, so such an index, like a field
        // IsOfferable rejects, yields an empty caption.
        const TField *f = m_fields.value(field);
        return f && IsOfferable(*f) ? f->DisplayLabel() : QString();
    }

private:
    TDataSet *m_ds;
    QList<TField *> m_fields;
};

void lockReportTable(TDatabase &db)
{
    // Empty when the dialect has no table-lock statement; then nothing runs and only the caller's
    // transaction remains.
    const QString lock = db.Dialect().lockTablesForWrite({u"report"_s});
    if (!lock.isEmpty())
        db.Execute(lock);
}

} // namespace

const QString TRep::FileFilter = u"Fr3文件|*.Fr3|所有文件|*.*"_s;

void ShowReportError(const QString &text)
{
    ShowMessage(MsgRequest{MsgKind::Error, MsgButtons::Ok, text, QString()});
}

TRep::THooks &TRep::Hooks()
{
    // One hook set shared by every TRep, filled by the window layer.
    static THooks hooks;
    return hooks;
}

TRep::TRep()
{
    // The callbacks capture this, so the object must stay where it is while the engine can still
    // call them.
    m_report.OnGetValue = [this](const QString &name, QVariant &value) {
        ReportGetValue(name, value);
    };
    TUserDataSet u;
    u.fields = [this] { return m_names; };
    u.onGetValue = [this](const QString &name, QVariant &value) { UserDataGetValue(name, value); };
    // A name not in m_names gives index -1, and value(-1) gives an empty caption.
    u.caption = [this](const QString &name) { return m_captions.value(m_names.indexOf(name)); };
    m_report.AddUserDataSet(u"u"_s, std::move(u));
}

TRep::~TRep() = default;

void TRep::AddVariable(const QString &name, const QString &caption, const QString &value)
{
    // Empty names are dropped, which keeps the three lists aligned.
    if (name.isEmpty())
        return;
    // Duplicate names are appended as well; lookups use indexOf, so the first one added wins.
    m_names << name;
    m_captions << caption;
    m_values << (value.isEmpty() ? u" "_s : value);
}

void TRep::AddVariables(const QList<TReportVariable> &variables)
{
    for (const TReportVariable &v : variables)
        AddVariable(v.name, v.caption, v.value);
}

void TRep::ReportGetValue(const QString &varName, QVariant &value) const
{
    // An unknown name leaves value as the engine passed it.
    const int i = m_names.indexOf(varName);
    if (i >= 0)
        value = m_values[i];
}

void TRep::UserDataGetValue(const QString &varName, QVariant &value) const
{
    const int i = m_names.indexOf(varName);
    // Unlike ReportGetValue, an unknown name yields the name itself as its value.
    value = i >= 0 ? m_values[i] : varName;
}

void TRep::AddDataSet(const QString &name, TDataSet *dataSet)
{
    // m_data owns the adapter while the engine only gets its raw pointer.
    m_data.push_back(std::make_unique<TDataSetData>(dataSet));
    m_report.AddDataSet(name, m_data.back().get());
}

void TRep::AddDataSets(const QList<TDataSet *> &dataSets)
{
    for (int i = 0; i < dataSets.size(); ++i)
        AddDataSet(u"d%1"_s.arg(i), dataSets[i]);
}

void TRep::ClearDataSets()
{
    // Removes every engine data set except the variables set "u" before freeing the adapters, so
    // the engine is left with no pointer to a freed one.
    for (const QString &name : m_report.DataSetNames())
        if (name != "u"_L1)
            m_report.RemoveDataSet(name);
    m_data.clear();
}

void TRep::LoadTemplate(int id)
{
    m_report.Clear();
    TRecordSet &rs = ScratchRecordSet();
    rs.OpenSql(u"select * from report where Id=:Id"_s, {DBParam(u"Id"_s, id)});
    QByteArray stream;
    // A missing row, a missing Fr3File column or a null value all leave stream empty, and the
    // report stays cleared.
    if (!rs.IsEmpty())
        if (TField *f = rs.FindField(u"Fr3File"_s))
            stream = f->Value().toByteArray();
    m_report.Tag = id;
    QString error;
    // A non-empty stream that fails to load shows the error; one that loads and is still the
    // group's ready template as shipped is replaced by ReadyLayout built over the current data
    // sets; any other loaded stream is used as it is.
    if (!stream.isEmpty() && !m_report.LoadFromStream(stream, &error))
        ShowReportError(error);
    else if (ReadyLayout && !stream.isEmpty() && IsReadyAsShipped(AppDatabase(), id, stream))
        m_report.Report = ReadyLayout(m_report);
}

void TRep::Preview(int id)
{
    LoadTemplate(id);
    if (Hooks().preview)
        Hooks().preview(*this);
}

void TRep::Design(int id)
{
    LoadTemplate(id);
    if (Hooks().design)
        Hooks().design(*this);
}

int TRep::NewTemplate(const QString &title, int groupId)
{
    TDatabase &db = AppDatabase();
    // The key is read and used under the write lock: two users never get one Id.
    Transaction tx(db);
    lockReportTable(db);
    const int id = NextId(u"report"_s);
    db.Execute(u"insert into report(Id,GrpId,Title)values(:Id,:GroupId,:Title)"_s,
               {DBParam(u"Id"_s, id), DBParam(u"GroupId"_s, groupId), DBParam(u"Title"_s, title)});
    tx.commit();
    return id;
}

void TRep::RenameTemplate(int id, const QString &title)
{
    AppDatabase().Execute(u"update report set Title=:Title where Id=:Id"_s,
                          {DBParam(u"Title"_s, title), DBParam(u"Id"_s, id)});
}

void TRep::DeleteTemplate(int id)
{
    // Only the report row is deleted; a readyreport row pointing at it stays, which refreshShipped
    // then treats as a deleted template.
    AppDatabase().Execute(u"delete from report where Id=:Id"_s, {DBParam(u"Id"_s, id)});
}

bool TRep::SaveTemplateToDB()
{
    // The stream is built before the transaction starts, so the lock covers only the existence
    // check and the update.
    const QByteArray stream = m_report.SaveToStream();
    TDatabase &db = AppDatabase();
    bool gone = false;
    {
        Transaction tx(db);
        lockReportTable(db);
        TRecordSet &rs = ScratchRecordSet();
        // Tag holds the id that LoadTemplate set.
        rs.OpenSql(u"select 1 from report where Id=:Id"_s, {DBParam(u"Id"_s, m_report.Tag)});
        gone = rs.IsEmpty();
        if (!gone)
            db.Execute(u"update report set Fr3File=:Fr3File where Id=:Id"_s,
                       {DBParam(u"Id"_s, m_report.Tag)}, {xDBParam(u"Fr3File"_s, stream)});
        tx.commit();
    }
    // A row that another user deleted is not made again: no chooser would list it.
    if (gone)
        ShowReportError(
            u"这个报表样式已被其他用户删除,不能保存到数据库.\r\n可以用\"另存为\"把它保存到文件."_s);
    return !gone;
}

bool ReportFileAllowed(const QString &path, TPathUse use, const QString &what)
{
    const QString refusal = ChosenPathRefusal(path, use, what);
    // Returns true exactly when ChosenPathRefusal gives an empty text.
    if (!refusal.isEmpty())
        ShowReportError(refusal);
    return refusal.isEmpty();
}

// Always returns true, also on cancel, a refused path or a failed write; the plain save ignores
// SaveTemplateToDB's result because that call has already told the user.
bool TRep::DesignerSaveReport(bool saveAs)
{
    if (!saveAs) {
        SaveTemplateToDB();
        return true;
    }
    const QString name =
        Hooks().saveFileName ? Hooks().saveFileName(FileFilter, u"fr3"_s) : QString();
    if (name.isEmpty())
        return true;
    if (!ReportFileAllowed(name, TPathUse::WriteFile, u"保存报表样式的文件"_s))
        return true;
    QFile file(name);
    const QByteArray stream = m_report.SaveToStream();
    // A short write counts as a failure, just like a failed open.
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) ||
        file.write(stream) != stream.size())
        ShowReportError(u"不能写入文件: %1"_s.arg(name));
    return true;
}

bool TRep::DesignerLoadReport()
{
    const QString name =
        Hooks().openFileName ? Hooks().openFileName(FileFilter, u"fr3"_s) : QString();
    if (name.isEmpty())
        return false;
    if (!ReportFileAllowed(name, TPathUse::ReadFile, u"要打开的报表样式文件"_s))
        return false;
    QFile file(name);
    // Nothing real comes near this size; a bigger file is not read into memory.
    constexpr qint64 kMaxSize = 64 * 1024 * 1024;
    if (!file.open(QIODevice::ReadOnly) || file.size() > kMaxSize) {
        ShowReportError(u"不能读取文件: %1"_s.arg(name));
        return false;
    }
    TReportDoc doc;
    QString error;
    // Only a stream that passes LoadReportDoc completely replaces the report; on error the current
    // layout stays.
    if (!LoadReportDoc(file.readAll(), doc, &error)) {
        ShowReportError(error);
        return false;
    }
    m_report.Report = doc; // the Tag stays: the next save stores it as this template
    return true;
}
