#pragma once

// The purchase plan (kind 4) and purchase application (kind 6) windows: kinds of the bill
// window scheme that state their header, line rules and line sources.

#include "purchasing/PlanBill2.h"
#include "purchasing/PlanLineSets.h"
#include "ui/bill/DocBillFrm.h"

class QMenu;
class TAppPickerFrm;
class TbuPlanPickerFrm;
struct RBuyAprice;
class TComboBox;
class TzdDateTimePicker;
class TzdEdit;
struct RWare;

class TbuPlanBillFrm : public TDocBillFrm<TPlanBill2, TPlandlSet>
{
    Q_OBJECT

public:
    explicit TbuPlanBillFrm(QWidget *owner);
    static bool OpenBill(QWidget *owner, int id);

    // A picked ware as a new line without quantity, at its last purchase price; false in
    // state 审核.
    bool AddWareLine(const RWare &ware, const QVariant &lastPrice = {});
    // The picker's row: the ware at its last purchase price.
    bool AddWareLine(const RBuyAprice &row);
    TbuPlanPickerFrm *Picker() const { return m_picker; }
    // 生成申请单: a new application of this checked plan in its own window.
    void MakeApplication();
    // 生成采购收货单: a new receipt of this checked plan in its own window.
    void MakeReceipt();
    QMenu *GenerateMenu() const { return m_generateMenu; }

protected:
    void writeHeader(const RPlan &bill) override;
    void readHeader(RPlan &bill) const override;
    QList<QWidget *> requiredControls() const override;
    QString lineFindings() const override;
    bool mayDeleteLine() override;
    void pickLines() override;
    void generateBill() override;
    void printHeld() override;
    TBillFinderFrm *makeFinder() override;

private:
    TComboBox *m_dept, *m_type;
    TzdEdit *m_name;
    TzdDateTimePicker *m_timeLimit;
    QMenu *m_generateMenu;
    TbuPlanPickerFrm *m_picker = nullptr;
};

class TAppBillFrm : public TDocBillFrm<TAppBill2, TAppdlSet>
{
    Q_OBJECT

public:
    explicit TAppBillFrm(QWidget *owner);
    static bool OpenBill(QWidget *owner, int id);

    // A picked ware, with the buyer of its category; false in state 审核.
    bool AddWareLine(const RWare &ware);
    // A plan line at its planned quantity, naming the line; false in state 审核.
    bool AddPlanLine(const RPlanProgress &row);
    TAppPickerFrm *Picker() const { return m_picker; }
    // 生成采购收货单: a new receipt of this checked application in its own window.
    void MakeReceipt();
    QMenu *GenerateMenu() const { return m_generateMenu; }

protected:
    void writeHeader(const RApp &bill) override;
    void readHeader(RApp &bill) const override;
    // A copy has no number of its own yet, and its lines take their buyers afresh.
    void copyDefaults(RApp &bill) const override;
    QList<QWidget *> requiredControls() const override;
    QString lineFindings() const override;
    bool mayAddLines() override;
    bool mayDeleteLine() override;
    void pickLines() override;
    void generateBill() override;
    void printHeld() override;
    TBillFinderFrm *makeFinder() override;

private:
    bool addLine(RAppdl line);
    TComboBox *m_dept, *m_appman;
    TzdEdit *m_name;
    TzdDateTimePicker *m_timeLimit;
    TAppPickerFrm *m_picker = nullptr;
    QMenu *m_generateMenu;
};
