/*
 * Loads purchase plans, applications and orders, with their line tables and terminated-line
 * tables, in one transaction. It then ties every existing buydl row back to a plan line, and every
 * sixth one to an application line too, and runs analyze. Each row's values come from its index
 * alone. Applications point at plan lines, and orders point at both applications and plans, so the
 * plans must be written first. buydl must already hold the receipts, because the closing update
 * only rewrites rows that exist.
 */
#pragma once

// The purchasing chain over the receipts of PurchasingData.h: 5,000 plans of 20 lines,
// 2,500 applications of 20 lines taken from plan lines, 10,000 orders of 20 lines taken
// from applications and plans, and every receipt line pointing back to a plan line (every
// 6th to an application line too); every 50th plan line, 40th application line and 30th
// order line terminated. Written with multi-row inserts of generated numbers only.

#include "BenchSupport.h"
#include "core/Database.h"

namespace zdbench {

struct TPlanChainSize
{
    int plans = 5000;
    // appLines and orderLines count lines, not documents. The document counts are these divided by
    // linesPerDoc, for example 50,000 / 20 = 2,500 applications.
    int appLines = 50000;
    int orderLines = 200000;
    int linesPerDoc = 20;
};

inline void loadPlanChain(TDatabase &db, const TPlanChainSize &s = {})
{
    const int planLines = s.plans * s.linesPerDoc;
    db.BeginTrans();
    insertChunked(db,
                  QStringLiteral("insert into buplanfrm(Id, Code, BizDate, DeptId, Billman, "
                                 "BillTime, Checkman, CheckTime) values "),
                  s.plans, [](int i) {
                      // Two plans in three are checked. The third, starting with plan 1, keeps a
                      // null checker and check time.
                      const bool checked = i % 3 != 0;
                      return QStringLiteral("(%1,'PL%1','2024-01-02',%2,'sa','2024-01-02 "
                                            "08:00:00',%3,%4)")
                          .arg(i + 1)
                          .arg(i % 5 + 1)
                          .arg(checked ? QStringLiteral("'sa'") : QStringLiteral("null"))
                          .arg(checked ? QStringLiteral("'2024-01-03 08:00:00'")
                                       : QStringLiteral("null"));
                  });
    insertChunked(db,
                  QStringLiteral("insert into buplanfrmdl(dlId, MastId, WareId, Qty, Price) "
                                 "values "),
                  planLines, [&](int i) {
                      // Ware ids use step 131 over a fixed 20,000 wares, not a size field.
                      // Quantities run from 10 to 49, and every price is 2.5.
                      return QStringLiteral("(%1,%2,%3,%4,2.5)")
                          .arg(i + 1)
                          .arg(i / s.linesPerDoc + 1)
                          .arg((qint64(i) * 131) % 20000 + 1)
                          .arg(i % 40 + 10);
                  });
    insertChunked(db, QStringLiteral("insert into buplancom(PlandlId) values "), planLines / 50,
                  [](int i) { return QStringLiteral("(%1)").arg(i * 50 + 7); });
    const int apps = s.appLines / s.linesPerDoc;
    insertChunked(db,
                  QStringLiteral("insert into buappfrm(Id, Code, BizDate, DeptId, Billman, "
                                 "BillTime, Checkman, CheckTime) values "),
                  apps, [](int i) {
                      // Three applications in four are checked. Each one whose index is a multiple
                      // of 4 stays unchecked.
                      return QStringLiteral("(%1,'AP%1','2024-01-05',%2,'sa','2024-01-05 "
                                            "08:00:00',%3,%4)")
                          .arg(i + 1)
                          .arg(i % 5 + 1)
                          .arg(i % 4 ? QStringLiteral("'sa'") : QStringLiteral("null"))
                          .arg(i % 4 ? QStringLiteral("'2024-01-06 08:00:00'")
                                     : QStringLiteral("null"));
                  });
    insertChunked(db,
                  QStringLiteral("insert into buappfrmdl(dlId, MastId, WareId, Qty, PlandlId) "
                                 "values "),
                  s.appLines, [&](int i) {
                      const int plan = i * 2 % planLines;
                      return QStringLiteral("(%1,%2,%3,%4,%5)")
                          .arg(i + 1)
                          .arg(i / s.linesPerDoc + 1)
                          .arg((qint64(plan) * 131) % 20000 + 1)
                          .arg(i % 30 + 5)
                          .arg(plan + 1);
                  });
    insertChunked(db, QStringLiteral("insert into buappcom(AppdlId) values "), s.appLines / 40,
                  [](int i) { return QStringLiteral("(%1)").arg(i * 40 + 3); });
    const int orders = s.orderLines / s.linesPerDoc;
    insertChunked(db,
                  QStringLiteral("insert into buorderfrm(Id, Code, BizDate, Billman, BillTime) "
                                 "values "),
                  orders, [](int i) {
                      // Orders carry only an id, a code, a date and the bill fields. They have no
                      // supplier or department.
                      return QStringLiteral("(%1,'OD%1','2024-01-08','sa','2024-01-08 "
                                            "08:00:00')")
                          .arg(i + 1);
                  });
    insertChunked(db,
                  QStringLiteral("insert into buorderfrmdl(dlId, MastId, WareId, Qty, AppdlId, "
                                 "PlandlId) values "),
                  s.orderLines, [&](int i) {
                      // Every order line names ware 1. AppdlId wraps every appLines lines and
                      // PlandlId wraps every planLines lines. For example, i = 60,000 gives
                      // AppdlId 10,001 and PlandlId 60,001.
                      const int app = i % s.appLines;
                      return QStringLiteral("(%1,%2,1,%3,%4,%5)")
                          .arg(i + 1)
                          .arg(i / s.linesPerDoc + 1)
                          .arg(i % 4 + 1)
                          .arg(app + 1)
                          .arg(i % planLines + 1);
                  });
    insertChunked(db, QStringLiteral("insert into buordercom(OrdlId) values "), s.orderLines / 30,
                  [](int i) { return QStringLiteral("(%1)").arg(i * 30 + 11); });
    // Each receipt line gets plan line (dlId−1) mod planLines + 1. Only dlIds divisible by 6 get
    // an application line; the other rows fall through the case to null. For example, dlId 12
    // gives PlandlId 12 and AppdlId 12/6 % 50,000 + 1 = 3.
    db.ExecSQL(QStringLiteral("update buydl set PlandlId=(dlId-1)%") + QString::number(planLines) +
               QStringLiteral("+1, AppdlId=case when dlId%6=0 then (dlId/6)%") +
               QString::number(s.appLines) + QStringLiteral("+1 end"));
    db.CommitTrans();
    // analyze runs after the commit so that the planner has statistics on the new rows before
    // anything is timed.
    db.ExecSQL(QStringLiteral("analyze"));
}

} // namespace zdbench
