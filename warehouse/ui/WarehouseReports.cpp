/*
 * Builds the ready report templates for the warehouse report groups. make constructs each data set
 * only to read its columns, turns them into a bill, list or ledger template, and appends it under
 * the group id the windows print with. AddWarehouseReports hands make to AddReadyReports.
 */
#include "warehouse/ui/WarehouseReports.h"

#include "report/ReportTemplates.h"
#include "ui/report/DefaultReports.h"
#include "warehouse/InOutLists.h"
#include "warehouse/WhBilldlSet.h"
#include "warehouse/stock/HouseDetailSet.h"
#include "warehouse/stock/HouseTotalSet.h"
#include "warehouse/stock/WareDetailSetH.h"
#include "warehouse/stock/WareStockSet.h"
#include "warehouse/stock/WareTotalSet.h"
#include "warehouse/stock/WclassTotalSet.h"
#include "warehouse/stock/uWareStockSet.h"

using namespace Qt::StringLiterals;

namespace {

const QStringList kStampFields{u"Billman"_s, u"BillTime"_s, u"Checkman"_s, u"CheckTime"_s};

// A bill of a header set ("d0") and a line set ("d1"): the header's visible fields but
// the amount and stamps, the stamps below.
TReportDoc billOf(const QString &title, const TDataSet &header, const TDataSet &lines)
{
    // Header columns named as stamps go to the bottom block and Fund is dropped; every other
    // header column stays in the head, and the line columns pass through whole.
    QList<TTemplateColumn> head, stamps;
    for (const TTemplateColumn &c : ColumnsOf(header)) {
        if (kStampFields.contains(c.field))
            stamps << c;
        else if (c.field != "Fund"_L1)
            head << c;
    }
    return BillTemplate(title, head, ColumnsOf(lines), stamps);
}

// A list whose running balances are not summed.
TReportDoc ledgerOf(const QString &title, const TDataSet &set)
{
    // Running balance columns are kept but not summed: rows with balances 10, 15 and 12 would
    // total 37, which is no balance at all.
    QList<TTemplateColumn> columns = ColumnsOf(set);
    for (TTemplateColumn &c : columns)
        if (c.field.startsWith("Stock"_L1) || c.field == "Balance"_L1)
            c.sum = false;
    return ListTemplate(title, columns);
}

void make(TReadyReports &reports)
{
    {
        // Each set lives in its own block only while its columns are read.
        TPutinSet header;
        TPutindlSet lines;
        reports.append({2004, billOf(u"入库单"_s, header, lines)});
    }
    {
        TuWareStockSet shortage;
        reports.append({2108, ListTemplate(u"负库存商品"_s, ColumnsOf(shortage))});
    }
    {
        // The per-warehouse column pairs follow the warehouses of the day; the ready
        // template lists the totals.
        TWareStockSetH stock;
        reports.append({2128, ListTemplate(u"库存一览表"_s, ColumnsOf(stock))});
        reports.append({2103, ListTemplate(u"分仓库存"_s, ColumnsOf(stock))});
    }
    {
        TWareDetailSetH ledger;
        reports.append({2107, ledgerOf(u"存货明细账"_s, ledger)});
    }
    {
        THouseDetailSet ledger;
        reports.append({2309, ledgerOf(u"仓库收发明细账"_s, ledger)});
    }
    {
        // These group ids are the ones that allKind and oneKind use in the totals windows.
        THouseTotalSet houses;
        reports.append({2305, ListTemplate(u"仓库汇总"_s, ColumnsOf(houses))});
        TWareTotalSet wares;
        reports.append({2307, ListTemplate(u"存货汇总"_s, ColumnsOf(wares))});
        TWareTotalSetH waresH;
        reports.append({2308, ListTemplate(u"存货汇总"_s, ColumnsOf(waresH))});
        TWclassTotalSet classes;
        reports.append({2315, ListTemplate(u"存货分类汇总"_s, ColumnsOf(classes))});
        TWclassTotalSetH classesH;
        reports.append({2316, ListTemplate(u"存货分类汇总"_s, ColumnsOf(classesH))});
    }
    {
        TDeptDetailSet ledger;
        reports.append({2313, ledgerOf(u"部门收发明细账"_s, ledger)});
    }
}

} // namespace

void AddWarehouseReports()
{
    AddReadyReports(make);
}
