#include "core/docs/ListStep.h"

#include "core/DataSet.h"
#include "core/Field.h"

namespace {

int idAt(const TDataSet &list, int row)
{
    return list.ValueAt(row, list.FieldByName(QStringLiteral("Id"))).toInt();
}

// -1 when the list runs from higher Ids to lower ones.
int runningWay(const TDataSet &list)
{
    return idAt(list, 0) > idAt(list, list.RecordCount() - 1) ? -1 : 1;
}

int currentId(const TDataSet &list)
{
    return list.FieldByName(QStringLiteral("Id"))->AsInteger();
}

} // namespace

int StepOverList(TDataSet *list, int heldId, int by, TListEnd end, bool keepToList,
                 const std::function<int(int dir)> &byStore)
{
    if (!list)
        return byStore(by);
    if (!list->Active() || list->IsEmpty())
        return keepToList ? 0 : byStore(by);
    const int way = by * runningWay(*list);
    const bool held = heldId > 0 && list->Locate(QStringLiteral("Id"), heldId);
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
        if (end == TListEnd::Stay)
            return 0;
    }
    const int id = byStore(way);
    if (id > 0)
        list->Locate(QStringLiteral("Id"), id);
    return id;
}
