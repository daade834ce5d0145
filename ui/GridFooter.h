#pragma once

#include <QList>
#include <QWidget>
#include <functional>

class QHeaderView;

// The footer rows of a grid, below its cells and aligned with its columns.
class TGridFooter : public QWidget
{
    Q_OBJECT

public:
    TGridFooter(QHeaderView *header, QWidget *parent);

    // The footer text of a model column.
    using TextOf = std::function<QString(int logical)>;
    void SetTextOf(TextOf textOf) { m_textOf = std::move(textOf); }
    // The leading model columns kept in view at the left while the others scroll.
    using Covered = std::function<QList<int>()>;
    void SetCovered(Covered covered) { m_covered = std::move(covered); }
    void SetRowCount(int rows) { m_rows = rows; }
    int RowCount() const { return m_rows; }
    int RowHeight() const;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QHeaderView *m_header;
    TextOf m_textOf;
    Covered m_covered;
    int m_rows = 0;
};
