#pragma once

// The ware picker of the warehouse bill windows: the category tree, the wares and one search
// over every text column (the ledger's modal variant: the seven text criteria of the ware
// criteria row as search fields).

#include "core/masterdata/Records.h"
#include "ui/bill/LinePickerFrm.h"

#include <functional>
#include <memory>

class TWareGrid;
class TWareSet;
class TWareWhere;
class TWarecataTree;

class TWhWarePickerFrm : public TLinePickerFrm
{
    Q_OBJECT

public:
    // name: the bill window's picker (PutinPickerFrm ...).
    TWhWarePickerFrm(QWidget *owner, const QString &name);
    TWhWarePickerFrm(QWidget *owner, const QString &name, const TPickerKeys &keys);
    ~TWhWarePickerFrm() override;

    // The bill window's line adding; true when the ware was taken.
    std::function<bool(const RWare &)> OnWarePicked;

    TWarecataTree *TreeView1() const { return m_tree; }
    TWareGrid *DBGrid1() const { return m_grid; }
    TWareSet *Wares() const;

protected:
    void applyFilter(int searchItem, const QString &value) override;
    bool pickCurrent() override;

private:
    TWarecataTree *m_tree;
    TWareGrid *m_grid;
    std::unique_ptr<TWareWhere> m_where;
    bool m_quick = false;
};

// The modal variant through which the ware ledger window chooses its ware: no 自动隐藏; a
// taken ware closes it; on an empty grid a blank ware is handed over.
class TWarePickerWhFrm : public TWhWarePickerFrm
{
    Q_OBJECT

public:
    explicit TWarePickerWhFrm(QWidget *owner = nullptr);
    static void Execute(const std::function<bool(const RWare &)> &onWarePicked);
    void PickCurrent() override;
};
