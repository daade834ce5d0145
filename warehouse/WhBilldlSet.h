#pragma once

#include "core/ClientDataSet.h"
#include "core/docs/RulePrice.h"
#include "warehouse/WhBillRecords.h"

#include <QDate>
#include <functional>

struct RWare;

// Where a line's stock figures are read: the bill's warehouse (the average price of price
// source 2, a stocktake's book) and its date (a stocktake's book; none: every date).
struct TStockPlace
{
    int house = 0;
    QDate date;
    bool operator==(const TStockPlace &) const = default;
};

// The line data set of a warehouse bill window, one row per line, in window order. The
// kinds differ only in the amount field (money field or "0.00"), the note width and the
// stocktake's two quantities. Every line the set posts is completed by the kind's rule,
// whoever posts it; lines written from a record (a loaded bill) stay as stored.
class TWhBilldlSet : public TZdClientDataSet
{
public:
    // The line price source (0 typed ... 4 the amount typed, see CompleteLinePrice).
    void SetPriceRule(int rule) { m_rule = rule; }
    int PriceRule() const { return m_rule; }
    // The bill's warehouse and date, which lines added or changed later read.
    void SetPlace(const TStockPlace &place) { m_place = place; }
    const TStockPlace &Place() const { return m_place; }
    // The header moved to another warehouse or date: the lines read again what they took
    // from the place (a stocktake's book; a price the place gave, not one typed).
    void MovePlace(const TStockPlace &place);
    // The lines of a bill never stored (a copy, a bill made from another) derive what they
    // take from the bill's place and the price rule as a new bill's lines do: a stocktake's
    // book at the place's date, a price the rule gave; a typed price stays.
    void DeriveLines();
    // The bill the lines belong to as stored (kind and Id; 0: none stored): what it moved
    // is no part of the stock its lines read.
    void SetStoredBill(int kind, int id)
    {
        m_storedKind = kind;
        m_storedId = id;
    }
    // A picked ware as a new line, posted: the current line, the new one.
    void AppendWare(const RWare &ware);
    // The average unit price of a ware in a warehouse over all dates, unset when 0.
    QVariant HouseAverage(int wareId, int houseId) const;

    TField *WareIdFld() const { return m_wareId; }
    TField *WareCodeFld() const { return m_wareCode; }
    TField *WareNameFld() const { return m_wareName; }
    TField *WarePartNoFld() const { return m_warePartNo; }
    TField *WareBrandFld() const { return m_wareBrand; }
    TField *WarePackageFld() const { return m_warePackage; }
    TField *WareUnitFld() const { return m_wareUnit; }
    TField *WareLocationFld() const { return m_wareLocation; }
    TField *WareInPriceFld() const { return m_wareInPrice; }
    TField *WareOutPriceFld() const { return m_wareOutPrice; }
    TField *WareCostIdFld() const { return m_wareCostId; }
    TField *QtyFld() const { return m_qty; }
    TField *PriceFld() const { return m_price; }
    TField *FundFld() const { return m_fund; }
    TField *dlNoteFld() const { return m_dlNote; }
    // 1 when the line's price is the one the rule or the place gave, 0 when typed.
    TField *RulePriceFld() const { return m_rulePrice; }

protected:
    enum class FundKind { Money, Fixed2 };
    TWhBilldlSet(FundKind fund, int noteSize, bool stocktake);

    // Walks the rows (a pending edit posted first, the current row kept, controls
    // frozen) and hands each to `read` with its 0-based position.
    void readRows(const std::function<void(int)> &read);
    // Starts over empty, then one appended and posted row per call of `write` (count
    // times), and goes to the first row.
    void writeRows(int count, const std::function<void(int)> &write);
    // The common fields of the current row, and into the row being appended.
    RWhBillLine currentLine() const;
    void setLine(const RWhBillLine &line);
    // The rows as lines and back (the AsDatas of the three kinds with plain lines).
    QList<RWhBillLine> lines();
    void setLines(const QList<RWhBillLine> &lines);

    TField *m_bookQty = nullptr;
    TField *m_reguQty = nullptr;

    void postRules() override;

private:
    // The price the place gives the current line (a stocktake: its book, with the book
    // quantity in `bookQty`); `place` as it was before a move.
    QVariant placePrice(const TStockPlace &place, double *bookQty = nullptr) const;
    // Every line reads again what it takes from the place (see MovePlace).
    void readPlace();
    // The stock of a ware at a place, less what the stored bill moved there.
    void placeStock(int wareId, const TStockPlace &place, double &qty, double &price) const;

    int m_rule = 0;
    TStockPlace m_place;
    int m_storedKind = 0, m_storedId = 0;
    bool m_writing = false;  // rows written from records: no rules
    TRulePriceFlag m_ruleFlag; // a price written by the rules, not typed

    TField *m_dlId, *m_mastId, *m_wareId, *m_wareCode, *m_wareName, *m_warePartNo, *m_wareBrand,
        *m_warePackage, *m_wareUnit, *m_wareLocation, *m_wareInPrice, *m_wareOutPrice,
        *m_wareCostId, *m_qty, *m_price, *m_fund, *m_dlNote, *m_rulePrice;
};

// Stock-in lines: the amount is a money field, notes of 50.
class TPutindlSet : public TWhBilldlSet
{
public:
    TPutindlSet() : TWhBilldlSet(FundKind::Money, 50, false) {}
    RPutindls AsDatas() { return lines(); }
    void SetAsDatas(const RPutindls &lines) { setLines(lines); }
};

// Stock-out lines: the amount shows "0.00", notes of 200.
class TTakeoutdlSet : public TWhBilldlSet
{
public:
    TTakeoutdlSet() : TWhBilldlSet(FundKind::Fixed2, 200, false) {}
    RTakeoutdls AsDatas() { return lines(); }
    void SetAsDatas(const RTakeoutdls &lines) { setLines(lines); }
};

// Transfer lines: the amount shows "0.00", notes of 250.
class TMovedlSet : public TWhBilldlSet
{
public:
    TMovedlSet() : TWhBilldlSet(FundKind::Fixed2, 250, false) {}
    RMovedls AsDatas() { return lines(); }
    void SetAsDatas(const RMovedls &lines) { setLines(lines); }
};

// Stocktake lines: book and counted quantities before the difference Qty. Reading takes
// the three quantities as numbers (an empty cell gives 0); Price and Fund keep Null.
class TRegulatedlSet : public TWhBilldlSet
{
public:
    TRegulatedlSet() : TWhBilldlSet(FundKind::Fixed2, 50, true) {}
    TField *BookQtyFld() const { return m_bookQty; }
    TField *ReguQtyFld() const { return m_reguQty; }
    RRegulatedls AsDatas();
    void SetAsDatas(const RRegulatedls &lines);
};
