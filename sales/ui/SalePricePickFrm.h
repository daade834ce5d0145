#pragma once

// 历史价格参考: a ware's quotation, order and sale prices for every client, newest first. A
// chosen price goes to the bill window's callback; 调出单据 opens the document of a row.

#include "sales/SalesRecords.h"
#include "ui/ModalWindow.h"

#include <functional>
#include <memory>

class QLineEdit;
class TSalePriceSet;
class TzdDBGrid;
struct RClient;
struct RWare;

class TSlPricePickFrm : public TModalWindow
{
    Q_OBJECT

public:
    using TOnPick = std::function<bool(const RSalePrice &)>;

    TSlPricePickFrm(const RWare &ware, const RClient &client, TOnPick onPick);
    ~TSlPricePickFrm() override;

    // Shows the dialog modally over the ware's history.
    static void Execute(const RWare &ware, const RClient &client, const TOnPick &onPick,
                        QWidget *owner = nullptr);
    // The hook a test sets to drive the shown dialog (it is released after it returns).
    static std::function<void(TSlPricePickFrm *)> &ShownHook();
    // Opens a document of a kind in its window (the facade's, installed at start-up).
    static std::function<void(int kind, int id)> &BillOpener();

    TzdDBGrid *DBGrid1() const { return m_grid; }
    TSalePriceSet &Prices() const { return *m_prices; }
    // 确定 and a double click: the row to the callback; true from it closes with OK.
    void btnOk1Click();
    // 调出单据: the row's document in its own window, owned by nobody.
    void OpenRowBill();

private:
    std::unique_ptr<TSalePriceSet> m_prices;
    TOnPick m_onPick;
    TzdDBGrid *m_grid;
    QLineEdit *m_client;
};
