#pragma once

// The line sets of the quotation, order and sale windows: the ware texts, the line's colour,
// size and property, unit, quantity, price (and discount) and amount; and the invoice lines.

#include "core/docs/DocLineSet.h"
#include "core/docs/RulePrice.h"
#include "sales/SalesRecords.h"

class TDatabase;

template <class L> class TSalesLineSet : public TDocLineSet<L>
{
public:
    TField *Fld(const char *name) const { return this->FieldByName(QLatin1String(name)); }
    TField *dlIdFld() const { return Fld("dlId"); }
    TField *WareIdFld() const { return Fld("WareId"); }
    TField *WareCodeFld() const { return Fld("WareCode"); }
    TField *WareNameFld() const { return Fld("WareName"); }
    TField *WarePartNoFld() const { return Fld("WarePartNo"); }
    TField *WareBrandFld() const { return Fld("WareBrand"); }
    TField *WarePackageFld() const { return Fld("WarePackage"); }
    TField *WareUnitFld() const { return Fld("WareUnit"); }
    TField *UnitNameFld() const { return Fld("UnitName"); }
    TField *UnitRateFld() const { return Fld("UnitRate"); }
    TField *WareColorFld() const { return Fld("WareColor"); }
    TField *WareSizeFld() const { return Fld("WareSize"); }
    TField *WarePropFld() const { return Fld("WareProp"); }
    TField *QtyFld() const { return Fld("Qty"); }
    TField *PriceFld() const { return Fld("Price"); }
    TField *FundFld() const { return Fld("Fund"); }
    TField *dlNoteFld() const { return Fld("dlNote"); }

    // Order and sale lines: whether the price came from the sales price rule (see
    // TRulePriceFlag); the line's RulePrice.
    TRulePriceFlag &RuleFlag() { return m_ruleFlag; }

    QList<L> AsDatas() { return TDocLineSet<L>::AsDatas(); }
    void SetAsDatas(const QList<L> &lines) { TDocLineSet<L>::SetAsDatas(lines); }

protected:
    TSalesLineSet();
    // Rounds quantity and price and computes the amount of the line being posted.
    void postRules() override;

private:
    TRulePriceFlag m_ruleFlag;
};

class TQuotdlSet : public TSalesLineSet<RQuotdl>
{
};

class TOrderdlSet : public TSalesLineSet<ROrderdl>
{
public:
    TField *DiscountFld() const { return Fld("Discount"); }
    // Whether the current line may go: no sale delivers it.
    bool CanDeleteLine(QString &msg, TDatabase *db = nullptr);
};

class TSaledlSet : public TSalesLineSet<RSaledl>
{
public:
    TField *DiscountFld() const { return Fld("Discount"); }
    TField *OrdlIdFld() const { return Fld("OrdlId"); }
    // Whether the current line may go: no invoice names it.
    bool CanDeleteLine(QString &msg, TDatabase *db = nullptr);
};

// The invoice lines: the sale line each names, shown with its ware, quantity and amount.
class TSlInvdlSet : public TDocLineSet<RSlInvdl>
{
public:
    TSlInvdlSet();
    TField *Fld(const char *name) const { return FieldByName(QLatin1String(name)); }
    TField *dlIdFld() const { return Fld("dlId"); }
    TField *SaledlIdFld() const { return Fld("SaledlId"); }
    TField *QtyFld() const { return Fld("Qty"); }
    TField *FundFld() const { return Fld("Fund"); }
    TField *dlNoteFld() const { return Fld("dlNote"); }
};

extern template class TSalesLineSet<RQuotdl>;
extern template class TSalesLineSet<ROrderdl>;
extern template class TSalesLineSet<RSaledl>;
