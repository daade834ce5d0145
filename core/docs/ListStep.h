#pragma once

// 上一单 and 下一单 over the list a finder left: one way through the list and on past its
// ends, never back over bills already shown, never stopped by a bill deleted meanwhile.

#include <functional>

class TDataSet;

// What a step does at the end of the list.
enum class TListEnd {
    Stay,   // nothing: the bill at the end stays shown
    Beyond, // on by number, the way the list runs, where it runs by number
};

// How the list runs: 1 by number upwards, -1 by number downwards (newest first), 0 in
// another order (by date, by a column the clerk sorted on). A list of one row runs upwards.
int ListRunByNumber(const TDataSet &list);

// The store's bill before (dir < 0) or after the bill `fromId`, 0 for none.
using TStoreNeighbour = std::function<int(int fromId, int dir)>;

// The bill `by` (-1: 上一单, 1: 下一单) away from bill `fromId`, 0 for none; the list's cursor
// follows into the list. Where the list holds `fromId` the step takes the list's next row,
// and at its end does what `end` says; a list in another order than by number ends there
// in any case, as the store knows no neighbour in its order. Elsewhere, `keepToList` steps
// from the list's current row, else `byStore` gives the store's neighbour the way the list
// runs. Without a list the store's order is the order; an empty list gives none where the
// step keeps to it.
int StepOverList(TDataSet *list, int fromId, int by, TListEnd end, bool keepToList,
                 const TStoreNeighbour &byStore);

// Steps from the bill `heldId` until `load` takes a bill: a bill that cannot be loaded
// (deleted meanwhile by another clerk) is passed. The bill loaded, 0 when none was.
int WalkToLoadable(int heldId, const std::function<int(int fromId)> &step,
                   const std::function<bool(int id)> &load);
