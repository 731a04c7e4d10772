// The X connection and what it learns in its first batches (see connection.h).
#include "graphics/x11/connection.h"

#include <sys/socket.h>
#include <xcb/bigreq.h>
#include <xcb/randr.h>
#include <xcb/shm.h>

#include <cstdlib>
#include <cstring>
#include <string>

namespace gfx::x11 {
namespace {

// Whether the connection is a local socket, where a shared-memory segment
// reaches the server.
bool local_socket(xcb_connection_t* c) {
    sockaddr_storage address{};
    socklen_t length = sizeof address;
    if (getsockname(xcb_get_file_descriptor(c), reinterpret_cast<sockaddr*>(&address), &length) != 0) return false;
    return address.ss_family == AF_UNIX;
}

xcb_screen_t* screen_of(xcb_connection_t* c, int number) {
    xcb_screen_iterator_t it = xcb_setup_roots_iterator(xcb_get_setup(c));
    for (int k = 0; it.rem > 0; ++k, xcb_screen_next(&it)) {
        if (k == number) return it.data;
    }
    return nullptr;
}

}  // namespace

std::uint32_t PixelFormat::stride(int width) const {
    const std::uint32_t bits = static_cast<std::uint32_t>(width) * static_cast<std::uint32_t>(bits_per_pixel);
    const auto pad = static_cast<std::uint32_t>(scanline_pad);
    return (bits + pad - 1) / pad * pad / 8;
}

bool Connection::open(const std::function<void()>& also_ask) {
    if (c != nullptr) return true;
    c = xcb_connect(nullptr, &screen_number_);
    if (xcb_connection_has_error(c) != 0) {
        const char* display = std::getenv("DISPLAY");
        why_ = display == nullptr || *display == '\0' ? Failure::x_display_unset : Failure::x_server_silent;
        close();
        return false;
    }
    screen = screen_of(c, screen_number_);
    if (screen == nullptr || !choose_format()) {
        why_ = Failure::x_no_visual;
        close();
        return false;
    }
    root = screen->root;

    // The first batch: every atom, the extensions, the pointer and the
    // largest request, all answered in one round trip.
    const std::string selection = "WM_S" + std::to_string(screen_number_);
    const char* names[] = {"WM_PROTOCOLS", "WM_DELETE_WINDOW", "_NET_WM_PING", "_NET_WM_PID", "_NET_WM_NAME",
                           "UTF8_STRING", "_NET_WM_STATE", "_NET_WM_STATE_FULLSCREEN", "_NET_WM_ICON",
                           "_NET_WM_BYPASS_COMPOSITOR", "_MOTIF_WM_HINTS", "_NET_WM_WINDOW_TYPE",
                           "_NET_WM_WINDOW_TYPE_NORMAL", selection.c_str()};
    xcb_atom_t* slots[] = {&atoms.wm_protocols, &atoms.wm_delete_window, &atoms.net_wm_ping, &atoms.net_wm_pid,
                           &atoms.net_wm_name, &atoms.utf8_string, &atoms.net_wm_state,
                           &atoms.net_wm_state_fullscreen, &atoms.net_wm_icon, &atoms.net_wm_bypass_compositor,
                           &atoms.motif_wm_hints, &atoms.net_wm_window_type, &atoms.net_wm_window_type_normal,
                           &atoms.wm_selection};
    constexpr int count = sizeof names / sizeof names[0];
    xcb_intern_atom_cookie_t interned[count];
    for (int k = 0; k < count; ++k) {
        interned[k] = xcb_intern_atom(c, 0, static_cast<std::uint16_t>(std::strlen(names[k])), names[k]);
    }
    xcb_prefetch_extension_data(c, &xcb_shm_id);
    xcb_prefetch_extension_data(c, &xcb_randr_id);
    xcb_prefetch_extension_data(c, &xcb_big_requests_id);
    const xcb_query_pointer_cookie_t pointer = xcb_query_pointer(c, root);
    for (int k = 0; k < count; ++k) {
        if (xcb_intern_atom_reply_t* reply = xcb_intern_atom_reply(c, interned[k], nullptr)) {
            *slots[k] = reply->atom;
            std::free(reply);
        }
    }
    if (xcb_query_pointer_reply_t* reply = xcb_query_pointer_reply(c, pointer, nullptr)) {
        pointer_x = reply->root_x;
        pointer_y = reply->root_y;
        std::free(reply);
    }

    // The second: the window manager's selection, the extensions' versions
    // and the caller's own questions.
    xcb_prefetch_maximum_request_length(c);
    const xcb_get_selection_owner_cookie_t owner = xcb_get_selection_owner(c, atoms.wm_selection);
    const xcb_query_extension_reply_t* shm_ext = xcb_get_extension_data(c, &xcb_shm_id);
    const xcb_query_extension_reply_t* randr_ext = xcb_get_extension_data(c, &xcb_randr_id);
    const bool try_shm = shm_ext != nullptr && shm_ext->present != 0 && local_socket(c);
    const bool try_randr = randr_ext != nullptr && randr_ext->present != 0;
    xcb_shm_query_version_cookie_t shm_version{};
    xcb_randr_query_version_cookie_t randr_version{};
    if (try_shm) shm_version = xcb_shm_query_version(c);
    if (try_randr) randr_version = xcb_randr_query_version(c, 1, 5);
    randr_offered = try_randr;
    if (also_ask) also_ask();
    max_request_bytes = xcb_get_maximum_request_length(c) * 4;
    if (xcb_get_selection_owner_reply_t* reply = xcb_get_selection_owner_reply(c, owner, nullptr)) {
        window_manager = reply->owner != XCB_NONE;
        std::free(reply);
    }
    if (try_shm) {
        if (xcb_shm_query_version_reply_t* reply = xcb_shm_query_version_reply(c, shm_version, nullptr)) {
            shm = reply->major_version > 1 || (reply->major_version == 1 && reply->minor_version >= 2);
            std::free(reply);
        }
    }
    if (try_randr) {
        if (xcb_randr_query_version_reply_t* reply = xcb_randr_query_version_reply(c, randr_version, nullptr)) {
            randr = reply->major_version > 1 || (reply->major_version == 1 && reply->minor_version >= 5);
            randr_first_event = randr_ext->first_event;
            std::free(reply);
        }
    }
    return !lost();
}

bool Connection::choose_format() {
    // The root's visual where it is true colour of a depth the window
    // draws; else such a visual of 24 bits, else any.
    const xcb_visualtype_t* chosen = nullptr;
    std::uint8_t chosen_depth = 0;
    int best = 0;
    for (xcb_depth_iterator_t d = xcb_screen_allowed_depths_iterator(screen); d.rem > 0; xcb_depth_next(&d)) {
        const std::uint8_t depth = d.data->depth;
        if (depth != 15 && depth != 16 && depth != 24 && depth != 30) continue;
        for (xcb_visualtype_iterator_t v = xcb_depth_visuals_iterator(d.data); v.rem > 0; xcb_visualtype_next(&v)) {
            if (v.data->_class != XCB_VISUAL_CLASS_TRUE_COLOR) continue;
            const int score = v.data->visual_id == screen->root_visual ? 3 : depth == 24 ? 2 : 1;
            if (score > best) {
                best = score;
                chosen = v.data;
                chosen_depth = depth;
            }
        }
    }
    if (chosen == nullptr) return false;
    const xcb_setup_t* setup = xcb_get_setup(c);
    for (xcb_format_iterator_t f = xcb_setup_pixmap_formats_iterator(setup); f.rem > 0; xcb_format_next(&f)) {
        if (f.data->depth == chosen_depth) {
            format.bits_per_pixel = f.data->bits_per_pixel;
            format.scanline_pad = f.data->scanline_pad;
        }
    }
    if (format.bits_per_pixel != 16 && format.bits_per_pixel != 32) return false;
    format.visual = chosen->visual_id;
    format.depth = chosen_depth;
    format.red_mask = chosen->red_mask;
    format.green_mask = chosen->green_mask;
    format.blue_mask = chosen->blue_mask;
    format.msb_first = setup->image_byte_order == XCB_IMAGE_ORDER_MSB_FIRST;
    own_colormap = chosen->visual_id != screen->root_visual;
    return true;
}

void Connection::close() {
    if (c != nullptr) xcb_disconnect(c);
    c = nullptr;
    screen = nullptr;
}

}  // namespace gfx::x11
