#pragma once

#include <QString>

class TLabels;

// Process-wide display settings, loaded by TFactory::LoadSettings at start-up and after the
// options dialog. They hold their initial values until then (ResetDisplaySettings restores
// them, for tests).

// Row cap of list statements; it goes at the end of a statement (or of a parenthesised
// member of a union).
extern const int TopRows;           // 500
extern const QString TopRowsClause; // " limit 500 "

// Pictures for FormatFloat/RoundByFormat: quantities and prices "0." + the decimals of keys
// 6 and 7 ("0.00000000" until loaded, and kept so when a key is missing), amounts "0.00".
extern QString QtyFormat;
extern QString PriceFormat;
extern QString MoneyFormat;

extern int OrderPriceRule;      // key 19
extern int SalePriceRule;       // key 20
extern int NegativeStockPolicy; // key 2015: 0 不关心, 1 提醒, 2 不允许
extern int Setting2037;         // key 2037
extern int ClientSearchItem;    // key 2038
extern int PickerSearchItem;    // key 5
extern bool AllowRepeatWares;   // key 2040

// Captions the user may replace (keyvalue row 37).
extern QString LblWareS01, LblWareS02, LblWareS03, LblWareS04, LblWareS05, LblWareS06, LblWareS07,
    LblWareS08, LblWareS09, LblWareS10, LblWareS11, LblWareS12;
extern QString LblWareF01, LblWareF02, LblWareF03, LblWareF04, LblWareF05;
extern QString LblWareColor, LblWareSize, LblWareProp;
extern QString LblClient, LblClientLookId, LblClientName, LblClientLinkman, LblClientTel,
    LblClientFax, LblClientAddr, LblClientZip, LblClientUrl, LblClientEmail, LblClientLawman,
    LblClientTaxId, LblClientBank, LblClientBankId, LblClientNote;

// Fixed captions.
extern const QString LblCategory; // 分类
extern const QString LblLocation; // 货位
extern const QString LblMinQty;   // 库存下限
extern const QString LblMaxQty;   // 库存上限
extern const QString LblInPrice;  // 入库参考价
extern const QString LblOutPrice; // 出库参考价
extern const QString LblBatchNo;  // 批号

// Decimals of quantities and prices until the settings are loaded.
inline constexpr int DefaultDecimals = 8;

// "0." followed by n zeros.
QString DecimalFormat(int digits);

// Whether the caption is the placeholder of a custom ware field nobody has named yet
// ("vWareS08").
bool IsPlaceholderCaption(const QString &caption);

// Sets the user-definable captions from the list (the caption key itself where it has none).
void LoadCaptions(const TLabels &labels);
void ResetDisplaySettings();
