/*
 * Declares the criteria row used by the stock queries. Each criterion is a field pointer that the
 * constructor fills once, and the accessors expose these fields so that a query can both read and
 * display them.
 */
#pragma once

#include "core/CustomWhere.h"

struct RWareStockWhere;
struct RWareStockHWhere;

// The one-row criteria of the stock sets.
class TWareStockWhere : public TCustomWhere
{
public:
    TWareStockWhere();
    // Inherited reset, then EndDate now, HideZero and Warning off.
    void Reset() override;
    void SetAsData(const RWareStockWhere &w);
    // Writes the plain criteria first, then the warehouse id and name.
    void SetAsData(const RWareStockHWhere &w);

    TField *EndDateFld() const { return m_endDate; }
    TField *HouseIdFld() const { return m_houseId; }
    TField *HouseNameFld() const { return m_houseName; }
    TField *WareCataCodeFld() const { return m_classId; }
    TField *WareCataNameFld() const { return m_className; }
    TField *WareCataPathFld() const { return m_classPath; }
    TField *WareLookIdFld() const { return m_lookId; }
    TField *WareCodeFld() const { return m_code; }
    TField *WareNameFld() const { return m_name; }
    TField *WarePartNoFld() const { return m_partNo; }
    TField *HideZeroFld() const { return m_hideZero; }
    TField *WarningFld() const { return m_warning; }

private:
    // Each pointer is set once in the constructor and never reseated.
    TField *m_endDate, *m_houseId, *m_houseName, *m_classId, *m_className, *m_classPath, *m_lookId,
        *m_code, *m_name, *m_partNo, *m_hideZero, *m_warning;
};
