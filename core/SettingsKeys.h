#pragma once

// Numbers of the rows of table keyvalue. Each key lives in one column for all its readers
// and writers (see the comment of each).
namespace SettingsKey {
enum : int {
    FeedbackPrompt = 0,         // Vbool
    DailyTipPrompt = 1,         // Vbool
    StartPrompt = 2,            // [Value] (GetStartPrompt: Vbool)
    CategoryTreeShown = 3,      // Vbool, pickers of purchasing and sales
    ReferencePanelShown = 4,    // Vbool, pickers of purchasing and sales
    PickerSearchItem = 5,       // Vint, search field of the ware ledger's picker
    QtyDecimals = 6,            // [Value]
    PriceDecimals = 7,          // [Value]
    PickerSearchRowShown = 8,   // Vbool, "高级搜索" of the ware ledger's picker
    PickerAutoHide = 9,         // Vbool, "自动隐藏" of every line picker
    OrderPriceRule = 19,        // Vint
    SalePriceRule = 20,         // Vint
    LastDistrict = 24,          // Vint
    LastCategory = 36,          // Vint
    Captions = 37,              // Vstr, "name=caption" lines
    InPriceSource = 2008,       // Vint
    OutPriceSource = 2009,      // Vint
    BatchNoCaption = 2014,      // [Value]
    NegativeStock = 2015,       // Vint
    MovePriceSource = 2018,     // Vint
    RegulatePriceSource = 2019, // Vint
    Setting2037 = 2037,         // Vint
    ClientSearchItem = 2038,    // Vint
    AllowRepeatWares = 2040,    // Vbool
    LastAutoBackup = 2041,      // [Value], the day of the last automatic backup
};
} // namespace SettingsKey
