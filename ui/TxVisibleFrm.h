#pragma once

#include <QDialog>
#include <QList>

class QTableWidget;
class QPushButton;

// One grid column as the column chooser shows it.
struct RColItem
{
    int index = 0;
    QString caption;
    bool visible = true;
};
using RColItems = QList<RColItem>;

// "列选择": a mark per column, toggled by a click; OK writes the marks back.
class TxVisibleFrm : public QDialog
{
    Q_OBJECT

public:
    explicit TxVisibleFrm(QWidget *parent = nullptr);

    void Fill(const RColItems &items);
    RColItems Items() const { return m_items; }
    void ToggleRow(int row);
    void Button3Click();

    // Shows the chooser over the items; on OK they carry the new visibility.
    static bool Execute(RColItems &items, QWidget *parent = nullptr);

private:
    QTableWidget *m_grid;
    QPushButton *m_ok;
    QPushButton *m_cancel;
    RColItems m_items;
};
