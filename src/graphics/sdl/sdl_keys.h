// Turns SDL keyboard events into the game's key codes (ESC 27, digits, 0 then
// a PC scan code for arrows and other extended keys).
#pragma once

#include <SDL.h>

#include <cstdint>
#include <deque>

namespace gfx::sdl {

class KeyTranslator {
public:
    // A key press (or its auto-repeat): named keys, and the keypad: digits
    // with NumLock on, the cursor keys printed on it with NumLock off.
    void key_down(const SDL_Keysym& key, std::deque<std::int8_t>& keys);
    // Typed text: each printable ASCII character as itself.
    void text(const char* utf8, std::deque<std::int8_t>& keys);

private:
    // A keypad digit is taken from its key press; the text that NumLock adds
    // to it ("5" after keypad 5) must not count twice.
    char keypad_text_ = 0;
};

}  // namespace gfx::sdl
