#pragma once

#include "core/masterdata/Records.h"

#include "ui/FormBase.h"

#include <QDialog>

class QRadioButton;
class QTableWidget;
class QTreeWidget;
class QTreeWidgetItem;

// Each operator's warehouses for stock-in and stock-out bills, edited in memory for every
// operator and written together on OK.
class THouseRightsFrm : public QDialog, public TFormBase
{
    Q_OBJECT

public:
    explicit THouseRightsFrm(QWidget *owner = nullptr);

    // The messages when there is no warehouse or no operator, else the window; true on OK.
    static bool Execute(QWidget *owner);

    QTreeWidget *TreeView1() const { return m_tree; }
    QTableWidget *StringGrid1() const { return m_grid; }
    QRadioButton *RadioButton1() const { return m_unlimited; }
    QRadioButton *RadioButton2() const { return m_limited; }
    bool HasOperators() const;
    bool HasHouses() const;

    void ToggleCell(int row, int column);
    void Button1Click();

private:
    void showNode(QTreeWidgetItem *node);
    void storeNode();

    QTreeWidget *m_tree;
    QTableWidget *m_grid;
    QRadioButton *m_unlimited;
    QRadioButton *m_limited;
    QTreeWidgetItem *m_node = nullptr;
};
