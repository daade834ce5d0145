/*
 * Builds the ware picker pane: a category tree beside a read-only grid over a ware list, with new,
 * edit and delete entries in the grid's popup menu. The wares are queried only on the first
 * ShowPicker. After that, the tree's current category and the typed search narrow the rows through
 * applyFilter. A pick hands the grid's current ware to OnWarePicked, whose answer decides whether
 * the pick succeeds.
 */
#include "shell/admin/SuppwarePickFrm.h"

#include "core/SettingsKeys.h"
#include "core/masterdata/RowFilter.h"
#include "ui/TzdPopupMenu.h"
#include "ui/lists/Grids.h"
#include "ui/lists/Lists.h"
#include "ui/lists/Trees.h"

#include <QAction>
#include <QLabel>
#include <QLayout>

using namespace Qt::StringLiterals;

TSuppwarePickFrm::TSuppwarePickFrm(QWidget *owner)
    : TLinePickerFrm(owner, u"SuppwarePickFrm"_s,
                     {.autoHide = SettingsKey::PickerAutoHide, .quickSearch = u"搜索(F3)"_s}),
      m_list(std::make_unique<TWareList>())
{
    m_tree = new TWarecataTree(this);
    m_tree->setObjectName(u"TreeView1"_s);
    m_tree->LoadTree();
    m_grid = new TDBGrid(this);
    m_grid->setObjectName(u"DBGrid1"_s);
    m_grid->SetReadOnly(true);
    m_grid->SetDataSet(&m_list->Rows());
    m_grid->SetTag(1289);
    m_grid->LoadLayout(1289);

    TzdPopupMenu *popup = m_grid->PopupMenuZd();
    // at is the insert position, so the items and separators enter the grid's menu from position 0
    // in the order written, each one advancing it by one.
    int at = 0;
    const auto item = [&](const QString &caption, void (TSuppwarePickFrm::*slot)()) {
        auto *a = new QAction(caption, this);
        connect(a, &QAction::triggered, this, slot);
        popup->AddActionItem(a, at++);
    };
    item(u"新增"_s, &TSuppwarePickFrm::AddWare);
    popup->AddSeparator(at++);
    item(u"修改"_s, &TSuppwarePickFrm::EditWare);
    item(u"删除..."_s, &TSuppwarePickFrm::DeleteWare);
    popup->AddSeparator(at++);

    m_hint = new QLabel(this);
    m_hint->setObjectName(u"pnlHint1"_s);
    m_hint->setAlignment(Qt::AlignCenter);
    m_hint->hide();
    layout()->addWidget(m_hint);
    connect(m_tree, &QTreeWidget::currentItemChanged, this, &TLinePickerFrm::ApplyFilter);
    InitPicker(m_tree, m_grid, u"货物资料"_s, {});
}

TSuppwarePickFrm::~TSuppwarePickFrm()
{
    // The tree empties itself on the way out; no filter by then.
    disconnect(m_tree, nullptr, this, nullptr);
    // The grid lets go of the list's rows here, because m_list, a member, is destroyed only after
    // this body has run.
    m_grid->SetDataSet(nullptr);
}

void TSuppwarePickFrm::ShowPicker()
{
    TLinePickerFrm::ShowPicker();
    // Active rows mean the wares were read by an earlier show, so later shows neither query again
    // nor flash the hint.
    if (m_list->Rows().Active())
        return;
    m_hint->setText(u"正在查询数据,请稍候..."_s);
    m_hint->show();
    // repaint draws the hint at once, since Query runs before control returns to the event loop
    // that would otherwise paint it.
    m_hint->repaint();
    m_list->Query();
    m_hint->hide();
    ApplyFilter();
}

void TSuppwarePickFrm::applyFilter(int, const QString &value)
{
    // Before the first query there are no rows to filter.
    if (!m_list->Active())
        return;
    RWareCata cata;
    m_tree->GetRecord(cata);
    // With no tree node selected, an empty category code is passed, and only the typed value
    // narrows the rows.
    FilterTyped(*m_list, m_tree->currentItem() ? cata.Code : QString(), m_list->ClassIdFld(),
                m_list->CataCodeFld(), value);
}

bool TSuppwarePickFrm::pickCurrent()
{
    // Without a handler, nothing is picked.
    return OnWarePicked && OnWarePicked(m_list->AsData());
}

void TSuppwarePickFrm::AddWare()
{
    RWareCata c;
    // A ware added here starts in the category of the selected tree node.
    m_tree->GetNodeRecord(m_tree->currentItem(), c);
    m_list->DefaultCata = c;
    m_list->Add();
}

void TSuppwarePickFrm::EditWare()
{
    m_list->Edit();
}

void TSuppwarePickFrm::DeleteWare()
{
    m_list->Delete();
}
