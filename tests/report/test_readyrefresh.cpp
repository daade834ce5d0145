#include "core/Database.h"
#include "core/schema/SchemaSteps.h"
#include "report/DefaultReports.h"
#include "report/ReportDoc.h"
#include "tests/support/TestDb.h"
#include "warehouse/WhReports.h"

#include <QFile>
#include <QSqlQuery>
#include <QtTest>

using namespace Qt::StringLiterals;

namespace {

const int kGroup = 9001;
const int kOther = 9002;

// A template whose one text tells which build shipped it.
QByteArray templateOf(const QString &build)
{
    TReportDoc doc;
    TReportBand band;
    band.kind = TBandKind::ReportTitle;
    TReportObject text;
    text.text = build;
    band.objects << text;
    doc.bands << band;
    return SaveReportDoc(doc);
}

// The registry of a build: every group's template carries the build's name.
void ship(const QString &build, const QList<int> &groups = {kGroup, kOther})
{
    for (int group : groups)
        AddDefaultReport(group, [build] {
            TReportDoc doc;
            LoadReportDoc(templateOf(build), doc, nullptr);
            return doc;
        });
}

// Title -> which build's template it holds ("?" for other content), in Id order.
QStringList templatesOf(TDatabase &db, int group)
{
    QStringList out;
    QSqlQuery q = db.OpenQuery(u"select Title, Fr3File from report where GrpId=:G order by Id"_s,
                               {DBParam(u"G"_s, group)});
    while (q.next()) {
        QString which = u"?"_s;
        for (const QString &build : {u"A"_s, u"B"_s, u"C"_s, u"theirs"_s})
            if (q.value(1).toByteArray() == templateOf(build))
                which = build;
        out << q.value(0).toString() + u":"_s + which;
    }
    return out;
}

void setContent(TDatabase &db, int group, const QString &build)
{
    db.Execute(u"update report set Fr3File=:F where GrpId=:G"_s, {DBParam(u"G"_s, group)},
               {xDBParam(u"F"_s, templateOf(build))});
}

} // namespace

class TestReadyRefresh : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase_data() { zdtest::addEngineRows(); }
    void initTestCase() { InstallDefaultReports(); }
    void cleanupTestCase() { SetReadyRows({}, {}); }

    void companyChangesKept_data();
    void companyChangesKept();
    void addedTemplateAppearsWithoutStep();
    void earlierBuildsLayout_data();
    void earlierBuildsLayout();
};

void TestReadyRefresh::companyChangesKept_data()
{
    QTest::addColumn<QString>("change"); // what the company did after build A shipped
    QTest::addColumn<QStringList>("expected");
    QTest::newRow("nothing") << u"nothing"_s << QStringList{u"默认样式:B"_s};
    QTest::newRow("designed") << u"designed"_s << QStringList{u"默认样式:theirs"_s};
    QTest::newRow("deleted") << u"deleted"_s << QStringList{};
    // A database from before the record of what was shipped: a template no build shipped is
    // the company's and stays the one printed, with no twin beside it.
    QTest::newRow("before record") << u"before record"_s << QStringList{u"默认样式:theirs"_s};
    QTest::newRow("before record, as today")
        << u"before record, as today"_s << QStringList{u"默认样式:B"_s};
}

// Build A's templates, then what the company did, then build B opens the database.
void TestReadyRefresh::companyChangesKept()
{
    QFETCH_GLOBAL(QString, engine);
    ZD_REQUIRE_ENGINE(engine)
    QFETCH(QString, change);
    QFETCH(QStringList, expected);
    ship(u"A"_s);
    zdtest::TestDb t(engine, zdtest::TestDb::WithSchema);
    TDatabase &db = t.db();
    QCOMPARE(templatesOf(db, kGroup), QStringList{u"默认样式:A"_s});
    if (change == u"designed"_s)
        setContent(db, kGroup, u"theirs"_s);
    else if (change == u"deleted"_s)
        db.ExecSQL(u"delete from report where GrpId=9001"_s);
    else if (change.startsWith(u"before record"_s)) {
        db.ExecSQL(u"delete from readyreport where GrpId=9001"_s);
        setContent(db, kGroup, change.endsWith(u"today"_s) ? u"B"_s : u"theirs"_s);
    }

    ship(u"B"_s);
    const int version = StoredSchemaVersion(db);
    db.Open(t.connectionString());
    QCOMPARE(templatesOf(db, kGroup), expected);
    QCOMPARE(templatesOf(db, kOther), QStringList{u"默认样式:B"_s});
    QCOMPARE(StoredSchemaVersion(db), version);

    // Build C: theirs stays theirs.
    if (change == u"before record"_s) {
        ship(u"C"_s);
        db.Open(t.connectionString());
        QCOMPARE(templatesOf(db, kGroup), QStringList{u"默认样式:theirs"_s});
    }
}

void TestReadyRefresh::addedTemplateAppearsWithoutStep()
{
    ZD_FRESH_SCHEMA_DB(t);
    // A group the registry has not had before in this program, on either engine's row.
    const int added = engine == u"pg"_s ? 9004 : 9003;
    ship(u"A"_s);
    t.db().Open(t.connectionString());
    QCOMPARE(templatesOf(t.db(), added), QStringList());
    ship(u"A"_s, {added});
    t.db().Open(t.connectionString());
    QCOMPARE(templatesOf(t.db(), added), QStringList{u"默认样式:A"_s});
    QCOMPARE(StoredSchemaVersion(t.db()), SchemaVersionOfProgram());
}

void TestReadyRefresh::earlierBuildsLayout_data()
{
    QTest::addColumn<bool>("designed"); // the company changed the earlier layout
    QTest::newRow("as shipped") << false;
    QTest::newRow("designed") << true;
}

// A database of a build from before the record of what was shipped holds the list of
// stock-in bills as that build shipped it (a fixture made by it): it follows today's
// layout in place; the same layout changed by the company stays the one printed. Neither
// gets a twin.
void TestReadyRefresh::earlierBuildsLayout()
{
    QFETCH_GLOBAL(QString, engine);
    ZD_REQUIRE_ENGINE(engine)
    QFETCH(bool, designed);
    const int group = 2302;
    RegisterWarehouseReports();
    QFile fixture(QStringLiteral(ZD_FIXTURE_DIR "/ready-2302-earlier.rep"));
    QVERIFY(fixture.open(QIODevice::ReadOnly));
    QByteArray earlier = fixture.readAll();
    if (designed) {
        TReportDoc doc;
        QVERIFY(LoadReportDoc(earlier, doc, nullptr));
        doc.bands.first().objects.first().text += u"(本公司)"_s;
        earlier = SaveReportDoc(doc);
    }
    zdtest::TestDb t(engine, zdtest::TestDb::WithSchema);
    TDatabase &db = t.db();
    const auto stored = [&db, group] {
        QList<std::pair<QString, QByteArray>> rows;
        QSqlQuery q =
            db.OpenQuery(u"select Title, Fr3File from report where GrpId=:G order by Id"_s,
                         {DBParam(u"G"_s, group)});
        while (q.next())
            rows.append({q.value(0).toString(), q.value(1).toByteArray()});
        return rows;
    };
    const QByteArray today = stored().value(0).second;
    QVERIFY(!today.isEmpty() && today != earlier);
    // What the earlier build left: its template, no record, another revision of the registry.
    db.ExecSQL(u"delete from readyreport"_s);
    db.ExecSQL(u"update schemaversion set Ready=''"_s);
    db.Execute(u"update report set Fr3File=:F where GrpId=:G"_s, {DBParam(u"G"_s, group)},
               {xDBParam(u"F"_s, earlier)});

    db.Open(t.connectionString());
    const QList<std::pair<QString, QByteArray>> after = stored();
    QCOMPARE(after.size(), 1);
    QCOMPARE(after.first().first, u"默认样式"_s);
    QVERIFY(after.first().second == (designed ? earlier : today));
    // The next build leaves the company's layout alone as well.
    db.ExecSQL(u"update schemaversion set Ready=''"_s);
    db.Open(t.connectionString());
    QVERIFY(stored().first().second == (designed ? earlier : today));
}

QTEST_GUILESS_MAIN(TestReadyRefresh)
#include "test_readyrefresh.moc"
