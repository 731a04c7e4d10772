// The headless back end: an in-memory pixel buffer, input from a script of
// steps run one event at a time whenever the game waits, and a virtual clock.
#pragma once

#include <cstdint>
#include <deque>
#include <functional>
#include <vector>

#include "graphics/display.h"

namespace headless {

struct Step {
    enum class Kind { keys, move, press, seconds, check, signal, resize };
    explicit Step(Kind k) : kind(k) {}
    Kind kind;
    std::vector<std::int8_t> codes;  // keys: pushed together as one event
    int x = 0, y = 0;                // move; resize: the new width and height
    bool on_screen = false;          // move: (x, y) in screen pixels
    int seconds = 0;                 // seconds
    int signal = 0;                  // signal: as if it had come from outside
    std::function<void()> check;     // check
};

class HeadlessDisplay final : public gfx::Display {
public:
    // A screen whose logical area is width x height, drawn at `scale`.
    HeadlessDisplay(int width, int height, gfx::Scale scale = {});
    // A monitor of `screen` pixels: a full-screen window has the logical
    // area and scale a start on it has, placed as the window back ends
    // place it.
    explicit HeadlessDisplay(gfx::Size screen);

    gfx::Size screen_size() override { return screen_; }
    gfx::Scale scale() override { return scale_; }
    gfx::PixelBuffer open(int width, int height, const char* title) override;
    void close() override { open_ = false; }
    void present(const gfx::Rect*, int) override {}  // the tests read the buffer itself
    void pump(gfx::InputState& input, bool wait) override;
    void sleep_ms(int milliseconds) override;

    std::deque<Step> script;
    std::int64_t start_seconds = 0;
    std::int64_t seconds_passed = 0;
    std::int64_t delayed_ms = 0;
    int waits = 0;

    std::int64_t now() const { return start_seconds + seconds_passed + delayed_ms / 1000; }
    bool is_open() const { return open_; }
    int width() const { return width_; }  // of the screen pixels
    int height() const { return height_; }
    const std::uint32_t* pixels() const { return pixels_.data(); }
    const gfx::Placement& placement() const { return placement_; }
    // The screen becomes width x height pixels under the open window, as a
    // monitor that changes size: the window takes the logical area and
    // scale a start on it would have, cleared, and the game is told.
    void resize_screen(int width, int height);

private:
    // The pixels become a monitor's of width x height, the window full
    // screen on them: returns the pixels of its logical area.
    gfx::PixelBuffer cover_screen(int width, int height);

    gfx::Size monitor_;  // of the monitor, where the screen is one
    gfx::Size screen_;
    gfx::Scale scale_;
    int width_, height_;
    std::vector<std::uint32_t> pixels_;
    gfx::Size area_;  // of the open window
    gfx::Placement placement_;  // of that area on the pixels
    bool open_ = false;
};

}  // namespace headless
