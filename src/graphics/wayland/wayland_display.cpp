// The game's native Wayland window: the canvas draws straight into its
// shared-memory buffer at the output's pixels, laid out by the same rule as
// on an X screen of those pixels; keys, the pointer and the compositor's
// requests feed the input state and the endings it records.
#include <time.h>

#include <chrono>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "graphics/display.h"
#include "graphics/queued_display.h"
#include "graphics/quit_signals.h"
#include "graphics/wayland/connection.h"
#include "graphics/wayland/keyboard.h"
#include "graphics/wayland/pointer.h"
#include "graphics/wayland/wayland_display.h"
#include "graphics/wayland/window.h"

namespace gfx {
namespace {

class WaylandDisplay final : public QueuedDisplay {
public:
    explicit WaylandDisplay(wl_display* answered) : answered_(answered) {}

    ~WaylandDisplay() override {
        if (answered_ != nullptr) wl_display_disconnect(answered_);
        close();
        keyboard_.release();
        pointer_.release();
        connection_.close();
    }

    void connect() override {
        if (connection_.is_open()) return;
        // Set first: the seat's capabilities come with the globals.
        connection_.on_seat = [this](std::uint32_t capabilities) { seat_changed(capabilities); };
        connection_.outputs.on_change = [this](const wl::Output&) {
            if (window_.is_open()) window_.outputs_changed();
        };
        if (!connection_.open(std::exchange(answered_, nullptr))) {
            record_ending(Ending::cannot_open, Failure::compositor_silent);
        }
    }

    // The output the compositor is likely to open the window on (with one
    // output, the one there is), chosen at the first question and kept
    // until the window closes, so the layout and the window agree.
    Size screen_size() override {
        if (!connection_.is_open()) return {};
        if (screen_.width <= 0) {
            if (const wl::Output* out = connection_.outputs.first()) {
                screen_ = out->pixels;
                guess_scale_ = out->scale;
            }
            // An output that has not told its mode: the commonest screen.
            if (screen_.width <= 0 || screen_.height <= 0) screen_ = {1920, 1080};
            scale_ = scale_for_screen(screen_.width, screen_.height);
        }
        return logical_size(screen_, scale_);
    }

    Scale scale() override { return window_.is_open() ? placement_.scale : scale_; }

    void identify(const WindowIdentity& identity) override { app_id_ = identity.app_id; }

    PixelBuffer open(int width, int height, const char* title) override {
        connect();
        if (!connection_.is_open()) return {};
        const Size screen = screen_size();
        area_ = {width, height};
        const bool full_screen = width == screen.width && height == screen.height;
        // A plain window of the area's pixels at the laid-out scale.
        const Size units{scale_.to_screen(width) / guess_scale_, scale_.to_screen(height) / guess_scale_};
        // Told inside libwayland's dispatch: recorded, and handed to the game
        // once the dispatch has returned.
        window_.on_close = [] { record_ending(Ending::closed); };
        if (!window_.open(connection_, full_screen, units, title != nullptr ? title : "", app_id_, guess_scale_)) {
            lost();
            return {};
        }
        window_.make_buffer();
        place();
        shown_ = false;
        return view_;
    }

    // Its buffers start black, and nothing shows before the first picture.
    bool opens_black() const override { return true; }

    void close() override {
        if (!window_.is_open()) return;
        window_.close();
        pending_.clear();
        view_ = {};
        screen_ = {};
    }

    void present(const Rect* rects, int count) override {
        if (!window_.is_open()) return;
        if (!shown_) {
            // The first picture maps the window, whole.
            shown_ = true;
            window_.show(nullptr, 0);
            return;
        }
        // Shown when the game next waits: what it draws before then (a
        // button lit under the pointer on a new screen) goes into the same
        // buffer and the same picture, where showing each at once would
        // need a second buffer while the compositor still holds the first.
        if (pending_.empty()) pending_since_ = Clock::now();
        for (int i = 0; i < count; ++i) {
            pending_.push_back({rects[i].x + placement_.x, rects[i].y + placement_.y, rects[i].w, rects[i].h});
        }
    }

    std::uint32_t* pixels_to_draw() override {
        if (!window_.is_open() || !window_.free_buffer_for_drawing()) {
            if (!connection_.is_open() || wl_display_get_error(connection_.display) != 0) lost();
            return nullptr;
        }
        place();
        return view_.pixels;
    }

    void sleep_ms(int milliseconds) override {
        show_pending();
        if (!connection_.flush()) {
            lost();
            return;
        }
        timespec pause{milliseconds / 1000, (milliseconds % 1000) * 1000000L};
        if (milliseconds > 0) nanosleep(&pause, nullptr);
    }

private:
    static void lost() { record_ending(Ending::display_lost); }

    void seat_changed(std::uint32_t capabilities) {
        if ((capabilities & WL_SEAT_CAPABILITY_KEYBOARD) != 0) {
            keyboard_.attach(connection_.seat, &queue_);
        } else {
            keyboard_.release();
        }
        if ((capabilities & WL_SEAT_CAPABILITY_POINTER) != 0) {
            wl::Pointer::Hooks hooks;
            hooks.push = [this](double sx, double sy, bool press) { pointer_at(sx, sy, press); };
            hooks.scale = [this] { return window_.arrow_scale(); };
            pointer_.attach(connection_.seat, connection_.seat_version, connection_.compositor, connection_.shm,
                            std::move(hooks));
        } else {
            pointer_.release();
        }
    }

    // The view of the logical area on the buffer drawn into.
    void place() {
        const PixelBuffer whole = window_.buffer();
        placement_ = fit_area(area_, scale_, {whole.width, whole.height});
        view_ = view_of(whole, placement_);
    }

    // A pointer position in surface units as the game's logical pixel: the
    // one drawn under it, through the picture's place on the buffer.
    void pointer_at(double sx, double sy, bool press) {
        const Scale units = window_.pixels_per_unit();
        const auto to_pixel = [&](double v) { return static_cast<std::int64_t>(v * units.num / units.den); };
        const int x = placement_.logical_x(to_pixel(sx));
        const int y = placement_.logical_y(to_pixel(sy));
        if (press) {
            queue_.push_press(x, y);
        } else {
            queue_.push_move(x, y);
        }
        last_sx_ = sx;
        last_sy_ = sy;
        pointer_known_ = true;
    }

    // Answers the compositor's events once all that came are in: every
    // configure acked is followed by a commit, at once where the pixels
    // stay (a new scale over the same pixels shows the same picture: the
    // layout comes from the pixels alone), and other pixels get a buffer
    // of their own.
    void settle() {
        switch (window_.due()) {
        case wl::Window::Due::nothing:
            return;
        case wl::Window::Due::commit:
            // What is drawn goes with it, unless it is drawn under the cover.
            if (pending_.empty() || window_.covered()) {
                window_.show_again();
            } else {
                show_pending();
            }
            break;
        case wl::Window::Due::new_buffer:
            refit();
            break;
        }
        pointer_.rescale();
    }

    // The window should now have other pixels (a new mode, a move to
    // another output): a new buffer of them, with the logical area and
    // scale a start there would have, and the game, told so, draws its
    // current screen again for them. Meanwhile the window is black: the
    // compositor would show the old picture in a corner of the new size
    // for as long as the game takes to draw.
    void refit() {
        if (shown_) window_.show_black();
        window_.make_buffer();
        pending_.clear();
        const PixelBuffer fresh = window_.buffer();
        screen_ = {fresh.width, fresh.height};
        scale_ = scale_for_screen(screen_.width, screen_.height);
        area_ = logical_size(screen_, scale_);
        place();
        new_window_pixels(view_, placement_.scale, area_);
        queue_.push_resize();
        if (shown_) {
            pending_.assign(1, Rect{0, 0, fresh.width, fresh.height});
            pending_since_ = Clock::now();
        }
        // The pointer, where it rests, now lies over another logical pixel.
        if (pointer_known_) pointer_at(last_sx_, last_sy_, false);
    }

    void take_events(bool read) override {
        // A game kept busy by a stream of input still shows its drawing a
        // frame later at the latest.
        if (!pending_.empty() && Clock::now() - pending_since_ >= kPendingAtMost) show_pending();
        if (!connection_.dispatch(read)) {
            lost();
            return;
        }
        settle();
    }

    // Shows what was drawn, then the arrow if the pointer lacks it.
    void show_pending() {
        if (!window_.is_open()) return;
        if (!pending_.empty()) {
            window_.show(pending_.data(), static_cast<int>(pending_.size()));
            pending_.clear();
        }
        pointer_.catch_up();
    }

    // Sleeps until the compositor, the key repeat or a quit signal wakes it.
    // A compositor that reads the shown buffer until the next one comes
    // (sway's software renderer) keeps a second one in use while the game
    // draws; once the game has rested a second, the one it released goes,
    // and a resting game holds one buffer (33 MB at 3840x2160, not 66).
    void wait_for_event() override {
        show_pending();
        const int repeat = keyboard_.repeat_fd();
        bool rested = false;
        if (!connection_.wait(quit_signal_fd(), repeat, window_.has_spare() ? kSpareMs : -1, &rested)) {
            lost();
            return;
        }
        settle();
        if (rested) {
            window_.drop_spare();
            return;
        }
        keyboard_.repeat();
        if (queue_.empty()) answer_quit_signal();
    }

    static constexpr int kSpareMs = 1000;
    using Clock = std::chrono::steady_clock;
    static constexpr auto kPendingAtMost = std::chrono::milliseconds(16);

    wl_display* answered_ = nullptr;  // the chooser's connection, until connect()
    wl::Connection connection_;
    wl::Window window_;
    wl::Keyboard keyboard_;
    wl::Pointer pointer_;
    std::string app_id_;
    Size screen_;
    Scale scale_;  // the scale the layout was made for
    int guess_scale_ = 1;
    Size area_;
    Placement placement_;
    PixelBuffer view_;
    bool shown_ = false;
    std::vector<Rect> pending_;  // drawn, not shown yet (in buffer pixels)
    Clock::time_point pending_since_;
    double last_sx_ = 0, last_sy_ = 0;
    bool pointer_known_ = false;
};

}  // namespace

std::unique_ptr<Display> make_wayland_display(wl_display* answered) {
    return std::make_unique<WaylandDisplay>(answered);
}

}  // namespace gfx
