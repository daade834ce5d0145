#pragma once

#include "core/Messages.h"

// An information box with the text exactly as given (ShowInfo frames it).
inline void Tell(const QString &text)
{
    ShowMessage({MsgKind::Information, MsgButtons::Ok, text, {}});
}
