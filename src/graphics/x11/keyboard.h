// The keyboard: the server's keymap through xkbcommon-x11, read once the
// first picture is up, and each key press (the server's own repeats among
// them) turned into the game's codes as on the Wayland window.
#pragma once

#include <xcb/xcb.h>
#include <xkbcommon/xkbcommon.h>

#include <cstdint>
#include <vector>

namespace gfx::x11 {

class Keyboard {
public:
    ~Keyboard() { release(); }
    // Reads the core keyboard's keymap (a few round trips); false without
    // the XKB extension.
    bool load(xcb_connection_t* c);
    void release();
    bool loaded() const { return keymap_ != nullptr; }
    // The codes of key `keycode` pressed with the modifiers and group of
    // the event's `state`.
    std::vector<std::int8_t> codes(std::uint8_t keycode, std::uint16_t state) const;

private:
    xkb_context* context_ = nullptr;
    xkb_keymap* keymap_ = nullptr;
    xkb_state* state_ = nullptr;
};

}  // namespace gfx::x11
