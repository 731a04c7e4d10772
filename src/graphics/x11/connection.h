// The connection to the X server and what the window needs to know of it
// before it opens: the screen and its pixel format, the atoms, which
// extensions the server offers, whether a window manager runs, and where
// the pointer is. All of it is asked in a few batches, never one question
// at a time.
#pragma once

#include <xcb/xcb.h>

#include <cstdint>
#include <functional>

#include "graphics/quit_signals.h"

namespace gfx::x11 {

// The atoms the window uses, interned together.
struct Atoms {
    xcb_atom_t wm_protocols = 0, wm_delete_window = 0, net_wm_ping = 0, net_wm_pid = 0, net_wm_name = 0,
               utf8_string = 0, net_wm_state = 0, net_wm_state_fullscreen = 0, net_wm_icon = 0,
               net_wm_bypass_compositor = 0, motif_wm_hints = 0, net_wm_window_type = 0,
               net_wm_window_type_normal = 0, wm_selection = 0;
};

// How the window's pixels go to the server: the visual, its depth, and the
// layout of one pixel in an image of that depth.
struct PixelFormat {
    xcb_visualid_t visual = 0;
    std::uint8_t depth = 0;
    int bits_per_pixel = 0;  // 16 or 32
    int scanline_pad = 32;   // bits a row is padded to
    std::uint32_t red_mask = 0, green_mask = 0, blue_mask = 0;
    bool msb_first = false;  // the server's image byte order
    // The layer's 0x00RRGGBB pixels are the server's as they are.
    bool native() const {
        return bits_per_pixel == 32 && !msb_first && red_mask == 0xFF0000 && green_mask == 0xFF00 &&
               blue_mask == 0xFF;
    }
    // Bytes of a row of `width` pixels in an image.
    std::uint32_t stride(int width) const;
};

class Connection {
public:
    ~Connection() { close(); }
    // Connects to DISPLAY and asks everything below; false when no server
    // answers or it has no screen the window can use (why() says which).
    // `also_ask` sends more questions with the second batch, once the
    // extensions are known (randr_offered).
    bool open(const std::function<void()>& also_ask = {});
    void close();
    bool is_open() const { return c != nullptr; }
    // Whether the connection was lost.
    bool lost() const { return c == nullptr || xcb_connection_has_error(c) != 0; }
    Failure why() const { return why_; }

    xcb_connection_t* c = nullptr;
    xcb_screen_t* screen = nullptr;
    xcb_window_t root = 0;
    Atoms atoms;
    PixelFormat format;
    bool own_colormap = false;  // the visual is not the root's
    // The extensions the window uses where the server offers them.
    bool shm = false;       // MIT-SHM 1.2 (segments passed as descriptors), on a local socket
    bool randr_offered = false;  // RandR of any version
    bool randr = false;     // RandR 1.5 (monitors)
    std::uint8_t randr_first_event = 0;
    bool window_manager = false;  // someone owns WM_Sn
    int pointer_x = 0, pointer_y = 0;  // on the root, when it opened
    std::uint32_t max_request_bytes = 0;

private:
    bool choose_format();
    Failure why_ = Failure::none;
    int screen_number_ = 0;
};

}  // namespace gfx::x11
