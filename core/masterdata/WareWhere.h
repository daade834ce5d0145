#pragma once

// The criteria row of the ware set and the ware pickers.

#include "core/CustomWhere.h"
#include "core/masterdata/Records.h"

class TWareWhere : public TCustomWhere
{
public:
    TWareWhere();

    // Starts a fresh row holding the record's criteria (the category from Cata.Code).
    void SetAsData(const RWareWhere &w);
    // The criteria of the current row (every criterion empty when there is no row).
    RWareWhere GetAsData();

    TField *IdFld() const { return m_id; }
    TField *CataCodeFld() const { return m_cataCode; }
    TField *LookIdFld() const { return m_lookId; }
    TField *WareCodeFld() const { return m_wareCode; }
    TField *WareNameFld() const { return m_wareName; }
    TField *PartNoFld() const { return m_partNo; }
    TField *PackageFld() const { return m_package; }
    TField *BarCodeFld() const { return m_barcode; }
    TField *LocationFld() const { return m_location; }

private:
    TField *m_id, *m_classId, *m_cataCode, *m_lookId, *m_wareCode, *m_wareName, *m_partNo,
        *m_package, *m_barcode, *m_location;
};
