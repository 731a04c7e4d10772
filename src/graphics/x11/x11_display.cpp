// The game's native X window: the canvas draws straight into the window's
// pixels at the monitor's resolution, put on the window once per presented
// frame and only where they changed; keys, the pointer, the window
// manager's requests and the monitors' changes feed the input state and the
// endings it records. No request of a screen change waits for an answer.
#include <poll.h>
#include <time.h>
#include <xcb/randr.h>
#include <xcb/xcbext.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <memory>
#include <vector>

#include "graphics/display.h"
#include "graphics/queued_display.h"
#include "graphics/quit_signals.h"
#include "graphics/x11/connection.h"
#include "graphics/x11/frame.h"
#include "graphics/x11/image.h"
#include "graphics/x11/keyboard.h"
#include "graphics/x11/monitors.h"
#include "graphics/x11/pointer.h"
#include "graphics/x11/window.h"

namespace gfx {
namespace {

class X11Display final : public QueuedDisplay {
public:
    ~X11Display() override {
        close();
        keyboard_.release();
        connection_.close();
    }

    void connect() override {
        if (connection_.is_open()) return;
        xcb_randr_get_monitors_cookie_t monitors{};
        if (!connection_.open([&] { monitors = monitors_.ask(connection_); })) {
            record_ending(Ending::cannot_open, connection_.why());
            return;
        }
        monitors_.take(connection_, monitors);
        if (connection_.lost()) lost();
    }

    // The monitor that holds the pointer, chosen at the first question and
    // kept until the window closes, so the layout and the window agree.
    Size screen_size() override {
        if (!connection_.is_open()) return {};
        if (monitor_.w <= 0) {
            if (const x11::Monitor* m = monitors_.under(connection_.pointer_x, connection_.pointer_y)) monitor_ = m->box;
            monitor_size_ = {monitor_.w, monitor_.h};
            scale_ = scale_for_screen(monitor_.w, monitor_.h);
        }
        return logical_size(monitor_size_, scale_);
    }

    Scale scale() override { return window_.id() != 0 ? placement_.scale : scale_; }

    void identify(const WindowIdentity& identity) override { identity_ = identity; }

    PixelBuffer open(int width, int height, const char* title) override {
        connect();
        if (!connection_.is_open() || connection_.lost()) return {};
        const Size screen = screen_size();
        area_ = {width, height};
        full_screen_ = width == screen.width && height == screen.height;
        const Rect box = full_screen_ ? monitor_
                                      : Rect{monitor_.x, monitor_.y, scale_.to_screen(width), scale_.to_screen(height)};
        if (!window_.make(connection_, box, full_screen_, title != nullptr ? title : "", identity_)) {
            lost();
            return {};
        }
        if (full_screen_ && connection_.randr) {
            xcb_randr_select_input(connection_.c, window_.id(),
                                   XCB_RANDR_NOTIFY_MASK_SCREEN_CHANGE | XCB_RANDR_NOTIFY_MASK_CRTC_CHANGE |
                                       XCB_RANDR_NOTIFY_MASK_OUTPUT_CHANGE);
            monitors_.of_window(box);
        }
        // Made before the window maps, and drawn into: the first picture
        // comes with the mapping.
        if (!image_.make(connection_, window_.id(), {box.w, box.h})) {
            record_ending(Ending::cannot_open, Failure::no_memory);
            return {};
        }
        place();
        pending_.clear();
        exposed_ = false;
        settled_ = false;
        return view_;
    }

    // Nothing of the window shows before its first picture, and after it
    // the server paints black wherever it exposes the window.
    bool opens_black() const override { return true; }

    void close() override {
        if (window_.id() == 0) return;
        image_.release();
        window_.destroy();
        pending_.clear();
        view_ = {};
        monitor_ = {};
        if (!connection_.lost()) xcb_flush(connection_.c);
    }

    // Gathered into one picture, put when the game next waits or sleeps:
    // what it draws before then (a button lit under the pointer on a new
    // screen) goes with the same frame.
    void present(const Rect* rects, int count) override {
        if (window_.id() == 0) return;
        for (int i = 0; i < count; ++i) {
            pending_.add({rects[i].x + placement_.x, rects[i].y + placement_.y, rects[i].w, rects[i].h}, image_.size());
        }
    }

    void sleep_ms(int milliseconds) override {
        show_pending();
        if (!flush()) return;
        timespec pause{milliseconds / 1000, (milliseconds % 1000) * 1000000L};
        if (milliseconds > 0) nanosleep(&pause, nullptr);
    }

private:
    static constexpr auto kPendingAtMost = std::chrono::milliseconds(16);

    // While opening: the game has no input from the display to take yet.
    static void lost() { record_ending(Ending::display_lost); }

    // False, with the loss recorded, when the connection is lost.
    bool flush() {
        if (!connection_.lost() && xcb_flush(connection_.c) > 0) return true;
        lose_display();
        return false;
    }

    // The view of the logical area on the window's pixels.
    void place() {
        const PixelBuffer whole = image_.pixels();
        placement_ = fit_area(area_, scale_, {whole.width, whole.height});
        view_ = view_of(whole, placement_);
    }

    // Puts the frame gathered so far. The first maps the window instead:
    // the server exposes all of it, and that exposure puts the picture.
    // While the window is being sized over its monitor, nothing is put: the
    // old picture would land in the corner of the sized window, and stay
    // there until the new one is drawn.
    void show_pending() {
        if (window_.id() == 0) return;
        if (!window_.map_asked()) {
            window_.map();
            pending_.clear();
            flush();
            return;
        }
        if (pending_.empty() || placing_) return;
        image_.put(pending_.rects().data(), static_cast<int>(pending_.rects().size()));
        pending_.clear();
        if (!flush()) return;
        if (exposed_ && !settled_) {
            // The first picture is on its way: now the background, the
            // keymap and the arrow, which it need not wait for.
            settled_ = true;
            window_.paint_black_when_exposed();
            x11::show_arrow(connection_.c, connection_.screen, window_.id());
            if (!keyboard_.loaded()) keyboard_.load(connection_.c);
        }
    }

    void take_events(bool read) override { take(read); }

    // Handles what has come: with `read`, what waits on the socket too.
    // True when anything came.
    bool take(bool read) {
        // A game kept busy by a stream of input still shows its drawing a
        // frame later at the latest.
        if (!pending_.empty() && x11::Frame::Clock::now() - pending_.since() >= kPendingAtMost) show_pending();
        bool any = false;
        for (;;) {
            while (xcb_generic_event_t* event =
                       read ? xcb_poll_for_event(connection_.c) : xcb_poll_for_queued_event(connection_.c)) {
                any = true;
                handle(*event);
                std::free(event);
            }
            if (connection_.lost()) {
                lose_display();
                return any;
            }
            take_pointer_reply();
            if (!monitors_changed_) return any;
            monitors_changed_ = false;
            refit();
        }
    }

    // Sleeps until the server, or a quit signal, wakes it; costs no CPU
    // meanwhile.
    void wait_for_event() override {
        show_pending();
        if (!flush() || take(false) || ending_recorded()) return;
        pollfd wake[2] = {{xcb_get_file_descriptor(connection_.c), POLLIN, 0}, {quit_signal_fd(), POLLIN, 0}};
        poll(wake, 2, -1);
        take(true);
        // Events that came before a signal are taken first; the layer
        // answers it once the game has had them. A display lost meanwhile
        // goes first.
        if (queue_.empty() && !display_lost()) answer_quit_signal();
    }

    void handle(const xcb_generic_event_t& event) {
        const std::uint8_t type = event.response_type & 0x7F;
        const xcb_window_t window = window_.id();
        switch (type) {
        case XCB_EXPOSE: {
            const auto& e = reinterpret_cast<const xcb_expose_event_t&>(event);
            if (e.window != window) return;
            exposed_ = true;
            pending_.add({e.x, e.y, e.width, e.height}, image_.size());
            return;
        }
        case XCB_CONFIGURE_NOTIFY: {
            const auto& e = reinterpret_cast<const xcb_configure_notify_event_t&>(event);
            if (e.window != window) return;
            window_.configured({e.x, e.y, e.width, e.height});
            placing_ = false;
            if (Size{e.width, e.height} != image_.size()) resized({e.width, e.height});
            return;
        }
        case XCB_MAP_NOTIFY:
            // As a window manager would: the keyboard goes to the new window.
            if (reinterpret_cast<const xcb_map_notify_event_t&>(event).window == window &&
                !connection_.window_manager) {
                xcb_set_input_focus(connection_.c, XCB_INPUT_FOCUS_NONE, window, XCB_CURRENT_TIME);
            }
            return;
        case XCB_KEY_PRESS: {
            const auto& e = reinterpret_cast<const xcb_key_press_event_t&>(event);
            if (!keyboard_.loaded()) keyboard_.load(connection_.c);
            const std::vector<std::int8_t> codes = keyboard_.codes(e.detail, e.state);
            if (!codes.empty()) queue_.push_keys(codes);
            return;
        }
        case XCB_BUTTON_PRESS: {
            const auto& e = reinterpret_cast<const xcb_button_press_event_t&>(event);
            if (e.detail == 1) queue_.push_press(placement_.logical_x(e.event_x), placement_.logical_y(e.event_y));
            return;
        }
        case XCB_MOTION_NOTIFY: {
            const auto& e = reinterpret_cast<const xcb_motion_notify_event_t&>(event);
            queue_.push_move(placement_.logical_x(e.event_x), placement_.logical_y(e.event_y));
            return;
        }
        case XCB_ENTER_NOTIFY: {
            const auto& e = reinterpret_cast<const xcb_enter_notify_event_t&>(event);
            queue_.push_move(placement_.logical_x(e.event_x), placement_.logical_y(e.event_y));
            return;
        }
        case XCB_CLIENT_MESSAGE:
            client_message(reinterpret_cast<const xcb_client_message_event_t&>(event));
            return;
        case XCB_MAPPING_NOTIFY:
            if (reinterpret_cast<const xcb_mapping_notify_event_t&>(event).request != XCB_MAPPING_POINTER &&
                keyboard_.loaded()) {
                keyboard_.load(connection_.c);
            }
            return;
        default:
            if (connection_.randr && (type == connection_.randr_first_event + XCB_RANDR_SCREEN_CHANGE_NOTIFY ||
                                      type == connection_.randr_first_event + XCB_RANDR_NOTIFY)) {
                monitors_changed_ = true;
            }
            return;
        }
    }

    void client_message(const xcb_client_message_event_t& e) {
        const x11::Atoms& a = connection_.atoms;
        if (e.type != a.wm_protocols || e.format != 32) return;
        if (e.data.data32[0] == a.wm_delete_window) {
            // The close box ends the game at once; nothing is saved.
            record_ending(Ending::closed);
            return;
        }
        if (e.data.data32[0] == a.net_wm_ping) {
            xcb_client_message_event_t pong = e;
            pong.response_type = XCB_CLIENT_MESSAGE;
            pong.window = connection_.root;
            xcb_send_event(connection_.c, 0, connection_.root,
                           XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY | XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT,
                           reinterpret_cast<const char*>(&pong));
        }
    }

    // The window has another size (its monitor changed size, it went full
    // screen on another, or it was sized): the logical area and scale a
    // start on such a monitor would have, new black pixels, and the game,
    // told so, draws its current screen again for them. Until it has, the
    // server shows the window black (its bit gravity forgets the old
    // picture).
    void resized(Size pixels) {
        // A full-screen window covers its monitor: the monitor's rule gives
        // the scale. A smaller window keeps the scale it has.
        if (full_screen_) {
            monitor_size_ = pixels;
            scale_ = scale_for_screen(pixels.width, pixels.height);
        }
        area_ = logical_size(pixels, scale_);
        if (!image_.make(connection_, window_.id(), pixels)) {
            lose_display();
            return;
        }
        place();
        new_window_pixels(view_, placement_.scale, area_);
        queue_.push_resize();
        pending_.clear();
        pending_.add({0, 0, pixels.width, pixels.height}, image_.size());
        // The pointer, where it rests, now lies over another logical
        // pixel: asked now, its answer taken when it comes.
        pointer_asked_ = true;
        pointer_cookie_ = xcb_query_pointer(connection_.c, window_.id());
    }

    void take_pointer_reply() {
        if (!pointer_asked_) return;
        void* reply = nullptr;
        xcb_generic_error_t* error = nullptr;
        if (xcb_poll_for_reply(connection_.c, pointer_cookie_.sequence, &reply, &error) == 0) return;
        pointer_asked_ = false;
        std::free(error);
        auto* p = static_cast<xcb_query_pointer_reply_t*>(reply);
        const Size size = image_.size();
        if (p != nullptr && p->same_screen != 0 && p->win_x >= 0 && p->win_y >= 0 && p->win_x < size.width &&
            p->win_y < size.height) {
            queue_.push_move(placement_.logical_x(p->win_x), placement_.logical_y(p->win_y));
        }
        std::free(p);
    }

    // With no window manager, moves and sizes the full-screen window over
    // its monitor after a change of the monitors, so that it stays full
    // screen there; its new size comes back as a ConfigureNotify, and until
    // then the server shows it black. A window manager keeps its full-screen
    // windows on their monitors itself.
    void refit() {
        if (!full_screen_ || window_.id() == 0) return;
        xcb_connection_t* c = connection_.c;
        const xcb_get_selection_owner_cookie_t owner = xcb_get_selection_owner(c, connection_.atoms.wm_selection);
        monitors_.query(connection_);
        if (xcb_get_selection_owner_reply_t* reply = xcb_get_selection_owner_reply(c, owner, nullptr)) {
            connection_.window_manager = reply->owner != XCB_NONE;
            std::free(reply);
        }
        if (connection_.window_manager) return;
        const Rect box = window_.box();
        const x11::Monitor* m = monitors_.of_window(box);
        if (m != nullptr && m->box != box) {
            window_.place(m->box);
            placing_ = true;
            flush();
        }
    }

    x11::Connection connection_;
    x11::Monitors monitors_;
    x11::Window window_;
    x11::Image image_;
    x11::Keyboard keyboard_;
    WindowIdentity identity_;
    Rect monitor_;       // the monitor the window opens on, once chosen
    Size monitor_size_;  // ... its pixels
    Scale scale_;        // ... its scale, which the layout was made for
    Size area_;
    bool full_screen_ = false;
    Placement placement_;  // of the logical area on the window
    PixelBuffer view_;
    x11::Frame pending_;  // drawn, not put yet (window pixels)
    bool exposed_ = false;  // the server has exposed the window
    bool settled_ = false;  // ... and its first picture went out
    bool monitors_changed_ = false;
    bool placing_ = false;  // sized or moved, its ConfigureNotify not come yet
    bool pointer_asked_ = false;
    xcb_query_pointer_cookie_t pointer_cookie_{};
};

}  // namespace

std::unique_ptr<Display> make_x11_display() { return std::make_unique<X11Display>(); }

}  // namespace gfx
