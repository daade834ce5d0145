#pragma once

// The purchasing line pickers and the pages they share: the open lines of the plan and
// application trackers as pages of a paged picker.

#include "purchasing/BuyQueries.h"
#include "purchasing/PlanQueries.h"
#include "ui/RepaintThrottle.h"
#include "ui/bill/PagedPickerFrm.h"
#include "ui/lists/LookupCombo.h"

#include <functional>
#include <memory>

class QHBoxLayout;
class QLabel;
class QPushButton;
class TEdit;

// The picker of a bill, once made, follows the bill's supplier box whatever changes it (a
// choice, 新建, another bill shown).
template <class Picker> void FollowSupplier(TComboBox *box, Picker *const &picker)
{
    QObject::connect(box, &QComboBox::currentIndexChanged, box, [box, &picker] {
        if (!picker)
            return;
        RSupplier supplier;
        box->GetSupplier(supplier);
        picker->SetSupplier(supplier);
    });
}

// The same for the bill's department box.
template <class Picker> void FollowDept(TComboBox *box, Picker *const &picker)
{
    QObject::connect(box, &QComboBox::currentIndexChanged, box, [box, &picker] {
        if (!picker)
            return;
        RDept dept;
        box->GetDept(dept);
        picker->SetDept(dept);
    });
}

// The supplier a picker page asks its lines for: the bill's, named in the page's edit. The
// page follows the bill: another supplier's lines are none of the bill's.
class TPageSupplier
{
public:
    // The label and the edit into the page's row.
    void AddTo(QWidget *panel, QHBoxLayout *row, const QString &caption);
    void Set(const RSupplier &supplier);
    // The supplier's id, 0 when none.
    int Id() const;
    TEdit *Edit() const { return m_edit; }

private:
    RSupplier m_supplier{};
    TEdit *m_edit = nullptr;
};

// A tracker's lines as a picker page: made and filled the first time it is shown. With
// its choices the user sets the arrival ("到货") and check ("审核") state and refills on
// "刷新"; Prepare sets the picker's fixed criteria before every fill.
class TProgressPage : public TPickerPage
{
public:
    struct TChoices
    {
        bool arrival = false;
        bool checks = false;
        QString arrivalCaption = QStringLiteral("到货");
    };
    ~TProgressPage() override;

    // The picker's criteria on a reset criteria row (before the choices).
    std::function<void(TPurchaseWhere &)> Prepare;
    // Where the choices start.
    QVariant ArrivalChoice = 1, CheckChoice = true;

    QWidget *Build(QWidget *parent, QHBoxLayout *row) override;
    TzdDBGrid *Grid() const override { return m_grid; }
    void ApplyFilter(const QString &cataCode, const QString &value) override;
    // 刷新: criteria anew, then the tracker runs.
    void Refresh();
    void Reread() override { Refresh(); }

    TComboBox *cmbArrive1() const { return m_arrive; }
    TComboBox *cmbChecks1() const { return m_checks; }
    QPushButton *btnRefresh1() const { return m_refresh; }
    QLabel *lblProgress1() const { return m_progress; }
    // The tracker's report of a row read (its rows, the row's number).
    void ShowProgress(int count, int position);

protected:
    TProgressPage(TChoices choices, int layout, const char *checkField, const char *arrivalField);
    // A kind's own controls at the front of the choices' row.
    virtual void addRowControls(QWidget *, QHBoxLayout *) {}
    virtual TLineProgress &rows() = 0;
    virtual TPurchaseWhere &where() = 0;
    virtual void execute() = 0;

private:
    TChoices m_choices;
    int m_layout;
    const char *m_checkField, *m_arrivalField;
    TzdDBGrid *m_grid = nullptr;
    TComboBox *m_arrive = nullptr, *m_checks = nullptr;
    QPushButton *m_refresh = nullptr;
    QLabel *m_progress = nullptr;
    TRepaintThrottle m_shown;
    QString m_cata, m_value;
};

// Plan lines (来自计划), layout 1275.
class TPlanProgressPage : public TProgressPage
{
public:
    explicit TPlanProgressPage(TChoices choices = {});
    std::function<bool(const RPlanProgress &)> OnPick;
    bool Pick() override;
    TPlanProgress &Progress() { return m_rows; }

protected:
    TLineProgress &rows() override { return m_rows; }
    TPurchaseWhere &where() override { return m_rows.Where(); }
    void execute() override { m_rows.Execute(); }

private:
    TPlanProgress m_rows;
};

// Application lines (来自申请), layout 1291.
class TAppProgressPage : public TProgressPage
{
public:
    explicit TAppProgressPage(TChoices choices = {});
    std::function<bool(const RAppProgress &)> OnPick;
    bool Pick() override;
    TAppProgress &Progress() { return m_rows; }

protected:
    TLineProgress &rows() override { return m_rows; }
    TPurchaseWhere &where() override { return m_rows.Where(); }
    void execute() override { m_rows.Execute(); }

private:
    TAppProgress m_rows;
};

// The application's picker: plan lines of every department (来自计划) and wares (其他申请).
class TAppPickerFrm : public TPagedPickerFrm
{
    Q_OBJECT

public:
    enum { PlanPage, WarePage };
    explicit TAppPickerFrm(QWidget *owner);

    std::function<bool(const RWare &)> OnPickWare;
    std::function<bool(const RPlanProgress &)> OnPickPlan;

    TPlanProgressPage &PlanPage1() const { return PageAs<TPlanProgressPage>(PlanPage); }
    TWarePage &WarePage1() const { return PageAs<TWarePage>(WarePage); }
    // Shows the checked page and the picker.
    void Open();
};

class TOrderProgressPage;
struct RbuOrderProgress;

// The receipt's picker: order lines of the receipt's supplier (订单到货), plan lines of its
// department (计划到货) and wares (其他到货).
class TBuyPickerFrm : public TPagedPickerFrm
{
    Q_OBJECT

public:
    explicit TBuyPickerFrm(QWidget *owner);

    std::function<bool(const RWare &)> OnPickWare;
    std::function<bool(const RPlanProgress &)> OnPickPlan;
    std::function<bool(const RbuOrderProgress &)> OnPickOrder;

    int OrderPage() const { return m_orderPage; }
    int PlanPage() const { return m_planPage; }
    int WarePage() const { return m_warePage; }
    TPlanProgressPage &PlanPage1() const { return PageAs<TPlanProgressPage>(m_planPage); }
    TWarePage &WarePage1() const { return PageAs<TWarePage>(m_warePage); }
    TOrderProgressPage &OrderPage1() const;
    // The supplier into the order page's edit, the department to the plan page; shows the
    // order page, read afresh, and the picker.
    void Open(const RSupplier &supplier, const RDept &dept);
    // The bill's supplier changed: the order page follows at once.
    void SetSupplier(const RSupplier &supplier);
    // The bill's department changed: the plan page, once read, follows at once.
    void SetDept(const RDept &dept);

private:
    int m_orderPage = 0, m_planPage = 0, m_warePage = 0;
    int m_deptId = 0;
    int m_planDeptId = 0; // the department the plan page was read for
};

// The plan's picker: every ware with its purchase statistics (货物资料), computed the first
// time it opens; its menu keeps the wares themselves.
class TbuPlanPickerFrm : public TLinePickerFrm
{
    Q_OBJECT

public:
    explicit TbuPlanPickerFrm(QWidget *owner);
    ~TbuPlanPickerFrm() override;

    std::function<bool(const RBuyAprice &)> OnPickAprice;

    TWarecataTree *TreeView1() const { return m_tree; }
    TBuyAprice &Aprices() const { return *m_aprices; }
    QLabel *pnlHint1() const { return m_hint; }

    // Shows the picker; the statistics are computed once, at the first call.
    void Open();
    void ShowProgress(int count, int position);
    void NewWare();
    void EditWare();
    void DeleteWare();
    bool WareSaved(RWare &ware);

protected:
    void applyFilter(int searchItem, const QString &value) override;
    bool pickCurrent() override;

private:
    std::unique_ptr<TBuyAprice> m_aprices;
    TWarecataTree *m_tree;
    TzdDBGrid *m_grid;
    QLabel *m_hint;
    TRepaintThrottle m_painted;
    bool m_computed = false;
};
