// The native windows' shared wait (see queued_display.h).
#include "graphics/queued_display.h"

#include "graphics/quit_signals.h"

namespace gfx {

void QueuedDisplay::pump(InputState& input, bool wait) {
    take_events(false);
    if (!wait) return;
    while (!queue_.pending(input) && !ending_recorded()) wait_for_event();
    if (queue_.pending(input)) queue_.deliver(input);
}

bool QueuedDisplay::input_pending(const InputState& input) {
    take_events(true);
    return queue_.pending(input);
}

}  // namespace gfx
