// What the plan and application trackers show per line: applied, ordered, received and
// open quantities, terminated lines, the criteria and the category filter; and the finder
// lists of both; on both engines.

#include "core/DisplaySettings.h"
#include "core/Variants.h"
#include "purchasing/PlanQueries.h"
#include "tests/purchasing/PurchaseFixture.h"

#include <QtTest>

using namespace Qt::StringLiterals;
using namespace purtest;

namespace {

// Runs the statements one at a time in list order, so a later insert can rely on rows an earlier
// one wrote; an empty list runs nothing, which is what runTracker passes by default.
void exec(TDatabase &db, const QStringList &statements)
{
    for (const QString &sql : statements)
        db.ExecSQL(sql);
}

// Writes three receipt heads and then one receipt line per tuple (head id, linked line id,
// quantity), always of ware 1. The link column is named by `link`, so one helper serves both plan
// lines (PlandlId) and application lines (AppdlId).
void receipts(TDatabase &db, const QString &link, const QList<std::tuple<int, int, double>> &rows)
{
    // Receipt 1 (type 1, March 5), 2 (a return, March 20, checked), 3 (type 1, April 1).
    exec(db, {u"insert into buy(Id, Code, TypeId, BizDate) values (1, 'SH1', 1, '2024-03-05')"_s,
              u"insert into buy(Id, Code, TypeId, BizDate, Checkman, CheckTime) values "
              "(2, 'SH2', 2, '2024-03-20', 'amy', '2024-03-21 10:00:00')"_s,
              u"insert into buy(Id, Code, TypeId, BizDate) values (3, 'SH3', 1, '2024-04-01')"_s});
    int id = 300;
    for (const auto &[buy, line, qty] : rows)
        db.ExecSQL(u"insert into buydl(dlId, MastId, WareId, Qty, %1) values (%2, %3, 1, %4, %5)"_s
                       .arg(link)
                       .arg(++id)
                       .arg(buy)
                       .arg(qty)
                       .arg(line));
}

// Plan PL1 (department 1, checked): line 11 planned 10 with applications 4 and 3
// (terminated), orders 6 and 2 (terminated), receipts 5 and a return of 1; line 12
// received in full; 13 beyond the plan; 14 terminated and received; 15 of a ware without
// category, untouched; 16 received in four parts that sum to 1 only roughly. Plan PL2
// (unchecked, no department): line 21.
void addPlans(TDatabase &db)
{
    exec(
        db,
        {u"insert into buplanfrm(Id, Code, DeptId, BizDate, Checkman, CheckTime) values "
         "(1, 'PL24030001', 1, '2024-03-01', 'amy', '2024-03-01 09:00:00')"_s,
         u"insert into buplanfrm(Id, Code, BizDate) values (2, 'PL24030002', '2024-03-02')"_s,
         u"insert into buplanfrmdl(dlId, MastId, WareId, Qty, Price) values (11, 1, 1, 10, 2)"_s,
         u"insert into buplanfrmdl(dlId, MastId, WareId, Qty) values (12, 1, 1, 3)"_s,
         u"insert into buplanfrmdl(dlId, MastId, WareId, Qty) values (13, 1, 2, 2)"_s,
         u"insert into buplanfrmdl(dlId, MastId, WareId, Qty) values (14, 1, 2, 5)"_s,
         u"insert into buplanfrmdl(dlId, MastId, WareId, Qty) values (15, 1, 3, 7)"_s,
         u"insert into buplanfrmdl(dlId, MastId, WareId, Qty) values (16, 1, 1, 1)"_s,
         u"insert into buplanfrmdl(dlId, MastId, WareId, Qty) values (21, 2, 1, 4)"_s,
         u"insert into buplancom(PlandlId) values (14)"_s,
         u"insert into buappfrm(Id, Code) values (1, 'AP1')"_s,
         u"insert into buappfrmdl(dlId, MastId, WareId, Qty, PlandlId) values (101, 1, 1, 4, 11)"_s,
         u"insert into buappfrmdl(dlId, MastId, WareId, Qty, PlandlId) values (102, 1, 1, 3, 11)"_s,
         u"insert into buappcom(AppdlId) values (102)"_s,
         u"insert into buorderfrm(Id, Code) values (1, 'OD1')"_s,
         u"insert into buorderfrmdl(dlId, MastId, WareId, Qty, PlandlId) values (201, 1, 1, 6, 11)"_s,
         u"insert into buorderfrmdl(dlId, MastId, WareId, Qty, PlandlId) values (202, 1, 1, 2, 11)"_s,
         u"insert into buordercom(OrdlId) values (202)"_s});
    receipts(db, u"PlandlId"_s,
             {{1, 11, 5},
              {2, 11, 1},
              {1, 12, 3},
              {3, 13, 5},
              {1, 14, 5},
              {1, 16, 0.7},
              {1, 16, 0.1},
              {1, 16, 0.1},
              {1, 16, 0.1}});
}

// Application AP1 (department 1, applicant 1, checked, note "急件 甲"): line 101 of 10 with
// orders 4, 3 and 2 (terminated), receipts 5 and a return of 1, note "急件 乙"; 102
// received in full and terminated; 103 terminated and open; 104 of a ware without
// category, untouched; 105 received beyond. AP2 (unchecked, note "普通"): line 201.
void addApplications(TDatabase &db)
{
    exec(
        db,
        {u"insert into buplanfrm(Id, Code) values (1, 'PL1')"_s,
         u"insert into buplanfrmdl(dlId, MastId, WareId, Qty) values (11, 1, 1, 10)"_s,
         u"insert into buappfrm(Id, Code, AppCode, DeptId, AppmanId, BizDate, Note, Checkman, "
         "CheckTime) values (1, 'AP24030001', 'Z-1', 1, 1, '2024-03-01', '急件 甲', 'amy', "
         "'2024-03-01 09:00:00')"_s,
         u"insert into buappfrm(Id, Code, BizDate, Note) values (2, 'AP24030002', "
         "'2024-03-02', '普通')"_s,
         u"insert into buappfrmdl(dlId, MastId, WareId, Qty, dlNote, PlandlId, BuymanId) "
         "values (101, 1, 1, 10, '急件 乙', 11, 1)"_s,
         u"insert into buappfrmdl(dlId, MastId, WareId, Qty) values (102, 1, 2, 2)"_s,
         u"insert into buappfrmdl(dlId, MastId, WareId, Qty) values (103, 1, 1, 5)"_s,
         u"insert into buappfrmdl(dlId, MastId, WareId, Qty) values (104, 1, 3, 10)"_s,
         u"insert into buappfrmdl(dlId, MastId, WareId, Qty) values (105, 1, 2, 1)"_s,
         u"insert into buappfrmdl(dlId, MastId, WareId, Qty, dlNote) values "
         "(201, 2, 1, 1, '急件')"_s,
         u"insert into buappcom(AppdlId) values (102)"_s,
         u"insert into buappcom(AppdlId) values (103)"_s,
         u"insert into buorderfrm(Id, Code) values (1, 'OD1')"_s,
         u"insert into buorderfrmdl(dlId, MastId, WareId, Qty, AppdlId) values (401, 1, 1, 4, 101)"_s,
         u"insert into buorderfrmdl(dlId, MastId, WareId, Qty, AppdlId) values (402, 1, 1, 3, 101)"_s,
         u"insert into buorderfrmdl(dlId, MastId, WareId, Qty, AppdlId) values (403, 1, 1, 2, 101)"_s,
         u"insert into buordercom(OrdlId) values (403)"_s});
    receipts(db, u"AppdlId"_s, {{1, 101, 5}, {2, 101, 1}, {1, 102, 2}, {3, 105, 3}});
}

// Collects the given field from every row, from First up to Eof, and leaves the cursor at Eof.
QList<int> lines(TLineProgress &set, const char *field)
{
    QList<int> out;
    for (set.First(); !set.Eof(); set.Next())
        out << set.Fld(field)->AsInteger();
    return out;
}

// On success the cursor is left on the matching row, so Fld and AsData afterwards read that row.
// On failure it is left at Eof.
bool locate(TLineProgress &set, const char *field, int id)
{
    for (set.First(); !set.Eof(); set.Next())
        if (set.Fld(field)->AsInteger() == id)
            return true;
    return false;
}

// The master rows and the plan (or application) fixture with `more` after it, read by
// the tracker of its kind.
TLineProgress &runTracker(TDatabase &db, bool plan, TPlanProgress &plans, TAppProgress &apps,
                          const QStringList &more = {})
{
    // The order matters: master rows, then the fixture, then the extra statements, and only then
    // Execute, so the tracker sees every row.
    addMasterRows(db);
    if (plan)
        addPlans(db);
    else
        addApplications(db);
    exec(db, more);
    if (plan)
        plans.Execute();
    else
        apps.Execute();
    // The cast gives both branches of ?: the type TLineProgress&. The returned reference is to the
    // caller's object, so it lives exactly as long as that object does.
    return plan ? static_cast<TLineProgress &>(plans) : apps;
}

// A figure as shown: Null, or exactly the number.
QString shown(const QVariant &v)
{
    // Null is tested first because a null QVariant converts to 0 and would otherwise look like a
    // real zero. Seventeen significant digits keep a residue such as 0.9999999999999999 from
    // printing as 1.
    return VarIsNull(v) ? u"Null"_s : QString::number(v.toDouble(), 'g', 17);
}

} // namespace

// Each slot with a _data partner runs once per row of that table. Because initTestCase_data adds
// global rows, every slot also runs once per engine.
class TestPlanProgress : public QObject
{
    Q_OBJECT

private slots:
    // Sets the quantity format once, before the first test runs. The figures below are read as raw
    // values through shown().
    void initTestCase() { QtyFormat = u"0.00"_s; }
    void initTestCase_data() { zdtest::addEngineRows(); }
    // Runs before each test function and each data row. The fixture heads are checked by "amy",
    // the same name.
    void init() { loginAs(u"amy"_s); }

    void planFigures_data();
    void planFigures();
    void planCriteria_data();
    void planCriteria();
    void appFigures_data();
    void appFigures();
    void appCriteria_data();
    void appCriteria();
    void tickedRows();
    void lineTexts_data();
    void lineTexts();
    void headAndKeyTexts_data();
    void headAndKeyTexts();
    void sortByTextKept();
    void rowOrder_data();
    void rowOrder();
    void progressPerRow_data();
    void progressPerRow();
    void finderLists_data();
    void finderLists();
};

// Each row locates one plan line and gives the figures expected on it. Flag is the completion text
// ("√", "中止" or empty), and arrDate is the expected date of the last receipt.
void TestPlanProgress::planFigures_data()
{
    QTest::addColumn<int>("line");
    QTest::addColumn<QString>("app");
    QTest::addColumn<QString>("ordered");
    QTest::addColumn<QString>("unordered");
    QTest::addColumn<QString>("arrived");
    QTest::addColumn<QString>("residual");
    QTest::addColumn<QString>("flag");
    QTest::addColumn<QVariant>("arrDate");
    QTest::newRow("terminated application and order, a return")
        << 11 << u"4"_s << u"6"_s << u"4"_s << u"4"_s << u"6"_s << QString()
        << QVariant(QDate(2024, 3, 20));
    // With no application or order, those figures are Null rather than 0. Unordered still equals
    // the planned 3.
    QTest::newRow("received in full") << 12 << u"Null"_s << u"Null"_s << u"3"_s << u"3"_s << u"0"_s
                                      << u"√"_s << QVariant(QDate(2024, 3, 5));
    // Receiving 5 against a planned 2 leaves a negative residual of 2 − 5 = −3, and the line still
    // counts as complete.
    QTest::newRow("received beyond") << 13 << u"Null"_s << u"Null"_s << u"2"_s << u"5"_s << u"-3"_s
                                     << u"√"_s << QVariant(QDate(2024, 4, 1));
    QTest::newRow("terminated though received")
        << 14 << u"Null"_s << u"Null"_s << u"5"_s << u"5"_s << u"0"_s << u"中止"_s
        << QVariant(QDate(2024, 3, 5));
    // With nothing received, arrived and the arrival date are Null and the residual equals the
    // whole planned 7.
    QTest::newRow("untouched") << 15 << u"Null"_s << u"Null"_s << u"7"_s << u"Null"_s << u"7"_s
                               << QString() << Null();
    QTest::newRow("parts summing roughly") << 16 << u"Null"_s << u"Null"_s << u"1"_s << u"1"_s
                                           << u"0"_s << u"√"_s << QVariant(QDate(2024, 3, 5));
}

void TestPlanProgress::planFigures()
{
    QFETCH(int, line);
    QFETCH(QString, app);
    QFETCH(QString, ordered);
    QFETCH(QString, unordered);
    QFETCH(QString, arrived);
    QFETCH(QString, residual);
    QFETCH(QString, flag);
    QFETCH(QVariant, arrDate);
    // Every row starts from a fresh schema, so fixture ids never clash with a previous row's data.
    ZD_FRESH_SCHEMA_DB(t);
    addMasterRows(t.db());
    addPlans(t.db());
    TPlanProgress p;
    p.Execute();
    QVERIFY(locate(p, "PlandlId", line));
    const RPlanProgress r = p.AsData();
    QCOMPARE(shown(r.AppQty), app);
    QCOMPARE(shown(r.OrderQty), ordered);
    QCOMPARE(shown(r.OrderReQty), unordered);
    QCOMPARE(shown(r.ArriveQty), arrived);
    QCOMPARE(shown(r.ResidualQty), residual);
    QCOMPARE(p.Fld("ComFlag")->AsString(), flag);
    // ComId holds a value only on a terminated line, so its nullness follows the "中止" flag.
    QCOMPARE(VarIsNull(p.Fld("ComId")->AsVariant()), flag != u"中止"_s);
    // For an untouched line both sides convert a null to an invalid QDate, and the two invalid
    // dates compare equal.
    QCOMPARE(p.Fld("ArrDate")->AsVariant().toDate(), arrDate.toDate());
    QVERIFY(VarIsNull(r.Inquirys));
    // All lines checked in this table belong to PL1, so the head id and number are the same for
    // every row.
    QCOMPARE(r.BillId, 1);
    QCOMPARE(r.Code, u"PL24030001"_s);
}

// A criterion sets one Where field before Execute. A filter is a category node applied after
// Execute. Expected is the list of plan line ids in row order.
void TestPlanProgress::planCriteria_data()
{
    QTest::addColumn<QString>("field");
    QTest::addColumn<QVariant>("value");
    QTest::addColumn<QString>("filter"); // category node, empty for none
    QTest::addColumn<QList<int>>("expected");
    const QList<int> all{11, 12, 13, 14, 15, 16, 21};
    QTest::newRow("all") << QString() << QVariant() << QString() << all;
    // Arrive 1 keeps the lines still open: 11 (residual 6), 15 (untouched) and 21 (on the
    // unreceived plan PL2).
    QTest::newRow("open") << u"Arrive"_s << QVariant(1) << QString() << QList<int>{11, 15, 21};
    QTest::newRow("completed") << u"Arrive"_s << QVariant(2) << QString() << QList<int>{12, 13, 16};
    QTest::newRow("terminated") << u"Arrive"_s << QVariant(3) << QString() << QList<int>{14};
    // An Arrive value outside 1 to 3 narrows nothing.
    QTest::newRow("other value: all") << u"Arrive"_s << QVariant(7) << QString() << all;
    QTest::newRow("checked") << u"CheckStatus"_s << QVariant(true) << QString()
                             << QList<int>{11, 12, 13, 14, 15, 16};
    QTest::newRow("unchecked") << u"CheckStatus"_s << QVariant(false) << QString()
                               << QList<int>{21};
    // "0002" matches only part of PL24030002, so the number criterion matches on a part of the
    // code.
    QTest::newRow("plan number") << u"Code"_s << QVariant(u"0002"_s) << QString() << QList<int>{21};
    QTest::newRow("department") << u"DeptId"_s << QVariant(1) << QString()
                                << QList<int>{11, 12, 13, 14, 15, 16};
    // "采购" is only part of the department name "采购部" and still matches PL1's lines.
    QTest::newRow("department name")
        << u"DeptName"_s << QVariant(u"采购"_s) << QString() << QList<int>{11, 12, 13, 14, 15, 16};
    // No plan has a type, so a type name matches no line.
    QTest::newRow("type name") << u"TypeName"_s << QVariant(u"年度"_s) << QString() << QList<int>{};
    QTest::newRow("ware name") << u"WareS02"_s << QVariant(u"螺丝"_s) << QString()
                               << QList<int>{15};
    QTest::newRow("keyword") << u"WareKeyword"_s << QVariant(u"DR"_s) << QString()
                             << QList<int>{13, 14};
    QTest::newRow("ware") << u"WareId"_s << QVariant(3) << QString() << QList<int>{15};
    QTest::newRow("category") << u"CataCode"_s << QVariant(u"0"_s) << QString()
                              << QList<int>{11, 12, 13, 14, 16, 21};
    // sys-nulled keeps only lines whose ware has no category, and sys-classed keeps the rest.
    // sys-all, below, keeps every line.
    QTest::newRow("filter: without category")
        << QString() << QVariant() << u"sys-nulled"_s << QList<int>{15};
    QTest::newRow("filter: with category")
        << QString() << QVariant() << u"sys-classed"_s << QList<int>{11, 12, 13, 14, 16, 21};
    QTest::newRow("filter: node") << QString() << QVariant() << u"01"_s
                                  << QList<int>{11, 12, 13, 14, 16, 21};
    QTest::newRow("filter: all") << QString() << QVariant() << u"sys-all"_s << all;
}

// Empty field and filter columns mean the run is left unrestricted.
void TestPlanProgress::planCriteria()
{
    QFETCH(QString, field);
    QFETCH(QVariant, value);
    QFETCH(QString, filter);
    QFETCH(QList<int>, expected);
    ZD_FRESH_SCHEMA_DB(t);
    addMasterRows(t.db());
    addPlans(t.db());
    TPlanProgress p;
    if (!field.isEmpty())
        p.Where().FieldByName(field)->SetAsVariant(value);
    p.Execute();
    if (!filter.isEmpty())
        p.FilterClass(filter);
    QCOMPARE(lines(p, "PlandlId"), expected);
}

// Unlike the plan tracker, an application line with no orders shows ordered 0, not Null, while
// arrived stays Null when nothing came.
void TestPlanProgress::appFigures_data()
{
    QTest::addColumn<int>("line");
    QTest::addColumn<QString>("ordered");
    QTest::addColumn<QString>("unordered");
    QTest::addColumn<QString>("arrived");
    QTest::addColumn<QString>("residual");
    QTest::addColumn<QString>("flag");
    QTest::newRow("terminated order, a return")
        << 101 << u"7"_s << u"3"_s << u"4"_s << u"6"_s << QString();
    QTest::newRow("received and terminated")
        << 102 << u"0"_s << u"2"_s << u"2"_s << u"0"_s << u"√"_s;
    QTest::newRow("terminated, open")
        << 103 << u"0"_s << u"5"_s << u"Null"_s << u"5"_s << u"中止"_s;
    QTest::newRow("untouched") << 104 << u"0"_s << u"10"_s << u"Null"_s << u"10"_s << QString();
    // Receiving 3 against 1 gives a residual of 1 − 3 = −2.
    QTest::newRow("received beyond") << 105 << u"0"_s << u"1"_s << u"3"_s << u"-2"_s << u"√"_s;
}

void TestPlanProgress::appFigures()
{
    QFETCH(int, line);
    QFETCH(QString, ordered);
    QFETCH(QString, unordered);
    QFETCH(QString, arrived);
    QFETCH(QString, residual);
    QFETCH(QString, flag);
    ZD_FRESH_SCHEMA_DB(t);
    addMasterRows(t.db());
    addApplications(t.db());
    TAppProgress p;
    p.Execute();
    QVERIFY(locate(p, "AppdlId", line));
    const RAppProgress r = p.AsData();
    QCOMPARE(shown(r.OrderQty), ordered);
    QCOMPARE(shown(r.OrderReQty), unordered);
    QCOMPARE(shown(r.ArriveQty), arrived);
    QCOMPARE(shown(r.ResidualQty), residual);
    QCOMPARE(p.Fld("ComFlag")->AsString(), flag);
    QCOMPARE(r.Code, u"AP24030001"_s);
    // Every line checked here belongs to AP1, whose applicant 1 has this name.
    QCOMPARE(p.Fld("AppmanName")->AsString(), u"张三"_s);
}

// cataCodes is a list of category codes set alongside the single criterion. An empty list narrows
// nothing.
void TestPlanProgress::appCriteria_data()
{
    QTest::addColumn<QString>("field");
    QTest::addColumn<QVariant>("value");
    QTest::addColumn<QStringList>("cataCodes");
    QTest::addColumn<QList<int>>("expected");
    const QList<int> all{101, 102, 103, 104, 105, 201};
    QTest::newRow("all") << QString() << QVariant() << QStringList{} << all;
    QTest::newRow("open") << u"Finished"_s << QVariant(1) << QStringList{}
                          << QList<int>{101, 104, 201};
    QTest::newRow("completed") << u"Finished"_s << QVariant(2) << QStringList{} << QList<int>{105};
    QTest::newRow("terminated") << u"Finished"_s << QVariant(3) << QStringList{}
                                << QList<int>{102, 103};
    QTest::newRow("both notes") << u"Notes"_s << QVariant(u"急件"_s) << QStringList{}
                                << QList<int>{101};
    QTest::newRow("checked") << u"Checks"_s << QVariant(true) << QStringList{}
                             << QList<int>{101, 102, 103, 104, 105};
    QTest::newRow("plan line") << u"PlandlId"_s << QVariant(11) << QStringList{} << QList<int>{101};
    QTest::newRow("plan number") << u"PlanCode"_s << QVariant(u"PL"_s) << QStringList{}
                                 << QList<int>{101};
    QTest::newRow("buyer") << u"BuymanId"_s << QVariant(1) << QStringList{} << QList<int>{101};
    QTest::newRow("ware code") << u"WareS01"_s << QVariant(u"W3"_s) << QStringList{}
                               << QList<int>{104};
    QTest::newRow("any of the categories")
        << QString() << QVariant() << QStringList{u"9"_s, u"01"_s}
        << QList<int>{101, 102, 103, 105, 201};
}

void TestPlanProgress::appCriteria()
{
    QFETCH(QString, field);
    QFETCH(QVariant, value);
    QFETCH(QStringList, cataCodes);
    QFETCH(QList<int>, expected);
    ZD_FRESH_SCHEMA_DB(t);
    addMasterRows(t.db());
    addApplications(t.db());
    TAppProgress p;
    if (!field.isEmpty())
        p.Where().FieldByName(field)->SetAsVariant(value);
    // Assigned even when empty, so each row sets the categories explicitly.
    p.Where().CataCodes = cataCodes;
    p.Execute();
    QCOMPARE(lines(p, "AppdlId"), expected);
    // A reset forgets the categories too.
    p.Where().Reset();
    QVERIFY(p.Where().CataCodes.isEmpty());
}

// The trackers tell their progress once per row read: (rows, row number).
void TestPlanProgress::progressPerRow_data()
{
    QTest::addColumn<QString>("tracker");
    QTest::newRow("plan") << u"plan"_s;
    QTest::newRow("application") << u"app"_s;
}

// The expected reports are (rows, 1) up to (rows, rows), so exactly one report per row, in order,
// each carrying the final row count.
void TestPlanProgress::progressPerRow()
{
    QFETCH(QString, tracker);
    ZD_FRESH_SCHEMA_DB(t);
    addMasterRows(t.db());
    if (tracker == u"plan"_s)
        addPlans(t.db());
    else
        addApplications(t.db());
    QList<QPair<int, int>> reports;
    // Generic so the same steps work on either tracker type. The handler is set before Execute so
    // that no report is missed.
    auto run = [&](auto &p) {
        p.OnProgress = [&reports](int count, int position) { reports << qMakePair(count, position); };
        p.Execute();
        return p.RecordCount();
    };
    TPlanProgress plan;
    TAppProgress app;
    // Both trackers are built, but only the one named by the row is run.
    const int rows = tracker == u"plan"_s ? run(plan) : run(app);
    // At least two rows are needed for the order of positions to mean anything.
    QVERIFY(rows > 1);
    QList<QPair<int, int>> expected;
    for (int i = 1; i <= rows; ++i)
        expected << qMakePair(rows, i);
    QCOMPARE(reports, expected);
}

void TestPlanProgress::tickedRows()
{
    ZD_FRESH_SCHEMA_DB(t);
    addMasterRows(t.db());
    addApplications(t.db());
    TAppProgress p;
    int reports = 0;
    p.OnProgress = [&reports](int, int) { ++reports; };
    p.Execute();
    QVERIFY(reports >= 1);
    // 104 is ticked before 101, so the expected order below shows that AsDataChecked follows row
    // order, not the order of ticking.
    for (int id : {104, 101}) {
        QVERIFY(locate(p, "AppdlId", id));
        p.Edit();
        p.Fld("CheckBox")->SetAsBoolean(true);
        p.Post();
    }
    // The cursor is put on an unticked row first, to show that reading the ticked rows leaves the
    // cursor where it was.
    QVERIFY(locate(p, "AppdlId", 103));
    const RAppProgresses ticked = p.AsDataChecked();
    QCOMPARE(ticked.size(), 2);
    QCOMPARE(ticked.at(0).AppdlId, 101);
    QCOMPARE(ticked.at(0).PlanCode, u"PL1"_s);
    QCOMPARE(ticked.at(0).PlandlId, QVariant(11));
    QCOMPARE(ticked.at(0).WareS02, u"电阻"_s);
    QCOMPARE(ticked.at(1).AppdlId, 104);
    QCOMPARE(ticked.at(1).CataName, QString());
    QCOMPARE(p.Fld("AppdlId")->AsInteger(), 103);
}

// Lines of one head and one ware each show the head's and the ware's texts.
void TestPlanProgress::lineTexts_data()
{
    // Rows on a later line of the same ware check that the head and ware texts repeat on every
    // line, not only the first.
    QTest::addColumn<bool>("plan");
    QTest::addColumn<int>("line");
    QTest::addColumn<QString>("code");
    QTest::addColumn<QString>("dept");
    QTest::addColumn<QString>("ware");
    QTest::addColumn<QString>("unit");
    QTest::addColumn<QString>("category");
    QTest::newRow("plan, first line") << true << 11 << u"PL24030001"_s << u"采购部"_s << u"W1"_s
                                      << u"个"_s << u"电子"_s;
    QTest::newRow("plan, same ware later") << true << 16 << u"PL24030001"_s << u"采购部"_s
                                           << u"W1"_s << u"个"_s << u"电子"_s;
    QTest::newRow("plan, other ware") << true << 13 << u"PL24030001"_s << u"采购部"_s << u"W2"_s
                                      << u"个"_s << u"电子"_s;
    QTest::newRow("plan, ware without category")
        << true << 15 << u"PL24030001"_s << u"采购部"_s << u"W3"_s << u"包"_s << QString();
    QTest::newRow("plan without department")
        << true << 21 << u"PL24030002"_s << QString() << u"W1"_s << u"个"_s << u"电子"_s;
    QTest::newRow("application, first line") << false << 101 << u"AP24030001"_s << u"采购部"_s
                                             << u"W1"_s << u"个"_s << u"电子"_s;
    QTest::newRow("application, same ware later") << false << 103 << u"AP24030001"_s
                                                  << u"采购部"_s << u"W1"_s << u"个"_s << u"电子"_s;
    QTest::newRow("application, ware without category")
        << false << 104 << u"AP24030001"_s << u"采购部"_s << u"W3"_s << u"包"_s << QString();
    QTest::newRow("application without department")
        << false << 201 << u"AP24030002"_s << QString() << u"W1"_s << u"个"_s << u"电子"_s;
}

// One fixture is loaded per row, according to the plan column, and only that tracker is run.
void TestPlanProgress::lineTexts()
{
    QFETCH(bool, plan);
    QFETCH(int, line);
    QFETCH(QString, code);
    QFETCH(QString, dept);
    QFETCH(QString, ware);
    QFETCH(QString, unit);
    QFETCH(QString, category);
    ZD_FRESH_SCHEMA_DB(t);
    TPlanProgress plans;
    TAppProgress apps;
    TLineProgress *p = &runTracker(t.db(), plan, plans, apps);
    QVERIFY(locate(*p, plan ? "PlandlId" : "AppdlId", line));
    QCOMPARE(p->Fld("Code")->AsString(), code);
    QCOMPARE(p->Fld("DeptName")->AsString(), dept);
    QCOMPARE(p->Fld("WareS01")->AsString(), ware);
    QCOMPARE(p->Fld("WareS12")->AsString(), unit);
    QCOMPARE(p->Fld("CataName")->AsString(), category);
    // Line ids were chosen so the day comes from them: plan 11 and 16 give day 1 and 21 gives day
    // 2, the BizDates of PL1 and PL2. Dividing 101, 103 and 104 by 100 gives 1, and 201 gives 2.
    QCOMPARE(p->Fld("BizDate")->AsDateTime().date(),
             plan ? QDate(2024, 3, line / 10) : QDate(2024, 3, line / 100));
    if (!plan)
        QCOMPARE(p->Fld("AppmanName")->AsString(), dept.isEmpty() ? QString() : u"张三"_s);
}

// The head's stamps, the buyer's name and a line without a ware: an application line
// needs its ware to be shown, a plan line is shown with empty ware texts.
void TestPlanProgress::headAndKeyTexts_data()
{
    QTest::addColumn<bool>("plan");
    QTest::addColumn<int>("line");
    QTest::addColumn<QString>("field");
    QTest::addColumn<QString>("expected"); // "-": the line is not shown
    QTest::newRow("checked plan's check time")
        << true << 16 << u"CheckTime"_s << u"2024-03-01T09:00:00"_s;
    QTest::newRow("checked plan's checker") << true << 11 << u"CheckMan"_s << u"amy"_s;
    // Unchecked heads give a null date-time, and an invalid QDateTime prints as an empty string.
    QTest::newRow("unchecked plan's check time") << true << 21 << u"CheckTime"_s << QString();
    QTest::newRow("plan line without ware, its head") << true << 22 << u"Code"_s << u"PL24030002"_s;
    QTest::newRow("plan line without ware, its texts") << true << 22 << u"WareS01"_s << QString();
    QTest::newRow("plan line without ware, its category")
        << true << 22 << u"CataName"_s << QString();
    QTest::newRow("application's check time")
        << false << 105 << u"CheckTime"_s << u"2024-03-01T09:00:00"_s;
    QTest::newRow("unchecked application's checker") << false << 201 << u"CheckMan"_s << QString();
    QTest::newRow("buyer's name") << false << 101 << u"BuymanName"_s << u"张三"_s;
    QTest::newRow("line without buyer") << false << 103 << u"BuymanName"_s << QString();
    QTest::newRow("application line without ware") << false << 202 << u"Code"_s << u"-"_s;
}

void TestPlanProgress::headAndKeyTexts()
{
    QFETCH(bool, plan);
    QFETCH(int, line);
    QFETCH(QString, field);
    QFETCH(QString, expected);
    ZD_FRESH_SCHEMA_DB(t);
    TPlanProgress plans;
    TAppProgress apps;
    // The extra statement runs after the fixture and before Execute, so the wareless line is there
    // when the tracker reads.
    TLineProgress *p =
        &runTracker(t.db(), plan, plans, apps,
                    {plan ? u"insert into buplanfrmdl(dlId, MastId, Qty) values (22, 2, 1)"_s
                          : u"insert into buappfrmdl(dlId, MastId, Qty) values (202, 2, 1)"_s});
    const bool shown = locate(*p, plan ? "PlandlId" : "AppdlId", line);
    QCOMPARE(shown, expected != u"-"_s);
    if (!shown)
        return;
    const TField *f = p->FieldByName(field);
    // Date-times are compared in ISO text form, so the expected strings need no locale; other
    // fields are compared as plain text.
    const QString value = f->DataType() == TFieldType::DateTime
                              ? f->AsDateTime().toString(Qt::ISODate)
                              : f->AsString();
    QCOMPARE(value, expected);
}

// A sort the grid keeps on a ware text orders the rows of the next run by it.
void TestPlanProgress::sortByTextKept()
{
    // Runs once, sets the sort, then runs again, showing that a kept sort shapes the next run.
    // Ware codes W3, W2, W1 descending give 15, then 13 and 14, then 11, 12, 16 and 21, with ties
    // broken by line id.
    ZD_FRESH_SCHEMA_DB(t);
    addMasterRows(t.db());
    addPlans(t.db());
    TPlanProgress p;
    p.Execute();
    p.SetSort(u"WareS01 DESC, PlandlId"_s);
    p.Execute();
    QCOMPARE(lines(p, "PlandlId"), (QList<int>{15, 13, 14, 11, 12, 16, 21}));
}

// Rows come in document order, then line order, even where a later document holds a
// line of a lower number.
void TestPlanProgress::rowOrder_data()
{
    QTest::addColumn<bool>("plan");
    QTest::addColumn<QList<int>>("expected");
    QTest::newRow("plans") << true << QList<int>{11, 12, 13, 14, 15, 16, 21, 5};
    QTest::newRow("applications") << false << QList<int>{101, 102, 103, 104, 105, 201, 5};
}

void TestPlanProgress::rowOrder()
{
    QFETCH(bool, plan);
    QFETCH(QList<int>, expected);
    ZD_FRESH_SCHEMA_DB(t);
    addMasterRows(t.db());
    TPlanProgress plans;
    TAppProgress apps;
    if (plan) {
        addPlans(t.db());
        exec(t.db(), {u"insert into buplanfrm(Id, Code) values (3, 'PL3')"_s,
                      u"insert into buplanfrmdl(dlId, MastId, WareId, Qty) values (5, 3, 2, 1)"_s});
        plans.Execute();
        QCOMPARE(lines(plans, "PlandlId"), expected);
    } else {
        addApplications(t.db());
        exec(t.db(), {u"insert into buappfrm(Id, Code) values (3, 'AP3')"_s,
                      u"insert into buappfrmdl(dlId, MastId, WareId, Qty) values (5, 3, 2, 1)"_s});
        apps.Execute();
        QCOMPARE(lines(apps, "AppdlId"), expected);
    }
}

// Plan rows also see PL3, which has no lines and a BizDate of March 5, added in finderLists.
// Expected lists are head ids.
void TestPlanProgress::finderLists_data()
{
    QTest::addColumn<bool>("application");
    QTest::addColumn<QString>("field");
    QTest::addColumn<QVariant>("value");
    QTest::addColumn<QList<int>>("expected");
    QTest::newRow("plans: all, one without lines")
        << false << QString() << QVariant() << QList<int>{1, 2, 3};
    // An end date of March 1 keeps PL1 (March 1) and drops PL2 (March 2) and PL3 (March 5), so the
    // end day itself is included.
    QTest::newRow("plans: up to a day")
        << false << u"EndDate"_s << QVariant(QDate(2024, 3, 1)) << QList<int>{1};
    QTest::newRow("plans: unchecked")
        << false << u"Checked"_s << QVariant(false) << QList<int>{2, 3};
    // A head is listed when any of its lines has the named ware. Only PL1 holds ware 2 lines.
    QTest::newRow("plans: ware name")
        << false << u"WareS02"_s << QVariant(u"电容"_s) << QList<int>{1};
    QTest::newRow("plans: number") << false << u"Code"_s << QVariant(u"0002"_s) << QList<int>{2};
    QTest::newRow("plans: department name")
        << false << u"DeptName"_s << QVariant(u"采购"_s) << QList<int>{1};
    QTest::newRow("applications: up to a day")
        << true << u"EndDate"_s << QVariant(QDate(2024, 3, 1)) << QList<int>{1};
    QTest::newRow("applications: ware name")
        << true << u"WareS02"_s << QVariant(u"电容"_s) << QList<int>{1};
    // "z-1" finds the paper number stored as "Z-1", so this match ignores letter case.
    QTest::newRow("applications: paper number")
        << true << u"AppCode"_s << QVariant(u"z-1"_s) << QList<int>{1};
    QTest::newRow("applications: unchecked")
        << true << u"Checks"_s << QVariant(false) << QList<int>{2};
}

void TestPlanProgress::finderLists()
{
    QFETCH(bool, application);
    QFETCH(QString, field);
    QFETCH(QVariant, value);
    QFETCH(QList<int>, expected);
    ZD_FRESH_SCHEMA_DB(t);
    addMasterRows(t.db());
    QList<int> ids;
    // Reads through the shared TDataSet interface, so one lambda serves both list types.
    auto read = [&ids](TDataSet &set) {
        for (set.First(); !set.Eof(); set.Next())
            ids << set.FieldByName(u"Id"_s)->AsInteger();
    };
    if (application) {
        addApplications(t.db());
        TAppSet list;
        if (!field.isEmpty())
            list.Where().FieldByName(field)->SetAsVariant(value);
        list.Query();
        read(list);
    } else {
        addPlans(t.db());
        // PL3 is added only on the plan side, to show that a head with no lines still appears in
        // the list.
        t.db().ExecSQL(u"insert into buplanfrm(Id, Code, BizDate) values (3, 'PL24030003', "
                       "'2024-03-05')"_s);
        TPlanSet list;
        if (!field.isEmpty())
            list.Where().FieldByName(field)->SetAsVariant(value);
        list.Query();
        read(list);
    }
    QCOMPARE(ids, expected);
}

QTEST_GUILESS_MAIN(TestPlanProgress)
#include "test_plan_progress.moc"
