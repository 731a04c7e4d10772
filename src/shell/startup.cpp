// The whole life of the game: start-up in its fixed order, flow, quit.
#include <cstdint>
#include <string>

#include "graphics/clock.h"
#include "graphics/console.h"
#include "graphics/graphics.h"
#include "puzzles/library.h"
#include "puzzles/save_file.h"
#include "screens/screens.h"
#include "shell/game.h"
#include "shell/name_entry.h"
#include "shell/state.h"

namespace {

// The -1 frame around the board stops the cursor at the edges.
void set_board_frame() {
    for (int32 k = 1; k <= 9; ++k) {
        board.M[k][0] = -1;
        board.M[k][10] = -1;
        board.M[0][k] = -1;
        board.M[10][k] = -1;
    }
}

}  // namespace

int run_game() {
    game_clock::seed_random(static_cast<std::uint32_t>(game_clock::now_seconds()));
    citire_nume();
    console::write("Se incarca...");
    set_board_frame();
    citire_fisiere();
    // A broken library is reported before any window opens: played, it could
    // call an unsolved board solved or make a board unwinnable.
    if (const auto problem = check_loaded_library()) {
        std::string line = "\n" + *problem;
        if (line.back() != '\n') line += '\n';
        console::write(line);
        return 1;
    }
    read_stored_history();

    layout.maxx = getmaxwidth() + 2;
    layout.maxy = getmaxheight() + 25;
    console::clear();
    const int window = initwindow(layout.maxx, layout.maxy, "Talvenorix", -2, -25, false, true);
    setcurrentwindow(window);

    interfata();
    run_flow();
    quit_sequence();
    return 0;
}
