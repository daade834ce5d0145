/*
 * Implements the picker of several sources over the ware category tree. Kinds register pages with
 * AddPage and then call InitPages once, which hands the tree, the page stack and the pages' radio
 * buttons to the base InitPicker. ShowPage builds a page the first time it is shown: its panel
 * goes into the stack, its control bar into the top row, and its grid is hooked. The page then
 * becomes current and its grid becomes the one that searches. applyFilter and pickCurrent forward
 * to the current page, with the tree's category code. TWarePage is one such page, listing every
 * ware.
 */
#include "ui/bill/PagedPickerFrm.h"

#include "core/DisplaySettings.h"
#include "core/SettingsKeys.h"
#include "core/masterdata/RowFilter.h"
#include "ui/TzdDBGrid.h"
#include "ui/lists/Lists.h"
#include "ui/lists/Trees.h"

#include <QHBoxLayout>
#include <QRadioButton>
#include <QStackedWidget>

using namespace Qt::StringLiterals;

// Only the 自动隐藏 choice is stored; the search field and search row keys stay 0, so they are not
// kept.
TPagedPickerFrm::TPagedPickerFrm(QWidget *owner, const QString &name, const QString &search)
    : TLinePickerFrm(
          owner, name,
          {.autoHide = SettingsKey::PickerAutoHide, .quickSearch = search, .hideWhatever = true})
{
    m_tree = new TWarecataTree(this);
    m_tree->setObjectName(u"TreeView1"_s);
    m_tree->LoadTree();
    m_stack = new QStackedWidget(this);
    m_stack->setObjectName(u"Pages1"_s);
}

TPagedPickerFrm::~TPagedPickerFrm()
{
    // The tree empties itself on the way out; no filter by then.
    disconnect(m_tree, nullptr, this, nullptr);
}

void TPagedPickerFrm::AddPage(std::unique_ptr<TPickerPage> page, const QString &caption,
                              const QString &radioName)
{
    TPageSlot slot;
    slot.page = std::move(page);
    slot.radio = new QRadioButton(caption, this);
    slot.radio->setObjectName(radioName);
    const int index = int(m_pages.size());
    // The captured index is the slot's position in m_pages. Pages must all be added before
    // InitPages, which collects the radio buttons.
    connect(slot.radio, &QRadioButton::clicked, this, [this, index] { ShowPage(index); });
    m_pages.push_back(std::move(slot));
}

void TPagedPickerFrm::InitPages(bool buildLater)
{
    QList<QRadioButton *> radios;
    for (const TPageSlot &s : m_pages)
        radios << s.radio;
    InitPicker(m_tree, m_stack, radios);
    connect(m_tree, &QTreeWidget::currentItemChanged, this, &TPagedPickerFrm::ApplyFilter);
    if (m_pages.empty())
        return;
    // With buildLater, m_current stays -1 until a page is shown, and applyFilter does nothing
    // until then.
    if (buildLater)
        m_pages.front().radio->setChecked(true);
    else
        ShowPage(0);
}

QRadioButton *TPagedPickerFrm::Radio(int page) const
{
    return m_pages.at(size_t(page)).radio;
}

int TPagedPickerFrm::CheckedPage() const
{
    for (size_t i = 0; i < m_pages.size(); ++i)
        if (m_pages.at(i).radio->isChecked())
            return int(i);
    // 0 also when no button is checked.
    return 0;
}

void TPagedPickerFrm::Reread()
{
    for (TPageSlot &slot : m_pages)
        if (slot.panel)
            slot.page->Reread();
    ApplyFilter();
}

bool TPagedPickerFrm::Built(int page) const
{
    return m_pages.at(size_t(page)).panel != nullptr;
}

void TPagedPickerFrm::ShowPage(int page)
{
    TPageSlot &s = m_pages.at(size_t(page));
    if (!s.panel) {
        s.bar = new QWidget(this);
        auto *bar = new QHBoxLayout(s.bar);
        bar->setContentsMargins(12, 0, 0, 0);
        // After the last radio button, before the stretch.
        TopRow()->insertWidget(TopRow()->indexOf(m_pages.back().radio) + 1, s.bar);
        s.panel = s.page->Build(m_stack, bar);
        m_stack->addWidget(s.panel);
        AttachGrid(s.page->Grid());
    }
    m_current = page;
    for (const TPageSlot &other : m_pages)
        if (other.bar)
            other.bar->setVisible(&other == &s);
    s.radio->setChecked(true);
    m_stack->setCurrentWidget(s.panel);
    // The empty list leaves the field combo at -1, so the filter gets only the quick-search text.
    SetCurrentGrid(s.page->Grid(), {});
}

void TPagedPickerFrm::ShowPageAfresh(int page)
{
    if (Built(page))
        m_pages.at(size_t(page)).page->Reread();
    ShowPage(page);
}

void TPagedPickerFrm::applyFilter(int, const QString &value)
{
    if (m_current < 0)
        return;
    RWareCata cata;
    m_tree->GetRecord(cata);
    // The category code is passed only while a tree item is current; otherwise it is empty,
    // meaning no category.
    m_pages.at(size_t(m_current))
        .page->ApplyFilter(m_tree->currentItem() ? cata.Code : QString(), value);
}

bool TPagedPickerFrm::pickCurrent()
{
    return m_current >= 0 && m_pages.at(size_t(m_current)).page->Pick();
}

// --- wares ---------------------------------------------------------------------------------

TWarePage::TWarePage() : m_wares(std::make_unique<TWareList>()) {}

TWarePage::~TWarePage() = default;

QWidget *TWarePage::Build(QWidget *parent, QHBoxLayout *)
{
    m_grid = new TzdDBGrid(parent);
    m_grid->setObjectName(u"grdWare1"_s);
    m_wares->OpenAll();
    m_grid->SetDataSet(m_wares.get());
    m_grid->SetTag(1101);
    m_grid->LoadLayout(1101);
    return m_grid;
}

void TWarePage::ApplyFilter(const QString &cataCode, const QString &value)
{
    if (!m_wares->Active())
        return;
    FilterTyped(*m_wares, cataCode, m_wares->ClassIdFld(), m_wares->CataCodeFld(), value);
}

bool TWarePage::Pick()
{
    // false when no OnPick handler is set.
    return OnPick && OnPick(m_wares->AsData());
}
