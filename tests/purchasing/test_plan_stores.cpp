// The plan and application stores, their line sets and the application made from a plan,
// on both engines.

#include "core/Variants.h"
#include "purchasing/BuyBill2.h"
#include "purchasing/PlanBill2.h"
#include "purchasing/PlanLineSets.h"
#include "tests/purchasing/PurchaseFixture.h"

#include <QtTest>

using namespace Qt::StringLiterals;
using namespace purtest;

namespace {

// Every test runs as this operator, set in init(): savedPlan stamps the login as Billman, and
// deleteAndCheck expects the refusal message to name it.
void loginPlanner()
{
    CurrentOperator().LoginId = u"amy"_s;
    CurrentOperator().Rights = u",1056,1064,"_s;
}

// Fund is stored as qty * price, so planLine(2, 20, 2) carries 40. The line sets recompute the
// amount anyway, as lineAmounts shows.
RPlandl planLine(int ware, double qty, double price)
{
    RPlandl l;
    l.WareId = ware;
    l.Qty = qty;
    l.Price = price;
    l.Fund = qty * price;
    return l;
}

// Plan of department 1, type 1, with one line per ware.
RPlan savedPlan(const QList<int> &wares)
{
    RPlan p;
    p.PlanName = u"一季度"_s;
    p.BatchNo = u"B-7"_s;
    p.BizDate = QDate(2024, 3, 1);
    p.TimeLimit = QDate(2024, 6, 30);
    p.DeptId = 1;
    p.TypeId = 1;
    p.Note = u"计划"_s;
    p.Billman = CurrentOperator().LoginId;
    // Ware w gets quantity 10*w at price 2, so wares {1, 2} give quantities 10 and 20. Later tests
    // compare copied quantities against 10*w.
    for (int w : wares)
        p.Lines << planLine(w, 10.0 * w, 2.0);
    QString msg;
    // Callers rely on the Id, Code and line dlIds that the save fills in. A failed save ends the
    // whole run.
    if (!TPlanBill2::Save(p, msg))
        qFatal("plan fixture: %s", qPrintable(msg));
    return p;
}

// The purchasing rows and plan type 1.
void addRows(TDatabase &db)
{
    addMasterRows(db);
    // savedPlan uses TypeId 1, and Load is expected to resolve that type's name.
    db.ExecSQL(u"insert into buplantype(Id, Name) values (1, '年度')"_s);
}

// A document of the given table numbered `code` with one line naming `link`=`line`.
void addReferrer(TDatabase &db, const QString &kind, const QString &link, int line)
{
    // Maps a referrer kind to its master table and the document code inserted for it. The detail
    // table is always the master name plus "dl".
    static const QMap<QString, std::pair<QString, QString>> tables{
        {u"app"_s, {u"buappfrm"_s, u"SQ1"_s}},
        {u"inq"_s, {u"buinquiryfrm"_s, u"XJ1"_s}},
        {u"ord"_s, {u"buorderfrm"_s, u"DD1"_s}},
        {u"buy"_s, {u"buy"_s, u"SH1"_s}}};
    const auto [table, code] = tables.value(kind);
    // The fixed Id 900 allows each kind only once per test. That is why removedLineNamedElsewhere
    // inserts its second order as 901.
    db.ExecSQL(u"insert into %1(Id, Code) values (900, '%2')"_s.arg(table, code));
    // Example: addReferrer(db, "ord", "PlandlId", 5) inserts a buorderfrmdl row whose PlandlId is
    // 5 under order DD1.
    db.ExecSQL(
        u"insert into %1dl(dlId, MastId, WareId, %2) values (900, 900, 1, %3)"_s.arg(table, link)
            .arg(line));
}

} // namespace

// Every slot runs once per engine row from initTestCase_data, each on a freshly built schema, with
// init() logging in first.
class TestPlanStores : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase_data() { zdtest::addEngineRows(); }
    void init() { loginPlanner(); }

    void planSavesAndLoads();
    void applicationSavesAndLoads();
    void canDelete_data();
    void canDelete();
    void canDeleteLine_data();
    void canDeleteLine();
    void removedLineNamedElsewhere_data();
    void removedLineNamedElsewhere();
    void deleteAndCheck_data();
    void deleteAndCheck();
    void applicationFromPlan_data();
    void applicationFromPlan();
    void receiptFromPlanOrApplication_data();
    void receiptFromPlanOrApplication();
    void lineAmounts_data();
    void lineAmounts();
};

void TestPlanStores::planSavesAndLoads()
{
    ZD_FRESH_SCHEMA_DB(t);
    addRows(t.db());
    RPlan plan = savedPlan({1, 2});
    // In a fresh database the first plan is numbered "PL", then the current year and month as
    // yyMM, then 0001.
    QCOMPARE(plan.Code, u"PL"_s + QDate::currentDate().toString(u"yyMM"_s) + u"0001"_s);
    QCOMPARE(count(t.db(), u"select count(*) from buplanfrmdl where ComIs=0"_s), 2);

    // Saving again after dropping the first line, editing the kept one and adding a new one must
    // store exactly two lines. The kept line keeps its dlId and its edited note.
    plan.Lines.removeFirst();
    plan.Lines[0].dlNote = u"急"_s;
    plan.Lines << planLine(3, 1, 1);
    QString msg;
    QVERIFY(TPlanBill2::Save(plan, msg));

    RPlan back;
    back.Id = plan.Id;
    QVERIFY(TPlanBill2::Load(back));
    QCOMPARE(back.PlanName, u"一季度"_s);
    QCOMPARE(back.BatchNo, u"B-7"_s);
    // Load resolves the department and type names and the ware fields through joins on the
    // fixture's master rows.
    QCOMPARE(back.DeptName, u"采购部"_s);
    QCOMPARE(back.TypeName, u"年度"_s);
    QCOMPARE(back.TimeLimit, QVariant(QDate(2024, 6, 30)));
    QCOMPARE(back.Lines.size(), 2);
    QCOMPARE(back.Lines.at(0).dlId, plan.Lines.at(0).dlId);
    QCOMPARE(back.Lines.at(0).WareS02, u"电容"_s);
    QCOMPARE(back.Lines.at(0).dlNote, u"急"_s);
    QCOMPARE(back.Lines.at(1).WareS12, u"包"_s);

    // A plan without lines saves and loads.
    RPlan empty = savedPlan({});
    RPlan emptyBack;
    emptyBack.Id = empty.Id;
    QVERIFY(TPlanBill2::Load(emptyBack));
    QVERIFY(emptyBack.Lines.isEmpty());
}

void TestPlanStores::applicationSavesAndLoads()
{
    ZD_FRESH_SCHEMA_DB(t);
    addRows(t.db());
    const RPlan plan = savedPlan({1});
    RApp app;
    app.AppName = u"补货"_s;
    app.AppCode = u"纸-3"_s;
    app.BizDate = QDate(2024, 3, 2);
    app.DeptId = 1;
    app.AppmanId = 1;
    app.Billman = u"amy"_s;
    RAppdl l;
    l.WareId = 1;
    l.Qty = 4.0;
    l.PrePrice = 1.5;
    l.Purpose = u"生产"_s;
    l.Deadline = QDate(2024, 4, 1);
    l.BuymanId = 1;
    // Linking the first line to the plan line lets Load return the plan's code for it.
    l.PlandlId = plan.Lines.at(0).dlId;
    app.Lines << l;
    RAppdl plain;
    plain.WareId = 2;
    plain.Qty = 1.0;
    // A buyer id of 0 is stored as none and comes back null, as checked below.
    plain.BuymanId = 0; // no buyer
    app.Lines << plain;
    QString msg;
    QVERIFY2(TAppBill2::Save(app, msg), qPrintable(msg));
    // An application's generated code starts with "AP", just as a plan's starts with "PL".
    QCOMPARE(app.Code.left(2), u"AP"_s);

    RApp back;
    back.Id = app.Id;
    QVERIFY(TAppBill2::Load(back));
    QCOMPARE(back.AppCode, u"纸-3"_s);
    QCOMPARE(back.AppmanName, u"张三"_s);
    QCOMPARE(back.DeptName, u"采购部"_s);
    const RAppdl &a = back.Lines.at(0);
    QCOMPARE(a.PlanCode, plan.Code);
    QCOMPARE(a.PlandlId, QVariant(plan.Lines.at(0).dlId));
    QCOMPARE(a.BuymanName, u"张三"_s);
    QCOMPARE(a.Deadline, QVariant(QDate(2024, 4, 1)));
    QCOMPARE(a.PrePrice.toDouble(), 1.5);
    QCOMPARE(a.Purpose, u"生产"_s);
    const RAppdl &b = back.Lines.at(1);
    // Fields left unset on the second line load back as null rather than zero.
    QVERIFY(VarIsNull(b.PlandlId));
    QVERIFY(VarIsNull(b.BuymanId));
    QVERIFY(VarIsNull(b.Price));
}

void TestPlanStores::canDelete_data()
{
    QTest::addColumn<bool>("application");
    QTest::addColumn<QStringList>("referrers");
    QTest::addColumn<QString>("expected");
    // Each referrer adds one message line. The plan lists inquiry, application, receipt, then
    // order; the application lists inquiry, receipt, then order. This order holds whatever order
    // the referrers were inserted in.
    const QString ord = u"订单DD1已经引用本单明细,不允许删除,除非先删除相应的订单记录.\r\n"_s;
    const QString buy = u"收货单SH1已经引用本单明细,不允许删除,除非先删除相应的收货单记录.\r\n"_s;
    const QString app = u"申请单SQ1已经引用本单明细，不允许删除；除非先删除相应的申请记录\r\n"_s;
    const QString inq = u"询价单XJ1已经引用本单明细，不允许删除；除非先删除相应的询价记录\r\n"_s;
    // An empty expected message means deletion is allowed.
    QTest::newRow("plan: none") << false << QStringList{} << QString();
    QTest::newRow("plan: application") << false << QStringList{u"app"_s} << app;
    QTest::newRow("plan: all four")
        << false << QStringList{u"app"_s, u"inq"_s, u"ord"_s, u"buy"_s} << inq + app + buy + ord;
    QTest::newRow("application: none") << true << QStringList{} << QString();
    QTest::newRow("application: inquiry only") << true << QStringList{u"inq"_s} << inq;
    QTest::newRow("application: all three")
        << true << QStringList{u"inq"_s, u"ord"_s, u"buy"_s} << inq + buy + ord;
}

void TestPlanStores::canDelete()
{
    QFETCH(bool, application);
    QFETCH(QStringList, referrers);
    QFETCH(QString, expected);
    ZD_FRESH_SCHEMA_DB(t);
    addRows(t.db());
    RPlan plan = savedPlan({1, 2});
    RApp app;
    QString msg;
    if (application) {
        // For an application, the application is built from the plan and saved, so its lines exist
        // with their own dlIds.
        TAppBill2::MakeFromPlan(plan, app);
        QVERIFY(TAppBill2::Save(app, msg));
    }
    // Referrers always name the second line, through PlandlId for a plan or AppdlId for an
    // application.
    const QString link = application ? u"AppdlId"_s : u"PlandlId"_s;
    const int line = application ? app.Lines.at(1).dlId : plan.Lines.at(1).dlId;
    for (const QString &r : referrers)
        addReferrer(t.db(), r, link, line);
    const bool ok = application ? TAppBill2::CanDelete(app, msg) : TPlanBill2::CanDelete(plan, msg);
    // CanDelete succeeds exactly when it writes no message.
    QCOMPARE(ok, expected.isEmpty());
    QCOMPARE(msg, expected);
}

void TestPlanStores::canDeleteLine_data()
{
    QTest::addColumn<bool>("application");
    QTest::addColumn<QStringList>("referrers");
    QTest::addColumn<QString>("expected");
    // Line checks report referrers in their own order. A plan line lists application, inquiry,
    // order, then receipt; an application line lists inquiry, order, then receipt.
    const QString buy = u"收货单SH1已引用此记录，不能删除； 除非先删除收货单上的记录\r\n"_s;
    const QString ord = u"订单DD1已引用此记录，不能删除；除非先删除订单上的记录\r\n"_s;
    const QString inq = u"询价单XJ1已引用此记录，不能删除；除非先删除相应询价记录\r\n"_s;
    const QString app = u"申请单SQ1已经引用些记录，不能删除；除非先删除相应的申请记录\r\n"_s;
    QTest::newRow("plan line: none") << false << QStringList{} << QString();
    QTest::newRow("plan line: all four")
        << false << QStringList{u"buy"_s, u"ord"_s, u"inq"_s, u"app"_s} << app + inq + ord + buy;
    QTest::newRow("application line: receipt") << true << QStringList{u"buy"_s} << buy;
    QTest::newRow("application line: all three")
        << true << QStringList{u"buy"_s, u"ord"_s, u"inq"_s} << inq + ord + buy;
}

void TestPlanStores::canDeleteLine()
{
    QFETCH(bool, application);
    QFETCH(QStringList, referrers);
    QFETCH(QString, expected);
    ZD_FRESH_SCHEMA_DB(t);
    addRows(t.db());
    RPlan plan = savedPlan({1, 2});
    RApp app;
    QString msg;
    if (application) {
        TAppBill2::MakeFromPlan(plan, app);
        QVERIFY(TAppBill2::Save(app, msg));
    }
    const int line = application ? app.Lines.at(1).dlId : plan.Lines.at(1).dlId;
    for (const QString &r : referrers)
        addReferrer(t.db(), r, application ? u"AppdlId"_s : u"PlandlId"_s, line);
    TPlandlSet planLines;
    TAppdlSet appLines;
    // The line sets are filled from the saved records, so their rows carry the stored dlIds.
    planLines.SetAsDatas(plan.Lines);
    appLines.SetAsDatas(app.Lines);
    // The cast gives one handle for moving the cursor; CanDeleteLine judges the current row.
    TDataSet &set = application ? static_cast<TDataSet &>(appLines) : planLines;
    // The other line is free, the second one carries the referrers.
    set.First();
    // The first row has no referrers, so it must pass and leave no message.
    QVERIFY(application ? appLines.CanDeleteLine(msg) : planLines.CanDeleteLine(msg));
    set.Next();
    const bool ok = application ? appLines.CanDeleteLine(msg) : planLines.CanDeleteLine(msg);
    QCOMPARE(ok, expected.isEmpty());
    QCOMPARE(msg, expected);
}

void TestPlanStores::removedLineNamedElsewhere_data()
{
    QTest::addColumn<bool>("application");
    QTest::addColumn<QString>("referrer");
    QTest::addColumn<QString>("expected");
    // The message names the second line's ware, ware 2, because the removed line is always the
    // second one.
    const auto named = [](const QString &kind, const QString &code) {
        return u"%1%2已经引用本单的明细(货品W2 电容),不允许删除该明细,除非先删除相应的%1记录.\r\n"_s
            .arg(kind, code);
    };
    QTest::newRow("plan line: application") << false << u"app"_s << named(u"申请单"_s, u"SQ1"_s);
    QTest::newRow("plan line: order") << false << u"ord"_s << named(u"订单"_s, u"DD1"_s);
    QTest::newRow("plan line: receipt") << false << u"buy"_s << named(u"收货单"_s, u"SH1"_s);
    QTest::newRow("application line: order") << true << u"ord"_s << named(u"订单"_s, u"DD1"_s);
    QTest::newRow("application line: inquiry") << true << u"inq"_s << named(u"询价单"_s, u"XJ1"_s);
    // Each has to give the line up first: both named.
    QTest::newRow("plan line: two orders") << false << u"ord+"_s << named(u"订单"_s, u"DD1, DD2"_s);
}

// A line another document named since the window loaded it is removed and saved: the save
// is refused, the line stays.
void TestPlanStores::removedLineNamedElsewhere()
{
    QFETCH(bool, application);
    QFETCH(QString, referrer);
    QFETCH(QString, expected);
    ZD_FRESH_SCHEMA_DB(t);
    addRows(t.db());
    RPlan plan = savedPlan({1, 2});
    RApp app;
    QString msg;
    // The application is saved in both cases, so in the plan case its line naming this plan line
    // has to be removed first.
    TAppBill2::MakeFromPlan(plan, app);
    QVERIFY(TAppBill2::Save(app, msg));
    const int line = application ? app.Lines.at(1).dlId : plan.Lines.at(1).dlId;
    // The application names the first plan line only.
    if (!application)
        t.db().ExecSQL(u"delete from buappfrmdl where PlandlId=%1"_s.arg(line));
    // A trailing '+' asks for the second order, and is chopped so that addReferrer gets a plain
    // kind.
    const bool second = referrer.endsWith(u'+');
    if (second)
        referrer.chop(1);
    addReferrer(t.db(), referrer, application ? u"AppdlId"_s : u"PlandlId"_s, line);
    if (second) {
        // Id 901 keeps clear of the 900 that addReferrer uses.
        t.db().ExecSQL(u"insert into buorderfrm(Id, Code) values (901, 'DD2')"_s);
        t.db().ExecSQL(u"insert into buorderfrmdl(dlId, MastId, WareId, PlandlId) "
                       "values (901, 901, 1, %1)"_s.arg(line));
    }
    if (application) {
        app.Lines.removeLast();
        // Dropping the last line and saving must be refused, with the referrers named in msg.
        QVERIFY(!TAppBill2::Save(app, msg));
    } else {
        plan.Lines.removeLast();
        QVERIFY(!TPlanBill2::Save(plan, msg));
    }
    QCOMPARE(msg, expected);
    const QString table = application ? u"buappfrmdl"_s : u"buplanfrmdl"_s;
    // The refused line is still stored.
    QCOMPARE(count(t.db(), u"select count(*) from %1 where dlId=%2"_s.arg(table).arg(line)), 1);
    // Without the referrer the line goes.
    t.db().ExecSQL(u"delete from %1dl where dlId in (900, 901)"_s.arg(QMap<QString, QString>{
        {u"app"_s, u"buappfrm"_s},
        {u"inq"_s, u"buinquiryfrm"_s},
        {u"ord"_s, u"buorderfrm"_s},
        {u"buy"_s, u"buy"_s}}.value(referrer)));
    // The same reduced record now saves, and the line is removed from its table.
    QVERIFY2(application ? TAppBill2::Save(app, msg) : TPlanBill2::Save(plan, msg),
             qPrintable(msg));
    QCOMPARE(count(t.db(), u"select count(*) from %1 where dlId=%2"_s.arg(table).arg(line)), 0);
}

void TestPlanStores::deleteAndCheck_data()
{
    QTest::addColumn<bool>("application");
    QTest::newRow("plan") << false;
    QTest::newRow("application") << true;
}

void TestPlanStores::deleteAndCheck()
{
    QFETCH(bool, application);
    ZD_FRESH_SCHEMA_DB(t);
    addRows(t.db());
    RPlan plan = savedPlan({1, 2});
    RApp app;
    TAppBill2::MakeFromPlan(plan, app);
    QString msg;
    QVERIFY(TAppBill2::Save(app, msg));
    const QString table = application ? u"buappfrm"_s : u"buplanfrm"_s;
    auto toggle = [&] {
        return application ? TAppBill2::ToggleCheck(app) : TPlanBill2::ToggleCheck(plan);
    };
    auto remove = [&] {
        return application ? TAppBill2::Delete(app, msg) : TPlanBill2::Delete(plan, msg);
    };
    // Once the document is checked, deletion is refused with a message naming the checking
    // operator.
    QVERIFY(toggle());
    QVERIFY(!remove());
    QVERIFY2(msg.startsWith(u"单据已经被其他用户amy审核"_s), qPrintable(msg));
    // Toggling again unchecks it, so deletion can go ahead.
    QVERIFY(toggle());
    if (!application) {
        // The application names the plan's lines: the plan stays until it is gone.
        QVERIFY(!remove());
        QVERIFY2(msg.startsWith(u"申请单%1已经引用本单明细"_s.arg(app.Code)), qPrintable(msg));
        QVERIFY(TAppBill2::Delete(app, msg));
    }
    QVERIFY(remove());
    // Deletion removes the master row and all its lines. In the plan case this happens only after
    // the application is gone.
    QCOMPARE(count(t.db(), u"select count(*) from %1dl"_s.arg(table)), 0);
    QCOMPARE(count(t.db(), u"select count(*) from %1"_s.arg(table)), 0);
}

void TestPlanStores::applicationFromPlan_data()
{
    QTest::addColumn<QList<int>>("wares");
    QTest::addColumn<bool>("checked");
    // Both a checked and an unchecked plan yield an application; a plan without lines yields one
    // without lines.
    QTest::newRow("checked, two lines") << QList<int>{1, 2} << true;
    QTest::newRow("unchecked") << QList<int>{3} << false;
    QTest::newRow("no lines") << QList<int>{} << true;
}

void TestPlanStores::applicationFromPlan()
{
    QFETCH(QList<int>, wares);
    QFETCH(bool, checked);
    ZD_FRESH_SCHEMA_DB(t);
    addRows(t.db());
    RPlan plan = savedPlan(wares);
    if (checked)
        QVERIFY(TPlanBill2::ToggleCheck(plan));
    RPlan loaded;
    loaded.Id = plan.Id;
    // The application is built from the loaded plan, which carries the stored dlIds and ware
    // fields.
    QVERIFY(TPlanBill2::Load(loaded));
    RApp app;
    TAppBill2::MakeFromPlan(loaded, app);
    // The result is a new, unsaved application: no Id, no code, and no check time even when the
    // plan is checked.
    QCOMPARE(app.Id, 0);
    QCOMPARE(app.DeptId, QVariant(1));
    QCOMPARE(app.Note, u"计划"_s);
    QVERIFY(app.Code.isEmpty());
    QVERIFY(VarIsNull(app.CheckTime));
    QCOMPARE(app.Lines.size(), wares.size());
    for (int i = 0; i < wares.size(); ++i) {
        const RAppdl &l = app.Lines.at(i);
        QCOMPARE(l.dlId, 0);
        QCOMPARE(l.WareId, wares.at(i));
        QCOMPARE(l.WareS01, loaded.Lines.at(i).WareS01);
        // Quantities are copied from the plan, 10*w. The price is left null rather than taking the
        // plan's price of 2.
        QCOMPARE(l.Qty.toDouble(), 10.0 * wares.at(i));
        QVERIFY(VarIsNull(l.Price));
        QCOMPARE(l.PlanCode, plan.Code);
        QCOMPARE(l.PlandlId, QVariant(loaded.Lines.at(i).dlId));
    }
    // Saved, the application keeps the plan lines it came from; no applicant is none.
    QString msg;
    QVERIFY2(TAppBill2::Save(app, msg), qPrintable(msg));
    // MakeFromPlan sets no applicant, so the saved application stores AppmanId as null.
    QCOMPARE(count(t.db(), u"select count(*) from buappfrm where AppmanId is null"_s), 1);
    // Each saved application line joins to the plan line it came from.
    QCOMPARE(count(t.db(), u"select count(*) from buappfrmdl d inner join buplanfrmdl p on "
                           "p.dlId=d.PlandlId"_s),
             int(wares.size()));
}

void TestPlanStores::receiptFromPlanOrApplication_data()
{
    QTest::addColumn<bool>("application");
    QTest::newRow("from a plan") << false;
    QTest::newRow("from an application") << true;
}

void TestPlanStores::receiptFromPlanOrApplication()
{
    QFETCH(bool, application);
    ZD_FRESH_SCHEMA_DB(t);
    addRows(t.db());
    RPlan plan = savedPlan({1, 2});
    QVERIFY(TPlanBill2::ToggleCheck(plan));
    RPlan loadedPlan;
    loadedPlan.Id = plan.Id;
    QVERIFY(TPlanBill2::Load(loadedPlan));
    RApp app;
    TAppBill2::MakeFromPlan(loadedPlan, app);
    // The applicant and note are set here so that a receipt made from the application can be told
    // apart from one made from the plan.
    app.AppmanId = 1;
    app.Note = u"申请"_s;
    QString msg;
    QVERIFY2(TAppBill2::Save(app, msg), qPrintable(msg));
    RApp loadedApp;
    loadedApp.Id = app.Id;
    QVERIFY(TAppBill2::Load(loadedApp));

    RBuy buy;
    if (application)
        TBuyBill2::MakeFromApp(loadedApp, buy);
    else
        TBuyBill2::MakeFromPlan(loadedPlan, buy);
    QCOMPARE(buy.Id, 0);
    QCOMPARE(buy.TypeId, QVariant(1));
    QCOMPARE(buy.DeptId, QVariant(1));
    // A receipt from the application takes its applicant, 1, as buyer. A receipt from the plan
    // gets -1, as does the supplier.
    QCOMPARE(buy.BuymanId, QVariant(application ? 1 : -1));
    QCOMPARE(buy.SupplierId, QVariant(-1));
    QCOMPARE(buy.TaxRate, 0);
    QCOMPARE(buy.TotalFund, QVariant(0.0)); // its lines carry no amount yet
    QVERIFY(VarIsNull(buy.CheckTime));
    QCOMPARE(buy.Note, application ? u"申请"_s : u"计划"_s);
    QCOMPARE(buy.Lines.size(), 2);
    for (int i = 0; i < 2; ++i) {
        const RBuydl &l = buy.Lines.at(i);
        QCOMPARE(l.dlId, 0);
        QCOMPARE(l.WareId, i + 1);
        // The whole planned quantity is carried over: 10 for ware 1 and 20 for ware 2.
        QCOMPARE(l.Qty.toDouble(), 10.0 * (i + 1)); // whole
        QVERIFY(VarIsNull(l.Fund));
        QCOMPARE(l.Tax, QVariant(0));
        QCOMPARE(l.PlanCode, plan.Code);
        QCOMPARE(l.PlandlId, QVariant(loadedPlan.Lines.at(i).dlId));
        QCOMPARE(l.AppCode, application ? app.Code : QString());
        // VarToInt treats a null link as 0, so a receipt from a plan reads 0 here.
        QCOMPARE(VarToInt(l.AppdlId), application ? loadedApp.Lines.at(i).dlId : 0);
        QVERIFY(VarIsNull(l.OrdlId));
    }

    // Saved, the receipt keeps the links.
    buy.SupplierId = 1;
    QVERIFY2(TBuyBill2::Save(buy, msg), qPrintable(msg));
    RBuy saved;
    saved.Id = buy.Id;
    QVERIFY(TBuyBill2::Load(saved));
    for (int i = 0; i < 2; ++i) {
        QCOMPARE(saved.Lines.at(i).PlanCode, plan.Code);
        QCOMPARE(VarToInt(saved.Lines.at(i).PlandlId), loadedPlan.Lines.at(i).dlId);
        QCOMPARE(VarToInt(saved.Lines.at(i).AppdlId), application ? loadedApp.Lines.at(i).dlId : 0);
        QCOMPARE(saved.Lines.at(i).AppCode, application ? app.Code : QString());
    }
}

void TestPlanStores::lineAmounts_data()
{
    QTest::addColumn<QVariant>("qty");
    QTest::addColumn<QVariant>("price");
    QTest::addColumn<QVariant>("fund");
    // A null quantity or price gives a null amount. 3 × 0.3333 = 0.9999 shows as 1.0, rounded to
    // cents.
    QTest::newRow("product") << QVariant(3.0) << QVariant(2.5) << QVariant(7.5);
    QTest::newRow("no price: no amount") << QVariant(3.0) << Null() << Null();
    QTest::newRow("no quantity: no amount") << Null() << QVariant(2.0) << Null();
    QTest::newRow("amount in cents") << QVariant(3.0) << QVariant(0.3333) << QVariant(1.0);
}

void TestPlanStores::lineAmounts()
{
    QFETCH(QVariant, qty);
    QFETCH(QVariant, price);
    QFETCH(QVariant, fund);
    // Both windows show the amount recomputed, whatever the record carried.
    RPlandl p;
    p.WareId = 1;
    p.Qty = qty;
    p.Price = price;
    // The stored Fund of 999 is there to show that it is ignored.
    p.Fund = 999.0;
    RAppdl a;
    a.WareId = 1;
    a.Qty = qty;
    a.Price = price;
    a.Fund = 999.0;
    // PrePrice keeps all its digits; only the amount is rounded.
    a.PrePrice = 1.23456789;
    TPlandlSet plans;
    plans.SetAsDatas({p});
    TAppdlSet apps;
    apps.SetAsDatas({a});
    // The first row's amount is checked in both sets against the same expectation.
    for (const QVariant &got : {plans.AsDatas().at(0).Fund, apps.AsDatas().at(0).Fund}) {
        QCOMPARE(VarIsNull(got), VarIsNull(fund));
        if (!VarIsNull(fund))
            QCOMPARE(got.toDouble(), fund.toDouble());
    }
    QCOMPARE(apps.AsDatas().at(0).PrePrice.toDouble(), 1.23456789);
}

QTEST_GUILESS_MAIN(TestPlanStores)
#include "test_plan_stores.moc"
