// The game's key codes from xkbcommon's key symbols, shared by the native
// X and Wayland windows, which both read their keymaps through xkbcommon.
#pragma once

#include <xkbcommon/xkbcommon.h>

#include <cstdint>
#include <vector>

namespace gfx::xkb {

// The codes of a key whose symbol (after the keymap's modifiers, NumLock
// among them) is `sym` and whose text is `utf8`: ESC 27, Enter 13,
// Backspace 8, Tab 9, digits from both rows, 0 then the PC scan code for
// arrows, Home, End, PgUp, PgDn, Ins, Del and F1-F10 (the keypad's as its
// printed keys with NumLock off), printable ASCII as itself.
std::vector<std::int8_t> key_codes(xkb_keysym_t sym, const char* utf8);
// The codes of key `key` (an XKB keycode) in `state`, its modifiers as
// they stand: its symbol and text there, as above.
std::vector<std::int8_t> key_codes(xkb_state* state, xkb_keycode_t key);

}  // namespace gfx::xkb
