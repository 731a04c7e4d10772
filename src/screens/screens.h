// The menu screens. Each lays itself out from one function for a maxx x maxy
// window, whose boxes both its drawing and its buttons use, and draws on a
// window its caller has cleared (the winner screen clears it itself).
#pragma once

#include <array>

#include "screens/button.h"
#include "state/state.h"

// A text and the top-left point it is drawn at.
struct TextAt {
    const char* text;
    int32 x, y;
};

// "Start joc" and "Instructiuni" on one line 250 rows above the bottom, the
// width they leave split in three equal gaps.
struct TitleLayout {
    TextButton start_joc, instructiuni;
};
TitleLayout title_layout(int32 maxx, int32 maxy);

// Six lines of rules in SIMPLEX_FONT 3 and "Înapoi", whose box is
// back_box_height rows high.
struct RulesLayout {
    std::array<TextAt, 6> lines;
    TextButton back;
};
RulesLayout rules_layout(int32 maxx, int32 maxy);

struct GameChoiceLayout {
    TextButton joc_nou, joc_anterior, back;
};
GameChoiceLayout game_choice_layout(int32 maxx, int32 maxy);

// A heading in SIMPLEX_FONT 4, then "Usor", "Mediu", "Greu" and "Înapoi".
struct LevelLayout {
    TextAt heading;
    std::array<TextButton, 4> buttons;
};
LevelLayout level_layout(int32 maxx, int32 maxy);

// The greeting and `name` in SIMPLEX_FONT 6, the label of the time and the
// time text in SANS_SERIF_FONT 6, and "Înapoi".
struct WinnerLayout {
    TextAt felicitari, name, terminat, time;
    TextButton back;
};
WinnerLayout winner_layout(int32 maxx, int32 maxy, const char* name, const char* time);

void interfata();              // title screen
void instructiuni();           // rules
int32 alegere_joc();           // 0 ESC, 1 "Joc nou", 2 "Joc anterior", 3 "Înapoi"
int32 alegere_dificultate();   // 0 ESC, 1-3 the level, 4 "Înapoi"
void castigator();             // winner screen, then the short-form save
void draw_winner();            // the winner screen alone, on a cleared window

// The buttons of the loops that the screen flow runs, in test order, e.g.
// button_loop(title_buttons(), true) right after interfata(), for the
// window's current layout.maxx x layout.maxy.
std::array<TextButton, 2> title_buttons();
std::array<TextButton, 1> instructions_button();
// The winner screen's "Înapoi"; sets the size-6 style that the winner loop
// starts with.
std::array<TextButton, 1> winner_button();
