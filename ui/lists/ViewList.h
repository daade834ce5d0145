#pragma once

// The master-data lists: a record set of one kind with the operations that the picker, the
// list windows and the lookups run without knowing the kind. Each kind is a short
// description (TListKind); the scheme is written once in TViewList.

#include "core/DataSet.h"
#include "core/Errors.h"
#include "core/Messages.h"
#include "core/Operator.h"

#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>
#include <functional>

class TDataSet;
class TField;

// What the picker, the list windows and the lookups do with a list of any kind.
class IViewList
{
public:
    virtual ~IViewList() = default;
    virtual void Add() = 0;
    virtual void Edit() = 0;
    virtual void Delete() = 0;
    virtual void Refresh() = 0; // reopens the list's rows
    virtual void Print() = 0;
    virtual void EnumSearchFields(const std::function<void(TField *)> &proc) = 0;
    // Hands the current record to the caller's callback; its answer.
    virtual bool Select() = 0;
    virtual bool Import() = 0;
    virtual TDataSet &Rows() = 0;
    // False for a kind that has no editor: Add and Edit open nothing.
    virtual bool CanEdit() const { return true; }
};

// The save callback that an editor runs on OK; it closes only when this returns true.
template <class R> using TSaveRecord = std::function<bool(R &)>;
// An editor dialog of one kind: shows the record modally and saves through the callback.
// onDelete is given by the kinds whose editor can also delete (suppliers), else empty.
template <class R>
using TRecordEditor = std::function<void(R &record, const TSaveRecord<R> &save,
                                         const std::function<bool(int id)> &onDelete)>;

// The editor dialogs by name, filled by the windows that build them; a kind whose editor is
// not installed opens nothing.
template <class R> QHash<QString, TRecordEditor<R>> &RecordEditors()
{
    static QHash<QString, TRecordEditor<R>> editors;
    return editors;
}
template <class R> void SetRecordEditor(const QString &name, TRecordEditor<R> editor)
{
    RecordEditors<R>().insert(name, std::move(editor));
}

// The one record of the name-and-note dictionaries' shared editor.
struct RFnItem
{
    int Id = 0;
    QString Name, Note;
};
inline const QString FnItemEditor = QStringLiteral("TFnItemEditorFrm");

// Prints data sets as "d0", "d1", ... with the templates of a report group (the report
// chooser); a hook set here (tests) replaces the chooser.
using TPrintDataSets = std::function<void(const QList<TDataSet *> &dataSets, int reportGroup)>;
TPrintDataSets &PrintDataSetsHook();
void PrintDataSets(const QList<TDataSet *> &dataSets, int reportGroup);

// Deletes through the kind's class Delete; a database error is told with the integrity text
// and the row stays. True when the row went.
bool DeleteWithIntegrityText(const std::function<bool()> &deleteStored);
QString IntegrityText();

// One kind of list: its right, editor, blank record, report group, picker layout, search
// fields and importer.
template <class R> struct TListKind
{
    int right = 0;
    QString editor;           // name among RecordEditors; empty: none
    bool fnItem = false;      // the shared name-and-note editor
    bool editOnEmpty = false; // Edit on an empty list opens the editor on a blank record
    bool namedDelete = true;  // the delete question names the record (else "当前记录")
    bool editorDeletes = false;
    bool loadForEdit = false; // Edit reads the full record first
    std::function<R()> blank = [] { return R{}; };
    int reportGroup = 0;
    int pickerLayout = 0;
    QStringList searchFields;
    std::function<bool()> import; // empty: no importer
};

// The name-and-note dictionaries: one shared editor, Edit on an empty list adds.
template <class R> TListKind<R> FnItemListKind(int right, int reportGroup, int layout)
{
    TListKind<R> k;
    k.right = right;
    k.fnItem = true;
    k.editOnEmpty = true;
    k.reportGroup = reportGroup;
    k.pickerLayout = layout;
    return k;
}

template <class R>
TListKind<R> EditorListKind(int right, const QString &editor, R (*blank)(), int reportGroup,
                            int layout)
{
    TListKind<R> k;
    k.right = right;
    k.editor = editor;
    k.blank = blank;
    k.reportGroup = reportGroup;
    k.pickerLayout = layout;
    return k;
}

// The list scheme over a master-data set.
template <class Set> class TViewList : public Set, public IViewList
{
public:
    using R = typename Set::Record;

    explicit TViewList(TListKind<R> kind) : m_kind(std::move(kind)) {}

    const TListKind<R> &ListKind() const { return m_kind; }
    TDataSet &Rows() override { return *this; }
    bool CanEdit() const override { return m_kind.fnItem || !EditorName().isEmpty(); }

    // The caller that wants picks: receives the current record, its answer decides.
    std::function<bool(const R &)> OnSelectRecord;

    void Add() override
    {
        CheckRight(m_kind.right);
        R r = BlankRecord();
        openEditor(r);
    }
    void Edit() override
    {
        CheckRight(m_kind.right);
        R r;
        if (this->IsEmpty()) {
            if (!m_kind.editOnEmpty)
                return;
            r = m_kind.blank();
        } else {
            r = this->AsData();
        }
        if constexpr (requires { Set::Load(0, r); })
            if (m_kind.loadForEdit && !Set::Load(r.Id, r))
                return;
        openEditor(r);
    }
    void Delete() override
    {
        CheckRight(m_kind.right);
        if (!this->Active() || this->IsEmpty())
            return;
        const R r = this->AsData();
        if (!ConfirmDelete(m_kind.namedDelete ? r.Name : QString()))
            return;
        DeleteWithIntegrityText([this, &r] {
            if (!Set::Delete(r.Id))
                return false;
            this->TDataSet::Delete();
            return true;
        });
    }
    void Refresh() override { Reopen(); }
    void Print() override { PrintDataSets({static_cast<TDataSet *>(this)}, m_kind.reportGroup); }
    void EnumSearchFields(const std::function<void(TField *)> &proc) override
    {
        for (const QString &name : m_kind.searchFields)
            if (TField *f = this->FindField(name))
                proc(f);
    }
    bool Select() override
    {
        // An empty list picks nothing: no blank record reaches the caller.
        if (!OnSelectRecord || !this->Active() || this->IsEmpty())
            return false;
        return OnSelectRecord(this->AsData());
    }
    bool Import() override
    {
        if (!m_kind.import) {
            ShowMessage({MsgKind::Information,
                         MsgButtons::Ok,
                         QStringLiteral("\r\n不支持导入功能,请手工录入\t"),
                         {}});
            return false;
        }
        CheckRight(m_kind.right);
        return m_kind.import();
    }

    // The editor that Add and Edit open (the stock-check ware list opens another).
    virtual QString EditorName() const { return m_kind.editor; }

    // The editor's save: stored first, then shown in the open rows without a reload.
    bool SaveRecord(R &r) { return this->SaveRow(r); }
    // The supplier editor's delete: the stored row, then the shown one whatever the result.
    bool EditorDelete(int id)
    {
        const bool ok = Set::Delete(id);
        if (this->Active() && this->Locate(QStringLiteral("Id"), id))
            this->TDataSet::Delete();
        return ok;
    }

protected:
    virtual R BlankRecord() const { return m_kind.blank(); }
    virtual void Reopen() { this->OpenAll(); }

private:
    void openEditor(R &r)
    {
        const TSaveRecord<R> save = [this](R &rec) { return SaveRecord(rec); };
        if constexpr (requires { r.Note; })
            if (m_kind.fnItem) {
                openFnItemEditor(r, save);
                return;
            }
        const TRecordEditor<R> editor = RecordEditors<R>().value(EditorName());
        if (!editor)
            return;
        std::function<bool(int)> onDelete;
        if (m_kind.editorDeletes)
            onDelete = [this](int id) { return EditorDelete(id); };
        editor(r, save, onDelete);
    }
    // The name-and-note kinds share one editor over Id, Name and Note.
    void openFnItemEditor(R &r, const TSaveRecord<R> &save)
    {
        const TRecordEditor<RFnItem> editor = RecordEditors<RFnItem>().value(FnItemEditor);
        if (!editor)
            return;
        RFnItem item{r.Id, r.Name, r.Note};
        const TSaveRecord<RFnItem> saveItem = [&save](RFnItem &i) {
            R rec{};
            rec.Id = i.Id;
            rec.Name = i.Name;
            rec.Note = i.Note;
            if (!save(rec))
                return false;
            i.Id = rec.Id;
            return true;
        };
        editor(item, saveItem, {});
    }

    const TListKind<R> m_kind;
};
