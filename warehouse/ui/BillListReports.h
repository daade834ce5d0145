#pragma once

#include "warehouse/ui/ReportFrm.h"

#include <functional>
#include <memory>
#include <vector>

class QComboBox;
class QLineEdit;
class TComboBox;
class TEdit;
class TzdDateTimePicker;

// One report of a bill-list window: a list of one bill kind over the window's criteria.
struct TBillListReport
{
    TReportKind kind; // caption: the report's name in the drop-down
    int billKind = 0; // the bill a row opens; 0: none
    TDataSet *set;    // the list
    TDataSet *where;  // its criteria row, printed as "d1"
    std::function<void()> query;
    std::function<bool()> capped; // the last query stopped at the list's cap
};

// A window of three reports over the bills of one kind (sums per ware, lines, bills),
// chosen in a drop-down and sharing one criteria panel. A list keeps its rows when
// another report is shown; a line list that stopped at its cap shows its newest rows in
// date order and says that the footer sums cover those rows only.
class TBillListReportFrm : public TWhReportFrm
{
    Q_OBJECT

public:
    ~TBillListReportFrm() override;

    QComboBox *ComboBox1() const { return m_reports; }
    QLabel *CappedLabel() const { return m_capped; }
    int Report() const { return m_current; }
    const TBillListReport &CurrentReport() const { return m_list.at(size_t(m_current)); }
    // Shows report `item` (0 sums, 1 lines, 2 bills) without a query.
    void SelectReport(int item);
    // Clears every criterion (dates unchecked, edits empty, combos without a choice).
    void Reset();
    // 查看单据: the bill of the current row in the line and bill lists.
    void OpenRow() override;

protected:
    TBillListReportFrm(QWidget *owner, const QString &caption);
    // The three reports, once the criteria are in place; selects the first and resets.
    void setReports(std::vector<TBillListReport> reports);
    // Keeps a list alive as long as the window.
    template <class Set> Set *own()
    {
        auto *set = new Set;
        m_owned.emplace_back(set);
        return set;
    }
    TComboBox *addCombo(const QString &name, const QString &label);
    QLineEdit *addEdit(const QString &name, const QString &label);
    TzdDateTimePicker *addDate(const QString &name, const QString &label);
    TEdit *addLookup(const QString &name, const QString &label, void (TEdit::*pick)());
    // The sums per ware, lines and bills of one kind: names, then group and layout ids of
    // each, the bill kind they open, the criteria record.
    template <class Sums, class Lines, class Bills, class Where>
    std::vector<TBillListReport> threeReports(const QStringList &names, const QList<int> &ids,
                                              int billKind, std::function<Where()> criteria);

    TDataSet *ReportSet() const override;
    TDataSet *CriteriaSet() const override;
    void query() override;

private:
    void showCapped();

    QComboBox *m_reports;
    QLabel *m_capped;
    QAction *m_openBill;
    int m_current = -1;
    std::vector<TBillListReport> m_list;
    std::vector<std::unique_ptr<TDataSet>> m_owned;
    QList<TComboBox *> m_combos;
    QList<QLineEdit *> m_edits;
    QList<TzdDateTimePicker *> m_dates;
};

// The stock-in and stock-out windows: the same criteria but the counterpart and the type.
class TInOutReportFrm : public TBillListReportFrm
{
    Q_OBJECT

protected:
    TInOutReportFrm(QWidget *owner, bool takeout);
    // The record with the shared criteria filled in.
    template <class W> W criteria(W w) const;

    TzdDateTimePicker *m_begin, *m_end;
    TComboBox *m_house, *m_dept, *m_handman, *m_type;
    TEdit *m_party; // supplier or client
    QLineEdit *m_userCode, *m_code, *m_batchNo, *m_note, *m_dlNote;
    QLineEdit *m_wareCode, *m_wareLookId, *m_wareName, *m_warePackage, *m_wareLocation;
};

// 入库报表: stock-in sums per ware, lines and bills.
class TPutinReportFrm : public TInOutReportFrm
{
    Q_OBJECT

public:
    explicit TPutinReportFrm(QWidget *owner = nullptr);
};

// 出库报表: stock-out sums per ware, lines and bills.
class TTakeoutReportFrm : public TInOutReportFrm
{
    Q_OBJECT

public:
    explicit TTakeoutReportFrm(QWidget *owner = nullptr);
};

// 调拨报表: transfer sums per ware, lines and bills. Needs right 2023 (Create checks it).
class TMoveReportFrm : public TBillListReportFrm
{
    Q_OBJECT

public:
    explicit TMoveReportFrm(QWidget *owner = nullptr);
    // A new window, or nullptr without the right.
    static TMoveReportFrm *Create(QWidget *owner);
};

// Registers the three windows with the facade: the sums entries show report 0, the
// detail entries report 1.
void RegisterBillListReports(const TWindowRegistrar &registerWindow);
