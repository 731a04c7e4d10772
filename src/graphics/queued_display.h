// The part the native windows share: input held in an InputQueue, handed to
// the game one change at a time, and the wait for the next change, which an
// ending (a close request, a lost display, a quit signal) also ends.
#pragma once

#include "graphics/display.h"
#include "graphics/input_queue.h"

namespace gfx {

class QueuedDisplay : public Display {
public:
    void pump(InputState& input, bool wait) final;
    bool input_pending(const InputState& input) final;

protected:
    // Takes in what has come: with `read`, what waits on the connection too.
    virtual void take_events(bool read) = 0;
    // Shows what was drawn, then sleeps until the display server, a timer of
    // the back end or a quit signal wakes it, and takes in what came;
    // records the quit signal where nothing else did.
    virtual void wait_for_event() = 0;
    // The display server is gone. What came from it before is still the
    // game's: the loss is handed over once the game has taken that input.
    void lose_display() { lost_ = true; }
    bool display_lost() const { return lost_; }

    InputQueue queue_;

private:
    void end_if_lost(const InputState& input, bool waiting);

    bool lost_ = false;
};

}  // namespace gfx
