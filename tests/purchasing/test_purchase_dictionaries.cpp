/*
 * Tests the purchasing dictionaries on each engine: the order, plan and receipt type sets, and the
 * supplier price list (TSuppwareSet) together with the ware buyer lookup. Suppliers and wares are
 * added through their own stores, whose saves fill in the Ids the price rows refer to. Price list
 * tests set fields of the set's Where() before Query(), then read the rows back or save and delete
 * them through the set. Each row begins from a fresh schema, after init() resets the scratch
 * record set.
 */
#include "core/Database.h"
#include "core/RecordSet.h"
#include "core/masterdata/DictionarySets.h"
#include "core/masterdata/SupplierSet.h"
#include "core/masterdata/WareSet.h"
#include "purchasing/PurchaseTypeSets.h"
#include "purchasing/SuppwareSet.h"
#include "tests/core/masterdata_roundtrip.h"
#include "tests/support/TestDb.h"

#include <QtTest>

using namespace Qt::StringLiterals;

namespace {

int addSupplier(const QString &name, const QString &credits)
{
    RSupplier s;
    s.Name = name;
    s.Credits = credits;
    if (!TSupplierSet::Save(s))
        qFatal("supplier fixture");
    // The Id comes from the store's save.
    return s.Id;
}

// The default classId of 0 puts the ware in no class, which wareBuyer relies on for its third
// ware.
int addWare(const QString &code, const QString &name, int classId = 0)
{
    RWare w = EmptyWare();
    w.Code = code;
    w.Name = name;
    w.ClassId = classId;
    if (!TWareSet::Save(w))
        qFatal("ware fixture");
    return w.Id;
}

QStringList rows(TSuppwareSet &set)
{
    QStringList out;
    // Each row becomes "supplier/ware name". The list is sorted so that the comparison does not
    // depend on query order.
    for (set.First(); !set.Eof(); set.Next())
        out << set.FieldByName(u"SuppName"_s)->AsString() + u"/"_s +
                   set.FieldByName(u"WareS02"_s)->AsString();
    out.sort();
    return out;
}

} // namespace

class TestPurchaseDictionaries : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase_data() { zdtest::addEngineRows(); }
    void init() { ResetScratchRecordSet(); }

    void typeSets();
    void priceListCriteria_data();
    void priceListCriteria();
    void priceListRows();
    void priceListRowOfItsSupplier_data();
    void priceListRowOfItsSupplier();
    void wareBuyer();
};

void TestPurchaseDictionaries::typeSets()
{
    ZD_FRESH_SCHEMA_DB(t);
    zdtest::CheckNamedKind<TbuOrderTypeSet>();
    zdtest::CheckNamedKind<TbuPlanTypeSet>();
    RbuPlanType p;
    p.Name = u"年度"_s;
    p.Note = u"全年"_s;
    QVERIFY(TbuPlanTypeSet::Save(p));
    TbuPlanTypeSet plans;
    plans.OpenAll();
    QVERIFY(plans.Locate(u"Id"_s, p.Id));
    QCOMPARE(plans.AsData().Note, p.Note);
    TBuyTypeSet receipts;
    // A fresh schema already holds at least one receipt type.
    QVERIFY(receipts.OpenAll() >= 1);
    QVERIFY(!receipts.AsData().Name.isEmpty());
}

void TestPurchaseDictionaries::priceListCriteria_data()
{
    QTest::addColumn<QString>("field");
    QTest::addColumn<QString>("value");
    QTest::addColumn<QStringList>("expected");
    // The values exercise quoting, a literal percent and letter case. "NUT" finds "nut", "o'b"
    // finds O'Brien, "10%" finds only the two bolts, and "b-" finds code B-1.
    QTest::newRow("none") << ""
                          << ""
                          << QStringList{u"O'Brien/Bolt 10%"_s, u"O'Brien/nut"_s,
                                         u"Smith/Bolt 10%"_s};
    QTest::newRow("supplier id") << "supplier"
                                 << "" << QStringList{u"O'Brien/Bolt 10%"_s, u"O'Brien/nut"_s};
    QTest::newRow("supplier and name") << "supplier+name"
                                       << "NUT" << QStringList{u"O'Brien/nut"_s};
    QTest::newRow("supplier name quote")
        << "suppname"
        << "o'b" << QStringList{u"O'Brien/Bolt 10%"_s, u"O'Brien/nut"_s};
    QTest::newRow("credits") << "credits"
                             << "A'" << QStringList{u"Smith/Bolt 10%"_s};
    QTest::newRow("ware name percent")
        << "name"
        << "10%" << QStringList{u"O'Brien/Bolt 10%"_s, u"Smith/Bolt 10%"_s};
    QTest::newRow("ware code case")
        << "code"
        << "b-" << QStringList{u"O'Brien/Bolt 10%"_s, u"Smith/Bolt 10%"_s};
}

void TestPurchaseDictionaries::priceListCriteria()
{
    ZD_FRESH_SCHEMA_DB(t);
    QFETCH(QString, field);
    QFETCH(QString, value);
    QFETCH(QStringList, expected);
    const int obrien = addSupplier(u"O'Brien"_s, u"B"_s);
    const int smith = addSupplier(u"Smith"_s, u"A'"_s);
    const int bolt = addWare(u"B-1"_s, u"Bolt 10%"_s);
    const int nut = addWare(u"N-1"_s, u"nut"_s);
    // Three price rows: O'Brien has both wares, Smith only the bolt.
    for (const auto &[sup, ware] : {std::pair{obrien, bolt}, {obrien, nut}, {smith, bolt}}) {
        RSuppware r;
        r.SupplierId = sup;
        r.WareId = ware;
        r.Price = 1.5;
        QVERIFY(TSuppwareSet::Save(r));
    }
    TSuppwareSet set;
    TSuppwareWhere &w = *set.Where();
    // The field string picks the criteria. A "supplier" prefix restricts rows to O'Brien; a "name"
    // suffix, other than suppname, filters on ware name (WareSFld(2)); "code" filters on
    // WareSFld(1).
    if (field.startsWith(u"supplier"_s))
        w.SupplierIdFld()->SetAsInteger(obrien);
    if (field.endsWith(u"name"_s) && field != u"suppname"_s)
        w.WareSFld(2)->SetAsString(value);
    if (field == u"suppname"_s)
        w.SuppNameFld()->SetAsString(value);
    if (field == u"credits"_s)
        w.SuppCreditsFld()->SetAsString(value);
    if (field == u"code"_s)
        w.WareSFld(1)->SetAsString(value);
    set.Query();
    QCOMPARE(rows(set), expected);
}

void TestPurchaseDictionaries::priceListRows()
{
    ZD_FRESH_SCHEMA_DB(t);
    const int sup = addSupplier(u"甲"_s, QString());
    const int ware = addWare(u"C"_s, u"钉"_s);
    TSuppwareSet set;
    set.Where()->SupplierIdFld()->SetAsInteger(sup);
    // An empty result has no current row, so DeleteRow fails.
    QCOMPARE(set.Query(), 0);
    QVERIFY(!set.DeleteRow());

    RSuppware r;
    r.SupplierId = sup;
    r.WareId = ware;
    r.Price = Null();
    r.TaxPrice = 2.34;
    r.Notes = u"含运费"_s;
    // SaveRow inserts the row, fills its Id (1 in a fresh schema), and adds it to the set.
    QVERIFY(set.SaveRow(r));
    QCOMPARE(r.Id, 1);
    QCOMPARE(set.RecordCount(), 1);

    QCOMPARE(set.Query(), 1);
    // A queried row carries the joined ware code, ware name and supplier name, and keeps a null
    // Price null.
    RSuppware back = set.AsData();
    QCOMPARE(back.Id, r.Id);
    QVERIFY(VarIsNull(back.Price));
    QCOMPARE(back.TaxPrice.toDouble(), 2.34);
    QCOMPARE(back.WareS01, u"C"_s);
    QCOMPARE(back.WareS02, u"钉"_s);
    QCOMPARE(back.SuppName, u"甲"_s);

    back.Price = 2.0;
    // Saving a row with an Id updates it in place, so the set still holds one row.
    QVERIFY(set.SaveRow(back));
    QCOMPARE(set.RecordCount(), 1);
    QCOMPARE(ScalarValue(u"select Price from suppwares where Id=%1"_s.arg(r.Id)).toDouble(), 2.0);

    AppDatabase().ExecSQL(u"delete from suppwares"_s);
    QVERIFY(!set.DeleteRow()); // gone already: the row stays on screen
    QCOMPARE(set.RecordCount(), 1);
}

// A set that lists one supplier's rows stores and shows a row of that supplier only; a
// set of every supplier's rows takes any supplier's, never a row of none.
void TestPurchaseDictionaries::priceListRowOfItsSupplier_data()
{
    QTest::addColumn<QString>("listed"); // the supplier whose rows the set lists; "": all
    QTest::addColumn<QString>("rowOf");  // the supplier the row is saved for; "": none
    QTest::addColumn<bool>("stored");
    QTest::newRow("its own") << u"乙"_s << u"乙"_s << true;
    QTest::newRow("another supplier's") << u"乙"_s << u"甲"_s << false;
    QTest::newRow("of no supplier") << u"乙"_s << QString() << false;
    QTest::newRow("all listed, any supplier's") << QString() << u"甲"_s << true;
    QTest::newRow("all listed, of no supplier") << QString() << QString() << false;
}

// ids.value of an empty name gives 0, which stands for a row of no supplier.
void TestPurchaseDictionaries::priceListRowOfItsSupplier()
{
    QFETCH(QString, listed);
    QFETCH(QString, rowOf);
    QFETCH(bool, stored);
    ZD_FRESH_SCHEMA_DB(t);
    const QHash<QString, int> ids{{u"甲"_s, addSupplier(u"甲"_s, QString())},
                                  {u"乙"_s, addSupplier(u"乙"_s, QString())}};
    const int ware = addWare(u"C"_s, u"钉"_s);
    TSuppwareSet set;
    if (!listed.isEmpty())
        set.Where()->SupplierIdFld()->SetAsInteger(ids.value(listed));
    set.Query();
    RSuppware r;
    r.SupplierId = ids.value(rowOf);
    r.WareId = ware;
    r.Price = 9.0;
    // SaveRow succeeds only for a row the set may show. A refused row is neither stored nor added
    // to the set.
    QCOMPARE(set.SaveRow(r), stored);
    QCOMPARE(set.RecordCount(), stored ? 1 : 0);
    QCOMPARE(ScalarValue(u"select count(*) from suppwares"_s).toInt(), stored ? 1 : 0);
    QCOMPARE(ScalarValue(u"select count(*) from suppwares where SupplierId=%1"_s.arg(r.SupplierId))
                 .toInt(),
             stored ? 1 : 0);
}

void TestPurchaseDictionaries::wareBuyer()
{
    ZD_FRESH_SCHEMA_DB(t);
    REmployee e;
    e.Name = u"采购员"_s;
    QVERIFY(TEmployeeSet::Save(e));
    // Class 1 names a buyer and class 2 does not.
    AppDatabase().ExecSQL(
        u"insert into wareclass(Id, Code, Name, SlfId, PrtId, BuymanId) values (1, '1.', 'A', 1, 0, %1)"_s
            .arg(e.Id));
    AppDatabase().ExecSQL(
        u"insert into wareclass(Id, Code, Name, SlfId, PrtId) values (2, '2.', 'B', 2, 0)"_s);
    const int withBuyer = addWare(u"1"_s, u"a"_s, 1);
    const int noBuyer = addWare(u"2"_s, u"b"_s, 2);
    const int noCata = addWare(u"3"_s, u"c"_s);
    REmployee got;
    // The buyer is found through the ware's class. A class without a buyer, a ware of no class,
    // and an unknown ware id all fail.
    QVERIFY(TCataAssignSet::GetWareBuyer(withBuyer, got));
    QCOMPARE(got.Name, e.Name);
    QVERIFY(!TCataAssignSet::GetWareBuyer(noBuyer, got));
    QVERIFY(!TCataAssignSet::GetWareBuyer(noCata, got));
    QVERIFY(!TCataAssignSet::GetWareBuyer(424242, got));
    // A failed lookup leaves got with Id 0, even though the first call had filled it.
    QCOMPARE(got.Id, 0);
}

QTEST_GUILESS_MAIN(TestPurchaseDictionaries)
#include "test_purchase_dictionaries.moc"
