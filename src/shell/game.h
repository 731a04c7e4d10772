// The whole life of the game: start-up, the screen flow, the quit sequence.
#pragma once

#include "graphics/quit_signals.h"

// Runs the game and returns the process's exit code.
int run_game();
// The screen flow from the title screen until ESC asks to quit.
void run_flow();
// Writes the save file as quitting requires; false when that write failed.
bool store_on_quit();
// store_on_quit(), then clears and closes the window; returns the exit
// code: 0, or 1 when the save failed.
int quit_sequence();
// A new run: no quit sequence has saved yet.
void begin_run();
// How the game ends when something outside its flow ends it (the layer's
// GameEnded), and with which code: the close request at once with 0,
// nothing saved; a lost display with ESC's save and code 1, or, once the
// quit sequence has saved, only the quit sequence's code; no display to open
// (or no font) with 1, having said why; a quit signal after the quit
// sequence, as the signal asks.
int game_ended(const gfx::GameEnded& ended);
