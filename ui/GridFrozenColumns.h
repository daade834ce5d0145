#pragma once

#include <QList>
#include <QTableView>

class TzdDBGrid;

// Columns of a grid kept in view while the grid scrolls sideways: a view over the grid's
// own model and selection, drawn as the grid draws, laid over the left of its cells
// whenever the columns are scrolled away to the left, its rows level with the grid's. It
// takes no focus and opens no editor: a click selects the cell in the grid, which scrolls
// it into view and edits it there.
class TGridFrozenColumns : public QTableView
{
    Q_OBJECT

public:
    explicit TGridFrozenColumns(TzdDBGrid *grid);

    // The model columns kept in view, in the grid's order; none turns the view off.
    void SetColumns(const QList<int> &logicals);
    const QList<int> &Columns() const { return m_logicals; }
    // Their width while they are kept in view over the grid, else 0.
    int CoveredWidth() const;
    // Places and shows the view as the grid is scrolled and sized now.
    void Follow();

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;
    void wheelEvent(QWheelEvent *event) override;
    void updateGeometries() override;

private:
    int columnsWidth() const;
    // Shows the rows where the grid shows them.
    void followRows();

    TzdDBGrid *m_grid;
    QList<int> m_logicals;
    bool m_following = false;
};
