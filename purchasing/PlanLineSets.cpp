/*
 * Defines the editable line grids of plans and applications. Each constructor builds a field list
 * of ware fields around a hidden WareId, then quantity, price and fund, then its own extras, hands
 * it to DefineLines and shows Fund with two decimals. CanDeleteLine refuses to delete a line while
 * any later document's line names it through PlandlId or AppdlId, each query listing the referring
 * codes.
 */
#include "purchasing/PlanLineSets.h"

using namespace Qt::StringLiterals;

namespace {

using T = TFieldType;

// An integer field captioned with its own name and passed false, used for the ids the lines carry:
// WareId, BuymanId and PlandlId.
template <class L>
TRecordField<L> hidden(const QString &name, const typename TRecordField<L>::Member &member)
{
    return LineField<L>(name, member, T::Integer, name, false);
}

// Quantity, price and fund, appended in that order by both constructors.
template <class L> void amounts(TRecordFields<L> &f)
{
    f << LineField<L>(u"Qty"_s, &L::Qty, T::Float, u"数量"_s)
      << LineField<L>(u"Price"_s, &L::Price, T::Float, u"单价"_s)
      << LineField<L>(u"Fund"_s, &L::Fund, T::Float, u"金额"_s);
}

} // namespace

TPlandlSet::TPlandlSet()
{
    using L = RPlandl;
    TRecordFields<L> f = waredFields({hidden<L>(u"WareId"_s, &L::WareId)});
    amounts(f);
    f << LineField<L>(u"dlNote"_s, &L::dlNote, T::WideString, u"备注"_s, true, 50);
    // DefineLines takes the complete list, so every field must be appended before it.
    DefineLines(f);
    FundFld()->SetDisplayFormat(u"0.00"_s);
}

// Four checks, over receipts, orders, inquiries and applications; :dlId is the line being deleted.
bool TPlandlSet::CanDeleteLine(QString &msg, TDatabase *db)
{
    return noLineReferrer(
        {{u"select bm.Code from buydl bd inner join buy bm on bm.Id=bd.MastId "
          "where bd.PlandlId=:dlId order by bm.Id"_s,
          u"收货单%1已引用此记录，不能删除； 除非先删除收货单上的记录\r\n"_s},
         {u"select om.Code from buorderfrmdl od inner join buorderfrm om on om.Id=od.MastId "
          "where od.PlandlId=:dlId order by om.Id"_s,
          u"订单%1已引用此记录，不能删除；除非先删除订单上的记录\r\n"_s},
         {u"select im.Code from buinquiryfrmdl id inner join buinquiryfrm im on "
          "im.Id=id.MastId where id.PlandlId=:dlId order by im.Id"_s,
          u"询价单%1已引用此记录，不能删除；除非先删除相应询价记录\r\n"_s},
         {u"select am.Code from buappfrmdl ad inner join buappfrm am on am.Id=ad.MastId "
          "where ad.PlandlId=:dlId order by am.Id"_s,
          u"申请单%1已经引用些记录，不能删除；除非先删除相应的申请记录\r\n"_s}},
        msg, db);
}

TAppdlSet::TAppdlSet()
{
    using L = RAppdl;
    TRecordFields<L> f = waredFields({hidden<L>(u"WareId"_s, &L::WareId)});
    amounts(f);
    // BuymanName is set false like the hidden ids, while PlanCode is set true.
    f << LineField<L>(u"PrePrice"_s, &L::PrePrice, T::Float, u"上次单价"_s)
      << LineField<L>(u"Purpose"_s, &L::Purpose, T::WideString, u"用途"_s, true, 50)
      << LineField<L>(u"Deadline"_s, &L::Deadline, T::DateTime, u"供货期限"_s)
      << LineField<L>(u"dlNote"_s, &L::dlNote, T::WideString, u"备注"_s, true, 50)
      << hidden<L>(u"BuymanId"_s, &L::BuymanId)
      << LineField<L>(u"BuymanName"_s, &L::BuymanName, T::WideString, u"采购员"_s, false, 30)
      << LineField<L>(u"PlanCode"_s, &L::PlanCode, T::WideString, u"计划号"_s, true, 20)
      << hidden<L>(u"PlandlId"_s, &L::PlandlId);
    DefineLines(f);
    FundFld()->SetDisplayFormat(u"0.00"_s);
}

// Applications do not refer to application lines, so only receipts, orders and inquiries are
// checked, through AppdlId.
bool TAppdlSet::CanDeleteLine(QString &msg, TDatabase *db)
{
    return noLineReferrer(
        {{u"select bm.Code from buydl bd inner join buy bm on bm.Id=bd.MastId "
          "where bd.AppdlId=:dlId order by bm.Id"_s,
          u"收货单%1已引用此记录，不能删除； 除非先删除收货单上的记录\r\n"_s},
         {u"select om.Code from buorderfrmdl od inner join buorderfrm om on om.Id=od.MastId "
          "where od.AppdlId=:dlId order by om.Id"_s,
          u"订单%1已引用此记录，不能删除；除非先删除订单上的记录\r\n"_s},
         {u"select im.Code from buinquiryfrmdl id inner join buinquiryfrm im on "
          "im.Id=id.MastId where id.AppdlId=:dlId order by im.Id"_s,
          u"询价单%1已引用此记录，不能删除；除非先删除相应询价记录\r\n"_s}},
        msg, db);
}
