// The X screen as the performance driver sees it: pixels read back from the
// server, and pointer, button and key events sent through XTest.
#pragma once

#include <chrono>
#include <cstdint>

namespace perf {

// A closed pixel rectangle: left <= x <= right, top <= y <= bottom.
struct Box {
    int left = 0, top = 0, right = 0, bottom = 0;
    int centre_x() const { return (left + right) / 2; }
    int centre_y() const { return (top + bottom) / 2; }
};

// Screen colours as the X server holds them: 0xRRGGBB.
constexpr std::uint32_t x_green = 0x00AA00;
constexpr std::uint32_t x_yellow = 0xFFFF55;

class XScreen {
public:
    XScreen();  // the display named by DISPLAY
    ~XScreen();
    XScreen(const XScreen&) = delete;
    XScreen& operator=(const XScreen&) = delete;

    bool ok() const { return dpy_ != nullptr; }
    int width() const;
    int height() const;

    std::uint32_t pixel(int x, int y) const;
    // Whether any pixel of `box` has exactly `colour`.
    bool has_colour(const Box& box, std::uint32_t colour) const;

    // Polls until the condition holds; false when `limit` passes first.
    bool wait_pixel(int x, int y, std::uint32_t colour, std::chrono::milliseconds limit) const;
    bool wait_colour(const Box& box, std::uint32_t colour, std::chrono::milliseconds limit) const;
    bool wait_no_colour(const Box& box, std::uint32_t colour, std::chrono::milliseconds limit) const;

    void move(int x, int y) const;
    void click() const;  // left button down and up where the pointer is
    void key(unsigned long keysym) const;

private:
    void* dpy_;  // the Xlib Display, kept out of this header
};

// A bare Xlib window over the whole screen that takes pointer, key and
// button events and does nothing else: the least any X program pays for
// them on this machine. Runs until killed.
int run_reference_window();

}  // namespace perf
