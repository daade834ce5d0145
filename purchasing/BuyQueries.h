#pragma once

// What other documents read from receipts: the receipt list with signed sums, the line
// details with invoice and check status, the per-ware statistics and the open balances.
// Every typed text and date is a bound parameter.

#include "core/ClientDataSet.h"
#include "core/CustomWhere.h"
#include "core/Database.h"
#include "core/QuerySet.h"
#include "purchasing/PurchaseRecords.h"

#include <QHash>

struct RWare;
class SqlDialect;
class TSqlCriteria;

// The receipt criteria; unset is Null (dates, check status, links, status types), 0 (ids)
// or empty (texts).
class TBuyWhere : public TCustomWhere
{
public:
    TBuyWhere();
    void Reset() override;
    TField *Fld(const char *name) const { return FieldByName(QLatin1String(name)); }
    TField *BeginDateFld() const { return Fld("BeginDate"); }
    TField *EndDateFld() const { return Fld("EndDate"); }
    TField *SupplierIdFld() const { return Fld("SupplierId"); }
    TField *DeptIdFld() const { return Fld("DeptId"); }
    TField *BuymanIdFld() const { return Fld("BuymanId"); }
    TField *TypeIdFld() const { return Fld("TypeId"); }
    TField *WareIdFld() const { return Fld("WareId"); }
    TField *CodeFld() const { return Fld("Code"); }
    TField *PlanCodeFld() const { return Fld("PlanCode"); }
    TField *CataCodeFld() const { return Fld("CataCode"); }
    TField *CheckStatusFld() const { return Fld("CheckStatus"); }
    TField *InvTypeFld() const { return Fld("InvType"); }
    TField *QuaTypeFld() const { return Fld("QuaType"); }

    // The conditions of the list and the balances (`wareJoined` false: the ware criteria
    // test the line's ware in a sub-select) or of the details (ware w, category a joined).
    // True when a condition names the line (d).
    bool Conditions(TSqlCriteria &c, const SqlDialect &dialect, bool wareJoined) const;
};

// The receipt list of the finder: receipts with at least one line, amounts signed.
class TBuyBillSums : public TQuerySet
{
public:
    TBuyBillSums();
    TBuyWhere &Where() { return m_where; }
    // In Id order; newest > 0: only the newest receipts, newest first.
    void Execute(int newest = 0);

private:
    TBuyWhere m_where;
};

// Receipt lines with their check and invoice; quantity and amount signed by the type.
class TBuyDetails : public TQuerySet
{
public:
    TBuyDetails();
    TBuyWhere &Where() { return m_where; }
    void Execute();
    // The supplier's lines under the other criteria as set; none without a supplier.
    void ExecuteFor(int supplierId);
    void GetAsData(RBuyDetail &row) const;

private:
    TBuyWhere m_where;
};

// The client-side filter of a picker's rows by the chosen ware category: "sys-all" or
// empty every row, "sys-classed" rows whose `field` is set, "sys-nulled" rows without,
// any other code that category and the ones below it (by CataCode).
void FilterByCategory(TDataSet &set, const QString &code, const QString &field);

class TBuyApriceWhere : public TCustomWhere
{
public:
    TBuyApriceWhere();
    void Reset() override;
    TField *Fld(const char *name) const { return FieldByName(QLatin1String(name)); }
};

// Per ware of the whole ware table: receipt lines, totals, average and last price.
class TBuyAprice : public TZdClientDataSet
{
public:
    TBuyAprice();
    TBuyApriceWhere &Where() { return m_where; }
    void Execute();
    void GetAsData(RBuyAprice &row) const;
    void FilterClass(const QString &code);
    // Saves the ware and shows its new texts in its row.
    bool SaveWare(RWare &ware);
    // The statement of the last Execute.
    const QString &SqlText() const { return m_sql; }
    const TDBParameters &Params() const { return m_params; }

private:
    void setWare(const RWare &ware);
    TBuyApriceWhere m_where;
    QString m_sql;
    TDBParameters m_params;
};

// Receipts with what payments settled of them, by number.
class TBuyGathering : public TZdClientDataSet
{
public:
    TBuyGathering();
    TBuyWhere &Where() { return m_where; }
    void Execute();
    // Only the receipts with a balance that a payment of direction `sign` takes (增加 1,
    // 减少 -1; 0: either).
    void FilterUnsettled(int sign = 0);
    // The supplier's receipts that a payment of direction `sign` settles (none without a
    // supplier), the other criteria reset.
    void OpenFor(int supplierId, int sign);
    RBuyGathering AsData() const;
    // The statement of the last Execute.
    const QString &SqlText() const { return m_sql; }
    const TDBParameters &Params() const { return m_params; }

private:
    TBuyWhere m_where;
    QString m_sql;
    TDBParameters m_params;
};
