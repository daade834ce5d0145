// The pickers over the documents of a party follow the bill while they stand open: the
// clerk types another party into the bill's party box and the picker lists that party's
// documents at once; 新建 leaves it nothing to list; a settlement's direction turned lists
// the other direction's documents. Read afresh when a save was refused for what another
// clerk took meanwhile.

#include "core/AppSettings.h"
#include "core/DataSet.h"
#include "core/Operator.h"
#include "finance/ui/FinanceBillFrms.h"
#include "purchasing/ui/InvBillFrms.h"
#include "purchasing/ui/OrderBillFrms.h"
#include "purchasing/ui/PurchaseBillFrms.h"
#include "sales/ui/SaleBillFrms.h"
#include "tests/finance/PartyDocuments.h"
#include "tests/support/Children.h"
#include "tests/support/PickThenType.h"
#include "tests/support/ScriptedMessages.h"
#include "tests/support/TestDb.h"
#include "ui/TzdDBGrid.h"
#include "ui/bill/LinePickerFrm.h"
#include "ui/lists/LookupCombo.h"

#include <QRadioButton>
#include <QtTest>
#include <functional>

using namespace Qt::StringLiterals;
using zdtest::child;

namespace {

template <class Frm> TBillFrm *newBill()
{
    auto *frm = new Frm(nullptr);
    frm->setAttribute(Qt::WA_DeleteOnClose, false);
    frm->NewAction1Execute();
    zdtest::chooseEveryHeaderChoice(frm);
    if (auto *number = frm->template findChild<TzdEdit *>(u"edtInvNo1"_s))
        number->setText(u"N1"_s);
    return frm;
}

struct TPartyKind
{
    const char *tag;
    std::function<TBillFrm *()> make;
    QString partyBox;     // the bill's party combo
    QString source;       // the kind of document its picker lists
    QStringList typed;    // what the clerk types for party 1 and party 2
    bool settles = false; // a direction to turn: 方向 combo or 收入/退回
    QString page{};       // the radio button of the page over the documents, if not the first
};

QList<TPartyKind> partyKinds()
{
    const QStringList names{u"甲"_s, u"乙"_s}, &suppliers = names, &clients = names;
    return {
        {"receipt orders", newBill<TBuyBillFrm>, u"lkpSupplier1"_s, u"order"_s, suppliers},
        {"order inquiries", newBill<TbuOrderBillFrm>, u"lkpSupplier1"_s, u"inquiry"_s, suppliers},
        {"purchase invoice", newBill<TbuInvBillFrm>, u"lkpSupplier1"_s, u"receipt"_s, suppliers},
        {"payment", newBill<TPayBillFrm>, u"lkpClient1"_s, u"receipt"_s, suppliers, true},
        {"sale orders", newBill<TSaleBillFrm>, u"lkpClient1"_s, u"sales order"_s, clients, false,
         u"RadioButton2"_s},
        {"sales invoice", newBill<TSlInvBillFrm>, u"lkpClient1"_s, u"sale"_s, clients},
        {"sales receipt", newBill<TReceiptBillFrm>, u"lkpClient1"_s, u"sale"_s, clients, true},
    };
}

// Typed into a box as a clerk types, one character at a time (Chinese too).
void typeInto(QWidget *box, const QString &text)
{
    box->setFocus();
    for (const QChar c : text)
        QTest::sendKeyEvent(QTest::Click, box, Qt::Key_unknown, QString(c), Qt::NoModifier);
}

// The numbers the picker shown lists now.
QStringList listed(TBillFrm *frm)
{
    TLinePickerFrm *picker = zdtest::shownPicker(frm);
    if (!picker || !picker->Grid() || !picker->Grid()->DataSet())
        return {u"(no picker)"_s};
    return fintest::offeredCodes(*picker->Grid()->DataSet());
}

// Turns the bill's direction to 减少 / 退回 (`back`) or 增加 / 收入.
void turnDirection(TBillFrm *frm, bool back)
{
    if (auto *sign = frm->findChild<TComboBox *>(u"lkpSign1"_s)) {
        sign->setCurrentIndex(sign->findText(back ? u"减少"_s : u"增加"_s));
        return;
    }
    child<QRadioButton>(frm, back ? u"rbSignDown1"_s : u"rbSignUp1"_s)->click();
}

} // namespace

Q_DECLARE_METATYPE(TPartyKind)

class TestPickerParty : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase_data() { zdtest::addEngineRows(); }
    void init()
    {
        ResetAppSettings();
        fintest::loginAs(u"sa"_s);
    }
    void cleanup() { zdtest::deleteWindows<TBillFrm>(); }

    void followsTheBill_data();
    void followsTheBill();
    void checkListsChosenSupplier();
    void rereadAfterRefusedSave();
};

void TestPickerParty::followsTheBill_data()
{
    QTest::addColumn<TPartyKind>("kind");
    QTest::addColumn<bool>("shownAgain"); // else the party changed while it is open
    for (const TPartyKind &k : partyKinds()) {
        QTest::addRow("%s, party changed", k.tag) << k << false;
        QTest::addRow("%s, shown again", k.tag) << k << true;
    }
}

// 增加明细 with party 1 lists party 1's documents. Typing party 2 into the bill's party box
// lists party 2's while the picker stays open; a settlement turned to 减少/退回 lists the
// party's returns; 新建 lists nothing. Or: hidden and shown again by 增加明细, the picker
// lists a document of the party saved meanwhile.
void TestPickerParty::followsTheBill()
{
    QFETCH(TPartyKind, kind);
    QFETCH(bool, shownAgain);
    ZD_FRESH_SCHEMA_DB(t);
    t.db().ExecSQL(u"insert into buordertype(Id, Name) values (1, '普通')"_s);
    QList<fintest::TPartyDoc> docs = fintest::addPartyDocuments(t.db());
    zdtest::ScriptedMessages messages;
    TBillFrm *frm = kind.make();
    frm->show();
    auto *party = child<TComboBox>(frm, kind.partyBox);
    for (int i = 0; i < party->count(); ++i)
        if (party->itemText(i).startsWith(kind.typed.at(0)))
            party->setCurrentIndex(i);
    frm->DetailsAddAction1Execute();
    if (!kind.page.isEmpty())
        child<QRadioButton>(zdtest::shownPicker(frm), kind.page)->click();
    const int sign = kind.settles ? 1 : 0;
    QCOMPARE(listed(frm), fintest::partyCodes(docs, kind.source, 1, sign));

    if (shownAgain) {
        TLinePickerFrm *picker = zdtest::shownPicker(frm);
        picker->hide();
        docs << fintest::addPartyDocument(kind.source, 1);
        frm->DetailsAddAction1Execute();
        QVERIFY(picker->isVisible());
        QCOMPARE(listed(frm), fintest::partyCodes(docs, kind.source, 1, sign));
        QCOMPARE(messages.unscripted(), false);
        return;
    }

    typeInto(party, kind.typed.at(1));
    QVERIFY(party->currentText().startsWith(kind.typed.at(1)));
    QCOMPARE(listed(frm), fintest::partyCodes(docs, kind.source, 2, sign));
    if (kind.settles) {
        turnDirection(frm, true);
        QCOMPARE(listed(frm), fintest::partyCodes(docs, kind.source, 2, -1));
        turnDirection(frm, false);
        QCOMPARE(listed(frm), fintest::partyCodes(docs, kind.source, 2, 1));
    }
    frm->NewAction1Execute();
    QCOMPARE(party->currentIndex(), -1);
    QCOMPARE(listed(frm), QStringList());
    QCOMPARE(messages.unscripted(), false);
}

// A check has no party of its own and may hold lines of several suppliers: its picker's
// 供货方 stays a free filter, listing the chosen supplier's receipts, whatever lines the check
// holds already.
void TestPickerParty::checkListsChosenSupplier()
{
    ZD_FRESH_SCHEMA_DB(t);
    const QList<fintest::TPartyDoc> docs = fintest::addPartyDocuments(t.db());
    zdtest::ScriptedMessages messages;
    auto *frm = static_cast<TbuQualiBillFrm *>(newBill<TbuQualiBillFrm>());
    frm->show();
    frm->DetailsAddAction1Execute();
    TbuQualiPickerFrm *picker = frm->Picker();
    const QStringList first = fintest::partyCodes(docs, u"receipt"_s, 1),
                      second = fintest::partyCodes(docs, u"receipt"_s, 2);
    QStringList every = first + second;
    every.sort();
    QCOMPARE(listed(frm), every);
    TComboBox *supplier = picker->lkpSupplier1();
    TDataSet &rows = *picker->Grid()->DataSet();
    supplier->SelectSupplier(2);
    QCOMPARE(listed(frm), second);
    QVERIFY(rows.Locate(u"Code"_s, second.first()));
    picker->PickCurrent();
    QCOMPARE(frm->Lines().RecordCount(), 1);
    // With 乙供's line in the check, 甲供's receipts are offered and taken beside it.
    QVERIFY(supplier->isEnabled());
    supplier->SelectSupplier(1);
    QCOMPARE(supplier->currentText(), u"甲供"_s);
    QCOMPARE(listed(frm), first);
    QVERIFY(rows.Locate(u"Code"_s, first.first()));
    picker->PickCurrent();
    QCOMPARE(frm->Lines().RecordCount(), 2);
    QCOMPARE(supplier->currentText(), u"甲供"_s);
    QCOMPARE(messages.unscripted(), false);
}

// An invoice's picker left open offers a receipt line that another clerk invoices meanwhile;
// picked and saved, the save is refused, and the picker no longer offers it.
void TestPickerParty::rereadAfterRefusedSave()
{
    ZD_FRESH_SCHEMA_DB(t);
    const QList<fintest::TPartyDoc> docs = fintest::addPartyDocuments(t.db());
    zdtest::ScriptedMessages messages;
    TBillFrm *frm = newBill<TbuInvBillFrm>();
    frm->show();
    auto *party = child<TComboBox>(frm, u"lkpSupplier1"_s);
    party->SelectSupplier(1);
    frm->DetailsAddAction1Execute();
    const QStringList mine = fintest::partyCodes(docs, u"receipt"_s, 1);
    QCOMPARE(listed(frm), mine);
    // Another clerk's invoice takes the line of the first receipt.
    RBuy taken;
    taken.Id = zdtest::queryInt(t.db(), u"select Id from buy where Code='%1'"_s.arg(mine.first()));
    QVERIFY(TBuyBill2::Load(taken));
    QString msg;
    RInv other =
        fintest::invoiceOf<RInv, RInvdl>(&RInvdl::BuydlId, taken.Lines.first().dlId, u"NO-2"_s);
    QVERIFY2(TbuInvBill2::Save(other, msg), qPrintable(msg));
    QCOMPARE(listed(frm), mine);
    TDataSet &rows = *zdtest::shownPicker(frm)->Grid()->DataSet();
    QVERIFY(rows.Locate(u"Code"_s, mine.first()));
    zdtest::shownPicker(frm)->PickCurrent();
    messages.expect(MsgAnswer::Ok);
    frm->SaveAction1Execute();
    QVERIFY2(messages.last().contains(u"保存操作失败"_s), qPrintable(messages.last()));
    QCOMPARE(listed(frm), mine.mid(1));
}

QTEST_MAIN(TestPickerParty)
#include "test_pickerparty.moc"
