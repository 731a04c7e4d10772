// The game's window: an SDL2 window whose framebuffer the layer draws into at
// the screen's resolution, and the keyboard and mouse events that feed the
// input state.
#include <SDL.h>
#include <poll.h>

#include <cstdio>
#include <deque>
#include <string>
#include <vector>

#include "graphics/display.h"
#include "graphics/framebuffer_pages.h"
#include "graphics/input_queue.h"
#include "graphics/quit_signals.h"
#include "graphics/sdl/monitors.h"
#include "graphics/sdl/sdl_blit.h"
#include "graphics/sdl/sdl_keys.h"
#include "graphics/sdl/window_icon.h"
#include "graphics/sdl/x_video.h"
#include "graphics/sdl/x_window.h"

namespace gfx {
namespace {

class SdlDisplay final : public Display {
public:
    ~SdlDisplay() override { close(); }

    void connect() override { start_video(); }

    // The monitor that holds the pointer, chosen at the first question and
    // kept until the window closes, so the layout and the window agree.
    Size screen_size() override {
        if (!video_) {
            return {};
        }
        if (monitor_ < 0) {
            monitor_ = sdl::display_under_pointer();
            SDL_DisplayMode mode{};
            if (SDL_GetDesktopDisplayMode(monitor_, &mode) != 0 || SDL_GetDisplayBounds(monitor_, &bounds_) != 0) {
                fail();
            }
            monitor_size_ = {mode.w, mode.h};
            scale_ = scale_for_screen(mode.w, mode.h);
        }
        return logical_size(monitor_size_, scale_);
    }

    // The open window's scale: the one its picture is drawn at now.
    Scale scale() override { return window_ != nullptr ? placement_.scale : scale_; }

    PixelBuffer open(int width, int height, const char* title) override {
        start_video();
        const Size screen = screen_size();
        area_ = {width, height};
        full_screen_ = width == screen.width && height == screen.height;
        title_ = title != nullptr ? title : "";
        // Made hidden and shown once its framebuffer is there and mapped in:
        // that work, 15 ms at 3840x2160, then comes before the mapping, not
        // between the mapping and the first screen.
        window_ = create_window();
        take_surface();
        if (sdl::x11_of(window_, x_, x_window_)) {
            show_on_x();
        } else {
            SDL_ShowWindow(window_);
        }
        SDL_StartTextInput();
        if (x_ != nullptr) {
            sdl::stop_raw_pointer_events(x_);
            if (full_screen_) {
                monitors_.start(x_, x_window_);
            }
            // The window's first exposure comes with its mapping: taken now,
            // before anything is drawn, it costs nothing (the X server paints
            // it black) instead of showing 33 MB once the title is up.
            XSync(x_, False);
            take_events(true);
            // The window shows the layer's black canvas from now on.
            shown_ = true;
        }
        // The layer clears the framebuffer, and on X sends nothing of it
        // (opens_black): clearing it here too cost a pass over 33 MB at
        // 3840x2160, and sending it the X server's copy of all of it.
        return buffer_;
    }

    // On X the window is black from its mapping: its background.
    bool opens_black() const override { return x_ != nullptr; }

    void close() override {
        if (window_ != nullptr) {
            SDL_DestroyWindow(window_);
            window_ = nullptr;
        }
        surface_ = nullptr;
        monitor_ = -1;
        monitors_ = {};
        shown_ = false;
        x_ = nullptr;
        buffer_ = {};
        own_.clear();
        own_.shrink_to_fit();
        if (video_) {
            SDL_Quit();
            video_ = false;
        }
    }

    void present(const Rect* rects, int count) override {
        if (window_ == nullptr || surface_ == nullptr) {
            return;
        }
        if (!shown_) {
            // The first picture is shown whole: the window showed nothing
            // of its own before, and an exposure may have been passed over.
            shown_ = true;
            present_all();
            return;
        }
        rects_.clear();
        for (int i = 0; i < count; ++i) {
            const Rect drawn = clip(rects[i]);
            if (!direct_) {
                sdl::copy_converted(buffer_, drawn, *surface_, placement_.x, placement_.y);
            }
            const SDL_Rect out = sdl::on_surface(
                {drawn.x + placement_.x, drawn.y + placement_.y, drawn.w, drawn.h}, *surface_);
            if (out.w > 0 && out.h > 0) {
                rects_.push_back(out);
            }
        }
        if (!rects_.empty()) {
            // Fails only while a size change waits in the queue; its event
            // shows the whole area again.
            SDL_UpdateWindowSurfaceRects(window_, rects_.data(), static_cast<int>(rects_.size()));
        }
    }

    // Input reaches the game as on the headless display: one change at a
    // time, the next only when the game has seen the last and would wait.
    // Events that come together (a move and a press in one batch) are then
    // seen in their order, each by the polling pass it belongs to.
    // A look without a wait hands nothing over, so it takes only the events
    // already read from the X connection: the game looks a dozen times or
    // more for each event that comes, and a read of the connection for each
    // look was most of what a pointer move cost. The wait reads it.
    void pump(InputState& input, bool wait) override {
        take_events(false);
        if (!wait) {
            return;
        }
        while (!queue_.pending(input)) {
            wait_for_event();
            take_events(true);
        }
        queue_.deliver(input);
    }

    bool input_pending(const InputState& input) override {
        take_events(true);
        return queue_.pending(input);
    }

    void sleep_ms(int milliseconds) override {
        SDL_Delay(milliseconds > 0 ? static_cast<Uint32>(milliseconds) : 0);
    }

private:
    void start_video() {
        if (video_) {
            return;
        }
        sdl::start_x_video();
        video_ = true;
        // The X server gone (the session ends): the game saves and ends.
        XSetIOErrorHandler([](::Display*) -> int { gfx::end_game(Ending::display_lost); });
    }

    [[noreturn]] static void fail() { sdl::fail_to_open(); }

    [[noreturn]] static void quit_now() {
        // The close box ends the game at once; nothing is saved.
        SDL_Quit();
        gfx::end_game(Ending::closed);
    }

    SDL_Window* create_window() {
        SDL_Window* window = nullptr;
        if (full_screen_) {
            // Borderless over the whole monitor, asking the window manager for
            // full screen before it is shown. SDL's own switch to full screen
            // waits up to 100 ms for the window manager's answer, and all of
            // it where none runs: a third of the start-up. Resizable, so
            // that its size hints leave the window manager free to make it
            // full screen on another monitor, or on this one at a new size.
            window = SDL_CreateWindow(title_.c_str(), bounds_.x, bounds_.y, bounds_.w, bounds_.h,
                                      SDL_WINDOW_BORDERLESS | SDL_WINDOW_RESIZABLE | SDL_WINDOW_HIDDEN);
            if (window != nullptr) {
                sdl::ask_for_full_screen(window);
            }
        } else {
            window = SDL_CreateWindow(title_.c_str(), SDL_WINDOWPOS_UNDEFINED, SDL_WINDOWPOS_UNDEFINED,
                                      scale_.to_screen(area_.width), scale_.to_screen(area_.height),
                                      SDL_WINDOW_HIDDEN);
        }
        if (window == nullptr) {
            fail();
        }
        sdl::set_window_icon(window);
        sdl::paint_black_when_exposed(window);
        return window;
    }

    // The part of a rectangle of screen pixels that lies on the drawing.
    Rect clip(const Rect& rect) const {
        const int x1 = rect.x > 0 ? rect.x : 0;
        const int y1 = rect.y > 0 ? rect.y : 0;
        const int x2 = rect.x + rect.w < buffer_.width ? rect.x + rect.w : buffer_.width;
        const int y2 = rect.y + rect.h < buffer_.height ? rect.y + rect.h : buffer_.height;
        return {x1, y1, x2 - x1, y2 - y1};
    }

    // Shows the whole window: the drawing and the black around it.
    void present_all() {
        if (!direct_) {
            sdl::copy_converted(buffer_, {0, 0, buffer_.width, buffer_.height}, *surface_, placement_.x,
                                placement_.y);
        }
        // Fails only while a size change waits in the queue, as in present().
        SDL_UpdateWindowSurface(window_);
    }

    // Takes the window's framebuffer as it is now, and the place of the
    // logical area on it.
    void take_surface() {
        surface_ = SDL_GetWindowSurface(window_);
        if (surface_ == nullptr) {
            fail();
        }
        placement_ = fit_area(area_, scale_, {surface_->w, surface_->h});
        direct_ = surface_->format->format == SDL_PIXELFORMAT_XRGB8888 && surface_->pitch % 4 == 0;
        if (direct_) {
            // The layer draws straight into the window's framebuffer, at
            // every scale: there is no second copy of the picture.
            buffer_ = view_of({static_cast<std::uint32_t*>(surface_->pixels), surface_->w, surface_->h,
                               surface_->pitch / 4},
                              placement_);
            map_in_pages(surface_->pixels,
                         static_cast<std::size_t>(surface_->pitch) * static_cast<std::size_t>(surface_->h));
            own_.clear();
            own_.shrink_to_fit();
        } else {
            // A framebuffer of another pixel format: drawn here, converted there.
            const Size pixels = placement_.pixels;
            own_.assign(static_cast<std::size_t>(pixels.width) * static_cast<std::size_t>(pixels.height), 0);
            buffer_ = {own_.data(), pixels.width, pixels.height, pixels.width};
        }
    }

    // A pointer position in window pixels as the game's logical pixel: the
    // one drawn there (floor(screen / s) at whole factors), through the
    // picture's place on the window.
    int to_logical_x(int window) const { return placement_.scale.logical_at(window - placement_.x); }
    int to_logical_y(int window) const { return placement_.scale.logical_at(window - placement_.y); }

    // Handles every pending event: window events at once, input into the
    // queue the game is handed its changes from. With `read`, it first reads
    // what has come on the X connection; without, it costs no system call
    // when nothing was read before.
    void take_events(bool read) {
        // When the X connection has nothing new, this costs at most one
        // system call instead of the dozen of SDL's own look.
        if (x_ != nullptr && XEventsQueued(x_, read ? QueuedAfterReading : QueuedAlready) == 0 &&
            SDL_HasEvents(SDL_FIRSTEVENT, SDL_LASTEVENT) == SDL_FALSE) {
            return;
        }
        SDL_PumpEvents();
        SDL_Event event;
        bool monitors_changed = false;
        while (SDL_PeepEvents(&event, 1, SDL_GETEVENT, SDL_FIRSTEVENT, SDL_LASTEVENT) > 0) {
            if (monitors_.changed(event)) {
                monitors_changed = true;
            } else {
                handle(event);
            }
        }
        // With no window manager, the window follows its monitor itself;
        // its new size comes back as a size change.
        if (monitors_changed && window_ != nullptr) {
            monitors_.refit();
        }
    }

    // Maps the window and waits for the X server to map it, as SDL's own
    // showing does, but with the game's close request and quit signals
    // answered meanwhile. A window manager may never map it (openbox loses
    // the windows mapped while it starts); SDL's wait would then leave the
    // game deaf to Ctrl+C, to the logout's signal and to the close box for
    // good. A quit signal ends the wait; the layer answers it once the
    // window is open.
    void show_on_x() {
        XMapRaised(x_, x_window_);
        while ((SDL_GetWindowFlags(window_) & SDL_WINDOW_SHOWN) == 0 && !gfx::quit_signal_waiting()) {
            sleep_until_x_event();
            take_events(true);
        }
        // As SDL does: with no window manager to give it the keyboard.
        if ((SDL_GetWindowFlags(window_) & SDL_WINDOW_SHOWN) != 0 && !sdl::window_manager_running(x_)) {
            XSetInputFocus(x_, x_window_, RevertToNone, CurrentTime);
        }
    }

    // Sleeps until an event is there to take or a quit signal came (its
    // pipe); costs no CPU meanwhile. Straight on the X connection: SDL's own
    // wait answers every event that arrives during it with a wake-up message
    // to itself.
    void sleep_until_x_event() {
        if (XPending(x_) == 0 && SDL_HasEvents(SDL_FIRSTEVENT, SDL_LASTEVENT) == SDL_FALSE) {
            pollfd wake[2] = {{ConnectionNumber(x_), POLLIN, 0}, {gfx::quit_signal_fd(), POLLIN, 0}};
            poll(wake, 2, -1);
        }
    }

    // Sleeps until an event is there to take; a quit signal is answered.
    void wait_for_event() {
        if (x_ == nullptr) {
            while (SDL_WaitEventTimeout(nullptr, 100) == 0) {
                gfx::answer_quit_signal();
            }
            return;
        }
        sleep_until_x_event();
        // Events that came before a signal are taken first; the layer
        // answers it once the game has had them.
        if (XPending(x_) == 0 && SDL_HasEvents(SDL_FIRSTEVENT, SDL_LASTEVENT) == SDL_FALSE) {
            gfx::answer_quit_signal();
        }
    }

    // The window changed size (its monitor did, or it went full screen on
    // another), so SDL has dropped its framebuffer: the window takes the
    // logical area and scale a start on that monitor would have, and the
    // game, told so, draws its current screen again for them.
    void resized() {
        // The event can be older than the framebuffer (a full-screen window
        // reports its size once while it is made): then nothing was lost.
        SDL_Rect corner{0, 0, 1, 1};
        if (SDL_UpdateWindowSurfaceRects(window_, &corner, 1) == 0) {
            return;
        }
        surface_ = SDL_GetWindowSurface(window_);
        if (surface_ == nullptr) {
            fail();
        }
        // A full-screen window covers its monitor: the monitor's rule gives
        // the scale. A smaller window keeps the scale it has.
        const Size pixels{surface_->w, surface_->h};
        if (full_screen_) {
            monitor_size_ = pixels;
            scale_ = scale_for_screen(pixels.width, pixels.height);
        }
        area_ = logical_size(pixels, scale_);
        take_surface();
        SDL_FillRect(surface_, nullptr, 0);
        gfx::new_window_pixels(buffer_, placement_.scale, area_);
        queue_.push_resize();
        present_all();
        // The pointer, where it rests, now lies over another logical pixel.
        ::Window root = 0, child = 0;
        int root_x = 0, root_y = 0, x = 0, y = 0;
        unsigned int buttons = 0;
        if (x_ != nullptr && XQueryPointer(x_, x_window_, &root, &child, &root_x, &root_y, &x, &y, &buttons) == True &&
            x >= 0 && y >= 0 && x < surface_->w && y < surface_->h) {
            queue_.push_move(to_logical_x(x), to_logical_y(y));
        }
    }

    void handle(const SDL_Event& event) {
        switch (event.type) {
        case SDL_QUIT:
            quit_now();
        case SDL_WINDOWEVENT:
            if (window_ == nullptr || event.window.windowID != SDL_GetWindowID(window_)) {
                return;
            }
            if (event.window.event == SDL_WINDOWEVENT_CLOSE) {
                quit_now();
            } else if (event.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) {
                resized();
            } else if (event.window.event == SDL_WINDOWEVENT_EXPOSED && shown_) {
                present_all();
            }
            return;
        case SDL_KEYDOWN: {
            std::deque<std::int8_t> codes;
            keys_.key_down(event.key.keysym, codes);
            queue_.push_keys({codes.begin(), codes.end()});
            return;
        }
        case SDL_TEXTINPUT: {
            std::deque<std::int8_t> codes;
            keys_.text(event.text.text, codes);
            queue_.push_keys({codes.begin(), codes.end()});
            return;
        }
        case SDL_MOUSEMOTION: {
            queue_.push_move(to_logical_x(event.motion.x), to_logical_y(event.motion.y));
            return;
        }
        case SDL_MOUSEBUTTONDOWN:
            if (event.button.button == SDL_BUTTON_LEFT) {
                queue_.push_press(to_logical_x(event.button.x), to_logical_y(event.button.y));
            }
            return;
        default:
            return;
        }
    }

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
    ::Display* x_ = nullptr;  // SDL's X connection, when it runs on X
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

}  // namespace

std::unique_ptr<Display> make_sdl_display() {
    return std::make_unique<SdlDisplay>();
}

}  // namespace gfx
