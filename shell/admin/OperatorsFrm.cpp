/*
 * Builds three admin dialogs and registers the windows the mall can open. The operators window
 * loads every operator through TOperatorSet, keeps each full ROperator record in its list item's
 * UserRole data, and shows it by login name. The Properties and Add buttons open
 * TOperatorEditorFrm: SetRights must run before SetOperator, because SetOperator checks the
 * offered items by right number. The editor only validates its fields and builds an ROperator; its
 * OnSave callback, set by the window, does the storing and updates the list. A rights value is a
 * run of ",n," tokens, with unknown rights carried through unchanged.
 */
#include "shell/admin/OperatorsFrm.h"

#include "shell/admin/Tell.h"

#include "core/Rights.h"
#include "core/docs/DocKind.h"
#include "core/masterdata/OperatorSet.h"
#include "core/schema/SchemaModel.h"
#include "shell/admin/HouseRightsFrm.h"
#include "shell/admin/IotypeListFrm.h"
#include "shell/admin/OptionEdtFrm.h"
#include "ui/Mall.h"
#include "ui/TzdEdit.h"
#include "ui/lists/LookupCombo.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QHash>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QRegularExpression>
#include <QSet>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace {

// Creates an unparented edit; the layout that receives it reparents it to the dialog, which then
// owns it.
TzdEdit *edit(const char *name, bool password = false)
{
    auto *e = new TzdEdit;
    e->setObjectName(QLatin1String(name));
    if (password)
        e->setEchoMode(QLineEdit::Password);
    return e;
}

QPushButton *button(const char *name, const QString &caption)
{
    auto *b = new QPushButton(caption);
    b->setObjectName(QLatin1String(name));
    return b;
}

} // namespace

// --- editor -----------------------------------------------------------------------------

TOperatorEditorFrm::TOperatorEditorFrm(QWidget *owner) : QDialog(owner), TFormBase(this)
{
    setObjectName(u"OperatorEditorFrm"_s);
    setWindowTitle(u"操作员属性"_s);
    m_userId = edit("edtUserId1");
    // Caps the login name at the width SchemaTextWidth reports for the operator table's LoginId
    // column.
    m_userId->setMaxLength(SchemaTextWidth(u"operator"_s, u"LoginId"_s));
    m_employee = new TComboBox;
    m_employee->setObjectName(u"edtName1"_s);
    m_employee->FillEmployees();
    auto *pick = button("Button3", u"..."_s);
    m_contact = edit("edtContact1");
    m_note = edit("edtNote1");
    m_password1 = edit("edtPassword1", true);
    m_password2 = edit("edtPassword2", true);
    m_clearPassword = new QCheckBox(u"清除密码(设为空密码)"_s);
    m_clearPassword->setObjectName(u"cbClearPassword1"_s);
    m_rights = new QListWidget;
    m_rights->setObjectName(u"CheckListBox1"_s);
    auto *ok = button("btnOk1", u"确定"_s);
    auto *cancel = button("btnCancel1", u"取消"_s);

    // Labels go in column 0 and editors in column 1; row() advances r so each pair gets its own
    // row.
    auto *grid = new QGridLayout(this);
    int r = 0;
    auto row = [&](const QString &label, QWidget *w) {
        grid->addWidget(new QLabel(label), r, 0);
        grid->addWidget(w, r++, 1);
    };
    row(u"登陆名"_s, m_userId);
    auto *employee = new QWidget;
    auto *employeeRow = new QHBoxLayout(employee);
    employeeRow->setContentsMargins(0, 0, 0, 0);
    employeeRow->addWidget(m_employee, 1);
    employeeRow->addWidget(pick);
    row(u"姓名"_s, employee);
    row(u"联系方式"_s, m_contact);
    row(u"备注"_s, m_note);
    row(u"密码"_s, m_password1);
    row(u"验证密码"_s, m_password2);
    grid->addWidget(m_clearPassword, r++, 1);
    grid->addWidget(new QLabel(u"权限"_s), 0, 2);
    // The rights list starts at row 1 and spans r rows: after six row() calls and the checkbox, r
    // is 7, so the list covers rows 1 to 7 and the buttons go on row 8.
    grid->addWidget(m_rights, 1, 2, r, 1);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(ok);
    buttons->addWidget(cancel);
    grid->addLayout(buttons, r + 1, 0, 1, 3);
    resize(560, 400);

    // Choosing an employee refills the contact edit from that employee's Tel.
    connect(m_employee, &QComboBox::currentIndexChanged, this,
            &TOperatorEditorFrm::showEmployeeContact);
    // The combo is the context object, so the connection ends when the combo is destroyed.
    connect(pick, &QPushButton::clicked, m_employee, [this] { m_employee->PickEmployee(); });
    // A double-click toggles the item's check state, as a click on the box would.
    connect(m_rights, &QListWidget::itemDoubleClicked, this, [](QListWidgetItem *item) {
        item->setCheckState(item->checkState() == Qt::Checked ? Qt::Unchecked : Qt::Checked);
    });
    connect(ok, &QPushButton::clicked, this, &TOperatorEditorFrm::btnOk1Click);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
}

void TOperatorEditorFrm::showEmployeeContact()
{
    // With no employee chosen (index -1), the contact edit keeps whatever it holds.
    if (m_employee->currentIndex() < 0)
        return;
    REmployee e;
    m_employee->GetEmployee(e);
    m_contact->setText(e.Tel);
}

// Items are appended and start unchecked; each keeps its right number in UserRole, which
// SetOperator and RightsText match on.
void TOperatorEditorFrm::SetRights(const TRightItems &items)
{
    for (const RRightItem &i : items) {
        auto *item = new QListWidgetItem(i.Caption, m_rights);
        item->setData(Qt::UserRole, i.Right);
        item->setCheckState(Qt::Unchecked);
    }
}

void TOperatorEditorFrm::SetOperator(const ROperator &op)
{
    m_userId->setText(op.LoginId);
    // An operator with a login name cannot be renamed; only an empty name leaves the edit open.
    m_userId->setEnabled(op.LoginId.isEmpty());
    // The stored password is never shown: the edits stay empty and mean "keep".
    m_password1->clear();
    m_password2->clear();
    // The contact is the employee's; the operators' list reads none of its own, so only a
    // contact the record carries replaces it.
    if (op.EmployeeId.isValid() && !op.EmployeeId.isNull()) {
        m_employee->SelectRecord<REmployee>(op.EmployeeId.toInt());
        showEmployeeContact();
    }
    if (!op.Contact.isEmpty())
        m_contact->setText(op.Contact);
    m_note->setText(op.Note);
    QStringList unseen;
    // Each ",n," token is matched separately. For example, ",3,,17," against a list that offers
    // only 3 checks item 3 and leaves ",17," in m_unseenRights.
    static const QRegularExpression number(u",(\\d+),"_s);
    for (auto it = number.globalMatch(op.Rights); it.hasNext();) {
        const int right = it.next().captured(1).toInt();
        bool offered = false;
        // Every item with the matching number is checked, not just the first one.
        for (int i = 0; i < m_rights->count(); ++i)
            if (m_rights->item(i)->data(Qt::UserRole).toInt() == right) {
                m_rights->item(i)->setCheckState(Qt::Checked);
                offered = true;
            }
        if (!offered)
            unseen << u",%1,"_s.arg(right);
    }
    m_unseenRights = unseen.join(QString());
}

QString TOperatorEditorFrm::RightsText() const
{
    QString text;
    for (int i = 0; i < m_rights->count(); ++i)
        if (m_rights->item(i)->checkState() == Qt::Checked)
            text += u",%1,"_s.arg(m_rights->item(i)->data(Qt::UserRole).toInt());
    // With 3 and 5 checked and ",17," unseen, the result is ",3,,5,,17,".
    return text + m_unseenRights;
}

void TOperatorEditorFrm::btnOk1Click()
{
    if (m_userId->text().isEmpty()) {
        Tell(u"必须填写登陆名."_s);
        m_userId->setFocus();
        return;
    }
    // On a mismatch, both edits are cleared so the password is typed fresh twice.
    if (m_password1->text() != m_password2->text()) {
        Tell(u"两次输入的密码不一样,请重新输入."_s);
        m_password1->clear();
        m_password2->clear();
        m_password1->setFocus();
        return;
    }
    ROperator op;
    op.LoginId = m_userId->text();
    // An empty password is passed on together with the clear flag, so OnSave can tell "keep" apart
    // from "set empty".
    op.Password = m_password1->text();
    op.Rights = RightsText();
    op.Note = m_note->text();
    // With no employee chosen, EmployeeId, Name and Contact keep their ROperator defaults.
    if (m_employee->currentIndex() >= 0) {
        REmployee e;
        m_employee->GetEmployee(e);
        op.EmployeeId = e.Id;
        op.Name = e.Name;
        op.Contact = m_contact->text();
    }
    // The dialog stays open when OnSave is unset or returns false, so the user can correct the
    // input and try again.
    if (OnSave && OnSave(op, m_clearPassword->isChecked()))
        accept();
}

// --- operators window -------------------------------------------------------------------

TOperatorsFrm::TOperatorsFrm(QWidget *owner) : TModalWindow(owner)
{
    setObjectName(u"OperatorsFrm"_s);
    setWindowTitle(u"操作员及权限"_s);
    resize(480, 340);
    m_list = new QListWidget;
    m_list->setObjectName(u"ListView1"_s);
    m_list->setViewMode(QListView::IconMode);
    m_prop = button("btnProp1", u"属性"_s);
    auto *add = button("Button2", u"添加"_s);
    m_delete = button("btnDelete1", u"删除"_s);
    auto *closeButton = button("btnClose1", u"关闭"_s);
    auto *main = new QHBoxLayout(this);
    auto *left = new QVBoxLayout;
    left->addWidget(new QLabel(u"用户列表"_s));
    left->addWidget(m_list, 1);
    main->addLayout(left, 1);
    auto *buttons = new QVBoxLayout;
    for (QPushButton *b : {m_prop, add, m_delete, closeButton})
        buttons->addWidget(b);
    buttons->addStretch(1);
    main->addLayout(buttons);

    ROperators ops;
    TOperatorSet::GetOperators(ops);
    for (const ROperator &op : ops)
        addIcon(op);
    // Nothing is selected yet, so Properties and Delete start disabled.
    updateButtons();
    connect(m_list, &QListWidget::itemSelectionChanged, this, &TOperatorsFrm::updateButtons);
    connect(m_list, &QListWidget::itemDoubleClicked, this, &TOperatorsFrm::btnProp1Click);
    connect(m_prop, &QPushButton::clicked, this, &TOperatorsFrm::btnProp1Click);
    connect(add, &QPushButton::clicked, this, &TOperatorsFrm::Button2Click);
    connect(m_delete, &QPushButton::clicked, this, &TOperatorsFrm::btnDelete1Click);
    connect(closeButton, &QPushButton::clicked, this, [this] { CloseWith(mrCancel); });
}

void TOperatorsFrm::addIcon(const ROperator &op)
{
    auto *item = new QListWidgetItem(op.LoginId, m_list);
    // The item text is the login name, which delete uses as the key; the data holds the whole
    // record for the editor.
    item->setData(Qt::UserRole, QVariant::fromValue(op));
}

void TOperatorsFrm::updateButtons()
{
    const bool selected = !m_list->selectedItems().isEmpty();
    m_prop->setEnabled(selected);
    m_delete->setEnabled(selected);
}

void TOperatorsFrm::btnProp1Click()
{
    if (m_list->selectedItems().isEmpty())
        return;
    // Only the first selected item is edited.
    QListWidgetItem *item = m_list->selectedItems().first();
    TOperatorEditorFrm editor(this);
    editor.SetRights(OfferedRights());
    editor.SetOperator(item->data(Qt::UserRole).value<ROperator>());
    editor.OnSave = [item](const ROperator &op, bool clearPassword) {
        if (!TOperatorSet::Save(op, clearPassword))
            return false;
        ROperator shown = op;
        // The stored copy drops the typed password, so the list keeps no password text.
        shown.Password.clear();
        item->setData(Qt::UserRole, QVariant::fromValue(shown));
        return true;
    };
    editor.exec();
}

void TOperatorsFrm::Button2Click()
{
    TOperatorEditorFrm editor(this);
    editor.SetRights(OfferedRights());
    editor.OnSave = [this](const ROperator &op, bool clearPassword) {
        // A new operator never replaces one that exists.
        if (op.LoginId.compare(u"sa"_s, Qt::CaseInsensitive) == 0 ||
            TOperatorSet::Exists(op.LoginId)) {
            Tell(u"\r\n登陆名 %1 已经存在,请换一个.\t"_s.arg(op.LoginId));
            // Returning false keeps the editor open, with the login name still editable.
            return false;
        }
        if (!TOperatorSet::Save(op, clearPassword))
            return false;
        ROperator shown = op;
        shown.Password.clear();
        addIcon(shown);
        return true;
    };
    editor.exec();
}

void TOperatorsFrm::btnDelete1Click()
{
    if (m_list->selectedItems().isEmpty())
        return;
    QListWidgetItem *item = m_list->selectedItems().first();
    if (!ConfirmDelete(item->text()))
        return;
    // The operator is deleted by its login name. updateButtons runs afterwards because removing
    // the item can leave nothing selected.
    TOperatorSet::Delete(item->text());
    delete item;
    updateButtons();
}

// --- password ---------------------------------------------------------------------------

TPasswordChangerFrm::TPasswordChangerFrm(QWidget *owner) : TADlgFrm(owner)
{
    setObjectName(u"PasswordChangerFrm"_s);
    setWindowTitle(u"更改密码"_s);
    m_userId = edit("edtUserId1");
    // Read-only: the user is set by SetUserId, not typed.
    m_userId->setReadOnly(true);
    m_password = edit("edtPassword1", true);
    m_new1 = edit("edtNewPassword1", true);
    m_new2 = edit("edtNewPassword2", true);
    auto *grid = new QGridLayout(ClientArea());
    int r = 0;
    for (auto [label, w] : {std::pair{u"当前用户"_s, m_userId},
                            {u"当前密码"_s, m_password},
                            {u"新密码"_s, m_new1},
                            {u"新密码验证"_s, m_new2}}) {
        grid->addWidget(new QLabel(label), r, 0);
        grid->addWidget(w, r++, 1);
    }
    resize(360, 220);
}

QString TPasswordChangerFrm::UserId() const
{
    return m_userId->text();
}
void TPasswordChangerFrm::SetUserId(const QString &id)
{
    m_userId->setText(id);
}
QString TPasswordChangerFrm::PrePasswd() const
{
    return m_password->text();
}
QString TPasswordChangerFrm::NewPasswd() const
{
    return m_new1->text();
}

// Cancel always closes. OK closes only when the two new passwords match; on a mismatch both are
// cleared and the dialog stays open. The current password is only handed on through PrePasswd.
bool TPasswordChangerFrm::CloseQuery(int result)
{
    if (result != Accepted || m_new1->text() == m_new2->text())
        return true;
    Tell(u"两次输入的新密码不一样,请确认并重新输入."_s);
    m_new1->clear();
    m_new2->clear();
    m_new1->setFocus();
    return false;
}

namespace {

// Adapts the dialog to IPasswordChanger. The dialog is a member with no owner, so it lives and
// dies with the adapter.
class PasswordChanger : public IPasswordChanger
{
public:
    void SetUserId(const QString &userId) override { m_frm.SetUserId(userId); }
    // True only when the dialog ends with Accepted.
    bool Execute() override { return m_frm.exec() == QDialog::Accepted; }
    QString PrePasswd() const override { return m_frm.PrePasswd(); }
    QString NewPasswd() const override { return m_frm.NewPasswd(); }

private:
    TPasswordChangerFrm m_frm;
};

} // namespace

void RegisterOperatorWindows()
{
    // Each request gets a new adapter, and with it a new dialog.
    SetPasswordChangerFactory([] { return std::make_unique<PasswordChanger>(); });
    Tmall::RegisterWindowOpener(TMallWindow::Operators, [](const TOpenRequest &r) {
        // The window lives on the stack until ShowModal returns, and the opener then reports
        // success.
        TOperatorsFrm frm(r.owner);
        frm.ShowModal();
        return true;
    });
    Tmall::RegisterWindowOpener(TMallWindow::HouseRights, [](const TOpenRequest &r) {
        return THouseRightsFrm::Execute(r.owner);
    });
    Tmall::RegisterWindowOpener(TMallWindow::Options, [](const TOpenRequest &r) {
        return TOptionEdtFrm::Execute(r.owner);
    });
    // A new window at every opening.
    Tmall::RegisterWindowOpener(TMallWindow::IotypeList, [](const TOpenRequest &) {
        auto *frm = new TIotypeListFrm;
        // Nothing keeps the pointer, so the window deletes itself when it is closed.
        frm->setAttribute(Qt::WA_DeleteOnClose);
        frm->show();
        return true;
    });
}
