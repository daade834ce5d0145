/*
 * Fills the period summary per ware. Query copies the request into the period criteria row and
 * builds one statement that reads each chosen ware with its opening, period and closing sums. It
 * loads the result into the data set, then walks every row and rounds the sums into the visible
 * columns. The per-warehouse form adds transfer columns and passes the warehouse id to the
 * statement, while the other form passes -1. PingHeing holds the amount by which the closing value
 * differs from the opening value plus the movements, and it stays empty when the two agree.
 */
#include "warehouse/stock/WareTotalSet.h"

#include "core/Database.h"
#include "warehouse/stock/PeriodWhere.h"
#include "warehouse/stock/StockQuery.h"
#include "warehouse/stock/StockRound.h"
#include "warehouse/stock/StockSumSql.h"
#include "warehouse/stock/StockWhere.h"
#include "warehouse/stock/WareFiguresSql.h"

#include <QDateTime>
#include <cmath>

using namespace Qt::StringLiterals;

namespace {

// Equal as currency amounts (four decimals).
bool sameCurrency(double a, double b)
{
    // Both values are scaled to ten-thousandths and rounded to the nearest integer, so 1.23449 and
    // 1.2345 both become 12345 and count as equal.
    return std::llround(a * 10000) == std::llround(b * 10000);
}

} // namespace

TWareTotalSet::TWareTotalSet(bool perHouse)
    : m_perHouse(perHouse), m_where(std::make_unique<TPeriodWhere>())
{
    // The ware columns are added first, because every field added after WareLocation is taken as a
    // figure field.
    m_ware.Add(*this);
    m_stockA = AddFloatField(*this, u"StockA"_s, u"期初结存|数量"_s);
    m_fundA = AddFundField(*this, u"FundA"_s, u"期初结存|金额"_s);
    m_inQty = AddFloatField(*this, u"InQty"_s, u"本期入库|数量"_s);
    m_inFund = AddFundField(*this, u"InFund"_s, u"本期入库|金额"_s);
    m_outQty = AddFloatField(*this, u"OutQty"_s, u"本期出库|数量"_s);
    m_outFund = AddFundField(*this, u"OutFund"_s, u"本期出库|金额"_s);
    m_reguQty = AddFloatField(*this, u"ReguQty"_s, u"本期盘点|数量"_s);
    m_reguFund = AddFundField(*this, u"ReguFund"_s, u"本期盘点|金额"_s);
    // Without perHouse the transfer pointers stay nullptr; every use of them below is guarded by
    // m_perHouse.
    if (perHouse) {
        m_moveQty = AddFloatField(*this, u"MoveQty"_s, u"本期调拨|数量"_s);
        m_moveFund = AddFundField(*this, u"MoveFund"_s, u"本期调拨|金额"_s);
        m_moveInQty = AddFloatField(*this, u"MoveInQty"_s, u"本期拨入|数量"_s);
        m_moveInFund = AddFundField(*this, u"MoveInFund"_s, u"本期拨入|金额"_s);
        m_moveOutQty = AddFloatField(*this, u"MoveOutQty"_s, u"本期拨出|数量"_s);
        m_moveOutFund = AddFundField(*this, u"MoveOutFund"_s, u"本期拨出|金额"_s);
    }
    m_stockZ = AddFloatField(*this, u"StockZ"_s, u"期末结存|数量"_s);
    m_fundZ = AddFundField(*this, u"FundZ"_s, u"期末结存|金额"_s);
    m_pingHeing = AddFundField(*this, u"PingHeing"_s, u"平衡"_s);
    // Collects the names of the figure fields for WareFiguresStatement.
    for (int i = m_ware.WareLocation->Index() + 1; i < FieldCount(); ++i)
        m_figureFields << Field(i)->FieldName();
    SumAmountsOnly(*this);
    CreateDataSet();
}

TWareTotalSet::~TWareTotalSet() = default;

void TWareTotalSet::Query(const RWareTotalWhere &w)
{
    const qint64 start = QDateTime::currentMSecsSinceEpoch();
    // Without perHouse the statement receives -1, even though the criteria row still shows the
    // requested warehouse.
    const int houseId = m_perHouse ? w.House.Id : -1;
    m_where->Reset();
    m_where->HouseId2Fld()->SetAsInteger(w.House.Id);
    m_where->HouseName2Fld()->SetAsString(w.House.Name);
    m_where->BeginDateFld()->SetAsDate(w.BeginDate);
    m_where->EndDateFld()->SetAsDate(w.EndDate);
    m_where->WclassIdFld()->SetAsString(w.Cata.Code);
    m_where->WclassNameFld()->SetAsString(w.Cata.Name);
    m_where->WclassPathFld()->SetAsString(w.Cata.Path);
    m_where->WareNameFld()->SetAsString(w.WareName);
    m_where->WarePartNoFld()->SetAsString(w.PartNo);
    m_where->WareLookIdFld()->SetAsString(w.LookId);
    m_where->WareCodeFld()->SetAsString(w.WareCode);
    m_where->Post();

    TBatchGuard batch(*this);
    // One statement: the wares with their opening, period and closing figures.
    TDatabase &db = AppDatabase();
    RWareWhere ww = EmptyWareWhere();
    ww.Cata.Code = w.Cata.Code;
    ww.WareName = w.WareName;
    ww.PartNo = w.PartNo;
    ww.LookId = w.LookId;
    ww.WareCode = w.WareCode;
    // These are the sums the statement returns; each name is found again below with FieldByName,
    // so the two lists must match.
    QStringList figures{u"sQtyA"_s,   u"sFundA"_s,   u"sInQty"_s,   u"sInFund"_s,
                        u"sOutQty"_s, u"sOutFund"_s, u"sReguQty"_s, u"sReguFund"_s};
    if (m_perHouse)
        figures << u"sMoveInQty"_s << u"sMoveInFund"_s << u"sMoveOutQty"_s << u"sMoveOutFund"_s;
    figures << u"sQtyZ"_s << u"sFundZ"_s;
    const TWareStatement st =
        WareFiguresStatement(ww, WarePeriodFiguresStatement(houseId, w.BeginDate, w.EndDate, db),
                             figures, m_figureFields, db.Dialect());
    {
        // The inner scope ends the query as soon as openFrom has loaded the rows.
        QSqlQuery q = OpenStockQuery(db, st.sql, st.params);
        openFrom(q);
    }
    const int n = RecordCount();
    // Progress runs to four times the row count and row pos reports 4 * pos; with 250 rows the
    // range is 1000 and row 10 reports 40.
    const int count = 4 * n;

    const TStockRounding r;
    auto fld = [this](const QString &name) { return FieldByName(name); };
    TField *qtyA = fld(u"sQtyA"_s), *fundA = fld(u"sFundA"_s), *qtyZ = fld(u"sQtyZ"_s),
           *fundZ = fld(u"sFundZ"_s);
    // Period sums: source, quantity field, amount field.
    struct Period
    {
        TField *qty, *fund, *toQty, *toFund;
    };
    // Each entry maps a statement sum to its display field; the transfer pairs are appended only
    // per warehouse.
    QList<Period> periods{{fld(u"sInQty"_s), fld(u"sInFund"_s), m_inQty, m_inFund},
                          {fld(u"sOutQty"_s), fld(u"sOutFund"_s), m_outQty, m_outFund},
                          {fld(u"sReguQty"_s), fld(u"sReguFund"_s), m_reguQty, m_reguFund}};
    if (m_perHouse)
        periods << Period{fld(u"sMoveInQty"_s), fld(u"sMoveInFund"_s), m_moveInQty, m_moveInFund}
                << Period{fld(u"sMoveOutQty"_s), fld(u"sMoveOutFund"_s), m_moveOutQty,
                          m_moveOutFund};

    int pos = 0;
    for (First(); !Eof(); Next()) {
        ++pos;
        Edit();
        // The sums of the statement rounded as they are summed: movements that cancel give
        // 0, not a residue.
        for (const Period &p : periods) {
            // A null sum leaves its column empty instead of writing 0.
            if (!p.qty->IsNull())
                p.toQty->SetAsFloat(r.Q(p.qty->AsFloat()));
            if (!p.fund->IsNull())
                p.toFund->SetAsFloat(r.M(p.fund->AsFloat()));
        }
        double moveFund = 0;
        if (m_perHouse) {
            // The net transfer is transfers in minus transfers out, rounded; in 5 and out 3 gives
            // 2.
            const double moveQty = r.Q(m_moveInQty->AsFloat() - m_moveOutQty->AsFloat());
            moveFund = r.M(m_moveInFund->AsFloat() - m_moveOutFund->AsFloat());
            if (moveQty != 0)
                m_moveQty->SetAsFloat(moveQty);
            if (moveFund != 0)
                m_moveFund->SetAsFloat(moveFund);
        }
        // The opening and closing stock, as the calculator gives them.
        const double stockA = r.Q(qtyA->AsFloat()), valueA = r.M(fundA->AsFloat());
        const double stockZ = r.Q(qtyZ->AsFloat()), valueZ = r.M(fundZ->AsFloat());
        // A rounded 0 leaves the column empty.
        if (stockA != 0)
            m_stockA->SetAsFloat(stockA);
        if (valueA != 0)
            m_fundA->SetAsFloat(valueA);
        if (stockZ != 0)
            m_stockZ->SetAsFloat(stockZ);
        if (valueZ != 0)
            m_fundZ->SetAsFloat(valueZ);
        // The expected closing value is opening + in − out + net transfer + stocktake. For example
        // 100 + 50 − 30 + 0 + 0 = 120; a closing value of 118 then writes −2 into PingHeing.
        const double computed = r.M(valueA + m_inFund->AsFloat() - m_outFund->AsFloat() + moveFund +
                                    m_reguFund->AsFloat());
        // The comparison is made at four decimals, so floating-point residue is not reported as an
        // imbalance.
        if (!sameCurrency(valueZ, computed))
            m_pingHeing->SetAsFloat(r.M(valueZ - computed));
        Post();
        DoProgress(count, 4 * pos);
    }
    // Returns the cursor to the first row for display.
    First();
    // Elapsed time in seconds; 1500 ms gives 1.5.
    SetLostTime((QDateTime::currentMSecsSinceEpoch() - start) / 1000.0);
}
