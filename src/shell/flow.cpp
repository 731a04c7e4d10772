// The screen flow: which screen follows which, until ESC asks to quit.
// Each state below is one screen; it does what the player's choice there
// asks and names the screen that comes next.
#include "board/board.h"
#include "graphics/graphics.h"
#include "puzzles/save_file.h"
#include "puzzles/selection.h"
#include "screens/button.h"
#include "screens/screens.h"
#include "shell/game.h"
#include "state/state.h"

namespace {

enum class Screen { title, instructions, game_choice, difficulty, resume, board, winner, quit };

// Every way back to the title screen draws it afresh.
Screen back_to_title() {
    cleardevice();
    interfata();
    return Screen::title;
}

Screen title() {
    switch (button_loop(title_buttons(), true)) {
    case 1:  // "Start joc"
        return Screen::game_choice;
    case 2:  // "Instructiuni"
        cleardevice();
        instructiuni();
        return Screen::instructions;
    case screen_resized:  // the window is cleared, at its new size
        interfata();
        return Screen::title;
    default:
        return Screen::quit;
    }
}

Screen instructions() {
    switch (button_loop(instructions_button(), true)) {
    case 0: return Screen::quit;
    case screen_resized: instructiuni(); return Screen::instructions;
    default: return back_to_title();
    }
}

Screen game_choice() {
    cleardevice();
    switch (alegere_joc()) {
    case 1: return Screen::difficulty;   // "Joc nou"
    case 2: return Screen::resume;       // "Joc anterior"
    case 3: return back_to_title();      // "Înapoi"
    default: return Screen::quit;
    }
}

Screen difficulty() {
    cleardevice();
    const int32 level = alegere_dificultate();
    switch (level) {
    case 1:
    case 2:
    case 3: {
        // Only a chosen level replaces the board in memory: backing out of
        // this screen leaves the old board's play time as it was.
        board.timp = 0;
        joc_nou(level);
        return Screen::board;
    }
    case 4: return Screen::game_choice;  // "Înapoi"
    default: return Screen::quit;
    }
}

// "Joc anterior": the stored board, or the game-choice screen again when the
// file holds none (nothing is said about it).
Screen resume() {
    return citire_salvare() ? Screen::board : Screen::game_choice;
}

Screen board_screen() {
    cleardevice();
    switch (joc()) {
    case 1:  // solved: the winner screen clears the window and saves itself
        castigator();
        return Screen::winner;
    case 2:  // "Înapoi": the board is stored and stays in memory
        scriere_salvare(true);
        return back_to_title();
    default:  // ESC: the quit sequence stores the unfinished board
        return Screen::quit;
    }
}

Screen winner() {
    // winner_button() sets the size-6 style the loop keeps.
    switch (button_loop(winner_button(), false)) {
    case 0: return Screen::quit;
    case screen_resized: draw_winner(); return Screen::winner;
    default: return back_to_title();
    }
}

}  // namespace

void run_flow() {
    Screen screen = Screen::title;  // the start-up has drawn it
    while (screen != Screen::quit) {
        switch (screen) {
        case Screen::title: screen = title(); break;
        case Screen::instructions: screen = instructions(); break;
        case Screen::game_choice: screen = game_choice(); break;
        case Screen::difficulty: screen = difficulty(); break;
        case Screen::resume: screen = resume(); break;
        case Screen::board: screen = board_screen(); break;
        case Screen::winner: screen = winner(); break;
        case Screen::quit: break;
        }
    }
}
