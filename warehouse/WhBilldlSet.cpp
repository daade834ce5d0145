/*
 * An in-memory dataset of warehouse bill lines that the bill windows edit. The constructor lays
 * out the stored line columns, the ware display columns and, for a stocktake, the book and counted
 * quantities. readRows and writeRows copy rows to and from RWhBillLine records. postRules
 * completes quantity, price and amount by the kind's rule. MovePlace, DeriveLines and readPlace
 * refresh prices and book quantities from stock when the warehouse, the date or the rule's inputs
 * change. Writes the code makes itself run while a guard from m_ruleFlag.ByRule() is held.
 */
#include "warehouse/WhBilldlSet.h"

#include "core/DisplaySettings.h"
#include "core/FormatFloat.h"
#include "core/Variants.h"
#include "core/docs/LinePrice.h"
#include "core/masterdata/FundField.h"
#include "core/masterdata/Records.h"
#include "core/masterdata/WareSet.h"
#include "warehouse/stock/WareCalc.h"

#include <QScopedValueRollback>

using namespace Qt::StringLiterals;

TWhBilldlSet::TWhBilldlSet(FundKind fund, int noteSize, bool stocktake)
{
    m_dlId = AddFieldDef<TIntegerField>(u"dlId"_s, u"dlId"_s, TFieldType::Integer, false);
    m_mastId = AddFieldDef<TIntegerField>(u"MastId"_s, u"MastId"_s, TFieldType::Integer, false);
    m_wareId = AddFieldDef<TIntegerField>(u"WareId"_s, QString(), TFieldType::Integer, false);
    auto text = [this](const QString &name, const QString &label, int size) {
        return AddFieldDef<TWideStringField>(name, label, TFieldType::WideString, true, size);
    };
    m_wareCode = text(u"WareCode"_s, LblWareS01, 30);
    m_wareName = text(u"WareName"_s, LblWareS02, 30);
    m_warePartNo = text(u"WarePartNo"_s, LblWareS04, 200);
    m_wareBrand = text(u"WareBrand"_s, LblWareS05, 30);
    m_warePackage = text(u"WarePackage"_s, LblWareS06, 30);
    m_wareUnit = text(u"WareUnit"_s, LblWareS12, 30);
    m_wareLocation = text(u"WareLocation"_s, LblLocation, 50);
    auto number = [this](const QString &name, const QString &label) {
        return AddFieldDef<TFloatField>(name, label, TFieldType::Float, true);
    };
    m_wareInPrice = number(u"WareInPrice"_s, LblInPrice);
    m_wareOutPrice = number(u"WareOutPrice"_s, LblOutPrice);
    m_wareCostId =
        AddFieldDef<TIntegerField>(u"WareCostId"_s, QString(), TFieldType::Integer, false);
    // The stocktake columns come before Qty, so for a stocktake Qty holds the gain or loss.
    if (stocktake) {
        m_bookQty = number(u"BookQty"_s, u"账面数量"_s);
        m_reguQty = number(u"ReguQty"_s, u"盘点数量"_s);
    }
    m_qty = number(u"Qty"_s, stocktake ? u"损溢数量"_s : u"数量"_s);
    m_price = number(u"Price"_s, u"单价"_s);
    // A money amount uses TFundField; otherwise a plain float shown with two decimals.
    if (fund == FundKind::Money) {
        m_fund = AddFieldDef<TFundField>(u"Fund"_s, u"金额"_s, TFieldType::Float, true);
    } else {
        m_fund = number(u"Fund"_s, u"金额"_s);
        m_fund->SetDisplayFormat(u"0.00"_s);
    }
    m_rulePrice = AddFieldDef<TIntegerField>(u"RulePrice"_s, QString(), TFieldType::Integer, false);
    m_dlNote = text(u"dlNote"_s, u"备注"_s, noteSize);
    // m_ruleFlag is tied to the price and RulePrice fields.
    m_ruleFlag.Watch(*this, m_price, m_rulePrice);
    // A stocktake's book and counted quantities are stock levels, and its differences are
    // of different wares: only its amounts add up.
    SetSummedFields(stocktake ? QStringList{u"Fund"_s} : QStringList{u"Qty"_s, u"Fund"_s});
    CreateDataSet();
}

void TWhBilldlSet::readRows(const std::function<void(int)> &read)
{
    // Leaves edit mode and saves the cursor, so walking the rows does not lose the clerk's
    // position.
    CheckBrowseMode();
    const TBookmark mark = Bookmark();
    TBatchGuard batch(*this);
    First();
    while (!Eof()) {
        // RecNo counts from 1, so the first row is read as index 0.
        read(RecNo() - 1);
        Next();
    }
    GotoBookmark(mark);
}

void TWhBilldlSet::writeRows(int count, const std::function<void(int)> &write)
{
    TBatchGuard batch(*this);
    // m_writing stays true until the function returns, so postRules leaves the loaded quantity,
    // price and amount exactly as given.
    const QScopedValueRollback writing(m_writing, true);
    const auto stored = m_ruleFlag.ByRule();
    // Closing and recreating the dataset empties it before the records are appended.
    Close();
    CreateDataSet();
    for (int i = 0; i < count; ++i) {
        Append();
        write(i);
        Post();
    }
    First();
}

void TWhBilldlSet::postRules()
{
    if (m_writing)
        return;
    const auto deriving = m_ruleFlag.ByRule();
    // An empty price is the rule's to give.
    if (VarIsClear(m_price->Value()) && m_rule >= 1 && m_rule <= 3)
        m_rulePrice->SetValue(1);
    const int ware = m_wareId->AsInteger();
    const int house = m_place.house;
    // The house average is passed as a callable, not a value, and reads stock for this line's ware
    // and warehouse.
    TLinePrice line{
        m_qty->Value(),         m_price->Value(),
        m_fund->Value(),        m_wareOutPrice->Value(),
        m_wareInPrice->Value(), [this, ware, house] { return HouseAverage(ware, house); }};
    const TLineFormats formats{QtyFormat, PriceFormat, MoneyFormat};
    // A counted line goes through CompleteCountLine with its book and counted quantities; any
    // other line goes through CompleteLinePrice.
    if (m_bookQty)
        CompleteCountLine(line, m_bookQty->Value(), m_reguQty->Value(), m_rule, formats);
    else
        CompleteLinePrice(line, m_rule, formats);
    m_qty->SetValue(line.qty);
    m_price->SetValue(line.price);
    m_fund->SetValue(line.fund);
}

void TWhBilldlSet::placeStock(int wareId, const TStockPlace &place, double &qty,
                              double &price) const
{
    TWareCalc calc;
    calc.Open(-1, wareId, place.date);
    double fund = 0;
    calc.HouseStock(wareId, place.house, qty, fund, price);
    // An unsaved bill has no stored lines, so the stock as read is the answer.
    if (m_storedId <= 0)
        return;
    TWareCalc own;
    // The stored copy of this bill is already inside the stock. Its own effect is taken out, so a
    // line does not count itself. Example: stock 10, of which this stored bill gave 4, leaves 6.
    own.OpenBill(m_storedKind, m_storedId, place.date);
    double ownQty = 0, ownFund = 0, ownPrice = 0;
    own.HouseWareStock(place.house, wareId, ownQty, ownFund, ownPrice);
    if (ownQty != 0 || ownFund != 0)
        TWareCalc::Figures(qty - ownQty, fund - ownFund, qty, fund, price);
}

QVariant TWhBilldlSet::HouseAverage(int wareId, int houseId) const
{
    double qty = 0, price = 0;
    // A null date is passed, so the average does not depend on the bill's date.
    placeStock(wareId, {houseId, QDate()}, qty, price);
    // A zero average comes back empty, so the caller sees no price rather than 0.
    return price == 0 ? QVariant() : QVariant(price);
}

QVariant TWhBilldlSet::placePrice(const TStockPlace &place, double *bookQty) const
{
    const int ware = m_wareId->AsInteger();
    // An ordinary line depends on the place only under rule 2; under any other rule it gets no
    // price from here.
    if (!m_bookQty)
        return m_rule == 2 ? HouseAverage(ware, place.house) : QVariant();
    double qty = 0, price = 0;
    placeStock(ware, place, qty, price);
    // bookQty may be null when only the price is wanted.
    if (bookQty)
        *bookQty = qty;
    return price;
}

void TWhBilldlSet::AppendWare(const RWare &w)
{
    Append();
    m_wareId->SetValue(w.Id);
    m_wareCode->SetValue(w.Code);
    m_wareName->SetValue(w.Name);
    m_warePartNo->SetValue(w.PartNo);
    m_wareBrand->SetValue(w.Brand);
    m_warePackage->SetValue(w.Package);
    m_wareUnit->SetValue(w.Unit);
    m_wareLocation->SetValue(w.Location);
    m_wareInPrice->SetValue(w.InPrice);
    m_wareOutPrice->SetValue(w.OutPrice);
    m_wareCostId->SetValue(w.CostId);
    m_dlNote->SetValue(QString());
    // A counted line starts from the book stock of the bill's warehouse on its date.
    if (m_bookQty) {
        const auto deriving = m_ruleFlag.ByRule();
        double book = 0;
        const QVariant price = placePrice(m_place, &book);
        m_bookQty->SetValue(book);
        m_price->SetValue(price);
        m_rulePrice->SetValue(1);
    }
    Post();
}

void TWhBilldlSet::MovePlace(const TStockPlace &place)
{
    // The new place is kept even when nothing is refreshed, so later lines and derivations use it.
    const TStockPlace was = m_place;
    m_place = place;
    // Rows are refreshed only when something depends on the place: every stocktake line, or rule
    // 2.
    if (place == was || !Active() || IsEmpty() || (!m_bookQty && m_rule != 2))
        return;
    readPlace();
}

void TWhBilldlSet::DeriveLines()
{
    if (!Active() || IsEmpty())
        return;
    CheckBrowseMode();
    const TBookmark mark = Bookmark();
    TBatchGuard batch(*this);
    const auto deriving = m_ruleFlag.ByRule();
    // Under rules 1 and 3 the price comes from the ware's reference prices, so those lines are
    // re-derived from the prices just reloaded.
    const bool byReference = !m_bookQty && (m_rule == 1 || m_rule == 3);
    First();
    while (!Eof()) {
        // The ware's reference prices as a line picked now reads them, and the rule's price
        // from them.
        Edit();
        RWare w{};
        // A ware that no longer loads keeps the reference prices already on the line.
        if (TWareSet::Load(m_wareId->AsInteger(), w)) {
            m_wareInPrice->SetValue(w.InPrice);
            m_wareOutPrice->SetValue(w.OutPrice);
        }
        if (byReference && (m_rulePrice->AsInteger() == 1 || VarIsClear(m_price->Value())))
            m_price->Clear();
        Post();
        Next();
    }
    GotoBookmark(mark);
    // After the reference prices are updated, place-dependent lines also take the stock figures.
    if (m_bookQty || m_rule == 2)
        readPlace();
}

void TWhBilldlSet::readPlace()
{
    CheckBrowseMode();
    const TBookmark mark = Bookmark();
    TBatchGuard batch(*this);
    const auto deriving = m_ruleFlag.ByRule();
    First();
    while (!Eof()) {
        double book = 0;
        // The stock is read before Edit, while the row is still in browse mode.
        const QVariant now = placePrice(m_place, &book);
        Edit();
        if (m_bookQty)
            m_bookQty->SetValue(book);
        // A price the place gave follows it; one the clerk typed stays.
        if (m_rulePrice->AsInteger() == 1 || VarIsClear(m_price->Value())) {
            m_price->SetValue(now);
            m_rulePrice->SetValue(1);
        }
        Post();
        Next();
    }
    GotoBookmark(mark);
}

RWhBillLine TWhBilldlSet::currentLine() const
{
    RWhBillLine l;
    l.dlId = m_dlId->AsInteger();
    l.MastId = m_mastId->AsInteger();
    l.WareId = m_wareId->AsInteger();
    l.WareCode = m_wareCode->AsString();
    l.WareName = m_wareName->AsString();
    l.WarePartNo = m_warePartNo->AsString();
    l.WareBrand = m_wareBrand->AsString();
    l.WarePackage = m_warePackage->AsString();
    l.WareUnit = m_wareUnit->AsString();
    l.WareLocation = m_wareLocation->AsString();
    l.WareInPrice = m_wareInPrice->AsVariant();
    l.WareOutPrice = m_wareOutPrice->AsVariant();
    l.WareCostId = m_wareCostId->AsInteger();
    l.Qty = m_qty->AsVariant();
    l.Price = m_price->AsVariant();
    l.Fund = m_fund->AsVariant();
    l.dlNote = m_dlNote->AsString();
    l.RulePrice = m_rulePrice->AsInteger();
    return l;
}

void TWhBilldlSet::setLine(const RWhBillLine &l)
{
    m_dlId->SetAsInteger(l.dlId);
    m_mastId->SetAsInteger(l.MastId);
    m_wareId->SetAsInteger(l.WareId);
    m_wareCode->SetAsString(l.WareCode);
    m_wareName->SetAsString(l.WareName);
    m_warePartNo->SetAsString(l.WarePartNo);
    m_wareBrand->SetAsString(l.WareBrand);
    m_warePackage->SetAsString(l.WarePackage);
    m_wareUnit->SetAsString(l.WareUnit);
    m_wareLocation->SetAsString(l.WareLocation);
    m_wareInPrice->SetAsVariant(l.WareInPrice);
    m_wareOutPrice->SetAsVariant(l.WareOutPrice);
    m_wareCostId->SetAsInteger(l.WareCostId);
    m_qty->SetAsVariant(l.Qty);
    m_price->SetAsVariant(l.Price);
    m_fund->SetAsVariant(l.Fund);
    m_dlNote->SetAsString(l.dlNote);
    m_rulePrice->SetAsInteger(l.RulePrice);
}

QList<RWhBillLine> TWhBilldlSet::lines()
{
    QList<RWhBillLine> result;
    // Rows come in order, so the list grows one entry per row; resize keeps the index in range.
    readRows([&](int pos) {
        if (result.size() <= pos)
            result.resize(pos + 1);
        result[pos] = currentLine();
    });
    return result;
}

void TWhBilldlSet::setLines(const QList<RWhBillLine> &lines)
{
    writeRows(int(lines.size()), [&](int i) { setLine(lines.at(i)); });
}

RRegulatedls TRegulatedlSet::AsDatas()
{
    RRegulatedls lines;
    readRows([&](int pos) {
        if (lines.size() <= pos)
            lines.resize(pos + 1);
        RRegulatedl &l = lines[pos];
        // The shared columns come from currentLine; the stocktake columns are added on top.
        static_cast<RWhBillLine &>(l) = currentLine();
        l.BookQty = m_bookQty->AsFloat();
        l.ReguQty = m_reguQty->AsFloat();
        l.Qty = QtyFld()->AsFloat();
    });
    return lines;
}

void TRegulatedlSet::SetAsDatas(const RRegulatedls &lines)
{
    // Each record fills the shared columns first, then the book and counted quantities this set
    // adds.
    writeRows(int(lines.size()), [&](int i) {
        setLine(lines.at(i));
        m_bookQty->SetAsVariant(lines.at(i).BookQty);
        m_reguQty->SetAsVariant(lines.at(i).ReguQty);
    });
}
