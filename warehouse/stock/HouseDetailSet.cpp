/*
 * Builds bill ledgers with a running value balance. TBillLedgerSet defines the shared columns and
 * keeps the balance. THouseDetailSet opens the warehouse statement and sets the opening row's
 * balance to the value at the day before the period. TDeptDetailSet runs its balance from zero.
 * Both record their criteria in m_where before they query.
 */
#include "warehouse/stock/HouseDetailSet.h"

#include "core/DisplaySettings.h"
#include "core/masterdata/FundField.h"
#include "warehouse/stock/HouseCalc.h"
#include "warehouse/stock/LedgerSql.h"
#include "warehouse/stock/PeriodWhere.h"
#include "warehouse/stock/StockRound.h"
#include "warehouse/stock/StockWhere.h"

using namespace Qt::StringLiterals;

TBillLedgerSet::TBillLedgerSet(const QString &thirdName, const QString &thirdLabel)
    : m_where(std::make_unique<TPeriodWhere>())
{
    // The bill's key: no clerk reads it.
    m_billId = AddField<TIntegerField>(u"BillId"_s, QString(), false);
    AddField<TWideStringField>(u"BillCode"_s, u"单号"_s, true, 30);
    m_bizDate = AddField<TDateTimeField>(u"BizDate"_s, u"日期"_s, true);
    m_brief = AddField<TWideStringField>(u"Brief"_s, u"摘要"_s, true, 30);
    AddField<TIntegerField>(u"WareId"_s, QString(), false);
    AddField<TWideStringField>(u"WareLookId"_s, LblWareS03, true, 50);
    AddField<TWideStringField>(u"WareCode"_s, LblWareS01, true, 50);
    AddField<TWideStringField>(u"WareName"_s, LblWareS02, true, 50);
    AddField<TWideStringField>(u"WarePartNo"_s, LblWareS04, true, 200);
    AddField<TWideStringField>(u"WareBrand"_s, LblWareS05, true, 50);
    AddField<TWideStringField>(u"WarePackage"_s, LblWareS06, true, 50);
    AddField<TWideStringField>(u"WareBarcode"_s, LblWareS07, true, 50);
    AddField<TWideStringField>(u"WareUnit"_s, LblWareS12, true, 50);
    m_qty = AddField<TFloatField>(u"Qty"_s, u"数量"_s, true);
    AddField<TFloatField>(u"Price"_s, u"单价"_s, true);
    // The signed amount of the row; runBalance splits it into InFund and OutFund.
    m_fund = AddField<TFundField>(u"Fund"_s, QString(), false);
    m_inFund = AddField<TFundField>(u"InFund"_s, u"金额|增加"_s, true);
    m_outFund = AddField<TFundField>(u"OutFund"_s, u"金额|减少"_s, true);
    m_balance = AddField<TFundField>(u"Balance"_s, u"金额|结存"_s, true);
    AddField<TWideStringField>(u"Company"_s, u"对方单位"_s, true, 50);
    AddField<TWideStringField>(thirdName, thirdLabel, true, 50);
    AddField<TWideStringField>(u"Handman"_s, u"经手人"_s, true, 50);
    AddField<TWideStringField>(u"dlNote"_s, u"备注"_s, true, 250);
    // The movements' amounts add up; the quantities of receipts and issues, unsigned, and
    // the running balance do not.
    SetSummedFields({u"InFund"_s, u"OutFund"_s});
}

TBillLedgerSet::~TBillLedgerSet() = default;

// Walks every row from the first. It clears both amount columns, puts a positive amount in InFund
// and a negative one, negated, in OutFund, and carries a balance. Example: from 100, a row of -30
// gives OutFund 30 and balance 70. A zero amount leaves both empty and the balance unchanged.
void TBillLedgerSet::runBalance(double bal, bool progress)
{
    TBatchGuard batch(*this);
    const TStockRounding r;
    const int n = RecordCount();
    for (First(); !Eof(); Next()) {
        Edit();
        m_inFund->Clear();
        m_outFund->Clear();
        const double fund = m_fund->AsFloat();
        if (fund > 0)
            m_inFund->SetAsFloat(fund);
        else if (fund < 0)
            m_outFund->SetAsFloat(-fund);
        // Kept rounded, as the amounts it adds.
        bal = r.M(m_inFund->AsFloat() + bal - m_outFund->AsFloat());
        m_balance->SetAsFloat(bal);
        Post();
        // Reports (row count, current row) after each row, only when asked and a handler is set.
        if (progress && m_progress)
            m_progress(n, RecNo());
    }
    First();
}

THouseDetailSet::THouseDetailSet() : TBillLedgerSet(u"Dept"_s, u"部门"_s) {}

void THouseDetailSet::Query(const RHouseDetailWhere &w)
{
    m_where->Reset();
    m_where->HouseId2Fld()->SetAsInteger(w.House.Id);
    m_where->HouseName2Fld()->SetAsString(w.House.Name);
    m_where->BeginDateFld()->SetAsDate(w.BeginDate);
    m_where->EndDateFld()->SetAsDate(w.EndDate);
    m_where->Post();

    TBatchGuard batch(*this);
    OpenSql(HouseLedgerStatement(w.House.Id, w.BeginDate, w.EndDate, Database()));
    // The opening value is the stock value at the end of the day before the period.
    const QDate opening = w.BeginDate.addDays(-1);
    THouseCalc calc;
    calc.Open(opening);
    First();
    // The statement sorts its opening row, which has no bill id, first. That row is edited in
    // place; an empty result or a first row with a bill id gets a new opening row.
    if (IsEmpty() || !BillIdFld()->IsNull()) {
        // The opening row leads every ledger.
        Insert();
        BriefFld()->SetAsString(u"期初结存"_s);
    } else {
        Edit();
    }
    BizDateFld()->SetAsDateTime(opening.startOfDay());
    // HouseFund sums all warehouses when the id is 0 or less.
    BalanceFld()->SetAsFloat(calc.HouseFund(w.House.Id));
    Post();
    First();
    // The balance starts from the opening value and runs over every row, the opening row included.
    runBalance(BalanceFld()->AsFloat(), false);
}

TDeptDetailSet::TDeptDetailSet() : TBillLedgerSet(u"House"_s, u"仓库"_s) {}

void TDeptDetailSet::Query(const RDeptDetailWhere &w)
{
    m_where->Reset();
    m_where->DeptIdFld()->SetAsInteger(w.Dept.Id);
    m_where->DeptNameFld()->SetAsString(w.Dept.Name);
    m_where->BeginDateFld()->SetAsDate(w.BeginDate);
    m_where->EndDateFld()->SetAsDate(w.EndDate);
    m_where->Post();

    TBatchGuard batch(*this);
    OpenSql(DeptLedgerStatement(w.Dept.Id, w.BeginDate, w.EndDate, Database()));
    // The department ledger has no opening row; its balance starts at zero and reports progress.
    runBalance(0, true);
}
