/*
 * Tests how report templates are stored in the report table through TRep and TRepSet, once for
 * each database engine row from addEngineRows. Each test opens a database with the schema in place
 * and makes templates with TRep::NewTemplate. It then checks how ids are chosen, what a group
 * lists, how a template's bytes are saved and loaded back, how the designer opens and saves files,
 * and which cases are refused with a message. FileAnswer points TRep's file-dialog hooks at a
 * fixed path for as long as it lives, so the designer's load and save run without a dialog.
 * ScriptedMessages answers the expected message boxes.
 */
#include "core/Database.h"
#include "core/Operator.h"
#include "core/RecordSet.h"
#include "report/Rep.h"
#include "report/RepSet.h"
#include "report/ReportData.h"
#include "tests/support/ScriptedMessages.h"
#include "tests/support/TestDb.h"
#include "report/DefaultReports.h"
#include "warehouse/WhReports.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>

using namespace Qt::StringLiterals;

namespace {

// Returns the first column of the first row, or a default QVariant when the query returns no row.
QVariant scalar(TDatabase &db, const QString &sql)
{
    QSqlQuery q = db.OpenQuery(sql);
    return q.next() ? q.value(0) : QVariant();
}

// Fixes the band name and the object's rect as well as the text, so two documents made from the
// same text compare equal after a save and load.
TReportDoc oneText(const QString &text)
{
    TReportDoc doc;
    TReportBand b;
    b.kind = TBandKind::ReportTitle;
    b.name = u"ReportTitle1"_s;
    TReportObject o;
    o.text = text;
    o.rect = QRectF(0, 0, 50, 5);
    b.objects << o;
    doc.bands << b;
    return doc;
}

// A file dialog that answers with the given name.
struct FileAnswer
{
    // Both hooks ignore their arguments and answer with the given name. The destructor sets them
    // back to null, so a later test never gets a path from a directory that has already been
    // removed.
    explicit FileAnswer(const QString &name)
    {
        TRep::Hooks().openFileName = [name](const QString &, const QString &) { return name; };
        TRep::Hooks().saveFileName = [name](const QString &, const QString &) { return name; };
    }
    ~FileAnswer()
    {
        TRep::Hooks().openFileName = nullptr;
        TRep::Hooks().saveFileName = nullptr;
    }
};

} // namespace

class TestRepStore : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase_data() { zdtest::addEngineRows(); }
    // Runs before every test function, so scratch record set state from one test does not carry
    // into the next.
    void init() { ResetScratchRecordSet(); }
    void idsFollowTheHighestOfAnyGroup();
    void groupListsByTitle();
    void saveAndLoadTemplate();
    void saveOfDeletedTemplateIsRefused();
    void openedFileReplacesContentUnderSameId();
    void malformedFileIsRefused();
    void saveAsWritesOnlyTheFile();
    void malformedStoredTemplateGivesEmptyReport();
    void defaultReportsLoadAndLayOut();
};

// The new id is one above the highest Id in the whole table, whatever the group. After ids 1 and
// 2, renumbering 2 to 7 makes the next template in group 10 get id 8, not 2 or 3.
void TestRepStore::idsFollowTheHighestOfAnyGroup()
{
    QFETCH_GLOBAL(QString, engine);
    zdtest::TestDb db(engine, zdtest::TestDb::WithSchema);
    db.db().Execute(u"delete from report"_s);
    QCOMPARE(TRep::NewTemplate(u"a"_s, 10), 1);
    QCOMPARE(TRep::NewTemplate(u"b"_s, 20), 2);
    db.db().Execute(u"update report set Id=7 where Id=2"_s);
    QCOMPARE(TRep::NewTemplate(QString(), 10), 8); // an empty title is taken
    QCOMPARE(scalar(db.db(), u"select GrpId from report where Id=8"_s).toInt(), 10);
    QVERIFY(scalar(db.db(), u"select Fr3File from report where Id=8"_s).isNull());
}

void TestRepStore::groupListsByTitle()
{
    QFETCH_GLOBAL(QString, engine);
    zdtest::TestDb db(engine, zdtest::TestDb::WithSchema);
    db.db().Execute(u"delete from report"_s);
    const int b = TRep::NewTemplate(u"乙"_s, 5);
    TRep::NewTemplate(u"甲"_s, 5);
    TRep::NewTemplate(u"other"_s, 6);
    TRep::RenameTemplate(b, u"丙"_s);
    TRepSet set;
    QCOMPARE(set.OpenGroup(5), 2);
    QStringList titles;
    for (set.First(); !set.Eof(); set.Next())
        titles << set.TitleField()->AsString();
    QCOMPARE(titles, QStringList({u"丙"_s, u"甲"_s}));
    TRep::DeleteTemplate(b);
    QCOMPARE(set.OpenGroup(5), 1);
}

void TestRepStore::saveAndLoadTemplate()
{
    QFETCH_GLOBAL(QString, engine);
    zdtest::TestDb db(engine, zdtest::TestDb::WithSchema);
    const int id = TRep::NewTemplate(u"t"_s, 5);
    TRep rep;
    rep.LoadTemplate(id);
    QCOMPARE(rep.Report().Tag, id);
    QVERIFY(rep.Report().Report.IsEmpty());
    rep.Report().Report = oneText(u"hello"_s);
    QVERIFY(rep.DesignerSaveReport(false));

    TRep again;
    again.LoadTemplate(id);
    QCOMPARE(again.Report().Report, oneText(u"hello"_s));
}

// The row is deleted through a second connection between the load and the save. The save must
// return false, show one message (answered Ok) and leave the row absent rather than inserting it
// again.
void TestRepStore::saveOfDeletedTemplateIsRefused()
{
    QFETCH_GLOBAL(QString, engine);
    zdtest::TestDb db(engine, zdtest::TestDb::WithSchema);
    const int id = TRep::NewTemplate(u"t"_s, 5);
    TRep rep;
    rep.LoadTemplate(id);
    rep.Report().Report = oneText(u"x"_s);
    db.secondConnection()->Execute(u"delete from report where Id=:Id"_s, {DBParam(u"Id"_s, id)});
    zdtest::ScriptedMessages msgs;
    msgs.expect(MsgAnswer::Ok);
    QVERIFY(!rep.SaveTemplateToDB());
    QVERIFY(msgs.last().contains(u"已被其他用户删除"_s));
    QCOMPARE(scalar(db.db(), u"select count(*) from report where Id=%1"_s.arg(id)).toInt(), 0);
}

// Opening a file replaces the report's content but keeps Tag at the loaded template's id. So the
// save that follows updates that row, and the only new row is the one from NewTemplate.
void TestRepStore::openedFileReplacesContentUnderSameId()
{
    QFETCH_GLOBAL(QString, engine);
    zdtest::TestDb db(engine, zdtest::TestDb::WithSchema);
    const int before = scalar(db.db(), u"select count(*) from report"_s).toInt();
    const int id = TRep::NewTemplate(u"t"_s, 5);
    QTemporaryDir dir;
    const QString path = dir.filePath(u"t.fr3"_s);
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write(SaveReportDoc(oneText(u"from file"_s)));
    f.close();

    TRep rep;
    rep.LoadTemplate(id);
    FileAnswer answer(path);
    QVERIFY(rep.DesignerLoadReport());
    QCOMPARE(rep.Report().Tag, id);
    rep.DesignerSaveReport(false);
    QCOMPARE(scalar(db.db(), u"select count(*) from report"_s).toInt(), before + 1);
    TRep again;
    again.LoadTemplate(id);
    QCOMPARE(again.Report().Report, oneText(u"from file"_s));
}

// An XML file in another engine's format is refused with the exact message, and the report already
// in memory is left as it was.
void TestRepStore::malformedFileIsRefused()
{
    QFETCH_GLOBAL(QString, engine);
    zdtest::TestDb db(engine, zdtest::TestDb::WithSchema);
    QTemporaryDir dir;
    const QString path = dir.filePath(u"foreign.fr3"_s);
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write("<?xml version=\"1.0\"?><report><text/></report>");
    f.close();
    TRep rep;
    rep.Report().Report = oneText(u"kept"_s);
    FileAnswer answer(path);
    zdtest::ScriptedMessages msgs;
    msgs.expect(MsgAnswer::Ok);
    QVERIFY(!rep.DesignerLoadReport());
    QCOMPARE(msgs.last(), u"这不是本程序的报表样式,不能打开."_s);
    QCOMPARE(rep.Report().Report, oneText(u"kept"_s));
}

// DesignerSaveReport(true) writes only the chosen file. The database row keeps its null Fr3File,
// and the file reads back equal to the report.
void TestRepStore::saveAsWritesOnlyTheFile()
{
    QFETCH_GLOBAL(QString, engine);
    zdtest::TestDb db(engine, zdtest::TestDb::WithSchema);
    const int id = TRep::NewTemplate(u"t"_s, 5);
    TRep rep;
    rep.LoadTemplate(id);
    rep.Report().Report = oneText(u"to file"_s);
    QTemporaryDir dir;
    const QString path = dir.filePath(u"out.fr3"_s);
    FileAnswer answer(path);
    QVERIFY(rep.DesignerSaveReport(true));
    QVERIFY(scalar(db.db(), u"select Fr3File from report where Id=%1"_s.arg(id)).isNull());
    QFile f(path);
    QVERIFY(f.open(QIODevice::ReadOnly));
    TReportDoc back;
    QVERIFY(LoadReportDoc(f.readAll(), back, nullptr));
    QCOMPARE(back, oneText(u"to file"_s));
}

// The stored bytes start with the stream's signature but the rest is damaged. Loading shows one
// message and leaves an empty report still tagged with the id. That report still lays out to one
// page.
void TestRepStore::malformedStoredTemplateGivesEmptyReport()
{
    QFETCH_GLOBAL(QString, engine);
    zdtest::TestDb db(engine, zdtest::TestDb::WithSchema);
    const int id = TRep::NewTemplate(u"t"_s, 5);
    db.db().Execute(u"update report set Fr3File=:F where Id=:Id"_s, {DBParam(u"Id"_s, id)},
                    {xDBParam(u"F"_s, "ZDREPORT\x00\x01\xff\xff"_ba)});
    zdtest::ScriptedMessages msgs;
    msgs.expect(MsgAnswer::Ok);
    TRep rep;
    rep.LoadTemplate(id);
    QCOMPARE(msgs.count(), 1);
    QVERIFY(rep.Report().Report.IsEmpty());
    QCOMPARE(rep.Report().Tag, id);
    QCOMPARE(rep.Report().Prepare().size(), 1);
}

// Starting from an empty table, registering the warehouse reports and refreshing gives each of
// groups 2004 and 2108 exactly one template, titled 默认样式, whose content loads as a non-empty
// report.
void TestRepStore::defaultReportsLoadAndLayOut()
{
    QFETCH_GLOBAL(QString, engine);
    zdtest::TestDb db(engine, zdtest::TestDb::WithSchema);
    db.db().Execute(u"delete from report"_s);
    RegisterWarehouseReports();
    RefreshDefaultReports(db.db());
    TRepSet set;
    for (int group : {2004, 2108}) {
        QCOMPARE(set.OpenGroup(group), 1);
        QCOMPARE(set.TitleField()->AsString(), u"默认样式"_s);
        TRep rep;
        rep.LoadTemplate(set.IdField()->AsInteger());
        QVERIFY(!rep.Report().Report.IsEmpty());
    }
}

QTEST_MAIN(TestRepStore)
#include "test_rep_store.moc"
