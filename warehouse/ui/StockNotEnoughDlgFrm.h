#pragma once

#include "ui/ModalWindow.h"

#include <functional>

class QPushButton;
class TDataSet;
class TzdDBGrid;

// The wares a bill save would leave below zero (the rows of a TuWareStockSet), shown after
// the save has committed or been rolled back.
class TStockNotEnoughDlgFrm : public TModalWindow
{
    Q_OBJECT

public:
    explicit TStockNotEnoughDlgFrm(QWidget *owner = nullptr);

    // Binds the grid to the short wares; grid tag and layout 2310.
    void SetDataSet(TDataSet *dataSet);
    // Creates the dialog without owner, shows it modally over the rows and frees it.
    static void Execute(TDataSet *dataSet);

    TzdDBGrid *DBGrid1() const { return m_grid; }
    QPushButton *Button1() const { return m_ok; }
    QPushButton *Button2() const { return m_help; }
    QPushButton *Button3() const { return m_more; }
    // Drops the grid's menu below the "功能" button.
    void Button3Click();
    // The point the menu drops at: the button's bottom-left corner on the screen.
    QPoint MenuPoint() const;

    // Prints the rows of the dialog (report group 2108); set by the report printing.
    static std::function<void(TDataSet *dataSet, int reportGroup)> PrintHook;

private:
    void printClick();
    void fitColumns();
    // Wide enough to show every column, within the screen.
    void fitWidth();

    TzdDBGrid *m_grid;
    QPushButton *m_ok, *m_help, *m_more;
};
