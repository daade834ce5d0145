#pragma once

// A stored, unchecked bill of each document kind with lines, opened in its window as the
// menu opens it, and what a user types into its first line.

#include "core/Database.h"
#include "core/docs/DocKind.h"
#include "finance/FinanceRecords.h"
#include "purchasing/InvRecords.h"
#include "purchasing/OrderRecords.h"
#include "purchasing/PlanRecords.h"
#include "purchasing/PurchaseRecords.h"
#include "sales/SalesRecords.h"
#include "shell/WindowOpeners.h"
#include "tests/shell/BillMasters.h"
#include "ui/Mall.h"
#include "ui/TzdBillGrid.h"
#include "ui/bill/BillFrm.h"

#include <QApplication>
#include <QList>
#include <QRegularExpression>
#include <QStringList>
#include <QTableView>
#include <QTest>

#include <utility>

namespace shelltest {

using namespace Qt::StringLiterals;

inline TBillFrm *shownBill()
{
    for (QWidget *w : QApplication::topLevelWidgets())
        if (auto *b = qobject_cast<TBillFrm *>(w); b && b->isVisible())
            return b;
    return nullptr;
}

// A stored, unchecked bill 1 of a kind with one line dlId 1, and what a user types into
// its first line: field and text, as many as the line has values to type.
struct TTypedKind
{
    const char *tag;
    int kind;
    QStringList bill;
    QList<std::pair<QString, QString>> typed;
};

inline const QString kWareRow = u"insert into ware(Id, Code, Name, Unit, InPrice, OutPrice) "
                                "values (1, 'W1', '螺丝', '个', 1.5, 2.5)"_s;

inline QStringList buyWith(int type)
{
    return {u"insert into buy(Id, Code, Billman, BizDate, TypeId, SupplierId, DeptId, BuymanId, "
            u"TotalFund) "
            "values (1, 'B1', 'sa', '2024-03-01', %1, 1, 1, 1, 100)"_s.arg(type),
            u"insert into buydl(dlId, MastId, WareId, Qty, Price, Fund) "
            "values (1, 1, 1, 1, 100, 100)"_s};
}

inline QStringList saleWith(int type)
{
    return {u"insert into sale(Id, Code, Billman, BizDate, TypeId, ClientId, SalemanId, DeptId, "
            "TotalFund) values (1, 'S1', 'sa', '2024-03-01', %1, 1, 1, 1, 100)"_s.arg(type),
            u"insert into saledl(dlId, MastId, WareId, UnitRate, Qty, Price, Discount, Fund) "
            "values (1, 1, 1, 1, 1, 100, 1, 100)"_s};
}

inline QStringList header(const QString &table, const QString &columns, const QString &values)
{
    return {
        u"insert into %1(Id, Code, Billman, BizDate, %2) values (1, 'X1', 'sa', '2024-03-01', %3)"_s
            .arg(table, columns, values)};
}

inline QString wareLine(const QString &table, const QString &more = {}, const QString &values = {})
{
    return u"insert into %1(dlId, MastId, WareId, Qty, Price%2) values (1, 1, 1, 1, 1%3)"_s.arg(
        table, more, values);
}

// A settling bill over the checked source document 1 (number `code`), paying 1 on it.
inline QStringList settling(QStringList source, const QString &sourceTable, const QString &table,
                            const QString &party, const QString &sourcePrefix, const QString &code)
{
    return source << u"update %1 set CheckTime='2024-03-01 10:00:00', Checkman='sa'"_s.arg(
                         sourceTable)
                  << header(table, party + u", BankId, HandmanId, Sign"_s, u"1, 1, 1, 1"_s)
                  << u"insert into %1dl(dlId, MastId, %2Id, %2Code, dlPayFund) "
                     "values (1, 1, 1, '%3', 1)"_s.arg(table, sourcePrefix, code);
}

inline const QList<std::pair<QString, QString>> kPayDis{{u"dlDisFund"_s, u"2.5"_s},
                                                        {u"dlPayFund"_s, u"30"_s}};

inline const QList<std::pair<QString, QString>> kQtyPrice{{u"Price"_s, u"2.5"_s},
                                                          {u"Qty"_s, u"3"_s}};

inline QList<TTypedKind> typedKinds()
{
    const QString unit = u", UnitRate"_s, one = u", 1"_s;
    return {
        {"stock-in", BillKind::Putin,
         header(u"putin"_s, u"HouseId, SignId, TypeId, SupplierId, HandmanId"_s, u"1, 1, 1, 1, 1"_s)
             << wareLine(u"putindl"_s),
         kQtyPrice},
        {"stock-out", BillKind::Takeout,
         header(u"takeout"_s, u"HouseId, SignId, TypeId, ClientId, HandmanId"_s, u"1, 1, 1, 1, 1"_s)
             << wareLine(u"takeoutdl"_s),
         kQtyPrice},
        {"transfer", BillKind::Move,
         header(u"move"_s, u"InId, OutId, HandmanId"_s, u"2, 1, 1"_s) << wareLine(u"movedl"_s),
         kQtyPrice},
        {"stocktake",
         BillKind::Regulate,
         header(u"regulate"_s, u"HouseId, HandmanId"_s, u"1, 1"_s)
             << wareLine(u"regulatedl"_s, u", ReguQty, BookQty, Fund"_s, u", 1, 0, 1"_s),
         {{u"Price"_s, u"2.5"_s}, {u"ReguQty"_s, u"3"_s}}},
        {"purchase plan", BillKindPlan,
         header(u"buplanfrm"_s, u"DeptId, TypeId"_s, u"1, 1"_s) << wareLine(u"buplanfrmdl"_s),
         kQtyPrice},
        {"purchase application", BillKindApp,
         header(u"buappfrm"_s, u"DeptId, AppmanId"_s, u"1, 1"_s) << wareLine(u"buappfrmdl"_s),
         kQtyPrice},
        {"inquiry", BillKindInquiry,
         header(u"buinquiryfrm"_s, u"SupplierId, BuymanId, DeptId"_s, u"1, 1, 1"_s)
             << wareLine(u"buinquiryfrmdl"_s),
         kQtyPrice},
        {"purchase order", BillKindBuOrder,
         header(u"buorderfrm"_s, u"SupplierId, BuymanId, DeptId, TypeId"_s, u"1, 1, 1, 1"_s)
             << wareLine(u"buorderfrmdl"_s, u", Discount"_s, one),
         kQtyPrice},
        {"receipt", BillKindBuy, buyWith(1), kQtyPrice},
        {"purchase return", BillKindBuy, buyWith(2), kQtyPrice},
        {"quality check",
         BillKindQua,
         buyWith(1) << header(u"buqualifrm"_s, u"HandmanId"_s, u"1"_s)
                    << u"insert into buqualifrmdl(dlId, MastId, BuydlId) values (1, 1, 1)"_s,
         {{u"Quatxt"_s, u"poor"_s}, {u"UnQty"_s, u"1"_s}}},
        {"purchase invoice",
         BillKindInv,
         buyWith(1)
             << u"insert into buinvfrm(Id, Code, Billman, InvNo, SupplierId, HandmanId, InvDate) "
                "values (1, 'X1', 'sa', 'N1', 1, 1, '2024-03-02')"_s
             << u"insert into buinvfrmdl(dlId, MastId, BuydlId) values (1, 1, 1)"_s,
         {{u"dlNote"_s, u"N-7"_s}}},
        {"quotation", BillKindQuot,
         header(u"slquotfrm"_s, u"ClientId, SalemanId, DeptId"_s, u"1, 1, 1"_s)
             << wareLine(u"slquotfrmdl"_s, unit, one),
         kQtyPrice},
        {"sales order", BillKindOrder,
         header(u"slorderfrm"_s, u"ClientId, SalemanId, DeptId, TypeId"_s, u"1, 1, 1, 1"_s)
             << wareLine(u"slorderfrmdl"_s, unit + u", Discount"_s, one + one),
         kQtyPrice},
        {"sale", BillKindSale, saleWith(1), kQtyPrice},
        {"sales return", BillKindSale, saleWith(2), kQtyPrice},
        {"sales invoice",
         BillKindSlInv,
         saleWith(1)
             << u"insert into slinvfrm(Id, Code, Billman, InvNo, ClientId, HandmanId, InvDate) "
                "values (1, 'X1', 'sa', 'N1', 1, 1, '2024-03-02')"_s
             << u"insert into slinvfrmdl(dlId, MastId, SaledlId) values (1, 1, 1)"_s,
         {{u"dlNote"_s, u"N-7"_s}}},
        {"payment", BillKindPayment,
         settling(buyWith(1), u"buy"_s, u"payment"_s, u"SupplierId"_s, u"Buy"_s, u"B1"_s), kPayDis},
        {"sales receipt", BillKindReceipt,
         settling(saleWith(1), u"sale"_s, u"receipt"_s, u"ClientId"_s, u"Sale"_s, u"S1"_s),
         kPayDis},
    };
}

inline void storeTypedKind(TDatabase &db, const TTypedKind &k)
{
    shelltest::addBillMasters(db);
    db.ExecSQL(kWareRow);
    for (const QString &sql : k.bill)
        db.ExecSQL(sql);
}

// The stored bill of the kind in its window, opened as the menu opens it.
inline TBillFrm *openStored(TDatabase &db, const TTypedKind &k)
{
    CurrentOperator().LoginId = u"sa"_s;
    storeTypedKind(db, k);
    Tmall::ClearOpeners();
    RegisterWindowOpeners();
    Tmall::OpenBill(k.kind, nullptr, 1);
    return shownBill();
}

// The kind's bill with `count` lines like its first (and as many lines of the document its
// lines name); with ownWares, line n and the line it names take ware n, coded Wn.
inline TTypedKind withLines(TTypedKind k, int count, bool ownWares = false)
{
    static const QRegularExpression lines(u"^insert into \\w+dl\\("_s);
    static const QRegularExpression naming(
        u"^insert into \\w+dl\\(dlId, MastId, (WareId|BuydlId|SaledlId)\\b"_s);
    const QStringList bill = k.bill;
    for (const QString &sql : bill)
        if (lines.match(sql).hasMatch())
            for (int n = 2; n <= count; ++n)
                k.bill << (ownWares && naming.match(sql).hasMatch()
                               ? QString(sql).replace(u"values (1, 1, 1"_s,
                                                      u"values (%1, 1, %1"_s.arg(n))
                               : QString(sql).replace(u"values (1, 1,"_s,
                                                      u"values (%1, 1,"_s.arg(n)));
    if (ownWares)
        for (int n = 2; n <= count; ++n)
            k.bill.prepend(u"insert into ware(Id, Code, Name, Unit, InPrice, OutPrice) "
                           "values (%1, 'W%1', '螺丝%1', '个', 1.5, 2.5)"_s.arg(n));
    return k;
}

// The stored bill of the kind with `count` lines like its first (and as many lines of the
// document its lines name), shown at its usual size.
inline TBillFrm *openStoredLines(TDatabase &db, const TTypedKind &k, int count)
{
    TBillFrm *frm = openStored(db, withLines(k, count));
    if (frm && !QTest::qWaitForWindowExposed(frm))
        return nullptr;
    return frm;
}

// Where a cell of the grid is drawn on the screen: by the view that keeps the grid's
// leading columns in view where it shows them, else by the grid.
inline QRect drawnCell(TzdBillGrid *grid, const QModelIndex &at)
{
    if (QTableView *kept = grid->findChild<QTableView *>(u"FrozenColumns"_s);
        kept && kept->isVisible() && !kept->isColumnHidden(at.column()))
        return kept->visualRect(at).translated(kept->viewport()->mapToGlobal(QPoint(0, 0)));
    return grid->visualRect(at).translated(grid->viewport()->mapToGlobal(QPoint(0, 0)));
}

} // namespace shelltest

Q_DECLARE_METATYPE(shelltest::TTypedKind)
