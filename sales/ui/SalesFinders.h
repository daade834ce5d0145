#pragma once

// The quotation and order finders: kinds of the bill finder over the quotation and order
// lists. They keep their criteria and list between uses; before the first query the list
// is closed, so Prior and Next of the window use the store's order.

#include "ui/bill/BillFinderFrm.h"

#include <memory>

class TOrderSet;
class TOrderWhere;
class TQuotSet;
class TQuotWhere;

class TQuotationFinderFrm : public TBillFinderFrm
{
    Q_OBJECT

public:
    explicit TQuotationFinderFrm(QWidget *owner = nullptr);
    ~TQuotationFinderFrm() override;
    TQuotSet &List() const { return *m_list; }
    TQuotWhere &Where() const { return *m_where; }

protected:
    void openList(bool fromControls, int top) override;

private:
    TQuotSet *m_list;
    std::unique_ptr<TQuotWhere> m_where;
    TComboBox *m_dept;
    TEdit *m_client;
    TzdEdit *m_code, *m_billCode, *m_wareCode, *m_wareLookId, *m_wareName;
};

class TOrderFinderFrm : public TBillFinderFrm
{
    Q_OBJECT

public:
    explicit TOrderFinderFrm(QWidget *owner = nullptr);
    ~TOrderFinderFrm() override;
    TOrderSet &List() const { return *m_list; }
    TOrderWhere &Where() const { return *m_where; }

protected:
    void openList(bool fromControls, int top) override;

private:
    TOrderSet *m_list;
    std::unique_ptr<TOrderWhere> m_where;
    TComboBox *m_dept, *m_saleman, *m_type;
    TEdit *m_client, *m_ware, *m_cata;
    TzdEdit *m_userCode, *m_wareCode, *m_wareLookId, *m_wareName;
    TzdDateTimePicker *m_limit;
};
