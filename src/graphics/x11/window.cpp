// The game's X window (see window.h).
#include "graphics/x11/window.h"

#include <png.h>
#include <unistd.h>
#include <xcb/xcb_icccm.h>

#include <cstddef>
#include <cstring>
#include <vector>

namespace gfx::x11 {
namespace {

void set_property(xcb_connection_t* c, xcb_window_t w, xcb_atom_t property, xcb_atom_t type, int format,
                  std::size_t count, const void* data) {
    xcb_change_property(c, XCB_PROP_MODE_REPLACE, w, property, type, static_cast<std::uint8_t>(format),
                        static_cast<std::uint32_t>(count), data);
}

// The icon `png` as _NET_WM_ICON wants it: width, height, then ARGB pixels.
std::vector<std::uint32_t> icon_cardinals(std::span<const unsigned char> png) {
    if (png.empty()) return {};
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    if (png_image_begin_read_from_memory(&image, png.data(), png.size()) == 0) return {};
    // B, G, R, A bytes: a little-endian 0xAARRGGBB.
    image.format = PNG_FORMAT_BGRA;
    std::vector<std::uint32_t> cardinals(2 + static_cast<std::size_t>(image.width) * image.height);
    cardinals[0] = image.width;
    cardinals[1] = image.height;
    if (png_image_finish_read(&image, nullptr, cardinals.data() + 2, 0, nullptr) == 0) {
        png_image_free(&image);
        return {};
    }
    return cardinals;
}

}  // namespace

bool Window::make(Connection& connection, const Rect& box, bool full_screen, const std::string& title,
                  const WindowIdentity& identity) {
    connection_ = &connection;
    xcb_connection_t* c = connection.c;
    id_ = xcb_generate_id(c);
    box_ = box;
    // No background until its first picture is out: the server would
    // paint all of it black as it maps (33 MB at 3840x2160) before the
    // exposure that puts the picture. Its picture is forgotten when it is
    // sized, never left in a corner.
    std::uint32_t mask = XCB_CW_BACK_PIXMAP | XCB_CW_BORDER_PIXEL | XCB_CW_BIT_GRAVITY | XCB_CW_EVENT_MASK;
    std::uint32_t values[5] = {XCB_BACK_PIXMAP_NONE, 0, XCB_GRAVITY_BIT_FORGET,
                               XCB_EVENT_MASK_EXPOSURE | XCB_EVENT_MASK_STRUCTURE_NOTIFY | XCB_EVENT_MASK_KEY_PRESS |
                                   XCB_EVENT_MASK_BUTTON_PRESS | XCB_EVENT_MASK_POINTER_MOTION |
                                   XCB_EVENT_MASK_ENTER_WINDOW,
                               0};
    if (connection.own_colormap) {
        colormap_ = xcb_generate_id(c);
        xcb_create_colormap(c, XCB_COLORMAP_ALLOC_NONE, colormap_, connection.root, connection.format.visual);
        mask |= XCB_CW_COLORMAP;
        values[4] = colormap_;
    }
    xcb_create_window(c, connection.format.depth, id_, connection.root, static_cast<std::int16_t>(box.x),
                      static_cast<std::int16_t>(box.y), static_cast<std::uint16_t>(box.w),
                      static_cast<std::uint16_t>(box.h), 0, XCB_WINDOW_CLASS_INPUT_OUTPUT, connection.format.visual,
                      mask, values);
    set_properties(full_screen, title, identity.app_id);
    set_icon(identity.icon_png);
    return !connection.lost();
}

void Window::set_properties(bool full_screen, const std::string& title, const std::string& app_id) {
    xcb_connection_t* c = connection_->c;
    const Atoms& a = connection_->atoms;
    set_property(c, id_, XCB_ATOM_WM_NAME, XCB_ATOM_STRING, 8, title.size(), title.data());
    set_property(c, id_, a.net_wm_name, a.utf8_string, 8, title.size(), title.data());
    // The class is the program's name, as the desktop entry knows it.
    char path[4096] = {};
    const ssize_t length = readlink("/proc/self/exe", path, sizeof path - 1);
    std::string name = length > 0 ? std::string(path, static_cast<std::size_t>(length)) : app_id;
    name = name.substr(name.rfind('/') + 1);
    const std::string wm_class = name + '\0' + name + '\0';
    set_property(c, id_, XCB_ATOM_WM_CLASS, XCB_ATOM_STRING, 8, wm_class.size(), wm_class.data());
    char host[256] = {};
    gethostname(host, sizeof host - 1);
    set_property(c, id_, XCB_ATOM_WM_CLIENT_MACHINE, XCB_ATOM_STRING, 8, std::strlen(host), host);
    const std::uint32_t pid = static_cast<std::uint32_t>(getpid());
    set_property(c, id_, a.net_wm_pid, XCB_ATOM_CARDINAL, 32, 1, &pid);
    const xcb_atom_t protocols[] = {a.wm_delete_window, a.net_wm_ping};
    set_property(c, id_, a.wm_protocols, XCB_ATOM_ATOM, 32, 2, protocols);
    set_property(c, id_, a.net_wm_window_type, XCB_ATOM_ATOM, 32, 1, &a.net_wm_window_type_normal);
    xcb_icccm_wm_hints_t hints{};
    xcb_icccm_wm_hints_set_input(&hints, 1);
    xcb_icccm_wm_hints_set_normal(&hints);
    xcb_icccm_set_wm_hints(c, id_, &hints);
    xcb_size_hints_t size{};
    if (full_screen) {
        // Its place names its monitor; no fixed size, so that the window
        // manager may make it full screen on another monitor, or on this
        // one at a new size.
        xcb_icccm_size_hints_set_position(&size, 1, box_.x, box_.y);
        xcb_icccm_size_hints_set_size(&size, 1, box_.w, box_.h);
    } else {
        xcb_icccm_size_hints_set_min_size(&size, box_.w, box_.h);
        xcb_icccm_size_hints_set_max_size(&size, box_.w, box_.h);
    }
    xcb_icccm_set_wm_normal_hints(c, id_, &size);
    if (!full_screen) return;
    // Borderless, and full screen from its first appearance: the window
    // manager keeps it so on whichever monitor it is on, above panels.
    const std::uint32_t no_decorations[5] = {2, 0, 0, 0, 0};
    set_property(c, id_, a.motif_wm_hints, a.motif_wm_hints, 32, 5, no_decorations);
    set_property(c, id_, a.net_wm_state, XCB_ATOM_ATOM, 32, 1, &a.net_wm_state_fullscreen);
    // A compositing window manager shows it as it is, uncomposited.
    const std::uint32_t bypass = 1;
    set_property(c, id_, a.net_wm_bypass_compositor, XCB_ATOM_CARDINAL, 32, 1, &bypass);
}

void Window::set_icon(std::span<const unsigned char> png) {
    const std::vector<std::uint32_t> icon = icon_cardinals(png);
    if (icon.empty()) return;  // the desktop's generic icon
    set_property(connection_->c, id_, connection_->atoms.net_wm_icon, XCB_ATOM_CARDINAL, 32, icon.size(), icon.data());
}

void Window::map() {
    xcb_map_window(connection_->c, id_);
    map_asked_ = true;
}

void Window::paint_black_when_exposed() {
    const std::uint32_t black = 0;
    xcb_change_window_attributes(connection_->c, id_, XCB_CW_BACK_PIXEL, &black);
}

void Window::place(const Rect& box) {
    const std::uint32_t values[4] = {static_cast<std::uint32_t>(box.x), static_cast<std::uint32_t>(box.y),
                                     static_cast<std::uint32_t>(box.w), static_cast<std::uint32_t>(box.h)};
    xcb_configure_window(connection_->c, id_,
                         XCB_CONFIG_WINDOW_X | XCB_CONFIG_WINDOW_Y | XCB_CONFIG_WINDOW_WIDTH | XCB_CONFIG_WINDOW_HEIGHT,
                         values);
}

void Window::destroy() {
    if (id_ != 0 && connection_ != nullptr && !connection_->lost()) {
        xcb_destroy_window(connection_->c, id_);
        if (colormap_ != 0) xcb_free_colormap(connection_->c, colormap_);
    }
    id_ = 0;
    colormap_ = 0;
    map_asked_ = false;
}

}  // namespace gfx::x11
