#pragma once

// The line sets of the receipt and quality-check windows. Both carry the ware texts
// WareS01 to WareS12 and the line's colour, size and property (see TPurchaseLineSet).

#include "core/docs/DocLineSet.h"
#include "purchasing/PurchaseRecords.h"

class TDatabase;

template <class L> class TPurchaseLineSet : public TDocLineSet<L>
{
public:
    TField *Fld(const char *name) const { return this->FieldByName(QLatin1String(name)); }
    TField *dlIdFld() const { return Fld("dlId"); }
    TField *WareIdFld() const { return Fld("WareId"); }
    TField *QtyFld() const { return Fld("Qty"); }
    TField *PriceFld() const { return Fld("Price"); }
    TField *FundFld() const { return Fld("Fund"); }
    TField *TaxFld() const { return Fld("Tax"); }
    TField *dlNoteFld() const { return Fld("dlNote"); }

protected:
    // dlId and MastId, the given keys, the ware texts and free attributes.
    static TRecordFields<L> waredFields(const TRecordFields<L> &keys);
    // Rounds quantity and price of the row in hand to their decimals and makes the amount
    // their product in cents, Null when 0.
    void roundAmount();
    // Whether no referring document names the current line; each (sql binding :dlId,
    // text) that finds one puts its text with the first number in front of `msg`.
    bool noLineReferrer(const QList<std::pair<QString, QString>> &referrers, QString &msg,
                        TDatabase *db);
};

class TBuydlSet : public TPurchaseLineSet<RBuydl>
{
public:
    TBuydlSet();

    TField *PurePriceFld() const { return Fld("PurePrice"); }
    TField *PureFundFld() const { return Fld("PureFund"); }

    // Rounds quantity and price, and computes the amount and the net-of-tax values of the
    // row being posted (the window's completion of a line).
    void ApplyRules();
    // Gives every row the rate (a row at another one is computed again).
    void ApplyTaxRate(int rate);
    int LastTaxRate() const { return m_lastRate; }
    // Whether the current line may go: no invoice or check names it.
    bool CanDeleteLine(QString &msg, TDatabase *db = nullptr);

    RBuydls AsDatas() { return TDocLineSet::AsDatas(); }
    void SetAsDatas(const RBuydls &lines);

protected:
    void postRules() override { ApplyRules(); }

private:
    int m_lastRate = 0;
};

class TQuadlSet : public TPurchaseLineSet<RQuadl>
{
public:
    TQuadlSet();
    TField *BuydlIdFld() const { return Fld("BuydlId"); }
    TField *UnQtyFld() const { return Fld("UnQty"); }
};
