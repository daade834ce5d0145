#pragma once

// The finder of a bill window: criteria above a list of bills. 打开 hands the chosen bill
// to the window; the finder is kept with its window, and its list, where the user left
// it, is the window's browsing order for Prior and Next. A kind adds its criteria controls
// and opens its list from them.

#include "ui/ModalWindow.h"

#include <QList>
#include <functional>
#include <memory>

class QGridLayout;
class QPushButton;
class QWidget;
class TComboBox;
class TDBGrid;
class TDataSet;
class TEdit;
class TzdDateTimePicker;
class TzdEdit;

class TBillFinderFrm : public TModalWindow
{
    Q_OBJECT

public:
    ~TBillFinderFrm() override;

    // The bill window's load; true when the bill was taken (the finder then closes).
    std::function<bool(int id)> OnPick;

    TDBGrid *DBGrid1() const { return m_grid; }
    TDataSet *List() const { return m_list.get(); }

    void btnFind1Click();
    void btnReset1Click();
    void btnOk1Click();
    // One row up (down) in the list and that row's Id; false on an empty list. At the first
    // (last) row the row stays and its Id comes back.
    bool Prior(int &id);
    bool Next(int &id);
    // Puts the list on the bill; false when the list does not hold it.
    bool GoTo(int id);

protected:
    TBillFinderFrm(QWidget *owner, const QString &name);
    // The kind calls it once its criteria exist: binds the list (owned from here on) to the
    // grid with its layout, clears the criteria and shows the newest bills.
    void InitFinder(TDataSet *list, int layoutId);

    // Opens the list: from the blank criteria or from the controls; top > 0 caps the rows.
    virtual void openList(bool fromControls, int top) = 0;

    // --- criteria controls, three to a row ----------------------------------------------
    void AddDates(const QString &beginCaption, const QString &endCaption);
    // A further date with its check box (unchecked: no criterion).
    TzdDateTimePicker *AddDate(const QString &name, const QString &caption);
    TComboBox *AddCombo(const QString &name, const QString &label, const QString &caption);
    TzdEdit *AddEdit(const QString &name, const QString &label, const QString &caption);
    // An edit that holds a picked record, with its "..." button.
    TEdit *AddPickEdit(const QString &name, const QString &label, const QString &caption,
                       const std::function<void(TEdit *)> &pick);
    QVariant BeginDate() const;
    QVariant EndDate() const;

private:
    void place(const QString &label, const QString &caption, QWidget *control);
    bool step(int by, int &id);

    std::unique_ptr<TDataSet> m_list;
    QGridLayout *m_criteria;
    int m_cell = 0;
    TzdDateTimePicker *m_begin = nullptr, *m_end = nullptr;
    QList<TzdDateTimePicker *> m_dates;
    QList<TComboBox *> m_combos;
    QList<TzdEdit *> m_edits;
    TDBGrid *m_grid;
};
