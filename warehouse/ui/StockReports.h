#pragma once

#include "warehouse/ui/ReportFrm.h"

#include <QDate>
#include <memory>

struct RWare;
class QCheckBox;
class TComboBox;
class TEdit;
class QLineEdit;
class TBillLedgerSet;
class TWareDetailSetH;
class TWareStockSet;
class TzdDateTimePicker;

// The stock of every ware at an end date: across warehouses (库存一览表) or in one
// (分仓库存). Right 2021.
class TWareStockReportFrm : public TWhReportFrm
{
    Q_OBJECT

public:
    // perHouse: the one-warehouse form with its warehouse combo.
    explicit TWareStockReportFrm(QWidget *owner = nullptr, bool perHouse = false);
    ~TWareStockReportFrm() override;

    TWareStockSet *StockSet() const { return m_set.get(); }
    TComboBox *cmbHouse1() const { return m_house; }
    void Reset();
    // 存货明细帐 of the current row.
    void OpenRow() override;
    // 货品属性 of the current row.
    void Action2Execute();
    // "...": the category the query keeps to.
    void btnWareClass1Click();

protected:
    TDataSet *ReportSet() const override;
    TDataSet *CriteriaSet() const override;
    void query() override;

private:
    bool m_perHouse;
    std::unique_ptr<TWareStockSet> m_set;
    TComboBox *m_house = nullptr;
    TzdDateTimePicker *m_end;
    TWareCriteriaEdits m_ware;
    QCheckBox *m_hideZero, *m_warning;
};

// The warehouse (仓库收发明细账) and department (部门收发明细账) ledgers.
class TBillLedgerReportFrm : public TWhReportFrm
{
    Q_OBJECT

public:
    // byDept: the department ledger.
    explicit TBillLedgerReportFrm(QWidget *owner = nullptr, bool byDept = false);
    ~TBillLedgerReportFrm() override;

    TBillLedgerSet *LedgerSet() const { return m_set.get(); }
    TComboBox *Combo() const { return m_combo; }
    // A new warehouse ledger already run for the warehouse and dates.
    static TBillLedgerReportFrm *ShowDetail(int houseId, const QDate &begin, const QDate &end);

protected:
    TDataSet *ReportSet() const override;
    TDataSet *CriteriaSet() const override;
    void query() override;

private:
    bool m_byDept;
    std::unique_ptr<TBillLedgerSet> m_set;
    TComboBox *m_combo;
    TzdDateTimePicker *m_begin, *m_end;
};

// The ledger of one ware (存货明细账) with its opening row and running balance.
class TWareDetailReportFrm : public TWhReportFrm
{
    Q_OBJECT

public:
    explicit TWareDetailReportFrm(QWidget *owner = nullptr);
    ~TWareDetailReportFrm() override;

    TWareDetailSetH *LedgerSet() const { return m_set.get(); }
    TComboBox *edtHouse1() const { return m_house; }
    // A new window on the ware in the warehouse (-1 all), run when the ware exists.
    // Right 2023, as on every way to a ledger.
    static TWareDetailReportFrm *ShowWare(int houseId, int wareId);
    bool WarePicked(const RWare &ware);
    // "...": the ware from the modal ware picker.
    void btnWare1Click();
    // 查看单据: the bill behind the row (not the opening rows).
    void OpenRow() override;

protected:
    TDataSet *ReportSet() const override;
    TDataSet *CriteriaSet() const override;
    void query() override;

private:
    std::unique_ptr<TWareDetailSetH> m_set;
    std::unique_ptr<RWare> m_ware;
    TComboBox *m_house;
    TzdDateTimePicker *m_begin, *m_end;
    QLineEdit *m_code, *m_name, *m_partNo, *m_unit;
};

// Registers the stock and ledger windows with the facade.
void RegisterStockReports(const TWindowRegistrar &registerWindow);
