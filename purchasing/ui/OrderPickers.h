#pragma once

// The order and inquiry finders (kinds of the bill finder) and their line pickers (kinds
// of the line picker with one page per source: inquiry lines, plan and application
// tracking, every ware).

#include "purchasing/OrderRecords.h"
#include "purchasing/PlanRecords.h"
#include "ui/bill/BillFinderFrm.h"
#include "ui/bill/LinePickerFrm.h"

#include <functional>
#include <memory>

class QPushButton;
class TAppProgress;
class TbuOrderSet;
class TComboBox;
class TEdit;
class TInquiryDetails;
class TInquirySet;
class TPlanProgress;
class TWarecataTree;
class TWareSet;
class TWareWhere;
class TzdDBGrid;
class TzdEdit;
struct RSupplier;
struct RWare;

class TbuOrderFinderFrm : public TBillFinderFrm
{
    Q_OBJECT

public:
    explicit TbuOrderFinderFrm(QWidget *owner = nullptr);
    TbuOrderSet &OrderList() const { return *m_list; }

protected:
    // Opened by 查询 only: the criteria stay as the user left them.
    void openList(bool fromControls, int top) override;

private:
    TbuOrderSet *m_list;
    TComboBox *m_buyman, *m_dept, *m_type, *m_checks;
    TEdit *m_supplier, *m_ware, *m_cata;
    TzdEdit *m_userCode, *m_wareS01, *m_wareS02, *m_wareS03;
};

class TInquiryFinderFrm : public TBillFinderFrm
{
    Q_OBJECT

public:
    explicit TInquiryFinderFrm(QWidget *owner = nullptr);
    TInquirySet &InquiryList() const { return *m_list; }

protected:
    void openList(bool fromControls, int top) override;

private:
    TInquirySet *m_list;
    TComboBox *m_dept, *m_checks;
    TEdit *m_supplier;
    TzdEdit *m_oldCode, *m_code, *m_wareS01, *m_wareS02, *m_wareS03;
};

// The pages of the order and inquiry pickers. Each source is made and run when its page
// first shows.
class TSourcePickerFrm : public TLinePickerFrm
{
    Q_OBJECT

public:
    enum TSource { srcInquiries, srcPlans, srcApps, srcWares };
    ~TSourcePickerFrm() override;

    std::function<bool(const RWare &)> OnPickWare;
    std::function<bool(const RPlanProgress &)> OnPickPlan;
    std::function<bool(const RAppProgress &)> OnPickApp;
    std::function<bool(const RInquiryDetail &)> OnPickInquiry;

    TSource CurrentSource() const { return m_sources.at(Page()); }
    TInquiryDetails *Inquiries() const { return m_inquiries.get(); }
    TPlanProgress *Plans() const { return m_plans.get(); }
    TAppProgress *Apps() const { return m_apps.get(); }
    TWareSet *Wares() const { return m_wares.get(); }

protected:
    // `captions` of the pages in order; `bars`: the order picker's supplier edit and
    // status combos with 刷新.
    TSourcePickerFrm(QWidget *owner, const QString &name,
                     const QList<std::pair<TSource, QString>> &pages, bool bars);
    void pageShown(int page) override;
    void applyFilter(int searchItem, const QString &value) override;
    bool pickCurrent() override;

    void refreshInquiries();
    void refreshPlans();
    void refreshApps();

    TEdit *m_supplier = nullptr;
    TComboBox *m_planArrive = nullptr, *m_planChecks = nullptr;
    TComboBox *m_appArrive = nullptr, *m_appChecks = nullptr;

private:
    QWidget *bar(TSource source);

    bool m_bars;
    QList<TSource> m_sources;
    TWarecataTree *m_tree;
    QList<TzdDBGrid *> m_grids;
    std::unique_ptr<TInquiryDetails> m_inquiries;
    std::unique_ptr<TPlanProgress> m_plans;
    std::unique_ptr<TAppProgress> m_apps;
    std::unique_ptr<TWareWhere> m_wareWhere;
    std::unique_ptr<TWareSet> m_wares;
};

class TbuOrderPickerFrm : public TSourcePickerFrm
{
    Q_OBJECT

public:
    explicit TbuOrderPickerFrm(QWidget *owner);
    // The supplier into the inquiry page's edit, the checked page shown, the picker shown.
    void Open(const RSupplier &supplier);
};

class TInquiryPickerFrm : public TSourcePickerFrm
{
    Q_OBJECT

public:
    explicit TInquiryPickerFrm(QWidget *owner);
};
