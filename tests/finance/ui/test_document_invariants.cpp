// Two clerks interleave random work over the purchasing, sales and settlement chains (new,
// generate, pick, save, check, copy, delete, re-save), seeded and bounded, on both engines.
// Clerk 甲 works in the windows where a clerk types and saves from the tool bar, clerk 乙
// through the stores on a second connection. After every step the documents must hold
// together: every stored total equals its lines, no source line is checked or invoiced
// twice, every link names a line that exists, and no sale or receipt is settled beyond
// its amount.

#include "core/Field.h"
#include "core/FormatFloat.h"
#include "core/Operator.h"
#include "core/Variants.h"
#include "finance/FinanceBills.h"
#include "finance/ui/FinanceBillFrms.h"
#include "purchasing/BuyBill2.h"
#include "purchasing/InvBill2.h"
#include "purchasing/PlanBill2.h"
#include "sales/SaleQueries.h"
#include "sales/SalesBills.h"
#include "sales/ui/SaleBillFrms.h"
#include "tests/support/Children.h"
#include "tests/support/GridTyping.h"
#include "tests/support/ScriptedMessages.h"
#include "tests/support/TestDb.h"
#include "ui/TzdBillGrid.h"
#include "ui/lists/LookupCombo.h"

#include <QAction>
#include <QRandomGenerator>
#include <QSqlQuery>
#include <QtTest>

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
          u"insert into client(Id, Name) values (1, '甲客')"_s,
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
        const bool a = m_rnd.bounded(2) == 0;
        loginAs(a ? kClerkA : kClerkB);
        m_db = a ? &m_t.db() : m_second.get();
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

private:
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
        RBuy b;
        b.Id = any(u"select Id from buy where CheckTime is not null"_s);
        if (!b.Id || !TBuyBill2::Load(b, m_db))
            return u"no checked receipt"_s;
        RQua q;
        TQuaBill2::MakeFromBuy(b, q, m_db);
        if (q.Lines.isEmpty())
            return u"receipt checked already"_s;
        q.HandmanId = 1;
        if (m_rnd.bounded(2) == 0) {
            m_heldCheck = q;
            return u"check held"_s;
        }
        return save<TQuaBill2>(q, "check");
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
};

} // namespace

class TestDocumentInvariants : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase_data() { zdtest::addEngineRows(); }
    void bondsHoldOverRandomWork_data();
    void bondsHoldOverRandomWork();
};

void TestDocumentInvariants::bondsHoldOverRandomWork_data()
{
    QTest::addColumn<quint32>("seed");
    for (const quint32 seed : {52u, 1052u, 2052u})
        QTest::newRow(qPrintable(u"seed %1"_s.arg(seed))) << seed;
}

void TestDocumentInvariants::bondsHoldOverRandomWork()
{
    QFETCH(quint32, seed);
    ZD_FRESH_SCHEMA_DB(t);
    addRows(t.db());
    zdtest::ScriptedMessages messages;
    TClerks clerks(t, messages, seed);
    QStringList done;
    for (int i = 0; i < 60; ++i) {
        done << clerks.step();
        loginAs(kClerkA);
        const QStringList broken = brokenBonds(t.db());
        if (!broken.isEmpty())
            QFAIL(qPrintable(u"after step %1 (%2):\n%3\nsteps: %4"_s.arg(i + 1).arg(
                done.last(), broken.join(u"\n"_s), done.join(u" | "_s))));
    }
}

QTEST_MAIN(TestDocumentInvariants)
#include "test_document_invariants.moc"
