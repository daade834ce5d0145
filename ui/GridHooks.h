#pragma once

#include <functional>

class TzdDBGrid;

// Rights asked by the grid's menu actions: 10004 export, 10006 saving a layout, 10008
// column choice. The check is the operator's (shows its own refusal message and returns
// false); until one is installed everything is allowed.
using TRightCheck = std::function<bool(int right)>;
TRightCheck SetGridRightCheck(TRightCheck check);
// Asks the installed check; a refusal ends the calling action silently (EAbort).
void GridCheckRight(int right);

// The exports of a grid, supplied by the export unit: to an Excel file, to an HTML file,
// and the export wizard. Unset hooks do nothing.
struct TGridExportHooks
{
    std::function<void(TzdDBGrid &)> toExcel;
    std::function<void(TzdDBGrid &)> toHtml;
    std::function<void(TzdDBGrid &)> wizard;
};
TGridExportHooks &GridExportHooks();
