#pragma once

#include "ui/TzdDBGrid.h"

// The line grid of the bill windows: only editable cells are edited, each as soon as it is
// entered; Enter walks from editable cell to editable cell, and past the last one of the
// last row raises OnNewRow.
class TzdBillGrid : public TzdDBGrid
{
    Q_OBJECT

public:
    explicit TzdBillGrid(QWidget *owner = nullptr);

    // The first visible, not read-only column after index; index changes only when found.
    bool FindNextEditableColumn(int &index) const;
    void MoveToNextEditableCell();

    void PrepareCell(const QModelIndex &index, QStyleOptionViewItem &option) const override;

signals:
    void OnNewRow(TzdBillGrid *sender);

protected:
    void currentChanged(const QModelIndex &current, const QModelIndex &previous) override;
    void mousePressEvent(QMouseEvent *event) override;

private:
    void enterCell(const QModelIndex &index);
    void leaveCell(const QModelIndex &index);
};

// The colours of a bill grid cell that is not the focused selection.
QColor BillCellColor(bool editable, int recNo);
