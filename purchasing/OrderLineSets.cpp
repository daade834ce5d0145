/*
 * Defines the line fields of the order and inquiry windows in one shared template, which the two
 * line sets call with their own extra columns. The template is explicitly instantiated here for
 * both line types.
 */
#include "purchasing/OrderLineSets.h"

using namespace Qt::StringLiterals;

namespace {

using T = TFieldType;

// Makes an integer line field captioned with its own name and passes false as its last argument;
// it is used for the id columns.
template <class L>
TRecordField<L> hidden(const QString &name, const typename TRecordField<L>::Member &member)
{
    return LineField<L>(name, member, T::Integer, name, false);
}

} // namespace

template <class L> void TSourcedLineSet<L>::defineSourced(const TRecordFields<L> &own)
{
    // The hidden WareId is handed to waredFields, which builds the ware columns around it.
    TRecordFields<L> f = this->waredFields({hidden<L>(u"WareId"_s, &L::WareId)});
    f << LineField<L>(u"Qty"_s, &L::Qty, T::Float, u"数量"_s)
      << LineField<L>(u"Price"_s, &L::Price, T::Float, u"单价"_s)
      << LineField<L>(u"Fund"_s, &L::Fund, T::Float, u"金额"_s) << own
      << LineField<L>(u"dlNote"_s, &L::dlNote, T::WideString, u"备注"_s, true, 50)
      << LineField<L>(u"PlanCode"_s, &L::PlanCode, T::WideString, u"计划号"_s, true, 20)
      << LineField<L>(u"AppCode"_s, &L::AppCode, T::WideString, u"申请号"_s, true, 20)
      << hidden<L>(u"PlandlId"_s, &L::PlandlId) << hidden<L>(u"AppdlId"_s, &L::AppdlId);
    // FundFld is only looked up after DefineLines has created the fields, so the display format
    // must be set after this call.
    this->DefineLines(f);
    this->FundFld()->SetDisplayFormat(u"0.00"_s);
}

TbuOrderdlSet::TbuOrderdlSet()
{
    using L = RbuOrderdl;
    defineSourced({LineField<L>(u"Discount"_s, &L::Discount, T::Float, u"折扣"_s)});
}

bool TbuOrderdlSet::CanDeleteLine(QString &msg, TDatabase *db)
{
    // The current line is refused when any receipt line names it through OrdlId. The receipt
    // codes, ordered by receipt Id, fill the %1 of the message.
    return noLineReferrer({{u"select bm.Code from buydl bd inner join buy bm on bm.Id=bd.MastId "
                            "where bd.OrdlId=:dlId order by bm.Id"_s,
                            u"收货单%1已引用此订单记录,不能删除; 除非先删除收货单上的记录\r\n"_s}},
                          msg, db);
}

TInquirydlSet::TInquirydlSet()
{
    defineSourced({});
}

template class TSourcedLineSet<RbuOrderdl>;
template class TSourcedLineSet<RInquirydl>;
