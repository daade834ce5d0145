/*
 * Builds the modal record picker and routes its buttons, grid double clicks, search box and grid
 * menu items to the attached list or to the grid. Execute creates the window on the stack, so it
 * lives only for the ShowModal call. It attaches the list before extendMenu, because the menu's
 * add and edit items are enabled from the list's CanEdit. With no list attached, OK just closes
 * the window and add, edit and delete do nothing.
 */
#include "ui/lists/PickerFrm.h"

#include "ui/TzdPopupMenu.h"
#include "ui/lists/Grids.h"
#include "ui/lists/ViewList.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

TPickerFrm::TPickerFrm(QWidget *owner) : TModalWindow(owner)
{
    setObjectName(u"PickerFrm"_s);
    setWindowTitle(u"选择"_s);
    resize(639, 465);
    auto *main = new QVBoxLayout(this);

    auto *top = new QWidget(this);
    top->setObjectName(u"TopPanel1"_s);
    auto *topRow = new QHBoxLayout(top);
    topRow->setContentsMargins(4, 4, 4, 4);
    auto *label = new QLabel(u"搜索"_s, top);
    m_search = new QLineEdit(top);
    m_search->setObjectName(u"edtValue1"_s);
    m_filter = new QPushButton(u"..."_s, top);
    m_filter->setObjectName(u"btnFilter1"_s);
    m_settings = new QPushButton(u"设置 ▼"_s, top);
    m_settings->setObjectName(u"Button3"_s);
    topRow->addWidget(label);
    topRow->addWidget(m_search, 1);
    topRow->addWidget(m_filter);
    topRow->addWidget(m_settings);
    main->addWidget(top);

    m_grid = new TDBGrid(this);
    m_grid->setObjectName(u"DBGrid1"_s);
    m_grid->SetReadOnly(true);
    m_grid->setSelectionMode(QAbstractItemView::SingleSelection);
    // Keys and user fields never captioned mean nothing to the clerk picking.
    m_grid->HideUncaptionedColumns();
    main->addWidget(m_grid, 1);

    auto *bottom = new QWidget(this);
    bottom->setObjectName(u"BtmPanel1"_s);
    auto *bottomRow = new QHBoxLayout(bottom);
    bottomRow->setContentsMargins(4, 4, 4, 4);
    auto *add = new QPushButton(u"新添"_s, bottom);
    add->setObjectName(u"btnNew1"_s);
    auto *ok = new QPushButton(u"确定"_s, bottom);
    ok->setObjectName(u"Button1"_s);
    auto *cancel = new QPushButton(u"取消"_s, bottom);
    cancel->setObjectName(u"Button2"_s);
    bottomRow->addWidget(add);
    bottomRow->addStretch(1);
    bottomRow->addWidget(ok);
    bottomRow->addWidget(cancel);
    main->addWidget(bottom);

    connect(ok, &QPushButton::clicked, this, &TPickerFrm::OkClick);
    connect(m_grid, &QAbstractItemView::doubleClicked, this, &TPickerFrm::OkClick);
    // Cancel closes with mrCancel without asking the list's Select.
    connect(cancel, &QPushButton::clicked, this, [this] { CloseWith(mrCancel); });
    connect(add, &QPushButton::clicked, this, &TPickerFrm::AddClick);
    connect(m_search, &QLineEdit::textChanged, this, &TPickerFrm::edtValue1Change);
    connect(m_filter, &QPushButton::clicked, this, &TPickerFrm::btnFilter1Click);
    connect(m_settings, &QPushButton::clicked, this, &TPickerFrm::Button3Click);
}

void TPickerFrm::Execute(IViewList *list, TDataSet *dataSet, int layoutId, QWidget *owner)
{
    TPickerFrm frm(owner);
    frm.SetList(list);
    frm.SetDataSet(dataSet);
    frm.extendMenu();
    frm.m_grid->SetTag(layoutId);
    frm.m_grid->LoadLayout(layoutId);
    frm.m_search->clear();
    frm.ShowModal();
}

void TPickerFrm::SetDataSet(TDataSet *dataSet)
{
    m_grid->SetDataSet(dataSet);
}

void TPickerFrm::extendMenu()
{
    TzdPopupMenu *menu = m_grid->PopupMenuZd();
    menu->AddItem(u"-"_s, false);
    // Delete is added without regard to CanEdit, so it stays enabled for every kind.
    menu->AddItem(u"删除"_s, false, [this] { DeleteClick(); });
    menu->AddItem(u"-"_s, true);
    // A kind without an editor offers no adding or changing.
    const bool editable = !m_list || m_list->CanEdit();
    menu->AddItem(u"修改"_s, true, [this] { EditClick(); })->setEnabled(editable);
    menu->AddItem(u"添加"_s, true, [this] { AddClick(); })->setEnabled(editable);
    // The add button has no member, so it is found by its object name; if that name changes in the
    // constructor, the button stays enabled for kinds without an editor.
    if (auto *add = findChild<QPushButton *>(u"btnNew1"_s))
        add->setEnabled(editable);
}

// Both the OK button and a grid double click come here. The window closes only when Select
// accepts, and TViewList's Select refuses on an empty list or with no pick callback, so in those
// cases the picker stays open.
void TPickerFrm::OkClick()
{
    if (!m_list || m_list->Select())
        CloseWith(mrOk);
}

void TPickerFrm::AddClick()
{
    if (m_list)
        m_list->Add();
}

void TPickerFrm::EditClick()
{
    if (m_list)
        m_list->Edit();
}

void TPickerFrm::DeleteClick()
{
    if (m_list)
        m_list->Delete();
}

// Runs on every keystroke, so the grid is refiltered as the clerk types.
void TPickerFrm::edtValue1Change(const QString &text)
{
    m_grid->FilterByText(text);
}

void TPickerFrm::btnFilter1Click()
{
    m_grid->FilterClick();
}

void TPickerFrm::Button3Click()
{
    m_grid->PopupButtonClick(m_settings);
}
