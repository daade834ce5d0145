// Two clerks interleave random work over the purchasing, sales and settlement chains (new,
// generate, pick, save, check, copy, delete, re-save), seeded and bounded, on both engines.
// Clerk 甲 works in the windows where a clerk types and saves from the tool bar, clerk 乙
// through the stores on a second connection. After every step the documents must hold
// together: every stored total equals its lines, no source line is checked or invoiced
// twice, every link names a line that exists, and no sale or receipt is settled beyond
// its amount.

#include "core/DataSetModel.h"
#include "core/DisplaySettings.h"
#include "core/Field.h"
#include "core/FormatFloat.h"
#include "core/Operator.h"
#include "core/Variants.h"
#include "finance/FinanceBills.h"
#include "finance/ui/FinanceBillFrms.h"
#include "purchasing/BuyBill2.h"
#include "purchasing/BuyQueries.h"
#include "purchasing/InvBill2.h"
#include "purchasing/OrderBill2.h"
#include "purchasing/OrderQueries.h"
#include "purchasing/PlanBill2.h"
#include "purchasing/PurchaseLineSets.h"
#include "purchasing/ui/OrderBillFrms.h"
#include "purchasing/ui/PurchaseBillFrms.h"
#include "sales/SaleQueries.h"
#include "sales/SalesBills.h"
#include "sales/SalesQueries.h"
#include "sales/ui/SaleBillFrms.h"
#include "sales/ui/SaleFinders.h"
#include "tests/finance/FinanceFixture.h"
#include "tests/support/Children.h"
#include "tests/support/GridTyping.h"
#include "tests/support/ScriptedMessages.h"
#include "tests/support/TestDb.h"
#include "tests/warehouse/WhFixture.h"
#include "ui/TzdBillGrid.h"
#include "ui/lists/LookupCombo.h"
#include "warehouse/stock/HouseDetailSet.h"
#include "warehouse/stock/HouseTotalSet.h"
#include "warehouse/stock/StockCarrier.h"
#include "warehouse/stock/StockWhere.h"
#include "warehouse/stock/WareDetailSetH.h"
#include "warehouse/stock/WareTotalSet.h"

#include <QAction>
#include <QApplication>
#include <QPushButton>
#include <QRadioButton>
#include <QRandomGenerator>
#include <QSqlQuery>
#include <QtTest>
#include <cmath>
#include <functional>
#include <utility>

using namespace Qt::StringLiterals;

namespace {

const QString kClerkA = u"甲"_s, kClerkB = u"乙"_s;

void loginAs(const QString &login)
{
    CurrentOperator().LoginId = login;
    QString rights = u","_s;
    for (int r = 1; r <= 1200; ++r)
        rights += QString::number(r) + u","_s;
    CurrentOperator().Rights = rights;
}

void addRows(TDatabase &db)
{
    for (const QString &sql :
         {u"insert into supplier(Id, Name) values (1, '甲供')"_s,
          u"insert into supplier(Id, Name) values (2, '乙供')"_s,
          u"insert into client(Id, Name) values (1, '甲客')"_s,
          u"insert into client(Id, Name) values (2, '乙客')"_s,
          u"insert into departments(Id, Name) values (1, '业务部')"_s,
          u"insert into employee(Id, Name) values (1, '张三')"_s,
          u"insert into fn_bank(Id, Name) values (1, '现金')"_s,
          u"insert into ware(Id, Code, Name, Unit) values (1, 'W1', '电阻', '个')"_s,
          u"insert into ware(Id, Code, Name, Unit) values (2, 'W2', '电容', '个')"_s})
        db.ExecSQL(sql);
}

QList<int> ids(TDatabase &db, const QString &sql)
{
    QList<int> found;
    QSqlQuery q = db.OpenQuery(sql);
    while (q.next())
        found << q.value(0).toInt();
    return found;
}

// The figures as stored, by row: one statement's (key, value) pairs.
QHash<int, double> figures(TDatabase &db, const QString &sql)
{
    QHash<int, double> found;
    QSqlQuery q = db.OpenQuery(sql);
    while (q.next())
        found.insert(q.value(0).toInt(), q.value(1).toDouble());
    return found;
}

// What breaks the documents' bonds now, one text per finding; empty when they hold.
QStringList brokenBonds(TDatabase &db)
{
    QStringList broken;
    // Stored totals against their lines (the money grain: 1/10000).
    struct TotalCheck
    {
        const char *what, *heads, *lines;
    };
    const TotalCheck totals[] = {
        {"buy", "select Id, TotalFund from buy",
         "select m.Id, sum(d.Fund) from buy m left join buydl d on d.MastId=m.Id group by m.Id"},
        {"buqualifrm", "select Id, TotalFund from buqualifrm",
         "select m.Id, sum(b.Fund) from buqualifrm m left join buqualifrmdl d on d.MastId=m.Id "
         "left join buydl b on b.dlId=d.BuydlId group by m.Id"},
        {"buinvfrm", "select Id, TotalFund from buinvfrm",
         "select m.Id, sum(coalesce(t.Sign,1)*b.Fund) from buinvfrm m left join buinvfrmdl d on "
         "d.MastId=m.Id left join buydl b on b.dlId=d.BuydlId left join buy bm on "
         "bm.Id=b.MastId left join buytype t on t.Id=bm.TypeId group by m.Id"},
        {"slinvfrm", "select Id, TotalFund from slinvfrm",
         "select m.Id, sum(t.Sign*b.Fund) from slinvfrm m left join slinvfrmdl d on "
         "d.MastId=m.Id left join saledl b on b.dlId=d.SaledlId left join sale sm on "
         "sm.Id=b.MastId left join saletype t on t.Id=sm.TypeId group by m.Id"},
        {"slorderfrm", "select Id, TotalFund from slorderfrm",
         "select m.Id, sum(d.Fund) from slorderfrm m left join slorderfrmdl d on d.MastId=m.Id "
         "group by m.Id"},
        {"sale", "select Id, TotalFund from sale",
         "select m.Id, coalesce(sum(d.Fund),0)-max(coalesce(m.DiscountFund,0))+"
         "max(coalesce(m.Transcosts,0)) from sale m left join saledl d on d.MastId=m.Id "
         "group by m.Id"},
        {"payment", "select Id, PayFund from payment",
         "select m.Id, sum(d.dlPayFund) from payment m left join paymentdl d on d.MastId=m.Id "
         "group by m.Id"},
        {"receipt", "select Id, PayFund from receipt",
         "select m.Id, sum(d.dlPayFund) from receipt m left join receiptdl d on d.MastId=m.Id "
         "group by m.Id"}};
    for (const TotalCheck &c : totals) {
        const QHash<int, double> heads = figures(db, QLatin1String(c.heads));
        const QHash<int, double> lines = figures(db, QLatin1String(c.lines));
        for (auto it = heads.cbegin(); it != heads.cend(); ++it)
            if (MoneyUnits(it.value()) !=
                MoneyUnits(RoundByFormat(u"0.00"_s, lines.value(it.key()))))
                broken << u"%1 %2: total %3, lines %4"_s.arg(QLatin1String(c.what))
                              .arg(it.key())
                              .arg(it.value())
                              .arg(lines.value(it.key()));
    }
    // A receipt line is checked once and invoiced once, a sale line invoiced once.
    for (const char *sql : {"select BuydlId from buqualifrmdl group by BuydlId having count(*)>1",
                            "select BuydlId from buinvfrmdl group by BuydlId having count(*)>1",
                            "select SaledlId from slinvfrmdl group by SaledlId having count(*)>1"})
        for (const int id : ids(db, QLatin1String(sql)))
            broken << u"consumed twice: %1 (%2)"_s.arg(id).arg(QLatin1String(sql));
    // Every link names a line that stands.
    const std::tuple<const char *, const char *, const char *> links[] = {
        {"buappfrmdl", "PlandlId", "buplanfrmdl"}, {"buydl", "PlandlId", "buplanfrmdl"},
        {"buydl", "AppdlId", "buappfrmdl"},        {"buqualifrmdl", "BuydlId", "buydl"},
        {"buinvfrmdl", "BuydlId", "buydl"},        {"saledl", "OrdlId", "slorderfrmdl"}};
    for (const auto &[table, column, source] : links)
        for (const int id :
             ids(db, u"select d.dlId from %1 d left join %3 s on s.dlId=d.%2 "
                     "where d.%2>0 and s.dlId is null"_s.arg(
                         QLatin1String(table), QLatin1String(column), QLatin1String(source))))
            broken << u"%1 %2 names a %3 line that is gone"_s.arg(QLatin1String(table))
                          .arg(id)
                          .arg(QLatin1String(source));
    // Nothing settled beyond its amount.
    const std::tuple<const char *, const char *, const char *, const char *, const char *>
        settled[] = {{"sale", "saletype", "receiptdl", "receipt", "SaleCode"},
                     {"buy", "buytype", "paymentdl", "payment", "BuyCode"}};
    for (const auto &[source, type, lines, head, codeColumn] : settled) {
        const QString code = QLatin1String(codeColumn);
        QSqlQuery q = db.OpenQuery(
            u"select s.Code, coalesce(t.Sign,0)*s.TotalFund, (select sum(m.Sign*(d.dlPayFund+"
            "coalesce(d.dlDisFund,0))) from %3 d inner join %4 m on m.Id=d.MastId where d.%5="
            "s.Code) from %1 s left join %2 t on t.Id=s.TypeId"_s.arg(
                QLatin1String(source), QLatin1String(type), QLatin1String(lines),
                QLatin1String(head), code));
        while (q.next()) {
            const qint64 amount = MoneyUnits(q.value(1).toDouble());
            const qint64 done = MoneyUnits(q.value(2).toDouble());
            if (amount >= 0 ? done > amount : done < amount)
                broken << u"%1 %2 of %3 settled %4"_s
                              .arg(QLatin1String(source), q.value(0).toString())
                              .arg(q.value(1).toDouble())
                              .arg(q.value(2).toDouble());
        }
    }
    return broken;
}

// Every order line shows as open exactly while what was delivered of it falls short of
// what was ordered by a quantity grain or more, sales (in base units) and purchases alike.
QStringList misreadFulfilment(TDatabase &db)
{
    QStringList broken;
    auto check = [&broken](const char *what, int line, double left, double shown, bool done) {
        const double rest = RoundByFormat(QtyFormat, left);
        if ((shown > 0) != (rest > 0) || done != (rest <= 0))
            broken << u"%1 line %2: %3 left, shown %4%5"_s.arg(QLatin1String(what))
                          .arg(line)
                          .arg(rest)
                          .arg(shown)
                          .arg(done ? u" done"_s : u" open"_s);
    };
    const QHash<int, double> sold = figures(
        db, u"select d.dlId, d.Qty*d.UnitRate-coalesce((select sum(sd.Qty*sd.UnitRate*st.Sign) "
            "from saledl sd inner join sale sm on sm.Id=sd.MastId inner join saletype st on "
            "st.Id=sm.TypeId where sd.OrdlId=d.dlId),0) from slorderfrmdl d"_s);
    TOrderWhere where;
    TOrderProgress sales;
    sales.Execute(where);
    for (sales.First(); !sales.Eof(); sales.Next()) {
        const int line = sales.FieldByName(u"OrderdlId"_s)->AsInteger();
        check("sales order", line, sold.value(line), sales.FieldByName(u"ResidualQty"_s)->AsFloat(),
              sales.FieldByName(u"ComFlag"_s)->AsString() == u"√"_s);
    }
    const QHash<int, double> received = figures(
        db, u"select d.dlId, d.Qty-coalesce((select sum(b.Qty*t.Sign) from buydl b inner join "
            "buy m on m.Id=b.MastId inner join buytype t on t.Id=m.TypeId where "
            "b.OrdlId=d.dlId),0) from buorderfrmdl d"_s);
    TbuOrderProgress purchases;
    purchases.Execute();
    for (purchases.First(); !purchases.Eof(); purchases.Next()) {
        const int line = purchases.Fld("OrderdlId")->AsInteger();
        check("purchase order", line, received.value(line), purchases.Fld("ResidualQty")->AsFloat(),
              purchases.Fld("ComFlag")->AsString() == u"√"_s);
    }
    return broken;
}

// Moves a fulfilment's rows to the order line's; false when it has none.
bool onLine(TDataSet &rows, int line)
{
    for (rows.First(); !rows.Eof(); rows.Next())
        if (rows.FieldByName(u"OrderdlId"_s)->AsInteger() == line)
            return true;
    return false;
}

// Packing units of the orders: name, base units in one, and a price of one.
struct TPack
{
    const char16_t *name;
    double rate, price;
};
const TPack kPacks[] = {{u"箱", 3, 30.0}, {u"打", 12, 7.77}, {u"包", 2.5, 10.0}};

// What later documents took of a line (or of a document) as a snapshot of its own figure:
// a statement giving (key, value) and one giving (key, taken); a taker that takes the whole
// line gives (key, anything), and what it took is the value it found.
struct TFloorLink
{
    const char *what, *values, *taken;
    bool whole;
    const char *format;
};

const TFloorLink kFloorLinks[] = {
    {"slorderfrmdl by sales", "select dlId, Qty*UnitRate from slorderfrmdl",
     "select o.OrdlId, sum(o.Qty*o.UnitRate*st.Sign) from saledl o inner join sale m on "
     "m.Id=o.MastId left join saletype st on st.Id=m.TypeId where o.OrdlId>0 group by o.OrdlId",
     false, "0.00000000"},
    {"buorderfrmdl by receipts", "select dlId, Qty from buorderfrmdl",
     "select o.OrdlId, sum(o.Qty*st.Sign) from buydl o inner join buy m on m.Id=o.MastId left "
     "join buytype st on st.Id=m.TypeId where o.OrdlId>0 group by o.OrdlId",
     false, "0.00000000"},
    {"buplanfrmdl by applications", "select dlId, Qty from buplanfrmdl",
     "select PlandlId, sum(Qty) from buappfrmdl where PlandlId>0 group by PlandlId", false,
     "0.00000000"},
    {"buplanfrmdl by orders", "select dlId, Qty from buplanfrmdl",
     "select PlandlId, sum(Qty) from buorderfrmdl where PlandlId>0 group by PlandlId", false,
     "0.00000000"},
    {"buplanfrmdl by receipts", "select dlId, Qty from buplanfrmdl",
     "select o.PlandlId, sum(o.Qty*st.Sign) from buydl o inner join buy m on m.Id=o.MastId left "
     "join buytype st on st.Id=m.TypeId where o.PlandlId>0 group by o.PlandlId",
     false, "0.00000000"},
    {"buappfrmdl by orders", "select dlId, Qty from buappfrmdl",
     "select AppdlId, sum(Qty) from buorderfrmdl where AppdlId>0 group by AppdlId", false,
     "0.00000000"},
    {"buappfrmdl by receipts", "select dlId, Qty from buappfrmdl",
     "select o.AppdlId, sum(o.Qty*st.Sign) from buydl o inner join buy m on m.Id=o.MastId left "
     "join buytype st on st.Id=m.TypeId where o.AppdlId>0 group by o.AppdlId",
     false, "0.00000000"},
    {"buydl quantity by checks and invoices", "select dlId, Qty from buydl",
     "select BuydlId, 0 from buqualifrmdl union select BuydlId, 0 from buinvfrmdl", true,
     "0.00000000"},
    {"buydl amount by checks and invoices", "select dlId, Fund from buydl",
     "select BuydlId, 0 from buqualifrmdl union select BuydlId, 0 from buinvfrmdl", true, "0.00"},
    {"saledl quantity by invoices", "select dlId, Qty from saledl",
     "select SaledlId, 0 from slinvfrmdl", true, "0.00000000"},
    {"saledl amount by invoices", "select dlId, Fund from saledl",
     "select SaledlId, 0 from slinvfrmdl", true, "0.00"},
    {"sale by receipts", "select s.Id, coalesce(t.Sign,0)*s.TotalFund from sale s left join "
                         "saletype t on t.Id=s.TypeId",
     "select s.Id, sum(m.Sign*(d.dlPayFund+coalesce(d.dlDisFund,0))) from receiptdl d inner "
     "join receipt m on m.Id=d.MastId inner join sale s on s.Code=d.SaleCode group by s.Id",
     false, "0.0000"},
    {"buy by payments", "select b.Id, coalesce(t.Sign,0)*b.TotalFund from buy b left join "
                        "buytype t on t.Id=b.TypeId",
     "select b.Id, sum(m.Sign*(d.dlPayFund+coalesce(d.dlDisFund,0))) from paymentdl d inner "
     "join payment m on m.Id=d.MastId inner join buy b on b.Code=d.BuyCode group by b.Id",
     false, "0.0000"}};

using TFloorSnapshot = QList<QHash<int, double>>;

TFloorSnapshot floorSnapshot(TDatabase &db)
{
    TFloorSnapshot s;
    for (const TFloorLink &l : kFloorLinks)
        s << figures(db, QLatin1String(l.values));
    return s;
}

// The figures a step lowered below what later documents had taken of them (below what they
// held, when the later documents took more): a later document would settle, deliver or
// invoice beyond what stands.
QStringList loweredBelowTaken(TDatabase &db, const TFloorSnapshot &before)
{
    QStringList broken;
    for (qsizetype i = 0; i < before.size(); ++i) {
        const TFloorLink &l = kFloorLinks[i];
        const QString format = QLatin1String(l.format);
        const QHash<int, double> now = figures(db, QLatin1String(l.values));
        const QHash<int, double> taken = figures(db, QLatin1String(l.taken));
        for (auto it = taken.cbegin(); it != taken.cend(); ++it) {
            if (!before.at(i).contains(it.key()) || !now.contains(it.key()))
                continue;
            const double old = before.at(i).value(it.key());
            const double sign = old < 0 ? -1 : 1;
            const double took = sign * (l.whole ? old : it.value());
            if (RoundByFormat(format, took) <= 0)
                continue;
            const double floor = RoundByFormat(format, qMin(took, sign * old));
            if (RoundByFormat(format, sign * now.value(it.key())) < floor)
                broken << u"%1 %2: %3 lowered to %4 below %5 taken"_s.arg(QLatin1String(l.what))
                              .arg(it.key())
                              .arg(old)
                              .arg(now.value(it.key()))
                              .arg(sign * took);
        }
    }
    return broken;
}

// Payments and receipts that carry nothing: no line, no advance, no other money.
QStringList emptySettlings(TDatabase &db)
{
    QStringList broken;
    for (const char *table : {"payment", "receipt"})
        for (const int id :
             ids(db, u"select m.Id from %1 m where not exists (select 1 from %1dl d where "
                     "d.MastId=m.Id) and round(coalesce(m.Prefund,0)*100)=0 and "
                     "round(coalesce(m.OtherFund,0)*100)=0"_s.arg(QLatin1String(table))))
            broken << u"%1 %2 carries nothing"_s.arg(QLatin1String(table)).arg(id);
    return broken;
}

// Saves every unchecked document of the kind again, unchanged, as its maker, and rolls it
// back at the end of the save: each must get as far as the commit.
template <class Store, class R>
QStringList refusedAgain(TDatabase &db, const char *table, const char *what)
{
    QStringList refused;
    QSqlQuery q = db.OpenQuery(
        u"select Id, Billman from %1 where CheckTime is null"_s.arg(QLatin1String(table)));
    QList<std::pair<int, QString>> docs;
    while (q.next())
        docs << std::pair{q.value(0).toInt(), q.value(1).toString()};
    q = QSqlQuery();
    for (const auto &[id, maker] : docs) {
        CurrentOperator().LoginId = maker;
        R doc;
        doc.Id = id;
        if (!Store::Load(doc, &db))
            continue;
        QString msg;
        Store::Save(doc, msg, [](QObject *, const R &) { return false; }, nullptr, &db);
        if (!msg.isEmpty())
            refused << u"%1 %2 cannot be saved again: %3"_s.arg(QLatin1String(what)).arg(id).arg(msg);
    }
    return refused;
}

QStringList settlingRefusedAgain(TDatabase &db)
{
    const QString me = CurrentOperator().LoginId;
    QStringList refused = refusedAgain<TPaymentSet, RPayment>(db, "payment", "payment");
    refused << refusedAgain<TReceiptBill, RReceipt>(db, "receipt", "receipt")
            << refusedAgain<TSaleBill, RSale>(db, "sale", "sale")
            << refusedAgain<TBuyBill2, RBuy>(db, "buy", "purchase receipt");
    CurrentOperator().LoginId = me;
    return refused;
}

// What each invoice line shows (quantity, price, amount) as its invoice loads, by the
// invoice line and the source line it names: it shows so for as long as it stands.
class TInvoiceReadings
{
public:
    // The lines that show otherwise than when they were first read; lines read for the
    // first time are kept, lines gone are forgotten.
    QStringList changed(TDatabase &db)
    {
        QHash<QString, QList<double>> now;
        read<TSlInvBill>(db, "slinvfrm", &RSlInvdl::SaledlId, now);
        read<TbuInvBill2>(db, "buinvfrm", &RInvdl::BuydlId, now);
        QStringList broken;
        for (auto it = now.begin(); it != now.end(); ++it) {
            const auto seen = m_seen.constFind(it.key());
            if (seen == m_seen.constEnd())
                continue;
            if (seen.value() != it.value())
                broken << u"%1 shows %2 %3 %4 (ware %5, rate %6), was %7 %8 %9 (ware %10, rate "
                          "%11)"_s.arg(it.key())
                              .arg(it.value().at(0))
                              .arg(it.value().at(1))
                              .arg(it.value().at(2))
                              .arg(it.value().at(3))
                              .arg(it.value().at(4))
                              .arg(seen.value().at(0))
                              .arg(seen.value().at(1))
                              .arg(seen.value().at(2))
                              .arg(seen.value().at(3))
                              .arg(seen.value().at(4));
            it.value() = seen.value();
        }
        m_seen = now;
        return broken;
    }

private:
    template <class Store, class L>
    static void read(TDatabase &db, const char *table, int L::*source,
                     QHash<QString, QList<double>> &shown)
    {
        for (const int id : ids(db, u"select Id from %1"_s.arg(QLatin1String(table)))) {
            typename Store::Bill v;
            v.Id = id;
            if (!Store::Load(v, &db))
                continue;
            for (const L &l : v.Lines) {
                double rate = 1.0;
                if constexpr (requires { l.UnitRate; })
                    rate = VarToFloat(l.UnitRate);
                shown.insert(u"%1 %2 line %3 (source line %4)"_s.arg(QLatin1String(table), v.Code)
                                 .arg(l.dlId)
                                 .arg(l.*source),
                             {VarToFloat(l.Qty), VarToFloat(l.Price), VarToFloat(l.Fund),
                              double(l.WareId), rate});
            }
        }
    }

    QHash<QString, QList<double>> m_seen;
};

class TClerks
{
public:
    TClerks(zdtest::TestDb &t, zdtest::ScriptedMessages &messages, quint32 seed)
        : m_t(t), m_messages(messages), m_second(t.secondConnection()), m_rnd(seed)
    {
    }

    // One random step of one clerk; a refusal is a right ending too.
    QString step()
    {
        const int op = m_rnd.bounded(12);
        const bool a = pickClerk();
        switch (op) {
        case 0:
            return newPlan();
        case 1:
            return appFromPlan();
        case 2:
            return trimPlan();
        case 3:
            return receiptFromApp();
        case 4:
            return checkFromReceipt();
        case 5:
            return invoiceReceipt();
        case 6:
            return payReceipt();
        case 7:
            return newOrderAndSale();
        case 8:
            return a ? saleTypedInWindow() : copySale();
        case 9:
            return a ? receiptFromStalePicker() : settleSale(openSale());
        case 10:
            return deleteOne();
        default:
            return resaveSale();
        }
    }

    // One random step of the work with packing units: an order in packing units, a part of
    // one delivered in base units, the rest of one through a generation or a pick, the same
    // for a purchase order with a discount; or a step of the other work in between.
    QString unitStep()
    {
        const int op = m_rnd.bounded(10);
        const bool a = pickClerk();
        switch (op) {
        case 0:
            return packedOrder();
        case 1:
        case 2:
            return baseDelivery();
        case 3:
        case 4:
            return a ? restPickedInWindow() : restGenerated();
        case 5:
            return discountedPurchase();
        case 6:
            return purchaseRest();
        default:
            return step();
        }
    }
    // A step of the work above, or one that invoices sale or receipt lines, or raises,
    // reprices or turns into a return (or back) a document whose lines are invoiced.
    QString invoicedStep()
    {
        if (m_rnd.bounded(2) != 0)
            return step();
        pickClerk();
        switch (m_rnd.bounded(9)) {
        case 0:
            return invoiceSale();
        case 1:
            return invoiceReceipt();
        case 2:
        case 3:
            return changeInvoicedSale();
        case 4:
            return changeInvoicedReceipt();
        case 5:
            return rewareInvoiced();
        case 6:
            return staleInvoice();
        case 7:
            return staleCheck();
        default:
            return plainReceipt();
        }
    }
    // What the last rests delivered left wrong; emptied by reading.
    QStringList takeFindings() { return std::exchange(m_findings, {}); }

    // A step of the work above, or one that lowers, empties or extends what later documents
    // settled, delivered, checked or invoiced.
    QString linkStep()
    {
        if (m_rnd.bounded(3) != 0)
            return step();
        pickClerk();
        switch (m_rnd.bounded(8)) {
        case 0:
            return lowerSale();
        case 1:
            return lowerReceipt();
        case 2:
            return lowerSalesOrder();
        case 3:
            return lowerPurchaseOrder();
        case 4:
            return lowerPlanned();
        case 5:
            return emptySettling();
        case 6:
            return receiptFromOrder();
        default:
            return invoiceSale();
        }
    }

protected:
    // One of the two clerks at random, at work on his own connection; true for 甲.
    bool pickClerk()
    {
        const bool a = m_rnd.bounded(2) == 0;
        loginAs(a ? kClerkA : kClerkB);
        m_db = a ? &m_t.db() : m_second.get();
        return a;
    }
    int any(const QString &sql)
    {
        const QList<int> found = ids(*m_db, sql);
        return found.isEmpty() ? 0 : found.at(m_rnd.bounded(int(found.size())));
    }
    QString mine() const { return u"'%1'"_s.arg(CurrentOperator().LoginId); }
    template <class Store, class R> QString save(R &doc, const char *what)
    {
        QString msg;
        const bool ok = Store::Save(doc, msg, {}, nullptr, m_db);
        return QLatin1String(what) + (ok ? u" saved"_s : u" refused: "_s + msg);
    }

    QString newPlan()
    {
        RPlan p;
        p.BizDate = QDate(2024, 5, 1);
        p.DeptId = 1;
        p.Billman = CurrentOperator().LoginId;
        for (const int w : {1, 2}) {
            RPlandl l;
            l.WareId = w;
            l.Qty = 5.0;
            l.Price = 10.0;
            l.Fund = 50.0;
            p.Lines << l;
        }
        return save<TPlanBill2>(p, "plan");
    }
    QString appFromPlan()
    {
        const int planLine = any(u"select dlId from buplanfrmdl"_s);
        if (!planLine)
            return u"no plan line"_s;
        RApp a;
        a.BizDate = QDate(2024, 5, 2);
        a.DeptId = 1;
        a.AppmanId = 1;
        a.Billman = CurrentOperator().LoginId;
        RAppdl l;
        l.WareId = 1;
        l.Qty = 2.0;
        l.Price = 10.0;
        l.Fund = 20.0;
        l.PlandlId = planLine;
        a.Lines << l;
        return save<TAppBill2>(a, "application");
    }
    // A plan of the clerk loses its last line and is saved again.
    QString trimPlan()
    {
        RPlan p;
        p.Id = any(u"select Id from buplanfrm where Billman="_s + mine());
        if (!p.Id || !TPlanBill2::Load(p, m_db) || p.Lines.size() < 2)
            return u"no plan to trim"_s;
        p.Lines.removeLast();
        return save<TPlanBill2>(p, "trimmed plan");
    }
    QString receiptFromApp()
    {
        RApp a;
        a.Id = any(u"select Id from buappfrm"_s);
        if (!a.Id || !TAppBill2::Load(a, m_db))
            return u"no application"_s;
        RBuy b;
        TBuyBill2::MakeFromApp(a, b, m_db);
        b.SupplierId = 1;
        b.BuymanId = 1;
        for (RBuydl &l : b.Lines)
            l.Fund = RoundByFormat(u"0.00"_s, VarToFloat(l.Qty) * VarToFloat(l.Price));
        const QString said = save<TBuyBill2>(b, "receipt");
        if (b.Id > 0 && said.endsWith(u"saved"_s))
            TBuyBill2::ToggleCheck(b, m_db);
        return said;
    }
    // 生成检验 of a checked receipt, saved now or kept for later (a window left open).
    QString checkFromReceipt()
    {
        if (!m_heldCheck.Lines.isEmpty() && m_rnd.bounded(2) == 0) {
            RQua q = m_heldCheck;
            m_heldCheck = RQua();
            return save<TQuaBill2>(q, "held check");
        }
        RQua q;
        if (const QString none = checkMade(u"select Id from buy where CheckTime is not null"_s, q);
            !none.isEmpty())
            return none;
        if (m_rnd.bounded(2) == 0) {
            m_heldCheck = q;
            return u"check held"_s;
        }
        return save<TQuaBill2>(q, "check");
    }
    // 生成检验 of a receipt of `receipts` (a statement giving ids) into `q`; empty when
    // made, else why none was.
    QString checkMade(const QString &receipts, RQua &q)
    {
        RBuy b;
        b.Id = any(receipts);
        if (!b.Id || !TBuyBill2::Load(b, m_db))
            return u"no receipt to check"_s;
        TQuaBill2::MakeFromBuy(b, q, m_db);
        if (q.Lines.isEmpty())
            return u"receipt checked already"_s;
        q.HandmanId = 1;
        return {};
    }
    QString invoiceReceipt()
    {
        const int line = any(u"select dlId from buydl"_s);
        if (!line)
            return u"no receipt line"_s;
        RInv v;
        v.InvDate = QDate(2024, 5, 3);
        v.InvNo = u"NO-1"_s;
        v.SupplierId = 1;
        v.HandmanId = 1;
        v.Billman = CurrentOperator().LoginId;
        RInvdl l;
        l.BuydlId = line;
        v.Lines << l;
        return save<TbuInvBill2>(v, "invoice");
    }
    // A payment of a receipt's balance as a picker showed it, perhaps some steps ago.
    QString payReceipt()
    {
        if (m_heldPay.Lines.isEmpty() || m_rnd.bounded(2) == 0) {
            const int id = any(u"select Id from buy"_s);
            if (!id)
                return u"no receipt to pay"_s;
            RBuy b;
            b.Id = id;
            TBuyBill2::Load(b, m_db);
            RPaymentdl l;
            l.BuyId = b.Id;
            l.BuyCode = b.Code;
            l.dlPayFund = VarToFloat(b.TotalFund);
            l.dlDisFund = 0.0;
            m_heldPay = RPayment();
            m_heldPay.BizDate = QDate(2024, 5, 4);
            m_heldPay.SupplierId = 1;
            m_heldPay.BankId = 1;
            m_heldPay.HandmanId = 1;
            m_heldPay.Lines << l;
        }
        RPayment p = m_heldPay;
        p.Billman = CurrentOperator().LoginId;
        return save<TPaymentSet>(p, "payment");
    }
    QString newOrderAndSale()
    {
        ROrder o;
        o.BizDate = QDate(2024, 5, 1);
        o.DeptId = 1;
        o.ClientId = 1;
        o.SalemanId = 1;
        o.Billman = CurrentOperator().LoginId;
        const int lines = m_rnd.bounded(3); // none is refused
        for (int i = 0; i < lines; ++i) {
            ROrderdl l;
            l.WareId = 1 + i;
            l.UnitRate = 1;
            l.Qty = 6.0;
            l.Price = 10.0;
            l.Discount = 1.0;
            l.Fund = 60.0;
            o.Lines << l;
        }
        const QString said = save<TOrderBill>(o, "order");
        if (o.Id <= 0 || !said.endsWith(u"saved"_s))
            return said;
        // A sale of part of it first, then one of what is still open.
        RSale part;
        TSaleBill::MakeFromOrder(o, part);
        for (RSaledl &l : part.Lines) {
            l.Qty = 1.0;
            l.Fund = 10.0;
        }
        save<TSaleBill>(part, "part");
        RSale rest;
        TSaleBill::MakeFromOrder(o, rest);
        return said + u", "_s + save<TSaleBill>(rest, "sale");
    }
    // A sale typed in its window: the quantity left in the open editor, saved from the
    // tool bar.
    QString saleTypedInWindow()
    {
        auto *frm = new TSaleBillFrm(nullptr);
        frm->setAttribute(Qt::WA_DeleteOnClose);
        frm->NewAction1Execute();
        zdtest::child<TComboBox>(frm, u"lkpClient1"_s)->SelectClient(1);
        for (const char *c : {"lkpDept1", "lkpSaleman1"})
            zdtest::child<TComboBox>(frm, QLatin1String(c))->setCurrentIndex(0);
        RWare w{};
        w.Id = 2;
        w.Code = u"W2"_s;
        w.Name = u"电容"_s;
        frm->AddWareLine(w);
        frm->Lines().Edit();
        frm->Lines().PriceFld()->SetAsFloat(2.5);
        frm->Lines().Post();
        zdtest::typeIntoCell(frm->Grid(), u"Qty"_s, QString::number(1 + m_rnd.bounded(9)));
        zdtest::child<QAction>(frm, u"SaveAction1"_s)->trigger();
        return closed(frm, u"typed sale"_s);
    }
    QString copySale()
    {
        RSale s;
        s.Id = any(u"select Id from sale"_s);
        if (!s.Id || !TSaleBill::Load(s, m_db))
            return u"no sale to copy"_s;
        s.Id = 0;
        s.Code.clear();
        s.CheckTime = Null();
        s.Checkman.clear();
        s.Billman = CurrentOperator().LoginId;
        for (RSaledl &l : s.Lines)
            l.dlId = 0;
        return save<TSaleBill>(s, "copied sale");
    }
    int openSale()
    {
        return any(u"select s.Id from sale s where s.TotalFund>0 and not exists (select 1 from "
                   "receiptdl d where d.SaleCode=s.Code)"_s);
    }
    QString settleSale(int id)
    {
        RSale s;
        s.Id = id;
        if (!id || !TSaleBill::Load(s, m_db))
            return u"no open sale"_s;
        RReceipt r;
        r.BizDate = QDate(2024, 5, 5);
        r.ClientId = 1;
        r.BankId = 1;
        r.HandmanId = 1;
        r.Billman = CurrentOperator().LoginId;
        RReceiptdl l;
        l.SaleId = s.Id;
        l.SaleCode = s.Code;
        l.dlPayFund = s.TotalFund;
        l.dlDisFund = 0.0;
        r.Lines << l;
        return save<TReceiptBill>(r, "receipt of a sale");
    }
    // 甲 picks an open sale in the receipt window; 乙 settles it meanwhile; 甲 saves.
    QString receiptFromStalePicker()
    {
        auto *frm = new TReceiptBillFrm(nullptr);
        frm->setAttribute(Qt::WA_DeleteOnClose);
        frm->show();
        zdtest::child<QAction>(frm, u"NewAction1"_s)->trigger();
        for (const char *c : {"lkpClient1", "lkpBank1", "lkpHandman1"})
            zdtest::child<TComboBox>(frm, QLatin1String(c))->setCurrentIndex(0);
        zdtest::child<QAction>(frm, u"DetailsAddAction1"_s)->trigger();
        TReceiptPickerFrm *picker = frm->Picker();
        QString said = u"stale picker: nothing open"_s;
        if (picker && picker->Rows().RecordCount() > 0) {
            const int sale = picker->Rows().BillIdFld()->AsInteger();
            picker->PickCurrent();
            loginAs(kClerkB);
            m_db = m_second.get();
            said = settleSale(sale);
            loginAs(kClerkA);
            m_db = &m_t.db();
            zdtest::child<QAction>(frm, u"SaveAction1"_s)->trigger();
        }
        return closed(frm, said + u"; window receipt"_s);
    }
    // Deletes the clerk's document the statement finds, or says why it stays.
    template <class Store, class R> QString deleteFound(const QString &sql, const QString &what)
    {
        QString msg;
        R r;
        r.Id = any(sql);
        return r.Id && Store::Load(r, m_db) && Store::Delete(r, msg, m_db)
                   ? what + u" deleted"_s
                   : what + u" kept: "_s + msg;
    }
    QString deleteOne()
    {
        switch (m_rnd.bounded(4)) {
        case 0:
            return deleteFound<TPlanBill2, RPlan>(
                u"select Id from buplanfrm where Billman="_s + mine(), u"plan"_s);
        case 1:
            return deleteFound<TBuyBill2, RBuy>(
                u"select Id from buy where CheckTime is null and Billman="_s + mine(),
                u"receipt"_s);
        case 2:
            return deleteFound<TOrderBill, ROrder>(
                u"select Id from slorderfrm where Billman="_s + mine(), u"order"_s);
        default:
            return deleteFound<TSaleBill, RSale>(u"select Id from sale where Billman="_s + mine(),
                                                 u"sale"_s);
        }
    }
    // A stored sale of the clerk with a line's quantity changed, saved again.
    QString resaveSale()
    {
        RSale s;
        s.Id = any(u"select Id from sale where CheckTime is null and Billman="_s + mine());
        if (!s.Id || !TSaleBill::Load(s, m_db) || s.Lines.isEmpty())
            return u"no sale to change"_s;
        RSaledl &l = s.Lines.first();
        l.Qty = VarToFloat(l.Qty) + 1;
        l.Fund = RoundByFormat(u"0.00"_s, VarToFloat(l.Qty) * VarToFloat(l.Price));
        return save<TSaleBill>(s, "changed sale");
    }

    // A checked sales order of one or two wares in packing units.
    QString packedOrder()
    {
        ROrder o;
        o.BizDate = QDate(2024, 5, 1);
        o.DeptId = 1;
        o.ClientId = 1;
        o.SalemanId = 1;
        o.TypeId = 1;
        o.Billman = CurrentOperator().LoginId;
        for (int i = 0, n = 1 + m_rnd.bounded(2); i < n; ++i) {
            const TPack &p = kPacks[m_rnd.bounded(3)];
            ROrderdl l;
            l.WareId = 1 + i;
            l.UnitName = QString::fromUtf16(p.name);
            l.UnitRate = p.rate;
            l.Qty = QList<double>{1, 2, 1.5}.at(m_rnd.bounded(3));
            l.Price = p.price;
            l.Discount = m_rnd.bounded(2) ? 1.0 : 0.95;
            l.Fund =
                RoundByFormat(MoneyFormat, VarToFloat(l.Qty) * p.price * VarToFloat(l.Discount));
            o.Lines << l;
        }
        const QString said = save<TOrderBill>(o, "packed order");
        if (o.Id > 0)
            TOrderBill::ToggleCheck(o, m_db);
        return said;
    }
    // Some pieces of an open order line in packing units, fewer than are open, delivered in
    // the base unit at the base unit's price.
    QString baseDelivery()
    {
        QSqlQuery q = m_db->OpenQuery(
            u"select d.dlId, d.WareId, d.Qty*d.UnitRate-coalesce((select sum(sd.Qty*sd.UnitRate*"
            "st.Sign) from saledl sd inner join sale sm on sm.Id=sd.MastId inner join saletype "
            "st on st.Id=sm.TypeId where sd.OrdlId=d.dlId),0), d.Price/d.UnitRate, d.Discount "
            "from slorderfrmdl d where d.UnitRate<>1 order by d.dlId"_s);
        QList<QList<QVariant>> open;
        while (q.next())
            if (q.value(2).toDouble() > 1.0)
                open << QList<QVariant>{q.value(0), q.value(1), q.value(2), q.value(3), q.value(4)};
        if (open.isEmpty())
            return u"no packed line open"_s;
        const QList<QVariant> &line = open.at(m_rnd.bounded(int(open.size())));
        const double left = line.at(2).toDouble();
        const int pieces = 1 + m_rnd.bounded(qMax(1, int(std::ceil(left)) - 2));
        RSale s;
        s.BizDate = QDate(2024, 5, 2);
        s.DeptId = 1;
        s.ClientId = 1;
        s.SalemanId = 1;
        s.TypeId = 1;
        s.Billman = CurrentOperator().LoginId;
        RSaledl l;
        l.WareId = line.at(1).toInt();
        l.UnitName = u"个"_s;
        l.UnitRate = 1;
        l.Qty = double(pieces);
        l.Price = RoundByFormat(PriceFormat, line.at(3).toDouble());
        l.Discount = line.at(4);
        l.Fund = RoundByFormat(MoneyFormat, pieces * VarToFloat(l.Price) * VarToFloat(l.Discount));
        l.OrdlId = line.at(0);
        s.Lines << l;
        s.TotalFund = VarToFloat(l.Fund);
        return save<TSaleBill>(s, "pieces");
    }
    // 生成发货 of an order with a line in packing units, saved as proposed.
    QString restGenerated()
    {
        ROrder o;
        o.Id = any(u"select distinct MastId from slorderfrmdl where UnitRate<>1"_s);
        if (!o.Id || !TOrderBill::Load(o, m_db))
            return u"no packed order"_s;
        RSale s;
        TSaleBill::MakeFromOrder(o, s, m_db);
        if (s.Lines.isEmpty())
            return u"order delivered"_s;
        const QString said = save<TSaleBill>(s, "generated rest");
        if (s.Id > 0)
            restsDelivered(s.Lines);
        return said;
    }
    // 甲 picks an open order line on the 订单发货 page and saves the sale as proposed: no
    // question about delivering too much.
    QString restPickedInWindow()
    {
        auto *frm = new TSaleBillFrm(nullptr);
        frm->setAttribute(Qt::WA_DeleteOnClose);
        frm->show();
        frm->NewAction1Execute();
        zdtest::child<TComboBox>(frm, u"lkpClient1"_s)->SelectClient(1);
        for (const char *c : {"lkpDept1", "lkpSaleman1"})
            zdtest::child<TComboBox>(frm, QLatin1String(c))->setCurrentIndex(0);
        frm->DetailsAddAction1Execute();
        TSalePickerFrm *picker = frm->Picker();
        zdtest::child<QRadioButton>(picker, u"RadioButton2"_s)->click();
        TOrderProgress &rows = picker->Orders();
        QString said = u"picked rest: nothing open"_s;
        if (rows.RecordCount() > 0) {
            rows.First();
            for (int k = m_rnd.bounded(rows.RecordCount()); k > 0; --k)
                rows.Next();
            picker->PickCurrent();
            zdtest::child<QAction>(frm, u"SaveAction1"_s)->trigger();
            said = u"picked rest"_s;
            if (frm->BillState() == bsBrowse)
                restsDelivered(frm->HeldBill().Lines);
        }
        return closed(frm, said);
    }
    // The sale lines just saved deliver what was open of their order lines: each line is
    // done now, nothing open nor beyond, and its sales add up to its amount to the cent.
    void restsDelivered(const RSaledls &lines)
    {
        TOrderWhere where;
        TOrderProgress rows;
        rows.Execute(where);
        for (const RSaledl &l : lines) {
            const int line = VarToInt(l.OrdlId);
            const bool found = onLine(rows, line);
            const QString left = rows.FieldByName(u"ResidualQty"_s)->AsString();
            if (!found || rows.FieldByName(u"ResidualQty"_s)->AsFloat() != 0 ||
                rows.FieldByName(u"ComFlag"_s)->AsString() != u"√"_s)
                m_findings << u"order line %1 after its rest (%2 %3): 待发 %4"_s.arg(line)
                                  .arg(VarToFloat(l.Qty))
                                  .arg(l.UnitName, left);
            amountsAddUp(u"order line"_s, line, u"select Fund from slorderfrmdl where dlId=:Line"_s,
                         u"select sum(sd.Fund*st.Sign) from saledl sd inner join sale sm on "
                         "sm.Id=sd.MastId inner join saletype st on st.Id=sm.TypeId where "
                         "sd.OrdlId=:Line"_s);
        }
    }
    void amountsAddUp(const QString &what, int line, const QString &ordered,
                      const QString &delivered)
    {
        const qint64 o =
            MoneyUnits(VarToFloat(m_t.db().FirstValue(ordered, {DBParam(u"Line"_s, line)})));
        const qint64 d =
            MoneyUnits(VarToFloat(m_t.db().FirstValue(delivered, {DBParam(u"Line"_s, line)})));
        if (o != d)
            m_findings << u"%1 %2: delivered %3 of %4"_s.arg(what)
                              .arg(line)
                              .arg(FromMoneyUnits(d))
                              .arg(FromMoneyUnits(o));
    }
    // A checked purchase order of one ware with a discount, and a receipt of part of it
    // at the net price.
    QString discountedPurchase()
    {
        RbuOrder o;
        o.BizDate = QDate(2024, 5, 1);
        o.DeptId = 1;
        o.SupplierId = 1;
        o.BuymanId = 1;
        o.Billman = CurrentOperator().LoginId;
        RbuOrderdl l;
        l.WareId = 1 + m_rnd.bounded(2);
        l.Qty = double(3 + m_rnd.bounded(4));
        l.Price = 3.333;
        l.Discount = 0.9;
        l.Fund = RoundByFormat(MoneyFormat, VarToFloat(l.Qty) * 3.333 * 0.9);
        o.Lines << l;
        o.TotalFund = l.Fund;
        QString said = save<TOrderBill2>(o, "purchase order");
        if (o.Id <= 0)
            return said;
        TOrderBill2::ToggleCheck(o, m_db);
        RBuy b = receiptOfTheClerk();
        RBuydl r;
        r.WareId = l.WareId;
        r.Qty = 1.0 + m_rnd.bounded(2);
        r.Price = RoundByFormat(PriceFormat, 3.333 * 0.9);
        r.Fund = RoundByFormat(MoneyFormat, VarToFloat(r.Qty) * VarToFloat(r.Price));
        r.Tax = 0;
        r.OrdlId = o.Lines.at(0).dlId;
        b.Lines << r;
        return said + u", "_s + save<TBuyBill2>(b, "part received");
    }
    // 生成到货 of a purchase order, saved as proposed.
    QString purchaseRest()
    {
        RbuOrder o;
        o.Id = any(u"select Id from buorderfrm"_s);
        if (!o.Id || !TOrderBill2::Load(o, m_db))
            return u"no purchase order"_s;
        RBuy b;
        TBuyBill2::MakeFromOrder(o, b, m_db);
        if (b.Lines.isEmpty())
            return u"purchase order received"_s;
        const QString said = save<TBuyBill2>(b, "received rest");
        if (b.Id <= 0)
            return said;
        TbuOrderProgress rows;
        rows.Execute();
        for (const RBuydl &l : b.Lines) {
            const int line = VarToInt(l.OrdlId);
            const bool found = onLine(rows, line);
            if (!found || rows.Fld("ResidualQty")->AsFloat() != 0 ||
                rows.Fld("ComFlag")->AsString() != u"√"_s)
                m_findings << u"purchase order line %1 after its rest: 未到 %2"_s.arg(line).arg(
                    rows.Fld("ResidualQty")->AsString());
            amountsAddUp(u"purchase order line"_s, line,
                         u"select Fund from buorderfrmdl where dlId=:Line"_s,
                         u"select sum(b.Fund*t.Sign) from buydl b inner join buy m on "
                         "m.Id=b.MastId inner join buytype t on t.Id=m.TypeId where "
                         "b.OrdlId=:Line"_s);
        }
        return said;
    }

    // The clerk's unchecked document of the statement, one that later documents took from
    // when there is one (most of the time).
    int takenOrAny(const QString &table, const QString &taken)
    {
        const QString own = u"select m.Id from %1 m where m.CheckTime is null and m.Billman=%2"_s
                                .arg(table, mine());
        const int id = m_rnd.bounded(4) != 0 ? any(own + u" and "_s + taken) : 0;
        return id ? id : any(own);
    }
    // Lowers a quantity or a price of a random line (the amount with it), or removes every
    // line.
    template <class L> QString lower(QList<L> &lines)
    {
        if (lines.isEmpty() || m_rnd.bounded(4) == 0) {
            lines.clear();
            return u"emptied"_s;
        }
        L &l = lines[m_rnd.bounded(int(lines.size()))];
        const double qty = VarToFloat(l.Qty), price = VarToFloat(l.Price);
        QString said;
        if (m_rnd.bounded(2) == 0) {
            l.Qty = qMax(0.0, qty - 1 - m_rnd.bounded(3));
            said = u"quantity %1 to %2"_s.arg(qty).arg(VarToFloat(l.Qty));
        } else {
            l.Price = price / 2;
            said = u"price %1 to %2"_s.arg(price).arg(price / 2);
        }
        double discount = 1.0;
        if constexpr (requires(L x) { x.Discount; })
            discount = VarHasValue(l.Discount) ? VarToFloat(l.Discount) : 1.0;
        l.Fund = RoundByFormat(u"0.00"_s, VarToFloat(l.Qty) * VarToFloat(l.Price) * discount);
        return said;
    }

    // The clerk's document of the kind lowered (one that later documents took from, most
    // of the time).
    template <class Store, class R>
    QString lowerTaken(const QString &table, const QString &taken, const char *what)
    {
        R doc;
        doc.Id = takenOrAny(table, taken);
        if (!doc.Id || !Store::Load(doc, m_db))
            return u"no %1 to lower"_s.arg(QLatin1String(what));
        const QString how = lower(doc.Lines);
        return u"lowered "_s + save<Store>(doc, what) + u" ("_s + how + u")"_s;
    }
    QString lowerSale()
    {
        return lowerTaken<TSaleBill, RSale>(
            u"sale"_s,
            u"(exists (select 1 from receiptdl d where d.SaleCode=m.Code) or exists (select 1 "
            "from slinvfrmdl i inner join saledl l on l.dlId=i.SaledlId where l.MastId=m.Id))"_s,
            "sale");
    }
    // A purchase receipt is checked when made: its checker unchecks it, lowers it, saves
    // and checks it again.
    QString lowerReceipt()
    {
        RBuy b;
        b.Id = any(u"select m.Id from buy m where m.Billman=%1 and (m.Checkman is null or "
                   "m.Checkman='' or m.Checkman=%1)"_s.arg(mine()));
        if (!b.Id || !TBuyBill2::Load(b, m_db))
            return u"no purchase receipt to lower"_s;
        if (!b.Checkman.isEmpty() && !TBuyBill2::ToggleCheck(b, m_db))
            return u"purchase receipt not unchecked"_s;
        const QString how = lower(b.Lines);
        const QString said = save<TBuyBill2>(b, "lowered purchase receipt");
        RBuy stored;
        stored.Id = b.Id;
        if (TBuyBill2::Load(stored, m_db))
            TBuyBill2::ToggleCheck(stored, m_db);
        return said + u" ("_s + how + u")"_s;
    }
    QString lowerSalesOrder()
    {
        return lowerTaken<TOrderBill, ROrder>(u"slorderfrm"_s,
                                              u"exists (select 1 from saledl s inner join "
                                              "slorderfrmdl l on l.dlId=s.OrdlId where "
                                              "l.MastId=m.Id)"_s,
                                              "sales order");
    }
    QString lowerPurchaseOrder()
    {
        return lowerTaken<TOrderBill2, RbuOrder>(u"buorderfrm"_s,
                                                 u"exists (select 1 from buydl s inner join "
                                                 "buorderfrmdl l on l.dlId=s.OrdlId where "
                                                 "l.MastId=m.Id)"_s,
                                                 "purchase order");
    }
    QString lowerPlanned()
    {
        if (m_rnd.bounded(2) == 0)
            return lowerTaken<TPlanBill2, RPlan>(
                u"buplanfrm"_s,
                u"exists (select 1 from buplanfrmdl l where l.MastId=m.Id and (exists (select 1 "
                "from buappfrmdl x where x.PlandlId=l.dlId) or exists (select 1 from buydl x "
                "where x.PlandlId=l.dlId)))"_s,
                "plan");
        return lowerTaken<TAppBill2, RApp>(
            u"buappfrm"_s,
            u"exists (select 1 from buappfrmdl l where l.MastId=m.Id and (exists (select 1 from "
            "buorderfrmdl x where x.AppdlId=l.dlId) or exists (select 1 from buydl x where "
            "x.AppdlId=l.dlId)))"_s,
            "application");
    }
    // A payment or receipt of the clerk loses its lines (or a new one is made without any),
    // carrying an advance payment now and then.
    template <class Store, class R>
    QString emptied(const char *table, QVariant R::*party, const char *what)
    {
        const double advance = m_rnd.bounded(3) == 0 ? 10.0 : 0.0;
        R doc;
        doc.Id = any(u"select Id from %1 where CheckTime is null and Billman=%2"_s.arg(
            QLatin1String(table), mine()));
        if (!doc.Id || !Store::Load(doc, m_db)) {
            doc = R();
            doc.BizDate = QDate(2024, 5, 6);
            doc.*party = 1;
            doc.BankId = 1;
            doc.HandmanId = 1;
            doc.Billman = CurrentOperator().LoginId;
        }
        doc.Lines.clear();
        doc.Prefund = advance;
        doc.OtherFund = 0.0;
        return save<Store>(doc, what) + u" (预付 %1)"_s.arg(advance);
    }
    QString emptySettling()
    {
        return m_rnd.bounded(2) == 0
                   ? emptied<TPaymentSet>("payment", &RPayment::SupplierId, "emptied payment")
                   : emptied<TReceiptBill>("receipt", &RReceipt::ClientId, "emptied receipt");
    }
    // An order made from an application and a receipt of part of it.
    QString receiptFromOrder()
    {
        RApp a;
        a.Id = any(u"select Id from buappfrm"_s);
        if (!a.Id || !TAppBill2::Load(a, m_db))
            return u"no application to order"_s;
        RbuOrder o;
        TOrderBill2::MakeFromApp(a, o, m_db);
        o.TypeId = -1; // no order types here
        o.SupplierId = 1;
        o.BuymanId = 1;
        for (RbuOrderdl &l : o.Lines) {
            l.Price = 10.0;
            l.Discount = 1.0;
            l.Fund = RoundByFormat(u"0.00"_s, VarToFloat(l.Qty) * 10.0);
        }
        const QString said = save<TOrderBill2>(o, "purchase order");
        if (o.Id <= 0 || !said.endsWith(u"saved"_s))
            return said;
        RBuy b;
        TBuyBill2::MakeFromOrder(o, b, m_db);
        for (RBuydl &l : b.Lines) {
            l.Qty = qMax(1.0, VarToFloat(l.Qty) - 1);
            l.Fund = RoundByFormat(u"0.00"_s, VarToFloat(l.Qty) * VarToFloat(l.Price));
        }
        return said + u", "_s + save<TBuyBill2>(b, "receipt of the order");
    }
    QString invoiceSale()
    {
        const int line = any(u"select l.dlId from saledl l where not exists (select 1 from "
                             "slinvfrmdl i where i.SaledlId=l.dlId)"_s);
        if (!line)
            return u"no sale line to invoice"_s;
        RSlInv v = fintest::invoiceOf<RSlInv>(&RSlInvdl::SaledlId, line, u"NO-2"_s);
        return save<TSlInvBill>(v, "sales invoice");
    }

    // A new purchase receipt of the clerk from supplier 1, without lines.
    static RBuy receiptOfTheClerk()
    {
        RBuy b;
        b.BizDate = QDate(2024, 5, 2);
        b.TypeId = 1;
        b.DeptId = 1;
        b.SupplierId = 1;
        b.BuymanId = 1;
        b.Billman = CurrentOperator().LoginId;
        return b;
    }
    // A purchase receipt of the clerk: one or two wares, 2 at 10.00 each.
    QString plainReceipt()
    {
        RBuy b = receiptOfTheClerk();
        for (int w = 1, n = 1 + m_rnd.bounded(2); w <= n; ++w) {
            RBuydl l;
            l.WareId = w;
            l.Qty = 2.0;
            l.Price = 10.0;
            l.Fund = 20.0;
            l.Tax = 0;
            b.Lines << l;
        }
        return save<TBuyBill2>(b, "plain receipt");
    }
    // A line of the document, an invoiced one when there is one (most of the time).
    template <class L> L &invoicedLine(QList<L> &lines, const QString &invoiced)
    {
        const QList<int> held = ids(*m_db, invoiced);
        QList<int> at;
        for (int i = 0; i < lines.size(); ++i)
            if (held.contains(lines.at(i).dlId))
                at << i;
        const int i = at.isEmpty() || m_rnd.bounded(4) == 0 ? m_rnd.bounded(int(lines.size()))
                                                            : at.at(m_rnd.bounded(int(at.size())));
        return lines[i];
    }
    // Raises the quantity or the price of the line, or (`discount`) changes its discount;
    // the amount follows.
    template <class L> QString raise(L &l, bool discount)
    {
        const double qty = VarToFloat(l.Qty), price = VarToFloat(l.Price);
        double factor = 1.0;
        if constexpr (requires(L x) { x.Discount; })
            factor = VarHasValue(l.Discount) ? VarToFloat(l.Discount) : 1.0;
        QString said;
        if (discount) {
            factor = factor == 1.0 ? 0.9 : 1.0;
            if constexpr (requires(L x) { x.Discount; })
                l.Discount = factor;
            said = u"discount to %1"_s.arg(factor);
        } else if (m_rnd.bounded(2) == 0) {
            l.Qty = qty + 1 + m_rnd.bounded(3);
            said = u"quantity %1 to %2"_s.arg(qty).arg(VarToFloat(l.Qty));
        } else {
            l.Price = RoundByFormat(u"0.00"_s, price * 1.5 + 1);
            said = u"price %1 to %2"_s.arg(price).arg(VarToFloat(l.Price));
        }
        l.Fund = RoundByFormat(u"0.00"_s, VarToFloat(l.Qty) * VarToFloat(l.Price) * factor);
        return said;
    }
    template <class R> QString turn(R &doc)
    {
        doc.TypeId = VarToInt(doc.TypeId) == 2 ? 1 : 2;
        return u"turned to type %1"_s.arg(VarToInt(doc.TypeId));
    }
    // A sale of the clerk, one with an invoiced line most of the time: a line raised,
    // repriced or discounted, or the sale turned into a return or back.
    QString changeInvoicedSale()
    {
        RSale s;
        s.Id = takenOrAny(u"sale"_s, u"exists (select 1 from slinvfrmdl i inner join saledl l "
                                     "on l.dlId=i.SaledlId where l.MastId=m.Id)"_s);
        if (!s.Id || !TSaleBill::Load(s, m_db) || s.Lines.isEmpty())
            return u"no sale to change"_s;
        const int how = m_rnd.bounded(4);
        const QString did =
            how == 3 ? turn(s)
                     : raise(invoicedLine(s.Lines, u"select SaledlId from slinvfrmdl"_s), how == 2);
        return save<TSaleBill>(s, "invoiced sale") + u" ("_s + did + u")"_s;
    }
    // A purchase receipt of the clerk (checked when made: its checker unchecks it first and
    // checks it again after): a line raised or repriced, or the receipt turned.
    QString changeInvoicedReceipt()
    {
        const QString own = u"select m.Id from buy m where m.Billman=%1 and (m.Checkman is "
                            "null or m.Checkman='' or m.Checkman=%1)"_s.arg(mine());
        RBuy b;
        b.Id = m_rnd.bounded(4) != 0 ? any(own + u" and exists (select 1 from buinvfrmdl i inner "
                                                 "join buydl l on l.dlId=i.BuydlId where "
                                                 "l.MastId=m.Id)"_s)
                                     : 0;
        if (!b.Id)
            b.Id = any(own);
        if (!b.Id || !TBuyBill2::Load(b, m_db) || b.Lines.isEmpty())
            return u"no purchase receipt to change"_s;
        if (!b.Checkman.isEmpty() && !TBuyBill2::ToggleCheck(b, m_db))
            return u"purchase receipt not unchecked"_s;
        const QString did =
            m_rnd.bounded(3) == 0
                ? turn(b)
                : raise(invoicedLine(b.Lines, u"select BuydlId from buinvfrmdl"_s), false);
        const QString said = save<TBuyBill2>(b, "invoiced purchase receipt");
        RBuy stored;
        stored.Id = b.Id;
        if (TBuyBill2::Load(stored, m_db))
            TBuyBill2::ToggleCheck(stored, m_db);
        return said + u" ("_s + did + u")"_s;
    }

    // A line of a sale (a purchase receipt) of the clerk, invoiced most of the time, given
    // another ware or (a sale's) another packing unit: 6 个 become 6 箱 of 12.
    QString rewareInvoiced()
    {
        if (m_rnd.bounded(2) == 0) {
            RSale s;
            s.Id = takenOrAny(u"sale"_s, u"exists (select 1 from slinvfrmdl i inner join "
                                         "saledl l on l.dlId=i.SaledlId where l.MastId=m.Id)"_s);
            if (!s.Id || !TSaleBill::Load(s, m_db) || s.Lines.isEmpty())
                return u"no sale to change"_s;
            RSaledl &l = invoicedLine(s.Lines, u"select SaledlId from slinvfrmdl"_s);
            QString did;
            if (m_rnd.bounded(2) == 0) {
                const bool boxed = l.UnitRate == 12.0;
                l.UnitName = boxed ? u"个"_s : u"箱"_s;
                l.UnitRate = boxed ? 1.0 : 12.0;
                did = u"unit to "_s + l.UnitName;
            } else {
                l.WareId = l.WareId == 1 ? 2 : 1;
                did = u"ware to %1"_s.arg(l.WareId);
            }
            return save<TSaleBill>(s, "invoiced sale") + u" ("_s + did + u")"_s;
        }
        RBuy b;
        b.Id = takenOrAny(u"buy"_s, u"exists (select 1 from buinvfrmdl i inner join buydl l "
                                    "on l.dlId=i.BuydlId where l.MastId=m.Id)"_s);
        if (!b.Id || !TBuyBill2::Load(b, m_db) || b.Lines.isEmpty())
            return u"no purchase receipt to change"_s;
        RBuydl &l = invoicedLine(b.Lines, u"select BuydlId from buinvfrmdl"_s);
        l.WareId = l.WareId == 1 ? 2 : 1;
        return save<TBuyBill2>(b, "invoiced purchase receipt") + u" (ware to %1)"_s.arg(l.WareId);
    }
    // The maker of a document changes its line `dlId` on his own connection, while the
    // clerk at work holds a picked copy: raised, repriced, another ware or unit, or turned.
    template <class Store> QString changedMeanwhile(const char *table, int dlId)
    {
        const QString clerk = CurrentOperator().LoginId;
        TDatabase *at = m_db;
        const QString maker =
            m_db->FirstValue(u"select m.Billman from %1 m inner join %1dl d on "
                             "d.MastId=m.Id where d.dlId=:Id"_s.arg(QLatin1String(table)),
                             {DBParam(u"Id"_s, dlId)})
                .toString();
        loginAs(maker);
        m_db = at == &m_t.db() ? m_second.get() : &m_t.db();
        typename Store::Bill doc;
        doc.Id = VarToInt(
            m_db->FirstValue(u"select MastId from %1dl where dlId=:Id"_s.arg(QLatin1String(table)),
                             {DBParam(u"Id"_s, dlId)}));
        QString said = u"meanwhile nothing"_s;
        if (Store::Load(doc, m_db)) {
            for (auto &l : doc.Lines)
                if (l.dlId == dlId) {
                    switch (m_rnd.bounded(4)) {
                    case 0:
                        l.WareId = l.WareId == 1 ? 2 : 1;
                        break;
                    case 1:
                        if constexpr (requires { l.UnitRate; }) {
                            l.UnitName = u"箱"_s;
                            l.UnitRate = 12.0;
                            break;
                        }
                        [[fallthrough]];
                    case 2:
                        raise(l, false);
                        break;
                    default:
                        turn(doc);
                    }
                }
            said = u"meanwhile "_s + save<Store>(doc, table);
        }
        loginAs(clerk);
        m_db = at;
        return said;
    }
    // What a stale save stored: a document saved from figures changed meanwhile must show
    // exactly what its clerk saw.
    template <class Store, class L>
    void storedAsSeen(const char *what, int id, const QList<L> &seen)
    {
        typename Store::Bill doc;
        doc.Id = id;
        if (id <= 0 || !Store::Load(doc, m_db))
            return;
        for (qsizetype i = 0; i < seen.size() && i < doc.Lines.size(); ++i) {
            const L &a = seen.at(i), &b = doc.Lines.at(i);
            const auto money = [](const QVariant &v) { return MoneyUnits(VarToFloat(v)); };
            if (a.WareId != b.WareId || money(a.Qty) != money(b.Qty) ||
                money(a.Price) != money(b.Price) || money(a.Fund) != money(b.Fund))
                m_findings << u"%1 %2 line %3 stored %4 x %5 = %6 of ware %7, its clerk saw %8 x "
                              "%9 = %10 of ware %11"_s.arg(QLatin1String(what))
                                  .arg(id)
                                  .arg(i + 1)
                                  .arg(VarToFloat(b.Qty))
                                  .arg(VarToFloat(b.Price))
                                  .arg(VarToFloat(b.Fund))
                                  .arg(b.WareId)
                                  .arg(VarToFloat(a.Qty))
                                  .arg(VarToFloat(a.Price))
                                  .arg(VarToFloat(a.Fund))
                                  .arg(a.WareId);
        }
    }
    // `doc` as its clerk holds it, saved after the maker of its source line `dlId` (of
    // `table`) changed the line; one saved must show what its clerk saw.
    template <class Store, class SourceStore, class R>
    QString savedStale(R &doc, const char *what, const char *table, int dlId)
    {
        const auto seen = doc.Lines;
        const QString meanwhile = changedMeanwhile<SourceStore>(table, dlId);
        const QString said = save<Store>(doc, what);
        if (said.endsWith(u"saved"_s))
            storedAsSeen<Store>(what, doc.Id, seen);
        return meanwhile + u", "_s + said;
    }
    // An invoice of a sale line (a receipt line) as the picker showed it, saved after the
    // line's maker changed the line on another connection.
    QString staleInvoice()
    {
        if (m_rnd.bounded(2) == 0) {
            const int line = any(u"select l.dlId from saledl l inner join sale m on "
                                 "m.Id=l.MastId where m.CheckTime is null and not exists (select "
                                 "1 from slinvfrmdl i where i.SaledlId=l.dlId)"_s);
            if (!line)
                return u"no sale line to invoice"_s;
            TSaleWhere where;
            where.ClientIdFld()->SetAsInteger(1);
            TSaleDetails rows;
            rows.Query(where);
            if (!rows.Locate(u"dlId"_s, line))
                return u"sale line not offered"_s;
            RSlInv v = fintest::invoiceOf<RSlInv>(&RSlInvdl::SaledlId, line, u"NO-3"_s);
            v.Lines.first() = InvoiceLineOfSale(rows.AsData());
            return savedStale<TSlInvBill, TSaleBill>(v, "stale sales invoice", "sale", line);
        }
        const int line = any(u"select l.dlId from buydl l inner join buy m on m.Id=l.MastId "
                             "where m.CheckTime is null and not exists (select 1 from buinvfrmdl "
                             "i where i.BuydlId=l.dlId)"_s);
        if (!line)
            return u"no receipt line to invoice"_s;
        TBuyDetails rows;
        rows.Where().SupplierIdFld()->SetAsInteger(1);
        rows.Execute();
        if (!rows.Locate(u"dlId"_s, line))
            return u"receipt line not offered"_s;
        RBuyDetail row;
        rows.GetAsData(row);
        RInv v = fintest::invoiceOf<RInv>(&RInvdl::BuydlId, line, u"NO-4"_s);
        v.Lines.first() = LineOfReceiptLine<RInvdl>(row);
        return savedStale<TbuInvBill2, TBuyBill2>(v, "stale purchase invoice", "buy", line);
    }
    // 生成检验 of an unchecked receipt of the clerk, saved after its lines' maker changed
    // one of them.
    QString staleCheck()
    {
        RQua q;
        if (const QString none = checkMade(
                u"select m.Id from buy m where m.CheckTime is null and exists (select 1 from "
                "buydl l where l.MastId=m.Id and not exists (select 1 from buqualifrmdl q "
                "where q.BuydlId=l.dlId))"_s,
                q);
            !none.isEmpty())
            return none;
        return savedStale<TQuaBill2, TBuyBill2>(
            q, "stale check", "buy", q.Lines.at(m_rnd.bounded(int(q.Lines.size()))).BuydlId);
    }

    // Closes a bill window; one left modified (a refused save) is closed without saving.
    QString closed(TBillFrm *frm, const QString &said)
    {
        const QString last = m_messages.last();
        const bool saved = frm->BillState() == bsBrowse;
        if (!saved)
            m_messages.expect(MsgAnswer::No);
        frm->close();
        return said + (saved ? u" saved"_s : u" not saved: "_s + last);
    }

    zdtest::TestDb &m_t;
    zdtest::ScriptedMessages &m_messages;
    std::unique_ptr<TDatabase> m_second;
    QRandomGenerator m_rnd;
    TDatabase *m_db = nullptr;
    RQua m_heldCheck;
    RPayment m_heldPay;
    QStringList m_findings;
};

// Documents settled outside their amount: below nothing or beyond it, in the amount's
// direction (a return's amount is negative).
QStringList settledOutsideAmounts(TDatabase &db)
{
    QStringList broken;
    const std::pair<const char *, const char *> kinds[] = {
        {"sale s left join saletype t on t.Id=s.TypeId",
         "receiptdl d inner join receipt m on m.Id=d.MastId where d.SaleCode=s.Code"},
        {"buy s left join buytype t on t.Id=s.TypeId",
         "paymentdl d inner join payment m on m.Id=d.MastId where d.BuyCode=s.Code"}};
    for (const auto &[documents, settling] : kinds) {
        QSqlQuery q = db.OpenQuery(
            u"select s.Code, coalesce(t.Sign,0)*s.TotalFund, (select coalesce(sum(m.Sign*("
            "d.dlPayFund+coalesce(d.dlDisFund,0))),0) from %2) from %1"_s.arg(
                QLatin1String(documents), QLatin1String(settling)));
        while (q.next()) {
            const qint64 amount = MoneyUnits(q.value(1).toDouble());
            const qint64 settled = MoneyUnits(q.value(2).toDouble());
            if (settled < qMin<qint64>(0, amount) || settled > qMax<qint64>(0, amount))
                broken << u"%1 of %2 settled %3"_s.arg(q.value(0).toString())
                              .arg(FromMoneyUnits(amount))
                              .arg(FromMoneyUnits(settled));
        }
    }
    return broken;
}

// Settling lines against their bill's direction: a minus settled or allowed (the bill's
// sign turns what a line counts).
QStringList linesAgainstDirection(TDatabase &db)
{
    QStringList broken;
    for (const char *table : {"paymentdl", "receiptdl"})
        for (const int id :
             ids(db, u"select dlId from %1 where round(coalesce(dlPayFund,0)*10000)"
                     "<0 or round(coalesce(dlDisFund,0)*10000)<0"_s.arg(QLatin1String(table))))
            broken
                << u"%1 %2 stands against its bill's direction"_s.arg(QLatin1String(table)).arg(id);
    return broken;
}

// The texts a bill window's grid shows in a column, row by row.
QStringList shownColumn(TBillFrm *frm, const char *field)
{
    TzdBillGrid *grid = frm->Grid();
    const int column =
        grid->Model()->ColumnOfField(grid->DataSet()->FindField(QLatin1String(field)));
    QStringList texts;
    for (int row = 0; row < grid->model()->rowCount(); ++row)
        texts << grid->model()->index(row, column).data().toString();
    return texts;
}

// The clerks settle in both directions and change settled documents: refunds and
// decreases, minus amounts typed on increasing bills, settled sales and purchase receipts
// raised or turned into returns, settling bills deleted; and they generate receipts from
// taxed orders, whose net figures must read as the receipt reopened reads them.
class TSigningClerks : public TClerks
{
public:
    using TClerks::TClerks;

    QString signStep()
    {
        if (m_rnd.bounded(2) == 0)
            return m_rnd.bounded(2) == 0 ? step() : linkStep();
        const bool a = m_rnd.bounded(2) == 0;
        loginAs(a ? kClerkA : kClerkB);
        m_db = a ? &m_t.db() : m_second.get();
        switch (m_rnd.bounded(5)) {
        case 0:
            return takeBack();
        case 1:
            return minusTyped();
        case 2:
            return changeSettled();
        case 3:
            return dropSettling();
        default:
            return a ? taxedReceiptInWindow() : taxedReceipt();
        }
    }

private:
    struct TSettledOne
    {
        bool sales = false;
        int id = 0;
        QString code;
        double settled = 0;
    };
    // A sale or a purchase receipt, one that is settled most of the time, with what is
    // settled of it.
    TSettledOne settledOne()
    {
        TSettledOne d;
        d.sales = m_rnd.bounded(2) == 0;
        const QString docs = d.sales ? u"sale"_s : u"buy"_s;
        const QString named =
            d.sales ? u"select SaleCode from receiptdl"_s : u"select BuyCode from paymentdl"_s;
        d.id = m_rnd.bounded(4) != 0
                   ? any(u"select Id from %1 where Code in (%2)"_s.arg(docs, named))
                   : 0;
        if (!d.id)
            d.id = any(u"select Id from %1"_s.arg(docs));
        if (!d.id)
            return d;
        const QString settling =
            d.sales ? u"receiptdl d inner join receipt m on m.Id=d.MastId where d.SaleCode=s.Code"_s
                    : u"paymentdl d inner join payment m on m.Id=d.MastId where d.BuyCode=s.Code"_s;
        QSqlQuery q = m_db->OpenQuery(
            u"select s.Code, (select coalesce(sum(m.Sign*(d.dlPayFund+coalesce(d.dlDisFund,0)"
            ")),0) from %2) from %1 s where s.Id=:Id"_s.arg(docs, settling),
            {DBParam(u"Id"_s, d.id)});
        if (q.next()) {
            d.code = q.value(0).toString();
            d.settled = q.value(1).toDouble();
        }
        return d;
    }
    // A receipt (a payment) of one line naming the document.
    QString settleOne(const TSettledOne &d, int sign, double pay, const char *what)
    {
        if (d.sales) {
            RReceipt r = fintest::receiptOf(d.id, d.code, sign, pay, 0.0, QDate(2024, 5, 7));
            return save<TReceiptBill>(r, what) + u" (%1 %2 of %3)"_s.arg(sign).arg(pay).arg(d.code);
        }
        RPaymentdl l;
        l.BuyId = d.id;
        l.BuyCode = d.code;
        l.dlPayFund = pay;
        l.dlDisFund = 0.0;
        RPayment p = fintest::payment(sign, {l}, QDate(2024, 5, 7));
        return save<TPaymentSet>(p, what) + u" (%1 %2 of %3)"_s.arg(sign).arg(pay).arg(d.code);
    }
    // 退回 (减少) of half, all, half again or ten more than is settled of a document.
    QString takeBack()
    {
        const TSettledOne d = settledOne();
        if (!d.id)
            return u"nothing to take back from"_s;
        const double settled = std::abs(d.settled);
        const double back[] = {settled / 2, settled, settled * 1.5, settled + 10};
        return settleOne(d, -1, RoundByFormat(MoneyFormat, back[m_rnd.bounded(4)]), "refund");
    }
    // A minus amount typed on a 收入 (增加) line or on a 退回 (减少) one.
    QString minusTyped()
    {
        const TSettledOne d = settledOne();
        if (!d.id)
            return u"nothing to settle in minus"_s;
        return settleOne(d, m_rnd.bounded(2) == 0 ? 1 : -1, -double(1 + m_rnd.bounded(150)),
                         "minus settled");
    }
    // A document of the clerk raised or turned (its type) into the other direction.
    template <class Store, class R> QString turned(int id, const char *what)
    {
        R doc;
        doc.Id = id;
        if (!Store::Load(doc, m_db) || doc.Lines.isEmpty())
            return u"no %1 to change"_s.arg(QLatin1String(what));
        const bool wasChecked = !doc.Checkman.isEmpty();
        if (wasChecked && !Store::ToggleCheck(doc, m_db))
            return u"%1 not unchecked"_s.arg(QLatin1String(what));
        QString how;
        if (m_rnd.bounded(2) == 0) {
            doc.TypeId = VarToInt(doc.TypeId) == 2 ? 1 : 2;
            how = u"turned"_s;
        } else {
            auto &l = doc.Lines.first();
            using L = std::remove_reference_t<decltype(l)>;
            l.Price = VarToFloat(l.Price) * 2;
            double discount = 1.0;
            if constexpr (requires(L x) { x.Discount; })
                discount = VarHasValue(l.Discount) ? VarToFloat(l.Discount) : 1.0;
            l.Fund = RoundByFormat(MoneyFormat, VarToFloat(l.Qty) * VarToFloat(l.Price) * discount);
            how = u"raised"_s;
        }
        const QString said = save<Store>(doc, what) + u" ("_s + how + u")"_s;
        if (wasChecked) {
            R stored;
            stored.Id = id;
            if (Store::Load(stored, m_db))
                Store::ToggleCheck(stored, m_db);
        }
        return said;
    }
    QString changeSettled()
    {
        const bool sales = m_rnd.bounded(2) == 0;
        // The clerk's own, unchecked or checked by the clerk, settled most of the time; none
        // whose lines an invoice or a check took whole.
        const QString taken =
            sales ? u"select l.MastId from saledl l inner join slinvfrmdl i on i.SaledlId=l.dlId"_s
                  : u"select l.MastId from buydl l where l.dlId in (select BuydlId from "
                    "buinvfrmdl union select BuydlId from buqualifrmdl)"_s;
        const QString own = u"select s.Id from %1 s where s.Billman=%2 and (s.Checkman is null "
                            "or s.Checkman='' or s.Checkman=%2) and s.Id not in (%3)"_s.arg(
                                sales ? u"sale"_s : u"buy"_s, mine(), taken);
        const QString settled = sales ? u" and s.Code in (select SaleCode from receiptdl)"_s
                                      : u" and s.Code in (select BuyCode from paymentdl)"_s;
        int id = m_rnd.bounded(4) != 0 ? any(own + settled) : 0;
        if (!id)
            id = any(own);
        if (!id)
            return u"no document of the clerk to change"_s;
        return sales ? turned<TSaleBill, RSale>(id, "settled sale")
                     : turned<TBuyBill2, RBuy>(id, "settled purchase receipt");
    }
    // A receipt or payment of the clerk deleted.
    QString dropSettling()
    {
        if (m_rnd.bounded(2) == 0)
            return deleteFound<TReceiptBill, RReceipt>(
                u"select Id from receipt where CheckTime is null and Billman="_s + mine(),
                u"receipt"_s);
        return deleteFound<TPaymentSet, RPayment>(
            u"select Id from payment where CheckTime is null and Billman="_s + mine(),
            u"payment"_s);
    }
    // A checked purchase order at a tax rate, of one or two wares priced with the tax.
    RbuOrder taxedOrder()
    {
        static const int rates[] = {17, 13, 6};
        RbuOrder o;
        o.BizDate = QDate(2024, 5, 1);
        o.DeptId = 1;
        o.SupplierId = 1;
        o.BuymanId = 1;
        o.TaxRate = rates[m_rnd.bounded(3)];
        o.Billman = CurrentOperator().LoginId;
        for (int i = 0, n = 1 + m_rnd.bounded(2); i < n; ++i) {
            RbuOrderdl l;
            l.WareId = 1 + i;
            l.Qty = double(1 + m_rnd.bounded(3));
            l.Price = RoundByFormat(PriceFormat, 100.0 * (100 + o.TaxRate) / 100 + i);
            l.Discount = 1.0;
            l.Fund = RoundByFormat(MoneyFormat, VarToFloat(l.Qty) * VarToFloat(l.Price));
            o.Lines << l;
        }
        QString msg;
        if (TOrderBill2::Save(o, msg, {}, nullptr, m_db))
            TOrderBill2::ToggleCheck(o, m_db);
        return o;
    }
    // Net price and amount of each line as a receipt line set shows them.
    static QStringList netFigures(const RBuydls &lines)
    {
        TBuydlSet set;
        set.SetAsDatas(lines);
        QStringList shown;
        for (set.First(); !set.Eof(); set.Next())
            shown << FormatFloat(PriceFormat, set.PurePriceFld()->AsFloat()) + u" / "_s +
                         FormatFloat(MoneyFormat, set.PureFundFld()->AsFloat());
        return shown;
    }
    void netFiguresAgree(const QString &when, const QStringList &generated, int receipt,
                         const QStringList &reopened)
    {
        if (generated != reopened)
            m_findings << u"receipt %1 %2: %3, reopened %4"_s.arg(receipt).arg(
                when, generated.join(u", "_s), reopened.join(u", "_s));
    }
    // 生成到货 of a taxed order through the stores, saved as proposed.
    QString taxedReceipt()
    {
        const RbuOrder o = taxedOrder();
        if (o.Id <= 0)
            return u"taxed order refused"_s;
        RBuy b;
        TBuyBill2::MakeFromOrder(o, b, m_db);
        const QStringList generated = netFigures(b.Lines);
        const QString said = save<TBuyBill2>(b, "taxed receipt");
        RBuy back;
        back.Id = b.Id;
        if (b.Id > 0 && TBuyBill2::Load(back, m_db))
            netFiguresAgree(u"generated"_s, generated, b.Id, netFigures(back.Lines));
        return said + u" (%1%)"_s.arg(o.TaxRate);
    }
    // 甲 presses 生成到货 in a taxed order's window and 保存 in the new receipt's: what it
    // shows then must read as the receipt reopened in a window of its own.
    QString taxedReceiptInWindow()
    {
        const RbuOrder o = taxedOrder();
        if (o.Id <= 0)
            return u"taxed order refused"_s;
        auto *order = new TbuOrderBillFrm(nullptr);
        order->LoadBill(o.Id);
        zdtest::child<QPushButton>(order, u"btnArrive1"_s)->click();
        TBuyBillFrm *made = nullptr;
        for (QWidget *w : QApplication::topLevelWidgets())
            if (auto *f = qobject_cast<TBuyBillFrm *>(w); f && f->BillState() == bsNew)
                made = f;
        QString said = u"taxed receipt window: none made"_s;
        if (made) {
            const auto shown = [](TBillFrm *f) {
                QStringList t;
                const QStringList price = shownColumn(f, "PurePrice"),
                                  fund = shownColumn(f, "PureFund");
                for (int i = 0; i < price.size(); ++i)
                    t << price.at(i) + u" / "_s + fund.value(i);
                return t;
            };
            const QStringList generated = shown(made);
            zdtest::child<QAction>(made, u"SaveAction1"_s)->trigger();
            const QStringList afterSave = shown(made);
            const int id = made->HeldBill().Id;
            said = u"taxed receipt window (%1%) "_s.arg(o.TaxRate) +
                   (made->BillState() == bsBrowse ? u"saved"_s : u"not saved"_s);
            if (made->BillState() == bsBrowse) {
                auto *reopened = new TBuyBillFrm(nullptr);
                reopened->LoadBill(id);
                netFiguresAgree(u"generated"_s, generated, id, shown(reopened));
                netFiguresAgree(u"saved"_s, afterSave, id, shown(reopened));
                delete reopened;
            }
            delete made;
        }
        delete order;
        return said;
    }
};

} // namespace

// The warehouse clerks: bills of every kind dated on days of one month, saved by either clerk
// through the stores, and between them a carry-forward to one of those days, which deletes
// the bills up to it. Every number a bill was given stays its own: none is given again.
class TCarryClerks
{
public:
    TCarryClerks(zdtest::TestDb &t, quint32 seed)
        : m_t(t), m_second(t.secondConnection()), m_rnd(seed)
    {
        for (const QString &sql : {u"insert into warehouse(Id, Name) values (1, '主仓')"_s,
                                   u"insert into warehouse(Id, Name) values (2, '分仓')"_s,
                                   u"insert into putintype(Id, Name, Corp, Dept) values (1, "
                                   "'采购入库', 0, 0)"_s,
                                   u"insert into takeoutype(Id, Name, Corp, Dept) values (1, "
                                   "'销售出库', 0, 0)"_s})
            t.db().ExecSQL(sql);
    }

    QString step()
    {
        const int day = 1 + m_rnd.bounded(28);
        switch (m_rnd.bounded(5)) {
        case 0:
            return save<RPutin>(day);
        case 1:
            return save<RTakeout>(day);
        case 2:
            return save<RMove>(day);
        case 3:
            return save<RRegulate>(day);
        default: {
            loginAs(kClerkA);
            TStockCarrier carrier;
            carrier.Run(QDate(2024, 5, day));
            return u"carry-forward to day %1"_s.arg(day);
        }
        }
    }

    // The numbers given to more than one bill.
    QStringList numbersGivenTwice() const
    {
        QStringList twice;
        QSet<QString> seen;
        for (const QString &code : m_given)
            if (seen.contains(code))
                twice << u"number given twice: %1"_s.arg(code);
            else
                seen.insert(code);
        return twice;
    }

    // The ledgers' footers against the stock reports, over the days since the last
    // carry-forward: what a warehouse ledger's footer shows received and issued is the change
    // of the warehouse's stock value in 仓库汇总 (of all of them, where transfers cancel),
    // and what a ware ledger's footer shows is the change of the ware's stock in 存货汇总,
    // in quantity and in value.
    QStringList ledgersAgainstStock() const
    {
        QStringList broken;
        TDatabase &db = m_t.db();
        QSqlQuery carried = db.OpenQuery(u"select max(EndDate) from carry"_s);
        QDate begin(2024, 5, 1);
        if (carried.next() && !carried.value(0).isNull())
            begin = qMax(begin, carried.value(0).toDate().addDays(1));
        const QDate end(2024, 5, 31);
        if (begin > end)
            return broken;
        const auto near = [](double x, double y) { return std::abs(x - y) < 0.005; };
        // Column sums of the fields a footer sums.
        const auto footers = [](TDataSet &set) {
            QMap<QString, double> sums;
            for (const TField *f : set.Fields())
                if (f->Visible() && f->Summed())
                    for (set.First(); !set.Eof(); set.Next())
                        sums[f->FieldName()] += f->AsFloat();
            return sums;
        };
        const QList<int> houses{1, 2, -1};
        THouseTotalSet totals;
        totals.Query({begin, end});
        for (const int house : houses) {
            double change = 0;
            for (totals.First(); !totals.Eof(); totals.Next())
                if (house < 0 || totals.FieldByName(u"HouseId"_s)->AsInteger() == house)
                    change += totals.FieldByName(u"EndFund"_s)->AsFloat() -
                              totals.FieldByName(u"BeginFund"_s)->AsFloat();
            RHouse h = EmptyHouse();
            h.Id = house;
            THouseDetailSet ledger;
            ledger.Query({begin, end, h});
            const QMap<QString, double> sums = footers(ledger);
            if (sums.keys() != QStringList{u"InFund"_s, u"OutFund"_s})
                broken << u"warehouse ledger sums %1"_s.arg(sums.keys().join(u','));
            else if (!near(sums[u"InFund"_s] - sums[u"OutFund"_s], change))
                broken << u"warehouse %1 from %2: ledger %3 in, %4 out; stock changed by %5"_s
                              .arg(house)
                              .arg(begin.toString(Qt::ISODate))
                              .arg(sums[u"InFund"_s])
                              .arg(sums[u"OutFund"_s])
                              .arg(change);
            TWareTotalSetH wares;
            RWareTotalWhere w{};
            w.House = h;
            w.BeginDate = begin;
            w.EndDate = end;
            TWareTotalSet allWares;
            if (house < 0)
                allWares.Query(w);
            else
                wares.Query(w);
            TWareTotalSet &stock = house < 0 ? allWares : wares;
            for (const int ware : {1, 2}) {
                double qty = 0, fund = 0;
                for (stock.First(); !stock.Eof(); stock.Next())
                    if (stock.FieldByName(u"WareId"_s)->AsInteger() == ware) {
                        qty = stock.FieldByName(u"StockZ"_s)->AsFloat() -
                              stock.FieldByName(u"StockA"_s)->AsFloat();
                        fund = stock.FieldByName(u"FundZ"_s)->AsFloat() -
                               stock.FieldByName(u"FundA"_s)->AsFloat();
                    }
                RWare picked = EmptyWare();
                picked.Id = ware;
                TWareDetailSetH wareLedger;
                wareLedger.Query({h, begin, end, picked});
                const QMap<QString, double> s = footers(wareLedger);
                if (!near(s[u"InQty"_s] - s[u"OutQty"_s], qty) ||
                    !near(s[u"InFund"_s] - s[u"OutFund"_s], fund))
                    broken << u"ware %1 in warehouse %2 from %3: ledger %4-%5 (%6-%7), stock "
                              "changed by %8 (%9)"_s.arg(ware)
                                  .arg(house)
                                  .arg(begin.toString(Qt::ISODate))
                                  .arg(s[u"InQty"_s])
                                  .arg(s[u"OutQty"_s])
                                  .arg(s[u"InFund"_s])
                                  .arg(s[u"OutFund"_s])
                                  .arg(qty)
                                  .arg(fund);
            }
        }
        return broken;
    }

private:
    template <class R> QString save(int day)
    {
        const bool a = m_rnd.bounded(2) == 0;
        loginAs(a ? kClerkA : kClerkB);
        R bill = whtest::makeBill<R>({1, 2}, 1 + m_rnd.bounded(2), QDate(2024, 5, day));
        QString msg;
        if (!whtest::StoreOf<R>::type::Save(bill, msg, {}, nullptr, a ? &m_t.db() : m_second.get()))
            return u"%1 of day %2 refused: %3"_s.arg(bill.Code).arg(day).arg(msg);
        m_given << bill.Code;
        return u"%1 of day %2"_s.arg(bill.Code).arg(day);
    }

    zdtest::TestDb &m_t;
    std::unique_ptr<TDatabase> m_second;
    QRandomGenerator m_rnd;
    QStringList m_given;
};

// Documents drawn from, or settling, a document of another party (none is a party of its
// own), and settling lines whose Id and number name two documents.
QStringList drawnFromAnotherParty(TDatabase &db)
{
    QStringList broken;
    const auto party = [](const char *alias, const char *column) {
        return u"case when %1.%2>0 then %1.%2 else 0 end"_s.arg(QLatin1String(alias),
                                                                QLatin1String(column));
    };
    struct Link
    {
        const char *what, *from, *column;
    };
    // Later lines d of head m, the earlier head s they name.
    const Link links[] = {{"receipt drawn from an order",
                           "buydl d inner join buy m on m.Id=d.MastId inner join "
                           "buorderfrmdl x on x.dlId=d.OrdlId inner join buorderfrm s "
                           "on s.Id=x.MastId",
                           "SupplierId"},
                          {"purchase invoice of a receipt",
                           "buinvfrmdl d inner join buinvfrm m on m.Id=d.MastId "
                           "inner join buydl x on x.dlId=d.BuydlId inner join buy s "
                           "on s.Id=x.MastId",
                           "SupplierId"},
                          {"payment of a receipt",
                           "paymentdl d inner join payment m on m.Id=d.MastId inner join "
                           "buy s on s.Code=d.BuyCode",
                           "SupplierId"},
                          {"sale drawn from an order",
                           "saledl d inner join sale m on m.Id=d.MastId inner join "
                           "slorderfrmdl x on x.dlId=d.OrdlId inner join slorderfrm s "
                           "on s.Id=x.MastId",
                           "ClientId"},
                          {"sales invoice of a sale",
                           "slinvfrmdl d inner join slinvfrm m on m.Id=d.MastId inner "
                           "join saledl x on x.dlId=d.SaledlId inner join sale s on "
                           "s.Id=x.MastId",
                           "ClientId"},
                          {"receipt of a sale",
                           "receiptdl d inner join receipt m on m.Id=d.MastId inner join sale "
                           "s on s.Code=d.SaleCode",
                           "ClientId"}};
    for (const Link &l : links)
        for (const int id :
             ids(db, u"select d.dlId from %1 where %2<>%3"_s.arg(
                         QLatin1String(l.from), party("m", l.column), party("s", l.column))))
            broken << u"%1: line %2 of another party"_s.arg(QLatin1String(l.what)).arg(id);
    for (const auto &[lines, idColumn, codeColumn, table] :
         {std::tuple{"paymentdl", "BuyId", "BuyCode", "buy"},
          std::tuple{"receiptdl", "SaleId", "SaleCode", "sale"}})
        for (const int id :
             ids(db, u"select d.dlId from %1 d left join %4 s on s.Id=d.%2 where d.%2>0 and "
                     "(s.Code is null or s.Code<>d.%3)"_s.arg(
                         QLatin1String(lines), QLatin1String(idColumn), QLatin1String(codeColumn),
                         QLatin1String(table))))
            broken << u"%1 %2 names two documents"_s.arg(QLatin1String(lines)).arg(id);
    return broken;
}

// What each quality check line reads of its receipt afresh (supplier and date): it reads so
// for as long as it stands.
class TCheckReadings
{
public:
    QStringList changed(TDatabase &db)
    {
        QHash<int, QString> now;
        QSqlQuery q = db.OpenQuery(u"select d.dlId, b.SupplierId, b.BizDate from buqualifrmdl d "
                                   "inner join buydl l on l.dlId=d.BuydlId inner join buy b on "
                                   "b.Id=l.MastId"_s);
        while (q.next())
            now.insert(q.value(0).toInt(), q.value(1).toString() + u" "_s +
                                               VarToDate(q.value(2)).toString(Qt::ISODate));
        QStringList broken;
        for (auto it = now.cbegin(); it != now.cend(); ++it)
            if (m_seen.contains(it.key()) && m_seen.value(it.key()) != it.value())
                broken << u"check line %1 reads %2, read %3"_s.arg(it.key()).arg(
                    it.value(), m_seen.value(it.key()));
        m_seen = now;
        return broken;
    }

private:
    QHash<int, QString> m_seen;
};

// The clerks also change the party of documents that later documents stand on, and make
// invoices, payments, receipts, sales and purchase receipts of another party than the
// documents they name, some settling lines naming one document by Id and another by number.
class TPartyClerks : public TClerks
{
public:
    using TClerks::TClerks;

    QString partyStep()
    {
        if (m_rnd.bounded(2) == 0)
            return m_rnd.bounded(2) == 0 ? step() : linkStep();
        pickClerk();
        switch (m_rnd.bounded(8)) {
        case 0:
            return repartied<TSaleBill, RSale>(u"sale"_s, "sale");
        case 1:
            return repartiedReceipt();
        case 2:
            return m_rnd.bounded(2) == 0
                       ? repartied<TOrderBill, ROrder>(u"slorderfrm"_s, "sales order")
                       : repartied<TOrderBill2, RbuOrder>(u"buorderfrm"_s, "purchase order");
        case 3:
            return otherPartySettles();
        case 4:
            return otherPartyInvoices();
        case 5:
            return otherPartyDraws();
        // Purchase receipts, from orders or not, to pay, invoice and change.
        case 6:
            return receiptFromOrder();
        default:
            return plainReceipt();
        }
    }

private:
    // The other of the two parties (甲 1, 乙 2), or none now and then.
    QVariant otherParty(const QVariant &party)
    {
        if (m_rnd.bounded(5) == 0)
            return QVariant();
        return VarToInt(party) == 2 ? 1 : 2;
    }
    template <class R> void turnParty(R &doc)
    {
        if constexpr (requires { doc.SupplierId; })
            doc.SupplierId = otherParty(doc.SupplierId);
        else
            doc.ClientId = otherParty(doc.ClientId);
    }
    // An unchecked document of the clerk (one others stand on, most of the time) saved with
    // the other party.
    template <class Store, class R> QString repartied(const QString &table, const char *what)
    {
        R doc;
        doc.Id =
            any(u"select Id from %1 where Billman=%2 and CheckTime is null"_s.arg(table, mine()));
        if (!doc.Id || !Store::Load(doc, m_db))
            return u"no %1 to change the party of"_s.arg(QLatin1String(what));
        turnParty(doc);
        return save<Store>(doc, what) + u" for another party"_s;
    }
    // A purchase receipt is checked when made: its checker unchecks it first.
    QString repartiedReceipt()
    {
        RBuy b;
        b.Id = any(u"select m.Id from buy m where m.Billman=%1 and (m.Checkman is null or "
                   "m.Checkman='' or m.Checkman=%1)"_s.arg(mine()));
        if (!b.Id || !TBuyBill2::Load(b, m_db))
            return u"no purchase receipt to change the party of"_s;
        if (!b.Checkman.isEmpty() && !TBuyBill2::ToggleCheck(b, m_db))
            return u"purchase receipt not unchecked"_s;
        turnParty(b);
        if (m_rnd.bounded(2) == 0)
            b.BizDate = VarToDate(b.BizDate).addDays(1);
        return save<TBuyBill2>(b, "purchase receipt") + u" for another party"_s;
    }
    // A payment (a receipt) of supplier (client) 2 of a document of another, or naming one
    // document by Id and another by number.
    QString otherPartySettles()
    {
        const bool sales = m_rnd.bounded(2) == 0;
        const QString table = sales ? u"sale"_s : u"buy"_s;
        const int id = any(u"select Id from %1"_s.arg(table)),
                  other = any(u"select Id from %1"_s.arg(table));
        if (!id)
            return u"nothing to settle"_s;
        const bool twoDocuments = m_rnd.bounded(3) == 0;
        const QString code = m_db->FirstValue(u"select Code from %1 where Id=:Id"_s.arg(table),
                                              {DBParam(u"Id"_s, twoDocuments ? other : id)})
                                 .toString();
        const QVariant party = twoDocuments ? QVariant(1) : otherParty(1);
        if (sales) {
            RReceipt r = fintest::receiptOf(id, code, 1, 0.01);
            r.ClientId = party;
            r.Billman = CurrentOperator().LoginId;
            return save<TReceiptBill>(r, "receipt of another client");
        }
        RPaymentdl l;
        l.BuyId = id;
        l.BuyCode = code;
        l.dlPayFund = 0.01;
        l.dlDisFund = 0.0;
        RPayment p = fintest::payment(1, {l});
        p.SupplierId = party;
        p.Billman = CurrentOperator().LoginId;
        return save<TPaymentSet>(p, "payment of another supplier");
    }
    QString otherPartyInvoices()
    {
        if (m_rnd.bounded(2) == 0) {
            const int line = any(u"select dlId from saledl"_s);
            if (!line)
                return u"no sale line"_s;
            RSlInv v = fintest::invoiceOf<RSlInv>(&RSlInvdl::SaledlId, line);
            v.ClientId = otherParty(1);
            return save<TSlInvBill>(v, "sales invoice of another client");
        }
        const int line = any(u"select dlId from buydl"_s);
        if (!line)
            return u"no receipt line"_s;
        RInv v = fintest::invoiceOf<RInv>(&RInvdl::BuydlId, line);
        v.SupplierId = otherParty(1);
        return save<TbuInvBill2>(v, "purchase invoice of another supplier");
    }
    // A sale (a purchase receipt) of another party than the order line it names.
    QString otherPartyDraws()
    {
        if (m_rnd.bounded(2) == 0) {
            const int line = any(u"select dlId from slorderfrmdl"_s);
            if (!line)
                return u"no sales order line"_s;
            RSale s;
            s.BizDate = QDate(2024, 5, 4);
            s.ClientId = otherParty(1);
            s.DeptId = s.SalemanId = s.TypeId = 1;
            s.Billman = CurrentOperator().LoginId;
            RSaledl l;
            l.WareId = 1;
            l.UnitRate = 1;
            l.Qty = 1.0;
            l.Price = 10.0;
            l.Fund = 10.0;
            l.Discount = 1.0;
            l.OrdlId = line;
            s.Lines << l;
            return save<TSaleBill>(s, "sale of another client");
        }
        const int line = any(u"select dlId from buorderfrmdl"_s);
        if (!line)
            return u"no purchase order line"_s;
        RBuy b = purtest::receipt({});
        b.SupplierId = otherParty(1);
        RBuydl l = purtest::buyLine(1, 1.0, 10.0);
        l.OrdlId = line;
        b.Lines << l;
        return save<TBuyBill2>(b, "purchase receipt of another supplier");
    }
};

class TestDocumentInvariants : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase_data() { zdtest::addEngineRows(); }
    void bondsHoldOverRandomWork_data();
    void bondsHoldOverRandomWork();
    void takenFiguresHoldOverRandomWork_data();
    void takenFiguresHoldOverRandomWork();
    void settlementHoldsInBothSigns_data();
    void settlementHoldsInBothSigns();
    void restsCloseTheirLines_data();
    void restsCloseTheirLines();
    void invoicesHoldOverRandomWork_data();
    void invoicesHoldOverRandomWork();
    void numbersOutliveCarryForward_data();
    void numbersOutliveCarryForward();
    void partiesHoldOverRandomWork_data();
    void partiesHoldOverRandomWork();
};

// One row per seed.
void addSeedRows(std::initializer_list<quint32> seeds)
{
    QTest::addColumn<quint32>("seed");
    for (const quint32 seed : seeds)
        QTest::newRow(qPrintable(u"seed %1"_s.arg(seed))) << seed;
}

// The clerks' `count` steps with what `broken` finds after each: empty while nothing broke,
// else the step, its findings and every step up to it.
QString firstBreak(int count, const std::function<QString()> &step,
                   const std::function<QStringList()> &broken)
{
    QStringList done;
    for (int i = 0; i < count; ++i) {
        try {
            done << step();
        } catch (const std::exception &e) {
            return u"step %1 failed: %2\nsteps: %3"_s.arg(i + 1).arg(
                QString::fromStdString(e.what()), done.join(u" | "_s));
        }
        loginAs(kClerkA);
        const QStringList found = broken();
        if (!found.isEmpty())
            return u"after step %1 (%2):\n%3\nsteps: %4"_s.arg(i + 1).arg(
                done.last(), found.join(u"\n"_s), done.join(u" | "_s));
    }
    return {};
}

void TestDocumentInvariants::bondsHoldOverRandomWork_data()
{
    addSeedRows({52u, 1052u, 2052u});
}

void TestDocumentInvariants::bondsHoldOverRandomWork()
{
    QFETCH(quint32, seed);
    ZD_FRESH_SCHEMA_DB(t);
    addRows(t.db());
    zdtest::ScriptedMessages messages;
    TClerks clerks(t, messages, seed);
    const QString broken =
        firstBreak(60, [&] { return clerks.step(); }, [&] { return brokenBonds(t.db()); });
    if (!broken.isEmpty())
        QFAIL(qPrintable(broken));
}

// Order lines in packing units (rates 3, 12 and 2.5) delivered partly in pieces, then the
// rest through 生成发货, a pick on the 订单发货 page or 生成到货, in a coarse and a fine
// quantity grain: each rest closes its line exactly and the line's deliveries add up to its
// amount to the cent.
void TestDocumentInvariants::restsCloseTheirLines_data()
{
    QTest::addColumn<quint32>("seed");
    QTest::addColumn<int>("decimals");
    for (const int decimals : {2, 8})
        for (const quint32 seed : {60u, 1060u})
            QTest::newRow(qPrintable(u"seed %1, %2 decimals"_s.arg(seed).arg(decimals)))
                << seed << decimals;
}

void TestDocumentInvariants::restsCloseTheirLines()
{
    QFETCH(quint32, seed);
    QFETCH(int, decimals);
    ZD_FRESH_SCHEMA_DB(t);
    addRows(t.db());
    struct Grain
    {
        explicit Grain(int decimals) { QtyFormat = DecimalFormat(decimals); }
        ~Grain() { QtyFormat = DecimalFormat(DefaultDecimals); }
    } grain(decimals);
    zdtest::ScriptedMessages messages;
    TClerks clerks(t, messages, seed);
    const QString broken = firstBreak(80, [&] { return clerks.unitStep(); }, [&] {
        return clerks.takeFindings() + brokenBonds(t.db()) + misreadFulfilment(t.db());
    });
    if (!broken.isEmpty())
        QFAIL(qPrintable(broken));
}

void TestDocumentInvariants::takenFiguresHoldOverRandomWork_data()
{
    addSeedRows({60u, 1060u, 2060u});
}

// The same work mixed with edits that lower or empty documents others took from: nothing
// may end below what was taken, and every settling or delivering document saves again.
void TestDocumentInvariants::takenFiguresHoldOverRandomWork()
{
    QFETCH(quint32, seed);
    ZD_FRESH_SCHEMA_DB(t);
    addRows(t.db());
    zdtest::ScriptedMessages messages;
    TClerks clerks(t, messages, seed);
    TFloorSnapshot before;
    const QString broken = firstBreak(
        100,
        [&] {
            before = floorSnapshot(t.db());
            return clerks.linkStep();
        },
        [&] {
            return brokenBonds(t.db()) + loweredBelowTaken(t.db(), before) +
                   emptySettlings(t.db()) + settlingRefusedAgain(t.db());
        });
    if (!broken.isEmpty())
        QFAIL(qPrintable(broken));
}

void TestDocumentInvariants::settlementHoldsInBothSigns_data()
{
    addSeedRows({67u, 1067u, 2067u});
}

// The work mixed with refunds, minus amounts, raises and turns of settled documents, deleted
// settling bills and receipts generated from taxed orders: nothing is ever settled below
// nothing or beyond its amount, nothing is lowered below what was taken, every settling
// bill saves again, and a generated receipt shows the net figures it shows reopened.
void TestDocumentInvariants::settlementHoldsInBothSigns()
{
    QFETCH(quint32, seed);
    ZD_FRESH_SCHEMA_DB(t);
    addRows(t.db());
    zdtest::ScriptedMessages messages;
    TSigningClerks clerks(t, messages, seed);
    TFloorSnapshot before;
    const QString broken = firstBreak(
        80,
        [&] {
            before = floorSnapshot(t.db());
            return clerks.signStep();
        },
        [&] {
            return clerks.takeFindings() + brokenBonds(t.db()) + settledOutsideAmounts(t.db()) +
                   loweredBelowTaken(t.db(), before) + settlingRefusedAgain(t.db()) +
                   linesAgainstDirection(t.db());
        });
    if (!broken.isEmpty())
        QFAIL(qPrintable(broken));
}

void TestDocumentInvariants::invoicesHoldOverRandomWork_data()
{
    addSeedRows({67u, 3067u});
}

// The work mixed with invoices and with raises, new prices and discounts of invoiced lines
// and with their documents turned into returns: every invoice keeps showing its lines as
// they were when it was saved, and its stored total is theirs.
void TestDocumentInvariants::invoicesHoldOverRandomWork()
{
    QFETCH(quint32, seed);
    ZD_FRESH_SCHEMA_DB(t);
    addRows(t.db());
    zdtest::ScriptedMessages messages;
    TClerks clerks(t, messages, seed);
    TInvoiceReadings readings;
    const QString broken = firstBreak(
        80, [&] { return clerks.invoicedStep(); },
        [&] { return clerks.takeFindings() + brokenBonds(t.db()) + readings.changed(t.db()); });
    if (!broken.isEmpty())
        QFAIL(qPrintable(broken));
}

void TestDocumentInvariants::numbersOutliveCarryForward_data()
{
    addSeedRows({72u, 1072u});
}

// The work mixed with warehouse bills of one month and carry-forwards between them: the
// documents hold together, no bill number is given twice, and the ledgers' footers add up
// to the change of the stock.
void TestDocumentInvariants::numbersOutliveCarryForward()
{
    QFETCH(quint32, seed);
    ZD_FRESH_SCHEMA_DB(t);
    addRows(t.db());
    zdtest::ScriptedMessages messages;
    TClerks clerks(t, messages, seed);
    TCarryClerks carriers(t, seed);
    QRandomGenerator pick(seed);
    const QString broken = firstBreak(
        60, [&] { return pick.bounded(3) == 0 ? clerks.step() : carriers.step(); },
        [&] {
            return brokenBonds(t.db()) + carriers.numbersGivenTwice() +
                   carriers.ledgersAgainstStock();
        });
    if (!broken.isEmpty())
        QFAIL(qPrintable(broken));
}

void TestDocumentInvariants::partiesHoldOverRandomWork_data()
{
    addSeedRows({78u, 1078u, 2078u});
}

// The work mixed with changes of the party of documents others stand on and with later
// documents of another party: no document is made out to one party while drawn from, or
// settling, another's, no check reads another supplier or date of its receipt, and every
// settling or delivering document saves again.
void TestDocumentInvariants::partiesHoldOverRandomWork()
{
    QFETCH(quint32, seed);
    ZD_FRESH_SCHEMA_DB(t);
    addRows(t.db());
    zdtest::ScriptedMessages messages;
    TPartyClerks clerks(t, messages, seed);
    TCheckReadings checks;
    const QString broken = firstBreak(
        100, [&] { return clerks.partyStep(); },
        [&] {
            return brokenBonds(t.db()) + drawnFromAnotherParty(t.db()) + checks.changed(t.db()) +
                   settlingRefusedAgain(t.db());
        });
    if (!broken.isEmpty())
        QFAIL(qPrintable(broken));
}

QTEST_MAIN(TestDocumentInvariants)
#include "test_document_invariants.moc"
