#pragma once

#include "ui/TADlgFrm.h"

class TzdComboBox;
class TzdEdit;

// The login dialog: a login id from the list (or typed) and its password. Closing with OK
// succeeds only for a known id with the right password; the operator is then the current
// one and the id is remembered in cfg.ini.
class TLoginFrm : public TADlgFrm
{
    Q_OBJECT

public:
    explicit TLoginFrm(QWidget *owner = nullptr);

    // Shows the dialog modally; true when an operator logged in.
    static bool Execute(QWidget *owner = nullptr);

    TzdComboBox *edtLoginId1() const { return m_loginId; }
    TzdEdit *edtPassword1() const { return m_password; }

protected:
    bool CloseQuery(int result) override;
    void showEvent(QShowEvent *event) override;

private:
    TzdComboBox *m_loginId;
    TzdEdit *m_password;
};
