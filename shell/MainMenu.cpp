/*
 * Builds the main window's 42 desktop actions, its menu bar, the desktop popup and the user's tool
 * links. CreateMainActions must run first on the same window: it makes each action a direct child
 * of that window with the object name from kActions, and CreateMainMenus then finds them by those
 * names or by their index in the list it is given. Openers are greyed when the Tmall facade
 * reports nothing registered for them, with the state read once at creation. CreateMainMenus
 * returns the Tools menu, whose link items BuildToolItems rebuilds each time the tool setup item
 * is used.
 */
#include "shell/MainMenu.h"

#include "core/DisplaySettings.h"
#include "core/Operator.h"
#include "shell/DesktopPrograms.h"
#include "shell/ShellHooks.h"
#include "ui/HelpFiles.h"
#include "ui/Mall.h"

#include <QAction>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QPainter>

namespace {

// The large pictures of the desktop icons.
QIcon desktopIcon(char16_t glyph, QRgb colour)
{
    // A 32 by 32 badge: a darker copy of the rounded square, shifted one pixel right and two down,
    // shows as a shadow under the coloured one, with the glyph in white bold on top.
    QPixmap pm(32, 32);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    // darker(130) keeps about 77% of the colour's brightness, that is 100/130.
    p.setBrush(QColor(colour).darker(130));
    p.drawRoundedRect(QRectF(2, 3, 29, 28), 6, 6);
    p.setBrush(QColor(colour));
    p.drawRoundedRect(QRectF(1, 1, 29, 28), 6, 6);
    QFont f;
    f.setPixelSize(19);
    f.setBold(true);
    p.setFont(f);
    p.setPen(Qt::white);
    p.drawText(QRect(1, 0, 29, 29), Qt::AlignCenter, QString(QChar(glyph)));
    return QIcon(pm);
}

// One desktop action: object name, caption, badge glyph and badge colour.
struct ActionDef
{
    const char *name;
    const char16_t *caption;
    char16_t glyph;
    QRgb colour;
};

// In the order of the action list.
const ActionDef kActions[] = {
    {"HouseAction1", u"仓库", u'仓', 0xff4e9a06},
    {"WareAction1", u"货物", u'货', 0xff3465a4},
    {"SupplierAction1", u"供应商", u'供', 0xff75507b},
    {"ClientAction1", u"客户", u'客', 0xffc17d11},
    {"DeptAction1", u"部门", u'部', 0xff5c3566},
    {"EmployeeAction1", u"员工", u'员', 0xffce5c00},
    {"IoTypeAction1", u"出入库类型", u'类', 0xff555753},
    {"PutinAction1", u"入库登记", u'入', 0xff4e9a06},
    {"TakeoutAction1", u"出库登记", u'出', 0xffcc0000},
    {"MoveAction1", u"仓库调拨", u'调', 0xff3465a4},
    {"RegulateAction1", u"库存盘点", u'盘', 0xffc4a000},
    {"CarryAction1", u"库存结转", u'结', 0xff75507b},
    {"PutinSumAction1", u"入库汇总表", u'汇', 0xff4e9a06},
    {"PutinDetailAction1", u"入库明细表", u'明', 0xff4e9a06},
    {"TakeoutSumAction1", u"出库汇总表", u'汇', 0xffcc0000},
    {"TakeoutDetailAction1", u"出库明细表", u'明', 0xffcc0000},
    {"MoveSumAction1", u"调拨汇总表", u'汇', 0xff3465a4},
    {"MoveDetailAction1", u"调拨明细表", u'明', 0xff3465a4},
    {"StockHAction1", u"分仓库存表", u'存', 0xffc17d11},
    {"StockAllAction1", u"库存一览表", u'览', 0xffc17d11},
    {"HouseTotalAction1", u"仓库汇总", u'总', 0xff204a87},
    {"HouseDetailAction1", u"仓库收发明细表", u'收', 0xff204a87},
    {"WareTotalAction1", u"存货汇总", u'总', 0xff5c3566},
    {"WareDetailAction1", u"存货明细表", u'细', 0xff5c3566},
    {"WcataTotalAction1", u"存货分类汇总", u'分', 0xff8f5902},
    {"DeptDetailAction1", u"部门收发明细表", u'门', 0xff8f5902},
    {"BuyAction1", u"采购收货", u'收', 0xff4e9a06},
    {"BuQualiAction1", u"采购质检", u'检', 0xff4e9a06},
    {"BuPlanAction1", u"采购计划", u'计', 0xff4e9a06},
    {"BuAppAction1", u"采购申请", u'申', 0xff4e9a06},
    {"BuInquiryAction1", u"询价单", u'询', 0xff4e9a06},
    {"BuOrderAction1", u"采购订单", u'订', 0xff4e9a06},
    {"BuInvAction1", u"采购发票", u'票', 0xff4e9a06},
    {"QuotAction1", u"销售报价", u'报', 0xffc17d11},
    {"OrderAction1", u"销售订单", u'订', 0xffc17d11},
    {"SaleAction1", u"销售发货", u'发', 0xffc17d11},
    {"SlInvAction1", u"销售发票", u'票', 0xffc17d11},
    {"PaymentAction1", u"采购付款", u'付', 0xff204a87},
    {"ShldoutAction1", u"其他应付", u'付', 0xff5c3566},
    {"ReceiptAction1", u"销售收款", u'款', 0xff204a87},
    {"ShldinAction1", u"其他应收", u'收', 0xff5c3566},
    {"OutlayAction1", u"费用开支", u'费', 0xffcc0000},
};

// Makes an item parented to the window, not to the menu, so findChild on the window reaches it; an
// empty handler gives a disabled item.
QAction *addMenuItem(QWidget *window, QMenu *menu, const char *name, const QString &caption,
                     std::function<void()> handler)
{
    auto *item = new QAction(caption, window);
    item->setObjectName(QLatin1String(name));
    if (handler)
        QObject::connect(item, &QAction::triggered, window, std::move(handler));
    else
        item->setEnabled(false); // nothing behind it
    menu->addAction(item);
    return item;
}

// Only direct children count, which are the actions CreateMainActions parented to the window; a
// name not found gives null.
QAction *findAction(const QWidget *window, const QString &name)
{
    return window->findChild<QAction *>(name, Qt::FindDirectChildrenOnly);
}

} // namespace

QList<QAction *> CreateMainActions(QWidget *self)
{
    QList<QAction *> actions;
    // The list keeps the order of kActions, so index i here is entry i of kActions; the menus
    // below rely on those indices.
    for (const ActionDef &d : kActions) {
        auto *a = new QAction(desktopIcon(d.glyph, d.colour), QString::fromUtf16(d.caption), self);
        a->setObjectName(QLatin1String(d.name));
        actions << a;
    }
    // Each action is connected exactly once, by name; every name passed here must be in kActions,
    // or findAction returns null.
    auto on = [self](const char *name, std::function<void()> handler, bool available) {
        QAction *a = findAction(self, QLatin1String(name));
        QObject::connect(a, &QAction::triggered, self, std::move(handler));
        // A window whose work has not landed yet opens nothing: say so by greying it.
        a->setEnabled(available);
    };
    auto window = [](TMallWindow w) { return Tmall::HasWindowOpener(w); };
    // bill opens a document of the given kind through Tmall::OpenBill with -1 as its last
    // argument, and greys the action when no opener is registered for that kind.
    auto bill = [self, on](const char *name, int kind) {
        on(
            name, [self, kind] { Tmall::OpenBill(kind, self, -1); }, Tmall::HasBillOpener(kind));
    };
    // report opens a registered facade window with this window as owner.
    auto report = [self, on, window](const char *name, TMallWindow w) {
        on(
            name,
            [self, w] {
                Tmall::Open(w, {self, {}});
            },
            window(w));
    };

    on(
        "HouseAction1", [] { Tmall::ShowHouses(); }, window(TMallWindow::Houses));
    on(
        "WareAction1", [self] { Tmall::ShowWares(self, QStringLiteral("TWareList4Ck")); },
        window(TMallWindow::Wares));
    on(
        "SupplierAction1", [self] { Tmall::ShowSuppliers(self); }, window(TMallWindow::Suppliers));
    on(
        "ClientAction1", [] { Tmall::ShowClients(); }, window(TMallWindow::Clients));
    on(
        "DeptAction1", [] { Tmall::ShowDepts(); }, window(TMallWindow::Depts));
    on(
        "EmployeeAction1", [] { Tmall::ShowEmployees(); }, window(TMallWindow::Employees));
    report("IoTypeAction1", TMallWindow::IotypeList);
    bill("PutinAction1", BillKind::Putin);
    bill("TakeoutAction1", BillKind::Takeout);
    bill("MoveAction1", BillKind::Move);
    bill("RegulateAction1", BillKind::Regulate);
    report("CarryAction1", TMallWindow::Carrier);
    report("PutinSumAction1", TMallWindow::PutinSum);
    report("PutinDetailAction1", TMallWindow::PutinDetail);
    report("TakeoutSumAction1", TMallWindow::TakeoutSum);
    report("TakeoutDetailAction1", TMallWindow::TakeoutDetail);
    report("MoveSumAction1", TMallWindow::MoveSum);
    report("MoveDetailAction1", TMallWindow::MoveDetail);
    report("StockHAction1", TMallWindow::StockH);
    report("StockAllAction1", TMallWindow::StockAll);
    report("HouseTotalAction1", TMallWindow::HouseTotal);
    report("HouseDetailAction1", TMallWindow::HouseDetail);
    report("WareTotalAction1", TMallWindow::WareTotal);
    report("WareDetailAction1", TMallWindow::WareDetail);
    report("WcataTotalAction1", TMallWindow::WcataTotal);
    report("DeptDetailAction1", TMallWindow::DeptDetail);
    // These numbers are bill kinds passed to Tmall::OpenBill as they stand, unlike the BillKind
    // names above.
    bill("BuyAction1", 1);
    bill("BuQualiAction1", 8);
    bill("BuPlanAction1", 4);
    bill("BuAppAction1", 6);
    bill("BuInquiryAction1", 5);
    bill("BuOrderAction1", 0);
    bill("BuInvAction1", 7);
    bill("QuotAction1", 14);
    bill("OrderAction1", 9);
    bill("SaleAction1", 10);
    bill("SlInvAction1", 15);
    bill("PaymentAction1", 2);
    bill("ShldoutAction1", 3);
    bill("ReceiptAction1", 11);
    bill("ShldinAction1", 12);
    bill("OutlayAction1", 16);
    return actions;
}

QMenu *CreateMainMenus(QMainWindow *window, const QList<QAction *> &actions,
                       const TMainMenuCalls &calls)
{
    QMenuBar *bar = window->menuBar();
    bar->setObjectName(QStringLiteral("MainMenu1"));
    auto menu = [bar](const char *name, const QString &caption) {
        QMenu *m = bar->addMenu(caption);
        m->setObjectName(QLatin1String(name));
        return m;
    };
    // An item that opens a registered window of the facade; greyed while none is.
    auto addMenuItem = [window](QMenu *m, const char *name, const QString &caption,
                                std::function<void()> handler) {
        return ::addMenuItem(window, m, name, caption, std::move(handler));
    };
    // The enabled state is read once here, so an opener registered after the menus are built
    // leaves its item greyed.
    auto opener = [window, addMenuItem](QMenu *m, const char *name, const QString &caption,
                                        TMallWindow w) {
        QAction *item = addMenuItem(m, name, caption, [window, w] {
            Tmall::Open(w, {window, {}});
        });
        item->setEnabled(Tmall::HasWindowOpener(w));
        return item;
    };

    QMenu *file = menu("FileMenu1", QStringLiteral("文件(&F)"));
    opener(file, "OptionItem1", QStringLiteral("系统设置"), TMallWindow::Options);
    opener(file, "OperatorItem1", QStringLiteral("操作员及权限"), TMallWindow::Operators);
    opener(file, "HouseRightItem1", QStringLiteral("操作员与仓库权限"), TMallWindow::HouseRights);
    QAction *password = addMenuItem(file, "PasswordItem1", QStringLiteral("更改我的密码"),
                                    [] { CurrentOperator().ChangePassword(); });
    // The item has a handler and so would be enabled; this greys it when HasPasswordChanger
    // reports none.
    password->setEnabled(HasPasswordChanger());
    addMenuItem(file, "DesktopItem1", QStringLiteral("设置我的个人桌面"), {});
    file->addSeparator();
    opener(file, "BackupItem1", QStringLiteral("备份设置与恢复"), TMallWindow::Backup);
    opener(file, "ClearDataItem1", QStringLiteral("初始化数据..."), TMallWindow::ClearData);
    opener(file, "UpgradeItem1", QStringLiteral("从旧版本升级..."), TMallWindow::Upgrade);
    file->addSeparator();
    // An empty relogin call leaves the item disabled, as addMenuItem does for any empty handler.
    addMenuItem(file, "ReloginItem1", QStringLiteral("重新登陆"), calls.relogin);
    addMenuItem(file, "ExitItem1", QStringLiteral("退出系统"), [window] { window->close(); });

    QMenu *info = menu("InfoMenu1", QStringLiteral("资料(&I)"));
    // The shared actions themselves go into the menu, so their enabled state and handler are the
    // ones set in CreateMainActions.
    info->addAction(findAction(window, QStringLiteral("HouseAction1")));
    info->addAction(findAction(window, QStringLiteral("WareAction1")));
    info->addAction(findAction(window, QStringLiteral("SupplierAction1")));
    QAction *client = findAction(window, QStringLiteral("ClientAction1"));
    // Client gets its own item, captioned with LblClient, that triggers the shared action; it
    // copies the action's enabled state once, at creation.
    QAction *clientItem =
        addMenuItem(info, "lblClientLabel1", LblClient, [client] { client->trigger(); });
    clientItem->setEnabled(client->isEnabled());
    addMenuItem(info, "CompanyItem1", QStringLiteral("公司信息"), calls.showCompany);
    info->addSeparator();
    info->addAction(findAction(window, QStringLiteral("DeptAction1")));
    info->addAction(findAction(window, QStringLiteral("EmployeeAction1")));
    info->addAction(findAction(window, QStringLiteral("IoTypeAction1")));

    // Adds actions[from] through actions[to], both ends included: 7 to 11, for example, is
    // PutinAction1 through CarryAction1.
    auto actionMenu = [&actions, menu](const char *name, const QString &caption, int from, int to) {
        QMenu *m = menu(name, caption);
        for (int i = from; i <= to; ++i)
            m->addAction(actions[i]);
    };
    // These ranges follow the order of kActions; an entry added or moved there must be matched
    // here, or the menus get the wrong actions.
    actionMenu("BizMenu1", QStringLiteral("业务(&B)"), 7, 11);
    actionMenu("QueryMenu1", QStringLiteral("查询(&L)"), 12, 19);
    actionMenu("ReportMenu1", QStringLiteral("报表(&R)"), 20, 25);
    actionMenu("PurchaseMenu1", QStringLiteral("采购(&P)"), 26, 32);
    actionMenu("SalesMenu1", QStringLiteral("销售(&S)"), 33, 36);
    actionMenu("FinanceMenu1", QStringLiteral("财务(&C)"), 37, 41);

    QMenu *toolsMenu = menu("ToolsMenu1", QStringLiteral("工具(&T)"));
    // Looked up once while the menu is built; a program installed later stays greyed until the
    // menus are built again.
    const QString editor = FindTextEditor();
    const QString calculator = FindCalculator();
    addMenuItem(toolsMenu, "NotepadItem1", QStringLiteral("计事本"), [editor] {
        StartProgram(editor);
    })->setEnabled(!editor.isEmpty());
    addMenuItem(toolsMenu, "CalcItem1", QStringLiteral("计算器"), [calculator] {
        StartCalculator(calculator);
    })->setEnabled(!calculator.isEmpty());
    toolsMenu->addSeparator();
    QAction *tools = addMenuItem(toolsMenu, "ToolsItem1", QStringLiteral("设置我的工具..."),
                                 [window, toolsMenu] {
                                     Tmall::Open(TMallWindow::Tools, {window, {}});
                                     // Rebuilds the tool link items once the Tools window has been
                                     // opened.
                                     BuildToolItems(toolsMenu, window);
                                 });
    tools->setEnabled(Tmall::HasWindowOpener(TMallWindow::Tools));
    // This separator closes the fixed part: five entries, counting the two separators, which
    // BuildToolItems keeps.
    toolsMenu->addSeparator();

    QMenu *help = menu("HelpMenu1", QStringLiteral("帮助(&H)"));
    opener(help, "WelcomeItem1", QStringLiteral("首次使用"), TMallWindow::Welcome);
    help->addSeparator();
    // The lambda holds its own copy of calls, so it outlives the caller's TMainMenuCalls.
    addMenuItem(help, "HelpFileItem1", QStringLiteral("帮助文件"),
                [calls] { calls.help(QStringLiteral("main")); });
    addMenuItem(help, "FaqItem1", QStringLiteral("常见问题"),
                [calls] { calls.help(QStringLiteral("faq")); });
    opener(help, "TipsItem1", QStringLiteral("每日一贴"), TMallWindow::Tips);
    opener(help, "FeedbackItem1", QStringLiteral("用户反馈表"), TMallWindow::Feedback);
    help->addSeparator();
    addMenuItem(help, "ReadmeItem1", QStringLiteral("自述文件"),
                [] { OpenProgramFile(QStringLiteral("readme.txt")); });
    addMenuItem(help, "WhatsnewItem1", QStringLiteral("最新功能"),
                [] { OpenProgramFile(QStringLiteral("whatsnew.txt")); });
    help->addSeparator();
    opener(help, "AboutItem1", QStringLiteral("关于..."), TMallWindow::About);
    // The Tools menu is handed back for BuildToolItems.
    return toolsMenu;
}

QMenu *CreateDesktopPopup(QWidget *window, const TMainMenuCalls &calls)
{
    // The popup's items are parented to window, not to the popup, which is where
    // UpdateDesktopPopup looks them up.
    auto *popup = new QMenu(window);
    popup->setObjectName(QStringLiteral("PopupMenu1"));
    auto addMenuItem = [window, popup](const char *name, const QString &caption,
                                       std::function<void()> handler) {
        ::addMenuItem(window, popup, name, caption, std::move(handler));
    };
    addMenuItem("OpenItem1", QStringLiteral("打开"), calls.openIcon);
    addMenuItem("RemoveItem1", QStringLiteral("从我的桌面中删除"), calls.removeIcons);
    popup->addSeparator();
    addMenuItem("AlignTopItem1", QStringLiteral("顶对齐"), calls.alignTop);
    addMenuItem("AlignLeftItem1", QStringLiteral("左对齐"), calls.alignLeft);
    // Items without any effect stay greyed.
    addMenuItem("HSpaceItem1", QStringLiteral("水平均距"), {});
    addMenuItem("VSpaceItem1", QStringLiteral("垂直均距"), {});
    popup->addSeparator();
    addMenuItem("ArrangeItem1", QStringLiteral("重新排列我的桌面"), {});
    addMenuItem("SetDesktopItem1", QStringLiteral("设置我的桌面"), {});
    return popup;
}

void UpdateDesktopPopup(QMenu *popup, bool desktop, int selected)
{
    // The popup's parent must be the window its items were created under, as CreateDesktopPopup
    // arranges.
    QWidget *window = popup->parentWidget();
    auto enable = [window](const char *name, bool on) {
        window->findChild<QAction *>(QLatin1String(name))->setEnabled(on);
    };
    // Open needs exactly one selected icon; Remove needs at least one and the aligns at least two,
    // both only on the desktop. With desktop true and 2 selected, everything but Open is enabled.
    enable("OpenItem1", selected == 1);
    enable("RemoveItem1", desktop && selected >= 1);
    enable("AlignTopItem1", desktop && selected >= 2);
    enable("AlignLeftItem1", desktop && selected >= 2);
}

void BuildToolItems(QMenu *tools, QWidget *window)
{
    const QList<QAction *> items = tools->actions();
    // The first five entries are notepad, calculator, separator, the tool setup item and
    // separator; only the link items after them are removed and deleted, so repeated calls do not
    // pile them up.
    for (int i = 5; i < items.size(); ++i) {
        tools->removeAction(items[i]);
        delete items[i];
    }
    // Without a toolLinks hook only the fixed part remains.
    if (!ShellHooks().toolLinks)
        return;
    for (const TToolLinkItem &link : ShellHooks().toolLinks()) {
        auto *item = new QAction(link.Title, window);
        // The link's Id is kept both in the action's data and in the closure below.
        item->setData(link.Id);
        item->setStatusTip(link.Note);
        item->setToolTip(link.Note);
        const int id = link.Id;
        // The hook is looked up again on each trigger; when none is set, the item does nothing.
        QObject::connect(item, &QAction::triggered, window, [window, id] {
            if (ShellHooks().runToolLink)
                ShellHooks().runToolLink(id, window);
        });
        tools->addAction(item);
    }
}
