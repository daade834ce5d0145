#include "ui/TWinFrm.h"

#include <QEvent>

TWinFrm::TWinFrm(QWidget *owner) : TaFrm(owner)
{
    SetFormStyle(TFormStyle::fsStayOnTop);
    setAttribute(Qt::WA_DeleteOnClose);
    resize(638, 437);
}

bool TWinFrm::event(QEvent *event)
{
    const bool result = TaFrm::event(event);
    // Checked by QWidget after the close event was handled: force it back on.
    if (event->type() == QEvent::Close && event->isAccepted())
        setAttribute(Qt::WA_DeleteOnClose, true);
    return result;
}
