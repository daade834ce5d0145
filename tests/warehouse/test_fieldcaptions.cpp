/*
 * Builds one data-driven row for each list, report and bill-line set of the warehouse, purchasing,
 * sales and settlement modules, each row carrying a factory that makes a fresh set. For every
 * engine row, the test creates a fresh schema database, builds the set through its factory, and
 * collects each visible field that IsUncaptioned flags. Each flagged field is reported by its
 * field name and display label. Factories are stored as std::function returning
 * unique_ptr<TDataSet>, so a single column type holds every set class, and each set is built only
 * once its database exists.
 */
#include "core/Uncaptioned.h"
#include "finance/FinanceBills.h"
#include "purchasing/BuyQueries.h"
#include "purchasing/InvBill2.h"
#include "purchasing/OrderLineSets.h"
#include "purchasing/OrderQueries.h"
#include "purchasing/PlanLineSets.h"
#include "purchasing/PlanQueries.h"
#include "purchasing/PurchaseLineSets.h"
#include "purchasing/QuaQueries.h"
#include "purchasing/SuppwareSet.h"
#include "sales/SaleQueries.h"
#include "sales/SalesLineSets.h"
#include "sales/SalesQueries.h"
#include "tests/support/TestDb.h"
#include "warehouse/InOutLists.h"
#include "warehouse/MoveLists.h"
#include "warehouse/WhBilldlSet.h"
#include "warehouse/stock/CostCalc.h"
#include "warehouse/stock/HouseDetailSet.h"
#include "warehouse/stock/HouseStockSet.h"
#include "warehouse/stock/HouseTotalSet.h"
#include "warehouse/stock/WareDetailSetH.h"
#include "warehouse/stock/WareStockSet.h"
#include "warehouse/stock/WareTotalSet.h"
#include "warehouse/stock/WclassTotalSet.h"
#include "warehouse/stock/uWareStockSet.h"

#include <QtTest>
#include <functional>
#include <memory>

using namespace Qt::StringLiterals;
using namespace zdtest;

using TMakeSet = std::function<std::unique_ptr<TDataSet>()>;
// Registering the factory type lets QTest store a TMakeSet in a data column and QFETCH read it
// back; addColumn<TMakeSet> needs this declaration.
Q_DECLARE_METATYPE(TMakeSet)

namespace {

// Returns a factory rather than an instance, so the set is built only when the test function calls
// it, after ZD_FRESH_SCHEMA_DB has made the database, and each row gets a set of its own.
template <class S> TMakeSet make()
{
    // The lambda captures nothing, so copying it into each row costs nothing; ownership of the new
    // set passes to the caller's unique_ptr.
    return [] { return std::unique_ptr<TDataSet>(new S); };
}

} // namespace

// Every list, report and line set that a grid shows or a list prints shows only fields a
// clerk can read: none is captioned with its schema name or not at all, whichever grid it
// lands in.
class TestFieldCaptions : public QObject
{
    Q_OBJECT

private slots:
    // Every engine row from addEngineRows runs every set row below, so each set is checked once
    // per engine.
    void initTestCase_data() { addEngineRows(); }
    void shownFieldsAreCaptioned_data();
    void shownFieldsAreCaptioned();
};

void TestFieldCaptions::shownFieldsAreCaptioned_data()
{
    QTest::addColumn<TMakeSet>("makeSet");
    // The first element of each pair becomes the row name QTest prints, so a failure names the set
    // in plain words rather than by its class.
    const QList<std::pair<const char *, TMakeSet>> sets{
        // warehouse
        {"putin bills", make<TPutinSet>()},
        {"takeout bills", make<TTakeoutSet>()},
        {"putin lines", make<TPutinWareSet>()},
        {"takeout lines", make<TTakeoutWareSet>()},
        {"putin sums", make<TPutinWareSumSet>()},
        {"takeout sums", make<TTakeoutWareSumSet>()},
        {"move bills", make<TMoveSet>()},
        {"move lines", make<TMoveWareQrySet>()},
        {"move sums", make<TMoveWareSumSet>()},
        {"regulate bills", make<TRegulateSet>()},
        {"putin bill lines", make<TPutindlSet>()},
        {"regulate bill lines", make<TRegulatedlSet>()},
        {"house ledger", make<THouseDetailSet>()},
        {"dept ledger", make<TDeptDetailSet>()},
        {"ware ledger", make<TWareDetailSetH>()},
        {"house totals", make<THouseTotalSet>()},
        {"ware totals", make<TWareTotalSet>()},
        {"ware totals per house", make<TWareTotalSetH>()},
        {"class totals", make<TWclassTotalSet>()},
        {"class totals per house", make<TWclassTotalSetH>()},
        {"stock all houses", make<TWareStockSetAll>()},
        {"stock per house", make<TWareStockSetH>()},
        {"house stock", make<THouseStockSet>()},
        {"cost layers", make<TCostCalc>()},
        {"short stock", make<TuWareStockSet>()},
        // purchasing
        {"plans", make<TPlanSet>()},
        {"applications", make<TAppSet>()},
        {"plan progress", make<TPlanProgress>()},
        {"application progress", make<TAppProgress>()},
        {"inquiries", make<TInquirySet>()},
        {"inquiry lines", make<TInquiryDetails>()},
        {"purchase orders", make<TbuOrderSet>()},
        {"purchase order progress", make<TbuOrderProgress>()},
        {"receipts", make<TBuyBillSums>()},
        {"receipt lines", make<TBuyDetails>()},
        {"purchase prices", make<TBuyAprice>()},
        {"receipt balances", make<TBuyGathering>()},
        {"quality checks", make<TQuaSet>()},
        {"purchase invoices", make<TbuInvSet>()},
        {"supplied wares", make<TSuppwareSet>()},
        {"plan bill lines", make<TPlandlSet>()},
        {"application bill lines", make<TAppdlSet>()},
        {"order bill lines", make<TbuOrderdlSet>()},
        {"inquiry bill lines", make<TInquirydlSet>()},
        {"receipt bill lines", make<TBuydlSet>()},
        {"quality bill lines", make<TQuadlSet>()},
        {"purchase invoice bill lines", make<TbuInvdlSet>()},
        // sales
        {"quotations", make<TQuotSet>()},
        {"sales orders", make<TOrderSet>()},
        {"sales order progress", make<TOrderProgress>()},
        {"sales", make<TSaleSet>()},
        {"sale lines", make<TSaleDetails>()},
        {"sale balances", make<TSaleGathering>()},
        {"sale prices", make<TSalePriceSet>()},
        {"sales invoices", make<TSlInvSet>()},
        {"quotation bill lines", make<TQuotdlSet>()},
        {"sales order bill lines", make<TOrderdlSet>()},
        {"sale bill lines", make<TSaledlSet>()},
        {"sales invoice bill lines", make<TSlInvdlSet>()},
        // settlement
        {"payments", make<TPaymentSet>()},
        {"payment lines", make<TPaymentdlSet>()},
        {"receipts of money", make<TReceiptSet>()},
        {"receipt of money lines", make<TReceiptdlSet>()},
        {"payables", make<TShldoutSet>()},
        {"receivables", make<TShldinSet>()},
        {"expenses", make<TOutlaySet>()},
    };
    // Each pair turns into one row whose only column is the factory.
    for (const auto &[tag, makeSet] : sets)
        QTest::newRow(tag) << makeSet;
}

void TestFieldCaptions::shownFieldsAreCaptioned()
{
    QFETCH(TMakeSet, makeSet);
    // The database comes first and the set second, which is why the rows carry factories and not
    // ready-made sets.
    ZD_FRESH_SCHEMA_DB(t);
    const std::unique_ptr<TDataSet> set = makeSet();
    QStringList uncaptioned;
    // Hidden fields never reach a grid or a printed list, so only visible fields must carry a
    // caption.
    for (const TField *f : set->Fields())
        if (f->Visible() && IsUncaptioned(*f))
            uncaptioned << f->FieldName() + u" ("_s + f->DisplayLabel() + u')';
    // All offenders of the set are joined into one message as "FieldName (DisplayLabel)", so a
    // single failure shows every uncaptioned field at once.
    QVERIFY2(uncaptioned.isEmpty(), qPrintable(uncaptioned.join(u", "_s)));
}

QTEST_GUILESS_MAIN(TestFieldCaptions)
#include "test_fieldcaptions.moc"
