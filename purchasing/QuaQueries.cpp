/*
 * Declares the criteria row of the quality-check finder and the check list it fills, and builds
 * that list's SQL from the criteria. TQuaWhere adds its criterion fields and then creates and
 * resets its data set. TQuaSet declares the columns the select returns. Query reads each criterion
 * through TQuaWhere's accessors and adds one condition per set criterion to a TSqlCriteria. It
 * then opens the select over buqualifrm with the criteria's where text, the list order and the
 * bound parameters. The field names given here must match the names the accessors look up, or
 * FieldByName finds nothing.
 */
#include "purchasing/QuaQueries.h"

#include "core/Variants.h"
#include "core/docs/DocList.h"
#include "core/masterdata/SqlCriteria.h"

using namespace Qt::StringLiterals;

TQuaWhere::TQuaWhere()
{
    AddFieldDef(TFieldType::DateTime, u"BeginDate"_s, u"开始日期"_s, true);
    AddFieldDef(TFieldType::DateTime, u"EndDate"_s, u"结束日期"_s, true);
    AddFieldDef(TFieldType::Integer, u"SupplierId"_s, u"SupplierId"_s, true);
    AddFieldDef(TFieldType::WideString, u"Code"_s, u"编号"_s, true, 20);
    AddFieldDef(TFieldType::WideString, u"UserCode"_s, u"检验单号"_s, true, 20);
    AddFieldDef(TFieldType::Integer, u"HandmanId"_s, u"HandmanId"_s, true);
    AddFieldDef(TFieldType::Boolean, u"Checks"_s, u"审核"_s, true);
    // The data set is created only after every field definition is added, so each criterion
    // becomes one of its columns.
    CreateDataSet();
    Reset();
}

TQuaSet::TQuaSet()
{
    // The key is read but hidden in the list.
    AddField(TFieldType::Integer, u"Id"_s, u"ID"_s, false);
    AddField(TFieldType::WideString, u"Code"_s, u"编号"_s, true, 20);
    AddField(TFieldType::WideString, u"UserCode"_s, u"检验单号"_s, true, 50);
    AddField(TFieldType::DateTime, u"BizDate"_s, u"检验日期"_s, true);
    AddField(TFieldType::Float, u"TotalFund"_s, u"金额"_s, true);
    AddField(TFieldType::Integer, u"HandmanId"_s, u"HandmanId"_s, false);
    AddField(TFieldType::WideString, u"HandmanName"_s, u"经手人"_s, true, 50);
    AddField(TFieldType::WideString, u"Notes"_s, u"备注"_s, true, 50);
    AddField(TFieldType::WideString, u"Billman"_s, u"制单人"_s, true);
    AddField(TFieldType::DateTime, u"BillTime"_s, u"制单时间"_s, true);
    AddField(TFieldType::WideString, u"Checkman"_s, u"审核人"_s, true);
    AddField(TFieldType::DateTime, u"CheckTime"_s, u"审核时间"_s, true);
}

void TQuaSet::Query(const TQuaWhere &w, int newest)
{
    TSqlCriteria c(Database().Dialect());
    // Both bounds are read as variants, so an unset date adds no bound; toDate drops any time part
    // before binding.
    const QVariant begin = w.BeginDateFld()->AsVariant(), end = w.EndDateFld()->AsVariant();
    if (VarHasValue(begin))
        c.add(u"m.BizDate>="_s + c.param(begin.toDate()));
    if (VarHasValue(end))
        c.add(u"m.BizDate<="_s + c.param(end.toDate()));
    // The header has no supplier of its own: its lines name the receipts.
    const int supplier = w.SupplierIdFld()->AsInteger();
    // A supplier id of 0 or below sets no condition. A check whose lines come from several
    // receipts is listed as soon as one line's receipt belongs to the supplier.
    if (supplier > 0)
        c.add(u"m.Id in (select qd.MastId from buqualifrmdl qd inner join buydl b on "
              "b.dlId=qd.BuydlId inner join buy bm on bm.Id=b.MastId where bm.SupplierId=%1)"_s.arg(
                  c.param(supplier)));
    const int handman = w.HandmanIdFld()->AsInteger();
    // Only a positive handler id filters; 0 lists every handler's checks.
    if (handman > 0)
        c.equals(u"m.HandmanId"_s, handman);
    if (!w.CodeFld()->AsString().isEmpty())
        c.contains(u"m.Code"_s, w.CodeFld()->AsString());
    if (!w.UserCodeFld()->AsString().isEmpty())
        c.contains(u"m.UserCode"_s, w.UserCodeFld()->AsString());
    const QVariant checks = w.ChecksFld()->AsVariant();
    // Null lists checked and unchecked alike. True keeps the rows with a CheckTime; False keeps
    // those without.
    if (VarHasValue(checks))
        c.add(checks.toBool() ? u"(not m.CheckTime is null)"_s : u"m.CheckTime is null"_s);
    // The left join keeps checks without a handler, with an empty HandmanName. The two-argument
    // arg fills %1 and %2 in one pass, so a % inside the where text is not substituted again.
    OpenSql(u"select m.Id, m.Code, m.UserCode, m.BizDate, m.TotalFund, m.HandmanId, e.Name as "
            "HandmanName, m.Notes, m.Billman, m.BillTime, m.Checkman, m.CheckTime from "
            "buqualifrm m left join employee e on m.HandmanId=e.Id%1%2"_s.arg(
                c.whereText(), ListOrder(u"m.Id"_s, u"m.Id"_s, newest)),
            c.params());
}
