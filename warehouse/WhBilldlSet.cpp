#include "warehouse/WhBilldlSet.h"

#include "core/DisplaySettings.h"
#include "core/masterdata/FundField.h"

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
    if (stocktake) {
        m_bookQty = number(u"BookQty"_s, u"账面数量"_s);
        m_reguQty = number(u"ReguQty"_s, u"盘点数量"_s);
    }
    m_qty = number(u"Qty"_s, stocktake ? u"损溢数量"_s : u"数量"_s);
    m_price = number(u"Price"_s, u"单价"_s);
    if (fund == FundKind::Money) {
        m_fund = AddFieldDef<TFundField>(u"Fund"_s, u"金额"_s, TFieldType::Float, true);
    } else {
        m_fund = number(u"Fund"_s, u"金额"_s);
        m_fund->SetDisplayFormat(u"0.00"_s);
    }
    m_dlNote = text(u"dlNote"_s, u"备注"_s, noteSize);
    // A stocktake's book and counted quantities are stock levels, and its differences are
    // of different wares: only its amounts add up.
    SetSummedFields(stocktake ? QStringList{u"Fund"_s} : QStringList{u"Qty"_s, u"Fund"_s});
    CreateDataSet();
}

void TWhBilldlSet::readRows(const std::function<void(int)> &read)
{
    CheckBrowseMode();
    const TBookmark mark = Bookmark();
    TBatchGuard batch(*this);
    First();
    while (!Eof()) {
        read(RecNo() - 1);
        Next();
    }
    GotoBookmark(mark);
}

void TWhBilldlSet::writeRows(int count, const std::function<void(int)> &write)
{
    TBatchGuard batch(*this);
    Close();
    CreateDataSet();
    for (int i = 0; i < count; ++i) {
        Append();
        write(i);
        Post();
    }
    First();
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
}

QList<RWhBillLine> TWhBilldlSet::lines()
{
    QList<RWhBillLine> result;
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
        static_cast<RWhBillLine &>(l) = currentLine();
        l.BookQty = m_bookQty->AsFloat();
        l.ReguQty = m_reguQty->AsFloat();
        l.Qty = QtyFld()->AsFloat();
    });
    return lines;
}

void TRegulatedlSet::SetAsDatas(const RRegulatedls &lines)
{
    writeRows(int(lines.size()), [&](int i) {
        setLine(lines.at(i));
        m_bookQty->SetAsVariant(lines.at(i).BookQty);
        m_reguQty->SetAsVariant(lines.at(i).ReguQty);
    });
}
