// Checks a loaded puzzle library: every file complete, every puzzle a valid
// Sudoku with its solution, the right empty-cell count and one solution only.
#include <algorithm>
#include <string>
#include <vector>

#include "files/regular_file.h"
#include "puzzles/grid_check.h"
#include "puzzles/library_files.h"
#include "puzzles/solver.h"

namespace library_files {

namespace {

using Grid = int32[10][10];

std::string place(const char* file, int p) {
    return std::string(file) + ", grila " + std::to_string(p + 1) + ": ";
}

std::string cell(int r, int c) {
    return "randul " + std::to_string(r) + ", coloana " + std::to_string(c);
}

// Where a file that ends too soon lacks its numbers.
struct Short {
    int puzzle;   // from 0
    int row = 0;  // the row of that puzzle with too few numbers, or 0
    int numbers = 0;
};

// The game's files hold each puzzle on lines of its own: its count alone
// (level files), then each row of nine. Numbers missing early shift every
// later one, so the file seems to end in puzzle 10; the first line that
// holds fewer numbers than its place wants tells the puzzle (and row) that
// lacks them. A file laid out otherwise (most of its lines not rows of
// nine) gives the puzzle where it ends.
Short short_row(const std::vector<int32>& lines, int32 per_puzzle) {
    const int32 numbers = static_cast<int32>(lines.size());
    std::vector<int32> sizes;  // how many numbers each line holds
    for (int32 k = 0; k < numbers; ++k) {
        if (k == 0 || lines[k] != lines[k - 1]) sizes.push_back(0);
        ++sizes.back();
    }
    const Short at_end{numbers / per_puzzle};
    if (2 * std::count(sizes.begin(), sizes.end(), 9) < static_cast<std::ptrdiff_t>(sizes.size())) return at_end;
    const int rows = 9;
    const int lead = per_puzzle - rows * 9;  // 1 for the count line, or 0
    int32 first = 0;                         // the first number of the line looked at
    for (std::size_t line = 0; line < sizes.size(); ++line) {
        const int place = static_cast<int>(line % (rows + lead));
        const int32 wanted = place < lead ? 1 : 9;
        if (sizes[line] < wanted) return {first / per_puzzle, place - lead + 1, sizes[line]};
        if (sizes[line] > wanted) break;  // no longer one row a line
        first += sizes[line];
    }
    return at_end;
}

// A file that could not be opened or read, or that ends too soon.
std::optional<std::string> check_file(const char* file, const FileReport& report,
                                      int32 needed, int32 per_puzzle) {
    if (!report.opened) {
        return std::string(file) + ": fisierul nu poate fi deschis (" +
               regular_file::problem(report.open_error, report.open_folder) + ")";
    }
    if (report.read_error) {
        return std::string(file) + ": fisierul nu poate fi citit (" +
               regular_file::problem(report.read_errno) + ")";
    }
    if (report.cut && report.numbers < needed) {
        return std::string(file) + ": numerele sale nu se incheie in primii " + std::to_string(max_read) +
               " de octeti, cat incape o biblioteca; fisierul nu a fost citit mai departe";
    }
    if (report.numbers < needed) {
        const std::string count =
            " dupa " + std::to_string(report.numbers) + " din cele " + std::to_string(needed) + " numere ale sale";
        if (!report.ended) {
            // Reading stopped at what is not a number: the puzzle where it stands.
            return place(file, report.numbers / per_puzzle) + "urmeaza ceva ce nu este un numar" + count;
        }
        const Short at = short_row(report.lines, per_puzzle);
        std::string row;
        if (at.row > 0) {
            const std::string held = at.numbers == 1 ? "un singur numar" : std::to_string(at.numbers) + " numere";
            row = "randul " + std::to_string(at.row) + " are " + held + ", nu 9; ";
        }
        return place(file, at.puzzle) + row + "fisierul se termina" + count;
    }
    return std::nullopt;
}

std::optional<std::string> check_puzzle(int k, int p, const Grid& puzzle, const Grid& solution,
                                        int32 count) {
    const char* file = level_names[k];
    const char* solution_file = solution_names[k];
    for (int r = 1; r <= 9; ++r) {
        for (int c = 1; c <= 9; ++c) {
            if (puzzle[r][c] < 0 || puzzle[r][c] > 9) {
                return place(file, p) + cell(r, c) + " contine " + std::to_string(puzzle[r][c]) +
                       ", nu 0 (gol) sau o cifra 1-9";
            }
        }
    }
    for (int r = 1; r <= 9; ++r) {
        for (int c = 1; c <= 9; ++c) {
            if (solution[r][c] < 1 || solution[r][c] > 9) {
                return place(solution_file, p) + cell(r, c) + " contine " +
                       std::to_string(solution[r][c]) + ", nu o cifra 1-9";
            }
        }
    }
    if (auto problem = grid_check::grid_problem(solution)) {
        return place(solution_file, p) + "solutia nu este valida: " + *problem;
    }
    int32 empty = 0;
    for (int r = 1; r <= 9; ++r) {
        for (int c = 1; c <= 9; ++c) {
            if (puzzle[r][c] == 0) {
                ++empty;
            } else if (puzzle[r][c] != solution[r][c]) {
                return place(file, p) + cell(r, c) + " da cifra " + std::to_string(puzzle[r][c]) +
                       ", dar solutia are " + std::to_string(solution[r][c]);
            }
        }
    }
    if (count != empty) {
        return place(file, p) + "numarul de casute goale este " + std::to_string(count) +
               ", dar grila are " + std::to_string(empty) + " casute goale";
    }
    // A second solution would never be declared solved.
    if (solver::count_solutions(puzzle) != 1) return place(file, p) + "grila are mai multe solutii";
    return std::nullopt;
}

}  // namespace

std::optional<std::string> check_loaded(const Library& lib, const LoadReport& report) {
    const Grid* puzzles[3] = {lib.usor, lib.mediu, lib.greu};
    const Grid* solutions[3] = {lib.usorv, lib.mediuv, lib.greuv};
    const int32* counts[3] = {lib.nru, lib.nrm, lib.nrg};
    for (int k = 0; k < 3; ++k) {
        if (auto problem = check_file(level_names[k], report.level[k], level_numbers, 82)) {
            return problem;
        }
        if (auto problem = check_file(solution_names[k], report.solution[k], solution_numbers, 81)) {
            return problem;
        }
        for (int p = 0; p < 10; ++p) {
            if (auto problem = check_puzzle(k, p, puzzles[k][p], solutions[k][p], counts[k][p])) {
                return problem;
            }
        }
    }
    return std::nullopt;
}

}  // namespace library_files
