#pragma once

// The master-data editor dialogs: one scheme (show the record, check the required fields in
// order, hand the record to the list's save, close only when it stored it); each kind states
// its caption, right, controls and required fields.

#include "core/Messages.h"
#include "core/Operator.h"
#include "core/masterdata/MasterKind.h"
#include "core/masterdata/Records.h"
#include "ui/TADlgFrm.h"
#include "ui/lists/ViewList.h"

#include <QHash>
#include <QList>
#include <QStringList>
#include <QVariant>
#include <functional>

class QGridLayout;

enum class TEditorControl {
    Text,         // a line edit: QString
    Number,       // a right-aligned number edit: empty is Null
    Memo,         // a memo: QString
    Combo,        // a fixed list: its text
    EditCombo,    // an editable combo filled from an option list: its text
    CataEdit,     // a read-only edit holding a category, "..." picks one: RWareCata
    DistrictEdit, // a read-only edit holding a district, "..." picks one: RDistrict
    CataCombo,    // every category by path, "..." opens the class-ware dialog: RWareCata
    CostCombo     // the costing methods: the Id, Null with none
};

struct TEditorControlDef
{
    QString name; // the control's objectName
    QString label;
    TEditorControl control = TEditorControl::Text;
    QStringList items; // Combo: its items
    int pickList = 0;  // EditCombo: the option list
    int maxLength = 0; // Text, Memo and EditCombo: the stored width, 0 for none
};

// A field that must be filled before the save: checked in order, the first missing one is
// told and gets the focus.
struct TEditorRequiredField
{
    QString name;
    QString message;
    bool trimmed = false; // blanks only count as empty
};

class TRecordEditorFrm : public TADlgFrm
{
    Q_OBJECT

public:
    TRecordEditorFrm(const QList<TEditorControlDef> &controls, int columns,
                     QWidget *owner = nullptr);

    QWidget *Control(const QString &name) const { return m_controls.value(name); }
    QVariant Value(const QString &name) const;
    void SetValue(const QString &name, const QVariant &value);

    void SetRequired(const QList<TEditorRequiredField> &required) { m_required = required; }
    void SetFocusControl(const QString &name) { m_focus = name; }
    // A line of advice under the fields.
    void SetNote(const QString &note);
    // Reads the controls into a record and stores it; true keeps the dialog's OK.
    std::function<bool()> OnSave;

    // The class-ware dialog's answer for the category combo: the root clears it.
    bool CataPicked(const RWareCata &cata);

protected:
    bool CloseQuery(int result) override;
    void showEvent(QShowEvent *event) override;

private:
    QWidget *makeControl(const TEditorControlDef &def);
    QString controlText(const QString &name) const;

    QHash<QString, QWidget *> m_controls;
    QHash<QString, TEditorControl> m_kinds;
    QList<TEditorRequiredField> m_required;
    QString m_focus;
    int m_columns = 1;
};

// One field of a kind: its control and how the record's value goes in and out of it.
template <class R> struct TEditorField
{
    TEditorControlDef def;
    std::function<QVariant(const R &)> get;
    std::function<void(R &, const QVariant &)> set;
};

template <class R> struct TEditorKind
{
    std::function<QString(const R &)> caption;
    int right = 0; // checked before the dialog opens; 0: the list checked its own
    int columns = 1;
    QSize size;
    QList<TEditorField<R>> fields;
    QList<TEditorRequiredField> required;
    QString focus;
    QString note;                               // a line of advice under the fields
    const TMasterKind<R> &(*store)() = nullptr; // where the record is kept: the edits' widths
};

// Field helpers: a text member, a Null-able number member, and any other control over a
// text member.
template <class R>
TEditorField<R> TextField(const QString &name, const QString &label, QString R::*member,
                          TEditorControl control = TEditorControl::Text, QStringList items = {},
                          int pickList = 0)
{
    return {{name, label, control, std::move(items), pickList},
            [member](const R &r) { return QVariant(r.*member); },
            [member](R &r, const QVariant &v) { r.*member = v.toString(); }};
}
template <class R>
TEditorField<R> NumberField(const QString &name, const QString &label, QVariant R::*member)
{
    return {{name, label, TEditorControl::Number, {}, 0},
            [member](const R &r) { return r.*member; },
            [member](R &r, const QVariant &v) { r.*member = v; }};
}

inline QString AddOrEditCaption(int id)
{
    return id > 0 ? QStringLiteral("修改") : QStringLiteral("添加");
}
inline QString NameEmptyText()
{
    return QStringLiteral("\r\n名称不能为空\t");
}

// Runs the kind's dialog modally over the record; the record takes what was saved.
template <class R>
bool RunRecordEditor(const QString &name, const TEditorKind<R> &kind, R &record,
                     const TSaveRecord<R> &save)
{
    if (kind.right)
        CheckRight(kind.right);
    QList<TEditorControlDef> defs;
    for (const TEditorField<R> &f : kind.fields) {
        defs << f.def;
        if (kind.store)
            defs.last().maxLength = StoredTextWidth(kind.store(), f.set);
    }
    TRecordEditorFrm frm(defs, kind.columns);
    frm.setObjectName(name.mid(1)); // the class name without its T
    frm.setWindowTitle(kind.caption(record));
    if (kind.size.isValid())
        frm.resize(kind.size);
    frm.SetRequired(kind.required);
    frm.SetFocusControl(kind.focus);
    frm.SetNote(kind.note);
    for (const TEditorField<R> &f : kind.fields)
        frm.SetValue(f.def.name, f.get(record));
    frm.OnSave = [&] {
        // Fields the dialog does not show pass through unchanged.
        R r = record;
        for (const TEditorField<R> &f : kind.fields)
            f.set(r, frm.Value(f.def.name));
        if (!save || !save(r))
            return false;
        record = r;
        return true;
    };
    return frm.exec() == QDialog::Accepted;
}

// Installs the eight editor dialogs under the names the lists open them by.
void InstallRecordEditors();
