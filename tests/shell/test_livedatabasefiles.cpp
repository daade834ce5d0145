// The program's open SQLite database is the engine's alone. A path the clerk chooses that is
// the database, one of its journals or a link to them is refused on every road that reads or
// writes a chosen file, before anything opens it; and the file dialogs, shown on the
// database's folder, open none of those files. Either would drop the engine's locks (on Linux
// closing any handle of a file drops every lock the process holds on it), which another
// process can see.

#include "core/Backup.h"
#include "core/Errors.h"
#include "core/LiveDatabase.h"
#include "core/exchange/DataExport.h"
#include "core/exchange/Workbook.h"
#include "core/masterdata/SupplierDocsSet.h"
#include "report/Rep.h"
#include "report/ReportPainter.h"
#include "shell/FeedbackFrm.h"
#include "shell/ShellPrompts.h"
#include "shell/admin/SupplierEditorFrm.h"
#include "tests/support/FileLocks.h"
#include "tests/support/ScriptedMessages.h"
#include "tests/support/TestDb.h"
#include "tests/support/WhenModal.h"
#include "tests/ui/GridFixture.h"
#include "ui/BugReport.h"
#include "ui/FileDialogs.h"
#include "ui/TzdDBGrid.h"
#include "ui/lists/DataExporterFrm.h"
#include "ui/lists/DataImportFrm.h"
#include "ui/report/ProjRep.h"
#include "ui/report/ReportDesignerFrm.h"

#include <QFileDialog>
#include <QFileSystemModel>
#include <QProcess>
#include <QPushButton>
#include <QSignalSpy>
#include <QtTest>

using namespace zdtest;
using namespace Qt::StringLiterals;

namespace {

// A database of the program open on a file, with its -wal and -shm beside it.
struct TLiveFile
{
    TestDb t{u"sqlite"_s, TestDb::WithSchema};
    QString db = QFileInfo(t.db().DataSource()).absoluteFilePath();
    QDir dir = QFileInfo(db).dir();

    TLiveFile() { t.db().Execute(u"insert into warehouse(Id, Name) values (2, '分仓')"_s); }
    QString path(const QString &name) const { return dir.filePath(name); }
    QByteArray digests() const;

    QByteArray before; // the files' contents before a road is taken
};

// The engine's locks that this process holds on the database and its -shm, as the system
// lists them.
QStringList heldLocks(const QString &db)
{
    QStringList held;
    for (const QString &file : {db, db + u"-shm"_s})
        if (holdsLock(QCoreApplication::applicationPid(), file))
            held << file;
    return held;
}

// The contents of the files, read by another process: a read from this one would drop the
// engine's locks.
QByteArray digests(const QStringList &files)
{
    QProcess p;
    p.start(u"sha256sum"_s, files);
    if (!p.waitForFinished(300000) || p.exitCode() != 0)
        return {};
    return p.readAllStandardOutput();
}

QByteArray TLiveFile::digests() const
{
    return ::digests({db, db + u"-wal"_s, db + u"-shm"_s});
}

// A road that takes a chosen path; what the clerk was told (empty: nothing refused).
using TRoad = std::function<QString(TLiveFile &, const QString &path)>;

QString refusalOf(const std::function<void()> &run)
{
    try {
        run();
    } catch (const ERefused &e) {
        return e.message();
    }
    return {};
}

// Report roads tell the clerk in an error box.
QString boxOf(const std::function<void()> &run)
{
    ScriptedMessages messages;
    messages.expect(MsgAnswer::Ok);
    run();
    return messages.last();
}

QString exportError(bool (*write)(const TReportPages &, const QString &, QString *),
                    const QString &path)
{
    TReportPages pages{TReportPage{QSizeF(210, 297), {}}};
    QString error;
    return write(pages, path, &error) ? QString() : error;
}

QMap<QString, TRoad> roads()
{
    static TZdClientDataSet rows;
    return {
        {u"supplier document"_s,
         [](TLiveFile &, const QString &path) {
             RSupplierDoc doc;
             doc.SupplierId = 1;
             doc.DocName = u"合同"_s;
             doc.DocFrom = path;
             return refusalOf([&] { TSupplierDocsSet::Save(doc); });
         }},
        {u"import"_s,
         [](TLiveFile &, const QString &path) { return refusalOf([&] { ReadWorkbook(path); }); }},
        {u"report template read"_s,
         [](TLiveFile &, const QString &path) {
             TRep::Hooks().openFileName = [path](const QString &, const QString &) { return path; };
             TRep rep;
             return boxOf([&] { QVERIFY(!rep.DesignerLoadReport()); });
         }},
        {u"report picture"_s,
         [](TLiveFile &, const QString &path) {
             TRep::Hooks().openFileName = [path](const QString &, const QString &) { return path; };
             TRep rep;
             TReportDesignerFrm designer(rep);
             designer.AddObject(TObjectKind::Picture);
             const QString told = boxOf([&] { designer.LoadPicture(); });
             return designer.Doc().bands[0].objects[0].picture.isEmpty() ? told : QString();
         }},
        {u"restore"_s,
         [](TLiveFile &f, const QString &path) {
             return refusalOf([&] { RestoreDatabase(f.t.db(), path); });
         }},
        {u"report template save"_s,
         [](TLiveFile &, const QString &path) {
             TRep::Hooks().saveFileName = [path](const QString &, const QString &) { return path; };
             TRep rep;
             return boxOf([&] { rep.DesignerSaveReport(true); });
         }},
        {u"report pdf"_s,
         [](TLiveFile &, const QString &path) { return exportError(ExportReportPdf, path); }},
        {u"report jpeg"_s,
         [](TLiveFile &, const QString &path) {
             TReportPages pages{TReportPage{QSizeF(210, 297), {}}};
             QString error;
             return ExportReportJpeg(pages, path, &error) ? QString() : error;
         }},
        {u"report rtf"_s,
         [](TLiveFile &, const QString &path) { return exportError(ExportReportRtf, path); }},
        {u"report excel"_s,
         [](TLiveFile &, const QString &path) { return exportError(ExportReportXlsx, path); }},
        {u"data export"_s,
         [](TLiveFile &, const QString &path) {
             return refusalOf([&] { ExportToFile(path, TExportFormat::Csv, {}, rows); });
         }},
        {u"data export excel"_s,
         [](TLiveFile &, const QString &path) {
             return refusalOf([&] { WriteXlsx(path, {}, rows); });
         }},
        {u"backup"_s,
         [](TLiveFile &f, const QString &path) {
             return refusalOf([&] { BackupDatabase(f.t.db(), path); });
         }},
        {u"feedback save"_s,
         [](TLiveFile &f, const QString &path) {
             BugReportSettings().url.clear();
             ShellPrompts().chooseSaveFile = [path](QWidget *, const QString &) { return path; };
             ScriptedMessages messages;
             messages.expect(MsgAnswer::Yes); // save the unsent text to a file
             TFeedbackFrm frm;
             frm.show();
             // The form has read what it shows; the files are taken as they are now.
             f.before = f.digests();
             frm.OkBtn1()->click();
             ResetShellPrompts();
             return messages.count() == 2 && frm.isVisible() ? messages.last() : QString();
         }},
    };
}

// Shows the dialog of a road, then the database's folder in it, until Qt's file list has
// read that folder; then cancels it.
using TDialogRoad = std::function<void()>;

QMap<QString, TDialogRoad> dialogRoads()
{
    return {
        {u"pdf export"_s, [] { TRep::Hooks().saveFileName(u"PDF文件|*.pdf"_s, u"pdf"_s); }},
        {u"report open"_s, [] { TRep::Hooks().openFileName(u"报表文件|*.fr3"_s, u"fr3"_s); }},
        {u"excel export"_s,
         [] {
             TGridLines lines;
             fillLines(lines);
             TzdDBGrid grid;
             grid.SetDataSet(&lines);
             GridExportToExcel(grid);
             grid.SetDataSet(nullptr);
         }},
        {u"import"_s,
         [] {
             TDataImportFrm frm;
             frm.Button1Click();
         }},
        {u"supplier document"_s, [] { TSupDocsEditorFrm::FileChooser()(nullptr); }},
        {u"backup"_s, [] { ShellPrompts().chooseBackupFile(nullptr, QString(), true); }},
        {u"restore"_s, [] { ShellPrompts().chooseBackupFile(nullptr, QString(), false); }},
        {u"backup folder"_s, [] { ShellPrompts().chooseDirectory(nullptr, QDir::homePath()); }},
        {u"feedback save"_s,
         [] { ShellPrompts().chooseSaveFile(nullptr, QDir::homePath() + u"/feedback.txt"_s); }},
        {u"tools program"_s, [] { ShellPrompts().chooseFile(nullptr); }},
    };
}

} // namespace

class TestLiveDatabaseFiles : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        QVERIFY2(!QStandardPaths::findExecutable(u"sha256sum"_s).isEmpty(), "sha256sum needed");
    }
    void cleanup()
    {
        TRep::Hooks() = {};
        ResetShellPrompts();
    }

    void liveFilesTold_data();
    void liveFilesTold();
    void chosenPathsRefused_data();
    void chosenPathsRefused();
    void dialogsKeepTheLocks_data();
    void dialogsKeepTheLocks();
    void dialogWithoutFolderStartsAtHome_data();
    void dialogWithoutFolderStartsAtHome();
};

// Which paths are the open database's files, decided from names and the file system's
// records alone.
void TestLiveDatabaseFiles::liveFilesTold_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<bool>("live");
    QTest::newRow("database") << "test.db" << true;
    QTest::newRow("wal") << "test.db-wal" << true;
    QTest::newRow("shm") << "test.db-shm" << true;
    QTest::newRow("journal not there yet") << "test.db-journal" << true;
    QTest::newRow("through a dot folder") << "sub/../test.db" << true;
    QTest::newRow("link to the database") << "link.db" << true;
    QTest::newRow("link to the wal") << "link.wal" << true;
    QTest::newRow("hard link") << "hard.db" << true;
    QTest::newRow("link to a journal not there") << "dangling" << true;
    QTest::newRow("another file") << "other.txt" << false;
    QTest::newRow("a new name") << "new.pdf" << false;
    QTest::newRow("a copy's name") << "copy.db" << false;
    QTest::newRow("a name that begins alike") << "test.db-walx" << false;
}

void TestLiveDatabaseFiles::liveFilesTold()
{
    QFETCH(QString, path);
    QFETCH(bool, live);
    TLiveFile f;
    QCOMPARE(QFileInfo(f.db).fileName(), u"test.db"_s);
    QVERIFY(f.dir.mkpath(u"sub"_s));
    QVERIFY(QFile::link(f.db, f.path(u"link.db"_s)));
    QVERIFY(QFile::link(f.db + u"-wal"_s, f.path(u"link.wal"_s)));
    QVERIFY(QFile::link(f.db + u"-journal"_s, f.path(u"dangling"_s)));
    QVERIFY(::link(QFile::encodeName(f.db).constData(),
                   QFile::encodeName(f.path(u"hard.db"_s)).constData()) == 0);
    QFile other(f.path(u"other.txt"_s));
    QVERIFY(other.open(QIODevice::WriteOnly));
    other.close();
    const QStringList held = heldLocks(f.db);
    QCOMPARE(IsLiveDatabaseFile(f.path(path)), live);
    QCOMPARE(LiveDatabaseRefusal(f.path(path)).isEmpty(), !live);
    QCOMPARE(heldLocks(f.db), held);
}

void TestLiveDatabaseFiles::chosenPathsRefused_data()
{
    QTest::addColumn<QString>("road");
    QTest::addColumn<QString>("file");
    for (const QString &road : roads().keys())
        for (const char *file : {"test.db", "test.db-wal", "test.db-shm", "link.db"})
            QTest::newRow(qPrintable(road + u' ' + QLatin1String(file)))
                << road << QString::fromLatin1(file);
}

// Each road refuses the path before opening it: the clerk is told which file, the files are
// as they were and the engine keeps its locks.
void TestLiveDatabaseFiles::chosenPathsRefused()
{
    QFETCH(QString, road);
    QFETCH(QString, file);
    TLiveFile f;
    QVERIFY(QFile::link(f.db, f.path(u"link.db"_s)));
    f.before = f.digests();
    QVERIFY(!f.before.isEmpty());
    const QStringList held = heldLocks(f.db);
    QVERIFY2(held.contains(f.db + u"-shm"_s), "the engine holds no lock to keep");

    const QString told = roads().value(road)(f, f.path(file));
    QVERIFY2(told.contains(QDir::toNativeSeparators(f.path(file))), qPrintable(told));
    QVERIFY2(told.contains(u"正在使用的数据库文件"_s), qPrintable(told));
    QCOMPARE(f.digests(), f.before);
    QCOMPARE(heldLocks(f.db), held);
    QVERIFY(!QFileInfo::exists(f.path(file) + u".part"_s));
    // The database still takes what is written, as it was: the row written at the start
    // and this one.
    f.t.db().Execute(u"insert into warehouse(Id, Name) values (3, '三仓')"_s);
    QCOMPARE(queryInt(f.t.db(), u"select count(*) from warehouse where Id in (2, 3)"_s), 2);
}

void TestLiveDatabaseFiles::dialogsKeepTheLocks_data()
{
    QTest::addColumn<QString>("road");
    for (const QString &road : dialogRoads().keys())
        QTest::newRow(qPrintable(road)) << road;
}

// Every file dialog of the program, shown on the database's folder and cancelled, leaves
// the engine's locks in place: it told the files' types by their names.
void TestLiveDatabaseFiles::dialogsKeepTheLocks()
{
    QFETCH(QString, road);
    TLiveFile f;
    InstallReportPrinting();
    const QStringList held = heldLocks(f.db);
    QVERIFY2(held.contains(f.db + u"-shm"_s), "the engine holds no lock to keep");
    bool listed = false;
    WhenModal<QFileDialog> onDialog([&](QFileDialog *dialog) {
        auto *files = dialog->findChild<QFileSystemModel *>();
        QVERIFY(files);
        QSignalSpy loaded(files, &QFileSystemModel::directoryLoaded);
        dialog->setDirectory(f.dir);
        QTRY_VERIFY_WITH_TIMEOUT(loaded.contains(QVariantList{f.dir.absolutePath()}), 60000);
        listed = true;
        dialog->reject();
    });
    dialogRoads().value(road)();
    QVERIFY(onDialog.seen());
    QVERIFY(listed);
    QCOMPARE(heldLocks(f.db), held);
}

void TestLiveDatabaseFiles::dialogWithoutFolderStartsAtHome_data()
{
    QTest::addColumn<QString>("road");
    for (const char *road : {"pdf export", "report open", "excel export", "import",
                             "supplier document", "tools program"})
        QTest::newRow(road) << QString::fromLatin1(road);
}

// A dialog given no folder starts in the user's home folder, not in the folder the last
// dialog showed (here the database's).
void TestLiveDatabaseFiles::dialogWithoutFolderStartsAtHome()
{
    QFETCH(QString, road);
    TLiveFile f;
    InstallReportPrinting();
    {
        WhenModal<QFileDialog> seeFolder([](QFileDialog *dialog) { dialog->reject(); });
        AskOpenFileName(nullptr, QString(), f.dir.path());
        QVERIFY(seeFolder.seen());
    }
    QString started;
    WhenModal<QFileDialog> onDialog([&](QFileDialog *dialog) {
        started = dialog->directory().absolutePath();
        dialog->reject();
    });
    dialogRoads().value(road)();
    QVERIFY(onDialog.seen());
    QCOMPARE(started, QDir(QDir::homePath()).absolutePath());
}

QTEST_MAIN(TestLiveDatabaseFiles)
#include "test_livedatabasefiles.moc"
