#pragma once

// The order and inquiry finders (kinds of the bill finder) and their line pickers (kinds
// of the line picker with one page per source: inquiry lines, plan and application
// tracking, every ware).

#include "purchasing/OrderQueries.h"
#include "purchasing/OrderRecords.h"
#include "purchasing/PlanRecords.h"
#include "purchasing/ui/PurchasePickers.h"
#include "ui/bill/BillFinderFrm.h"
#include "ui/bill/PagedPickerFrm.h"

#include <QPoint>

#include <functional>
#include <memory>
#include <optional>

class QTimer;
class TComboBox;
class TEdit;
class TzdDBGrid;
class TzdDateTimePicker;
class TzdEdit;

class TbuOrderFinderFrm : public TBillFinderFrm
{
    Q_OBJECT

public:
    explicit TbuOrderFinderFrm(QWidget *owner = nullptr);
    TbuOrderSet &OrderList() const { return *m_list; }

protected:
    // Opened by 查询 only: the criteria stay as the user left them.
    void openList(bool fromControls, int top) override;
    // Beside the order window it serves (its Left + 20, Top + 20), not in the middle.
    void showEvent(QShowEvent *event) override;
    void hideEvent(QHideEvent *event) override;
    bool event(QEvent *event) override;

private:
    void endHold();

    TbuOrderSet *m_list;
    // Where it was put, held against the window manager's own placing until a moment after
    // it is active and stands there. Both belong to one showing: a finder shown again
    // starts a hold of its own.
    std::optional<QPoint> m_at;
    QTimer *m_hold;
    int m_holdChecks = 0;
    TComboBox *m_buyman, *m_dept, *m_type, *m_checks;
    TEdit *m_supplier, *m_ware, *m_cata;
    TzdEdit *m_userCode, *m_wareS01, *m_wareS02, *m_wareS03;
    TzdDateTimePicker *m_timeLimit;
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

// Inquiry lines (来自询价) of the supplier in the page's edit, layout 1276.
class TInquiryPage : public TPickerPage
{
public:
    TInquiryPage();
    ~TInquiryPage() override;
    std::function<bool(const RInquiryDetail &)> OnPick;

    QWidget *Build(QWidget *parent, QHBoxLayout *row) override;
    TzdDBGrid *Grid() const override { return m_grid; }
    void ApplyFilter(const QString &cataCode, const QString &value) override;
    bool Pick() override;
    // 刷新: the lines of the supplier in the edit (none without one).
    void Refresh();
    void Reread() override { Refresh(); }
    // The supplier into the edit; a built page asks again for another one (true).
    bool SetSupplier(const RSupplier &supplier);

    TInquiryDetails &Details() const { return *m_rows; }
    TEdit *edtSupplier1() const { return m_supplier.Edit(); }

private:
    std::unique_ptr<TInquiryDetails> m_rows;
    TzdDBGrid *m_grid = nullptr;
    TPageSupplier m_supplier;
    QString m_cata, m_value;
};

// Order lines (订单到货) of the receipt's supplier (none without one), layout 1255.
class TOrderProgressPage : public TProgressPage
{
public:
    TOrderProgressPage();
    std::function<bool(const RbuOrderProgress &)> OnPick;
    bool Pick() override;
    TbuOrderProgress &Progress() { return m_rows; }
    // The supplier into the edit (供应商); a built page asks again for another one (true).
    bool SetSupplier(const RSupplier &supplier);
    TEdit *edtSupplier1() const { return m_supplier.Edit(); }

protected:
    TLineProgress &rows() override { return m_rows; }
    TPurchaseWhere &where() override { return m_rows.Where(); }
    void execute() override { m_rows.ExecuteFor(m_supplier.Id()); }
    void addRowControls(QWidget *panel, QHBoxLayout *row) override;

private:
    TbuOrderProgress m_rows;
    TPageSupplier m_supplier;
};

// The order's picker: inquiry lines of the order's supplier, plan and application lines
// with their arrival and check choices, and wares.
class TbuOrderPickerFrm : public TPagedPickerFrm
{
    Q_OBJECT

public:
    enum { InquiryPage, PlanPage, AppPage, WarePage };
    explicit TbuOrderPickerFrm(QWidget *owner);

    std::function<bool(const RWare &)> OnPickWare;
    std::function<bool(const RPlanProgress &)> OnPickPlan;
    std::function<bool(const RAppProgress &)> OnPickApp;
    std::function<bool(const RInquiryDetail &)> OnPickInquiry;

    TInquiryPage &InquiryPage1() const { return PageAs<TInquiryPage>(InquiryPage); }
    TPlanProgressPage &PlanPage1() const { return PageAs<TPlanProgressPage>(PlanPage); }
    TAppProgressPage &AppPage1() const { return PageAs<TAppProgressPage>(AppPage); }
    TWarePage &WarePage1() const { return PageAs<TWarePage>(WarePage); }
    // The supplier into the inquiry page's edit, the checked page shown (the inquiry page
    // read afresh), the picker shown.
    void Open(const RSupplier &supplier);
    // The bill's supplier changed: the inquiry page follows at once.
    void SetSupplier(const RSupplier &supplier);
};

// The inquiry's picker: every line of checked plans, open lines of checked applications,
// and wares; nothing of the inquiry's header reaches it.
class TInquiryPickerFrm : public TPagedPickerFrm
{
    Q_OBJECT

public:
    enum { PlanPage, AppPage, WarePage };
    explicit TInquiryPickerFrm(QWidget *owner);

    std::function<bool(const RWare &)> OnPickWare;
    std::function<bool(const RPlanProgress &)> OnPickPlan;
    std::function<bool(const RAppProgress &)> OnPickApp;

    TPlanProgressPage &PlanPage1() const { return PageAs<TPlanProgressPage>(PlanPage); }
    TAppProgressPage &AppPage1() const { return PageAs<TAppProgressPage>(AppPage); }
    TWarePage &WarePage1() const { return PageAs<TWarePage>(WarePage); }
    void Open();
};
