/*
 * Shows one ware in a modal window: a header of read-only texts and three tabs for stock per
 * warehouse, open cost layers and the ledger, together with the category picking dialog. Each set
 * is created and bound to its grid on the first LoadWare. Stock is queried on every load, while
 * layers and ledger run only when their tab is shown or their combo or radio button is used.
 * Rights hide the price texts, withhold quantity and money fields before binding, and disable the
 * ledger tab. The category dialog hands the chosen tree node to its OnPick callback and closes
 * only when the callback accepts it.
 */
#include "warehouse/ui/WarePropFrm.h"

#include "core/DisplaySettings.h"
#include "core/Field.h"
#include "core/FormatFloat.h"
#include "core/Messages.h"
#include "core/Operator.h"
#include "core/Rights.h"
#include "core/masterdata/WareSet.h"
#include "ui/TzdDateTimePicker.h"
#include "ui/lists/Grids.h"
#include "ui/lists/LookupCombo.h"
#include "ui/lists/Trees.h"
#include "warehouse/stock/CostCalc.h"
#include "warehouse/stock/HouseStockSet.h"
#include "warehouse/stock/StockWhere.h"
#include "warehouse/stock/WareDetailSetH.h"
#include "warehouse/stock/WareInoutSet.h"

#include <QDate>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace {

constexpr int kQtyRight = Right::SeeQty;
constexpr int kPriceRight = Right::SeePrice;
constexpr int kLedgerRight = Right::Ledger;

// Quantities without their right, prices and amounts without theirs: hidden before the
// grid sees the fields, so no layout can bring them back.
void hideByRights(const QList<TField *> &qty, const QList<TField *> &money)
{
    if (!HasRight(kQtyRight))
        for (TField *f : qty)
            f->Withhold();
    if (!HasRight(kPriceRight))
        for (TField *f : money)
            f->Withhold();
}

// An unset value gives empty text, so a missing price or quantity shows blank rather than zero;
// any other value is formatted by the picture.
QString figure(const QVariant &v, const QString &picture)
{
    return v.isNull() || !v.isValid() ? QString() : FormatFloat(picture, v.toDouble());
}

} // namespace

TWarePropFrm::TWarePropFrm(QWidget *owner) : TModalWindow(owner)
{
    setObjectName(u"WarePropFrm"_s);
    setWindowTitle(u"属性"_s);
    resize(706, 444);
    auto *box = new QVBoxLayout(this);
    auto *header = new QGridLayout;
    box->addLayout(header);
    // The order of these captions must match the values array in LoadWare, which fills m_texts by
    // index.
    const std::pair<const char *, QString> texts[] = {
        {"txtWareLookId1", LblWareS03},    {"txtWareCode1", LblWareS01},
        {"txtWareName1", LblWareS02},      {"txtWarePartNo1", LblWareS04},
        {"txtWareBrand1", LblWareS05},     {"txtWarePackage1", LblWareS06},
        {"txtWareUnit1", LblWareS12},      {"txtWareBarcode1", LblWareS07},
        {"txtWareInPrice1", LblInPrice},   {"txtWareOutPrice1", LblOutPrice},
        {"txtWareMinqty1", LblMinQty},     {"txtWareMaxqty1", LblMaxQty},
        {"txtWareLocation1", LblLocation}, {"txtCostingName1", u"计价法"_s}};
    int i = 0;
    for (const auto &[name, caption] : texts) {
        QLineEdit *e = addText(QLatin1String(name), caption);
        // There are four label and edit pairs per row: entry i goes to row i/4, with its label in
        // column (i%4)*2 and its edit beside it. For example i = 5 lands in row 1 at columns 2 and
        // 3, and the fourteen entries fill three rows and half of a fourth.
        header->addWidget(e->property("label").value<QLabel *>(), i / 4, (i % 4) * 2);
        header->addWidget(e, i / 4, (i % 4) * 2 + 1);
        ++i;
    }
    // Prices are prices wherever they show.
    if (!HasRight(kPriceRight))
        for (const char *name : {"txtWareInPrice1", "txtWareOutPrice1"}) {
            // Found by object name, and each edit's label is reached through the property that
            // addText set.
            auto *e = findChild<QLineEdit *>(QLatin1String(name));
            e->hide();
            e->property("label").value<QLabel *>()->hide();
        }

    m_pages = new QTabWidget(this);
    m_pages->setObjectName(u"PageControl1"_s);
    box->addWidget(m_pages, 1);
    // A page with its row of controls (a warehouse combo first) above its grid.
    auto page = [this](const char *name, const QString &caption, const char *house,
                       TComboBox *&combo, QHBoxLayout *&row) {
        auto *p = new QWidget(m_pages);
        p->setObjectName(QLatin1String(name));
        auto *box = new QVBoxLayout(p);
        m_pages->addTab(p, caption);
        if (house) {
            row = new QHBoxLayout;
            row->addWidget(new QLabel(u"仓库"_s, p));
            combo = new TComboBox(p);
            combo->setObjectName(QLatin1String(house));
            row->addWidget(combo);
            box->addLayout(row);
        }
        return p;
    };
    // Dummies for the stock page, which has no combo or row for the lambda to fill.
    TComboBox *none = nullptr;
    QHBoxLayout *layerRow = nullptr, *ledgerRow = nullptr;
    QHBoxLayout *noRow = nullptr;
    QWidget *stocks = page("TabSheet1", u"库存情况"_s, nullptr, none, noRow);
    m_stockGrid = addGrid(stocks, u"dgStocks1"_s);

    QWidget *layers = page("TabSheet2", u"批次情况"_s, "edtHouse2", m_house2, layerRow);
    m_fifo = new QRadioButton(u"先进先出"_s, layers);
    m_fifo->setObjectName(u"RadioButton1"_s);
    m_fifo->setChecked(true);
    m_lifo = new QRadioButton(u"后进先出"_s, layers);
    m_lifo->setObjectName(u"RadioButton2"_s);
    layerRow->addWidget(m_fifo);
    layerRow->addWidget(m_lifo);
    layerRow->addStretch();
    // Added after the row, so each grid sits below its controls in the page's vertical layout.
    m_layerGrid = addGrid(layers, u"dgPrices1"_s);

    QWidget *ledger = page("TabSheet3", u"收发记录"_s, "edtHouse1", m_house1, ledgerRow);
    ledgerRow->addWidget(new QLabel(u"期初日期"_s, ledger));
    m_beginDate = new TzdDateTimePicker(ledger);
    m_beginDate->setObjectName(u"dtBeginDate1"_s);
    // The ledger starts a year back from today; edtHouse1Select runs it up to today.
    m_beginDate->SetAsDate(QDate::currentDate().addYears(-1));
    ledgerRow->addWidget(m_beginDate);
    ledgerRow->addStretch();
    m_ledgerGrid = addGrid(ledger, u"dgInouts1"_s);
    // The ledger is a report of its own right.
    m_pages->setTabEnabled(2, HasRight(kLedgerRight));

    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    auto *close = new QPushButton(u"关闭"_s, this);
    close->setObjectName(u"Button1"_s);
    auto *help = new QPushButton(u"帮助"_s, this);
    help->setObjectName(u"Button2"_s);
    buttons->addWidget(close);
    buttons->addWidget(help);
    box->addLayout(buttons);

    // Set before currentChanged is connected, so opening on the stock page starts no layer or
    // ledger query.
    m_pages->setCurrentIndex(0);
    connect(m_pages, &QTabWidget::currentChanged, this, &TWarePropFrm::PageControl1Change);
    // activated fires only on a user's choice, unlike currentIndexChanged, so the SelectHouse
    // calls in LoadWare start no query.
    connect(m_house2, &QComboBox::activated, this, &TWarePropFrm::edtHouse2Select);
    connect(m_fifo, &QRadioButton::clicked, this, &TWarePropFrm::edtHouse2Select);
    connect(m_lifo, &QRadioButton::clicked, this, &TWarePropFrm::edtHouse2Select);
    connect(m_house1, &QComboBox::activated, this, &TWarePropFrm::edtHouse1Select);
    connect(close, &QPushButton::clicked, this, [this] { CloseWith(mrCancel); });
    connect(help, &QPushButton::clicked, this, [this] { ShowHelp(); });
}

// The grids are child widgets that outlive the unique_ptr sets, which are destroyed right after
// this body; detaching first keeps the grids from holding destroyed sets.
TWarePropFrm::~TWarePropFrm()
{
    for (TDBGrid *g : {m_stockGrid, m_layerGrid, m_ledgerGrid})
        g->SetDataSet(nullptr);
}

// The label is created here but placed by the caller. Keeping it in the edit's label property lets
// the constructor lay it out and hide it together with its edit. Edits are appended to m_texts in
// creation order.
QLineEdit *TWarePropFrm::addText(const QString &name, const QString &caption)
{
    auto *e = new QLineEdit(this);
    e->setObjectName(name);
    e->setReadOnly(true);
    auto *l = new QLabel(caption, this);
    l->setBuddy(e);
    e->setProperty("label", QVariant::fromValue(l));
    m_texts << e;
    return e;
}

// The page must already have a layout, which the page lambda gives it.
TDBGrid *TWarePropFrm::addGrid(QWidget *page, const QString &name)
{
    auto *g = new TDBGrid(page);
    g->setObjectName(name);
    g->SetReadOnly(true);
    page->layout()->addWidget(g);
    return g;
}

// The layout id is stored as the grid's tag as well as loaded. The footer then sums each field
// that is both visible and marked as summed.
void TWarePropFrm::bind(TDBGrid *grid, TDataSet *set, int layoutId)
{
    grid->SetDataSet(set);
    grid->SetTag(layoutId);
    grid->LoadLayout(layoutId);
    grid->SetFooterRowCount(1);
    grid->SetSumListActive(true);
    for (const TField *f : set->Fields())
        if (f->Visible() && f->Summed())
            grid->SetFooterSum(f->FieldName());
}

// Blocks in ShowModal; the window lives on the stack and is gone when the call returns. m_houseId
// is set before LoadWare so it is in place for the whole session.
void TWarePropFrm::ShowWare(int wareId, int houseId)
{
    TWarePropFrm frm;
    frm.m_houseId = houseId;
    frm.LoadWare(wareId);
    frm.ShowModal();
}

void TWarePropFrm::LoadWare(int wareId)
{
    RWare w{};
    // A failed load resets the ware to blank and shows a warning; the window still opens, with its
    // texts empty.
    if (!TWareSet::Load(wareId, w)) {
        w = RWare{};
        ShowMessage({MsgKind::Warning, MsgButtons::Ok, u"没有找到该货物记录"_s, {}});
    }
    m_ware = w;
    const QString values[] = {w.LookId,
                              w.Code,
                              w.Name,
                              w.PartNo,
                              w.Brand,
                              w.Package,
                              w.Unit,
                              w.Barcode,
                              figure(w.InPrice, PriceFormat),
                              figure(w.OutPrice, PriceFormat),
                              figure(w.MinQty, QtyFormat),
                              figure(w.MaxQty, QtyFormat),
                              w.Location,
                              w.CostName};
    // Pairs m_texts with values by index; both hold fourteen entries in the same order.
    for (int i = 0; i < m_texts.size(); ++i)
        m_texts[i]->setText(values[i]);

    // Both combos are refilled on every load and set to -1, the all-warehouses choice.
    for (TComboBox *c : {m_house1, m_house2}) {
        c->FillHouses(true);
        c->SelectHouse(-1);
    }
    // Each set is created and bound on the first load only, and later loads reuse it. Stock is
    // queried on every load, while layers and ledger wait for their pages.
    if (!m_stocks) {
        m_stocks = std::make_unique<THouseStockSet>();
        bind(m_stockGrid, m_stocks.get(), 2309);
    }
    m_stocks->Query(m_ware.Id);
    if (!m_ledger) {
        m_ledger = std::make_unique<TWareDetailSetH>();
        TWareDetailSetH &l = *m_ledger;
        // The ledger's quantity and balance quantity fields fall under the quantity right, and its
        // prices and amounts under the price right.
        hideByRights({l.InQtyFld(), l.OutQtyFld(), l.StockQtyFld(), l.QtyFld()},
                     {l.InPriceFld(), l.InFundFld(), l.OutPriceFld(), l.OutFundFld(),
                      l.StockPriceFld(), l.StockFundFld(), l.PriceFld(), l.FundFld()});
        bind(m_ledgerGrid, m_ledger.get(), 2326);
    }
    if (!m_layers) {
        m_layers = std::make_unique<TCostCalc>();
        TCostCalc &c = *m_layers;
        hideByRights({c.StockQtyFld()}, {c.InPriceFld(), c.CostFundFld()});
        bind(m_layerGrid, m_layers.get(), 2327);
    }
}

// Indices follow the order the pages were added: 1 is 批次情况 and 2 is 收发记录. The stock page needs
// nothing because LoadWare already queried it. Each visit to a page reruns that page's query.
void TWarePropFrm::PageControl1Change(int page)
{
    if (page == 1)
        edtHouse2Select();
    else if (page == 2)
        edtHouse1Select();
}

void TWarePropFrm::edtHouse2Select()
{
    // Nothing to compute before the first LoadWare.
    if (!m_layers)
        return;
    RHouse h;
    m_house2->GetHouse(h);
    // The ware's in/out rows are opened before Calc runs for the chosen warehouse, with 2 passed
    // when 先进先出 is checked and 3 otherwise. Every combo choice and radio click reruns this step.
    m_layers->InoutSet().OpenWare(m_ware.Id);
    m_layers->Calc(h.Id, m_ware.Id, m_fifo->isChecked() ? 2 : 3);
}

void TWarePropFrm::edtHouse1Select()
{
    // The right is checked again here because the method is public and PageControl1Change calls
    // it, not only the tab that the right disables.
    if (!m_ledger || !HasRight(kLedgerRight))
        return;
    RWareDetailWhereH w;
    // "(全部)" and no choice alike: every warehouse.
    m_house1->GetHouse(w.House);
    // The period runs from the picker's date to today; changing the picker alone does not rerun
    // the query.
    w.BeginDate = m_beginDate->GetAsDate().toDate();
    w.EndDate = QDate::currentDate();
    w.Ware = m_ware;
    m_ledger->Query(w);
}

// --- category dialog -----------------------------------------------------------------

std::function<bool()> TClassWareDlgFrm::EditCatas;

// 设置 sits to the left of the stretch, with 确定 and 取消 on the right, and Escape triggers 取消. The
// tree is loaded before the signals are connected.
TClassWareDlgFrm::TClassWareDlgFrm(QWidget *owner) : TModalWindow(owner)
{
    setObjectName(u"ClassWareDlgFrm"_s);
    setWindowTitle(u"分类"_s);
    resize(320, 420);
    auto *box = new QVBoxLayout(this);
    m_tree = new TWarecataTree(this);
    m_tree->setObjectName(u"TreeView1"_s);
    box->addWidget(m_tree, 1);
    auto *row = new QHBoxLayout;
    auto button = [&](const char *name, const QString &caption) {
        auto *b = new QPushButton(caption, this);
        b->setObjectName(QLatin1String(name));
        row->addWidget(b);
        return b;
    };
    QPushButton *settings = button("Button3", u"设置"_s);
    row->addStretch();
    QPushButton *ok = button("Button1", u"确定"_s);
    QPushButton *cancel = button("Button2", u"取消"_s);
    cancel->setShortcut(Qt::Key_Escape);
    box->addLayout(row);
    m_tree->LoadTree();
    connect(ok, &QPushButton::clicked, this, &TClassWareDlgFrm::Button1Click);
    connect(cancel, &QPushButton::clicked, this, [this] { CloseWith(mrCancel); });
    connect(settings, &QPushButton::clicked, this, &TClassWareDlgFrm::Button3Click);
    connect(m_tree, &QTreeWidget::itemDoubleClicked, this, &TClassWareDlgFrm::TreeView1DblClick);
}

void TClassWareDlgFrm::PickClass(const QString &currentCode, const TPick &onPick)
{
    TClassWareDlgFrm dlg;
    dlg.m_tree->SelectCode(currentCode);
    // The callback is in place before ShowModal blocks, so 确定 can use it from the first click.
    dlg.OnPick = onPick;
    dlg.ShowModal();
}

void TClassWareDlgFrm::Button1Click()
{
    // With no current node or no callback the dialog stays open.
    if (!m_tree->currentItem() || !OnPick)
        return;
    RWareCata c;
    m_tree->GetNodeRecord(m_tree->currentItem(), c);
    // The dialog closes only when the callback accepts the category; a false result keeps it open
    // for another choice.
    if (OnPick(c))
        CloseWith(mrOk);
}

void TClassWareDlgFrm::TreeView1DblClick()
{
    QTreeWidgetItem *node = m_tree->currentItem();
    // Only leaves are picked by double-click; a node with children does nothing here.
    if (node && node->childCount() == 0)
        Button1Click();
}

void TClassWareDlgFrm::Button3Click()
{
    // EditCatas stays empty until the warehouse registration sets it. The tree reloads only when
    // the editor reports that it saved.
    if (EditCatas && EditCatas())
        m_tree->Reload();
}
