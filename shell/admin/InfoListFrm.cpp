/*
 * The windows here show one master-data list in a read-only grid and send every toolbar action
 * through runOp, either to the IViewList or to the grid. The constructor builds the toolbar and a
 * stacked page area whose first page holds a hidden search bar over the grid, then refreshes the
 * list and binds the grid to its rows. Subclasses then add their tools with buildTools, and may
 * also call useSettingsMenu, addSearch and addSide; the ware window puts its move page on the same
 * stack. RegisterListWindows gives the facade one function per window kind; each function builds
 * the window, shows it and marks it to delete itself on close.
 */
#include "shell/admin/InfoListFrm.h"

#include "shell/admin/Tell.h"

#include "core/DataSet.h"
#include "core/Field.h"
#include "core/Operator.h"
#include "core/Uncaptioned.h"
#include "ui/Mall.h"
#include "ui/TzdPopupMenu.h"
#include "ui/lists/Grids.h"
#include "ui/lists/Importers.h"
#include "ui/lists/Lists.h"
#include "ui/lists/LookupEdit.h"
#include "ui/lists/Trees.h"
#include "core/Rights.h"

#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QScreen>
#include <QSplitter>
#include <QStackedWidget>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>
#include <string_view>

using namespace Qt::StringLiterals;

// The list is refreshed before the grid is bound to its rows, and the grid's saved column layout
// is then loaded under layoutId, which is also kept as the grid's tag.
TInfoListFrm::TInfoListFrm(std::unique_ptr<IViewList> list, const QString &caption, int layoutId,
                           QWidget *owner)
    : TWinFrm(owner), m_list(std::move(list))
{
    setObjectName(u"InfoListFrm"_s);
    setWindowTitle(caption);
    resize(760, 520);
    auto *main = new QVBoxLayout(this);
    main->setContentsMargins(0, 0, 0, 0);
    m_tools = new QToolBar(this);
    m_tools->setObjectName(u"ToolBar1"_s);
    m_tools->setToolButtonStyle(Qt::ToolButtonTextOnly);
    main->addWidget(m_tools);
    m_pages = new QStackedWidget(this);
    main->addWidget(m_pages, 1);

    m_listPage = new QWidget;
    m_listPage->setObjectName(u"pnlList1"_s);
    auto *listLayout = new QHBoxLayout(m_listPage);
    listLayout->setContentsMargins(2, 2, 2, 2);
    auto *right = new QWidget;
    auto *rightLayout = new QVBoxLayout(right);
    rightLayout->setContentsMargins(0, 0, 0, 0);
    m_searchBar = new QWidget;
    // The bar stays hidden until addSearch fills and shows it, so windows without a search get no
    // empty strip above the grid.
    m_searchBar->hide();
    rightLayout->addWidget(m_searchBar);
    m_grid = new TDBGrid(right);
    m_grid->setObjectName(u"DBGrid1"_s);
    m_grid->SetReadOnly(true);
    m_grid->setSelectionMode(QAbstractItemView::SingleSelection);
    // Keys and user fields never captioned mean nothing to a clerk, as in the pickers.
    m_grid->HideUncaptionedColumns();
    rightLayout->addWidget(m_grid, 1);
    listLayout->addWidget(right, 1);
    m_pages->addWidget(m_listPage);

    m_list->Refresh();
    m_grid->SetDataSet(&m_list->Rows());
    m_grid->SetTag(layoutId);
    m_grid->LoadLayout(layoutId);
    // A double-click runs the same Edit operation as the toolbar, including any subclass handling
    // inside runOp.
    connect(m_grid, &QAbstractItemView::doubleClicked, this, [this] { runOp(Edit); });
}

TInfoListFrm::~TInfoListFrm()
{
    // m_list is destroyed before the base destructor deletes the child grid, so the grid is
    // unbound here and never holds a pointer to freed rows.
    m_grid->SetDataSet(nullptr);
}

// Each ToolDef becomes a toolbar action that calls runOp. Add, Edit and Delete are also placed at
// the top of the grid's popup menu in the order given, followed by a separator; with infoTools
// they take slots 0, 1 and 2, with the separator at 3.
void TInfoListFrm::buildTools(const QList<ToolDef> &tools)
{
    TzdPopupMenu *popup = m_grid->PopupMenuZd();
    int top = 0;
    for (const ToolDef &t : tools) {
        auto *a = new QAction(t.caption, this);
        a->setObjectName(QLatin1String(t.name));
        const Op op = t.op;
        connect(a, &QAction::triggered, this, [this, op] { runOp(op); });
        m_tools->addAction(a);
        // The Settings button is remembered so that runOp can anchor a drop-down menu under it.
        if (op == Settings)
            m_settingsButton = m_tools->widgetForAction(a);
        if (op == Add || op == Edit || op == Delete)
            popup->AddActionItem(a, top++);
    }
    popup->AddSeparator(top);
}

// Import goes through the virtual importRows so that each subclass can reload in its own way after
// a successful import.
void TInfoListFrm::runOp(Op op)
{
    switch (op) {
    case Add:
        m_list->Add();
        break;
    case Edit:
        m_list->Edit();
        break;
    case Delete:
        m_list->Delete();
        break;
    case Refresh:
        m_list->Refresh();
        break;
    case Import:
        importRows();
        break;
    case Export:
        m_grid->ExportClick();
        break;
    case Print:
        m_list->Print();
        break;
    case Sort:
        m_grid->SortClick();
        break;
    case Settings:
        // With useSettingsMenu, the short menu opens at the button's bottom-left corner,
        // mapToGlobal(0, height). Without it, the grid's full popup is shown at the button
        // instead.
        if (m_settingsMenu && m_settingsButton)
            m_settingsMenu->popup(
                m_settingsButton->mapToGlobal(QPoint(0, m_settingsButton->height())));
        else
            m_grid->PopupButtonClick(m_settingsButton);
        break;
    case Exit:
        close();
        break;
    }
}

// The grid's existing actions are looked up by object name, and "-" marks a separator. A name that
// has no matching child action is skipped, so the menu can end up with fewer entries.
void TInfoListFrm::useSettingsMenu()
{
    m_settingsMenu = new QMenu(this);
    m_settingsMenu->setObjectName(u"PopupMenu1"_s);
    for (const char *name : {"ActionColVisible", "ActionTableStyleSave", "-", "ActionExport2Excel",
                             "ActionExport2Html"}) {
        if (name == std::string_view("-"))
            m_settingsMenu->addSeparator();
        else if (QAction *a = m_grid->findChild<QAction *>(QLatin1String(name)))
            m_settingsMenu->addAction(a);
    }
}

// The rows are refreshed only when the import reports success.
void TInfoListFrm::importRows()
{
    if (m_list->Import())
        m_list->Refresh();
}

// A field is offered only when it exists in the rows and IsOfferable accepts it. The combo shows
// its display label and keeps the field name as item data for the filter. Because of this,
// selected indexes the filtered combo, not fields: if LookId is dropped, index 1 picks the third
// name given.
void TInfoListFrm::addSearch(const QStringList &fields, int selected)
{
    auto *row = new QHBoxLayout(m_searchBar);
    row->setContentsMargins(0, 2, 0, 2);
    m_searchField = new QComboBox;
    m_searchField->setObjectName(u"ComboBox1"_s);
    for (const QString &name : fields)
        if (TField *f = m_list->Rows().FindField(name); f && IsOfferable(*f))
            m_searchField->addItem(f->DisplayLabel(), name);
    m_searchField->setCurrentIndex(selected);
    m_search = new QLineEdit;
    m_search->setObjectName(u"Edit1"_s);
    row->addWidget(new QLabel(u"查找"_s));
    row->addWidget(m_searchField);
    row->addWidget(m_search, 1);
    m_searchBar->show();
    connect(m_search, &QLineEdit::textChanged, this, &TInfoListFrm::Edit1Change);
    // Choosing a field sends focus back to the text box so the user can type at once.
    connect(m_searchField, &QComboBox::activated, m_search, [this] { m_search->setFocus(); });
}

// Each change first clears both the filter and the tree's record callback. Empty text then leaves
// the rows unfiltered. Otherwise, for field Name and text "ab", the filter becomes Name like the
// quoted %ab%.
void TInfoListFrm::Edit1Change(const QString &text)
{
    if (!m_searchField || m_searchField->currentIndex() < 0)
        return;
    TDataSet &rows = m_list->Rows();
    rows.SetFiltered(false);
    rows.SetOnFilterRecord(nullptr); // the search replaces the tree's filter
    if (text.isEmpty())
        return;
    // The typed text is quoted: it is matched, never read as filter syntax.
    rows.SetFilter(u"%1 like %2"_s.arg(m_searchField->currentData().toString(),
                                       TDataSet::FilterQuote(u'%' + text + u'%')));
    rows.SetFiltered(true);
}

void TInfoListFrm::addSide(QWidget *side)
{
    // The side widget goes to index 0 of the list page's horizontal layout, to the left of the
    // grid column. The cast relies on the layout that the constructor gave m_listPage.
    static_cast<QHBoxLayout *>(m_listPage->layout())->insertWidget(0, side);
}

void TInfoListFrm::Reopen()
{
    TDataSet &rows = m_list->Rows();
    // Nothing happens when CheckDataSetActive rejects the rows.
    if (!CheckDataSetActive(rows))
        return;
    m_list->Refresh();
}

namespace {

const QList<TInfoListFrm::ToolDef> &infoTools()
{
    // Built once on first use and shared by the department, house and employee windows.
    static const QList<TInfoListFrm::ToolDef> tools = {
        {"ToolButton1", u"添加"_s, TInfoListFrm::Add},
        {"ToolButton2", u"修改"_s, TInfoListFrm::Edit},
        {"ToolButton3", u"删除"_s, TInfoListFrm::Delete},
        {"ToolButton4", u"刷新"_s, TInfoListFrm::Refresh},
        {"ToolButton11", u"导入"_s, TInfoListFrm::Import},
        {"ToolButton12", u"导出"_s, TInfoListFrm::Export},
        {"ToolButton5", u"打印"_s, TInfoListFrm::Print},
        {"ToolButton6", u"排序"_s, TInfoListFrm::Sort},
        {"ToolButton7", u"设置"_s, TInfoListFrm::Settings},
        {"ToolButton10", u" 退出 "_s, TInfoListFrm::Exit}};
    return tools;
}

} // namespace

TInfoListFrm *TInfoListFrm::showList(std::unique_ptr<IViewList> list, const QString &caption,
                                     int layoutId)
{
    // The window has no owner and deletes itself on close, so the returned pointer is valid only
    // until the user closes it.
    auto *frm = new TInfoListFrm(std::move(list), caption, layoutId);
    frm->setAttribute(Qt::WA_DeleteOnClose);
    frm->buildTools(infoTools());
    frm->show();
    return frm;
}

TInfoListFrm *TInfoListFrm::ShowDepts()
{
    return showList(std::make_unique<TDeptList>(), u"部门"_s, 1201);
}

TInfoListFrm *TInfoListFrm::ShowHouses()
{
    return showList(std::make_unique<THouseList>(), u"仓库"_s, 2201);
}

TInfoListFrm *TInfoListFrm::ShowEmployees()
{
    return showList(std::make_unique<TEmployeeList>(), u"职员"_s, 1099);
}

// --- wares ------------------------------------------------------------------------------

namespace {

const QList<TInfoListFrm::ToolDef> &listTools()
{
    // Used by the ware and supplier windows. The ware window looks up ToolButton9 by name to place
    // its Move action in front of it.
    static const QList<TInfoListFrm::ToolDef> tools = {
        {"Action1", u"添加"_s, TInfoListFrm::Add},
        {"Action2", u"修改"_s, TInfoListFrm::Edit},
        {"Action3", u"删除"_s, TInfoListFrm::Delete},
        {"Action4", u"刷新"_s, TInfoListFrm::Refresh},
        {"Action5", u"排序"_s, TInfoListFrm::Sort},
        {"Action6", u"打印"_s, TInfoListFrm::Print},
        {"Action7", u"导入"_s, TInfoListFrm::Import},
        {"ToolButton9", u"设置"_s, TInfoListFrm::Settings},
        {"ToolButton10", u"  退出  "_s, TInfoListFrm::Exit}};
    return tools;
}

QPushButton *button(const char *name, const QString &caption)
{
    auto *b = new QPushButton(caption);
    b->setObjectName(QLatin1String(name));
    return b;
}

TEdit *cataEdit(const char *name)
{
    auto *e = new TEdit;
    e->setObjectName(QLatin1String(name));
    e->setReadOnly(true);
    return e;
}

// A tree with its two tools above it.
QWidget *treePanel(QWidget *tree, QPushButton *edit, QPushButton *refresh)
{
    auto *panel = new QWidget;
    auto *col = new QVBoxLayout(panel);
    col->setContentsMargins(0, 0, 0, 0);
    auto *row = new QHBoxLayout;
    row->addWidget(edit);
    row->addWidget(refresh);
    col->addLayout(row);
    col->addWidget(tree, 1);
    // The width cap keeps the tree narrow beside the grid.
    panel->setMaximumWidth(220);
    return panel;
}

} // namespace

// The lambda moves the TWareList into the base as an IViewList. m_wareList then takes back the
// typed pointer through List(), which stays valid because the base owns that object.
TWareListFrm::TWareListFrm(std::unique_ptr<TWareList> list, QWidget *owner)
    : TInfoListFrm([&list]() -> std::unique_ptr<IViewList> { return std::move(list); }(),
                   u"货物资料"_s, 1114, owner),
      m_wareList(static_cast<TWareList *>(List()))
{
    setObjectName(u"WareListFrm"_s);
    if (QScreen *screen = this->screen())
        resize(screen->availableGeometry().width() - 100, 560);
    buildTools(listTools());
    useSettingsMenu();
    auto *move = new QAction(u"移动"_s, this);
    move->setObjectName(u"ToolButton14"_s);
    connect(move, &QAction::triggered, this, &TWareListFrm::MoveClick);
    // buildTools must run first: the Move action is inserted in front of ToolButton9, the Settings
    // tool, so it sits to its left.
    findChild<QToolBar *>(u"ToolBar1"_s)
        ->insertAction(findChild<QAction *>(u"ToolButton9"_s), move);
    addSearch({u"LookId"_s, u"Code"_s, u"Name"_s, u"PartNo"_s, u"Brand"_s, u"Package"_s, u"S11"_s,
               u"S08"_s, u"S09"_s, u"S10"_s, u"Barcode"_s, u"Unit"_s},
              1);

    m_tree = new TWarecataTree;
    m_tree->setObjectName(u"TreeView1"_s);
    m_tree->LoadTree();
    m_tree->OnCataChange = [this](const RWareCata &c) {
        // Choosing a category filters the wares by that category's code.
        m_wareList->FilterByCata(c.Code);
        // A ware added now starts in the category chosen (in none under the tree's roots).
        m_wareList->DefaultCata = c.Id > 0 ? c : RWareCata{};
    };
    auto *edit = button("tbCataEdit1", u"分类设置..."_s);
    auto *refresh = button("tbCataFresh1", u"刷新"_s);
    connect(edit, &QPushButton::clicked, this, [this] {
        // The tree reloads only when the category editor reports a change.
        if (Tmall::EditWareCatas())
            m_tree->Reload();
    });
    connect(refresh, &QPushButton::clicked, this, [this] { m_tree->Reload(); });
    addSide(treePanel(m_tree, edit, refresh));

    // The move page is the second page of the stack and is hidden until MoveClick switches to it.
    m_movePage = new QWidget;
    m_movePage->setObjectName(u"pnlMove1"_s);
    auto *grid = new QGridLayout(m_movePage);
    grid->addWidget(new QLabel(u"将某分类下的货品记录移动到另一个分类"_s), 0, 0, 1, 3);
    m_oldCata = cataEdit("edtOldCata1");
    m_newCata = cataEdit("edtNewCata1");
    auto *pickOld = button("Button1", u"选择"_s);
    auto *pickNew = button("Button2", u"选择"_s);
    grid->addWidget(new QLabel(u"原分类"_s), 1, 0);
    grid->addWidget(m_oldCata, 1, 1);
    grid->addWidget(pickOld, 1, 2);
    grid->addWidget(new QLabel(u"如果是未分类的货品则不用选择"_s), 2, 1);
    grid->addWidget(new QLabel(u"移动到"_s), 3, 0);
    grid->addWidget(m_newCata, 3, 1);
    grid->addWidget(pickNew, 3, 2);
    auto *ok = button("Button3", u"确定"_s);
    auto *cancel = button("Button4", u"取消"_s);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(ok);
    buttons->addWidget(cancel);
    grid->addLayout(buttons, 4, 0, 1, 3);
    grid->setRowStretch(5, 1);
    grid->setColumnStretch(1, 1);
    pages()->addWidget(m_movePage);
    // Each Choose button fills its own read-only edit through the category picker.
    connect(pickOld, &QPushButton::clicked, m_oldCata, &TEdit::PickWareCata);
    connect(pickNew, &QPushButton::clicked, m_newCata, &TEdit::PickWareCata);
    connect(ok, &QPushButton::clicked, this, &TWareListFrm::Button3Click);
    connect(cancel, &QPushButton::clicked, this, &TWareListFrm::Button4Click);
    // The list page is shown first, even though the move page was added after it.
    pages()->setCurrentWidget(listPage());
}

void TWareListFrm::Reopen()
{
    // Instead of the base's active check and refresh, the ware list is queried again.
    m_wareList->Query();
}

void TWareListFrm::importRows()
{
    if (List()->Import())
        Reopen(); // the imported wares show at once
}

void TWareListFrm::MoveClick()
{
    // The rights check runs before any field is reset or the page changes.
    CheckRight(Right::Wares);
    RWareCata none;
    // Both edits start at the null category, so a source left unpicked means uncategorized wares,
    // as the hint label on the page says.
    NullWareCata(none);
    m_oldCata->WareCataPicked(none);
    m_newCata->WareCataPicked(none);
    pages()->setCurrentWidget(m_movePage);
}

void TWareListFrm::Button3Click()
{
    RWareCata from, to;
    m_oldCata->GetWareCata(from);
    m_newCata->GetWareCata(to);
    // A count of zero or less keeps the move page open and only reports that nothing changed.
    // Otherwise the count is reported, the wares are queried again and the list page returns.
    const int count = TWareSet::MoveCata(from, to);
    if (count <= 0) {
        Tell(u"\r\n操作完成, 但没有任何记录被改变."_s);
        return;
    }
    Tell(u"\r\n操作成功, 总共移动 %1 条记录."_s.arg(count));
    m_wareList->Query();
    pages()->setCurrentWidget(listPage());
}

void TWareListFrm::Button4Click()
{
    // Cancel only returns to the list page; nothing is moved.
    pages()->setCurrentWidget(listPage());
}

// --- clients ----------------------------------------------------------------------------

int &TClientListFrm::RememberedSearchField()
{
    // A function-local static that lasts for the whole run and is shared by every client window:
    // the destructor writes the index and the next constructor passes it to addSearch.
    static int index = 0;
    return index;
}

TClientListFrm::TClientListFrm(QWidget *owner)
    : TInfoListFrm(std::make_unique<TClientList>(), u"客户资料"_s, 116, owner),
      m_clientList(static_cast<TClientList *>(List()))
{
    setObjectName(u"ClientListFrm"_s);
    move(30, 50);
    resize(760, 560);
    buildTools({{"Action1", u"添加"_s, Add},
                {"Action2", u"修改"_s, Edit},
                {"Action3", u"删除"_s, Delete},
                {"Action5", u"导入"_s, Import},
                {"Action6", u"导出"_s, Export},
                {"Action7", u"排序"_s, Sort},
                {"Action8", u"打印"_s, Print},
                {"ToolButton4", u" 设置 "_s, Settings},
                {"Action4", u"退出"_s, Exit}});
    // "添加" starts the new client in the selected district.
    auto *add = findChild<QAction *>(u"Action1"_s);
    // disconnect(this) drops the action's connection to runOp(Add) made by buildTools, so a
    // trigger runs only AddClick.
    add->disconnect(this);
    connect(add, &QAction::triggered, this, &TClientListFrm::AddClick);
    addSearch({u"LookId"_s, u"Name"_s, u"Tel"_s, u"Linkman"_s}, RememberedSearchField());
    // Focus starts in the search box.
    Edit1()->setFocus();

    m_tree = new TDistTree;
    m_tree->setObjectName(u"TreeView1"_s);
    m_tree->LoadTree();
    // Each change of the current district filters the clients by that district's code.
    connect(m_tree, &QTreeWidget::currentItemChanged, this, [this] {
        RDistrict d;
        m_tree->GetRecord(d);
        m_clientList->FilterByDistrict(d.Code);
    });
    auto *edit = button("DistEditAction1", u"区域设置..."_s);
    auto *refresh = button("DistFreshAction1", u"刷新"_s);
    connect(edit, &QPushButton::clicked, this, [this] {
        if (Tmall::EditDistricts())
            m_tree->Reload();
    });
    connect(refresh, &QPushButton::clicked, this, [this] { m_tree->Reload(); });
    addSide(treePanel(m_tree, edit, refresh));
}

TClientListFrm::~TClientListFrm()
{
    // The index is stored for the next client window of this run.
    RememberedSearchField() = ComboBox1()->currentIndex();
}

void TClientListFrm::AddClick()
{
    // The selected district is read into DefaultDistrict before Add, so a new client starts in it.
    m_tree->GetRecord(m_clientList->DefaultDistrict);
    m_clientList->Add();
}

void TClientListFrm::ImportClick()
{
    // The rights check comes first. The clients are refreshed only when the import succeeds;
    // importRows routes the toolbar's Import here.
    CheckRight(Right::Clients);
    if (RunClientListImport())
        m_clientList->Refresh();
}

// --- suppliers --------------------------------------------------------------------------

TSupplierListFrm::TSupplierListFrm(QWidget *owner)
    : TInfoListFrm(std::make_unique<TSupplierList>(), u"供应商资料"_s, 1116, owner),
      m_supplierList(static_cast<TSupplierList *>(List()))
{
    setObjectName(u"SupplierListFrm"_s);
    buildTools(listTools());
    useSettingsMenu();
    // Index 1 selects LookId when Name is also offered.
    addSearch({u"Name"_s, u"LookId"_s, u"Tel"_s, u"Linkman"_s, u"Addr"_s}, 1);
}

// --- the facade -------------------------------------------------------------------------

namespace {

// Wraps a factory that returns a widget pointer into an opener. The opener shows the widget, marks
// it to delete itself on close and always reports true.
template <class F> TWindowOpener opener(F show)
{
    return [show](const TOpenRequest &request) {
        QWidget *w = show(request);
        w->setAttribute(Qt::WA_DeleteOnClose);
        w->show();
        return true;
    };
}

} // namespace

void RegisterListWindows()
{
    // The department, house and employee windows come from the Show functions, which already show
    // the window and mark it for delete-on-close.
    Tmall::RegisterWindowOpener(TMallWindow::Depts, [](const TOpenRequest &) {
        TInfoListFrm::ShowDepts();
        return true;
    });
    Tmall::RegisterWindowOpener(TMallWindow::Houses, [](const TOpenRequest &) {
        TInfoListFrm::ShowHouses();
        return true;
    });
    Tmall::RegisterWindowOpener(TMallWindow::Employees, [](const TOpenRequest &) {
        TInfoListFrm::ShowEmployees();
        return true;
    });
    Tmall::RegisterWindowOpener(TMallWindow::Wares, opener([](const TOpenRequest &r) {
                                    std::unique_ptr<TWareList> list;
                                    // Only listClass "TWareList4Ck" selects that subclass; any
                                    // other value gives a plain TWareList.
                                    if (r.listClass == u"TWareList4Ck"_s)
                                        list = std::make_unique<TWareList4Ck>();
                                    else
                                        list = std::make_unique<TWareList>();
                                    return new TWareListFrm(std::move(list));
                                }));
    Tmall::RegisterWindowOpener(TMallWindow::Clients,
                                opener([](const TOpenRequest &) { return new TClientListFrm; }));
    Tmall::RegisterWindowOpener(TMallWindow::Suppliers, opener([](const TOpenRequest &r) {
                                    return new TSupplierListFrm(r.owner);
                                }));
}
