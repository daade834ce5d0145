/*
 * Registers the purchasing document kinds in the shared kind registry the first time any of them
 * is looked up. It also builds two things the line queries share: the ware-text column list, and
 * the sets of stopped plan and application lines.
 */
#include "purchasing/PurchaseKinds.h"

#include "core/Database.h"
#include "core/docs/LineRest.h"
#include "purchasing/InvRecords.h"
#include "purchasing/OrderRecords.h"
#include "purchasing/PlanRecords.h"

using namespace Qt::StringLiterals;

const TDocKind &PurchaseKind(int id)
{
    // The lambda runs once, as the initializer of a function-local static, so later calls never
    // add a kind twice. The flag exists only to hold that single run.
    static const bool added = [] {
        TDocKinds::Add({BillKindBuy, u"采购收货"_s, u"AR"_s, u"buy"_s, {}, 1017, 0, 0});
        TDocKinds::Add({BillKindPlan, u"采购计划"_s, u"PL"_s, u"buplanfrm"_s, {}, 1056, 0, 0});
        TDocKinds::Add({BillKindApp, u"采购申请"_s, u"AP"_s, u"buappfrm"_s, {}, 1064, 0, 0});
        TDocKinds::Add(
            {BillKindBuOrder, u"采购订单"_s, u"OD"_s, u"buorderfrm"_s, {}, RightCheckOrders, 0, 0});
        TDocKinds::Add({BillKindInquiry, u"询价单"_s, u"IQ"_s, u"buinquiryfrm"_s, {}, 1058, 0, 0});
        TDocKinds::Add({BillKindQua, u"采购质检单"_s, u"QA"_s, u"buqualifrm"_s, {}, 1070, 0, 0});
        TDocKinds::Add({BillKindInv, u"发票"_s, u"IV"_s, u"buinvfrm"_s, {}, 1066, 0, 0, 0, u"采购发票"_s});
        return true;
    }();
    Q_UNUSED(added);
    return TDocKinds::Get(id);
}

QString WareTextsSql()
{
    QStringList cols;
    // The columns come from RWareTexts, so instantiating with RBuydl gives the list every line
    // type shares. Each entry reads like "w.Code as WareS01".
    for (const auto &f : WareTextColumns<RBuydl>())
        cols << f.column + u" as "_s + f.name;
    return cols.join(u", "_s);
}

QSet<int> StoppedPlanLines(int planId, TDatabase *db)
{
    // A null db falls back to the application database. Plans pass their own stop table, line-id
    // column and line table to the shared StoppedLines.
    return StoppedLines(db ? *db : AppDatabase(), u"buplancom"_s, u"PlandlId"_s, u"buplanfrmdl"_s,
                        planId);
}

QSet<int> StoppedAppLines(int appId, TDatabase *db)
{
    // Same lookup as the plan version, on the application's stop table and line table.
    return StoppedLines(db ? *db : AppDatabase(), u"buappcom"_s, u"AppdlId"_s, u"buappfrmdl"_s,
                        appId);
}
