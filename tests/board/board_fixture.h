// Boards for the board screen's tests, written as nine lines of nine
// characters ("53..7....": a digit, or '.' for an empty cell).
#pragma once

#include <string>
#include <string_view>

#include "state/state.h"

namespace fixture {

// A well-known puzzle and its one solution.
inline constexpr std::string_view puzzle =
    "53..7....\n"
    "6..195...\n"
    ".98....6.\n"
    "8...6...3\n"
    "4..8.3..1\n"
    "7...2...6\n"
    ".6....28.\n"
    "...419..5\n"
    "....8..79\n";
inline constexpr std::string_view solution =
    "534678912\n"
    "672195348\n"
    "198342567\n"
    "859761423\n"
    "426853791\n"
    "713924856\n"
    "961537284\n"
    "287419635\n"
    "345286179\n";

// Fills rows and columns 1-9 of `cells` from the text (whitespace between
// characters is skipped); anything but 81 digits and dots throws.
void read_rows(std::string_view rows, int32 (&cells)[11][11]);
// The nine rows of `cells` as text, one line each, '.' for 0.
std::string rows_of(const int32 (&cells)[11][11]);

// Puts a board in play as a deal or a resume would: the frame of M, V from
// `solution_rows`, copie from `puzzle_rows`, M from `shown_rows` (the puzzle
// when empty), colors YELLOW on given cells and WHITE elsewhere, nr the count
// of cells that differ from V, t 1 and timp 0.
void set_up(std::string_view solution_rows, std::string_view puzzle_rows,
            std::string_view shown_rows = {});

}  // namespace fixture
