/*
 * Drives the shell's administration windows (backup settings, backup and restore, upgrade scripts,
 * data clearing, the welcome and tips pages, tool links and the feedback form) against a fresh
 * database, once per engine row. Before each test, init swaps the shell prompts for lambdas that
 * count restarts instead of restarting and answer file and text questions from m_file and m_input.
 * Modal dialogs are answered by a ModalDriver and message boxes by ScriptedMessages, which records
 * each text shown and replies with the answers queued by expect. Widgets are reached by object
 * name through child.
 */
#include "core/AppSettings.h"
#include "core/Backup.h"
#include "core/Company.h"
#include "core/Errors.h"
#include "core/KeyValue.h"
#include "core/SettingsKeys.h"
#include "core/ToolLink.h"
#include "shell/BackupFrm.h"
#include "shell/ClearDataFrm.h"
#include "shell/FeedbackFrm.h"
#include "shell/ShellPrompts.h"
#include "shell/TipsFrm.h"
#include "shell/ToolsFrm.h"
#include "shell/UpgradeFrm.h"
#include "shell/WelcomeFrm.h"
#include "tests/shell/ModalDriver.h"
#include "tests/support/LocalHttpServer.h"
#include "tests/support/ProgramFolder.h"
#include "tests/support/ScriptedMessages.h"
#include "tests/support/TestDb.h"
#include "ui/BugReport.h"
#include "ui/DesktopOpen.h"
#include "ui/TzdEdit.h"
#include "ui/TzdMemo.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QListWidget>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QtTest>
#include <memory>

namespace {

// Stops the whole run with qFatal when the name is not found, so a renamed widget fails loudly
// instead of crashing later on a null pointer.
template <class T> T *child(QWidget *w, const char *name)
{
    T *c = w->findChild<T *>(QLatin1String(name));
    if (!c)
        qFatal("no child %s", name);
    return c;
}

} // namespace

class TestAdminWindows : public QObject
{
    Q_OBJECT

    int m_restarts = 0;
    // Returned unchanged by every file prompt; an empty string stands for the user choosing
    // nothing.
    QString m_file;      // what the file prompts answer
    // inputQuery consumes it front first, so a test queues one answer per expected question.
    QStringList m_input; // what the text prompts answer, in turn

private slots:
    // Each test runs once for every engine row added here; webAddresses reads the row as `engine`
    // through QFETCH_GLOBAL.
    void initTestCase_data() { zdtest::addEngineRows(); }
    // Settings and prompts are reset before every test so that one test's answers or stored values
    // cannot leak into the next.
    void init()
    {
        ResetAppSettings();
        ResetShellPrompts();
        m_restarts = 0;
        m_file.clear();
        m_input.clear();
        TShellPrompts &p = ShellPrompts();
        // Counting instead of restarting lets the tests assert how many restarts each action would
        // have caused.
        p.restart = [this] { ++m_restarts; };
        p.chooseBackupFile = [this](QWidget *, const QString &, bool) { return m_file; };
        p.chooseFile = [this](QWidget *) { return m_file; };
        p.inputQuery = [this](QWidget *, const QString &, const QString &, QString &value) {
            // With nothing queued, the prompt reports false, just as if the user had cancelled it.
            if (m_input.isEmpty())
                return false;
            value = m_input.takeFirst();
            return true;
        };
    }
    // The prompt lambdas capture this, and some tests capture their own locals by reference, so
    // they are dropped after every test.
    void cleanup() { ResetShellPrompts(); }

    // OK stores the schedule and the folder with its separator; Cancel stores nothing.
    void backupSettings()
    {
        ZD_FRESH_SCHEMA_DB(t);
        zdtest::ScriptedMessages messages;
        {
            // The driver's handler plays the user. It checks the initial schedule 0, picks the
            // third radio button, types the folder without a trailing slash and presses OK. Each
            // driver sits in its own block so that its timer stops before the next dialog opens.
            zdtest::ModalDriver driver([](QDialog *d, int) {
                auto *frm = qobject_cast<TFrmBackup *>(d);
                QCOMPARE(frm->Schedule(), 0);
                child<QRadioButton>(frm, "RadioButton3")->click();
                child<TzdEdit>(frm, "edtBackDir1")->setText(QStringLiteral("/srv/bak"));
                frm->OkBtn1()->click();
            });
            QVERIFY(TFrmBackup::EditBackupSettings(nullptr));
        }
        TBackupSettings s = LoadBackupSettings(t.db());
        // The third radio button is stored as TypeId 2, and the folder gains its separator:
        // "/srv/bak" is stored as "/srv/bak/".
        QCOMPARE(s.TypeId, 2);
        QCOMPARE(s.BackDir, QStringLiteral("/srv/bak/"));
        {
            // The stored values are shown again. Changing the choice and then cancelling must
            // leave TypeId at 2, and no message may be shown.
            zdtest::ModalDriver driver([](QDialog *d, int) {
                auto *frm = qobject_cast<TFrmBackup *>(d);
                QCOMPARE(frm->Schedule(), 2);
                QCOMPARE(frm->BackDir(), QStringLiteral("/srv/bak/"));
                child<QRadioButton>(frm, "RadioButton1")->click();
                frm->CancelBtn1()->click();
            });
            QVERIFY(!TFrmBackup::EditBackupSettings(nullptr));
        }
        QCOMPARE(LoadBackupSettings(t.db()).TypeId, 2);
        QCOMPARE(messages.count(), 0);
    }

    // With the folder left empty the backups go to the data folder, which the box, the
    // empty folder box and the backup prompt name; never to the working folder.
    void backupFolderLeftEmpty()
    {
        ZD_FRESH_SCHEMA_DB(t);
        zdtest::ProgramFolder program;
        // The trailing slash makes the expected paths plain concatenations, such as folder +
        // "bak20240305.bak".
        const QString folder = program.path() + QLatin1Char('/');
        zdtest::ScriptedMessages messages;
        {
            zdtest::ModalDriver driver([&](QDialog *d, int) {
                auto *frm = qobject_cast<TFrmBackup *>(d);
                auto *edit = child<TzdEdit>(frm, "edtBackDir1");
                QVERIFY(edit->text().isEmpty());
                QVERIFY(edit->placeholderText().contains(QDir::toNativeSeparators(folder)));
                child<QRadioButton>(frm, "RadioButton2")->click();
                frm->OkBtn1()->click();
            });
            QVERIFY(TFrmBackup::EditBackupSettings(nullptr));
        }
        // OK with an empty folder shows exactly one message, which names the data folder in native
        // separators.
        QCOMPARE(messages.shown(),
                 QStringList{QStringLiteral("\r\n没有填写备份目录,自动备份将写入数据文件夹:\r\n") +
                             QDir::toNativeSeparators(folder) + QStringLiteral("\t")});
        const QDate day(2024, 3, 5);
        // The automatic backup is named from the day: 2024-03-05 gives bak20240305.bak inside the
        // data folder.
        QCOMPARE(AutoBackup(t.db(), day), folder + QStringLiteral("bak20240305.bak"));
        QVERIFY(QFile::exists(folder + QStringLiteral("bak20240305.bak")));

        QString startedIn;
        // The chooser records the folder it was opened in and returns nothing, so the backup
        // button does no work and shows no second message.
        ShellPrompts().chooseBackupFile = [&](QWidget *, const QString &dir, bool) {
            startedIn = dir;
            return QString();
        };
        TFrmBackup frm;
        child<QPushButton>(&frm, "Button3")->click();
        QCOMPARE(startedIn, folder);
        QCOMPARE(messages.count(), 1);
    }

    // "备份" reports success only after a backup that worked; "恢复" asks, restores and
    // restarts the program; a bad file is reported and nothing restarts.
    void backupAndRestoreButtons()
    {
        ZD_FRESH_SCHEMA_DB(t);
        QTemporaryDir dir;
        TFrmBackup frm;
        zdtest::ScriptedMessages messages;
        // A path whose parent folder does not exist is refused with a message naming that folder
        // ("no/such"), not the file.
        m_file = dir.filePath(QStringLiteral("no/such/a.bak"));
        frm.Button3Click();
        QCOMPARE(messages.count(), 1);
        // A folder that is not there is named before anything is tried.
        QCOMPARE(messages.last(),
                 QStringLiteral("文件夹 %1 不存在.\r\n请为备份文件选择一个已有的文件夹.")
                     .arg(QDir::toNativeSeparators(dir.filePath(QStringLiteral("no/such")))));

        m_file = dir.filePath(QStringLiteral("a.bak"));
        frm.Button3Click();
        QCOMPARE(messages.last(), QStringLiteral("\r\n备份操作执行成功!"));
        QVERIFY(QFile::exists(m_file));

        // The row is inserted after the backup was taken, so a real restore must remove it again.
        t.db().Execute(QStringLiteral("insert into warehouse(Id, Name) values (1, 'x')"));
        // Cancelling the confirmation leaves the data untouched and does not restart.
        messages.expect(MsgAnswer::Cancel);
        frm.Restore();
        QCOMPARE(zdtest::queryInt(t.db(), QStringLiteral("select count(*) from warehouse")), 1);
        QCOMPARE(m_restarts, 0);

        messages.expect(MsgAnswer::Ok);
        frm.Restore();
        // mid(2) skips the two backup messages. The confirmation text appears twice, once for the
        // cancelled attempt and once for this one, followed by the success text.
        QCOMPARE(messages.shown().mid(2),
                 (QStringList{QStringLiteral("\r\n您确定要进行数据恢复操作吗?\t"),
                              QStringLiteral("\r\n您确定要进行数据恢复操作吗?\t"),
                              QStringLiteral("\r\n恢复操作执行成功,软件将重新启动!")}));
        QCOMPARE(zdtest::queryInt(t.db(), QStringLiteral("select count(*) from warehouse")), 0);
        QCOMPARE(m_restarts, 1);

        // A file that is not a backup must produce the restore error, and the restart count must
        // stay at 1.
        QFile bad(dir.filePath(QStringLiteral("bad.bak")));
        QVERIFY(bad.open(QIODevice::WriteOnly));
        bad.write("not a backup");
        bad.close();
        m_file = bad.fileName();
        messages.expect(MsgAnswer::Ok);
        frm.Restore();
        QVERIFY(messages.last().startsWith(QStringLiteral("\r\n恢复时,备份文件")));
        QCOMPARE(m_restarts, 1);
    }

    // The upgrade page runs the chosen version's script for real and restarts; the
    // editor's test rolls back; deleting in the editor and cancelling keeps the version.
    void upgrade()
    {
        ZD_FRESH_SCHEMA_DB(t);
        // Each upgrade row holds a version and a script whose first line comes before the SQL it
        // runs.
        QList<RUpgrade> rows{
            {0, QStringLiteral("v1"),
             QStringLiteral("zdstore\ninsert into warehouse(Id, Name) values (1, 'up')")}};
        SaveUpgrades(t.db(), rows, {});
        zdtest::ScriptedMessages messages;
        {
            TDBUpgradeFrm frm(nullptr, TDBUpgradeFrm::UpgradePage);
            QCOMPARE(frm.windowTitle(), QStringLiteral("数据升级"));
            auto *ok = child<QPushButton>(&frm, "Button1");
            // OK stays disabled until a version is chosen in the combo box.
            QVERIFY(!ok->isEnabled());
            auto *config = child<QPushButton>(&frm, "btnConfig1");
            // The configuration button is checked as hidden before each of the three
            // double-clicks, so it must appear only after the third.
            for (int i = 0; i < 3; ++i) {
                QVERIFY(config->isHidden());
                frm.Image1DblClick();
            }
            QVERIFY(!config->isHidden());
            child<QComboBox>(&frm, "cbVers1")->setCurrentIndex(0);
            QVERIFY(ok->isEnabled());
            ok->click();
            QCOMPARE(messages.last(), QStringLiteral("\r\n恭喜! 数据库升级成功,软件将重新启动!"));
            // Told it succeeded, the bar stands full.
            auto *bar = child<QProgressBar>(&frm, "ProgressBar1");
            QCOMPARE(bar->value(), bar->maximum());
            QCOMPARE(m_restarts, 1);
            // One warehouse row shows that the script really ran and committed.
            QCOMPARE(zdtest::queryInt(t.db(), QStringLiteral("select count(*) from warehouse")), 1);
        }
        {
            TDBUpgradeFrm frm(nullptr, TDBUpgradeFrm::EditPage);
            QCOMPARE(frm.windowTitle(), QStringLiteral("升级配置"));
            auto *list = child<QListWidget>(&frm, "lbVers1");
            auto *memo = child<TzdMemo>(&frm, "mmSqls1");
            // The script box is read-only until a version is selected in the list.
            QVERIFY(memo->isReadOnly());
            frm.TestAction4Execute();
            QCOMPARE(messages.last(), QStringLiteral("必须选择一个版本"));
            list->setCurrentRow(0);
            memo->setPlainText(
                QStringLiteral("zdstore\ninsert into warehouse(Id, Name) values (2, 'test')"));
            // A successful test must roll back, so the count stays at the one row left by the real
            // upgrade.
            frm.TestAction4Execute();
            QCOMPARE(messages.last(), QStringLiteral("\r\nOK! 测试成功!!!"));
            QCOMPARE(zdtest::queryInt(t.db(), QStringLiteral("select count(*) from warehouse")), 1);
            // Deleting the only version empties the list, but reject discards the change, so one
            // stored row remains.
            frm.Action3Execute();
            QCOMPARE(list->count(), 0);
            frm.reject();
        }
        QCOMPARE(LoadUpgrades(t.db()).size(), 1);
        {
            TDBUpgradeFrm frm(nullptr, TDBUpgradeFrm::EditPage);
            m_input = {QStringLiteral("v2")};
            // The new version's name comes from m_input; it is added at the end of the list and
            // becomes the current row.
            frm.Action1Execute();
            auto *list = child<QListWidget>(&frm, "lbVers1");
            QCOMPARE(list->count(), 2);
            QCOMPARE(list->currentRow(), 1);
            child<TzdMemo>(&frm, "mmSqls1")->setPlainText(QStringLiteral("db\nselect 1"));
            m_input = {QStringLiteral("v1b")};
            list->setCurrentRow(0);
            // The second queued answer renames the first version. Button3 then saves both, in list
            // order: v1b, then v2.
            frm.Action2Execute();
            frm.Button3Click();
            QCOMPARE(messages.last(), QStringLiteral("保存成功"));
        }
        const QList<RUpgrade> stored = LoadUpgrades(t.db());
        QCOMPARE(stored.size(), 2);
        QCOMPARE(stored[0].Version, QStringLiteral("v1b"));
        QCOMPARE(stored[1].Version, QStringLiteral("v2"));
        QCOMPARE(stored[1].SqlText, QStringLiteral("db\nselect 1"));
        // The editor's actions never restart; the only restart is the one from the upgrade page.
        QCOMPARE(m_restarts, 1);
    }

    // A script that reads the old database, tried with 测试 in the editor and then run
    // with 确定, in one session: an attached file (SQLite), another database of the
    // server (PostgreSQL).
    void upgradeReadingTheOldDatabase()
    {
        ZD_FRESH_SCHEMA_DB(t);
        zdtest::ProgramFolder program;
        std::unique_ptr<zdtest::TestDb> oldPg;
        QString script;
        if (engine == QLatin1String("sqlite")) {
            {
                TDatabase old;
                old.Open(SQLiteConnectionText(program.path() + QStringLiteral("/old.db")));
                old.ExecScript(QStringLiteral("create table warehouse(Id integer, Name text)"));
                old.ExecScript(QStringLiteral("insert into warehouse values (7, '旧仓')"));
            }
            // For SQLite the script's first line names the file, and the script attaches it under
            // the alias old.
            script = QStringLiteral("old.db\nattach '%mdb' as old\n");
        } else {
            oldPg = std::make_unique<zdtest::TestDb>(engine, zdtest::TestDb::WithSchema);
            oldPg->db().Execute(
                QStringLiteral("insert into warehouse(Id, Name) values (7, '旧仓')"));
            SetAppDatabase(&t.db());
            // For PostgreSQL the first line is the other database's catalog name, and the tables
            // are read through that name.
            script =
                oldPg->db().ConnProperty(QStringLiteral("Initial Catalog")) + QStringLiteral("\n");
        }
        // The qualifier for the copied table: the alias for SQLite, or the catalog name without
        // its newline.
        const QString old =
            script.startsWith(QStringLiteral("old.db")) ? QStringLiteral("old") : script.trimmed();
        script +=
            QStringLiteral("insert into warehouse(Id, Name) select Id, Name from %1.warehouse")
                .arg(old);
        QList<RUpgrade> rows{{0, QStringLiteral("v1"), script}};
        SaveUpgrades(t.db(), rows, {});
        auto names = [&t] {
            QStringList list;
            QSqlQuery q = t.db().OpenQuery(QStringLiteral("select Name from warehouse"));
            while (q.next())
                list << q.value(0).toString();
            return list;
        };
        zdtest::ScriptedMessages messages;
        // 测试 is run twice, in two windows of one session. Each run must succeed and leave the
        // warehouse empty, which also shows that the first run left nothing that makes a second
        // one fail.
        for (int run = 0; run < 2; ++run) {
            TDBUpgradeFrm frm(nullptr, TDBUpgradeFrm::EditPage);
            child<QListWidget>(&frm, "lbVers1")->setCurrentRow(0);
            child<QPushButton>(&frm, "Button6")->click();
            QCOMPARE(messages.last(), QStringLiteral("\r\nOK! 测试成功!!!"));
            QCOMPARE(names(), QStringList{});
            frm.reject();
        }
        {
            TDBUpgradeFrm frm(nullptr, TDBUpgradeFrm::UpgradePage);
            child<QComboBox>(&frm, "cbVers1")->setCurrentIndex(0);
            child<QPushButton>(&frm, "Button1")->click();
            QCOMPARE(messages.last(), QStringLiteral("\r\n恭喜! 数据库升级成功,软件将重新启动!"));
        }
        // Three messages in all: two test results and one upgrade result.
        QCOMPARE(messages.count(), 3);
        QCOMPARE(m_restarts, 1);
        QCOMPARE(names(), QStringList{QStringLiteral("旧仓")});
    }

    // OK without a range keeps the window with its message; the all-data choice runs both
    // clearings in one transaction, and a failure of the second undoes the first.
    void clearData()
    {
        ZD_FRESH_SCHEMA_DB(t);
        t.db().Execute(QStringLiteral("insert into employee(Id, Name) values (1, 'e')"));
        t.db().Execute(QStringLiteral("insert into warehouse(Id, Name) values (1, 'w')"));
        zdtest::ScriptedMessages messages;
        QStringList ran;
        auto business = [&ran](TDatabase &db) {
            db.Execute(QStringLiteral("delete from warehouse"));
            ran << QStringLiteral("business");
            return true;
        };
        // The clearing of all data fails on a missing table, after the business clearing has
        // already deleted the warehouse row.
        auto failing = [&ran](TDatabase &db) -> bool {
            ran << QStringLiteral("all");
            db.Execute(QStringLiteral("delete from no_such_table"));
            return true;
        };
        {
            TClearDataFrm frm(nullptr, business, failing);
            frm.show();
            // OK with no range chosen shows its message and keeps the window open.
            frm.OkBtn1()->click();
            QCOMPARE(messages.last(), QStringLiteral("\r\n必须选择要清除的数据范围!\t"));
            QVERIFY(frm.isVisible());
            child<QRadioButton>(&frm, "RadioButton2")->click();
            messages.expect(MsgAnswer::Cancel);
            frm.OkBtn1()->click();
            QVERIFY(frm.isVisible());
            QVERIFY(ran.isEmpty());
            messages.expect(MsgAnswer::Ok);
            // done is called directly so that the database error reaches the check. Both clearings
            // ran in order, yet the warehouse row is back and no transaction is left open.
            QVERIFY_THROWS_EXCEPTION(EDatabaseError, frm.done(QDialog::Accepted));
            QCOMPARE(ran, (QStringList{"business", "all"}));
            QCOMPARE(zdtest::queryInt(t.db(), QStringLiteral("select count(*) from warehouse")), 1);
            QCOMPARE(t.db().TransLevel(), 0);
        }
        {
            // The first radio button runs only the business clearing, so the employee row
            // survives.
            TClearDataFrm frm(nullptr, business, [](TDatabase &db) {
                db.Execute(QStringLiteral("delete from employee"));
                return true;
            });
            frm.show();
            child<QRadioButton>(&frm, "RadioButton1")->click();
            messages.expect(MsgAnswer::Ok);
            frm.OkBtn1()->click();
            QVERIFY(!frm.isVisible());
            QCOMPARE(messages.last(), QStringLiteral("\r\n数据初始完成,软件将重新启动!"));
            QCOMPARE(zdtest::queryInt(t.db(), QStringLiteral("select count(*) from warehouse")), 0);
            QCOMPARE(zdtest::queryInt(t.db(), QStringLiteral("select count(*) from employee")), 1);
            // The restart is awaited rather than checked at once, because it can come after the
            // click returns.
            QTRY_COMPARE_WITH_TIMEOUT(m_restarts, 1, 60000);
        }
    }

    // Ticking the box stores False under key 2 at once; the page shows it ticked again.
    void welcome()
    {
        ZD_FRESH_SCHEMA_DB(t);
        {
            TWelcomeFrm frm;
            QVERIFY(!frm.CheckBox1()->isChecked());
            // The box is ticked and the window destroyed without OK, so the stored False proves it
            // was written at the moment of the click.
            frm.CheckBox1()->click();
        }
        // The default given to VariantToBool is true, so only a stored False can make the result
        // false.
        QCOMPARE(VariantToBool(TKeyValue::GetValue(SettingsKey::StartPrompt), true), false);
        TWelcomeFrm again;
        QVERIFY(again.CheckBox1()->isChecked());
    }

    // The two pages keep the size they open with: the window manager offers no resize strip.
    void smallPagesFixed_data()
    {
        QTest::addColumn<QString>("page");
        QTest::newRow("首次使用") << QStringLiteral("welcome");
        QTest::newRow("每日一贴") << QStringLiteral("tips");
    }
    void smallPagesFixed()
    {
        QFETCH(QString, page);
        ZD_FRESH_SCHEMA_DB(t);
        std::unique_ptr<QDialog> frm;
        if (page == QLatin1String("welcome"))
            frm = std::make_unique<TWelcomeFrm>();
        else
            frm = std::make_unique<TTipsFrm>();
        frm->show();
        QVERIFY(QTest::qWaitForWindowExposed(frm.get()));
        // Equal minimum, maximum and current sizes are what keep the window from being resized.
        QCOMPARE(frm->minimumSize(), frm->size());
        QCOMPARE(frm->maximumSize(), frm->size());
    }

    // A new web link (https too) stores the browser marker and the address; problems are
    // reported together, title first; deleting removes the row.
    void toolLinks()
    {
        ZD_FRESH_SCHEMA_DB(t);
        zdtest::ScriptedMessages messages;
        {
            // An id of -1 opens the editor for a new link.
            TToolEditorFrm editor(nullptr, -1);
            QCOMPARE(child<TzdEdit>(&editor, "edtUrl")->text(), QStringLiteral("http://"));
            // A web link opens with the desktop's opener, and says so.
            QCOMPARE(child<TzdEdit>(&editor, "edtFile")->text(), PlatformOpenerName());
            child<QRadioButton>(&editor, "RadioButton2")->click();
            QVERIFY(!child<TzdEdit>(&editor, "edtUrl")->isEnabled());
            child<TzdEdit>(&editor, "edtFile")->setText(QStringLiteral("/no/such/file"));
            editor.show();
            // The file choice with no title and a missing file must report both problems in one
            // message, title first, and leave the editor open.
            editor.OkBtn1()->click();
            QCOMPARE(messages.last(),
                     QStringLiteral("请按以下提示完成各项内容:\t\r\r\"标题\" 不能为空."
                                    "\r文件 /no/such/file 不存在."));
            QVERIFY(editor.isVisible());
            child<QRadioButton>(&editor, "RadioButton1")->click();
            child<TzdEdit>(&editor, "edtTitle")->setText(QStringLiteral("官网"));
            child<TzdEdit>(&editor, "edtUrl")->setText(QStringLiteral("https://example.org/a"));
            child<TzdEdit>(&editor, "edtNote")->setText(QStringLiteral("说明"));
            editor.OkBtn1()->click();
            QVERIFY(!editor.isVisible());
        }
        const QList<TLink> links = TLink::LoadAll();
        QCOMPARE(links.size(), 1);
        // A web link is stored with this marker as its program and the address as its parameter.
        QCOMPARE(links[0].lpFile, QStringLiteral("IEXPLORE.EXE"));
        QCOMPARE(links[0].lpParameters, QStringLiteral("https://example.org/a"));
        QCOMPARE(links[0].Note, QStringLiteral("说明"));
        // Nothing on the desktop to open the address: the user is told, not left waiting.
        {
            QList<QUrl> asked;
            // The viewer is replaced by one that records the address and fails, and the old one is
            // restored afterwards, so no real browser starts.
            const FileViewer old = SetFileViewer([&](const QUrl &u) {
                asked << u;
                return false;
            });
            RunToolLink(links[0].Id);
            SetFileViewer(old);
            QCOMPARE(asked, QList<QUrl>{QUrl(QStringLiteral("https://example.org/a"))});
            QVERIFY(messages.last().startsWith(QStringLiteral("没有能打开此网址的程序")));
        }

        TToolsFrm tools;
        QListWidget *list = tools.ListBox1();
        QCOMPARE(list->count(), 1);
        // Deleting with nothing selected only warns. After a selection and an Ok answer, the row
        // leaves both the list and the database.
        tools.Button3Click();
        QCOMPARE(messages.last(), QStringLiteral("请先从列表中选中一个项目再操作."));
        list->setCurrentRow(0);
        messages.expect(MsgAnswer::Ok);
        tools.Button3Click();
        QCOMPARE(list->count(), 0);
        QVERIFY(TLink::LoadAll().isEmpty());
    }

    // Only http and https addresses count as web links.
    void webAddresses_data()
    {
        QTest::addColumn<QString>("address");
        QTest::addColumn<bool>("ok");
        QTest::newRow("http") << "http://example.org" << true;
        QTest::newRow("https") << "https://example.org/x?y=1" << true;
        QTest::newRow("bare prefix") << "http://" << false;
        QTest::newRow("file") << "file:///etc/passwd" << false;
        QTest::newRow("javascript") << "javascript:alert(1)" << false;
        QTest::newRow("empty") << "" << false;
    }
    void webAddresses()
    {
        QFETCH_GLOBAL(QString, engine);
        // The check needs no database, so it runs only for the SQLite row.
        if (engine != QLatin1String("sqlite"))
            QSKIP("no database");
        QFETCH(QString, address);
        QFETCH(bool, ok);
        QCOMPARE(IsWebAddress(address), ok);
    }

    // With nine tips each of them is drawn; the box writes its setting at once.
    void tips()
    {
        ZD_FRESH_SCHEMA_DB(t);
        TTipsFrm frm;
        QSet<QString> seen;
        for (int i = 1; i <= 9; ++i)
            frm.AddTip(QStringLiteral("tip %1").arg(i));
        // The clicks alternate between the two buttons. The 2000-click bound ends the loop when
        // some tip never shows, and the count check then fails instead of the test hanging.
        for (int i = 0; i < 2000 && seen.size() < 9; ++i) {
            child<QPushButton>(&frm, i % 2 ? "Button1" : "Button2")->click();
            seen << frm.Tip();
        }
        QCOMPARE(seen.size(), 9);
        QVERIFY(seen.contains(QStringLiteral("tip 9")));
        auto *box = child<QCheckBox>(&frm, "CheckBox1");
        QVERIFY(box->isChecked());
        box->click();
        // After the reset, the setting is read again and must be false, so the click had already
        // written it.
        ResetAppKeyValue2();
        QVERIFY(!AppKeyValue2().DailyTipPrompt());
    }

    // The form posts the labelled lines even when empty; without an address nothing is
    // sent and the failure text is shown.
    void feedback()
    {
        ZD_FRESH_SCHEMA_DB(t);
        zdtest::ScriptedMessages messages;
        zdtest::LocalHttpServer server;
        // Reports go to a local server, so the test can count the requests that actually arrived.
        BugReportSettings().url = server.url();
        {
            TFeedbackFrm frm;
            // The contact fields are cleared so that the posted text matches FeedbackText of an
            // empty TFeedback.
            for (const char *name :
                 {"edtCompany1", "edtAddress1", "edtZip1", "edtLinkman1", "edtLinkTel1"})
                child<TzdEdit>(&frm, name)->clear();
            frm.show();
            frm.OkBtn1()->click();
            QVERIFY(!frm.isVisible());
            QCOMPARE(frm.result(), int(QDialog::Accepted));
        }
        QCOMPARE(messages.last(), QStringLiteral(":) 反馈成功！谢谢您的支持！"));
        QCOMPARE(server.requests().size(), 1);
        const QString rule(45, QLatin1Char('-'));
        // Each label is right-aligned before its colon, every line ends in \r\n, and the note sits
        // between two rules of 45 dashes.
        const QString expected =
            QStringLiteral("      Company: \r\n      Address: \r\n          Zip: \r\n"
                           "      Linkman: \r\n      LinkTel: \r\n        Email: \r\n"
                           "         Note: \r\n") +
            rule + QStringLiteral("\r\n\r\n") + rule + QStringLiteral("\r\n");
        QCOMPARE(FeedbackText(TFeedback()), expected);
        QVERIFY(server.requests()[0].body.startsWith("Data="));

        // A page that does not answer: the failure text, and the form closes.
        BugReportSettings().url = QStringLiteral("http://127.0.0.1:1/");
        {
            TFeedbackFrm frm;
            auto *box = child<QCheckBox>(&frm, "CheckBox1");
            QVERIFY(!box->isChecked());
            // The box starts unticked and is ticked and then unticked, so the stored setting must
            // end false.
            box->click();
            QVERIFY(AppKeyValue2().FeedbackPrompt());
            box->click();
            frm.OkBtn1Click();
        }
        QVERIFY(messages.last().startsWith(QStringLiteral("对不起,发送失败")));
        QCOMPARE(server.requests().size(), 1);
        ResetAppKeyValue2();
        QVERIFY(!AppKeyValue2().FeedbackPrompt());
    }

    // Without a page nothing is sent and the clerk is told so plainly; the text stays in
    // the form until he saves it to a file, which then holds what would have been sent.
    void feedbackWithoutPage()
    {
        ZD_FRESH_SCHEMA_DB(t);
        zdtest::ProgramFolder program;
        BugReportSettings().url.clear();
        QString suggested;
        QString target = program.path() + QStringLiteral("/mine.txt");
        // Records the file name offered to the user and answers with the current target.
        ShellPrompts().chooseSaveFile = [&](QWidget *, const QString &path) {
            suggested = path;
            return target;
        };
        zdtest::ScriptedMessages messages;
        TFeedbackFrm frm;
        child<TzdMemo>(&frm, "MmNote1")->setPlainText(QStringLiteral("希望增加条码打印"));
        frm.show();
        const QString told = QStringLiteral(
            "本程序没有设置接收反馈的网页(cfg.ini 中 [BugReport] 的 Url),反馈内容没有发送,"
            "仍保留在表单中.\r\n\r\n要把反馈内容保存到文件吗?");
        // Answering No shows only the question. The form stays open with the note kept, and the
        // save dialog never opens.
        messages.expect(MsgAnswer::No);
        frm.OkBtn1()->click();
        QCOMPARE(messages.shown(), QStringList{told});
        QVERIFY(frm.isVisible());
        QCOMPARE(child<TzdMemo>(&frm, "MmNote1")->toPlainText(),
                 QStringLiteral("希望增加条码打印"));
        QVERIFY(suggested.isEmpty());

        // A file that cannot be written keeps the form open too.
        target = program.path() + QStringLiteral("/no/such/folder/x.txt");
        // A target in a missing folder names that folder and keeps the form open.
        messages.expect(MsgAnswer::Yes);
        frm.OkBtn1()->click();
        QCOMPARE(
            messages.last(),
            QStringLiteral("文件夹 %1 不存在.\r\n请为保存反馈内容的文件选择一个已有的文件夹."
                           "\r\n反馈内容仍保留在表单中.")
                .arg(QDir::toNativeSeparators(program.path() + QStringLiteral("/no/such/folder"))));
        QVERIFY(frm.isVisible());

        target = program.path() + QStringLiteral("/mine.txt");
        messages.expect(MsgAnswer::Yes);
        frm.OkBtn1()->click();
        // The offered name is feedback.txt in the data folder, and the saved file holds exactly
        // the text that would have been posted.
        QCOMPARE(suggested, program.path() + QStringLiteral("/feedback.txt"));
        QCOMPARE(messages.last(),
                 QStringLiteral("反馈内容已保存到:\r\n") + QDir::toNativeSeparators(target));
        QVERIFY(!frm.isVisible());
        QFile saved(target);
        QVERIFY(saved.open(QIODevice::ReadOnly));
        QCOMPARE(QString::fromUtf8(saved.readAll()), FeedbackText(frm.Values()));
        QVERIFY(FeedbackText(frm.Values()).contains(QStringLiteral("希望增加条码打印")));
        // Five messages: the question for each of the three clicks, the missing-folder message and
        // the saved message.
        QCOMPARE(messages.count(), 5);
    }
};

// QTEST_MAIN creates the QApplication that the widgets and the modal driver's timer need.
QTEST_MAIN(TestAdminWindows)
#include "test_adminwindows.moc"
