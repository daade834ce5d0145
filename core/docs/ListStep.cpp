/*
 * Steps to the previous or next bill: through a finder's list while it holds the bill, and through
 * the store's numbering otherwise. ListRunByNumber reads the list's Id column to tell whether it
 * runs by strictly rising or falling number. That decides whether a step past the list's end may
 * go on through the store, and in which store direction. WalkToLoadable repeats any such step
 * until a bill loads, so a bill deleted meanwhile is passed over.
 */
#include "core/docs/ListStep.h"

#include "core/DataSet.h"
#include "core/Field.h"

namespace {

int idAt(const TDataSet &list, const TField *id, int row)
{
    return list.ValueAt(row, id).toInt();
}

int currentId(const TDataSet &list)
{
    return list.FieldByName(QStringLiteral("Id"))->AsInteger();
}

} // namespace

int ListRunByNumber(const TDataSet &list)
{
    const TField *id = list.FieldByName(QStringLiteral("Id"));
    int run = 0;
    for (int row = 1; row < list.RecordCount(); ++row) {
        const int a = idAt(list, id, row - 1), b = idAt(list, id, row);
        const int step = b > a ? 1 : -1;
        // Equal ids or a change of direction mean another order: ids 5, 7, 6 give 0.
        if (a == b || (run != 0 && step != run))
            return 0;
        run = step;
    }
    return run == 0 ? 1 : run;
}

int StepOverList(TDataSet *list, int fromId, int by, TListEnd end, bool keepToList,
                 const TStoreNeighbour &byStore)
{
    if (!list)
        return byStore(fromId, by);
    if (!list->Active() || list->IsEmpty())
        return keepToList ? 0 : byStore(fromId, by);
    const int run = ListRunByNumber(*list);
    const bool held = fromId > 0 && list->Locate(QStringLiteral("Id"), fromId);
    if (held || keepToList) {
        const bool atEnd = by < 0 ? list->RecNo() <= 1 : list->RecNo() >= list->RecordCount();
        if (!atEnd) {
            if (by < 0)
                list->Prior();
            else
                list->Next();
            return currentId(*list);
        }
        // A list that does not hold the bill shown gives its row at the end.
        if (!held)
            return currentId(*list);
        // Going on by number past a list in another order would come back into it.
        if (end == TListEnd::Stay || run == 0)
            return 0;
    }
    // In a list running downwards (run -1), a step of 1 asks the store for the lower number, the
    // next bill in a newest-first list.
    const int id = byStore(fromId, run == 0 ? by : by * run);
    if (id > 0)
        list->Locate(QStringLiteral("Id"), id);
    return id;
}

int WalkToLoadable(int heldId, const std::function<int(int fromId)> &step,
                   const std::function<bool(int id)> &load)
{
    for (int from = heldId;;) {
        const int id = step(from);
        // A step that gives the same id again ends the walk, so a step that cannot move never
        // loops.
        if (id <= 0 || id == from)
            return 0;
        if (load(id))
            return id;
        from = id;
    }
}
