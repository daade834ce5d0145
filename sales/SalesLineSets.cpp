#include "sales/SalesLineSets.h"

#include "core/Database.h"
#include "core/DisplaySettings.h"

#include <QSqlQuery>
#include <type_traits>

using namespace Qt::StringLiterals;

template <class L> TSalesLineSet<L>::TSalesLineSet()
{
    using T = TFieldType;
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
    if constexpr (std::is_same_v<L, ROrderdl>)
        f << LineField<L>(u"Discount"_s, &L::Discount, T::Float, u"折率"_s);
    f << LineField<L>(u"Fund"_s, &L::Fund, T::Float, u"金额"_s)
      << LineField<L>(u"dlNote"_s, &L::dlNote, T::WideString, u"备注"_s, true, 50);
    this->DefineLines(f);
}

template class TSalesLineSet<RQuotdl>;
template class TSalesLineSet<ROrderdl>;

bool TOrderdlSet::CanDeleteLine(QString &msg, TDatabase *db)
{
    msg.clear();
    const int id = IsEmpty() ? 0 : dlIdFld()->AsInteger();
    if (id < 1)
        return true;
    QSqlQuery q = (db ? *db : AppDatabase())
                      .OpenQuery(u"select sm.Code from saledl sd inner join sale sm on "
                                 "sm.Id=sd.MastId where sd.OrdlId=:dlId order by sm.Id"_s,
                                 {DBParam(u"dlId"_s, id)});
    if (q.next())
        msg = u"发货单%1已引用此订单记录,不能删除; 除非先删除发货单上的记录\r\n"_s.arg(
            q.value(0).toString());
    return msg.isEmpty();
}
