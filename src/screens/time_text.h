// The elapsed-time text of the winner screen: HH:MM:SS, then "+Nzile" for
// whole days.
#pragma once

#include "state/state.h"

// Splits `timp` into parts.zile/ore/minute/sec and builds parts.character.
// A negative time is shown as 0.
void build_time_text(int32 timp, TimeParts& parts);
