#include "ui/ListWheel.h"

#include <QAbstractScrollArea>
#include <QAbstractSpinBox>
#include <QApplication>
#include <QComboBox>
#include <QEvent>
#include <QPointer>

namespace {

// The boxes whose value the wheel would step.
bool stepsByWheel(const QWidget *w)
{
    return qobject_cast<const QComboBox *>(w) || qobject_cast<const QAbstractSpinBox *>(w);
}

// Sees every wheel event of the application before its receiver does.
class TListWheel : public QObject
{
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() != QEvent::Wheel || !watched->isWidgetType() ||
            !WheelScrollsAround(static_cast<QWidget *>(watched)))
            return false;
        // Left to the box's parents as an event no one took: Qt hands it up, to the
        // scrolling area's viewport at last.
        event->ignore();
        return true;
    }
};

} // namespace

bool WheelScrollsAround(const QWidget *box)
{
    if (!stepsByWheel(box))
        return false;
    for (const QWidget *w = box; w && !w->isWindow(); w = w->parentWidget()) {
        const auto *area = qobject_cast<const QAbstractScrollArea *>(w->parentWidget());
        if (area && area->viewport() == w)
            return true;
    }
    return false;
}

void InstallListWheel()
{
    static QPointer<TListWheel> filter;
    if (filter || !qApp)
        return;
    filter = new TListWheel(qApp);
    qApp->installEventFilter(filter);
}
