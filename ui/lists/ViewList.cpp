/*
 * Supplies the print hook, its fallback to the report chooser, and the delete wrapper that shows
 * the integrity text with the database message when a stored delete is refused.
 */
#include "ui/lists/ViewList.h"

#include "core/Messages.h"
#include "core/Refusals.h"
#include "ui/report/ProjRep.h"

TPrintDataSets &PrintDataSetsHook()
{
    static TPrintDataSets hook;
    return hook;
}

void PrintDataSets(const QList<TDataSet *> &dataSets, int reportGroup)
{
    // An installed hook takes over entirely; the report chooser runs only when no hook is set.
    if (PrintDataSetsHook())
        PrintDataSetsHook()(dataSets, reportGroup);
    else
        TProjRep::PrintDataSets(dataSets, reportGroup);
}

QString IntegrityText()
{
    return QStringLiteral(
        "为了数据的完整性,现在不能删除该资料,因为有的单据中已引用了,除非先把相关的单据删除.\r\n"
        "如果是初始使用，请选择“文件”菜单里的初始数据功能来清除. 系统描述如下:\r\n");
}

bool DeleteWithIntegrityText(const std::function<bool()> &deleteStored)
{
    return DeleteOrTellRefusal(deleteStored, [](const QString &driverMessage) {
        ShowInfo(IntegrityText() + driverMessage);
    });
}
