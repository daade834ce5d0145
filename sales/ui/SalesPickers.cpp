/*
 * Builds the ware picker: a category tree, a read-only grid over a ware list queried once at
 * construction, a reference panel in the base splitter and a 选入 button. Moving in the tree re-runs
 * applyFilter, which filters the list by the current category and the typed search value. 选入 goes
 * through pickCurrent, which hands the current ware to OnPick. The reference panel's visibility is
 * read from the application key-value store and written back there.
 */
#include "sales/ui/SalesPickers.h"

#include "core/Field.h"
#include "core/KeyValue.h"
#include "core/SettingsKeys.h"
#include "core/masterdata/RowFilter.h"
#include "ui/TzdPopupMenu.h"
#include "ui/lists/Grids.h"
#include "ui/lists/Lists.h"
#include "ui/lists/Trees.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSplitter>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

TWarePickerFrm::TWarePickerFrm(QWidget *owner)
    : TLinePickerFrm(owner, u"WarePickerFrm"_s,
                     {.autoHide = SettingsKey::PickerAutoHide, .quickSearch = u"搜索(&L)"_s}),
      m_wares(std::make_unique<TWareList>())
{
    m_tree = new TWarecataTree(this);
    m_tree->setObjectName(u"TreeView1"_s);
    m_tree->LoadTree();
    m_wares->Query();
    m_grid = new TDBGrid(this);
    m_grid->setObjectName(u"DBGrid1"_s);
    m_grid->SetReadOnly(true);
    m_grid->SetDataSet(m_wares.get());
    m_grid->SetTag(1101);
    m_grid->LoadLayout(1101);
    // Added above the grid's own items, so listed bottom-up.
    TzdPopupMenu *menu = m_grid->PopupMenuZd();
    // Shown from the top as 刷新, a separator, 新增, 修改, a separator, then the grid's own items.
    menu->AddItem(u"-"_s, true);
    menu->AddItem(u"修改"_s, true, [this] { m_wares->Edit(); });
    menu->AddItem(u"新增"_s, true, [this] { m_wares->Add(); });
    menu->AddItem(u"-"_s, true);
    menu->AddItem(u"刷新"_s, true, [this] { RefreshClick(); });

    m_reference = new QWidget(this);
    m_reference->setObjectName(u"Panel4"_s);
    auto *ref = new QVBoxLayout(m_reference);
    ref->addWidget(new QLabel(u"参考信息"_s, m_reference));
    for (const QString &caption : {u"历史询价"_s, u"历史订单"_s, u"历史到货"_s})
        ref->addWidget(new QLabel(caption, m_reference));
    ref->addStretch();
    Splitter()->addWidget(m_reference);

    m_showReference = new QCheckBox(u"显示参考信息"_s, this);
    m_showReference->setObjectName(u"CheckBox4"_s);
    m_showReference->hide();
    // Placed second in the base's top row; hidden, yet its checked state still drives the panel.
    TopRow()->insertWidget(1, m_showReference);
    auto *take = new QPushButton(u"选入"_s, this);
    take->setObjectName(u"Button1"_s);
    BottomRow()->addWidget(take);

    connect(m_tree, &QTreeWidget::currentItemChanged, this, &TWarePickerFrm::ApplyFilter);
    InitPicker(m_tree, m_grid, u"货品资料"_s, {});

    AddTreeToggle(m_tree, u"CheckBox3"_s, u"显示货品类别"_s, 1);
    TKeyValue2 &kv = AppKeyValue2();
    // setChecked emits no clicked signal, so the panel is shown or hidden by hand and the stored
    // choice is not written back.
    m_showReference->setChecked(kv.GetBool(SettingsKey::ReferencePanelShown));
    m_reference->setVisible(m_showReference->isChecked());
    connect(m_showReference, &QCheckBox::clicked, this, &TWarePickerFrm::ShowReferenceClick);
    connect(take, &QPushButton::clicked, this, &TWarePickerFrm::PickCurrent);
}

TWarePickerFrm::~TWarePickerFrm()
{
    // The tree empties itself on the way out; no filter by then.
    disconnect(m_tree, nullptr, this, nullptr);
    // m_wares is destroyed right after this body, before the base class deletes the child grid, so
    // the grid lets go of it first.
    m_grid->SetDataSet(nullptr);
}

void TWarePickerFrm::applyFilter(int, const QString &value)
{
    RWareCata cata;
    m_tree->GetRecord(cata);
    // The category code is taken only while the tree has a current item; otherwise a null string
    // is passed in its place.
    FilterTyped(*m_wares, m_tree->currentItem() ? cata.Code : QString(), m_wares->ClassIdFld(),
                m_wares->CataCodeFld(), value);
}

bool TWarePickerFrm::pickCurrent()
{
    // With no OnPick set, the picker closes with OK and reports no line added.
    if (!OnPick) {
        CloseWith(mrOk);
        return false;
    }
    return OnPick(m_wares->AsData());
}

void TWarePickerFrm::RefreshClick()
{
    m_wares->Refresh();
    // Refresh reloads the rows; the filter is applied again so the current category and search
    // still hold.
    ApplyFilter();
}

void TWarePickerFrm::ShowReferenceClick()
{
    m_reference->setVisible(m_showReference->isChecked());
    AppKeyValue2().SetBool(SettingsKey::ReferencePanelShown, m_showReference->isChecked());
}
