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
    // A lost display ends the game once the keys that came before the loss
    // are taken; a wait that nothing more can end ends it at once.
    if (lost_ && !queue_.pending(input) && (wait || input.keys.empty())) record_ending(Ending::display_lost);
}

bool QueuedDisplay::input_pending(const InputState& input) {
    take_events(true);
    return queue_.pending(input);
}

}  // namespace gfx
