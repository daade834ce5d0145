#pragma once

// The operators and their rights, the operator editor and the change-password dialog.

#include "core/Operator.h"
#include "core/Rights.h"
#include "core/masterdata/Records.h"
#include "ui/FormBase.h"
#include "ui/ModalWindow.h"
#include "ui/TADlgFrm.h"

#include <functional>

class QCheckBox;
class QListWidget;
class QPushButton;
class TComboBox;
class TzdEdit;

class TOperatorEditorFrm : public QDialog, public TFormBase
{
    Q_OBJECT

public:
    explicit TOperatorEditorFrm(QWidget *owner = nullptr);

    void SetRights(const TRightItems &items);
    void SetOperator(const ROperator &op);
    // The checked rights, then the rights of the shown operator that the list does not offer.
    QString RightsText() const;

    // Stores the record; clearPassword: the empty password was asked for.
    std::function<bool(const ROperator &op, bool clearPassword)> OnSave;

    void btnOk1Click();

private:
    void showEmployeeContact();

    TzdEdit *m_userId;
    TComboBox *m_employee;
    TzdEdit *m_contact;
    TzdEdit *m_note;
    TzdEdit *m_password1;
    TzdEdit *m_password2;
    QCheckBox *m_clearPassword;
    QListWidget *m_rights;
    QString m_unseenRights;
};

class TOperatorsFrm : public TModalWindow
{
    Q_OBJECT

public:
    explicit TOperatorsFrm(QWidget *owner = nullptr);

    QListWidget *ListView1() const { return m_list; }
    void btnProp1Click();
    void Button2Click();
    void btnDelete1Click();

private:
    void addIcon(const ROperator &op);
    void updateButtons();

    QListWidget *m_list;
    QPushButton *m_prop;
    QPushButton *m_delete;
};

class TPasswordChangerFrm : public TADlgFrm
{
    Q_OBJECT

public:
    explicit TPasswordChangerFrm(QWidget *owner = nullptr);

    QString UserId() const;
    void SetUserId(const QString &id);
    QString PrePasswd() const;
    QString NewPasswd() const;

protected:
    bool CloseQuery(int result) override;

private:
    TzdEdit *m_userId;
    TzdEdit *m_password;
    TzdEdit *m_new1;
    TzdEdit *m_new2;
};

// The password dialog behind ChangePassword, and the operators window with the facade.
void RegisterOperatorWindows();
