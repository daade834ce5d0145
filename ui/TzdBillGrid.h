#pragma once

#include "ui/TzdDBGrid.h"

class TGridFrozenColumns;

// The line grid of the bill windows: only editable cells are edited, each as soon as it is
// entered; Enter walks from editable cell to editable cell, and past the last one of the
// last row raises OnNewRow. The columns that name a line's ware (or the document it
// settles) stay in view at the left while the grid scrolls sideways.
class TzdBillGrid : public TzdDBGrid
{
    Q_OBJECT

public:
    explicit TzdBillGrid(QWidget *owner = nullptr);

    // The first visible, not read-only column after index; index changes only when found.
    bool FindNextEditableColumn(int &index) const;
    void MoveToNextEditableCell();

    void PrepareCell(const QModelIndex &index, QStyleOptionViewItem &option) const override;
    void scrollTo(const QModelIndex &index, ScrollHint hint = EnsureVisible) override;
    // The view keeping the naming columns in view.
    TGridFrozenColumns *FrozenColumns() const { return m_frozen; }

signals:
    void OnNewRow(TzdBillGrid *sender);

protected:
    void currentChanged(const QModelIndex &current, const QModelIndex &previous) override;
    void mousePressEvent(QMouseEvent *event) override;
    void updateGeometries() override;

private:
    // The model columns shown that name the line, in their order.
    QList<int> namingColumns() const;

    void enterCell(const QModelIndex &index);
    void leaveCell(const QModelIndex &index);

    TGridFrozenColumns *m_frozen = nullptr;
};

// The colours of a bill grid cell that is not the focused selection.
QColor BillCellColor(bool editable, int recNo);
