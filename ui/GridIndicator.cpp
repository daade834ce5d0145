/*
 * Paints each row's indicator section as a button-coloured box with lines at its right and bottom.
 * A right-pointing triangle is added in the row that the current-row callback returns; without
 * that callback, no row is marked.
 */
#include "ui/GridIndicator.h"

#include <QPainter>
#include <QPolygon>

namespace {
const int kWidth = 12;
}

TGridIndicator::TGridIndicator(QWidget *parent) : QHeaderView(Qt::Vertical, parent)
{
    setSectionResizeMode(QHeaderView::Fixed);
    setSectionsClickable(true);
    setHighlightSections(false);
}

QSize TGridIndicator::sizeHint() const
{
    return QSize(kWidth, defaultSectionSize());
}

QSize TGridIndicator::sectionSizeFromContents(int) const
{
    return QSize(kWidth, defaultSectionSize());
}

void TGridIndicator::paintSection(QPainter *painter, const QRect &rect, int logicalIndex) const
{
    painter->save();
    painter->fillRect(rect, palette().button());
    painter->setPen(palette().color(QPalette::Mid));
    painter->drawLine(rect.topRight(), rect.bottomRight());
    painter->drawLine(rect.bottomLeft(), rect.bottomRight());
    if (m_currentRow && m_currentRow() == logicalIndex) {
        const int cy = rect.center().y();
        const int x = rect.left() + 3;
        QPolygon tri;
        // The triangle starts 3 pixels inside the left edge, reaches 5 pixels to the right, and is
        // 8 pixels tall around the row's centre.
        tri << QPoint(x, cy - 4) << QPoint(x + 5, cy) << QPoint(x, cy + 4);
        painter->setRenderHint(QPainter::Antialiasing);
        painter->setPen(Qt::NoPen);
        painter->setBrush(palette().color(QPalette::WindowText));
        painter->drawPolygon(tri);
    }
    painter->restore();
}
