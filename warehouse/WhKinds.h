#pragma once

// The four warehouse document kinds, stated once.

#include "core/docs/DocKind.h"

#include <QList>

// Bill kinds, also the navigation codes of the bill windows.
enum TWhBillKindId {
    BillKindPutin = 17,
    BillKindTakeout = 18,
    BillKindMove = 19,
    BillKindRegulate = 20
};

// The warehouse kinds; the first call also adds them to the document kinds.
const QList<TDocKind> &WhKinds();
// Throws std::invalid_argument for a number that is not a warehouse kind.
const TDocKind &WhKind(int id);
