// Checks a loaded puzzle library: every file complete, every puzzle a valid
// Sudoku with its solution and the right empty-cell count.
#include <cstring>
#include <string>

#include "puzzles/library_files.h"

namespace library_files {

namespace {

using Grid = int32[10][10];

std::string place(const char* file, int p) {
    return std::string(file) + ", puzzle " + std::to_string(p + 1) + ": ";
}

std::string cell(int r, int c) {
    return "row " + std::to_string(r) + ", column " + std::to_string(c);
}

// A file that could not be opened or read, or that ends too soon.
std::optional<std::string> check_file(const char* file, const FileReport& report,
                                      int32 needed, int32 per_puzzle) {
    if (!report.opened) {
        return std::string(file) + ": cannot open the file (" +
               std::strerror(report.open_error) + ")";
    }
    if (report.read_error) {
        return std::string(file) + ": cannot read the file (" +
               std::strerror(report.read_errno) + ")";
    }
    if (report.numbers < needed) {
        int p = report.numbers / per_puzzle;
        std::string what =
            report.ended ? "the file ends" : "something that is not a number comes";
        return place(file, p) + what + " after " + std::to_string(report.numbers) + " of its " +
               std::to_string(needed) + " numbers";
    }
    return std::nullopt;
}

std::string twice(int32 digit, const std::string& where) {
    return "the solution has " + std::to_string(digit) + " twice in " + where;
}

// The first digit that a row, column or box of a solution holds twice.
std::optional<std::string> check_grid(const Grid& v) {
    for (int r = 1; r <= 9; ++r) {
        bool seen[10] = {};
        for (int c = 1; c <= 9; ++c) {
            if (seen[v[r][c]]) return twice(v[r][c], "row " + std::to_string(r));
            seen[v[r][c]] = true;
        }
    }
    for (int c = 1; c <= 9; ++c) {
        bool seen[10] = {};
        for (int r = 1; r <= 9; ++r) {
            if (seen[v[r][c]]) return twice(v[r][c], "column " + std::to_string(c));
            seen[v[r][c]] = true;
        }
    }
    for (int b = 0; b < 9; ++b) {
        bool seen[10] = {};
        int top = b / 3 * 3 + 1, left = b % 3 * 3 + 1;
        for (int r = top; r < top + 3; ++r) {
            for (int c = left; c < left + 3; ++c) {
                if (seen[v[r][c]]) {
                    return twice(v[r][c], "the box of rows " + std::to_string(top) + "-" +
                                              std::to_string(top + 2) + ", columns " +
                                              std::to_string(left) + "-" + std::to_string(left + 2));
                }
                seen[v[r][c]] = true;
            }
        }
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
                return place(file, p) + cell(r, c) + " holds " + std::to_string(puzzle[r][c]) +
                       ", not 0 (empty) or a digit 1-9";
            }
        }
    }
    for (int r = 1; r <= 9; ++r) {
        for (int c = 1; c <= 9; ++c) {
            if (solution[r][c] < 1 || solution[r][c] > 9) {
                return place(solution_file, p) + cell(r, c) + " holds " +
                       std::to_string(solution[r][c]) + ", not a digit 1-9";
            }
        }
    }
    if (auto problem = check_grid(solution)) return place(solution_file, p) + *problem;
    int32 empty = 0;
    for (int r = 1; r <= 9; ++r) {
        for (int c = 1; c <= 9; ++c) {
            if (puzzle[r][c] == 0) {
                ++empty;
            } else if (puzzle[r][c] != solution[r][c]) {
                return place(file, p) + cell(r, c) + " gives " + std::to_string(puzzle[r][c]) +
                       " but the solution has " + std::to_string(solution[r][c]);
            }
        }
    }
    if (count != empty) {
        return place(file, p) + "the empty-cell count is " + std::to_string(count) +
               " but the puzzle has " + std::to_string(empty) + " empty cells";
    }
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
