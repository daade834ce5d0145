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
class TSalesWhere;

// What both finders ask: the dates, the client, the department and three ware texts.
class TSalesFinderFrm : public TBillFinderFrm
{
    Q_OBJECT

protected:
    // Makes the dates, client and department.
    TSalesFinderFrm(QWidget *owner, const QString &name);
    void AddWareTexts();
    // The shared criteria from their controls into an edited criteria row.
    void ReadShared(TSalesWhere &w) const;

private:
    TComboBox *m_dept;
    TEdit *m_client;
    TzdEdit *m_wareCode = nullptr, *m_wareLookId = nullptr, *m_wareName = nullptr;
};

class TQuotationFinderFrm : public TSalesFinderFrm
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
    TzdEdit *m_code, *m_billCode;
};

class TOrderFinderFrm : public TSalesFinderFrm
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
    TComboBox *m_saleman, *m_type;
    TEdit *m_ware, *m_cata;
    TzdEdit *m_userCode;
    TzdDateTimePicker *m_limit;
};
