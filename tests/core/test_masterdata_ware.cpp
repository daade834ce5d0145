/*
 * Tests ware search and filtering by category and text, ware save and load with NULL handling,
 * moves between categories, price figures read from sale lines, and the bulk save of the category
 * and district trees. Categories form a tree in which PrtId points at the parent's SlfId and Code
 * is the dotted chain of SlfIds. The criteria tests compare a database query with the filter
 * applied to an already opened set, and expect both to select the same wares. Tree saves are
 * checked for the Ids given to new nodes, the deletion of nodes left out of the list and a full
 * rollback when one update fails.
 */
#include "core/Database.h"
#include "core/Errors.h"
#include "core/RecordSet.h"
#include "core/masterdata/ClientSet.h"
#include "core/masterdata/MasterTable.h"
#include "core/masterdata/TreeSets.h"
#include "core/masterdata/WareSet.h"
#include "tests/support/TestDb.h"

#include <QtTest>

using namespace Qt::StringLiterals;

namespace {

void exec(const QString &sql)
{
    AppDatabase().ExecSQL(sql);
}

// Id 0 or below marks a node that SaveAll should insert. SlfId and PrtId carry the parent link,
// and Code repeats it as dotted SlfIds.
RWareCata cata(int id, const QString &code, const QString &name, int slf, int prt)
{
    RWareCata c;
    c.Id = id;
    c.Code = code;
    c.Name = name;
    c.SlfId = slf;
    c.PrtId = prt;
    return c;
}

// Categories A (1.) > A1 (1.2.) > A1a (1.2.3.) and B (4.); returns them with their Ids.
RWareCatas makeCategories()
{
    // SaveAll writes the assigned Ids back into cs, so the fixtures can refer to cs[n].Id.
    RWareCatas cs{cata(0, u"1."_s, u"A"_s, 1, 0), cata(0, u"1.2."_s, u"A1"_s, 2, 1),
                  cata(0, u"1.2.3."_s, u"A1a"_s, 3, 2), cata(0, u"4."_s, u"B"_s, 4, 0)};
    if (!TWareCataSet::SaveAll(cs))
        qFatal("category fixture");
    return cs;
}

int addWare(const QString &name, const QString &code, const QString &look, int classId)
{
    // A ClassId of 0 is stored as NULL, so Nocat below ends up without a category.
    RWare w = EmptyWare();
    w.Name = name;
    w.Code = code;
    w.LookId = look;
    w.ClassId = classId;
    if (!TWareSet::Save(w))
        qFatal("ware fixture");
    return w.Id;
}

// Five wares: two in A, one in A1, one in A1a... see the rows of the criteria table.
void makeWares(const RWareCatas &cs)
{
    // The quote, percent sign and underscore in the names and codes test that search text is
    // matched literally and not read as SQL or LIKE syntax. The mixed case tests case-insensitive
    // matching.
    addWare(u"Apple's 50%"_s, u"X-1"_s, u"ab"_s, cs[0].Id);
    addWare(u"apple juice"_s, u"x_2"_s, u"cd"_s, cs[1].Id);
    addWare(u"Banana"_s, u"Y-3"_s, QString(), cs[2].Id);
    addWare(u"Cherry"_s, u"Z-4"_s, QString(), cs[3].Id);
    addWare(u"Nocat"_s, u"N-5"_s, QString(), 0);
}

QStringList names(TWareSet &set)
{
    QStringList out;
    for (set.First(); !set.Eof(); set.Next())
        out << set.NameFld()->AsString();
    // Sorting makes the comparison independent of row order. The sort is case-sensitive, which is
    // why "apple juice" comes last in the expected lists.
    out.sort();
    return out;
}

} // namespace

class TestMasterdataWare : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase_data() { zdtest::addEngineRows(); }
    void init() { ResetScratchRecordSet(); }

    void criteria_data();
    void criteria();
    void freshSetQueriesEverything();
    void categoryFilters_data();
    void categoryFilters();
    void saveKeepsNullsAndLoads();
    void moveAndSetCata();
    void priceFigures();
    void treeSaveNumbersAndDeletes();
    void treeSaveFailureRollsBack();
    void districtsAndClientFilter();
};

void TestMasterdataWare::criteria_data()
{
    QTest::addColumn<QString>("code");
    QTest::addColumn<QString>("field");
    QTest::addColumn<QString>("value");
    QTest::addColumn<QStringList>("expected");
    const QStringList all{u"Apple's 50%"_s, u"Banana"_s, u"Cherry"_s, u"Nocat"_s, u"apple juice"_s};
    // The sys- codes are special criteria: every ware, only wares with a category, and only wares
    // without one.
    QTest::newRow("all") << "sys-all"
                         << ""
                         << "" << all;
    QTest::newRow("classed") << "sys-classed"
                             << ""
                             << ""
                             << QStringList{u"Apple's 50%"_s, u"Banana"_s, u"Cherry"_s,
                                            u"apple juice"_s};
    QTest::newRow("nulled") << "sys-nulled"
                            << ""
                            << "" << QStringList{u"Nocat"_s};
    // A category matches its own wares and those of all its descendants. For 1., that is Apple's
    // in A, apple juice in A1 and Banana in A1a.
    QTest::newRow("top and below")
        << "1."
        << ""
        << "" << QStringList{u"Apple's 50%"_s, u"Banana"_s, u"apple juice"_s};
    QTest::newRow("middle") << "1.2."
                            << ""
                            << "" << QStringList{u"Banana"_s, u"apple juice"_s};
    // A code without its final dot selects the same subtree as 1.2.
    QTest::newRow("no final dot") << "1.2"
                                  << ""
                                  << "" << QStringList{u"Banana"_s, u"apple juice"_s};
    QTest::newRow("mixed case") << ""
                                << "name"
                                << "APPLE" << QStringList{u"Apple's 50%"_s, u"apple juice"_s};
    QTest::newRow("quote") << ""
                           << "name"
                           << "'" << QStringList{u"Apple's 50%"_s};
    QTest::newRow("quote word") << ""
                                << "name"
                                << "e's 5" << QStringList{u"Apple's 50%"_s};
    QTest::newRow("percent") << ""
                             << "name"
                             << "%" << QStringList{u"Apple's 50%"_s};
    // Only x_2 contains a real underscore. If "_" matched any single character, X-1 and the other
    // codes would match too.
    QTest::newRow("underscore") << ""
                                << "code"
                                << "_" << QStringList{u"apple juice"_s};
    // AB finds the LookId "ab", so look-up matching ignores case.
    QTest::newRow("look-up") << ""
                             << "look"
                             << "AB" << QStringList{u"Apple's 50%"_s};
    QTest::newRow("category and name") << "1."
                                       << "name"
                                       << "juice" << QStringList{u"apple juice"_s};
    // B holds only Cherry, so a name search for apple within it finds nothing.
    QTest::newRow("nothing") << "4."
                             << "name"
                             << "apple" << QStringList{};
}

void TestMasterdataWare::criteria()
{
    ZD_FRESH_SCHEMA_DB(t);
    QFETCH(QString, code);
    QFETCH(QString, field);
    QFETCH(QString, value);
    QFETCH(QStringList, expected);
    makeWares(makeCategories());

    RWareWhere w = EmptyWareWhere();
    w.Cata.Code = code;
    if (field == u"name"_s)
        w.WareName = value;
    else if (field == u"code"_s)
        w.WareCode = value;
    else if (field == u"look"_s)
        w.LookId = value;

    // The query of the database...
    TWareSet set;
    // QueryWhere sends the criteria to the database.
    set.QueryWhere(w);
    QCOMPARE(names(set), expected);

    // ...and the filter of the open set select the same wares.
    TWareSet open;
    open.QueryWhere(EmptyWareWhere());
    QCOMPARE(open.RecordCount(), 5);
    TWareWhere where;
    where.SetAsData(w);
    // FilterWhere applies the same criteria to the rows already loaded by the open set.
    open.FilterWhere(where);
    QCOMPARE(names(open), expected);
}

void TestMasterdataWare::freshSetQueriesEverything()
{
    ZD_FRESH_SCHEMA_DB(t);
    makeWares(makeCategories());
    TWareSet set;
    // Query() on a fresh set with no criteria returns all 5 wares.
    QCOMPARE(set.Query(), 5);
    const QString firstCode = set.CodeFld()->AsString();
    // Every ware, in the same order, without criteria.
    TWareSet all;
    QCOMPARE(all.OpenAll(), 5);
    // The same first code shows that OpenAll and Query return rows in the same order.
    QCOMPARE(all.CodeFld()->AsString(), firstCode);
    // By Id
    RWareWhere w = EmptyWareWhere();
    set.First();
    w.Id = set.IdFld()->AsInteger();
    QCOMPARE(set.QueryWhere(w), 1);
}

void TestMasterdataWare::categoryFilters_data()
{
    QTest::addColumn<QString>("code");
    QTest::addColumn<int>("count");
    QTest::newRow("all") << "sys-all" << 5;
    // An empty code behaves like sys-all.
    QTest::newRow("empty") << "" << 5;
    QTest::newRow("classed") << "sys-classed" << 4;
    QTest::newRow("nulled") << "sys-nulled" << 1;
    QTest::newRow("A") << "1." << 3;
    QTest::newRow("A1") << "1.2." << 2;
    QTest::newRow("A1a") << "1.2.3." << 1;
    QTest::newRow("B") << "4." << 1;
}

void TestMasterdataWare::categoryFilters()
{
    ZD_FRESH_SCHEMA_DB(t);
    QFETCH(QString, code);
    QFETCH(int, count);
    makeWares(makeCategories());
    TWareSet set;
    set.Query();
    set.FilterByCata(code);
    // The test expects Filtered() to be true for every row, the all and empty codes included.
    QVERIFY(set.Filtered());
    QCOMPARE(set.RecordCount(), count);

    // The filter parts: the category part with a name part.
    TWareSet parts;
    // The set is still closed here, so the name part is only stored. It takes effect once Query
    // opens the set.
    parts.SetFilterValue(TWareSet::WareNameFilter, u"A"_s); // closed: only stored
    parts.Query();
    parts.SetFilterValue(TWareSet::ClassIdFilter, code);
    int withA = 0;
    // Counts the wares within the category whose name contains an a in either case. Combining the
    // name and category parts must give the same count.
    for (set.First(); !set.Eof(); set.Next())
        withA += set.NameFld()->AsString().contains(u"a"_s, Qt::CaseInsensitive);
    QCOMPARE(parts.RecordCount(), withA);
    // Clearing the name part leaves only the category part, so the count falls back to the
    // category's own.
    parts.SetFilterValue(TWareSet::WareNameFilter, QString());
    QCOMPARE(parts.RecordCount(), count);
}

void TestMasterdataWare::saveKeepsNullsAndLoads()
{
    ZD_FRESH_SCHEMA_DB(t);
    const RWareCatas cs = makeCategories();
    RWare w = EmptyWare();
    w.Name = u"螺丝"_s;
    w.ClassId = 0;
    w.CostPrice = 1.25;
    QVERIFY(TWareSet::Save(w));
    // A ClassId of 0 is written as NULL, not as 0.
    QVERIFY(ScalarValue(u"select ClassId from ware where Id=%1"_s.arg(w.Id)).isNull());
    // No costing method stays none, not method 0.
    QVERIFY(ScalarValue(u"select CostId from ware where Id=%1"_s.arg(w.Id)).isNull());

    RWare back;
    QVERIFY(TWareSet::Load(w.Id, back));
    QCOMPARE(back.Name, w.Name);
    // NULL columns load as null variants, not as zeros.
    QVERIFY(VarIsNull(back.CostId));
    QVERIFY(VarIsNull(back.ClassId));
    QCOMPARE(back.CostPrice.toDouble(), 1.25);
    QVERIFY(VarIsNull(back.SalePrice1));

    back.ClassId = cs[1].Id;
    back.CostId = 1;
    QVERIFY(TWareSet::Save(back));
    RWare again;
    QVERIFY(TWareSet::Load(w.Id, again));
    // After the category is set, Load fills in the category's code and name. A CostId of 1 brings
    // back a cost name.
    QCOMPARE(again.CataCode, u"1.2."_s);
    QCOMPARE(again.CataName, u"A1"_s);
    QCOMPARE(again.CostId.toInt(), 1);
    QVERIFY(!again.CostName.isEmpty());

    RWare minus = EmptyWare();
    minus.Id = -1;
    QVERIFY(!TWareSet::Save(minus)); // wares update by Id <> 0
    // A failed Load also resets the Id of the output record to 0.
    QVERIFY(!TWareSet::Load(424242, again));
    QCOMPARE(again.Id, 0);
    // The second Delete finds no row and returns false.
    QVERIFY(TWareSet::Delete(w.Id));
    QVERIFY(!TWareSet::Delete(w.Id));
}

void TestMasterdataWare::moveAndSetCata()
{
    ZD_FRESH_SCHEMA_DB(t);
    const RWareCatas cs = makeCategories();
    makeWares(cs);
    // Only Apple's sits directly in A. The wares of A's children stay put, so 1 ware is moved and
    // B now holds 2.
    QCOMPARE(TWareSet::MoveCata(cs[0], cs[3]), 1);
    QCOMPARE(ScalarValue(u"select count(*) from ware where ClassId=%1"_s.arg(cs[3].Id)).toInt(), 2);
    // From no category: the wares that have none.
    RWareCata none = EmptyWareCata();
    // Moving from an empty category moves the wares without one. Here that is Nocat, and a second
    // run finds none left.
    QCOMPARE(TWareSet::MoveCata(none, cs[3]), 1);
    QCOMPARE(ScalarValue(u"select count(*) from ware where ClassId is null"_s).toInt(), 0);
    QCOMPARE(TWareSet::MoveCata(none, cs[3]), 0);

    TWareSet set;
    set.Query();
    QVERIFY(set.Locate(u"Name"_s, u"Banana"_s));
    // SetCata changes both the current row's fields and the database row.
    QVERIFY(set.SetCata(cs[0]));
    QCOMPARE(set.CataCodeFld()->AsString(), u"1."_s);
    QCOMPARE(ScalarValue(u"select ClassId from ware where Name='Banana'"_s).toInt(), cs[0].Id);
    QVERIFY(set.SetCata(none));
    QVERIFY(set.ClassIdFld()->IsNull());
    QVERIFY(ScalarValue(u"select ClassId from ware where Name='Banana'"_s).isNull());
    TWareSet empty;
    // A set that was never opened has no current row, so SetCata returns false.
    QVERIFY(!empty.SetCata(cs[0]));
}

void TestMasterdataWare::priceFigures()
{
    ZD_FRESH_SCHEMA_DB(t);
    const int ware = addWare(u"W"_s, u"W"_s, QString(), 0);
    // Sale Ids 1 to 3 are dated January, March and February, so insert order and date order
    // differ.
    exec(u"insert into sale(Id, Code, BizDate) values (1, 'S1', '2024-01-01')"_s);
    exec(u"insert into sale(Id, Code, BizDate) values (2, 'S2', '2024-03-01')"_s);
    exec(u"insert into sale(Id, Code, BizDate) values (3, 'S3', '2024-02-01')"_s);
    exec(u"insert into saledl(dlId, MastId, WareId, Price) values (1, 1, %1, 5)"_s.arg(ware));
    exec(u"insert into saledl(dlId, MastId, WareId, Price) values (2, 2, %1, 7)"_s.arg(ware));
    exec(u"insert into saledl(dlId, MastId, WareId, Price) values (3, 3, %1, 9)"_s.arg(ware));
    TWareSet set;
    QVERIFY(set.OpenById(ware));
    // The last price, 7, comes from the sale with the latest BizDate. Taking the highest Id would
    // give 9.
    QCOMPARE(set.LastInPrice(), 7.0);
    QCOMPARE(set.LowestInPrice(), 5.0);
    QCOMPARE(set.HighestInPrice(), 9.0);
    // The average is (5 + 7 + 9) / 3 = 7.
    QCOMPARE(set.AvgInPrice(), 7.0);
    TWareSet none;
    // A set that was never opened reports 0.
    QCOMPARE(none.LastInPrice(), 0.0);
}

void TestMasterdataWare::treeSaveNumbersAndDeletes()
{
    ZD_FRESH_SCHEMA_DB(t);
    exec(u"insert into wareclass(Id, Code, Name, SlfId, PrtId) values (7, '1.', 'old', 1, 0)"_s);
    // Node 3 is not in the list passed to SaveAll, so the save deletes it. Its ware is left with a
    // NULL ClassId.
    exec(u"insert into wareclass(Id, Code, Name, SlfId, PrtId) values (3, '2.', 'gone', 2, 0)"_s);
    const int ware = addWare(u"W"_s, u"W"_s, QString(), 3);
    RWareCatas cs{cata(7, u"1."_s, u"old"_s, 1, 0), cata(0, u"1.2."_s, u"n1"_s, 2, 1),
                  cata(-1, u"3."_s, u"n2"_s, 3, 0)};
    QVERIFY(TWareCataSet::SaveAll(cs));
    // New nodes, marked by Id 0 or -1, are numbered after the highest existing Id: 7 gives 8 and
    // 9.
    QCOMPARE(cs[1].Id, 8);
    QCOMPARE(cs[2].Id, 9);
    QVERIFY(ScalarValue(u"select ClassId from ware where Id=%1"_s.arg(ware)).isNull());
    TWareCataSet set;
    QCOMPARE(set.OpenAll(), 3);
    QCOMPARE(set.AsData().Id, 7);
    set.Last();
    QCOMPARE(set.AsData().Code, u"3."_s);
    // A root node's Path is its own name.
    QCOMPARE(set.AsData().Path, u"n2"_s);

    RWareCatas none;
    // An empty list deletes every node.
    QVERIFY(TWareCataSet::SaveAll(none));
    QCOMPARE(ScalarValue(u"select count(*) from wareclass"_s).toInt(), 0);
}

void TestMasterdataWare::treeSaveFailureRollsBack()
{
    ZD_FRESH_SCHEMA_DB(t);
    const RWareCatas stored = makeCategories();
    const int ware = addWare(u"W"_s, u"W"_s, QString(), stored[3].Id);
    // B is dropped, a new node added, and one node names a row that is not there.
    RWareCatas cs{stored[0], cata(0, u"5."_s, u"new"_s, 5, 0),
                  cata(999, u"6."_s, u"ghost"_s, 6, 0)};
    try {
        TWareCataSet::SaveAll(cs);
        QFAIL("expected the save to fail");
    } catch (const EDatabaseError &e) {
        QCOMPARE(e.message(), u"保存失败, 没有返回成功值."_s);
    }
    // After the failure no transaction stays open and everything is rolled back. All 4 nodes are
    // still there, the ware keeps B, and A1's code is unchanged.
    QCOMPARE(AppDatabase().TransLevel(), 0);
    QCOMPARE(ScalarValue(u"select count(*) from wareclass"_s).toInt(), 4);
    QCOMPARE(ScalarValue(u"select ClassId from ware where Id=%1"_s.arg(ware)).toInt(),
             stored[3].Id);
    QCOMPARE(ScalarValue(u"select Code from wareclass where Id=%1"_s.arg(stored[1].Id)).toString(),
             u"1.2."_s);
}

void TestMasterdataWare::districtsAndClientFilter()
{
    ZD_FRESH_SCHEMA_DB(t);
    exec(u"insert into districts(Id, Code, Name, SlfId, PrtId) values (12, '1.', 'old', 1, 0)"_s);
    RDistricts ds;
    for (const auto &[code, name, slf, prt] : {std::tuple{u"1."_s, u"华东"_s, 1, 0},
                                               {u"1.2."_s, u"上海"_s, 2, 1},
                                               {u"3."_s, u"华北"_s, 3, 0}}) {
        RDistrict d;
        d.Code = code;
        d.Name = name;
        d.SlfId = slf;
        d.PrtId = prt;
        ds << d;
    }
    // Id 12 already exists, so node 0 is updated, and the new nodes are numbered 13 and 14 after
    // it.
    ds[0].Id = 12; // kept: the new nodes follow it
    QVERIFY(TDistrictSet::SaveAll(ds));
    QCOMPARE(ds[1].Id, 13);
    QCOMPARE(ds[2].Id, 14);

    const auto addClient = [](const QString &name, const QVariant &dist) {
        RClient c = EmptyClient();
        c.Name = name;
        c.DistId = dist;
        if (!TClientSet::Save(c))
            qFatal("client fixture");
        return c.Id;
    };
    addClient(u"甲"_s, ds[0].Id);
    addClient(u"乙"_s, ds[1].Id);
    addClient(u"丙"_s, ds[2].Id);
    const int none = addClient(u"丁"_s, Null());
    // A DistId of -1 is stored as NULL, the same as no district.
    const int root = addClient(u"戊"_s, -1); // the tree's "全部" root: no district
    QVERIFY(ScalarValue(u"select DistrictId from client where Id=%1"_s.arg(root)).isNull());

    RClient back;
    QVERIFY(TClientSet::Load(none, back));
    // A client without a district loads with an empty district code and name.
    QVERIFY(back.DistCode.isEmpty());
    QVERIFY(back.DistName.isEmpty());

    TClientSet set;
    QCOMPARE(set.OpenAll(), 5);
    const std::pair<QString, int> cases[] = {
        {u"sys-all"_s, 5}, {QString(), 5}, {u"sys-nulled"_s, 2}, {u"sys-classed"_s, 3},
        {u"1."_s, 2},      {u"1.2."_s, 1}, {u"3."_s, 1}};
    for (const auto &[code, count] : cases) {
        set.FilterByDistrict(code);
        QCOMPARE(set.RecordCount(), count);
        // Unlike the ware filter, the all and empty codes leave the set unfiltered.
        QCOMPARE(set.Filtered(), code != u"sys-all"_s && !code.isEmpty());
    }

    // Dropping a district leaves its clients without one, in the same save.
    ds.removeLast();
    QVERIFY(TDistrictSet::SaveAll(ds));
    QCOMPARE(ScalarValue(u"select count(*) from client where DistrictId is null"_s).toInt(), 3);
}

QTEST_GUILESS_MAIN(TestMasterdataWare)
#include "test_masterdata_ware.moc"
