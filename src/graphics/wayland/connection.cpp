// The compositor connection and its globals (see connection.h).
#include "graphics/wayland/connection.h"

#include <poll.h>

#include <algorithm>
#include <cerrno>
#include <cstdarg>
#include <cstdlib>
#include <cstring>

#include "graphics/let_go.h"
#include "fractional-scale-v1-client.h"
#include "viewporter-client.h"
#include "xdg-shell-client.h"

namespace gfx::wl {
namespace {

// Connects to the compositor, binds the globals it advertises and moves messages both ways. open()
// installs the registry listener, whose callbacks fill the Connection's pointers during two round
// trips; if a required global is still null then, everything is closed again. Afterwards
// dispatch(), wait() and roundtrip() run the listeners on the calling thread, and false from them
// means the connection is lost. The listeners hold the Connection's raw address, so it must not
// move while it is open.
void ping(void*, xdg_wm_base* base, std::uint32_t serial) { xdg_wm_base_pong(base, serial); }
const xdg_wm_base_listener wm_base_listener = {ping};

void seat_capabilities(void* data, wl_seat*, std::uint32_t capabilities) {
    auto* c = static_cast<Connection*>(data);
    // The hook may be unset, and an empty std::function would throw when called.
    if (c->on_seat) c->on_seat(capabilities);
}
void seat_name(void*, wl_seat*, const char*) {}
const wl_seat_listener seat_listener = {seat_capabilities, seat_name};

template <typename T>
T* bind(wl_registry* registry, std::uint32_t name, const wl_interface* interface, std::uint32_t offered,
        std::uint32_t wanted) {
    // Asking for a higher version than the compositor offers is a protocol error, so the lower one
    // wins: offered 6 and wanted 4 binds 4, offered 3 binds 3.
    return static_cast<T*>(wl_registry_bind(registry, name, interface, std::min(offered, wanted)));
}

void global(void* data, wl_registry* registry, std::uint32_t name, const char* interface, std::uint32_t version) {
    auto* c = static_cast<Connection*>(data);
    if (std::strcmp(interface, wl_compositor_interface.name) == 0) {
        c->compositor = bind<wl_compositor>(registry, name, &wl_compositor_interface, version, 4);
    } else if (std::strcmp(interface, wl_shm_interface.name) == 0) {
        c->shm = bind<wl_shm>(registry, name, &wl_shm_interface, version, 1);
    } else if (std::strcmp(interface, xdg_wm_base_interface.name) == 0) {
        c->wm_base = bind<xdg_wm_base>(registry, name, &xdg_wm_base_interface, version, 1);
        // Pings must be answered, or the compositor may take the window for a hung one.
        xdg_wm_base_add_listener(c->wm_base, &wm_base_listener, nullptr);
    } else if (std::strcmp(interface, wl_seat_interface.name) == 0 && c->seat == nullptr) {
        // Version 5 brings the pointer's frame event.
        c->seat_version = std::min<std::uint32_t>(version, 5);
        c->seat = bind<wl_seat>(registry, name, &wl_seat_interface, version, 5);
        wl_seat_add_listener(c->seat, &seat_listener, c);
    } else if (std::strcmp(interface, wl_output_interface.name) == 0) {
        c->outputs.bind(registry, name, version);
    } else if (std::strcmp(interface, wp_viewporter_interface.name) == 0) {
        c->viewporter = bind<wp_viewporter>(registry, name, &wp_viewporter_interface, version, 1);
    } else if (std::strcmp(interface, wp_fractional_scale_manager_v1_interface.name) == 0) {
        c->fractional = bind<wp_fractional_scale_manager_v1>(registry, name,
                                                             &wp_fractional_scale_manager_v1_interface, version, 1);
    }
}

void global_remove(void* data, wl_registry*, std::uint32_t name) {
    // The registry gives only the number here, for a global of whatever kind; Outputs looks it up
    // and ignores one it does not hold.
    static_cast<Connection*>(data)->outputs.remove(name);
}

const wl_registry_listener registry_listener = {global, global_remove};

// libwayland's own English complaints stay off the game's standard error,
// where the game says in its own words what went wrong.
void quiet(const char*, va_list) {}

// Whether libwayland has a socket to look for: without XDG_RUNTIME_DIR a
// relative name cannot be found (and libwayland would say so on stderr).
bool socket_nameable() {
    // WAYLAND_SOCKET carries an already open descriptor, so neither a name nor a runtime directory
    // is needed.
    if (const char* fd = std::getenv("WAYLAND_SOCKET"); fd != nullptr && *fd != '\0') return true;
    const char* name = std::getenv("WAYLAND_DISPLAY");
    if (name != nullptr && name[0] == '/') return true;
    const char* runtime = std::getenv("XDG_RUNTIME_DIR");
    return runtime != nullptr && runtime[0] == '/';
}

// A connection to the compositor's socket, or null where there is none.
wl_display* connect_quietly() {
    // Set before connecting, since a failed connection is itself logged.
    wl_log_set_handler_client(quiet);
    return socket_nameable() ? wl_display_connect(nullptr) : nullptr;
}

}  // namespace

wl_display* answering_compositor() {
    wl_display* display = connect_quietly();
    if (display == nullptr) return nullptr;
    // A socket left behind by a compositor that has gone refuses the
    // connection; one that is there answers the round trip.
    if (wl_display_roundtrip(display) < 0) {
        // A failed round trip still leaves a display object to free.
        wl_display_disconnect(display);
        return nullptr;
    }
    return display;
}

bool Connection::open(wl_display* answered) {
    if (display != nullptr) return true;
    // From here the Connection owns the display, a passed one too: close() disconnects it, also
    // when open() fails below.
    display = answered != nullptr ? answered : connect_quietly();
    if (display == nullptr) return false;
    registry = wl_display_get_registry(display);
    wl_registry_add_listener(registry, &registry_listener, this);
    // The globals, then the outputs' descriptions they bring.
    if (!roundtrip() || !roundtrip() || compositor == nullptr || shm == nullptr || wm_base == nullptr) {
        close();
        return false;
    }
    return true;
}

// Proxies go before the display they live on, which is disconnected last. let_go nulls each
// pointer, so a second close, such as the destructor's after an explicit one, returns at once and
// open() can start afresh. on_seat is kept.
void Connection::close() {
    if (display == nullptr) return;
    outputs.clear();
    let_go(fractional, wp_fractional_scale_manager_v1_destroy);
    let_go(viewporter, wp_viewporter_destroy);
    let_go(seat, wl_seat_destroy);
    let_go(wm_base, xdg_wm_base_destroy);
    let_go(shm, wl_shm_destroy);
    let_go(compositor, wl_compositor_destroy);
    let_go(registry, wl_registry_destroy);
    let_go(display, wl_display_disconnect);
}

bool Connection::flush() {
    while (wl_display_flush(display) < 0) {
        // EAGAIN means the socket's buffer is full, not that the connection is gone: wait until it
        // can be written, then flush the rest. A signal during the poll only leads to another try.
        if (errno != EAGAIN) return false;
        pollfd out{wl_display_get_fd(display), POLLOUT, 0};
        if (poll(&out, 1, -1) < 0 && errno != EINTR) return false;
    }
    return true;
}

bool Connection::dispatch(bool read) {
    if (read) {
        // Preparing a read fails while events are still queued, so these are dispatched first.
        // Once it succeeds, exactly one read or cancel must follow.
        while (wl_display_prepare_read(display) != 0) {
            if (wl_display_dispatch_pending(display) < 0) return false;
        }
        pollfd in{wl_display_get_fd(display), POLLIN, 0};
        // A zero timeout only looks at the socket. A hang-up also counts as ready, so the read
        // then finds the loss and reports it.
        if (poll(&in, 1, 0) > 0) {
            if (wl_display_read_events(display) < 0) return false;
        } else {
            wl_display_cancel_read(display);
        }
    }
    return wl_display_dispatch_pending(display) >= 0;
}

bool Connection::wait(int extra1, int extra2, int timeout_ms, bool* timed_out) {
    while (wl_display_prepare_read(display) != 0) {
        if (wl_display_dispatch_pending(display) < 0) return false;
    }
    // Sent before sleeping: a request left in the buffer would never get the answer this wait may
    // be for. The prepared read has to be cancelled on the way out.
    if (!flush()) {
        wl_display_cancel_read(display);
        return false;
    }
    // poll() skips negative descriptors, so an extra of -1 needs no special case.
    pollfd fds[3] = {{wl_display_get_fd(display), POLLIN, 0}, {extra1, POLLIN, 0}, {extra2, POLLIN, 0}};
    const int ready = poll(fds, 3, timeout_ms);
    // Only 0 is a timeout. A signal makes poll() return -1, which is neither a timeout nor a loss
    // here: the read is cancelled and the caller simply comes round again.
    if (timed_out != nullptr) *timed_out = ready == 0;
    // When only an extra descriptor woke the poll, the display has nothing to read and the read is
    // cancelled; reading that extra descriptor is left to the caller.
    if (ready > 0 && (fds[0].revents & (POLLIN | POLLHUP | POLLERR)) != 0) {
        if (wl_display_read_events(display) < 0) return false;
    } else {
        wl_display_cancel_read(display);
    }
    return wl_display_dispatch_pending(display) >= 0;
}

bool Connection::roundtrip() { return wl_display_roundtrip(display) >= 0; }

}  // namespace gfx::wl
