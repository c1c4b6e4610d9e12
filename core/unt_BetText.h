#pragma once
// The few bet-text conversions the indicator library needs, in one place.
#include "unt_CurLotDef.h"

#include <QString>

namespace dv {

// Bet text -> bitmap record (conversion errors reach the caller).
TBinChipF BetTextToChip(const QString& text);

} // namespace dv
