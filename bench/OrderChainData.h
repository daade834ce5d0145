/*
 * Loads orders, order lines, terminated order lines, inquiries and inquiry lines in one
 * transaction on top of an existing purchasing set. It then points every buydl row at an order
 * line and runs analyze. Every value is derived from the row index, so ids run from 1 to n, and a
 * line's master is its index divided by linesPerDoc, plus one. buydl must already hold rows,
 * because the final update only rewrites rows that exist.
 */
#pragma once

// Purchase orders and inquiries over the receipts of PurchasingData.h (sized to 400,000
// receipt lines): 20,000 orders of 10 lines from 50 suppliers, 60 % of the lines naming an
// application line, every 30th line terminated; every receipt line pointing at an order
// line; 5,000 inquiries of 10 lines. Written with multi-row inserts of generated numbers.

#include "BenchSupport.h"
#include "core/Database.h"

namespace zdbench {

struct TOrderChainSize
{
    int orders = 20000;
    int inquiries = 5000;
    int linesPerDoc = 10;
    // Ware ids are drawn from 1 to wares, so the value should match the ware count that was loaded
    // before.
    int wares = 20000;
};

inline void loadOrderChain(TDatabase &db, const TOrderChainSize &s = {})
{
    const int orderLines = s.orders * s.linesPerDoc;
    db.BeginTrans();
    // Order type 1 is the TypeId that every generated order names.
    db.ExecSQL(QStringLiteral("insert into buordertype(Id, Name) values (1, '常规')"));
    insertChunked(db,
                  QStringLiteral("insert into buorderfrm(Id, Code, SupplierId, DeptId, BuymanId, "
                                 "TypeId, BizDate, TaxRate, Billman, BillTime, Checkman, "
                                 "CheckTime) values "),
                  s.orders, [](int i) {
                      // Supplier, department and buyer cycle through 1–50, 1–5 and 1–10. For
                      // example, i = 57 gives supplier 8, department 3 and buyer 8.
                      return QStringLiteral("(%1,'OD%1',%2,%3,%4,1,'2024-02-01',13,'sa',"
                                            "'2024-02-01 08:00:00','sa','2024-02-01 09:00:00')")
                          .arg(i + 1)
                          .arg(i % 50 + 1)
                          .arg(i % 5 + 1)
                          .arg(i % 10 + 1);
                  });
    insertChunked(db,
                  QStringLiteral("insert into buorderfrmdl(dlId, MastId, WareId, Qty, Price, "
                                 "Discount, Fund, AppdlId) values "),
                  orderLines, [&](int i) {
                      // Quantities run from 2 to 10. One line in four carries discount 0.9.
                      const int qty = i % 9 + 2;
                      // The index is widened to qint64 because 200,000 × 7919 is beyond int range.
                      // For example, i = 3 gives 23,757 % 20,000 + 1 = ware 3,758. The test i % 10
                      // < 6 gives an application line to 6 of every 10 lines.
                      return QStringLiteral("(%1,%2,%3,%4,%5,%6,%7,%8)")
                          .arg(i + 1)
                          .arg(i / s.linesPerDoc + 1)
                          .arg((qint64(i) * 7919) % s.wares + 1)
                          .arg(qty)
                          .arg(3.5)
                          .arg(i % 4 == 0 ? QStringLiteral("0.9") : QStringLiteral("1"))
                          .arg(qty * 3.5)
                          .arg(i % 10 < 6 ? QString::number(i % 50000 + 1)
                                          : QStringLiteral("null"));
                  });
    insertChunked(db, QStringLiteral("insert into buordercom(OrdlId) values "), orderLines / 30,
                  [](int i) { return QStringLiteral("(%1)").arg(i * 30 + 11); });
    insertChunked(db,
                  QStringLiteral("insert into buinquiryfrm(Id, Code, SupplierId, DeptId, "
                                 "BuymanId, BizDate, Billman, BillTime, Note) values "),
                  s.inquiries, [](int i) {
                      // Inquiries cycle suppliers, departments and buyers the same way orders do.
                      // All are dated before the orders.
                      return QStringLiteral("(%1,'IQ%1',%2,%3,%4,'2024-01-20','sa',"
                                            "'2024-01-20 08:00:00','询价')")
                          .arg(i + 1)
                          .arg(i % 50 + 1)
                          .arg(i % 5 + 1)
                          .arg(i % 10 + 1);
                  });
    insertChunked(db,
                  QStringLiteral("insert into buinquiryfrmdl(dlId, MastId, WareId, Qty, Price, "
                                 "Fund) values "),
                  s.inquiries * s.linesPerDoc, [&](int i) {
                      // Inquiry lines spread over the wares with step 131 and share one fixed
                      // quantity, price and fund.
                      return QStringLiteral("(%1,%2,%3,5,4,20)")
                          .arg(i + 1)
                          .arg(i / s.linesPerDoc + 1)
                          .arg((qint64(i) * 131) % s.wares + 1);
                  });
    // Each order line receives from about two receipt lines.
    db.ExecSQL(QStringLiteral("update buydl set OrdlId=((dlId-1)*7)%") +
               QString::number(orderLines) + QStringLiteral("+1"));
    // The update above maps buydl dlId to (dlId−1)×7 mod orderLines + 1. Because 7 shares no
    // factor with 200,000, each run of 200,000 receipt lines covers every order line once. For
    // example, dlId 1 maps to 1 and dlId 2 maps to 8.
    db.CommitTrans();
    // analyze runs after the commit so that the planner has statistics on the new rows before
    // anything is timed.
    db.ExecSQL(QStringLiteral("analyze"));
}

} // namespace zdbench
