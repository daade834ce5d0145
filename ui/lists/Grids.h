#pragma once

// The grids that windows place: the read-and-select data grid, the bill-line grid, and a
// grid of wares that owns its ware set and carries the ware operations in its menu.

#include "core/masterdata/WareSet.h"
#include "ui/TzdBillGrid.h"
#include "ui/TzdDBGrid.h"

#include <functional>
#include <memory>

// Whole-row selection added.
class TDBGrid : public TzdDBGrid
{
    Q_OBJECT

public:
    explicit TDBGrid(QWidget *owner = nullptr);
};

using TBillGrid = TzdBillGrid;

// What the ware grid opens from windows built elsewhere: the ware's stock by warehouse, and
// the category picker (the callback closes it when it returns true).
struct TWareGridHooks
{
    std::function<void(int wareId, int houseId)> showWare;
    std::function<void(const QString &code, const std::function<bool(const RWareCata &)> &picked)>
        pickClass;
};
TWareGridHooks &WareGridHooks();

class TWareGrid : public TDBGrid
{
    Q_OBJECT

public:
    explicit TWareGrid(QWidget *owner = nullptr);
    ~TWareGrid() override;

    TWareSet *WareSet() const { return m_wareSet.get(); }

    void ReopenClick();
    void PrintClick();
    void PropClick();
    void MoveClick();
    bool CataPicked(const RWareCata &cata);
    void ActionDeleteExecute();
    void ActionAddExecute();
    void ActionEditExecute();
    // The blank ware that "添加" prepared (its category is the current row's).
    const RWare &PreparedWare() const { return m_prepared; }

private:
    // False when the delete was refused (the remaining rows are left alone).
    bool deleteCurrent();
    // The ware dialog's save: stores the ware and shows it as the current row.
    bool wareSaved(RWare &ware);
    // The selected rows, or the current one when none is selected.
    QList<TBookmark> targetRows() const;

    std::unique_ptr<TWareSet> m_wareSet;
    RWare m_prepared;
};
