#pragma once

// The supplier price list: which supplier supplies which ware at what price.

#include "core/CustomWhere.h"
#include "core/masterdata/MasterSet.h"

#include <memory>

struct RSuppware
{
    int Id = 0;
    int SupplierId = 0;
    int WareId = 0;
    QString SuppName, SuppLinkman, SuppMobile, SuppTel, SuppFax, SuppAddr, SuppCredits;
    QString WareS01, WareS02, WareS03, WareS04, WareS05, WareS06, WareS07, WareS08, WareS09,
        WareS10, WareS11, WareS12;
    QVariant Price, TaxPrice; // Null when not given
    QString Notes;
};

// The criteria row: a Null id or an empty text sets no condition.
class TSuppwareWhere : public TCustomWhere
{
public:
    TSuppwareWhere();
    TField *SupplierIdFld() const { return m_supplierId; }
    TField *SuppNameFld() const { return m_suppName; }
    TField *SuppCreditsFld() const { return m_suppCredits; }
    TField *WareIdFld() const { return m_wareId; }
    TField *WareSFld(int i) const { return m_wareS[i - 1]; } // 1..5

private:
    TField *m_supplierId, *m_suppName, *m_suppCredits, *m_wareId;
    TField *m_wareS[5];
};

const TMasterKind<RSuppware> &SuppwareKind(); // ware labels from the captions when asked

class TSuppwareSet : public TMasterSet<TQuerySet, RSuppware, SuppwareKind>
{
public:
    TSuppwareSet();
    ~TSuppwareSet() override;

    TSuppwareWhere *Where() const { return m_where.get(); }
    // The rows under the criteria (a supplier or ware id, supplier name, credit rating,
    // ware code, name, look-up code, part number, brand), in no particular order.
    int Query();
    // Short form: the fields into the current row (no post).
    void SetAsData(const RSuppware &r) { WriteFields(r); }
    // Save and show; a row of no supplier, or of another than the one whose rows the set
    // lists, is refused: it would show under the wrong supplier.
    bool SaveRow(RSuppware &r);

    TField *IdFld() const { return fld(QStringLiteral("Id")); }
    TField *PriceFld() const { return fld(QStringLiteral("Price")); }
    TField *TaxPriceFld() const { return fld(QStringLiteral("TaxPrice")); }
    TField *NotesFld() const { return fld(QStringLiteral("Notes")); }

private:
    std::unique_ptr<TSuppwareWhere> m_where;
};

// The buyer assigned to a ware's category.
class TCataAssignSet : public TQuerySet
{
public:
    // False for a missing ware, a ware without category, a category without buyer, or a
    // buyer that no longer exists.
    static bool GetWareBuyer(int wareId, REmployee &buyer);
};
