/*
 * Fills the purchasing tables in one transaction: suppliers, departments, employees, ware classes,
 * wares, receipts with their lines, quality checks, invoices and payments. It then runs analyze.
 * Every value is computed from the row index, so repeated loads give the same rows. Ids run from
 * 1, and a line's master is its index divided by the lines per document, plus one. receiptDate and
 * receiptCode are shared by the receipt rows, the checks and invoices dated after them, and the
 * payment lines that name receipts by code.
 */
#pragma once

// A deterministic purchasing data set: 20,000 wares in 20 categories, 30,000 receipts of
// 10 lines (300,000 lines) over two years, every 20th a return, quality checks on every
// 3rd receipt, invoices on every 4th, and 50,000 payment lines naming receipts by number.
// Written with multi-row inserts of generated numbers only.

#include "BenchSupport.h"
#include "core/Database.h"

#include <QDate>
#include <QStringList>
#include <algorithm>
#include <functional>

namespace zdbench {

// payments counts payment documents. Each document has linesPerPayment lines, so the defaults give
// 50,000 payment lines.
struct TPurchasingSize
{
    int wares = 20000;
    int receipts = 30000;
    int linesPerReceipt = 10;
    int payments = 5000;
    int linesPerPayment = 10;
};

// Receipts spread over kPurchaseDays days from this first day, which is two years because 2024 is
// a leap year.
inline const QDate kPurchaseFirstDay(2023, 1, 1);
inline constexpr int kPurchaseDays = 730;

inline QDate receiptDate(int receipt, const TPurchasingSize &s)
{
    // Receipts are placed evenly in index order, and the qint64 keeps receipt × 730 from
    // overflowing at larger sizes. Receipt 15,000 of 30,000 lands on day 365, which is 2024-01-01.
    // Receipt 29,999 lands on day 729, which is 2024-12-30.
    return kPurchaseFirstDay.addDays(qint64(receipt) * kPurchaseDays / s.receipts);
}

inline QString receiptCode(int receipt)
{
    // Receipt index 0 gives AR00000001: the one-based number is zero-padded to 8 digits.
    return QStringLiteral("AR%1").arg(receipt + 1, 8, 10, QLatin1Char('0'));
}

inline void loadPurchasing(TDatabase &db, const TPurchasingSize &s = {})
{
    db.BeginTrans();
    // There are fixed counts of 50 suppliers, 5 departments and 10 employees, and the documents
    // below pick their ids with % 50, % 5 and % 10.
    insertChunked(db, QStringLiteral("insert into supplier(Id, Name) values "), 50,
                  [](int i) { return QStringLiteral("(%1,'供货商%1')").arg(i + 1); });
    insertChunked(db, QStringLiteral("insert into departments(Id, Name) values "), 5,
                  [](int i) { return QStringLiteral("(%1,'部门%1')").arg(i + 1); });
    insertChunked(db, QStringLiteral("insert into employee(Id, Name) values "), 10,
                  [](int i) { return QStringLiteral("(%1,'员工%1')").arg(i + 1); });
    insertChunked(db, QStringLiteral("insert into wareclass(Id, Code, Name) values "), 20,
                  [](int i) {
                      // Class codes are the two-digit numbers 01 to 20.
                      return QStringLiteral("(%1,'%2','类%1')")
                          .arg(i + 1)
                          .arg(i + 1, 2, 10, QLatin1Char('0'));
                  });
    // Every 25th ware has no category.
    insertChunked(db,
                  QStringLiteral("insert into ware(Id, ClassId, Code, Name, LookId, Unit) values "),
                  s.wares, [](int i) {
                      // Ware ids 4, 29, 54 and so on get a null class. Ware ids 8, 108, 208 and so
                      // on get the other name prefix, one ware in a hundred.
                      return QStringLiteral("(%1,%2,'W%1','%3%1','L%1','个')")
                          .arg(i + 1)
                          .arg(i % 25 == 3 ? QStringLiteral("null") : QString::number(i % 20 + 1))
                          .arg(i % 100 == 7 ? QStringLiteral("螺丝") : QStringLiteral("货品"));
                  });
    insertChunked(
        db,
        QStringLiteral("insert into buy(Id, Code, OldCode, SupplierId, BuymanId, BizDate, "
                       "DeptId, TypeId, TaxRate, TotalFund, Billman, BillTime, "
                       "Checkman, CheckTime) values "),
        s.receipts, [&](int i) {
            const QString d = receiptDate(i, s).toString(QStringLiteral("yyyy-MM-dd"));
            // Receipts with even indexes are checked, which is half of them. The rest keep a null
            // checker and check time.
            const bool checked = i % 2 == 0;
            // TypeId 2 marks every 20th receipt (ids 20, 40 and so on). TotalFund is the fixed
            // linesPerReceipt × 25 = 250, not the sum of the lines.
            return QStringLiteral("(%1,'%2','S%1',%3,%4,'%5',%6,%7,17,%8,'sa','%5 "
                                  "08:00:00',%9,%10)")
                .arg(i + 1)
                .arg(receiptCode(i))
                .arg(i % 50 + 1)
                .arg(i % 10 + 1)
                .arg(d)
                .arg(i % 5 + 1)
                .arg(i % 20 == 19 ? 2 : 1)
                .arg(s.linesPerReceipt * 25)
                .arg(checked ? QStringLiteral("'sa'") : QStringLiteral("null"))
                .arg(checked ? QStringLiteral("'%1 09:00:00'").arg(d) : QStringLiteral("null"));
        });
    const int lines = s.receipts * s.linesPerReceipt;
    insertChunked(db,
                  QStringLiteral("insert into buydl(dlId, MastId, WareId, Qty, Price, Tax, Fund, "
                                 "dlNote) values "),
                  lines, [&](int i) {
                      // Quantities run from 1 to 5 and prices from 2.5 to 8.5, and Fund is their
                      // product. For example, i = 8 gives quantity 4 × price 3.5 = 14.
                      return QStringLiteral("(%1,%2,%3,%4,%5,17,%6,'')")
                          .arg(i + 1)
                          .arg(i / s.linesPerReceipt + 1)
                          .arg((qint64(i) * 7919) % s.wares + 1)
                          .arg(i % 5 + 1)
                          .arg(2.5 + i % 7)
                          .arg((i % 5 + 1) * (2.5 + i % 7));
                  });
    // A check for every 3rd receipt, an invoice for every 4th, one line per receipt line.
    const int checks = (s.receipts + 2) / 3, invoices = (s.receipts + 3) / 4;
    // The counts above use ceiling division, so receipt 0 always has both a check and an invoice.
    // 30,000 receipts give 10,000 checks and 7,500 invoices.
    insertChunked(
        db,
        QStringLiteral("insert into buqualifrm(Id, Code, BizDate, HandmanId, Billman, "
                       "BillTime) values "),
        checks, [&](int i) {
            // Check i carries the date of receipt 3i.
            const QString d = receiptDate(i * 3, s).toString(QStringLiteral("yyyy-MM-dd"));
            return QStringLiteral("(%1,'QA%1','%2',1,'sa','%2 10:00:00')").arg(i + 1).arg(d);
        });
    insertChunked(db,
                  QStringLiteral("insert into buqualifrmdl(dlId, MastId, BuydlId, UnQty) values "),
                  checks * s.linesPerReceipt, [&](int i) {
                      const int check = i / s.linesPerReceipt;
                      const int line = check * 3 * s.linesPerReceipt + i % s.linesPerReceipt + 1;
                      return QStringLiteral("(%1,%2,%3,%4)")
                          .arg(i + 1)
                          .arg(check + 1)
                          .arg(line)
                          .arg(i % 9 == 0 ? 1 : 0);
                  });
    insertChunked(db,
                  QStringLiteral("insert into buinvfrm(Id, Code, InvNo, SupplierId, InvDate, "
                                 "Billman, BillTime) values "),
                  invoices, [&](int i) {
                      const QString d =
                          receiptDate(i * 4, s).toString(QStringLiteral("yyyy-MM-dd"));
                      // The supplier i × 4 % 50 + 1 equals the supplier of receipt 4i, so an
                      // invoice names the supplier of the receipt it covers.
                      return QStringLiteral("(%1,'IV%1','N%1',%2,'%3','sa','%3 11:00:00')")
                          .arg(i + 1)
                          .arg(i * 4 % 50 + 1)
                          .arg(d);
                  });
    insertChunked(db, QStringLiteral("insert into buinvfrmdl(dlId, MastId, BuydlId) values "),
                  invoices * s.linesPerReceipt, [&](int i) {
                      const int inv = i / s.linesPerReceipt;
                      // This uses the same mapping as the checks, with a stride of 4 receipts:
                      // invoice line i points at position i % L of receipt 4 × (i / L).
                      const int line = inv * 4 * s.linesPerReceipt + i % s.linesPerReceipt + 1;
                      return QStringLiteral("(%1,%2,%3)").arg(i + 1).arg(inv + 1).arg(line);
                  });
    insertChunked(db,
                  QStringLiteral("insert into payment(Id, Code, BizDate, SupplierId, Sign, "
                                 "Billman, BillTime) values "),
                  s.payments, [&](int i) {
                      // Every payment is dated 2024-06-01 with sign 1. Suppliers cycle through
                      // 1–50.
                      return QStringLiteral("(%1,'FK%1','2024-06-01',%2,1,'sa','2024-06-01 "
                                            "12:00:00')")
                          .arg(i + 1)
                          .arg(i % 50 + 1);
                  });
    insertChunked(db,
                  QStringLiteral("insert into paymentdl(dlId, MastId, BuyCode, dlPayFund, "
                                 "dlDisFund) values "),
                  s.payments * s.linesPerPayment, [&](int i) {
                      // The receipt index is 3i mod receipts. Because 3 divides 30,000, only every
                      // third receipt is named, and each of those 10,000 receipts is named 5
                      // times. Payment amounts run from 50 to 149, with a discount of 1 on every
                      // line.
                      return QStringLiteral("(%1,%2,'%3',%4,1)")
                          .arg(i + 1)
                          .arg(i / s.linesPerPayment + 1)
                          .arg(receiptCode((qint64(i) * 3) % s.receipts))
                          .arg(50 + i % 100);
                  });
    db.CommitTrans();
    // analyze runs after the commit so that the planner has statistics on the new rows before
    // anything is timed.
    db.ExecSQL(QStringLiteral("analyze"));
}

} // namespace zdbench
