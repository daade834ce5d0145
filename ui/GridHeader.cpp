/*
 * Paints the grid's title row. Each title is split at its first '|' into a group and a leaf. While
 * any visible title has a group, the row is two lines high: grouped sections draw their leaf in
 * the lower half, and the group in the upper half across the run of adjacent visible sections that
 * share it. Every cell is drawn as the style's header control, and the leaf cell can carry the
 * sort marker given by the marker callback.
 */
#include "ui/GridHeader.h"

#include <QPainter>
#include <QPolygon>
#include <QStyleOptionHeader>

namespace {

// Returns the text before the first '|', or empty when there is none; leafOf returns the rest, or
// the whole title.
QString groupOf(const QString &title)
{
    const qsizetype bar = title.indexOf(QLatin1Char('|'));
    return bar < 0 ? QString() : title.left(bar);
}

QString leafOf(const QString &title)
{
    const qsizetype bar = title.indexOf(QLatin1Char('|'));
    return bar < 0 ? title : title.mid(bar + 1);
}

} // namespace

TGridHeader::TGridHeader(QWidget *parent) : QHeaderView(Qt::Horizontal, parent)
{
    setSectionsClickable(true);
    setSectionsMovable(true);
    setHighlightSections(false);
    setDefaultAlignment(Qt::AlignCenter);
}

QString TGridHeader::titleOf(int logical) const
{
    return model() ? model()->headerData(logical, orientation(), Qt::DisplayRole).toString()
                   : QString();
}

bool TGridHeader::TwoLevels() const
{
    if (!model())
        return false;
    // Hidden sections are skipped, so hiding every grouped column makes the row one line high
    // again.
    for (int i = 0; i < count(); ++i)
        if (!isSectionHidden(i) && titleOf(i).contains(QLatin1Char('|')))
            return true;
    return false;
}

int TGridHeader::LineHeight() const
{
    return qMax(20, fontMetrics().height() + 6);
}

QSize TGridHeader::sizeHint() const
{
    QSize s = QHeaderView::sizeHint();
    s.setHeight(LineHeight() * (TwoLevels() ? 2 : 1));
    return s;
}

void TGridHeader::drawCell(QPainter *painter, const QRect &rect, const QString &text, int logical,
                           bool withMarker) const
{
    QStyleOptionHeader opt;
    initStyleOption(&opt);
    opt.rect = rect;
    opt.section = logical;
    opt.text = text;
    opt.textAlignment = Qt::AlignCenter;
    opt.position = QStyleOptionHeader::Middle;
    style()->drawControl(QStyle::CE_Header, &opt, painter, this);
    if (!withMarker || !m_markerOf)
        return;
    const auto [marker, place] = m_markerOf(logical);
    if (marker == TSortMarker::None)
        return;
    // A small triangle at the right: pointing up for ascending, down for descending.
    const int cx = rect.right() - 7;
    const int cy = rect.center().y();
    QPolygon tri;
    if (marker == TSortMarker::Ascending)
        tri << QPoint(cx - 4, cy + 2) << QPoint(cx + 4, cy + 2) << QPoint(cx, cy - 3);
    else
        tri << QPoint(cx - 4, cy - 2) << QPoint(cx + 4, cy - 2) << QPoint(cx, cy + 3);
    painter->save();
    painter->setClipping(false);
    painter->setRenderHint(QPainter::Antialiasing);
    painter->setPen(Qt::NoPen);
    painter->setBrush(palette().color(QPalette::WindowText));
    painter->drawPolygon(tri);
    // The place number goes in an 8-pixel box just left of the triangle, and only when the place
    // is above 0.
    if (place > 0) {
        QFont f = painter->font();
        f.setPixelSize(8);
        painter->setFont(f);
        painter->setPen(palette().color(QPalette::WindowText));
        painter->drawText(QRect(cx - 14, rect.top(), 8, rect.height()), Qt::AlignCenter,
                          QString::number(place));
    }
    painter->restore();
}

void TGridHeader::paintSection(QPainter *painter, const QRect &rect, int logical) const
{
    const QString title = titleOf(logical);
    const QString group = groupOf(title);
    // A title without a group keeps the full height, even in a two-level row.
    if (!TwoLevels() || group.isEmpty()) {
        drawCell(painter, rect, leafOf(title), logical, true);
        return;
    }
    const int half = rect.height() / 2;
    drawCell(painter, QRect(rect.left(), rect.top() + half, rect.width(), rect.height() - half),
             leafOf(title), logical, true);

    // The group cell spans the run of visible neighbours with the same group.
    const int visual = visualIndex(logical);
    int first = visual;
    int last = visual;
    // The run is found by visual index, and a hidden neighbour or one in another group ends it.
    auto sameGroup = [&](int v) {
        const int l = logicalIndex(v);
        return l >= 0 && !isSectionHidden(l) && groupOf(titleOf(l)) == group;
    };
    while (first > 0 && sameGroup(first - 1))
        --first;
    while (last < count() - 1 && sameGroup(last + 1))
        ++last;
    // Each section of the run draws the same spanning rectangle. For sections of 50 and 30 in
    // group A, the second one gets left = its own left − 50 and width = 80.
    int left = rect.left();
    for (int v = visual - 1; v >= first; --v)
        left -= sectionSize(logicalIndex(v));
    int width = 0;
    for (int v = first; v <= last; ++v)
        width += sectionSize(logicalIndex(v));
    drawCell(painter, QRect(left, rect.top(), width, half), group, logical, false);
}
