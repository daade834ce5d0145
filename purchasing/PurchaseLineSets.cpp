/*
 * Gives every purchasing line set a common field layout with the twelve ware texts, quantity,
 * price and amount rounding, and a check for referrers before a line is deleted. The templates are
 * instantiated here for seven line types. The receipt line set adds net-of-tax values, which
 * ApplyRules recomputes whenever postRules fires on a post. ApplyTaxRate pushes one rate onto
 * every row, and each row it touches is posted again, so that same rule runs for it.
 */
#include "purchasing/PurchaseLineSets.h"

#include "core/Database.h"
#include "core/DisplaySettings.h"
#include "core/FormatFloat.h"
#include "core/Variants.h"
#include "core/docs/Referrers.h"
#include "purchasing/InvRecords.h"
#include "purchasing/OrderRecords.h"
#include "purchasing/PlanRecords.h"

#include <QSqlQuery>

using namespace Qt::StringLiterals;

namespace {

using T = TFieldType;

// An integer field labelled with its own name and kept out of sight.
template <class L> TRecordField<L> hidden(const QString &name, int L::*member)
{
    return LineField<L>(name, member, T::Integer, name, false);
}

} // namespace

template <class L> TRecordFields<L> TPurchaseLineSet<L>::waredFields(const TRecordFields<L> &keys)
{
    // Every set starts with the line id and the master id, then the caller's keys. The ware texts
    // and free attributes always follow them.
    TRecordFields<L> f{hidden<L>(u"dlId"_s, &L::dlId), hidden<L>(u"MastId"_s, &L::MastId)};
    f << keys;
    const QList<const QString *> labels{&LblWareS01, &LblWareS02, &LblWareS03, &LblWareS04,
                                        &LblWareS05, &LblWareS06, &LblWareS07, &LblWareS08,
                                        &LblWareS09, &LblWareS10, &LblWareS11, &LblWareS12};
    // The labels and texts lists must stay in the same order, because index i pairs them. The name
    // zero-pads i+1, so i=0 gives WareS01 and i=11 gives WareS12.
    const QList<QString RWareTexts::*> texts{
        &RWareTexts::WareS01, &RWareTexts::WareS02, &RWareTexts::WareS03, &RWareTexts::WareS04,
        &RWareTexts::WareS05, &RWareTexts::WareS06, &RWareTexts::WareS07, &RWareTexts::WareS08,
        &RWareTexts::WareS09, &RWareTexts::WareS10, &RWareTexts::WareS11, &RWareTexts::WareS12};
    // A custom field nobody has named yet stays out of sight.
    for (int i = 0; i < texts.size(); ++i)
        f << LineField<L>(u"WareS%1"_s.arg(i + 1, 2, 10, QLatin1Char('0')),
                          static_cast<QString L::*>(texts.at(i)), T::WideString, *labels.at(i),
                          !IsPlaceholderCaption(*labels.at(i)), 50);
    f << LineField<L>(u"WareColor"_s, &L::WareColor, T::WideString, LblWareColor, true, 30)
      << LineField<L>(u"WareSize"_s, &L::WareSize, T::WideString, LblWareSize, true, 30)
      << LineField<L>(u"WareProp"_s, &L::WareProp, T::WideString, LblWareProp, true, 30);
    return f;
}

template <class L> void TPurchaseLineSet<L>::roundAmount()
{
    // Rounds by formatting with the pattern and parsing the text back, so the stored value matches
    // what the display format shows.
    auto rounded = [](const QString &format, double v) {
        return FormatFloat(format, v).toDouble();
    };
    TField *qty = QtyFld(), *price = PriceFld(), *fund = FundFld();
    // A zero quantity or price is left as it is.
    if (qty->AsFloat() != 0)
        qty->SetAsFloat(rounded(QtyFormat, qty->AsFloat()));
    if (price->AsFloat() != 0)
        price->SetAsFloat(rounded(PriceFormat, price->AsFloat()));
    // The amount is always rounded to two decimals, whatever the money format. For example, qty 3
    // × price 2.5 gives 7.5, which becomes "7.50" and is stored as 7.5. A product of 0 stores Null
    // in Fund.
    const double amount = rounded(u"0.00"_s, price->AsFloat() * qty->AsFloat());
    if (amount == 0)
        fund->SetValue(Null());
    else
        fund->SetAsFloat(amount);
}

template <class L>
bool TPurchaseLineSet<L>::noLineReferrer(const QList<std::pair<QString, QString>> &referrers,
                                         QString &msg, TDatabase *db)
{
    msg.clear();
    // An empty set, or a line with no id yet (below 1), cannot be referred to, so the method
    // returns true with msg empty.
    const int id = this->IsEmpty() ? 0 : dlIdFld()->AsInteger();
    if (id < 1)
        return true;
    TDatabase &d = db ? *db : AppDatabase();
    // Each query binds :dlId. Every found text is put in front, so the messages end up in reverse
    // order of the list. A non-empty msg means deletion is refused.
    for (const auto &[sql, text] : referrers)
        msg.prepend(NamedReferrers(d, sql, {DBParam(u"dlId"_s, id)}, text));
    return msg.isEmpty();
}

// The member templates are defined only in this file, so each line type that uses them must appear
// in this list.
template class TPurchaseLineSet<RBuydl>;
template class TPurchaseLineSet<RQuadl>;
template class TPurchaseLineSet<RbuOrderdl>;
template class TPurchaseLineSet<RInquirydl>;
template class TPurchaseLineSet<RPlandl>;
template class TPurchaseLineSet<RAppdl>;
template class TPurchaseLineSet<RInvdl>;

TBuydlSet::TBuydlSet()
{
    using L = RBuydl;
    // WareId is the only key, and it is hidden.
    TRecordFields<L> f = waredFields({hidden<L>(u"WareId"_s, &L::WareId)});
    f << LineField<L>(u"Qty"_s, &L::Qty, T::Float, u"数量"_s)
      << LineField<L>(u"Price"_s, &L::Price, T::Float, u"单价"_s)
      << LineField<L>(u"Fund"_s, &L::Fund, T::Float, u"金额"_s)
      << LineField<L>(u"Tax"_s, &L::Tax, T::Float, u"税率"_s)
      << LineField<L>(u"PurePrice"_s, &L::PurePrice, T::Float, u"去税单价"_s)
      << LineField<L>(u"PureFund"_s, &L::PureFund, T::Float, u"去税金额"_s)
      << LineField<L>(u"dlNote"_s, &L::dlNote, T::WideString, u"备注"_s, true, 50)
      << LineField<L>(u"OrderCode"_s, &L::OrderCode, T::WideString, u"订单号"_s, true, 20)
      << LineField<L>(u"AppCode"_s, &L::AppCode, T::WideString, u"申请号"_s, true, 20)
      << LineField<L>(u"PlanCode"_s, &L::PlanCode, T::WideString, u"计划号"_s, true, 20)
      << LineField<L>(u"OrdlId"_s, &L::OrdlId, T::Integer, u"OrdlId"_s, false)
      << LineField<L>(u"AppdlId"_s, &L::AppdlId, T::Integer, u"AppdlId"_s, false)
      << LineField<L>(u"PlandlId"_s, &L::PlandlId, T::Integer, u"PlandlId"_s, false);
    DefineLines(f);
    // Display formats are set after DefineLines because the fields exist only from then on.
    FundFld()->SetDisplayFormat(u"0.00"_s);
    PurePriceFld()->SetDisplayFormat(PriceFormat);
    PureFundFld()->SetDisplayFormat(u"0.00"_s);
}

void TBuydlSet::ApplyRules()
{
    auto rounded = [](const QString &format, double v) {
        return FormatFloat(format, v).toDouble();
    };
    // Rounding first makes the net values follow from the rounded price and the rounded amount.
    roundAmount();
    TField *price = PriceFld(), *fund = FundFld();
    // Tax is a percentage. A rate of 13 gives r = 1.13, so price 113 nets to 100. A rate of -100
    // gives r = 0, which takes the Null branch.
    const double r = TaxFld()->AsInteger() / 100.0 + 1;
    if (r <= 0) { // no net value below a rate of -100%
        PurePriceFld()->SetValue(Null());
        PureFundFld()->SetValue(Null());
        return;
    }
    PurePriceFld()->SetAsFloat(rounded(PriceFormat, price->AsFloat() / r));
    PureFundFld()->SetAsFloat(rounded(MoneyFormat, fund->AsFloat() / r));
}

void TBuydlSet::ApplyTaxRate(int rate)
{
    // The rate is remembered even while the set is inactive, so LastTaxRate reports it.
    m_lastRate = rate;
    if (!Active())
        return;
    // A pending edit is settled before the bookmark is taken.
    CheckBrowseMode();
    const TBookmark mark = Bookmark();
    TBatchGuard batch(*this);
    // Back is declared after the batch guard, so it is destroyed first. The return to the starting
    // row therefore happens on every exit, while the guard is still alive.
    struct Back
    {
        TBuydlSet *set;
        TBookmark mark;
        ~Back() { set->GotoBookmark(mark); }
    } back{this, mark};
    // Every row, whatever rate it came with: the lines follow the header.
    First();
    while (!Eof()) {
        // A Null rate counts as different. Rows already at the rate are not edited, so they are
        // not posted again.
        if (TaxFld()->IsNull() || TaxFld()->AsInteger() != rate) {
            Edit();
            TaxFld()->SetAsInteger(rate);
            Post();
        }
        Next();
    }
}

void TBuydlSet::SetAsDatas(const RBuydls &lines)
{
    TDocLineSet::SetAsDatas(lines);
    // The first line's tax becomes the last rate; an empty list gives 0.
    m_lastRate = lines.isEmpty() ? 0 : VarToInt(lines.first().Tax);
}

bool TBuydlSet::CanDeleteLine(QString &msg, TDatabase *db)
{
    // A receipt line may go only if no invoice line and no quality-check line names it by BuydlId.
    return noLineReferrer(
        {{u"select bm.Code from buinvfrmdl bd inner join buinvfrm bm on bm.Id=bd.MastId "
          "where bd.BuydlId=:dlId order by bm.Id"_s,
          u"发票单%1已引用此记录，不能删除；除非先删除发票单上的记录\r\n"_s},
         {u"select om.Code from buqualifrmdl od inner join buqualifrm om on om.Id=od.MastId "
          "where od.BuydlId=:dlId order by om.Id"_s,
          u"质检单%1已引用此记录，不能删除；除非先删除质检单上的记录\r\n"_s}},
        msg, db);
}

TQuadlSet::TQuadlSet()
{
    using L = RQuadl;
    // A check line is keyed by the receipt line it names, that line's arrival date and supplier,
    // and its ware.
    TRecordFields<L> keys{
        hidden<L>(u"BuydlId"_s, &L::BuydlId),
        LineField<L>(u"BuyDate"_s, &L::BuyDate, T::DateTime, u"到货日期"_s),
        hidden<L>(u"SupplierId"_s, &L::SupplierId),
        LineField<L>(u"SupplierName"_s, &L::SupplierName, T::WideString, u"供货商"_s, true, 50),
        hidden<L>(u"WareId"_s, &L::WareId)};
    TRecordFields<L> f = waredFields(keys);
    f << LineField<L>(u"Qty"_s, &L::Qty, T::Float, u"到货数量"_s)
      << LineField<L>(u"Price"_s, &L::Price, T::Float, u"单价"_s)
      << LineField<L>(u"Fund"_s, &L::Fund, T::Float, u"金额"_s)
      << LineField<L>(u"Tax"_s, &L::Tax, T::Float, u"税率"_s)
      << LineField<L>(u"PurePrice"_s, &L::PurePrice, T::Float, u"去税价"_s)
      << LineField<L>(u"UnQty"_s, &L::UnQty, T::Float, u"不合格数量"_s)
      << LineField<L>(u"Quatxt"_s, &L::Quatxt, T::WideString, u"质量描述"_s, true, 250)
      << LineField<L>(u"Trtmnt"_s, &L::Trtmnt, T::WideString, u"处理情况"_s, true, 250)
      << LineField<L>(u"dlNote"_s, &L::dlNote, T::WideString, u"备注"_s, true, 50)
      << LineField<L>(u"OrderCode"_s, &L::OrderCode, T::WideString, u"订单号"_s, true, 20)
      << LineField<L>(u"PlanCode"_s, &L::PlanCode, T::WideString, u"计划号"_s, true, 20)
      << LineField<L>(u"AppCode"_s, &L::AppCode, T::WideString, u"申请号"_s, true, 20);
    DefineLines(f);
    FundFld()->SetDisplayFormat(u"0.00"_s);
}
