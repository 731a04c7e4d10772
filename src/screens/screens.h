// The menu screens. Each draws on a window its caller has cleared (the winner
// screen clears it itself).
#pragma once

#include <array>

#include "screens/button.h"
#include "state/state.h"

void interfata();              // title screen; leaves the label sizes in dsx, dsy, dix, diy
void instructiuni();           // rules; leaves the back button's box in dsx, dsy, dix, diy
int32 alegere_joc();           // 0 ESC, 1 "Joc nou", 2 "Joc anterior", 3 "Înapoi"
int32 alegere_dificultate();   // 0 ESC, 1-3 the level, 4 "Înapoi"
void castigator();             // winner screen, then the short-form save

// The left margin of every screen, where each "Înapoi" stands.
inline int32 left_margin() { return layout.maxx * 40 / 1020; }

// The buttons of the loops that the screen flow runs, in test order, e.g.
// button_loop(title_buttons(), true) right after interfata().
std::array<TextButton, 2> title_buttons();        // from the sizes interfata left in dsx..diy
std::array<TextButton, 1> instructions_button();  // the box instructiuni left in dsx..diy
// The winner screen's "Înapoi": sets dax, day and the size-6 style that
// the winner loop starts with.
std::array<TextButton, 1> winner_button();
