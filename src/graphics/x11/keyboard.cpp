// The keyboard (see keyboard.h).
#include "graphics/x11/keyboard.h"

#include <xkbcommon/xkbcommon-x11.h>

#include "graphics/let_go.h"
#include "graphics/xkb/key_symbols.h"

namespace gfx::x11 {

bool Keyboard::load(xcb_connection_t* c) {
    release();
    if (xkb_x11_setup_xkb_extension(c, XKB_X11_MIN_MAJOR_XKB_VERSION, XKB_X11_MIN_MINOR_XKB_VERSION,
                                    XKB_X11_SETUP_XKB_EXTENSION_NO_FLAGS, nullptr, nullptr, nullptr, nullptr) == 0) {
        return false;
    }
    const std::int32_t device = xkb_x11_get_core_keyboard_device_id(c);
    context_ = xkb_context_new(XKB_CONTEXT_NO_FLAGS);
    if (device < 0 || context_ == nullptr) return false;
    keymap_ = xkb_x11_keymap_new_from_device(context_, c, device, XKB_KEYMAP_COMPILE_NO_FLAGS);
    if (keymap_ == nullptr) return false;
    state_ = xkb_state_new(keymap_);
    return state_ != nullptr;
}

void Keyboard::release() {
    let_go(state_, xkb_state_unref);
    let_go(keymap_, xkb_keymap_unref);
    let_go(context_, xkb_context_unref);
}

std::vector<std::int8_t> Keyboard::codes(std::uint8_t keycode, std::uint16_t state) const {
    if (state_ == nullptr) return {};
    // The event's modifiers are the real ones, in xkbcommon's first eight
    // places (NumLock among them where the keymap puts it); the group
    // stands in bits 13 and 14.
    xkb_state_update_mask(state_, state & 0xFFu, 0, 0, 0, 0, (state >> 13) & 3u);
    return xkb::key_codes(state_, keycode);
}

}  // namespace gfx::x11
