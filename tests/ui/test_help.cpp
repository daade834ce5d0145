// What comes beside the program: every topic a window opens is a help page, every link of a
// page leads to a page, a missing page or viewer is told, and each import kind has its
// example workbook.
#include "core/AppPaths.h"
#include "core/DisplaySettings.h"
#include "core/Field.h"
#include "core/exchange/Workbook.h"
#include "tests/support/ScriptedMessages.h"
#include "tests/support/TestDb.h"
#include "ui/FormBase.h"
#include "ui/HelpFiles.h"
#include "ui/TADlgFrm.h"
#include "ui/lists/DataImportFrm.h"
#include "ui/lists/Importers.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QPushButton>
#include <QRegularExpression>
#include <QSet>
#include <QTemporaryDir>
#include <QTest>

using namespace Qt::StringLiterals;

namespace {

const QString kProgramDir = QStringLiteral(ZD_PROGRAM_DIR);
const QString kSourceDir = QStringLiteral(ZD_SOURCE_DIR);

QString readAll(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
}

QStringList linksOf(const QString &html)
{
    QStringList links;
    static const QRegularExpression href(u"href=\"([^\"#]+)"_s);
    for (auto it = href.globalMatch(html); it.hasNext();)
        links << it.next().captured(1);
    return links;
}

// Sets the "program" file for the test's lifetime.
struct ProgramAt
{
    explicit ProgramAt(const QString &dir) { AppPaths::SetProgramFilePathOverride(dir + u"/zdstore"_s); }
    ~ProgramAt() { AppPaths::SetProgramFilePathOverride(QString()); }
};

struct ViewerScript
{
    explicit ViewerScript(bool answer)
    {
        old = SetFileViewer([this, answer](const QUrl &u) {
            shown << u.toLocalFile();
            return answer;
        });
    }
    ~ViewerScript() { SetFileViewer(old); }
    FileViewer old;
    QStringList shown;
};

} // namespace

class TestHelp : public QObject
{
    Q_OBJECT

private slots:
    void topicPageAndLinks_data();
    void topicPageAndLinks();
    void contentsListsEveryTopic();
    void everyWindowOfTheSourceHasATopic();
    void textFilesBesideProgram();
    void openingTellsWhatIsMissing_data();
    void openingTellsWhatIsMissing();
    void windowWithoutPageGetsContents();
    void importExamples_data();
    void importExamples();
    void importWizardOpensTheExample();
};

void TestHelp::topicPageAndLinks_data()
{
    QTest::addColumn<QString>("topic");
    for (const THelpTopic &t : HelpTopics())
        QTest::newRow(qPrintable(t.id)) << t.id;
}

void TestHelp::topicPageAndLinks()
{
    QFETCH(QString, topic);
    const QString dir = kProgramDir + u"/help"_s;
    const QString html = readAll(dir + u'/' + topic + u".htm"_s);
    QVERIFY2(!html.isEmpty(), qPrintable(topic));
    QVERIFY(html.contains(u"<title>"_s));
    for (const QString &link : linksOf(html))
        QVERIFY2(QFileInfo::exists(dir + u'/' + link), qPrintable(topic + u" -> "_s + link));
    // The pages a topic leads to lead on to pages that exist as well.
    for (const QString &link : linksOf(html))
        for (const QString &next : linksOf(readAll(dir + u'/' + link)))
            QVERIFY2(QFileInfo::exists(dir + u'/' + next), qPrintable(link + u" -> "_s + next));
}

void TestHelp::contentsListsEveryTopic()
{
    const QSet<QString> links = [] {
        const QStringList l = linksOf(readAll(kProgramDir + u"/help/main.htm"_s));
        return QSet<QString>(l.begin(), l.end());
    }();
    for (const THelpTopic &t : HelpTopics())
        if (t.id != u"main"_s)
            QVERIFY2(links.contains(t.id + u".htm"_s), qPrintable(t.id));
}

// A window's topic is its name less "Frm": every window name in the program's source has one.
void TestHelp::everyWindowOfTheSourceHasATopic()
{
    // Names that are no window with F1: bases renamed by every subclass, plain dialogs
    // outside the form base, the setup wizard, registry keys and a window title.
    const QSet<QString> notTopics{
        u"BillFrm"_s,     u"PubFrm"_s,  u"SplashFrm"_s,   u"TblFrm"_s,       u"mainFrm"_s,
        u"xVisibleFrm"_s, u"SortFrm"_s, u"DBConfigFrm"_s, u"DBUpgradeFrm"_s, u"TbuWareEditorFrm"_s};
    static const QRegularExpression name(u"\"([A-Za-z]\\w*Frm|Frm\\w+)\""_s);
    QStringList missing;
    int seen = 0;
    for (const char *sub : {"core", "ui", "shell", "warehouse", "purchasing", "sales", "finance",
                            "report"}) {
        QDirIterator it(kSourceDir + u'/' + QLatin1String(sub), {u"*.cpp"_s, u"*.h"_s},
                        QDir::Files, QDirIterator::Subdirectories);
        while (it.hasNext()) {
            const QString file = it.next();
            if (file.endsWith(u"/HelpFiles.cpp"_s)) // the topics themselves
                continue;
            const QString text = readAll(file);
            for (auto m = name.globalMatch(text); m.hasNext();) {
                const QString window = m.next().captured(1);
                // Registry keys of the record editors carry the class prefix.
                if ((window.startsWith(u'T') && window.at(1).isUpper()) || notTopics.contains(window))
                    continue;
                ++seen;
                if (!IsHelpTopic(HelpTopicOf(window)))
                    missing << window;
            }
        }
    }
    QVERIFY(seen > 50);
    missing.removeDuplicates();
    QVERIFY2(missing.isEmpty(), qPrintable(missing.join(u' ')));
}

void TestHelp::textFilesBesideProgram()
{
    for (const QString &f : {u"readme.txt"_s, u"whatsnew.txt"_s})
        QVERIFY2(!readAll(kProgramDir + u'/' + f).isEmpty(), qPrintable(f));
}

void TestHelp::openingTellsWhatIsMissing_data()
{
    QTest::addColumn<bool>("installed");
    QTest::addColumn<bool>("viewer");
    QTest::addColumn<QString>("file"); // empty: the window's help
    QTest::addColumn<QString>("told");
    QTest::addColumn<int>("viewed");
    QTest::newRow("help shown") << true << true << QString() << QString() << 1;
    QTest::newRow("help page missing") << false << true << QString() << u"找不到文件"_s << 0;
    QTest::newRow("no viewer for help") << true << false << QString() << u"没有能打开此文件的程序"_s
                                        << 1;
    QTest::newRow("readme shown") << true << true << u"readme.txt"_s << QString() << 1;
    QTest::newRow("whatsnew missing") << false << true << u"whatsnew.txt"_s << u"找不到文件"_s << 0;
    QTest::newRow("no viewer for readme") << true << false << u"readme.txt"_s
                                          << u"没有能打开此文件的程序"_s << 1;
}

void TestHelp::openingTellsWhatIsMissing()
{
    QFETCH(bool, installed);
    QFETCH(bool, viewer);
    QFETCH(QString, file);
    QFETCH(QString, told);
    QFETCH(int, viewed);
    QTemporaryDir empty;
    ProgramAt program(installed ? kProgramDir : empty.path());
    ViewerScript view(viewer);
    zdtest::ScriptedMessages msgs;
    if (file.isEmpty()) {
        TADlgFrm dlg;
        dlg.setObjectName(u"LoginFrm"_s);
        dlg.HelpBtn1()->click();
        file = u"help/Login.htm"_s;
    } else {
        OpenProgramFile(file);
    }
    QCOMPARE(view.shown.size(), viewed);
    if (viewed)
        QCOMPARE(view.shown.first(), kProgramDir + u'/' + file);
    if (told.isEmpty()) {
        QCOMPARE(msgs.count(), 0);
    } else {
        QCOMPARE(msgs.count(), 1);
        QVERIFY2(msgs.last().contains(told), qPrintable(msgs.last()));
        QVERIFY(msgs.last().contains(QFileInfo(file).fileName()));
    }
}

void TestHelp::windowWithoutPageGetsContents()
{
    ProgramAt program(kProgramDir);
    ViewerScript view(true);
    TADlgFrm dlg; // a dialog with no name of its own
    dlg.HelpBtn1()->click();
    QCOMPARE(view.shown, QStringList{kProgramDir + u"/help/main.htm"_s});
}

// Beside the program is an example workbook per import kind, whose first row holds the
// captions of the columns that kind's import maps.
void TestHelp::importExamples_data()
{
    QTest::addColumn<QString>("file");
    QTest::addColumn<QString>("kind");
    QTest::newRow("wares") << u"ware.xlsx"_s << u"ware"_s;
    QTest::newRow("employees") << u"employee.xlsx"_s << u"employee"_s;
    QTest::newRow("clients") << u"client.xlsx"_s << u"client"_s;
    QTest::newRow("suppliers") << u"supplier.xlsx"_s << u"supplier"_s;
}

void TestHelp::importExamples()
{
    QFETCH(QString, file);
    QFETCH(QString, kind);
    zdtest::TestDb db(u"sqlite"_s, zdtest::TestDb::WithSchema);
    const std::unique_ptr<IRecordImport> import = kind == u"ware"_s       ? NewWareImport()
                                                  : kind == u"employee"_s ? NewEmployeeImport()
                                                  : kind == u"client"_s   ? NewClientListImport()
                                                                          : NewSupplierImport();
    // Every column is headed by its caption; a field the user never captioned is left out.
    QStringList captions;
    for (const TField *f : import->Fields())
        if (!IsPlaceholderCaption(f->DisplayLabel()))
            captions << f->DisplayLabel();
    const QList<TSheet> sheets = ReadWorkbook(kProgramDir + u'/' + file);
    QCOMPARE(sheets.size(), 1);
    QCOMPARE(sheets.first().columns, captions);
    static const QRegularExpression latin(u"[A-Za-z]"_s);
    for (const QString &heading : sheets.first().columns)
        QVERIFY2(!heading.contains(latin), qPrintable(heading));
    QVERIFY(sheets.first().rows.isEmpty());
}

// "打开" on the wizard's first page shows its example; a missing one is told.
void TestHelp::importWizardOpensTheExample()
{
    ViewerScript view(true);
    zdtest::ScriptedMessages msgs;
    TDataImportFrm frm;
    frm.SetExample(kProgramDir + u"/ware.xlsx"_s);
    frm.Button2Click();
    QCOMPARE(view.shown, QStringList{kProgramDir + u"/ware.xlsx"_s});
    frm.SetExample(kProgramDir + u"/none.xlsx"_s);
    frm.Button2Click();
    QCOMPARE(view.shown.size(), 1);
    QCOMPARE(msgs.count(), 1);
    QVERIFY(msgs.last().contains(u"none.xlsx"_s));
}

QTEST_MAIN(TestHelp)
#include "test_help.moc"
