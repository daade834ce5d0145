#pragma once

#include "core/Messages.h"

// No message box while a transaction is open: every other user's save could wait on one
// click. ShowMessage refuses such a box (not shown, told to the refusal hook) and answers
// it as if cancelled.

// Open database transactions of the calling thread; the database keeps the count.
int &OpenTransactionCount();
// Called with every refused box (by default a warning on the console); returns the
// previous hook. The tests make a refused box fail the test.
using RefusedMessageHook = std::function<void(const MsgRequest &)>;
RefusedMessageHook SetRefusedMessageHook(RefusedMessageHook hook);
