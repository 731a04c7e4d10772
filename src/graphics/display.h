// The back-end interface of the graphics layer: where the canvas is shown and
// where input comes from. Two back ends implement it: the SDL2 window
// (sdl/sdl_display.cpp) and the in-memory display of the tests (headless/).
#pragma once

#include <cstdint>
#include <deque>
#include <memory>

namespace gfx {

struct Size {
    int width = 0;
    int height = 0;
};

struct Rect {
    int x = 0, y = 0, w = 0, h = 0;  // w, h > 0 for a non-empty rectangle
};

// Pixels the layer draws into: 0x00RRGGBB, row by row, `pitch` pixels a row.
struct PixelBuffer {
    std::uint32_t* pixels = nullptr;
    int width = 0;
    int height = 0;
    int pitch = 0;
};

// What the back ends write and the input functions read.
struct InputState {
    std::deque<std::int8_t> keys;  // key codes, oldest first
    int mouse_x = 0;
    int mouse_y = 0;
    bool left_press = false;  // the latest left press, until clearmouseclick
};

class Display {
public:
    virtual ~Display() = default;

    // The drawing area a full-screen window would have (after any HiDPI
    // scaling); valid before open().
    virtual Size screen_size() = 0;
    // Opens the window with a drawing area of width x height and returns the
    // pixel buffer to draw into; it stays valid until close(). On failure the
    // back end reports it on the console and ends the process with code 1.
    virtual PixelBuffer open(int width, int height, const char* title) = 0;
    virtual void close() = 0;
    // Shows the changed rectangles of the pixel buffer.
    virtual void present(const Rect* rects, int count) = 0;
    // Takes in pending events. With `wait` (the game has seen everything so
    // far), hands the next change of input to `input`, blocking until one
    // has arrived: one change per wait, in the order they were made.
    virtual void pump(InputState& input, bool wait) = 0;
    // Whether a change waits to be handed over, so that pump(input, true)
    // would not block (for a caller that must never wait).
    virtual bool input_pending(const InputState&) { return false; }
    // delay(): a pause of that many milliseconds.
    virtual void sleep_ms(int milliseconds) = 0;
};

// Installs the back end that the graphics functions use from now on and
// returns the previous one. The layer does not own it.
Display* use_display(Display* display);
Display* current_display();

// The SDL2 window back end (sdl/), which the game's main installs.
std::unique_ptr<Display> make_sdl_display();

}  // namespace gfx
