#include "ui/TaFrm.h"

#include <QMouseEvent>
#include <QShowEvent>

TaFrm::TaFrm(QWidget *owner) : QWidget(owner, Qt::Window), TFormBase(this)
{
    resize(352, 306);
}

void TaFrm::showEvent(QShowEvent *event)
{
    // A window restored by the window manager keeps its place.
    if (!event->spontaneous())
        DoShow();
    QWidget::showEvent(event);
}

void TaFrm::mousePressEvent(QMouseEvent *event)
{
    if (!BorderlessMousePress(event))
        QWidget::mousePressEvent(event);
}
