// Key codes from SDL keyboard events.
#include "graphics/sdl/sdl_keys.h"

#include "graphics/key_codes.h"

namespace gfx::sdl {
namespace {

int extended_code(SDL_Scancode scancode) {
    switch (scancode) {
    case SDL_SCANCODE_UP: return key_code::up;
    case SDL_SCANCODE_LEFT: return key_code::left;
    case SDL_SCANCODE_RIGHT: return key_code::right;
    case SDL_SCANCODE_DOWN: return key_code::down;
    case SDL_SCANCODE_HOME: return key_code::home;
    case SDL_SCANCODE_PAGEUP: return key_code::page_up;
    case SDL_SCANCODE_END: return key_code::end;
    case SDL_SCANCODE_PAGEDOWN: return key_code::page_down;
    case SDL_SCANCODE_INSERT: return key_code::insert;
    case SDL_SCANCODE_DELETE: return key_code::del;
    default: break;
    }
    if (scancode >= SDL_SCANCODE_F1 && scancode <= SDL_SCANCODE_F10) {
        return key_code::f1 + (scancode - SDL_SCANCODE_F1);
    }
    return -1;
}

// Keys that give one plain code and no text.
int plain_code(SDL_Scancode scancode) {
    switch (scancode) {
    case SDL_SCANCODE_ESCAPE: return key_code::esc;
    case SDL_SCANCODE_RETURN:
    case SDL_SCANCODE_KP_ENTER: return key_code::enter;
    case SDL_SCANCODE_BACKSPACE: return key_code::backspace;
    case SDL_SCANCODE_TAB: return key_code::tab;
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
    case SDL_SCANCODE_KP_8: return key_code::up;
    case SDL_SCANCODE_KP_4: return key_code::left;
    case SDL_SCANCODE_KP_6: return key_code::right;
    case SDL_SCANCODE_KP_2: return key_code::down;
    case SDL_SCANCODE_KP_7: return key_code::home;
    case SDL_SCANCODE_KP_1: return key_code::end;
    case SDL_SCANCODE_KP_9: return key_code::page_up;
    case SDL_SCANCODE_KP_3: return key_code::page_down;
    case SDL_SCANCODE_KP_0: return key_code::insert;
    case SDL_SCANCODE_KP_PERIOD: return key_code::del;
    case SDL_SCANCODE_KP_5: return 0;
    default: return -1;
    }
}

}  // namespace

void KeyTranslator::key_down(const SDL_Keysym& key, std::deque<std::int8_t>& keys) {
    keypad_text_ = 0;
    if (const int code = keypad_cursor_code(key.scancode); code >= 0 && (key.mod & KMOD_NUM) == 0) {
        if (code > 0) {
            keys.push_back(key_code::extended);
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
        keys.push_back(key_code::extended);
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
