/*
 * A QListWidget of icons built from QActions. Each item keeps the action's objectName under
 * Qt::UserRole, so ItemOf and TakePositions can find it again. In free mode the view accepts drags
 * only from TActionListView views and treats a drop as a move: mousePressEvent records where the
 * press happened, and dropEvent shifts every selected icon by the distance from there to the drop
 * point. Positions are read and set in the view's content coordinates.
 */
#include "shell/ActionListView.h"

#include <QAction>
#include <QDropEvent>
#include <QMouseEvent>

TActionListView::TActionListView(QWidget *parent, bool freePlacement)
    : QListWidget(parent), m_free(freePlacement)
{
    setViewMode(QListView::IconMode);
    setIconSize(QSize(32, 32));
    setGridSize(QSize(88, 72));
    setWordWrap(true);
    setUniformItemSizes(true);
    setSelectionMode(QAbstractItemView::ExtendedSelection);
    // Free mode lets icons sit anywhere and keeps them in place on resize; the static mode lays
    // the icons out again whenever the view resizes.
    if (m_free) {
        setMovement(QListView::Free);
        setResizeMode(QListView::Fixed);
        setDragEnabled(true);
        setAcceptDrops(true);
        viewport()->setAcceptDrops(true);
        setDragDropMode(QAbstractItemView::DragDrop);
        setDefaultDropAction(Qt::CopyAction);
    } else {
        setMovement(QListView::Static);
        setResizeMode(QListView::Adjust);
        setDragDropMode(QAbstractItemView::NoDragDrop);
    }
}

QListWidgetItem *TActionListView::AddAction(const QAction *action)
{
    auto *item = new QListWidgetItem(action->icon(), action->text(), this);
    item->setData(Qt::UserRole, action->objectName());
    // An icon whose window cannot open yet looks greyed, yet can still be arranged.
    if (!action->isEnabled()) {
        // The disabled look is baked into the icon at the icon size current at this call.
        item->setIcon(QIcon(action->icon().pixmap(iconSize(), QIcon::Disabled)));
        item->setForeground(palette().brush(QPalette::Disabled, QPalette::Text));
    }
    item->setTextAlignment(Qt::AlignHCenter | Qt::AlignTop);
    // Every icon takes its whole cell, so a long caption wraps instead of being cut to the
    // width of the first (short) one: 入库汇总表 and 入库明细表 must not look the same.
    item->setSizeHint(gridSize());
    return item;
}

QString TActionListView::ActionNameOf(const QListWidgetItem *item)
{
    // A null item gives an empty name.
    return item ? item->data(Qt::UserRole).toString() : QString();
}

QListWidgetItem *TActionListView::ItemOf(const QString &actionName) const
{
    // A linear search that returns the first item carrying the name.
    for (int i = 0; i < count(); ++i)
        if (ActionNameOf(item(i)) == actionName)
            return item(i);
    return nullptr;
}

QPoint TActionListView::ItemPosition(const QListWidgetItem *item) const
{
    return rectForIndex(indexFromItem(item)).topLeft();
}

void TActionListView::SetItemPosition(QListWidgetItem *item, const QPoint &position)
{
    // setPositionForIndex has an effect only with Free movement, so in the static mode this does
    // nothing.
    setPositionForIndex(position, indexFromItem(item));
}

void TActionListView::MoveSelectedBy(const QPoint &offset)
{
    for (QListWidgetItem *item : selectedItems())
        SetItemPosition(item, ItemPosition(item) + offset);
    viewport()->update();
}

void TActionListView::AlignSelectedTop()
{
    // Without a current item there is no reference position, and nothing moves.
    if (!currentItem())
        return;
    const int top = ItemPosition(currentItem()).y();
    for (QListWidgetItem *item : selectedItems())
        SetItemPosition(item, QPoint(ItemPosition(item).x(), top));
    viewport()->update();
}

void TActionListView::AlignSelectedLeft()
{
    if (!currentItem())
        return;
    const int left = ItemPosition(currentItem()).x();
    for (QListWidgetItem *item : selectedItems())
        SetItemPosition(item, QPoint(left, ItemPosition(item).y()));
    viewport()->update();
}

void TActionListView::RemoveSelected()
{
    // Deleting an item also takes it out of the list.
    qDeleteAll(selectedItems());
}

bool TActionListView::AcceptsDragFrom(const QObject *source)
{
    // A drag from another program has no source object and is refused.
    return qobject_cast<const TActionListView *>(source) != nullptr;
}

void TActionListView::TakePositions()
{
    // An entry whose action has no icon in the view keeps its old X and Y.
    for (RListItems &entry : m_positions) {
        if (const QListWidgetItem *item = ItemOf(entry.Name)) {
            const QPoint p = ItemPosition(item);
            entry.X = p.x();
            entry.Y = p.y();
        }
    }
}

void TActionListView::mousePressEvent(QMouseEvent *event)
{
    m_pressPos = event->position().toPoint();
    QListWidget::mousePressEvent(event);
}

void TActionListView::dragEnterEvent(QDragEnterEvent *event)
{
    if (m_free && AcceptsDragFrom(event->source())) {
        event->setDropAction(Qt::CopyAction);
        event->accept();
    } else {
        event->ignore();
    }
}

void TActionListView::dragMoveEvent(QDragMoveEvent *event)
{
    if (m_free && AcceptsDragFrom(event->source())) {
        event->setDropAction(Qt::CopyAction);
        event->accept();
    } else {
        event->ignore();
    }
}

void TActionListView::dropEvent(QDropEvent *event)
{
    if (!m_free || !AcceptsDragFrom(event->source())) {
        event->ignore();
        return;
    }
    // E.g. pressed at (40,30) and dropped at (140,90): every selected icon moves by (100,60). The
    // base drop handling is not called, so no item is added.
    MoveSelectedBy(event->position().toPoint() - m_pressPos);
    // A copy, so that the drag's source keeps its icons.
    event->setDropAction(Qt::CopyAction);
    event->accept();
}
