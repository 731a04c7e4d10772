// The key codes getch() gives, for the window back ends that make them and
// the game that reads them. A key with a character gives that byte; a few
// control keys give one code of their own; an extended key (the arrows, the
// cursor block, F1-F10) gives 0 and then its classic PC scan code.
#pragma once

namespace key_code {

// Control keys: one code each.
constexpr int backspace = 8;
constexpr int tab = 9;
constexpr int enter = 13;
constexpr int esc = 27;

// The first code of an extended key.
constexpr int extended = 0;

// The second code of an extended key.
constexpr int up = 72;
constexpr int left = 75;
constexpr int right = 77;
constexpr int down = 80;
constexpr int home = 71;
constexpr int page_up = 73;
constexpr int end = 79;
constexpr int page_down = 81;
constexpr int insert = 82;
constexpr int del = 83;
constexpr int f1 = 59;  // F1-F10 are f1 + 0..9

}  // namespace key_code
