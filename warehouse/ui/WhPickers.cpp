/*
 * Implements the ware picker used by the warehouse bills, plus a modal variant. The picker shows a
 * ware category tree beside a ware grid, and changing the tree item runs the filter again. In
 * quick mode the filter matches the typed text over the grid's columns. Otherwise it fills a ware
 * where record from the category and the chosen search field. Picking hands the grid's current
 * ware to OnWarePicked.
 */
#include "warehouse/ui/WhPickers.h"

#include "core/DisplaySettings.h"
#include "core/Field.h"
#include "core/SettingsKeys.h"
#include "core/masterdata/RowFilter.h"
#include "core/masterdata/WareSet.h"
#include "core/masterdata/WareWhere.h"
#include "ui/lists/Grids.h"
#include "ui/lists/Trees.h"

#include <QComboBox>

using namespace Qt::StringLiterals;

// The bill picker supplies an auto-hide key and a quick-search caption, so the picker built here
// runs in quick mode.
TWhWarePickerFrm::TWhWarePickerFrm(QWidget *owner, const QString &name)
    : TWhWarePickerFrm(owner, name,
                       {.autoHide = SettingsKey::PickerAutoHide, .quickSearch = u"搜索(&L)"_s})
{
}

TWhWarePickerFrm::TWhWarePickerFrm(QWidget *owner, const QString &name, const TPickerKeys &keys)
    : TLinePickerFrm(owner, name, keys), m_where(std::make_unique<TWareWhere>())
{
    m_tree = new TWarecataTree(this);
    m_tree->setObjectName(u"TreeView1"_s);
    m_tree->LoadTree();
    m_grid = new TWareGrid(this);
    m_grid->setObjectName(u"DBGrid1"_s);
    connect(m_tree, &QTreeWidget::currentItemChanged, this, &TWhWarePickerFrm::ApplyFilter);
    // A bill's picker searches every text column; the ledger's chooses the field.
    m_quick = !keys.quickSearch.isEmpty();
    // A non-empty quickSearch caption selects quick mode and gives InitPicker no field list.
    // Otherwise seven field labels are listed, in the same order as the where fields in
    // applyFilter.
    InitPicker(m_tree, m_grid, u"货品资料"_s,
               m_quick ? QStringList()
                       : QStringList{u"助查码"_s, u"货号"_s, LblWareS02, LblWareS04, LblWareS06,
                                     LblWareS07, LblLocation});
}

// Disconnects before the tree is torn down, so the filter never runs on an emptying tree. Only
// field-choice pickers save their chosen search item.
TWhWarePickerFrm::~TWhWarePickerFrm()
{
    // The tree empties itself on the way out; no filter by then.
    disconnect(m_tree, nullptr, this, nullptr);
    // The main window writes this back at shut-down: the choice outlives the run.
    if (!m_quick)
        PickerSearchItem = cmbItem1()->currentIndex();
}

void TWhWarePickerFrm::applyFilter(int searchItem, const QString &value)
{
    RWareCata cata;
    m_tree->GetRecord(cata);
    if (m_quick) {
        TWareSet *wares = m_grid->WareSet();
        // With no current tree item, the category code passed is empty.
        FilterTyped(*wares, m_tree->currentItem() ? cata.Code : QString(), wares->ClassIdFld(),
                    wares->CataCodeFld(), value);
        return;
    }
    m_where->Reset();
    if (m_tree->currentItem())
        m_where->CataCodeFld()->SetAsString(cata.Code);
    // searchItem indexes these fields: 0 is the look-up id, 1 the ware code, and so on up to 6 for
    // the location. An out-of-range item or an empty value leaves only the category filter.
    TField *const fields[] = {m_where->LookIdFld(),  m_where->WareCodeFld(), m_where->WareNameFld(),
                              m_where->PartNoFld(),  m_where->PackageFld(),  m_where->BarCodeFld(),
                              m_where->LocationFld()};
    if (searchItem >= 0 && searchItem < int(std::size(fields)) && !value.isEmpty())
        fields[searchItem]->SetAsString(value);
    m_where->Post();
    m_grid->WareSet()->FilterWhere(*m_where);
}

bool TWhWarePickerFrm::pickCurrent()
{
    // Returns false when no callback is set, and otherwise the callback's own result.
    return OnWarePicked && OnWarePicked(m_grid->WareSet()->AsData());
}

TWareSet *TWhWarePickerFrm::Wares() const
{
    return m_grid->WareSet();
}

TWarePickerWhFrm::TWarePickerWhFrm(QWidget *owner)
    : TWhWarePickerFrm(owner, u"WarePickerWhFrm"_s,
                       {.searchItem = SettingsKey::PickerSearchItem,
                        .searchRow = SettingsKey::PickerSearchRowShown,
                        .pane = false})
{
}

// Runs a stack-local modal picker whose keys have no quick-search caption. When ShowModal returns
// it is destroyed, and its destructor saves the chosen search item.
void TWarePickerWhFrm::Execute(const std::function<bool(const RWare &)> &onWarePicked)
{
    TWarePickerWhFrm frm;
    frm.OnWarePicked = onWarePicked;
    frm.ShowModal();
}

void TWarePickerWhFrm::PickCurrent()
{
    if (!OnWarePicked)
        return;
    TWareSet *wares = Wares();
    // An inactive or empty ware set hands an empty ware record to the callback. The form closes
    // with mrOk only when the callback accepts.
    const RWare ware = wares->Active() && !wares->IsEmpty() ? wares->AsData() : RWare{};
    if (OnWarePicked(ware))
        CloseWith(mrOk);
}
