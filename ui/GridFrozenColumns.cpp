#include "ui/GridFrozenColumns.h"

#include "ui/GridDelegate.h"
#include "ui/GridHeader.h"
#include "ui/TzdDBGrid.h"

#include <QCoreApplication>
#include <QHeaderView>
#include <QMouseEvent>
#include <QScrollBar>

#include <climits>

TGridFrozenColumns::TGridFrozenColumns(TzdDBGrid *grid) : QTableView(grid), m_grid(grid)
{
    setObjectName(QStringLiteral("FrozenColumns"));
    setModel(grid->model());
    setSelectionModel(grid->selectionModel());
    // Drawn as the grid draws its cells, by a delegate of this view's own: the grid's
    // delegate speaks of the editors it opens to every view it serves.
    auto *drawing = new TGridDelegate(grid);
    drawing->setParent(this);
    setItemDelegate(drawing);
    auto *header = new TGridHeader(this);
    setHorizontalHeader(header);
    header->setSectionsClickable(false);
    verticalHeader()->hide();
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setFocusPolicy(Qt::NoFocus);
    setEditTriggers(NoEditTriggers);
    setSelectionBehavior(grid->selectionBehavior());
    setSelectionMode(grid->selectionMode());
    setWordWrap(false);
    setFrameShape(QFrame::NoFrame);
    // The grid scrolls; this view follows it to the pixel, whatever the grid's scroll mode
    // and however much its cells are shortened by its scroll bar and footer.
    setVerticalScrollMode(ScrollPerPixel);
    setAutoScroll(false);
    connect(grid->verticalScrollBar(), &QScrollBar::valueChanged, this,
            &TGridFrozenColumns::followRows);
    connect(grid->verticalHeader(), &QHeaderView::sectionResized, this,
            [this](int logical, int, int size) { verticalHeader()->resizeSection(logical, size); });
    connect(grid->horizontalScrollBar(), &QScrollBar::valueChanged, this,
            &TGridFrozenColumns::Follow);
    connect(grid->horizontalHeader(), &QHeaderView::sectionResized, this,
            &TGridFrozenColumns::Follow);
    hide();
}

void TGridFrozenColumns::SetColumns(const QList<int> &logicals)
{
    m_logicals = logicals;
    QHeaderView *h = horizontalHeader();
    for (int c = 0; c < h->count(); ++c)
        if (isColumnHidden(c) == logicals.contains(c))
            setColumnHidden(c, !logicals.contains(c));
    for (int i = 0; i < logicals.size(); ++i)
        if (logicals.at(i) < h->count() && h->visualIndex(logicals.at(i)) != i)
            h->moveSection(h->visualIndex(logicals.at(i)), i);
}

int TGridFrozenColumns::columnsWidth() const
{
    int w = 0;
    for (int logical : m_logicals)
        if (!m_grid->isColumnHidden(logical))
            w += m_grid->horizontalHeader()->sectionSize(logical);
    return w;
}

int TGridFrozenColumns::CoveredWidth() const
{
    return isVisibleTo(m_grid) ? width() : 0;
}

void TGridFrozenColumns::Follow()
{
    if (m_following)
        return;
    m_following = true;
    const QRect cells = m_grid->viewport()->geometry();
    const int w = columnsWidth();
    const QHeaderView *theirs = m_grid->horizontalHeader();
    int first = INT_MAX; // where the first of the columns stands among the grid's
    for (int logical : m_logicals)
        if (!m_grid->isColumnHidden(logical))
            first = qMin(first, theirs->sectionPosition(logical));
    // Only while the columns are scrolled away to the left, and never over most of the
    // cells.
    if (m_logicals.isEmpty() || m_grid->horizontalScrollBar()->value() <= first || w <= 0 ||
        2 * w > cells.width()) {
        hide();
        m_following = false;
        return;
    }
    QHeaderView *own = horizontalHeader();
    for (int logical : m_logicals)
        if (own->sectionSize(logical) != theirs->sectionSize(logical))
            own->resizeSection(logical, theirs->sectionSize(logical));
    verticalHeader()->setMinimumSectionSize(m_grid->verticalHeader()->minimumSectionSize());
    verticalHeader()->setDefaultSectionSize(m_grid->verticalHeader()->defaultSectionSize());
    own->setFixedHeight(theirs->height());
    // The rows start where the grid's cells start and end where they end.
    const int top = cells.y() - theirs->height();
    setGeometry(cells.x(), top, w, cells.bottom() - top + 1);
    show();
    raise();
    followRows();
    m_following = false;
}

void TGridFrozenColumns::followRows()
{
    // The grid's rows stand where its vertical header puts them, also when its scroll bar
    // is at the end (the last row then at the foot, the top one cut) and while this view's
    // own range has not yet caught up with rows just added.
    const int offset = m_grid->verticalHeader()->offset();
    QScrollBar *bar = verticalScrollBar();
    if (bar->maximum() < offset)
        bar->setMaximum(offset);
    bar->setValue(offset);
}

void TGridFrozenColumns::updateGeometries()
{
    QTableView::updateGeometries();
    followRows();
}

void TGridFrozenColumns::mousePressEvent(QMouseEvent *event)
{
    // The cell is taken in the grid, which brings it into view and edits it there.
    const QModelIndex at = indexAt(event->position().toPoint());
    m_grid->setFocus(Qt::MouseFocusReason);
    if (at.isValid())
        m_grid->selectionModel()->setCurrentIndex(at, QItemSelectionModel::ClearAndSelect);
    event->accept();
}

void TGridFrozenColumns::mouseDoubleClickEvent(QMouseEvent *event)
{
    event->accept();
}

void TGridFrozenColumns::wheelEvent(QWheelEvent *event)
{
    QCoreApplication::sendEvent(m_grid->viewport(), event);
}
