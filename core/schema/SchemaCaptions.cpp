/*
 * Gives the display caption of a table column, looked up case-insensitively. A ware column first
 * takes the caption the user set for it. Next comes a per-table entry keyed "table.column", then a
 * caption shared across all tables. When none applies, the result is empty.
 */
#include "core/schema/SchemaCaptions.h"

#include "core/DisplaySettings.h"

#include <QHash>

using namespace Qt::StringLiterals;

namespace {

// The usual caption of a column, whatever its table.
const QHash<QString, QString> &common()
{
    // Keys are lower-case, matching the lowered column that SchemaCaption looks up; the table is
    // built once.
    static const QHash<QString, QString> captions{
        {u"name"_s, u"名称"_s},         {u"note"_s, u"备注"_s},
        {u"notes"_s, u"备注"_s},        {u"dlnote"_s, u"备注"_s},
        {u"notex"_s, u"备注"_s},        {u"code"_s, u"单号"_s},
        {u"oldcode"_s, u"原单号"_s},    {u"usercode"_s, u"原单号"_s},
        {u"tel"_s, u"电话"_s},          {u"addr"_s, u"地址"_s},
        {u"mgr"_s, u"负责人"_s},        {u"sex"_s, u"性别"_s},
        {u"lookid"_s, u"助查码"_s},     {u"taxid"_s, u"税号"_s},
        {u"lawman"_s, u"法人代表"_s},   {u"bank"_s, u"开户银行"_s},
        {u"accname"_s, u"开户名称"_s},  {u"bankid"_s, u"银行帐号"_s},
        {u"linkman"_s, u"联系人"_s},    {u"mobile"_s, u"手机"_s},
        {u"fax"_s, u"传真号码"_s},      {u"zip"_s, u"邮编"_s},
        {u"url"_s, u"网址"_s},          {u"email"_s, u"电子信箱"_s},
        {u"supplies"_s, u"供应内容"_s}, {u"credits"_s, u"信誉评价"_s},
        {u"handman"_s, u"经手人"_s},    {u"docname"_s, u"文档名称"_s},
        {u"billman"_s, u"制单人"_s},    {u"checkman"_s, u"审核人"_s},
        {u"loginid"_s, u"登陆名"_s},    {u"password"_s, u"密码"_s},
        {u"batchno"_s, u"批号"_s},      {u"planname"_s, u"计划名称"_s},
        {u"appname"_s, u"申请名称"_s},  {u"appcode"_s, u"申请单号"_s},
        {u"purpose"_s, u"用途"_s},      {u"paymethod"_s, u"付款方式"_s},
        {u"quatxt"_s, u"质检说明"_s},   {u"trtmnt"_s, u"处理意见"_s},
        {u"invcode"_s, u"发票代码"_s},  {u"invno"_s, u"发票号码"_s},
        {u"unitname"_s, u"单位"_s},     {u"conveyancer"_s, u"承运人"_s},
        {u"transcode"_s, u"运单号"_s},  {u"buycode"_s, u"采购单号"_s},
        {u"salecode"_s, u"销售单号"_s}, {u"version"_s, u"版本"_s},
        {u"waresize"_s, u"尺码"_s},     {u"wareprop"_s, u"属性"_s},
        {u"warecolor"_s, u"颜色"_s},    {u"location"_s, u"货位"_s},
        {u"unit"_s, u"单位"_s},         {u"partno"_s, u"规格型号"_s},
        {u"brand"_s, u"品牌"_s},        {u"package"_s, u"包装"_s},
        {u"barcode"_s, u"条形码"_s}};
    return captions;
}

// Where a table calls a column otherwise: "table.column".
const QHash<QString, QString> &particular()
{
    // Keys are "table.column" in lower case; an entry here takes precedence over the common one.
    static const QHash<QString, QString> captions{
        {u"employee.name"_s, u"姓名"_s},      {u"employee.tel"_s, u"联系电话"_s},
        {u"fn_bank.name"_s, u"帐户名称"_s},   {u"client.name"_s, u"客户名称"_s},
        {u"client.addr"_s, u"联系地址"_s},    {u"supplier.name"_s, u"供应商名称"_s},
        {u"supplier.addr"_s, u"联系地址"_s},  {u"supplierdocs.billman"_s, u"编制人"_s},
        {u"wareclass.name"_s, u"类别名称"_s}, {u"wareclass.code"_s, u"编码"_s},
        {u"districts.name"_s, u"区域名称"_s}, {u"districts.code"_s, u"编码"_s},
        {u"ware.code"_s, u"货号"_s},          {u"schemaversion.ready"_s, u"默认样式版本"_s},
        {u"readyreport.digest"_s, u"默认样式摘要"_s},
        {u"lastcode.head"_s, u"单号前缀"_s},  {u"lastcode.tablename"_s, u"单据表"_s}};
    return captions;
}

// The ware's texts carry the captions the user gave them.
QString wareCaption(const QString &column)
{
    // Holds pointers to the caption strings and is rebuilt on each call, so the captions read are
    // the current ones.
    const QHash<QString, const QString *> labels{
        {u"name"_s, &LblWareS02},    {u"partno"_s, &LblWareS04},   {u"brand"_s, &LblWareS05},
        {u"package"_s, &LblWareS06}, {u"barcode"_s, &LblWareS07},  {u"unit"_s, &LblWareS12},
        {u"s08"_s, &LblWareS08},     {u"s09"_s, &LblWareS09},      {u"s10"_s, &LblWareS10},
        {u"s11"_s, &LblWareS11},     {u"location"_s, &LblLocation}};
    const QString *label = labels.value(column);
    // A column not listed gives empty, leaving the later lookups to decide. An unnamed s08..s11
    // caption is numbered from its last two digits: s09 gives 9 - 7, so "自定义项2".
    if (!label)
        return {};
    // A caption the user never named is no word for the clerk.
    if (IsPlaceholderCaption(*label))
        return u"自定义项%1"_s.arg(column.right(2).toInt() - 7);
    return *label;
}

} // namespace

// Both names are lowered, so "Ware"/"Name" and "ware"/"name" give the same caption.
QString SchemaCaption(const QString &table, const QString &column)
{
    const QString t = table.toLower(), c = column.toLower();
    // An empty ware caption falls through: "code" is not in the ware list, so it resolves through
    // the particular entry "ware.code" to "货号".
    if (t == "ware"_L1)
        if (QString label = wareCaption(c); !label.isEmpty())
            return label;
    if (const auto it = particular().constFind(t + u'.' + c); it != particular().constEnd())
        return it.value();
    // Empty when the column appears nowhere.
    return common().value(c);
}
