/*
 * Starts the program through TStartup as a user would, answering the login dialog as sa, then
 * checks that each administration window reachable from the main window opens only for an operator
 * holding its right. initTestCase points program files at a temporary folder, installs a fresh
 * database and settings, and saves an operator "li" and a warehouse. Each row switches the current
 * operator to li with a rights string: without the right, triggering must throw EAbort after one
 * message and open nothing; with it, the window must appear. cleanup restores sa with no rights,
 * and windows are found among visible top-level widgets by object name and caption.
 */
#include "core/AppPaths.h"
#include "core/AppSettings.h"
#include "core/Database.h"
#include "core/Errors.h"
#include "core/Operator.h"
#include "core/masterdata/DictionarySets.h"
#include "core/masterdata/OperatorSet.h"
#include "shell/LoginFrm.h"
#include "shell/ProductTexts.h"
#include "shell/Startup.h"
#include "shell/mainCkFrm.h"
#include "tests/shell/ModalDriver.h"
#include "tests/support/ScriptedMessages.h"
#include "ui/Mall.h"
#include "ui/TzdComboBox.h"
#include "ui/TzdEdit.h"
#include "ui/ZdApplication.h"

#include <QAbstractButton>
#include <QAction>
#include <QTemporaryDir>
#include <QtTest>

using namespace Qt::StringLiterals;

namespace {

// ModalDriver callback: the login dialog gets user sa with an empty password and is accepted, and
// any other modal dialog met is rejected so Run is not left waiting on it; the int argument is
// unused.
void loginAsSa(QDialog *dialog, int)
{
    if (auto *login = qobject_cast<TLoginFrm *>(dialog)) {
        login->edtLoginId1()->setEditText(u"sa"_s);
        login->edtPassword1()->setText(QString());
        login->accept();
        return;
    }
    dialog->reject();
}

// Returns the first visible top-level widget whose object name and title both match, or null;
// several rows share one class name (InfoListFrm serves houses, depts and employees), so the
// caption tells them apart.
QWidget *openWindow(const QString &name, const QString &caption)
{
    for (QWidget *w : QApplication::topLevelWidgets())
        if (w->isVisible() && w->objectName() == name && w->windowTitle() == caption)
            return w;
    return nullptr;
}

} // namespace

// The program started as a user starts it reaches every administration window from the
// main window, for an operator with the right and for no other.
class TestOperatorWindows : public QObject
{
    Q_OBJECT

    std::unique_ptr<QTemporaryDir> m_dir;
    // Installed as the application's database for the whole run; cleanupTestCase resets the
    // startup object before this, so the database outlives everything that uses it.
    std::unique_ptr<TDatabase> m_db;
    std::unique_ptr<TStartup> m_startup;
    // Not owned by a smart pointer here; cleanupTestCase closes it.
    TmainCkFrm *m_main = nullptr;

private slots:
    void initTestCase()
    {
        m_dir = std::make_unique<QTemporaryDir>();
        // Set before the database, settings and startup exist, so files the program derives from
        // its own path fall inside the temporary folder, which lives as long as m_dir.
        AppPaths::SetProgramFilePathOverride(m_dir->filePath(u"zdstore"_s));
        m_db = std::make_unique<TDatabase>();
        SetAppDatabase(m_db.get());
        ResetAppSettings();
        Tmall::ClearOpeners();
        zdtest::ScriptedMessages messages;
        m_startup = std::make_unique<TStartup>(QStringList{u"zdstore"_s});
        // Answers the modal login dialog that Run opens; without it Run would block on the login.
        zdtest::ModalDriver driver(loginAsSa);
        m_main = m_startup->Run();
        QVERIFY(m_main);
        // The warehouse rights window needs an operator and a warehouse.
        ROperator li;
        li.LoginId = u"li"_s;
        // li gets no rights here; each test writes the current operator's rights directly.
        QVERIFY(TOperatorSet::Save(li));
        RHouse house = EmptyHouse();
        house.Name = u"东库"_s;
        QVERIFY(THouseSet::Save(house));
    }
    void cleanupTestCase()
    {
        // Teardown undoes setup in reverse: startup before database, then the global settings,
        // openers, product texts, error reporter and path override.
        CurrentOperator().LoginId = u"sa"_s;
        m_main->close();
        m_startup.reset();
        SetAppDatabase(nullptr);
        m_db.reset();
        ResetAppSettings();
        Tmall::ClearOpeners();
        ResetProductTexts();
        ZdApplication::SetErrorReporter({});
        AppPaths::SetProgramFilePathOverride(QString());
    }
    void cleanup()
    {
        // reachWindow and reachModal change the current operator in place, so each row must start
        // again as sa with an empty rights string.
        CurrentOperator().LoginId = u"sa"_s;
        CurrentOperator().Rights.clear();
    }

    // Each row names the main window's action, the window's object name and caption, and the right
    // it needs; "client item" reaches the same client list through a second object,
    // lblClientLabel1.
    void reachWindow_data()
    {
        QTest::addColumn<QString>("action");
        QTest::addColumn<QString>("window");
        QTest::addColumn<QString>("caption");
        QTest::addColumn<int>("right");
        QTest::newRow("houses") << u"HouseAction1"_s << u"InfoListFrm"_s << u"仓库"_s << 2013;
        QTest::newRow("wares") << u"WareAction1"_s << u"WareListFrm"_s << u"货物资料"_s << 1014;
        QTest::newRow("suppliers")
            << u"SupplierAction1"_s << u"SupplierListFrm"_s << u"供应商资料"_s << 1010;
        QTest::newRow("clients") << u"ClientAction1"_s << u"ClientListFrm"_s << u"客户资料"_s << 10;
        QTest::newRow("client item")
            << u"lblClientLabel1"_s << u"ClientListFrm"_s << u"客户资料"_s << 10;
        QTest::newRow("depts") << u"DeptAction1"_s << u"InfoListFrm"_s << u"部门"_s << 1012;
        QTest::newRow("inout types")
            << u"IoTypeAction1"_s << u"IotypeListFrm"_s << u"出入库类型"_s << 2015;
        QTest::newRow("employees") << u"EmployeeAction1"_s << u"InfoListFrm"_s << u"职员"_s << 1011;
    }
    void reachWindow()
    {
        QFETCH(QString, action);
        QFETCH(QString, window);
        QFETCH(QString, caption);
        QFETCH(int, right);
        zdtest::ScriptedMessages messages;
        QAction *a = m_main->findChild<QAction *>(action);
        QVERIFY(a);
        // The action is enabled even for li, so the refusal below must come from the right check
        // when it fires, not from a disabled action.
        QVERIFY(a->isEnabled());

        // Without the right: the rights message, no window.
        CurrentOperator().LoginId = u"li"_s;
        // Rights are a comma-delimited list; ",1," holds only right 1, which no row here needs.
        CurrentOperator().Rights = u",1,"_s;
        QVERIFY_THROWS_EXCEPTION(EAbort, a->trigger());
        QCOMPARE(messages.count(), 1);
        // The refusal must name the missing right, e.g. "1014" for the wares row.
        QVERIFY(messages.last().contains(QString::number(right)));
        QVERIFY(!openWindow(window, caption));

        // With it: the window opens.
        CurrentOperator().Rights = u",%1,"_s.arg(right);
        a->trigger();
        QWidget *w = openWindow(window, caption);
        QVERIFY(w);
        // The guard turns null once the window is deleted, so the wait proves closing frees it and
        // the next row starts with no stray window.
        QPointer<QWidget> guard(w);
        w->close();
        QTRY_VERIFY_WITH_TIMEOUT(!guard, 60000);
        // Still one: opening with the right raised no further message.
        QCOMPARE(messages.count(), 1);
    }

    // The tree editors, the supplier card and the pickers open from the list windows and the
    // editors' "..." buttons.
    void reachFromLists_data()
    {
        QTest::addColumn<QString>("action");
        QTest::addColumn<QString>("list");
        QTest::addColumn<QStringList>("path"); // buttons pressed, each in the window before
        QTest::addColumn<QStringList>("windows");
        QTest::newRow("categories")
            << u"WareAction1"_s << u"WareListFrm"_s << QStringList{u"tbCataEdit1"_s}
            << QStringList{u"WarecataEditFrm"_s};
        QTest::newRow("districts")
            << u"ClientAction1"_s << u"ClientListFrm"_s << QStringList{u"DistEditAction1"_s}
            << QStringList{u"DistrictEditFrm"_s};
        QTest::newRow("supplier card")
            << u"SupplierAction1"_s << u"SupplierListFrm"_s << QStringList{u"Action1"_s}
            << QStringList{u"SupplierEditorFrm"_s};
        QTest::newRow("district picker") << u"ClientAction1"_s << u"ClientListFrm"_s
                                         << QStringList{u"Action1"_s, u"edtDistrictName1Btn"_s}
                                         << QStringList{u"ClientEditorFrm"_s, u"DistPickerFrm"_s};
    }
    void reachFromLists()
    {
        QFETCH(QString, action);
        QFETCH(QString, list);
        QFETCH(QStringList, path);
        QFETCH(QStringList, windows);
        zdtest::ScriptedMessages messages;
        m_main->findChild<QAction *>(action)->trigger();
        QWidget *w = openWindow(list, QString());
        // The list window has a caption, so the empty-caption lookup above can find nothing; this
        // loop takes any visible window of that name, the last one listed winning.
        for (QWidget *x : QApplication::topLevelWidgets())
            if (x->isVisible() && x->objectName() == list)
                w = x;
        QVERIFY(w);
        QPointer<QWidget> listGuard(w);
        // Each step presses a button of the window before; the last window is closed and
        // the others with it, from the inside out.
        QStringList seen;
        QList<QPointer<QWidget>> opened;
        // Polled every 10 ms because windows on the path may be modal and block the code that
        // opened them; the timer keeps firing inside their event loops.
        QTimer step;
        QObject::connect(&step, &QTimer::timeout, [&] {
            // The count of windows seen is the index of the window awaited; once all are seen, the
            // bound check below stops further matches.
            const int next = int(seen.size());
            for (QWidget *x : QApplication::topLevelWidgets())
                if (next < windows.size() && x->isVisible() &&
                    x->objectName() == windows.at(next)) {
                    seen << x->objectName();
                    opened << x;
                    if (next + 1 < path.size()) {
                        // The click is deferred so this tick returns before a modal window it
                        // opens starts its own loop; tying it to x drops the call if x is already
                        // gone.
                        QTimer::singleShot(0, x, [x, b = path.at(next + 1)] {
                            if (auto *tool = x->findChild<QAbstractButton *>(b))
                                tool->click();
                        });
                        return;
                    }
                    // At the last expected window, every opened window is closed newest first;
                    // dialogs are rejected so their exec returns, and null pointers skip windows
                    // an inner close already deleted.
                    for (int i = int(opened.size()) - 1; i >= 0; --i)
                        if (QWidget *o = opened.at(i)) {
                            if (auto *d = qobject_cast<QDialog *>(o))
                                d->reject();
                            else
                                o->close();
                        }
                    return;
                }
        });
        step.start(10);
        // The first step is an action of the list window, or a button when no action has that
        // name.
        QAction *first = w->findChild<QAction *>(path.first());
        if (first)
            first->trigger();
        else
            w->findChild<QAbstractButton *>(path.first())->click();
        QTRY_COMPARE_WITH_TIMEOUT(seen, windows, 60000);
        w->close();
        QTRY_VERIFY_WITH_TIMEOUT(!listGuard, 60000);
    }

    // The modal windows of the file menu: refused without the right, shown with it.
    void reachModal_data()
    {
        // Rows give the file menu item, the modal window and its right; 0 marks a window every
        // operator may open, so no refusal is checked.
        QTest::addColumn<QString>("item");
        QTest::addColumn<QString>("window");
        QTest::addColumn<int>("right"); // 0: every operator
        QTest::newRow("operators") << u"OperatorItem1"_s << u"OperatorsFrm"_s << 100001;
        QTest::newRow("password") << u"PasswordItem1"_s << u"PasswordChangerFrm"_s << 0;
        QTest::newRow("options") << u"OptionItem1"_s << u"OptionEdtFrm"_s << 1008;
        QTest::newRow("house rights") << u"HouseRightItem1"_s << u"HouseRightsFrm"_s << 2030;
    }
    void reachModal()
    {
        QFETCH(QString, item);
        QFETCH(QString, window);
        QFETCH(int, right);
        zdtest::ScriptedMessages messages;
        QAction *a = m_main->findChild<QAction *>(item);
        QVERIFY(a);
        QVERIFY(a->isEnabled());
        CurrentOperator().LoginId = u"li"_s;
        CurrentOperator().Rights = u",1,"_s;
        // Rows with a right check a refused trigger first, then grant it; the password row opens
        // straight away with ",1,".
        if (right) {
            QVERIFY_THROWS_EXCEPTION(EAbort, a->trigger());
            QCOMPARE(messages.count(), 1);
            CurrentOperator().Rights = u",%1,"_s.arg(right);
        }
        QStringList seen;
        // trigger runs the window modally and returns only once it closes, so this timer, firing
        // inside that loop, records and closes it; seen then holds the name exactly once.
        QTimer closer;
        QObject::connect(&closer, &QTimer::timeout, [&] {
            for (QWidget *w : QApplication::topLevelWidgets())
                if (w->isVisible() && w->objectName() == window) {
                    seen << w->objectName();
                    if (auto *d = qobject_cast<QDialog *>(w))
                        d->reject();
                    else
                        w->close();
                }
        });
        closer.start(10);
        a->trigger();
        QCOMPARE(seen, QStringList{window});
    }
};

QTEST_MAIN(TestOperatorWindows)
#include "test_operatorwindows.moc"
