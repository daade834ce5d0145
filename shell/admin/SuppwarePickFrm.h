#pragma once

#include "core/masterdata/Records.h"
#include "ui/bill/LinePickerFrm.h"

#include <functional>
#include <memory>

class QLabel;
class TDBGrid;
class TWareList;
class TWarecataTree;

// The card's ware picker: a pane of the card under its pages, the wares of a category
// tree with one search; a pick asks the price of the ware supplied.
class TSuppwarePickFrm : public TLinePickerFrm
{
    Q_OBJECT

public:
    explicit TSuppwarePickFrm(QWidget *owner = nullptr);
    ~TSuppwarePickFrm() override;

    // Shows the pane, reading the wares the first time.
    void ShowPicker();
    void AddWare();
    void EditWare();
    void DeleteWare();

    TWareList *WareList() const { return m_list.get(); }
    TDBGrid *DBGrid1() const { return m_grid; }
    TWarecataTree *TreeView1() const { return m_tree; }

    std::function<bool(const RWare &)> OnWarePicked;

protected:
    void applyFilter(int searchItem, const QString &value) override;
    bool pickCurrent() override;

private:
    std::unique_ptr<TWareList> m_list;
    TWarecataTree *m_tree;
    QLabel *m_hint;
    TDBGrid *m_grid;
};
