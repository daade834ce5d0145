#pragma once

// The ware properties window (the ware's master data, its stock in every warehouse, its
// open cost layers and its ledger) and the category dialog that hands one category to
// its caller. The warehouse registration installs both as the ware grid's hooks.

#include "core/masterdata/Records.h"
#include "ui/ModalWindow.h"

#include <functional>
#include <memory>

class QLineEdit;
class QRadioButton;
class QTabWidget;
class TComboBox;
class TCostCalc;
class TDataSet;
class TDBGrid;
class THouseStockSet;
class TWareDetailSetH;
class TWarecataTree;
class TzdDateTimePicker;

class TWarePropFrm : public TModalWindow
{
    Q_OBJECT

public:
    explicit TWarePropFrm(QWidget *owner = nullptr);
    ~TWarePropFrm() override;

    // Opens the window on the ware, modally. houseId is the caller's warehouse (-1: all),
    // kept with the window.
    static void ShowWare(int wareId, int houseId);

    void LoadWare(int wareId);
    const RWare &Ware() const { return m_ware; }
    int HouseId() const { return m_houseId; }

    void PageControl1Change(int page);
    // The open layers of the warehouse in edtHouse2 by the method of the radio buttons.
    void edtHouse2Select();
    // The ledger of the warehouse in edtHouse1 from dtBeginDate1 to today.
    void edtHouse1Select();

    THouseStockSet *Stocks() const { return m_stocks.get(); }
    TCostCalc *Layers() const { return m_layers.get(); }
    TWareDetailSetH *Ledger() const { return m_ledger.get(); }

private:
    QLineEdit *addText(const QString &name, const QString &caption);
    TDBGrid *addGrid(QWidget *page, const QString &name);
    // Bound with its layout, a footer row summing the fields that add up.
    void bind(TDBGrid *grid, TDataSet *set, int layoutId);

    RWare m_ware{};
    int m_houseId = -1;
    QTabWidget *m_pages;
    QList<QLineEdit *> m_texts;
    TDBGrid *m_stockGrid, *m_layerGrid, *m_ledgerGrid;
    TComboBox *m_house1, *m_house2;
    QRadioButton *m_fifo, *m_lifo;
    TzdDateTimePicker *m_beginDate;
    std::unique_ptr<THouseStockSet> m_stocks;
    std::unique_ptr<TCostCalc> m_layers;
    std::unique_ptr<TWareDetailSetH> m_ledger;
};

class TClassWareDlgFrm : public TModalWindow
{
    Q_OBJECT

public:
    using TPick = std::function<bool(const RWareCata &)>;

    explicit TClassWareDlgFrm(QWidget *owner = nullptr);

    // The dialog on the category with that code (none when no node has it), modally.
    static void PickClass(const QString &currentCode, const TPick &onPick);

    TWarecataTree *TreeView1() const { return m_tree; }
    TPick OnPick;
    // The category editor behind 设置; true when it saved.
    static std::function<bool()> EditCatas;

    void Button1Click();
    void TreeView1DblClick();
    void Button3Click();

private:
    TWarecataTree *m_tree;
};
