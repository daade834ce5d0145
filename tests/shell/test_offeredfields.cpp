/*
 * Checks, for each kind of list a clerk works in, that every field offered in the export, sort,
 * filter, column, batch-update and report-designer lists carries a Chinese caption and never a raw
 * name. A TListKindUnderTest builds a widget holding the grid and hands the grid out through its
 * reference argument. That grid is either a window's own grid or a bare TDBGrid over a new set.
 * offeredLists opens each dialog through the grid, or through the dialog's static Execute when the
 * set is inactive. WhenModal reads the entries while the dialog is modal. Each row runs as sa on a
 * fresh schema database, with ScriptedMessages catching any message.
 */
#include "core/Operator.h"
#include "finance/FinanceBills.h"
#include "purchasing/BuyQueries.h"
#include "purchasing/InvBill2.h"
#include "purchasing/OrderQueries.h"
#include "purchasing/PlanQueries.h"
#include "purchasing/PurchaseLineSets.h"
#include "purchasing/QuaQueries.h"
#include "report/Rep.h"
#include "sales/SaleQueries.h"
#include "sales/SalesLineSets.h"
#include "sales/SalesQueries.h"
#include "shell/admin/InfoListFrm.h"
#include "tests/support/ScriptedMessages.h"
#include "tests/support/TestDb.h"
#include "tests/support/WhenModal.h"
#include "ui/TBatchUpdateFrm.h"
#include "ui/TFltrDlgFrm.h"
#include "ui/TSortFrm.h"
#include "ui/TxVisibleFrm.h"
#include "ui/lists/DataExporterFrm.h"
#include "ui/lists/Grids.h"
#include "ui/lists/Lists.h"
#include "ui/report/ReportDesignerFrm.h"
#include "warehouse/InOutLists.h"
#include "warehouse/MoveLists.h"
#include "warehouse/WhBilldlSet.h"
#include "warehouse/stock/HouseDetailSet.h"
#include "warehouse/stock/HouseStockSet.h"
#include "warehouse/stock/WareStockSet.h"
#include "warehouse/stock/WareTotalSet.h"

#include <QComboBox>
#include <QListWidget>
#include <QRegularExpression>
#include <QTableWidget>
#include <QTreeWidget>
#include <QtTest>
#include <functional>
#include <memory>

using namespace Qt::StringLiterals;
using namespace zdtest;

// A list kind: the grid a clerk works in (a window's, or one made over the kind's set) and
// whether its rows are read, as a window reads them.
struct TListKindUnderTest
{
    // Sets grid to the grid inside the widget it returns. The pointer is valid only while that
    // widget lives.
    std::function<std::unique_ptr<QWidget>(TzdDBGrid *&grid)> make;
};
// Lets the struct travel in a QTest data column.
Q_DECLARE_METATYPE(TListKindUnderTest)

namespace {

// For a default-constructible window type W that has a DBGrid1 accessor.
template <class W> TListKindUnderTest window()
{
    return {[](TzdDBGrid *&grid) {
        auto w = std::make_unique<W>();
        grid = w->DBGrid1();
        return std::unique_ptr<QWidget>(std::move(w));
    }};
}

// The ware window takes its list in the constructor, so window<W> cannot build it.
TListKindUnderTest wareWindow()
{
    return {[](TzdDBGrid *&grid) {
        auto w = std::make_unique<TWareListFrm>(std::make_unique<TWareList>());
        grid = w->DBGrid1();
        return std::unique_ptr<QWidget>(std::move(w));
    }};
}

// A grid over a fresh set of the kind; the set lives as long as the grid's holder.
template <class S> TListKindUnderTest set()
{
    return {[](TzdDBGrid *&grid) {
        auto holder = std::make_unique<QWidget>();
        // The set's lifetime is tied to the holder through its destroyed signal rather than
        // through parenting.
        auto *rows = new S;
        QObject::connect(holder.get(), &QObject::destroyed, [rows] { delete rows; });
        // The grid is parented to the holder, which deletes it.
        grid = new TDBGrid(holder.get());
        grid->SetDataSet(rows);
        return holder;
    }};
}

// Item texts in list order.
QStringList listItems(const QListWidget *list)
{
    QStringList out;
    for (int i = 0; i < list->count(); ++i)
        out << list->item(i)->text();
    return out;
}

QStringList firstColumn(const QTableWidget *table)
{
    QStringList out;
    // A row with no item in column 0 is skipped, not read as empty text.
    for (int r = 0; r < table->rowCount(); ++r)
        if (const QTableWidgetItem *item = table->item(r, 0))
            out << item->text();
    return out;
}

// Arms WhenModal for dialog type D before calling open, so read runs while the dialog is modal. If
// no D dialog appears, it warns and returns an empty list.
template <class D>
QStringList offeredBy(const std::function<void()> &open,
                      const std::function<QStringList(D *)> &read)
{
    QStringList entries;
    WhenModal<D> when([&](D *d) { entries = read(d); });
    open();
    if (!when.seen())
        qWarning("no dialog came up");
    return entries;
}

// What each list of fields a clerk meets over the grid offers, by the list's name.
QMap<QString, QStringList> offeredLists(TzdDBGrid *grid)
{
    TDataSet *rows = grid->DataSet();
    // A do-nothing batch procedure is set before the batch update dialog is opened through the
    // grid.
    grid->BatchProc = [] {};

    QMap<QString, QStringList> offered;
    offered[u"export"_s] = offeredBy<TDataExporterFrm>(
        [&] {
            // An active set goes through the grid's own handler. An inactive one is passed
            // straight to the dialog's Execute.
            if (rows->Active())
                grid->ExportClick();
            else
                TDataExporterFrm::Execute(rows, grid);
        },
        [](TDataExporterFrm *d) { return listItems(d->findChild<QListWidget *>(u"ListBox1"_s)); });
    offered[u"sort"_s] = offeredBy<TSortFrm>(
        [&] {
            // Receives whatever sort text Execute hands back; it is never read.
            QString sort;
            if (rows->Active())
                grid->SortClick();
            else
                TSortFrm::Execute(*rows, sort, grid);
        },
        [](TSortFrm *d) { return firstColumn(d->findChild<QTableWidget *>(u"StringGrid1"_s)); });
    offered[u"filter"_s] = offeredBy<TFltrDlgFrm>(
        [&] {
            if (rows->Active())
                grid->FilterClick();
            else
                TFltrDlgFrm::Execute(rows, grid);
        },
        [](TFltrDlgFrm *d) { return listItems(d->findChild<QListWidget *>(u"ListBox1"_s)); });
    // The column picker and batch update are opened through the grid only, active set or not.
    offered[u"columns"_s] = offeredBy<TxVisibleFrm>(
        [&] { grid->PickColumnsClick(); },
        [](TxVisibleFrm *d) {
            return firstColumn(d->findChild<QTableWidget *>(u"StringGrid1"_s));
        });
    offered[u"batch update"_s] =
        offeredBy<TBatchUpdateFrm>([&] { grid->BatchUpdateClick(); },
                                   [](TBatchUpdateFrm *d) {
                                       QStringList out;
                                       const auto *combo =
                                           d->findChild<QComboBox *>(u"ComboBox1"_s);
                                       for (int i = 0; i < combo->count(); ++i)
                                           out << combo->itemText(i);
                                       return out;
                                   });
    {
        // A report over the grid's set plus two captioned variables. Only second-level items of
        // the designer's field tree are collected, not the top-level nodes that group them.
        TRep rep;
        rep.AddDataSets({rows});
        rep.AddVariable(u"u_Company"_s, u"公司名称"_s, u"公司"_s);
        rep.AddVariable(u"Code"_s, u"单号"_s, u"X1"_s);
        TReportDesignerFrm designer(rep, grid);
        const auto *tree = designer.findChild<QTreeWidget *>(u"FieldTree"_s);
        for (int i = 0; i < tree->topLevelItemCount(); ++i)
            for (int j = 0; j < tree->topLevelItem(i)->childCount(); ++j)
                offered[u"designer"_s] << tree->topLevelItem(i)->child(j)->text(0);
    }
    return offered;
}

} // namespace

// Every list of fields a clerk is offered, over every kind of list: each entry is a caption
// a clerk reads (Chinese), never a field's own name or a key.
class TestOfferedFields : public QObject
{
    Q_OBJECT

private slots:
    // addEngineRows makes every slot run once per database engine row.
    void initTestCase_data() { addEngineRows(); }
    // Every test runs as sa; cleanup resets the operator afterwards.
    void init() { CurrentOperator().LoginId = u"sa"_s; }
    void cleanup() { ResetCurrentOperator(); }
    void everyOfferedFieldIsCaptioned_data();
    void everyOfferedFieldIsCaptioned();
    void hiddenFieldsAClerkReadsAreOffered_data();
    void hiddenFieldsAClerkReadsAreOffered();
};

void TestOfferedFields::everyOfferedFieldIsCaptioned_data()
{
    QTest::addColumn<TListKindUnderTest>("kind");
    // master data, in their windows
    QTest::newRow("clients window") << window<TClientListFrm>();
    QTest::newRow("suppliers window") << window<TSupplierListFrm>();
    QTest::newRow("wares window") << wareWindow();
    // master data lists
    QTest::newRow("departments") << set<TDeptList>();
    QTest::newRow("warehouses") << set<THouseList>();
    QTest::newRow("employees") << set<TEmployeeList>();
    QTest::newRow("units") << set<TUnitList>();
    QTest::newRow("banks") << set<TBankList>();
    QTest::newRow("clients") << set<TClientList>();
    QTest::newRow("suppliers") << set<TSupplierList>();
    // bill lists and bill lines
    QTest::newRow("putin bills") << set<TPutinSet>();
    QTest::newRow("move bills") << set<TMoveSet>();
    QTest::newRow("putin bill lines") << set<TPutindlSet>();
    QTest::newRow("plans") << set<TPlanSet>();
    QTest::newRow("purchase orders") << set<TbuOrderSet>();
    QTest::newRow("receipts") << set<TBuyBillSums>();
    QTest::newRow("quality checks") << set<TQuaSet>();
    QTest::newRow("purchase invoices") << set<TbuInvSet>();
    QTest::newRow("receipt bill lines") << set<TBuydlSet>();
    QTest::newRow("sales orders") << set<TOrderSet>();
    QTest::newRow("sales") << set<TSaleSet>();
    QTest::newRow("sale bill lines") << set<TSaledlSet>();
    QTest::newRow("payments") << set<TPaymentSet>();
    QTest::newRow("receivables") << set<TShldinSet>();
    // reports
    QTest::newRow("house stock") << set<THouseStockSet>();
    QTest::newRow("stock all houses") << set<TWareStockSetAll>();
    QTest::newRow("ware totals") << set<TWareTotalSet>();
    QTest::newRow("house ledger") << set<THouseDetailSet>();
    QTest::newRow("receipt lines") << set<TBuyDetails>();
    QTest::newRow("receipt balances") << set<TBuyGathering>();
    QTest::newRow("sale lines") << set<TSaleDetails>();
    QTest::newRow("sales order progress") << set<TOrderProgress>();
}

void TestOfferedFields::everyOfferedFieldIsCaptioned()
{
    QFETCH(TListKindUnderTest, kind);
    // Each row gets its own fresh schema database.
    ZD_FRESH_SCHEMA_DB(t);
    ScriptedMessages msgs;
    InstallGridExports();
    TzdDBGrid *grid = nullptr;
    const std::unique_ptr<QWidget> holder = kind.make(grid);
    // Fails early if the maker left grid null or the grid has no set.
    QVERIFY(grid && grid->DataSet());
    const QMap<QString, QStringList> offered = offeredLists(grid);

    // Each list offers something (a set of captioned text fields at least), and nothing raw.
    static const QRegularExpression chinese(u"\\p{Han}"_s);
    QStringList raw;
    for (auto it = offered.cbegin(); it != offered.cend(); ++it)
        for (const QString &entry : it.value())
            if (!entry.contains(chinese))
                raw << it.key() + u": "_s + entry;
    QVERIFY2(raw.isEmpty(), qPrintable(raw.join(u", "_s)));
    // Filter and batch update may come back empty. The other four lists must each offer something.
    for (const QString &list : {u"export"_s, u"sort"_s, u"columns"_s, u"designer"_s})
        QVERIFY2(!offered.value(list).isEmpty(), qPrintable(list));
    // No message box may appear while the dialogs are read.
    QCOMPARE(msgs.count(), 0);
}

void TestOfferedFields::hiddenFieldsAClerkReadsAreOffered_data()
{
    QTest::addColumn<TListKindUnderTest>("kind");
    QTest::addColumn<QString>("caption");
    // Codes the lists keep beside the names they show: a clerk exports and sorts by them.
    QTest::newRow("ware category code") << wareWindow() << u"类别编码"_s;
    QTest::newRow("client district code") << window<TClientListFrm>() << u"区域编码"_s;
    QTest::newRow("receipt line category code") << set<TBuyDetails>() << u"类别编码"_s;
    QTest::newRow("sales order category code") << set<TOrderProgress>() << u"类别编码"_s;
}

// A field the grid does not show but a clerk reads stays in the lists that offer hidden
// fields too, under its caption.
void TestOfferedFields::hiddenFieldsAClerkReadsAreOffered()
{
    QFETCH(TListKindUnderTest, kind);
    QFETCH(QString, caption);
    ZD_FRESH_SCHEMA_DB(t);
    ScriptedMessages msgs;
    InstallGridExports();
    TzdDBGrid *grid = nullptr;
    const std::unique_ptr<QWidget> holder = kind.make(grid);
    QVERIFY(grid && grid->DataSet());
    const QMap<QString, QStringList> offered = offeredLists(grid);
    // The caption must occur exactly once in each of these three lists; missing or doubled both
    // fail. The column list is not checked here.
    for (const QString &list : {u"export"_s, u"sort"_s, u"designer"_s})
        QVERIFY2(offered.value(list).count(caption) == 1, qPrintable(list));
    QCOMPARE(msgs.count(), 0);
}

QTEST_MAIN(TestOfferedFields)
#include "test_offeredfields.moc"
