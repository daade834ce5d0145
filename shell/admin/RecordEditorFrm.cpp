/*
 * Builds a record dialog from a list of TEditorControlDef. Each def makes one control, registered
 * in m_controls under its name and in m_kinds with its kind. Value and SetValue switch on that
 * kind to convert between the control and a QVariant. The controls are laid out as label/control
 * pairs in `columns` columns, with memos taking a whole row. On OK, CloseQuery checks m_required
 * in order and then calls OnSave; showEvent puts focus on the control named by m_focus.
 */
#include "shell/admin/RecordEditorFrm.h"

#include "shell/admin/Tell.h"
#include "ui/TzdEdit.h"
#include "ui/TzdMemo.h"
#include "ui/lists/Grids.h"
#include "ui/lists/LookupCombo.h"
#include "ui/lists/LookupEdit.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QShowEvent>
#include <QToolButton>

namespace {

// Puts the control and a "..." button named name + "Btn" in one row. The control is the
// connection's context, so pick stops running once the control is gone.
QWidget *withPickButton(QWidget *control, const QString &name, const std::function<void()> &pick)
{
    auto *box = new QWidget;
    auto *row = new QHBoxLayout(box);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(2);
    row->addWidget(control, 1);
    auto *button = new QToolButton;
    button->setObjectName(name + QStringLiteral("Btn"));
    button->setText(QStringLiteral("..."));
    QObject::connect(button, &QToolButton::clicked, control, pick);
    row->addWidget(button);
    return box;
}

} // namespace

TRecordEditorFrm::TRecordEditorFrm(const QList<TEditorControlDef> &controls, int columns,
                                   QWidget *owner)
    : TADlgFrm(owner)
{
    OkBtn1()->setText(QStringLiteral("确定"));
    HelpBtn1()->hide();
    auto *grid = new QGridLayout(ClientArea());
    grid->setContentsMargins(16, 12, 16, 8);
    int i = 0;
    for (const TEditorControlDef &def : controls) {
        QWidget *box = makeControl(def);
        // i counts slots; a memo rounds up to the start of the next row. With columns 2, three
        // texts fill slots 0, 1 and 2 (rows 0, 0, 1). A memo then gets row (3+1)/2*2 = 4, which is
        // grid row 2, and the next control starts at slot 6, grid row 3.
        const int row =
            def.control == TEditorControl::Memo ? (i + columns - 1) / columns * columns : i;
        const int r = row / columns;
        const int c = row % columns * 2;
        auto *label = new QLabel(def.label);
        // The buddy is the inner control that makeControl just registered, not the wrapper with
        // the pick button.
        label->setBuddy(m_controls.value(def.name));
        grid->addWidget(label, r, c,
                        def.control == TEditorControl::Memo ? Qt::AlignTop : Qt::Alignment());
        if (def.control == TEditorControl::Memo) {
            // The memo spans from column 1 to the last column, 2 * columns - 1 cells wide, and its
            // row takes the spare height.
            grid->addWidget(box, r, 1, 1, columns * 2 - 1);
            grid->setRowStretch(r, 1);
            i = row + columns;
        } else {
            grid->addWidget(box, r, c + 1);
            i = row + 1;
        }
    }
    // Kept so SetNote can span the note across every column.
    m_columns = columns;
}

void TRecordEditorFrm::SetNote(const QString &note)
{
    if (note.isEmpty())
        return;
    // This relies on the QGridLayout the constructor set on ClientArea; the note goes on the next
    // free row.
    auto *grid = static_cast<QGridLayout *>(ClientArea()->layout());
    auto *label = new QLabel(note);
    label->setObjectName(QStringLiteral("lblNote1"));
    grid->addWidget(label, grid->rowCount(), 0, 1, m_columns * 2);
}

QWidget *TRecordEditorFrm::makeControl(const TEditorControlDef &def)
{
    QWidget *control = nullptr;
    QWidget *box = nullptr;
    switch (def.control) {
    case TEditorControl::Text: {
        auto *edit = new TzdEdit;
        if (def.maxLength > 0)
            edit->setMaxLength(def.maxLength);
        control = edit;
        break;
    }
    case TEditorControl::Number: {
        auto *edit = new TzdEdit;
        edit->SetEditType(TEditType::etNumber);
        edit->setAlignment(Qt::AlignRight);
        control = edit;
        break;
    }
    case TEditorControl::Memo: {
        auto *memo = new TzdMemo;
        memo->SetMaxLength(def.maxLength);
        control = memo;
        break;
    }
    case TEditorControl::Combo: {
        auto *combo = new TComboBox;
        combo->addItems(def.items);
        // Starts with no selection, so controlText returns an empty string until the user picks an
        // entry.
        combo->setCurrentIndex(-1);
        control = combo;
        break;
    }
    case TEditorControl::EditCombo: {
        auto *combo = new TComboBox;
        combo->setEditable(true);
        if (def.maxLength > 0)
            combo->lineEdit()->setMaxLength(def.maxLength);
        combo->FillPickList(def.pickList);
        control = combo;
        break;
    }
    case TEditorControl::CataEdit: {
        auto *edit = new TEdit;
        // The text can be changed only through the pick button.
        edit->setReadOnly(true);
        control = edit;
        box = withPickButton(edit, def.name, [edit] { edit->PickWareCata(); });
        break;
    }
    case TEditorControl::DistrictEdit: {
        auto *edit = new TEdit;
        edit->setReadOnly(true);
        control = edit;
        box = withPickButton(edit, def.name, [edit] { edit->PickDistrict(); });
        break;
    }
    case TEditorControl::CataCombo: {
        auto *combo = new TComboBox;
        combo->FillWareCatas();
        control = combo;
        // The button does nothing without a pickClass hook. Otherwise it passes the current class
        // code and routes the choice back through CataPicked.
        box = withPickButton(combo, def.name, [this, combo] {
            if (!WareGridHooks().pickClass)
                return;
            RWareCata c;
            combo->GetRecord(c, NullWareCata);
            WareGridHooks().pickClass(c.Code, [this](const RWareCata &r) { return CataPicked(r); });
        });
        break;
    }
    case TEditorControl::CostCombo: {
        auto *combo = new TComboBox;
        combo->FillCostTypes();
        control = combo;
        break;
    }
    }
    control->setObjectName(def.name);
    m_controls.insert(def.name, control);
    m_kinds.insert(def.name, def.control);
    // The layout receives the wrapper when there is one; m_controls always keeps the inner
    // control.
    return box ? box : control;
}

QVariant TRecordEditorFrm::Value(const QString &name) const
{
    QWidget *w = m_controls.value(name);
    switch (m_kinds.value(name)) {
    case TEditorControl::Text:
        return static_cast<TzdEdit *>(w)->text();
    case TEditorControl::Number: {
        const QString text = static_cast<TzdEdit *>(w)->text().trimmed();
        return text.isEmpty() ? QVariant() : QVariant(text.toDouble());
    }
    case TEditorControl::Memo:
        return static_cast<TzdMemo *>(w)->toPlainText();
    case TEditorControl::Combo:
    case TEditorControl::EditCombo:
        return controlText(name);
    case TEditorControl::CataEdit: {
        RWareCata c;
        static_cast<TEdit *>(w)->GetWareCata(c);
        return QVariant::fromValue(c);
    }
    case TEditorControl::DistrictEdit: {
        RDistrict d;
        static_cast<TEdit *>(w)->GetDistrict(d);
        return QVariant::fromValue(d);
    }
    case TEditorControl::CataCombo: {
        RWareCata c;
        static_cast<TComboBox *>(w)->GetRecord(c, NullWareCata);
        return QVariant::fromValue(c);
    }
    case TEditorControl::CostCombo: {
        auto *combo = static_cast<TComboBox *>(w);
        // No selection gives a null QVariant; otherwise the result is the cost type's Id.
        if (combo->currentIndex() < 0)
            return {};
        RCostType t;
        combo->GetCostType(t);
        return t.Id;
    }
    }
    return {};
}

void TRecordEditorFrm::SetValue(const QString &name, const QVariant &value)
{
    QWidget *w = m_controls.value(name);
    switch (m_kinds.value(name)) {
    case TEditorControl::Text:
        static_cast<TzdEdit *>(w)->setText(value.toString());
        break;
    case TEditorControl::Number:
        // Null clears the edit. 'g' with 15 digits prints 12.5 as "12.5" and 1e20 as "1e+20".
        static_cast<TzdEdit *>(w)->setText(
            value.isNull() ? QString() : QString::number(value.toDouble(), 'g', 15));
        break;
    case TEditorControl::Memo:
        static_cast<TzdMemo *>(w)->setPlainText(value.toString());
        break;
    case TEditorControl::Combo:
    case TEditorControl::EditCombo: {
        auto *combo = static_cast<TComboBox *>(w);
        // An editable combo shows text it cannot find; a fixed combo given unknown text ends with
        // no selection (index -1).
        const int i = combo->findText(value.toString());
        if (combo->isEditable() && i < 0)
            combo->setEditText(value.toString());
        else
            combo->setCurrentIndex(i);
        break;
    }
    case TEditorControl::CataEdit:
        static_cast<TEdit *>(w)->WareCataPicked(value.value<RWareCata>());
        break;
    case TEditorControl::DistrictEdit: {
        auto *edit = static_cast<TEdit *>(w);
        const RDistrict d = value.value<RDistrict>();
        edit->SetDistrict(d);
        edit->setText(d.Name);
        break;
    }
    case TEditorControl::CataCombo: {
        const RWareCata c = value.value<RWareCata>();
        // Ids of 0 or below are passed as -2, as a null cost type is below.
        static_cast<TComboBox *>(w)->SelectRecord<RWareCata>(c.Id > 0 ? c.Id : -2);
        break;
    }
    case TEditorControl::CostCombo:
        static_cast<TComboBox *>(w)->SelectCostType(value.isNull() ? -2 : value.toInt());
        break;
    }
}

bool TRecordEditorFrm::CataPicked(const RWareCata &cata)
{
    // Works on the control named "edtClassName1". An Id of -1 clears the selection; any other Id
    // selects that class.
    auto *combo = static_cast<TComboBox *>(m_controls.value(QStringLiteral("edtClassName1")));
    if (cata.Id == -1)
        combo->setCurrentIndex(-1);
    else
        combo->SetRecord(cata);
    return true;
}

QString TRecordEditorFrm::controlText(const QString &name) const
{
    QWidget *w = m_controls.value(name);
    if (auto *combo = qobject_cast<QComboBox *>(w))
        return combo->isEditable() || combo->currentIndex() >= 0 ? combo->currentText() : QString();
    if (auto *memo = qobject_cast<TzdMemo *>(w))
        return memo->toPlainText();
    if (auto *edit = qobject_cast<QLineEdit *>(w))
        return edit->text();
    return {};
}

bool TRecordEditorFrm::CloseQuery(int result)
{
    if (result != Accepted)
        return true;
    // Fields are checked in list order, and the first empty one stops the close. With trimmed set,
    // "  " counts as empty.
    for (const TEditorRequiredField &f : m_required) {
        const QString text = controlText(f.name);
        if ((f.trimmed ? text.trimmed() : text).isEmpty()) {
            Tell(f.message);
            m_controls.value(f.name)->setFocus();
            return false;
        }
    }
    // Without an OnSave callback, OK never closes the dialog.
    return OnSave && OnSave();
}

void TRecordEditorFrm::showEvent(QShowEvent *event)
{
    TADlgFrm::showEvent(event);
    // An empty or unknown m_focus finds no control, and focus is left where it is.
    if (QWidget *w = m_controls.value(m_focus))
        w->setFocus();
}
