// The payment and receipt windows offer and propose what is open of a document as their bill
// stands on screen, whatever they showed before: a fresh window and one that first showed
// another bill (opened on a stored one, saved, deleted, stepped or found to another) propose
// and store the same hand figures; a line removed gives its document back to the pane, a
// line added or typed takes its share, in both directions.

#include "core/Field.h"
#include "core/Variants.h"
#include "finance/ui/FinanceBillFrms.h"
#include "purchasing/BuyQueries.h"
#include "sales/SaleQueries.h"
#include "tests/finance/FinanceFixture.h"
#include "tests/support/Children.h"
#include "tests/support/PickThenType.h"
#include "tests/support/ScriptedMessages.h"
#include "tests/support/WhenModal.h"
#include "ui/TzdDBGrid.h"
#include "ui/lists/Grids.h"
#include "ui/lists/LookupCombo.h"

#include <QAction>
#include <QRadioButton>
#include <QtTest>

using namespace Qt::StringLiterals;
using zdtest::child;
using namespace fintest;

namespace {

void trigger(QWidget *w, const char *action)
{
    child<QAction>(w, QLatin1String(action))->trigger();
}

// One settling kind as its window, store and documents meet the test.
struct TSettling
{
    bool payment = true;
    int sign = 1;         // 增加/收入 1, 减少/退回 -1
    mutable QString code; // the document's number

    // A document of party 1 of `total` (a return's when sign is -1, signed by its type).
    int addDocument(TDatabase &db, double total, int id) const
    {
        if (payment) {
            RBuy b = purtest::receipt({1}, sign < 0 ? 2 : 1);
            b.Lines = {purtest::buyLine(1, 1.0, total)};
            b.TotalFund = total;
            QString msg;
            if (!TBuyBill2::Save(b, msg))
                qFatal("receipt: %s", qPrintable(msg));
            code = b.Code;
            return b.Id;
        }
        db.ExecSQL(u"insert into sale(Id, Code, BizDate, ClientId, TypeId, TotalFund, Billman) "
                   "values (:i, :c, '2024-04-01', 1, :t, :f, 'sa')"_s,
                   {DBParam(u"i"_s, id), DBParam(u"c"_s, u"XS%1"_s.arg(id)),
                    DBParam(u"t"_s, sign < 0 ? 2 : 1), DBParam(u"f"_s, total)});
        db.ExecSQL(u"insert into saledl(dlId, MastId, WareId, Qty, Price) values (:i, :i, 1, 1, "
                   ":f)"_s,
                   {DBParam(u"i"_s, id), DBParam(u"f"_s, total)});
        code = u"XS%1"_s.arg(id);
        return id;
    }
    // A stored bill settling `pay` of the document (none: an advance of 1 only).
    int storedBill(int document, double pay) const
    {
        QString msg;
        if (payment) {
            RPaymentdls lines;
            if (pay != 0) {
                RBuy r;
                r.Id = document;
                r.Code = code;
                lines << payLine(r, pay);
            }
            RPayment p = fintest::payment(sign, lines);
            if (lines.isEmpty())
                p.Prefund = 1.0;
            if (!TPaymentSet::Save(p, msg))
                qFatal("payment: %s", qPrintable(msg));
            return p.Id;
        }
        RReceipt r = receiptOf(document, code, sign, pay);
        if (pay == 0) {
            r.Lines.clear();
            r.PayFund = 0.0;
            r.Prefund = 1.0;
        }
        if (!TReceiptBill::Save(r, msg))
            qFatal("receipt: %s", qPrintable(msg));
        return r.Id;
    }

    TBillFrm *window() const
    {
        TBillFrm *frm = payment ? static_cast<TBillFrm *>(new TPayBillFrm(nullptr))
                                : new TReceiptBillFrm(nullptr);
        frm->show();
        return frm;
    }
    // 新建 with the party, account, handler and direction chosen.
    void newBill(TBillFrm *frm) const
    {
        trigger(frm, "NewAction1");
        zdtest::chooseEveryHeaderChoice(frm);
        if (payment) {
            auto *c = child<TComboBox>(frm, u"lkpSign1"_s);
            c->setCurrentIndex(c->findText(sign < 0 ? u"减少"_s : u"增加"_s));
        } else {
            child<QRadioButton>(frm, sign < 0 ? u"rbSignDown1"_s : u"rbSignUp1"_s)->click();
        }
    }
    // The pane, shown by 增加明细.
    TOpenBillsPickerFrm *pane(TBillFrm *frm) const
    {
        trigger(frm, "DetailsAddAction1");
        return qobject_cast<TOpenBillsPickerFrm *>(zdtest::shownPicker(frm));
    }
    // The document's 结余 in the pane, in the bill's direction; Null when not listed.
    static QVariant paneOpen(TOpenBillsPickerFrm *pane, int document, int sign)
    {
        TDataSet *rows = pane->Grid()->DataSet();
        if (!rows->Locate(u"Id"_s, document))
            return QVariant();
        return sign * rows->FieldByName(u"BalanceFund"_s)->AsFloat();
    }
    // What the stored bills leave open of the document, in the bill's direction, read
    // afresh (no window).
    double storedOpen(int document) const
    {
        if (payment) {
            TBuyGathering g;
            g.OpenFor(1, 0);
            return g.Locate(u"Id"_s, document) ? sign * g.FieldByName(u"BalanceFund"_s)->AsFloat()
                                               : 0.0;
        }
        TSaleGathering g;
        g.OpenFor(1, 0);
        return g.Locate(u"Id"_s, document) ? sign * g.FieldByName(u"BalanceFund"_s)->AsFloat()
                                           : 0.0;
    }
    static QList<double> lineFigures(TBillFrm *frm)
    {
        QList<double> figures;
        TDataSet &lines = *frm->LineData();
        TField *pay = lines.FieldByName(u"dlPayFund"_s);
        for (int row = 0; row < lines.RecordCount(); ++row)
            figures << lines.ValueAt(row, pay).toDouble();
        return figures;
    }
    int heldId(TBillFrm *frm) const
    {
        return payment ? static_cast<TPayBillFrm *>(frm)->HeldBill().Id
                       : static_cast<TReceiptBillFrm *>(frm)->HeldBill().Id;
    }
    // The stored bill's 本次结算 of each line.
    QList<double> storedFigures(int id) const
    {
        QList<double> figures;
        if (payment) {
            RPayment p;
            p.Id = id;
            if (TPaymentSet::Load(p))
                for (const RPaymentdl &l : p.Lines)
                    figures << l.dlPayFund.toDouble();
        } else {
            RReceipt r;
            r.Id = id;
            if (TReceiptBill::Load(r))
                for (const RReceiptdl &l : r.Lines)
                    figures << l.dlPayFund.toDouble();
        }
        return figures;
    }
    // 查找 to bill `id` in the window's finder, opened from there.
    void find(TBillFrm *frm, int id) const
    {
        if (payment) {
            zdtest::WhenModal<TPaymentFinderFrm> finder([id](TPaymentFinderFrm *f) {
                f->btnFind1Click();
                QVERIFY(f->List().Locate(u"Id"_s, id));
                f->btnOk1Click();
            });
            trigger(frm, "FindAction1");
            QVERIFY(finder.seen());
            return;
        }
        zdtest::WhenModal<TFnBillFinderFrm> finder([id](TFnBillFinderFrm *f) {
            child<QPushButton>(f, u"Button2"_s)->click();
            QVERIFY(f->DBGrid1()->DataSet()->Locate(u"Id"_s, id));
            child<QPushButton>(f, u"btnOk1"_s)->click();
        });
        trigger(frm, "FindAction1");
        QVERIFY(finder.seen());
    }
};

// How the window came to the bill the gestures are made on.
enum class TRoad {
    Fresh,   // a fresh window, 新建
    Stored,  // opened on the stored bill, 新建
    Saved,   // the first bill made and saved in the window, 新建
    Deleted, // opened on the stored bill, 删除, 新建
    Stepped, // opened on a later bill, 上一单 to the stored one, its line removed
    Found,   // opened on a later bill, 查找 to the stored one, its line removed
    Opened   // opened fresh on the stored bill, its line removed
};

} // namespace

Q_DECLARE_METATYPE(TRoad)

class TestSettlingRoads : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase_data() { zdtest::addEngineRows(); }
    void init()
    {
        loginAs(u"sa"_s);
        CurrentOperator().Rights += u"10002,"_s;
    }
    void cleanup() { zdtest::deleteWindows<TBillFrm>(); }

    void proposalIsWhatIsOpen_data();
    void proposalIsWhatIsOpen();
    void paneFollowsTheLines_data();
    void paneFollowsTheLines();
    void cancelledNewGoesBack_data();
    void cancelledNewGoesBack();
};

void TestSettlingRoads::proposalIsWhatIsOpen_data()
{
    QTest::addColumn<bool>("payment");
    QTest::addColumn<int>("sign");
    QTest::addColumn<double>("total"); // the document, in the bill's direction
    QTest::addColumn<double>("first"); // what the first bill settles of it
    QTest::addColumn<TRoad>("road");
    QTest::addColumn<double>("open"); // by hand: the pane's 结余, the proposal, what is stored
    struct TCase
    {
        const char *tag;
        bool payment;
        int sign;
        double total, first;
    };
    const TCase cases[] = {
        {"payment 20-5", true, 1, 20, 5},         {"payment 0.3-0.1", true, 1, 0.3, 0.1},
        {"payment return 20-8", true, -1, 20, 8}, {"receipt 82.5-30", false, 1, 82.5, 30},
        {"receipt 100-40", false, 1, 100, 40},    {"receipt return 40-10", false, -1, 40, 10}};
    const std::pair<const char *, TRoad> roads[] = {
        {"fresh", TRoad::Fresh},     {"stored", TRoad::Stored},   {"saved", TRoad::Saved},
        {"deleted", TRoad::Deleted}, {"stepped", TRoad::Stepped}, {"found", TRoad::Found},
        {"opened", TRoad::Opened}};
    for (const TCase &c : cases)
        for (const auto &[name, road] : roads) {
            // A new bill leaves what the first one settled; a deleted first bill or its line
            // removed settles nothing any more.
            const bool firstStays =
                road == TRoad::Fresh || road == TRoad::Stored || road == TRoad::Saved;
            const double open =
                firstStays ? FromMoneyUnits(MoneyUnits(c.total) - MoneyUnits(c.first)) : c.total;
            QTest::addRow("%s %s", c.tag, name)
                << c.payment << c.sign << c.total << c.first << road << open;
        }
}

// The document picked in the pane is proposed for the pane's 结余 and stored so; the save is
// not refused and leaves the document settled.
void TestSettlingRoads::proposalIsWhatIsOpen()
{
    QFETCH(bool, payment);
    QFETCH(int, sign);
    QFETCH(double, total);
    QFETCH(double, first);
    QFETCH(TRoad, road);
    QFETCH(double, open);
    ZD_FRESH_SCHEMA_DB(t);
    addRows(t.db());
    zdtest::ScriptedMessages messages;
    const TSettling k{payment, sign, {}};
    const int doc = k.addDocument(t.db(), total, 1);
    TBillFrm *frm = k.window();
    if (road == TRoad::Saved) {
        k.newBill(frm);
        TOpenBillsPickerFrm *pane = k.pane(frm);
        QVERIFY(pane);
        QVERIFY(pane->Grid()->DataSet()->Locate(u"Id"_s, doc));
        pane->PickCurrent();
        TDataSet &lines = *frm->LineData();
        lines.Edit();
        lines.FieldByName(u"dlPayFund"_s)->SetAsFloat(first);
        lines.Post();
        trigger(frm, "SaveAction1");
        QCOMPARE(frm->BillState(), int(bsBrowse));
    } else if (road != TRoad::Fresh) {
        const int stored = k.storedBill(doc, first);
        const int later = k.storedBill(doc, 0);
        QVERIFY(frm->LoadBill(road == TRoad::Stepped || road == TRoad::Found ? later : stored));
        if (road == TRoad::Stepped)
            trigger(frm, "PriorAction1");
        else if (road == TRoad::Found)
            k.find(frm, stored);
        QCOMPARE(k.heldId(frm), stored);
        if (road == TRoad::Deleted) {
            messages.expect(MsgAnswer::Ok);
            trigger(frm, "DropAction1");
            QCOMPARE(frm->BillState(), int(bsClosed));
        }
    } else {
        k.storedBill(doc, first);
    }
    const bool edits = road == TRoad::Stepped || road == TRoad::Found || road == TRoad::Opened;
    if (edits) {
        frm->LineData()->First();
        trigger(frm, "DetailsDeleteAction1");
        QCOMPARE(frm->BillState(), int(bsModified));
    } else {
        k.newBill(frm);
    }
    TOpenBillsPickerFrm *pane = k.pane(frm);
    QVERIFY(pane);
    QCOMPARE(TSettling::paneOpen(pane, doc, sign), QVariant(open));
    pane->PickCurrent();
    QCOMPARE(TSettling::lineFigures(frm), QList<double>{open});
    // Taken whole: the pane offers it no more.
    QCOMPARE(TSettling::paneOpen(pane, doc, sign), QVariant());
    trigger(frm, "SaveAction1");
    QVERIFY2(frm->BillState() == bsBrowse, qPrintable(messages.last()));
    QCOMPARE(k.storedFigures(k.heldId(frm)), QList<double>{open});
    QCOMPARE(k.storedOpen(doc), 0.0);
}

void TestSettlingRoads::paneFollowsTheLines_data()
{
    QTest::addColumn<bool>("payment");
    QTest::addColumn<int>("sign");
    QTest::addColumn<double>("stored"); // a stored bill's line on the document (0: none)
    // Gestures on the stored bill (or a new one): "del" the current line, "pick" in the pane,
    // a figure typed into the current line; after each, the pane's 结余 of the document by
    // hand (0: not listed).
    QTest::addColumn<QStringList>("gestures");
    QTest::addColumn<QList<double>>("open");
    // A document of 20 (a return of 20) to a payment, 100 (a return of 40) to a receipt.
    QTest::newRow("payment cleared, line removed, picked")
        << true << 1 << 20.0 << QStringList{u"del"_s, u"pick"_s} << QList<double>{20, 0};
    QTest::newRow("payment part, typed, removed")
        << true << 1 << 5.0 << QStringList{u"8"_s, u"del"_s, u"pick"_s, u"3"_s}
        << QList<double>{12, 20, 0, 17};
    QTest::newRow("payment new: picked, typed, removed")
        << true << 1 << 0.0 << QStringList{u"pick"_s, u"5"_s, u"del"_s} << QList<double>{0, 15, 20};
    QTest::newRow("payment return, removed, picked, typed")
        << true << -1 << 8.0 << QStringList{u"del"_s, u"pick"_s, u"2"_s}
        << QList<double>{20, 0, 18};
    QTest::newRow("receipt cleared, line removed")
        << false << 1 << 100.0 << QStringList{u"del"_s, u"pick"_s, u"60"_s}
        << QList<double>{100, 0, 40};
    QTest::newRow("receipt new: picked, typed, removed")
        << false << 1 << 0.0 << QStringList{u"pick"_s, u"30"_s, u"del"_s}
        << QList<double>{0, 70, 100};
    QTest::newRow("receipt return, typed, removed")
        << false << -1 << 10.0 << QStringList{u"25"_s, u"del"_s} << QList<double>{15, 40};
}

// The pane counts the bill as it stands on screen: a stored bill's own share given back
// once, each line on screen taken, as the clerk changes them.
void TestSettlingRoads::paneFollowsTheLines()
{
    QFETCH(bool, payment);
    QFETCH(int, sign);
    QFETCH(double, stored);
    QFETCH(QStringList, gestures);
    QFETCH(QList<double>, open);
    ZD_FRESH_SCHEMA_DB(t);
    addRows(t.db());
    zdtest::ScriptedMessages messages;
    const TSettling k{payment, sign, {}};
    const double total = payment ? 20 : sign < 0 ? 40 : 100;
    const int doc = k.addDocument(t.db(), total, 1);
    TBillFrm *frm = k.window();
    if (stored != 0) {
        QVERIFY(frm->LoadBill(k.storedBill(doc, stored)));
        // Counted once, as stored.
        TOpenBillsPickerFrm *pane = k.pane(frm);
        QVERIFY(pane);
        QCOMPARE(TSettling::paneOpen(pane, doc, sign),
                 stored == total ? QVariant() : QVariant(total - stored));
    } else {
        k.newBill(frm);
    }
    TOpenBillsPickerFrm *pane = k.pane(frm);
    QVERIFY(pane);
    QList<double> shown;
    for (const QString &g : gestures) {
        if (g == u"del"_s) {
            trigger(frm, "DetailsDeleteAction1");
        } else if (g == u"pick"_s) {
            QVERIFY(pane->Grid()->DataSet()->Locate(u"Id"_s, doc));
            pane->PickCurrent();
        } else {
            TDataSet &lines = *frm->LineData();
            lines.Edit();
            lines.FieldByName(u"dlPayFund"_s)->SetAsFloat(g.toDouble());
            lines.Post();
        }
        shown << VarToFloat(TSettling::paneOpen(pane, doc, sign));
    }
    QCOMPARE(shown, open);
}

void TestSettlingRoads::cancelledNewGoesBack_data()
{
    QTest::addColumn<bool>("payment");
    QTest::addColumn<bool>("deleted"); // the bill shown deleted before 新建
    QTest::newRow("payment") << true << false;
    QTest::newRow("payment deleted") << true << true;
    QTest::newRow("receipt") << false << false;
    QTest::newRow("receipt deleted") << false << true;
}

// 新建 then 取消 shows the bill shown before as it is stored; after 删除 there is none, and
// the pane counts no deleted bill.
void TestSettlingRoads::cancelledNewGoesBack()
{
    QFETCH(bool, payment);
    QFETCH(bool, deleted);
    ZD_FRESH_SCHEMA_DB(t);
    addRows(t.db());
    zdtest::ScriptedMessages messages;
    const TSettling k{payment, 1, {}};
    const int doc = k.addDocument(t.db(), 100, 1);
    TBillFrm *frm = k.window();
    const int stored = k.storedBill(doc, 40);
    QVERIFY(frm->LoadBill(stored));
    if (deleted) {
        messages.expect(MsgAnswer::Ok);
        trigger(frm, "DropAction1");
        QCOMPARE(frm->BillState(), int(bsClosed));
    }
    k.newBill(frm);
    messages.expect(MsgAnswer::Ok);
    trigger(frm, "CancelAction1");
    QCOMPARE(frm->BillState(), int(deleted ? bsClosed : bsBrowse));
    QCOMPARE(TSettling::lineFigures(frm), deleted ? QList<double>{} : QList<double>{40});
    if (deleted)
        return;
    TOpenBillsPickerFrm *pane = k.pane(frm);
    QVERIFY(pane);
    QCOMPARE(TSettling::paneOpen(pane, doc, 1), QVariant(60.0));
}

QTEST_MAIN(TestSettlingRoads)
#include "test_settling_roads.moc"
