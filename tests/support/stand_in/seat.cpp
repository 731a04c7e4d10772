// The stand-in's seat: a keyboard whose keymap is xkbcommon's default (evdev
// rules, pc105, us), sent as a memfd, with no repeat, and a pointer; both
// played by the test.
#include <linux/input-event-codes.h>
#include <sys/mman.h>
#include <unistd.h>
#include <wayland-server-protocol.h>

#include <algorithm>
#include <cstring>
#include <ctime>

#include "support/stand_in/state.h"

namespace xtest::stand_in {
namespace {

// The monotonic clock in milliseconds, cut to the 32 bits an event's time has, so it wraps after
// about 49.7 days. A reading of 12 s and 345678901 ns gives 12000 + 345 = 12345.
std::uint32_t now_ms() {
    timespec t{};
    clock_gettime(CLOCK_MONOTONIC, &t);
    return static_cast<std::uint32_t>(t.tv_sec * 1000 + t.tv_nsec / 1000000);
}

State* state_of(wl_resource* resource) { return static_cast<State*>(wl_resource_get_user_data(resource)); }

// Taken out of its list when it goes.
void unlisted(std::vector<wl_resource*>& list, wl_resource* resource) { std::erase(list, resource); }

void send_keymap(State& st, wl_resource* keyboard) {
    const int fd = memfd_create("stand-in-keymap", MFD_CLOEXEC);
    if (fd < 0) return;
    // c_str() ends in a zero, so size() + 1 bytes can be read: a text of 10 characters is written
    // and announced as 11.
    const std::size_t size = st.keymap.size() + 1;  // with its closing zero
    // After a short or failed write no keymap event goes out, so a client never maps half a text.
    if (write(fd, st.keymap.c_str(), size) == static_cast<ssize_t>(size)) {
        wl_keyboard_send_keymap(keyboard, WL_KEYBOARD_KEYMAP_FORMAT_XKB_V1, fd, static_cast<std::uint32_t>(size));
    }
    // libwayland duplicates the descriptor when it queues the event, so this one can be closed
    // before the client has read anything.
    close(fd);
}

void get_keyboard(wl_client* client, wl_resource* seat, std::uint32_t id) {
    static const struct wl_keyboard_interface requests = {.release = destroy};
    State* st = state_of(seat);
    // Takes the version the client bound the seat at, which is why the events below that came
    // later are checked against it.
    wl_resource* keyboard = wl_resource_create(client, &wl_keyboard_interface, wl_resource_get_version(seat), id);
    // Runs on release and when the client goes, so that no later key or enter is sent to a
    // destroyed resource.
    wl_resource_set_implementation(keyboard, &requests, st, [](wl_resource* r) { unlisted(state_of(r)->keyboards, r); });
    st->keyboards.push_back(keyboard);
    send_keymap(*st, keyboard);
    // No repeat: each key the test sends comes once.
    if (wl_resource_get_version(keyboard) >= WL_KEYBOARD_REPEAT_INFO_SINCE_VERSION) {
        wl_keyboard_send_repeat_info(keyboard, 0, 0);
    }
    // A keyboard made after the window was mapped has missed the enter that window_mapped() sends,
    // so it gets one here, after its keymap. Events can only name objects of the same client,
    // hence the comparison.
    if (st->window != nullptr && st->window->mapped && wl_resource_get_client(st->window->resource) == client) {
        st->keyboard_enter(keyboard);
    }
}

// Sends nothing itself: the pointer hears of the window with the next pointer_to().
void get_pointer(wl_client* client, wl_resource* seat, std::uint32_t id) {
    static const struct wl_pointer_interface requests = {.set_cursor = ignore, .release = destroy};
    State* st = state_of(seat);
    wl_resource* pointer = wl_resource_create(client, &wl_pointer_interface, wl_resource_get_version(seat), id);
    wl_resource_set_implementation(pointer, &requests, st, [](wl_resource* r) { unlisted(state_of(r)->pointers, r); });
    st->pointers.push_back(pointer);
}

void bind_seat(wl_client* client, void* data, std::uint32_t version, std::uint32_t id) {
    static const struct wl_seat_interface requests = {
        .get_pointer = get_pointer, .get_keyboard = get_keyboard, .get_touch = ignore, .release = destroy};
    wl_resource* seat = wl_resource_create(client, &wl_seat_interface, static_cast<int>(version), id);
    wl_resource_set_implementation(seat, &requests, data, nullptr);
    // Touch is not announced, so a client has no reason to call get_touch, which is ignored.
    wl_seat_send_capabilities(seat, WL_SEAT_CAPABILITY_KEYBOARD | WL_SEAT_CAPABILITY_POINTER);
    if (version >= WL_SEAT_NAME_SINCE_VERSION) wl_seat_send_name(seat, "seat0");
}

// The window's client's pointers, each event closed by a frame.
template <typename Send>
void to_pointers(State& st, Send send) {
    // Without a window there is no client to pick pointers by, so a click is dropped here.
    if (st.window == nullptr) return;
    wl_client* client = wl_resource_get_client(st.window->resource);
    for (wl_resource* pointer : st.pointers) {
        if (wl_resource_get_client(pointer) != client) continue;
        send(pointer);
        if (wl_resource_get_version(pointer) >= WL_POINTER_FRAME_SINCE_VERSION) wl_pointer_send_frame(pointer);
    }
}

}  // namespace

// Version 5 is the one that brings the pointer's frame and the seat's release; clients may bind
// lower, so the senders check.
void offer_seat(State& st) { wl_global_create(st.display, &wl_seat_interface, 5, &st, bind_seat); }

// Gives the window the keys, with none held down (the empty array) and no modifier active. The
// window must exist and the keyboard must belong to its client; both callers see to that.
void State::keyboard_enter(wl_resource* keyboard) {
    wl_array keys;
    wl_array_init(&keys);
    wl_keyboard_send_enter(keyboard, wl_display_next_serial(display), window->resource, &keys);
    wl_array_release(&keys);
    wl_keyboard_send_modifiers(keyboard, wl_display_next_serial(display), 0, 0, 0, 0);
}

void State::pointer_to(double x, double y) {
    if (window == nullptr) return;
    const wl_fixed_t fx = wl_fixed_from_double(x), fy = wl_fixed_from_double(y);
    // Read before the flag is set, and once for all pointers, so that each of the client's
    // pointers gets the same kind of event. The first call sends enter, later ones motion; x =
    // 10.5 goes out as the fixed-point 10.5 * 256 = 2688.
    const bool entering = !pointer_inside;
    pointer_inside = true;
    to_pointers(*this, [&](wl_resource* pointer) {
        if (entering) {
            wl_pointer_send_enter(pointer, wl_display_next_serial(display), window->resource, fx, fy);
        } else {
            wl_pointer_send_motion(pointer, now_ms(), fx, fy);
        }
    });
}

// A button event carries no position: the click falls where the last pointer_to() left the
// pointer. Press and release go through to_pointers() one after the other, so each has its own
// frame.
void State::left_click() {
    for (const auto state : {WL_POINTER_BUTTON_STATE_PRESSED, WL_POINTER_BUTTON_STATE_RELEASED}) {
        to_pointers(*this, [&](wl_resource* pointer) {
            wl_pointer_send_button(pointer, wl_display_next_serial(display), now_ms(), BTN_LEFT, state);
        });
    }
}

// The code goes out as evdev numbers it; a client adds 8 to get the keymap's keycode, so 30
// (KEY_A) is looked up as 38. All the client's keyboards get the press before any gets the
// release.
void State::key(int evdev) {
    if (window == nullptr) return;
    wl_client* client = wl_resource_get_client(window->resource);
    for (const auto state : {WL_KEYBOARD_KEY_STATE_PRESSED, WL_KEYBOARD_KEY_STATE_RELEASED}) {
        for (wl_resource* keyboard : keyboards) {
            if (wl_resource_get_client(keyboard) != client) continue;
            wl_keyboard_send_key(keyboard, wl_display_next_serial(display), now_ms(), static_cast<std::uint32_t>(evdev),
                                 state);
        }
    }
}

}  // namespace xtest::stand_in
