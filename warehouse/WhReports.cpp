#include "warehouse/WhReports.h"

#include "report/DefaultReports.h"
#include "report/ReportTemplates.h"
#include "warehouse/InOutLists.h"
#include "warehouse/WhBilldlSet.h"
#include "warehouse/WhKinds.h"
#include "warehouse/stock/uWareStockSet.h"

using namespace Qt::StringLiterals;

namespace {

const QStringList kStampFields{u"Billman"_s, u"BillTime"_s, u"Checkman"_s, u"CheckTime"_s};

// A bill of a header set ("d0") and a line set ("d1"): the header's visible fields but
// the amount and stamps, the stamps below.
TReportDoc billOf(const QString &title, const TDataSet &header, const TDataSet &lines)
{
    QList<TTemplateColumn> head, stamps;
    for (const TTemplateColumn &c : ColumnsOf(header)) {
        if (kStampFields.contains(c.field))
            stamps << c;
        else if (c.field != "Fund"_L1)
            head << c;
    }
    return BillTemplate(title, head, ColumnsOf(lines), stamps);
}

} // namespace

void RegisterWarehouseReports()
{
    AddDefaultReport(2004, [] {
        TPutinSet header;
        TPutindlSet lines;
        return billOf(WhKind(BillKindPutin).caption, header, lines);
    });
    AddDefaultReport(2108, [] {
        TuWareStockSet shortage;
        return ListTemplate(u"负库存商品"_s, ColumnsOf(shortage));
    });
}
