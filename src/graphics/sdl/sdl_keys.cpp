// Key codes from SDL keyboard events.
#include "graphics/sdl/sdl_keys.h"

namespace gfx::sdl {
namespace {

// Extended keys arrive as 0 followed by their classic PC scan code.
int extended_code(SDL_Scancode scancode) {
    switch (scancode) {
    case SDL_SCANCODE_UP: return 72;
    case SDL_SCANCODE_LEFT: return 75;
    case SDL_SCANCODE_RIGHT: return 77;
    case SDL_SCANCODE_DOWN: return 80;
    case SDL_SCANCODE_HOME: return 71;
    case SDL_SCANCODE_PAGEUP: return 73;
    case SDL_SCANCODE_END: return 79;
    case SDL_SCANCODE_PAGEDOWN: return 81;
    case SDL_SCANCODE_INSERT: return 82;
    case SDL_SCANCODE_DELETE: return 83;
    default: break;
    }
    if (scancode >= SDL_SCANCODE_F1 && scancode <= SDL_SCANCODE_F10) {
        return 59 + (scancode - SDL_SCANCODE_F1);
    }
    return -1;
}

// Keys that give one plain code and no text.
int plain_code(SDL_Scancode scancode) {
    switch (scancode) {
    case SDL_SCANCODE_ESCAPE: return 27;
    case SDL_SCANCODE_RETURN:
    case SDL_SCANCODE_KP_ENTER: return 13;
    case SDL_SCANCODE_BACKSPACE: return 8;
    case SDL_SCANCODE_TAB: return 9;
    default: return -1;
    }
}

// '0'-'9' for a keypad digit key, else 0. SDL orders KP_1..KP_9, KP_0.
char keypad_digit(SDL_Scancode scancode) {
    if (scancode >= SDL_SCANCODE_KP_1 && scancode <= SDL_SCANCODE_KP_9) {
        return static_cast<char>('1' + (scancode - SDL_SCANCODE_KP_1));
    }
    if (scancode == SDL_SCANCODE_KP_0) {
        return '0';
    }
    return 0;
}

// With NumLock off the keypad is the cursor block printed on its keys: the
// extended code of that key, 0 for keypad 5, which stands for none, and -1
// for a key that is not part of the block.
int keypad_cursor_code(SDL_Scancode scancode) {
    switch (scancode) {
    case SDL_SCANCODE_KP_8: return 72;       // up
    case SDL_SCANCODE_KP_4: return 75;       // left
    case SDL_SCANCODE_KP_6: return 77;       // right
    case SDL_SCANCODE_KP_2: return 80;       // down
    case SDL_SCANCODE_KP_7: return 71;       // Home
    case SDL_SCANCODE_KP_1: return 79;       // End
    case SDL_SCANCODE_KP_9: return 73;       // PgUp
    case SDL_SCANCODE_KP_3: return 81;       // PgDn
    case SDL_SCANCODE_KP_0: return 82;       // Ins
    case SDL_SCANCODE_KP_PERIOD: return 83;  // Del
    case SDL_SCANCODE_KP_5: return 0;
    default: return -1;
    }
}

}  // namespace

void KeyTranslator::key_down(const SDL_Keysym& key, std::deque<std::int8_t>& keys) {
    keypad_text_ = 0;
    if (const int code = keypad_cursor_code(key.scancode); code >= 0 && (key.mod & KMOD_NUM) == 0) {
        if (code > 0) {
            keys.push_back(0);
            keys.push_back(static_cast<std::int8_t>(code));
        }
        return;
    }
    if (char digit = keypad_digit(key.scancode)) {
        keys.push_back(static_cast<std::int8_t>(digit));
        keypad_text_ = digit;
        return;
    }
    if (int code = plain_code(key.scancode); code >= 0) {
        keys.push_back(static_cast<std::int8_t>(code));
        return;
    }
    if (int code = extended_code(key.scancode); code >= 0) {
        keys.push_back(0);
        keys.push_back(static_cast<std::int8_t>(code));
    }
    // Everything else either comes as text or means nothing to the game.
}

void KeyTranslator::text(const char* utf8, std::deque<std::int8_t>& keys) {
    const char skip = keypad_text_;
    keypad_text_ = 0;
    if (skip != 0 && utf8[0] == skip && utf8[1] == '\0') {
        return;
    }
    for (const char* p = utf8; *p != '\0'; ++p) {
        const auto byte = static_cast<unsigned char>(*p);
        if (byte >= 0x20 && byte < 0x7F) {
            keys.push_back(static_cast<std::int8_t>(byte));
        }
        // Bytes of other characters (UTF-8 sequences) are not ASCII: dropped.
    }
}

}  // namespace gfx::sdl
