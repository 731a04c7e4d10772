// Fuzzes the library loader and its check: the input is the six files joined
// by 0xFF bytes, levels then solutions, easy first. Nothing may crash,
// and a library the check passes deals only boards that keep the game's
// promises.
#include <cstdio>
#include <cstdlib>

#include "fuzz_support.h"
#include "puzzles/dealer_random.h"
#include "puzzles/library.h"
#include "puzzles/library_files.h"
#include "puzzles/selection.h"

using library_files::file_names;

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::enter_scratch_directory();
    dealer::seed_random(1);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::size_t start = 0;
    int file = 0;
    for (; file < 6 && start <= size; ++file) {
        std::size_t end = start;
        while (end < size && data[end] != 0xFF) ++end;
        fuzz::write_file(file_names[file], data + start, end - start);
        start = end + 1;
    }
    for (; file < 6; ++file) std::remove(file_names[file]);  // left out: a missing file

    reset_game_state();
    set_board_frame();
    citire_fisiere(".");
    if (check_library(".")) return 0;  // start-up stops here

    for (int level = 1; level <= 3; ++level) {
        for (int n = 0; n < 10; ++n) {
            joc_nou(level);
            fuzz::check_board();
            fuzz::check_history();
        }
    }
    fuzz::check_frame();
    return 0;
}
