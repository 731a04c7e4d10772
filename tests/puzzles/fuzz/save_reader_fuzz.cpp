// Fuzzes the save reader with whatever a hand edit could put in "salvare.in":
// nothing may crash, a board is resumed only when it keeps the game's
// promises, every level still deals, what is resumed saves and reads back
// unchanged, and a file the reader refuses is kept whole as salvare.in.bad
// before anything replaces it.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "fuzz_support.h"
#include "puzzles/dealer_random.h"
#include "puzzles/library.h"
#include "puzzles/save_file.h"
#include "puzzles/selection.h"
#include "support/text_files.h"

namespace {

Library shipped;

[[noreturn]] void fail(const char* what) {
    std::fprintf(stdout, "broken promise: %s\n", what);
    std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    citire_fisiere(TALVENORIX_SOURCE_DIR "/data");
    shipped = library;
    fuzz::enter_scratch_directory();
    // The reader's one-line notes on refused boards would flood the output;
    // sanitizer reports are written to descriptor 2 directly and still show.
    stderr = std::fopen("/dev/null", "w");
    dealer::seed_random(1);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    reset_game_state();
    library = shipped;
    set_board_frame();
    std::remove("salvare.in.bad");
    fuzz::write_file("salvare.in", data, size);

    const bool resumed = citire_salvare();
    const bool accepted = board.dealt_or_read;  // the reader took the file whole
    if (resumed) fuzz::check_board();
    fuzz::check_frame();
    fuzz::check_history();

    // What was taken is stored and comes back as it was.
    const Board taken_board = board;
    const History taken_history = history;
    if (!scriere_salvare(resumed)) fail("the save failed");
    if (!accepted && test_files::read_file("salvare.in.bad") != std::string(reinterpret_cast<const char*>(data), size)) {
        fail("a refused file was not kept whole");
    }
    if (accepted && std::fopen("salvare.in.bad", "r") != nullptr) fail("an accepted file was moved aside");
    reset_game_state();
    set_board_frame();
    if (citire_salvare() != resumed) fail("a saved file reads back differently");
    if (std::memcmp(&history, &taken_history, sizeof history) != 0) fail("the history changed on the way");
    if (resumed && (std::memcmp(board.M, taken_board.M, sizeof board.M) != 0 ||
                    std::memcmp(board.copie, taken_board.copie, sizeof board.copie) != 0 ||
                    std::memcmp(board.V, taken_board.V, sizeof board.V) != 0 ||
                    std::memcmp(board.colors, taken_board.colors, sizeof board.colors) != 0 ||
                    board.nr != taken_board.nr || board.timp != taken_board.timp ||
                    board.t != taken_board.t)) {
        fail("the board changed on the way");
    }

    // Whatever history came in, every level deals, through a whole cycle.
    library = shipped;
    for (int level = 1; level <= 3; ++level) {
        for (int n = 0; n < 11; ++n) {
            joc_nou(level);
            fuzz::check_board();
            fuzz::check_history();
        }
    }
    fuzz::check_frame();
    return 0;
}
