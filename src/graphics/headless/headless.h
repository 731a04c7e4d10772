// The headless display: an in-memory canvas with scripted input and a virtual
// clock, for tests and benchmarks. The real game code runs on it unchanged.
//
// A script is a list of steps. Whenever the game waits for input (it has seen
// every event so far and polls again), the next steps run: checks run at once,
// and the next input event is delivered, one event per wait, so a move is
// seen before the press that follows it. When the game waits and the script
// has nothing left, ScriptEnded is thrown so a test can never hang.
//
//   headless::Session s(1026, 793);
//   s.move(100, 560).press().check([&] { EXPECT_EQ(s.pixel(0, 0), 0u); }).key(27);
//   EXPECT_EQ(alegere_joc(), 1);
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>

#include "graphics/display.h"

namespace headless {

struct ScriptEnded : std::runtime_error {
    ScriptEnded() : std::runtime_error("the game waits for input but the script has ended") {}
};

enum class Font {
    fixed,  // every glyph a filled box, metrics from a table (layout tests)
    real,   // the game's embedded faces (pixel tests of real text, snapshots)
};

// Test-font metrics: every character of `size` is fixed_char_width(size)
// pixels wide and fixed_text_height(size) pixels high, the same in both faces.
// Sizes 3..8: heights 32, 42, 47, 53, 66, 80; widths 12, 20, 24, 26, 32, 40.
int fixed_char_width(int size);
int fixed_text_height(int size);

struct Options {
    Font font = Font::fixed;
    bool open_window = true;          // open a window of the canvas size at once
    std::int64_t start_seconds = 1'000'000;  // calendar clock at the start
    // Screen pixels per logical pixel: the session's size is the logical
    // area the game sees, its pixels are the screen's (gfx::scale_for_screen
    // gives the factor a real screen gets).
    gfx::Scale scale{};
};

class Session {
public:
    // Installs the headless display with a logical area of width x height
    // (the screen size the game sees) at options.scale and the virtual
    // clock; the destructor puts the previous display, clock and font back.
    Session(int width, int height, Options options = {});
    // A full-screen window on a monitor of `screen` pixels, as the game
    // opens it there: the logical area and scale a start on that monitor
    // has (gfx::logical_size, gfx::scale_for_screen; options.scale is not
    // used), placed on the screen as the window back ends place it.
    explicit Session(gfx::Size screen, Options options = {});
    ~Session();
    Session(const Session&) = delete;
    Session& operator=(const Session&) = delete;

    // ---- Script steps (each returns *this to chain) ----
    Session& key(int code);                // one key code: 27, '5', ...
    Session& keys(const std::string& text);  // each byte as a key code
    Session& arrow(int code);              // 0 then code (72 up, 75 left, 77 right, 80 down)
    Session& move(int x, int y);           // pointer moves to (x, y)
    Session& press();                      // left press at the pointer
    Session& click(int x, int y);          // move(x, y) then press()
    // The pointer moves to screen pixel (x, y): the game is told the
    // logical pixel drawn there, as the window back ends tell it.
    Session& move_on_screen(int x, int y);
    Session& seconds(int s);               // calendar clock advances s seconds
    Session& check(std::function<void()> fn);  // runs when the game next waits
    // A quit signal (SIGTERM, ...) comes while the game waits, as a real one
    // would: the handler's note and wake-up, answered by the next query.
    Session& signal(int number);
    // The screen becomes width x height pixels while the game waits, as a
    // monitor changing size: the area and scale of a start on it
    // (gfx::scale_for_screen), cleared, and the game told (isresized).
    Session& resize(int width, int height);

    // ---- Reading the screen (in screen pixels) ----
    int width() const;
    int height() const;
    gfx::Scale scale() const;
    // Where the window's logical area lies on the screen's pixels.
    gfx::Placement placement() const;
    std::uint32_t pixel(int x, int y) const;  // 0x00RRGGBB
    // True when every pixel of the closed rectangle [x1..x2] x [y1..y2] is `rgb`.
    bool all(int x1, int y1, int x2, int y2, std::uint32_t rgb) const;
    bool save_png(const std::string& path) const;

    // ---- State ----
    bool window_open() const;
    std::int64_t now_seconds() const;        // virtual calendar clock
    std::int64_t delayed_ms() const;         // total of delay() calls
    int waits() const;                       // times the game has waited
    bool script_done() const;                // every step has run

private:
    void start(const Options& options);

    struct Impl;
    std::unique_ptr<Impl> impl_;
};

// 0x00RRGGBB of a game colour number (0-15 palette, else 0x00BBGGRR).
std::uint32_t rgb(int color);

}  // namespace headless
