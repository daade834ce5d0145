/*
 * Builds the OK/Cancel/Help dialog: a client area for a derived dialog's controls above the three
 * buttons, each wired to its click handler. OK, Cancel and anything else that ends the dialog
 * through done first ask CloseQuery, and the dialog stays open when it answers false.
 */
#include "ui/TADlgFrm.h"

#include "ui/DialogButtons.h"

#include <QFrame>
#include <QMouseEvent>
#include <QPushButton>
#include <QShowEvent>
#include <QVBoxLayout>

TADlgFrm::TADlgFrm(QWidget *owner) : QDialog(owner), TFormBase(this)
{
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);
    m_client = new QWidget(this);
    m_client->setObjectName(QStringLiteral("ClientArea"));
    m_ok = MakeDialogButton(this, QStringLiteral("OkBtn1"), QStringLiteral("确定(&O)"));
    m_cancel = MakeDialogButton(this, QStringLiteral("CancelBtn1"), QStringLiteral("取消"));
    m_help = MakeDialogButton(this, QStringLiteral("HelpBtn1"), QStringLiteral("帮助"));
    m_bevel = LayoutDialog(this, m_client, {m_ok, m_cancel, m_help});
    connect(m_ok, &QPushButton::clicked, this, &TADlgFrm::OkBtn1Click);
    connect(m_cancel, &QPushButton::clicked, this, &TADlgFrm::CancelBtn1Click);
    connect(m_help, &QPushButton::clicked, this, &TADlgFrm::HelpBtn1Click);
    resize(469, 270);
}

void TADlgFrm::done(int result)
{
    if (!CloseQuery(result))
        return;
    QDialog::done(result);
}

void TADlgFrm::showEvent(QShowEvent *event)
{
    // Only a show the program makes, not one the window system sends, fixes the size and runs
    // DoShow.
    if (!event->spontaneous()) {
        FixDialogSize(this);
        DoShow();
    }
    QDialog::showEvent(event);
}

void TADlgFrm::mousePressEvent(QMouseEvent *event)
{
    // A press BorderlessMousePress takes goes no further; any other reaches the dialog as usual.
    if (!BorderlessMousePress(event))
        QDialog::mousePressEvent(event);
}
