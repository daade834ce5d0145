/*
 * Declares the finder forms of the four warehouse bill windows on a two-level base. TWhFinderFrm
 * holds the three ware-criteria edits and reads them into any where record that has the matching
 * fields. TInOutFinderFrm adds the criteria that stock-in and stock-out share. Each concrete
 * finder keeps a pointer to its list set, exposes it through List and overrides openList to query
 * it.
 */
#pragma once

// The finders of the four warehouse bill windows: each states its criteria and its list.

#include "ui/bill/BillFinderFrm.h"

class TComboBox;
class TEdit;
class TMoveSet;
class TPutinSet;
class TRegulateSet;
class TTakeoutSet;
class TzdEdit;

// What every warehouse finder has: its ware criteria at the end.
class TWhFinderFrm : public TBillFinderFrm
{
    Q_OBJECT

protected:
    using TBillFinderFrm::TBillFinderFrm;
    void addWareCriteria();
    // Accepts any where type that has WareCode, WareLookId and WareName fields. The edits are
    // dereferenced, so addWareCriteria must have run before this is called.
    template <class W> void readWare(W &w) const
    {
        w.WareCode = text(m_wareCode);
        w.WareLookId = text(m_wareLookId);
        w.WareName = text(m_wareName);
    }
    static QString text(const TzdEdit *edit);

private:
    // These stay null until addWareCriteria creates them.
    TzdEdit *m_wareCode = nullptr, *m_wareLookId = nullptr, *m_wareName = nullptr;
};

// Stock-in and stock-out: the same criteria but the counterpart and the type list.
class TInOutFinderFrm : public TWhFinderFrm
{
    Q_OBJECT

protected:
    TInOutFinderFrm(QWidget *owner, const QString &name, bool takeout);
    template <class W> void readCommon(W &w) const;

    // Set by the TInOutFinderFrm constructor, where the takeout flag decides which type list
    // m_type gets.
    TComboBox *m_house, *m_dept, *m_type, *m_handman;
    // Holds the client pick edit for stock-out and the supplier pick edit for stock-in.
    TEdit *m_corp;
    TzdEdit *m_billCode, *m_code, *m_batchNo, *m_note, *m_dlNote;
};

class TPutinFinderFrm : public TInOutFinderFrm
{
    Q_OBJECT

public:
    explicit TPutinFinderFrm(QWidget *owner = nullptr);
    // Dereferences m_list, which each constructor sets before InitFinder.
    TPutinSet &List() const { return *m_list; }

protected:
    void openList(bool fromControls, int top) override;

private:
    TPutinSet *m_list;
};

class TTakeoutFinderFrm : public TInOutFinderFrm
{
    Q_OBJECT

public:
    explicit TTakeoutFinderFrm(QWidget *owner = nullptr);
    TTakeoutSet &List() const { return *m_list; }

protected:
    void openList(bool fromControls, int top) override;

private:
    TTakeoutSet *m_list;
};

class TRegulateFinderFrm : public TWhFinderFrm
{
    Q_OBJECT

public:
    explicit TRegulateFinderFrm(QWidget *owner = nullptr);
    TRegulateSet &List() const { return *m_list; }

protected:
    void openList(bool fromControls, int top) override;

private:
    TRegulateSet *m_list;
    TComboBox *m_house, *m_handman;
    TzdEdit *m_billCode;
};

class TMoveFinderFrm : public TWhFinderFrm
{
    Q_OBJECT

public:
    explicit TMoveFinderFrm(QWidget *owner = nullptr);
    TMoveSet &List() const { return *m_list; }

protected:
    void openList(bool fromControls, int top) override;

private:
    TMoveSet *m_list;
    TComboBox *m_out, *m_in, *m_handman;
    TzdEdit *m_billCode;
};
