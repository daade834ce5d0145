#include "warehouse/WhReports.h"

#include "report/DefaultReports.h"
#include "report/ReportTemplates.h"
#include "warehouse/InOutLists.h"
#include "warehouse/MoveLists.h"
#include "warehouse/WhBilldlSet.h"
#include "warehouse/WhKinds.h"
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
// the amount and stamps, the stamps below; the lines' columns a clerk needs and `own`.
TReportDoc billOf(const QString &title, const TDataSet &header, const TDataSet &lines,
                  const QStringList &own = {})
{
    QList<TTemplateColumn> head, stamps;
    for (const TTemplateColumn &c : ColumnsOf(header)) {
        if (kStampFields.contains(c.field))
            stamps << c;
        else if (c.field != "Fund"_L1)
            head << c;
    }
    return BillTemplate(title, head, LineColumnsOf(lines, own), stamps, u"SUM(d1.Fund)"_s);
}

template <class Header, class Lines> void addBill(int group, int kind, const QStringList &own = {})
{
    AddDefaultReport(group, [kind, own] {
        Header header;
        Lines lines;
        return billOf(WhKind(kind).caption, header, lines, own);
    });
}

} // namespace

void RegisterWarehouseReports()
{
    addBill<TPutinSet, TPutindlSet>(2004, BillKindPutin);
    addBill<TTakeoutSet, TTakeoutdlSet>(2005, BillKindTakeout);
    addBill<TMoveSet, TMovedlSet>(2013, BillKindMove);
    addBill<TRegulateSet, TRegulatedlSet>(2015, BillKindRegulate, {u"BookQty"_s, u"ReguQty"_s});
    AddDefaultReport(2108, [] {
        TuWareStockSet shortage;
        return ListTemplate(u"负库存商品"_s, ColumnsOf(shortage));
    });
    // The stock reports (the per-warehouse column pairs of the first follow the warehouses
    // of the day; its ready template lists the totals), the ledgers and the period totals:
    // each sums what its window's footer sums.
    AddListReport<TWareStockSetH>(2128, u"库存一览表"_s);
    AddListReport<TWareStockSetH>(2103, u"分仓库存"_s);
    AddListReport<TWareDetailSetH>(2107, u"存货明细账"_s);
    AddListReport<THouseDetailSet>(2309, u"仓库收发明细账"_s);
    AddListReport<TDeptDetailSet>(2313, u"部门收发明细账"_s);
    AddListReport<THouseTotalSet>(2305, u"仓库汇总"_s);
    AddListReport<TWareTotalSet>(2307, u"存货汇总"_s);
    AddListReport<TWareTotalSetH>(2308, u"存货汇总"_s);
    AddListReport<TWclassTotalSet>(2315, u"存货分类汇总"_s);
    AddListReport<TWclassTotalSetH>(2316, u"存货分类汇总"_s);
    // The bill-list reports: sums per ware, lines and bills of each kind.
    AddListReport<TPutinWareSumSet>(2130, u"入库汇总表"_s);
    AddListReport<TPutinWareSet>(2200, u"入库明细表"_s);
    AddListReport<TPutinSet>(2302, u"入库单列表"_s);
    AddListReport<TTakeoutWareSumSet>(2131, u"出库汇总表"_s);
    AddListReport<TTakeoutWareSet>(2202, u"出库明细表"_s);
    AddListReport<TTakeoutSet>(2304, u"出库单列表"_s);
    AddListReport<TMoveWareSumSet>(2317, u"调拨汇总表"_s);
    AddListReport<TMoveWareQrySet>(2318, u"调拨明细表"_s);
    AddListReport<TMoveSet>(2319, u"调拨单列表"_s);
}
