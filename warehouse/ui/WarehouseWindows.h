#pragma once

#include "shell/Mall.h"

#include <functional>

using TWindowRegistrar = std::function<void(TMallWindow window, TWindowOpener opener)>;

// Registers the warehouse windows through `registerWindow` (the facade's, at start-up)
// and installs the warehouse's hooks (printing the shortage dialog, the ware grid's
// properties and category dialog) and its ready report templates.
void RegisterWarehouseWindows(const TWindowRegistrar &registerWindow);
