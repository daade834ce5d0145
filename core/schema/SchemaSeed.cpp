#include "core/schema/SchemaScript.h"

using namespace Qt::StringLiterals;

// The rows that a new database starts with: the system user, the fixed directions,
// costing methods and document types, the pick lists, the backup row and the settings
// that the program reads at start-up.

namespace {

QString quoted(const QString &text)
{
    QString t = text;
    t.replace(u"'"_s, u"''"_s);
    return u"'"_s + t + u"'"_s;
}

QString lines(const QStringList &items)
{
    return items.join(u"\r\n"_s);
}

} // namespace

// The default captions of the user-definable ware and client columns and of the inquiry
// (keyvalue 37).
QList<std::pair<QString, QString>> DefaultCaptions()
{
    return {
        {u"WareS01"_s, u"货号"_s},          {u"WareS02"_s, u"品名"_s},
        {u"WareS03"_s, u"助查码"_s},        {u"WareS04"_s, u"规格"_s},
        {u"WareS05"_s, u"品牌"_s},          {u"WareS06"_s, u"封装"_s},
        {u"WareS07"_s, u"条码"_s},          {u"WareS08"_s, u"vWareS08"_s},
        {u"WareS09"_s, u"vWareS09"_s},      {u"WareS10"_s, u"vWareS10"_s},
        {u"WareS11"_s, u"vWareS11"_s},      {u"WareS12"_s, u"基本单位"_s},
        {u"WareF01"_s, u"vWareF01"_s},      {u"WareF02"_s, u"vWareF02"_s},
        {u"WareF03"_s, u"vWareF03"_s},      {u"WareF04"_s, u"vWareF04"_s},
        {u"WareF05"_s, u"vWareF05"_s},      {u"WareColorLabel"_s, u"颜色"_s},
        {u"WareSizeLabel"_s, u"材料"_s},    {u"WarePropLabel"_s, u"图号"_s},
        {u"Client"_s, u"客户"_s},           {u"ClientLookId"_s, u"助查码"_s},
        {u"Clientname"_s, u"客户名称"_s},   {u"ClientLinkman"_s, u"联系人"_s},
        {u"ClientTel"_s, u"联系电话"_s},    {u"ClientFax"_s, u"传真号码"_s},
        {u"ClientAddr"_s, u"联系地址"_s},   {u"ClientZip"_s, u"邮编"_s},
        {u"ClientUrl"_s, u"网址"_s},        {u"ClientEmail"_s, u"电子信箱"_s},
        {u"ClientLawman"_s, u"法人代表"_s}, {u"ClientTaxId"_s, u"税号"_s},
        {u"ClientBank"_s, u"开户银行"_s},   {u"ClientBankId"_s, u"银行帐号"_s},
        {u"ClientNote"_s, u"备注"_s},
        {u"InquiryBillName"_s, u"询价单"_s}, {u"InquiryBillCode"_s, u"单  号"_s},
        {u"InquiryDate"_s, u"询价日期"_s},   {u"InquiryBuyman"_s, u"询价人"_s},
        {u"InquiryNote"_s, u"备注"_s},
    };
}

namespace {

QString defaultCaptions()
{
    QStringList l;
    for (const auto &c : DefaultCaptions())
        l << c.first + u"="_s + c.second;
    return lines(l);
}

// A key written through [Value].
QString valueKey(int key, const QString &value)
{
    return u"insert into keyvalue(keyid, value) values (%1, %2)"_s.arg(key).arg(quoted(value));
}

// A key written through the typed columns, as TKeyValue2 writes them: an integer key
// carries Vbool 1, a flag key Vint 0.
QString intKey(int key, int value)
{
    return u"insert into keyvalue(keyid, vstr, vint, vfloat, vbool) values (%1, '', %2, 0, 1)"_s
        .arg(key)
        .arg(value);
}

QString boolKey(int key, bool value)
{
    return u"insert into keyvalue(keyid, vstr, vint, vfloat, vbool) values (%1, '', 0, 0, %2)"_s
        .arg(key)
        .arg(value ? 1 : 0);
}

QString pickList(int key, const QString &label, const QStringList &entries)
{
    return u"insert into options(key, label, list) values (%1, %2, %3)"_s.arg(key).arg(
        quoted(label), quoted(lines(entries)));
}

QString idName(const QString &table, int id, const QString &name)
{
    return u"insert into %1(id, name) values (%2, %3)"_s.arg(table).arg(id).arg(quoted(name));
}

QString idNameSign(const QString &table, int id, const QString &name, int sign)
{
    return u"insert into %1(id, name, sign) values (%2, %3, %4)"_s.arg(table)
        .arg(id)
        .arg(quoted(name))
        .arg(sign);
}

} // namespace

QStringList SeedStatements()
{
    QStringList s;

    // The system user; it holds every right, and its empty password is set at first use.
    s << u"insert into operator(loginid, password, name, contact, note, rights, houses) "
         "values ('sa', '', '系统用户', '', '', '', '')"_s;

    // Directions: the factor of a bill's quantities (1 normal, -1 return).
    s << idName(u"putinsign"_s, 1, u"收货"_s) << idName(u"putinsign"_s, -1, u"退货"_s);
    s << idName(u"takeoutsign"_s, 1, u"发货"_s) << idName(u"takeoutsign"_s, -1, u"退货"_s);

    // Costing methods by number: month pass, running balance, oldest first, newest first.
    s << idName(u"costing"_s, 0, u"月末一次加权平均法"_s)
      << idName(u"costing"_s, 1, u"移动加权平均法"_s) << idName(u"costing"_s, 2, u"先进先出法"_s)
      << idName(u"costing"_s, 3, u"后进先出法"_s);

    // The types new documents start with (Id 1), with their returns.
    s << idNameSign(u"buytype"_s, 1, u"采购收货"_s, 1)
      << idNameSign(u"buytype"_s, 2, u"采购退货"_s, -1);
    s << idNameSign(u"saletype"_s, 1, u"销售发货"_s, 1)
      << idNameSign(u"saletype"_s, 2, u"销售退货"_s, -1);
    s << idName(u"slorderfrmtype"_s, 1, u"普通订单"_s);

    s << u"insert into backup(typeid, backdir) values (0, '')"_s;

    s << pickList(0, u"计量单位"_s,
                  {u"个"_s, u"件"_s, u"只"_s, u"台"_s, u"套"_s, u"箱"_s, u"包"_s, u"盒"_s,
                   u"千克"_s, u"米"_s, u"升"_s});
    s << pickList(
        1, u"特殊字符"_s,
        {u"±"_s, u"×"_s, u"÷"_s, u"°"_s, u"℃"_s, u"Ω"_s, u"μ"_s, u"φ"_s, u"≤"_s, u"≥"_s, u"※"_s});
    s << pickList(2, u"信誉评价"_s, {u"优"_s, u"良"_s, u"中"_s, u"差"_s});
    s << pickList(3, u"付款方式"_s, {u"现金"_s, u"支票"_s, u"银行转帐"_s, u"汇票"_s, u"月结"_s});
    s << pickList(2002, u"品名"_s, {}) << pickList(2003, u"规格"_s, {})
      << pickList(2004, u"品牌"_s, {}) << pickList(2005, u"封装"_s, {});

    s << boolKey(0, false); // feedback form at exit
    s << boolKey(1, true);  // daily tip
    s << u"insert into keyvalue(keyid, value, vstr, vint, vfloat, vbool) "
         "values (2, '1', '', 0, 0, 1)"_s; // welcome page
    s << intKey(5, 0);                     // ware picker search field
    s << valueKey(6, u"2"_s);              // quantity decimals
    s << valueKey(7, u"4"_s);              // price decimals
    s << intKey(19, 0) << intKey(20, 0);   // price rules of order and sale lines
    s << u"insert into keyvalue(keyid, vstr, vint, vfloat, vbool) values (37, %1, 0, 0, 0)"_s.arg(
        quoted(defaultCaptions()));
    // Price sources: typed in for stock-in, the stock unit price for the others.
    s << intKey(2008, 0) << intKey(2009, 2) << intKey(2018, 2) << intKey(2019, 2);
    s << intKey(2015, 1); // negative stock: warn
    s << intKey(2037, 0) << intKey(2038, 0);
    s << boolKey(2040, false); // the same ware twice on one bill
    return s;
}
