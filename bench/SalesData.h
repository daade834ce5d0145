/*
 * Fills the sales tables in one transaction: clients, departments, employees, classes and wares,
 * then orders, stopped order lines, sales and quotations with their lines. It then runs analyze.
 * Values come from the row index. Dates come from salesDate, and bill codes come from
 * monthlyCodes, whose generators count up within each month. That counting holds only because
 * insertChunked asks for rows in ascending index order. Sale lines that deliver name an order line
 * and repeat its ware, so the orders are written before the sales.
 */
#pragma once

// A deterministic sales data set: 300 clients, 5,000 wares in 20 categories, 10,000 orders
// of 10 lines (100,000 lines) over two years, every 50th line stopped, 30,000 sales of 10
// lines (300,000 lines) of which four in five deliver an order line and every 20th sale
// is a return, and 5,000 quotations of 10 lines (50,000 lines). Written with multi-row
// inserts of generated numbers only.

#include "BenchSupport.h"
#include "core/Database.h"

#include <QDate>
#include <functional>

namespace zdbench {

struct TSalesSize
{
    int clients = 300;
    int wares = 5000;
    int orders = 10000;
    int sales = 30000;
    int quotations = 5000;
    int linesPerBill = 10;
};

inline const QDate kSalesFirstDay(2023, 1, 1);
inline constexpr int kSalesDays = 730;

inline QDate salesDate(int bill, int bills)
{
    // Bill `bill` of `bills` is placed evenly over the two years, with qint64 against overflow.
    // The last bill of 10,000 lands on day 729.
    return kSalesFirstDay.addDays(qint64(bill) * kSalesDays / bills);
}

// Numbers as the stores write them: prefix, yymm and the bill's place in its month.
inline std::function<QString(int)> monthlyCodes(const QString &prefix, int bills)
{
    // The lambda owns its month and seq, so each call of monthlyCodes starts a fresh counter. It
    // must be called once per index in ascending order: a repeat or an index out of order would
    // still advance seq. Because salesDate never decreases with i, the first bill of each month
    // gets 0001. For example, the first sale of January 2023 gets XS23010001.
    return [prefix, bills, month = -1, seq = 0](int i) mutable {
        const QDate d = salesDate(i, bills);
        // year × 12 + month gives each month a distinct key, so December 2023 and January 2024
        // never compare equal.
        const int m = d.year() * 12 + d.month();
        seq = m == month ? seq + 1 : 1;
        month = m;
        return prefix + d.toString(QStringLiteral("yyMM")) +
               QStringLiteral("%1").arg(seq, 4, 10, QLatin1Char('0'));
    };
}

inline QString isoDate(const QDate &d)
{
    return d.toString(QStringLiteral("yyyy-MM-dd"));
}

// The ware of line i of a document kind (spread over all wares).
inline int salesWare(qint64 line, int wares, int step)
{
    return int(line * step % wares) + 1;
}

inline void loadSales(TDatabase &db, const TSalesSize &s = {})
{
    db.BeginTrans();
    insertChunked(db, QStringLiteral("insert into client(Id, Name) values "), s.clients,
                  [](int i) { return QStringLiteral("(%1,'客户%1')").arg(i + 1); });
    insertChunked(db, QStringLiteral("insert into departments(Id, Name) values "), 5,
                  [](int i) { return QStringLiteral("(%1,'部门%1')").arg(i + 1); });
    insertChunked(db, QStringLiteral("insert into employee(Id, Name) values "), 10,
                  [](int i) { return QStringLiteral("(%1,'员工%1')").arg(i + 1); });
    insertChunked(db, QStringLiteral("insert into wareclass(Id, Code, Name) values "), 20,
                  [](int i) {
                      return QStringLiteral("(%1,'%2','类%1')")
                          .arg(i + 1)
                          .arg(i + 1, 2, 10, QLatin1Char('0'));
                  });
    insertChunked(db,
                  QStringLiteral("insert into ware(Id, ClassId, Code, Name, LookId, Unit, "
                                 "SalePrice1) values "),
                  s.wares, [](int i) {
                      // List prices run from 3 to 13.
                      return QStringLiteral("(%1,%2,'W%1','货品%1','L%1','个',%3)")
                          .arg(i + 1)
                          .arg(i % 20 + 1)
                          .arg(3 + i % 11);
                  });
    const int L = s.linesPerBill;
    // Orders: client by turn, half of them checked.
    insertChunked(
        db,
        QStringLiteral("insert into slorderfrm(Id, Code, OldCode, BizDate, ClientId, "
                       "SalemanId, DeptId, TypeId, TotalFund, Billman, BillTime, "
                       "Checkman, CheckTime) values "),
        s.orders, [&, code = monthlyCodes(QStringLiteral("CD"), s.orders)](int i) mutable {
            // Clients cycle through 1 to clients. Orders with even indexes are checked, half of
            // them; the rest keep null check fields.
            const QString d = isoDate(salesDate(i, s.orders));
            const bool checked = i % 2 == 0;
            return QStringLiteral("(%1,'%2','K%1','%3',%4,%5,%6,1,100,'sa',"
                                  "'%3 08:00:00',%7,%8)")
                .arg(i + 1)
                .arg(code(i))
                .arg(d)
                .arg(i % s.clients + 1)
                .arg(i % 10 + 1)
                .arg(i % 5 + 1)
                .arg(checked ? QStringLiteral("'sa'") : QStringLiteral("null"))
                .arg(checked ? QStringLiteral("'%1 09:00:00'").arg(d) : QStringLiteral("null"));
        });
    // Order lines: 1 to 6 units, every 7th in boxes of 12.
    insertChunked(db,
                  QStringLiteral("insert into slorderfrmdl(dlId, MastId, WareId, UnitName, "
                                 "UnitRate, Qty, Price, Discount, Fund, dlNote) values "),
                  s.orders * L, [&](int i) {
                      const bool box = i % 7 == 0;
                      const int qty = i % 6 + 1;
                      return QStringLiteral("(%1,%2,%3,'%4',%5,%6,5,1,%7,'')")
                          .arg(i + 1)
                          .arg(i / L + 1)
                          .arg(salesWare(i, s.wares, 7919))
                          .arg(box ? QStringLiteral("箱") : QStringLiteral("个"))
                          .arg(box ? 12 : 1)
                          .arg(qty)
                          .arg(qty * 5);
                  });
    insertChunked(db, QStringLiteral("insert into slordercom(OrdlId) values "), s.orders * L / 50,
                  [](int i) { return QStringLiteral("(%1)").arg(i * 50 + 1); });
    insertChunked(db,
                  QStringLiteral("insert into sale(Id, Code, BizDate, ClientId, SalemanId, "
                                 "DeptId, TypeId, TotalFund, Billman, BillTime) values "),
                  s.sales, [&, code = monthlyCodes(QStringLiteral("XS"), s.sales)](int i) mutable {
                      const QString d = isoDate(salesDate(i, s.sales));
                      // Every sale has salesman 1 and department 1. Every 20th sale has TypeId 2,
                      // and TotalFund is a fixed 50.
                      return QStringLiteral("(%1,'%2','%3',%4,1,1,%5,50,'sa','%3 10:00:00')")
                          .arg(i + 1)
                          .arg(code(i))
                          .arg(d)
                          .arg(i % s.clients + 1)
                          .arg(i % 20 == 19 ? 2 : 1);
                  });
    // Four lines in five deliver an order line, two units each (one line in three of the
    // orders thereby gets delivered twice).
    const qint64 orderLines = qint64(s.orders) * L;
    insertChunked(db,
                  QStringLiteral("insert into saledl(dlId, MastId, WareId, OrdlId, UnitName, "
                                 "UnitRate, Qty, Price, Discount, Fund) values "),
                  s.sales * L, [&](int i) {
                      const qint64 ordl = qint64(i) * 5 / 12 % orderLines + 1;
                      const bool delivers = i % 5 != 4;
                      // Every sale line is 2 units at price 5, with Fund 10.
                      return QStringLiteral("(%1,%2,%3,%4,'个',1,2,5,1,10)")
                          .arg(i + 1)
                          .arg(i / L + 1)
                          .arg(delivers ? salesWare(ordl - 1, s.wares, 7919)
                                        : salesWare(i, s.wares, 104729))
                          .arg(delivers ? QString::number(ordl) : QStringLiteral("null"));
                  });
    insertChunked(db,
                  QStringLiteral("insert into slquotfrm(Id, Code, BizDate, ClientId, SalemanId, "
                                 "DeptId, TotalFund, Billman, BillTime) values "),
                  s.quotations,
                  [&, code = monthlyCodes(QStringLiteral("CD"), s.quotations)](int i) mutable {
                      // Quotation codes use the same CD prefix as orders, so the two tables share
                      // code texts.
                      const QString d = isoDate(salesDate(i, s.quotations));
                      return QStringLiteral("(%1,'%2','%3',%4,1,1,80,'sa','%3 07:00:00')")
                          .arg(i + 1)
                          .arg(code(i))
                          .arg(d)
                          .arg(i % s.clients + 1);
                  });
    insertChunked(db,
                  QStringLiteral("insert into slquotfrmdl(dlId, MastId, WareId, UnitName, "
                                 "UnitRate, Qty, Price, Fund) values "),
                  s.quotations * L, [&](int i) {
                      // Quotation lines use ware step 313 and prices from 4 to 12. Fund is twice
                      // the price because the quantity is 2.
                      return QStringLiteral("(%1,%2,%3,'个',1,2,%4,%5)")
                          .arg(i + 1)
                          .arg(i / L + 1)
                          .arg(salesWare(i, s.wares, 313))
                          .arg(4 + i % 9)
                          .arg(2 * (4 + i % 9));
                  });
    db.CommitTrans();
    // analyze runs after the commit so that the planner has statistics on the new rows before
    // anything is timed.
    db.ExecSQL(QStringLiteral("analyze"));
}

} // namespace zdbench
