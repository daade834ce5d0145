/*
 * Builds the line fields of quotation, order and sale lines from one template, adding the
 * discount, order-link, cost and RulePrice fields only to line types that declare those members,
 * and works out each posted line's amount. The order and sale line sets share one helper that
 * refuses deletion while a later document's line points at the current line, and reports that
 * document's codes. The invoice line set gets its own fixed field list. The three template
 * instantiations at the end pair with the extern declarations in the header.
 */
#include "sales/SalesLineSets.h"

#include "core/Database.h"
#include "core/DisplaySettings.h"
#include "core/FormatFloat.h"
#include "core/docs/Referrers.h"

#include <QSqlQuery>
#include <type_traits>

using namespace Qt::StringLiterals;

// Field order here is the column order of the line grid, and for a stored line the order in which
// its values are written.
template <class L> TSalesLineSet<L>::TSalesLineSet()
{
    using T = TFieldType;
    // Key and link ids are integer fields hidden from the grid, labelled with their own name.
    auto hidden = [](const QString &name, int L::*member) {
        return LineField<L>(name, member, T::Integer, name, false);
    };
    TRecordFields<L> f{
        hidden(u"dlId"_s, &L::dlId),
        hidden(u"MastId"_s, &L::MastId),
        hidden(u"WareId"_s, &L::WareId),
        LineField<L>(u"WareCode"_s, &L::WareCode, T::WideString, u"货号"_s, true, 30),
        LineField<L>(u"WareName"_s, &L::WareName, T::WideString, LblWareS02, true, 50),
        LineField<L>(u"WarePartNo"_s, &L::WarePartNo, T::WideString, LblWareS04, true, 200),
        LineField<L>(u"WareBrand"_s, &L::WareBrand, T::WideString, LblWareS05, true, 30),
        LineField<L>(u"WarePackage"_s, &L::WarePackage, T::WideString, LblWareS06, true, 20),
        LineField<L>(u"WareUnit"_s, &L::WareUnit, T::WideString, LblWareS12, true, 20),
        LineField<L>(u"UnitRate"_s, &L::UnitRate, T::Float, u"UnitRate"_s, false),
        LineField<L>(u"UnitName"_s, &L::UnitName, T::WideString, u"单位"_s, true, 20),
        LineField<L>(u"WareColor"_s, &L::WareColor, T::WideString, LblWareColor, true, 10),
        LineField<L>(u"WareSize"_s, &L::WareSize, T::WideString, LblWareSize, true, 10),
        LineField<L>(u"WareProp"_s, &L::WareProp, T::WideString, LblWareProp, true, 10),
        LineField<L>(u"Qty"_s, &L::Qty, T::Float, u"数量"_s),
        LineField<L>(u"Price"_s, &L::Price, T::Float, u"单价"_s)};
    // Checked at compile time: only line records that declare Discount get the field, and
    // postRules multiplies by it only in that case.
    if constexpr (requires { &L::Discount; })
        f << LineField<L>(u"Discount"_s, &L::Discount, T::Float, u"折率"_s);
    f << LineField<L>(u"Fund"_s, &L::Fund, T::Float, u"金额"_s)
      << LineField<L>(u"dlNote"_s, &L::dlNote, T::WideString, u"备注"_s, true, 50);
    // Only sale lines carry the order line they deliver (OrdlId) and the ware's cost, settlement
    // and profit figures.
    if constexpr (std::is_same_v<L, RSaledl>)
        f << LineField<L>(u"OrdlId"_s, &L::OrdlId, T::Integer, u"OrdlId"_s, false)
          << LineField<L>(u"OrdCode"_s, &L::OrdCode, T::WideString, u"订单号"_s, true, 30)
          << LineField<L>(u"CostPrice"_s, &L::CostPrice, T::Float, u"入库价"_s, false)
          << LineField<L>(u"InnerPrice"_s, &L::InnerPrice, T::Float, u"结算价"_s, false)
          << LineField<L>(u"ProfitRate"_s, &L::ProfitRate, T::Integer, u"提成率"_s, false);
    // After the price, so a stored line's flag is written after its price.
    if constexpr (requires { &L::RulePrice; })
        f << LineField<L>(u"RulePrice"_s, &L::RulePrice, T::Integer, u"RulePrice"_s, false);
    // The fields exist only after DefineLines, so this call comes before Watch looks them up by
    // name.
    this->DefineLines(f);
    if constexpr (requires { &L::RulePrice; })
        m_ruleFlag.Watch(*this, PriceFld(), Fld("RulePrice"));
}

// Quotation and order lines first round quantity and price to their display formats. Sale lines
// keep both as typed. Example: qty 3, price 2.5, discount 0.9 gives 6.75, rounded by MoneyFormat
// into Fund.
template <class L> void TSalesLineSet<L>::postRules()
{
    TField *qty = QtyFld(), *price = PriceFld(), *fund = FundFld();
    // Rounding a price keeps where it came from.
    const auto rounding = m_ruleFlag.ByRule();
    // A sale's amount is taken from quantity and price as typed.
    if constexpr (!std::is_same_v<L, RSaledl>) {
        if (!qty->IsNull())
            qty->SetAsFloat(RoundByFormat(QtyFormat, qty->AsFloat()));
        if (!price->IsNull())
            price->SetAsFloat(RoundByFormat(PriceFormat, price->AsFloat()));
    }
    // With no Discount member the amount is simply quantity times price.
    double amount = qty->AsFloat() * price->AsFloat();
    if constexpr (requires { &L::Discount; })
        amount *= Fld("Discount")->AsFloat();
    fund->SetAsFloat(RoundByFormat(MoneyFormat, amount));
}

// Explicit instantiations, so other units using the extern declarations link against these.
template class TSalesLineSet<RQuotdl>;
template class TSalesLineSet<ROrderdl>;
template class TSalesLineSet<RSaledl>;

namespace {

// Every number `sql` gives for the current line's dlId (bound as :dlId), in `text` as `msg`.
template <class Set>
bool lineFree(Set &set, const QString &sql, const QString &text, QString &msg, TDatabase *db)
{
    msg.clear();
    // An empty set, or a line not yet stored (dlId 0 or less), has nothing pointing at it and may
    // always go.
    const int id = set.IsEmpty() ? 0 : set.dlIdFld()->AsInteger();
    if (id < 1)
        return true;
    // NamedReferrers fills the message from the codes the query returns; an empty result means the
    // line is free. With no database given the application's database is used.
    msg = NamedReferrers(db ? *db : AppDatabase(), sql, {DBParam(u"dlId"_s, id)}, text);
    return msg.isEmpty();
}

} // namespace

// Any sale line whose OrdlId is this order line blocks deletion; the sale codes are listed in sale
// id order.
bool TOrderdlSet::CanDeleteLine(QString &msg, TDatabase *db)
{
    return lineFree(*this,
                    u"select sm.Code from saledl sd inner join sale sm on "
                    "sm.Id=sd.MastId where sd.OrdlId=:dlId order by sm.Id"_s,
                    u"发货单%1已引用此订单记录,不能删除; 除非先删除发货单上的记录\r\n"_s, msg, db);
}

// Any invoice line whose SaledlId is this sale line blocks deletion.
bool TSaledlSet::CanDeleteLine(QString &msg, TDatabase *db)
{
    return lineFree(*this,
                    u"select im.Code from slinvfrmdl o inner join slinvfrm im on "
                    "im.Id=o.MastId where o.SaledlId=:dlId order by im.Id"_s,
                    u"发票单%1已引用此记录，不能删除；除非先删除发票单上的记录\r\n"_s, msg, db);
}

// Invoice lines take their ware data from the sale line they name. PlanCode and AppCode stay
// hidden.
TSlInvdlSet::TSlInvdlSet()
{
    using T = TFieldType;
    using L = RSlInvdl;
    auto hidden = [](const QString &name, int L::*member) {
        return LineField<L>(name, member, T::Integer, name, false);
    };
    TRecordFields<L> f{
        hidden(u"dlId"_s, &L::dlId),
        hidden(u"MastId"_s, &L::MastId),
        hidden(u"SaledlId"_s, &L::SaledlId),
        hidden(u"WareId"_s, &L::WareId),
        LineField<L>(u"WareLookId"_s, &L::WareLookId, T::WideString, u"助查码"_s, true, 50),
        LineField<L>(u"WareName"_s, &L::WareName, T::WideString, LblWareS02, true, 50),
        LineField<L>(u"WareCode"_s, &L::WareCode, T::WideString, LblWareS01, true, 50),
        LineField<L>(u"WarePartNo"_s, &L::WarePartNo, T::WideString, LblWareS04, true, 50),
        LineField<L>(u"WareBrand"_s, &L::WareBrand, T::WideString, LblWareS05, true, 50),
        LineField<L>(u"WarePackage"_s, &L::WarePackage, T::WideString, LblWareS06, true, 50),
        LineField<L>(u"WareUnit"_s, &L::WareUnit, T::WideString, u"单位"_s, true, 50),
        LineField<L>(u"WareBarcode"_s, &L::WareBarcode, T::WideString, LblWareS07, true, 50),
        LineField<L>(u"UnitRate"_s, &L::UnitRate, T::Float, u"UnitRate"_s, false),
        LineField<L>(u"UnitName"_s, &L::UnitName, T::WideString, u"包装单位"_s, true, 20),
        LineField<L>(u"WareColor"_s, &L::WareColor, T::WideString, LblWareColor, true, 30),
        LineField<L>(u"WareSize"_s, &L::WareSize, T::WideString, LblWareSize, true, 30),
        LineField<L>(u"WareProp"_s, &L::WareProp, T::WideString, LblWareProp, true, 30),
        LineField<L>(u"Qty"_s, &L::Qty, T::Float, u"数量"_s),
        LineField<L>(u"Price"_s, &L::Price, T::Float, u"单价"_s),
        LineField<L>(u"Fund"_s, &L::Fund, T::Float, u"金额"_s),
        LineField<L>(u"Tax"_s, &L::Tax, T::Float, u"税率"_s),
        LineField<L>(u"PurePrice"_s, &L::PurePrice, T::Float, u"去税价"_s),
        LineField<L>(u"dlNote"_s, &L::dlNote, T::WideString, u"备注"_s, true, 50),
        LineField<L>(u"OrderCode"_s, &L::OrderCode, T::WideString, u"订单号"_s, true, 20),
        // Purchase numbers: a sale line has none.
        LineField<L>(u"PlanCode"_s, &L::PlanCode, T::WideString, u"计划号"_s, false, 20),
        LineField<L>(u"AppCode"_s, &L::AppCode, T::WideString, u"申请号"_s, false, 20)};
    DefineLines(f);
    // Amounts show with two decimals, whatever the general money format is.
    FundFld()->SetDisplayFormat(u"0.00"_s);
}
