#pragma once

// 上一单 and 下一单 over the list a finder left: one way through the list and on past its
// ends, never back over bills already shown.

#include <functional>

class TDataSet;

// What a step does at the end of the list.
enum class TListEnd {
    Stay,   // nothing: the bill at the end stays shown
    Beyond, // on in the store's order, the way the list runs
};

// The bill `by` (-1: 上一单, 1: 下一单) away from the bill `heldId` shown, 0 for none; the
// list's cursor follows into the list. Where the list holds the shown bill the step takes
// the list's next row, and at its end does what `end` says. Elsewhere, `keepToList` steps
// from the list's current row, else `byStore` gives the store's neighbour (dir < 0 the
// bill before, dir > 0 the one after) the way the list runs: a list of Ids descending runs
// the store's order backwards. Without a list the store's order is the order; an empty
// list gives none where the step keeps to it.
int StepOverList(TDataSet *list, int heldId, int by, TListEnd end, bool keepToList,
                 const std::function<int(int dir)> &byStore);
