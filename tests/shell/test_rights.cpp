/*
 * Tests that each right the program checks appears exactly once among the offered rights, under a
 * caption holding a word that names it. It also checks that the warehouse rights open the offered
 * list in a fixed order, and that ticking a document's check right in the operator editor decides
 * whether a saved and reloaded operator may check that document. checkedRights gathers every right
 * from named rights, document kinds, mall windows, bill kinds and list kinds, paired with the word
 * its caption must contain, and the data functions turn these pairs into test rows.
 */
#include "core/Operator.h"
#include "core/Rights.h"
#include "core/docs/DocKind.h"
#include "core/masterdata/OperatorSet.h"
#include "ui/Mall.h"
#include "shell/WindowOpeners.h"
#include "shell/admin/OperatorsFrm.h"
#include "shell/admin/TreeEditFrm.h"
#include "tests/support/ScriptedMessages.h"
#include "tests/support/TestDb.h"
#include "finance/ui/FinanceLists.h"
#include "purchasing/ui/PurchaseLists.h"
#include "sales/ui/SalesLists.h"
#include "ui/lists/Lists.h"

#include <QListWidget>
#include <QtTest>

using namespace zdtest;
using namespace Qt::StringLiterals;

namespace {

// What a document's right is called by: its name without the trailing 单 (入库单 → 入库).
QString documentWord(const TDocKind &k)
{
    const QString name = k.rightsCaption();
    return name.endsWith(u'单') ? name.chopped(1) : name;
}

template <class List> int listRight()
{
    // A List is default-constructed only to read the right its kind declares.
    return List().ListKind().right;
}

// Every right some check of the program asks for, with a word its caption must hold.
QList<std::pair<int, QString>> checkedRights()
{
    QList<std::pair<int, QString>> rights;
    // Rights gathered with an empty word take the caption of their named right in the final loop;
    // a right with no named caption keeps an empty word, which fails the non-empty check in the
    // test.
    QHash<int, QString> named;
    for (const TNamedRight &r : NamedRights()) {
        named.insert(r.right, r.caption);
        rights.append(std::pair{r.right, r.caption});
    }
    for (const TDocKind &k : TDocKinds::All())
        for (int right : {k.openRight, k.makeRight, k.checkRight})
            rights.append(std::pair{right, documentWord(k)});
    for (int w = 0; w < int(TMallWindow::Count); ++w)
        rights.append(std::pair{Tmall::WindowRight(TMallWindow(w)), QString()});
    // Bill kinds run from 0 through Last inclusive; a kind that Find does not know is skipped.
    for (int kind = 0; kind <= BillKind::Last; ++kind)
        if (const TDocKind *k = TDocKinds::Find(kind))
            rights.append(std::pair{Tmall::BillRight(kind), documentWord(*k)});
    for (int right : {listRight<TbuPlanTypeList>(), listRight<TbuOrderTypeList>(),
                      listRight<TShldoutItemList>(), listRight<TShldinItemList>(),
                      listRight<TOutlayItemList>(), listRight<TBankList>(),
                      listRight<TWareList>(), listRight<TWareList4Ck>(), listRight<TDeptList>(),
                      listRight<THouseList>(), listRight<TEmployeeList>(),
                      listRight<TUnitList>(), listRight<TClientList>(),
                      listRight<TslOrderTypeList>(), listRight<TSupplierList>(),
                      WarecataEditKind().right, DistrictEditKind().right})
        rights.append(std::pair{right, QString()});
    QList<std::pair<int, QString>> out;
    for (auto &[right, word] : rights) {
        const std::pair<int, QString> row{right, word.isEmpty() ? named.value(right) : word};
        // Rights of zero or less are dropped. Only identical pairs are merged, so one right
        // gathered under two different words gives two rows, and each row must match the single
        // offered caption.
        if (right > 0 && !out.contains(row))
            out.append(row);
    }
    return out;
}

} // namespace

class TestRights : public QObject
{
    Q_OBJECT

private slots:
    // As global data, each row from addEngineRows runs every test function once more.
    void initTestCase_data() { addEngineRows(); }
    void initTestCase() { RegisterWindowOpeners(); }
    void cleanupTestCase() { Tmall::ClearOpeners(); }
    // The operator loaded by a data row is cleared so it does not carry into the next row.
    void cleanup() { ResetCurrentOperator(); }

    // Each right the program checks is offered once, under a caption naming what it guards.
    void everyCheckedRightIsOffered_data()
    {
        QTest::addColumn<int>("right");
        QTest::addColumn<QString>("word");
        for (const auto &[right, word] : checkedRights())
            QTest::addRow("%d %s", right, qPrintable(word)) << right << word;
        // Rights once offered under another document's name.
        QTest::newRow("sales orders") << 1054 << u"销售订单"_s;
        QTest::newRow("quotations") << 59 << u"报价"_s;
    }
    void everyCheckedRightIsOffered()
    {
        QFETCH(int, right);
        QFETCH(QString, word);
        QStringList captions;
        for (const RRightItem &item : OfferedRights())
            if (item.Right == right)
                captions << item.Caption;
        // A right offered twice, or not at all, fails here before its caption is examined.
        QCOMPARE(captions.size(), 1);
        QVERIFY2(!word.isEmpty(), "a checked right without a name");
        QVERIFY2(captions.first().contains(word), qPrintable(captions.first()));
    }

    // The warehouse rights lead the list in their long-standing order and captions.
    void warehouseRightsLead()
    {
        // Index i of this array must hold the right offered at position i. Position 9 is 2034 and
        // position 27 is 2025, which is what the two caption checks below rely on.
        const int order[] = {2013, 1014, 1010, 10,   1011, 1012, 2015, 1008, 2030, 2034,
                             2016, 2026, 2032, 2035, 2017, 2027, 2033, 2018, 2028, 2036,
                             2019, 2029, 2020, 2021, 2023, 2024, 2031, 2025};
        const TRightItems offered = OfferedRights();
        for (int i = 0; i < int(std::size(order)); ++i)
            QCOMPARE(offered[i].Right, order[i]);
        QCOMPARE(offered[9].Caption, u"入库单查阅"_s);
        QCOMPARE(offered[27].Caption, u"允许查看库存价格"_s);
    }

    // A clerk given a document's check right in the editor may check it; one without may not.
    void clerkChecksWithTheGrantedRight_data()
    {
        QTest::addColumn<int>("kind");
        for (const TDocKind &k : TDocKinds::All())
            QTest::addRow("%s", qPrintable(k.rightsCaption())) << k.id;
    }
    void clerkChecksWithTheGrantedRight()
    {
        QFETCH(int, kind);
        const TDocKind &k = TDocKinds::Get(kind);
        ZD_FRESH_SCHEMA_DB(t);
        ScriptedMessages msgs;
        // The first pass ticks the right and saves login "li"; the second leaves it unticked and
        // saves "wang", so each pass stores its own operator.
        for (bool granted : {true, false}) {
            TOperatorEditorFrm editor;
            editor.SetRights(OfferedRights());
            auto *list = editor.findChild<QListWidget *>(u"CheckListBox1"_s);
            QListWidgetItem *item = nullptr;
            // The first matching item whose text ends in 审核 is taken, so other rights of the same
            // document (open, make) are not ticked.
            for (QListWidgetItem *i : list->findItems(documentWord(k), Qt::MatchContains))
                if (!item && i->text().endsWith(u"审核"_s))
                    item = i;
            QVERIFY2(item, qPrintable(documentWord(k)));
            if (granted)
                item->setCheckState(Qt::Checked);
            ROperator op;
            op.LoginId = granted ? u"li"_s : u"wang"_s;
            op.Rights = editor.RightsText();
            QVERIFY(TOperatorSet::Save(op));
            // The current operator is reset before Load, so its rights come only from the rights
            // text just saved.
            ResetCurrentOperator();
            QVERIFY(CurrentOperator().Load(op.LoginId));
            // Messages are cleared so the count covers just this CheckRight call: a denied check
            // shows exactly one message, and a granted one shows none.
            msgs.clear();
            QCOMPARE(CurrentOperator().CheckRight(k.checkRight, false), granted);
            QCOMPARE(msgs.count(), granted ? 0 : 1);
        }
    }
};

QTEST_MAIN(TestRights)
#include "test_rights.moc"
