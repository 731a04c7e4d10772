// The key codes both native windows hand the game, from a key's symbol
// (after the keymap's modifiers, NumLock among them) and its text.
#include <gtest/gtest.h>
#include <xkbcommon/xkbcommon-keysyms.h>

#include <vector>

#include "graphics/xkb/key_symbols.h"

namespace {

using Codes = std::vector<int>;

Codes codes(xkb_keysym_t sym, const char* text) {
    const std::vector<std::int8_t> got = gfx::xkb::key_codes(sym, text);
    return Codes(got.begin(), got.end());
}

TEST(KeyCodes, NamedKeysKeypadAndTextGiveTheGamesCodes) {
    const struct {
        xkb_keysym_t sym;
        const char* text;
        Codes expected;
    } cases[] = {
        {XKB_KEY_Escape, "\x1b", {27}},     {XKB_KEY_Return, "\r", {13}},    {XKB_KEY_KP_Enter, "\r", {13}},
        {XKB_KEY_BackSpace, "\b", {8}},     {XKB_KEY_Tab, "\t", {9}},        {XKB_KEY_ISO_Left_Tab, "", {9}},
        {XKB_KEY_Up, "", {0, 72}},          {XKB_KEY_Left, "", {0, 75}},     {XKB_KEY_Right, "", {0, 77}},
        {XKB_KEY_Down, "", {0, 80}},        {XKB_KEY_F1, "", {0, 59}},       {XKB_KEY_F10, "", {0, 68}},
        {XKB_KEY_Home, "", {0, 71}},        {XKB_KEY_Prior, "", {0, 73}},    {XKB_KEY_End, "", {0, 79}},
        {XKB_KEY_Next, "", {0, 81}},        {XKB_KEY_Insert, "", {0, 82}},   {XKB_KEY_Delete, "\x7f", {0, 83}},
        // The keypad: digits with NumLock on, its printed keys with it off,
        // and keypad 5 then nothing.
        {XKB_KEY_KP_0, "0", {'0'}},         {XKB_KEY_KP_7, "7", {'7'}},      {XKB_KEY_KP_9, "9", {'9'}},
        {XKB_KEY_KP_Up, "", {0, 72}},       {XKB_KEY_KP_Home, "", {0, 71}},  {XKB_KEY_KP_Delete, "", {0, 83}},
        {XKB_KEY_KP_Insert, "", {0, 82}},   {XKB_KEY_KP_Begin, "", {}},
        // Printable ASCII as itself; other text and keys without codes give nothing.
        {XKB_KEY_5, "5", {'5'}},            {XKB_KEY_A, "A", {'A'}},         {XKB_KEY_asciitilde, "~", {'~'}},
        {XKB_KEY_space, " ", {' '}},        {XKB_KEY_scaron, "\xC5\xA1", {}}, {XKB_KEY_F11, "", {}},
        {XKB_KEY_Shift_L, "", {}},
    };
    for (const auto& c : cases) {
        char name[64] = {};
        xkb_keysym_get_name(c.sym, name, sizeof name);
        EXPECT_EQ(codes(c.sym, c.text), c.expected) << name;
    }
}

}  // namespace
