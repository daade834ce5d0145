#include "ui/bill/BillFrm.h"

#include "core/DataSet.h"
#include "ui/GridDelegate.h"
#include "ui/TzdBillGrid.h"

#include <QApplication>
#include <QEvent>
#include <QLineEdit>
#include <QPointer>
#include <QTimer>

#include <functional>

// Where the typing goes after a line is picked: the entry cell of the new line. The line
// picker is a pane of the bill's window, so the keys stay in it; a modal picker (a unit, a
// price) first has to be gone.

namespace {

// Runs `then` once, when the watched window hides (closes, hides itself); it belongs to
// that window, so it goes with it.
class TOneShotHide : public QObject
{
public:
    static constexpr char kName[] = "zdOneShotHide";

    TOneShotHide(QWidget *watched, std::function<void()> then)
        : QObject(watched), m_then(std::move(then))
    {
        setObjectName(QLatin1String(kName));
        watched->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Hide) {
            watched->removeEventFilter(this);
            const auto then = std::move(m_then);
            deleteLater();
            then();
        }
        return false;
    }

private:
    std::function<void()> m_then;
};

} // namespace

void TBillFrm::FocusGrid()
{
    if (!m_grid)
        return;
    TDataSet *ds = m_grid->DataSet();
    if (!ds || !ds->Active() || ds->IsEmpty())
        return;
    // The cell now, from the data set's line (the view follows the new line only later);
    // the window gives the focus back to the grid when it comes to the front.
    if (const int column = m_grid->FindColumn(m_kind.entryField); column >= 0)
        m_grid->SetSelectedIndex(column); // also scrolls it into view
    m_entryPending = true;
    m_grid->setFocus();
    // A modal picker still open is in front even before its activation has arrived (the
    // bill may still count as active then).
    QWidget *front = QApplication::activeModalWidget();
    if (front == this)
        front = nullptr;
    if (!front && isActiveWindow()) {
        openLineEntry();
        return;
    }
    if (!front) {
        // Picked while another window was in front: the window asks to be the active one and
        // opens the entry cell once it is.
        raise();
        activateWindow();
        return;
    }
    // The modal picker in front goes away by itself or is closed: the bill comes back to
    // the front.
    if (front->findChild<QObject *>(QLatin1String(TOneShotHide::kName),
                                    Qt::FindDirectChildrenOnly)) // watched for an earlier pick
        return;
    QPointer<TBillFrm> self(this);
    new TOneShotHide(front, [self] {
        if (self && self->m_entryPending && self->isVisible()) {
            self->raise();
            self->activateWindow();
            // A modal picker gone before it took the front leaves the bill active all along:
            // no activation change comes to open the cell.
            QTimer::singleShot(0, self, [self] {
                if (self)
                    self->openEntryInFront();
            });
        }
    });
}

void TBillFrm::openEntryInFront()
{
    // A click that brought the window to the front elsewhere than the grid wins.
    QWidget *focus = QApplication::focusWidget();
    if (m_entryPending && isActiveWindow() && focus &&
        (focus == m_grid || m_grid->isAncestorOf(focus)))
        openLineEntry();
}

void TBillFrm::openLineEntry()
{
    m_entryPending = false;
    const QModelIndex at = m_grid->currentIndex();
    if (!at.isValid())
        return;
    m_grid->scrollTo(at);
    m_grid->setFocus();
    if (!m_grid->EditorOpen() && m_grid->CellEditable(at))
        static_cast<QAbstractItemView *>(m_grid)->edit(at);
    // Typing replaces what the cell holds (an order line's open quantity).
    auto *delegate = qobject_cast<TGridDelegate *>(m_grid->itemDelegate());
    if (auto *editor = delegate ? qobject_cast<QLineEdit *>(delegate->OpenEditor()) : nullptr)
        editor->selectAll();
}

void TBillFrm::changeEvent(QEvent *event)
{
    TaFrm::changeEvent(event);
    if (event->type() != QEvent::ActivationChange)
        return;
    // Leaving the window closes the cell editor; typing waits there again on the way back.
    if (!isActiveWindow() && m_grid && m_grid->EditorOpen() &&
        m_grid->SelectedIndex() == m_grid->FindColumn(m_kind.entryField))
        m_entryPending = true;
    if (!isActiveWindow() || !m_entryPending)
        return;
    // Once the activation has given the focus back.
    QTimer::singleShot(0, this, &TBillFrm::openEntryInFront);
}
