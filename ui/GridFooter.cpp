/*
 * Paints the footer strip: a separator line on top, then a cell per visible column in each footer
 * row, with the column's text right-aligned in the first row only. Kept columns are packed at the
 * left edge and the rest sit at the header's scrolled positions, so the footer lines up with the
 * grid's cells.
 */
#include "ui/GridFooter.h"

#include <QHash>
#include <QHeaderView>
#include <QPainter>

TGridFooter::TGridFooter(QHeaderView *header, QWidget *parent) : QWidget(parent), m_header(header)
{
    setObjectName(QStringLiteral("Footer"));
    setAutoFillBackground(true);
    setBackgroundRole(QPalette::Base);
}

int TGridFooter::RowHeight() const
{
    return qMax(18, fontMetrics().height() + 4);
}

void TGridFooter::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    const QColor line = palette().color(QPalette::Mid);
    p.setPen(line);
    p.drawLine(0, 0, width(), 0);
    if (!m_header->model())
        return;
    const int h = RowHeight();
    // The kept columns stand side by side at the left; the others scroll beside them.
    const QList<int> kept = m_covered ? m_covered() : QList<int>();
    // Each kept column's x is the running sum of the visible kept widths before it: widths 60 and
    // 40 give x 0 and 60, and covered 100.
    QHash<int, int> keptAt;
    int covered = 0;
    for (int logical : kept)
        if (!m_header->isSectionHidden(logical)) {
            keptAt.insert(logical, covered);
            covered += m_header->sectionSize(logical);
        }
    for (int logical = 0; logical < m_header->count(); ++logical) {
        if (m_header->isSectionHidden(logical))
            continue;
        const bool fixed = keptAt.contains(logical);
        const int x = fixed ? keptAt.value(logical) : m_header->sectionViewportPosition(logical);
        const int w = m_header->sectionSize(logical);
        if (x + w < 0 || x > width())
            continue;
        // Scrolling columns are clipped to start at covered, so they never paint under the kept
        // ones.
        p.setClipRect(fixed ? rect() : rect().adjusted(covered, 0, 0, 0));
        const QString text = m_textOf ? m_textOf(logical) : QString();
        for (int row = 0; row < m_rows; ++row) {
            const QRect cell(x, row * h, w, h);
            p.setPen(line);
            p.drawLine(cell.topRight(), cell.bottomRight());
            if (row == 0 && !text.isEmpty()) {
                p.setPen(palette().color(QPalette::Text));
                p.drawText(cell.adjusted(2, 1, -4, -1), Qt::AlignRight | Qt::AlignVCenter, text);
            }
        }
    }
}
