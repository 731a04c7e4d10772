// The stand-in's surfaces and window: wl_compositor, xdg-shell's full-screen
// toplevel, the viewport and the fractional scale, and what a commit shows.
#include <wayland-server-protocol.h>

#include <algorithm>
#include <utility>

#include "fractional-scale-v1-server.h"
#include "support/stand_in/state.h"
#include "viewporter-server.h"
#include "xdg-shell-server.h"

namespace xtest::stand_in {
namespace {

// Null for an xdg_surface, toplevel, viewport or fractional scale whose surface went first, so
// their handlers check it. A wl_surface keeps its Surface until surface_gone().
Surface* surface_of(wl_resource* resource) { return static_cast<Surface*>(wl_resource_get_user_data(resource)); }

// The resources that hang on a surface lose it when it goes first, as a
// client that ends takes them down in any order.
void forget(wl_resource* resource) {
    // Null when the surface never had such an object, or when that object went first and cleared
    // the surface's pointer to it.
    if (resource != nullptr) wl_resource_set_user_data(resource, nullptr);
}

// The window's buffer just committed: the one held since the last commit
// must not have changed since it was shown; the new one is kept as the
// picture, then released at once or held until the next commit.
void show(State& st, Surface& s, wl_resource* buffer) {
    if (s.held != nullptr) {
        if (!same_pixels(s.held, st.picture)) ++st.held_writes;
        if (s.held != buffer) wl_buffer_send_release(s.held);
        s.held = nullptr;
    }
    if (buffer == nullptr) return;
    if (!read_pixels(buffer, st.picture)) return;
    const bool black = std::all_of(st.picture.pixels.begin(), st.picture.pixels.end(),
                                   [](std::uint32_t pixel) { return (pixel & 0xFFFFFFu) == 0; });
    st.commits.push_back({st.picture.width, st.picture.height, s.scale, s.dest_w, s.dest_h, black});
    int alive = 0;
    for (const auto& record : st.buffers) alive += record->buffer != nullptr && !record->elsewhere ? 1 : 0;
    st.most_buffers = std::max(st.most_buffers, alive);
    if (st.release == Release::at_once) {
        wl_buffer_send_release(buffer);
    } else {
        s.held = buffer;
    }
    if (!s.mapped) {
        s.mapped = true;
        st.window_mapped();
    } else if (st.enter_at_next_commit) {
        st.enter_at_next_commit = false;
        st.window_on_outputs(true);
    }
}

// Changes nothing shown until commit(). The flag is kept apart from the pointer because attaching
// null is a change too, unlike attaching nothing.
void attach(wl_client*, wl_resource* resource, wl_resource* buffer, std::int32_t, std::int32_t) {
    Surface* s = surface_of(resource);
    s->attached = true;
    s->pending_buffer = buffer;
}

void set_buffer_scale(wl_client*, wl_resource* resource, std::int32_t scale) {
    surface_of(resource)->pending_scale = scale;
}

// Applies the pending state first, then shows the buffer, as show() records the applied values.
// Scale and destination stay pending after use: a scale of 2 set once holds for every later commit
// until it is set again.
void commit(wl_client*, wl_resource* resource) {
    Surface* s = surface_of(resource);
    State& st = *s->state;
    s->scale = s->pending_scale;
    s->dest_w = s->pending_dest_w;
    s->dest_h = s->pending_dest_h;
    // The first commit of a toplevel asks for its configure.
    if (s == st.window && !s->configured) {
        // Set once, so later commits do not ask again; further configures come from a changed
        // screen. Commits made before the surface has a toplevel do not count, as it is not the
        // window yet.
        s->configured = true;
        st.send_configure();
    }
    // A commit without an attach leaves the shown buffer as it is: nothing is recorded, compared
    // or released.
    if (!s->attached) return;
    s->attached = false;
    // Emptied as it is taken, so that no later commit can show the same attach twice.
    wl_resource* buffer = std::exchange(s->pending_buffer, nullptr);
    if (s == st.window) {
        show(st, *s, buffer);
    } else if (buffer != nullptr) {
        // The mark stays on the record, which keeps this buffer out of the window's counts for
        // good. Its pixels are not kept, so it is released at once whatever the release mode is.
        if (BufferRecord* r = st.record_of(buffer)) r->elsewhere = true;
        wl_buffer_send_release(buffer);
    }
}

// Runs when the wl_surface resource is destroyed, by request or with its client. The window is
// cleared so that later events find none, and the objects made for the surface lose their pointer
// to it before it is deleted; their own destructors would otherwise write into freed memory.
void surface_gone(wl_resource* resource) {
    Surface* s = surface_of(resource);
    State& st = *s->state;
    std::erase(st.surfaces, s);
    if (st.window == s) st.window = nullptr;
    forget(s->xdg_surface);
    forget(s->toplevel);
    forget(s->viewport);
    forget(s->fractional);
    delete s;
}

// The new Surface belongs to its resource: surface_gone(), set as the destructor, is the one place
// that deletes it. The list in State only points to it.
void create_surface(wl_client* client, wl_resource* compositor, std::uint32_t id) {
    static const struct wl_surface_interface requests = {
        .destroy = destroy,
        .attach = attach,
        .damage = ignore,
        .frame = [](wl_client* c, wl_resource*, std::uint32_t callback) {
            // Done at once: nothing here waits for a display's refresh.
            wl_resource* done = wl_resource_create(c, &wl_callback_interface, 1, callback);
            wl_callback_send_done(done, 0);
            // A callback fires once, so its resource goes right after. Its time is 0 for each
            // frame, so a client can't measure time by it.
            wl_resource_destroy(done);
        },
        .set_opaque_region = ignore,
        .set_input_region = ignore,
        .commit = commit,
        .set_buffer_transform = ignore,
        .set_buffer_scale = set_buffer_scale,
        .damage_buffer = ignore,
        .offset = ignore,
    };
    auto* st = static_cast<State*>(wl_resource_get_user_data(compositor));
    auto* s = new Surface;
    s->state = st;
    s->resource = wl_resource_create(client, &wl_surface_interface, wl_resource_get_version(compositor), id);
    wl_resource_set_implementation(s->resource, &requests, s, surface_gone);
    st->surfaces.push_back(s);
}

void create_region(wl_client* client, wl_resource*, std::uint32_t id) {
    static const struct wl_region_interface requests = {.destroy = destroy, .add = ignore, .subtract = ignore};
    wl_resource* region = wl_resource_create(client, &wl_region_interface, 1, id);
    // Regions carry no data, since the surface requests that would use one are ignored.
    wl_resource_set_implementation(region, &requests, nullptr, nullptr);
}

// ---- xdg-shell ----------------------------------------------------------------

void get_toplevel(wl_client* client, wl_resource* xdg_surface, std::uint32_t id) {
    // Asking for full screen or leaving it is ignored because send_configure() calls the window
    // full-screen each time.
    static const struct xdg_toplevel_interface requests = {
        .destroy = destroy,
        .set_parent = ignore,
        .set_title = ignore,
        .set_app_id = ignore,
        .show_window_menu = ignore,
        .move = ignore,
        .resize = ignore,
        .set_max_size = ignore,
        .set_min_size = ignore,
        .set_maximized = ignore,
        .unset_maximized = ignore,
        .set_fullscreen = ignore,
        .unset_fullscreen = ignore,
        .set_minimized = ignore,
    };
    Surface* s = surface_of(xdg_surface);
    wl_resource* toplevel = wl_resource_create(client, &xdg_toplevel_interface, wl_resource_get_version(xdg_surface), id);
    wl_resource_set_implementation(toplevel, &requests, s, [](wl_resource* r) {
        if (Surface* owner = surface_of(r)) owner->toplevel = nullptr;
    });
    // The surface may be gone while its xdg_surface remains. The toplevel is still created, as the
    // client already uses its id, but it is tied to nothing.
    if (s == nullptr) return;
    s->toplevel = toplevel;
    // From here on commit() treats this surface as the window; a later toplevel takes its place.
    s->state->window = s;
}

// Acknowledgements are ignored, so no serial is checked and a buffer is shown whether or not the
// client has answered the configure.
void get_xdg_surface(wl_client* client, wl_resource* base, std::uint32_t id, wl_resource* surface) {
    static const struct xdg_surface_interface requests = {
        .destroy = destroy,
        .get_toplevel = get_toplevel,
        .get_popup = ignore,
        .set_window_geometry = ignore,
        .ack_configure = ignore,
    };
    Surface* s = surface_of(surface);
    s->xdg_surface = wl_resource_create(client, &xdg_surface_interface, wl_resource_get_version(base), id);
    wl_resource_set_implementation(s->xdg_surface, &requests, s, [](wl_resource* r) {
        if (Surface* owner = surface_of(r)) owner->xdg_surface = nullptr;
    });
}

void bind_wm_base(wl_client* client, void* data, std::uint32_t version, std::uint32_t id) {
    static const struct xdg_wm_base_interface requests = {
        .destroy = destroy,
        .create_positioner = ignore,
        .get_xdg_surface = get_xdg_surface,
        .pong = ignore,
    };
    wl_resource* base = wl_resource_create(client, &xdg_wm_base_interface, static_cast<int>(version), id);
    wl_resource_set_implementation(base, &requests, data, nullptr);
}

// ---- The viewport and the fractional scale ------------------------------------------

void set_destination(wl_client*, wl_resource* viewport, std::int32_t width, std::int32_t height) {
    // A viewport that outlived its surface has nothing to size, so the request is dropped.
    if (Surface* s = surface_of(viewport)) {
        s->pending_dest_w = width;
        s->pending_dest_h = height;
    }
}

void get_viewport(wl_client* client, wl_resource* viewporter, std::uint32_t id, wl_resource* surface) {
    static const struct wp_viewport_interface requests = {
        .destroy = destroy, .set_source = ignore, .set_destination = set_destination};
    Surface* s = surface_of(surface);
    s->viewport = wl_resource_create(client, &wp_viewport_interface, wl_resource_get_version(viewporter), id);
    wl_resource_set_implementation(s->viewport, &requests, s, [](wl_resource* r) {
        if (Surface* owner = surface_of(r)) {
            owner->viewport = nullptr;
            // Destroying the viewport takes its destination away at the next commit, as the
            // protocol has it: only the pending values become -1, the applied ones stay until
            // then.
            owner->pending_dest_w = owner->pending_dest_h = -1;
        }
    });
}

void bind_viewporter(wl_client* client, void* data, std::uint32_t version, std::uint32_t id) {
    static const struct wp_viewporter_interface requests = {.destroy = destroy, .get_viewport = get_viewport};
    wl_resource* r = wl_resource_create(client, &wp_viewporter_interface, static_cast<int>(version), id);
    wl_resource_set_implementation(r, &requests, data, nullptr);
}

void get_fractional_scale(wl_client* client, wl_resource* manager, std::uint32_t id, wl_resource* surface) {
    static const struct wp_fractional_scale_v1_interface requests = {.destroy = destroy};
    Surface* s = surface_of(surface);
    s->fractional = wl_resource_create(client, &wp_fractional_scale_v1_interface, wl_resource_get_version(manager), id);
    wl_resource_set_implementation(s->fractional, &requests, s, [](wl_resource* r) {
        if (Surface* owner = surface_of(r)) owner->fractional = nullptr;
    });
    // Made after the window was mapped, it has missed the scale window_mapped() sends. One made
    // earlier is told when the first buffer is shown.
    if (s->mapped) s->state->send_preferred_scale();
}

void bind_fractional(wl_client* client, void* data, std::uint32_t version, std::uint32_t id) {
    static const struct wp_fractional_scale_manager_v1_interface requests = {
        .destroy = destroy, .get_fractional_scale = get_fractional_scale};
    wl_resource* r = wl_resource_create(client, &wp_fractional_scale_manager_v1_interface, static_cast<int>(version), id);
    wl_resource_set_implementation(r, &requests, data, nullptr);
}

// The global's data, the State, becomes the resource's user data, from which create_surface()
// takes it for each new Surface.
void bind_compositor(wl_client* client, void* data, std::uint32_t version, std::uint32_t id) {
    static const struct wl_compositor_interface requests = {.create_surface = create_surface,
                                                            .create_region = create_region};
    wl_resource* r = wl_resource_create(client, &wl_compositor_interface, static_cast<int>(version), id);
    wl_resource_set_implementation(r, &requests, data, nullptr);
}

}  // namespace

void offer_compositor(State& st) {
    // Version 4 has the buffer scale and damage_buffer but not yet the surface's offset request,
    // so the entry for that one only fills the table.
    wl_global_create(st.display, &wl_compositor_interface, 4, &st, bind_compositor);
    wl_global_create(st.display, &xdg_wm_base_interface, 1, &st, bind_wm_base);
    wl_global_create(st.display, &wp_viewporter_interface, 1, &st, bind_viewporter);
    // Read once, when the globals are made: changing the flag in a later screen neither adds nor
    // takes away the global.
    if (st.screen.tells_fraction) {
        wl_global_create(st.display, &wp_fractional_scale_manager_v1_interface, 1, &st, bind_fractional);
    }
}

void State::send_configure() {
    // Called by a change of the screen too, when there may be no window yet or its shell objects
    // may already be gone; then nothing is sent.
    if (window == nullptr || window->toplevel == nullptr || window->xdg_surface == nullptr) return;
    wl_array states;
    wl_array_init(&states);
    for (const std::uint32_t state : {XDG_TOPLEVEL_STATE_FULLSCREEN, XDG_TOPLEVEL_STATE_ACTIVATED}) {
        *static_cast<std::uint32_t*>(wl_array_add(&states, sizeof state)) = state;
    }
    // The size is in surface units, not pixels: a 3840 pixel wide output at a scale of 1.5 would
    // be told as 2560.
    xdg_toplevel_send_configure(window->toplevel, screen.units_w, screen.units_h, &states);
    wl_array_release(&states);
    // Closes the sequence: a client applies the toplevel's size and states only when this event
    // arrives, so it has to come last.
    xdg_surface_send_configure(window->xdg_surface, wl_display_next_serial(display));
}

void State::send_preferred_scale() {
    // A scale of 0 means none is told. Others are in 120ths, so 1.5 is sent as 180.
    if (window != nullptr && window->fractional != nullptr && screen.scale120 != 0) {
        wp_fractional_scale_v1_send_preferred_scale(window->fractional, screen.scale120);
    }
}

// On the output once it shows something: a compositor tells the window
// which output it is on, its preferred scale there, and gives it the keys.
void State::window_mapped() {
    wl_client* client = wl_resource_get_client(window->resource);
    window_on_outputs(true);
    send_preferred_scale();
    for (wl_resource* keyboard : keyboards) {
        if (wl_resource_get_client(keyboard) == client) keyboard_enter(keyboard);
    }
}

void State::window_on_outputs(bool on) {
    if (window == nullptr) return;
    wl_client* client = wl_resource_get_client(window->resource);
    for (wl_resource* output : outputs) {
        if (wl_resource_get_client(output) != client) continue;
        if (on) {
            wl_surface_send_enter(window->resource, output);
        } else {
            wl_surface_send_leave(window->resource, output);
        }
    }
}

}  // namespace xtest::stand_in
