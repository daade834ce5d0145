/*
 * Builds the modal history-price dialog for one ware. The constructor lays out a read-only line
 * naming the ware, a grid over the owned TSalePriceSet and the OK and cancel buttons, then queries
 * the set by the ware's Id. Execute creates the dialog on the stack and either passes it to the
 * process-wide ShownHook or shows it modally, so the dialog lives only until that call returns.
 * Picking, by 确定 or by a double click on the grid, hands the current row to the stored callback.
 * The dialog closes with OK only when that callback returns true. The popup item 调出单据 passes the
 * row's bill kind and Id to the process-wide BillOpener.
 */
#include "sales/ui/SalePricePickFrm.h"

#include "core/masterdata/Records.h"
#include "sales/SaleQueries.h"
#include "ui/TzdDBGrid.h"
#include "ui/TzdPopupMenu.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

TSlPricePickFrm::TSlPricePickFrm(const RWare &ware, const RClient &client, TOnPick onPick)
    : TModalWindow(nullptr), m_prices(std::make_unique<TSalePriceSet>()),
      m_onPick(std::move(onPick))
{
    setObjectName(u"SlPricePickFrm"_s);
    setWindowTitle(u"历史价格参考"_s);
    SetFormStyle(TFormStyle::fsStayOnTop);
    resize(640, 360);
    auto *box = new QVBoxLayout(this);
    auto *wareEdit = new QLineEdit(this);
    wareEdit->setObjectName(u"edtWare1"_s);
    wareEdit->setReadOnly(true);
    wareEdit->setText(u"%1 %2 %3 %4"_s.arg(ware.Name, ware.PartNo, ware.Code, ware.Brand));
    // The client's name is kept in a hidden edit; the query at the end filters by the ware's Id
    // alone.
    m_client = new QLineEdit(client.Name, this);
    m_client->setObjectName(u"edtClient1"_s);
    m_client->setVisible(false);
    box->addWidget(wareEdit);
    m_grid = new TzdDBGrid(this);
    m_grid->setObjectName(u"DBGrid1"_s);
    m_grid->SetDataSet(m_prices.get());
    m_grid->SetTag(296);
    m_grid->LoadLayout(296);
    m_grid->SetReadOnly(true);
    m_grid->SetRowSelect(true);
    // The popup item works on whichever row is current, just as 确定 does.
    m_grid->PopupMenuZd()->AddItem(u"调出单据"_s, true, [this] { OpenRowBill(); });
    box->addWidget(m_grid, 1);
    auto *bottom = new QHBoxLayout;
    bottom->addWidget(new QLabel(u"双击可以选择该价格"_s, this), 1);
    auto *ok = new QPushButton(u"确定"_s, this);
    ok->setObjectName(u"btnOk1"_s);
    auto *cancel = new QPushButton(u"取消"_s, this);
    cancel->setObjectName(u"btnCancel1"_s);
    bottom->addWidget(ok);
    bottom->addWidget(cancel);
    box->addLayout(bottom);
    connect(ok, &QPushButton::clicked, this, &TSlPricePickFrm::btnOk1Click);
    connect(cancel, &QPushButton::clicked, this, [this] { CloseWith(mrCancel); });
    connect(m_grid, &QAbstractItemView::doubleClicked, this, &TSlPricePickFrm::btnOk1Click);
    m_prices->Query(ware.Id);
}

TSlPricePickFrm::~TSlPricePickFrm() = default;

std::function<void(TSlPricePickFrm *)> &TSlPricePickFrm::ShownHook()
{
    static std::function<void(TSlPricePickFrm *)> hook;
    return hook;
}

std::function<void(int, int)> &TSlPricePickFrm::BillOpener()
{
    static std::function<void(int, int)> opener;
    return opener;
}

void TSlPricePickFrm::Execute(const RWare &ware, const RClient &client, const TOnPick &onPick,
                              QWidget *)
{
    TSlPricePickFrm frm(ware, client, onPick);
    // When a hook is set, the dialog is never shown modally. The hook drives it, and the dialog is
    // destroyed as soon as the hook returns.
    if (ShownHook())
        ShownHook()(&frm);
    else
        frm.ShowModal();
}

void TSlPricePickFrm::btnOk1Click()
{
    // Nothing happens on a closed or empty set or without a callback. A false answer from the
    // callback leaves the dialog open, so another row can be tried.
    if (!m_prices->Active() || m_prices->IsEmpty() || !m_onPick)
        return;
    if (m_onPick(m_prices->GetAsData()))
        CloseWith(mrOk);
}

void TSlPricePickFrm::OpenRowBill()
{
    if (!m_prices->Active() || m_prices->IsEmpty())
        return;
    const RSalePrice row = m_prices->GetAsData();
    // Without an installed opener the menu item does nothing.
    if (BillOpener())
        BillOpener()(row.BillKind, row.BillId);
}
