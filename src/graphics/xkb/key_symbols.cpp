// A key's symbol turned into the game's codes (see key_symbols.h).
#include "graphics/xkb/key_symbols.h"

#include <xkbcommon/xkbcommon-keysyms.h>

#include "graphics/key_codes.h"

namespace gfx::xkb {
namespace {

int extended_code(xkb_keysym_t sym) {
    switch (sym) {
    case XKB_KEY_Up: case XKB_KEY_KP_Up: return key_code::up;
    case XKB_KEY_Left: case XKB_KEY_KP_Left: return key_code::left;
    case XKB_KEY_Right: case XKB_KEY_KP_Right: return key_code::right;
    case XKB_KEY_Down: case XKB_KEY_KP_Down: return key_code::down;
    case XKB_KEY_Home: case XKB_KEY_KP_Home: return key_code::home;
    case XKB_KEY_Prior: case XKB_KEY_KP_Prior: return key_code::page_up;
    case XKB_KEY_End: case XKB_KEY_KP_End: return key_code::end;
    case XKB_KEY_Next: case XKB_KEY_KP_Next: return key_code::page_down;
    case XKB_KEY_Insert: case XKB_KEY_KP_Insert: return key_code::insert;
    case XKB_KEY_Delete: case XKB_KEY_KP_Delete: return key_code::del;
    default: break;
    }
    if (sym >= XKB_KEY_F1 && sym <= XKB_KEY_F10) return key_code::f1 + static_cast<int>(sym - XKB_KEY_F1);
    return -1;
}

int plain_code(xkb_keysym_t sym) {
    switch (sym) {
    case XKB_KEY_Escape: return key_code::esc;
    case XKB_KEY_Return: case XKB_KEY_KP_Enter: return key_code::enter;
    case XKB_KEY_BackSpace: return key_code::backspace;
    case XKB_KEY_Tab: case XKB_KEY_ISO_Left_Tab: return key_code::tab;
    default: return -1;
    }
}

}  // namespace

std::vector<std::int8_t> key_codes(xkb_keysym_t sym, const char* utf8) {
    if (sym >= XKB_KEY_KP_0 && sym <= XKB_KEY_KP_9) return {static_cast<std::int8_t>('0' + (sym - XKB_KEY_KP_0))};
    // Keypad 5 with NumLock off stands for no key.
    if (sym == XKB_KEY_KP_Begin) return {};
    if (const int code = plain_code(sym); code >= 0) return {static_cast<std::int8_t>(code)};
    if (const int code = extended_code(sym); code >= 0) return {key_code::extended, static_cast<std::int8_t>(code)};
    std::vector<std::int8_t> codes;
    for (const char* p = utf8; p != nullptr && *p != '\0'; ++p) {
        const auto byte = static_cast<unsigned char>(*p);
        // Bytes of other characters (UTF-8 sequences) are not ASCII: dropped.
        if (byte >= 0x20 && byte < 0x7F) codes.push_back(static_cast<std::int8_t>(byte));
    }
    return codes;
}

std::vector<std::int8_t> key_codes(xkb_state* state, xkb_keycode_t key) {
    char text[16] = {};
    xkb_state_key_get_utf8(state, key, text, sizeof text);
    return key_codes(xkb_state_key_get_one_sym(state, key), text);
}

}  // namespace gfx::xkb
