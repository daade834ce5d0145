/*
 * Tests the main window: the menu captions and action list, and which items and desktop icons are
 * live given the registered openers. It also covers the two icon views with their stored
 * positions, moving and aligning, the popup's enabled states, the tool link items and the shutdown
 * sequence. Logins go through loginAs, which answers the login dialog with an empty password and
 * accepts it. Openers and ShellHooks are cleared around every test, and icon positions persist
 * through LoadOperatorMenus from one window to the next.
 */
#include "core/AppPaths.h"
#include "core/AppSettings.h"
#include "core/DisplaySettings.h"
#include "core/KeyValue.h"
#include "core/Operator.h"
#include "core/OperatorDesktop.h"
#include "core/SettingsKeys.h"
#include "shell/ActionListView.h"
#include "shell/LoginFrm.h"
#include "shell/ShellHooks.h"
#include "shell/mainCkFrm.h"
#include "tests/shell/ModalDriver.h"
#include "tests/support/ScriptedMessages.h"
#include "tests/support/TestDb.h"
#include "ui/Mall.h"
#include "ui/TaFrm.h"
#include "ui/TzdComboBox.h"
#include "ui/TzdEdit.h"

#include <QAction>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QTemporaryDir>
#include <QtTest>

namespace {

// Separators come out as "-", so the expected lists show where each one falls.
QStringList captionsOf(const QMenu *menu)
{
    QStringList captions;
    for (const QAction *a : menu->actions())
        captions << (a->isSeparator() ? QStringLiteral("-") : a->text());
    return captions;
}

// Action names of the view's items, in the order the view holds them.
QStringList namesIn(const TActionListView *view)
{
    QStringList names;
    for (int i = 0; i < view->count(); ++i)
        names << TActionListView::ActionNameOf(view->item(i));
    return names;
}

// The driver fills the dialog and calls accept() on it instead of pressing OK. Login gets false
// and no arguments, so the command line plays no part, and its result is returned.
bool loginAs(TmainCkFrm &frm, const QString &loginId)
{
    zdtest::ModalDriver driver([loginId](QDialog *dialog, int) {
        auto *login = qobject_cast<TLoginFrm *>(dialog);
        login->edtLoginId1()->setEditText(loginId);
        login->edtPassword1()->setText(QString());
        login->accept();
    });
    return frm.Login(false, {});
}

// Each name and current must be in the view, since ItemOf's result is used directly. NoUpdate
// makes the item current without changing the selection just built.
void select(TActionListView *view, const QStringList &names, const QString &current)
{
    view->clearSelection();
    for (const QString &n : names)
        view->ItemOf(n)->setSelected(true);
    view->setCurrentItem(view->ItemOf(current), QItemSelectionModel::NoUpdate);
}

// Counts stored lines for the operator; SkipEmptyParts drops the empty piece after the final CRLF.
// For example, "A=1,2\r\nB=3,4\r\n" gives 2.
int menusLines(const QString &loginId)
{
    return int(LoadOperatorMenus(loginId).split(QStringLiteral("\r\n"), Qt::SkipEmptyParts).size());
}

} // namespace

class TestMainWindow : public QObject
{
    Q_OBJECT

    QTemporaryDir m_dir;

private slots:
    void initTestCase_data() { zdtest::addEngineRows(); }
    void initTestCase()
    {
        AppPaths::SetProgramFilePathOverride(m_dir.filePath(QStringLiteral("zdstore")));
    }
    void cleanupTestCase() { AppPaths::SetProgramFilePathOverride(QString()); }
    void init()
    {
        ResetAppSettings();
        Tmall::ClearOpeners();
        // ShellHooks() returns an assignable object; a default-built TShellHooks replaces any hook
        // set by a test.
        ShellHooks() = TShellHooks();
    }
    // Clearing again after each test keeps openers and hooks that capture a test's locals by
    // reference from outliving those locals.
    void cleanup()
    {
        Tmall::ClearOpeners();
        ShellHooks() = TShellHooks();
    }

    void menus()
    {
        // Set before the window is built; the InfoMenu1 entry and the lblClientLabel1 action are
        // both expected to carry this caption.
        LblClient = QStringLiteral("顾客");
        TmainCkFrm frm;
        QStringList bar;
        for (const QAction *a : frm.menuBar()->actions())
            bar << a->text();
        QCOMPARE(bar, (QStringList{"文件(&F)", "资料(&I)", "业务(&B)", "查询(&L)", "报表(&R)",
                                   "采购(&P)", "销售(&S)", "财务(&C)", "工具(&T)", "帮助(&H)"}));
        // Menus are looked up by object name among the window's children.
        auto menu = [&](const char *name) { return frm.findChild<QMenu *>(QLatin1String(name)); };
        QCOMPARE(captionsOf(menu("FileMenu1")),
                 (QStringList{"系统设置", "操作员及权限", "操作员与仓库权限", "更改我的密码",
                              "设置我的个人桌面", "-", "备份设置与恢复", "初始化数据...",
                              "从旧版本升级...", "-", "重新登陆", "退出系统"}));
        QCOMPARE(captionsOf(menu("InfoMenu1")),
                 (QStringList{"仓库", "货物", "供应商", "顾客", "公司信息", "-", "部门", "员工",
                              "出入库类型"}));
        QCOMPARE(frm.findChild<QAction *>(QStringLiteral("lblClientLabel1"))->text(), LblClient);
        QCOMPARE(captionsOf(menu("BizMenu1")),
                 (QStringList{"入库登记", "出库登记", "仓库调拨", "库存盘点", "库存结转"}));
        QCOMPARE(captionsOf(menu("QueryMenu1")),
                 (QStringList{"入库汇总表", "入库明细表", "出库汇总表", "出库明细表", "调拨汇总表",
                              "调拨明细表", "分仓库存表", "库存一览表"}));
        QCOMPARE(captionsOf(menu("ReportMenu1")),
                 (QStringList{"仓库汇总", "仓库收发明细表", "存货汇总", "存货明细表",
                              "存货分类汇总", "部门收发明细表"}));
        QCOMPARE(captionsOf(menu("ToolsMenu1")),
                 (QStringList{"计事本", "计算器", "-", "设置我的工具...", "-"}));
        QCOMPARE(captionsOf(menu("HelpMenu1")),
                 (QStringList{"首次使用", "-", "帮助文件", "常见问题", "每日一贴", "用户反馈表",
                              "-", "自述文件", "最新功能", "-", "关于..."}));
        // The action list holds 42 actions, from HouseAction1 through OutlayAction1.
        QCOMPARE(frm.ActionList1().size(), 42);
        QCOMPARE(frm.ActionList1().first()->objectName(), QStringLiteral("HouseAction1"));
        QCOMPARE(frm.ActionList1().last()->objectName(), QStringLiteral("OutlayAction1"));
        QCOMPARE(captionsOf(menu("PurchaseMenu1")),
                 (QStringList{"采购收货", "采购质检", "采购计划", "采购申请", "询价单", "采购订单",
                              "采购发票"}));
        QCOMPARE(captionsOf(menu("SalesMenu1")),
                 (QStringList{"销售报价", "销售订单", "销售发货", "销售发票"}));
        QCOMPARE(captionsOf(menu("FinanceMenu1")),
                 (QStringList{"采购付款", "其他应付", "销售收款", "其他应收", "费用开支"}));
        QCOMPARE(frm.windowTitle(), QStringLiteral("泽达仓库管理系统 - 企业网络版 3.62.130117"));
        // Zero-padded month and day, then the weekday: 2024-02-10 falls on a Saturday and
        // 2024-02-11 on a Sunday.
        QCOMPARE(TmainCkFrm::SolarDateText(QDate(2024, 2, 10)),
                 QStringLiteral("2024年02月10日 星期六"));
        QCOMPARE(TmainCkFrm::SolarDateText(QDate(2024, 2, 11)),
                 QStringLiteral("2024年02月11日 星期日"));
        QCOMPARE(TmainCkFrm::DailyTips().size(), 9);
    }

    // Menu items and icons work through the facade: an item is live only when its window
    // has an opener, and triggering it reaches the opener with the main window as owner.
    // A long caption after a short one keeps a whole cell: it wraps, it is not cut to the
    // width of the first icon.
    void longCaptionsKeepTheirWidth()
    {
        QFETCH_GLOBAL(QString, engine);
        // The view needs no database, so only the sqlite row runs it and the other engine rows
        // skip.
        if (engine != QLatin1String("sqlite"))
            QSKIP("no database needed");
        TActionListView view;
        QAction shortOne(QStringLiteral("仓库")), longOne(QStringLiteral("入库汇总表"));
        view.AddAction(&shortOne);
        QListWidgetItem *item = view.AddAction(&longOne);
        view.resize(400, 300);
        view.show();
        QVERIFY(QTest::qWaitForWindowExposed(&view));
        const int needed = view.fontMetrics().horizontalAdvance(longOne.text());
        // The long item must be at least as wide as its text, capped at the grid width less 8.
        // With a 100-pixel grid, a 90-pixel caption needs 90 and a 150-pixel caption needs 92.
        QVERIFY2(view.visualItemRect(item).width() >= qMin(needed, view.gridSize().width() - 8),
                 qPrintable(QString::number(view.visualItemRect(item).width())));
    }

    void itemsFollowTheRegistry()
    {
        ZD_FRESH_SCHEMA_DB(t);
        QList<QWidget *> owners;
        int houses = 0;
        // Records the owner and succeeds only for id -1.
        Tmall::RegisterBillOpener(BillKind::Putin, [&](QWidget *owner, int id) {
            owners << owner;
            return id == -1;
        });
        Tmall::RegisterWindowOpener(TMallWindow::Houses,
                                    [&](const TOpenRequest &) { return ++houses, true; });
        Tmall::RegisterWindowOpener(TMallWindow::Options, [&](const TOpenRequest &r) {
            owners << r.owner;
            return true;
        });
        CurrentOperator().LoginId = QStringLiteral("sa");
        TmainCkFrm frm;
        frm.FillDesktop();
        QVERIFY(frm.FindAction(QStringLiteral("PutinAction1"))->isEnabled());
        QVERIFY(frm.FindAction(QStringLiteral("HouseAction1"))->isEnabled());
        // TakeoutAction1 has no opener registered, so it stays disabled.
        QVERIFY(!frm.FindAction(QStringLiteral("TakeoutAction1"))->isEnabled());
        QVERIFY(!frm.findChild<QAction *>(QStringLiteral("OperatorItem1"))->isEnabled());
        QVERIFY(!frm.findChild<QAction *>(QStringLiteral("DesktopItem1"))->isEnabled());
        // Adds the window as the first owner, through the Options opener.
        frm.findChild<QAction *>(QStringLiteral("OptionItem1"))->trigger();

        // A double click on an icon runs its action; a disabled one does nothing.
        select(frm.ListView1(), {QStringLiteral("PutinAction1")}, QStringLiteral("PutinAction1"));
        frm.OpenIcon(frm.ListView1());
        select(frm.ListView1(), {QStringLiteral("TakeoutAction1")},
               QStringLiteral("TakeoutAction1"));
        frm.OpenIcon(frm.ListView1());
        select(frm.ListView2(), {QStringLiteral("HouseAction1")}, QStringLiteral("HouseAction1"));
        frm.OpenIcon(frm.ListView2());
        // Nothing selected: nothing opens.
        frm.ListView2()->clearSelection();
        frm.OpenIcon(frm.ListView2());
        // The first owner comes from the Options item and the second from the Putin icon. The
        // disabled Takeout icon and the empty selection add nothing.
        QCOMPARE(owners, (QList<QWidget *>{&frm, &frm}));
        QCOMPARE(houses, 1);
    }

    void desktopFillAndSave()
    {
        ZD_FRESH_SCHEMA_DB(t);
        zdtest::ScriptedMessages messages;
        {
            TmainCkFrm frm;
            QVERIFY(loginAs(frm, QStringLiteral("sa")));
            QCOMPARE(
                namesIn(frm.ListView2()),
                (QStringList{"WareAction1", "EmployeeAction1", "DeptAction1", "SupplierAction1",
                             "ClientAction1", "HouseAction1", "IoTypeAction1"}));
            // The business view holds 35 icons, and ListView2 holds the 7 master-data ones.
            QCOMPARE(frm.ListView1()->count(), 35);
            QCOMPARE(TActionListView::ActionNameOf(frm.ListView1()->item(0)),
                     QStringLiteral("PutinAction1"));
            QCOMPARE(frm.ListView1()->item(18)->text(), QStringLiteral("部门收发明细表"));
            // Without stored places the icons stand in the grid, in order, none on another.
            for (int i = 1; i < 19; ++i) {
                const QPoint before = frm.ListView1()->ItemPosition(frm.ListView1()->item(i - 1));
                const QPoint here = frm.ListView1()->ItemPosition(frm.ListView1()->item(i));
                QVERIFY2(here.y() > before.y() || (here.y() == before.y() && here.x() > before.x()),
                         qPrintable(QStringLiteral("icon %1").arg(i)));
            }

            TActionListView *v = frm.ListView1();
            v->SetItemPosition(v->ItemOf(QStringLiteral("PutinAction1")), QPoint(10, 10));
            v->SetItemPosition(v->ItemOf(QStringLiteral("TakeoutAction1")), QPoint(100, 10));
            v->SetItemPosition(v->ItemOf(QStringLiteral("MoveAction1")), QPoint(200, 40));
            v->SetItemPosition(v->ItemOf(QStringLiteral("StockHAction1")), QPoint(300, 300));
            // Three selected icons move by the same offset; the others stay.
            select(v, {"PutinAction1", "TakeoutAction1", "MoveAction1"}, "TakeoutAction1");
            // Each selected icon moves by (40, 25): (10,10) to (50,35), (100,10) to (140,35) and
            // (200,40) to (240,65). StockHAction1 is not selected and keeps (300,300).
            v->MoveSelectedBy(QPoint(40, 25));
            QCOMPARE(v->ItemPosition(v->ItemOf(QStringLiteral("PutinAction1"))), QPoint(50, 35));
            QCOMPARE(v->ItemPosition(v->ItemOf(QStringLiteral("TakeoutAction1"))), QPoint(140, 35));
            QCOMPARE(v->ItemPosition(v->ItemOf(QStringLiteral("MoveAction1"))), QPoint(240, 65));
            QCOMPARE(v->ItemPosition(v->ItemOf(QStringLiteral("StockHAction1"))), QPoint(300, 300));
            QVERIFY(TActionListView::AcceptsDragFrom(frm.ListView2()));
            QVERIFY(!TActionListView::AcceptsDragFrom(frm.menuBar()));
            // Top and left of the current icon.
            v->AlignSelectedLeft();
            QCOMPARE(v->ItemPosition(v->ItemOf(QStringLiteral("MoveAction1"))), QPoint(140, 65));
            v->AlignSelectedTop();
            QCOMPARE(v->ItemPosition(v->ItemOf(QStringLiteral("MoveAction1"))), QPoint(140, 35));
            frm.close();
            // Closing the window runs the shutdown, which stores each icon as name=x,y on its own
            // CRLF line.
            QVERIFY(frm.IsShutDown());
        }
        // Closing stored one line for each of the 28 actions.
        QCOMPARE(menusLines(QStringLiteral("sa")), 42);
        QVERIFY(LoadOperatorMenus(QStringLiteral("sa"))
                    .contains(QStringLiteral("MoveAction1=140,35\r\n")));
        QVERIFY(LoadOperatorMenus(QStringLiteral("sa"))
                    .contains(QStringLiteral("HouseAction1=10,10\r\n")));
        // Settings are reset before the new window is built, so its positions come only from what
        // the closed window stored.
        ResetAppSettings();
        TmainCkFrm again;
        QVERIFY(loginAs(again, QStringLiteral("sa")));
        TActionListView *v = again.ListView1();
        QCOMPARE(v->ItemPosition(v->ItemOf(QStringLiteral("StockHAction1"))), QPoint(300, 300));
        // PutinAction1 was aligned too, from (50,35) to (140,35), and that place came back.
        QCOMPARE(v->ItemPosition(v->ItemOf(QStringLiteral("PutinAction1"))), QPoint(140, 35));
        QCOMPARE(messages.count(), 0);
    }

    void popupAndRemove()
    {
        ZD_FRESH_SCHEMA_DB(t);
        AppDatabase().Execute(QStringLiteral(
            "insert into operator(LoginId, Password, Rights) values ('li', '', ',1,')"));
        TmainCkFrm frm;
        QVERIFY(loginAs(frm, QStringLiteral("sa")));
        TActionListView *v = frm.ListView1();
        auto enabled = [&](const char *name) {
            return frm.findChild<QAction *>(QLatin1String(name))->isEnabled();
        };
        struct Case
        {
            QStringList selected;
            bool open, remove, align;
        };
        // With nothing selected all three are off. With one icon it opens and can be removed. With
        // two it can be removed and aligned, but not opened.
        const Case cases[] = {{{}, false, false, false},
                              {{"MoveAction1"}, true, true, false},
                              {{"MoveAction1", "CarryAction1"}, false, true, true}};
        for (const Case &c : cases) {
            // With no selection the current item falls back to PutinAction1.
            select(v, c.selected, c.selected.value(0, QStringLiteral("PutinAction1")));
            frm.UpdatePopup(v);
            QCOMPARE(enabled("OpenItem1"), c.open);
            QCOMPARE(enabled("RemoveItem1"), c.remove);
            QCOMPARE(enabled("AlignTopItem1"), c.align);
            QCOMPARE(enabled("AlignLeftItem1"), c.align);
            QVERIFY(!enabled("ArrangeItem1"));
        }
        // The master-data view opens, but nothing of it is removed or aligned.
        select(frm.ListView2(), {"WareAction1", "DeptAction1"}, "WareAction1");
        // In the master-data view Remove and both Align items stay off even with two icons
        // selected.
        frm.UpdatePopup(frm.ListView2());
        QVERIFY(!enabled("RemoveItem1"));
        QVERIFY(!enabled("AlignTopItem1"));

        // v still has the last case's selection, MoveAction1 and CarryAction1, so Remove takes two
        // icons: 35 leaves 33.
        frm.UpdatePopup(v);
        frm.findChild<QAction *>(QStringLiteral("RemoveItem1"))->trigger();
        QCOMPARE(v->count(), 33);
        QVERIFY(!v->ItemOf(QStringLiteral("MoveAction1")));
        v->SetItemPosition(v->ItemOf(QStringLiteral("PutinAction1")), QPoint(60, 70));
        // Logging in again brings removed icons back.
        QVERIFY(loginAs(frm, QStringLiteral("sa")));
        QCOMPARE(v->count(), 35);
        // Another operator's login keeps the desktop of the one before.
        QVERIFY(loginAs(frm, QStringLiteral("li")));
        QCOMPARE(frm.lblLoginId1()->text(), QStringLiteral("li"));
        // The other operator has no stored places: his icons take the grid's.
        QVERIFY(v->ItemPosition(v->ItemOf(QStringLiteral("PutinAction1"))) != QPoint(60, 70));
        // Switching operators stored sa's layout, including the place set just before.
        QVERIFY(
            LoadOperatorMenus(QStringLiteral("sa")).contains(QStringLiteral("PutinAction1=60,70")));
        frm.close();
    }

    void toolItems()
    {
        TmainCkFrm frm;
        // The fixed part of the Tools menu has five entries, separators included.
        QCOMPARE(frm.ToolsMenu()->actions().size(), 5);
        QList<int> ran;
        QList<TToolLinkItem> links{{4, QStringLiteral("网站"), QStringLiteral("公司主页")},
                                   {9, QStringLiteral("手册"), QString()}};
        ShellHooks().toolLinks = [&links] { return links; };
        ShellHooks().runToolLink = [&ran, &frm](int id, QWidget *parent) {
            if (parent == &frm)
                ran << id;
        };
        // Link items go after the fixed five. Each takes its caption from the second field and its
        // status tip from the third, and triggering it passes its id and the window.
        frm.BuildToolItems();
        QCOMPARE(captionsOf(frm.ToolsMenu()),
                 (QStringList{"计事本", "计算器", "-", "设置我的工具...", "-", "网站", "手册"}));
        QCOMPARE(frm.ToolsMenu()->actions()[5]->statusTip(), QStringLiteral("公司主页"));
        frm.ToolsMenu()->actions()[6]->trigger();
        frm.ToolsMenu()->actions()[5]->trigger();
        // Ids arrive in trigger order, 9 then 4, not in list order.
        QCOMPARE(ran, (QList<int>{9, 4}));
        links.removeFirst();
        frm.BuildToolItems();
        // Rebuilding replaces the earlier link items rather than adding to them: one link leaves 6
        // actions and none leaves the fixed 5.
        QCOMPARE(frm.ToolsMenu()->actions().size(), 6);
        links.clear();
        frm.BuildToolItems();
        QCOMPARE(frm.ToolsMenu()->actions().size(), 5);
    }

    void shutDownSteps_data()
    {
        QTest::addColumn<bool>("feedback");
        QTest::addRow("feedback on") << true;
        QTest::addRow("feedback off") << false;
    }
    void shutDownSteps()
    {
        QFETCH(bool, feedback);
        ZD_FRESH_SCHEMA_DB(t);
        QStringList steps;
        Tmall::RegisterWindowOpener(TMallWindow::Feedback, [&](const TOpenRequest &) {
            steps << QStringLiteral("feedback");
            return true;
        });
        ShellHooks().autoBackup = [&] {
            steps << QStringLiteral("backup");
            // The backup runs while the database is still connected; the connection closes only
            // after it.
            QVERIFY(AppDatabase().Connected());
        };
        // Set before the window is built, because the label text is read while it is built.
        ShellHooks().lunarText = [](const QDate &) { return QStringLiteral("甲辰 龙年 正月初一"); };
        // Whether the feedback window opens at shutdown follows this stored value.
        AppKeyValue2().SetFeedbackPrompt(feedback);
        zdtest::ScriptedMessages messages;
        TmainCkFrm frm;
        QCOMPARE(frm.findChild<QLabel *>(QStringLiteral("Label3"))->text(),
                 QStringLiteral("甲辰 龙年 正月初一"));
        QVERIFY(loginAs(frm, QStringLiteral("sa")));
        frm.show();
        auto *other = new TaFrm(&frm);
        other->setAttribute(Qt::WA_DeleteOnClose);
        other->show();
        // QPointer turns null if the child is deleted when it closes, so the check below accepts
        // either a deleted or a hidden child.
        QPointer<TaFrm> watch(other);
        // These values are set in memory before closing; reloading the key-value store afterwards
        // shows that closing wrote them out.
        Setting2037 = 3;
        ClientSearchItem = 4;
        PickerSearchItem = 6;
        frm.close();
        QVERIFY(!frm.isVisible());
        QVERIFY(!watch || !watch->isVisible());
        // Feedback, when on, comes before the backup.
        QCOMPARE(steps, feedback ? (QStringList{"feedback", "backup"}) : (QStringList{"backup"}));
        QVERIFY(!AppDatabase().Connected());
        ResetAppKeyValue2();
        QCOMPARE(AppKeyValue2().GetInt(SettingsKey::Setting2037), 3);
        QCOMPARE(AppKeyValue2().GetInt(SettingsKey::ClientSearchItem), 4);
        QCOMPARE(AppKeyValue2().GetInt(SettingsKey::PickerSearchItem), 6);
        QCOMPARE(menusLines(QStringLiteral("sa")), 42);
        // The steps run once.
        frm.ShutDown();
        QCOMPARE(steps.count(QStringLiteral("backup")), 1);
        QCOMPARE(messages.count(), 0);
    }
};

QTEST_MAIN(TestMainWindow)
#include "test_mainwindow.moc"
