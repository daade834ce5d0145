#pragma once

// The one window through which a user picks a master-data record from a full list: a
// grid with a stored layout, a search box, and add, edit and delete through the list.

#include "ui/ModalWindow.h"

class IViewList;
class QLineEdit;
class QPushButton;
class QWidget;
class TDBGrid;
class TDataSet;

class TPickerFrm : public TModalWindow
{
    Q_OBJECT

public:
    explicit TPickerFrm(QWidget *owner = nullptr);

    // Shows the picker modally over the list's rows; a choice goes to the list's Select.
    static void Execute(IViewList *list, TDataSet *dataSet, int layoutId, QWidget *owner = nullptr);

    void SetList(IViewList *list) { m_list = list; }
    void SetDataSet(TDataSet *dataSet);

    TDBGrid *DBGrid1() const { return m_grid; }
    QLineEdit *edtValue1() const { return m_search; }

    void OkClick();
    void AddClick();
    void EditClick();
    void DeleteClick();
    void edtValue1Change(const QString &text);
    void btnFilter1Click();
    void Button3Click();

private:
    void extendMenu();

    IViewList *m_list = nullptr;
    TDBGrid *m_grid;
    QLineEdit *m_search;
    QPushButton *m_filter;
    QPushButton *m_settings;
};
