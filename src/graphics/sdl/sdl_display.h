// The game's SDL window as the layer sees it: the window and its presenting
// (sdl_window.cpp) and the event loop that feeds the input state
// (sdl_events.cpp), with the state both read.
#pragma once

#include <SDL.h>
#include <X11/Xlib.h>

#include <cstdint>
#include <string>
#include <vector>

#include "graphics/display.h"
#include "graphics/input_queue.h"
#include "graphics/sdl/monitors.h"
#include "graphics/sdl/sdl_keys.h"

namespace gfx {

class SdlDisplay final : public Display {
public:
    ~SdlDisplay() override { close(); }

    // The window and presenting.
    void connect() override { start_video(); }
    Size screen_size() override;
    Scale scale() override;
    PixelBuffer open(int width, int height, const char* title) override;
    bool opens_black() const override;
    void close() override;
    void present(const Rect* rects, int count) override;

    // The event loop; input is taken while the window is open.
    void pump(InputState& input, bool wait) override;
    bool input_pending(const InputState& input) override;
    void sleep_ms(int milliseconds) override;

private:
    // The window and presenting.
    void start_video();
    [[noreturn]] static void fail();
    SDL_Window* create_window();
    void present_all();
    void take_surface();
    void resized();

    // The event loop.
    [[noreturn]] static void quit_now();
    int to_logical_x(int window) const;
    int to_logical_y(int window) const;
    void take_events(bool read);
    void show_on_x();
    void sleep_until_x_event();
    void wait_for_event();
    void handle(const SDL_Event& event);

    bool video_ = false;
    int monitor_ = -1;  // the SDL display the window opens on, once chosen
    SDL_Rect bounds_{};  // ... its place and size
    Size monitor_size_;  // ... its pixels
    Scale scale_;        // ... its scale, which the layout was made for
    Size area_;
    Placement placement_;  // of the logical area on the window
    bool full_screen_ = false;
    std::string title_;
    SDL_Window* window_ = nullptr;
    ::Display* x_ = nullptr;  // SDL's X connection while the window is open
    ::Window x_window_ = 0;   // ... and the window there
    sdl::MonitorWatch monitors_;
    SDL_Surface* surface_ = nullptr;
    bool shown_ = false;              // something was presented since open()
    bool direct_ = false;             // the layer draws into surface_ itself
    std::vector<std::uint32_t> own_;  // the drawing when it does not
    PixelBuffer buffer_;              // screen pixels
    std::vector<SDL_Rect> rects_;
    sdl::KeyTranslator keys_;
    InputQueue queue_;  // input taken from SDL, not yet handed to the game
};

}  // namespace gfx
