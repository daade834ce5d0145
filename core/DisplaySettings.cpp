/*
 * Defines the process-wide display values declared in the header, and a table that ties each
 * user-definable caption variable to its label key and its initial text. LoadCaptions walks that
 * table to fill the variables from a TLabels. ResetDisplaySettings walks it again to put back the
 * initial texts, alongside resetting the formats and options. IsPlaceholderCaption searches the
 * table's initial texts. The initial texts are written twice, in the table and in the variable
 * definitions, and must stay equal or a reset would not give back the start-up state.
 */
#include "core/DisplaySettings.h"

#include "core/Labels.h"

namespace {

// One row of the caption table, read by IsPlaceholderCaption, ResetDisplaySettings and
// LoadCaptions.
struct Caption
{
    // The global caption that LoadCaptions and ResetDisplaySettings overwrite.
    QString *value;
    // The name passed to TLabels::GetLabel.
    const char16_t *key;
    // The text the variable gets back on reset; also what IsPlaceholderCaption compares against.
    const char16_t *initial;
};

// The user-definable captions in load order: variable, caption key, initial text.
const Caption kCaptions[] = {
    {&LblWareS01, u"WareS01", u"货号"},
    {&LblWareS02, u"WareS02", u"品名"},
    {&LblWareS03, u"WareS03", u"助查码"},
    {&LblWareS04, u"WareS04", u"规格"},
    {&LblWareS05, u"WareS05", u"品牌"},
    {&LblWareS06, u"WareS06", u"封装"},
    {&LblWareS07, u"WareS07", u"条码"},
    {&LblWareS08, u"WareS08", u"vWareS08"},
    {&LblWareS09, u"WareS09", u"vWareS09"},
    {&LblWareS10, u"WareS10", u"vWareS10"},
    {&LblWareS11, u"WareS11", u"vWareS11"},
    {&LblWareS12, u"WareS12", u"基本单位"},
    {&LblWareF01, u"WareF01", u"vWareF01"},
    {&LblWareF02, u"WareF02", u"vWareF02"},
    {&LblWareF03, u"WareF03", u"vWareF03"},
    {&LblWareF04, u"WareF04", u"vWareF04"},
    {&LblWareF05, u"WareF05", u"vWareF05"},
    {&LblWareColor, u"WareColorLabel", u"颜色"},
    {&LblWareSize, u"WareSizeLabel", u"材料"},
    {&LblWareProp, u"WarePropLabel", u"图号"},
    {&LblClient, u"Client", u"客户"},
    {&LblClientLookId, u"ClientLookId", u"助查码"},
    {&LblClientName, u"Clientname", u"客户名称"},
    {&LblClientLinkman, u"ClientLinkman", u"联系人"},
    {&LblClientTel, u"ClientTel", u"联系电话"},
    {&LblClientFax, u"ClientFax", u"传真号码"},
    {&LblClientAddr, u"ClientAddr", u"联系地址"},
    {&LblClientZip, u"ClientZip", u"邮编"},
    {&LblClientUrl, u"ClientUrl", u"网址"},
    {&LblClientEmail, u"ClientEmail", u"电子信箱"},
    {&LblClientLawman, u"ClientLawman", u"法人代表"},
    {&LblClientTaxId, u"ClientTaxId", u"税号"},
    {&LblClientBank, u"ClientBank", u"开户银行"},
    {&LblClientBankId, u"ClientBankId", u"银行帐号"},
    {&LblClientNote, u"ClientNote", u"备注"},
};

} // namespace

// A caption counts only when it equals some initial text that starts with an ASCII character,
// which among the rows holds only for the "v…" names: "vWareS08" gives true, "货号" matches a row
// but starts above 0x7F and gives false, and any other text gives false.
bool IsPlaceholderCaption(const QString &caption)
{
    // The placeholders are the only initial captions in Latin letters.
    for (const Caption &c : kCaptions)
        if (caption == QStringView(c.initial) && QStringView(c.initial).front().unicode() < 0x80)
            return true;
    return false;
}

// The number and the clause both say 500 and must be changed together.
const int TopRows = 500;
const QString TopRowsClause = QStringLiteral(" limit 500 ");

// Both pictures start with DefaultDecimals decimals, the same default TFactory::LoadFormats falls
// back to when its key is missing.
QString QtyFormat = DecimalFormat(DefaultDecimals);
QString PriceFormat = DecimalFormat(DefaultDecimals);
QString MoneyFormat = QStringLiteral("0.00");

int OrderPriceRule = 0;
int SalePriceRule = 0;
int NegativeStockPolicy = 0;
int Setting2037 = 0;
int ClientSearchItem = 0;
int PickerSearchItem = 0;
bool AllowRepeatWares = false;

QString LblWareS01 = QStringLiteral("货号"), LblWareS02 = QStringLiteral("品名"),
        LblWareS03 = QStringLiteral("助查码"), LblWareS04 = QStringLiteral("规格"),
        LblWareS05 = QStringLiteral("品牌"), LblWareS06 = QStringLiteral("封装"),
        LblWareS07 = QStringLiteral("条码"), LblWareS08 = QStringLiteral("vWareS08"),
        LblWareS09 = QStringLiteral("vWareS09"), LblWareS10 = QStringLiteral("vWareS10"),
        LblWareS11 = QStringLiteral("vWareS11"), LblWareS12 = QStringLiteral("基本单位");
QString LblWareF01 = QStringLiteral("vWareF01"), LblWareF02 = QStringLiteral("vWareF02"),
        LblWareF03 = QStringLiteral("vWareF03"), LblWareF04 = QStringLiteral("vWareF04"),
        LblWareF05 = QStringLiteral("vWareF05");
QString LblWareColor = QStringLiteral("颜色"), LblWareSize = QStringLiteral("材料"),
        LblWareProp = QStringLiteral("图号");
QString LblClient = QStringLiteral("客户"), LblClientLookId = QStringLiteral("助查码"),
        LblClientName = QStringLiteral("客户名称"), LblClientLinkman = QStringLiteral("联系人"),
        LblClientTel = QStringLiteral("联系电话"), LblClientFax = QStringLiteral("传真号码"),
        LblClientAddr = QStringLiteral("联系地址"), LblClientZip = QStringLiteral("邮编"),
        LblClientUrl = QStringLiteral("网址"), LblClientEmail = QStringLiteral("电子信箱"),
        LblClientLawman = QStringLiteral("法人代表"), LblClientTaxId = QStringLiteral("税号"),
        LblClientBank = QStringLiteral("开户银行"), LblClientBankId = QStringLiteral("银行帐号"),
        LblClientNote = QStringLiteral("备注");

const QString LblCategory = QStringLiteral("分类");
const QString LblLocation = QStringLiteral("货位");
const QString LblMinQty = QStringLiteral("库存下限");
const QString LblMaxQty = QStringLiteral("库存上限");
const QString LblInPrice = QStringLiteral("入库参考价");
const QString LblOutPrice = QStringLiteral("出库参考价");
const QString LblBatchNo = QStringLiteral("批号");

// A negative count is taken as zero: DecimalFormat(3) is "0.000", DecimalFormat(-2) is "0.".
QString DecimalFormat(int digits)
{
    return QStringLiteral("0.") + QString(qMax(digits, 0), QLatin1Char('0'));
}

// Puts back every value the definitions above start with, so a test can begin from the start-up
// state after another test has loaded settings.
void ResetDisplaySettings()
{
    QtyFormat = DecimalFormat(DefaultDecimals);
    PriceFormat = DecimalFormat(DefaultDecimals);
    MoneyFormat = QStringLiteral("0.00");
    OrderPriceRule = SalePriceRule = NegativeStockPolicy = 0;
    Setting2037 = ClientSearchItem = PickerSearchItem = 0;
    AllowRepeatWares = false;
    for (const Caption &c : kCaptions)
        *c.value = QString::fromUtf16(c.initial);
}

// Overwrites every user-definable caption with what the list returns for its key, in table order;
// nothing from an earlier load survives.
void LoadCaptions(const TLabels &labels)
{
    for (const Caption &c : kCaptions)
        *c.value = labels.GetLabel(QString::fromUtf16(c.key));
}
