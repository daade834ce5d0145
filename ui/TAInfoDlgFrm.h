/*
 * Declares the information window: a client area for a derived window's controls, with Close and
 * Help under it. It has no CloseQuery, so Close rejects with no check of its own.
 */
#pragma once

#include "ui/FormBase.h"

#include <QDialog>

class QPushButton;

// Information window with Close and Help buttons at the bottom right.
class TAInfoDlgFrm : public QDialog, public TFormBase
{
    Q_OBJECT

public:
    explicit TAInfoDlgFrm(QWidget *owner = nullptr);

    QWidget *ClientArea() const { return m_client; }
    QPushButton *CloseBtn1() const { return m_close; }
    QPushButton *HelpBtn1() const { return m_help; }

protected:
    void CloseBtn1Click() { reject(); }
    void HelpBtn1Click() { ShowHelp(QString()); }

    void showEvent(QShowEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;

private:
    QWidget *m_client;
    QPushButton *m_close;
    QPushButton *m_help;
};
