#pragma once

// The ware picker of the quotation and order windows (a kind of the line picker): the
// category tree, every ware, and a search by one of four ware texts. It stays open for
// further picks.

#include "core/masterdata/Records.h"
#include "ui/bill/LinePickerFrm.h"

#include <functional>
#include <memory>

class QCheckBox;
class TDBGrid;
class TWareList;
class TWarecataTree;

class TWarePickerFrm : public TLinePickerFrm
{
    Q_OBJECT

public:
    explicit TWarePickerFrm(QWidget *owner);
    ~TWarePickerFrm() override;

    // The bill window's line adding; without it a pick closes the picker with OK.
    std::function<bool(const RWare &)> OnPick;

    TWarecataTree *TreeView1() const { return m_tree; }
    TDBGrid *DBGrid1() const { return m_grid; }
    TWareList &Wares() const { return *m_wares; }
    QWidget *ReferencePanel() const { return m_reference; }

    // 显示货品类别 and the hidden 显示参考信息: show or hide, and keep the choice.
    void ShowReferenceClick();
    // 刷新 of the grid's menu: the wares read again, the filter kept.
    void RefreshClick();

protected:
    void applyFilter(int searchItem, const QString &value) override;
    bool pickCurrent() override;

private:
    TWarecataTree *m_tree;
    std::unique_ptr<TWareList> m_wares;
    TDBGrid *m_grid;
    QWidget *m_reference;
    QCheckBox *m_showReference;
};
