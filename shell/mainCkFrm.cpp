/*
 * Builds the main window and its icon desktop, and runs the login and shut-down sequences. The
 * constructor wires the menu callbacks, creates the actions and menus through shared helpers, and
 * lays out a fixed side list of master-data icons beside a free icon view for the remaining
 * actions. Login saves the outgoing operator's icon places before FillDesktop reloads both views
 * from the new operator's stored Menus. An icon opens by triggering the direct-child QAction whose
 * object name the item carries. ShutDown runs its steps once, guarding each so that one failure
 * does not stop the next.
 */
#include "shell/mainCkFrm.h"

#include "core/Company.h"
#include "core/Database.h"
#include "core/DisplaySettings.h"
#include "core/KeyValue.h"
#include "core/Operator.h"
#include "core/OperatorDesktop.h"
#include "core/SettingsKeys.h"
#include "shell/ActionListView.h"
#include "shell/LoginFrm.h"
#include "shell/MainMenu.h"
#include "shell/ProductTexts.h"
#include "shell/ShellHooks.h"
#include "ui/Mall.h"
#include "ui/ZdApplication.h"
#include "core/Rights.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QPointer>
#include <QVBoxLayout>
#include <QWindow>

namespace {

// The icons of the master-data view, in their order.
const char *const kInfoIcons[] = {"WareAction1",     "EmployeeAction1", "DeptAction1",
                                  "SupplierAction1", "ClientAction1",   "HouseAction1",
                                  "IoTypeAction1"};
// The business and report icons are the actions from this one on.
const int kFirstDesktopAction = 7;

// The label is created without a parent, and the layout it is added to reparents it. The object
// name is set only when name is given, so the caption labels stay unnamed.
QLabel *label(const QString &text, const char *name = nullptr)
{
    auto *l = new QLabel(text);
    if (name)
        l->setObjectName(QLatin1String(name));
    return l;
}

// Runs one close step; an error is reported and the next step still runs.
template <typename Step> void closeStep(Step step)
{
    // catch (...) takes exceptions of any type, so no kind can escape a close step.
    try {
        step();
    } catch (...) {
        ZdApplication::ReportCurrentException();
    }
}

} // namespace

TmainCkFrm::TmainCkFrm(QWidget *parent) : QMainWindow(parent), TFormBase(this)
{
    setObjectName(QStringLiteral("mainCkFrm"));
    setWindowState(Qt::WindowMaximized);
    setWindowTitle(
        QStringLiteral("%1 - %2").arg(ProductTexts().ProductName, ProductTexts().Edition));
    TMainMenuCalls calls;
    calls.relogin = [this] { Login(false); };
    calls.showCompany = [this] { showCompany(); };
    calls.help = [this](const QString &topic) { ShowHelp(topic); };
    // m_popupView stays null until a context menu has been shown, because only UpdatePopup sets
    // it. Until then this command does nothing.
    calls.openIcon = [this] {
        if (m_popupView)
            OpenIcon(m_popupView);
    };
    // These act only on the free icon view, which createDesktop creates below. The lambdas run
    // only from menu commands, after construction has finished.
    calls.removeIcons = [this] { m_listView1->RemoveSelected(); };
    calls.alignTop = [this] { m_listView1->AlignSelectedTop(); };
    calls.alignLeft = [this] { m_listView1->AlignSelectedLeft(); };
    m_actions = CreateMainActions(this);
    m_toolsMenu = CreateMainMenus(this, m_actions, calls);
    m_popup = CreateDesktopPopup(this, calls);
    // Must come before the date labels are written, because it creates m_solarDate and
    // m_lunarDate.
    createDesktop();
    const QDate today = QDate::currentDate();
    m_solarDate->setText(SolarDateText(today));
    // Without a lunarText hook, the lunar label stays empty.
    if (ShellHooks().lunarText)
        m_lunarDate->setText(ShellHooks().lunarText(today));
    BuildToolItems();
    resize(1024, 700);
}

TmainCkFrm::~TmainCkFrm() = default;

// The side panel is fixed at 236 pixels and stacks the date and operator facts, ListView2 and two
// hint labels. ListView1 takes the remaining width through its stretch factor of 1.
void TmainCkFrm::createDesktop()
{
    auto *central = new QWidget;
    central->setObjectName(QStringLiteral("Panel1"));
    setCentralWidget(central);

    auto *side = new QFrame;
    side->setObjectName(QStringLiteral("SidePanel1"));
    side->setFrameShape(QFrame::StyledPanel);
    side->setFixedWidth(236);
    m_solarDate = label(QString(), "Label2");
    m_lunarDate = label(QString(), "Label3");
    m_loginId = label(QString(), "lblLoginId1");
    auto *facts = new QGridLayout;
    facts->addWidget(label(QStringLiteral("今天是:")), 0, 0);
    facts->addWidget(m_solarDate, 0, 1);
    facts->addWidget(label(QStringLiteral("农  历:")), 1, 0);
    facts->addWidget(m_lunarDate, 1, 1);
    facts->addWidget(label(QStringLiteral("操作员:")), 2, 0);
    facts->addWidget(m_loginId, 2, 1);
    facts->setColumnStretch(1, 1);

    m_listView2 = new TActionListView(nullptr, false);
    m_listView2->setObjectName(QStringLiteral("ListView2"));
    auto *sideLayout = new QVBoxLayout(side);
    sideLayout->addLayout(facts);
    sideLayout->addSpacing(8);
    sideLayout->addWidget(m_listView2, 1);
    sideLayout->addWidget(label(QStringLiteral("双击项目打开该窗体。")));
    sideLayout->addWidget(label(QStringLiteral("更多的信息请查阅帮助。")));

    m_listView1 = new TActionListView(nullptr, true);
    m_listView1->setObjectName(QStringLiteral("ListView1"));

    auto *layout = new QHBoxLayout(central);
    layout->setContentsMargins(4, 4, 4, 4);
    layout->addWidget(side);
    layout->addWidget(m_listView1, 1);

    // Both views share the same handlers. Each lambda captures its own view, so opening an icon
    // and showing the popup act on the view that was clicked.
    for (TActionListView *view : {m_listView1, m_listView2}) {
        view->setContextMenuPolicy(Qt::CustomContextMenu);
        connect(view, &QListWidget::itemDoubleClicked, this, [this, view] { OpenIcon(view); });
        connect(view, &QWidget::customContextMenuRequested, this, [this, view](const QPoint &pos) {
            // UpdatePopup runs before the menu shows, so the menu's items match this view's
            // selection and openIcon later knows which view to use. The position arrives in
            // viewport coordinates, so it is mapped to global coordinates through the viewport.
            UpdatePopup(view);
            m_popup->popup(view->viewport()->mapToGlobal(pos));
        });
    }
}

QString TmainCkFrm::SolarDateText(const QDate &date)
{
    // dayOfWeek gives 1 for Monday up to 7 for Sunday. The % 7 turns Sunday into index 0; a
    // Wednesday gives 3 and picks the fourth entry.
    static const char16_t *const days[] = {u"星期日", u"星期一", u"星期二", u"星期三",
                                           u"星期四", u"星期五", u"星期六"};
    return date.toString(QStringLiteral("yyyy年MM月dd日")) + QLatin1Char(' ') +
           QString::fromUtf16(days[date.dayOfWeek() % 7]);
}

QStringList TmainCkFrm::DailyTips()
{
    return {
        QStringLiteral("在所有录入和编辑界面中,敲回车可将焦点移到下一个框内"),
        QStringLiteral("在所有录入和编辑界面中,“Ctrl+回车”相当于按“确定”按纽"),
        QStringLiteral("编制单据时,在表格中可以按回车跳入下一个编辑框内,提高录入效率"),
        QStringLiteral("个人桌面上的功能图标可以自由拖动并具有记忆功能"),
        QStringLiteral("在所有窗体上按F1键可打开相应的帮助"),
        QStringLiteral("在所有模式窗体中,按ESC键相当于按“取消”按纽退出该窗体"),
        QStringLiteral("一般的表格都可以隐藏或显示某列,调整各列宽度及前后位置,并可以保存下来"),
        QStringLiteral("所有业务都可以自定义打印，请点开“打印设计”来操作"),
        QStringLiteral("所有业务数据都可以选择特定列来导出到文本文件、Excel、网页和CSV文件格式")};
}

// Returns nullptr when no direct child action has the name. Actions parented deeper in the object
// tree are not found.
QAction *TmainCkFrm::FindAction(const QString &name) const
{
    return findChild<QAction *>(name, Qt::FindDirectChildrenOnly);
}

void TmainCkFrm::OpenIcon(TActionListView *view)
{
    // The current item can remain while unselected, so both checks must pass before an icon counts
    // as chosen. An item whose name matches no action is ignored.
    QListWidgetItem *item = view->currentItem();
    if (!item || !item->isSelected())
        return;
    if (QAction *action = FindAction(TActionListView::ActionNameOf(item)))
        action->trigger();
}

bool TmainCkFrm::Login(bool allowCommandLine, const QStringList &arguments)
{
    // Read before any change, because op.Load below replaces the current operator and this id
    // decides whose desktop gets saved.
    const QString previous = CurrentOperator().LoginId;
    bool ok = false;
    // The program's own name, then exactly three: login id, password, and one unused.
    if (allowCommandLine && arguments.size() == 4) {
        // For example, {program, id, pw, x} tries id and pw. A failed load or a wrong password
        // resets the operator, so the dialog starts without one.
        TOperator &op = CurrentOperator();
        ok = op.Load(arguments[1]) && op.CheckPassword(arguments[2]);
        if (!ok)
            ResetCurrentOperator();
    }
    // A cancelled or failed dialog returns false, and the login label and desktop keep their
    // state.
    if (!ok)
        ok = TLoginFrm::Execute(this);
    if (!ok)
        return false;
    // The desktop of the operator who logs out is kept before the next one is shown.
    if (!previous.isEmpty())
        SaveDesktop(previous);
    m_loginId->setText(CurrentOperator().LoginId);
    FillDesktop();
    return true;
}

void TmainCkFrm::FillDesktop()
{
    QStringList names;
    for (const QAction *a : m_actions)
        names << a->objectName();
    // The entries are read from the new operator's Menus text. Each entry's Stored flag says
    // whether a place was kept for that icon name.
    m_listView1->Positions() =
        LoadDesktopPositions(LoadOperatorMenus(CurrentOperator().LoginId), names);

    m_listView2->clear();
    for (const char *name : kInfoIcons)
        m_listView2->AddAction(FindAction(QLatin1String(name)));

    m_listView1->clear();
    // Every action from kFirstDesktopAction to the end of m_actions goes to the free view.
    for (int i = kFirstDesktopAction; i < m_actions.size(); ++i)
        m_listView1->AddAction(m_actions[i]);
    // Icons without a stored place keep the one the view's grid gives them in order.
    for (const RListItems &p : m_listView1->Positions())
        if (QListWidgetItem *item = p.Stored ? m_listView1->ItemOf(p.Name) : nullptr)
            m_listView1->SetItemPosition(item, QPoint(p.X, p.Y));
}

void TmainCkFrm::SaveDesktop(const QString &loginId)
{
    m_listView1->TakePositions();
    // The Menus value is read again for this login id and passed with the positions to
    // StoreDesktopPositions, whose result replaces the stored Menus.
    const QString menus = LoadOperatorMenus(loginId);
    SaveOperatorMenus(loginId, StoreDesktopPositions(menus, m_listView1->Positions()));
}

void TmainCkFrm::UpdatePopup(TActionListView *view)
{
    m_popupView = view;
    // The bool says whether the view is the free desktop, and the count is the number of selected
    // icons.
    UpdateDesktopPopup(m_popup, view == m_listView1, int(view->selectedItems().size()));
}

// The leading :: calls the free function of the same name, which this member would otherwise hide.
void TmainCkFrm::BuildToolItems()
{
    ::BuildToolItems(m_toolsMenu, this);
}

void TmainCkFrm::showCompany()
{
    // The right is checked before the company editor opens.
    CheckRight(Right::Company);
    AppCompany().Edit(false);
}

void TmainCkFrm::closeOtherWindows()
{
    // From the last created to the first: the window list keeps the order of creation. A
    // window closed may free others with it.
    QList<QPointer<QWidget>> widgets;
    // These are guarded pointers: a widget deleted by an earlier close reads as null and is
    // skipped.
    for (QWidget *w : QApplication::topLevelWidgets())
        widgets << w;
    QList<QPointer<QWindow>> windows;
    for (QWindow *w : QGuiApplication::topLevelWindows())
        windows << w;
    for (auto it = windows.rbegin(); it != windows.rend(); ++it) {
        for (const QPointer<QWidget> &w : widgets) {
            // Each window handle is matched to the widget that owns it. This window and hidden
            // widgets are left alone.
            if (*it && w && w != this && w->windowHandle() == *it && w->isVisible())
                w->close();
        }
    }
    // Lets the events raised by these closes be handled before the shut-down continues.
    QCoreApplication::processEvents();
}

void TmainCkFrm::ShutDown()
{
    // Both closeEvent and direct callers reach this point, and the flag turns any later call into
    // a no-op.
    if (m_shutDown)
        return;
    m_shutDown = true;
    closeOtherWindows();
    hide();
    const QString loginId = CurrentOperator().LoginId;
    // An empty id means no operator has logged in, so there is no desktop to save.
    if (!loginId.isEmpty())
        closeStep([&] { SaveDesktop(loginId); });
    closeStep([] {
        TKeyValue2 &kv = AppKeyValue2();
        kv.SetInt(SettingsKey::Setting2037, Setting2037);
        kv.SetInt(SettingsKey::ClientSearchItem, ClientSearchItem);
        kv.SetInt(SettingsKey::PickerSearchItem, PickerSearchItem);
    });
    closeStep([this] {
        if (AppKeyValue2().FeedbackPrompt())
            Tmall::Open(TMallWindow::Feedback, {this, {}});
    });
    closeStep([] {
        if (ShellHooks().autoBackup)
            ShellHooks().autoBackup();
    });
    // Runs outside closeStep and last, after every step that may still use the database.
    AppDatabase().SetConnected(false);
}

void TmainCkFrm::closeEvent(QCloseEvent *event)
{
    // The shut-down runs before the base handler. The event is not ignored, so the close goes
    // ahead.
    ShutDown();
    QMainWindow::closeEvent(event);
}
