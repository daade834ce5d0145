#pragma once

#include "ui/GridRules.h"

#include <QHeaderView>
#include <functional>

// The title row of the grids: a title "组|列" is drawn on two lines, the group once over
// the neighbouring columns that share it; sorted columns carry a marker.
class TGridHeader : public QHeaderView
{
    Q_OBJECT

public:
    explicit TGridHeader(QWidget *parent = nullptr);

    // Marker and its place among the marked columns (1-based, 0 when unmarked).
    using MarkerOf = std::function<std::pair<TSortMarker, int>(int logical)>;
    void SetMarkerOf(MarkerOf markerOf) { m_markerOf = std::move(markerOf); }
    // Whether any title has two levels (the row is then twice as high).
    bool TwoLevels() const;
    int LineHeight() const;

    QSize sizeHint() const override;

protected:
    void paintSection(QPainter *painter, const QRect &rect, int logicalIndex) const override;

private:
    QString titleOf(int logical) const;
    void drawCell(QPainter *painter, const QRect &rect, const QString &text, int logical,
                  bool withMarker) const;

    MarkerOf m_markerOf;
};
