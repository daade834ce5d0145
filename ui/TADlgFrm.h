#pragma once

#include "ui/FormBase.h"

#include <QDialog>

class QFrame;
class QPushButton;

// Modal dialog with OK, Cancel and Help buttons at the bottom right. Derived dialogs put
// their controls on ClientArea() and may refuse to close in CloseQuery().
class TADlgFrm : public QDialog, public TFormBase
{
    Q_OBJECT

public:
    explicit TADlgFrm(QWidget *owner = nullptr);

    QWidget *ClientArea() const { return m_client; }
    QPushButton *OkBtn1() const { return m_ok; }
    QPushButton *CancelBtn1() const { return m_cancel; }
    QPushButton *HelpBtn1() const { return m_help; }

    void done(int result) override;

protected:
    // Asked before the dialog closes with the result; false keeps it open.
    virtual bool CloseQuery(int result) { return true; }

    void OkBtn1Click() { done(Accepted); }
    void CancelBtn1Click() { done(Rejected); }
    void HelpBtn1Click() { ShowHelp(QString()); }

    void showEvent(QShowEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;

private:
    QWidget *m_client;
    QFrame *m_bevel;
    QPushButton *m_ok;
    QPushButton *m_cancel;
    QPushButton *m_help;
};
