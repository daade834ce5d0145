/*
 * For each dialog that takes a path, feeds an empty, missing or unreadable path or a folder
 * through the dialog's own entry point, and checks that it shows the single expected sentence,
 * throws nothing, does not go on, and leaves the temporary folder unchanged. dialogs() maps a name
 * to a TPathDialog whose give lambda installs a path hook (file chooser, ShellPrompts or
 * TRep::Hooks) or fills a field, then presses the handler; cleanup resets those hooks between
 * rows. The expected text comes from shared sentence patterns, replaced by a dialog's own words
 * where given. A second test runs an upgrade script whose first line names an old database in the
 * same wrong states.
 */
#include "core/Database.h"
#include "core/Upgrade.h"
#include "core/masterdata/SupplierDocsSet.h"
#include "core/schema/SchemaChanges.h"
#include "report/Rep.h"
#include "shell/BackupFrm.h"
#include "shell/FeedbackFrm.h"
#include "shell/ShellPrompts.h"
#include "shell/admin/SupplierEditorFrm.h"
#include "tests/support/DamagedFiles.h"
#include "tests/support/ScriptedMessages.h"
#include "tests/support/TestDb.h"
#include "ui/BugReport.h"
#include "ui/lists/DataExporterFrm.h"
#include "ui/lists/DataImportFrm.h"
#include "ui/lists/Lists.h"
#include "ui/report/ReportDesignerFrm.h"
#include "ui/report/ReportPreviewFrm.h"

#include <QDir>
#include <QDirIterator>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTemporaryDir>
#include <QtTest>
#include <functional>
#include <sys/stat.h>
#include <unistd.h>

using namespace Qt::StringLiterals;
using namespace zdtest;

namespace {

// Read dialogs get an existing file for the missing and unreadable cases; write dialogs get a path
// in a missing folder or in a folder they may not write.
enum class TUse { Read, Write };

// A dialog a clerk gives a path in: what it reads or writes, the thing its words ask for,
// and the road that hands it the path (true when it went on to store or read anything).
struct TPathDialog
{
    TUse use;
    QString what;
    // Whether an empty path is the file dialog cancelled (nothing to say) or typed.
    bool emptyIsCancel;
    // Every row must return false: a true means the dialog stored or read despite the bad path.
    std::function<bool(const QString &path)> give;
    // The dialog's established words where it has them for a case ("missing", "empty").
    QMap<QString, QString> ownWords;
    // Questions answered before the path is asked for.
    QList<MsgAnswer> before = {};
};

// Lists every entry below dir, hidden ones included, sorted, so two listings compare equal only
// when no entry was added, removed or renamed.
QStringList entriesOf(const QString &dir)
{
    QStringList out;
    QDirIterator it(dir, QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot,
                    QDirIterator::Subdirectories);
    while (it.hasNext())
        out << it.next();
    out.sort();
    return out;
}

QMap<QString, TPathDialog> dialogs()
{
    // Replaces the backup file prompt with one that returns path; both backup rows use it.
    const auto chooseBackup = [](const QString &path) {
        ShellPrompts().chooseBackupFile = [path](QWidget *, const QString &, bool) { return path; };
    };
    return {
        {u"supplier document"_s,
         {TUse::Read,
          u"要保存的文档文件"_s,
          false,
          [](const QString &path) {
              // Set before the editor is built and cleared afterwards, so no later row inherits
              // this chooser.
              TSupDocsEditorFrm::FileChooser() = [path](QWidget *) { return path; };
              TSupDocsEditorFrm frm;
              RSupplierDoc doc;
              doc.dlId = 0;
              frm.SetDoc(doc);
              // With an empty path the chooser is never called and the document has no file, so
              // Button2Click is what must refuse it.
              if (!path.isEmpty())
                  frm.Button1Click();
              bool stored = false;
              // stored turns true only if saving gets as far as the save callback.
              frm.OnSave = [&stored](RSupplierDoc &) { return stored = true; };
              frm.Button2Click();
              TSupDocsEditorFrm::FileChooser() = {};
              return stored;
          },
          {}}},
        {u"import"_s,
         {TUse::Read,
          u"要导入的Excel文件"_s,
          false,
          [](const QString &path) {
              TDataImportFrm frm;
              frm.edtExcelFile1()->setText(path);
              frm.Button3Click();
              // Always false: refusal is judged by the message and the untouched folder.
              return false;
          },
          {{u"missing"_s, u"\r\n源文件%1不存在,请检查."_s}}}},
        {u"export"_s,
         {TUse::Write,
          u"要导出的文件"_s,
          false,
          [](const QString &path) {
              TClientList rows;
              TDataExporterFrm frm(&rows);
              auto *available = frm.findChild<QListWidget *>(u"ListBox1"_s);
              // Picks the first column, moves on, chooses CSV, types the path and moves on again,
              // the step where the path is checked.
              available->setCurrentRow(0);
              frm.AddBtn1Click();
              frm.NxtBtn1Click();
              frm.RadioGroup1Click(3); // CSV
              frm.findChild<QLineEdit *>(u"edtFileName1"_s)->setText(path);
              frm.NxtBtn1Click();
              return false;
          },
          {{u"empty"_s, u"必须指定要导出的文件位置."_s}}}},
        {u"backup target"_s,
         {TUse::Write,
          u"备份文件"_s,
          true,
          [chooseBackup](const QString &path) {
              chooseBackup(path);
              TFrmBackup frm;
              frm.Button3Click();
              return false;
          },
          {}}},
        {u"restore source"_s,
         {TUse::Read,
          u"要恢复的备份文件"_s,
          true,
          [chooseBackup](const QString &path) {
              chooseBackup(path);
              TFrmBackup frm;
              frm.Restore();
              return false;
          },
          {}}},
        {u"report open"_s,
         {TUse::Read,
          u"要打开的报表样式文件"_s,
          true,
          [](const QString &path) {
              TRep::Hooks().openFileName = [path](const QString &, const QString &) {
                  return path;
              };
              TRep rep;
              return rep.DesignerLoadReport();
          },
          {}}},
        {u"report save"_s,
         {TUse::Write,
          u"保存报表样式的文件"_s,
          true,
          [](const QString &path) {
              TRep::Hooks().saveFileName = [path](const QString &, const QString &) {
                  return path;
              };
              TRep rep;
              rep.DesignerSaveReport(true);
              return false;
          },
          {}}},
        {u"report export"_s,
         {TUse::Write,
          u"导出的文件"_s,
          true,
          [](const QString &path) {
              TRep::Hooks().saveFileName = [path](const QString &, const QString &) {
                  return path;
              };
              // A single blank page of size 210 by 297 is enough to reach the export path check.
              TReportPreviewFrm preview(TReportPages{TReportPage{QSizeF(210, 297), {}}});
              preview.Export(u"pdf"_s);
              return false;
          },
          {}}},
        {u"designer picture"_s,
         {TUse::Read,
          u"图片文件"_s,
          true,
          [](const QString &path) {
              TRep rep;
              TReportDesignerFrm designer(rep);
              designer.AddBand(TBandKind::MasterData);
              designer.AddObject(TObjectKind::Picture);
              TRep::Hooks().openFileName = [path](const QString &, const QString &) {
                  return path;
              };
              designer.LoadPicture();
              return false;
          },
          {}}},
        {u"feedback save"_s,
         {TUse::Write,
          u"保存反馈内容的文件"_s,
          true,
          [](const QString &path) {
              // With no URL the form cannot send, so the Yes answered first accepts the offer to
              // save the text and chooseSaveFile supplies the path; a form still visible means it
              // did not go on.
              BugReportSettings().url.clear();
              ShellPrompts().chooseSaveFile = [path](QWidget *, const QString &) { return path; };
              TFeedbackFrm frm;
              frm.show();
              frm.OkBtn1()->click();
              return !frm.isVisible();
          },
          {},
          {MsgAnswer::Yes}}}, // the offer to save the unsent text
    };
}

} // namespace

// Every dialog that takes a file or a folder answers an empty, missing, unreadable path or a
// folder with a sentence that says what to choose: no fault box, no exception, nothing written.
class TestPathDialogs : public QObject
{
    Q_OBJECT

private slots:
    void cleanup()
    {
        ResetShellPrompts();
        TRep::Hooks() = {};
    }
    void wrongPathsAnswered_data();
    void wrongPathsAnswered();
    void upgradeScriptsOldFile_data();
    void upgradeScriptsOldFile();
};

void TestPathDialogs::wrongPathsAnswered_data()
{
    QTest::addColumn<QString>("dialog");
    QTest::addColumn<QString>("slip");
    // One row per dialog and slip, in the map's sorted key order.
    for (const QString &d : dialogs().keys())
        for (const char *slip : {"empty", "missing", "unreadable", "folder"})
            QTest::addRow("%s, %s", qPrintable(d), slip) << d << QString::fromLatin1(slip);
}

void TestPathDialogs::wrongPathsAnswered()
{
    QFETCH(QString, dialog);
    QFETCH(QString, slip);
    // The same on either engine: what the clerk gave is refused before the database is asked.
    TestDb t(u"sqlite"_s, TestDb::WithSchema);
    const TPathDialog d = dialogs().value(dialog);
    QTemporaryDir dir;
    // A file of the kind asked for, where a file is read; a folder that holds one.
    const QString file = dir.filePath(u"given.fr3"_s);
    const QString folder = dir.filePath(u"folder"_s);
    QVERIFY(QDir().mkpath(folder));
    QString path, expected;
    // Root ignores mode bits, so chmod alone cannot refuse it; WithoutWriteRight then also covers
    // the whole temporary folder.
    const bool asRoot = ::geteuid() == 0;
    std::unique_ptr<WithoutWriteRight> rights;
    const QString native = QDir::toNativeSeparators(file);
    if (slip == u"empty"_s) {
        // A cancelled file dialog says nothing; a typed empty path asks the clerk to choose first.
        expected = d.emptyIsCancel ? QString() : u"请先选择%1."_s.arg(d.what);
    } else if (slip == u"folder"_s) {
        path = folder;
        expected = u"%1 是一个文件夹, 不是文件.\r\n请选择%2."_s.arg(
            QDir::toNativeSeparators(folder), d.what);
    } else if (d.use == TUse::Read) {
        path = file;
        if (slip == u"missing"_s) {
            expected = u"文件 %1 不存在.\r\n请重新选择%2."_s.arg(native, d.what);
        } else {
            QFile f(file);
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write("x");
            f.close();
            QVERIFY(::chmod(QFile::encodeName(file).constData(), 0) == 0);
            expected = u"没有读取文件 %1 的权限.\r\n请选择%2."_s.arg(native, d.what);
        }
    } else if (slip == u"missing"_s) {
        path = dir.filePath(u"gone/given.fr3"_s);
        expected = u"文件夹 %1 不存在.\r\n请为%2选择一个已有的文件夹."_s.arg(
            QDir::toNativeSeparators(dir.filePath(u"gone"_s)), d.what);
    } else {
        // An unwritable target: WithoutWriteRight below withholds rights on folder for write
        // dialogs.
        path = folder + u"/given.fr3"_s;
        expected = u"没有写入 %1 的权限.\r\n请为%2选择别的位置."_s.arg(
            QDir::toNativeSeparators(path), d.what);
    }
    // A dialog's own words replace the shared sentence; their %1 takes the path as given, without
    // native separators.
    if (d.ownWords.contains(slip)) {
        expected = d.ownWords.value(slip);
        if (expected.contains(u"%1"_s))
            expected = expected.arg(path);
    }
    if (dialog == u"feedback save"_s && !expected.isEmpty())
        expected += u"\r\n反馈内容仍保留在表单中."_s;
    // Snapshot taken after all setup, so only what the dialog writes can differ.
    const QStringList before = entriesOf(dir.path());

    ScriptedMessages msgs;
    for (MsgAnswer a : d.before)
        msgs.expect(a);
    bool went = false;
    QString thrown;
    {
        // Root reads and writes whatever the modes say: the clerk's refusal is nobody's.
        if (slip == u"unreadable"_s)
            rights = std::make_unique<WithoutWriteRight>(
                d.use == TUse::Write ? QStringList{folder} : QStringList{},
                asRoot ? QStringList{dir.path()} : QStringList{});
        // Any exception is caught and turned into text so the check below fails with it instead of
        // ending the test.
        try {
            went = d.give(path);
        } catch (const std::exception &e) {
            thrown = QString::fromUtf8(e.what());
        } catch (...) {
            thrown = u"?"_s;
        }
        // Rights are restored before any QVERIFY can return early, so the folders stay removable.
        rights.reset();
    }
    QFile::setPermissions(file, QFile::ReadOwner | QFile::WriteOwner);
    QVERIFY2(thrown.isEmpty(), qPrintable(thrown));
    QVERIFY(!went);
    // Messages answering the questions queued beforehand are skipped; what remains must be exactly
    // the expected sentence.
    const QStringList told = msgs.shown().mid(d.before.size());
    if (expected.isEmpty()) {
        QCOMPARE(told, QStringList{});
    } else {
        QCOMPARE(told, QStringList{expected});
        // The refusal must be a statement, not a question the clerk would have to answer.
        QVERIFY(msgs.lastRequest().kind != MsgKind::Question);
    }
    QCOMPARE(entriesOf(dir.path()), before);
}

// The old database an upgrade script names on its first line: missing (the dialog's
// established words), a folder or a file it cannot read.
void TestPathDialogs::upgradeScriptsOldFile_data()
{
    QTest::addColumn<QString>("slip");
    for (const char *slip : {"missing", "unreadable", "folder"})
        QTest::newRow(slip) << QString::fromLatin1(slip);
}

void TestPathDialogs::upgradeScriptsOldFile()
{
    QFETCH(QString, slip);
    // The target database; the old file the script names is separate, in dir.
    TestDb t(u"sqlite"_s, TestDb::WithSchema); // an old database file
    QTemporaryDir dir;
    const QString old = dir.filePath(u"old.db"_s);
    QString expected;
    if (slip == u"missing"_s) {
        expected = u"旧版数据库文件不存在:"_s + old;
    } else if (slip == u"folder"_s) {
        QVERIFY(QDir().mkpath(old));
        expected = u"%1 是一个文件夹, 不是文件.\r\n请选择旧版数据库文件 (脚本的第一行)."_s.arg(
            QDir::toNativeSeparators(old));
    } else {
        QFile f(old);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.close();
        QVERIFY(::chmod(QFile::encodeName(old).constData(), 0) == 0);
        expected = u"没有读取文件 %1 的权限.\r\n请选择旧版数据库文件 (脚本的第一行)."_s.arg(
            QDir::toNativeSeparators(old));
    }
    ScriptedMessages msgs;
    bool ran = true;
    {
        std::unique_ptr<WithoutWriteRight> rights;
        // Only root needs the guard, since chmod 0 already refuses other users.
        if (slip == u"unreadable"_s && ::geteuid() == 0)
            rights = std::make_unique<WithoutWriteRight>(QStringList{}, QStringList{dir.path()});
        // The script names old.db, which is resolved against this folder, so the messages carry
        // dir's full path.
        TUpgradeRunner runner(t.db(), dir.path());
        ran = runner.RunScript(u"old.db\ncreate table upgraded (Id integer)"_s, false);
    }
    QVERIFY(!ran);
    QCOMPARE(msgs.shown(), QStringList{expected});
    // The table the script's second line would create must be absent, proving the script stopped
    // at the first line.
    QVERIFY(!HasTable(t.db(), u"upgraded"_s));
}

QTEST_MAIN(TestPathDialogs)
#include "test_pathdialogs.moc"
