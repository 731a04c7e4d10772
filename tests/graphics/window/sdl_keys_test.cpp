// Key codes the game receives for SDL key presses and typed text, with
// NumLock on and off.
#include <gtest/gtest.h>

#include <deque>
#include <vector>

#include "graphics/sdl/sdl_keys.h"

namespace {

using Codes = std::vector<int>;

SDL_Keysym press(SDL_Scancode scancode, Uint16 mod = KMOD_NUM) {
    SDL_Keysym key{};
    key.scancode = scancode;
    key.mod = mod;
    return key;
}

Codes codes(const std::deque<std::int8_t>& keys) { return Codes(keys.begin(), keys.end()); }

TEST(SdlKeys, NamedKeysGiveTheirCodes) {
    const struct {
        SDL_Scancode scancode;
        Codes expected;
    } cases[] = {
        {SDL_SCANCODE_ESCAPE, {27}},     {SDL_SCANCODE_RETURN, {13}},
        {SDL_SCANCODE_KP_ENTER, {13}},   {SDL_SCANCODE_BACKSPACE, {8}},
        {SDL_SCANCODE_TAB, {9}},         {SDL_SCANCODE_UP, {0, 72}},
        {SDL_SCANCODE_LEFT, {0, 75}},    {SDL_SCANCODE_RIGHT, {0, 77}},
        {SDL_SCANCODE_DOWN, {0, 80}},    {SDL_SCANCODE_F1, {0, 59}},
        {SDL_SCANCODE_F10, {0, 68}},     {SDL_SCANCODE_HOME, {0, 71}},
        {SDL_SCANCODE_PAGEUP, {0, 73}},  {SDL_SCANCODE_END, {0, 79}},
        {SDL_SCANCODE_PAGEDOWN, {0, 81}}, {SDL_SCANCODE_INSERT, {0, 82}},
        {SDL_SCANCODE_DELETE, {0, 83}},  {SDL_SCANCODE_KP_0, {'0'}},
        {SDL_SCANCODE_KP_1, {'1'}},      {SDL_SCANCODE_KP_9, {'9'}},
        // Printable keys come as text instead; keys the game has no code for give nothing.
        {SDL_SCANCODE_5, {}},            {SDL_SCANCODE_A, {}},
        {SDL_SCANCODE_F11, {}},          {SDL_SCANCODE_LSHIFT, {}},
    };
    for (const auto& c : cases) {
        gfx::sdl::KeyTranslator translator;
        std::deque<std::int8_t> keys;
        translator.key_down(press(c.scancode), keys);
        EXPECT_EQ(codes(keys), c.expected) << SDL_GetScancodeName(c.scancode);
    }
}

TEST(SdlKeys, KeypadWithNumLockOffIsTheCursorBlock) {
    const struct {
        SDL_Scancode scancode;
        Codes expected;
    } cases[] = {
        {SDL_SCANCODE_KP_8, {0, 72}},      {SDL_SCANCODE_KP_4, {0, 75}}, {SDL_SCANCODE_KP_6, {0, 77}},
        {SDL_SCANCODE_KP_2, {0, 80}},      {SDL_SCANCODE_KP_7, {0, 71}}, {SDL_SCANCODE_KP_1, {0, 79}},
        {SDL_SCANCODE_KP_9, {0, 73}},      {SDL_SCANCODE_KP_3, {0, 81}}, {SDL_SCANCODE_KP_0, {0, 82}},
        {SDL_SCANCODE_KP_PERIOD, {0, 83}}, {SDL_SCANCODE_KP_5, {}},
        // The keys around the block do not change with NumLock.
        {SDL_SCANCODE_KP_ENTER, {13}},     {SDL_SCANCODE_UP, {0, 72}},
    };
    for (const auto& c : cases) {
        gfx::sdl::KeyTranslator translator;
        std::deque<std::int8_t> keys;
        translator.key_down(press(c.scancode, KMOD_NONE), keys);
        EXPECT_EQ(codes(keys), c.expected) << SDL_GetScancodeName(c.scancode);
        // Other modifiers held with it change nothing.
        keys.clear();
        translator.key_down(press(c.scancode, KMOD_LSHIFT | KMOD_CAPS), keys);
        EXPECT_EQ(codes(keys), c.expected) << SDL_GetScancodeName(c.scancode) << " with Shift";
    }
}

TEST(SdlKeys, TextGivesPrintableAsciiOnly) {
    gfx::sdl::KeyTranslator translator;
    std::deque<std::int8_t> keys;
    translator.text("5", keys);
    translator.text("A~ ", keys);
    translator.text("\xC8\x99", keys);  // a Romanian letter in UTF-8
    EXPECT_EQ(codes(keys), (Codes{'5', 'A', '~', ' '}));
}

TEST(SdlKeys, KeypadDigitCountsOnce) {
    gfx::sdl::KeyTranslator translator;
    std::deque<std::int8_t> keys;
    // NumLock on: the press is followed by its text.
    translator.key_down(press(SDL_SCANCODE_KP_5), keys);
    translator.text("5", keys);
    // A press whose text does not follow (the desktop sent none) does not
    // swallow the next top-row "7".
    translator.key_down(press(SDL_SCANCODE_KP_7), keys);
    translator.key_down(press(SDL_SCANCODE_7), keys);
    translator.text("7", keys);
    // Only the matching text is dropped.
    translator.key_down(press(SDL_SCANCODE_KP_2), keys);
    translator.text("x", keys);
    EXPECT_EQ(codes(keys), (Codes{'5', '7', '7', '2', 'x'}));
}

}  // namespace
