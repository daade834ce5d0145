#pragma once

// The settlement stores, lists and finders. Each document is a kind of the document store
// scheme: payments and receipts with lines, other payables, other receivables and expenses
// with a header only. Lists come in Id order and bind every criterion.

#include "core/ClientDataSet.h"
#include "core/CustomWhere.h"
#include "core/FormatFloat.h"
#include "core/QuerySet.h"
#include "core/RecordSet.h"
#include "core/Variants.h"
#include "core/docs/DocLineSet.h"
#include "core/docs/DocStore.h"
#include "core/docs/OpenBalances.h"
#include "finance/BillFinder.h"
#include "finance/FinanceRecords.h"

#include <functional>

const TDocKind &FinanceKind(int id);

// The line findings of a settling bill: every pair of lines naming one document, once
// (ids of 0 or below name none).
QString RepeatedLineFindings(const QList<int> &documentIds);
// What a pick settles on a bill of direction `sign`: the whole open balance, so that
// sign × amount clears it (a return picked into an increasing bill settles negative).
double SettlingAmount(int sign, const QVariant &balance);
// What a pick proposes on a bill of direction `sign` for a document: what the bill on screen
// leaves open of it. `whole` clears its open balance as stored (SettlingAmount); `beyond` is
// what the bill takes of it beyond its stored self (its lines now less its stored lines, in
// signed units). It keeps the side of `whole`: a document the bill already clears is
// proposed at 0.
double LeftOpenAmount(int sign, double whole, qint64 beyond);
// What stored lines of a bill of direction `sign` took of each document they name, added
// `times` over (see the line set's own in OpenBalances.h).
template <class L>
void AddSettled(TSettledByDocument &to, const QList<L> &lines, QVariant L::*document, int sign,
                int times = 1)
{
    const int by = (sign < 0 ? -1 : 1) * times;
    for (const L &l : lines)
        if (const int id = VarToInt(l.*document); id > 0) {
            TSettledUnits &u = to[id];
            u.paid += by * MoneyUnits(VarToFloat(l.dlPayFund));
            u.allowed += by * MoneyUnits(VarToFloat(l.dlDisFund));
        }
}
// PayFund + Prefund + OtherFund in whole units of the currency (Null counts 0).
double SettledTotal(const QVariant &payFund, const QVariant &prefund, const QVariant &otherFund);

// --- payment ---------------------------------------------------------------------------

// The payment list of the finder and, as class functions, the payment store.
class TPaymentSet : public TQuerySet, public TDocStore<RPayment>
{
public:
    TPaymentSet();
    using TDocStore<RPayment>::Delete;
    using TQuerySet::Delete;
    // Payments dated from the begin day to the end of the end day (Null: open end).
    int Query(const QVariant &beginDate, const QVariant &endDate);
};

// The lines of the open payment, with their sums kept current.
class TPaymentdlSet : public TDocLineSet<RPaymentdl>
{
public:
    TPaymentdlSet();
    // Replaces the lines, then sums them once.
    void SetAsDatas(const RPaymentdls &lines)
    {
        TDocLineSet::SetAsDatas(lines);
        Recalc();
    }
    double Totalfund() const { return m_total; }
    double Disfund() const { return m_discount; }
    std::function<void()> OnTotalfundChanged;
    TField *Fld(const char *name) const { return FieldByName(QLatin1String(name)); }
    // Sums 本次结算 and 本次折扣 again (after a post or delete, and once after a load).
    void Recalc();

private:
    double m_total = 0, m_discount = 0;
};

// --- receipt ---------------------------------------------------------------------------

class TReceiptBill : public TDocStore<RReceipt>
{
};

class TReceiptWhere : public TCustomWhere
{
public:
    TReceiptWhere();
};

// The receipt list of the finder and of printing, with its total and the total in capitals.
class TReceiptSet : public TRecordSet
{
public:
    TReceiptSet();
    TReceiptWhere &Where() { return m_where; }
    int Query();

private:
    TReceiptWhere m_where;
};

class TReceiptdlSet : public TDocLineSet<RReceiptdl>
{
public:
    TReceiptdlSet();
    TField *Fld(const char *name) const { return FieldByName(QLatin1String(name)); }
    // Replaces the lines; AfterLoad follows (the window's total).
    void SetAsDatas(const RReceiptdls &lines)
    {
        TDocLineSet::SetAsDatas(lines);
        if (AfterLoad)
            AfterLoad();
    }
    std::function<void()> AfterLoad;
};

class TReceiptFinder : public TReceiptSet, public IBillFinder
{
public:
    int Find(const ROptionalDate &beginDate, const ROptionalDate &endDate) override;
    // The newest receipts, newest first, at most `count`: the list before any search.
    int Newest(int count);
    bool Prior(int &id) override { return StepBillList(*this, -1, id); }
    bool Next(int &id) override { return StepBillList(*this, 1, id); }
    bool Current(int &id) override { return StepBillList(*this, 0, id); }
    bool GoTo(int id) override { return GoToBill(*this, id); }
    TDataSet &Rows() override { return *this; }
};

// --- other payables --------------------------------------------------------------------

class TShldoutWhere : public TCustomWhere
{
public:
    TShldoutWhere();
};

// The other-payables list of the finder and, as class functions, their store.
class TShldoutSet : public TQuerySet, public TDocStore<RShldout>
{
public:
    TShldoutSet();
    using TDocStore<RShldout>::Delete;
    using TQuerySet::Delete;
    TShldoutWhere &Where() { return m_where; }
    int Query();

private:
    TShldoutWhere m_where;
};

// --- other receivables -----------------------------------------------------------------

class TShldinBill : public TDocStore<RShldin>
{
};

class TShldinWhere : public TCustomWhere
{
public:
    TShldinWhere();
};

class TShldinSet : public TRecordSet
{
public:
    TShldinSet();
    TShldinWhere &Where() { return m_where; }
    int Query();
    // Deletes the current row's bill as the store does (unchecked, the operator's own);
    // the row goes only when the bill did, else the store's reason is shown.
    void DeleteCurrent() override;

private:
    TShldinWhere m_where;
};

class TShldinFinder : public TShldinSet, public IBillFinder
{
public:
    int Find(const ROptionalDate &beginDate, const ROptionalDate &endDate) override;
    // The newest receipts, newest first, at most `count`: the list before any search.
    int Newest(int count);
    bool Prior(int &id) override { return StepBillList(*this, -1, id); }
    bool Next(int &id) override { return StepBillList(*this, 1, id); }
    bool Current(int &id) override { return StepBillList(*this, 0, id); }
    bool GoTo(int id) override { return GoToBill(*this, id); }
    TDataSet &Rows() override { return *this; }
};

// --- expenses --------------------------------------------------------------------------

class TOutlayBill : public TDocStore<ROutlay>
{
};

class TOutlayWhere : public TCustomWhere
{
public:
    TOutlayWhere();
};

// The expense list, each row with its amount in capitals (FundCnCalc).
class TOutlaySet : public TRecordSet
{
public:
    TOutlaySet();
    TOutlayWhere &Where() { return m_where; }
    int Query();

private:
    TOutlayWhere m_where;
};

class TOutlayFinder : public TOutlaySet, public IBillFinder
{
public:
    int Find(const ROptionalDate &beginDate, const ROptionalDate &endDate) override;
    // The newest receipts, newest first, at most `count`: the list before any search.
    int Newest(int count);
    bool Prior(int &id) override { return StepBillList(*this, -1, id); }
    bool Next(int &id) override { return StepBillList(*this, 1, id); }
    bool Current(int &id) override { return StepBillList(*this, 0, id); }
    bool GoTo(int id) override { return GoToBill(*this, id); }
    TDataSet &Rows() override { return *this; }
};

template <> const TDocDef<RPayment> &TDocStore<RPayment>::Def();
template <> const TDocDef<RReceipt> &TDocStore<RReceipt>::Def();
template <> const TDocDef<RShldout> &TDocStore<RShldout>::Def();
template <> const TDocDef<RShldin> &TDocStore<RShldin>::Def();
template <> const TDocDef<ROutlay> &TDocStore<ROutlay>::Def();
extern template class TDocStore<RPayment>;
extern template class TDocStore<RReceipt>;
extern template class TDocStore<RShldout>;
extern template class TDocStore<RShldin>;
extern template class TDocStore<ROutlay>;
