// The elapsed-time text of the winner screen: HH:MM:SS, then "+Nzile" for
// whole days.
#pragma once

#include "state/state.h"

// Builds parts.character from `timp`, split into days, hours, minutes and
// seconds. A negative time is shown as 0.
void build_time_text(int32 timp, TimeParts& parts);
