// The native windows' shared wait (see queued_display.h).
#include "graphics/queued_display.h"

#include "graphics/quit_signals.h"

namespace gfx {

void QueuedDisplay::pump(InputState& input, bool wait) {
    take_events(false);
    if (wait) {
        while (!queue_.pending(input) && !ending_recorded() && !lost_) wait_for_event();
        if (queue_.pending(input)) {
            queue_.deliver(input);
            return;
        }
    }
    // A wait that nothing more can end ends at once.
    end_if_lost(input, wait);
}

bool QueuedDisplay::input_pending(const InputState& input) {
    take_events(true);
    // Asked for a quit signal: a loss met meanwhile goes first, as in a wait.
    end_if_lost(input, false);
    return queue_.pending(input);
}

// A lost display ends the game once the keys that came before the loss are
// taken.
void QueuedDisplay::end_if_lost(const InputState& input, bool waiting) {
    if (lost_ && !queue_.pending(input) && (waiting || input.keys.empty())) record_ending(Ending::display_lost);
}

}  // namespace gfx
