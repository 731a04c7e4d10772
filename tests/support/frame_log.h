// Every picture an X server's screen goes through while a test watches: the
// Damage extension reports each drawing on the root window and the windows
// on it, and the picture is read with the server held, so that no drawing
// falls in the middle of it. No picture is guessed at by waiting a while:
// each one the server showed long enough for a reply is recorded.
#pragma once

#include <chrono>
#include <functional>
#include <string>
#include <vector>

#include "image.h"
#include "x_display.h"

namespace xtest {

class FrameLog {
public:
    // Watches the screen of `display` from now on; ok() says whether it can.
    explicit FrameLog(const std::string& display);
    ~FrameLog();
    FrameLog(const FrameLog&) = delete;
    FrameLog& operator=(const FrameLog&) = delete;

    bool ok() const { return damage_ != 0; }
    // Reads `area` (clipped to the screen) after each change, from the
    // first one on, until `done` holds for a picture or `patience` has
    // passed; true if it held.
    bool record_until(const Box& area, const std::function<bool(const Image&)>& done,
                      std::chrono::milliseconds patience = 10s);
    // The pictures read so far, oldest first.
    const std::vector<Image>& frames() const { return frames_; }

private:
    // Whether a change came (events already read and those waiting).
    bool take_changes();

    Screen screen_;
    unsigned long damage_ = 0;
    int damage_event_ = 0;
    std::vector<Image> frames_;
};

}  // namespace xtest
