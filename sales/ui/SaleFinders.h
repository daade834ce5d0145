#pragma once

// The sale and invoice finders (kinds of the bill finder) and their line pickers (kinds of
// the line picker): open order lines of the bill's client and every ware for a sale, the
// client's sale lines on no invoice for an invoice.

#include "core/masterdata/Records.h"
#include "sales/SalesRecords.h"
#include "ui/bill/BillFinderFrm.h"
#include "ui/bill/LinePickerFrm.h"
#include "ui/bill/PickerParty.h"

#include <functional>
#include <memory>

class QLabel;
class TComboBox;
class TEdit;
class TOrderProgress;
class TSaleDetails;
class TSaleSet;
class TSaleWhere;
class TSlInvSet;
class TSlInvWhere;
class TWareList;
class TWarecataTree;
class TzdDBGrid;
class TzdEdit;

class TSaleFinderFrm : public TBillFinderFrm
{
    Q_OBJECT

public:
    explicit TSaleFinderFrm(QWidget *owner = nullptr);
    ~TSaleFinderFrm() override;
    TSaleSet &List() const { return *m_list; }
    TSaleWhere &Where() const { return *m_where; }

protected:
    void openList(bool fromControls, int top) override;

private:
    TSaleSet *m_list;
    std::unique_ptr<TSaleWhere> m_where;
    TComboBox *m_type, *m_saleman, *m_dept;
    TEdit *m_client, *m_ware, *m_cata;
    TzdEdit *m_lookId, *m_name, *m_code;
};

class TSlInvFinderFrm : public TBillFinderFrm
{
    Q_OBJECT

public:
    explicit TSlInvFinderFrm(QWidget *owner = nullptr);
    ~TSlInvFinderFrm() override;
    TSlInvSet &List() const { return *m_list; }

protected:
    void openList(bool fromControls, int top) override;

private:
    TSlInvSet *m_list;
    std::unique_ptr<TSlInvWhere> m_where;
    TEdit *m_client;
    TComboBox *m_handman, *m_checks;
};

// 其他发货: every ware; 订单发货: the open order lines of the sale's client.
class TSalePickerFrm : public TLinePickerFrm
{
    Q_OBJECT

public:
    enum { WarePage = 0, OrderPage = 1 };

    explicit TSalePickerFrm(QWidget *owner);
    ~TSalePickerFrm() override;

    std::function<bool(const RWare &)> OnPick;
    std::function<bool(const ROrderProgress &)> OnPickOrder;

    TWareList &Wares() const { return *m_wares; }
    TOrderProgress &Orders() const { return *m_orders; }
    TWarecataTree *TreeView1() const { return m_tree; }
    int ClientId() const { return m_clientId; }

    // Names the client above the pages, keeps its Id for the order page, reads the order
    // page afresh when it is shown and shows the picker.
    void ShowForClient(const RClient &client);
    // The bill's client changed: the order page follows at once (none without a client).
    void SetClient(const RClient &client);
    // 刷新: the chosen page's rows read again.
    void RefreshClick();
    // The order page, once read, again: its open quantities change with each sale.
    void Reread() override;

protected:
    void applyFilter(int searchItem, const QString &value) override;
    bool pickCurrent() override;
    void pageChosen(int page) override;

private:
    // Names the client above the pages and keeps its Id.
    void holdClient(const RClient &client);
    void openOrders();

    std::unique_ptr<TWareList> m_wares;
    std::unique_ptr<TOrderProgress> m_orders;
    TzdDBGrid *m_wareGrid, *m_orderGrid;
    TWarecataTree *m_tree;
    QLabel *m_clientLabel;
    QString m_cata;
    int m_clientId = -1;
    int m_ordersOf = 0; // the client the order page was read for
};

// 发货记录: the client's sale lines on no invoice.
class TSlInvPickerFrm : public TLinePickerFrm
{
    Q_OBJECT

public:
    explicit TSlInvPickerFrm(QWidget *owner);
    ~TSlInvPickerFrm() override;

    std::function<bool(const RSaleDetail &)> OnPick;
    TSaleDetails &Lines() const { return *m_lines; }

    // Reads the client's sale lines on no invoice again and shows the picker.
    void ShowForClient(int clientId);
    // The bill's client changed: once shown, the picker follows at once.
    void SetClient(int clientId);
    // The lines, once read, again: a saved invoice takes some of them.
    void Reread() override;

protected:
    void applyFilter(int searchItem, const QString &value) override;
    bool pickCurrent() override;

private:
    void query();

    std::unique_ptr<TSaleDetails> m_lines;
    TPickerParty m_client;
};
