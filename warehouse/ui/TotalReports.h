#pragma once

#include "warehouse/ui/ReportFrm.h"

#include <memory>

class TComboBox;
class TZdClientDataSet;
class TzdDateTimePicker;

// Period totals (opening, receipts, issues, closing) per warehouse (仓库汇总), per ware
// (存货汇总) or per ware category (存货分类汇总); the per-ware and per-category windows
// hold a set for all warehouses and one for a single warehouse, the warehouse combo
// deciding which one a query runs. Right 2024.
class TTotalReportFrm : public TWhReportFrm
{
    Q_OBJECT

public:
    enum TBy { ByHouse, ByWare, ByClass };
    explicit TTotalReportFrm(TBy by, QWidget *owner = nullptr);
    ~TTotalReportFrm() override;

    TComboBox *edtHouse1() const { return m_house; }
    TZdClientDataSet *AllSet() const { return m_all.get(); }
    TZdClientDataSet *OneSet() const { return m_one.get(); }
    // 明细: the ledger of the row's warehouse or ware over the period of the last query.
    void OpenRow() override;
    // 重置 (per-ware window): the first warehouse, this month, no ware criteria.
    void btnReset1Click();

protected:
    TDataSet *ReportSet() const override;
    TDataSet *CriteriaSet() const override;
    void query() override;

private:
    bool oneHouse() const;
    void houseChanged();

    TBy m_by;
    std::unique_ptr<TZdClientDataSet> m_all, m_one;
    TComboBox *m_house = nullptr;
    TzdDateTimePicker *m_begin, *m_end;
    TWareCriteriaEdits m_ware; // the per-ware window's
};

void RegisterTotalReports(const TWindowRegistrar &registerWindow);
