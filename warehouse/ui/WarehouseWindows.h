#pragma once

#include "ui/Mall.h"

#include <functional>

using TWindowRegistrar = std::function<void(TMallWindow window, TWindowOpener opener)>;
// Opens the bill of a kind on its id (the facade's, at start-up).
using TBillShower = std::function<int(int kind, QWidget *owner, int id)>;

// Registers the warehouse windows through `registerWindow` (the facade's, at start-up)
// and installs the warehouse's hooks (printing the shortage dialog, the report windows
// opening the bill behind a row through `openBill`, the ware grid's properties and
// category dialog, whose 设置 runs `editCatas`) and its ready report templates.
void RegisterWarehouseWindows(const TWindowRegistrar &registerWindow,
                              const TBillShower &openBill = {},
                              const std::function<bool()> &editCatas = {});
