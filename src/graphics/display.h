// The back-end interface of the graphics layer: where the canvas is shown and
// where input comes from. The native Wayland window (wayland/), the native X
// window (x11/) and the in-memory display of the tests (headless/) implement
// it.
#pragma once

#include <cstdint>
#include <deque>
#include <memory>
#include <span>
#include <string>

namespace gfx {

struct Size {
    int width = 0;
    int height = 0;
    bool operator==(const Size&) const = default;
};

struct Rect {
    int x = 0, y = 0, w = 0, h = 0;  // w, h > 0 for a non-empty rectangle
    bool operator==(const Rect&) const = default;
};

// The part of `rect` inside (0, 0)-(size): w or h <= 0 where none is.
inline Rect clipped(const Rect& rect, Size size) {
    const int x1 = rect.x > 0 ? rect.x : 0, y1 = rect.y > 0 ? rect.y : 0;
    const int x2 = rect.x + rect.w < size.width ? rect.x + rect.w : size.width;
    const int y2 = rect.y + rect.h < size.height ? rect.y + rect.h : size.height;
    return {x1, y1, x2 - x1, y2 - y1};
}

// The smallest rectangle holding both.
inline Rect bounding(const Rect& a, const Rect& b) {
    const int x1 = a.x < b.x ? a.x : b.x, y1 = a.y < b.y ? a.y : b.y;
    const int x2 = a.x + a.w > b.x + b.w ? a.x + a.w : b.x + b.w;
    const int y2 = a.y + a.h > b.y + b.h ? a.y + a.h : b.y + b.h;
    return {x1, y1, x2 - x1, y2 - y1};
}

inline bool contains(const Rect& outer, const Rect& inner) {
    return inner.x >= outer.x && inner.y >= outer.y && inner.x + inner.w <= outer.x + outer.w &&
           inner.y + inner.h <= outer.y + outer.h;
}

// The factor s = num / den between the game's logical pixels and the
// screen's: logical pixel x covers screen pixels floor(x s) to
// floor((x + 1) s) - 1, so neighbouring pixels tile without gaps or overlaps.
struct Scale {
    int num = 1;
    int den = 1;

    bool unit() const { return num == den; }
    double factor() const { return static_cast<double>(num) / den; }
    // floor(x s) and floor(x / s), kept inside int.
    int to_screen(std::int64_t x) const { return clamp(floor_div(x * num, den)); }
    int to_logical(std::int64_t x) const { return clamp(floor_div(x * den, num)); }
    // The logical pixel whose screen pixels include screen pixel x: the
    // largest with floor(logical s) <= x, that is ceil((x + 1) / s) - 1. At
    // whole factors this is floor(x / s); at others floor(x / s) can name
    // the pixel before the one drawn there, or one that covers no pixel.
    int logical_at(std::int64_t x) const { return clamp(-floor_div(-(x + 1) * den, num) - 1); }
    bool operator==(const Scale&) const = default;

private:
    static std::int64_t floor_div(std::int64_t a, std::int64_t b) {
        const std::int64_t q = a / b;
        return (a % b != 0 && (a < 0) != (b < 0)) ? q - 1 : q;
    }
    static int clamp(std::int64_t v) {
        return static_cast<int>(v < INT32_MIN ? INT32_MIN : v > INT32_MAX ? INT32_MAX : v);
    }
};

// Whether a logical area has a shape the game's screens are whole on: from
// 0.86 to 4.32 times as wide as high, and at least 850 pixels wide.
bool whole_shape(Size area);
// The screen pixels the game lays out on: the whole screen where the area
// it gives (below) has such a shape; on the others (upright screens, very
// wide strips) the largest box whose area has one, centred, the rest black.
Rect layout_box(Size screen);
// The factor for a screen of width x height, taken from the rows H of its
// layout box: for 768 rows or more, floor(4 H / 1080) / 4 and at least 1
// (1.25 at 1440 rows, 1.5 at 1800, 2 at 2160); below 768 rows H / 768, so
// the logical area stays 768 rows high.
Scale scale_for_screen(int width, int height);
// The logical area of a screen of `screen` pixels at `scale`: its layout
// box's size / s, floored.
Size logical_size(Size screen, Scale scale);

// Pixels the layer draws into: 0x00RRGGBB, row by row, `pitch` pixels a row.
struct PixelBuffer {
    std::uint32_t* pixels = nullptr;
    int width = 0;
    int height = 0;
    int pitch = 0;
};

// Where a logical area is drawn on a screen: at `scale`, its top-left
// corner at screen pixel (x, y), covering `pixels`.
struct Placement {
    Scale scale;
    int x = 0, y = 0;
    Size pixels;

    // The logical pixel drawn at screen pixel (screen_x, screen_y), as a
    // pointer position there names it.
    int logical_x(std::int64_t screen_x) const { return scale.logical_at(screen_x - x); }
    int logical_y(std::int64_t screen_y) const { return scale.logical_at(screen_y - y); }
};
// The placement of a logical `area`, laid out at `laid_out` for the screen
// it opened on, on a screen of `screen` pixels: where that scale still gives
// the same area, the start-up's own (at the layout box's corner, top-left on
// the screens the layout was made for); a window of just the area's pixels,
// all of it; elsewhere the largest factor min(W / width, H / height) that
// shows all of it, centred.
Placement fit_area(Size area, Scale laid_out, Size screen);
// The part of `screen` a placement covers, as pixels of its own.
PixelBuffer view_of(const PixelBuffer& screen, const Placement& placement);

// What the back ends write and the input functions read.
struct InputState {
    std::deque<std::int8_t> keys;  // key codes, oldest first
    int mouse_x = 0;
    int mouse_y = 0;
    bool left_press = false;  // the latest left press, until clearmouseclick
    bool resized = false;     // the drawing area changed size, until clearresized
};

// What a desktop knows the window by besides its title: the app id of its
// desktop entry (Wayland's app id; X's class where the program's own name
// cannot be read) and its icon, a PNG (none: the desktop's own).
struct WindowIdentity {
    std::string app_id;
    std::span<const unsigned char> icon_png;
};

class Display {
public:
    virtual ~Display() = default;

    // Opens the connection to the display server, once; later calls do
    // nothing. Where it cannot, the back end records why
    // (record_ending(Ending::cannot_open, ...)) and returns.
    virtual void connect() {}
    // The logical drawing area a full-screen window would have (the screen
    // divided by scale()); valid after connect(), before open().
    virtual Size screen_size() = 0;
    // Opens the window with a logical drawing area of width x height and
    // returns the screen pixels to draw into (at least the area times
    // scale()); they stay valid until close(), at the place
    // pixels_to_draw() last gave, if it moved them. On failure the back end
    // records the ending as connect() does and returns no pixels.
    virtual PixelBuffer open(int width, int height, const char* title) = 0;
    // Given before each open(): what the window is known by.
    virtual void identify(const WindowIdentity&) {}
    // Screen pixels per logical pixel; valid after connect() or open().
    virtual Scale scale() { return {}; }
    virtual void close() = 0;
    // Whether the window open() made shows black on the screen already, so
    // that the layer's clearing of it to black needs nothing sent.
    virtual bool opens_black() const { return false; }
    // Shows the changed rectangles (in screen pixels) of the pixel buffer:
    // at once, or (a back end that gathers them into one picture) before
    // the game next waits or sleeps.
    virtual void present(const Rect* rects, int count) = 0;
    // Asked before each drawing: where the pixels open() returned are now,
    // or null while they stay where they were. A back end whose display
    // server may still read what was shown hands over other pixels of the
    // same size that hold the same picture.
    virtual std::uint32_t* pixels_to_draw() { return nullptr; }
    // Takes in pending events. With `wait` (the game has seen everything so
    // far), hands the next change of input to `input`, blocking until one
    // has arrived or an ending is recorded: one change per wait, in the
    // order they were made.
    virtual void pump(InputState& input, bool wait) = 0;
    // Whether a change waits to be handed over, so that pump(input, true)
    // would not block (for a caller that must never wait).
    virtual bool input_pending(const InputState&) { return false; }
    // delay(): a pause of that many milliseconds.
    virtual void sleep_ms(int milliseconds) = 0;
};

// For a back end whose open window has new pixels of another size or scale
// (its monitor changed size, it went to another monitor, the output's scale
// changed): the layer draws from now on into `screen`, a logical area of
// `area` at `scale`, in new pixels the back end hands over black (all of
// them, the bars outside the area too). The back end shows them itself,
// reports `area` from screen_size() from now on, and tells the game with a
// resize change of its input, upon which the game clears its area, lays its
// screen out again for the new size and draws it.
void new_window_pixels(PixelBuffer screen, Scale scale, Size area);

// Installs the back end that the graphics functions use from now on and
// returns the previous one. The layer does not own it.
Display* use_display(Display* display);
Display* current_display();

// Opens the current back end's display (Display::connect()); throws
// GameEnded where it cannot.
void connect_display();
// What the windows opened from now on are known by (Display::identify).
void set_window_identity(WindowIdentity identity);

// The game's window back end, chosen for the desktop it runs on (choice/).
std::unique_ptr<Display> make_window_display();
// The native X window over xcb (x11/).
std::unique_ptr<Display> make_x11_display();

}  // namespace gfx
