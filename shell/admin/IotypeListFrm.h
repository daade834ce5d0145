#pragma once

#include "core/masterdata/InoutTypeSets.h"
#include "ui/TaFrm.h"

class QLabel;
class QLineEdit;
class QRadioButton;
class QStackedWidget;
class TDBGrid;

// The stock-in and stock-out types in one grid; a type is added or renamed on the edit page.
class TIotypeListFrm : public TaFrm
{
    Q_OBJECT

public:
    explicit TIotypeListFrm(QWidget *owner = nullptr);
    ~TIotypeListFrm() override;

    TDBGrid *Grid() const { return m_grid; }
    QLineEdit *edtTypeName1() const { return m_name; }
    QRadioButton *RadioButton2() const { return m_out; }
    bool Editing() const;

    void Action1Execute(); // 添加
    void Action2Execute(); // 修改
    void Action3Execute(); // 删除
    void btnOk1Click();
    void btnCancel1Click();

private:
    void showDictionary();
    TDataSet &current();
    // The edit page of the chosen direction, its name stopping at its column.
    void showEditor();

    TPutinTypeSet m_putinTypes;
    TTakeoutTypeSet m_takeoutTypes;
    QStackedWidget *m_pages;
    QWidget *m_view;
    QWidget *m_edit;
    QRadioButton *m_in;
    QRadioButton *m_out;
    TDBGrid *m_grid;
    QLabel *m_type;
    QLineEdit *m_name;
    int m_editId = 0;
};
