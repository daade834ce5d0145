#pragma once

#include <QHeaderView>
#include <functional>

// The narrow column at the left of a grid that marks the current row. Its width is fixed:
// it never measures row texts, so that appending many rows stays cheap.
class TGridIndicator : public QHeaderView
{
    Q_OBJECT

public:
    explicit TGridIndicator(QWidget *parent = nullptr);

    using CurrentRow = std::function<int()>;
    void SetCurrentRow(CurrentRow currentRow) { m_currentRow = std::move(currentRow); }

    QSize sizeHint() const override;

protected:
    QSize sectionSizeFromContents(int logicalIndex) const override;
    void paintSection(QPainter *painter, const QRect &rect, int logicalIndex) const override;

private:
    CurrentRow m_currentRow;
};
