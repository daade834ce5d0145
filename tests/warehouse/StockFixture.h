/*
 * Writes master rows and bill rows straight into the test database through TDatabase, so stock
 * calculations can be tested on known data. The constructor inserts stock-in type 1, stock-out
 * type 1 and department 1, which every PutIn and TakeOut bill refers to. Houses, classes and wares
 * get ids 1, 2, … from counters kept in the fixture. Each bill kind numbers its own bills and
 * lines in bill, which also stamps each bill one second after the previous one. Ids start at 1 in
 * each fixture, so a second fixture on the same database would reuse them.
 */
#pragma once

// Warehouses, wares and bills written straight into a test database, so that the stock
// computations can be tested without the bill stores.

#include "core/Database.h"

#include <QDate>
#include <QDateTime>
#include <QList>
#include <QString>
#include <QVariant>

namespace zdtest {

// One bill line. fund is stored as given, so callers can store an amount that differs from qty *
// price.
struct TLine
{
    int ware = 0;
    double qty = 0;
    double price = 0;
    double fund = 0; // the line amount as stored
};

// Builds a line whose amount is qty * price, unrounded: Line(1, 3, 0.335) gives fund 1.005.
inline TLine Line(int ware, double qty, double price)
{
    return {ware, qty, price, qty * price};
}

// One carry row: an opening quantity and amount of a ware in a warehouse.
struct TCarryLine
{
    int house = 0;
    int ware = 0;
    double qty = 0;
    double price = 0;
    double fund = 0;
};

class TStockFixture
{
public:
    explicit TStockFixture(TDatabase &db) : m_db(db)
    {
        m_db.Execute(QStringLiteral(
            "insert into putintype(Id, Name, Corp, Dept) values (1, '采购入库', 1, 0)"));
        m_db.Execute(QStringLiteral(
            "insert into takeoutype(Id, Name, Corp, Dept) values (1, '销售出库', 1, 0)"));
        m_db.Execute(QStringLiteral("insert into departments(Id, Name) values (1, '销售部')"));
    }

    TDatabase &db() { return m_db; }

    int House(const QString &name)
    {
        // Pre-increment, so the first house is 1.
        const int id = ++m_houses;
        m_db.Execute(QStringLiteral("insert into warehouse(Id, Name) values (:Id, :Name)"),
                     {DBParam(QStringLiteral("Id"), id), DBParam(QStringLiteral("Name"), name)});
        return id;
    }

    int Class(const QString &code, const QString &name)
    {
        const int id = ++m_classes;
        // SlfId repeats the class's own id and PrtId is 0.
        m_db.Execute(QStringLiteral("insert into wareclass(Id, Code, Name, SlfId, PrtId) "
                                    "values (:Id, :Code, :Name, :Id, 0)"),
                     {DBParam(QStringLiteral("Id"), id), DBParam(QStringLiteral("Code"), code),
                      DBParam(QStringLiteral("Name"), name)});
        return id;
    }

    // A ware with a costing method (a negative one: none) and an optional class.
    int Ware(const QString &code, int costId = 1, int classId = 0,
             const QVariant &minQty = QVariant(), const QVariant &maxQty = QVariant())
    {
        const int id = ++m_wares;
        m_db.Execute(
            QStringLiteral("insert into ware(Id, Code, Name, ClassId, CostId, MinQty, MaxQty) "
                           "values (:Id, :Code, :Name, :ClassId, :CostId, :MinQty, :MaxQty)"),
            {DBParam(QStringLiteral("Id"), id), DBParam(QStringLiteral("Code"), code),
             DBParam(QStringLiteral("Name"), QStringLiteral("货物") + code),
             RefParam(QStringLiteral("ClassId"), classId),
             DBParam(QStringLiteral("CostId"), costId >= 0 ? QVariant(costId) : QVariant()),
             DBParam(QStringLiteral("MinQty"), minQty), DBParam(QStringLiteral("MaxQty"), maxQty)});
        return id;
    }

    int PutIn(int house, const QDate &date, const QList<TLine> &lines, int sign = 1)
    {
        // SignId is 1 for a normal bill and -1 for a return. Type and department point at the rows
        // the constructor inserted.
        return bill(QStringLiteral("putin"), QStringLiteral("NK"),
                    QStringLiteral("HouseId, SignId, TypeId, DeptId"),
                    QStringLiteral("%1, %2, 1, 1").arg(house).arg(sign), date, lines);
    }

    int TakeOut(int house, const QDate &date, const QList<TLine> &lines, int sign = 1)
    {
        return bill(QStringLiteral("takeout"), QStringLiteral("CK"),
                    QStringLiteral("HouseId, SignId, TypeId, DeptId"),
                    QStringLiteral("%1, %2, 1, 1").arg(house).arg(sign), date, lines);
    }

    int Move(int outHouse, int inHouse, const QDate &date, const QList<TLine> &lines)
    {
        // A transfer has no HouseId: OutId gives the stock and InId receives it.
        return bill(QStringLiteral("move"), QStringLiteral("DB"), QStringLiteral("OutId, InId"),
                    QStringLiteral("%1, %2").arg(outHouse).arg(inHouse), date, lines);
    }

    // Stocktake lines: a positive Qty is a gain, a negative one a loss (Fund with its sign).
    int Regulate(int house, const QDate &date, const QList<TLine> &lines)
    {
        return bill(QStringLiteral("regulate"), QStringLiteral("PD"), QStringLiteral("HouseId"),
                    QString::number(house), date, lines);
    }

    int Carry(const QDate &endDate, const QList<TCarryLine> &rows)
    {
        // The master row and every row's MastId always use Id 1; the rows hold the stock as at
        // EndDate.
        m_db.Execute(QStringLiteral("insert into carry(Id, EndDate) values (1, :EndDate)"),
                     {DBParam(QStringLiteral("EndDate"), endDate)});
        for (const TCarryLine &r : rows)
            m_db.Execute(QStringLiteral("insert into carrydl(MastId, HouseId, WareId, Qty, Price, "
                                        "Fund) values (1, :HouseId, :WareId, :Qty, :Price, :Fund)"),
                         {DBParam(QStringLiteral("HouseId"), r.house),
                          DBParam(QStringLiteral("WareId"), r.ware),
                          DBParam(QStringLiteral("Qty"), r.qty),
                          DBParam(QStringLiteral("Price"), r.price),
                          DBParam(QStringLiteral("Fund"), r.fund)});
        return 1;
    }

private:
    // columns and values are pasted into the SQL text, not bound, so callers pass ready literals
    // such as the numbers built in PutIn.
    int bill(const QString &table, const QString &prefix, const QString &columns,
             const QString &values, const QDate &date, const QList<TLine> &lines)
    {
        // A reference into the per-table counter: the first putin bill is 1 with code NK000001,
        // and the first takeout bill is also 1.
        int &id = m_billIds[table];
        ++id;
        // m_stamp is shared by all tables, so UserCode and BillTime follow the order in which
        // bills of every kind are written.
        ++m_stamp;
        double total = 0;
        // The master Fund is the sum of the line amounts as given.
        for (const TLine &l : lines)
            total += l.fund;
        m_db.Execute(
            QStringLiteral("insert into %1(Id, Code, UserCode, BizDate, %2, Fund, Billman, "
                           "BillTime) values (:Id, :Code, :UserCode, :BizDate, %3, :Fund, "
                           "'sa', :BillTime)")
                .arg(table, columns, values),
            {DBParam(QStringLiteral("Id"), id),
             DBParam(QStringLiteral("Code"),
                     prefix + QStringLiteral("%1").arg(id, 6, 10, QLatin1Char('0'))),
             DBParam(QStringLiteral("UserCode"), QStringLiteral("U%1").arg(m_stamp)),
             DBParam(QStringLiteral("BizDate"), date), DBParam(QStringLiteral("Fund"), total),
             DBParam(QStringLiteral("BillTime"),
                     QDateTime(QDate(2000, 1, 1), QTime(0, 0)).addSecs(m_stamp))});
        // Line ids count per table across bills, so a second putin bill's lines continue after the
        // first bill's.
        int &dl = m_lineIds[table];
        for (const TLine &l : lines) {
            ++dl;
            m_db.Execute(
                QStringLiteral("insert into %1dl(dlId, MastId, WareId, Qty, Price, Fund) "
                               "values (:dlId, :MastId, :WareId, :Qty, :Price, :Fund)")
                    .arg(table),
                {DBParam(QStringLiteral("dlId"), dl), DBParam(QStringLiteral("MastId"), id),
                 DBParam(QStringLiteral("WareId"), l.ware), DBParam(QStringLiteral("Qty"), l.qty),
                 DBParam(QStringLiteral("Price"), l.price),
                 DBParam(QStringLiteral("Fund"), l.fund)});
        }
        return id;
    }

    TDatabase &m_db;
    int m_houses = 0, m_wares = 0, m_classes = 0;
    int m_stamp = 0;
    QHash<QString, int> m_billIds, m_lineIds;
};

} // namespace zdtest
