#pragma once

#include "ui/RepaintThrottle.h"
#include "ui/TaFrm.h"
#include "warehouse/ui/WarehouseWindows.h"

#include <QFrame>
#include <QSet>
#include <QStringList>

class QLabel;
class QLineEdit;
class QProgressBar;
class QProgressDialog;
class QPushButton;
class TDataSet;
class TEdit;
class TField;
class TzdDBGrid;

// The title strip at the top of the warehouse report windows.
class TTitle1Fra : public QFrame
{
    Q_OBJECT

public:
    explicit TTitle1Fra(QWidget *parent = nullptr);
    void SetTitle(const QString &title);

private:
    QLabel *m_title;
};

// The table-report window: a banner with a title, one grid and a status strip with a
// progress bar. Stays on top, frees itself when closed, shows maximised.
class TTblFrm : public TaFrm
{
    Q_OBJECT

public:
    explicit TTblFrm(QWidget *owner = nullptr);

    TzdDBGrid *DBGrid1() const { return m_grid; }
    QProgressBar *ProgressBar1() const { return m_bar; }

protected:
    void showEvent(QShowEvent *event) override;

    QWidget *m_banner;
    QLabel *m_title;
    TzdDBGrid *m_grid;
    QWidget *m_status;
    QProgressBar *m_bar;
};

// What a warehouse report window prints and shows.
struct TReportKind
{
    QString caption, title;
    int group = 0;  // report group of the print
    int layout = 0; // stored grid layout
    bool multiSelect = true;
    bool figureRights = true; // amounts need right 2025, quantities 2031
};

// The ware criteria of a report's panel: 分类 (the held category, picked with "..."),
// 货号, 品名, 规格 and 助查码.
struct TWareCriteriaEdits
{
    TEdit *cata = nullptr;
    QLineEdit *code = nullptr, *name = nullptr, *partNo = nullptr, *lookId = nullptr;
    void Clear() const;
    // "...": the category dialog on the held category; a pick is held.
    void PickCata() const;
};

// A warehouse report window: title frame, criteria panel, the grid of one report data
// set, footer sums of the fields that add up (TField::Summed, as the print sums them),
// print with the rows as "d0" and the criteria as "d1", and a progress dialog fed by the
// set's progress events while a query runs.
class TWhReportFrm : public TTblFrm
{
    Q_OBJECT

public:
    TWhReportFrm(QWidget *owner, const TReportKind &kind);

    TTitle1Fra *Title1Fra1() const { return m_titleFra; }
    QWidget *Panel1() const { return m_panel; }
    QPushButton *Button2() const { return m_button2; }
    QLabel *TimeLabel() const { return m_time; }
    const TReportKind &Kind() const { return m_kind; }
    // The shown fields of the set on show whose footers sum them.
    QList<const TField *> SummedFields() const;
    // Whether a query has run since the window opened.
    bool Queried() const { return m_queried.contains(ReportSet()); }
    // The criteria changed under the rows: every set waits for the next query.
    void ForgetQueries() { m_queried.clear(); }

    // Runs the report's query with the criteria of the panel.
    void Find();
    // Prints the rows shown; refused before any query.
    void Print();
    // Opens whatever is behind the current row (nothing by default).
    virtual void OpenRow() {}
    // (total, current) of a long computation.
    void ShowProgress(int total, int current);

    // Opens a bill by kind and id (installed at start-up).
    static TBillShower OpenBillHook;

protected:
    // The data set on show and its criteria row.
    virtual TDataSet *ReportSet() const = 0;
    virtual TDataSet *CriteriaSet() const = 0;
    virtual void query() = 0;
    // Binds the grid to the set once the subclass made it.
    void bindGrid();
    // Another set of the window on show in the grid (its print group and layout).
    void switchKind(const TReportKind &kind);
    // Adds a popup item at the top, above the grid's own items.
    QAction *addTopItem(const QString &name, const QString &caption, std::function<void()> fn);
    // Label and control in the criteria panel, from left to right; the label made.
    QLabel *addCriterion(const QString &label, QWidget *control);
    // The ware criteria, added to the panel in their order.
    TWareCriteriaEdits addWareCriteria();
    void showTime(double seconds);
    void openBill(int kind, int id);

private:
    void applyRights();

    TReportKind m_kind;
    TTitle1Fra *m_titleFra;
    QWidget *m_panel;
    QPushButton *m_button2;
    QLabel *m_time;
    QProgressDialog *m_progress = nullptr;
    TRepaintThrottle m_progressShown;
    int m_topItems = 0;
    QSet<const TDataSet *> m_queried; // the sets a query has filled
};
