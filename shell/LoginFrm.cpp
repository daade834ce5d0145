/*
 * Asks for a login id and password and makes the operator current only after the password is
 * checked. CloseQuery checks the pair when the dialog would close as accepted, and Enter in either
 * box asks for that close; a failed check keeps the dialog open with the password selected.
 */
#include "shell/LoginFrm.h"

#include "core/Configer.h"
#include "core/LoginIdList.h"
#include "core/Operator.h"
#include "ui/TzdComboBox.h"
#include "ui/TzdEdit.h"

#include <QFormLayout>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QScreen>
#include <QVBoxLayout>

TLoginFrm::TLoginFrm(QWidget *owner) : TADlgFrm(owner)
{
    setObjectName(QStringLiteral("LoginFrm"));
    setWindowTitle(QStringLiteral("登陆"));
    // Centred on the screen rather than at the cursor.
    SetFormStyle(TFormStyle::fsEmbedded);

    m_loginId = new TzdComboBox;
    m_loginId->setObjectName(QStringLiteral("edtLoginId1"));
    m_loginId->setEditable(true);
    // Typed ids are not added to the list.
    m_loginId->setInsertPolicy(QComboBox::NoInsert);
    m_password = new TzdEdit;
    m_password->setObjectName(QStringLiteral("edtPassword1"));
    m_password->setEchoMode(QLineEdit::Password);
    // Enter must not move the focus on, so that returnPressed below closes the dialog as accepted.
    m_password->SetTabOnEnter(false);

    auto *hint = new QLabel(QStringLiteral("请输入您的用户名和密码:"));
    auto *idLabel = new QLabel(QStringLiteral("用户名(&U)"));
    idLabel->setBuddy(m_loginId);
    auto *pwLabel = new QLabel(QStringLiteral("密码(&P)"));
    pwLabel->setBuddy(m_password);
    auto *form = new QFormLayout;
    form->addRow(idLabel, m_loginId);
    form->addRow(pwLabel, m_password);
    auto *layout = new QVBoxLayout(ClientArea());
    layout->setContentsMargins(24, 16, 24, 8);
    layout->addWidget(hint);
    layout->addLayout(form);
    layout->addStretch();
    resize(360, 200);

    m_loginId->addItems(LoginIdList());
    const QString last = TConfiger::GetLastLoginId();
    // Falls back to "sa" when no id has been remembered.
    m_loginId->setEditText(last.isEmpty() ? QStringLiteral("sa") : last);
    connect(m_password, &QLineEdit::returnPressed, this, [this] { done(Accepted); });
    // Enter in the id logs in as well; a wrong password leaves the focus in its box.
    m_loginId->SetTabOnEnter(false);
    connect(m_loginId->lineEdit(), &QLineEdit::returnPressed, this, [this] { done(Accepted); });
}

bool TLoginFrm::Execute(QWidget *owner)
{
    TLoginFrm dialog(owner);
    return dialog.exec() == Accepted;
}

bool TLoginFrm::CloseQuery(int result)
{
    // Any close other than accepted is allowed without a check.
    if (result != Accepted)
        return true;
    const QString loginId = m_loginId->currentText();
    // A fresh operator for every attempt, so that a row loaded by an earlier try never
    // stands in for an id that does not exist.
    TOperator candidate;
    // The order matters: the current operator is only loaded after the candidate's password
    // matched, so a failed try leaves it as it was.
    if (candidate.Load(loginId) && candidate.CheckPassword(m_password->text()) &&
        CurrentOperator().Load(loginId)) {
        TConfiger::SetLastLoginId(loginId);
        return true;
    }
    m_password->setFocus();
    // With the password selected, the next keystrokes replace it; false keeps the dialog open.
    m_password->selectAll();
    return false;
}

void TLoginFrm::showEvent(QShowEvent *event)
{
    TADlgFrm::showEvent(event);
    if (const QScreen *screen = QGuiApplication::primaryScreen()) {
        QRect r = frameGeometry();
        // The available geometry leaves out panels and taskbars; without a primary screen the
        // dialog stays where it was placed.
        r.moveCenter(screen->availableGeometry().center());
        move(r.topLeft());
    }
    // The id is already filled in, so the cursor starts in the password box.
    m_password->setFocus();
}
