/*
 * Copies settings read from the database into the process-wide display values, and gives the
 * server's clock through the current AppDatabase. LoadSettings fills the number formats first,
 * then the price rules, the captions, the company record and the remaining options.
 */
#include "core/Factory.h"

#include "core/Company.h"
#include "core/Database.h"
#include "core/DisplaySettings.h"
#include "core/KeyValue.h"
#include "core/Labels.h"
#include "core/SettingsKeys.h"

void TFactory::LoadFormats()
{
    // A missing or unreadable key keeps the default decimals rather than rounding
    // quantities and prices to whole numbers.
    QtyFormat = DecimalFormat(TKeyValue::GetInt(SettingsKey::QtyDecimals, DefaultDecimals));
    PriceFormat = DecimalFormat(TKeyValue::GetInt(SettingsKey::PriceDecimals, DefaultDecimals));
    // The amount picture is not read from a key: each load puts back two decimals.
    MoneyFormat = QStringLiteral("0.00");
}

void TFactory::LoadLabels()
{
    LoadCaptions(TLabels());
}

void TFactory::LoadSettings()
{
    LoadFormats();
    TKeyValue2 &kv = AppKeyValue2();
    OrderPriceRule = kv.GetInt(SettingsKey::OrderPriceRule);
    SalePriceRule = kv.GetInt(SettingsKey::SalePriceRule);
    LoadLabels();
    AppCompany().Load();
    NegativeStockPolicy = kv.GetInt(SettingsKey::NegativeStock);
    Setting2037 = kv.GetInt(SettingsKey::Setting2037);
    ClientSearchItem = kv.GetInt(SettingsKey::ClientSearchItem);
    PickerSearchItem = kv.GetInt(SettingsKey::PickerSearchItem);
    AllowRepeatWares = kv.GetBool(SettingsKey::AllowRepeatWares);
}

QDateTime TFactory::ServerNow()
{
    // Goes through AppDatabase, so a database put in place with SetAppDatabase supplies the time.
    return AppDatabase().ServerNow();
}

QDate TFactory::ServerDate()
{
    return ServerNow().date();
}
