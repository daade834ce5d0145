/*
 * Builds the information window: a client area above Close and Help, Close rejecting the dialog
 * and Help opening help with an empty topic. Its show and mouse handling match the OK/Cancel
 * dialog's: the size is fixed and DoShow run only on shows the program makes, and presses
 * BorderlessMousePress takes go no further.
 */
#include "ui/TAInfoDlgFrm.h"

#include "ui/DialogButtons.h"

#include <QMouseEvent>
#include <QPushButton>
#include <QShowEvent>

TAInfoDlgFrm::TAInfoDlgFrm(QWidget *owner) : QDialog(owner), TFormBase(this)
{
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);
    m_client = new QWidget(this);
    m_client->setObjectName(QStringLiteral("ClientArea"));
    m_close = MakeDialogButton(this, QStringLiteral("CloseBtn1"), QStringLiteral("关闭"));
    m_help = MakeDialogButton(this, QStringLiteral("HelpBtn1"), QStringLiteral("帮助"));
    LayoutDialog(this, m_client, {m_close, m_help});
    connect(m_close, &QPushButton::clicked, this, &TAInfoDlgFrm::CloseBtn1Click);
    connect(m_help, &QPushButton::clicked, this, &TAInfoDlgFrm::HelpBtn1Click);
    resize(469, 265);
}

void TAInfoDlgFrm::showEvent(QShowEvent *event)
{
    if (!event->spontaneous()) {
        FixDialogSize(this);
        DoShow();
    }
    QDialog::showEvent(event);
}

void TAInfoDlgFrm::mousePressEvent(QMouseEvent *event)
{
    if (!BorderlessMousePress(event))
        QDialog::mousePressEvent(event);
}
